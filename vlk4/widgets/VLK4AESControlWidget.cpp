/*
 * Drives the AES audio control word and reads the input lock bits from the status word beside it.
 * Initialize has to succeed first, because it stores the register base that the reads and writes
 * here are given. Control setters end in WriteField and getters in ReadField, where a null
 * register cache is turned into a failure. Loopback and tone take a longer path through
 * WriteAndReset, which follows the new bit with a pulse of the output reset.
 */
#include "vlk4/widgets/VLK4AESControlWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// "AudioControl" (word 0) and its fields, and "AudioStatus" (word 1).
constexpr unsigned cControl = 0;
constexpr unsigned cStatus = 1;
constexpr unsigned cMonitorShift = 0;
// Three bits hold 0 to 7, one less than the enumerators 1 to 8.
constexpr unsigned cMonitorWidth = 3;
constexpr unsigned cRateConvertDisableShift = 3;
constexpr unsigned cOutputResetShift = 7;
constexpr unsigned cToneShift = 16;
constexpr unsigned cLoopbackShift = 17;
// One bit for each of the eight input pairs; GetAESInputStatus drops the higher bits of the word.
constexpr unsigned cInputLockBits = 0xFF;

} // namespace

VLK4AESControlWidget::VLK4AESControlWidget()
    : VLK4FeatureWidget(VLK4_Feature_AESControlWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mRegisterBase(0)
{
}

VLK4AESControlWidget::~VLK4AESControlWidget() = default;

EKVStatus VLK4AESControlWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // Asked only after the base class has succeeded. A refusal here leaves mRegisterBase as it
    // was.
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase))
    {
        return EKV_STATUS_ABSENT;
    }
    mRegisterBase = static_cast<uint32_t>(mRegisterOffset);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AESControlWidget::InitializeHardware()
{
    return ResetOutput();
}

EKVStatus VLK4AESControlWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AESControlRegisterIndex);
}

// With no register cache this fails and leaves value untouched.
EKVStatus VLK4AESControlWidget::ReadField(unsigned shift, unsigned width, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return VLK4RegisterField{cControl, shift, width}.Read(mpRegisterCache, mRegisterBase, value);
}

EKVStatus VLK4AESControlWidget::WriteField(unsigned shift, unsigned width, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return VLK4RegisterField{cControl, shift, width}.Write(mpRegisterCache, mRegisterBase, value);
}

EKVStatus VLK4AESControlWidget::ReadFlag(unsigned shift, bool& value)
{
    unsigned bit = 0;
    const EKVStatus status = ReadField(shift, 1, bit);
    // The caller's variable changes only on a good read, so it keeps its old content on failure.
    if (status > 0)
    {
        value = bit != 0;
    }
    return status;
}

// A failed write returns without a pulse. A failure of the pulse is returned too, although the bit
// itself has been written by then.
EKVStatus VLK4AESControlWidget::WriteAndReset(unsigned shift, bool value)
{
    const EKVStatus status = WriteField(shift, 1, value ? 1 : 0);
    if (status < 1)
    {
        return status;
    }
    return ResetOutput();
}

EKVStatus VLK4AESControlWidget::ResetOutput()
{
    // Success means that both writes went through, since the release is tried only after the reset
    // bit was set.
    const EKVStatus status = SetAudioOuputReset(true);
    if (status < 1)
    {
        return status;
    }
    return SetAudioOuputReset(false);
}

EKVStatus VLK4AESControlWidget::SetAudioOuputReset(bool reset)
{
    return WriteField(cOutputResetShift, 1, reset ? 1 : 0);
}

EKVStatus VLK4AESControlWidget::GetAudioOuputReset(bool& reset)
{
    return ReadFlag(cOutputResetShift, reset);
}

EKVStatus VLK4AESControlWidget::SetRateConvertDisable(bool disable)
{
    // The argument has the sense of the bit, so true turns conversion off. Unlike loopback and
    // tone, this change is not followed by a reset pulse.
    return WriteField(cRateConvertDisableShift, 1, disable ? 1 : 0);
}

EKVStatus VLK4AESControlWidget::GetRateConvertDisable(bool& disable)
{
    return ReadFlag(cRateConvertDisableShift, disable);
}

EKVStatus VLK4AESControlWidget::SetAESLoopbackEnable(bool enable)
{
    return WriteAndReset(cLoopbackShift, enable);
}

EKVStatus VLK4AESControlWidget::GetAESLoopbackEnable(bool& enable)
{
    return ReadFlag(cLoopbackShift, enable);
}

EKVStatus VLK4AESControlWidget::SetAESToneEnable(bool enable)
{
    return WriteAndReset(cToneShift, enable);
}

EKVStatus VLK4AESControlWidget::GetAESToneEnable(bool& enable)
{
    return ReadFlag(cToneShift, enable);
}

EKVStatus VLK4AESControlWidget::GetAESInputStatus(unsigned& status)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned word = 0;
    const EKVStatus result = VLK4WholeRegister(cStatus).Read(mpRegisterCache, mRegisterBase, word);
    if (result > 0)
    {
        status = word & cInputLockBits;
    }
    return result;
}

EKVStatus VLK4AESControlWidget::SetAESMonitorChannel(VLK4AESMonitorChannel channel)
{
    // Checked before the subtraction below: the enumeration is unsigned, so 0 would wrap round,
    // and 9 would give 8, which does not fit the three-bit field.
    if (channel < VLK4_AESMonitorChannel_1_2 || channel > VLK4_AESMonitorChannel_15_16)
    {
        return EKV_STATUS_FAILED;
    }
    // Pair 1-2 is written as 0 and pair 15-16 as 7.
    return WriteField(cMonitorShift, cMonitorWidth, channel - 1);
}

EKVStatus VLK4AESControlWidget::GetAESMonitorChannel(VLK4AESMonitorChannel& channel)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cMonitorShift, cMonitorWidth, code);
    if (status > 0)
    {
        // The reverse of the setter: code 4 becomes 5, pair 9-10. The codes 0 to 7 all land on an
        // enumerator.
        channel = static_cast<VLK4AESMonitorChannel>(code + 1);
    }
    return status;
}
