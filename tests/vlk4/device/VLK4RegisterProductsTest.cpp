// The products' registration, and the factory's own use of it.

#include "vlk4/device/VLK4RegisterProducts.h"

#include "vlk4/device/VLK4DeviceFactory.h"
#include "vlk4/device/VLK4DeviceRegistration.h"
#include "vlk4/device/VLK4DravineDevice.h"
#include "vlk4/device/VLK4KelpoDevice.h"
#include "vlk4/device/VLK4OskelDevice.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"
#include "vlk4/device/VLK4VLK2Device.h"
#include "vlk4/device/VLK4VirtualDevice.h"
#include "vlk4/device/VLK4ZefraQuadDevice.h"
#include "vlk4/device/VLK4ZefraRackDevice.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace
{

// Ties a registered name to a check on the class of the device that its creation function makes.
// Both tests walk the same list, so a new product needs only one new row.
struct ProductCase
{
    const char* name;
    std::function<bool(VLK4Device*)> isProduct;
};

// A null device casts to null, so a creation function that returned nothing fails the check too. A
// class derived from Product would pass.
template <class Product> bool Is(VLK4Device* device)
{
    return dynamic_cast<Product*>(device) != nullptr;
}

// Names and classes are not one to one: "ZefraQuadPPC" and "ZefraQuad" both expect
// VLK4ZefraQuadDevice, and the two Pemto names share a class in the same way.
const ProductCase kProducts[] = {
    {"TrivakUltra", &Is<VLK4TrivakUltraDevice>},
    {"ZefraQuadPPC", &Is<VLK4ZefraQuadDevice>},
    {"ZefraQuad", &Is<VLK4ZefraQuadDevice>},
    {"ZefraRack", &Is<VLK4ZefraRackDevice>},
    {"PemtoPPC", &Is<VLK4PemtoDevice>},
    {"Pemto", &Is<VLK4PemtoDevice>},
    {"Dravine", &Is<VLK4DravineDevice>},
    {"VLK2", &Is<VLK4VLK2Device>},
    {"Kelpo", &Is<VLK4KelpoDevice>},
    {"Virtual", &Is<VLK4VirtualDevice>},
    {"Oskel", &Is<VLK4OskelDevice>},
};

TEST(VLK4RegisterProductsTest, EveryProductNameCreatesItsClass)
{
    VLK4DeviceRegistration registration;
    RegisterProducts(&registration);
    for (const ProductCase& product : kProducts)
    {
        SCOPED_TRACE(product.name);
        VLK4DeviceRegistration::CreateDeviceFunction create = registration.GetCreationPtr(product.name);
        // Stops the test here, since the next step calls through this pointer.
        ASSERT_NE(nullptr, create);
        VLK4Device* device = create();
        EXPECT_TRUE(product.isProduct(device));
        // The creation function hands over a new device, so the loop deletes each one.
        delete device;
    }
    // The Kelpo's processor side has a table but no device type of its own.
    EXPECT_EQ(nullptr, registration.GetCreationPtr("KelpoPPC"));
    // A null registration must be accepted; the check is simply that the call returns.
    RegisterProducts(nullptr);
}

// The factory's registration, in reach of the test.
class VLK4FactoryRegistration : public VLK4DeviceFactory
{
public:
    VLK4DeviceRegistration* Registration() { return mpDeviceRegistration; }
};

TEST(VLK4RegisterProductsTest, TheFactoryRegistersTheProductsWhenItIsMade)
{
    // No call to RegisterProducts here: constructing the factory must already have filled its
    // registration.
    VLK4FactoryRegistration factory;
    ASSERT_NE(nullptr, factory.Registration());
    for (const ProductCase& product : kProducts)
    {
        SCOPED_TRACE(product.name);
        VLK4DeviceRegistration::CreateDeviceFunction create =
            factory.Registration()->GetCreationPtr(product.name);
        ASSERT_NE(nullptr, create);
        VLK4Device* device = create();
        EXPECT_TRUE(product.isProduct(device));
        delete device;
    }
}

} // namespace
