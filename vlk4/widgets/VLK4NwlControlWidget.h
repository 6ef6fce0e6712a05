#pragma once

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// A register view of the PCIe DMA back end: it places itself at the back end's registers and describes
// them to a register browser, each engine's registers at the place the device's features give the engine
// and the common registers after them. The transfers themselves run in the driver.
class VLK4NwlControlWidget : public VLK4FeatureWidget
{
public:
    VLK4NwlControlWidget();

    EKVStatus BuildRegisterIndex() override;

private:
    // The table's rows with every register moved on by the offset.
    void AddRows(VLK4RegisterIndexTable rows, unsigned long offset);
};
