/*
 * Turns calls about packet extraction, analog capture and buffer regions into masked reads and
 * writes of one register block, based at mRegisterOffset. WriteField and ReadField are the usual
 * way to the register cache, with the flag helpers on top of them, while WriteRaster also writes
 * two packed words directly. A status above 0 means success, and the getters leave their outputs
 * alone otherwise. Order counts, because a capture bit is relative to its field's start line: that
 * line has to be set before capture lines are chosen. WriteRaster derives the timing registers
 * from a transport and clears any earlier choice of lines.
 */
#include "vlk4/widgets/VLK4AncExtractorBaseWidget.h"

#include "vlk4/common/VLK4VideoTransport.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/widgets/VLK4AncExtractorRegisters.h"

#include <cstring>

using namespace VLK4AncExtractorRegisters;

namespace
{

// The analog capture window is 32 lines from the field's start line.
constexpr unsigned cWindowLines = 32;
// The capture window cannot start on line 1: the hardware counts its lines from the one before.
constexpr unsigned cFirstWindowLine = 2;

// Indexed by VLK4AncExtractAnalogChannel, so the order is luma then chroma within field 1, then
// field 2. The register words run differently (both luma words, then both chroma words), which is
// why a channel number cannot simply be added to the first word.
constexpr VLK4AncRegisterField cCaptureWords[] = {cAnalogYCaptureF1, cAnalogCCaptureF1, cAnalogYCaptureF2,
                                                  cAnalogCCaptureF2};
// ChangeAnalogCaptureLines lets channels 0 to 3 through to this table.
static_assert(std::size(cCaptureWords) == 4);

} // namespace

VLK4AncExtractorBaseWidget::VLK4AncExtractorBaseWidget(_VLK4Feature virtualFeature)
    : VLK4FeatureWidget(VLK4_Feature_AncExtractorWidget, VLK4FeatureWidget::Placement::Video, virtualFeature)
{
}

// The field's word counts from the start of this widget's block, so the register offset is added
// here and nowhere in the field tables. Mask and shift confine the access to the field's own bits,
// which matters because several fields share a word.
EKVStatus VLK4AncExtractorBaseWidget::WriteField(const VLK4AncRegisterField& field, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + field.word, value,
                                          field.Mask(), field.shift);
}

EKVStatus VLK4AncExtractorBaseWidget::ReadField(const VLK4AncRegisterField& field, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    // Read into a local first, so that the caller's value survives a failed read.
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + field.word, &read, field.Mask(), field.shift);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4AncExtractorBaseWidget::WriteFlag(const VLK4AncRegisterField& field, bool value)
{
    return WriteField(field, value ? 1 : 0);
}

// A set field of any width reads as true; the caller's flag changes only when the read succeeds.
EKVStatus VLK4AncExtractorBaseWidget::ReadFlag(const VLK4AncRegisterField& field, bool& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(field, read);
    if (status > 0)
    {
        value = read != 0;
    }
    return status;
}

// The four packet enables and the scan mode are separate bits of the control word, which also
// holds the bit that stops memory writes. Each setter therefore goes through a one-bit field and
// never writes the word whole.
EKVStatus VLK4AncExtractorBaseWidget::SetHancYEnable(bool enable)
{
    return WriteFlag(cHancYEna, enable);
}

EKVStatus VLK4AncExtractorBaseWidget::GetHancYEnable(bool& enable)
{
    return ReadFlag(cHancYEna, enable);
}

EKVStatus VLK4AncExtractorBaseWidget::SetVancYEnable(bool enable)
{
    return WriteFlag(cVancYEna, enable);
}

EKVStatus VLK4AncExtractorBaseWidget::GetVancYEnable(bool& enable)
{
    return ReadFlag(cVancYEna, enable);
}

EKVStatus VLK4AncExtractorBaseWidget::SetHancCEnable(bool enable)
{
    return WriteFlag(cHancCEna, enable);
}

EKVStatus VLK4AncExtractorBaseWidget::GetHancCEnable(bool& enable)
{
    return ReadFlag(cHancCEna, enable);
}

EKVStatus VLK4AncExtractorBaseWidget::SetVancCEnable(bool enable)
{
    return WriteFlag(cVancCEna, enable);
}

EKVStatus VLK4AncExtractorBaseWidget::GetVancCEnable(bool& enable)
{
    return ReadFlag(cVancCEna, enable);
}

EKVStatus VLK4AncExtractorBaseWidget::SetProgressiveMode(bool progressive)
{
    return WriteFlag(cProgressive, progressive);
}

EKVStatus VLK4AncExtractorBaseWidget::GetProgressiveMode(bool& progressive)
{
    return ReadFlag(cProgressive, progressive);
}

EKVStatus VLK4AncExtractorBaseWidget::SetAnalogStartLineField1(unsigned line)
{
    if (line < cFirstWindowLine)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return WriteField(cAnalogStartLineF1, line);
}

EKVStatus VLK4AncExtractorBaseWidget::GetAnalogStartLineField1(unsigned& line)
{
    return ReadField(cAnalogStartLineF1, line);
}

EKVStatus VLK4AncExtractorBaseWidget::SetAnalogStartLineField2(unsigned line)
{
    if (line < cFirstWindowLine)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return WriteField(cAnalogStartLineF2, line);
}

EKVStatus VLK4AncExtractorBaseWidget::GetAnalogStartLineField2(unsigned& line)
{
    return ReadField(cAnalogStartLineF2, line);
}

unsigned VLK4AncExtractorBaseWidget::MakeAnalogCaptureEnables(unsigned channel, unsigned first, unsigned last)
{
    if (channel > VLK4_AncExtractAnalogChannel_CField2)
    {
        return 0;
    }
    unsigned start = 0;
    // Channels 0 and 1 are luma and chroma of field 1 and share its start line; 2 and 3 share that
    // of field 2. The comparison relies on this order of the enum.
    const EKVStatus status = channel <= VLK4_AncExtractAnalogChannel_CField1
                                 ? GetAnalogStartLineField1(start)
                                 : GetAnalogStartLineField2(start);
    if (status <= 0)
    {
        return 0;
    }
    unsigned mask = 0;
    // The second condition ends the loop at the window's last line however large last is, and it
    // keeps the shift below 32. Lines before the window are stepped over without setting a bit.
    for (unsigned line = first; line <= last && line < start + cWindowLines; line++)
    {
        if (line >= start)
        {
            mask |= 1u << (line - start);
        }
    }
    return mask;
}

// Shared by the replacing and the adding call. Replacing writes only the new mask, so a range
// outside the window clears the channel's word; adding reads the word first and merges the new
// bits into it.
EKVStatus VLK4AncExtractorBaseWidget::ChangeAnalogCaptureLines(unsigned channel, unsigned first,
                                                               unsigned last, bool add)
{
    // This has to come before the range check, which would otherwise refuse a single line given
    // with last left at 0.
    if (last == 0)
    {
        last = first;
    }
    if (last < first || channel > VLK4_AncExtractAnalogChannel_CField2 || (add && first < cFirstWindowLine))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const VLK4AncRegisterField& word = cCaptureWords[channel];
    unsigned mask = MakeAnalogCaptureEnables(channel, first, last);
    if (add)
    {
        unsigned current = 0;
        const EKVStatus status = ReadField(word, current);
        // Without the present word a merge would drop the lines chosen earlier, so nothing is
        // written when it cannot be read.
        if (status <= 0)
        {
            return status;
        }
        mask |= current;
    }
    return WriteField(word, mask);
}

EKVStatus VLK4AncExtractorBaseWidget::SetAnalogCaptureLines(unsigned channel, unsigned first, unsigned last)
{
    return ChangeAnalogCaptureLines(channel, first, last, false);
}

EKVStatus VLK4AncExtractorBaseWidget::AddAnalogCaptureLines(unsigned channel, unsigned first, unsigned last)
{
    return ChangeAnalogCaptureLines(channel, first, last, true);
}

EKVStatus VLK4AncExtractorBaseWidget::SetAnalogYCaptureField1(unsigned mask)
{
    return WriteField(cAnalogYCaptureF1, mask);
}

EKVStatus VLK4AncExtractorBaseWidget::GetAnalogYCaptureField1(unsigned& mask)
{
    return ReadField(cAnalogYCaptureF1, mask);
}

EKVStatus VLK4AncExtractorBaseWidget::SetAnalogCCaptureField1(unsigned mask)
{
    return WriteField(cAnalogCCaptureF1, mask);
}

EKVStatus VLK4AncExtractorBaseWidget::GetAnalogCCaptureField1(unsigned& mask)
{
    return ReadField(cAnalogCCaptureF1, mask);
}

// Bit 0 here is the start line of field 2, so a mask made for a field 1 channel selects the same
// lines only if both windows start alike.
EKVStatus VLK4AncExtractorBaseWidget::SetAnalogYCaptureField2(unsigned mask)
{
    return WriteField(cAnalogYCaptureF2, mask);
}

EKVStatus VLK4AncExtractorBaseWidget::GetAnalogYCaptureField2(unsigned& mask)
{
    return ReadField(cAnalogYCaptureF2, mask);
}

EKVStatus VLK4AncExtractorBaseWidget::SetAnalogCCaptureField2(unsigned mask)
{
    return WriteField(cAnalogCCaptureF2, mask);
}

EKVStatus VLK4AncExtractorBaseWidget::GetAnalogCCaptureField2(unsigned& mask)
{
    return ReadField(cAnalogCCaptureF2, mask);
}

// The cut-off lines of both fields share one word, 11 bits each. WriteRaster sets them too, so a
// cut-off chosen by hand has to follow it.
EKVStatus VLK4AncExtractorBaseWidget::SetCutoffLineField1(unsigned line)
{
    return WriteField(cCutoffLineF1, line);
}

EKVStatus VLK4AncExtractorBaseWidget::GetCutoffLineField1(unsigned& line)
{
    return ReadField(cCutoffLineF1, line);
}

EKVStatus VLK4AncExtractorBaseWidget::SetCutoffLineField2(unsigned line)
{
    return WriteField(cCutoffLineF2, line);
}

EKVStatus VLK4AncExtractorBaseWidget::GetCutoffLineField2(unsigned& line)
{
    return ReadField(cCutoffLineF2, line);
}

// Only copies the built-in list and touches no register; SetPacketIgnoreDIDs puts a list into
// effect. The array must have room for cIgnoreListBytes bytes.
EKVStatus VLK4AncExtractorBaseWidget::GetDefaultPacketIgnoreDIDsSD(unsigned char* dids)
{
    if (dids == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    std::memcpy(dids, cIgnoreSD, cIgnoreListBytes);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncExtractorBaseWidget::GetDefaultPacketIgnoreDIDsHD(unsigned char* dids)
{
    if (dids == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    std::memcpy(dids, cIgnoreHD, cIgnoreListBytes);
    return EKV_STATUS_SUCCESS;
}

// Reads 20 bytes from the array and packs them four to a register, in consecutive words. If a
// write fails, the words before it already hold the new identifiers.
EKVStatus VLK4AncExtractorBaseWidget::SetPacketIgnoreDIDs(const unsigned char* dids)
{
    if (dids == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    for (unsigned k = 0; k < cPacketIgnoreWords; k++)
    {
        const unsigned char* four = dids + 4 * k;
        // The first identifier goes into the lowest byte: 0x11, 0x22, 0x33, 0x44 become
        // 0x44332211. Widening before the shift keeps the top byte out of a signed int.
        const unsigned word = static_cast<unsigned>(four[0]) | (static_cast<unsigned>(four[1]) << 8) |
                              (static_cast<unsigned>(four[2]) << 16) | (static_cast<unsigned>(four[3]) << 24);
        const EKVStatus status = WriteField({cPacketIgnore1.word + k, 0, 32}, word);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncExtractorBaseWidget::GetPacketIgnoreDIDs(unsigned char* dids)
{
    if (dids == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // All words are collected before the array is touched, so a failure part way leaves the
    // caller's list as it was.
    unsigned words[cPacketIgnoreWords] = {};
    for (unsigned k = 0; k < cPacketIgnoreWords; k++)
    {
        const EKVStatus status = ReadField({cPacketIgnore1.word + k, 0, 32}, words[k]);
        if (status <= 0)
        {
            return status;
        }
    }
    for (unsigned k = 0; k < cPacketIgnoreWords; k++)
    {
        for (unsigned b = 0; b < 4; b++)
        {
            dids[4 * k + b] = static_cast<unsigned char>(words[k] >> (8 * b));
        }
    }
    return EKV_STATUS_SUCCESS;
}

// The end address is inclusive: start 0x1000 and size 0x100 end at 0x10FF. Size 0 at 0x1000 ends
// at 0xFFF, below the start, which GetExtractionBuffer takes as size 0.
unsigned VLK4AncExtractorBaseWidget::RegionEnd(unsigned start, unsigned size)
{
    if (size == 0 && start == 0)
    {
        // Here 0 - 1 would wrap to 0xFFFFFFFF and describe the whole address space.
        return 0;
    }
    return start + size - 1;
}

// Start and end are two separate register writes, and the end is not written if the start fails.
EKVStatus VLK4AncExtractorBaseWidget::SetExtractionBuffer(const VLK4AncRegisterField& startField,
                                                          const VLK4AncRegisterField& endField, unsigned size,
                                                          unsigned start)
{
    const EKVStatus status = WriteField(startField, start);
    if (status <= 0)
    {
        return status;
    }
    return WriteField(endField, RegionEnd(start, size));
}

EKVStatus VLK4AncExtractorBaseWidget::GetExtractionBuffer(const VLK4AncRegisterField& startField,
                                                          const VLK4AncRegisterField& endField,
                                                          unsigned& size, unsigned& start)
{
    unsigned first = 0;
    unsigned last = 0;
    EKVStatus status = ReadField(startField, first);
    if (status <= 0)
    {
        return status;
    }
    status = ReadField(endField, last);
    if (status <= 0)
    {
        return status;
    }
    start = first;
    // The end is inclusive, hence the + 1. The comparison comes first because the unsigned
    // difference would wrap for an end below the start.
    size = last < first ? 0 : last - first + 1;
    return status;
}

EKVStatus VLK4AncExtractorBaseWidget::SetExtractionBufferField1(unsigned size, unsigned start)
{
    return SetExtractionBuffer(cF1StartAddress, cF1EndAddress, size, start);
}

EKVStatus VLK4AncExtractorBaseWidget::GetExtractionBufferField1(unsigned& size, unsigned& start)
{
    return GetExtractionBuffer(cF1StartAddress, cF1EndAddress, size, start);
}

EKVStatus VLK4AncExtractorBaseWidget::SetExtractionBufferField2(unsigned size, unsigned start)
{
    return SetExtractionBuffer(cF2StartAddress, cF2EndAddress, size, start);
}

EKVStatus VLK4AncExtractorBaseWidget::GetExtractionBufferField2(unsigned& size, unsigned& start)
{
    return GetExtractionBuffer(cF2StartAddress, cF2EndAddress, size, start);
}

// The register bit has the opposite sense, so enabling extraction writes 0; GetExtractionEnable
// turns it back.
EKVStatus VLK4AncExtractorBaseWidget::SetExtractionEnable(bool enable)
{
    return WriteFlag(cMemWrites, !enable);
}

EKVStatus VLK4AncExtractorBaseWidget::GetExtractionEnable(bool& enable)
{
    bool stopped = false;
    const EKVStatus status = ReadFlag(cMemWrites, stopped);
    if (status > 0)
    {
        enable = !stopped;
    }
    return status;
}

EKVStatus VLK4AncExtractorBaseWidget::GetByteCount(const VLK4AncRegisterField& bytesField,
                                                   const VLK4AncRegisterField& overflowField, unsigned& bytes,
                                                   bool& overflow)
{
    // One read of the word: both halves belong to the same moment.
    unsigned word = 0;
    // A field of 32 bits at shift 0 stands for the whole word, which the two masks then take
    // apart. A word of 0x10000240 gives 576 bytes with overflow set.
    const EKVStatus status = ReadField({bytesField.word, 0, 32}, word);
    if (status > 0)
    {
        bytes = (word & bytesField.Mask()) >> bytesField.shift;
        overflow = (word & overflowField.Mask()) != 0;
    }
    return status;
}

EKVStatus VLK4AncExtractorBaseWidget::GetByteCountCurrent(unsigned& bytes, bool& overflow)
{
    return GetByteCount(cByteCountCurrent, cOverflowCurrent, bytes, overflow);
}

EKVStatus VLK4AncExtractorBaseWidget::GetByteCountField1(unsigned& bytes, bool& overflow)
{
    return GetByteCount(cByteCountF1, cOverflowF1, bytes, overflow);
}

EKVStatus VLK4AncExtractorBaseWidget::GetByteCountField2(unsigned& bytes, bool& overflow)
{
    return GetByteCount(cByteCountF2, cOverflowF2, bytes, overflow);
}

// Writes 1 to one bit of the cadence word. The second frame has its own bit in the same word, and
// neither call writes a 0 back.
EKVStatus VLK4AncExtractorBaseWidget::SignalTwoFrameCadence_1stFrame()
{
    return WriteField(cCadenceFirstFrame, 1);
}

EKVStatus VLK4AncExtractorBaseWidget::SignalTwoFrameCadence_2ndFrame()
{
    return WriteField(cCadenceSecondFrame, 1);
}

EKVStatus VLK4AncExtractorBaseWidget::SetSoftwareDebugReg(unsigned value)
{
    return WriteField(cSoftwareDebug, value);
}

EKVStatus VLK4AncExtractorBaseWidget::GetSoftwareDebugReg(unsigned& value)
{
    return ReadField(cSoftwareDebug, value);
}

// Gathers the timing first and then writes it in a chain where each step runs only if the one
// before succeeded. The first failure is returned before the analog window is touched.
EKVStatus VLK4AncExtractorBaseWidget::WriteRaster(const VLK4VideoTransport& transport)
{
    uint32_t total = 0;
    transport.GetVideoHeight(total);
    const bool progressive = transport.IsProgressive();
    uint32_t fidHigh = 1;
    uint32_t fidLow = 1;
    uint32_t blankF1 = 0;
    uint32_t blankF2 = 0;
    uint32_t transitionHigh = 0;
    uint32_t transitionLow = 0;
    transport.GetField1BlankLineStart(blankF1);
    // A progressive raster has no field change: both field-ID lines stay at 1 and field 2 takes
    // the blanking start of field 1.
    if (progressive)
    {
        blankF2 = blankF1;
    }
    else
    {
        transport.GetFIDTransitionLineHigh(transitionHigh);
        transport.GetFIDTransitionLineLow(transitionLow);
        transport.GetField2BlankLineStart(blankF2);
        fidHigh = transitionHigh - 1;
        // The low transition line minus one, wrapped into 1..total.
        fidLow = total == 0 ? 1 : ((transitionLow + total - 2) % total) + 1;
    }
    uint32_t activeEndF1 = 0;
    uint32_t activeEndF2 = 0;
    transport.GetField1ActiveLineEnd(activeEndF1);
    transport.GetField2ActiveLineEnd(activeEndF2);

    const VLK4AncRegisterField blankWord{cVBlkgStartF2.word, 0, 32};
    // Checked here because the two packed writes below use the cache directly, without the null
    // check in WriteField.
    EKVStatus status = mpRegisterCache == nullptr ? EKV_STATUS_NOT_INITIALISED : EKV_STATUS_SUCCESS;
    if (status == EKV_STATUS_SUCCESS)
    {
        // Both halves are already in place in the value, so the shift is 0 and the masks are
        // joined. Blanking starts of 5 and 7 for fields 1 and 2 make 0x00050007.
        status = mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + blankWord.word,
                                                (blankF1 << cVBlkgStartF1.shift) | blankF2,
                                                cVBlkgStartF1.Mask() | cVBlkgStartF2.Mask(), 0);
    }
    if (status == EKV_STATUS_SUCCESS)
    {
        status = WriteField(cTotalLines, total);
    }
    if (status == EKV_STATUS_SUCCESS)
    {
        // Packed in the same way, with the low transition in the upper half and the high
        // transition in the lower half.
        status = mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cFidHigh.word,
                                                (fidLow << cFidLow.shift) | fidHigh,
                                                cFidLow.Mask() | cFidHigh.Mask(), 0);
    }
    if (status == EKV_STATUS_SUCCESS)
    {
        status = SetProgressiveMode(progressive);
    }
    if (status == EKV_STATUS_SUCCESS)
    {
        status = SetCutoffLineField1(activeEndF1);
    }
    if (status == EKV_STATUS_SUCCESS)
    {
        status = SetCutoffLineField2(activeEndF2);
    }
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }

    // The analog window follows the field-ID transitions; what it returns does not decide the raster.
    const unsigned startF1 = progressive ? 1 : transitionLow;
    const unsigned startF2 = progressive ? 1 : transitionHigh;
    SetAnalogStartLineField1(startF1 < cFirstWindowLine ? cFirstWindowLine : startF1);
    SetAnalogStartLineField2(startF2 < cFirstWindowLine ? cFirstWindowLine : startF2);
    // The old bits were relative to the previous start lines. Clearing them means that capture
    // lines have to be chosen again after each raster set-up.
    for (const VLK4AncRegisterField& word : cCaptureWords)
    {
        WriteField(word, 0);
    }
    return status;
}
