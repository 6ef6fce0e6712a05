#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>

class ScalerElementDvr;
class VLK4DeviceControl;
class VLK4DeviceFeatures;
class VLK4RegisterCache;

// The register accessor of one one-dimensional scaler core of the 4K scaler: its control group (with the
// Aurora serial link), window image memories, raster machine, scaler and coefficient RAM. The 4K scaler
// embeds four, places each at its core's registers and serialises the calls.
class VLK4Scaler1DCT
{
public:
    static constexpr unsigned cShadowCount = 23;

    struct ShadowPair
    {
        uint32_t reg;
        uint32_t value;
    };

    VLK4Scaler1DCT();
    virtual ~VLK4Scaler1DCT();

    VLK4Scaler1DCT(const VLK4Scaler1DCT&) = delete;
    VLK4Scaler1DCT& operator=(const VLK4Scaler1DCT&) = delete;

    // -6 without a control, features or register cache; -12 when a section offset is absent (the offsets
    // found before it stay read); -11 for no phases or taps.
    virtual EKVStatus Initialize(VLK4DeviceControl* control, unsigned base, unsigned phases, unsigned taps);
    virtual EKVStatus SetBypass(bool bypass);
    virtual EKVStatus GetBypass(bool& bypass);
    virtual EKVStatus SetInterlacedOutput(bool interlaced);
    virtual EKVStatus GetInterlacedOutput(bool& interlaced);
    virtual EKVStatus SetCoeffWriteBank(unsigned bank);
    virtual EKVStatus GetCoeffWriteBank(unsigned& bank);
    virtual EKVStatus SetCoeffPlayoutBank(unsigned bank);
    virtual EKVStatus GetCoeffPlayoutBank(unsigned& bank);
    virtual EKVStatus SetActiveReadback(bool readback);
    virtual EKVStatus GetActiveReadback(bool& readback);
    virtual EKVStatus SetAuroraControl(unsigned control);
    virtual EKVStatus GetAuroraControl(unsigned& control);
    // Writes 0x110 (both link ends in reset) or 0 to the Aurora control register; power-down and
    // loopback are cleared either way.
    virtual EKVStatus SetAuroraReset(bool reset);
    // The whole Aurora status word; a healthy link reads 0x3F3F111.
    virtual EKVStatus GetAuroraStatus(unsigned& status);
    virtual EKVStatus Set_H_OutputSyncAdvance(unsigned advance);
    virtual EKVStatus Get_H_OutputSyncAdvance(unsigned& advance);
    virtual EKVStatus Set_V_OutputSyncAdvance(unsigned advance);
    virtual EKVStatus Get_V_OutputSyncAdvance(unsigned& advance);
    virtual EKVStatus GetGlobalStatus(unsigned& status);
    virtual EKVStatus GetFPGAVersion(unsigned& version);
    virtual EKVStatus GetScalerVersion(unsigned& version);
    // Neither half changes unless both reads succeed.
    virtual EKVStatus GetDeviceDna(unsigned& high, unsigned& low);
    virtual EKVStatus GetDeviceFuse(unsigned& fuse);
    virtual EKVStatus GetRegisterOffsets(unsigned& base, unsigned& fpga, unsigned& wim1, unsigned& wim2,
                                         unsigned& rsm, unsigned& scaler, unsigned& coefficients);
    virtual EKVStatus GetScalerCoefficientRange(unsigned& phases, unsigned& stride, unsigned& taps);
    // Writes the element's pairs (relative to the WIM1 section) at once, or, while the sequencer is in
    // use, only keeps them; either way the shadow list holds them with absolute registers for the block's
    // sequence tasks. -6 for no element.
    virtual EKVStatus ConfigureFromScalerElementDvr(ScalerElementDvr* element);
    virtual EKVStatus useSequencer(bool use);

    bool usingSequencer() const { return mUseSequencer; }
    const ShadowPair* shadowList() const { return mShadow; }
    // False until the first element is loaded: the shadow list then holds no register to write.
    bool shadowSet() const { return mShadowSet; }

private:
    EKVStatus writeField(unsigned word, unsigned value, unsigned mask, unsigned shift);
    EKVStatus readField(unsigned word, unsigned& value, unsigned mask, unsigned shift);
    EKVStatus readFlag(unsigned word, bool& flag, unsigned mask, unsigned shift, bool whenZero);

    ShadowPair mShadow[cShadowCount];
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
    bool mShadowSet;
};
