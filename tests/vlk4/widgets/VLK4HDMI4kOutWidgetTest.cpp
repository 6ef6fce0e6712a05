// The first generation of the 4K HDMI output on the simulated Zefra Quad (whose features place it), with
// a simulated transmitter and sink: HD programs, rasters, audio, saved state and the step machine.

#include "vlk4/widgets/VLK4HDMI4kOutWidget.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimHDMI4kPeer.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "tests/vlk4/widgets/VLK4HDMIOutRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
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

using hdmioutrecords::ExpectTheEightChannelHDMISink;
using hdmioutrecords::PlugASinkUnder1080p60RGB;
using hdmioutrecords::Sink;
using hdmioutrecords::Source;

// An HDMI sink with basic audio and eight-channel LPCM, no YCbCr.
std::vector<uint8_t> HDMISinkEDID()
{
    std::vector<uint8_t> edid(256, 0);
    const uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; i++)
    {
        edid[i] = header[i];
    }
    edid[126] = 1;
    edid[128] = 0x02;
    edid[129] = 3;
    edid[130] = 4 + 4; // detailed timings after one audio data block
    edid[131] = 0x40;  // basic audio
    edid[132] = 0x23;  // audio data block, 3 bytes
    edid[133] = 0x0F;  // LPCM, 8 channels
    edid[134] = 0x07;
    edid[135] = 0x07;
    return edid;
}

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

// An update that fails after it took the changes (a command the queue never takes, registers out of
// reach on a powered-down board, -2 from the driver) gives them back: the next update sends what the
// setter stored.
TEST_F(VLK4HDMI4kOutWidgetTest, AFailedUpdateLeavesItsChangesForTheNext)
{
    struct Case
    {
        const char* what;
        std::function<void()> fail;
        std::function<void()> mend;
        EKVStatus status;
    };
    const Case cases[] = {
        {"a queue that takes no command", [this] { mPeer->HoldFIFO(200); }, [this] { mPeer->HoldFIFO(0); },
         -3},
        {"a powered-down board", [this] { ASSERT_TRUE(mBoard.PowerDown()); },
         [this] { ASSERT_TRUE(mBoard.PowerUp()); }, -2},
    };
    int format = 45;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(2, mOut->SetDynamicMode(true)); // store only
        VLK4VideoConfiguration source =
            Source(format, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
        ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
        ASSERT_EQ(2, mOut->SetDynamicMode(false));
        SetWord(6, 0);
        mPeer->ClearLog();
        c.fail();
        EXPECT_EQ(c.status, mOut->UpdateConfiguration(0xFFFFFFFF));
        c.mend();
        mPeer->ClearLog();
        EXPECT_EQ(2, mOut->UpdateConfiguration(0xFFFFFFFF));
        EXPECT_FALSE(mPeer->Commands(0x39).empty());
        // The raster's active width: 2048 for 2048x1080p 24, 1920 for 1080p 60.
        EXPECT_EQ(format == 45 ? 2048u : 1920u, Word(6));
        format = 35;
    }
}

// The sink a source is resolved to, from the rules of the sink's EDID flags; a 12-bit 4:2:2 source goes
// out 8-bit unless the sink takes deep colour in YCbCr.
TEST_F(VLK4HDMI4kOutWidgetTest, OpineHDMIVideoFollowsTheSinksFlags)
{
    struct Flags
    {
        VLK4DisplayIDProtocol protocol;
        bool ycbcr444, ycbcr422, deep36, deep30, deepYCbCr444;
    };
    struct Video
    {
        VLK4VideoColorSpace space;
        VLK4VideoSampling sampling;
        VLK4VideoBitDepth depth;
    };
    struct Row
    {
        const char* what;
        Flags sink;
        Video source;
        Video out;
        bool dvi;
    };
    constexpr auto RGB = VLK4_VideoColorSpace_RGB;
    constexpr auto YUV = VLK4_VideoColorSpace_YUV709;
    constexpr auto S444 = VLK4_VideoSampling_444;
    constexpr auto S422 = VLK4_VideoSampling_422;
    constexpr auto B8 = VLK4_VideoBitDepth_8Bit;
    constexpr auto B10 = VLK4_VideoBitDepth_10Bit;
    constexpr auto B12 = VLK4_VideoBitDepth_12Bit;
    constexpr auto HDMI = VLK4_DisplayIDProtocol_HDMI;
    constexpr auto DVI = VLK4_DisplayIDProtocol_DVI;
    // Sink flags: YCbCr 4:4:4, YCbCr 4:2:2, 36-bit, 30-bit, deep colour in YCbCr 4:4:4.
    constexpr bool T = true;
    constexpr bool F = false;
    const Row rows[] = {
        {"a DVI sink", {DVI, T, T, T, T, T}, {YUV, S422, B10}, {RGB, S444, B8}, T},
        {"RGB 12 to 36-bit", {HDMI, F, F, T, F, F}, {RGB, S444, B12}, {RGB, S444, B12}, F},
        {"RGB 12 without 36-bit", {HDMI, F, F, F, T, F}, {RGB, S444, B12}, {RGB, S444, B8}, F},
        {"RGB 10 to 30-bit", {HDMI, F, F, F, T, F}, {RGB, S444, B10}, {RGB, S444, B10}, F},
        {"4:4:4 10, no deep YCbCr", {HDMI, T, F, T, T, F}, {YUV, S444, B10}, {YUV, S444, B8}, F},
        {"4:2:2 12, no deep YCbCr", {HDMI, F, T, T, T, F}, {YUV, S422, B12}, {YUV, S422, B8}, F},
        {"4:2:2 12, deep YCbCr", {HDMI, F, T, T, F, T}, {YUV, S422, B12}, {YUV, S422, B12}, F},
        {"4:2:2 to a 4:4:4 sink", {HDMI, T, F, F, F, F}, {YUV, S422, B10}, {YUV, S444, B8}, F},
        {"4:2:2 to an RGB sink", {HDMI, F, F, F, T, T}, {YUV, S422, B10}, {RGB, S444, B10}, F},
        {"4:4:4 to a 4:2:2 sink", {HDMI, F, T, F, F, F}, {YUV, S444, B10}, {RGB, S444, B8}, F},
        {"4:4:4 10, deep YCbCr", {HDMI, T, F, F, T, T}, {YUV, S444, B10}, {YUV, S444, B10}, F},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.what);
        VLK4DisplayIDSinkVideoStatus status;
        status.protocol = r.sink.protocol;
        status.ycbcr444 = r.sink.ycbcr444;
        status.ycbcr422 = r.sink.ycbcr422;
        status.deepColor36 = r.sink.deep36;
        status.deepColor30 = r.sink.deep30;
        status.deepColorYCbCr444 = r.sink.deepYCbCr444;
        VLK4VideoConfiguration source = Source(45, r.source.space, r.source.sampling, r.source.depth);
        VLK4HDMIConfiguration result;
        ASSERT_EQ(2, mOut->OpineHDMIVideo(&source, &status, &result));
        EXPECT_EQ(Sink(45, r.out.space, r.out.sampling, r.out.depth, r.dvi), result);
    }
    EXPECT_TRUE(mPeer->Words().empty());
}

// The machine in state 1 takes a source change at once (state 6), applies it and is back in state 1.
TEST_F(VLK4HDMI4kOutWidgetTest, TheMachineAppliesASourceChangeFromStateOne)
{
    VLK4HDMIConfiguration sink =
        Sink(45, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    ASSERT_EQ(2, mOut->SetSinkConfiguration(&sink));
    ASSERT_EQ(2, mOut->SetSinkAudioMode(VLK4_HDMI4kAudioMode_2Channel));
    ASSERT_EQ(2, mOut->SetDynamicMode(true));
    ASSERT_EQ(1, mOut->GetDynamicState());
    VLK4VideoConfiguration source =
        Source(45, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    EXPECT_TRUE(mPeer->Commands(0x39).empty()) << "stored only while the machine runs";
    ASSERT_EQ(2, mOut->UpdateConfiguration());
    EXPECT_EQ(1, mOut->GetDynamicState());
    const std::vector<uint16_t> sent = mPeer->Commands(0x39);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(0xC713, sent.front());
    EXPECT_EQ(2048u, Word(6));
    VLK4VideoConfiguration applied;
    ASSERT_EQ(2, mOut->GetSourceConfiguration(&applied));
    EXPECT_EQ(source, applied);

    // Nothing changed: the next step sends nothing.
    mPeer->ClearLog();
    ASSERT_EQ(2, mOut->UpdateConfiguration());
    EXPECT_EQ(1, mOut->GetDynamicState());
    EXPECT_TRUE(mPeer->Commands(0x39).empty());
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

// A client that reads between the machine's steps reloads the saved state each time; the configure step
// that waits a step for a busy queue still uses the sink just parsed. A first plug of an HDMI sink with
// eight-channel audio is configured as HDMI, RGB 4:4:4 8-bit, with eight-channel audio.
TEST_F(VLK4HDMI4kOutWidgetTest, AGetterWhileTheConfigureStepWaitsLeavesItTheParsedSink)
{
    ASSERT_NO_FATAL_FAILURE(PlugASinkUnder1080p60RGB(*mOut, *mPeer, HDMISinkEDID()));
    ASSERT_EQ(2, mOut->SetSourceAudioMode(VLK4_AudioFormat_8Channel_48kHz));
    std::vector<int> states = {mOut->GetDynamicState()};
    for (int i = 0; i < 12 && !(i > 0 && mOut->GetDynamicState() == 1); i++)
    {
        VLK4HDMIConfiguration read;
        ASSERT_EQ(2, mOut->GetSinkConfiguration(&read));
        VLK4HDMI4kAudioMode readMode{};
        ASSERT_EQ(2, mOut->GetSinkAudioMode(readMode));
        // The step that parses the sink finds the queue busy when it goes on to configure it.
        mPeer->HoldFIFO(mOut->GetDynamicState() == 4 ? 1 : 0);
        mOut->now += 100;
        ASSERT_EQ(2, mOut->UpdateConfiguration());
        states.push_back(mOut->GetDynamicState());
    }
    mPeer->HoldFIFO(0);
    EXPECT_EQ((std::vector<int>{2, 2, 4, 5, 1}), states);
    ExpectTheEightChannelHDMISink(*mOut, *mPeer);
}

// 1080psf 23.98 (format 21) has a raster but no transmitter program: it is refused with -2 before the
// block or the transmitter is written, and the change is not tried again; an audio change stored with it
// is still applied by the next update.
TEST_F(VLK4HDMI4kOutWidgetTest, ASourceWithoutAProgramIsRefusedBeforeAnythingIsWritten)
{
    const auto blockWords = [this]
    {
        std::vector<uint32_t> words;
        for (uint32_t word = 2; word <= 15; word++)
        {
            words.push_back(Word(word));
        }
        return words;
    };
    VLK4VideoConfiguration psf =
        Source(21, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    const std::vector<uint32_t> before = blockWords();
    VLK4HDMIConfiguration sink;
    VLK4DisplayIDSinkVideoStatus none;
    EXPECT_EQ(-2, mOut->SetVideoConfiguration(&psf, &none, &sink));
    EXPECT_EQ(before, blockWords());
    EXPECT_TRUE(mPeer->Words().empty());

    // Synchronous: the setter gets the -2, and the next update has nothing left to do.
    EXPECT_EQ(-2, mOut->SetSourceConfiguration(&psf));
    EXPECT_EQ(before, blockWords());
    EXPECT_TRUE(mPeer->Words().empty());
    EXPECT_EQ(2, mOut->UpdateConfiguration(0xFFFFFFFF));
    EXPECT_EQ(before, blockWords());
    EXPECT_TRUE(mPeer->Words().empty());

    // Stored together with an audio change: the refusal writes nothing, the next update sends the audio.
    VLK4VideoConfiguration other =
        Source(22, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    ASSERT_EQ(2, mOut->SetDynamicMode(true)); // store only
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&other));
    ASSERT_EQ(2, mOut->SetSourceAudioMode(VLK4_AudioFormat_8Channel_48kHz));
    ASSERT_EQ(2, mOut->SetDynamicMode(false));
    EXPECT_EQ(-2, mOut->UpdateConfiguration(0xFFFFFFFF));
    EXPECT_EQ(before, blockWords());
    EXPECT_TRUE(mPeer->Words().empty());
    EXPECT_EQ(2, mOut->UpdateConfiguration(0xFFFFFFFF));
    EXPECT_EQ(before, blockWords());
    const std::vector<uint16_t> sent = mPeer->Commands(0x39);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(0x26B0, sent.front()) << "the audio program alone";
    EXPECT_EQ(sent.end(), std::find(sent.begin(), sent.end(), 0x6004)) << "no video program";
}

// The machine given a source the transmitter has no program for reports the refusal once and is back in
// state 1: it neither rewrites the block at every step nor ignores the sink. A plug is served (the sink is
// read; its configuration is refused like the source's, and the machine is back in state 1), and the next
// source that has a program is applied.
TEST_F(VLK4HDMI4kOutWidgetTest, TheMachineRefusesASourceWithoutAProgramAndServesHotPlugs)
{
    ASSERT_NO_FATAL_FAILURE(PlugASinkUnder1080p60RGB(*mOut, *mPeer, HDMISinkEDID()));
    for (int i = 0; i < 4; i++)
    {
        mOut->now += 100;
        ASSERT_EQ(2, mOut->UpdateConfiguration());
    }
    ASSERT_EQ(1, mOut->GetDynamicState());
    std::vector<uint32_t> before;
    for (uint32_t word = 2; word <= 15; word++)
    {
        before.push_back(Word(word));
    }
    const auto unchanged = [&]
    {
        for (uint32_t word = 2; word <= 15; word++)
        {
            EXPECT_EQ(before[word - 2], Word(word)) << "word " << word;
        }
    };
    mPeer->ClearLog();

    VLK4VideoConfiguration psf =
        Source(21, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&psf));
    EXPECT_EQ(-2, mOut->UpdateConfiguration());
    EXPECT_EQ(1, mOut->GetDynamicState());
    EXPECT_TRUE(mPeer->Words().empty());
    unchanged();
    mOut->now += 100;
    EXPECT_EQ(2, mOut->UpdateConfiguration());
    EXPECT_EQ(1, mOut->GetDynamicState());
    EXPECT_TRUE(mPeer->Words().empty());

    // A plug: wait, read the sink, parse it; the configure step refuses and the machine is back in state 1.
    mPeer->SetSinkAttached(false);
    mPeer->SetSinkAttached(true);
    EXPECT_EQ(2, mOut->UpdateConfiguration());
    EXPECT_EQ(2, mOut->GetDynamicState());
    mOut->now += 100;
    EXPECT_EQ(2, mOut->UpdateConfiguration());
    EXPECT_EQ(4, mOut->GetDynamicState());
    EXPECT_EQ(2u, mPeer->EDIDRequests()) << "the first plug's read and this one's";
    mOut->now += 100;
    EXPECT_EQ(-2, mOut->UpdateConfiguration());
    EXPECT_EQ(1, mOut->GetDynamicState());
    EXPECT_EQ((std::vector<uint16_t>{0x1A07, 0x1A01}), mPeer->Commands(0x39)) << "the sink read alone";
    unchanged();

    // A source with a program is applied from state 1.
    mPeer->ClearLog();
    VLK4VideoConfiguration source =
        Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    EXPECT_EQ(2, mOut->UpdateConfiguration());
    EXPECT_EQ(1, mOut->GetDynamicState());
    const std::vector<uint16_t> sent = mPeer->Commands(0x39);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(0xC713, sent.front());
    EXPECT_EQ(1920u, Word(6));
}

} // namespace
