#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/VLK4ProductDevice.h"

// The older boards (device type 2): no feature table, and one block that describes their registers.
class VLK4VLK2Device : public VLK4ProductDevice<VLK4VLK2Device>
{
public:
    static const VLK4DeviceProduct& Table();

    // Names the register description block; always 2.
    EKVStatus BuildWidgetIndex() { return IndexProduct(Table()); }
};
