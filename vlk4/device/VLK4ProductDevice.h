#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceProduct.h"

#include <cstdint>

class VLK4DeviceRegistration;

// A product device class, made of its product table: Product names the class, whose static Table() gives
// the device types it serves, its blocks and its board id.
template <typename Product> class VLK4ProductDevice : public VLK4Device
{
public:
    using VLK4Device::Initialize;
    // Loads the feature table of the device type and creates the blocks of the table in order.
    EKVStatus Initialize() override { return InitializeProduct(Product::Table()); }
    uint32_t GetBoardID() override { return Product::Table().boardID; }

    static VLK4Device* Create() { return new Product; }
    // Nothing without a registration.
    static void RegisterDevice(VLK4DeviceRegistration* registration)
    {
        VLK4DeviceProduct::Register(registration, Product::Table(), &Create);
    }
};
