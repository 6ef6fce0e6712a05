/*
 * Holds a sorted map from device name to creation function; lookup hands back the function and
 * leaves calling it to the caller.
 */
#include "vlk4/device/VLK4DeviceRegistration.h"

#include <cstdio>

VLK4DeviceRegistration::VLK4DeviceRegistration() = default;

VLK4DeviceRegistration::~VLK4DeviceRegistration() = default;

void VLK4DeviceRegistration::RegisterDevice(const std::string& name, CreateDeviceFunction create)
{
    // emplace does nothing when the key exists, so a repeated name keeps its earlier function.
    mRegistrations.emplace(name, create);
}

VLK4DeviceRegistration::CreateDeviceFunction
VLK4DeviceRegistration::GetCreationPtr(const std::string& name) const
{
    auto found = mRegistrations.find(name);
    return found != mRegistrations.end() ? found->second : nullptr;
}

void VLK4DeviceRegistration::DumpRegistrations() const
{
    for (const auto& registration : mRegistrations)
    {
        std::printf("  DeviceName: \"%s\"\n", registration.first.c_str());
    }
}
