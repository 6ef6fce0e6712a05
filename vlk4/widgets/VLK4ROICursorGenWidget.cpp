/*
 * Programs and reads back the register block behind a region-of-interest cursor: its rectangle,
 * its switches and modes, and the raster timing it works against. Named bit fields in the block's
 * first three words hold the layout, and the accessors hand one of them to the register cache at
 * mRegisterOffset. Enumerations count from 1 in the interface and from 0 in the hardware, so they
 * pass through a pair of helpers that shift by one. SetVideoConfiguration sits a level higher: it
 * derives scan, dominance and blanking counts from a transport and stores them through the class's
 * own setters. A positive status means success; zero or less ends a sequence of writes, and the
 * writes already made stay.
 */
#include "vlk4/widgets/VLK4ROICursorGenWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// Word 0 packs the switches, the cursor mode and both blanking counts. An entry reads word, lowest
// bit, width, so cCursorMode covers bits 12 and 13 and its mask is 0x3000.
constexpr VLK4RegisterField cROIEnable = {0, 0, 1};
constexpr VLK4RegisterField cVideoTransport = {0, 4, 1};
constexpr VLK4RegisterField cFieldDominance = {0, 8, 1};
constexpr VLK4RegisterField cCursorMode = {0, 12, 2};
constexpr VLK4RegisterField cF1BlankingLines = {0, 16, 6};
constexpr VLK4RegisterField cF2BlankingLines = {0, 24, 6};
// Words 1 and 2 each hold a pair of 16-bit limits, the last one in the low half and the first one
// in the high half. Pixels 100 to 200 make word 1 0x006400C8.
constexpr VLK4RegisterField cLastPixel = {1, 0, 16};
constexpr VLK4RegisterField cFirstPixel = {1, 16, 16};
constexpr VLK4RegisterField cLastLine = {2, 0, 16};
constexpr VLK4RegisterField cFirstLine = {2, 16, 16};

// The largest count a six-bit field holds (2^6 - 1). It has to change together with the width of
// the two blanking fields above.
constexpr unsigned short cMaxBlankingLines = 63;

// The one-bit fields take 1 and 2 for codes 0 and 1; the cursor mode 1 to 4 for codes 0 to 3.
EKVStatus WriteEnumeration(VLK4RegisterCache* cache, unsigned long base, const VLK4RegisterField& field,
                           uint32_t value, uint32_t count)
{
    // Zero must be refused before the subtraction, since value - 1 is unsigned and would wrap to
    // 0xFFFFFFFF. With a count of 4, the values 1 to 4 pass and are stored as 0 to 3.
    if (value < 1 || value > count)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return field.Write(cache, base, value - 1);
}

// The inverse of WriteEnumeration: a stored code of 2 comes back as the enumerator with value 3.
// No range check is needed while the field's width matches the enumeration, as one bit can yield
// only 1 or 2 and two bits only 1 to 4. After a failed read the caller's value is untouched.
template <typename Enumeration>
EKVStatus ReadEnumeration(VLK4RegisterCache* cache, unsigned long base, const VLK4RegisterField& field,
                          Enumeration& value)
{
    unsigned code = 0;
    const EKVStatus status = field.Read(cache, base, code);
    if (status > 0)
    {
        value = static_cast<Enumeration>(code + 1);
    }
    return status;
}

} // namespace

VLK4ROICursorGenWidget::VLK4ROICursorGenWidget()
    : VLK4FeatureWidget(VLK4_Feature_ROICursorGenWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4ROICursorGenWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ROICursorGenRegisterIndex);
}

EKVStatus VLK4ROICursorGenWidget::SetROIEnable(VLK4ROICursorGen_ROIEnable enable)
{
    return WriteEnumeration(mpRegisterCache, mRegisterOffset, cROIEnable, enable, 2);
}

EKVStatus VLK4ROICursorGenWidget::GetROIEnable(VLK4ROICursorGen_ROIEnable& enable)
{
    return ReadEnumeration(mpRegisterCache, mRegisterOffset, cROIEnable, enable);
}

EKVStatus VLK4ROICursorGenWidget::SetVideoTransport(VLK4ROICursorGen_VideoTransport transport)
{
    return WriteEnumeration(mpRegisterCache, mRegisterOffset, cVideoTransport, transport, 2);
}

EKVStatus VLK4ROICursorGenWidget::GetVideoTransport(VLK4ROICursorGen_VideoTransport& transport)
{
    return ReadEnumeration(mpRegisterCache, mRegisterOffset, cVideoTransport, transport);
}

EKVStatus VLK4ROICursorGenWidget::SetVideoFieldDominance(VLK4ROICursorGen_VideoFieldDominance dominance)
{
    return WriteEnumeration(mpRegisterCache, mRegisterOffset, cFieldDominance, dominance, 2);
}

EKVStatus VLK4ROICursorGenWidget::GetVideoFieldDominance(VLK4ROICursorGen_VideoFieldDominance& dominance)
{
    return ReadEnumeration(mpRegisterCache, mRegisterOffset, cFieldDominance, dominance);
}

EKVStatus VLK4ROICursorGenWidget::SetROICursorMode(VLK4ROICursorGen_CursorMode mode)
{
    return WriteEnumeration(mpRegisterCache, mRegisterOffset, cCursorMode, mode, 4);
}

EKVStatus VLK4ROICursorGenWidget::GetROICursorMode(VLK4ROICursorGen_CursorMode& mode)
{
    return ReadEnumeration(mpRegisterCache, mRegisterOffset, cCursorMode, mode);
}

EKVStatus VLK4ROICursorGenWidget::SetNumLinesVBlanking_F1(unsigned short lines)
{
    return cF1BlankingLines.Write(mpRegisterCache, mRegisterOffset,
                                  lines > cMaxBlankingLines ? cMaxBlankingLines : lines);
}

EKVStatus VLK4ROICursorGenWidget::GetNumLinesVBlanking_F1(unsigned short& lines)
{
    return ReadShort(cF1BlankingLines.word, cF1BlankingLines.shift, cF1BlankingLines.width, lines);
}

EKVStatus VLK4ROICursorGenWidget::SetNumLinesVBlanking_F2(unsigned short lines)
{
    return cF2BlankingLines.Write(mpRegisterCache, mRegisterOffset,
                                  lines > cMaxBlankingLines ? cMaxBlankingLines : lines);
}

EKVStatus VLK4ROICursorGenWidget::GetNumLinesVBlanking_F2(unsigned short& lines)
{
    return ReadShort(cF2BlankingLines.word, cF2BlankingLines.shift, cF2BlankingLines.width, lines);
}

// Everything asked of the transport about scan and standard comes before the first register write,
// so a failure there changes nothing. The line numbers are read later, after transport and
// dominance have been written; a failure from then on leaves those two updated and the blanking
// counts as they were.
EKVStatus VLK4ROICursorGenWidget::SetVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const VLK4InternalTransport transport(configuration);
    VLK4VideoScan scan = VLK4_VideoScan_Unknown;
    EKVStatus status = transport.GetVideoScan(scan);
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    status = transport.GetVideoStandard(standard);
    if (status <= 0)
    {
        return status;
    }
    // The hardware knows only two transports, so every scan other than progressive, segmented or
    // truly interlaced, takes the interlaced setting.
    status = SetVideoTransport(scan == VLK4_VideoScan_Progressive
                                   ? VLK4_ROICursorGen_VideoTransport_Progressive
                                   : VLK4_ROICursorGen_VideoTransport_InterlacedPsF);
    if (status <= 0)
    {
        return status;
    }
    // Only a lower-first interlaced scan selects lower-first; progressive video also lands on
    // upper-first.
    status = SetVideoFieldDominance(scan == VLK4_VideoScan_Interlaced_LowerFirst
                                        ? VLK4_ROICursorGen_VideoFieldDominance_LowerFirst
                                        : VLK4_ROICursorGen_VideoFieldDominance_UpperFirst);
    if (status <= 0)
    {
        return status;
    }
    uint32_t start1 = 0;
    uint32_t end1 = 0;
    uint32_t start2 = 0;
    uint32_t end2 = 0;
    uint32_t total = 0;
    // All five queries run, in this order, before any status is looked at. The loop below then
    // returns the first one that failed, so the arithmetic never works on a line number left at 0
    // by a failed query.
    const EKVStatus reads[] = {transport.GetField1ActiveLineStart(start1),
                               transport.GetField1ActiveLineEnd(end1),
                               transport.GetField2ActiveLineStart(start2),
                               transport.GetField2ActiveLineEnd(end2), transport.GetVideoHeight(total)};
    for (const EKVStatus read : reads)
    {
        if (read <= 0)
        {
            return read;
        }
    }
    // Lines of each field's vertical blanking: from the end of the other field's (or, progressive, the
    // frame's own) active picture round to the start of this one, on a raster of total lines.
    unsigned short field1 = 0;
    unsigned short field2 = 0;
    if (scan == VLK4_VideoScan_Progressive)
    {
        // A start at or before the end means the blanking runs across the frame boundary, so the
        // start is moved one raster further on. With start 42, end 1121 and total 1125 this gives
        // 42 + 1125 - 1121 - 1 = 45 lines. The final 1 is there because only the lines strictly
        // between the two are counted.
        field1 = static_cast<unsigned short>((start1 <= end1 ? start1 + total : start1) - end1 - 1);
        // A progressive frame has a single blanking interval, so both registers get the same
        // count.
        field2 = field1;
    }
    else
    {
        // 486i's first field begins a line later in its frame than the others' arithmetic gives.
        const uint32_t extra = standard == VLK4_VideoStandard_486i ? 0 : 1;
        // Field 1 follows field 2 of the frame before, hence the distance from end2. With start1
        // 21, end2 1123 and total 1125 the result is 21 + 1125 - 1123 - 1 = 22; for 486i nothing
        // is subtracted at the end.
        field1 = static_cast<unsigned short>((start1 <= end2 ? start1 + total : start1) - end2 - extra);
        // Field 2 normally follows field 1 within the same frame: start2 584 and end1 560 give 23
        // lines. In the other case the unsigned difference wraps below zero, and adding total
        // brings it back into range: 10 - 500 - 1 + 525 = 34.
        field2 = static_cast<unsigned short>(start2 > end1 ? start2 - end1 - 1 : start2 - end1 - 1 + total);
    }
    // The setters cap the counts at 63, so a longer blanking interval is stored as 63 without an
    // error.
    status = SetNumLinesVBlanking_F1(field1);
    if (status <= 0)
    {
        return status;
    }
    return SetNumLinesVBlanking_F2(field2);
}

// Four separate register writes, not one atomic update: a failure part way leaves the new limits
// written so far beside the old ones. The first and last values are not compared here, so their
// order is the caller's responsibility.
EKVStatus VLK4ROICursorGenWidget::SetROI(unsigned short firstPixel, unsigned short lastPixel,
                                         unsigned short firstLine, unsigned short lastLine)
{
    EKVStatus status = SetROIFirstHPixel(firstPixel);
    if (status <= 0)
    {
        return status;
    }
    status = SetROILastHPixel(lastPixel);
    if (status <= 0)
    {
        return status;
    }
    status = SetROIFirstVLine(firstLine);
    if (status <= 0)
    {
        return status;
    }
    status = SetROILastVLine(lastLine);
    if (status <= 0)
    {
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

// Outputs are filled one by one, so after a failure those read earlier already hold new values and
// the rest are unchanged.
EKVStatus VLK4ROICursorGenWidget::GetROI(unsigned short& firstPixel, unsigned short& lastPixel,
                                         unsigned short& firstLine, unsigned short& lastLine)
{
    EKVStatus status = GetROIFirstHPixel(firstPixel);
    if (status <= 0)
    {
        return status;
    }
    status = GetROILastHPixel(lastPixel);
    if (status <= 0)
    {
        return status;
    }
    status = GetROIFirstVLine(firstLine);
    if (status <= 0)
    {
        return status;
    }
    status = GetROILastVLine(lastLine);
    if (status <= 0)
    {
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ROICursorGenWidget::SetROIFirstHPixel(unsigned short pixel)
{
    return cFirstPixel.Write(mpRegisterCache, mRegisterOffset, pixel);
}

EKVStatus VLK4ROICursorGenWidget::GetROIFirstHPixel(unsigned short& pixel)
{
    return ReadShort(cFirstPixel.word, cFirstPixel.shift, cFirstPixel.width, pixel);
}

EKVStatus VLK4ROICursorGenWidget::SetROILastHPixel(unsigned short pixel)
{
    return cLastPixel.Write(mpRegisterCache, mRegisterOffset, pixel);
}

EKVStatus VLK4ROICursorGenWidget::GetROILastHPixel(unsigned short& pixel)
{
    return ReadShort(cLastPixel.word, cLastPixel.shift, cLastPixel.width, pixel);
}

EKVStatus VLK4ROICursorGenWidget::SetROIFirstVLine(unsigned short line)
{
    return cFirstLine.Write(mpRegisterCache, mRegisterOffset, line);
}

EKVStatus VLK4ROICursorGenWidget::GetROIFirstVLine(unsigned short& line)
{
    return ReadShort(cFirstLine.word, cFirstLine.shift, cFirstLine.width, line);
}

EKVStatus VLK4ROICursorGenWidget::SetROILastVLine(unsigned short line)
{
    return cLastLine.Write(mpRegisterCache, mRegisterOffset, line);
}

EKVStatus VLK4ROICursorGenWidget::GetROILastVLine(unsigned short& line)
{
    return ReadShort(cLastLine.word, cLastLine.shift, cLastLine.width, line);
}

// Bridges the unsigned that a field read delivers and the unsigned short of the public getters.
// The narrowing loses nothing because the fields passed in are at most 16 bits wide, and the
// caller's variable is written only after a good read.
EKVStatus VLK4ROICursorGenWidget::ReadShort(unsigned word, unsigned shift, unsigned width,
                                            unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status =
        VLK4RegisterField{word, shift, width}.Read(mpRegisterCache, mRegisterOffset, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}
