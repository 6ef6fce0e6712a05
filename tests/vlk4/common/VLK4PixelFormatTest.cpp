/*
 * Pins every pixel format name to its number by listing the names in numeric order and comparing
 * each one with its index in the list.
 */
#include "vlk4/common/VLK4PixelFormat.h"

#include <gtest/gtest.h>

#include <cstdint>

// The pixel format numbers are written into block registers and configuration words: each name must
// keep its number.
TEST(VLK4PixelFormatTest, NamesKeepTheirNumbers)
{
    // A name's place in this list is its expected number, so YCbCr8 in third place must equal 2. A
    // new format belongs at the end, together with a higher count; inserting one in the middle
    // would move each later name.
    const VLK4PixelFormat inOrder[] = {
        VLK4_PixelFormat_Unknown,
        VLK4_PixelFormat_YCbCr10,
        VLK4_PixelFormat_YCbCr8,
        VLK4_PixelFormat_ARGB8,
        VLK4_PixelFormat_RGBA8,
        VLK4_PixelFormat_RGB10,
        VLK4_PixelFormat_YUY28,
        VLK4_PixelFormat_ABGR8,
        VLK4_PixelFormat_RGB_DPX,
        VLK4_PixelFormat_YCbCr_DPX,
        VLK4_PixelFormat_DVCPRO,
        VLK4_PixelFormat_QREZ,
        VLK4_PixelFormat_HDV,
        VLK4_PixelFormat_RGB8_PACK,
        VLK4_PixelFormat_BGR8_PACK,
        VLK4_PixelFormat_YCbCrA10,
        VLK4_PixelFormat_RGB_DPX_LE,
        VLK4_PixelFormat_RGB12,
        VLK4_PixelFormat_PRORES,
        VLK4_PixelFormat_PRORES_DVCPRO,
        VLK4_PixelFormat_PRORES_HDV,
        VLK4_PixelFormat_RGB10_PACK,
        VLK4_PixelFormat_YCbCr12_444,
        VLK4_PixelFormat_YCbCr12_422,
        VLK4_PixelFormat_RGB16,
        VLK4_PixelFormat_YCbCr10_4K_LQ,
        VLK4_PixelFormat_YCbCr_DPX_4K_LQ,
        VLK4_PixelFormat_Bayer10_DPX_LJ,
        VLK4_PixelFormat_Bayer12_DPX_LJ,
        VLK4_PixelFormat_Bayer10_HS,
        VLK4_PixelFormat_Bayer12_HS,
        VLK4_PixelFormat_Bayer12_PACK_HS,
        VLK4_PixelFormat_YCbCr10_422_LJ,
        VLK4_PixelFormat_YCbCr12_422_BE,
        VLK4_PixelFormat_Bayer12_PACK_BE,
    };
    // This has to stop the test on a mismatch, because the loop below indexes the list up to the
    // count and would read past the end of a shorter one.
    ASSERT_EQ(sizeof(inOrder) / sizeof(inOrder[0]), cVLK4PixelFormatCount);
    for (uint32_t value = 0; value < cVLK4PixelFormatCount; ++value)
    {
        EXPECT_EQ(static_cast<uint32_t>(inOrder[value]), value);
    }
}
