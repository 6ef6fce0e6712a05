#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The Oskel's audio crosspoint: every channel of its nine audio outputs (two SDI, two fibre, AES, two MADI,
// HDMI, analog) takes one of 232 sources through an 8-bit code, four codes a register word.
class VLK4AudioCrosspointOskelWidget : public VLK4FeatureWidget
{
public:
    VLK4AudioCrosspointOskelWidget();

    EKVStatus BuildRegisterIndex() override;

    // Routes source index (0-231) to the output channel. An output above 8, a channel outside 0-63 or beyond
    // the output's channels, or a source above 231: the range message on the standard error stream and -4,
    // nothing written.
    virtual EKVStatus SetCrosspoint(unsigned audio_output, int channel, unsigned source);
    // The code the channel's field holds (not a source index); the same range checks.
    virtual EKVStatus GetCrosspoint(unsigned audio_output, int channel, unsigned& code);
};
