#pragma once

#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// An expansion slot of the Trivak Ultra: the video source of each of the four buses A to D towards the
// expansion card, the card's presence, and the status and reset of its Aurora link.
class VLK4ExpansionSlotWidget : public VLK4FeatureWidget
{
public:
    EKVStatus BuildRegisterIndex() override;
    VLK4ExpansionSlotWidget();

    // -12 also when the device has no virtual registers.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    // The source's crosspoint code on the block's bus into the bus's register; a mapping failure is
    // returned and nothing written. The getters map the code back (a read or mapping failure returned).
    virtual EKVStatus SetBusAVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetBusAVideoSource(VLK4VideoSource& source);
    virtual EKVStatus SetBusBVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetBusBVideoSource(VLK4VideoSource& source);
    virtual EKVStatus SetBusCVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetBusCVideoSource(VLK4VideoSource& source);
    virtual EKVStatus SetBusDVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetBusDVideoSource(VLK4VideoSource& source);
    virtual EKVStatus isBoardPresent(bool& present);
    virtual EKVStatus GetAuroraStatus(unsigned& status);
    virtual EKVStatus SetAuroraReset(bool reset);

private:
    EKVStatus SetBusSource(unsigned reg, VLK4VideoSource source);
    EKVStatus GetBusSource(unsigned reg, VLK4VideoSource& source);

    unsigned mBusASource;
    unsigned mBusBSource;
    unsigned mBusCSource;
    unsigned mBusDSource;
    unsigned mAuroraReset;
    unsigned mBoardStatus;
};
