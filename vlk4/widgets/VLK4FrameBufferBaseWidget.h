#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The common start of the frame-buffer channels that move video between a video path and frame memory;
// found through its channel's block feature (see the list in VLK4FeatureWidget.h).
class VLK4FrameBufferBaseWidget : public VLK4FeatureWidget
{
public:
    VLK4FrameBufferBaseWidget(_VLK4Feature blockFeature, Placement placement, _VLK4Feature virtualFeature);

    // Whether the region of interest is kept to the pixel rather than to the hardware's granularity; only
    // the flag, no register is touched.
    void SetEnablePixelAccurateROI(bool enable);
    bool GetEnablePixelAccurateROI() const;

    EKVStatus BuildRegisterIndex() override;

protected:
    bool mPixelAccurateROI;
};
