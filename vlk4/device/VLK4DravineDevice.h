#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/VLK4ProductDevice.h"

// The Dravine frame synchronizer (device type 4). Its blocks are made by the value counts of its feature
// table, then named and placed again by BuildWidgetIndex; a table that does not load makes none.
class VLK4DravineDevice : public VLK4ProductDevice<VLK4DravineDevice>
{
public:
    static const VLK4DeviceProduct& Table();

    // Names, describes and places every block the device has; always 2.
    EKVStatus BuildWidgetIndex() { return IndexProduct(Table()); }
};
