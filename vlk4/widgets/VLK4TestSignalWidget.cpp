/*
 * Programs a generator's raster from a video configuration, then fills its line buffer pixel by
 * pixel with a flat colour or eight bars. SetVideoConfiguration comes first: it stores the
 * configuration that the pattern methods consult for colour space, range, sampling and width. It
 * also sets the total line count and field-1 blank start, which the other line registers are
 * converted with. Pattern methods reset the line address and then stream pixels through
 * SetLineData, so the order of those writes decides where each pixel lands.
 */
#include "vlk4/widgets/VLK4TestSignalWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RelativeLine.h"

#include <cstdint>

// clang-format off
const VLK4TestSignalWidget::BarTable VLK4TestSignalWidget::cRGBBarsFull75 = {
    {767, 767, 767}, {767, 0, 767}, {767, 767, 0}, {767, 0, 0}, {0, 767, 767}, {0, 0, 767}, {0, 767, 0}, {0, 0, 0}};
// Full-range RGB at 100 percent: a component is either 0 or the 10-bit maximum of 1023. Yellow is
// {1023, 0, 1023}, with the zero in the middle because blue is the second component.
const VLK4TestSignalWidget::BarTable VLK4TestSignalWidget::cRGBBarsFull100 = {
    {1023, 1023, 1023}, {1023, 0, 1023}, {1023, 1023, 0}, {1023, 0, 0},
    {0, 1023, 1023}, {0, 0, 1023}, {0, 1023, 0}, {0, 0, 0}};
// Limited-range RGB, where black sits at 64 and not at 0.
const VLK4TestSignalWidget::BarTable VLK4TestSignalWidget::cRGBBarsSMPTE75 = {
    {720, 720, 720}, {720, 64, 720}, {720, 720, 64}, {720, 64, 64},
    {64, 720, 720}, {64, 64, 720}, {64, 720, 64}, {64, 64, 64}};
const VLK4TestSignalWidget::BarTable VLK4TestSignalWidget::cRGBBarsSMPTE100 = {
    {940, 940, 940}, {940, 64, 940}, {940, 940, 64}, {940, 64, 64},
    {64, 940, 940}, {64, 64, 940}, {64, 940, 64}, {64, 64, 64}};
// Luma runs up from 64 at black, and both chroma components rest at 512 for the white and black
// bars, which carry no colour.
const VLK4TestSignalWidget::BarTable VLK4TestSignalWidget::cYUVBarsSD75 = {
    {720, 512, 512}, {646, 176, 567}, {525, 625, 176}, {450, 289, 231},
    {335, 735, 793}, {260, 399, 848}, {139, 848, 457}, {64, 512, 512}};
const VLK4TestSignalWidget::BarTable VLK4TestSignalWidget::cYUVBarsSD100 = {
    {940, 512, 512}, {840, 64, 585}, {678, 663, 64}, {578, 215, 137},
    {426, 809, 887}, {326, 361, 960}, {164, 960, 439}, {64, 512, 512}};
// The HD tables use other luma weights than the SD ones, so the same colour gets other numbers:
// yellow at 100 percent has luma 877 here and 840 in cYUVBarsSD100.
const VLK4TestSignalWidget::BarTable VLK4TestSignalWidget::cYUVBarsHD75 = {
    {720, 512, 512}, {674, 176, 543}, {581, 589, 176}, {534, 253, 207},
    {251, 771, 817}, {204, 435, 848}, {111, 848, 481}, {64, 512, 512}};
const VLK4TestSignalWidget::BarTable VLK4TestSignalWidget::cYUVBarsHD100 = {
    {940, 512, 512}, {877, 64, 553}, {754, 615, 64}, {690, 167, 105},
    {314, 857, 919}, {250, 409, 960}, {127, 960, 472}, {64, 512, 512}};
// clang-format on

namespace
{
constexpr unsigned cAllBits = 0xFFFFFFFF;
// Components are 10 bits wide; the packing methods mask with this so an oversized value can't
// spill into its neighbour.
constexpr unsigned cComponent = 0x3FF;
constexpr unsigned cWriteEnable = 0x80000000;
constexpr unsigned cConfig = 1;
constexpr unsigned cLineBufferData = 2;
constexpr unsigned cColorBlank = 3;
constexpr unsigned cAlphaBlank = 4;
constexpr unsigned cLineBuffers[] = {5, 6, 7};
// The soft edge between bars, in pixels.
constexpr unsigned cEdge = 8;
constexpr unsigned cBars = 8;
} // namespace

VLK4TestSignalWidget::VLK4TestSignalWidget()
    : VLK4FeatureWidget(VLK4_Feature_TestSignalWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_TestSignalVirtual),
      mField1BlankLineStart(0), mTotalLines(0)
{
}

EKVStatus VLK4TestSignalWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4TestSignalRegisterIndex);
}

// The count covers instances from 0 up, so with two values instances 0 and 1 have virtual
// registers and instance 2 has none. A missing feature object counts as none.
bool VLK4TestSignalWidget::hasVirtualRegisters() const
{
    return mpDeviceFeatures != nullptr &&
           mpDeviceFeatures->QueryNumValues(VLK4_Feature_TestSignalVirtual) > mIndex;
}

// Field words are relative to the block's own base, so the same field constants serve every
// instance.
EKVStatus VLK4TestSignalWidget::writeField(const Field& field, unsigned value)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + field.word, value,
                                          field.mask, field.shift);
}

EKVStatus VLK4TestSignalWidget::readField(const Field& field, unsigned& value)
{
    return mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + field.word, &value,
                                         field.mask, field.shift);
}

// The conversion depends on mField1BlankLineStart and mTotalLines as they are now. Both must be
// set before a line is written, and changing either later does not rewrite registers that already
// hold converted lines.
EKVStatus VLK4TestSignalWidget::writeLine(const Field& field, unsigned line)
{
    return writeField(field, VLK4RelativeLine::ToRegister(line, mField1BlankLineStart, mTotalLines));
}

// Reverses writeLine with the object's present start line and total, so the result matches what
// was written only while those two are unchanged. The line is left alone when the read fails.
EKVStatus VLK4TestSignalWidget::readLine(const Field& field, unsigned& line)
{
    unsigned value = 0;
    const EKVStatus status = readField(field, value);
    if (status > 0)
    {
        line = VLK4RelativeLine::FromRegister(value, mField1BlankLineStart, mTotalLines);
    }
    return status;
}

namespace
{
constexpr unsigned cWord11 = 11, cWord12 = 12, cWord13 = 13, cWord14 = 14, cWord15 = 15, cWord16 = 16,
                   cWord17 = 17;
} // namespace

// Works in three stages: collect the raster's sizes, write the registers, then keep the
// configuration. The first failure returns at once; registers written up to then stay written,
// while mVideoConfiguration still holds the earlier configuration.
EKVStatus VLK4TestSignalWidget::SetVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format{};
    EKVStatus status = configuration->GetVideoFormat(format);
    if (status <= 0)
    {
        return status;
    }
    const VLK4InternalTransport transport(format);
    uint32_t totalLines = 0, internalWidth = 0, activeWidth = 0;
    // All three sizes are fetched before any register is touched, so a format that lacks one
    // leaves the hardware as it was.
    if ((status = transport.GetVideoHeight(totalLines)) <= 0 ||
        (status = transport.GetInternalWidth(internalWidth)) <= 0 ||
        (status = transport.GetActiveWidth(activeWidth)) <= 0)
    {
        return status;
    }
    // SetVideoHeight also stores the total line count, which the line setters below need for their
    // conversion.
    if ((status = SetVideoHeight(totalLines)) <= 0 || (status = SetVideoWidth(internalWidth)) <= 0 ||
        (status = SetActiveWidth(activeWidth)) <= 0 ||
        (status = SetProgressive(transport.IsProgressive())) <= 0)
    {
        return status;
    }
    // The order of the rows matters. Field-1 blank start must be first because the five setters
    // after it convert their lines relative to it; moved down, the rows above it would use the
    // previous format's start line.
    const struct
    {
        EKVStatus (VLK4VideoTransport::*get)(uint32_t&) const;
        EKVStatus (VLK4TestSignalWidget::*set)(unsigned);
    } lines[] = {
        {&VLK4VideoTransport::GetField1BlankLineStart, &VLK4TestSignalWidget::SetField1BlankLineStart},
        {&VLK4VideoTransport::GetField2BlankLineStart, &VLK4TestSignalWidget::SetField2BlankLineStart},
        {&VLK4VideoTransport::GetField1BlankLineEnd, &VLK4TestSignalWidget::SetField1BlankLineEnd},
        {&VLK4VideoTransport::GetField2BlankLineEnd, &VLK4TestSignalWidget::SetField2BlankLineEnd},
        {&VLK4VideoTransport::GetFIDTransitionLineLow, &VLK4TestSignalWidget::SetFIDTransitionLineLow},
        {&VLK4VideoTransport::GetFIDTransitionLineHigh, &VLK4TestSignalWidget::SetFIDTransitionLineHigh},
    };
    for (const auto& line : lines)
    {
        uint32_t value = 0;
        if ((status = (transport.*line.get)(value)) <= 0 || (status = (this->*line.set)(value)) <= 0)
        {
            return status;
        }
    }
    if ((status = SetVideoHCadence(0)) <= 0)
    {
        return status;
    }
    for (unsigned word : cLineBuffers)
    {
        if ((status = writeField({word, cAllBits, 0}, 0)) <= 0)
        {
            return status;
        }
    }
    if ((status = SetBlankData(64, 512, 512)) <= 0)
    {
        return status;
    }
    // Opaque alpha follows the top of the colour range: 1023 for full-range RGB and 940 for
    // everything else.
    const bool fullRGB = configuration->IsColorSpaceRGB() && configuration->IsColorRangeFull();
    if ((status = SetAlphaData(64, fullRGB ? 1023 : 940)) <= 0)
    {
        return status;
    }
    // Stored only after the raster writes have succeeded, since the pattern methods take their
    // widths and colours from this copy.
    mVideoConfiguration = *configuration;
    // A device that places no virtual registers for the block keeps the configuration in the object only.
    if (!hasVirtualRegisters())
    {
        return EKV_STATUS_SUCCESS;
    }
    status = WriteVirtualState(&mVideoConfiguration, static_cast<unsigned>(mVirtualRegisterOffset));
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

// Where virtual registers exist they win over the object: the member copy is refreshed from them
// first, so later pattern calls follow the registers too. A failed read returns before the
// caller's configuration is changed.
EKVStatus VLK4TestSignalWidget::GetVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (hasVirtualRegisters())
    {
        const EKVStatus status =
            ReadVirtualState(&mVideoConfiguration, static_cast<unsigned>(mVirtualRegisterOffset));
        if (status <= 0)
        {
            return status;
        }
    }
    *configuration = mVideoConfiguration;
    return EKV_STATUS_SUCCESS;
}

// Black depends on the stored configuration: 0 in all components for full-range RGB, 64 for
// limited-range RGB, and luma 64 with neutral chroma 512 otherwise.
EKVStatus VLK4TestSignalWidget::WriteBlackMatte()
{
    if (mVideoConfiguration.IsColorSpaceRGB())
    {
        return mVideoConfiguration.IsColorRangeFull() ? WriteColorMatte(0, 0, 0)
                                                      : WriteColorMatte(64, 64, 64);
    }
    return WriteColorMatte(64, 512, 512);
}

EKVStatus VLK4TestSignalWidget::GetPatternWidths(unsigned& picture, unsigned& video)
{
    const EKVStatus status = mVideoConfiguration.GetPictureWidth(picture);
    return status <= 0 ? status : mVideoConfiguration.GetVideoWidth(video);
}

// Fills one line with a single colour. SetLineData carries no position, so the address is reset
// first; without that the pixels would continue from wherever the last pattern stopped. The
// components go out as given, so the caller must choose values that suit the configured colour
// space.
EKVStatus VLK4TestSignalWidget::WriteColorMatte(unsigned c1, unsigned c2, unsigned c3)
{
    unsigned picture = 0, width = 0;
    EKVStatus status = GetPatternWidths(picture, width);
    if (status <= 0 || (status = ResetLineAddress()) <= 0)
    {
        return status;
    }
    if (mVideoConfiguration.IsSampling444() || mVideoConfiguration.IsSampling4444())
    {
        // With 4:4:4 sampling each write is one whole pixel holding all three components.
        for (unsigned x = 0; x < width; x++)
        {
            if ((status = SetLineData(c1, c2, c3)) <= 0)
            {
                return status;
            }
        }
        return EKV_STATUS_SUCCESS;
    }
    // 4:2:2: a Cb and a Cr pixel per pair; an odd last pixel has no partner and is not written.
    for (unsigned pair = 0; pair < width / 2; pair++)
    {
        // Both pixels of a pair carry the luma c1; the second component is c2 in the first and c3
        // in the second. A width of 1920 gives 960 pairs and so 1920 writes.
        if ((status = SetLineData(c1, c2, 0)) <= 0 || (status = SetLineData(c1, c3, 0)) <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Bars are laid out over the whole picture, and only this segment's columns are written. With a
// picture of 3840 and a video width of 1920, bars are 480 wide and segment 1 draws columns 1920 to
// 3839, which are bars 4 to 7.
EKVStatus VLK4TestSignalWidget::WriteColorBars(unsigned segment, bool seventyFivePercent)
{
    unsigned picture = 0, video = 0;
    EKVStatus status = GetPatternWidths(picture, video);
    if (status <= 0)
    {
        return status;
    }
    // Narrower than the bars would make them zero pixels wide.
    if (picture > 0 && picture < cBars)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if ((status = ResetLineAddress()) <= 0)
    {
        return status;
    }
    const BarTable* table = nullptr;
    // The black that the first bar fades in from. The RGB branches below replace the neutral
    // chroma values with their own black level.
    unsigned levels[3] = {64, 512, 512};
    if (mVideoConfiguration.IsColorSpaceRGB())
    {
        if (mVideoConfiguration.IsColorRangeFull())
        {
            table = seventyFivePercent ? &cRGBBarsFull75 : &cRGBBarsFull100;
            levels[0] = levels[1] = levels[2] = 0;
        }
        else
        {
            table = seventyFivePercent ? &cRGBBarsSMPTE75 : &cRGBBarsSMPTE100;
            levels[1] = levels[2] = 64;
        }
    }
    else if (mVideoConfiguration.IsColorSpaceYUV601())
    {
        table = seventyFivePercent ? &cYUVBarsSD75 : &cYUVBarsSD100;
    }
    else
    {
        table = seventyFivePercent ? &cYUVBarsHD75 : &cYUVBarsHD100;
    }
    const bool full = mVideoConfiguration.IsSampling444() || mVideoConfiguration.IsSampling4444();
    // Widths of 1 to 7 were turned away above, so this is at least 1 whenever the loop runs. A
    // picture of 0 makes it 0, but then the loop body, which divides by it, is never entered.
    const unsigned barWidth = picture / cBars;
    // Multiplied in 64 bits so a large segment number can't wrap round to columns inside the
    // picture; it merely selects nothing.
    const uint64_t first = uint64_t{segment} * video;
    const uint64_t end = first + video;
    // Toggled only for pixels that are written, so each segment starts with a Cb pixel.
    bool cb = true;
    for (unsigned x = 0; x < picture; x++)
    {
        if (x < first || x >= end)
        {
            continue;
        }
        // u is the bar and j the column within it, both counted from the picture's left edge,
        // which keeps the bars continuous across segments.
        const unsigned u = x / barWidth;
        const unsigned j = x - u * barWidth;
        unsigned c[3];
        for (unsigned k = 0; k < 3; k++)
        {
            // Columns left over by the division extend the last bar. A picture of 1366 has bars of
            // 170, so columns 1360 to 1365 give u = 8 and take the colour of bar 7.
            if (u >= cBars)
            {
                c[k] = (*table)[cBars - 1][k];
            }
            else if (j >= cEdge)
            {
                c[k] = (*table)[u][k];
            }
            else
            {
                const unsigned previous = u == 0 ? levels[k] : (*table)[u - 1][k];
                // A linear blend from the previous colour to this one. The weights add up to
                // cEdge, so the shift by 3 divides by 8 and must change along with cEdge. From 0
                // to 1023, j = 0 gives 0, j = 4 gives 4092 >> 3 = 511 and j = 7 gives 895; at j =
                // 8 the full colour takes over.
                c[k] = ((*table)[u][k] * j + previous * (cEdge - j)) >> 3;
            }
        }
        if (full)
        {
            status = SetLineData(c[0], c[1], c[2]);
        }
        else
        {
            status = SetLineData(c[0], cb ? c[1] : c[2], 0);
            cb = !cb;
        }
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TestSignalWidget::SetBlankEnable(bool blank)
{
    return writeField({cConfig, 0x1, 0}, blank ? 1u : 0u);
}

EKVStatus VLK4TestSignalWidget::GetBlankEnable(bool& blank)
{
    unsigned value = 0;
    const EKVStatus status = readField({cConfig, 0x1, 0}, value);
    if (status > 0)
    {
        blank = value == 1;
    }
    return status;
}

// The field has two bits, 24 and 25, which gives room for the values 0 to 3.
EKVStatus VLK4TestSignalWidget::SetLineBuffer(unsigned buffer)
{
    return writeField({cConfig, 0x3000000, 24}, buffer);
}

EKVStatus VLK4TestSignalWidget::GetLineBuffer(unsigned& buffer)
{
    return readField({cConfig, 0x3000000, 24}, buffer);
}

// Goes before a line's worth of SetLineData calls, as both pattern writers do.
EKVStatus VLK4TestSignalWidget::ResetLineAddress()
{
    return writeField({cConfig, 0x10000000, 28}, 1);
}

// Packs c1 into bits 20 to 29, c2 into 10 to 19 and c3 into 0 to 9, with the write-enable bit on
// top: {1023, 0, 1023} becomes 0xBFF003FF. Values are masked and not clamped, so 1024 turns into
// 0.
EKVStatus VLK4TestSignalWidget::SetLineData(unsigned c1, unsigned c2, unsigned c3)
{
    return writeField({cLineBufferData, cAllBits, 0},
                      (c1 & cComponent) << 20 | (c2 & cComponent) << 10 | (c3 & cComponent) | cWriteEnable);
}

// Same packing as SetLineData but without the write-enable bit.
EKVStatus VLK4TestSignalWidget::SetBlankData(unsigned c1, unsigned c2, unsigned c3)
{
    return writeField({cColorBlank, cAllBits, 0},
                      (c1 & cComponent) << 20 | (c2 & cComponent) << 10 | (c3 & cComponent));
}

// The arguments are in the reverse order of the bits: fill goes into bits 10 to 19 and blank into
// 0 to 9. A blank of 64 with a fill of 940 gives 962624.
EKVStatus VLK4TestSignalWidget::SetAlphaData(unsigned blank, unsigned fill)
{
    return writeField({cAlphaBlank, cAllBits, 0}, (fill & cComponent) << 10 | (blank & cComponent));
}

// Keeps the total for the line conversions as well as writing it, so it has to be called before
// any setter that goes through writeLine.
EKVStatus VLK4TestSignalWidget::SetVideoHeight(unsigned lines)
{
    mTotalLines = lines;
    return writeField({cWord14, 0xFFFF, 0}, lines);
}

// Reads the register only; the total used for line conversions is not refreshed from it.
EKVStatus VLK4TestSignalWidget::GetVideoHeight(unsigned& lines)
{
    return readField({cWord14, 0xFFFF, 0}, lines);
}

// Shares word 13 with the active width, this one in the low half and the active width in the high
// half.
EKVStatus VLK4TestSignalWidget::SetVideoWidth(unsigned width)
{
    return writeField({cWord13, 0xFFFF, 0}, width);
}

EKVStatus VLK4TestSignalWidget::GetVideoWidth(unsigned& width)
{
    return readField({cWord13, 0xFFFF, 0}, width);
}

EKVStatus VLK4TestSignalWidget::SetProgressive(bool progressive)
{
    return writeField({cWord12, 0x1, 0}, progressive ? 1u : 0u);
}

EKVStatus VLK4TestSignalWidget::GetProgressive(bool& progressive)
{
    unsigned value = 0;
    const EKVStatus status = readField({cWord12, 0x1, 0}, value);
    if (status > 0)
    {
        progressive = value == 1;
    }
    return status;
}

EKVStatus VLK4TestSignalWidget::SetActiveWidth(unsigned width)
{
    return writeField({cWord13, 0xFFFF0000, 16}, width);
}

EKVStatus VLK4TestSignalWidget::GetActiveWidth(unsigned& width)
{
    return readField({cWord13, 0xFFFF0000, 16}, width);
}

// No register is written: the value is only the origin that the other line registers count from.
// Set it before them, because lines already written keep the old origin.
EKVStatus VLK4TestSignalWidget::SetField1BlankLineStart(unsigned line)
{
    mField1BlankLineStart = line;
    return EKV_STATUS_SUCCESS;
}

// Returns the object's copy, which is 0 until it has been set, even if the hardware was programmed
// through another object.
EKVStatus VLK4TestSignalWidget::GetField1BlankLineStart(unsigned& line)
{
    line = mField1BlankLineStart;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TestSignalWidget::SetField2BlankLineStart(unsigned line)
{
    return writeLine({cWord15, 0xFFFF, 0}, line);
}

EKVStatus VLK4TestSignalWidget::GetField2BlankLineStart(unsigned& line)
{
    return readLine({cWord15, 0xFFFF, 0}, line);
}

// Word 16 holds both blank ends, field 1 in the high half and field 2 in the low half.
EKVStatus VLK4TestSignalWidget::SetField1BlankLineEnd(unsigned line)
{
    return writeLine({cWord16, 0xFFFF0000, 16}, line);
}

EKVStatus VLK4TestSignalWidget::GetField1BlankLineEnd(unsigned& line)
{
    return readLine({cWord16, 0xFFFF0000, 16}, line);
}

EKVStatus VLK4TestSignalWidget::SetField2BlankLineEnd(unsigned line)
{
    return writeLine({cWord16, 0xFFFF, 0}, line);
}

EKVStatus VLK4TestSignalWidget::GetField2BlankLineEnd(unsigned& line)
{
    return readLine({cWord16, 0xFFFF, 0}, line);
}

// Word 17 is split the same way, with the low transition in the upper half and the high transition
// in the lower half.
EKVStatus VLK4TestSignalWidget::SetFIDTransitionLineLow(unsigned line)
{
    return writeLine({cWord17, 0xFFFF0000, 16}, line);
}

EKVStatus VLK4TestSignalWidget::GetFIDTransitionLineLow(unsigned& line)
{
    return readLine({cWord17, 0xFFFF0000, 16}, line);
}

EKVStatus VLK4TestSignalWidget::SetFIDTransitionLineHigh(unsigned line)
{
    return writeLine({cWord17, 0xFFFF, 0}, line);
}

EKVStatus VLK4TestSignalWidget::GetFIDTransitionLineHigh(unsigned& line)
{
    return readLine({cWord17, 0xFFFF, 0}, line);
}

// Three bits, 12 to 14, of the word whose bit 0 is the progressive flag.
EKVStatus VLK4TestSignalWidget::SetVideoHCadence(unsigned cadence)
{
    return writeField({cWord12, 0x7000, 12}, cadence);
}

EKVStatus VLK4TestSignalWidget::GetVideoHCadence(unsigned& cadence)
{
    return readField({cWord12, 0x7000, 12}, cadence);
}

// The vertical phase is the upper half of word 11 and the horizontal phase the lower.
// SetVideoConfiguration sets neither, so a change of format doesn't reset them.
EKVStatus VLK4TestSignalWidget::SetVideoTimingVPhase(unsigned phase)
{
    return writeField({cWord11, 0xFFFF0000, 16}, phase);
}

EKVStatus VLK4TestSignalWidget::GetVideoTimingVPhase(unsigned& phase)
{
    return readField({cWord11, 0xFFFF0000, 16}, phase);
}

EKVStatus VLK4TestSignalWidget::SetVideoTimingHPhase(unsigned phase)
{
    return writeField({cWord11, 0xFFFF, 0}, phase);
}

EKVStatus VLK4TestSignalWidget::GetVideoTimingHPhase(unsigned& phase)
{
    return readField({cWord11, 0xFFFF, 0}, phase);
}
