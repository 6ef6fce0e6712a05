#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/VLK4ProductDevice.h"

// The virtual test device (device type 1): no feature table and only the register and interrupt blocks
// every device has.
class VLK4VirtualDevice : public VLK4ProductDevice<VLK4VirtualDevice>
{
public:
    static const VLK4DeviceProduct& Table();

    // Nothing to name; 2.
    EKVStatus BuildWidgetIndex() { return IndexProduct(Table()); }
};
