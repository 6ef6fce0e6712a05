/*
 * Reads and writes two fields of one register word, the sample map and the quad flag. A setter
 * turns its argument into the field's code and a getter turns the code back, both through the
 * register cache that Initialize provides; without the cache they return
 * EKV_STATUS_NOT_INITIALISED. The object keeps no copy of either value, so the register is the
 * only state.
 */
#include "vlk4/widgets/VLK4HDMI4kOutExpWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{
// Both fields share word 0, the map in bits 0 and 1 and the quad flag in bit 2: a 12-bit 4:2:2
// quad setup gives 3 + 4 = 7.
constexpr VLK4RegisterField cVideoMap = {0, 0, 2};
constexpr VLK4RegisterField cVideoMode = {0, 2, 1};
} // namespace

VLK4HDMI4kOutExpWidget::VLK4HDMI4kOutExpWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMI4kOutExpWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4HDMI4kOutExpWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase))
    {
        return EKV_STATUS_ABSENT;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMI4kOutExpWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HDMI4kOutExpRegisterIndex);
}

EKVStatus VLK4HDMI4kOutExpWidget::SetVideoMap(VLK4HDMI4kVideoMap map)
{
    // The codes have a gap at 2. A value outside the list is refused here, before the cache is
    // looked at, so nothing is written for it.
    unsigned code = 0;
    switch (map)
    {
    case VLK4_HDMI4kVideoMap_422_10Bit:
        code = 0;
        break;
    case VLK4_HDMI4kVideoMap_444_10Bit:
        code = 1;
        break;
    case VLK4_HDMI4kVideoMap_422_12Bit:
        code = 3;
        break;
    default:
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    return cVideoMap.Write(mpRegisterCache, mRegisterOffset, code);
}

EKVStatus VLK4HDMI4kOutExpWidget::GetVideoMap(VLK4HDMI4kVideoMap& map)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    unsigned code = 0;
    const EKVStatus status = cVideoMap.Read(mpRegisterCache, mRegisterOffset, code);
    if (status <= 0)
    {
        return status;
    }
    switch (code)
    {
    case 0:
        map = VLK4_HDMI4kVideoMap_422_10Bit;
        return EKV_STATUS_SUCCESS;
    case 1:
        map = VLK4_HDMI4kVideoMap_444_10Bit;
        return EKV_STATUS_SUCCESS;
    case 3:
        map = VLK4_HDMI4kVideoMap_422_12Bit;
        return EKV_STATUS_SUCCESS;
    // Of the four values of the field only 2 arrives here, and map then keeps what the caller had
    // in it.
    default:
        return EKV_STATUS_FAILED;
    }
}

EKVStatus VLK4HDMI4kOutExpWidget::SetQuadMode(bool quad)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    return cVideoMode.Write(mpRegisterCache, mRegisterOffset, quad ? 1 : 0);
}

EKVStatus VLK4HDMI4kOutExpWidget::GetQuadMode(bool& quad)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    unsigned value = 0;
    const EKVStatus status = cVideoMode.Read(mpRegisterCache, mRegisterOffset, value);
    // quad changes only after a good read.
    if (status > 0)
    {
        quad = value != 0;
    }
    return status > 0 ? EKV_STATUS_SUCCESS : status;
}
