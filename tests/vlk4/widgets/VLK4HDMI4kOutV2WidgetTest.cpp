// The 4K HDMI output on the simulated Zefra Quad and Pemto, through the program's transport and the
// driver, with a simulated transmitter and sink behind the block's I2C command queue: the programs the
// transmitter receives, sink resolution, the synchronous update and the step machine on a driven clock.

#include "vlk4/widgets/VLK4HDMI4kOutV2Widget.h"
#include "platform/sim/peers/SimHDMI4kPeer.h"
#include "tests/vlk4/common/VLK4DebugLogWatch.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "tests/vlk4/widgets/VLK4HDMIOutRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The block's registers on both boards (VideoRegisterBase 0 plus the block's feature).
constexpr uint32_t kBlockZefra = 2752;
constexpr uint32_t kBlockPemto1 = 3456;

// A test double on a clock the test moves, and without the synchronous paths' sleeps.
class DrivenHDMI4kOut : public VLK4HDMI4kOutV2Widget
{
public:
    uint64_t now = 1000;

    void SetSinkStatus(const VLK4DisplayIDSinkVideoStatus& v, const VLK4DisplayIDSinkAudioStatus& a)
    {
        auto bits = [](std::initializer_list<bool> list)
        {
            uint32_t word = 0;
            unsigned i = 0;
            for (const bool b : list)
            {
                word |= (b ? 1u : 0u) << i++;
            }
            return word;
        };
        mDisplayID.RestoreState(0, static_cast<uint32_t>(v.protocol));
        mDisplayID.RestoreState(1, bits({v.underscan, v.ycbcr444, v.ycbcr422, v.deepColor48, v.deepColor36,
                                         v.deepColor30, v.deepColorYCbCr444}));
        mDisplayID.RestoreState(8, bits({v.format4k[0], v.format4k[1], v.format4k[2], v.format4k[3]}));
        mDisplayID.RestoreState(9, static_cast<uint32_t>(a.protocol));
        mDisplayID.RestoreState(10, bits({a.basicAudio}));
        mDisplayID.RestoreState(11, static_cast<uint32_t>(a.maxLPCMChannels));
    }

protected:
    uint64_t StepClockMilliseconds() override { return now; }
    void Pause(int) override {}
};

using hdmioutrecords::ExpectTheEightChannelHDMISink;
using hdmioutrecords::PlugASinkUnder1080p60RGB;
using hdmioutrecords::Sink;
using hdmioutrecords::Source;

// An EDID whose first extension is a CEA-861 revision 3 block (an HDMI sink, or a DVI one when the
// revision is 0), with basic audio and an eight-channel LPCM descriptor.
std::vector<uint8_t> SinkEDID(uint8_t revision)
{
    std::vector<uint8_t> edid(256, 0);
    const uint8_t header[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    for (int i = 0; i < 8; i++)
    {
        edid[i] = header[i];
    }
    edid[126] = 1;
    edid[128] = 0x02;
    edid[129] = revision;
    edid[130] = 4 + 4;    // detailed timings after one audio data block
    edid[131] = 0x40;     // basic audio
    edid[132] = 0x23;     // audio data block, 3 bytes
    edid[133] = 0x0F;     // LPCM, 8 channels
    edid[134] = 0x07;
    edid[135] = 0x07;
    return edid;
}

// The video program of 1080p 60 (format 35) RGB 8-bit to an RGB 4:4:4 8-bit HDMI sink, worked out by hand:
// 148.5 MHz clock, 60 Hz, 2200 x 1125 total, AVI VIC 16 with checksum 0x100 - (0x91 + 0xA8 + 0x10) = 0xB7.
const std::vector<uint16_t> k1080p60RGB = {
    0xC713, 0x1A10, 0x6004, 0x4000, 0x0002, 0x013A, 0x023C, 0x0300, 0x0498, 0x0508, 0x0665, 0x0704,
    0x0870, 0x0900, 0x0A40, 0x0A10, 0x0CB7, 0x0D00, 0x0EA8, 0x0F00, 0x1010, 0x1100, 0x1200, 0x1300,
    0x1400, 0x1500, 0x1600, 0x1700, 0x1800, 0x1900, 0xBF06, 0x1A01};

// The SPD program of the default names (24 spaces, sum 0x300): checksum 0x63 - 0x300 = 0x63 mod 256.
std::vector<uint16_t> SpacesName()
{
    std::vector<uint16_t> p = {0xBFC1, 0xC083, 0xC101, 0xC219, 0xC363};
    for (unsigned r = 0xC4; r <= 0xDB; r++)
    {
        p.push_back(static_cast<uint16_t>((r << 8) | 0x20));
    }
    p.push_back(0xDC00);
    p.push_back(0xDE00);
    return p;
}

std::vector<uint16_t> Join(std::initializer_list<std::vector<uint16_t>> parts)
{
    std::vector<uint16_t> all;
    for (const auto& p : parts)
    {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

using Placement = std::pair<const char*, unsigned long>;

bool OnZefraQuad(const Placement& placement)
{
    return std::string(placement.first) == "ZefraQuad";
}

// The Pemto's second output has a window of its own; its first sits where the Zefra Quad's does.
uint32_t BlockBase(const Placement& placement)
{
    return OnZefraQuad(placement) || placement.second == 0 ? kBlockZefra : kBlockPemto1;
}

class VLK4HDMI4kOutV2WidgetTest : public VLK4BlockOnBoardTest<DrivenHDMI4kOut>,
                                  public ::testing::WithParamInterface<Placement>
{
protected:
    VLK4HDMI4kOutV2WidgetTest()
        : VLK4BlockOnBoardTest(GetParam().first,
                               OnZefraQuad(GetParam()) ? VLK4_FeatureTable_ZefraQuad : VLK4_FeatureTable_Pemto,
                               VLK4_WidgetType_HDMI4kOut, BlockBase(GetParam()), {GetParam().second}),
          mBase(BlockBase(GetParam()))
    {
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mOut = GetBlock(GetParam().second);
        mPeer = SimHDMI4kPeer::At(Registers(), mBase);
        ASSERT_NE(nullptr, mPeer);
        Registers().SetWriteHook(mBase + 2, 1, [this](uint32_t reg, uint32_t value) {
            mVideoSetupWrites.push_back(value);
            Registers().Poke(reg, value);
        });
    }

    uint32_t VideoSetup() { return Word(2); }

    const uint32_t mBase;
    DrivenHDMI4kOut* mOut = nullptr;
    std::shared_ptr<SimHDMI4kPeer> mPeer;
    std::vector<uint32_t> mVideoSetupWrites;
};

// A source set with an HDMI sink attached: the sink is read, the transmitter reset, programmed, named
// and terminated, and the output clock checked, all in the setter's call.
TEST_P(VLK4HDMI4kOutV2WidgetTest, SourceSetRunsTheSynchronousUpdate)
{
    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    VLK4VideoConfiguration source = Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    EXPECT_EQ(2, mOut->SetSourceConfiguration(&source));

    const std::vector<uint16_t> expected =
        Join({{0x1A07, 0x1A01}, k1080p60RGB, SpacesName(), {0xBC01, 0xBD82, 0xBE01}});
    EXPECT_EQ(expected, mPeer->Commands(0x39));
    EXPECT_EQ(1u, mPeer->EDIDRequests());
    // 1080p 60: mode 2 (148.5 MHz), standard code 4, rate code 1, 4:4:4 8-bit read as map 1, crosspoint.
    EXPECT_EQ(0x10010402u, VideoSetup() & 0xF08F0F03u);

    VLK4HDMIConfiguration sink;
    ASSERT_EQ(2, mOut->GetSinkConfiguration(&sink));
    EXPECT_EQ(Sink(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit), sink);
    VLK4VideoConfiguration applied;
    ASSERT_EQ(2, mOut->GetSourceConfiguration(&applied));
    EXPECT_EQ(source, applied);
    EXPECT_TRUE(mOut->HasSinkStatusChanged());
    EXPECT_FALSE(mOut->HasSinkStatusChanged());

    // Audio alone: only the audio and name programs, the eight-channel sink taking mode 3.
    mPeer->ClearLog();
    EXPECT_EQ(2, mOut->SetSourceAudioMode(VLK4_AudioFormat_8Channel_48kHz));
    const std::vector<uint16_t> audio = {0x26B0, 0x2099, 0x1F80, 0x1F95, 0x1FA2, 0x1FB3, 0x27D8, 0x2402, 0x250B,
                                         0xBFC2, 0xC084, 0xC101, 0xC20A, 0xC357, 0xC407, 0xC500, 0xC600, 0xC713,
                                         0xC800, 0xC900, 0xCA00, 0xCB00, 0xCC00, 0xCD00, 0x26A0};
    EXPECT_EQ(Join({audio, SpacesName(), {0xBC01, 0xBD82, 0xBE01}}), mPeer->Commands(0x39));
    VLK4HDMI4kAudioMode mode{};
    ASSERT_EQ(2, mOut->GetSinkAudioMode(mode));
    EXPECT_EQ(VLK4_HDMI4kAudioMode_8Channel, mode);
}

// 0 is "programmed, output clock not valid": not a success, and not below 0.
TEST_P(VLK4HDMI4kOutV2WidgetTest, InvalidOutputClockGivesZero)
{
    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    mPeer->SetClockValid(false);
    VLK4VideoConfiguration source = Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    EXPECT_EQ(0, mOut->SetSourceConfiguration(&source));
    VLK4VideoConfiguration applied;
    ASSERT_EQ(2, mOut->GetSourceConfiguration(&applied));
    EXPECT_EQ(source, applied);
}

TEST_P(VLK4HDMI4kOutV2WidgetTest, QuadProgramClearsVideoModeAroundTheSend)
{
    SetWord(2, 3);
    mVideoSetupWrites.clear();
    VLK4VideoConfiguration source = Source(160, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    VLK4HDMIConfiguration sink = Sink(160, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    EXPECT_EQ(2, mOut->ConfigureHDMIVideo(&source, &sink));
    ASSERT_EQ(2u, mVideoSetupWrites.size());
    EXPECT_EQ(0u, mVideoSetupWrites[0] & 3);
    EXPECT_EQ(3u, mVideoSetupWrites[1] & 3);
    // 297 MHz, 30 Hz, 4400 x 2250, 4:2:2 10-bit in, 4:2:2 out, VIC 95 with HDMI VIC 1:
    // AVI checksum 0x100 - (0x91 + 0x20 + 0xA8 + 0x5F) = 0x48 modulo 256; vendor checksum 0x4A - 1 = 0x49.
    const std::vector<uint16_t> expected = {
        0xC713, 0x1A10, 0x6004, 0x4000, 0x0004, 0x0174, 0x021E, 0x0300, 0x0430, 0x0511, 0x06CA, 0x0708,
        0x0870, 0x0982, 0x0A40, 0x0A12, 0x0C48, 0x0D20, 0x0EA8, 0x0F00, 0x105F, 0x1100, 0x1200, 0x1300,
        0x1400, 0x1500, 0x1600, 0x1700, 0x1800, 0x1900, 0xBFC6, 0xC081, 0xC101, 0xC205, 0xC349, 0xC403,
        0xC50C, 0xC600, 0xC720, 0xC801, 0xDE00, 0x1A01};
    EXPECT_EQ(expected, mPeer->Commands(0x39));
}

TEST_P(VLK4HDMI4kOutV2WidgetTest, FullWidthSinkFormatsOnlyDisableTheOutput)
{
    for (const int f : {164, 165, 166})
    {
        mPeer->ClearLog();
        VLK4VideoConfiguration source = Source(f, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
        VLK4HDMIConfiguration sink = Sink(f, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
        EXPECT_EQ(2, mOut->ConfigureHDMIVideo(&source, &sink)) << f;
        EXPECT_EQ(std::vector<uint16_t>{0x1A10}, mPeer->Commands(0x39)) << f;
    }
}

// Formats outside the tables come from a caller: refused with nothing sent, whatever their number.
TEST_P(VLK4HDMI4kOutV2WidgetTest, FormatsOutsideTheTablesAreRefused)
{
    for (const int f : {21, 49, 156, 167, 231, 100000})
    {
        mPeer->ClearLog();
        VLK4VideoConfiguration source = Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
        VLK4HDMIConfiguration sink = Sink(f, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
        EXPECT_EQ(-2, mOut->ConfigureHDMIVideo(&source, &sink)) << f;
        EXPECT_TRUE(mPeer->Commands(0x39).empty()) << f;
    }
    VLK4VideoConfiguration source = Source(100000, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    VLK4HDMIConfiguration sink;
    EXPECT_EQ(-2, mOut->SetVideoConfiguration(&source, &sink, false));
    EXPECT_TRUE(mPeer->Commands(0x39).empty());
}

TEST_P(VLK4HDMI4kOutV2WidgetTest, TerminationWithABadReadBackFails)
{
    mPeer->SetBadReadBack(true);
    EXPECT_EQ(-2, mOut->ConfigureTermination(true, false));
    EXPECT_EQ(-2, mOut->CheckOutputClock(true, true));
    mPeer->SetBadReadBack(false);
    mPeer->SetTransmitterRegister(0xBE, 0x37);
    mPeer->ClearLog();
    EXPECT_EQ(2, mOut->ConfigureTermination(true, false));
    EXPECT_EQ((std::vector<uint16_t>{0xBC01, 0xBD82, 0xBE37}), mPeer->Commands(0x39));
}

// A queue that does not drain in time: -3, and the values stay pending for the next run.
TEST_P(VLK4HDMI4kOutV2WidgetTest, HeldQueueKeepsThePendingValues)
{
    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    ASSERT_EQ(2, mOut->SetDynamicMode(true)); // store without applying
    VLK4VideoConfiguration source = Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    ASSERT_EQ(2, mOut->SetDynamicMode(false));
    mPeer->HoldFIFO(1);
    EXPECT_EQ(-3, mOut->ConfigureHardware(0));
    EXPECT_TRUE(mPeer->Commands(0x39).empty());
    mPeer->HoldFIFO(0);
    EXPECT_EQ(2, mOut->ConfigureHardware(1000));
    VLK4VideoConfiguration applied;
    ASSERT_EQ(2, mOut->GetSourceConfiguration(&applied));
    EXPECT_EQ(source, applied);
}

TEST_P(VLK4HDMI4kOutV2WidgetTest, ParseWaitsForTheFetch)
{
    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    mPeer->SetEDIDFetchReads(5);
    ASSERT_EQ(2, mOut->ReadSinkData(0));
    EXPECT_EQ(2, mOut->ParseSinkData());
    VLK4DisplayIDSinkVideoStatus video;
    mOut->GetVideoSinkStatus(video);
    EXPECT_EQ(VLK4_DisplayIDProtocol_HDMI, video.protocol);
    VLK4DisplayIDSinkAudioStatus audio;
    mOut->GetAudioSinkStatus(audio);
    EXPECT_EQ(8, audio.maxLPCMChannels);

    // A fetch that never ends: the parse gives up instead of reading a half-filled buffer.
    mPeer->SetEDIDFetchReads(0xFFFFFFFFu);
    ASSERT_EQ(2, mOut->ReadSinkData(0));
    EXPECT_EQ(-3, mOut->ParseSinkData());
}

// The step machine on the driven clock: each call runs one step; waits pass only when the clock moves.
TEST_P(VLK4HDMI4kOutV2WidgetTest, DynamicMachineRunsAParameterChangeAndAMute)
{
    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    ASSERT_EQ(2, mOut->SetDynamicMode(true));
    VLK4VideoConfiguration source = Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    // The sink is seen fresh (protocol unknown): the first call goes straight to reading it.
    std::vector<int> states = {mOut->GetDynamicState()};
    auto step = [&](uint64_t advance)
    {
        mOut->now += advance;
        EXPECT_EQ(2, mOut->UpdateConfiguration(0));
        if (states.back() != mOut->GetDynamicState())
        {
            states.push_back(mOut->GetDynamicState());
        }
    };
    step(0);   // 1 -> 3 -> 5
    step(50);  // 5 waits
    step(50);  // 5 -> 7 (HDMI) -> reset
    step(5);   // 8 -> 9
    step(5);   // 9 -> 10
    step(100); // 10 -> 11
    step(100); // 11 -> 12
    step(100); // 12 -> 13
    step(100); // 13 -> 1
    EXPECT_EQ((std::vector<int>{1, 5, 8, 9, 10, 11, 12, 13, 1}), states);

    // The hot plug of the attach is still unseen: it holds state 2 until 100 ms after the last one.
    step(0);
    EXPECT_EQ(2, mOut->GetDynamicState());
    mPeer->SetSinkAttached(false);
    mPeer->SetSinkAttached(true);
    step(60);
    EXPECT_EQ(2, mOut->GetDynamicState());
    step(60);
    EXPECT_EQ(2, mOut->GetDynamicState());
    step(100);
    EXPECT_EQ(5, mOut->GetDynamicState());
    for (int i = 0; i < 8; i++)
    {
        step(100);
    }
    EXPECT_EQ(1, mOut->GetDynamicState());

    // A mute change alone skips the sink read and the reset.
    states = {1};
    const unsigned requests = mPeer->EDIDRequests();
    ASSERT_EQ(2, mOut->SetAudioMute(true));
    step(0);
    for (int i = 0; i < 5; i++)
    {
        step(100);
    }
    EXPECT_EQ((std::vector<int>{1, 10, 11, 12, 13, 1}), states);
    EXPECT_EQ(requests, mPeer->EDIDRequests());
    bool mute = false;
    ASSERT_EQ(2, mOut->GetAudioMute(mute));
    EXPECT_TRUE(mute);
}

// A sink that reads as DVI is read a second time before the transmitter is reset, and then sent DVI.
TEST_P(VLK4HDMI4kOutV2WidgetTest, DviSinkIsReadTwice)
{
    mPeer->SetEDID(SinkEDID(0));
    mPeer->SetSinkAttached(true);
    ASSERT_EQ(2, mOut->SetDynamicMode(true));
    VLK4VideoConfiguration source = Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    std::vector<int> states = {mOut->GetDynamicState()};
    for (int i = 0; i < 10; i++)
    {
        mOut->now += 100;
        ASSERT_EQ(2, mOut->UpdateConfiguration(0));
        states.push_back(mOut->GetDynamicState());
    }
    EXPECT_EQ((std::vector<int>{1, 5, 6, 8, 9, 10, 11, 12, 13, 1, 2}), states);
    EXPECT_EQ(2u, mPeer->EDIDRequests());
    const std::vector<uint16_t> sent = mPeer->Commands(0x39);
    ASSERT_FALSE(sent.empty());
    EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), 0x1A00));
    VLK4HDMIConfiguration sink;
    ASSERT_EQ(2, mOut->GetSinkConfiguration(&sink));
    EXPECT_EQ(Sink(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit, true), sink);
}

TEST_P(VLK4HDMI4kOutV2WidgetTest, InvalidClockSendsTheMachineBackToTheSinkRead)
{
    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    ASSERT_EQ(2, mOut->SetDynamicMode(true));
    VLK4VideoConfiguration source = Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    mPeer->SetClockValid(false);
    for (int i = 0; i < 9 && !(i > 0 && mOut->GetDynamicState() == 3); i++)
    {
        mOut->now += 100;
        ASSERT_EQ(2, mOut->UpdateConfiguration(0));
    }
    EXPECT_EQ(3, mOut->GetDynamicState());
}

// A held queue in the configure state: it stays there and the next call, with the queue free, applies.
TEST_P(VLK4HDMI4kOutV2WidgetTest, HeldQueueInTheMachineRetries)
{
    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    ASSERT_EQ(2, mOut->SetDynamicMode(true));
    VLK4VideoConfiguration source = Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    while (mOut->GetDynamicState() != 9)
    {
        mOut->now += 100;
        ASSERT_EQ(2, mOut->UpdateConfiguration(0));
    }
    mPeer->HoldFIFO(4);
    mOut->now += 100;
    EXPECT_EQ(2, mOut->UpdateConfiguration(0));
    EXPECT_EQ(9, mOut->GetDynamicState());
    mPeer->HoldFIFO(0);
    EXPECT_EQ(2, mOut->UpdateConfiguration(0));
    EXPECT_EQ(10, mOut->GetDynamicState());
    VLK4VideoConfiguration applied;
    ASSERT_EQ(2, mOut->GetSourceConfiguration(&applied));
    EXPECT_EQ(source, applied);
}

struct ResolveRow
{
    int format;
    VLK4VideoColorSpace space;
    VLK4VideoSampling sampling;
    VLK4VideoBitDepth depth;
    VLK4DisplayIDProtocol protocol;
    bool y444, y422, dc36, dc30;
    bool centerCut;
    VLK4HDMIConfiguration expected;
};

constexpr auto RGB = VLK4_VideoColorSpace_RGB;
constexpr auto YUV = VLK4_VideoColorSpace_YUV709;
constexpr auto S422 = VLK4_VideoSampling_422;
constexpr auto S444 = VLK4_VideoSampling_444;
constexpr auto S4444 = VLK4_VideoSampling_4444;
constexpr auto D8 = VLK4_VideoBitDepth_8Bit;
constexpr auto D10 = VLK4_VideoBitDepth_10Bit;
constexpr auto D12 = VLK4_VideoBitDepth_12Bit;
constexpr auto HDMI = VLK4_DisplayIDProtocol_HDMI;
constexpr auto DVI = VLK4_DisplayIDProtocol_DVI;

TEST(VLK4HDMI4kOutV2ResolveTest, VideoFollowsTheSinkAndTheQuadLimits)
{
    const ResolveRow rows[] = {
        {35, RGB, S444, D12, HDMI, false, false, false, true, false, Sink(35, RGB, S444, D10)},
        {35, RGB, S444, D12, HDMI, false, false, false, false, false, Sink(35, RGB, S444, D8)},
        {35, RGB, S444, D12, HDMI, false, false, true, true, false, Sink(35, RGB, S444, D12)},
        {35, RGB, S444, D10, HDMI, false, false, true, false, false, Sink(35, RGB, S444, D8)},
        {35, YUV, S422, D12, HDMI, false, true, false, false, false, Sink(35, YUV, S422, D12)},
        {160, YUV, S422, D12, HDMI, false, true, false, false, false, Sink(160, YUV, S422, D10)},
        {160, RGB, S444, D12, HDMI, false, false, true, true, false, Sink(160, RGB, S444, D8)},
        {35, YUV, S444, D10, HDMI, false, true, false, true, false, Sink(35, RGB, S444, D8)},
        {35, YUV, S4444, D10, HDMI, true, false, false, true, false, Sink(35, YUV, S444, D10)},
        {35, YUV, S422, D10, DVI, true, true, true, true, false, Sink(35, RGB, S444, D8, true)},
        {35, YUV, S422, D10, VLK4_DisplayIDProtocol_None, true, true, true, true, false, Sink(35, RGB, S444, D8, true)},
        // 4096x2160 at 24 with centre cut sends 3840x2160 at 24.
        {163, YUV, S422, D10, HDMI, false, true, false, false, true, Sink(158, YUV, S422, D10)},
        {163, YUV, S422, D10, HDMI, false, true, false, false, false, Sink(163, YUV, S422, D10)},
    };
    DrivenHDMI4kOut out;
    for (const ResolveRow& r : rows)
    {
        VLK4VideoConfiguration source = Source(r.format, r.space, r.sampling, r.depth);
        VLK4DisplayIDSinkVideoStatus sink;
        sink.protocol = r.protocol;
        sink.ycbcr444 = r.y444;
        sink.ycbcr422 = r.y422;
        sink.deepColor36 = r.dc36;
        sink.deepColor30 = r.dc30;
        VLK4HDMIConfiguration result;
        EXPECT_EQ(2, out.ResolveHDMIVideo(&source, &sink, &result, r.centerCut));
        EXPECT_EQ(r.expected, result) << r.format << " " << r.space << " " << r.sampling << " " << r.depth;
    }
    EXPECT_EQ(-6, out.ResolveHDMIVideo(nullptr, nullptr, nullptr, false));
}

TEST(VLK4HDMI4kOutV2ResolveTest, AudioFollowsTheSink)
{
    struct Row
    {
        VLK4DisplayIDProtocol protocol;
        bool basic;
        int channels;
        VLK4HDMI4kAudioMode expected;
    } rows[] = {
        {HDMI, true, 8, VLK4_HDMI4kAudioMode_8Channel},  {HDMI, true, 6, VLK4_HDMI4kAudioMode_2Channel},
        {HDMI, false, 8, VLK4_HDMI4kAudioMode_Disabled}, {DVI, true, 8, VLK4_HDMI4kAudioMode_Disabled},
    };
    DrivenHDMI4kOut out;
    for (const Row& r : rows)
    {
        VLK4DisplayIDSinkAudioStatus sink;
        sink.protocol = r.protocol;
        sink.basicAudio = r.basic;
        sink.maxLPCMChannels = r.channels;
        VLK4HDMI4kAudioMode mode = VLK4_HDMI4kAudioMode_NotSet;
        EXPECT_EQ(2, out.ResolveHDMIAudio(VLK4_AudioFormat_2Channel_48kHz, &sink, mode));
        EXPECT_EQ(r.expected, mode);
    }
}

TEST(VLK4HDMI4kOutV2ResolveTest, QuadFormatsNeedTheSinksFlags)
{
    // Sink 4K flags in the order VIC 1 (30 Hz), VIC 2 (25 Hz), VIC 3 (24 Hz), VIC 4 (4096 at 24 Hz).
    struct Row
    {
        int format;
        bool flags[4];
        bool cut;
        bool expected;
    } rows[] = {
        {157, {false, false, true, false}, false, true},  {158, {true, true, false, true}, false, false},
        {159, {false, true, false, false}, false, true},  {160, {true, false, false, false}, false, true},
        {161, {false, true, true, true}, false, false},   {162, {false, false, false, true}, false, true},
        {163, {false, false, true, false}, false, false}, {163, {false, false, true, false}, true, true},
        {164, {true, true, true, true}, false, false},    {164, {false, true, false, false}, true, true},
        {164, {true, false, true, true}, true, false},    {165, {true, true, true, true}, false, false},
        {165, {true, false, false, false}, true, true},   {166, {false, true, true, true}, true, false},
        {35, {false, false, false, false}, false, true},  {4, {false, false, false, false}, false, true},
        {21, {true, true, true, true}, false, false},     {167, {true, true, true, true}, true, false},
    };
    DrivenHDMI4kOut out;
    for (const Row& r : rows)
    {
        VLK4DisplayIDSinkVideoStatus video;
        video.protocol = HDMI;
        for (int i = 0; i < 4; i++)
        {
            video.format4k[i] = r.flags[i];
        }
        out.SetSinkStatus(video, VLK4DisplayIDSinkAudioStatus());
        VLK4VideoConfiguration source = Source(r.format, YUV, S422, D10);
        EXPECT_EQ(r.expected, out.CanDoSourceConfiguration(&source, r.cut)) << r.format << " cut " << r.cut;
    }
    EXPECT_FALSE(out.CanDoSourceConfiguration(nullptr, false));
}

// With the EDID group switched on, a parse logs the sink's 256 bytes in 16 lines of 16.
TEST_P(VLK4HDMI4kOutV2WidgetTest, ParseLogsTheEDIDToItsGroup)
{
    VLK4DebugLogWatch watch(74);
    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    ASSERT_EQ(2, mOut->ReadSinkData(0));
    ASSERT_EQ(2, mOut->ParseSinkData());
    const std::vector<std::string> lines = watch.Texts("VLK4HDMI4kOutV2Widget::ParseSinkData - ", 6);
    ASSERT_EQ(16u, lines.size());
    const std::string zeros = "00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00";
    EXPECT_EQ("VLK4HDMI4kOutV2Widget::ParseSinkData - 00 ff ff ff ff ff ff 00 00 00 00 00 00 00 00 00", lines[0]);
    EXPECT_EQ("VLK4HDMI4kOutV2Widget::ParseSinkData - " + zeros, lines[1]);
    EXPECT_EQ("VLK4HDMI4kOutV2Widget::ParseSinkData - 00 00 00 00 00 00 00 00 00 00 00 00 00 00 01 00", lines[7]);
    EXPECT_EQ("VLK4HDMI4kOutV2Widget::ParseSinkData - 02 03 08 40 23 0f 07 07 00 00 00 00 00 00 00 00", lines[8]);
    EXPECT_EQ("VLK4HDMI4kOutV2Widget::ParseSinkData - " + zeros, lines[15]);
}

// With the EDID ignored, a sink of unknown protocol is not read: the output takes the source's format,
// colour space and sampling at 8 bits, in HDMI mode.
TEST_P(VLK4HDMI4kOutV2WidgetTest, IgnoredEDIDSkipsTheSinkReadAndDefaultsTheSink)
{
    mPeer->SetEDID(SinkEDID(0));
    mPeer->SetSinkAttached(true);
    ASSERT_EQ(2, mOut->SetIgnoreEDID(true));
    bool ignored = false;
    ASSERT_EQ(2, mOut->GetIgnoreEDID(ignored));
    EXPECT_TRUE(ignored);
    VLK4VideoConfiguration source =
        Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_12Bit);
    EXPECT_EQ(2, mOut->SetSourceConfiguration(&source));
    EXPECT_EQ(0u, mPeer->EDIDRequests());
    // The 1080p 60 program with a 12-bit RGB input (0x09 = 0xC0) and an 8-bit output.
    std::vector<uint16_t> program = k1080p60RGB;
    std::replace(program.begin(), program.end(), uint16_t{0x0900}, uint16_t{0x09C0});
    EXPECT_EQ(Join({program, SpacesName(), {0xBC01, 0xBD82, 0xBE01}}), mPeer->Commands(0x39));
    VLK4HDMIConfiguration sink;
    ASSERT_EQ(2, mOut->GetSinkConfiguration(&sink));
    EXPECT_EQ(Sink(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit), sink);
    VLK4DisplayIDSinkVideoStatus video;
    ASSERT_EQ(2, mOut->GetVideoSinkStatus(video));
    EXPECT_EQ(VLK4_DisplayIDProtocol_None, video.protocol);
}

// Disabling the output sends only the disable command and forgets the source and sink (centre cut and
// mute stay); a queue that takes no command leaves everything as it was.
TEST_P(VLK4HDMI4kOutV2WidgetTest, DisableOutputSendsTheDisableAndResetsTheConfiguration)
{
    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    VLK4VideoConfiguration source =
        Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    ASSERT_EQ(2, mOut->SetSourceAudioMode(VLK4_AudioFormat_2Channel_48kHz));
    ASSERT_EQ(2, mOut->SetAudioMute(true));

    mPeer->HoldFIFO(200); // more than the 128 commands the queue takes
    mPeer->ClearLog();
    EXPECT_EQ(-3, mOut->DisableOutput());
    VLK4VideoConfiguration kept;
    ASSERT_EQ(2, mOut->GetSourceConfiguration(&kept));
    EXPECT_EQ(source, kept);

    mPeer->HoldFIFO(0);
    EXPECT_EQ(2, mOut->DisableOutput());
    EXPECT_EQ(std::vector<uint16_t>{0x1A10}, mPeer->Commands(0x39));
    VLK4VideoConfiguration current;
    ASSERT_EQ(2, mOut->GetSourceConfiguration(&current));
    EXPECT_EQ(VLK4VideoConfiguration(), current);
    VLK4HDMIConfiguration sink;
    ASSERT_EQ(2, mOut->GetSinkConfiguration(&sink));
    EXPECT_EQ(VLK4HDMIConfiguration(), sink);
    VLK4AudioFormat format = VLK4_AudioFormat_8Channel_48kHz;
    ASSERT_EQ(2, mOut->GetSourceAudioMode(format));
    EXPECT_EQ(VLK4_AudioFormat_Unknown, format);
    VLK4HDMI4kAudioMode mode = VLK4_HDMI4kAudioMode_8Channel;
    ASSERT_EQ(2, mOut->GetSinkAudioMode(mode));
    EXPECT_EQ(VLK4_HDMI4kAudioMode_NotSet, mode);
    VLK4DisplayIDSinkVideoStatus video;
    ASSERT_EQ(2, mOut->GetVideoSinkStatus(video));
    EXPECT_EQ(VLK4_DisplayIDProtocol_None, video.protocol);
    bool mute = false;
    ASSERT_EQ(2, mOut->GetAudioMute(mute));
    EXPECT_TRUE(mute);
    // Nothing is pending after the reset: the same source set again is a change and is programmed anew.
    mPeer->ClearLog();
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    EXPECT_FALSE(mPeer->Commands(0x39).empty());
}

// Names are padded with spaces to 8 and 16 bytes, longer ones cut; they reach the sink in the SPD program.
TEST_P(VLK4HDMI4kOutV2WidgetTest, NamesArePaddedAndSentInTheSPDProgram)
{
    EXPECT_EQ(8, mOut->VendorNameSize());
    EXPECT_EQ(16, mOut->ProductNameSize());
    char vendor[9] = {};
    char product[17] = {};
    ASSERT_EQ(2, mOut->GetVendorName(vendor));
    EXPECT_STREQ("        ", vendor);
    ASSERT_EQ(2, mOut->SetVendorName("abc"));
    ASSERT_EQ(2, mOut->SetProductName("0123456789ABCDEFGH"));
    ASSERT_EQ(2, mOut->GetVendorName(vendor));
    ASSERT_EQ(2, mOut->GetProductName(product));
    EXPECT_STREQ("abc     ", vendor);
    EXPECT_STREQ("0123456789ABCDEF", product);

    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    VLK4VideoConfiguration source =
        Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    // Checksum 0x63 - (0x61 + 0x62 + 0x63 + 5 x 0x20) - (0x30 + .. + 0x39 + 0x41 + .. + 0x46) = 0xFB mod 256.
    std::vector<uint16_t> spd = {0xBFC1, 0xC083, 0xC101, 0xC219, 0xC3FB, 0xC461, 0xC562, 0xC663};
    for (uint16_t r = 0xC7; r <= 0xCB; r++)
    {
        spd.push_back(static_cast<uint16_t>((r << 8) | 0x20));
    }
    const char* digits = "0123456789ABCDEF";
    for (uint16_t i = 0; i < 16; i++)
    {
        spd.push_back(static_cast<uint16_t>(((0xCC + i) << 8) | static_cast<uint8_t>(digits[i])));
    }
    spd.push_back(0xDC00);
    spd.push_back(0xDE00);
    EXPECT_EQ(Join({{0x1A07, 0x1A01}, k1080p60RGB, spd, {0xBC01, 0xBD82, 0xBE01}}), mPeer->Commands(0x39));
}

TEST_P(VLK4HDMI4kOutV2WidgetTest, VideoSourceTakesTheInputSelectsLowByte)
{
    SetWord(63, 0xABCDEF00);
    // Colour LUT 1 is crosspoint code 0x12 on the main bus of both boards.
    EXPECT_EQ(2, mOut->SetVideoSourceA(VLK4_VideoSource_ColorLUT1));
    EXPECT_EQ(0xABCDEF12u, Word(63));
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    EXPECT_EQ(2, mOut->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_ColorLUT1, source);
    // A source the board lacks is refused and nothing is written.
    EXPECT_GT(0, mOut->SetVideoSourceA(VLK4_VideoSource_ExpansionCard2C));
    EXPECT_EQ(0xABCDEF12u, Word(63));
}

// Standard definition: 27 MHz, pixels sent twice, and the source's aspect ratio picks the picture codes.
TEST_P(VLK4HDMI4kOutV2WidgetTest, StandardDefinitionTakesItsPictureCodesFromTheSourceAspect)
{
    struct Row
    {
        int format;
        VLK4VideoAspectRatio aspect;
        // Vertical rate, total pixels and lines as register pairs; AVI checksum, picture byte and VIC.
        uint16_t rate, pixelsLow, pixelsHigh, linesLow, linesHigh;
        uint16_t checksum, picture, vic;
    };
    // Checksums: 0x100 - (0x91 + 0x20 (YCbCr 4:2:2) + picture + VIC + 1 (pixel repetition)).
    const Row rows[] = {
        {4, VLK4_VideoAspectRatio_4x3, 30, 0xB4, 0x06, 0x0D, 0x02, 0xF0, 0x58, 6},
        {4, VLK4_VideoAspectRatio_16x9, 30, 0xB4, 0x06, 0x0D, 0x02, 0xDF, 0x68, 7},
        {8, VLK4_VideoAspectRatio_4x3, 25, 0xC0, 0x06, 0x71, 0x02, 0xE1, 0x58, 21},
        {8, VLK4_VideoAspectRatio_16x9, 25, 0xC0, 0x06, 0x71, 0x02, 0xD0, 0x68, 22},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << "format " << r.format << " aspect " << r.aspect);
        mPeer->ClearLog();
        VLK4VideoConfiguration source =
            Source(r.format, VLK4_VideoColorSpace_YUV601, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
        source.SetVideoAspectRatio(r.aspect);
        VLK4HDMIConfiguration sink =
            Sink(r.format, VLK4_VideoColorSpace_YUV601, VLK4_VideoSampling_422, VLK4_VideoBitDepth_8Bit);
        ASSERT_EQ(2, mOut->ConfigureHDMIVideo(&source, &sink));
        const std::vector<uint16_t> expected = {
            0xC713, 0x1A10, 0x6004, 0x4000, 0x008C, 0x010A,
            static_cast<uint16_t>(0x0200 | r.rate), 0x0300, static_cast<uint16_t>(0x0400 | r.pixelsLow),
            static_cast<uint16_t>(0x0500 | r.pixelsHigh), static_cast<uint16_t>(0x0600 | r.linesLow),
            static_cast<uint16_t>(0x0700 | r.linesHigh), 0x0870, 0x0982, 0x0A40, 0x0A12,
            static_cast<uint16_t>(0x0C00 | r.checksum), 0x0D20, static_cast<uint16_t>(0x0E00 | r.picture), 0x0F00,
            static_cast<uint16_t>(0x1000 | r.vic), 0x1101, 0x1200, 0x1300, 0x1400, 0x1500, 0x1600, 0x1700, 0x1800,
            0x1900, 0xBF06, 0x1A01};
        EXPECT_EQ(expected, mPeer->Commands(0x39));
    }
}

// Mode 0 after a fixed mode hands the choice back to the sink, even though the stored mode is unchanged.
TEST_P(VLK4HDMI4kOutV2WidgetTest, SinkAudioModeZeroReturnsToTheSinksChoice)
{
    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    VLK4VideoConfiguration source =
        Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    ASSERT_EQ(2, mOut->SetSourceConfiguration(&source));
    ASSERT_EQ(2, mOut->SetSourceAudioMode(VLK4_AudioFormat_8Channel_48kHz));
    ASSERT_EQ(2, mOut->SetSinkAudioMode(VLK4_HDMI4kAudioMode_2Channel));
    VLK4HDMI4kAudioMode mode{};
    ASSERT_EQ(2, mOut->GetSinkAudioMode(mode));
    EXPECT_EQ(VLK4_HDMI4kAudioMode_2Channel, mode);

    mPeer->ClearLog();
    EXPECT_EQ(2, mOut->SetSinkAudioMode(VLK4_HDMI4kAudioMode_NotSet));
    ASSERT_EQ(2, mOut->GetSinkAudioMode(mode));
    EXPECT_EQ(VLK4_HDMI4kAudioMode_8Channel, mode); // resolved from the eight-channel sink again
    const std::vector<uint16_t> commands = mPeer->Commands(0x39);
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(0x26B0u, commands.front()); // the eight-channel audio program

    // Automatic already: no change, nothing sent.
    mPeer->ClearLog();
    EXPECT_EQ(2, mOut->SetSinkAudioMode(VLK4_HDMI4kAudioMode_NotSet));
    EXPECT_TRUE(mPeer->Commands(0x39).empty());
}

// Missing records and names are refused with -6 before anything reaches the transmitter.
TEST_P(VLK4HDMI4kOutV2WidgetTest, NullArgumentsAreRefusedWithNothingSent)
{
    VLK4VideoConfiguration source =
        Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    VLK4HDMIConfiguration sink = Sink(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    VLK4DisplayIDSinkVideoStatus video;
    VLK4HDMI4kAudioMode mode{};
    char name[17] = "name";
    const std::pair<const char*, EKVStatus> calls[] = {
        {"SetSourceConfiguration", mOut->SetSourceConfiguration(nullptr)},
        {"GetSourceConfiguration", mOut->GetSourceConfiguration(nullptr)},
        {"SetSinkConfiguration", mOut->SetSinkConfiguration(nullptr)},
        {"GetSinkConfiguration", mOut->GetSinkConfiguration(nullptr)},
        {"SetVendorName", mOut->SetVendorName(nullptr)},
        {"SetProductName", mOut->SetProductName(nullptr)},
        {"GetVendorName", mOut->GetVendorName(nullptr)},
        {"GetProductName", mOut->GetProductName(nullptr)},
        {"ResolveHDMIVideo source", mOut->ResolveHDMIVideo(nullptr, &video, &sink, false)},
        {"ResolveHDMIVideo status", mOut->ResolveHDMIVideo(&source, nullptr, &sink, false)},
        {"ResolveHDMIVideo result", mOut->ResolveHDMIVideo(&source, &video, nullptr, false)},
        {"ResolveHDMIAudio", mOut->ResolveHDMIAudio(VLK4_AudioFormat_2Channel_48kHz, nullptr, mode)},
        {"SetVideoConfiguration source", mOut->SetVideoConfiguration(nullptr, &sink, false)},
        {"SetVideoConfiguration sink", mOut->SetVideoConfiguration(&source, nullptr, false)},
        {"ConfigureHDMIVideo source", mOut->ConfigureHDMIVideo(nullptr, &sink)},
        {"ConfigureHDMIVideo sink", mOut->ConfigureHDMIVideo(&source, nullptr)},
        {"ConfigureHDMIName vendor", mOut->ConfigureHDMIName(nullptr, name)},
        {"ConfigureHDMIName product", mOut->ConfigureHDMIName(name, nullptr)},
    };
    for (const auto& [call, status] : calls)
    {
        EXPECT_EQ(-6, status) << call;
    }
    EXPECT_TRUE(mPeer->Words().empty());
}

// The failures of a synchronous update reach the setter's caller: a source of format 0 (nothing to
// program, 2), a bad read-back (-2), a queue that takes no command (-3, the change kept for the retry).
TEST_P(VLK4HDMI4kOutV2WidgetTest, SynchronousFailuresReachTheSettersCaller)
{
    VLK4VideoConfiguration none;
    VLK4HDMIConfiguration sink;
    EXPECT_EQ(-2, mOut->SetVideoConfiguration(&none, &sink, false));
    EXPECT_TRUE(mPeer->Words().empty());

    ASSERT_EQ(2, mOut->SetIgnoreEDID(true));
    mPeer->SetBadReadBack(true);
    VLK4VideoConfiguration source =
        Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    EXPECT_EQ(-2, mOut->SetSourceConfiguration(&source));
    mPeer->SetBadReadBack(false);

    VLK4VideoConfiguration other =
        Source(34, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    mPeer->HoldFIFO(200);
    EXPECT_EQ(-3, mOut->SetSourceConfiguration(&other));
    mPeer->HoldFIFO(0);
    mPeer->ClearLog();
    // The change was kept: the next update applies it.
    EXPECT_EQ(2, mOut->UpdateConfiguration(0xFFFFFFFF));
    VLK4VideoConfiguration applied;
    ASSERT_EQ(2, mOut->GetSourceConfiguration(&applied));
    EXPECT_EQ(other, applied);
    EXPECT_FALSE(mPeer->Commands(0x39).empty());
}

// A client that reads between the machine's steps reloads the saved state each time: the sink just parsed
// is still the one the configure step uses. A first plug of an HDMI sink with eight-channel audio is
// configured as HDMI, RGB 4:4:4 8-bit, with eight-channel audio, and the machine ends in state 1.
TEST_P(VLK4HDMI4kOutV2WidgetTest, AGetterBetweenEveryStepLeavesTheParsedSinkToTheConfigureStep)
{
    ASSERT_NO_FATAL_FAILURE(PlugASinkUnder1080p60RGB(*mOut, *mPeer, SinkEDID(3)));
    ASSERT_EQ(2, mOut->SetSourceAudioMode(VLK4_AudioFormat_8Channel_48kHz));
    std::vector<int> states = {mOut->GetDynamicState()};
    for (int i = 0; i < 12 && !(i > 0 && mOut->GetDynamicState() == 1); i++)
    {
        VLK4HDMIConfiguration read;
        ASSERT_EQ(2, mOut->GetSinkConfiguration(&read));
        VLK4HDMI4kAudioMode readMode{};
        ASSERT_EQ(2, mOut->GetSinkAudioMode(readMode));
        mOut->now += 100;
        ASSERT_EQ(2, mOut->UpdateConfiguration(0));
        states.push_back(mOut->GetDynamicState());
    }
    EXPECT_EQ((std::vector<int>{1, 5, 8, 9, 10, 11, 12, 13, 1}), states);
    ExpectTheEightChannelHDMISink(*mOut, *mPeer);
}

// A setter asks for no queue wait; a queue that never drains still gives it -3, within the block's
// bound of one second, and the change stays for the next update.
TEST_P(VLK4HDMI4kOutV2WidgetTest, ASettersWaitForAQueueThatNeverDrainsIsBounded)
{
    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    mPeer->HoldFIFO(1);
    VLK4VideoConfiguration source =
        Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    EXPECT_EQ(-3, mOut->SetSourceConfiguration(&source));
    EXPECT_EQ(0u, mPeer->EDIDRequests());
    mPeer->HoldFIFO(0);
    EXPECT_EQ(2, mOut->UpdateConfiguration(0xFFFFFFFF));
    VLK4VideoConfiguration applied;
    ASSERT_EQ(2, mOut->GetSourceConfiguration(&applied));
    EXPECT_EQ(source, applied);
}

// The parse step waits for a running EDID fetch across steps, not inside one: while the fetch runs each
// step returns with the state unchanged; once it is over the next step goes on. A fetch that does not
// end within the parse's bound fails the step.
TEST_P(VLK4HDMI4kOutV2WidgetTest, TheParseStepWaitsForTheFetchAcrossSteps)
{
    ASSERT_NO_FATAL_FAILURE(PlugASinkUnder1080p60RGB(*mOut, *mPeer, SinkEDID(3)));
    mPeer->SetEDIDFetchReads(3);
    ASSERT_EQ(2, mOut->UpdateConfiguration(0));
    ASSERT_EQ(5, mOut->GetDynamicState());
    mOut->now += 100;
    int stepsInParse = 0;
    while (mOut->GetDynamicState() == 5 && stepsInParse < 10)
    {
        ASSERT_EQ(2, mOut->UpdateConfiguration(0));
        stepsInParse++;
    }
    EXPECT_EQ(8, mOut->GetDynamicState());
    EXPECT_GT(stepsInParse, 1) << "the fetch was waited for within one step";

    // Back to the sink read, with a fetch that never ends.
    mOut->now += 5;
    for (int i = 0; i < 10 && mOut->GetDynamicState() != 1; i++)
    {
        mOut->now += 100;
        ASSERT_EQ(2, mOut->UpdateConfiguration(0));
    }
    ASSERT_EQ(1, mOut->GetDynamicState());
    mPeer->SetSinkAttached(false);
    mPeer->SetSinkAttached(true);
    mPeer->SetEDIDFetchReads(0xFFFFFFFFu);
    while (mOut->GetDynamicState() != 5)
    {
        mOut->now += 100;
        ASSERT_EQ(2, mOut->UpdateConfiguration(0));
    }
    mOut->now += 100;
    ASSERT_EQ(2, mOut->UpdateConfiguration(0));
    EXPECT_EQ(5, mOut->GetDynamicState());
    mOut->now += 999;
    ASSERT_EQ(2, mOut->UpdateConfiguration(0));
    EXPECT_EQ(5, mOut->GetDynamicState());
    mOut->now += 1;
    EXPECT_EQ(-3, mOut->UpdateConfiguration(0));
    EXPECT_EQ(1, mOut->GetDynamicState());
}

// The status a sink update leaves, and whether it changed: the same sink read twice is no change, another
// sink is.
TEST_P(VLK4HDMI4kOutV2WidgetTest, UpdateSinkStatusReadsTheSinkAndSaysWhenItChanged)
{
    mPeer->SetEDID(SinkEDID(3));
    mPeer->SetSinkAttached(true);
    struct Case
    {
        uint8_t revision;
        VLK4DisplayIDProtocol protocol;
        bool changed;
    };
    const Case cases[] = {
        {3, VLK4_DisplayIDProtocol_HDMI, true},
        {3, VLK4_DisplayIDProtocol_HDMI, false},
        {0, VLK4_DisplayIDProtocol_DVI, true},
        {0, VLK4_DisplayIDProtocol_DVI, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.revision));
        mPeer->SetEDID(SinkEDID(c.revision));
        ASSERT_EQ(2, mOut->UpdateSinkStatus(0));
        VLK4DisplayIDSinkVideoStatus video;
        ASSERT_EQ(2, mOut->GetVideoSinkStatus(video));
        EXPECT_EQ(c.protocol, video.protocol);
        VLK4DisplayIDSinkAudioStatus audio;
        ASSERT_EQ(2, mOut->GetAudioSinkStatus(audio));
        EXPECT_EQ(c.revision == 3 ? 8 : 0, audio.maxLPCMChannels);
        EXPECT_EQ(c.changed, mOut->HasSinkStatusChanged());
        EXPECT_FALSE(mOut->HasSinkStatusChanged());
    }
    // No sink: nothing is read and nothing changes.
    mPeer->SetSinkAttached(false);
    const unsigned requests = mPeer->EDIDRequests();
    ASSERT_EQ(2, mOut->UpdateSinkStatus(0));
    EXPECT_EQ(requests, mPeer->EDIDRequests());
    EXPECT_FALSE(mOut->HasSinkStatusChanged());
}

INSTANTIATE_TEST_SUITE_P(Boards, VLK4HDMI4kOutV2WidgetTest,
                         ::testing::Values(std::make_pair("ZefraQuad", 0ul), std::make_pair("Pemto", 0ul),
                                           std::make_pair("Pemto", 1ul)));

} // namespace
