#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4Device.h"

#include <cstdint>

class VLK4DeviceRegistration;

// The Zefra Quad recorder, from the host (device type 7) or from its own processor (type 6).
class VLK4ZefraQuadDevice : public VLK4Device
{
public:
    VLK4ZefraQuadDevice();
    ~VLK4ZefraQuadDevice() override;

    using VLK4Device::Initialize;
    // Loads the feature table of the device type and creates the blocks of the table in order.
    EKVStatus Initialize() override;
    uint32_t GetBoardID() override;

    static VLK4Device* Create();
    // Nothing without a registration.
    static void RegisterDevice(VLK4DeviceRegistration* registration);
};
