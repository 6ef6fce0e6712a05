#pragma once

#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/widgets/VLK4C763IfWidget.h"

class VLK4C763Widget;

// The Trivak Ultra's de-interlacer: the C763 link together with the chip itself, whose register file
// block it owns, set up for one of five interlaced-to-progressive conversions. Its virtual registers
// keep the input format (word 0) and the output format (word 1) of the last configuration that went
// through whole.
class VLK4TUDeinterlacerWidget : public VLK4C763IfWidget
{
public:
    VLK4TUDeinterlacerWidget();
    ~VLK4TUDeinterlacerWidget() override;

    // The link's placement, then the chip block of the same instance (made once; -2, and none kept,
    // when it cannot be placed) and the virtual registers.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    // Link and chip for the input's conversion: 720x486i 29.97, 720x576i 25 and 1920x1080i 25, 29.97 and
    // 30 to the progressive format of twice the rate. -13, nothing written, for any other input.
    virtual EKVStatus Configure(VLK4VideoFormat input);
    virtual EKVStatus GetInputFormat(VLK4VideoFormat& format);
    virtual EKVStatus GetOutputFormat(VLK4VideoFormat& format);
    virtual EKVStatus SetVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);

    // The owned chip block; null before Initialize.
    VLK4C763Widget* GetC763Widget() const;

private:
    EKVStatus ReadVirtualFormat(unsigned word, VLK4VideoFormat& format);

    VLK4C763Widget* mpC763;
};
