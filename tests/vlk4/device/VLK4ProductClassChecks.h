#pragma once

// What every product class's test asks of the way a program reaches it: the factory lists the machine's one
// device and makes it of the right class, and the class registers its names for the factory.

#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceFactory.h"
#include "vlk4/device/VLK4DeviceRegistration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

// The factory lists the machine's only device under its name and creates it as DeviceClass of the type and
// board given; checks runs on the created device, which then opens, closes and is released.
template <typename DeviceClass>
void VLK4ExpectFactoryMakes(const std::string& name, _VLK4DeviceType type, uint32_t boardID,
                            const std::function<void(VLK4Device&)>& checks)
{
    VLK4DeviceFactory factory;
    ASSERT_EQ(2, factory.FindLocalDevices());
    std::vector<NamedInstanceType> devices;
    ASSERT_EQ(2, factory.GetLocalDevices(devices));
    ASSERT_EQ(1u, devices.size());
    EXPECT_EQ(name, devices[0].name);

    VLK4Device* device = nullptr;
    ASSERT_EQ(2, factory.CreateDevice(devices[0], device));
    ASSERT_NE(nullptr, dynamic_cast<DeviceClass*>(device));
    EXPECT_EQ(type, device->GetType());
    EXPECT_EQ(boardID, device->GetBoardID());
    checks(*device);

    ASSERT_EQ(2, device->Open());
    EXPECT_TRUE(device->IsOpen());
    EXPECT_EQ(2, device->Close());
    EXPECT_FALSE(device->IsOpen());
    EXPECT_EQ(2, factory.ReleaseDevice(device));
}

// DeviceClass registers one creation function under each of the names, which makes a DeviceClass (checks
// runs on each made), and a missing registration is passed over.
template <typename DeviceClass>
void VLK4ExpectRegistersNames(std::initializer_list<const char*> names,
                              const std::function<void(VLK4Device&)>& checks = {})
{
    VLK4DeviceRegistration registration;
    DeviceClass::RegisterDevice(nullptr);
    DeviceClass::RegisterDevice(&registration);
    const VLK4DeviceRegistration::CreateDeviceFunction first = registration.GetCreationPtr(*names.begin());
    ASSERT_NE(nullptr, first);
    for (const char* name : names)
    {
        SCOPED_TRACE(name);
        const VLK4DeviceRegistration::CreateDeviceFunction create = registration.GetCreationPtr(name);
        EXPECT_EQ(first, create);
        if (create == nullptr)
        {
            continue;
        }
        VLK4Device* device = create();
        EXPECT_NE(nullptr, dynamic_cast<DeviceClass*>(device));
        if (device != nullptr && checks)
        {
            checks(*device);
        }
        delete device;
    }
}
