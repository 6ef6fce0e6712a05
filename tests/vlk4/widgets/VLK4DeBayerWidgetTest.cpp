// The de-Bayer blocks of both generations, through the program's transport and the driver: the second
// generation on the simulated Pemto, the first on the simulated Zefra Quad. The blank and discard counts,
// the sides each channel blanks, the crop fallback and the +2 counts.

#include "vlk4/widgets/VLK4DeBayerV2Widget.h"
#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/device/VLK4TestDevice.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"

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

template <typename Block> class DeBayerBoard
{
public:
    DeBayerBoard(const char* board, _VLK4FeatureTable table) : mBoard(board)
    {
        VLK4TestDevice::sProduct = [table](VLK4TestDevice& device)
        {
            EKVStatus status = device.LoadTable(table);
            for (unsigned long i = 0; i < 4 && status > 0; i++)
            {
                status = device.MapWidget(new Block, VLK4_WidgetType_DeBayer, i);
            }
            return status;
        };
        mStatus = mDevice.Initialize(mBoard.Device());
        if (mStatus > 0)
        {
            mStatus = mDevice.Open();
        }
    }
    ~DeBayerBoard()
    {
        mDevice.Close();
        VLK4TestDevice::Reset();
    }

    Block* Channel(unsigned channel)
    {
        return dynamic_cast<Block*>(mDevice.GetWidget(VLK4_WidgetType_DeBayer, channel - 1));
    }
    uint32_t Word(unsigned channel, uint32_t word)
    {
        return mBoard.Hardware().Registers().Peek(kBase + (channel - 1) * kWindow + word);
    }
    void SetWord(unsigned channel, uint32_t word, uint32_t value)
    {
        mBoard.Hardware().Registers().Poke(kBase + (channel - 1) * kWindow + word, value);
    }

    VLK4SimulatedBoard mBoard;
    VLK4TestDevice mDevice;
    EKVStatus mStatus = 0;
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

TEST(VLK4DeBayerWidgetTest, TheSecondGenerationBlanksEachQuadrantsOuterSides)
{
    DeBayerBoard<VLK4DeBayerV2Widget> board("Pemto", VLK4_FeatureTable_Pemto);
    ASSERT_EQ(2, board.mStatus);
    for (const ChannelRow& row : cQuadrantRows)
    {
        VLK4FrameBufferConfiguration buffer = Buffer(row.format, static_cast<VLK4VideoChannel>(row.channel));
        ASSERT_EQ(2, board.Channel(row.channel)->SetConfiguration(&buffer, true)) << row.channel;
        // Vertical blank count 4, discard, horizontal blank count 4, sides, phase untouched.
        EXPECT_EQ((4u << 24) | (row.discard << 16) | (4u << 8) | (row.sides << 4), board.Word(row.channel, 0))
            << "channel " << row.channel;
        // The cropped quadrant: 1920 by 1080; delays 4 + 2.
        EXPECT_EQ(1920u, board.Word(row.channel, 1));
        EXPECT_EQ((6u << 24) | (6u << 16) | 1080u, board.Word(row.channel, 2));
        EXPECT_EQ(0u, board.Word(row.channel, 3));
        VLK4VideoConfiguration out;
        EXPECT_EQ(2, board.Channel(row.channel)->GetOutputConfiguration(&out));
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        out.GetVideoFormat(format);
        EXPECT_EQ(VLK4_VideoFormat_3840x2160p_2398_Quad, format);
        VLK4VideoChannel channel = VLK4_VideoChannel_1;
        out.GetVideoChannel(channel);
        EXPECT_EQ(row.channel, static_cast<unsigned>(channel));
    }
}

TEST(VLK4DeBayerWidgetTest, SideBySideHalvesBlankTopAndBottom)
{
    DeBayerBoard<VLK4DeBayerV2Widget> board("Pemto", VLK4_FeatureTable_Pemto);
    ASSERT_EQ(2, board.mStatus);
    const ChannelRow rows[] = {
        {VLK4_VideoFormat_4096x2160p_2398_VxDeb2, 1, 0xD, 0},
        {VLK4_VideoFormat_4096x2160p_2398_VxDeb2, 2, 0xE, 0},
    };
    for (const ChannelRow& row : rows)
    {
        VLK4FrameBufferConfiguration buffer = Buffer(row.format, static_cast<VLK4VideoChannel>(row.channel));
        ASSERT_EQ(2, board.Channel(row.channel)->SetConfiguration(&buffer, false));
        EXPECT_EQ(row.sides, (board.Word(row.channel, 0) >> 4) & 0xF) << "channel " << row.channel;
    }
}

TEST(VLK4DeBayerWidgetTest, TheFirstGenerationBlanksEachQuadrantsOuterSides)
{
    DeBayerBoard<VLK4DeBayerWidget> board("ZefraQuad", VLK4_FeatureTable_ZefraQuad);
    ASSERT_EQ(2, board.mStatus);
    for (const ChannelRow& row : cQuadrantRows)
    {
        VLK4FrameBufferConfiguration buffer = Buffer(row.format, static_cast<VLK4VideoChannel>(row.channel));
        board.SetWord(row.channel, 0, 0x3);
        ASSERT_EQ(2, board.Channel(row.channel)->SetConfiguration(&buffer, true)) << row.channel;
        // Horizontal edge 4 + 2, blank crop, vertical edge 4 + 2, sides, the phase kept.
        EXPECT_EQ((6u << 24) | (row.discard << 16) | (6u << 8) | (row.sides << 4) | 0x3u,
                  board.Word(row.channel, 0))
            << "channel " << row.channel;
        EXPECT_EQ(1920u, board.Word(row.channel, 1));
        EXPECT_EQ(1080u, board.Word(row.channel, 2));
    }
}

TEST(VLK4DeBayerWidgetTest, WithoutMinimumEdgesNoSideIsBlankedAndTheEdgesAreTheFormats)
{
    DeBayerBoard<VLK4DeBayerWidget> board("ZefraQuad", VLK4_FeatureTable_ZefraQuad);
    ASSERT_EQ(2, board.mStatus);
    VLK4FrameBufferConfiguration buffer = Buffer(kNoMinimumEdges, VLK4_VideoChannel_1);
    ASSERT_EQ(2, board.Channel(1)->SetConfiguration(&buffer, false));
    unsigned edge = 0;
    EXPECT_EQ(2, board.Channel(1)->GetHorizontalEdgeWidth(edge));
    EXPECT_EQ(8u, edge);
    EXPECT_EQ(2, board.Channel(1)->GetVerticalEdgeHeight(edge));
    EXPECT_EQ(8u, edge);
    EXPECT_EQ(0u, (board.Word(1, 0) >> 4) & 0xF);
}

TEST(VLK4DeBayerWidgetTest, ACropWithoutACroppedFormatFallsBackToTheWholePicture)
{
    DeBayerBoard<VLK4DeBayerV2Widget> board("Pemto", VLK4_FeatureTable_Pemto);
    ASSERT_EQ(2, board.mStatus);
    VLK4VideoConfiguration out;
    EXPECT_EQ(-2, board.Channel(1)->GetOutputConfiguration(&out));
    EXPECT_EQ(-6, board.Channel(1)->GetOutputConfiguration(nullptr));

    VLK4FrameBufferConfiguration buffer = Buffer(kUncroppable, VLK4_VideoChannel_1);
    ASSERT_EQ(2, board.Channel(1)->SetConfiguration(&buffer, true));
    // Not cropped, so no 128 on the discard count: blank 2.
    EXPECT_EQ(2u, (board.Word(1, 0) >> 16) & 0xFF);
    EXPECT_EQ(2, board.Channel(1)->GetOutputConfiguration(&out));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    out.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_3840x2160p_2398_Quad, format);
    VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
    out.GetVideoSampling(sampling);
    EXPECT_EQ(VLK4_VideoSampling_444, sampling);
}

TEST(VLK4DeBayerWidgetTest, BadConfigurationsWriteNothing)
{
    DeBayerBoard<VLK4DeBayerV2Widget> board("Pemto", VLK4_FeatureTable_Pemto);
    ASSERT_EQ(2, board.mStatus);
    for (uint32_t word : {0u, 1u, 2u, 3u})
    {
        board.SetWord(1, word, 0xA5A5A5A5);
    }
    VLK4FrameBufferConfiguration notRaw = Buffer(VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoChannel_1);
    EXPECT_EQ(-2, board.Channel(1)->SetConfiguration(&notRaw, false));
    // A pixel format without a cadence cannot place the blank.
    VLK4FrameBufferConfiguration noCadence = Buffer(kQuadRaw, VLK4_VideoChannel_1, VLK4_PixelFormat_PRORES);
    EXPECT_EQ(-11, board.Channel(1)->SetConfiguration(&noCadence, true));
    EXPECT_EQ(-6, board.Channel(1)->SetConfiguration(nullptr, false));
    EXPECT_EQ(-4, board.Channel(1)->SetColorPhase(static_cast<VLK4DeBayerColorPhase>(5)));
    // The first generation's edge fields would overwrite this generation's blank counts.
    EXPECT_EQ(-12, board.Channel(1)->SetHorizontalEdgeWidth(6));
    EXPECT_EQ(-12, board.Channel(1)->SetVerticalEdgeHeight(6));
    unsigned edge = 77;
    EXPECT_EQ(-12, board.Channel(1)->GetHorizontalEdgeWidth(edge));
    EXPECT_EQ(-12, board.Channel(1)->GetVerticalEdgeHeight(edge));
    EXPECT_EQ(77u, edge);
    for (uint32_t word : {0u, 1u, 2u, 3u})
    {
        EXPECT_EQ(0xA5A5A5A5u, board.Word(1, word)) << word;
    }
    // The blank crop keeps its field: this generation's discard count.
    EXPECT_EQ(2, board.Channel(1)->SetHorizontalBlankCrop(0x12));
    unsigned discard = 0;
    EXPECT_EQ(2, board.Channel(1)->GetHorizontalDiscardCount(discard));
    EXPECT_EQ(0x12u, discard);
}

TEST(VLK4DeBayerWidgetTest, PhaseCodesAndPlusTwoCountsOfBothGenerations)
{
    struct
    {
        VLK4DeBayerColorPhase phase;
        uint32_t first;
        uint32_t second;
    } const phases[] = {
        {VLK4_DeBayerColorPhase_RedGreen, 0, 2},
        {VLK4_DeBayerColorPhase_GreenRed, 1, 3},
        {VLK4_DeBayerColorPhase_BlueGreen, 2, 1},
        {VLK4_DeBayerColorPhase_GreenBlue, 3, 0},
    };
    {
        DeBayerBoard<VLK4DeBayerV2Widget> board("Pemto", VLK4_FeatureTable_Pemto);
        ASSERT_EQ(2, board.mStatus);
        for (const auto& row : phases)
        {
            EXPECT_EQ(2, board.Channel(2)->SetColorPhase(row.phase));
            EXPECT_EQ(row.second, board.Word(2, 0) & 0x3);
            VLK4DeBayerColorPhase back = VLK4_DeBayerColorPhase_RedGreen;
            EXPECT_EQ(2, board.Channel(2)->GetColorPhase(back));
            EXPECT_EQ(row.phase, back);
        }
        EXPECT_EQ(2, board.Channel(2)->SetHorizontalActiveDelay(6));
        EXPECT_EQ(8u, (board.Word(2, 2) >> 16) & 0x1F);
        board.SetWord(2, 2, 1u << 24);
        unsigned delay = 9;
        EXPECT_EQ(2, board.Channel(2)->GetVerticalActiveDelay(delay));
        EXPECT_EQ(0u, delay);
    }
    DeBayerBoard<VLK4DeBayerWidget> board("ZefraQuad", VLK4_FeatureTable_ZefraQuad);
    ASSERT_EQ(2, board.mStatus);
    for (const auto& row : phases)
    {
        EXPECT_EQ(2, board.Channel(3)->SetColorPhase(row.phase));
        EXPECT_EQ(row.first, board.Word(3, 0) & 0x3);
    }
    EXPECT_EQ(2, board.Channel(3)->SetHorizontalEdgeWidth(6));
    EXPECT_EQ(8u, board.Word(3, 0) >> 24);
    board.SetWord(3, 0, 1u << 8);
    unsigned height = 9;
    EXPECT_EQ(2, board.Channel(3)->GetVerticalEdgeHeight(height));
    EXPECT_EQ(0u, height);
}

TEST(VLK4DeBayerWidgetTest, TheSecondGenerationsSidesByChannelCountAndChannel)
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
