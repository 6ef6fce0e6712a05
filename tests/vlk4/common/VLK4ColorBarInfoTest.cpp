/*
 * Compares the colour bar tables and the fixed black and white levels with literal 10-bit values.
 * One helper walks every table through a function pointer, which works because the bar getters
 * share one signature: an index in, three components out. It also reads past the eighth bar, where
 * black has to come back. The fixed levels take no index and are checked in a table of their own.
 */
#include "vlk4/common/VLK4ColorBarInfo.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace
{

using Bars = std::array<std::array<uint32_t, 3>, 8>;
using Getter = void (*)(uint32_t, uint32_t&, uint32_t&, uint32_t&);

// The bar colours as the device documentation lists them: white, yellow, cyan, green, magenta, red, blue,
// black; G B R for the RGB tables, Y Cb Cr for the YUV ones.
const Bars cRGBBarsFull100 = {{
    {1023, 1023, 1023},
    {1023, 0, 1023},
    {1023, 1023, 0},
    {1023, 0, 0},
    {0, 1023, 1023},
    {0, 0, 1023},
    {0, 1023, 0},
    {0, 0, 0},
}};
// 75 percent of 1023 is 767.25, stored as 767; black stays 0.
const Bars cRGBBarsFull75 = {{
    {767, 767, 767},
    {767, 0, 767},
    {767, 767, 0},
    {767, 0, 0},
    {0, 767, 767},
    {0, 0, 767},
    {0, 767, 0},
    {0, 0, 0},
}};
// In this range black is 64 and full level 940, so a component that is off reads 64 and not 0.
const Bars cRGBBarsSMPTE100 = {{
    {940, 940, 940},
    {940, 64, 940},
    {940, 940, 64},
    {940, 64, 64},
    {64, 940, 940},
    {64, 64, 940},
    {64, 940, 64},
    {64, 64, 64},
}};
const Bars cRGBBarsSMPTE75 = {{
    {720, 720, 720},
    {720, 64, 720},
    {720, 720, 64},
    {720, 64, 64},
    {64, 720, 720},
    {64, 64, 720},
    {64, 720, 64},
    {64, 64, 64},
}};
const Bars cYUVBarsHD100 = {{
    {940, 512, 512},
    {877, 64, 553},
    {754, 615, 64},
    {690, 167, 105},
    {314, 857, 919},
    {250, 409, 960},
    {127, 960, 472},
    {64, 512, 512},
}};
// The chroma values shrink towards their neutral 512: yellow's Cb of 64 becomes 512 - 448 x 0.75 =
// 176.
const Bars cYUVBarsHD75 = {{
    {720, 512, 512},
    {674, 176, 543},
    {581, 589, 176},
    {534, 253, 207},
    {251, 771, 817},
    {204, 435, 848},
    {111, 848, 481},
    {64, 512, 512},
}};
// White and black match the HD table, but the coloured bars differ because the luma weights do:
// green has a luma of 578 here and 690 there.
const Bars cYUVBarsSD100 = {{
    {940, 512, 512},
    {840, 64, 585},
    {678, 663, 64},
    {578, 215, 137},
    {426, 809, 887},
    {326, 361, 960},
    {164, 960, 439},
    {64, 512, 512},
}};
const Bars cYUVBarsSD75 = {{
    {720, 512, 512},
    {646, 176, 567},
    {525, 625, 176},
    {450, 289, 231},
    {335, 735, 793},
    {260, 399, 848},
    {139, 848, 457},
    {64, 512, 512},
}};

// Runs to 12 so that the indices 8 to 11 test the fallback to black. The messages name only the
// bar; the table is known from the three values.
void ExpectTable(Getter getter, const Bars& bars)
{
    for (uint32_t bar = 0; bar < 12; ++bar)
    {
        // 0xDEAD is in no table, so a component the getter fails to write is noticed.
        uint32_t a = 0xDEAD;
        uint32_t b = 0xDEAD;
        uint32_t c = 0xDEAD;
        getter(bar, a, b, c);
        // An index past the last bar gives black.
        const std::array<uint32_t, 3>& expected = bars[bar < 8 ? bar : 7];
        EXPECT_EQ(a, expected[0]) << bar;
        EXPECT_EQ(b, expected[1]) << bar;
        EXPECT_EQ(c, expected[2]) << bar;
    }
}

} // namespace

TEST(VLK4ColorBarInfoTest, EveryTableEveryBar)
{
    EXPECT_EQ(VLK4ColorBarInfo::GetNumBars(), 8u);
    ExpectTable(&VLK4ColorBarInfo::GetRGBBarsFull100, cRGBBarsFull100);
    ExpectTable(&VLK4ColorBarInfo::GetRGBBarsFull75, cRGBBarsFull75);
    ExpectTable(&VLK4ColorBarInfo::GetRGBBarsSMPTE100, cRGBBarsSMPTE100);
    ExpectTable(&VLK4ColorBarInfo::GetRGBBarsSMPTE75, cRGBBarsSMPTE75);
    ExpectTable(&VLK4ColorBarInfo::GetYUVBarsHD100, cYUVBarsHD100);
    ExpectTable(&VLK4ColorBarInfo::GetYUVBarsHD75, cYUVBarsHD75);
    ExpectTable(&VLK4ColorBarInfo::GetYUVBarsSD100, cYUVBarsSD100);
    ExpectTable(&VLK4ColorBarInfo::GetYUVBarsSD75, cYUVBarsSD75);
}

TEST(VLK4ColorBarInfoTest, NamedBars)
{
    uint32_t a = 0;
    uint32_t b = 0;
    uint32_t c = 0;
    VLK4ColorBarInfo::GetRGBBarsFull100(1, a, b, c);
    // The extra parentheses keep the preprocessor from taking the commas inside the braces as
    // separators of macro arguments.
    EXPECT_EQ((std::array<uint32_t, 3>{a, b, c}), (std::array<uint32_t, 3>{1023, 0, 1023}));
    // Index 9 is past the last bar and has to give black, written out here without the helper's
    // own clamping.
    VLK4ColorBarInfo::GetYUVBarsHD100(9, a, b, c);
    EXPECT_EQ((std::array<uint32_t, 3>{a, b, c}), (std::array<uint32_t, 3>{64, 512, 512}));
}

TEST(VLK4ColorBarInfoTest, FixedLevels)
{
    struct Level
    {
        void (*get)(uint32_t&, uint32_t&, uint32_t&);
        std::array<uint32_t, 3> expected;
    };
    // Each level repeats the white or black bar of the matching table. YUV needs no separate HD
    // and SD entries, since both agree on white and black.
    const Level levels[] = {
        {&VLK4ColorBarInfo::GetRGBBlackFull, {0, 0, 0}},
        {&VLK4ColorBarInfo::GetRGBWhiteFull100, {1023, 1023, 1023}},
        {&VLK4ColorBarInfo::GetRGBWhiteFull75, {767, 767, 767}},
        {&VLK4ColorBarInfo::GetRGBBlackSMPTE, {64, 64, 64}},
        {&VLK4ColorBarInfo::GetRGBWhiteSMPTE100, {940, 940, 940}},
        {&VLK4ColorBarInfo::GetRGBWhiteSMPTE75, {720, 720, 720}},
        {&VLK4ColorBarInfo::GetYUVBlack, {64, 512, 512}},
        {&VLK4ColorBarInfo::GetYUVWhite100, {940, 512, 512}},
        {&VLK4ColorBarInfo::GetYUVWhite75, {720, 512, 512}},
    };
    for (const Level& level : levels)
    {
        // No expected component is 1, so an output left unwritten fails the comparison.
        uint32_t a = 1;
        uint32_t b = 1;
        uint32_t c = 1;
        level.get(a, b, c);
        EXPECT_EQ((std::array<uint32_t, 3>{a, b, c}), level.expected);
    }
}
