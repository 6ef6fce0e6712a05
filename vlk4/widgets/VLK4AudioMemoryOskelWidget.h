#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The Oskel's audio delay memory: a 16-bit delay per channel pair of its nine audio outputs and of the
// mix-down output, two pairs a register word.
class VLK4AudioMemoryOskelWidget : public VLK4FeatureWidget
{
public:
    VLK4AudioMemoryOskelWidget();

    EKVStatus BuildRegisterIndex() override;

    // An output above 11 or a pair outside the output's pairs: the range message on the standard error
    // stream and -4, nothing written.
    virtual EKVStatus SetDelay(unsigned audio_output, unsigned pair, unsigned delay);
    // The delay lands only after a good read.
    virtual EKVStatus GetDelay(unsigned audio_output, unsigned pair, unsigned& delay);
};
