#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4Device.h"

#include <cstdint>

class VLK4DeviceRegistration;

// The Zefra Rack (device type 8).
class VLK4ZefraRackDevice : public VLK4Device
{
public:
    VLK4ZefraRackDevice();
    ~VLK4ZefraRackDevice() override;

    using VLK4Device::Initialize;
    // Loads the feature table of the device type and creates the blocks of the table in order.
    EKVStatus Initialize() override;
    uint32_t GetBoardID() override;

    static VLK4Device* Create();
    // Nothing without a registration.
    static void RegisterDevice(VLK4DeviceRegistration* registration);
};
