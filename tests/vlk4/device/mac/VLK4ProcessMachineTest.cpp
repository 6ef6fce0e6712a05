// A program that links the loader finds the devices of EKV_SIM_DEVICES on its first platform call, served
// by the driver, without setting anything up itself.

#include "platform/iokit/IORegistry.h"
#include "platform/sim/SimMachine.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/mac/VLK4DeviceEnumeratorImpl.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{

TEST(VLK4ProcessMachineTest, TheFirstPlatformCallBringsUpTheDevicesOfTheEnvironment)
{
    const char* saved = std::getenv("EKV_SIM_DEVICES");
    const std::string restore = saved != nullptr ? saved : "";
    setenv("EKV_SIM_DEVICES", "ZefraQuad:rate=25", 1);
    IORegistry::SetCurrent(nullptr);
    {
        VLK4DeviceEnumeratorImpl enumerator;
        ASSERT_EQ(2, enumerator.Open());
        std::vector<NamedInstanceType> keys;
        ASSERT_EQ(1u, enumerator.GetDeviceContainer(keys));
        EXPECT_EQ("ZefraQuad", keys[0].name);
        DeviceInformationType info;
        ASSERT_TRUE(enumerator.GetDeviceInfo(keys[0], info));
        EXPECT_EQ(7u, info.deviceType);

        VLK4LocalIO transport;
        ASSERT_EQ(2, transport.Initialize(info));
        ASSERT_EQ(2, transport.Open());
        VLK4LocalMessage message;
        message.Initialize(&transport);
        unsigned int value = 0;
        EXPECT_EQ(2, message.RegisterIOWrite(0x400, 0x600D, 0xFFFFFFFF, 0, 1));
        EXPECT_EQ(2, message.RegisterIORead(0x400, &value, 0xFFFFFFFF, 0, 0));
        EXPECT_EQ(0x600Du, value);
        transport.Close();
    }
    // The process's devices end as they would at exit.
    SimMachine::EndProcessMachine();
    if (saved != nullptr)
    {
        setenv("EKV_SIM_DEVICES", restore.c_str(), 1);
    }
    else
    {
        unsetenv("EKV_SIM_DEVICES");
    }
}

} // namespace
