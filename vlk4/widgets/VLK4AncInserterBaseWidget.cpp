/*
 * Controls an ancillary data inserter through masked accesses to the register cache, with
 * WriteField and ReadField adding the instance's offset. WriteRasterTiming and WriteRasterLines
 * turn an SDI transport into sample counts, line numbers and payload ID settings, and go to the
 * cache directly where two fields share a word. Chroma blanking is a 32-bit mask per field whose
 * bits count from a start line held in the registers, so that start has to be written before lines
 * are chosen. The other setters and getters handle single fields, and the getters leave their
 * outputs alone on failure.
 */
#include "vlk4/widgets/VLK4AncInserterBaseWidget.h"

#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/widgets/VLK4AncInserterRegisters.h"

using namespace VLK4AncInserterRegisters;

namespace
{

// The chroma blanking window is 32 lines from the field's start line.
constexpr unsigned cWindowLines = 32;
constexpr unsigned cPayloadBytes = 4;
// Front porches in samples.
constexpr unsigned cHancFrontPorchSD = 4;
constexpr unsigned cHancFrontPorchHD = 8;

// Says what ChangeChromaBlankingLines does with the mask already in the register. The enumeration
// is local to this file, so the method takes it as a plain int.
enum : int
{
    cReplace,
    cAdd,
    cRemove,
};

} // namespace

VLK4AncInserterBaseWidget::VLK4AncInserterBaseWidget(_VLK4Feature virtualFeature)
    : VLK4FeatureWidget(VLK4_Feature_AncInserterWidget, VLK4FeatureWidget::Placement::Video, virtualFeature)
{
}

// Takes the value unshifted; the field's mask and shift go along with it, so neighbouring fields
// in the same word are kept. Without a register cache the call reports that the widget is not
// initialised.
EKVStatus VLK4AncInserterBaseWidget::WriteField(const VLK4AncRegisterField& field, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + field.word, value,
                                          field.Mask(), field.shift);
}

EKVStatus VLK4AncInserterBaseWidget::ReadField(const VLK4AncRegisterField& field, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    // Reading into a local keeps the caller's value intact when the access fails, and the getters
    // further down rely on this.
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + field.word, &read, field.Mask(), field.shift);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4AncInserterBaseWidget::WriteFlag(const VLK4AncRegisterField& field, bool value)
{
    return WriteField(field, value ? 1 : 0);
}

EKVStatus VLK4AncInserterBaseWidget::ReadFlag(const VLK4AncRegisterField& field, bool& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(field, read);
    if (status > 0)
    {
        value = read != 0;
    }
    return status;
}

EKVStatus VLK4AncInserterBaseWidget::InitializeHardware()
{
    // Starts with insertion from memory off, cMemRead being a bit that disables when set, and with
    // the payload ID off in both fields. The four data spaces are switched on. The first step that
    // does not return the success status ends the sequence.
    const struct
    {
        VLK4AncRegisterField field;
        unsigned value;
    } steps[] = {
        {cMemRead, 1}, {cPayloadIDf1, 0}, {cPayloadIDf2, 0}, {cHancY, 1},
        {cVancY, 1},   {cHancC, 1},       {cVancC, 1},
    };
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (const auto& step : steps)
    {
        status = WriteField(step.field, step.value);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    return status;
}

// The byte count is written first, and the start address stays as it was if that fails.
EKVStatus VLK4AncInserterBaseWidget::SetField1MemInsertion(unsigned bytes, unsigned start)
{
    const EKVStatus status = WriteField(cAncBytesF1, bytes);
    if (status <= 0)
    {
        return status;
    }
    return WriteField(cF1StartAddress, start);
}

// Both values are collected before either output is set, so the caller never gets a count from one
// setting beside an address from another because of a failed read.
EKVStatus VLK4AncInserterBaseWidget::GetField1MemInsertion(unsigned& bytes, unsigned& start)
{
    unsigned count = 0;
    unsigned address = 0;
    EKVStatus status = ReadField(cAncBytesF1, count);
    if (status > 0)
    {
        status = ReadField(cF1StartAddress, address);
    }
    if (status > 0)
    {
        bytes = count;
        start = address;
    }
    return status;
}

// Works as for field 1: count first, then address.
EKVStatus VLK4AncInserterBaseWidget::SetField2MemInsertion(unsigned bytes, unsigned start)
{
    const EKVStatus status = WriteField(cAncBytesF2, bytes);
    if (status <= 0)
    {
        return status;
    }
    return WriteField(cF2StartAddress, start);
}

EKVStatus VLK4AncInserterBaseWidget::GetField2MemInsertion(unsigned& bytes, unsigned& start)
{
    unsigned count = 0;
    unsigned address = 0;
    EKVStatus status = ReadField(cAncBytesF2, count);
    if (status > 0)
    {
        status = ReadField(cF2StartAddress, address);
    }
    if (status > 0)
    {
        bytes = count;
        start = address;
    }
    return status;
}

// Field 2 is not touched unless field 1 returned the success status.
EKVStatus VLK4AncInserterBaseWidget::SetupMemInsertion(unsigned field1Bytes, unsigned field1Start,
                                                       unsigned field2Bytes, unsigned field2Start)
{
    const EKVStatus status = SetField1MemInsertion(field1Bytes, field1Start);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return SetField2MemInsertion(field2Bytes, field2Start);
}

// The bit turns insertion off when set, so the value is inverted on the way in and again in the
// getter. Enabling writes 0.
EKVStatus VLK4AncInserterBaseWidget::SetMemInsertionEnable(bool enable)
{
    return WriteFlag(cMemRead, !enable);
}

EKVStatus VLK4AncInserterBaseWidget::GetMemInsertionEnable(bool& enable)
{
    bool off = false;
    const EKVStatus status = ReadFlag(cMemRead, off);
    if (status > 0)
    {
        enable = !off;
    }
    return status;
}

// Bytes are numbered from 1 to 4, lowest bits first: byte 3 is the 8-bit field at shift 16. Byte 0
// is refused before the subtraction, which would otherwise wrap.
EKVStatus VLK4AncInserterBaseWidget::SetPayloadIDByte(unsigned byte, unsigned value)
{
    if (byte < 1 || byte > cPayloadBytes)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return WriteField({cPyldIDBytes.word, 8 * (byte - 1), 8}, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetPayloadIDByte(unsigned byte, unsigned& value)
{
    if (byte < 1 || byte > cPayloadBytes)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The field is built as in SetPayloadIDByte, so both agree on the numbering.
    return ReadField({cPyldIDBytes.word, 8 * (byte - 1), 8}, value);
}

EKVStatus VLK4AncInserterBaseWidget::WritePayloadBytes(uint32_t id)
{
    return WriteField(cPyldIDBytes, id);
}

unsigned VLK4AncInserterBaseWidget::MakeChromaBlankingEnables(unsigned field, unsigned first, unsigned last)
{
    unsigned start = 0;
    EKVStatus status = EKV_STATUS_FAILED;
    if (field == VLK4_AncInsertField_1)
    {
        status = GetCBlankStartField1Line(start);
    }
    else if (field == VLK4_AncInsertField_2)
    {
        status = GetCBlankStartField2Line(start);
    }
    // An unknown field or a failed read yields an empty mask, which the caller cannot tell from a
    // range that lies outside the window.
    if (status <= 0)
    {
        return 0;
    }
    unsigned mask = 0;
    // The upper limit keeps the shift below 32, as a shift by the full width of the type is
    // undefined. It also ends the loop early when last is very large.
    for (unsigned line = first; line <= last && line < start + cWindowLines; line++)
    {
        if (line >= start)
        {
            mask |= 1u << (line - start);
        }
    }
    return mask;
}

EKVStatus VLK4AncInserterBaseWidget::ChangeChromaBlankingLines(unsigned field, unsigned first, unsigned last,
                                                               int how)
{
    if (last == 0)
    {
        last = first;
    }
    // This comes after the replacement of 0 above; before it, the single-line form would be
    // refused as a reversed range.
    if (last < first || field > VLK4_AncInsertField_2)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const VLK4AncRegisterField& word =
        field == VLK4_AncInsertField_1 ? cBlankCLinesField1 : cBlankCLinesField2;
    const unsigned mask = MakeChromaBlankingEnables(field, first, last);
    unsigned value = mask;
    // Replacing needs no knowledge of the old mask, so the read is skipped. Adding and removing
    // change the old mask and give up if it cannot be read.
    if (how != cReplace)
    {
        unsigned current = 0;
        const EKVStatus status = ReadField(word, current);
        if (status <= 0)
        {
            return status;
        }
        // With a current mask of 0x0F and a new one of 0x06, adding leaves 0x0F and removing
        // leaves 0x09.
        value = how == cAdd ? (current | mask) : (current & ~mask);
    }
    return WriteField(word, value);
}

// Lines of this field that were blanked before and are not in the range are blanked no longer. A
// range wholly outside the window clears the mask.
EKVStatus VLK4AncInserterBaseWidget::SetChromaBlankingLines(unsigned field, unsigned first, unsigned last)
{
    return ChangeChromaBlankingLines(field, first, last, cReplace);
}

EKVStatus VLK4AncInserterBaseWidget::AddChromaBlankingLines(unsigned field, unsigned first, unsigned last)
{
    return ChangeChromaBlankingLines(field, first, last, cAdd);
}

// Lines that are not blanked at present may be named too; clearing their bits changes nothing.
EKVStatus VLK4AncInserterBaseWidget::RemoveChromaBlankingLines(unsigned field, unsigned first, unsigned last)
{
    return ChangeChromaBlankingLines(field, first, last, cRemove);
}

// Gathers the raster values from the transport and writes them field by field in a fixed order.
// With strict set, anything but the success status ends the sequence; without it, other statuses
// above zero are let through. Steps written before a failure stay in the registers.
EKVStatus VLK4AncInserterBaseWidget::WriteRasterTiming(const VLK4SDITransport& transport, bool strict)
{
    uint32_t totalWidth = 0;
    uint32_t total = 0;
    uint32_t activeWidth = 0;
    uint32_t activeStart1 = 0;
    uint32_t activeStart2 = 0;
    transport.GetVideoWidth(totalWidth);
    transport.GetVideoHeight(total);
    transport.GetActiveWidth(activeWidth);
    transport.GetField1ActiveLineStart(activeStart1);
    transport.GetField2ActiveLineStart(activeStart2);
    const bool progressive = transport.IsProgressive();
    // A progressive raster has no field change, so both lines stay at 1.
    uint32_t fidHigh = 1;
    uint32_t fidLow = 1;
    if (!progressive)
    {
        uint32_t transitionHigh = 0;
        uint32_t transitionLow = 0;
        transport.GetFIDTransitionLineHigh(transitionHigh);
        transport.GetFIDTransitionLineLow(transitionLow);
        fidHigh = transitionHigh - 1;
        // The low transition line minus one, wrapped into 1..total.
        fidLow = total == 0 ? 1 : ((transitionLow + total - 2) % total) + 1;
    }
    // Both halves are put in position here, so the write below passes a shift of 0.
    const unsigned fidLines = (fidLow << cFidLow.shift) | fidHigh;
    const struct
    {
        VLK4AncRegisterField field;
        unsigned value;
    } steps[] = {
        {cHancFP, transport.IsVideoPixelRateSD() ? cHancFrontPorchSD : cHancFrontPorchHD},
        {cVancFP, 0},
        {cF1ActiveStart, activeStart1},
        {cF2ActiveStart, activeStart2},
        {cHActive, activeWidth},
        {cHTotal, totalWidth},
        {cTotalLines, total},
        {{cFidHigh.word, 0, 27}, fidLines},
        {cProgressive, progressive ? 1u : 0u},
    };
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (const auto& step : steps)
    {
        // The field-ID word is written whole with both halves: its mask leaves bits 11 to 15 alone.
        if (step.field.word == cFidHigh.word)
        {
            // The table entry's 27-bit field only serves to recognise this step. The mask is made
            // of the two halves, and the cache is checked here because WriteField is bypassed.
            status =
                mpRegisterCache == nullptr
                    ? EKV_STATUS_NOT_INITIALISED
                    : mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cFidHigh.word,
                                                     step.value, cFidLow.Mask() | cFidHigh.Mask(), 0);
        }
        else
        {
            status = WriteField(step.field, step.value);
        }
        if (strict ? status != EKV_STATUS_SUCCESS : status <= 0)
        {
            return status;
        }
    }
    return status;
}

// Writes the payload ID lines and enables, then resets the chroma blanking. The parameter strict
// has the same meaning as in WriteRasterTiming, but it applies to the first two writes only.
EKVStatus VLK4AncInserterBaseWidget::WriteRasterLines(const VLK4SDITransport& transport, bool strict)
{
    const bool progressive = transport.IsProgressive();
    uint32_t line1 = 0;
    uint32_t line2 = 0;
    transport.GetField1PayloadIDLine(line1);
    if (progressive)
    {
        // A progressive frame has one payload ID line, and it is given for both fields.
        line2 = line1;
    }
    else
    {
        transport.GetField2PayloadIDLine(line2);
    }
    // The writes below use the cache directly, without the check that WriteField makes.
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    const unsigned base = static_cast<unsigned>(mRegisterOffset);
    // Both line numbers share a word and go out in one masked write, so the register never holds
    // the new line of one field beside the old line of the other.
    EKVStatus status =
        mpRegisterCache->RegisterWrite(base + cPyldIDf1Line.word, (line2 << cPyldIDf2Line.shift) | line1,
                                       cPyldIDf1Line.Mask() | cPyldIDf2Line.Mask(), 0);
    if (strict ? status != EKV_STATUS_SUCCESS : status <= 0)
    {
        return status;
    }
    // The payload ID switches depend on whether the transport is 3Ga. They change together in one
    // write, and the mask keeps the rest of the word.
    status = mpRegisterCache->RegisterWrite(base + cPayloadIDY.word,
                                            transport.IsTransport3Ga() ? cPayloadID3Ga : cPayloadIDOther,
                                            cPayloadIDMask, 0);
    if (strict ? status != EKV_STATUS_SUCCESS : status <= 0)
    {
        return status;
    }

    // The chroma blanking window follows the field-ID transitions; what it returns does not decide the
    // raster.
    uint32_t transitionHigh = 1;
    uint32_t transitionLow = 1;
    if (!progressive)
    {
        transport.GetFIDTransitionLineHigh(transitionHigh);
        transport.GetFIDTransitionLineLow(transitionLow);
    }
    SetCBlankStartField1Line(transitionLow);
    SetCBlankStartField2Line(transitionHigh);
    // Mask bits count from the start lines just written, so an old mask would now blank other
    // lines. Lines chosen before a raster change have to be chosen again after it.
    SetCBlankField1Lines(0);
    SetCBlankField2Lines(0);
    return EKV_STATUS_SUCCESS;
}

// Changes one data space and leaves the other three as they are; InitializeHardware switches the
// four on.
EKVStatus VLK4AncInserterBaseWidget::SetHancYEnable(bool enable)
{
    return WriteFlag(cHancY, enable);
}

EKVStatus VLK4AncInserterBaseWidget::GetHancYEnable(bool& enable)
{
    return ReadFlag(cHancY, enable);
}

EKVStatus VLK4AncInserterBaseWidget::SetVancYEnable(bool enable)
{
    return WriteFlag(cVancY, enable);
}

EKVStatus VLK4AncInserterBaseWidget::GetVancYEnable(bool& enable)
{
    return ReadFlag(cVancY, enable);
}

EKVStatus VLK4AncInserterBaseWidget::SetHancCEnable(bool enable)
{
    return WriteFlag(cHancC, enable);
}

EKVStatus VLK4AncInserterBaseWidget::GetHancCEnable(bool& enable)
{
    return ReadFlag(cHancC, enable);
}

EKVStatus VLK4AncInserterBaseWidget::SetVancCEnable(bool enable)
{
    return WriteFlag(cVancC, enable);
}

EKVStatus VLK4AncInserterBaseWidget::GetVancCEnable(bool& enable)
{
    return ReadFlag(cVancC, enable);
}

// WriteRasterLines writes the payload ID switches according to the transport, so a choice made
// here has to follow it.
EKVStatus VLK4AncInserterBaseWidget::SetPayloadIDYEnable(bool enable)
{
    return WriteFlag(cPayloadIDY, enable);
}

EKVStatus VLK4AncInserterBaseWidget::GetPayloadIDYEnable(bool& enable)
{
    return ReadFlag(cPayloadIDY, enable);
}

EKVStatus VLK4AncInserterBaseWidget::SetPayloadIDCEnable(bool enable)
{
    return WriteFlag(cPayloadIDC, enable);
}

EKVStatus VLK4AncInserterBaseWidget::GetPayloadIDCEnable(bool& enable)
{
    return ReadFlag(cPayloadIDC, enable);
}

// InitializeHardware turns this off, and the same goes for field 2.
EKVStatus VLK4AncInserterBaseWidget::SetPayloadIDField1Enable(bool enable)
{
    return WriteFlag(cPayloadIDf1, enable);
}

EKVStatus VLK4AncInserterBaseWidget::GetPayloadIDField1Enable(bool& enable)
{
    return ReadFlag(cPayloadIDf1, enable);
}

EKVStatus VLK4AncInserterBaseWidget::SetPayloadIDField2Enable(bool enable)
{
    return WriteFlag(cPayloadIDf2, enable);
}

EKVStatus VLK4AncInserterBaseWidget::GetPayloadIDField2Enable(bool& enable)
{
    return ReadFlag(cPayloadIDf2, enable);
}

// Changes the flag alone. The field-ID lines and active starts that WriteRasterTiming derives from
// the scan are not worked out again.
EKVStatus VLK4AncInserterBaseWidget::SetProgressiveMode(bool enable)
{
    return WriteFlag(cProgressive, enable);
}

EKVStatus VLK4AncInserterBaseWidget::GetProgressiveMode(bool& enable)
{
    return ReadFlag(cProgressive, enable);
}

// WriteRasterTiming sets this to 4 samples for an SD pixel rate and to 8 otherwise, replacing a
// value written here.
EKVStatus VLK4AncInserterBaseWidget::SetHancFrontPorch(unsigned value)
{
    return WriteField(cHancFP, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetHancFrontPorch(unsigned& value)
{
    return ReadField(cHancFP, value);
}

EKVStatus VLK4AncInserterBaseWidget::SetVancFrontPorch(unsigned value)
{
    return WriteField(cVancFP, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetVancFrontPorch(unsigned& value)
{
    return ReadField(cVancFP, value);
}

EKVStatus VLK4AncInserterBaseWidget::SetField1ActiveStart(unsigned value)
{
    return WriteField(cF1ActiveStart, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetField1ActiveStart(unsigned& value)
{
    return ReadField(cF1ActiveStart, value);
}

EKVStatus VLK4AncInserterBaseWidget::SetField2ActiveStart(unsigned value)
{
    return WriteField(cF2ActiveStart, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetField2ActiveStart(unsigned& value)
{
    return ReadField(cF2ActiveStart, value);
}

EKVStatus VLK4AncInserterBaseWidget::SetActiveH(unsigned value)
{
    return WriteField(cHActive, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetActiveH(unsigned& value)
{
    return ReadField(cHActive, value);
}

EKVStatus VLK4AncInserterBaseWidget::SetTotalH(unsigned value)
{
    return WriteField(cHTotal, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetTotalH(unsigned& value)
{
    return ReadField(cHTotal, value);
}

// The low field-ID line is wrapped against the total in WriteRasterTiming; changing the total here
// does not adjust it.
EKVStatus VLK4AncInserterBaseWidget::SetTotalLines(unsigned value)
{
    return WriteField(cTotalLines, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetTotalLines(unsigned& value)
{
    return ReadField(cTotalLines, value);
}

// Takes the register's own value. WriteRasterTiming subtracts one from the transition line, and a
// caller who starts from a transition line has to do the same.
EKVStatus VLK4AncInserterBaseWidget::SetFieldIDHighLine(unsigned value)
{
    return WriteField(cFidHigh, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetFieldIDHighLine(unsigned& value)
{
    return ReadField(cFidHigh, value);
}

// Also takes the value after subtraction and wrapping. The high line in the same word is kept by
// the field's mask.
EKVStatus VLK4AncInserterBaseWidget::SetFieldIDLowLine(unsigned value)
{
    return WriteField(cFidLow, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetFieldIDLowLine(unsigned& value)
{
    return ReadField(cFidLow, value);
}

// Shares its word with the field 2 line, which the masked write keeps.
EKVStatus VLK4AncInserterBaseWidget::SetPayloadIDField1Line(unsigned value)
{
    return WriteField(cPyldIDf1Line, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetPayloadIDField1Line(unsigned& value)
{
    return ReadField(cPyldIDf1Line, value);
}

EKVStatus VLK4AncInserterBaseWidget::SetPayloadIDField2Line(unsigned value)
{
    return WriteField(cPyldIDf2Line, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetPayloadIDField2Line(unsigned& value)
{
    return ReadField(cPyldIDf2Line, value);
}

EKVStatus VLK4AncInserterBaseWidget::SetCBlankStartField1Line(unsigned value)
{
    return WriteField(cCStartField1, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetCBlankStartField1Line(unsigned& value)
{
    return ReadField(cCStartField1, value);
}

EKVStatus VLK4AncInserterBaseWidget::SetCBlankStartField2Line(unsigned value)
{
    return WriteField(cCStartField2, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetCBlankStartField2Line(unsigned& value)
{
    return ReadField(cCStartField2, value);
}

EKVStatus VLK4AncInserterBaseWidget::SetCBlankField1Lines(unsigned value)
{
    return WriteField(cBlankCLinesField1, value);
}

EKVStatus VLK4AncInserterBaseWidget::GetCBlankField1Lines(unsigned& value)
{
    return ReadField(cBlankCLinesField1, value);
}

EKVStatus VLK4AncInserterBaseWidget::SetCBlankField2Lines(unsigned value)
{
    return WriteField(cBlankCLinesField2, value);
}

// To turn the result into lines, add each set bit's position to GetCBlankStartField2Line.
EKVStatus VLK4AncInserterBaseWidget::GetCBlankField2Lines(unsigned& value)
{
    return ReadField(cBlankCLinesField2, value);
}
