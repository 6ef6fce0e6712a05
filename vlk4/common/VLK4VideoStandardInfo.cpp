/*
 * Answers questions about the line layout of a transport standard from one constant table indexed
 * by the standard's value. The getters pass through CheckStandard, most of them by way of Column,
 * so a value outside the table or a row with the wrong id yields 0 or false instead of a stray
 * read. Active height is computed from the line numbers, and total width from the line count
 * together with the clock and frame rate ratios of VLK4VideoFormatInfo. The only state is the
 * result of a row check made on first use, which is constant afterwards.
 */
#include "vlk4/common/VLK4VideoStandardInfo.h"

#include "vlk4/common/VLK4TableRowCheck.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"

#include <array>

namespace
{

// Line numbers count from 1 and the end lines are inclusive; 0 means that the standard has no such
// line. The rows below are filled by position, so the order of these members must match the order
// of the columns: a member inserted in the middle shifts every value after it.
struct StandardRow
{
    int32_t id;
    int32_t activeWidth;
    int32_t totalLines;
    int32_t field1PayloadIDLine;
    int32_t field1ActiveLineStart;
    int32_t field1ActiveLineEnd;
    int32_t field2PayloadIDLine;
    int32_t field2ActiveLineStart;
    int32_t field2ActiveLineEnd;
    int32_t fidTransitionLineLow;
    int32_t fidTransitionLineHigh;
    int32_t alignmentLine;
    int32_t field1SwitchingLine;
    int32_t field2SwitchingLine;
    int32_t transportScan;
};

// One row per standard, the row's index as its id. Columns: id, active width, total lines; field 1
// payload ID, active start, active end; field 2 payload ID, active start, active end; field-ID transition
// low and high; alignment line; field 1 and field 2 switching line; transport scan.
constexpr StandardRow cStandardData[] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 720, 525, 13, 20, 263, 276, 283, 525, 4, 266, 4, 10, 273, 3},
    {2, 720, 525, 13, 40, 525, 0, 0, 0, 0, 0, 7, 10, 0, 1},
    {3, 720, 625, 9, 23, 310, 322, 336, 623, 1, 313, 1, 6, 319, 2},
    {4, 720, 625, 9, 45, 620, 0, 0, 0, 0, 0, 1, 6, 319, 1},
    {5, 1280, 750, 10, 26, 745, 0, 0, 0, 0, 0, 1, 7, 0, 1},
    {6, 1920, 1125, 10, 21, 560, 572, 584, 1123, 1, 564, 1, 7, 569, 2},
    {7, 1920, 1125, 10, 42, 1121, 0, 0, 0, 0, 0, 1, 7, 0, 1},
    {8, 2048, 1125, 10, 21, 560, 572, 584, 1123, 1, 564, 1, 7, 569, 2},
    {9, 2048, 1125, 10, 42, 1121, 0, 0, 0, 0, 0, 1, 7, 0, 1},
    {10, 2048, 1980, 195, 211, 988, 1185, 1201, 1978, 1, 991, 1, 7, 0, 2},
    {11, 3840, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {12, 4096, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {13, 1920, 1125, 0, 0, 0, 0, 0, 0, 33, 37, 0, 0, 0, 1},
    {14, 1920, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 1, 7, 0, 1},
    {15, 2100, 1125, 0, 26, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {16, 2048, 1125, 0, 0, 0, 0, 0, 0, 33, 37, 0, 0, 0, 1},
    {17, 2048, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 1, 7, 0, 1},
    {18, 2100, 1125, 0, 26, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {19, 4096, 1125, 10, 42, 1121, 0, 0, 0, 0, 0, 1, 7, 0, 1},
    {20, 4096, 1125, 0, 21, 1100, 0, 0, 0, 0, 0, 1, 0, 0, 1},
    {21, 4096, 1100, 0, 21, 1100, 0, 0, 0, 0, 0, 1, 0, 0, 1},
    {22, 2048, 1100, 0, 21, 1100, 0, 0, 0, 0, 0, 1, 0, 0, 1},
    {23, 3840, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {24, 4096, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {25, 2100, 1125, 0, 36, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {26, 2048, 1125, 0, 42, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {27, 2048, 2250, 0, 42, 1577, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {28, 2100, 1125, 0, 36, 1121, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {29, 2100, 2250, 0, 36, 2201, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {30, 2048, 2250, 0, 42, 2201, 0, 0, 0, 0, 0, 0, 0, 0, 1},
};

// Indexing by standard stays in bounds only while there is a row for each value, so raising the
// count without adding a row stops the build.
static_assert(sizeof(cStandardData) / sizeof(cStandardData[0]) == cVLK4VideoStandardCount);

// The table is constant, so its rows are checked once per process; a row that carries another id is
// reported then and its standard refused from then on.
const std::array<bool, cVLK4VideoStandardCount>& RowsMatching()
{
    // A function-local static is initialised once even when several threads arrive together, so
    // the check needs no lock.
    static const std::array<bool, cVLK4VideoStandardCount> rows = []
    {
        std::array<bool, cVLK4VideoStandardCount> matching{};
        for (uint32_t standard = 1; standard < cVLK4VideoStandardCount; ++standard)
        {
            // The size assertion cannot notice two swapped rows; comparing each id with its index
            // does. Entry 0 is skipped and stays false, since 0 is no standard.
            matching[standard] =
                VLK4TableRowCheck::RowMatches(standard, cStandardData[standard].id, __FILE__, __LINE__,
                                              "VLK4VideoStandardInfo::CheckStandard - bad standard");
        }
        return matching;
    }();
    return rows;
}

bool CheckStandard(VLK4VideoStandard standard)
{
    // This must come before the lookup, because an enum value cast from a number may lie past the
    // end of the array.
    if (standard < 1 || standard >= cVLK4VideoStandardCount)
    {
        return false;
    }
    return RowsMatching()[standard];
}

// The pointer to member picks the column, so one check serves all the plain getters: totalLines
// for 1080i gives 1125. A result of 0 is ambiguous, as it can mean a refused standard or a column
// that holds 0.
uint32_t Column(VLK4VideoStandard standard, int32_t StandardRow::*column)
{
    if (!CheckStandard(standard))
    {
        return 0;
    }
    return static_cast<uint32_t>(cStandardData[standard].*column);
}

// A refused standard reads as scan 0 and so gives false. False alone therefore does not mean
// progressive.
bool IsInterlaced(VLK4VideoStandard standard)
{
    const uint32_t scan = Column(standard, &StandardRow::transportScan);
    return scan == VLK4_VideoScan_Interlaced_UpperFirst || scan == VLK4_VideoScan_Interlaced_LowerFirst;
}

} // namespace

// Lines of a whole frame, blanking included; for an interlaced standard this covers both fields,
// so 1080i gives 1125.
uint32_t VLK4VideoStandardInfo::GetTotalHeight(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::totalLines);
}

uint32_t VLK4VideoStandardInfo::GetActiveWidth(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::activeWidth);
}

uint32_t VLK4VideoStandardInfo::GetActiveHeight(VLK4VideoStandard standard)
{
    // The row is read directly below rather than through Column, so the standard has to be checked
    // here first.
    if (!CheckStandard(standard))
    {
        return 0;
    }
    const StandardRow& row = cStandardData[standard];
    if (IsInterlaced(standard))
    {
        // Both end lines count, which adds one line per field. For 1080i that is (560 - 21) +
        // (1123 - 584) + 2 = 1080.
        return static_cast<uint32_t>((row.field1ActiveLineEnd - row.field1ActiveLineStart) +
                                     (row.field2ActiveLineEnd - row.field2ActiveLineStart) + 2);
    }
    // A single field adds one line: 1080p gives 1121 - 42 + 1 = 1080.
    return static_cast<uint32_t>(row.field1ActiveLineEnd - row.field1ActiveLineStart + 1);
}

uint32_t VLK4VideoStandardInfo::GetField1ActiveLineStart(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::field1ActiveLineStart);
}

uint32_t VLK4VideoStandardInfo::GetField1ActiveLineEnd(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::field1ActiveLineEnd);
}

// 0 for the progressive standards, which have no second field.
uint32_t VLK4VideoStandardInfo::GetField2ActiveLineStart(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::field2ActiveLineStart);
}

uint32_t VLK4VideoStandardInfo::GetField2ActiveLineEnd(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::field2ActiveLineEnd);
}

// Not a test for interlace: the interlaced standards have values here, but so do 13 and 16, which
// are progressive and hold 33 and 37.
uint32_t VLK4VideoStandardInfo::GetFIDTransitionLineHigh(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::fidTransitionLineHigh);
}

uint32_t VLK4VideoStandardInfo::GetFIDTransitionLineLow(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::fidTransitionLineLow);
}

uint32_t VLK4VideoStandardInfo::GetAlignmentLine(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::alignmentLine);
}

uint32_t VLK4VideoStandardInfo::GetField1SwitchingLine(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::field1SwitchingLine);
}

uint32_t VLK4VideoStandardInfo::GetField2SwitchingLine(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::field2SwitchingLine);
}

uint32_t VLK4VideoStandardInfo::GetField1PayloadIDLine(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::field1PayloadIDLine);
}

uint32_t VLK4VideoStandardInfo::GetField2PayloadIDLine(VLK4VideoStandard standard)
{
    return Column(standard, &StandardRow::field2PayloadIDLine);
}

// The cast holds because the column contains only VLK4VideoScan values; a refused standard comes
// out as VLK4_VideoScan_Unknown.
VLK4VideoScan VLK4VideoStandardInfo::GetTransportVideoScan(VLK4VideoStandard standard)
{
    return static_cast<VLK4VideoScan>(Column(standard, &StandardRow::transportScan));
}

bool VLK4VideoStandardInfo::IsTransportProgressive(VLK4VideoStandard standard)
{
    // The explicit check is needed because IsInterlaced is also false for a refused standard,
    // which would otherwise count as progressive.
    return CheckStandard(standard) && !IsInterlaced(standard);
}

// True for progressive standards as well, so it does not show that a frame has two fields; ask
// IsTransportProgressive for that.
bool VLK4VideoStandardInfo::IsTransportTopFieldFirst(VLK4VideoStandard standard)
{
    return CheckStandard(standard) && standard != VLK4_VideoStandard_486i;
}

// Compares with the one standard whose row is lower field first instead of reading the scan
// column. Another such row would need this method and IsTransportTopFieldFirst changed too. For a
// refused standard both give false.
bool VLK4VideoStandardInfo::IsTransportBottomFieldFirst(VLK4VideoStandard standard)
{
    return CheckStandard(standard) && standard == VLK4_VideoStandard_486i;
}

// The same width for each accepted standard, whatever its raster.
uint32_t VLK4VideoStandardInfo::GetTRSWidth(VLK4VideoStandard standard)
{
    return CheckStandard(standard) ? 4 : 0;
}

// Pixels per line, blanking included: the pixel clock divided by frames per second and by lines
// per frame. At 74250000 hertz, 30 frames per second and 1125 lines this gives 74250000 / (30 x
// 1125) = 2200. The rate must count frames, not fields, because the line count covers both fields.
uint32_t VLK4VideoStandardInfo::GetTotalWidth(VLK4VideoStandard standard, VLK4VideoRate rate,
                                              VLK4PixelRate pixelRate)
{
    if (!CheckStandard(standard) || rate < 1 || rate >= cVLK4VideoRateCount || pixelRate < 1 ||
        pixelRate >= cVLK4PixelRateCount)
    {
        return 0;
    }
    const uint64_t pixelScale = VLK4VideoFormatInfo::GetPixelRateScale(pixelRate);
    const uint64_t pixelDuration = VLK4VideoFormatInfo::GetPixelRateDuration(pixelRate);
    const uint64_t frameScale = VLK4VideoFormatInfo::GetVideoRateScale(rate);
    const uint64_t frameDuration = VLK4VideoFormatInfo::GetVideoRateDuration(rate);
    const uint64_t lines = GetTotalHeight(standard);
    const uint64_t divisor = pixelDuration * frameScale * lines;
    // A clock or frame rate that its own table does not hold comes back as 0, and this keeps it
    // from becoming a division by zero.
    if (divisor == 0)
    {
        return 0;
    }
    // Both ratios are multiplied out before the single division, so truncation happens once and a
    // shared 1001 cancels: 74250000000 / 1001 hertz at 30000 / 1001 frames over 1125 lines still
    // gives exactly 2200. Products of this size need 64 bits. A width that does not divide evenly
    // is rounded down.
    return static_cast<uint32_t>(pixelScale * frameDuration / divisor);
}
