#pragma once

#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4AudioEnums.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

class VLK4VideoConfiguration;

// The audio de-embedders of the four SDI inputs: one sub-block of 16 words per input, addressed by the
// video source whose code on the block's bus is the sub-block's number. Each is told whether its input
// is standard definition, the second and fourth choose the link of a dual-link input that carries the
// audio, and each reports which of the four audio groups its input carries.
class VLK4EmbeddedAudioInWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cSubBlocks = 4;

    VLK4EmbeddedAudioInWidget();

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // A source the video source map does not know on the block's bus: the map's status; one without a
    // sub-block: -11; a null configuration or output: -6.
    virtual EKVStatus SetSourceConfiguration(VLK4VideoSource source, VLK4VideoConfiguration* configuration);
    // Whether the control bit says standard definition exactly when the configuration does.
    virtual EKVStatus VerifySourceConfiguration(VLK4VideoSource source, VLK4VideoConfiguration* configuration,
                                                bool& matches);
    // Only the second and fourth inputs have a link select (-11 for the others).
    virtual EKVStatus SetSourceLink(VLK4VideoSource source, VLK4EmbeddedAudioInLinkSelector selector);
    virtual EKVStatus GetSourceLink(VLK4VideoSource source, VLK4EmbeddedAudioInLinkSelector& selector);
    // present[g] for audio groups 1-4.
    virtual EKVStatus GetGroupsPresent(VLK4VideoSource source, bool* present);

private:
    // The source's sub-block; -11 for a code without one.
    EKVStatus SubBlock(VLK4VideoSource source, unsigned& code);
    // The word of the second or fourth input's control; -11 for the others.
    EKVStatus LinkSubBlock(VLK4VideoSource source, unsigned& code);

    unsigned long mSubBlockBase[cSubBlocks];
};
