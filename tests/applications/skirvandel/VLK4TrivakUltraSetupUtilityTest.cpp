// The setup utility as the window holds it: made and destroyed with the window, releasing any device it
// holds (EKV_SIM_DEVICES=TrivakUltra).

#include "vlk4/utility/VLK4TrivakUltraSetupUtility.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceFactory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{
class HeldUtility : public VLK4TrivakUltraSetupUtility
{
public:
    // Opens the first local device the way the utility's own opening does, and holds it.
    bool Hold()
    {
        if (mFactory.FindLocalDevices() <= 0 || mFactory.CreateLocalDevice(0, mpDevice) <= 0 ||
            mpDevice->Open() <= 0)
        {
            return false;
        }
        mInitialized = true;
        return true;
    }

    VLK4Device* Device() const { return mpDevice; }
    bool Initialized() const { return mInitialized; }
    bool NoHandles() const
    {
        for (auto* handle : mpCaptureChannels)
        {
            if (handle != nullptr)
            {
                return false;
            }
        }
        return mpDmaIO == nullptr && mpRegisterIO == nullptr && mpHDMIOutput == nullptr && !mQuadInput;
    }
};

std::string SimulatedDevices()
{
    const char* devices = std::getenv("EKV_SIM_DEVICES");
    return devices != nullptr ? devices : "(unset)";
}
} // namespace

TEST(VLK4TrivakUltraSetupUtility, StartsWithoutDeviceOrHandles)
{
    HeldUtility utility;
    EXPECT_EQ(utility.Device(), nullptr);
    EXPECT_FALSE(utility.Initialized());
    EXPECT_TRUE(utility.NoHandles());
    utility.releaseDevice();
    EXPECT_EQ(utility.Device(), nullptr);
}

TEST(VLK4TrivakUltraSetupUtility, ReleasesTheDeviceItHolds)
{
    ASSERT_EQ(SimulatedDevices(), "TrivakUltra");
    {
        HeldUtility utility;
        ASSERT_TRUE(utility.Hold());
        ASSERT_NE(utility.Device(), nullptr);
        ASSERT_TRUE(utility.Device()->IsOpen());
        utility.releaseDevice();
        EXPECT_EQ(utility.Device(), nullptr);
        EXPECT_FALSE(utility.Initialized());
    }
    // The destructor releases a device still held; the device's own table of open devices lets a new
    // holder open it again.
    HeldUtility second;
    ASSERT_TRUE(second.Hold());
    {
        HeldUtility third;
        ASSERT_TRUE(third.Hold());
    }
    EXPECT_TRUE(second.Device()->IsOpen());
}

// The utility's own opening, on the process's simulated board: it finds the blocks, and once released the
// operations that need a device refuse.
TEST(VLK4TrivakUltraSetupUtility, OpensTheBoardByIndexAndRefusesOnceReleased)
{
    ASSERT_EQ(SimulatedDevices(), "TrivakUltra");
    HeldUtility utility;
    ASSERT_EQ(2, utility.initializeDevice(0, false));
    EXPECT_TRUE(utility.Initialized());
    EXPECT_FALSE(utility.NoHandles());
    EXPECT_EQ(2, utility.disableCaptureBufs());
    utility.releaseDevice();
    EXPECT_TRUE(utility.NoHandles());
    EXPECT_EQ(-107, utility.disableCaptureBufs());
    EXPECT_EQ(-107, utility.SetEtoE());
}
