/*
 * Reads and writes one flag bit per channel pair in two register words, the processor's value
 * picking the word and the pair number the bit. The single-pair calls go through the flag helpers
 * and the mask calls through an eight-bit field over the same bits, so each form sees what the
 * other wrote. Arguments are checked before the register cache is touched.
 */
#include "vlk4/widgets/VLK4AudioOutMainWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterFlag.h"

namespace
{

constexpr VLK4RegisterField Pairs(VLK4AudioProcessor processor)
{
    return {processor, 0, VLK4AudioOutMainWidget::cPairs};
}

// Processor value 1 with pair 3 is bit 3 of word 1, the bit that stands for 0x08 in the mask
// forms.
constexpr VLK4RegisterField Pair(VLK4AudioProcessor processor, unsigned pair)
{
    return {processor, pair, 1};
}

} // namespace

VLK4AudioOutMainWidget::VLK4AudioOutMainWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioOutMainWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AudioOutMainWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AudioOutMainRegisterIndex);
}

EKVStatus VLK4AudioOutMainWidget::SetDolbyEOverwrite(VLK4AudioProcessor processor, unsigned pair,
                                                     bool overwrite)
{
    // The processor value is used directly as the word number, so one past the last would reach a
    // word outside the two.
    if (processor > VLK4_AudioProcessor_2 || pair >= cPairs)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return VLK4WriteFlag(Pair(processor, pair), mpRegisterCache, mRegisterOffset, overwrite);
}

EKVStatus VLK4AudioOutMainWidget::GetDolbyEOverwrite(VLK4AudioProcessor processor, unsigned pair,
                                                     bool& overwrite)
{
    if (processor > VLK4_AudioProcessor_2 || pair >= cPairs)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return VLK4ReadFlag(Pair(processor, pair), mpRegisterCache, mRegisterOffset, overwrite);
}

EKVStatus VLK4AudioOutMainWidget::SetDolbyEOverwrite(VLK4AudioProcessor processor, unsigned mask)
{
    if (processor > VLK4_AudioProcessor_2)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Bits above pair 7 are dropped without an error: 0x1FF is written as 0xFF.
    return Pairs(processor).Write(mpRegisterCache, mRegisterOffset, mask & 0xFF);
}

EKVStatus VLK4AudioOutMainWidget::GetDolbyEOverwrite(VLK4AudioProcessor processor, unsigned& mask)
{
    if (processor > VLK4_AudioProcessor_2)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return Pairs(processor).Read(mpRegisterCache, mRegisterOffset, mask);
}
