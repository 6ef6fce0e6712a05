#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The gain and phase stage of one of the Dravine's two audio processors: 16 channels, each with a gain of
// -18 dB to +18 dB in half-decibel steps (the codes of gainTable) and a phase inversion bit.
class VLK4AudioProcWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cChannels = 16;

    VLK4AudioProcWidget();

    EKVStatus BuildRegisterIndex() override;

    // Gains are half-decibel steps -36..36: -4 outside, and for a channel above 15, with nothing written.
    virtual EKVStatus SetGain(unsigned channel, int g);
    // -2 for a register code that no step has (written by another client).
    virtual EKVStatus GetGain(unsigned channel, int& g);
    virtual EKVStatus GetGainMin(unsigned channel, int& g);
    virtual EKVStatus GetGainMax(unsigned channel, int& g);
    virtual EKVStatus SetPhaseInversion(unsigned channel, bool invert);
    virtual EKVStatus GetPhaseInversion(unsigned channel, bool& invert);

    // Decibels to steps, rounded half away from zero; steps to decibels.
    static int ConvertGainFloatToInt(float dB);
    static float ConvertGainIntToFloat(int g);
};
