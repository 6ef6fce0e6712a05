#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4Device.h"

#include <cstdint>

class VLK4DeviceRegistration;

// The Pemto camera, from the host (device type 10) or from its own processor (type 9).
class VLK4PemtoDevice : public VLK4Device
{
public:
    VLK4PemtoDevice();
    ~VLK4PemtoDevice() override;

    using VLK4Device::Initialize;
    // Loads the feature table of the device type and creates the blocks of the table in order.
    EKVStatus Initialize() override;
    uint32_t GetBoardID() override;

    static VLK4Device* Create();
    // Nothing without a registration.
    static void RegisterDevice(VLK4DeviceRegistration* registration);
};
