#pragma once

#include "ekvstuff/system/EKVStatus.h"

class VLK4DeviceControl;
class VLK4DeviceFeatures;
class VLK4RegisterCache;

// The register accessor of one one-dimensional scaler core of the 4K scaler: its control group (with the
// Aurora serial link), window image memories, raster machine, scaler and coefficient RAM. The 4K scaler
// embeds four and places each at its core's registers. The control and element loading operations come
// with the scaler's full build-out.
class VLK4Scaler1DCT
{
public:
    VLK4Scaler1DCT();
    virtual ~VLK4Scaler1DCT();

    VLK4Scaler1DCT(const VLK4Scaler1DCT&) = delete;
    VLK4Scaler1DCT& operator=(const VLK4Scaler1DCT&) = delete;

    // -6 without a control, features or register cache; -12 when a section offset is absent; -11 for no
    // phases or taps.
    virtual EKVStatus Initialize(VLK4DeviceControl* control, unsigned base, unsigned phases, unsigned taps);
    // Writes 0x110 (both link ends in reset) or 0 to the Aurora control register.
    virtual EKVStatus SetAuroraReset(bool reset);
    // The whole Aurora status word; a healthy link reads 0x3F3F111.
    virtual EKVStatus GetAuroraStatus(unsigned& status);

private:
    VLK4DeviceControl* mpDeviceControl;
    VLK4DeviceFeatures* mpDeviceFeatures;
    VLK4RegisterCache* mpRegisterCache;
    unsigned mRegisterBase;
    unsigned mFPGAControlOffset;
    unsigned mWIM1Offset;
    unsigned mWIM2Offset;
    unsigned mRSMOffset;
    unsigned mScalerOffset;
    unsigned mCoefficientOffset;
    unsigned mPhases;
    unsigned mTaps;
    unsigned mCoefficientStride;
    bool mUseSequencer;
};
