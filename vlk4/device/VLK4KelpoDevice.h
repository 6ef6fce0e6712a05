#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/VLK4ProductDevice.h"

// The Kelpo image media block (device type 5): its control, sync generator and audio buffer, then the
// blocks its feature table counts, named and placed again by BuildWidgetIndex.
class VLK4KelpoDevice : public VLK4ProductDevice<VLK4KelpoDevice>
{
public:
    static const VLK4DeviceProduct& Table();

    // Names, describes and places every block the device has (the DMA block keeps its own); always 2.
    EKVStatus BuildWidgetIndex() { return IndexProduct(Table()); }
};
