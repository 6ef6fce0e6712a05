/*
 * Chooses the processor and the channel swap for the output groups, one register word per group,
 * and leaves the encoder module to the base class by passing it the control word. A group's number
 * is its word offset from the block's base, so groups 0-4 use words 0-4 and the enum's values must
 * match that layout.
 */
#include "vlk4/widgets/VLK4AudioOutExpansionWidget.h"

#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// A group's word: the processor in bit 0, the swap in bit 8.
constexpr unsigned cProcessorBit = 0x1;
constexpr unsigned cSwapBit = 0x100;
// The encoder module sits at words 32 and 33.
constexpr unsigned cModuleControlWord = 32;

} // namespace

VLK4AudioOutExpansionWidget::VLK4AudioOutExpansionWidget()
    : VLK4AudioModuleWidget(VLK4_Feature_AudioOutExpansionWidget, cModuleControlWord)
{
}

EKVStatus VLK4AudioOutExpansionWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AudioOutExpansionRegisterIndex);
}

EKVStatus VLK4AudioOutExpansionWidget::SetGroupSource(VLK4_AudioOutExpansionGroup group,
                                                      VLK4AudioProcessor processor, bool swap)
{
    // The group bound matters because the number is used directly as a register offset.
    if (group >= cGroups || processor > VLK4_AudioProcessor_2)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The second processor with swap gives 0x1 | 0x100 = 0x101, the first without swap 0. One
    // masked write carries both bits, so the pair changes together.
    const unsigned value = (processor == VLK4_AudioProcessor_2 ? cProcessorBit : 0u) | (swap ? cSwapBit : 0u);
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + group, value,
                                          cProcessorBit | cSwapBit, 0);
}

EKVStatus VLK4AudioOutExpansionWidget::GetGroupSource(VLK4_AudioOutExpansionGroup group,
                                                      VLK4AudioProcessor& processor, bool& swap)
{
    if (group >= cGroups)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    unsigned word = 0;
    // One read serves both results, and a failure leaves both arguments as they were.
    const EKVStatus status = VLK4WholeRegister(group).Read(mpRegisterCache, mRegisterOffset, word);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    swap = (word & cSwapBit) != 0;
    processor = (word & cProcessorBit) != 0 ? VLK4_AudioProcessor_2 : VLK4_AudioProcessor_1;
    return EKV_STATUS_SUCCESS;
}
