#pragma once

#include "vlk4/widgets/VLK4AudioEnums.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"

// The FPGA's control of the ADAV801 codec: per channel pair the sample-rate converter's bypass (by hand or
// automatic), the analog reference level, the codec reset, the AES receivers' resets (active low) and
// automatic lock-up resets, and per-pair lock and non-PCM status (one bit a pair, read for both).
class VLK4ADAV801Widget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cPairs = 8;

    VLK4ADAV801Widget();

    EKVStatus BuildRegisterIndex() override;

    // A pair above 7 gives -4 before any register is touched.
    virtual EKVStatus SetSRCAutoBypass(bool enable);
    virtual EKVStatus GetSRCAutoBypass(bool& enable);
    // Sets the pairs' bypass bits and then leaves automatic mode.
    virtual EKVStatus SetSRCBypass(unsigned mask);
    // In automatic mode the non-PCM detection; else the bypass bits (-2 when automatic mode came on
    // between the two reads).
    virtual EKVStatus GetSRCBypass(unsigned& mask);
    virtual EKVStatus SetSRCBypass(unsigned pair, bool bypass);
    virtual EKVStatus GetSRCBypass(unsigned pair, bool& bypass);
    // Levels other than 1-3 write 0 (24 dBu).
    virtual EKVStatus SetAnalogLevelSelect(VLK4ADAV801AnalogLevelSelect level);
    virtual EKVStatus GetAnalogLevelSelect(VLK4ADAV801AnalogLevelSelect& level);
    // Pulses the codec reset.
    virtual EKVStatus Reset();
    virtual EKVStatus GetResetState(bool& active);
    virtual EKVStatus SetAESReset(unsigned pair, bool reset);
    virtual EKVStatus GetAESReset(unsigned pair, bool& reset);
    // Mask bit p set holds pair p in reset.
    virtual EKVStatus SetAESReset(unsigned mask);
    virtual EKVStatus GetAESReset(unsigned& mask);
    virtual EKVStatus SetAESAutoReset(unsigned mask);
    virtual EKVStatus GetAESAutoReset(unsigned& mask);
    virtual EKVStatus GetAESInputLocked(unsigned& mask);
    virtual EKVStatus GetAESInputLocked(unsigned pair, bool& locked);
    virtual EKVStatus GetNonPCMDetected(unsigned& mask);
    virtual EKVStatus GetNonPCMDetected(unsigned pair, bool& detected);

private:
    // Bit pair of the field; -4 for a pair above 7.
    EKVStatus ReadPairBit(const VLK4RegisterField& field, unsigned pair, bool& bit);
};
