/*
 * Answers geometry questions about sensor rasters from one constant table, and maps video formats
 * to rasters and to their de-Bayered formats through two range lists. Each single-value getter
 * passes a member pointer to Column, which checks the format and reads that field from the row.
 * The totals are sums of those getters. The table rows are checked on the first lookup with a
 * format in range, and the result is kept for the life of the process.
 */
#include "vlk4/common/VLK4BayerFormatInfo.h"

#include "vlk4/common/VLK4TableRowCheck.h"

#include <array>
#include <cstddef>

namespace
{

struct BayerRow
{
    int32_t id;
    int32_t leftBlankWidth;
    int32_t leftEdgeWidth;
    int32_t imageWidth;
    int32_t rightEdgeWidth;
    int32_t rightBlankWidth;
    int32_t topBlankHeight;
    int32_t topEdgeHeight;
    int32_t imageHeight;
    int32_t bottomEdgeHeight;
    int32_t bottomBlankHeight;
    int32_t bufferField1Start;
    int32_t bufferField2Start;
    int32_t pixelsPerClock;
    int32_t minEdgeWidth;
    int32_t minEdgeHeight;
};

// One row per format, the row's index as its id. Columns: id; left blank, left edge, image, right edge,
// right blank width; top blank, top edge, image, bottom edge, bottom blank height; buffer field 1 and
// field 2 start; pixels per clock; minimum edge width and height.
constexpr BayerRow cFormatData[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0},
    {1, 4, 8, 3840, 8, 0, 2, 8, 2160, 8, 0, 2170, 0, 2, 0, 0},
    {2, 4, 8, 3840, 8, 0, 2, 8, 2160, 8, 0, 0, 0, 1, 0, 0},
    {3, 4, 8, 3840, 8, 0, 2, 8, 2160, 8, 0, 0, 0, 1, 0, 0},
    {4, 4, 8, 4096, 8, 0, 2, 8, 2160, 8, 0, 2170, 0, 2, 0, 0},
    {5, 4, 8, 4096, 8, 0, 2, 8, 2160, 8, 0, 0, 0, 1, 0, 0},
    {6, 4, 8, 4096, 8, 0, 2, 8, 2160, 8, 0, 0, 0, 1, 0, 0},
    {7, 0, 0, 4096, 0, 0, 0, 0, 2160, 0, 0, 0, 0, 4, 0, 0},
    {8, 0, 0, 3840, 0, 0, 0, 0, 2160, 0, 0, 0, 0, 1, 4, 4},
    {9, 0, 0, 4096, 0, 0, 0, 0, 2160, 0, 0, 0, 0, 1, 4, 4},
    {10, 0, 0, 4096, 0, 0, 0, 0, 2160, 0, 0, 0, 0, 1, 4, 4},
    {11, 0, 0, 3840, 0, 0, 0, 0, 2160, 0, 0, 0, 0, 2, 0, 0},
    {12, 0, 0, 4096, 0, 0, 0, 0, 2160, 0, 0, 0, 0, 2, 0, 0},
};

// Rows are indexed by format value, and the bounds check uses the enum count, so a new Bayer
// format needs a row here or this fails to build.
static_assert(sizeof(cFormatData) / sizeof(cFormatData[0]) == cVLK4BayerFormatCount);

// Video formats first to last carry the Bayer format (or de-Bayer into the video format first + offset).
struct FormatRange
{
    uint32_t first;
    uint32_t last;
    // In cBayerRanges the one result for the whole range; in cDeBayerRanges the result for first,
    // with later formats counting up from it.
    uint32_t to;
};

// The ranges do not overlap, so the order of the rows does not affect the result. Formats in the
// gaps, such as 145 to 166 and 207 to 211, have no Bayer format.
constexpr FormatRange cBayerRanges[] = {
    {109, 113, 1}, {114, 118, 2}, {119, 126, 3}, {127, 131, 4},  {132, 136, 5},  {137, 144, 6},
    {167, 181, 7}, {182, 191, 8}, {192, 201, 9}, {202, 206, 10}, {212, 221, 11}, {222, 231, 12},
};

// Each range maps one for one, in order, onto the formats from its "to" on.
constexpr FormatRange cDeBayerRanges[] = {
    {119, 123, 64}, {124, 126, 71}, {137, 141, 79}, {142, 144, 86},  {182, 186, 64},
    {189, 191, 71}, {192, 196, 79}, {199, 201, 86}, {202, 206, 207},
};

// The table is constant, so its rows are checked once per process; a row that carries another id is
// reported then and its format refused from then on.
const std::array<bool, cVLK4BayerFormatCount>& RowsMatching()
{
    // Initialisation of a function-local static runs once even when several threads arrive
    // together, so the lookups need no lock of their own.
    static const std::array<bool, cVLK4BayerFormatCount> rows = []
    {
        // The braces set every entry to false. The loop starts at 1, so entry 0 stays false.
        std::array<bool, cVLK4BayerFormatCount> matching{};
        for (uint32_t format = 1; format < cVLK4BayerFormatCount; ++format)
        {
            matching[format] =
                VLK4TableRowCheck::RowMatches(format, cFormatData[format].id, __FILE__, __LINE__,
                                              "VLK4BayerFormatInfo::CheckFormat - bad format");
        }
        return matching;
    }();
    return rows;
}

bool CheckFormat(VLK4BayerFormat format)
{
    // Must come before the array access, which has no bounds check of its own. It also keeps
    // format 0 from starting the row check.
    if (format < 1 || format >= cVLK4BayerFormatCount)
    {
        return false;
    }
    return RowsMatching()[format];
}

// The member pointer picks the field, so all getters share one check and one failure value. The
// result for a refused format is 0 and not the content of row 0, whose pixels per clock is 1.
uint32_t Column(VLK4BayerFormat format, int32_t BayerRow::*column)
{
    if (!CheckFormat(format))
    {
        return 0;
    }
    return static_cast<uint32_t>(cFormatData[format].*column);
}

} // namespace

uint32_t VLK4BayerFormatInfo::GetLeftBlankWidth(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::leftBlankWidth);
}

uint32_t VLK4BayerFormatInfo::GetLeftEdgeWidth(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::leftEdgeWidth);
}

uint32_t VLK4BayerFormatInfo::GetImageWidth(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::imageWidth);
}

uint32_t VLK4BayerFormatInfo::GetRightEdgeWidth(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::rightEdgeWidth);
}

uint32_t VLK4BayerFormatInfo::GetRightBlankWidth(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::rightBlankWidth);
}

uint32_t VLK4BayerFormatInfo::GetTopBlankHeight(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::topBlankHeight);
}

uint32_t VLK4BayerFormatInfo::GetTopEdgeHeight(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::topEdgeHeight);
}

uint32_t VLK4BayerFormatInfo::GetImageHeight(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::imageHeight);
}

uint32_t VLK4BayerFormatInfo::GetBottomEdgeHeight(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::bottomEdgeHeight);
}

uint32_t VLK4BayerFormatInfo::GetBottomBlankHeight(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::bottomBlankHeight);
}

uint32_t VLK4BayerFormatInfo::GetBufferField1Start(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::bufferField1Start);
}

uint32_t VLK4BayerFormatInfo::GetBufferField2Start(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::bufferField2Start);
}

uint32_t VLK4BayerFormatInfo::GetPixelsPerClock(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::pixelsPerClock);
}

uint32_t VLK4BayerFormatInfo::GetMinEdgeWidth(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::minEdgeWidth);
}

uint32_t VLK4BayerFormatInfo::GetMinEdgeHeight(VLK4BayerFormat format)
{
    return Column(format, &BayerRow::minEdgeHeight);
}

// Format 1 gives 4 + 8 + 3840 + 8 + 0 = 3860; format 7 has no edges or blanking and gives its
// image width, 4096. A refused format makes every term 0, so the sum is 0 too.
uint32_t VLK4BayerFormatInfo::GetTotalWidth(VLK4BayerFormat format)
{
    return GetLeftBlankWidth(format) + GetLeftEdgeWidth(format) + GetImageWidth(format) +
           GetRightEdgeWidth(format) + GetRightBlankWidth(format);
}

// Format 1 gives 2 + 8 + 2160 + 8 + 0 = 2178. The minimum edge height is a separate column and is
// not part of the sum.
uint32_t VLK4BayerFormatInfo::GetTotalHeight(VLK4BayerFormat format)
{
    return GetTopBlankHeight(format) + GetTopEdgeHeight(format) + GetImageHeight(format) +
           GetBottomEdgeHeight(format) + GetBottomBlankHeight(format);
}

VLK4BayerFormat VLK4BayerFormatInfo::GetBayerFormat(VLK4VideoFormat format)
{
    for (const FormatRange& range : cBayerRanges)
    {
        if (format >= range.first && format <= range.last)
        {
            // Every video format in the range shares one raster, so no offset is added: 119 and
            // 126 both give 3.
            return static_cast<VLK4BayerFormat>(range.to);
        }
    }
    return VLK4_BayerFormat_Unknown;
}

// Having a Bayer format does not imply a result here: 187 maps to raster 8 but lies in no de-Bayer
// range, so it gives 0. Different RAW formats can share a result, as 119 and 182 both give 64.
VLK4VideoFormat VLK4BayerFormatInfo::GetDeBayerFormat(VLK4VideoFormat format)
{
    for (const FormatRange& range : cDeBayerRanges)
    {
        if (format >= range.first && format <= range.last)
        {
            // The distance from the start of the range carries over: 125 lies in {124, 126, 71}
            // and gives 71 + 1 = 72.
            return static_cast<VLK4VideoFormat>(range.to + (format - range.first));
        }
    }
    return VLK4_VideoFormat_Unknown;
}
