/*
 * Checks EKVPixelFormat against a written-out table and then its static helpers for scaled video
 * rasters. The first tests wrap a numeric format value and compare its code, scale type, RGB flag
 * and display name with the matching row, including values beyond the table. The later ones look
 * formats up by index and convert between full and reduced widths, pixel aspects and scale types.
 * Outputs are often preset to a value the call would not produce, so that a failed call which
 * writes them can be told from one that leaves them alone.
 */
#include "ekvstuff/common/EKVPixelFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace
{

// One expected table row. In the table below, value equals the row's position, and several formats
// share a code and differ only in scale type: 2, 10, 11 and 12 have the same fourCC with scale
// types 0, 3, 8 and 6.
struct Row
{
    uint32_t value;
    uint32_t fourCC;
    uint32_t scaleType;
    bool rgb;
    const char* name;
};

// The pixel-format table as the platform's documentation lists it; the last row closes the table.
const Row cRows[] = {
    {0, 0x20202020, 0, false, "Unknown"},
    {1, 0x76323130, 0, false, "10 Bit YCbCr"},
    {2, 0x32767579, 0, false, "8 Bit YCbCr"},
    {3, 0x62677241, 0, true, "8 Bit ARGB"},
    {4, 0x72676261, 0, true, "8 Bit RGBA"},
    {5, 0x31307262, 0, true, "10 Bit RGB"},
    {6, 0x59555932, 0, false, "8 Bit YCbCr Alternate"},
    {7, 0x61726742, 0, true, "8 Bit RGBA OpenGL"},
    {8, 0x5231306b, 0, true, "10 Bit RGB DPX"},
    {9, 0x64707832, 0, false, "10 Bit YCbCr DPX"},
    {10, 0x32767579, 3, false, "DVC Pro"},
    {11, 0x32767579, 8, false, "QRez"},
    {12, 0x32767579, 6, false, "HDV"},
    {13, 0x72676220, 0, true, "8 Bit RGB"},
    {14, 0x62677220, 0, true, "8 Bit BGR"},
    {15, 0x20202020, 0, false, "10 Bit YCbCrA"},
    {16, 0x7231306b, 0, true, "10 Bit RGB DPX LE"},
    {17, 0x20202020, 0, true, "RGB12"},
    {18, 0x6163706e, 0, false, "ProRes"},
    {19, 0x6163706e, 3, false, "ProRes DVC Pro"},
    {20, 0x6163706e, 6, false, "ProRes HDV"},
    {21, 0x20202020, 0, true, "RGB10Pack"},
    {22, 0x20202020, 0, false, "12 Bit YCbCr444"},
    {23, 0x20202020, 0, false, "12 Bit YCbCr422"},
    {24, 0x62343872, 0, true, "16 Bit RGB"},
    {25, 0x20202020, 0, false, "10 Bit YCbCr 4K RQ"},
    {26, 0x20202020, 0, true, "Bayer 10 Bit DPX LJ"},
    {27, 0x20202020, 0, true, "Bayer 12 Bit DPX LJ"},
    {28, 0x20202020, 0, true, "Bayer 10 Bit"},
    {29, 0x20202020, 0, true, "Bayer 12 Bit"},
    {30, 0x0, 0, false, ""},
};

// The code of four characters, the first in the most significant byte.
uint32_t Code(const char (&text)[5])
{
    // Going through uint8_t stops a negative char from spreading its sign into the higher bytes,
    // and widening before the shift keeps the top byte out of a signed int. "v210" gives 0x76,
    // 0x32, 0x31, 0x30, so 0x76323130.
    return static_cast<uint32_t>(static_cast<uint8_t>(text[0])) << 24 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[1])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(text[2])) << 8 | static_cast<uint8_t>(text[3]);
}

// Lets the tests pass raw numbers, including ones with no enumerator such as 31 or 1000.
EKV_PixelFormat F(uint32_t value)
{
    return static_cast<EKV_PixelFormat>(value);
}

} // namespace

TEST(EKVPixelFormatTest, EveryRowOfTheTable)
{
    // Thirty formats, 0 to 29, plus the closing row. A format added to the table must also be
    // added here and to the count checked in FormatsByIndex.
    ASSERT_EQ(sizeof(cRows) / sizeof(cRows[0]), 31u);
    for (const Row& row : cRows)
    {
        SCOPED_TRACE(row.value);
        const EKVPixelFormat format(F(row.value));
        EXPECT_EQ(format.Query(), row.value);
        EXPECT_EQ(format.QueryFourCC(), row.fourCC);
        EXPECT_EQ(format.QueryScaleType(), row.scaleType);
        EXPECT_EQ(format.QueryRgb(), row.rgb);
        // Has to stop the test on failure, since building a std::string from a null pointer is
        // undefined.
        ASSERT_NE(format.QueryDisplayName(), nullptr);
        EXPECT_EQ(std::string(format.QueryDisplayName()), row.name);
    }
    EXPECT_EQ(Code("v210"), 0x76323130u);
    EXPECT_EQ(EKVPixelFormat(EKV_PixelFormat_YCbCr10).QueryFourCC(), Code("v210"));
    EXPECT_EQ(EKVPixelFormat(EKV_PixelFormat_YCbCr8).QueryFourCC(), Code("2vuy"));
    EXPECT_EQ(EKVPixelFormat(EKV_PixelFormat_YUY28).QueryFourCC(), Code("YUY2"));
    EXPECT_EQ(EKVPixelFormat(EKV_PixelFormat_RGB_DPX).QueryFourCC(), Code("R10k"));
    EXPECT_EQ(EKVPixelFormat(EKV_PixelFormat_RGB16).QueryFourCC(), Code("b48r"));
    EXPECT_EQ(EKVPixelFormat(EKV_PixelFormat_PRORES_HDV).QueryFourCC(), Code("acpn"));
}

TEST(EKVPixelFormatTest, ValuesPastTheTableAnswerAsTheEmptyRow)
{
    // 30 is the closing row itself and the others lie beyond it. Query still returns the number
    // that was set, while the lookups answer with zeros and an empty, non-null name.
    for (uint32_t value : {30u, 31u, 1000u, 0xFFFFFFFFu})
    {
        SCOPED_TRACE(value);
        EKVPixelFormat format;
        format.Set(F(value));
        EXPECT_EQ(format.Query(), value);
        EXPECT_EQ(format.QueryFourCC(), 0u);
        EXPECT_EQ(format.QueryScaleType(), 0u);
        EXPECT_FALSE(format.QueryRgb());
        ASSERT_NE(format.QueryDisplayName(), nullptr);
        EXPECT_STREQ(format.QueryDisplayName(), "");
    }
    EXPECT_EQ(EKVPixelFormat().Query(), EKV_PixelFormat_Unknown);
}

TEST(EKVPixelFormatTest, FormatsByIndex)
{
    EXPECT_EQ(EKVPixelFormat::QueryNumberPossibleFormats(), 30);
    struct Case
    {
        int index;
        uint32_t format;
        const char* name;
    };
    // Index i reads row i + 1, so index 0 gives format 1 and index 28 gives format 29. Unknown
    // therefore comes last instead of first: index 29 reaches the closing row, which yields format
    // 0.
    const Case cases[] = {
        {0, 1, "10 Bit YCbCr"},
        {25, 26, "Bayer 10 Bit DPX LJ"},
        {26, 27, "Bayer 12 Bit DPX LJ"},
        {28, 29, "Bayer 12 Bit"},
        {29, 0, "Unknown"}, // row 30 holds format 0
    };
    for (const Case& c : cases)
    {
        EKVPixelFormat out(EKV_PixelFormat_RGB16);
        EXPECT_TRUE(EKVPixelFormat::QueryFormatAtIndex(c.index, out)) << c.index;
        EXPECT_EQ(out.Query(), c.format) << c.index;
        EXPECT_STREQ(out.QueryDisplayName(), c.name) << c.index;
    }
    // Valid indexes run from 0 to 29. Outside them the call returns false and the caller's format
    // keeps its preset value.
    for (int index : {30, -1, 1000})
    {
        EKVPixelFormat out(EKV_PixelFormat_RGB16);
        EXPECT_FALSE(EKVPixelFormat::QueryFormatAtIndex(index, out)) << index;
        EXPECT_EQ(out.Query(), EKV_PixelFormat_RGB16) << index;
    }
}

TEST(EKVPixelFormatTest, ScalableRasters)
{
    struct Case
    {
        uint32_t width;
        uint32_t fullWidth;
        uint32_t aspectH;
        uint32_t aspectV;
        bool scalable;
        uint32_t format;
        uint32_t scaled;
    };
    // In the scalable cases the width times the aspect gives the full width: 1280 * 3 / 2 = 1920,
    // 1440 * 4 / 3 = 1920 and 960 * 4 / 3 = 1280. 1280 at 4:3 gives 1706, so it fails. 1000 to
    // 1500 at 3:2 agrees arithmetically but is still refused, so the widths must also be a
    // supported pair. A vertical aspect of 0 must be refused rather than divided by.
    const Case cases[] = {
        {1280, 1920, 3, 2, true, 2, 10}, {1440, 1920, 4, 3, true, 2, 12}, {960, 1280, 4, 3, true, 2, 12},
        {1280, 1920, 4, 3, false, 0, 0}, {1920, 1920, 2, 1, false, 0, 0}, {1280, 1920, 3, 0, false, 0, 0},
        {1000, 1500, 3, 2, false, 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.width);
        EKV_PixelFormat format = EKV_PixelFormat_RGB16;
        EKV_PixelFormat scaled = EKV_PixelFormat_RGB16;
        EXPECT_EQ(
            EKVPixelFormat::QueryIsScalable(c.width, c.fullWidth, c.aspectH, c.aspectV, &format, &scaled),
            c.scalable);
        // A refused raster sets both outputs to 0, overwriting the preset RGB16; the square-pixel
        // case below leaves them as they were.
        EXPECT_EQ(format, c.format);
        EXPECT_EQ(scaled, c.scaled);
    }
    // Square pixels: false at once, outputs untouched; absent outputs are allowed.
    EKV_PixelFormat format = EKV_PixelFormat_RGB16;
    EXPECT_FALSE(EKVPixelFormat::QueryIsScalable(1280, 1280, 1, 1, &format, nullptr));
    EXPECT_EQ(format, EKV_PixelFormat_RGB16);
    EXPECT_TRUE(EKVPixelFormat::QueryIsScalable(1280, 1920, 3, 2, nullptr, nullptr));
}

TEST(EKVPixelFormatTest, WidthsAspectsAndScaleTypes)
{
    int out = 0;
    // The conversion works in both directions: either width of the pair gives the other one.
    EXPECT_TRUE(EKVPixelFormat::ConvertWidth(EKV_ScaleType_1920_1280, 1920, out));
    EXPECT_EQ(out, 1280);
    EXPECT_TRUE(EKVPixelFormat::ConvertWidth(EKV_ScaleType_1920_1280, 1280, out));
    EXPECT_EQ(out, 1920);
    EXPECT_TRUE(EKVPixelFormat::ConvertWidth(EKV_ScaleType_1280_960, 960, out));
    EXPECT_EQ(out, 1280);
    EXPECT_TRUE(EKVPixelFormat::ConvertWidth(EKV_ScaleType_1920_1440, 1440, out));
    EXPECT_EQ(out, 1920);
    // 1280 belongs to neither side of this pair, so the result is false and the input width is
    // passed through. Callers can use the output even after a false return.
    EXPECT_FALSE(EKVPixelFormat::ConvertWidth(EKV_ScaleType_1920_1440, 1280, out));
    EXPECT_EQ(out, 1280);
    EXPECT_FALSE(EKVPixelFormat::ConvertWidth(EKV_ScaleType_QRez, 1920, out));
    EXPECT_EQ(out, 1920);

    int h = 0;
    int v = 0;
    // Square pixels turn into the aspect of the scale type, here 3:2. The check folds both numbers
    // into one, so 32 stands for h = 3 and v = 2.
    EXPECT_TRUE(EKVPixelFormat::ConvertAspect(EKV_ScaleType_1920_1280, 1, 1, h, v));
    EXPECT_EQ(h * 10 + v, 32);
    // Equal terms count as square whatever their size, so 5:5 is converted just like 1:1.
    EXPECT_TRUE(EKVPixelFormat::ConvertAspect(EKV_ScaleType_1280_960, 5, 5, h, v));
    EXPECT_EQ(h * 10 + v, 43);
    EXPECT_TRUE(EKVPixelFormat::ConvertAspect(EKV_ScaleType_1920_1440, 1, 1, h, v));
    EXPECT_EQ(h * 10 + v, 43);
    // An aspect that is not square is returned unchanged with false. The factor becomes 100
    // because 16:9 folds to 1609.
    EXPECT_FALSE(EKVPixelFormat::ConvertAspect(EKV_ScaleType_1920_1440, 16, 9, h, v));
    EXPECT_EQ(h * 100 + v, 1609);
    EXPECT_FALSE(EKVPixelFormat::ConvertAspect(EKV_ScaleType_QRez, 1, 1, h, v));
    EXPECT_EQ(h * 10 + v, 11);

    EKV_PixelFormat format = EKV_PixelFormat_RGB16;
    EKVScaleType type = EKV_ScaleType_QRez;
    // The full width comes first and the reduced width second. A match also sets the format to 8
    // Bit YCbCr, whatever it held before.
    EXPECT_TRUE(EKVPixelFormat::QueryScaleType(1920, 1440, format, type));
    EXPECT_EQ(format, EKV_PixelFormat_YCbCr8);
    EXPECT_EQ(type, EKV_ScaleType_1920_1440);
    EXPECT_TRUE(EKVPixelFormat::QueryScaleType(1920, 1280, format, type));
    EXPECT_EQ(type, EKV_ScaleType_1920_1280);
    EXPECT_TRUE(EKVPixelFormat::QueryScaleType(1280, 960, format, type));
    EXPECT_EQ(type, EKV_ScaleType_1280_960);
    // Preset again because the earlier matches overwrote it. The pair 1920 and 960 is unknown, so
    // the format stays RGB16 and the type keeps the value from the previous call.
    format = EKV_PixelFormat_RGB16;
    EXPECT_FALSE(EKVPixelFormat::QueryScaleType(1920, 960, format, type));
    EXPECT_EQ(format, EKV_PixelFormat_RGB16);
    EXPECT_EQ(type, EKV_ScaleType_1280_960);

    // The height settles what 1280 means: at 1080 lines it is a reduced 1920, while at 720 lines
    // it is already the full width.
    EXPECT_EQ(EKVPixelFormat::QueryFullScaleWidth(1280, 1080), 1920);
    EXPECT_EQ(EKVPixelFormat::QueryFullScaleWidth(1440, 1080), 1920);
    EXPECT_EQ(EKVPixelFormat::QueryFullScaleWidth(960, 720), 1280);
    EXPECT_EQ(EKVPixelFormat::QueryFullScaleWidth(1280, 720), 1280);
    // Each reduced raster maps to the format that stores it, in agreement with the ScalableRasters
    // cases. A raster already at full width, such as 1920 by 1080, gives Unknown.
    EXPECT_EQ(EKVPixelFormat::QueryScaledPixelFormat(1280, 1080), EKV_PixelFormat_DVCPRO);
    EXPECT_EQ(EKVPixelFormat::QueryScaledPixelFormat(1440, 1080), EKV_PixelFormat_HDV);
    EXPECT_EQ(EKVPixelFormat::QueryScaledPixelFormat(960, 720), EKV_PixelFormat_HDV);
    EXPECT_EQ(EKVPixelFormat::QueryScaledPixelFormat(1920, 1080), EKV_PixelFormat_Unknown);
}
