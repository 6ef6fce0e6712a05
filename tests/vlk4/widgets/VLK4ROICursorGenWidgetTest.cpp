// The Oskel's region-of-interest cursor through the program's transport and the driver: the mode codes,
// the rectangle and the blanking counts a video configuration gives.

#include "vlk4/widgets/VLK4ROICursorGenWidget.h"

#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Checks how the cursor block packs its settings: word 0 holds the enable, scan, dominance, cursor
// mode and both blanking counts, and words 1 and 2 hold the rectangle. Each test writes through
// the block's setters and looks at the raw words, and most then read back through the getters.
// Since word 0 is shared, a setter has to read, change its own field and write back, and the tests
// place values in the other fields to see them kept.
constexpr uint32_t kBase = 1856;

class VLK4ROICursorGenWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mOskel.opened);
        mBlock = mOskel.Get<VLK4ROICursorGenWidget>(VLK4_WidgetType_ROICursorGen);
        ASSERT_NE(nullptr, mBlock);
    }

    uint32_t Word(uint32_t word) { return mOskel.Peek(kBase + word); }
    void SetWord(uint32_t word, uint32_t value) { mOskel.Poke(kBase + word, value); }

    VLK4ProductOnBoard<VLK4OskelDevice> mOskel{"Pemto", VLK4_DeviceType_Oskel};
    VLK4ROICursorGenWidget* mBlock = nullptr;
};

TEST_F(VLK4ROICursorGenWidgetTest, ValuesOutsideTheEnumerationsWriteNothing)
{
    // A recognisable value, so that any write by the refused calls below would show in word 0.
    SetWord(0, 0x1234);
    // Zero is refused as an argument although a zero bit is a valid code in the register, so the
    // enumeration's values are not the register codes themselves.
    EXPECT_EQ(-4, mBlock->SetROIEnable(static_cast<VLK4ROICursorGen_ROIEnable>(0)));
    EXPECT_EQ(-4, mBlock->SetROIEnable(static_cast<VLK4ROICursorGen_ROIEnable>(3)));
    EXPECT_EQ(-4, mBlock->SetVideoTransport(static_cast<VLK4ROICursorGen_VideoTransport>(3)));
    EXPECT_EQ(-4, mBlock->SetVideoFieldDominance(static_cast<VLK4ROICursorGen_VideoFieldDominance>(0)));
    EXPECT_EQ(-4, mBlock->SetROICursorMode(static_cast<VLK4ROICursorGen_CursorMode>(5)));
    EXPECT_EQ(-6, mBlock->SetVideoConfiguration(nullptr));
    EXPECT_EQ(0x1234u, Word(0));
}

TEST_F(VLK4ROICursorGenWidgetTest, ModesAreTheirCodesInWordZero)
{
    SetWord(0, 0);
    EXPECT_EQ(2, mBlock->SetROIEnable(VLK4_ROICursorGen_ROIEnable_On));
    EXPECT_EQ(2, mBlock->SetROICursorMode(VLK4_ROICursorGen_CursorMode_Thick));
    // Thick is code 3 in bits 12 and 13, and On is bit 0: 0x3000 + 0x1.
    EXPECT_EQ(0x3001u, Word(0));
    // The results start at the opposite of what was set, so a getter that left them untouched
    // would fail the test.
    VLK4ROICursorGen_CursorMode mode = VLK4_ROICursorGen_CursorMode_Off;
    EXPECT_EQ(2, mBlock->GetROICursorMode(mode));
    EXPECT_EQ(VLK4_ROICursorGen_CursorMode_Thick, mode);
    VLK4ROICursorGen_ROIEnable enable = VLK4_ROICursorGen_ROIEnable_Off;
    EXPECT_EQ(2, mBlock->GetROIEnable(enable));
    EXPECT_EQ(VLK4_ROICursorGen_ROIEnable_On, enable);
}

TEST_F(VLK4ROICursorGenWidgetTest, BlankingCountsAboveSixtyThreeAreWrittenAsSixtyThree)
{
    // The count has six bits. Cutting 100 to them would give 36, so 63 shows that the setter
    // limits the value before packing it.
    EXPECT_EQ(2, mBlock->SetNumLinesVBlanking_F1(100));
    EXPECT_EQ(63u, (Word(0) >> 16) & 0x3F);
    EXPECT_EQ(2, mBlock->SetNumLinesVBlanking_F2(7));
    EXPECT_EQ(7u, (Word(0) >> 24) & 0x3F);
    unsigned short lines = 0;
    // Read after field 2 was set, so it also shows that the second setter kept field 1's count in
    // the same word.
    EXPECT_EQ(2, mBlock->GetNumLinesVBlanking_F1(lines));
    EXPECT_EQ(63, lines);
}

TEST_F(VLK4ROICursorGenWidgetTest, TheRectangleIsTwoWordsOfFirstAndLast)
{
    // The first value of each pair goes into the high half and the last into the low half, with
    // pixels in word 1 and lines in word 2. The last ones are stored as given, not as a width or
    // height.
    EXPECT_EQ(2, mBlock->SetROI(100, 1819, 40, 1039));
    EXPECT_EQ((100u << 16) | 1819u, Word(1));
    EXPECT_EQ((40u << 16) | 1039u, Word(2));
    unsigned short firstPixel = 0;
    unsigned short lastPixel = 0;
    unsigned short firstLine = 0;
    unsigned short lastLine = 0;
    EXPECT_EQ(2, mBlock->GetROI(firstPixel, lastPixel, firstLine, lastLine));
    EXPECT_EQ(100, firstPixel);
    EXPECT_EQ(1819, lastPixel);
    EXPECT_EQ(40, firstLine);
    EXPECT_EQ(1039, lastLine);
}

TEST_F(VLK4ROICursorGenWidgetTest, ConfigurationsGiveScanDominanceAndBlankingCounts)
{
    // Worked by hand from the rasters' active lines (field 1 start-end, field 2 start-end, total):
    // 1080p 42-1121 of 1125: (42 + 1125) - 1121 - 1 = 45 for both fields.
    // 1080i 21-560, 584-1123 of 1125: field 1 (21 + 1125) - 1123 - 1 = 22, field 2 584 - 560 - 1 = 23.
    // 576i 23-310, 336-623 of 625: field 1 24, field 2 25.
    // 486i 20-263, 283-525 of 525: field 1 (20 + 525) - 525 = 20, one more than the arithmetic of the
    // others gives; field 2 283 - 263 - 1 = 19; lower field first.
    const struct
    {
        VLK4VideoFormat format;
        uint32_t transport;
        uint32_t dominance;
        uint32_t field1;
        uint32_t field2;
    } cases[] = {
        {VLK4_VideoFormat_1920x1080p_3000, 0, 0, 45, 45},
        {VLK4_VideoFormat_1920x1080i_2997, 1, 0, 22, 23},
        {VLK4_VideoFormat_720x576i_2500, 1, 0, 24, 25},
        {VLK4_VideoFormat_720x486i_2997, 1, 1, 20, 19},
    };
    for (const auto& c : cases)
    {
        // Each case starts with the cursor on and thick and the video fields zero, so nothing
        // carries over from the case before and the last check can see whether both settings
        // survive.
        SetWord(0, 0x3001);
        VLK4VideoConfiguration configuration(c.format);
        EXPECT_EQ(2, mBlock->SetVideoConfiguration(&configuration)) << c.format;
        const uint32_t word = Word(0);
        // Bit 4 is set for interlaced scan and bit 8 for lower field first. For 1080i the fields
        // add up to 0x17163011: 23 lines, 22 lines, the mode 0x3000, interlaced 0x10 and the
        // enable.
        EXPECT_EQ(c.transport, (word >> 4) & 1) << c.format;
        EXPECT_EQ(c.dominance, (word >> 8) & 1) << c.format;
        EXPECT_EQ(c.field1, (word >> 16) & 0x3F) << c.format;
        EXPECT_EQ(c.field2, (word >> 24) & 0x3F) << c.format;
        EXPECT_EQ(0x3001u, word & 0x3001) << c.format;
    }
}

} // namespace
