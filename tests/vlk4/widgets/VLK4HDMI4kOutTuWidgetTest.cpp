// The Trivak Ultra's 4K HDMI output and its expansion stage on the simulated board, through the driver:
// quad and other delay sets, the stage's map and mode, and the PLL reset pulse after every program.

#include "vlk4/widgets/VLK4HDMI4kOutTuWidget.h"
#include "platform/sim/peers/SimHDMI4kPeer.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "tests/vlk4/widgets/VLK4HDMIOutRecords.h"
#include "vlk4/widgets/VLK4HDMI4kOutExpWidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace
{

// Register index where the output's block starts. The fixture, the simulated peer's lookup and the
// write hook all count from it, so they must agree on it.
constexpr uint32_t kBlock = 1152;
// The stage's register, given as an absolute index and not relative to kBlock. Its low two bits
// hold the video map.
constexpr uint32_t kExpansion = 2359296;

// Fails at Initialize with -12, a status the output does not pass on as it stands: its own
// Initialize is expected to give -2.
class BrokenExpansion : public VLK4HDMI4kOutExpWidget
{
public:
    EKVStatus Initialize(VLK4DeviceControl*, unsigned long) override { return -12; }
};

// An expansion stage whose mode and map writes give the statuses a test sets.
class RefusingExpansion : public VLK4HDMI4kOutExpWidget
{
public:
    // A status of 0 or below is returned at once and the real stage is not called, so its
    // registers stay as they were. A positive one lets the real call run and gives that call's
    // status instead.
    EKVStatus quadStatus = 2;
    EKVStatus mapStatus = 2;
    int mapCalls = 0;

    EKVStatus SetQuadMode(bool quad) override
    {
        return quadStatus <= 0 ? quadStatus : VLK4HDMI4kOutExpWidget::SetQuadMode(quad);
    }
    EKVStatus SetVideoMap(VLK4HDMI4kVideoMap map) override
    {
        // Counted before the status is looked at, so a refused call counts too; 0 therefore means
        // that the output never got as far as the map.
        mapCalls++;
        return mapStatus <= 0 ? mapStatus : VLK4HDMI4kOutExpWidget::SetVideoMap(map);
    }
};

class TestTuOut : public VLK4HDMI4kOutTuWidget
{
public:
    bool brokenExpansion = false;
    RefusingExpansion* refusing = nullptr;

protected:
    // The driver's pauses return at once, so the tests spend no real time in them.
    void Pause(int) override {}
    VLK4HDMI4kOutExpWidget* CreateExpansion() override
    {
        if (brokenExpansion)
        {
            return new BrokenExpansion;
        }
        // The same pointer is returned at each call and the output takes ownership of it, so an
        // output with a refusing stage should be initialised once.
        if (refusing != nullptr)
        {
            return refusing;
        }
        return VLK4HDMI4kOutTuWidget::CreateExpansion();
    }
};

// A YCbCr 709 source; a sink taking 10-bit 4:2:2 YCbCr 709.
VLK4VideoConfiguration Source(int format, VLK4VideoSampling sampling, VLK4VideoBitDepth depth)
{
    return hdmioutrecords::Source(format, VLK4_VideoColorSpace_YUV709, sampling, depth);
}

VLK4HDMIConfiguration Sink(int format)
{
    return hdmioutrecords::Sink(format, VLK4_VideoColorSpace_YUV709, VLK4_VideoSampling_422,
                                VLK4_VideoBitDepth_10Bit);
}

// The output is the block under test; its expansion stage is mapped beside it.
class VLK4HDMI4kOutTuWidgetTest : public VLK4BlockOnBoardTest<TestTuOut>
{
protected:
    VLK4HDMI4kOutTuWidgetTest()
        : VLK4BlockOnBoardTest("TrivakUltra", VLK4_FeatureTable_TrivakUltraMain, VLK4_WidgetType_HDMI4kOut,
                               kBlock)
    {
    }

    // This stage is a separate object from the one the output creates for itself. Both work on the
    // same registers, so a test can read through mExp what the output's own stage wrote.
    EKVStatus MapOtherBlocks(VLK4TestDevice& device) override
    {
        return device.MapWidget(new VLK4HDMI4kOutExpWidget, VLK4_WidgetType_HDMI4kOutExp, 0);
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mOut = GetBlock(0);
        mExp = dynamic_cast<VLK4HDMI4kOutExpWidget*>(mDevice.GetWidget(VLK4_WidgetType_HDMI4kOutExp, 0));
        ASSERT_NE(nullptr, mExp);
        mPeer = SimHDMI4kPeer::At(Registers(), kBlock);
        ASSERT_NE(nullptr, mPeer);
        // The hook takes the place of the plain store: without the Poke the value would be logged
        // but not reach the register, and later reads of VideoSetup would miss it.
        Registers().SetWriteHook(kBlock + 2, 1, [this](uint32_t reg, uint32_t value) {
            mVideoSetupWrites.push_back(value);
            Registers().Poke(reg, value);
        });
    }

    // The seven delay words in register order, so a test compares the whole set at once and a word
    // left from an earlier format shows up.
    std::vector<uint32_t> Delays()
    {
        std::vector<uint32_t> d;
        for (uint32_t i = 45; i <= 51; i++)
        {
            d.push_back(Word(i));
        }
        return d;
    }

    // PllReset (bit 12) set, then cleared, in the last two writes of VideoSetup.
    bool EndsWithPllPulse()
    {
        // The size check must come first: n is unsigned, so with one write n - 2 would wrap to a
        // huge index. As an example, writes of 0x1004 and then 0x0004 pass, while the reverse
        // order fails.
        const size_t n = mVideoSetupWrites.size();
        return n >= 2 && (mVideoSetupWrites[n - 2] & 0x1000) != 0 && (mVideoSetupWrites[n - 1] & 0x1000) == 0;
    }

    TestTuOut* mOut = nullptr;
    VLK4HDMI4kOutExpWidget* mExp = nullptr;
    std::shared_ptr<SimHDMI4kPeer> mPeer;
    std::vector<uint32_t> mVideoSetupWrites;
};

TEST_F(VLK4HDMI4kOutTuWidgetTest, QuadAndOtherFormatsLoadTheirDelays)
{
    VLK4VideoConfiguration quad = Source(160, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    VLK4HDMIConfiguration sink = Sink(160);
    ASSERT_EQ(2, mOut->SetVideoConfiguration(&quad, &sink, false));
    bool isQuad = false;
    ASSERT_EQ(2, mExp->GetQuadMode(isQuad));
    EXPECT_TRUE(isQuad);
    EXPECT_EQ((std::vector<uint32_t>{0x90101000, 0x10101010, 0x10101010, 0x10101010, 0x14101010, 0x14141414,
                                     0x10101014}),
              Delays());
    EXPECT_NE(0u, Word(2) & (1u << 24));

    // Going from quad to 1080p on the same output shows that the mode is cleared again and that
    // all seven delay words are replaced.
    VLK4VideoConfiguration hd = Source(35, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    VLK4HDMIConfiguration hdSink = Sink(35);
    ASSERT_EQ(2, mOut->SetVideoConfiguration(&hd, &hdSink, false));
    ASSERT_EQ(2, mExp->GetQuadMode(isQuad));
    EXPECT_FALSE(isQuad);
    EXPECT_EQ((std::vector<uint32_t>{0x9F1F1F00, 0x1F1F1F1F, 0x1F1F1F1F, 0x1F1F1F1F, 0x1F1F1F1F, 0x1F1F1F1F,
                                     0x1F1F1F1F}),
              Delays());
}

TEST_F(VLK4HDMI4kOutTuWidgetTest, SourceSamplingPicksTheVideoMap)
{
    // Depth matters only for 4:2:2 here: 12-bit gives 3 and 10-bit gives 0, while both 4:4:4
    // samplings give 1. The last row follows a 3, so it also shows that both bits are cleared.
    struct Row
    {
        VLK4VideoSampling sampling;
        VLK4VideoBitDepth depth;
        uint32_t field;
    } rows[] = {
        {VLK4_VideoSampling_4444, VLK4_VideoBitDepth_10Bit, 1},
        {VLK4_VideoSampling_444, VLK4_VideoBitDepth_12Bit, 1},
        {VLK4_VideoSampling_422, VLK4_VideoBitDepth_12Bit, 3},
        {VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit, 0},
    };
    for (const Row& r : rows)
    {
        VLK4VideoConfiguration source = Source(35, r.sampling, r.depth);
        VLK4HDMIConfiguration sink = Sink(35);
        ASSERT_EQ(2, mOut->SetVideoConfiguration(&source, &sink, false));
        EXPECT_EQ(r.field, Registers().Peek(kExpansion) & 3) << r.sampling << " " << r.depth;
    }
    // 2 is the one value of the field that stands for no map, so reading it back is an error.
    Registers().Poke(kExpansion, 2);
    VLK4HDMI4kVideoMap map{};
    EXPECT_EQ(-2, mExp->GetVideoMap(map));
    // 4 does not fit the two-bit field; masked, it would become 0 and pass for 10-bit 4:2:2. It
    // has to be refused instead.
    EXPECT_EQ(-11, mExp->SetVideoMap(static_cast<VLK4HDMI4kVideoMap>(4)));
    EXPECT_EQ(2, mExp->SetVideoMap(VLK4_HDMI4kVideoMap_422_12Bit));
    EXPECT_EQ(3u, Registers().Peek(kExpansion) & 3);
    EXPECT_EQ(2, mExp->GetVideoMap(map));
    EXPECT_EQ(VLK4_HDMI4kVideoMap_422_12Bit, map);
}

TEST_F(VLK4HDMI4kOutTuWidgetTest, EveryProgramEndsWithAPllPulse)
{
    for (const int f : {35, 165})
    {
        // Cleared for each format, so a pulse left by the previous pass cannot satisfy the check.
        mVideoSetupWrites.clear();
        VLK4VideoConfiguration source = Source(f, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
        VLK4HDMIConfiguration sink = Sink(f);
        ASSERT_EQ(2, mOut->ConfigureHDMIVideo(&source, &sink)) << f;
        EXPECT_TRUE(EndsWithPllPulse()) << f;
    }
}

TEST_F(VLK4HDMI4kOutTuWidgetTest, AFailingExpansionBlockFailsTheOutput)
{
    TestTuOut out;
    out.brokenExpansion = true;
    EXPECT_EQ(-2, out.Initialize(mDevice.GetDeviceControl(), 0));
    // The same object is initialised again: a failed attempt must leave the output able to start
    // once its stage works.
    out.brokenExpansion = false;
    EXPECT_EQ(2, out.Initialize(mDevice.GetDeviceControl(), 0));
}

// The owned stage's failures reach the caller, the first one first, before the clock and delays change.
TEST_F(VLK4HDMI4kOutTuWidgetTest, AnExpansionStageThatRefusesItsModeOrMapFailsTheConfiguration)
{
    struct Case
    {
        EKVStatus quad;
        EKVStatus map;
        EKVStatus expected;
        int mapCalls;
    };
    // The second row has both calls failing, with different statuses: -20 must come back and the
    // map must not be tried. In the third the mode passes, so the map is called once and its -11
    // is returned.
    const Case cases[] = {{-2, 2, -2, 0}, {-20, -11, -20, 0}, {2, -11, -11, 1}, {2, 2, 2, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "quad " << c.quad << " map " << c.map);
        TestTuOut out;
        out.refusing = new RefusingExpansion; // owned by out from Initialize on
        RefusingExpansion* stage = out.refusing;
        ASSERT_EQ(2, out.Initialize(mDevice.GetDeviceControl(), 0));
        // Set after Initialize, which has to succeed with the default statuses first.
        stage->quadStatus = c.quad;
        stage->mapStatus = c.map;
        // Zeroed so that an untouched register reads 0; the delays for format 35 are non-zero in
        // both words checked below.
        for (uint32_t i = 45; i <= 51; i++)
        {
            SetWord(i, 0);
        }
        SetWord(2, 0);
        VLK4VideoConfiguration source = Source(35, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
        VLK4HDMIConfiguration sink = Sink(35);
        EXPECT_EQ(c.expected, out.SetVideoConfiguration(&source, &sink, false));
        EXPECT_EQ(c.mapCalls, stage->mapCalls);
        const bool applied = c.expected == 2;
        EXPECT_EQ(applied, (Word(2) & (1u << 24)) != 0); // ClockInvert
        EXPECT_EQ(applied ? 0x9F1F1F00u : 0u, Word(45));
        EXPECT_EQ(applied ? 0x1F1F1F1Fu : 0u, Word(51));
    }
}

// Missing records give -6 and a source of format 0 -2, before the stage, the clock or the delays change.
TEST_F(VLK4HDMI4kOutTuWidgetTest, MissingRecordsAndFormatZeroLeaveTheOutputAlone)
{
    for (uint32_t i = 45; i <= 51; i++)
    {
        SetWord(i, 0);
    }
    VLK4VideoConfiguration source = Source(35, VLK4_VideoSampling_422, VLK4_VideoBitDepth_10Bit);
    VLK4HDMIConfiguration sink = Sink(35);
    EXPECT_EQ(-6, mOut->SetVideoConfiguration(nullptr, &sink, false));
    EXPECT_EQ(-6, mOut->SetVideoConfiguration(&source, nullptr, false));
    VLK4VideoConfiguration none;
    EXPECT_EQ(-2, mOut->SetVideoConfiguration(&none, &sink, false));
    // The peer has received nothing at all, so the refusal came before any command was queued.
    EXPECT_TRUE(mPeer->Words().empty());
    EXPECT_EQ(0u, Word(2) & (1u << 24));
    EXPECT_EQ(std::vector<uint32_t>(7, 0u), Delays());
}

} // namespace
