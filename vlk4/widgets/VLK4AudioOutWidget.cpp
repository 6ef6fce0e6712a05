/*
 * Translates group numbers that span two FPGAs into the expansion part's own numbering and
 * forwards the group source calls there. The parts arrive through the setters, and until the
 * expansion part is set those calls fail. The main part is only kept and handed back; no call here
 * is forwarded to it.
 */
#include "vlk4/widgets/VLK4AudioOutWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/widgets/VLK4AudioOutExpansionWidget.h"
#include "vlk4/widgets/VLK4AudioOutMainWidget.h"

namespace
{

// The facade's first expansion group.
constexpr int32_t cFirstExpansionGroup = VLK4_AudioOutGroup_AES;

} // namespace

VLK4AudioOutWidget::VLK4AudioOutWidget() : mpMain(nullptr), mpExpansion(nullptr) {}

EKVStatus VLK4AudioOutWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4Widget::Initialize(control, instance);
    // Statuses below 1 are failures, passed on before the device features are asked for anything.
    if (status < 1)
    {
        return status;
    }
    // Instances count from zero, so with one expansion part instance 0 succeeds and instance 1 is
    // absent.
    return mpDeviceFeatures->QueryNumValues(VLK4_Feature_AudioOutExpansionWidget) > instance
               ? EKV_STATUS_SUCCESS
               : EKV_STATUS_ABSENT;
}

EKVStatus VLK4AudioOutWidget::SetMainWidget(VLK4AudioOutMainWidget* part)
{
    mpMain = part;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioOutWidget::SetExpansionWidget(VLK4AudioOutExpansionWidget* part)
{
    mpExpansion = part;
    return EKV_STATUS_SUCCESS;
}

VLK4AudioOutExpansionWidget* VLK4AudioOutWidget::GetExpansionWidget() const
{
    return mpExpansion;
}

VLK4AudioOutMainWidget* VLK4AudioOutWidget::GetMainWidget() const
{
    return mpMain;
}

EKVStatus VLK4AudioOutWidget::ExpansionGroup(VLK4_AudioOutGroup group,
                                             VLK4_AudioOutExpansionGroup& expansion) const
{
    // Groups 0 to 3 are refused although they are valid facade numbers, because the main part has
    // no group controls to forward to. The range is checked before the part, so a bad group gives
    // -11 whether or not a part is set.
    if (group < cFirstExpansionGroup || group > VLK4_AudioOutGroup_Module2)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (mpExpansion == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Facade group 6 becomes expansion group 2.
    expansion = static_cast<VLK4_AudioOutExpansionGroup>(group - cFirstExpansionGroup);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioOutWidget::SetGroupSource(VLK4_AudioOutGroup group, VLK4AudioProcessor processor,
                                             bool swap)
{
    // A placeholder only: ExpansionGroup sets it when it succeeds, and its success also means that
    // mpExpansion is not null.
    VLK4_AudioOutExpansionGroup expansion = VLK4_AudioOutExpansionGroup_AES;
    const EKVStatus status = ExpansionGroup(group, expansion);
    if (status < 1)
    {
        return status;
    }
    return mpExpansion->SetGroupSource(expansion, processor, swap);
}

EKVStatus VLK4AudioOutWidget::GetGroupSource(VLK4_AudioOutGroup group, VLK4AudioProcessor& processor,
                                             bool& swap)
{
    VLK4_AudioOutExpansionGroup expansion = VLK4_AudioOutExpansionGroup_AES;
    const EKVStatus status = ExpansionGroup(group, expansion);
    if (status < 1)
    {
        return status;
    }
    return mpExpansion->GetGroupSource(expansion, processor, swap);
}

EKVStatus VLK4AudioOutWidget::SetGroupPacketGeneration(VLK4_AudioOutGroup, bool)
{
    return EKV_STATUS_BAD_PARAMETER;
}

EKVStatus VLK4AudioOutWidget::GetGroupPacketGeneration(VLK4_AudioOutGroup, bool&)
{
    // The output argument is left as the caller had it.
    return EKV_STATUS_BAD_PARAMETER;
}

EKVStatus VLK4AudioOutWidget::GetFPGASelectorAndOffset(VLK4_AudioOutGroup group,
                                                       VLK4_AudioOutSubWidgetSelector& selector,
                                                       unsigned& offset)
{
    // Works from the number alone, so it answers even with no parts set: group 5 gives expansion
    // offset 1, group 2 gives main offset 2.
    if (group >= cFirstExpansionGroup)
    {
        selector = VLK4_AudioOutSubWidget_Expansion;
        offset = static_cast<unsigned>(group - cFirstExpansionGroup);
    }
    else
    {
        selector = VLK4_AudioOutSubWidget_Main;
        offset = static_cast<unsigned>(group);
    }
    return EKV_STATUS_SUCCESS;
}
