/*
 * Describes a register window whose contents are unknown by generating one numbered entry per
 * word. Position and length come from the device's features at each call, and a missing block
 * yields success with no entries.
 */
#include "vlk4/widgets/VLK4DownConvertWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"

#include <cstdint>
#include <cstdio>

namespace
{
constexpr const char* cBlockName = "Down Convert Widget";
constexpr uint64_t cDefaultWindowWords = 64;
} // namespace

VLK4DownConvertWidget::VLK4DownConvertWidget()
    : VLK4FeatureWidget(VLK4_Feature_DownConvertWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4DownConvertWidget::BuildRegisterIndex()
{
    if (mpDeviceFeatures == nullptr || !mpDeviceFeatures->QueryExist(VLK4_Feature_DownConvertWidget))
    {
        return EKV_STATUS_SUCCESS;
    }
    // The block's feature value is relative to the video register base, so the two are added to
    // get a word index.
    const uint32_t base = static_cast<uint32_t>(
        mpDeviceFeatures->QueryInteger(VLK4_Feature_VideoRegisterBase, 0) +
        mpDeviceFeatures->QueryInteger(VLK4_Feature_DownConvertWidget, static_cast<uint32_t>(mIndex)));
    const uint32_t length =
        mpDeviceFeatures->QueryExist(VLK4_Feature_DownConvertWidgetSize)
            ? static_cast<uint32_t>(mpDeviceFeatures->QueryInteger(VLK4_Feature_DownConvertWidgetSize, 0))
            : static_cast<uint32_t>(cDefaultWindowWords);
    // An empty window, or one that would wrap past the top of the register space, has nothing to show.
    if (static_cast<uint32_t>(base + length) <= base)
    {
        return EKV_STATUS_SUCCESS;
    }
    for (uint32_t i = 0; i < length; i++)
    {
        char name[80];
        char description[64];
        // The precision caps the block name so that the number still fits the buffer.
        snprintf(name, sizeof(name), "%.48s: Reg%d", cBlockName, static_cast<int>(i));
        // Word indices become byte offsets here: base 256 and entry 3 give 1036.
        snprintf(description, sizeof(description), "Register offset %d  size 1",
                 static_cast<int>((base + i) * 4));
        AddRegister(name, description, i, 1, false, false, true, false);
    }
    return EKV_STATUS_SUCCESS;
}
