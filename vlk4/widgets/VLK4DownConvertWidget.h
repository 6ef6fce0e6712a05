#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// A down-converter block known only by its register window: it places itself from the device's features
// and describes the window to a register browser as a run of anonymous one-word registers.
class VLK4DownConvertWidget : public VLK4FeatureWidget
{
public:
    VLK4DownConvertWidget();

    // One register per word of the window (the size feature's length, 64 words without it), placed
    // afresh from the features; nothing on a device without the block or for an empty window.
    EKVStatus BuildRegisterIndex() override;
};
