/*
 * Checks how a video format and two crop rectangles become register values for four scaler
 * elements and 17 virtual words. The format fixes the raster and resets the rectangles to the
 * active picture. Setting a rectangle afterwards only stores it, and Compute then carries both
 * into the elements and the words. Elements 0 and 1 work vertically and hold equal values, while
 * elements 2 and 3 do the same horizontally. The helpers flatten an element or the word list into
 * a vector so that a whole state compares at once.
 */
#include "vlk4/common/VLK4Scaler4KConfiguration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// 1080p30 on the 148.5 MHz internal clock: 4400 samples a line, 1920 active; 1125 lines, 1080 active.
constexpr VLK4VideoFormat kFormat = VLK4_VideoFormat_1920x1080p_3000;

// Values come out in pair order, not by register number. The register ranges have gaps, so index
// 10 is register 16 here, whereas GetValue takes the register number itself.
std::vector<uint32_t> Values(const ScalerElementDvr& element)
{
    std::vector<uint32_t> values;
    for (unsigned i = 0; i < ScalerElementDvr::cPairCount; i++)
    {
        values.push_back(element.GetPairs()[i].value);
    }
    return values;
}

// Takes the data alone; the offsets, which run from 0 to 16, are checked separately.
std::vector<uint32_t> Data(const VLK4Scaler4KConfiguration& configuration)
{
    std::vector<uint32_t> data;
    for (unsigned i = 0; i < VLK4Scaler4KConfiguration::cVirtualCount; i++)
    {
        data.push_back(configuration.GetVirtualRegs()[i].data);
    }
    return data;
}

TEST(VLK4Scaler4KConfigurationTest, AFormatGivesItsActivePictureAndTheElementsItsRaster)
{
    const VLK4Scaler4KConfiguration configuration(kFormat);
    const VLK4ScalerCrop picture = {0, 1920, 0, 1080};
    EXPECT_EQ(picture, configuration.GetInputRect());
    EXPECT_EQ(picture, configuration.GetOutputRect());
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration.GetRaster().GetVideoFormat(format);
    EXPECT_EQ(kFormat, format);

    // Pairs: WIM1 0-4, WIM2 8-12, RSM 16-19 and 24-27, scaler 32-36.
    const std::vector<uint32_t> vertical = {0,    8191,       0,        8191, 0, 0,    8191, 0,
                                            8191, 1080 << 12, 0,        2159, 0, 1919, 128,  2160,
                                            5,    1920,       0x100000, 0,    0, 0,    0};
    // The raster figures count two per sample across the line: 4960 is 2 * (4400 - 1920) and 3840
    // is 2 * 1920. Lines count once: 45 is 1125 - 1080. The 0x100000 in register 32 is a ratio of
    // 1.0 with 20 fractional bits.
    const std::vector<uint32_t> horizontal = {0,    8191,       0,        8191, 0, 0,    8191, 0,
                                              8191, 1920 << 12, 0,        3839, 0, 1079, 4960, 3840,
                                              45,   1080,       0x100000, 0,    0, 0,    0};
    EXPECT_EQ(vertical, Values(configuration.GetElement(0)));
    EXPECT_EQ(vertical, Values(configuration.GetElement(1)));
    EXPECT_EQ(horizontal, Values(configuration.GetElement(2)));
    EXPECT_EQ(horizontal, Values(configuration.GetElement(3)));
    for (unsigned e = 0; e < 4; e++)
    {
        EXPECT_EQ(0u, configuration.GetElement(e).GetBase());
    }
    for (unsigned i = 0; i < 17; i++)
    {
        EXPECT_EQ(i, configuration.GetVirtualRegs()[i].offset);
    }
    EXPECT_EQ(std::vector<uint32_t>(17, 0), Data(configuration));
}

TEST(VLK4Scaler4KConfigurationTest, RectanglesReachTheElementsAndWordsOnlyOnCompute)
{
    VLK4Scaler4KConfiguration configuration(kFormat);
    const std::vector<uint32_t> before = Values(configuration.GetElement(2));
    EXPECT_EQ(2, configuration.SetInputRect({0.1, 1919.5, 10.25, 1070.75}));
    EXPECT_EQ(2, configuration.SetOutputRect({100, 1000, 50, 600}));
    // The setters must leave elements and words untouched, so a caller can change both rectangles
    // before one Compute applies them together.
    EXPECT_EQ(before, Values(configuration.GetElement(2)));
    EXPECT_EQ(std::vector<uint32_t>(17, 0), Data(configuration));

    EXPECT_EQ(2, configuration.Compute());
    // Left, right, top, bottom of the input, then of the output, each low half first; then their sum.
    const std::vector<uint32_t> words = {0x9999999a, 0x3fb99999, 0x0, 0x409dfe00, 0x0,       0x40248000,
                                         0x0,        0x4090bb00, 0x0, 0x40590000, 0x0,       0x408f4000,
                                         0x0,        0x40490000, 0x0, 0x4082c000, 0x9c5a6c33};
    EXPECT_EQ(words, Data(configuration));
    uint32_t sum = 0;
    for (unsigned i = 0; i < 16; i++)
    {
        // The last word is a 32-bit sum of the first sixteen, and the addition wraps on overflow.
        sum += words[i];
    }
    EXPECT_EQ(sum, words[16]);

    // Vertical: 10.25..1070.75 onto 50..600; horizontal: 0.1..1919.5 onto 100..1000.
    for (unsigned e : {0u, 1u})
    {
        const ScalerElementDvr& element = configuration.GetElement(e);
        // The ratio is (1060.5 + 1) / (550 + 1) = 1.926497, times 2^20 and cut to 2020078. The
        // input start keeps five fractional bits, 10.25 * 32 = 328, while the input end is cut to
        // whole lines.
        EXPECT_EQ(2020078u, element.GetValue(32));
        EXPECT_EQ(328u, element.GetValue(33));
        EXPECT_EQ(1070u, element.GetValue(34));
        EXPECT_EQ(50u, element.GetValue(35));
        EXPECT_EQ(600u, element.GetValue(36));
    }
    for (unsigned e : {2u, 3u})
    {
        const ScalerElementDvr& element = configuration.GetElement(e);
        // Same arithmetic across the line: (1919.4 + 1) / (900 + 1) in 20 fractional bits is cut
        // to 2234944, and 0.1 * 32 = 3.2 is cut to 3.
        EXPECT_EQ(2234944u, element.GetValue(32));
        EXPECT_EQ(3u, element.GetValue(33));
        EXPECT_EQ(1919u, element.GetValue(34));
        EXPECT_EQ(100u, element.GetValue(35));
        EXPECT_EQ(1000u, element.GetValue(36));
    }

    configuration.SetInputRect({0, 0, 0, 0});
    configuration.SetOutputRect({0, 0, 0, 0});
    configuration.Compute();
    // A double of 0.0 has only zero bits, so sixteen zero words also give a zero sum.
    EXPECT_EQ(std::vector<uint32_t>(17, 0), Data(configuration));
}

TEST(VLK4Scaler4KConfigurationTest, RasterOutputsChangeOnlyTheHorizontalElements)
{
    VLK4Scaler4KConfiguration configuration(kFormat);
    const std::vector<uint32_t> vertical = Values(configuration.GetElement(0));
    EXPECT_EQ(2, configuration.ModifyImageRasterOutputs(VLK4_VideoFormat_1280x720p_5000));
    EXPECT_EQ(vertical, Values(configuration.GetElement(0)));
    EXPECT_EQ(vertical, Values(configuration.GetElement(1)));
    for (unsigned e : {2u, 3u})
    {
        // At 3960 samples a line, the blanking is 2 * (3960 - 1280) = 5360 and the active part is
        // 2 * 1280 = 2560; 750 - 720 leaves 30 lines.
        EXPECT_EQ(5360u, configuration.GetElement(e).GetValue(24));
        EXPECT_EQ(2560u, configuration.GetElement(e).GetValue(25));
        EXPECT_EQ(30u, configuration.GetElement(e).GetValue(26));
        EXPECT_EQ(720u, configuration.GetElement(e).GetValue(27));
    }
    // A new raster resets both rectangles.
    configuration.SetInputRect({5, 6, 7, 8});
    EXPECT_EQ(2, configuration.SetImageRaster(VLK4_VideoFormat_1280x720p_5000));
    const VLK4ScalerCrop picture = {0, 1280, 0, 720};
    EXPECT_EQ(picture, configuration.GetInputRect());
}

TEST(VLK4ScalerCropTest, ComparisonAndText)
{
    const VLK4ScalerCrop a = {1.5, 1920, 0, 1e-7};
    VLK4ScalerCrop b;
    b = a;
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_EQ("l=1.5 r=1920 t=0 b=1e-07", a.dump());
    EXPECT_EQ("l=0.333333 r=1.23457e+06 t=-2 b=100", (VLK4ScalerCrop{1.0 / 3, 1234567, -2, 100}).dump());
    // NaN is unequal even to its own copy, so the comparison has to go by value; comparing the
    // bytes would call the copy equal.
    b.bottom = std::numeric_limits<double>::quiet_NaN();
    const VLK4ScalerCrop c = b;
    EXPECT_FALSE(b == c);
    EXPECT_TRUE(b != c);
}

} // namespace
