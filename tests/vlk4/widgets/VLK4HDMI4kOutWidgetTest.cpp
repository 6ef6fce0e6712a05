// The first generation of the 4K HDMI output on the simulated Zefra Quad (whose features place it), with
// a simulated transmitter and sink: HD programs, rasters, audio, saved state and the step machine.

#include "vlk4/widgets/VLK4HDMI4kOutWidget.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimHDMI4kPeer.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "tests/vlk4/widgets/VLK4HDMIOutRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace
{

constexpr uint32_t kBlock = 2752;

class DrivenHDMI4kOutV1 : public VLK4HDMI4kOutWidget
{
public:
    uint64_t now = 1000;

protected:
    uint64_t StepClockMilliseconds() override { return now; }
};

using hdmioutrecords::Sink;
using hdmioutrecords::Source;

class VLK4HDMI4kOutWidgetTest : public VLK4BlockOnBoardTest<DrivenHDMI4kOutV1>
{
protected:
    VLK4HDMI4kOutWidgetTest()
        : VLK4BlockOnBoardTest("ZefraQuad", VLK4_FeatureTable_ZefraQuad, VLK4_WidgetType_HDMI4kOut, kBlock)
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mOut = GetBlock(0);
        mPeer = SimHDMI4kPeer::At(Registers(), kBlock);
        ASSERT_NE(nullptr, mPeer);
    }

    DrivenHDMI4kOutV1* mOut = nullptr;
    std::shared_ptr<SimHDMI4kPeer> mPeer;
};

TEST_F(VLK4HDMI4kOutWidgetTest, ProgramsOnlyTheFormatsItHasTimingFor)
{
    VLK4VideoConfiguration psf = Source(21, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    VLK4HDMIConfiguration sink = Sink(21, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    EXPECT_EQ(-2, mOut->ConfigureHDMIVideo(&psf, &sink));
    EXPECT_TRUE(mPeer->Commands(0x39).empty());

    // 2048x1080p 24 to an RGB sink: 74.25 MHz, 24 Hz, 2750 x 1125, VIC 32 with checksum
    // 0x100 - (0x91 + 0x28 + 0x20) = 0x27.
    VLK4VideoConfiguration source = Source(45, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    VLK4HDMIConfiguration rgb = Sink(45, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    EXPECT_EQ(2, mOut->ConfigureHDMIVideo(&source, &rgb));
    const std::vector<uint16_t> expected = {
        0xC713, 0x1A10, 0x6004, 0x4000, 0x0001, 0x011D, 0x0218, 0x0300, 0x04BE, 0x050A, 0x0665, 0x0704, 0x0860,
        0x0982, 0x0A40, 0x0A10, 0x0C27, 0x0D00, 0x0E28, 0x0F00, 0x1020, 0x1100, 0x1200, 0x1300, 0x1400, 0x1500,
        0x1600, 0x1700, 0x1800, 0x1900, 0x1A01};
    EXPECT_EQ(expected, mPeer->Commands(0x39));
}

TEST_F(VLK4HDMI4kOutWidgetTest, TwoChannelModeSendsTheEightChannelProgram)
{
    ASSERT_EQ(2, mOut->ConfigureHDMIAudio(VLK4_HDMI4kAudioMode_8Channel, false));
    const std::vector<uint16_t> eight = mPeer->Commands(0x39);
    ASSERT_EQ(25u, eight.size());
    EXPECT_EQ(0x26B0, eight.front());
    EXPECT_EQ(0xC357, eight[13]);
    EXPECT_EQ(0x26A0, eight.back());
    mPeer->ClearLog();
    ASSERT_EQ(2, mOut->ConfigureHDMIAudio(VLK4_HDMI4kAudioMode_2Channel, false));
    EXPECT_EQ(eight, mPeer->Commands(0x39));
    mPeer->ClearLog();
    ASSERT_EQ(2, mOut->ConfigureHDMIAudio(VLK4_HDMI4kAudioMode_Disabled, true));
    EXPECT_EQ((std::vector<uint16_t>{0x2600, 0xBF02}), mPeer->Commands(0x39));
}

TEST_F(VLK4HDMI4kOutWidgetTest, SetVideoConfigurationWritesTheRaster)
{
    VLK4VideoConfiguration source = Source(45, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    VLK4HDMIConfiguration sink;
    VLK4DisplayIDSinkVideoStatus none;
    ASSERT_EQ(2, mOut->SetVideoConfiguration(&source, &none, &sink));
    // 2048x1080p 24: 638, 44, 20, 2048, 2750, VFP 11000 | 0, 13750, 99000, 123750, 0, 2970000, 3093750, 0.
    const uint32_t raster[] = {638, 44, 20, 2048, 2750, 11000, 13750, 99000, 123750, 0, 2970000, 3093750, 0};
    for (uint32_t i = 0; i < 13; i++)
    {
        EXPECT_EQ(raster[i], Word(3 + i)) << i;
    }
    // No sink read yet: the source's format, colour space and sampling at 8-bit, HDMI.
    EXPECT_EQ(Sink(45, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_8Bit), sink);
    VLK4VideoConfiguration unknown = Source(0, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    EXPECT_EQ(-2, mOut->SetVideoConfiguration(&unknown, &none, &sink));
    EXPECT_EQ(-6, mOut->SetVideoConfiguration(&source, nullptr, &sink));
}

TEST_F(VLK4HDMI4kOutWidgetTest, EveryStateWordRoundTrips)
{
    ASSERT_EQ(2, mOut->SetDynamicMode(true)); // store only
    VLK4VideoConfiguration source = Source(45, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    VLK4HDMIConfiguration sink = Sink(45, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_10Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    ASSERT_EQ(2, mOut->SetSinkConfiguration(&sink));
    ASSERT_EQ(2, mOut->SetSourceAudioMode(VLK4_AudioFormat_16Channel_96kHz));
    ASSERT_EQ(2, mOut->SetSinkAudioMode(VLK4_HDMI4kAudioMode_2Channel));
    ASSERT_EQ(2, mOut->Set2kCenterCut(true));
    ASSERT_EQ(2, mOut->SetAudioMute(true));

    // A second client of the same device reads what the first one stored.
    DrivenHDMI4kOutV1 other;
    ASSERT_EQ(2, other.Initialize(mDevice.GetDeviceControl(), 0));
    VLK4VideoConfiguration readSource;
    VLK4HDMIConfiguration readSink;
    VLK4AudioFormat format{};
    VLK4HDMI4kAudioMode mode{};
    bool cut = false, mute = false;
    ASSERT_EQ(2, other.GetSourceConfiguration(&readSource));
    ASSERT_EQ(2, other.GetSinkConfiguration(&readSink));
    ASSERT_EQ(2, other.GetSourceAudioMode(format));
    ASSERT_EQ(2, other.GetSinkAudioMode(mode));
    ASSERT_EQ(2, other.Get2kCenterCut(cut));
    ASSERT_EQ(2, other.GetAudioMute(mute));
    EXPECT_EQ(source, readSource);
    EXPECT_EQ(sink, readSink);
    EXPECT_EQ(VLK4_AudioFormat_16Channel_96kHz, format);
    EXPECT_EQ(VLK4_HDMI4kAudioMode_2Channel, mode);
    EXPECT_TRUE(cut);
    EXPECT_TRUE(mute);
}

TEST_F(VLK4HDMI4kOutWidgetTest, DynamicModeWithoutASinkConfigurationReadsTheSinkFirst)
{
    mPeer->SetSinkAttached(true);
    std::vector<uint8_t> edid(256, 0);
    edid[126] = 1;
    edid[128] = 0x02;
    edid[129] = 3;
    edid[130] = 4;
    mPeer->SetEDID(edid);
    ASSERT_EQ(2, mOut->SetDynamicMode(true));
    EXPECT_EQ(2, mOut->GetDynamicState());
    VLK4VideoConfiguration source = Source(45, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    EXPECT_EQ(2, mOut->UpdateConfiguration());
    EXPECT_EQ(2, mOut->GetDynamicState());  // the plug restarted the wait
    mOut->now += 100;
    EXPECT_EQ(2, mOut->UpdateConfiguration());
    EXPECT_EQ(4, mOut->GetDynamicState());
    EXPECT_EQ(1u, mPeer->EDIDRequests());
    mOut->now += 100;
    EXPECT_EQ(2, mOut->UpdateConfiguration());
    EXPECT_EQ(1, mOut->GetDynamicState());
    VLK4HDMIConfiguration sink;
    ASSERT_EQ(2, mOut->GetSinkConfiguration(&sink));
    // An HDMI sink without YCbCr: RGB 4:4:4 8-bit.
    EXPECT_EQ(Sink(45, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit), sink);
}

TEST_F(VLK4HDMI4kOutWidgetTest, HeldQueueKeepsTheChanges)
{
    ASSERT_EQ(2, mOut->SetDynamicMode(true));
    VLK4VideoConfiguration source = Source(45, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    mPeer->HoldFIFO(2);
    EXPECT_EQ(-3, mOut->UpdateConfiguration(0));
    EXPECT_TRUE(mPeer->Commands(0x39).empty());
    mPeer->HoldFIFO(0);
    EXPECT_EQ(2, mOut->UpdateConfiguration(0));
    EXPECT_FALSE(mPeer->Commands(0x39).empty());
}

// Missing records give -6 and a source of format 0 gives -2, with nothing sent to the transmitter.
TEST_F(VLK4HDMI4kOutWidgetTest, MissingRecordsAndFormatZeroAreRefusedWithNothingSent)
{
    VLK4VideoConfiguration source(static_cast<VLK4VideoFormat>(35));
    VLK4HDMIConfiguration sink;
    sink.SetVideoFormat(static_cast<VLK4VideoFormat>(35));
    VLK4DisplayIDSinkVideoStatus video;
    VLK4HDMI4kAudioMode mode{};
    VLK4VideoConfiguration none;
    const std::pair<const char*, EKVStatus> calls[] = {
        {"SetVendorName", mOut->SetVendorName(nullptr)},
        {"SetProductName", mOut->SetProductName(nullptr)},
        {"SetVideoConfiguration source", mOut->SetVideoConfiguration(nullptr, &video, &sink)},
        {"SetVideoConfiguration status", mOut->SetVideoConfiguration(&source, nullptr, &sink)},
        {"SetVideoConfiguration sink", mOut->SetVideoConfiguration(&source, &video, nullptr)},
        {"SetAudioConfiguration", mOut->SetAudioConfiguration(VLK4_AudioFormat_2Channel_48kHz, nullptr, mode)},
        {"OpineHDMIVideo source", mOut->OpineHDMIVideo(nullptr, &video, &sink)},
        {"OpineHDMIVideo status", mOut->OpineHDMIVideo(&source, nullptr, &sink)},
        {"OpineHDMIVideo result", mOut->OpineHDMIVideo(&source, &video, nullptr)},
        {"ConfigureHDMIVideo source", mOut->ConfigureHDMIVideo(nullptr, &sink)},
        {"ConfigureHDMIVideo sink", mOut->ConfigureHDMIVideo(&source, nullptr)},
    };
    for (const auto& [call, status] : calls)
    {
        EXPECT_EQ(-6, status) << call;
    }
    EXPECT_EQ(-2, mOut->SetVideoConfiguration(&none, &video, &sink));
    EXPECT_TRUE(mPeer->Words().empty());
}

} // namespace
