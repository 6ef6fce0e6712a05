#pragma once

#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/VLK4ProductDevice.h"

// The Zefra Rack (device type 8).
class VLK4ZefraRackDevice : public VLK4ProductDevice<VLK4ZefraRackDevice>
{
public:
    static const VLK4DeviceProduct& Table();
};
