#pragma once

#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/VLK4ProductDevice.h"

// The Pemto camera, from the host (device type 10) or from its own processor (type 9).
class VLK4PemtoDevice : public VLK4ProductDevice<VLK4PemtoDevice>
{
public:
    static const VLK4DeviceProduct& Table();
};
