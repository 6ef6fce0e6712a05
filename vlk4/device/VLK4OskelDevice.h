#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/VLK4ProductDevice.h"

// The Oskel frame synchronizer (device type 11): the blocks its feature table counts, the DMA block and
// the companion processor's boot block, named and placed again by BuildWidgetIndex; a table that does
// not load makes none.
class VLK4OskelDevice : public VLK4ProductDevice<VLK4OskelDevice>
{
public:
    static const VLK4DeviceProduct& Table();

    // Names, describes and places every block the device has; always 2.
    EKVStatus BuildWidgetIndex() { return IndexProduct(Table()); }
};
