#include "vlk4/device/VLK4RegisterProducts.h"

#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"
#include "vlk4/device/VLK4ZefraQuadDevice.h"
#include "vlk4/device/VLK4ZefraRackDevice.h"

void RegisterProducts(VLK4DeviceRegistration* registration)
{
    if (registration == nullptr)
    {
        return;
    }
    // Dravine, VLK2, Kelpo, the virtual device and Oskel take their places in this order (Dravine,
    // VLK2, Trivak Ultra, Kelpo, virtual, Zefra Quad, Zefra Rack, Pemto, Oskel) when their classes exist.
    VLK4TrivakUltraDevice::RegisterDevice(registration);
    VLK4ZefraQuadDevice::RegisterDevice(registration);
    VLK4ZefraRackDevice::RegisterDevice(registration);
    VLK4PemtoDevice::RegisterDevice(registration);
}
