/*
 * Finds where a block's registers start by adding the feature value of its instance to the base
 * that its placement names. Initialize runs the general widget start first, because the lookups
 * need the device's features, then settles the hardware base and last the virtual one. Blocks
 * differ only in the constructor's arguments and in whether they called NeedVirtualRegisters
 * beforehand.
 */
#include "vlk4/widgets/VLK4FeatureWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"

VLK4FeatureWidget::VLK4FeatureWidget(_VLK4Feature blockFeature, Placement placement,
                                     _VLK4Feature virtualFeature)
    : mBlockFeature(blockFeature), mPlacement(placement), mVirtualFeature(virtualFeature),
      mVirtualRegisterOffset(0)
{
}

EKVStatus VLK4FeatureWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    EKVStatus status = VLK4Widget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    unsigned long base = 0;
    switch (mPlacement)
    {
    case Placement::Video:
        status = FindRegisterBase(mBlockFeature, base);
        break;
    case Placement::Virtual:
        status = FindVirtualRegisterBase(mBlockFeature, base);
        break;
    case Placement::CS3:
        // Instances count from 0: with two values in the feature, instances 0 and 1 are placed and
        // 2 is absent.
        if (!mpDeviceFeatures->QueryExist(VLK4_Feature_CS3RegisterBase) ||
            instance >= mpDeviceFeatures->QueryNumValues(mBlockFeature))
        {
            return EKV_STATUS_ABSENT;
        }
        base = static_cast<unsigned long>(
            mpDeviceFeatures->QueryInteger(VLK4_Feature_CS3RegisterBase, 0) +
            mpDeviceFeatures->QueryInteger(mBlockFeature, static_cast<uint32_t>(instance)));
        break;
    case Placement::Absolute:
        if (instance >= mpDeviceFeatures->QueryNumValues(mBlockFeature))
        {
            return EKV_STATUS_ABSENT;
        }
        base = static_cast<unsigned long>(
            mpDeviceFeatures->QueryInteger(mBlockFeature, static_cast<uint32_t>(instance)));
        break;
    case Placement::BootFPGA:
        // The boot FPGA's own feature serves both as the test that it exists and as the base its
        // blocks count from.
        if (!mpDeviceFeatures->QueryExist(VLK4_Feature_BootFPGAWidget) ||
            instance >= mpDeviceFeatures->QueryNumValues(mBlockFeature))
        {
            return EKV_STATUS_ABSENT;
        }
        base = static_cast<unsigned long>(
            mpDeviceFeatures->QueryInteger(VLK4_Feature_BootFPGAWidget, 0) +
            mpDeviceFeatures->QueryInteger(mBlockFeature, static_cast<uint32_t>(instance)));
        break;
    }
    // Only the two Find calls can fail here; the other placements return on their own or keep the
    // success of the general start.
    if (status < 1)
    {
        return status;
    }
    if (mVirtualRequired)
    {
        if (mVirtualFeature == cNoFeature || instance >= mpDeviceFeatures->QueryNumValues(mVirtualFeature))
        {
            return EKV_STATUS_MISSING;
        }
        // The block's value counts from the base: without it the words would land on hardware registers
        // as surely as without the value.
        if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase))
        {
            return EKV_STATUS_ABSENT;
        }
    }
    // The offset is stored after the checks, so a refused block does not get a new register base.
    mRegisterOffset = base;
    if (mVirtualFeature != cNoFeature)
    {
        unsigned long virtualBase = 0;
        // A failed lookup is ignored on purpose here: blocks that cannot do without the virtual
        // registers were already refused above.
        if (FindVirtualRegisterBase(mVirtualFeature, virtualBase) > 0)
        {
            mVirtualRegisterOffset = virtualBase;
        }
    }
    return EKV_STATUS_SUCCESS;
}

void VLK4FeatureWidget::NeedVirtualRegisters()
{
    mVirtualRequired = true;
}

unsigned long VLK4FeatureWidget::GetVirtualRegisterOffset() const
{
    return mVirtualRegisterOffset;
}
