// What every product device class does alike: it serves its own device types only. Given another type, its
// Initialize is refused before it loads a table or makes a block. The blocks are made over a simulated
// device's transport, which creating blocks never sends to.

#include "tests/vlk4/device/VLK4SimulatedDevices.h"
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

#include <memory>
#include <string>

namespace
{

struct ForeignType
{
    const char* product;
    VLK4Device* (*create)();
    _VLK4DeviceType type;
};

class VLK4DeviceProductTest : public ::testing::TestWithParam<ForeignType>
{
};

TEST_P(VLK4DeviceProductTest, ADeviceTypeTheClassDoesNotServeIsRefused)
{
    VLK4SimulatedDevices machine("Pemto");
    DeviceInformationType info = machine.FirstDevice("Pemto");
    info.deviceType = GetParam().type;
    std::unique_ptr<VLK4Device> device(GetParam().create());

    EXPECT_EQ(-2, device->Initialize(info)) << GetParam().product;
    EXPECT_EQ(nullptr, device->GetMemoryMapper());
    // Only the blocks every device has: the raw register block and the interrupt block.
    std::list<WidgetInstancesType> blocks;
    device->GetWidgets(blocks);
    EXPECT_EQ(2u, blocks.size());
}

INSTANTIATE_TEST_SUITE_P(
    Products, VLK4DeviceProductTest,
    ::testing::Values(ForeignType{"Pemto", &VLK4PemtoDevice::Create, VLK4_DeviceType_ZefraQuad},
                      ForeignType{"Pemto", &VLK4PemtoDevice::Create, VLK4_DeviceType_Unknown},
                      ForeignType{"ZefraQuad", &VLK4ZefraQuadDevice::Create, VLK4_DeviceType_Pemto},
                      ForeignType{"ZefraQuad", &VLK4ZefraQuadDevice::Create, VLK4_DeviceType_ZefraRack},
                      ForeignType{"ZefraRack", &VLK4ZefraRackDevice::Create, VLK4_DeviceType_ZefraQuad},
                      ForeignType{"TrivakUltra", &VLK4TrivakUltraDevice::Create, VLK4_DeviceType_Pemto},
                      ForeignType{"TrivakUltra", &VLK4TrivakUltraDevice::Create, VLK4_DeviceType_Virtual},
                      ForeignType{"Dravine", &VLK4DravineDevice::Create, VLK4_DeviceType_Oskel},
                      ForeignType{"Kelpo", &VLK4KelpoDevice::Create, VLK4_DeviceType_Dravine},
                      ForeignType{"Oskel", &VLK4OskelDevice::Create, VLK4_DeviceType_Dravine},
                      ForeignType{"VLK2", &VLK4VLK2Device::Create, VLK4_DeviceType_Virtual},
                      ForeignType{"Virtual", &VLK4VirtualDevice::Create, VLK4_DeviceType_VLK2}),
    [](const ::testing::TestParamInfo<ForeignType>& info)
    { return std::string(info.param.product) + "_type" + std::to_string(info.param.type); });

} // namespace
