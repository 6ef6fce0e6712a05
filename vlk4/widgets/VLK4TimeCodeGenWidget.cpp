/*
 * Drives a timecode generator block through its registers: count rate, run state, the timecode
 * itself, one source to jam from and eight target slots to write to. Initialize has to succeed
 * first, because it sets the register base and fills the tables of sources and targets from the
 * blocks the device lists; SetSource and the target methods then look up an entry and reject one
 * that is not valid. Bit fields go through ReadField and WriteField, and a status below 1 means
 * failure. The sequence methods describe the same two timecode registers as a pair of tasks, so
 * that a track can read or write them.
 */
#include "vlk4/widgets/VLK4TimeCodeGenWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4InterruptVector.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"

namespace
{

// "Control" (0), the interrupt mask (2, 3), the timecode (4, 5), the source (6-10) and per target slot s
// its configuration (16 + 2 s) and register (17 + 2 s).
constexpr VLK4RegisterField cFrameRate = {0, 0, 8};
constexpr VLK4RegisterField cDropFrame = {0, 8, 1};
// Set for field mode, in which SetConfiguration runs 50 and 60 frame video at a count rate of 25
// or 30.
constexpr VLK4RegisterField cSyncMode = {0, 9, 1};
constexpr VLK4RegisterField cRunMode = {0, 12, 1};
constexpr VLK4RegisterField cRunDirection = {0, 13, 1};
constexpr unsigned cMaskLow = 2;
constexpr unsigned cMaskHigh = 3;
constexpr unsigned cTimeCodeLow = 4;
constexpr unsigned cTimeCodeHigh = 5;
constexpr unsigned cSourceConfig = 6;
constexpr unsigned cSourceRegister = 7;
constexpr unsigned cFirstTargetConfig = 16;

// Within a source or target configuration word.
constexpr unsigned cOffsetShift = 0;
// Seven bits of frame count plus the direction bit, written together so that count and direction
// change in one write.
constexpr unsigned cOffsetWidth = 8;
constexpr unsigned cOffsetFrames = 0x7F;
// Set for a delay, clear for an advance: a delay of 5 frames is 0x85, an advance of 5 is 0x05.
constexpr unsigned cOffsetDelay = 0x80;
constexpr unsigned cVitcShift = 8;
// Two bits wide, 9 for the timecode and 10 for the user bits, which is why the next flag starts at
// 11.
constexpr unsigned cWriteShift = 9;
constexpr unsigned cValidateShift = 11;
constexpr unsigned cVerifyShift = 12;

// Each byte of the timecode words holds a timecode digit in its low nibble and user bits in its
// high nibble. The two masks share no bit, so either half can be jammed without disturbing the
// other.
constexpr uint32_t cTimeCodeNibbles = 0x0F0F0F0F;
constexpr uint32_t cUserBitsNibbles = 0xF0F0F0F0;

// Where each jammed source and written target lies within the blocks it belongs to.
constexpr uint32_t cAncTimeCodeWord = 24;
constexpr uint32_t cAncStatusWord = 26;
constexpr uint32_t cAncTimeCodeValid = 0x20000;
constexpr uint32_t cLTCTimeCodeInLow = 2;
constexpr uint32_t cLTCStatus = 1;
constexpr uint32_t cLTCInputPresent = 1;
constexpr uint32_t cLTCTimeCodeOutLow = 4;
constexpr uint32_t cSDIOutputTimeCodeWord = 33;
constexpr uint32_t cBurnTimeCodeWord = 1;
// SDI outputs take slots 0 to 5, so their words run from 16 to 27; the LTC output follows at 28
// and 29, the burn-in at 30 and 31.
constexpr uint32_t cSDIOutputSlots = 6;
constexpr uint32_t cLTCSlot = 6;
constexpr uint32_t cBurnSlot = 7;

constexpr uint32_t cTaskWrite = 1;
constexpr uint32_t cTaskRead = 2;
// Must match the tasks filled below: entry 0 is the low timecode word, entry 1 the high one.
constexpr unsigned cTaskCount = 2;

// Nibble k of value into the low nibble of byte k of the 64-bit timecode, as its two words.
constexpr void SpreadNibbles(uint32_t value, uint32_t& word1, uint32_t& word2)
{
    // Both words are cleared first because the loop only ORs nibbles into them.
    word1 = 0;
    word2 = 0;
    for (unsigned k = 0; k < 8; k++)
    {
        const uint32_t nibble = (value >> (4 * k)) & 0xF;
        if (k < 4)
        {
            word1 |= nibble << (8 * k);
        }
        else
        {
            word2 |= nibble << (8 * (k - 4));
        }
    }
}

// Evaluated at compile time: the low four nibbles 8, 7, 6, 5 fill word1 from its lowest byte up,
// the high four 4, 3, 2, 1 fill word2.
constexpr bool SpreadsAsDocumented()
{
    uint32_t word1 = 0;
    uint32_t word2 = 0;
    SpreadNibbles(0x12345678, word1, word2);
    return word1 == 0x05060708 && word2 == 0x01020304;
}
static_assert(SpreadsAsDocumented());

} // namespace

VLK4TimeCodeGenWidget::VLK4TimeCodeGenWidget()
    : VLK4FeatureWidget(VLK4_Feature_TimeCodeGenWidget, VLK4FeatureWidget::Placement::Virtual,
                        VLK4_Feature_TimeCodeGenVirtual),
      mRegisterBase(0), mVirtualRegisterBase(0), mInterruptSource(static_cast<VLK4InterruptSource>(0)),
      mSource(VLK4_TimeCodeGenSource_None), mSources{}, mTargets{}
{
    // The video configuration is stored in virtual registers by SetConfiguration and read back
    // from there by GetConfiguration.
    NeedVirtualRegisters();
}

VLK4TimeCodeGenWidget::~VLK4TimeCodeGenWidget() = default;

// Finds the block's registers and works out which sources and targets this device offers. The base
// class goes first, since the feature list and both register offsets are used right after it. An
// instance beyond the listed generators is reported as absent before any member of this class is
// changed.
EKVStatus VLK4TimeCodeGenWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    VLK4DeviceFeatures& features = *mpDeviceFeatures;
    if (features.QueryNumValues(VLK4_Feature_TimeCodeGenWidget) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    mRegisterBase = static_cast<uint32_t>(mRegisterOffset);
    mVirtualRegisterBase = static_cast<uint32_t>(mVirtualRegisterOffset);

    const auto video = static_cast<uint32_t>(features.QueryInteger(VLK4_Feature_VideoRegisterBase, 0));
    // Cleared before filling, so that a second Initialize keeps no entry from the first. The None
    // entries are not filled below.
    mSources = {};
    mTargets = {};
    if (features.QueryExist(VLK4_Feature_AncExtractorWidget))
    {
        // Addresses in the tables are the video register base plus the block's own offset plus a
        // word within the block. They are later written into the generator as they stand.
        const uint32_t anc = video + static_cast<uint32_t>(features.QueryInteger(VLK4_Feature_AncExtractorWidget, 0));
        // The same bit serves as mask and as compare value, so the validation looks for that bit
        // being set in the status word.
        mSources[VLK4_TimeCodeGenSource_AncTimeCode] = {anc + cAncTimeCodeWord, anc + cAncStatusWord,
                                                        cAncTimeCodeValid, cAncTimeCodeValid, true};
    }
    if (features.QueryExist(VLK4_Feature_LTCIOWidget))
    {
        const uint32_t ltc = video + static_cast<uint32_t>(features.QueryInteger(VLK4_Feature_LTCIOWidget, 0));
        mSources[VLK4_TimeCodeGenSource_LTCInput] = {ltc + cLTCTimeCodeInLow, ltc + cLTCStatus, cLTCInputPresent,
                                                     cLTCInputPresent, true};
        // The LTC block is both a source and a target, with separate words for the timecode coming
        // in and going out.
        mTargets[VLK4_TimeCodeGenTarget_LTCOutput] = {cLTCSlot, ltc + cLTCTimeCodeOutLow, true};
    }
    const unsigned long outputs = features.QueryNumValues(VLK4_Feature_SDIOutputWidget);
    // Bounded by the slots as well as by the outputs present, so a device with more than six
    // outputs does not run into the LTC slot. The third output, i = 2, gets slot 2 and so the
    // words 20 and 21.
    for (uint32_t i = 0; i < cSDIOutputSlots && i < outputs; i++)
    {
        mTargets[VLK4_TimeCodeGenTarget_SDIOutput1 + i] = {
            i, video + static_cast<uint32_t>(features.QueryInteger(VLK4_Feature_SDIOutputWidget, i)) +
                   cSDIOutputTimeCodeWord,
            true};
    }
    if (features.QueryExist(VLK4_Feature_TimeCodeBurnWidget))
    {
        mTargets[VLK4_TimeCodeGenTarget_TimeCodeBurn] = {
            cBurnSlot, video + static_cast<uint32_t>(features.QueryInteger(VLK4_Feature_TimeCodeBurnWidget, 0)) +
                           cBurnTimeCodeWord,
            true};
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TimeCodeGenWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4TimeCodeGenRegisterIndex);
}

// An out-of-range source yields the None entry, so the reference can be used without a range
// check; whether the source exists is told by the entry's valid flag.
const VLK4TimeCodeGenWidget::SourceEntry& VLK4TimeCodeGenWidget::GetSourceEntry(VLK4TimeCodeGenSource source) const
{
    return mSources[source < mSources.size() ? static_cast<std::size_t>(source) : 0];
}

// Falls back to the None entry in the same way as GetSourceEntry.
const VLK4TimeCodeGenWidget::TargetEntry& VLK4TimeCodeGenWidget::GetTargetEntry(VLK4TimeCodeGenTarget target) const
{
    return mTargets[target < mTargets.size() ? static_cast<std::size_t>(target) : 0];
}

// The field's word number counts from the start of this generator's registers; mRegisterBase turns
// it into a device register.
EKVStatus VLK4TimeCodeGenWidget::ReadField(const VLK4RegisterField& field, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return field.Read(mpRegisterCache, mRegisterBase, value);
}

EKVStatus VLK4TimeCodeGenWidget::WriteField(const VLK4RegisterField& field, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return field.Write(mpRegisterCache, mRegisterBase, value);
}

// The output keeps its old value when the read fails. Meant for fields one bit wide, as the result
// is compared with 1.
EKVStatus VLK4TimeCodeGenWidget::ReadBit(const VLK4RegisterField& field, bool& value)
{
    unsigned bit = 0;
    const EKVStatus status = ReadField(field, bit);
    if (status < 1)
    {
        return status;
    }
    value = bit == 1;
    return EKV_STATUS_SUCCESS;
}

// Derives count rate and field mode from the video frame rate, then stores the configuration. The
// rate is checked before the first write, so an unsupported one changes nothing. Drop frame is not
// touched: 29.97 and 30 both give 30, and SetDropFrameEnable makes the difference.
EKVStatus VLK4TimeCodeGenWidget::SetConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Unknown to begin with, so a configuration that yields no rate ends in the default case.
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    configuration->GetVideoFrameRate(rate);
    unsigned fps = 0;
    bool fieldMode = false;
    switch (rate)
    {
    case VLK4_VideoRate_2398:
    case VLK4_VideoRate_2400:
        fps = 24;
        break;
    case VLK4_VideoRate_2500:
        fps = 25;
        break;
    case VLK4_VideoRate_2997:
    case VLK4_VideoRate_3000:
        fps = 30;
        break;
    // Timecode counts at half these rates: 50 frames a second count to 25 and 60 to 30, with field
    // mode on to tell the two frames of a pair apart.
    case VLK4_VideoRate_5000:
        fps = 25;
        fieldMode = true;
        break;
    case VLK4_VideoRate_5994:
    case VLK4_VideoRate_6000:
        fps = 30;
        fieldMode = true;
        break;
    default:
        return EKV_STATUS_FAILED;
    }
    EKVStatus status = SetFrameRate(fps);
    if (status < 1)
    {
        return status;
    }
    status = SetFieldModeEnable(fieldMode);
    if (status < 1)
    {
        return status;
    }
    // Reached only once both fields are written. If storing the virtual state then fails, the
    // member and the block already carry the new settings.
    mVideoConfiguration = *configuration;
    status = WriteVirtualState(&mVideoConfiguration, mVirtualRegisterBase);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

// Reads the virtual registers into the member before copying, so the caller gets the stored state
// and not merely what this object last set. The caller's object is left alone on failure.
EKVStatus VLK4TimeCodeGenWidget::GetConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const EKVStatus status = ReadVirtualState(&mVideoConfiguration, mVirtualRegisterBase);
    if (status < 1)
    {
        return status;
    }
    *configuration = mVideoConfiguration;
    return EKV_STATUS_SUCCESS;
}

// Takes whole count rates only. Rates such as 29.97 or 60 are rejected here and have to come
// through SetConfiguration, which reduces them to a count rate.
EKVStatus VLK4TimeCodeGenWidget::SetFrameRate(VLK4VideoRate rate)
{
    switch (rate)
    {
    case VLK4_VideoRate_2400:
        return SetFrameRate(24u);
    case VLK4_VideoRate_2500:
        return SetFrameRate(25u);
    case VLK4_VideoRate_3000:
        return SetFrameRate(30u);
    default:
        return EKV_STATUS_BAD_PARAMETER;
    }
}

EKVStatus VLK4TimeCodeGenWidget::GetFrameRate(VLK4VideoRate& rate)
{
    unsigned fps = 0;
    const EKVStatus status = GetFrameRate(fps);
    if (status < 1)
    {
        return status;
    }
    // A register value other than 24, 25 or 30 gives the unknown rate but still counts as success.
    rate = fps == 30 ? VLK4_VideoRate_3000
                     : (fps == 25 ? VLK4_VideoRate_2500 : (fps == 24 ? VLK4_VideoRate_2400 : VLK4_VideoRate_Unknown));
    return EKV_STATUS_SUCCESS;
}

// The register field could hold up to 255, so the check is what limits it to the three count
// rates.
EKVStatus VLK4TimeCodeGenWidget::SetFrameRate(unsigned fps)
{
    if (fps != 24 && fps != 25 && fps != 30)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(cFrameRate, fps);
}

EKVStatus VLK4TimeCodeGenWidget::GetFrameRate(unsigned& fps)
{
    return ReadField(cFrameRate, fps);
}

EKVStatus VLK4TimeCodeGenWidget::SetDropFrameEnable(bool enable)
{
    return WriteField(cDropFrame, enable ? 1 : 0);
}

EKVStatus VLK4TimeCodeGenWidget::GetDropFrameEnable(bool& enable)
{
    return ReadBit(cDropFrame, enable);
}

EKVStatus VLK4TimeCodeGenWidget::SetFieldModeEnable(bool enable)
{
    return WriteField(cSyncMode, enable ? 1 : 0);
}

EKVStatus VLK4TimeCodeGenWidget::GetFieldModeEnable(bool& enable)
{
    return ReadBit(cSyncMode, enable);
}

EKVStatus VLK4TimeCodeGenWidget::SetRunEnable(bool enable)
{
    return WriteField(cRunMode, enable ? 1 : 0);
}

EKVStatus VLK4TimeCodeGenWidget::GetRunEnable(bool& enable)
{
    return ReadBit(cRunMode, enable);
}

EKVStatus VLK4TimeCodeGenWidget::SetRunReverse(bool reverse)
{
    return WriteField(cRunDirection, reverse ? 1 : 0);
}

EKVStatus VLK4TimeCodeGenWidget::GetRunReverse(bool& reverse)
{
    return ReadBit(cRunDirection, reverse);
}

// Turns the source into a 64-bit interrupt mask and splits it over two registers: bit 35 alone
// gives 0 in the low word and 8 in the high one.
EKVStatus VLK4TimeCodeGenWidget::SetInterruptSource(VLK4InterruptSource source)
{
    if (mpInterruptVector == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned long long mask = 0;
    EKVStatus status = mpInterruptVector->SourceToMask(source, mask);
    if (status < 1)
    {
        return status;
    }
    status = WriteField(VLK4WholeRegister(cMaskLow), static_cast<uint32_t>(mask));
    if (status < 1)
    {
        return status;
    }
    status = WriteField(VLK4WholeRegister(cMaskHigh), static_cast<uint32_t>(mask >> 32));
    if (status < 1)
    {
        return status;
    }
    // Remembered after both halves are written, since GetInterruptSource answers from this member
    // and does not decode the registers. A failed call leaves the previous source remembered, even
    // if the low half has changed.
    mInterruptSource = source;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TimeCodeGenWidget::GetInterruptSource(VLK4InterruptSource& source)
{
    source = mInterruptSource;
    return EKV_STATUS_SUCCESS;
}

// Replaces both words whole, user bits included; JamTimeCode and JamUserBits change one half of
// each byte. When the second write fails, the first one stays in effect.
EKVStatus VLK4TimeCodeGenWidget::SetTimeCode(unsigned word1, unsigned word2)
{
    const EKVStatus status = WriteField(VLK4WholeRegister(cTimeCodeLow), word1);
    if (status < 1)
    {
        return status;
    }
    const EKVStatus second = WriteField(VLK4WholeRegister(cTimeCodeHigh), word2);
    return second < 1 ? second : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TimeCodeGenWidget::GetTimeCode(unsigned& word1, unsigned& word2)
{
    const EKVStatus status = ReadField(VLK4WholeRegister(cTimeCodeLow), word1);
    if (status < 1)
    {
        return status;
    }
    const EKVStatus second = ReadField(VLK4WholeRegister(cTimeCodeHigh), word2);
    return second < 1 ? second : EKV_STATUS_SUCCESS;
}

// Takes eight packed digits, lowest digit first in the low word: 0x01020304 becomes 0x00030004 in
// the low word and 0x00010002 in the high word.
EKVStatus VLK4TimeCodeGenWidget::JamTimeCode(unsigned digits)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    uint32_t word1 = 0;
    uint32_t word2 = 0;
    SpreadNibbles(digits, word1, word2);
    // Shift 0 with a mask: the value lands in place and the user-bit nibbles stay.
    EKVStatus status = mpRegisterCache->RegisterWrite(mRegisterBase + cTimeCodeLow, word1, cTimeCodeNibbles, 0);
    if (status < 1)
    {
        return status;
    }
    status = mpRegisterCache->RegisterWrite(mRegisterBase + cTimeCodeHigh, word2, cTimeCodeNibbles, 0);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TimeCodeGenWidget::JamUserBits(unsigned bits)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    uint32_t word1 = 0;
    uint32_t word2 = 0;
    SpreadNibbles(bits, word1, word2);
    // Spread as for the digits, then moved up four bits into the high nibbles: 0x12345678 writes
    // 0x50607080 and 0x10203040, and the mask keeps the timecode digits.
    EKVStatus status =
        mpRegisterCache->RegisterWrite(mRegisterBase + cTimeCodeLow, word1 << 4, cUserBitsNibbles, 0);
    if (status < 1)
    {
        return status;
    }
    status = mpRegisterCache->RegisterWrite(mRegisterBase + cTimeCodeHigh, word2 << 4, cUserBitsNibbles, 0);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

// Points the generator at the source's timecode and at the status word that validates it. Offset,
// VITC, write and validate flags live in the configuration word, which is not touched here, so
// they carry over from one source to the next.
EKVStatus VLK4TimeCodeGenWidget::SetSource(VLK4TimeCodeGenSource source)
{
    if (source >= mSources.size())
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const SourceEntry& entry = mSources[source];
    if (!entry.valid)
    {
        return EKV_STATUS_FAILED;
    }
    // The order matters: the loop writes these to the four consecutive registers from
    // cSourceRegister on, words 7 to 10.
    const uint32_t words[] = {entry.sourceRegister, entry.validateRegister, entry.validateMask,
                              entry.validateCompare};
    for (unsigned i = 0; i < std::size(words); i++)
    {
        const EKVStatus status = WriteField(VLK4WholeRegister(cSourceRegister + i), words[i]);
        if (status < 1)
        {
            return status;
        }
    }
    // Set after the last word is written; GetSource returns this member without reading the block,
    // so a failed change still reports the earlier source.
    mSource = source;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TimeCodeGenWidget::GetSource(VLK4TimeCodeGenSource& source)
{
    source = mSource;
    return EKV_STATUS_SUCCESS;
}

// Shared by source and targets, whose configuration words have the same layout. Frames are cut to
// seven bits, so 127 is the largest offset and 200 would be stored as 72. The flags above bit 7
// are outside the field.
EKVStatus VLK4TimeCodeGenWidget::SetOffset(unsigned word, unsigned frames, bool advance)
{
    return WriteField({word, cOffsetShift, cOffsetWidth}, (frames & cOffsetFrames) | (advance ? 0 : cOffsetDelay));
}

// Reverses SetOffset: 0x85 gives 5 frames with advance false. Both outputs are left alone when the
// read fails.
EKVStatus VLK4TimeCodeGenWidget::GetOffset(unsigned word, unsigned& frames, bool& advance)
{
    unsigned value = 0;
    const EKVStatus status = ReadField({word, cOffsetShift, cOffsetWidth}, value);
    if (status < 1)
    {
        return status;
    }
    frames = value & cOffsetFrames;
    advance = (value & cOffsetDelay) == 0;
    return EKV_STATUS_SUCCESS;
}

namespace
{

// An advance of n frames is a delay of -n: the sign picks the direction, the size the frames.
constexpr unsigned Magnitude(int frames)
{
    // Subtracting as unsigned keeps the most negative int defined, where negating it as an int
    // would overflow.
    return frames >= 0 ? static_cast<unsigned>(frames) : 0u - static_cast<unsigned>(frames);
}

// Counts from GetOffset are at most 127, so neither the cast nor the negation can overflow.
constexpr int Signed(unsigned frames, bool positive)
{
    return positive ? static_cast<int>(frames) : -static_cast<int>(frames);
}

} // namespace

EKVStatus VLK4TimeCodeGenWidget::SetSourceOffset(unsigned frames, bool advance)
{
    return SetOffset(cSourceConfig, frames, advance);
}

EKVStatus VLK4TimeCodeGenWidget::GetSourceOffset(unsigned& frames, bool& advance)
{
    return GetOffset(cSourceConfig, frames, advance);
}

// A negative advance is stored as a delay: -3 writes 0x83, which GetSourceAdvance reads back as -3
// and GetSourceDelay as 3.
EKVStatus VLK4TimeCodeGenWidget::SetSourceAdvance(int frames)
{
    return SetOffset(cSourceConfig, Magnitude(frames), frames >= 0);
}

EKVStatus VLK4TimeCodeGenWidget::GetSourceAdvance(int& frames)
{
    unsigned count = 0;
    bool advance = false;
    const EKVStatus status = GetOffset(cSourceConfig, count, advance);
    if (status > 0)
    {
        frames = Signed(count, advance);
    }
    return status;
}

EKVStatus VLK4TimeCodeGenWidget::SetSourceDelay(int frames)
{
    // Zero counts as a delay here and as an advance in SetSourceAdvance, so the direction bit
    // differs between the two while both read back as 0 frames.
    return SetOffset(cSourceConfig, Magnitude(frames), frames < 0);
}

EKVStatus VLK4TimeCodeGenWidget::GetSourceDelay(int& frames)
{
    unsigned count = 0;
    bool advance = false;
    const EKVStatus status = GetOffset(cSourceConfig, count, advance);
    if (status > 0)
    {
        // The direction is inverted because a delay is the positive case here.
        frames = Signed(count, !advance);
    }
    return status;
}

EKVStatus VLK4TimeCodeGenWidget::SetSourceVitc(bool enable)
{
    return WriteField({cSourceConfig, cVitcShift, 1}, enable ? 1 : 0);
}

EKVStatus VLK4TimeCodeGenWidget::GetSourceVitc(bool& enable)
{
    return ReadBit({cSourceConfig, cVitcShift, 1}, enable);
}

// Chooses which halves of the jammed timecode are taken over: timecode alone writes 1, user bits
// alone 2, both 3 and neither 0.
EKVStatus VLK4TimeCodeGenWidget::SetSourceWrite(bool timeCode, bool userBits)
{
    return WriteField({cSourceConfig, cWriteShift, 2}, (timeCode ? 1u : 0u) | (userBits ? 2u : 0u));
}

EKVStatus VLK4TimeCodeGenWidget::GetSourceWrite(bool& timeCode, bool& userBits)
{
    unsigned value = 0;
    const EKVStatus status = ReadField({cSourceConfig, cWriteShift, 2}, value);
    if (status < 1)
    {
        return status;
    }
    timeCode = (value & 1) != 0;
    userBits = (value & 2) != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TimeCodeGenWidget::SetSourceValidate(bool enable)
{
    return WriteField({cSourceConfig, cValidateShift, 1}, enable ? 1 : 0);
}

EKVStatus VLK4TimeCodeGenWidget::GetSourceValidate(bool& enable)
{
    return ReadBit({cSourceConfig, cValidateShift, 1}, enable);
}

EKVStatus VLK4TimeCodeGenWidget::SetSourceVerify(bool enable)
{
    return WriteField({cSourceConfig, cVerifyShift, 1}, enable ? 1 : 0);
}

EKVStatus VLK4TimeCodeGenWidget::GetSourceVerify(bool& enable)
{
    return ReadBit({cSourceConfig, cVerifyShift, 1}, enable);
}

// Checks a target and gives the number of its configuration word; its register word is the next
// one. The slot comes from the table because it does not follow the enumeration: the LTC output is
// target 8 but slot 6, so its word is 28. On failure configWord is unchanged.
EKVStatus VLK4TimeCodeGenWidget::FindTarget(VLK4TimeCodeGenTarget target, unsigned& configWord)
{
    if (target >= mTargets.size())
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (!mTargets[target].valid)
    {
        return EKV_STATUS_FAILED;
    }
    configWord = cFirstTargetConfig + 2 * mTargets[target].slot;
    return EKV_STATUS_SUCCESS;
}

// For targets the lookup comes before any register access, so a target the device lacks leaves the
// block as it was.
EKVStatus VLK4TimeCodeGenWidget::SetTargetOffset(VLK4TimeCodeGenTarget target, unsigned frames, bool advance)
{
    unsigned word = 0;
    const EKVStatus status = FindTarget(target, word);
    return status < 1 ? status : SetOffset(word, frames, advance);
}

EKVStatus VLK4TimeCodeGenWidget::GetTargetOffset(VLK4TimeCodeGenTarget target, unsigned& frames, bool& advance)
{
    unsigned word = 0;
    const EKVStatus status = FindTarget(target, word);
    return status < 1 ? status : GetOffset(word, frames, advance);
}

EKVStatus VLK4TimeCodeGenWidget::SetTargetAdvance(VLK4TimeCodeGenTarget target, int frames)
{
    return SetTargetOffset(target, Magnitude(frames), frames >= 0);
}

EKVStatus VLK4TimeCodeGenWidget::GetTargetAdvance(VLK4TimeCodeGenTarget target, int& frames)
{
    unsigned count = 0;
    bool advance = false;
    const EKVStatus status = GetTargetOffset(target, count, advance);
    if (status > 0)
    {
        frames = Signed(count, advance);
    }
    return status;
}

EKVStatus VLK4TimeCodeGenWidget::SetTargetDelay(VLK4TimeCodeGenTarget target, int frames)
{
    return SetTargetOffset(target, Magnitude(frames), frames < 0);
}

EKVStatus VLK4TimeCodeGenWidget::GetTargetDelay(VLK4TimeCodeGenTarget target, int& frames)
{
    unsigned count = 0;
    bool advance = false;
    const EKVStatus status = GetTargetOffset(target, count, advance);
    if (status > 0)
    {
        frames = Signed(count, !advance);
    }
    return status;
}

EKVStatus VLK4TimeCodeGenWidget::SetTargetVitc(VLK4TimeCodeGenTarget target, bool enable)
{
    unsigned word = 0;
    const EKVStatus status = FindTarget(target, word);
    return status < 1 ? status : WriteField({word, cVitcShift, 1}, enable ? 1 : 0);
}

EKVStatus VLK4TimeCodeGenWidget::GetTargetVitc(VLK4TimeCodeGenTarget target, bool& enable)
{
    unsigned word = 0;
    const EKVStatus status = FindTarget(target, word);
    return status < 1 ? status : ReadBit({word, cVitcShift, 1}, enable);
}

// Sets what the generator writes to the target and where. This is the one setter that fills in the
// target's register address, so offset and VITC alone do not connect a target.
EKVStatus VLK4TimeCodeGenWidget::SetTargetWrite(VLK4TimeCodeGenTarget target, bool timeCode, bool userBits)
{
    unsigned word = 0;
    EKVStatus status = FindTarget(target, word);
    if (status < 1)
    {
        return status;
    }
    // The address goes in before the write bits; the other way round, the block could be enabled
    // while the slot still held an earlier address. If this write fails, the enables stay as they
    // were.
    status = WriteField(VLK4WholeRegister(word + 1), mTargets[target].targetRegister);
    if (status < 1)
    {
        return status;
    }
    return WriteField({word, cWriteShift, 2}, (timeCode ? 1u : 0u) | (userBits ? 2u : 0u));
}

EKVStatus VLK4TimeCodeGenWidget::GetTargetWrite(VLK4TimeCodeGenTarget target, bool& timeCode, bool& userBits)
{
    unsigned word = 0;
    EKVStatus status = FindTarget(target, word);
    if (status < 1)
    {
        return status;
    }
    unsigned value = 0;
    status = ReadField({word, cWriteShift, 2}, value);
    if (status < 1)
    {
        return status;
    }
    timeCode = (value & 1) != 0;
    userBits = (value & 2) != 0;
    return EKV_STATUS_SUCCESS;
}

// The generator has nothing to set up or undo for a track, so any mode is accepted here and in
// ReleaseSequence.
EKVStatus VLK4TimeCodeGenWidget::PrepareSequence(bool, bool, unsigned, bool)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TimeCodeGenWidget::ReleaseSequence(bool, bool, unsigned, bool)
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TimeCodeGenWidget::GetSequencePipelineDepth(bool syncWrite, bool syncRead, unsigned /*queueSize*/,
                                                          unsigned advance, unsigned& depth)
{
    // These depths match the stages given to the tasks: a read runs at stage advance, a write one
    // later. With an advance of 2 that is 2 and 3. When neither is asked for, depth keeps the
    // caller's value.
    if (syncRead)
    {
        depth = advance;
    }
    else if (syncWrite)
    {
        depth = advance + 1;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TimeCodeGenWidget::GetSequenceNumTasks(bool, bool, unsigned, unsigned& count)
{
    count = cTaskCount;
    return EKV_STATUS_SUCCESS;
}

// Read tasks carry no per-frame data, so they are set up here and ReadSequenceTasks just collects
// their results. Write tasks need a value and are built in WriteSequenceTasks instead.
EKVStatus VLK4TimeCodeGenWidget::InitializeSequenceTasks(bool /*syncWrite*/, bool syncRead, unsigned /*queueSize*/,
                                                         unsigned /*slot*/, unsigned advance,
                                                         _VLK4RegSequenceTask* tasks)
{
    if (!syncRead || tasks == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    const auto stage = static_cast<int32_t>(advance);
    tasks[0] = {cTaskRead, 0xFFFFFFFF, 0xFFFFFFFF, stage, mRegisterBase + cTimeCodeLow, 0, 0xFFFFFFFF, 0};
    tasks[1] = {cTaskRead, 0xFFFFFFFF, 0xFFFFFFFF, stage, mRegisterBase + cTimeCodeHigh, 0, 0xFFFFFFFF, 0};
    return EKV_STATUS_SUCCESS;
}

// Builds the two write tasks anew with the frame's timecode, in the same entries the read tasks
// use.
EKVStatus VLK4TimeCodeGenWidget::WriteSequenceTasks(bool syncWrite, bool /*syncRead*/, unsigned /*queueSize*/,
                                                    unsigned /*slot*/, unsigned advance,
                                                    _VLK4RegSequenceTask* tasks, VLK4RegisterTrackData* data)
{
    if (!syncWrite || tasks == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    uint32_t low = 0;
    uint32_t high = 0;
    // The cast gives null for missing data as well as for another kind of track data; both then
    // write zero to the two words.
    if (const auto* timeCode = dynamic_cast<const VLK4TimeCodeWriteTrackData*>(data))
    {
        low = timeCode->mTimeCodeLow;
        high = timeCode->mTimeCodeHigh;
    }
    // One stage after the advance, in step with the depth reported for a write track.
    const auto stage = static_cast<int32_t>(advance) + 1;
    tasks[0] = {cTaskWrite, 0xFFFFFFFF, 0xFFFFFFFF, stage, mRegisterBase + cTimeCodeLow, low, 0xFFFFFFFF, 0};
    tasks[1] = {cTaskWrite, 0xFFFFFFFF, 0xFFFFFFFF, stage, mRegisterBase + cTimeCodeHigh, high, 0xFFFFFFFF, 0};
    return EKV_STATUS_SUCCESS;
}

// Hands the values read by the two tasks to the track data. Data of another type, or none, is
// passed over with success.
EKVStatus VLK4TimeCodeGenWidget::ReadSequenceTasks(bool syncWrite, bool syncRead, unsigned /*queueSize*/,
                                                   unsigned /*slot*/, unsigned /*advance*/,
                                                   _VLK4RegSequenceTask* tasks, VLK4RegisterTrackData* data)
{
    auto* timeCode = dynamic_cast<VLK4TimeCodeReadTrackData*>(data);
    if (!syncRead || tasks == nullptr || timeCode == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    timeCode->mTimeCodeLow = tasks[0].readBack;
    timeCode->mTimeCodeHigh = tasks[1].readBack;
    // With a write track active the same two entries hold write tasks, so what is found in them is
    // not marked as a valid reading.
    timeCode->mTimeCodeValid = !syncWrite;
    return EKV_STATUS_SUCCESS;
}
