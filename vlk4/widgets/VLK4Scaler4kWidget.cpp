#include "vlk4/widgets/VLK4Scaler4kWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"

namespace
{
// Core order of the processor offsets.
constexpr unsigned cLH = 0;
constexpr unsigned cRH = 1;
constexpr unsigned cTH = 2;
constexpr unsigned cBH = 3;
} // namespace

VLK4Scaler4kWidget::VLK4Scaler4kWidget()
    : VLK4FeatureWidget(VLK4_Feature_Scaler4kWidget, Placement::Video, VLK4_Feature_Scaler4kVirtual)
{
}

EKVStatus VLK4Scaler4kWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase) ||
        mpDeviceFeatures->QueryNumValues(VLK4_Feature_Scaler4kWidget_Processor_Offset) < cCoreCount ||
        mpDeviceFeatures->QueryNumValues(VLK4_Feature_Scaler4kWidget_Coefficient_SubpixelBits) < cCoreCount ||
        mpDeviceFeatures->QueryNumValues(VLK4_Feature_Scaler4kWidget_Coefficient_Taps) < cCoreCount)
    {
        return EKV_STATUS_ABSENT;
    }
    for (unsigned core = 0; core < cCoreCount; core++)
    {
        const unsigned offset = static_cast<unsigned>(
            mpDeviceFeatures->QueryInteger(VLK4_Feature_Scaler4kWidget_Processor_Offset, core));
        const unsigned bits = static_cast<unsigned>(
            mpDeviceFeatures->QueryInteger(VLK4_Feature_Scaler4kWidget_Coefficient_SubpixelBits, core));
        const unsigned taps = static_cast<unsigned>(
            mpDeviceFeatures->QueryInteger(VLK4_Feature_Scaler4kWidget_Coefficient_Taps, core));
        status = mCores[core].Initialize(control, static_cast<unsigned>(mRegisterOffset) + offset,
                                         bits < 32 ? 1u << bits : 0u, taps);
        if (status < 1)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

VLK4Scaler1DCT* VLK4Scaler4kWidget::GetLHScaler()
{
    return &mCores[cLH];
}

VLK4Scaler1DCT* VLK4Scaler4kWidget::GetRHScaler()
{
    return &mCores[cRH];
}

VLK4Scaler1DCT* VLK4Scaler4kWidget::GetTHScaler()
{
    return &mCores[cTH];
}

VLK4Scaler1DCT* VLK4Scaler4kWidget::GetBHScaler()
{
    return &mCores[cBH];
}
