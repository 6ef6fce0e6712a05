/*
 * Answers questions about a pixel format from one constant table with a row per format. Column
 * checks the range and reads one cell, and the getters cast what it returns, so an unknown format
 * reads as 0. The conversions pass two of those cells to PixelsToBytes, which rounds up to whole
 * cadences, or to BytesToPixels, which rounds down; both test for a cadence of 0 before they
 * divide.
 */
#include "vlk4/common/VLK4PixelFormatInfo.h"

#include <cstddef>

namespace
{

struct PixelRow
{
    int32_t id;
    int32_t pixelsPerCadenceWidth;
    int32_t bytesPerCadenceWidth;
    int32_t pixelsPerCadencePitch;
    int32_t bytesPerCadencePitch;
    int32_t componentsPerPixel;
    int32_t colorSpace;
    int32_t sampling;
    int32_t bitDepth;
    // Equal to the id up to 25; formats 27 to 30 hold 26 to 29, and 0 marks a format without a
    // counterpart, such as 26.
    int32_t ekvPixelFormat;
};

// One row per format, the row's index as its id. Columns: id, pixels and bytes per width cadence, pixels
// and bytes per pitch cadence, components, colour space, sampling, bit depth, base-services format.
constexpr PixelRow cPixelData[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},       // Unknown
    {1, 6, 16, 48, 128, 2, 2, 1, 2, 1},   // YCbCr10
    {2, 2, 4, 2, 4, 2, 2, 1, 1, 2},       // YCbCr8
    {3, 1, 4, 1, 4, 4, 3, 4, 1, 3},       // ARGB8
    {4, 1, 4, 1, 4, 4, 3, 4, 1, 4},       // RGBA8
    {5, 1, 4, 1, 4, 3, 3, 3, 2, 5},       // RGB10
    {6, 1, 4, 2, 4, 2, 2, 1, 1, 6},       // YUY28
    {7, 1, 4, 1, 4, 4, 3, 4, 1, 7},       // ABGR8
    {8, 1, 4, 1, 4, 3, 3, 3, 2, 8},       // RGB_DPX
    {9, 6, 16, 48, 128, 2, 2, 1, 2, 9},   // YCbCr_DPX
    {10, 2, 4, 2, 4, 2, 2, 1, 1, 10},     // DVCPRO
    {11, 2, 4, 2, 4, 2, 2, 1, 1, 11},     // QREZ
    {12, 2, 4, 2, 4, 2, 2, 1, 1, 12},     // HDV
    {13, 1, 3, 1, 3, 3, 3, 3, 1, 13},     // RGB8_PACK
    {14, 1, 3, 1, 3, 3, 3, 3, 1, 14},     // BGR8_PACK
    {15, 0, 0, 0, 0, 0, 2, 4, 2, 15},     // YCbCrA10
    {16, 1, 4, 1, 4, 3, 3, 3, 2, 16},     // RGB_DPX_LE
    {17, 16, 72, 16, 72, 3, 3, 3, 3, 17}, // RGB12
    {18, 0, 0, 0, 0, 2, 2, 1, 2, 18},     // PRORES
    {19, 0, 0, 0, 0, 2, 2, 1, 1, 19},     // PRORES_DVCPRO
    {20, 0, 0, 0, 0, 2, 2, 1, 1, 20},     // PRORES_HDV
    {21, 12, 15, 12, 15, 3, 3, 3, 2, 21}, // RGB10_PACK
    {22, 16, 72, 16, 72, 3, 2, 3, 3, 22}, // YCbCr12_444
    {23, 4, 12, 4, 12, 2, 2, 1, 3, 23},   // YCbCr12_422
    {24, 2, 12, 2, 12, 3, 3, 3, 3, 24},   // RGB16
    {25, 6, 16, 48, 128, 2, 2, 1, 2, 25}, // YCbCr10_4K_LQ
    {26, 6, 16, 48, 128, 2, 2, 1, 2, 0},  // YCbCr_DPX_4K_LQ
    {27, 3, 4, 3, 4, 1, 3, 5, 2, 26},     // Bayer10_DPX_LJ
    {28, 2, 4, 2, 4, 1, 3, 5, 3, 27},     // Bayer12_DPX_LJ
    {29, 6, 8, 6, 8, 1, 3, 5, 2, 28},     // Bayer10_HS
    {30, 2, 4, 2, 4, 1, 3, 5, 3, 29},     // Bayer12_HS
    {31, 16, 24, 16, 24, 1, 3, 5, 3, 0},  // Bayer12_PACK_HS
    {32, 6, 16, 6, 16, 2, 2, 1, 2, 0},    // YCbCr10_422_LJ
    {33, 4, 12, 4, 12, 2, 2, 1, 3, 0},    // YCbCr12_422_BE
    {34, 16, 24, 16, 24, 1, 3, 5, 3, 0},  // Bayer12_PACK_BE
};

// The array takes its length from its rows, so a format counted in the enumeration but left out
// here stops the build.
static_assert(sizeof(cPixelData) / sizeof(cPixelData[0]) == cVLK4PixelFormatCount);

// Column finds a row by position alone, so two swapped rows would give one format the layout of
// the other; comparing each id with its place rules that out.
constexpr bool EveryRowCarriesItsIndex()
{
    for (size_t i = 0; i < cVLK4PixelFormatCount; ++i)
    {
        if (cPixelData[i].id != static_cast<int32_t>(i))
        {
            return false;
        }
    }
    return true;
}
// The table is constant: its rows are checked once, here, rather than on every lookup.
static_assert(EveryRowCarriesItsIndex());

// Takes the column as a pointer to member, so one range check serves every getter.
uint32_t Column(VLK4PixelFormat format, int32_t PixelRow::*column)
{
    if (format < 1 || format >= cVLK4PixelFormatCount)
    {
        return 0;
    }
    return static_cast<uint32_t>(cPixelData[format].*column);
}

// Divides first and adds one cadence for a remainder, since adding pixelsPerCadence - 1 up front
// could overflow on a huge count. For YCbCr10, 1280 pixels at 6 to 16 bytes make 213 cadences with
// 2 pixels over, so 214 * 16 = 3424 bytes.
uint32_t PixelsToBytes(uint32_t pixels, uint32_t pixelsPerCadence, uint32_t bytesPerCadence)
{
    if (pixelsPerCadence == 0)
    {
        return 0;
    }
    return (pixels / pixelsPerCadence + (pixels % pixelsPerCadence != 0 ? 1 : 0)) * bytesPerCadence;
}

// Drops an incomplete cadence at the end, so it does not exactly undo PixelsToBytes: 3456 pitch
// bytes of YCbCr10, enough for 1280 pixels, read back as 27 * 48 = 1296.
uint32_t BytesToPixels(uint32_t bytes, uint32_t pixelsPerCadence, uint32_t bytesPerCadence)
{
    if (bytesPerCadence == 0)
    {
        return 0;
    }
    return bytes / bytesPerCadence * pixelsPerCadence;
}

} // namespace

uint32_t VLK4PixelFormatInfo::GetPixelsPerCadenceWidth(VLK4PixelFormat format)
{
    return Column(format, &PixelRow::pixelsPerCadenceWidth);
}

uint32_t VLK4PixelFormatInfo::GetBytesPerCadenceWidth(VLK4PixelFormat format)
{
    return Column(format, &PixelRow::bytesPerCadenceWidth);
}

uint32_t VLK4PixelFormatInfo::GetPixelsPerCadencePitch(VLK4PixelFormat format)
{
    return Column(format, &PixelRow::pixelsPerCadencePitch);
}

uint32_t VLK4PixelFormatInfo::GetBytesPerCadencePitch(VLK4PixelFormat format)
{
    return Column(format, &PixelRow::bytesPerCadencePitch);
}

uint32_t VLK4PixelFormatInfo::GetComponentsPerPixel(VLK4PixelFormat format)
{
    return Column(format, &PixelRow::componentsPerPixel);
}

VLK4VideoColorSpace VLK4PixelFormatInfo::GetVideoColorSpace(VLK4PixelFormat format, bool sd)
{
    const uint32_t space = Column(format, &PixelRow::colorSpace);
    // Only the YUV709 answer depends on sd; any other colour space passes through as the table has
    // it.
    if (sd && space == VLK4_VideoColorSpace_YUV709)
    {
        return VLK4_VideoColorSpace_YUV601;
    }
    return static_cast<VLK4VideoColorSpace>(space);
}

VLK4VideoSampling VLK4PixelFormatInfo::GetVideoSampling(VLK4PixelFormat format)
{
    return static_cast<VLK4VideoSampling>(Column(format, &PixelRow::sampling));
}

VLK4VideoBitDepth VLK4PixelFormatInfo::GetVideoBitDepth(VLK4PixelFormat format)
{
    return static_cast<VLK4VideoBitDepth>(Column(format, &PixelRow::bitDepth));
}

uint32_t VLK4PixelFormatInfo::ConvertPixelsToBytesWidth(VLK4PixelFormat format, uint32_t pixels)
{
    return PixelsToBytes(pixels, GetPixelsPerCadenceWidth(format), GetBytesPerCadenceWidth(format));
}

uint32_t VLK4PixelFormatInfo::ConvertBytesToPixelsWidth(VLK4PixelFormat format, uint32_t bytes)
{
    return BytesToPixels(bytes, GetPixelsPerCadenceWidth(format), GetBytesPerCadenceWidth(format));
}

// The pitch can exceed the width: 1280 YCbCr10 pixels need 27 pitch cadences of 128 bytes, 3456
// bytes against 3424 for the width, so stepping from line to line takes this value.
uint32_t VLK4PixelFormatInfo::ConvertPixelsToBytesPitch(VLK4PixelFormat format, uint32_t pixels)
{
    return PixelsToBytes(pixels, GetPixelsPerCadencePitch(format), GetBytesPerCadencePitch(format));
}

uint32_t VLK4PixelFormatInfo::ConvertBytesToPixelsPitch(VLK4PixelFormat format, uint32_t bytes)
{
    return BytesToPixels(bytes, GetPixelsPerCadencePitch(format), GetBytesPerCadencePitch(format));
}

EKV_PixelFormat VLK4PixelFormatInfo::GetEKVPixelFormat(VLK4PixelFormat format)
{
    // The rows above 30 hold 0 as well, so a counterpart entered there has no effect until this
    // limit moves.
    if (format > 30)
    {
        return EKV_PixelFormat_Unknown;
    }
    return static_cast<EKV_PixelFormat>(Column(format, &PixelRow::ekvPixelFormat));
}
