/*
 * Controls an audio codec, its sample rate converter bypass and its AES receivers through bit
 * fields in two register words, reached through the register cache at the widget's offset. Word 0
 * holds the controls and word 1 the status, with eight pairs taking one bit each in the per-pair
 * fields. Methods come in a mask form, where bit n stands for pair n, and a single-pair form that
 * rejects pairs from cPairs up. Reset state is stored inverted, and the bypass getters report
 * detected status instead of the stored mask while automatic bypass is on.
 */
#include "vlk4/widgets/VLK4ADAV801Widget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterFlag.h"

namespace
{

// The fields read as word, lowest bit and width.
constexpr VLK4RegisterField cSRCBypass{0, 0, 8};
constexpr VLK4RegisterField cAnalogLevel{0, 8, 2};
constexpr VLK4RegisterField cSRCAuto{0, 12, 1};
constexpr VLK4RegisterField cCodecReset{0, 15, 1};
constexpr VLK4RegisterField cLockupResetAllow{0, 16, 8};
// Active low: 0 holds the pair's receiver in reset.
constexpr VLK4RegisterField cAESResetIdle{0, 24, 8};
constexpr VLK4RegisterField cStatus{1, 0, 8};

// Narrows an eight-bit field to one pair's bit: pair 3 of cAESResetIdle, which starts at bit 24,
// becomes bit 27 with width 1. The pair is not checked here, and a larger one would reach into a
// neighbouring field, so callers test it against cPairs first.
constexpr VLK4RegisterField PairBit(const VLK4RegisterField& field, unsigned pair)
{
    return {field.word, field.shift + pair, 1};
}

} // namespace

VLK4ADAV801Widget::VLK4ADAV801Widget()
    : VLK4FeatureWidget(VLK4_Feature_ADAV801Widget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4ADAV801Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ADAV801RegisterIndex);
}

EKVStatus VLK4ADAV801Widget::SetSRCAutoBypass(bool enable)
{
    return VLK4WriteFlag(cSRCAuto, mpRegisterCache, mRegisterOffset, enable);
}

EKVStatus VLK4ADAV801Widget::GetSRCAutoBypass(bool& enable)
{
    return VLK4ReadFlag(cSRCAuto, mpRegisterCache, mRegisterOffset, enable);
}

// Choosing a mask by hand also ends automatic bypass. The mask goes first, so if writing it fails,
// the automatic setting stays as it was.
EKVStatus VLK4ADAV801Widget::SetSRCBypass(unsigned mask)
{
    const EKVStatus status = cSRCBypass.Write(mpRegisterCache, mRegisterOffset, mask & 0xFF);
    if (status < 1)
    {
        return status;
    }
    return VLK4WriteFlag(cSRCAuto, mpRegisterCache, mRegisterOffset, false);
}

EKVStatus VLK4ADAV801Widget::GetSRCBypass(unsigned& mask)
{
    bool automatic = false;
    EKVStatus status = GetSRCAutoBypass(automatic);
    if (status < 1)
    {
        return status;
    }
    // In automatic mode the stored mask is not what gets reported; the detected non-PCM pairs are.
    if (automatic)
    {
        return GetNonPCMDetected(mask);
    }
    // The flag is read a second time before the manual mask is used. Should it have turned on
    // since the first read, the call fails instead of returning a mask that no longer applies.
    status = VLK4ReadFlag(cSRCAuto, mpRegisterCache, mRegisterOffset, automatic);
    if (status < 1)
    {
        return status;
    }
    if (automatic)
    {
        return EKV_STATUS_FAILED;
    }
    return cSRCBypass.Read(mpRegisterCache, mRegisterOffset, mask);
}

EKVStatus VLK4ADAV801Widget::SetSRCBypass(unsigned pair, bool bypass)
{
    if (pair >= cPairs)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return VLK4WriteFlag(PairBit(cSRCBypass, pair), mpRegisterCache, mRegisterOffset, bypass);
}

EKVStatus VLK4ADAV801Widget::GetSRCBypass(unsigned pair, bool& bypass)
{
    if (pair >= cPairs)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The mode is looked up first, as in the mask form, to choose between the detected bit and the
    // stored one.
    bool automatic = false;
    const EKVStatus status = GetSRCAutoBypass(automatic);
    if (status < 1)
    {
        return status;
    }
    if (automatic)
    {
        return GetNonPCMDetected(pair, bypass);
    }
    return ReadPairBit(cSRCBypass, pair, bypass);
}

EKVStatus VLK4ADAV801Widget::SetAnalogLevelSelect(VLK4ADAV801AnalogLevelSelect level)
{
    // A level outside the tested range is written as 24 dBu instead of being refused, so the
    // caller gets no error for it.
    const bool known = level >= VLK4_ADAV801AnalogLevel_18dBu && level <= VLK4_ADAV801AnalogLevel_15dBu;
    return cAnalogLevel.Write(mpRegisterCache, mRegisterOffset,
                              known ? level : VLK4_ADAV801AnalogLevel_24dBu);
}

EKVStatus VLK4ADAV801Widget::GetAnalogLevelSelect(VLK4ADAV801AnalogLevelSelect& level)
{
    unsigned value = 0;
    const EKVStatus status = cAnalogLevel.Read(mpRegisterCache, mRegisterOffset, value);
    // The caller's variable is changed only on success and otherwise keeps its earlier value.
    if (status == EKV_STATUS_SUCCESS)
    {
        level = static_cast<VLK4ADAV801AnalogLevelSelect>(value);
    }
    return status;
}

EKVStatus VLK4ADAV801Widget::Reset()
{
    return VLK4PulseFlag(cCodecReset, mpRegisterCache, mRegisterOffset);
}

// Reads the same bit that Reset pulses.
EKVStatus VLK4ADAV801Widget::GetResetState(bool& active)
{
    return VLK4ReadFlag(cCodecReset, mpRegisterCache, mRegisterOffset, active);
}

EKVStatus VLK4ADAV801Widget::SetAESReset(unsigned pair, bool reset)
{
    if (pair >= cPairs)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Inverted because the bit is active low: asking for a reset writes 0.
    return VLK4WriteFlag(PairBit(cAESResetIdle, pair), mpRegisterCache, mRegisterOffset, !reset);
}

EKVStatus VLK4ADAV801Widget::GetAESReset(unsigned pair, bool& reset)
{
    if (pair >= cPairs)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    bool idle = false;
    const EKVStatus status =
        VLK4ReadFlag(PairBit(cAESResetIdle, pair), mpRegisterCache, mRegisterOffset, idle);
    if (status == EKV_STATUS_SUCCESS)
    {
        reset = !idle;
    }
    return status;
}

EKVStatus VLK4ADAV801Widget::SetAESReset(unsigned mask)
{
    // Inverts the whole mask and drops the bits above the eight pairs that the inversion sets. A
    // mask of 0x05 is written as 0xFA, which holds pairs 0 and 2 in reset.
    return cAESResetIdle.Write(mpRegisterCache, mRegisterOffset, ~mask & 0xFF);
}

EKVStatus VLK4ADAV801Widget::GetAESReset(unsigned& mask)
{
    unsigned idle = 0;
    const EKVStatus status = cAESResetIdle.Read(mpRegisterCache, mRegisterOffset, idle);
    if (status == EKV_STATUS_SUCCESS)
    {
        // Undoes the inversion of the setter, so 0xFA reads back as 0x05.
        mask = ~idle & 0xFF;
    }
    return status;
}

// Stored without inversion, unlike the reset mask: a set bit allows the automatic reset for its
// pair.
EKVStatus VLK4ADAV801Widget::SetAESAutoReset(unsigned mask)
{
    return cLockupResetAllow.Write(mpRegisterCache, mRegisterOffset, mask & 0xFF);
}

EKVStatus VLK4ADAV801Widget::GetAESAutoReset(unsigned& mask)
{
    return cLockupResetAllow.Read(mpRegisterCache, mRegisterOffset, mask);
}

EKVStatus VLK4ADAV801Widget::GetAESInputLocked(unsigned& mask)
{
    return cStatus.Read(mpRegisterCache, mRegisterOffset, mask);
}

EKVStatus VLK4ADAV801Widget::GetAESInputLocked(unsigned pair, bool& locked)
{
    return ReadPairBit(cStatus, pair, locked);
}

EKVStatus VLK4ADAV801Widget::GetNonPCMDetected(unsigned& mask)
{
    return cStatus.Read(mpRegisterCache, mRegisterOffset, mask);
}

EKVStatus VLK4ADAV801Widget::GetNonPCMDetected(unsigned pair, bool& detected)
{
    // The same bit as the lock: the register map names it both ways.
    return ReadPairBit(cStatus, pair, detected);
}

// Shared by the single-pair getters whose bits are not inverted. The range check sits here, so
// those that call it directly need none of their own.
EKVStatus VLK4ADAV801Widget::ReadPairBit(const VLK4RegisterField& field, unsigned pair, bool& bit)
{
    if (pair >= cPairs)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return VLK4ReadFlag(PairBit(field, pair), mpRegisterCache, mRegisterOffset, bit);
}
