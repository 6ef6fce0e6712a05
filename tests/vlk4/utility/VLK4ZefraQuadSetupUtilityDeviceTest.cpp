// The Zefra Quad setup utility through the device library and the driver against the simulated board.

#include "vlk4/utility/VLK4ZefraQuadSetupUtility.h"

#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimSDIReceiverPeer.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutV2Widget.h"
#include "vlk4/widgets/VLK4SDIOutputWidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace
{

// The sync generator's reference status word (video word 192 + 4): all four lock bits.
constexpr uint32_t kSyncStatus = 196;
constexpr uint32_t kAllLocks = 0x0F000000;

class Probe : public VLK4ZefraQuadSetupUtility
{
public:
    using VLK4ZefraQuadSetupUtility::mInputConfigurations;
    using VLK4ZefraQuadSetupUtility::mpDevice;
    using VLK4ZefraQuadSetupUtility::mpDualLinkOutputs;
    using VLK4ZefraQuadSetupUtility::mpHDMIOutput;
    using VLK4ZefraQuadSetupUtility::mpPlayChannels;
    using VLK4ZefraQuadSetupUtility::mpSDIOutputs;
};

VLK4VideoFormat FormatOf(const VLK4VideoConfiguration& configuration)
{
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration.GetVideoFormat(format);
    return format;
}

class VLK4ZefraQuadSetupUtilityDeviceTest : public ::testing::Test
{
protected:
    std::shared_ptr<SimSDIReceiverPeer> Peer(unsigned input)
    {
        return SimSDIReceiverPeer::Find(mBoard.Registers(), input);
    }

    // A locked receiver reporting 1080p 25 by its standard and rate codes (4, 5), or a 3G level A 720p
    // that the format table has no row for (1, 2).
    static SimSDIReceiverPeer::Signal Signal1080p25(bool known = true)
    {
        SimSDIReceiverPeer::Signal signal;
        signal.locked = true;
        signal.standardCode = known ? 4 : 1;
        signal.rateCode = known ? 5 : 2;
        signal.rxMode = known ? 0 : 2;
        return signal;
    }

    void FeedAll(const SimSDIReceiverPeer::Signal& signal)
    {
        for (unsigned n = 0; n < 4; n++)
        {
            Peer(n)->SetSignal(signal);
        }
    }

    VLK4SimulatedDevices mBoard{"ZefraQuad"};
    Probe mUtility;
};

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, BeforeADeviceIsOpenNothingIsReached)
{
    EXPECT_EQ(-107, mUtility.setAllOutputs(VLK4_VideoFormat_1920x1080p_2500));
    EXPECT_EQ(-107, mUtility.SetEtoE());
    EXPECT_EQ(-107, mUtility.enablePlayBufs());
    EXPECT_EQ("Unknown", mUtility.getFormatInfo(static_cast<VLK4VideoFormat>(233)));
    EXPECT_EQ("Unknown", mUtility.getRateInfo(static_cast<VLK4VideoRate>(19)));
    EXPECT_EQ("2500", mUtility.getRateInfo(VLK4_VideoRate_2500));
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, TheBoardsHDMIOutputIsNotTakenAndPassThroughRunsWithoutIt)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    EXPECT_EQ(nullptr, mUtility.mpHDMIOutput);
    auto* hdmi =
        dynamic_cast<VLK4HDMI4kOutV2Widget*>(mUtility.mpDevice->GetWidget(VLK4_WidgetType_HDMI4kOut, 0));
    ASSERT_NE(nullptr, hdmi);
    const uint32_t base = hdmi->GetRegisterOffset();

    mBoard.PokeRegister(kSyncStatus, kAllLocks);
    Peer(0)->SetSignal(Signal1080p25());
    mBoard.Registers().StartWriteLog();
    ASSERT_EQ(2, mUtility.SetEtoE());
    VLK4VideoConfiguration output(VLK4_VideoFormat_1920x1080p_2500);
    VLK4VideoConfiguration source(VLK4_VideoFormat_1920x1080p_2500);
    ASSERT_EQ(2, mUtility.setupOutputPath(&output, &source, nullptr));
    const SimRegisterSpace::WriteLog log = mBoard.Registers().TakeWriteLog();
    ASSERT_FALSE(log.empty());
    for (const auto& write : log)
    {
        EXPECT_FALSE(write.first >= base && write.first < base + 64) << write.first;
    }
    VLK4VideoSource linkA = VLK4_VideoSource_Unused;
    ASSERT_EQ(2, mUtility.mpSDIOutputs[0]->GetVideoSourceLinkA(linkA));
    EXPECT_EQ(37, linkA);
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, FourIdenticalInputsAreOneQuadPictureAndAnUnknownFirstIsNoInput)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    FeedAll(Signal1080p25());
    VLK4VideoConfiguration result;
    ASSERT_EQ(2, mUtility.determineInputConfig(result, true));
    EXPECT_EQ(VLK4_VideoFormat_3840x2160p_2500_Quad, FormatOf(result));
    for (const auto& configuration : mUtility.mInputConfigurations)
    {
        EXPECT_EQ(VLK4_VideoFormat_3840x2160p_2500_Quad, FormatOf(configuration));
    }
    EXPECT_FALSE(mUtility.videoHasChanged());

    Peer(2)->SetNoSignal();
    ASSERT_EQ(2, mUtility.determineInputConfig(result, true));
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, FormatOf(result));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, FormatOf(mUtility.mInputConfigurations[2]));

    FeedAll(Signal1080p25(false));
    result.SetVideoFormat(VLK4_VideoFormat_720x486i_2997);
    EXPECT_EQ(-19, mUtility.determineInputConfig(result, true));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, FormatOf(result));
    EXPECT_FALSE(mUtility.videoHasChanged());
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, ASingleChannelPlaybackUsesTheFirstChannelOnly)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    VLK4VideoConfiguration output;
    unsigned size = 0;
    ASSERT_EQ(2, mUtility.setupPlayBuffers(VLK4_VideoFormat_1920x1080p_2500, VLK4_PixelFormat_YCbCr10_422_LJ,
                                           2, output, size));
    // 10-bit 4:2:2 packs six pixels into 16 bytes: 5120 bytes a line of 1920.
    EXPECT_EQ(5120u * 1080u, size);
    for (unsigned n = 0; n < 4; n++)
    {
        VLK4FrameBufferConfiguration buffer;
        mUtility.mpPlayChannels[n]->GetFrameBufferConfiguration(&buffer);
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        buffer.GetVideoFormat(format);
        EXPECT_EQ(n == 0, format == VLK4_VideoFormat_1920x1080p_2500) << n;
    }
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, AllOutputsTakeTheirOwnLinkA)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    ASSERT_EQ(2, mUtility.setAllOutputs(VLK4_VideoFormat_1920x1080p_2500));
    const VLK4VideoSource expected[] = {VLK4_VideoSource_DLOut1LinkA, VLK4_VideoSource_DLOut2LinkA,
                                        VLK4_VideoSource_DLOut3LinkA, VLK4_VideoSource_DLOut4LinkA};
    for (unsigned n = 0; n < 4; n++)
    {
        VLK4VideoSource source = VLK4_VideoSource_Unused;
        ASSERT_EQ(2, mUtility.mpSDIOutputs[n]->GetVideoSourceLinkA(source));
        EXPECT_EQ(expected[n], source);
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        ASSERT_EQ(2, mUtility.mpSDIOutputs[n]->GetVideoFormat(format));
        EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, format);
    }
    mUtility.releaseDevice();
    EXPECT_EQ(-107, mUtility.setAllOutputs(VLK4_VideoFormat_1920x1080p_2500));
}

TEST_F(VLK4ZefraQuadSetupUtilityDeviceTest, TheBoardHasNoExpansionSlotsForAScaler)
{
    ASSERT_EQ(2, mUtility.initializeDevice(0, false));
    VLK4VideoConfiguration output(VLK4_VideoFormat_1920x1080p_2500);
    VLK4VideoConfiguration source(VLK4_VideoFormat_1920x1080p_2500);
    EXPECT_EQ(-16, mUtility.insertScalerInOuputPath(&output, &source, 0));
    EXPECT_EQ(-16, mUtility.insertScalerInInputPath(&output, &source, 1));
    EXPECT_EQ(-4, mUtility.insertScalerInInputPath(&output, &source, 2));
}

} // namespace
