// The third sync generator through the program's transport and the driver against the simulated Trivak
// Ultra: the line and pixel delay in clocks, the E-to-E delay by link level, and its line interrupt.

#include "vlk4/widgets/VLK4SyncGeneratorV3Widget.h"

#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"
#include "vlk4/widgets/VLK4InterruptControlWidget.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The Trivak Ultra places the block at video word 0x80.
constexpr uint32_t cVideoDelay = 0x83;

class VLK4SyncGeneratorV3WidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mBoard.opened);
        mpBlock = mBoard.Get<VLK4SyncGeneratorV3Widget>(VLK4_WidgetType_SyncGenerator, 0);
        ASSERT_NE(nullptr, mpBlock);
    }

    VLK4ProductOnBoard<VLK4TrivakUltraDevice> mBoard{"TrivakUltra", VLK4_DeviceType_TrivakUltra};
    VLK4SyncGeneratorV3Widget* mpBlock = nullptr;
};

// The delays worked by hand: 1080-line 29.97 has 2200 samples a line, 1125 lines and 4,950,000 clocks a
// frame (4400 a line); 720-line 59.94 has 1650 samples, 750 lines and 2,475,000 clocks (3300 a line).
TEST_F(VLK4SyncGeneratorV3WidgetTest, LineAndPixelDelaysInClocks)
{
    struct Row
    {
        VLK4VideoFormat format;
        int lines;
        int pixels;
        uint32_t clocks;
    };
    const Row rows[] = {
        {VLK4_VideoFormat_1920x1080i_2997, 1, 0, 4400},
        {VLK4_VideoFormat_1920x1080i_2997, 0, 10, 20},
        {VLK4_VideoFormat_1920x1080i_2997, -1, 0, 4945600},
        {VLK4_VideoFormat_1920x1080i_2997, 0, -10, 4949980},
        // Exactly one line of pixels early borrows two lines: the same as one line early.
        {VLK4_VideoFormat_1920x1080i_2997, 0, -2200, 4945600},
        // A whole frame early is the same timing; a frame and a line early is one line early.
        {VLK4_VideoFormat_1920x1080i_2997, -1125, 0, 0},
        {VLK4_VideoFormat_1920x1080i_2997, -1126, 0, 4945600},
        {VLK4_VideoFormat_1920x1080i_2997, -2251, 0, 4945600},
        // A frame or more late wraps within the frame.
        {VLK4_VideoFormat_1920x1080i_2997, 1126, 0, 4400},
        {VLK4_VideoFormat_1280x720p_5994, 0, 2, 4},
        {VLK4_VideoFormat_1280x720p_5994, 1, 0, 3300},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.lines << "/" << row.pixels);
        ASSERT_EQ(2, mpBlock->SetVideoFormat(row.format));
        ASSERT_EQ(2, mpBlock->SetOutputDelay(row.lines, row.pixels));
        unsigned clocks = 1;
        EXPECT_EQ(2, mpBlock->CalculateOutputDelay(clocks));
        EXPECT_EQ(row.clocks, clocks);
        EXPECT_EQ(row.clocks, mBoard.Peek(cVideoDelay));
        int lines = 0;
        int pixels = 0;
        EXPECT_EQ(2, mpBlock->GetOutputDelay(lines, pixels));
        EXPECT_EQ(row.lines, lines);
        EXPECT_EQ(row.pixels, pixels);
    }
}

// No delay needs no transport; a delay against the default transport, which has no raster, fails with the
// transport's answer and leaves the delay register alone.
TEST_F(VLK4SyncGeneratorV3WidgetTest, NoDelayNeedsNoTransport)
{
    ASSERT_EQ(2, mpBlock->InitializeHardware());
    unsigned clocks = 7;
    EXPECT_EQ(2, mpBlock->CalculateOutputDelay(clocks));
    EXPECT_EQ(0u, clocks);
    EXPECT_EQ(0u, mBoard.Peek(cVideoDelay));
    mBoard.Poke(cVideoDelay, 99);
    EXPECT_EQ(-2, mpBlock->SetOutputDelay(3, 5));
    EXPECT_EQ(99u, mBoard.Peek(cVideoDelay));
}

// E-to-E adds the board's two extra lines and the link level's own lines, in samples at the internal
// 148.5 (or 148.35) MHz clock: 1080p 50 is 2640 samples a line, 1080p 25 is 5280, 2048x1080p 23.98 is
// 5500 and 486i 29.97 is 9428 (148,500,000 / 30 / 525, truncated).
TEST_F(VLK4SyncGeneratorV3WidgetTest, EtoEDelayByLinkLevel)
{
    struct Row
    {
        VLK4VideoFormat format;
        VLK4TransportMap map;
        uint32_t clocks;
    };
    const Row rows[] = {
        {VLK4_VideoFormat_1920x1080p_5000, VLK4_TransportMap_3GA_1, 2640 * 2},
        {VLK4_VideoFormat_2048x1080p_2398, VLK4_TransportMap_3GA_1, 5500 * 4},
        {VLK4_VideoFormat_1920x1080p_5000, VLK4_TransportMap_3GB_1, 2640 * 3},
        {VLK4_VideoFormat_2048x1080p_2398, VLK4_TransportMap_3GB_1, 5500 * 2},
        {VLK4_VideoFormat_1920x1080p_2500, VLK4_TransportMap_SingleLink, 5280 * 2},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.format << "/" << row.map);
        VLK4VideoConfiguration configuration(row.format);
        VLK4SDITransport transport(row.format, row.map, VLK4_TransportLink_Unknown);
        ASSERT_EQ(2, mpBlock->SetConfiguration(&configuration, &transport, true));
        EXPECT_EQ(row.clocks, mBoard.Peek(cVideoDelay));
        bool eToE = false;
        EXPECT_EQ(2, mpBlock->GetEtoEModeTiming(eToE));
        EXPECT_TRUE(eToE);
    }
    // A format set on its own clears E-to-E timing and recomputes the delay.
    ASSERT_EQ(2, mpBlock->SetVideoFormat(VLK4_VideoFormat_1920x1080p_5000));
    bool eToE = true;
    EXPECT_EQ(2, mpBlock->GetEtoEModeTiming(eToE));
    EXPECT_FALSE(eToE);
    EXPECT_EQ(0u, mBoard.Peek(cVideoDelay));
    // An SD format adds the fixed 7550 clocks to its two lines.
    ASSERT_EQ(2, mpBlock->SetVideoFormat(VLK4_VideoFormat_720x486i_2997));
    ASSERT_EQ(2, mpBlock->SetEtoEModeTiming(true));
    EXPECT_EQ(2u * 9428u + 7550u, mBoard.Peek(cVideoDelay));
}

// The line interrupt follows the saved format; one it cannot time is timed as 1080i 29.97 while the
// saved configuration stays.
TEST_F(VLK4SyncGeneratorV3WidgetTest, InterruptFollowsTheFormatAndFallsBack)
{
    unsigned long index = 0;
    ASSERT_EQ(2, mpBlock->GetInterruptControlIndex(index));
    EXPECT_EQ(1u, index);
    auto* interrupt = mBoard.Get<VLK4InterruptControlWidget>(VLK4_WidgetType_InterruptControl, 1);
    ASSERT_NE(nullptr, interrupt);

    ASSERT_EQ(2, mpBlock->SetVideoFormat(VLK4_VideoFormat_1280x720p_5000));
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    unsigned lines = 0;
    bool enabled = false;
    EXPECT_EQ(2, interrupt->GetSyncFrameRate(rate));
    EXPECT_EQ(2, interrupt->GetSyncLinesPerFrame(lines));
    EXPECT_EQ(2, interrupt->GetInterruptEnable(enabled));
    EXPECT_EQ(VLK4_VideoRate_5000, rate);
    EXPECT_EQ(750u, lines);
    EXPECT_TRUE(enabled);

    ASSERT_EQ(2, mpBlock->InitializeHardware());
    EXPECT_EQ(2, interrupt->GetSyncFrameRate(rate));
    EXPECT_EQ(2, interrupt->GetSyncLinesPerFrame(lines));
    EXPECT_EQ(VLK4_VideoRate_2997, rate);
    EXPECT_EQ(1125u, lines);
    VLK4VideoFormat format = VLK4_VideoFormat_1280x720p_5000;
    EXPECT_EQ(2, mpBlock->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
}

} // namespace
