#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The Oskel's gain and phase inversion for every channel of its 16 audio outputs, two channels a register
// word, with the steps and codes of gainTable.
class VLK4AudioProcOskelWidget : public VLK4FeatureWidget
{
public:
    VLK4AudioProcOskelWidget();

    EKVStatus BuildRegisterIndex() override;

    // A gain outside -36..36: -4 without a message. An output above 15 or a channel outside the output's
    // channels: the range message on the standard error stream and -4. Nothing is written in either case.
    virtual EKVStatus SetGain(unsigned audio_output, unsigned ch, int g);
    // -2 for a code that no step has.
    virtual EKVStatus GetGain(unsigned audio_output, unsigned ch, int& g);
    virtual EKVStatus GetGainMin(unsigned audio_output, unsigned ch, int& g);
    virtual EKVStatus GetGainMax(unsigned audio_output, unsigned ch, int& g);
    virtual EKVStatus SetPhaseInversion(unsigned audio_output, unsigned ch, bool invert);
    virtual EKVStatus GetPhaseInversion(unsigned audio_output, unsigned ch, bool& invert);

    static int ConvertGainFloatToInt(float dB);
    static float ConvertGainIntToFloat(int g);
};
