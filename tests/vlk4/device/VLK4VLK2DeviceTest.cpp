// The VLK2 and virtual product classes: neither has a feature table. Their blocks are made over a simulated
// device's transport with their type, which creating blocks never sends to.

#include "vlk4/device/VLK4VLK2Device.h"
#include "vlk4/device/VLK4VirtualDevice.h"

#include "tests/vlk4/device/VLK4ProductBlockChecks.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4DeviceRegistration.h"
#include "vlk4/widgets/VLK4VLK2.h"

#include <gtest/gtest.h>

#include <list>

namespace
{

// GoogleTest builds a new fixture for each test, so every test starts with its own simulated
// machine and no device state passes from one to the next.
class VLK4VLK2DeviceTest : public ::testing::Test
{
protected:
    // Takes the information of the machine's first device and overwrites its type. The type has to
    // be set here, because the machine simulates a Pemto and not the product under test.
    DeviceInformationType Device(const char* name, _VLK4DeviceType type)
    {
        DeviceInformationType info = mMachine.FirstDevice(name);
        info.deviceType = type;
        return info;
    }

    VLK4SimulatedDevices mMachine{"Pemto"};
};

TEST_F(VLK4VLK2DeviceTest, AVLK2HasOnlyItsRegisterDescriptionBlock)
{
    VLK4VLK2Device device;
    ASSERT_EQ(2, device.Initialize(Device("VLK2", VLK4_DeviceType_VLK2)));
    EXPECT_EQ(0u, device.GetBoardID());
    VLK4CheckBlocks(
        device, {{21, 0, "VLK2", "Widget provides VLK2 Register Information to Support Older Boards", {0}}});
    EXPECT_NE(nullptr, dynamic_cast<VLK4VLK2*>(device.GetWidget(VLK4_WidgetType_VLK2, 0)));
    // No table is loaded.
    EXPECT_FALSE(device.GetDeviceFeatures()->QueryExist(VLK4_Feature_VideoRegisterBase));

    VLK4Widget* block = device.GetWidget(VLK4_WidgetType_VLK2, 0);
    // The rename shows that a second build sets the name again. The pointer is used after that
    // build, so the block object must survive it, and a count still at 2 shows that no block is
    // added twice.
    block->SetName("renamed");
    EXPECT_EQ(2, device.BuildWidgetIndex());
    EXPECT_EQ("VLK2", block->GetWidgetName());
}

TEST_F(VLK4VLK2DeviceTest, TheVirtualDeviceHasOnlyTheRegisterAndInterruptBlocks)
{
    VLK4VirtualDevice device;
    ASSERT_EQ(2, device.Initialize(Device("Virtual", VLK4_DeviceType_Virtual)));
    EXPECT_EQ(0u, device.GetBoardID());
    EXPECT_EQ(2, device.BuildWidgetIndex());
    // The expected list is empty although two blocks are counted, so the totals are checked
    // separately, by the rebuild above and GetWidgets below.
    VLK4CheckBlocks(device, {});
    std::list<WidgetInstancesType> blocks;
    EXPECT_EQ(2, device.GetWidgets(blocks));
    EXPECT_EQ(2u, blocks.size());
    // Its table is the driver's alone.
    EXPECT_FALSE(device.GetDeviceFeatures()->QueryExist(VLK4_Feature_VirtualDeviceName));
}

TEST(VLK4VLK2DeviceRegistrationTest, BothRegisterTheirNames)
{
    VLK4DeviceRegistration registration;
    // Both functions must accept a null registration and simply return.
    VLK4VLK2Device::RegisterDevice(nullptr);
    VLK4VirtualDevice::RegisterDevice(nullptr);
    VLK4VLK2Device::RegisterDevice(&registration);
    VLK4VirtualDevice::RegisterDevice(&registration);
    // These checks end the test on failure, because the pointers are called right after.
    ASSERT_NE(nullptr, registration.GetCreationPtr("VLK2"));
    ASSERT_NE(nullptr, registration.GetCreationPtr("Virtual"));
    // The caller owns what a creation function returns, hence the deletes through the base pointer
    // at the end.
    VLK4Device* vlk2 = registration.GetCreationPtr("VLK2")();
    VLK4Device* virtualDevice = registration.GetCreationPtr("Virtual")();
    EXPECT_NE(nullptr, dynamic_cast<VLK4VLK2Device*>(vlk2));
    EXPECT_NE(nullptr, dynamic_cast<VLK4VirtualDevice*>(virtualDevice));
    delete vlk2;
    delete virtualDevice;
}

} // namespace
