/*
 * Drives the global audio settings of two processors by reading and writing bit fields through the
 * register cache. Each processor has its own control word and tracking word, which WriteField and
 * ReadField select from the processor number after refusing one that is out of range; most setters
 * and getters are thin calls onto these two. The MADI settings are different: they live in a
 * single word common to both processors, so their methods check the processor number but then
 * reach the same bits for either. Modes, rates and standards are translated to register codes on
 * the way in, and codes without a meaning are refused on the way out.
 */
#include "vlk4/widgets/VLK4GlobalAudioWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/common/VLK4VideoStandard.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"
#include "vlk4/widgets/VLK4RegisterFlag.h"

namespace
{

// Indexed directly by the processor select, so the enum values must stay 0 and 1. The second
// processor's words lie 16 above the first's: 0 and 1 against 16 and 17.
constexpr unsigned cControlWords[] = {0, 16};
constexpr unsigned cTrackingWords[] = {1, 17};

// Control word bits.
constexpr unsigned cResetBit = 0;
constexpr unsigned cSWPhaseSyncBit = 1;
constexpr unsigned cLoopbackBit = 4;
constexpr unsigned cMuteAllBit = 7;
constexpr unsigned cToneEnableBit = 8;
// The coding is inverted: a set bit stands for VLK4_GlobalAudioToneFrequency_0 and a clear bit for
// VLK4_GlobalAudioToneFrequency_1.
constexpr unsigned cToneFrequencyBit = 12;
constexpr unsigned cPhaseSyncEnableBit = 14;
constexpr unsigned cMeasureEnableBit = 15;
// Six bits from bit 16, so the field covers bits 16 to 21 and holds 0 to 63.
constexpr unsigned cAESAddedDelayShift = 16;
constexpr unsigned cAESAddedDelayWidth = 6;

// Tracking word fields.
constexpr unsigned cDelayModeShift = 0;
constexpr unsigned cDelayModeWidth = 2;
constexpr unsigned cTrackEnableBit = 3;
// Bits 4 to 6, just above the tracking enable in bit 3; three bits give eight codes, 0 to 7.
constexpr unsigned cTrackingPairShift = 4;
constexpr unsigned cTrackingPairWidth = 3;
constexpr unsigned cAddDropSyncBit = 8;
constexpr unsigned cManualDelaySyncBit = 10;
constexpr unsigned cUFCTrackingShift = 16;
constexpr unsigned cUFCTrackingWidth = 2;
constexpr unsigned cFrameRateShift = 20;
constexpr unsigned cFrameRateWidth = 4;
constexpr unsigned cFramerLockBit = 27;
// Bits 28 to 30, directly below the stereo delay flag in bit 31. A width one larger would
// overwrite that flag.
constexpr unsigned cOutVidStdShift = 28;
constexpr unsigned cOutVidStdWidth = 3;
constexpr unsigned cStereoDelayBit = 31;

// The MADI word that both processors share.
constexpr unsigned cMADIWord = 2;
// One disable bit for each of eight inputs, so zero means that all of them are enabled.
constexpr VLK4RegisterField cInputSelectDisable{cMADIWord, 0, 8};
// Each fiber flag sits exactly 16 bits above its BNC counterpart: 9 and 25, 11 and 27, 12 and 28.
constexpr VLK4RegisterField cBncIn56{cMADIWord, 9, 1};
constexpr VLK4RegisterField cBncKillReady{cMADIWord, 11, 1};
constexpr VLK4RegisterField cBncOut56{cMADIWord, 12, 1};
constexpr VLK4RegisterField cFiberIn56{cMADIWord, 25, 1};
constexpr VLK4RegisterField cFiberKillReady{cMADIWord, 27, 1};
constexpr VLK4RegisterField cFiberOut56{cMADIWord, 28, 1};
// Exactly the six flags above: 0x1A00 is bits 9, 11 and 12 for BNC, and 0x1A000000 is bits 25, 27
// and 28 for fiber. A flag that is moved or added needs this mask changed with it.
constexpr unsigned cMADIStatusMask = 0x1A001A00;

// The output standard codes of the tracking word; the other standards have none.
struct StandardCode
{
    VLK4VideoStandard standard;
    unsigned code;
};
// The codes do not follow the order of the standards, so they must be looked up rather than
// computed. Each standard appears once, which lets the search ignore the order of rows.
constexpr StandardCode cStandardCodes[] = {
    {VLK4_VideoStandard_486i, 2},  {VLK4_VideoStandard_576i, 3},  {VLK4_VideoStandard_720p, 1},
    {VLK4_VideoStandard_1080i, 0}, {VLK4_VideoStandard_1080p, 4}, {VLK4_VideoStandard_2k1556i, 5},
};

// The two-bit delay mode field can hold this value, but no mode belongs to it; GetDelayMode
// reports it as an error instead of casting it to the enum.
constexpr unsigned cDelayModeInvalid = 3;

// Guards the two-entry word arrays and must therefore run before p is used as an index.
bool Refused(VLK4GlobalAudioProcessorSelect p)
{
    return p > VLK4_GlobalAudioProcessor_2;
}

} // namespace

VLK4GlobalAudioWidget::VLK4GlobalAudioWidget()
    : VLK4FeatureWidget(VLK4_Feature_GlobalAudioWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4GlobalAudioWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4GlobalAudioRegisterIndex);
}

// Yields the word number alone, without mRegisterOffset, which the field reads and writes take as
// a separate argument. On a refused processor the output is left unchanged.
EKVStatus VLK4GlobalAudioWidget::GetControlOffset(VLK4GlobalAudioProcessorSelect p, unsigned& offset)
{
    if (Refused(p))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    offset = cControlWords[p];
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4GlobalAudioWidget::GetTrackingControlOffset(VLK4GlobalAudioProcessorSelect p, unsigned& offset)
{
    if (Refused(p))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    offset = cTrackingWords[p];
    return EKV_STATUS_SUCCESS;
}

// Shared path of the control and tracking setters: tracking picks which of the processor's two
// words is meant. Only p is checked here, so a method whose value has a limited range must check
// it before calling.
EKVStatus VLK4GlobalAudioWidget::WriteField(VLK4GlobalAudioProcessorSelect p, bool tracking, unsigned shift,
                                            unsigned width, unsigned value)
{
    if (Refused(p))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    const unsigned word = tracking ? cTrackingWords[p] : cControlWords[p];
    return VLK4RegisterField{word, shift, width}.Write(mpRegisterCache, mRegisterOffset, value);
}

// Counterpart of WriteField with the same choice of word, so a getter must pass the same tracking
// argument as its setter or it reads the same bit position in the other word.
EKVStatus VLK4GlobalAudioWidget::ReadField(VLK4GlobalAudioProcessorSelect p, bool tracking, unsigned shift,
                                           unsigned width, unsigned& value)
{
    if (Refused(p))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    const unsigned word = tracking ? cTrackingWords[p] : cControlWords[p];
    return VLK4RegisterField{word, shift, width}.Read(mpRegisterCache, mRegisterOffset, value);
}

// Reads a field of width 1 and assigns the flag only on success, so a value the caller has set
// beforehand survives a failure.
EKVStatus VLK4GlobalAudioWidget::ReadFlag(VLK4GlobalAudioProcessorSelect p, bool tracking, unsigned bit,
                                          bool& flag)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(p, tracking, bit, 1, value);
    if (status == EKV_STATUS_SUCCESS)
    {
        flag = value != 0;
    }
    return status;
}

// Pulses the reset bit: one to assert, then zero to release. If the first write fails the second
// is not tried; if the second fails, its status is returned and the release cannot be assumed to
// have happened. SetResetState is the way to hold the processor in reset.
EKVStatus VLK4GlobalAudioWidget::Reset(VLK4GlobalAudioProcessorSelect p)
{
    const EKVStatus status = WriteField(p, false, cResetBit, 1, 1);
    // Any status below 1 ends the sequence, while other positive codes besides plain success let
    // it continue.
    if (status < 1)
    {
        return status;
    }
    return WriteField(p, false, cResetBit, 1, 0);
}

// Sets the output side only; the input side's 56-channel flags are only read in this class. As the
// word is shared, a change made for one processor is also what the other one reads back.
EKVStatus VLK4GlobalAudioWidget::SetChannelMode(VLK4GlobalAudioProcessorSelect p, bool bnc, bool channels56)
{
    if (Refused(p))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return VLK4WriteFlag(bnc ? cBncOut56 : cFiberOut56, mpRegisterCache, mRegisterOffset, channels56);
}

// Takes no processor because the disable bits exist once for both. Clearing the whole eight-bit
// field turns on every input in a single write.
EKVStatus VLK4GlobalAudioWidget::EnableAllInputs()
{
    return cInputSelectDisable.Write(mpRegisterCache, mRegisterOffset, 0);
}

EKVStatus VLK4GlobalAudioWidget::GetChannelMode(VLK4GlobalAudioProcessorSelect p, bool bnc, bool input,
                                                bool& channels56)
{
    if (Refused(p))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Two choices give four flags: BNC output, for example, is bnc true and input false, which
    // selects cBncOut56 at bit 12.
    const VLK4RegisterField& field =
        bnc ? (input ? cBncIn56 : cBncOut56) : (input ? cFiberIn56 : cFiberOut56);
    return VLK4ReadFlag(field, mpRegisterCache, mRegisterOffset, channels56);
}

EKVStatus VLK4GlobalAudioWidget::GetGlobalReg2(VLK4GlobalAudioProcessorSelect p, unsigned& value)
{
    if (Refused(p))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Reads the full shared word, so the result is the same for either accepted processor.
    return VLK4WholeRegister(cMADIWord).Read(mpRegisterCache, mRegisterOffset, value);
}

EKVStatus VLK4GlobalAudioWidget::GetMADIstatus(VLK4GlobalAudioProcessorSelect p, unsigned& status)
{
    unsigned word = 0;
    const EKVStatus result = GetGlobalReg2(p, word);
    if (result == EKV_STATUS_SUCCESS)
    {
        // The flags keep their register positions, so callers must test them in place: a word of
        // 0x08000A01 gives 0x08000A00, that is bits 9, 11 and 27, with the input disable bit 0
        // dropped.
        status = word & cMADIStatusMask;
    }
    return result;
}

EKVStatus VLK4GlobalAudioWidget::GetMADIPresence(VLK4GlobalAudioProcessorSelect p, bool bnc, bool& present)
{
    if (Refused(p))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    bool killReady = false;
    const EKVStatus status =
        VLK4ReadFlag(bnc ? cBncKillReady : cFiberKillReady, mpRegisterCache, mRegisterOffset, killReady);
    if (status == EKV_STATUS_SUCCESS)
    {
        // The hardware flag has the opposite sense: kill ready set means no signal is present, so
        // a 1 in bit 11 reports BNC as absent.
        present = !killReady;
    }
    return status;
}

// Sets the level of the same bit that Reset pulses; after passing true the bit stays set until
// this is called with false or Reset runs through.
EKVStatus VLK4GlobalAudioWidget::SetResetState(VLK4GlobalAudioProcessorSelect p, bool active)
{
    return WriteField(p, false, cResetBit, 1, active ? 1 : 0);
}

EKVStatus VLK4GlobalAudioWidget::GetResetState(VLK4GlobalAudioProcessorSelect p, bool& active)
{
    return ReadFlag(p, false, cResetBit, active);
}

EKVStatus VLK4GlobalAudioWidget::SetSoftwarePhaseSync(VLK4GlobalAudioProcessorSelect p)
{
    return WriteField(p, false, cSWPhaseSyncBit, 1, 1);
}

EKVStatus VLK4GlobalAudioWidget::SetUnMuteAll(VLK4GlobalAudioProcessorSelect p)
{
    return WriteField(p, false, cMuteAllBit, 1, 1);
}

EKVStatus VLK4GlobalAudioWidget::SetLoopback(VLK4GlobalAudioProcessorSelect p, bool active)
{
    return WriteField(p, false, cLoopbackBit, 1, active ? 1 : 0);
}

EKVStatus VLK4GlobalAudioWidget::GetLoopback(VLK4GlobalAudioProcessorSelect p, bool& active)
{
    return ReadFlag(p, false, cLoopbackBit, active);
}

EKVStatus VLK4GlobalAudioWidget::SetToneEnable(VLK4GlobalAudioProcessorSelect p, bool enable)
{
    return WriteField(p, false, cToneEnableBit, 1, enable ? 1 : 0);
}

EKVStatus VLK4GlobalAudioWidget::GetToneEnable(VLK4GlobalAudioProcessorSelect p, bool& enable)
{
    return ReadFlag(p, false, cToneEnableBit, enable);
}

EKVStatus VLK4GlobalAudioWidget::SetToneFrequency(VLK4GlobalAudioProcessorSelect p,
                                                  VLK4GlobalAudioToneFrequencySelect select)
{
    // The select is checked because the comparison below would otherwise turn an unknown value
    // into a 0 bit, which means VLK4_GlobalAudioToneFrequency_1.
    if (Refused(p) || select > VLK4_GlobalAudioToneFrequency_1)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(p, false, cToneFrequencyBit, 1, select == VLK4_GlobalAudioToneFrequency_0 ? 1 : 0);
}

EKVStatus VLK4GlobalAudioWidget::GetToneFrequency(VLK4GlobalAudioProcessorSelect p,
                                                  VLK4GlobalAudioToneFrequencySelect& select)
{
    bool set = false;
    const EKVStatus status = ReadFlag(p, false, cToneFrequencyBit, set);
    if (status == EKV_STATUS_SUCCESS)
    {
        // Undoes the inverted coding of SetToneFrequency; the two must be changed together.
        select = set ? VLK4_GlobalAudioToneFrequency_0 : VLK4_GlobalAudioToneFrequency_1;
    }
    return status;
}

EKVStatus VLK4GlobalAudioWidget::SetPhaseSyncEnable(VLK4GlobalAudioProcessorSelect p, bool enable)
{
    return WriteField(p, false, cPhaseSyncEnableBit, 1, enable ? 1 : 0);
}

EKVStatus VLK4GlobalAudioWidget::SetMeasureEnable(VLK4GlobalAudioProcessorSelect p, bool enable)
{
    return WriteField(p, false, cMeasureEnableBit, 1, enable ? 1 : 0);
}

// The delay goes into a six-bit field, so the caller must keep it between 0 and 63.
EKVStatus VLK4GlobalAudioWidget::SetAESAddedDelay(VLK4GlobalAudioProcessorSelect p, unsigned delay)
{
    return WriteField(p, false, cAESAddedDelayShift, cAESAddedDelayWidth, delay);
}

EKVStatus VLK4GlobalAudioWidget::SetManualDelaySync(VLK4GlobalAudioProcessorSelect p, bool enable)
{
    return WriteField(p, true, cManualDelaySyncBit, 1, enable ? 1 : 0);
}

EKVStatus VLK4GlobalAudioWidget::SetDelayMode(VLK4GlobalAudioProcessorSelect p, VLK4GlobalAudioDelayMode mode)
{
    // WriteField knows nothing of modes, so the limit is enforced here; the processor is still
    // checked there.
    if (mode > VLK4_GlobalAudioDelayMode_TrackVP2)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(p, true, cDelayModeShift, cDelayModeWidth, mode);
}

EKVStatus VLK4GlobalAudioWidget::SetStereoDelayMode(VLK4GlobalAudioProcessorSelect p, bool enable)
{
    return WriteField(p, true, cStereoDelayBit, 1, enable ? 1 : 0);
}

EKVStatus VLK4GlobalAudioWidget::SetAudioUFCTrackingMode(VLK4GlobalAudioProcessorSelect p,
                                                         VLK4AudioUFCTrackingMode mode)
{
    return WriteField(p, true, cUFCTrackingShift, cUFCTrackingWidth, mode);
}

EKVStatus VLK4GlobalAudioWidget::SetAddDropSyncEnable(VLK4GlobalAudioProcessorSelect p, bool enable)
{
    return WriteField(p, true, cAddDropSyncBit, 1, enable ? 1 : 0);
}

EKVStatus VLK4GlobalAudioWidget::SetDolbyFramerTrackingPair(VLK4GlobalAudioProcessorSelect p,
                                                            VLK4AudioOutChPair pair)
{
    if (pair > VLK4_AudioOutChPair_15_16)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The enum value itself is the register code, so the order of the pairs in the enum must not
    // change.
    return WriteField(p, true, cTrackingPairShift, cTrackingPairWidth, pair);
}

EKVStatus VLK4GlobalAudioWidget::GetDelayMode(VLK4GlobalAudioProcessorSelect p,
                                              VLK4GlobalAudioDelayMode& mode)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(p, true, cDelayModeShift, cDelayModeWidth, value);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // A register that holds 3 ends here with mode untouched, so callers never receive an enum
    // value that has no name.
    if (value == cDelayModeInvalid)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mode = static_cast<VLK4GlobalAudioDelayMode>(value);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4GlobalAudioWidget::SetTrackingEnable(VLK4GlobalAudioProcessorSelect p, bool enable)
{
    return WriteField(p, true, cTrackEnableBit, 1, enable ? 1 : 0);
}

EKVStatus VLK4GlobalAudioWidget::GetTrackingEnable(VLK4GlobalAudioProcessorSelect p, bool& enable)
{
    return ReadFlag(p, true, cTrackEnableBit, enable);
}

EKVStatus VLK4GlobalAudioWidget::GetDolbyFramerLocked(VLK4GlobalAudioProcessorSelect p, bool& locked)
{
    // Cleared first so that a failed read or a refused processor counts as not locked; ReadFlag
    // alone would leave the caller's old value in place.
    locked = false;
    return ReadFlag(p, true, cFramerLockBit, locked);
}

// Programs the frame rate and output standard from a configuration. All checks come before the
// first write, so a null pointer, a refused processor or a standard without a code changes nothing
// in the registers.
EKVStatus VLK4GlobalAudioWidget::SetVideoOutputConfiguration(VLK4GlobalAudioProcessorSelect p,
                                                             VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (Refused(p))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    const VLK4InternalTransport transport(configuration);
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    // The statuses of the two queries are not looked at. Starting from Unknown means that a
    // standard which is not filled in matches no row below and is refused.
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    transport.GetVideoFrameRate(rate);
    transport.GetVideoStandard(standard);
    // A standard without a code would land in the field as all ones, which names another standard.
    const StandardCode* standardCode = nullptr;
    // The pointer refers to a row of the constant table, so it stays valid after the loop.
    for (const StandardCode& row : cStandardCodes)
    {
        if (row.standard == standard)
        {
            standardCode = &row;
        }
    }
    if (standardCode == nullptr)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Rate and standard are two separate writes. If the second one fails, the new rate is already
    // in place beside the old standard, so the caller should repeat the whole call.
    const EKVStatus status =
        WriteField(p, true, cFrameRateShift, cFrameRateWidth, VLK4HardwareRateCode::ToCode(rate));
    if (status < 1)
    {
        return status;
    }
    // For 720p the code is 1, which puts 0x10000000 in the tracking word; for 1080p it is 4, which
    // puts 0x40000000 there.
    return WriteField(p, true, cOutVidStdShift, cOutVidStdWidth, standardCode->code);
}

EKVStatus VLK4GlobalAudioWidget::GetVideoOutputFrameRate(VLK4GlobalAudioProcessorSelect p,
                                                         VLK4VideoRate& rate)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(p, true, cFrameRateShift, cFrameRateWidth, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    const VLK4VideoRate found = VLK4HardwareRateCode::ToRate(code);
    // Four bits allow more codes than need have a rate, so one that does not translate is reported
    // as a failure and the caller's rate is left as it was.
    if (found == VLK4_VideoRate_Unknown)
    {
        return EKV_STATUS_FAILED;
    }
    rate = found;
    return EKV_STATUS_SUCCESS;
}
