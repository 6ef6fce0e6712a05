/*
 * Drives a video interface block whose settings are bit fields in a few register words. The single
 * setters and getters pass through WriteField and ReadField, with WriteEnum in front for choices
 * that count from 1. The two configuration calls sit on top: they derive line and clock counts
 * from a video format and run several setters in order, stopping at the first failure. Both write
 * the same output line total, so the later call decides it.
 */
#include "vlk4/widgets/VLK4C763IfWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoStandard.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{

using Field = VLK4C763IfWidget::Field;

// "C763If InputMode"
constexpr Field cInputPixelFormat = {0, 0x3, 0};
// Word, mask in place, then shift: bit 4 has mask 0x10 and shift 4.
constexpr Field cInput525i = {0, 0x10, 4};
constexpr Field cInputSource = {0, 0x100, 8};
constexpr Field cHDMIClkRate = {0, 0x1000, 12};
// "C763If Input VBlanking"
constexpr Field cInputVBlkgF1 = {1, 0x3F, 0};
constexpr Field cInputExtraBlkgF1 = {1, 0x7000, 12};
// Field 2 repeats field 1's layout 16 bits higher in the same word.
constexpr Field cInputVBlkgF2 = {1, 0x3F0000, 16};
constexpr Field cInputExtraBlkgF2 = {1, 0x70000000, 28};
// "C763If OutputMode"
constexpr Field cOutputPixelFormat = {2, 0x3, 0};
constexpr Field cOutputBypass = {2, 0x10, 4};
constexpr Field cOutputSyncMode = {2, 0x100, 8};
// "C763If OutputHClocks"
constexpr Field cOutputHTotalClocks = {3, 0x3FFF, 0};
// Upper half of the same word; fourteen bits hold up to 16383.
constexpr Field cOutputHActivePixels = {3, 0x3FFF0000, 16};
// "C763If OutputHTiming"
constexpr Field cOutputHCadence = {4, 0x7, 0};
constexpr Field cOutputHOffset = {4, 0x3FFF0000, 16};
// "C763If OutputVLines"
constexpr Field cOutputVTotalLines = {5, 0x7FF, 0};
constexpr Field cOutputVBlkgLines = {5, 0x7FF0000, 16};
// "C763If InputSelect"
constexpr Field cInputSelect = {63, 0xFF, 0};

// Two bits have four codes but only three are formats; the getters return 0 for the fourth.
constexpr uint32_t cPixelFormats = 3;
constexpr uint32_t cTwoValues = 2;

// Runs the writes in order; the first that fails ends it.
template <class... Writes> EKVStatus FirstFailure(Writes... writes)
{
    // Starting at success lets the first write run. The comma fold keeps the order of the
    // arguments, and after a failure the remaining writes are skipped while the earlier ones stay
    // in the registers.
    EKVStatus status = EKV_STATUS_SUCCESS;
    ((status = status > 0 ? writes() : status), ...);
    // Any positive status counts as success and is returned as the one success code.
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}

} // namespace

VLK4C763IfWidget::VLK4C763IfWidget()
    : VLK4FeatureWidget(VLK4_Feature_C763IfWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4C763IfWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4C763IfRegisterIndex);
}

EKVStatus VLK4C763IfWidget::WriteField(const Field& field, unsigned value)
{
    // The value goes in unshifted; mask and shift place it, so fields that share a word can be set
    // separately.
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + field.word, value,
                                          field.mask, field.shift);
}

EKVStatus VLK4C763IfWidget::ReadField(const Field& field, unsigned& value)
{
    // Reading into a local keeps the caller's value unchanged when the read fails.
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + field.word, &read, field.mask, field.shift);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4C763IfWidget::WriteEnum(const Field& field, uint32_t value, uint32_t count)
{
    // Enum values start at 1 and register codes at 0. With a count of 3, value 3 is written as
    // code 2, while 0 and 4 are refused before any write.
    if (value < 1 || value > count)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return WriteField(field, value - 1);
}

EKVStatus VLK4C763IfWidget::SetInputPixelFormat(VLK4C763IfPixelFormat format)
{
    return WriteEnum(cInputPixelFormat, format, cPixelFormats);
}

EKVStatus VLK4C763IfWidget::GetInputPixelFormat(VLK4C763IfPixelFormat& format)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cInputPixelFormat, value);
    if (status > 0)
    {
        // Codes 0 to 2 become formats 1 to 3. Code 3 would give 4 and is returned as 0, a value
        // that the setter refuses.
        format = static_cast<VLK4C763IfPixelFormat>(value + 1 > cPixelFormats ? 0 : value + 1);
    }
    return status;
}

EKVStatus VLK4C763IfWidget::SetInputVideoMode(VLK4C763IfInputVideoMode mode)
{
    return WriteEnum(cInput525i, mode, cTwoValues);
}

EKVStatus VLK4C763IfWidget::GetInputVideoMode(VLK4C763IfInputVideoMode& mode)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cInput525i, value);
    if (status > 0)
    {
        // The field is one bit, so the result is 1 or 2 and needs no range check.
        mode = static_cast<VLK4C763IfInputVideoMode>(value + 1);
    }
    return status;
}

EKVStatus VLK4C763IfWidget::SetInputVideoSource(VLK4C763IfInputVideoSource source)
{
    return WriteEnum(cInputSource, source, cTwoValues);
}

EKVStatus VLK4C763IfWidget::GetInputVideoSource(VLK4C763IfInputVideoSource& source)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cInputSource, value);
    if (status > 0)
    {
        source = static_cast<VLK4C763IfInputVideoSource>(value + 1);
    }
    return status;
}

EKVStatus VLK4C763IfWidget::SetHDMIInputClockRate(VLK4C763IfHDMIClockRate rate)
{
    return WriteEnum(cHDMIClkRate, rate, cTwoValues);
}

EKVStatus VLK4C763IfWidget::GetHDMIInputClockRate(VLK4C763IfHDMIClockRate& rate)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cHDMIClkRate, value);
    if (status > 0)
    {
        rate = static_cast<VLK4C763IfHDMIClockRate>(value + 1);
    }
    return status;
}

EKVStatus VLK4C763IfWidget::SetVBlankingWidthField1(unsigned lines)
{
    // The field is six bits wide, 0 to 63; the value is passed on without a range check here.
    return WriteField(cInputVBlkgF1, lines);
}

EKVStatus VLK4C763IfWidget::GetVBlankingWidthField1(unsigned& lines)
{
    return ReadField(cInputVBlkgF1, lines);
}

EKVStatus VLK4C763IfWidget::SetInputVideoNumLinesExtraBlankingF1(unsigned char lines)
{
    // A setting of its own, three bits wide for 0 to 7 lines; SetInputConfiguration does not write
    // it for either field.
    return WriteField(cInputExtraBlkgF1, lines);
}

EKVStatus VLK4C763IfWidget::GetInputVideoNumLinesExtraBlankingF1(unsigned char& lines)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cInputExtraBlkgF1, value);
    if (status > 0)
    {
        lines = static_cast<unsigned char>(value);
    }
    return status;
}

EKVStatus VLK4C763IfWidget::SetVBlankingWidthField2(unsigned lines)
{
    return WriteField(cInputVBlkgF2, lines);
}

EKVStatus VLK4C763IfWidget::GetVBlankingWidthField2(unsigned& lines)
{
    return ReadField(cInputVBlkgF2, lines);
}

EKVStatus VLK4C763IfWidget::SetInputVideoNumLinesExtraBlankingF2(unsigned char lines)
{
    return WriteField(cInputExtraBlkgF2, lines);
}

EKVStatus VLK4C763IfWidget::GetInputVideoNumLinesExtraBlankingF2(unsigned char& lines)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cInputExtraBlkgF2, value);
    if (status > 0)
    {
        lines = static_cast<unsigned char>(value);
    }
    return status;
}

EKVStatus VLK4C763IfWidget::SetInputConfiguration(VLK4VideoFormat format)
{
    VLK4VideoConfiguration configuration(format);
    // The configuration lives only for the length of this call.
    return SetInputConfiguration(&configuration);
}

EKVStatus VLK4C763IfWidget::SetInputConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const VLK4InternalTransport transport(configuration);
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    // A standard that cannot be had falls back to Unknown, which is then handled as not 525i
    // rather than as an error.
    if (transport.GetVideoStandard(standard) <= 0)
    {
        standard = VLK4_VideoStandard_Unknown;
    }
    const bool is525 = standard == VLK4_VideoStandard_486i;
    uint32_t total = 0;
    uint32_t field1Start = 0;
    uint32_t field1End = 0;
    uint32_t field2Start = 0;
    uint32_t field2End = 0;
    transport.GetVideoHeight(total);
    transport.GetField1ActiveLineStart(field1Start);
    transport.GetField1ActiveLineEnd(field1End);
    transport.GetField2ActiveLineStart(field2Start);
    transport.GetField2ActiveLineEnd(field2End);
    if (is525)
    {
        // Only the field 1 blanking below uses this start line, so for 486i that width comes out
        // one line larger.
        field1Start++;
    }
    // Field 1's blanking wraps round the frame: the lines after field 2 plus those before field 1.
    // Counting lines from 1, with a total of 1125, field 1 on 21 to 560 and field 2 on 584 to
    // 1123, the widths are 1125 - 1 - 1123 + 21 = 22 and 584 - 1 - 560 = 23, together the 45 lines
    // outside the 1080 active ones.
    return FirstFailure(
        [&] {
            return SetInputVideoMode(is525 ? VLK4_C763IfInputVideoMode_525i
                                           : VLK4_C763IfInputVideoMode_Not525i);
        },
        [&] { return SetOutputVTotalLines(total); },
        [&] { return SetVBlankingWidthField1(total - 1 - field2End + field1Start); },
        [&] { return SetVBlankingWidthField2(field2Start - 1 - field1End); });
}

EKVStatus VLK4C763IfWidget::SetOutputPixelFormat(VLK4C763IfPixelFormat format)
{
    return WriteEnum(cOutputPixelFormat, format, cPixelFormats);
}

EKVStatus VLK4C763IfWidget::GetOutputPixelFormat(VLK4C763IfPixelFormat& format)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cOutputPixelFormat, value);
    if (status > 0)
    {
        format = static_cast<VLK4C763IfPixelFormat>(value + 1 > cPixelFormats ? 0 : value + 1);
    }
    return status;
}

EKVStatus VLK4C763IfWidget::SetOutputBypass(VLK4C763IfOutputBypass bypass)
{
    return WriteEnum(cOutputBypass, bypass, cTwoValues);
}

EKVStatus VLK4C763IfWidget::GetOutputBypass(VLK4C763IfOutputBypass& bypass)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cOutputBypass, value);
    if (status > 0)
    {
        bypass = static_cast<VLK4C763IfOutputBypass>(value + 1);
    }
    return status;
}

EKVStatus VLK4C763IfWidget::SetOutputSyncMode(VLK4C763IfOutputSyncMode mode)
{
    return WriteEnum(cOutputSyncMode, mode, cTwoValues);
}

EKVStatus VLK4C763IfWidget::GetOutputSyncMode(VLK4C763IfOutputSyncMode& mode)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cOutputSyncMode, value);
    if (status > 0)
    {
        mode = static_cast<VLK4C763IfOutputSyncMode>(value + 1);
    }
    return status;
}

EKVStatus VLK4C763IfWidget::SetOutputHTotalClocks(unsigned clocks)
{
    return WriteField(cOutputHTotalClocks, clocks);
}

EKVStatus VLK4C763IfWidget::GetOutputHTotalClocks(unsigned& clocks)
{
    return ReadField(cOutputHTotalClocks, clocks);
}

EKVStatus VLK4C763IfWidget::SetOutputConfiguration(VLK4VideoFormat format)
{
    VLK4VideoConfiguration configuration(format);
    return SetOutputConfiguration(&configuration);
}

EKVStatus VLK4C763IfWidget::SetOutputConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const VLK4InternalTransport transport(configuration);
    uint32_t clocks = 0;
    uint32_t active = 0;
    uint32_t total = 0;
    uint32_t activeLines = 0;
    transport.GetInternalWidth(clocks);
    transport.GetActiveWidth(active);
    transport.GetVideoHeight(total);
    transport.GetActiveHeight(activeLines);
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    if (transport.GetVideoStandard(standard) <= 0)
    {
        standard = VLK4_VideoStandard_Unknown;
    }
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    transport.GetVideoFrameRate(rate);
    // Zero is kept for every standard except the two 486-line ones.
    unsigned char cadence = 0;
    if (standard == VLK4_VideoStandard_486p)
    {
        // Among the 486p rates only 4795 takes 6; an unknown rate takes 2 like the rest.
        cadence = rate == VLK4_VideoRate_4795 ? 6 : 2;
    }
    else if (standard == VLK4_VideoStandard_486i)
    {
        // Among the 486i rates only 2398 takes 5; the others take 4.
        cadence = rate == VLK4_VideoRate_2398 ? 5 : 4;
    }
    // Blanking is what the active lines leave of the total, for example 1125 - 1080 = 45.
    // Horizontal offset, pixel format, bypass and sync mode are not written here and need their
    // own setters.
    return FirstFailure(
        [&] { return SetOutputHTotalClocks(clocks); }, [&] { return SetOutputHActivePixels(active); },
        [&] { return SetOutputHCadence(cadence); }, [&] { return SetOutputVTotalLines(total); },
        [&] { return SetOutputVBlankingLines(total - activeLines); });
}

EKVStatus VLK4C763IfWidget::SetOutputHActivePixels(unsigned pixels)
{
    return WriteField(cOutputHActivePixels, pixels);
}

EKVStatus VLK4C763IfWidget::GetOutputHActivePixels(unsigned& pixels)
{
    return ReadField(cOutputHActivePixels, pixels);
}

EKVStatus VLK4C763IfWidget::SetOutputVTotalLines(unsigned lines)
{
    return WriteField(cOutputVTotalLines, lines);
}

EKVStatus VLK4C763IfWidget::GetOutputVTotalLines(unsigned& lines)
{
    return ReadField(cOutputVTotalLines, lines);
}

EKVStatus VLK4C763IfWidget::SetOutputVBlankingLines(unsigned lines)
{
    return WriteField(cOutputVBlkgLines, lines);
}

EKVStatus VLK4C763IfWidget::GetOutputVBlankingLines(unsigned& lines)
{
    return ReadField(cOutputVBlkgLines, lines);
}

EKVStatus VLK4C763IfWidget::SetOutputHOffset(unsigned offset)
{
    return WriteField(cOutputHOffset, offset);
}

EKVStatus VLK4C763IfWidget::GetOutputHOffset(unsigned& offset)
{
    return ReadField(cOutputHOffset, offset);
}

EKVStatus VLK4C763IfWidget::SetOutputHCadence(unsigned char cadence)
{
    // Three bits are enough for the largest cadence that SetOutputConfiguration picks, 6.
    return WriteField(cOutputHCadence, cadence);
}

EKVStatus VLK4C763IfWidget::GetOutputHCadence(unsigned char& cadence)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cOutputHCadence, value);
    if (status > 0)
    {
        cadence = static_cast<unsigned char>(value);
    }
    return status;
}

EKVStatus VLK4C763IfWidget::SetSourceSelect(unsigned char code)
{
    // Takes the raw eight-bit code; SetC763_InputSelect is the form that starts from a source.
    return WriteField(cInputSelect, code);
}

EKVStatus VLK4C763IfWidget::SetC763_InputSelect(VLK4VideoSource source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    uint32_t code = 0;
    // The lookup takes the widget's bus along with the source, and without a code for the pair
    // nothing is written.
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The selector field is eight bits wide, so only the low byte of the code is kept.
    return SetSourceSelect(static_cast<unsigned char>(code & 0xFFu));
}

EKVStatus VLK4C763IfWidget::GetSourceSelect(unsigned char& code)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cInputSelect, value);
    if (status > 0)
    {
        code = static_cast<unsigned char>(value);
    }
    return status;
}

EKVStatus VLK4C763IfWidget::GetC763_InputSelect(VLK4VideoSource& source)
{
    unsigned char code = 0;
    // The register is read before the map is checked, so a failed read returns its own status even
    // when there is no map.
    EKVStatus status = GetSourceSelect(code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Looked up into a local so that the caller's source changes only when both the read and the
    // lookup succeed. This direction goes by the code alone, without the bus.
    VLK4VideoSource found = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(code, found);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    source = found;
    return EKV_STATUS_SUCCESS;
}
