#include "vlk4/widgets/VLK4PemtoControlWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"

namespace
{
constexpr float cShutdownThreshold = 85.0f;
constexpr float cAlarmUpperThreshold = 83.0f;
constexpr float cAlarmLowerThreshold = 81.0f;
constexpr unsigned cAllBits = 0xFFFFFFFF;
constexpr unsigned cLANCStartFlag = 0x001;
constexpr unsigned cLANCStopFlag = 0x100;
constexpr unsigned cLANCBothLines = 3;
} // namespace

VLK4PemtoControlWidget::VLK4PemtoControlWidget()
    : VLK4ZefraControlWidget(VLK4_Feature_PemtoControlWidget), mPersistRegister(0)
{
}

EKVStatus VLK4PemtoControlWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4ZefraControlWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    mPersistRegister = static_cast<unsigned>(
        mpDeviceFeatures->QueryInteger(VLK4_Feature_PersistRegisterBase, 0) +
        mpDeviceFeatures->QueryInteger(VLK4_Feature_PemtoControlPersist, static_cast<uint32_t>(instance)));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoControlWidget::GetDieTemp(float& degrees)
{
    return ReadDieTemp(degrees);
}

EKVStatus VLK4PemtoControlWidget::GetVccInt(float& volts)
{
    volts = 0.0f;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoControlWidget::GetVccAux(float& volts)
{
    volts = 0.0f;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoControlWidget::GetVccExt(float& volts)
{
    volts = 0.0f;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoControlWidget::GetAlarmTemp(bool& alarm)
{
    return ReadFlag(cTempAlarm, alarm);
}

EKVStatus VLK4PemtoControlWidget::GetAlarmVccInt(bool& alarm)
{
    alarm = false;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoControlWidget::GetAlarmVccAux(bool& alarm)
{
    alarm = false;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoControlWidget::GetAlarmVccExt(bool& alarm)
{
    alarm = false;
    return EKV_STATUS_SUCCESS;
}

float VLK4PemtoControlWidget::DecodeDieTemp(unsigned raw)
{
    return static_cast<float>(raw);
}

float VLK4PemtoControlWidget::DecodeVoltage(unsigned raw)
{
    return SystemMonitorVoltage(raw);
}

EKVStatus VLK4PemtoControlWidget::GetC0DDRPhyStatus(bool& ready)
{
    return ReadFlag(cC0DDRPhy, ready);
}

EKVStatus VLK4PemtoControlWidget::GetC1DDRPhyStatus(bool& ready)
{
    return ReadFlag(cC1DDRPhy, ready);
}

EKVStatus VLK4PemtoControlWidget::GetZefraOvertempShutdownThreshold(float& degrees)
{
    degrees = cShutdownThreshold;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoControlWidget::GetZefraOvertempAlarmUpperThreshold(float& degrees)
{
    degrees = cAlarmUpperThreshold;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoControlWidget::GetZefraOvertempAlarmLowerThreshold(float& degrees)
{
    degrees = cAlarmLowerThreshold;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PemtoControlWidget::SetFrameApertureBaseAddress(unsigned address)
{
    return WriteField(cFrameApertureBase, address);
}

EKVStatus VLK4PemtoControlWidget::GetFrameApertureBaseAddress(unsigned& address)
{
    return ReadField(cFrameApertureBase, address);
}

EKVStatus VLK4PemtoControlWidget::SetLANCRecordingState(bool on)
{
    return WriteField(cLANCRecording, on ? cLANCBothLines : 0);
}

EKVStatus VLK4PemtoControlWidget::GetLANCRecordingState(bool& on)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cLANCRecording, value);
    on = status == EKV_STATUS_SUCCESS && value != 0;
    return status;
}

EKVStatus VLK4PemtoControlWidget::ResetLANCStartStopState()
{
    return WriteField(cLANCStartStop, cLANCStartFlag | cLANCStopFlag);
}

EKVStatus VLK4PemtoControlWidget::GetLANCStartStopState(bool& set)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cLANCStartStop, value);
    set = status == EKV_STATUS_SUCCESS && (value & (cLANCStartFlag | cLANCStopFlag)) != 0;
    return status;
}

EKVStatus VLK4PemtoControlWidget::SetLANCRecordingStateDiag(bool first, bool second)
{
    return WriteField(cLANCRecording, (second ? 2u : 0u) | (first ? 1u : 0u));
}

EKVStatus VLK4PemtoControlWidget::GetLANCRecordingStateDiag(bool& first, bool& second)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cLANCRecording, value);
    const bool read = status == EKV_STATUS_SUCCESS;
    first = read && (value & 1u) != 0;
    second = read && (value & 2u) != 0;
    return status;
}

EKVStatus VLK4PemtoControlWidget::GetLANCStartStopStateDiag(bool& start, bool& stop)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cLANCStartStop, value);
    const bool read = status == EKV_STATUS_SUCCESS;
    start = read && (value & cLANCStartFlag) != 0;
    stop = read && (value & cLANCStopFlag) != 0;
    return status;
}

EKVStatus VLK4PemtoControlWidget::SetLANCLastStartState(bool started)
{
    return mpRegisterCache->RegisterWrite(mPersistRegister, started ? 1u : 0u, cAllBits, 0);
}

EKVStatus VLK4PemtoControlWidget::GetLANCLastStartState(bool& started)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(mPersistRegister, &value, cAllBits, 0);
    if (status > 0)
    {
        started = value != 0;
    }
    return status;
}
