#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// An expansion slot of the Trivak Ultra: the card's presence and the status and reset of its Aurora link.
// The bus source selection comes with the block's full build-out.
class VLK4ExpansionSlotWidget : public VLK4FeatureWidget
{
public:
    VLK4ExpansionSlotWidget();

    // -12 also when the device has no virtual registers.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    virtual EKVStatus isBoardPresent(bool& present);
    virtual EKVStatus GetAuroraStatus(unsigned& status);
    virtual EKVStatus SetAuroraReset(bool reset);

private:
    unsigned mBusASource;
    unsigned mBusBSource;
    unsigned mBusCSource;
    unsigned mBusDSource;
    unsigned mAuroraReset;
    unsigned mBoardStatus;
};
