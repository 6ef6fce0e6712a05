/*
 * Places the delay memory's fields in the block's registers and reads or writes them through the
 * register cache. A delay call first has one of the OffsetAndShift methods check its arguments and
 * work out word and shift, then adds the width to form a VLK4RegisterField, and touches the cache
 * only if the status is at least 1. The read and write enables are held as disable bits in word 0,
 * so setters and getters both invert them. Words count from mRegisterOffset.
 */
#include "vlk4/widgets/VLK4AudioMemoryWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterFlag.h"

namespace
{

// Both bits disable their side of the memory.
constexpr VLK4RegisterField cWriteDisable{0, 0, 1};
constexpr VLK4RegisterField cReadDisable{0, 4, 1};
constexpr VLK4RegisterField cStartAddress = VLK4WholeRegister(17);
// Two channel delays share a word, at bits 0-14 and 16-30, so bits 15 and 31 belong to neither
// field.
constexpr unsigned cDelayWidth = 15;
constexpr unsigned cSubFrameWidth = 12;
constexpr unsigned cMeasuredWidth = 11;

// Hands back the inverse of a disable bit. If the read fails, enable keeps its old value, so the
// status must be checked before it is used.
EKVStatus ReadEnable(const VLK4RegisterField& disable, VLK4RegisterCache* cache, unsigned long base,
                     bool& enable)
{
    bool disabled = false;
    const EKVStatus status = VLK4ReadFlag(disable, cache, base, disabled);
    if (status == EKV_STATUS_SUCCESS)
    {
        enable = !disabled;
    }
    return status;
}

} // namespace

VLK4AudioMemoryWidget::VLK4AudioMemoryWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioMemoryWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AudioMemoryWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AudioMemoryRegisterIndex);
}

EKVStatus VLK4AudioMemoryWidget::SetReadEnable(bool enable)
{
    return VLK4WriteFlag(cReadDisable, mpRegisterCache, mRegisterOffset, !enable);
}

EKVStatus VLK4AudioMemoryWidget::GetReadEnable(bool& enable)
{
    return ReadEnable(cReadDisable, mpRegisterCache, mRegisterOffset, enable);
}

EKVStatus VLK4AudioMemoryWidget::SetWriteEnable(bool enable)
{
    return VLK4WriteFlag(cWriteDisable, mpRegisterCache, mRegisterOffset, !enable);
}

EKVStatus VLK4AudioMemoryWidget::GetWriteEnable(bool& enable)
{
    return ReadEnable(cWriteDisable, mpRegisterCache, mRegisterOffset, enable);
}

EKVStatus VLK4AudioMemoryWidget::SetStartAddress(unsigned address)
{
    return cStartAddress.Write(mpRegisterCache, mRegisterOffset, address);
}

EKVStatus VLK4AudioMemoryWidget::GetStartAddress(unsigned& address)
{
    return cStartAddress.Read(mpRegisterCache, mRegisterOffset, address);
}

EKVStatus VLK4AudioMemoryWidget::GetDelayOffsetAndShift(VLK4AudioProcessor processor, unsigned channel,
                                                        unsigned& word, unsigned& shift)
{
    // The processor is checked before the channel, so a call with both wrong gets the
    // bad-parameter status.
    if (processor > VLK4_AudioProcessor_2)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (channel >= cChannels)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Channels are packed two to a word from word 1, the even one in the low half. Processor value
    // 1 with channel 3 gives (16 + 3) / 2 + 1 = 10 and shift 16; channel 15 of the same processor
    // lands in word 16, just below the start address in word 17.
    word = (cChannels * processor + channel) / 2 + 1;
    shift = 16 * (channel & 1);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioMemoryWidget::GetSubDelayOffsetAndShift(VLK4AudioProcessor processor, unsigned& word,
                                                           unsigned& shift)
{
    if (processor > VLK4_AudioProcessor_2)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The two processors' words lie 8 apart: 33 for value 0 and 41 for value 1.
    word = 33 + 8 * processor;
    shift = 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioMemoryWidget::GetMeasuredDelayOffsetAndShift(VLK4AudioProcessor processor, unsigned& word,
                                                                unsigned& shift)
{
    if (processor > VLK4_AudioProcessor_2)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Both measurements sit in one word: bits 0-10 for processor value 0, bits 16-26 for value 1.
    word = 62;
    shift = 16 * processor;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioMemoryWidget::SetDelay(VLK4AudioProcessor processor, unsigned channel, unsigned delay)
{
    VLK4RegisterField field{};
    const EKVStatus status = DelayField(processor, channel, field);
    return status < 1 ? status : field.Write(mpRegisterCache, mRegisterOffset, delay);
}

EKVStatus VLK4AudioMemoryWidget::GetDelay(VLK4AudioProcessor processor, unsigned channel, unsigned& delay)
{
    VLK4RegisterField field{};
    const EKVStatus status = DelayField(processor, channel, field);
    return status < 1 ? status : field.Read(mpRegisterCache, mRegisterOffset, delay);
}

EKVStatus VLK4AudioMemoryWidget::SetSubFrameDelay(VLK4AudioProcessor processor, unsigned delay)
{
    VLK4RegisterField field{};
    const EKVStatus status = SubFrameField(processor, field);
    return status < 1 ? status : field.Write(mpRegisterCache, mRegisterOffset, delay);
}

EKVStatus VLK4AudioMemoryWidget::GetSubFrameDelay(VLK4AudioProcessor processor, unsigned& delay)
{
    VLK4RegisterField field{};
    const EKVStatus status = SubFrameField(processor, field);
    return status < 1 ? status : field.Read(mpRegisterCache, mRegisterOffset, delay);
}

EKVStatus VLK4AudioMemoryWidget::GetMeasuredDelay(VLK4AudioProcessor processor, unsigned& delay)
{
    unsigned word = 0;
    unsigned shift = 0;
    const EKVStatus status = GetMeasuredDelayOffsetAndShift(processor, word, shift);
    return status < 1
               ? status
               : VLK4RegisterField{word, shift, cMeasuredWidth}.Read(mpRegisterCache, mRegisterOffset, delay);
}

EKVStatus VLK4AudioMemoryWidget::DelayField(VLK4AudioProcessor processor, unsigned channel,
                                            VLK4RegisterField& field)
{
    unsigned word = 0;
    unsigned shift = 0;
    const EKVStatus status = GetDelayOffsetAndShift(processor, channel, word, shift);
    // The field is filled even when the check failed, and then names word 0, where the disable
    // bits are. Callers must test the status before using it.
    field = {word, shift, cDelayWidth};
    return status;
}

EKVStatus VLK4AudioMemoryWidget::SubFrameField(VLK4AudioProcessor processor, VLK4RegisterField& field)
{
    unsigned word = 0;
    unsigned shift = 0;
    const EKVStatus status = GetSubDelayOffsetAndShift(processor, word, shift);
    // As in DelayField, a refused processor leaves the field on word 0, so the status decides
    // whether it may be used.
    field = {word, shift, cSubFrameWidth};
    return status;
}
