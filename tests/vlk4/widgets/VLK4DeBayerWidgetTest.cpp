// The de-Bayer blocks of both generations, through the program's transport and the driver: the second
// generation on the simulated Pemto, the first on the simulated Zefra Quad. The blank and discard counts,
// the sides each channel blanks, the crop fallback and the +2 counts.

#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/widgets/VLK4DeBayerV2Widget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

// The first de-Bayer block's window on both boards; the next channels follow 0x40 words apart.
constexpr uint32_t kBase = 0x8C0;
constexpr uint32_t kWindow = 0x40;

// 4096x2160 at 23.98 from the quadrant RAW layout: minimum edges 4 and 4, demosaiced to the 4096-wide
// quadrant format whose cropped form is 3840 wide.
constexpr VLK4VideoFormat kQuadRaw = VLK4_VideoFormat_4096x2160p_2398_VxDeb;
// 3840x2160 from the same layout: its demosaiced format has no cropped form.
constexpr VLK4VideoFormat kUncroppable = VLK4_VideoFormat_3840x2160p_2398_VxDeb;
// Framed RAW without minimum edges: left edge 8 and top edge 2.
constexpr VLK4VideoFormat kNoMinimumEdges = VLK4_VideoFormat_3860x2178p_2398_CbDeb;

VLK4FrameBufferConfiguration Buffer(VLK4VideoFormat format, VLK4VideoChannel channel,
                                    VLK4PixelFormat pixels = VLK4_PixelFormat_Bayer10_HS)
{
    VLK4FrameBufferConfiguration buffer;
    buffer.SetVideoFormat(format);
    buffer.SetPixelFormat(pixels);
    buffer.SetVideoChannel(channel);
    return buffer;
}

// The four channels of a generation's blocks on a board; Word and SetWord address a channel's window.
template <typename Block> class DeBayerOnBoardTest : public VLK4BlockOnBoardTest<Block>
{
protected:
    DeBayerOnBoardTest(const char* board, _VLK4FeatureTable table)
        : VLK4BlockOnBoardTest<Block>(board, table, VLK4_WidgetType_DeBayer, kBase, {0, 1, 2, 3})
    {
    }

    Block* Channel(unsigned channel) { return this->GetBlock(channel - 1); }
    uint32_t Word(unsigned channel, uint32_t word)
    {
        return VLK4BlockOnBoardTest<Block>::Word((channel - 1) * kWindow + word);
    }
    void SetWord(unsigned channel, uint32_t word, uint32_t value)
    {
        VLK4BlockOnBoardTest<Block>::SetWord((channel - 1) * kWindow + word, value);
    }
};

// The first generation, on the Zefra Quad.
class VLK4DeBayerWidgetTest : public DeBayerOnBoardTest<VLK4DeBayerWidget>
{
protected:
    VLK4DeBayerWidgetTest() : DeBayerOnBoardTest("ZefraQuad", VLK4_FeatureTable_ZefraQuad) {}
};

// The second generation, on the Pemto.
class VLK4DeBayerV2WidgetTest : public DeBayerOnBoardTest<VLK4DeBayerV2Widget>
{
protected:
    VLK4DeBayerV2WidgetTest() : DeBayerOnBoardTest("Pemto", VLK4_FeatureTable_Pemto) {}
};

// Blanking sides as word 0 bits 4-7: left 1, right 2, top 4, bottom 8.
struct ChannelRow
{
    VLK4VideoFormat format;
    unsigned channel;
    uint32_t sides;
    uint32_t discard; // the second generation's discard count, the first's blank crop
};

// The quadrant picture, cropped: channels 1 and 3 start at fill 0 (blank 6 - 4 = 2, plus the crop's
// 128), channels 2 and 4 at fill 2 (blank 2 - 4 + 6 = 4, not cropped).
constexpr ChannelRow cQuadrantRows[] = {
    {kQuadRaw, 1, 0x5, 130},
    {kQuadRaw, 2, 0x6, 4},
    {kQuadRaw, 3, 0x9, 130},
    {kQuadRaw, 4, 0xA, 4},
};

TEST_F(VLK4DeBayerV2WidgetTest, TheSecondGenerationBlanksEachQuadrantsOuterSides)
{
    for (const ChannelRow& row : cQuadrantRows)
    {
        VLK4FrameBufferConfiguration buffer = Buffer(row.format, static_cast<VLK4VideoChannel>(row.channel));
        ASSERT_EQ(2, Channel(row.channel)->SetConfiguration(&buffer, true)) << row.channel;
        // Vertical blank count 4, discard, horizontal blank count 4, sides, phase untouched.
        EXPECT_EQ((4u << 24) | (row.discard << 16) | (4u << 8) | (row.sides << 4), Word(row.channel, 0))
            << "channel " << row.channel;
        // The cropped quadrant: 1920 by 1080; delays 4 + 2.
        EXPECT_EQ(1920u, Word(row.channel, 1));
        EXPECT_EQ((6u << 24) | (6u << 16) | 1080u, Word(row.channel, 2));
        EXPECT_EQ(0u, Word(row.channel, 3));
        VLK4VideoConfiguration out;
        EXPECT_EQ(2, Channel(row.channel)->GetOutputConfiguration(&out));
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        out.GetVideoFormat(format);
        EXPECT_EQ(VLK4_VideoFormat_3840x2160p_2398_Quad, format);
        VLK4VideoChannel channel = VLK4_VideoChannel_1;
        out.GetVideoChannel(channel);
        EXPECT_EQ(row.channel, static_cast<unsigned>(channel));
    }
}

TEST_F(VLK4DeBayerV2WidgetTest, SideBySideHalvesBlankTopAndBottom)
{
    const ChannelRow rows[] = {
        {VLK4_VideoFormat_4096x2160p_2398_VxDeb2, 1, 0xD, 0},
        {VLK4_VideoFormat_4096x2160p_2398_VxDeb2, 2, 0xE, 0},
    };
    for (const ChannelRow& row : rows)
    {
        VLK4FrameBufferConfiguration buffer = Buffer(row.format, static_cast<VLK4VideoChannel>(row.channel));
        ASSERT_EQ(2, Channel(row.channel)->SetConfiguration(&buffer, false));
        EXPECT_EQ(row.sides, (Word(row.channel, 0) >> 4) & 0xF) << "channel " << row.channel;
    }
}

TEST_F(VLK4DeBayerWidgetTest, TheFirstGenerationBlanksEachQuadrantsOuterSides)
{
    for (const ChannelRow& row : cQuadrantRows)
    {
        VLK4FrameBufferConfiguration buffer = Buffer(row.format, static_cast<VLK4VideoChannel>(row.channel));
        SetWord(row.channel, 0, 0x3);
        ASSERT_EQ(2, Channel(row.channel)->SetConfiguration(&buffer, true)) << row.channel;
        // Horizontal edge 4 + 2, blank crop, vertical edge 4 + 2, sides, the phase kept.
        EXPECT_EQ((6u << 24) | (row.discard << 16) | (6u << 8) | (row.sides << 4) | 0x3u,
                  Word(row.channel, 0))
            << "channel " << row.channel;
        EXPECT_EQ(1920u, Word(row.channel, 1));
        EXPECT_EQ(1080u, Word(row.channel, 2));
    }
}

TEST_F(VLK4DeBayerWidgetTest, WithoutMinimumEdgesNoSideIsBlankedAndTheEdgesAreTheFormats)
{
    VLK4FrameBufferConfiguration buffer = Buffer(kNoMinimumEdges, VLK4_VideoChannel_1);
    ASSERT_EQ(2, Channel(1)->SetConfiguration(&buffer, false));
    unsigned edge = 0;
    EXPECT_EQ(2, Channel(1)->GetHorizontalEdgeWidth(edge));
    EXPECT_EQ(8u, edge);
    EXPECT_EQ(2, Channel(1)->GetVerticalEdgeHeight(edge));
    EXPECT_EQ(8u, edge);
    EXPECT_EQ(0u, (Word(1, 0) >> 4) & 0xF);
}

TEST_F(VLK4DeBayerV2WidgetTest, ACropWithoutACroppedFormatFallsBackToTheWholePicture)
{
    VLK4VideoConfiguration out;
    EXPECT_EQ(-2, Channel(1)->GetOutputConfiguration(&out));
    EXPECT_EQ(-6, Channel(1)->GetOutputConfiguration(nullptr));

    VLK4FrameBufferConfiguration buffer = Buffer(kUncroppable, VLK4_VideoChannel_1);
    ASSERT_EQ(2, Channel(1)->SetConfiguration(&buffer, true));
    // Not cropped, so no 128 on the discard count: blank 2.
    EXPECT_EQ(2u, (Word(1, 0) >> 16) & 0xFF);
    EXPECT_EQ(2, Channel(1)->GetOutputConfiguration(&out));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    out.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_3840x2160p_2398_Quad, format);
    VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
    out.GetVideoSampling(sampling);
    EXPECT_EQ(VLK4_VideoSampling_444, sampling);
}

TEST_F(VLK4DeBayerV2WidgetTest, BadConfigurationsWriteNothing)
{
    for (uint32_t word : {0u, 1u, 2u, 3u})
    {
        SetWord(1, word, 0xA5A5A5A5);
    }
    VLK4FrameBufferConfiguration notRaw = Buffer(VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoChannel_1);
    EXPECT_EQ(-2, Channel(1)->SetConfiguration(&notRaw, false));
    // A pixel format without a cadence cannot place the blank.
    VLK4FrameBufferConfiguration noCadence = Buffer(kQuadRaw, VLK4_VideoChannel_1, VLK4_PixelFormat_PRORES);
    EXPECT_EQ(-11, Channel(1)->SetConfiguration(&noCadence, true));
    EXPECT_EQ(-6, Channel(1)->SetConfiguration(nullptr, false));
    EXPECT_EQ(-4, Channel(1)->SetColorPhase(static_cast<VLK4DeBayerColorPhase>(5)));
    // The first generation's edge fields would overwrite this generation's blank counts.
    EXPECT_EQ(-12, Channel(1)->SetHorizontalEdgeWidth(6));
    EXPECT_EQ(-12, Channel(1)->SetVerticalEdgeHeight(6));
    unsigned edge = 77;
    EXPECT_EQ(-12, Channel(1)->GetHorizontalEdgeWidth(edge));
    EXPECT_EQ(-12, Channel(1)->GetVerticalEdgeHeight(edge));
    EXPECT_EQ(77u, edge);
    for (uint32_t word : {0u, 1u, 2u, 3u})
    {
        EXPECT_EQ(0xA5A5A5A5u, Word(1, word)) << word;
    }
    // The blank crop keeps its field: this generation's discard count.
    EXPECT_EQ(2, Channel(1)->SetHorizontalBlankCrop(0x12));
    unsigned discard = 0;
    EXPECT_EQ(2, Channel(1)->GetHorizontalDiscardCount(discard));
    EXPECT_EQ(0x12u, discard);
}

// Each phase's code in both generations.
struct PhaseRow
{
    VLK4DeBayerColorPhase phase;
    uint32_t first;
    uint32_t second;
};

constexpr PhaseRow cPhases[] = {
    {VLK4_DeBayerColorPhase_RedGreen, 0, 2},
    {VLK4_DeBayerColorPhase_GreenRed, 1, 3},
    {VLK4_DeBayerColorPhase_BlueGreen, 2, 1},
    {VLK4_DeBayerColorPhase_GreenBlue, 3, 0},
};

TEST_F(VLK4DeBayerV2WidgetTest, PhaseCodesAndPlusTwoCounts)
{
    for (const PhaseRow& row : cPhases)
    {
        EXPECT_EQ(2, Channel(2)->SetColorPhase(row.phase));
        EXPECT_EQ(row.second, Word(2, 0) & 0x3);
        VLK4DeBayerColorPhase back = VLK4_DeBayerColorPhase_RedGreen;
        EXPECT_EQ(2, Channel(2)->GetColorPhase(back));
        EXPECT_EQ(row.phase, back);
    }
    EXPECT_EQ(2, Channel(2)->SetHorizontalActiveDelay(6));
    EXPECT_EQ(8u, (Word(2, 2) >> 16) & 0x1F);
    SetWord(2, 2, 1u << 24);
    unsigned delay = 9;
    EXPECT_EQ(2, Channel(2)->GetVerticalActiveDelay(delay));
    EXPECT_EQ(0u, delay);
}

TEST_F(VLK4DeBayerWidgetTest, PhaseCodesAndPlusTwoCounts)
{
    for (const PhaseRow& row : cPhases)
    {
        EXPECT_EQ(2, Channel(3)->SetColorPhase(row.phase));
        EXPECT_EQ(row.first, Word(3, 0) & 0x3);
    }
    EXPECT_EQ(2, Channel(3)->SetHorizontalEdgeWidth(6));
    EXPECT_EQ(8u, Word(3, 0) >> 24);
    SetWord(3, 0, 1u << 8);
    unsigned height = 9;
    EXPECT_EQ(2, Channel(3)->GetVerticalEdgeHeight(height));
    EXPECT_EQ(0u, height);
}

TEST(VLK4DeBayerV2SidesTest, TheSecondGenerationsSidesByChannelCountAndChannel)
{
    // No RAW format of the tables demosaics to a single-channel picture, so the rows are asked for
    // directly; the two- and four-channel rows are seen on the board above as well.
    struct Row
    {
        unsigned channels;
        unsigned channel;
        bool left, right, top, bottom, cropped;
    };
    const Row rows[] = {
        {1, 1, true, true, true, true, true},
        {1, 3, true, true, true, true, true},
        {2, 2, false, true, true, true, false},
        {2, 1, true, false, true, true, true},
        {4, 2, false, true, true, false, false},
        {4, 3, true, false, false, true, true},
        {4, 4, false, true, false, true, false},
        {4, 1, true, false, true, false, true},
        // Three channels count as "other".
        {3, 2, false, true, true, false, false},
        {3, 1, true, false, true, false, true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.channels) + " channels, channel " + std::to_string(row.channel));
        const VLK4DeBayerV2Widget::EdgeSides sides =
            VLK4DeBayerV2Widget::EdgeSidesOf(row.channels, static_cast<VLK4VideoChannel>(row.channel));
        EXPECT_EQ(row.left, sides.left);
        EXPECT_EQ(row.right, sides.right);
        EXPECT_EQ(row.top, sides.top);
        EXPECT_EQ(row.bottom, sides.bottom);
        EXPECT_EQ(row.cropped, sides.cropped);
    }
}

} // namespace
