#include "vlk4/widgets/VLK4InterruptIO.h"
#include "ekvstuff/system/EKVTime.h"
#include "tests/vlk4/device/VLK4CapturingIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4InterruptLink.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

constexpr uint64_t kP2PComm2 = 0x800000;

class VLK4InterruptIOTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_EQ(2, mControl.Initialize(&mTransport, "Pemto", 1)); }

    VLK4CapturingIO mTransport;
    VLK4DeviceControl mControl;
};

TEST_F(VLK4InterruptIOTest, InitializeTakesBothFrequencies)
{
    ASSERT_EQ(2, mControl.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Pemto, 0));
    VLK4InterruptIO block;
    ASSERT_EQ(2, block.Initialize(&mControl, 0));
    long long frequency = 0;
    EXPECT_EQ(2, block.GetDeviceTimeFrequency(frequency));
    EXPECT_EQ(48000, frequency);
    EXPECT_EQ(2, block.GetSystemTimeFrequency(frequency));
    EXPECT_EQ(static_cast<long long>(EKVTime::GetSystemFrequency()), frequency);
    EXPECT_NE(0, frequency);
    // Nothing is asked of the driver until an interrupt is.
    EXPECT_TRUE(mTransport.sent.empty());
}

TEST_F(VLK4InterruptIOTest, WithoutADeviceTimeTheFrequencyIsOne)
{
    // The virtual device's table has no device time.
    ASSERT_EQ(2, mControl.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_VirtualDevice, 0));
    VLK4InterruptIO block;
    ASSERT_EQ(2, block.Initialize(&mControl, 0));
    long long frequency = 0;
    EXPECT_EQ(2, block.GetDeviceTimeFrequency(frequency));
    EXPECT_EQ(1, frequency);
}

TEST_F(VLK4InterruptIOTest, ABlockWithoutServicesIsNotInitializedAndRefusesEverything)
{
    VLK4InterruptIO block;
    EXPECT_EQ(-6, block.Initialize(nullptr, 0));
    unsigned long long fired = 0;
    _VLK4InterruptStatus status = {};
    _VLK4InterruptHistory history = {};
    unsigned long long mask = 0;
    EXPECT_EQ(-2, block.WaitForInterrupt(kP2PComm2, 10, &fired));
    EXPECT_EQ(-2, block.InterruptSignal(kP2PComm2));
    EXPECT_EQ(-2, block.InterruptClear(kP2PComm2));
    EXPECT_EQ(-2, block.InterruptWait(kP2PComm2, 10, &status));
    EXPECT_EQ(-2, block.InterruptClearAndWait(kP2PComm2, 10, &status));
    EXPECT_EQ(-2, block.EventConfig(kP2PComm2, nullptr));
    EXPECT_EQ(-2, block.EventRemove(kP2PComm2, nullptr));
    EXPECT_EQ(-2, block.CallbackConfig(kP2PComm2, nullptr, nullptr));
    EXPECT_EQ(-2, block.CallbackRemove(kP2PComm2, nullptr, nullptr));
    EXPECT_EQ(-2, block.SetInterruptHistoryMask(kP2PComm2));
    EXPECT_EQ(-2, block.GetInterruptHistoryMask(mask));
    EXPECT_EQ(-2, block.GetInterruptHistory(&history));
    EXPECT_EQ(-11, block.WaitForInterrupt(VLK4_InterruptSource_P2PComm2, 10));
    EXPECT_EQ(-11, block.SourceToMask(VLK4_InterruptSource_P2PComm2, mask));
    unsigned int index = 0;
    EXPECT_EQ(-2, block.SourceToIndex(VLK4_InterruptSource_P2PComm2, index));
    EXPECT_TRUE(mTransport.sent.empty());
}

TEST_F(VLK4InterruptIOTest, SourcesBecomeTheDevicesMasks)
{
    ASSERT_EQ(2, mControl.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Pemto, 0));
    VLK4InterruptIO block;
    ASSERT_EQ(2, block.Initialize(&mControl, 0));
    unsigned long long mask = 0;
    ASSERT_EQ(2, block.SourceToMask(VLK4_InterruptSource_P2PComm2, mask));
    EXPECT_EQ(kP2PComm2, mask);
    unsigned int index = 0;
    ASSERT_EQ(2, block.SourceToIndex(VLK4_InterruptSource_P2PComm2, index));
    EXPECT_EQ(23u, index);

    // A source the Pemto lacks: refused, nothing sent.
    mask = 5;
    EXPECT_EQ(-11, block.SourceToMask(VLK4_InterruptSource_DriveChange, mask));
    EXPECT_EQ(0u, mask);
    EXPECT_EQ(-11, block.WaitForInterrupt(VLK4_InterruptSource_DriveChange, 10));
    EXPECT_TRUE(mTransport.sent.empty());
}

TEST_F(VLK4InterruptIOTest, WaitsGoThroughTheBlocksOwnLinkWithTheSourcesMask)
{
    ASSERT_EQ(2, mControl.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Pemto, 0));
    VLK4InterruptIO block;
    ASSERT_EQ(2, block.Initialize(&mControl, 0));
    // The driver opens target 7 and answers every wait with a timeout.
    mTransport.reply = [](unsigned char* message)
    {
        uint64_t flags = 0;
        std::memcpy(&flags, message + 56, sizeof(flags));
        if (flags == 1)
        {
            VLK4CapturingIO::Put(message, 64, 7);
            VLK4CapturingIO::Put(message, 16, 2);
        }
        else
        {
            VLK4CapturingIO::Put(message, 16, static_cast<uint64_t>(-3));
        }
    };
    EXPECT_EQ(-3, block.WaitForInterrupt(VLK4_InterruptSource_P2PComm2, 25));
    // A timed-out wait asks the driver whether the hardware still runs (a stopped device wakes no wait);
    // a driver that cannot say leaves the timeout as it is.
    ASSERT_EQ(3u, mTransport.sent.size());
    EXPECT_EQ(VLK4_MessageType_HardwareState, VLK4CapturingIO::Get(mTransport.sent[2], 0));
    const std::vector<unsigned char>& wait = mTransport.sent[1];
    EXPECT_EQ(VLK4_MessageType_InterruptIO, VLK4CapturingIO::Get(wait, 0));
    EXPECT_EQ(7u, VLK4CapturingIO::Get(wait, 64) & 0xFFFFFFFF);
    EXPECT_EQ(kP2PComm2, VLK4CapturingIO::Get(wait, 72));
    EXPECT_EQ(25000u, VLK4CapturingIO::Get(wait, 88) & 0xFFFFFFFF);

    // The device's own link has opened nothing: the block's target is its own.
    mTransport.sent.clear();
    unsigned long long fired = 0;
    EXPECT_EQ(-3, mControl.GetInterruptLink()->WaitForInterrupt(kP2PComm2, 1, &fired));
    ASSERT_EQ(3u, mTransport.sent.size());
    EXPECT_EQ(1u, VLK4CapturingIO::Get(mTransport.sent[0], 56));
}

} // namespace
