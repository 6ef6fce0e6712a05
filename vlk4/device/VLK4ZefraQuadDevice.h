#pragma once

#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/VLK4ProductDevice.h"

// The Zefra Quad recorder, from the host (device type 7) or from its own processor (type 6).
class VLK4ZefraQuadDevice : public VLK4ProductDevice<VLK4ZefraQuadDevice>
{
public:
    static const VLK4DeviceProduct& Table();
};
