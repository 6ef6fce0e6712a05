/*
 * Drives a small timecode block whose registers are words 0 to 5 above one base address.
 * Initialize has to succeed first, because it works out that base from the device features. The
 * accessors then funnel through ReadWord and WriteWord, which turn a word, shift and width into a
 * register field and hand it to the register cache. The frame-rate code and the loopback switch
 * share the control word, so they are addressed as separate fields of it.
 */
#include "vlk4/widgets/VLK4LTCControlWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// The timecode out (0, 1) and in (2, 3), "TimeCodeControl" (4) and "TimeCodeStatus" (5).
constexpr unsigned cOutLow = 0;
constexpr unsigned cOutHigh = 1;
constexpr unsigned cInLow = 2;
constexpr unsigned cInHigh = 3;
constexpr unsigned cControl = 4;
constexpr unsigned cStatus = 5;
// Loopback is bit 4, directly above the four-bit rate code in bits 0-3 of the same word.
constexpr unsigned cLoopbackShift = 4;

} // namespace

VLK4LTCControlWidget::VLK4LTCControlWidget() : mRegisterBase(0) {}

VLK4LTCControlWidget::~VLK4LTCControlWidget() = default;

EKVStatus VLK4LTCControlWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4Widget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // The virtual base only has to exist; its value is not used here. The count test is against a
    // zero-based instance, so a feature with one value accepts instance 0 and refuses instance 1.
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VideoRegisterBase) ||
        !mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase) ||
        mpDeviceFeatures->QueryNumValues(VLK4_Feature_LTCControlWidget) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    // With a video base of 0x1000 and a block offset of 0x200 the base is 0x1200, which puts the
    // control word at 0x1204.
    mRegisterBase = static_cast<uint32_t>(mpDeviceFeatures->QueryInteger(VLK4_Feature_VideoRegisterBase, 0) +
                                          mpDeviceFeatures->QueryInteger(VLK4_Feature_LTCControlWidget, instance));
    // The inherited offset is kept equal to the base the accessors use, so both name the same
    // place.
    mRegisterOffset = mRegisterBase;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LTCControlWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4LTCControlRegisterIndex);
}

// Needs no range check of its own, since its callers pass constants; without a register cache it
// fails and leaves the value untouched.
EKVStatus VLK4LTCControlWidget::ReadWord(unsigned word, unsigned shift, unsigned width, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return VLK4RegisterField{word, shift, width}.Read(mpRegisterCache, mRegisterBase, value);
}

EKVStatus VLK4LTCControlWidget::WriteWord(unsigned word, unsigned shift, unsigned width, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return VLK4RegisterField{word, shift, width}.Write(mpRegisterCache, mRegisterBase, value);
}

EKVStatus VLK4LTCControlWidget::SetTimeCodeOutputLow(unsigned value)
{
    return WriteWord(cOutLow, 0, 32, value);
}

EKVStatus VLK4LTCControlWidget::GetTimeCodeOutputLow(unsigned& value)
{
    return ReadWord(cOutLow, 0, 32, value);
}

EKVStatus VLK4LTCControlWidget::SetTimeCodeOutputHigh(unsigned value)
{
    return WriteWord(cOutHigh, 0, 32, value);
}

EKVStatus VLK4LTCControlWidget::GetTimeCodeOutputHigh(unsigned& value)
{
    return ReadWord(cOutHigh, 0, 32, value);
}

EKVStatus VLK4LTCControlWidget::GetTimeCodeInputLow(unsigned& value)
{
    return ReadWord(cInLow, 0, 32, value);
}

EKVStatus VLK4LTCControlWidget::GetTimeCodeInputHigh(unsigned& value)
{
    return ReadWord(cInHigh, 0, 32, value);
}

EKVStatus VLK4LTCControlWidget::SetFrameRate(VLK4VideoRate rate)
{
    // Only the shared codes 1 to 8.
    const unsigned code = VLK4HardwareRateCode::ToCode(rate);
    // Code 0 means the rate has no code, so it is turned away before the register is touched.
    if (code == 0)
    {
        return EKV_STATUS_FAILED;
    }
    return WriteWord(cControl, 0, 4, code);
}

EKVStatus VLK4LTCControlWidget::GetFrameRate(VLK4VideoRate& rate)
{
    unsigned code = 0;
    const EKVStatus status = ReadWord(cControl, 0, 4, code);
    if (status < 1)
    {
        return status;
    }
    // Decoded into a local first, so the caller's rate changes only once the code is known to be
    // valid.
    const VLK4VideoRate decoded = VLK4HardwareRateCode::ToRate(code);
    if (decoded == VLK4_VideoRate_Unknown)
    {
        return EKV_STATUS_FAILED;
    }
    rate = decoded;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LTCControlWidget::SetLTCLoopbackEnable(bool enable)
{
    return WriteWord(cControl, cLoopbackShift, 1, enable ? 1 : 0);
}

EKVStatus VLK4LTCControlWidget::GetLTCLoopbackEnable(bool& enable)
{
    unsigned value = 0;
    const EKVStatus status = ReadWord(cControl, cLoopbackShift, 1, value);
    // Statuses above zero count as success; otherwise the caller's flag keeps its old value.
    if (status > 0)
    {
        enable = value != 0;
    }
    return status;
}

EKVStatus VLK4LTCControlWidget::GetLTCInputDetect(bool& detected)
{
    unsigned value = 0;
    const EKVStatus status = ReadWord(cStatus, 0, 1, value);
    if (status > 0)
    {
        detected = value != 0;
    }
    return status;
}
