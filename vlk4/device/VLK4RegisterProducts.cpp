/*
 * Passes one registration in turn to the static RegisterDevice of nine product classes.
 */
#include "vlk4/device/VLK4RegisterProducts.h"

#include "vlk4/device/VLK4DravineDevice.h"
#include "vlk4/device/VLK4KelpoDevice.h"
#include "vlk4/device/VLK4OskelDevice.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"
#include "vlk4/device/VLK4VLK2Device.h"
#include "vlk4/device/VLK4VirtualDevice.h"
#include "vlk4/device/VLK4ZefraQuadDevice.h"
#include "vlk4/device/VLK4ZefraRackDevice.h"

void RegisterProducts(VLK4DeviceRegistration* registration)
{
    // Tested before the first product, so a null registration is not handed to any of them.
    if (registration == nullptr)
    {
        return;
    }
    // A new product needs its include above and a call here; no result is checked between the
    // calls.
    VLK4DravineDevice::RegisterDevice(registration);
    VLK4VLK2Device::RegisterDevice(registration);
    VLK4TrivakUltraDevice::RegisterDevice(registration);
    VLK4KelpoDevice::RegisterDevice(registration);
    VLK4VirtualDevice::RegisterDevice(registration);
    VLK4ZefraQuadDevice::RegisterDevice(registration);
    VLK4ZefraRackDevice::RegisterDevice(registration);
    VLK4PemtoDevice::RegisterDevice(registration);
    VLK4OskelDevice::RegisterDevice(registration);
}
