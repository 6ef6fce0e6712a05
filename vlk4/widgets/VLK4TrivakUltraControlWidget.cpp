#include "vlk4/widgets/VLK4TrivakUltraControlWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"

namespace
{
constexpr unsigned cAllBits = 0xFFFFFFFF;
constexpr unsigned cFirmwareRevision = 2;

// Virtual registers.
constexpr unsigned cHardwareInitialized = 0;
constexpr unsigned cAEFirmwareDate = 1;
constexpr unsigned cAEFirmwareTime = 2;
constexpr unsigned cVEFirmwareDate = 3;
constexpr unsigned cVEFirmwareTime = 4;
} // namespace

VLK4TrivakUltraControlWidget::VLK4TrivakUltraControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_TrivakUltraControlWidget, Placement::Video,
                        VLK4_Feature_TrivakUltraControlVirtual)
{
}

EKVStatus VLK4TrivakUltraControlWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4Widget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    unsigned long base = 0;
    const EKVStatus hardware = FindRegisterBase(VLK4_Feature_TrivakUltraControlWidget, base);
    if (hardware > 0)
    {
        mRegisterOffset = base;
    }
    const EKVStatus virtualPlace = FindVirtualRegisterBase(VLK4_Feature_TrivakUltraControlVirtual, base);
    if (virtualPlace > 0)
    {
        mVirtualRegisterOffset = base;
    }
    if (hardware < 1 && virtualPlace < 1)
    {
        return EKV_STATUS_ABSENT;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TrivakUltraControlWidget::GetFirmwareVersion(unsigned& version)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + cFirmwareRevision, &value, cAllBits, 0);
    version = status > 0 ? value : 0;
    return status;
}

EKVStatus VLK4TrivakUltraControlWidget::ReadVirtual(unsigned offset, unsigned& value)
{
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mVirtualRegisterOffset) + offset, &read, cAllBits, 0);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4TrivakUltraControlWidget::WriteVirtual(unsigned offset, unsigned value)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mVirtualRegisterOffset) + offset, value,
                                          cAllBits, 0);
}

EKVStatus VLK4TrivakUltraControlWidget::SetHardwareInitialized(bool initialized)
{
    return mpRegisterCache->RegisterWrite(
        static_cast<unsigned>(mVirtualRegisterOffset) + cHardwareInitialized, initialized ? 1u : 0u, 0x1, 0);
}

EKVStatus VLK4TrivakUltraControlWidget::GetHardwareInitialized(bool& initialized)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mVirtualRegisterOffset) + cHardwareInitialized, &value, 0x1, 0);
    if (status > 0)
    {
        initialized = value == 1;
    }
    return status;
}

EKVStatus VLK4TrivakUltraControlWidget::ReadFeatureRegister(_VLK4Feature feature, unsigned& value)
{
    const unsigned reg = static_cast<unsigned>(mpDeviceFeatures->QueryInteger(feature, 0));
    if (reg == 0)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned read = 0;
    if (mpRegisterCache->RegisterRead(reg, &read, cAllBits, 0) < 1)
    {
        return EKV_STATUS_FAILED;
    }
    value = read;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TrivakUltraControlWidget::GetAEFirmwareVersion(unsigned& version)
{
    return ReadFeatureRegister(VLK4_Feature_AEFirmwareVersionOffset, version);
}

EKVStatus VLK4TrivakUltraControlWidget::GetVEFirmwareVersion(unsigned& version)
{
    return ReadFeatureRegister(VLK4_Feature_VEFirmwareVersionOffset, version);
}

EKVStatus VLK4TrivakUltraControlWidget::SetAEFirmwareDate(unsigned date)
{
    return WriteVirtual(cAEFirmwareDate, date);
}

EKVStatus VLK4TrivakUltraControlWidget::GetAEFirmwareDate(unsigned& date)
{
    return ReadVirtual(cAEFirmwareDate, date);
}

EKVStatus VLK4TrivakUltraControlWidget::SetAEFirmwareTime(unsigned time)
{
    return WriteVirtual(cAEFirmwareTime, time);
}

EKVStatus VLK4TrivakUltraControlWidget::GetAEFirmwareTime(unsigned& time)
{
    return ReadVirtual(cAEFirmwareTime, time);
}

EKVStatus VLK4TrivakUltraControlWidget::SetVEFirmwareDate(unsigned date)
{
    return WriteVirtual(cVEFirmwareDate, date);
}

EKVStatus VLK4TrivakUltraControlWidget::GetVEFirmwareDate(unsigned& date)
{
    return ReadVirtual(cVEFirmwareDate, date);
}

EKVStatus VLK4TrivakUltraControlWidget::SetVEFirmwareTime(unsigned time)
{
    return WriteVirtual(cVEFirmwareTime, time);
}

EKVStatus VLK4TrivakUltraControlWidget::GetVEFirmwareTime(unsigned& time)
{
    return ReadVirtual(cVEFirmwareTime, time);
}
