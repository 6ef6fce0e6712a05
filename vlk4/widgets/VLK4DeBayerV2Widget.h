#pragma once

#include "vlk4/widgets/VLK4DeBayerWidget.h"

// The second generation: most fields move, and active delays, a discard count and blank counts are
// added. The first generation's edge width and height fields would land on this one's blank counts, so
// they are refused here. Sizes, edge blanking, blank value, source and output configuration keep the
// first generation's fields.
class VLK4DeBayerV2Widget : public VLK4DeBayerWidget
{
public:
    VLK4DeBayerV2Widget();

    EKVStatus BuildRegisterIndex() override;

    EKVStatus SetConfiguration(VLK4FrameBufferConfiguration* configuration, bool crop) override;
    EKVStatus SetColorPhase(VLK4DeBayerColorPhase phase) override;
    EKVStatus GetColorPhase(VLK4DeBayerColorPhase& phase) override;
    // -12: the block has no such fields; use the blank counts.
    EKVStatus SetHorizontalEdgeWidth(unsigned width) override;
    EKVStatus GetHorizontalEdgeWidth(unsigned& width) override;
    EKVStatus SetVerticalEdgeHeight(unsigned height) override;
    EKVStatus GetVerticalEdgeHeight(unsigned& height) override;

    virtual EKVStatus SetHorizontalActiveDelay(unsigned delay);
    virtual EKVStatus GetHorizontalActiveDelay(unsigned& delay);
    virtual EKVStatus SetVerticalActiveDelay(unsigned delay);
    virtual EKVStatus GetVerticalActiveDelay(unsigned& delay);
    virtual EKVStatus SetHorizontalDiscardCount(unsigned count);
    virtual EKVStatus GetHorizontalDiscardCount(unsigned& count);
    virtual EKVStatus SetHorizontalBlankCount(unsigned count);
    virtual EKVStatus GetHorizontalBlankCount(unsigned& count);
    virtual EKVStatus SetVerticalBlankCount(unsigned count);
    virtual EKVStatus GetVerticalBlankCount(unsigned& count);

    // The sides a block blanks where the sensor's edge pixels exist (left and right when there is a
    // minimum edge width, top and bottom when there is a minimum edge height), and whether its discard
    // count takes the crop, by the number of channels of the picture and the block's channel.
    struct EdgeSides
    {
        bool left;
        bool right;
        bool top;
        bool bottom;
        bool cropped;
    };
    static EdgeSides EdgeSidesOf(unsigned channels, VLK4VideoChannel channel);
};
