/*
 * Answers questions about pixel formats from one constant table, and about reduced-width HD
 * rasters from fixed pairs of widths. The instance queries all go through RowOf, which turns the
 * held value into a row and sends out-of-range values to the empty closing row. The static
 * functions hold no state and work on plain widths, heights and aspects. They share the pairs
 * 1920/1280, 1920/1440 and 1280/960, so a new pair has to be added to each of them.
 */
#include "ekvstuff/common/EKVPixelFormat.h"

#include <cstddef>

namespace
{

struct PixelFormatRow
{
    // Repeats the row's own index, so that a row inserted or dropped in the middle stops the build
    // instead of shifting later formats.
    uint32_t format;
    uint32_t fourCC;
    // A sum of EKVScaleType bits: 3 is 1 + 2 (1920/1280 and 1280/960), 6 is 2 + 4 (1280/960 and
    // 1920/1440).
    uint32_t scaleType;
    bool rgb;
    const char* displayName;
};

// Row i describes format i; the last row closes the table and is empty.
constexpr PixelFormatRow cPixelFormats[] = {
    {0, 0x20202020, 0, false, "Unknown"},
    {1, 0x76323130, 0, false, "10 Bit YCbCr"},          // v210
    {2, 0x32767579, 0, false, "8 Bit YCbCr"},           // 2vuy
    {3, 0x62677241, 0, true, "8 Bit ARGB"},             // bgrA
    {4, 0x72676261, 0, true, "8 Bit RGBA"},             // rgba
    {5, 0x31307262, 0, true, "10 Bit RGB"},             // 10rb
    {6, 0x59555932, 0, false, "8 Bit YCbCr Alternate"}, // YUY2
    {7, 0x61726742, 0, true, "8 Bit RGBA OpenGL"},      // argB
    {8, 0x5231306b, 0, true, "10 Bit RGB DPX"},         // R10k
    {9, 0x64707832, 0, false, "10 Bit YCbCr DPX"},      // dpx2
    {10, 0x32767579, 3, false, "DVC Pro"},              // 2vuy
    {11, 0x32767579, 8, false, "QRez"},                 // 2vuy
    {12, 0x32767579, 6, false, "HDV"},                  // 2vuy
    {13, 0x72676220, 0, true, "8 Bit RGB"},             // "rgb "
    {14, 0x62677220, 0, true, "8 Bit BGR"},             // "bgr "
    {15, 0x20202020, 0, false, "10 Bit YCbCrA"},
    {16, 0x7231306b, 0, true, "10 Bit RGB DPX LE"}, // r10k
    {17, 0x20202020, 0, true, "RGB12"},
    {18, 0x6163706e, 0, false, "ProRes"},         // acpn
    {19, 0x6163706e, 3, false, "ProRes DVC Pro"}, // acpn
    {20, 0x6163706e, 6, false, "ProRes HDV"},     // acpn
    {21, 0x20202020, 0, true, "RGB10Pack"},
    {22, 0x20202020, 0, false, "12 Bit YCbCr444"},
    {23, 0x20202020, 0, false, "12 Bit YCbCr422"},
    {24, 0x62343872, 0, true, "16 Bit RGB"}, // b48r
    {25, 0x20202020, 0, false, "10 Bit YCbCr 4K RQ"},
    {26, 0x20202020, 0, true, "Bayer 10 Bit DPX LJ"},
    {27, 0x20202020, 0, true, "Bayer 12 Bit DPX LJ"},
    {28, 0x20202020, 0, true, "Bayer 10 Bit"},
    {29, 0x20202020, 0, true, "Bayer 12 Bit"},
    {0, 0, 0, false, ""},
};

constexpr size_t cRowCount = sizeof(cPixelFormats) / sizeof(cPixelFormats[0]);
static_assert(cRowCount == EKV_PixelFormat_End + 1);

constexpr bool RowsCarryTheirFormat()
{
    // Stops one short of the end, since the closing row carries 0 rather than its index 30 and is
    // tested on its own below.
    for (size_t i = 0; i + 1 < cRowCount; ++i)
    {
        if (cPixelFormats[i].format != i)
        {
            return false;
        }
    }
    return cPixelFormats[cRowCount - 1].format == 0;
}
static_assert(RowsCarryTheirFormat());

// Any held value past the table reads the closing row.
const PixelFormatRow& RowOf(EKV_PixelFormat format)
{
    // The enum's underlying type is unsigned, so one upper bound is enough: 31 or more reads row
    // 30.
    const size_t index = format;
    return cPixelFormats[index < cRowCount ? index : cRowCount - 1];
}

} // namespace

uint32_t EKVPixelFormat::QueryFourCC() const
{
    return RowOf(mFormat).fourCC;
}

const char* EKVPixelFormat::QueryDisplayName() const
{
    return RowOf(mFormat).displayName;
}

bool EKVPixelFormat::QueryRgb() const
{
    return RowOf(mFormat).rgb;
}

EKVScaleType EKVPixelFormat::QueryScaleType() const
{
    return static_cast<EKVScaleType>(RowOf(mFormat).scaleType);
}

int EKVPixelFormat::QueryNumberPossibleFormats()
{
    // Leaves the closing row out of the count, giving 30.
    return static_cast<int>(cRowCount - 1);
}

bool EKVPixelFormat::QueryFormatAtIndex(int index, EKVPixelFormat& out)
{
    if (index < 0 || index >= QueryNumberPossibleFormats())
    {
        return false;
    }
    // Listing starts after Unknown: index 0 gives format 1 and index 28 gives format 29. Index 29
    // reaches the closing row, whose format is 0, so Unknown comes last and the read stays inside
    // the table.
    out.Set(static_cast<EKV_PixelFormat>(cPixelFormats[index + 1].format));
    return true;
}

bool EKVPixelFormat::QueryIsScalable(uint32_t width, uint32_t fullWidth, uint32_t aspectH, uint32_t aspectV,
                                     EKV_PixelFormat* format, EKV_PixelFormat* scaledFormat)
{
    // A zero aspectV skips both this test and the division below, and so ends in the branch that
    // sets the outputs to Unknown.
    if (aspectV != 0 && aspectH == aspectV)
    {
        return false;
    }
    // Stretching by the pixel aspect must land exactly on the full width: 1440 * 4 / 3 = 1920 and
    // 960 * 4 / 3 = 1280 give HDV, 1280 * 3 / 2 = 1920 gives DVCPRO.
    if (aspectV != 0 && width * aspectH / aspectV == fullWidth &&
        (width == 960 || width == 1280 || width == 1440))
    {
        if (format != nullptr)
        {
            *format = EKV_PixelFormat_YCbCr8;
        }
        if (scaledFormat != nullptr)
        {
            *scaledFormat = width == 1280 ? EKV_PixelFormat_DVCPRO : EKV_PixelFormat_HDV;
        }
        return true;
    }
    if (format != nullptr)
    {
        *format = EKV_PixelFormat_Unknown;
    }
    if (scaledFormat != nullptr)
    {
        *scaledFormat = EKV_PixelFormat_Unknown;
    }
    return false;
}

bool EKVPixelFormat::ConvertWidth(EKVScaleType type, int width, int& out)
{
    out = width;
    int first = 0;
    int second = 0;
    // Works in both directions, so 1440 gives 1920 and 1920 gives 1440 for the same type. The type
    // must be a single bit; a sum from the format table, such as 3, takes the default branch.
    switch (type)
    {
    case EKV_ScaleType_1920_1280:
        first = 1920;
        second = 1280;
        break;
    case EKV_ScaleType_1280_960:
        first = 960;
        second = 1280;
        break;
    case EKV_ScaleType_1920_1440:
        first = 1920;
        second = 1440;
        break;
    default:
        return false;
    }
    if (width == first)
    {
        out = second;
        return true;
    }
    if (width == second)
    {
        out = first;
        return true;
    }
    return false;
}

bool EKVPixelFormat::ConvertAspect(EKVScaleType type, int h, int v, int& outH, int& outV)
{
    outH = h;
    outV = v;
    if (h != v)
    {
        return false;
    }
    // The aspect is the ratio of the two widths: 1920 / 1280 is 3:2, while 1280 / 960 and 1920 /
    // 1440 are both 4:3.
    switch (type)
    {
    case EKV_ScaleType_1920_1280:
        outH = 3;
        outV = 2;
        return true;
    case EKV_ScaleType_1280_960:
    case EKV_ScaleType_1920_1440:
        outH = 4;
        outV = 3;
        return true;
    default:
        return false;
    }
}

bool EKVPixelFormat::QueryScaleType(int fullWidth, int scaledWidth, EKV_PixelFormat& format,
                                    EKVScaleType& type)
{
    EKVScaleType found = EKV_ScaleType_None;
    if (fullWidth == 1920 && scaledWidth == 1440)
    {
        found = EKV_ScaleType_1920_1440;
    }
    else if (fullWidth == 1920 && scaledWidth == 1280)
    {
        found = EKV_ScaleType_1920_1280;
    }
    else if (fullWidth == 1280 && scaledWidth == 960)
    {
        found = EKV_ScaleType_1280_960;
    }
    else
    {
        // Leaves before either output is written, so the caller's values survive a pair that is
        // not known.
        return false;
    }
    format = EKV_PixelFormat_YCbCr8;
    type = found;
    return true;
}

int EKVPixelFormat::QueryFullScaleWidth(int width, int height)
{
    // Height decides what a width means: 1280 is a reduced width with 1080 lines and becomes 1920,
    // but is already full with 720 lines and is returned as it is.
    if ((width == 1280 || width == 1440) && height == 1080)
    {
        return 1920;
    }
    if (width == 960 && height == 720)
    {
        return 1280;
    }
    return width;
}

EKV_PixelFormat EKVPixelFormat::QueryScaledPixelFormat(int width, int height)
{
    if (width == 1280 && height == 1080)
    {
        return EKV_PixelFormat_DVCPRO;
    }
    if ((width == 1440 && height == 1080) || (width == 960 && height == 720))
    {
        return EKV_PixelFormat_HDV;
    }
    // Full-width rasters end here too, so Unknown also means that no scaling applies.
    return EKV_PixelFormat_Unknown;
}
