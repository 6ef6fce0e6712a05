#pragma once

#include "vlk4/widgets/VLK4HDMI4kOutExpWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutV2Widget.h"

// The Trivak Ultra's 4K HDMI output: the output block behind an expansion stage that it drives itself
// (a private expansion block on the same registers as the one the device creates), with clock
// inversion, per-line delay taps and a PLL reset after every video program.
class VLK4HDMI4kOutTuWidget : public VLK4HDMI4kOutV2Widget
{
public:
    VLK4HDMI4kOutTuWidget();
    ~VLK4HDMI4kOutTuWidget() override;

    // -2 when the output's own part succeeded but its expansion block could not be initialised.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus SetVideoConfiguration(VLK4VideoConfiguration* source, VLK4HDMIConfiguration* sink,
                                    bool centerCut) override;
    EKVStatus ConfigureHDMIVideo(VLK4VideoConfiguration* source, VLK4HDMIConfiguration* sink) override;

protected:
    // Made by Initialize; a seam for tests of a failing expansion block.
    virtual VLK4HDMI4kOutExpWidget* CreateExpansion();

    VLK4HDMI4kOutExpWidget* mpExpansion;
};
