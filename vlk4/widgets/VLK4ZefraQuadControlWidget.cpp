/*
 * Answers the Zefra Quad's control queries from three sources: register fields, fixed replies and
 * constants. The die temperature, its alarm, the memory PHY flags and the frame aperture use the
 * register cache through the base helpers. Supply voltages, supply alarms and thresholds are
 * answered with success and no device access, so their success says nothing about the hardware's
 * state.
 */
#include "vlk4/widgets/VLK4ZefraQuadControlWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{
// The thresholds descend in two-degree steps, with shutdown above both alarm levels. They are only
// reported to callers; the temperature alarm itself is read from a register bit and is not
// computed from them.
constexpr float cShutdownThreshold = 85.0f;
constexpr float cAlarmUpperThreshold = 83.0f;
constexpr float cAlarmLowerThreshold = 81.0f;
} // namespace

VLK4ZefraQuadControlWidget::VLK4ZefraQuadControlWidget()
    : VLK4ZefraControlWidget(VLK4_Feature_ZefraQuadControlWidget)
{
}

// Only the feature that places the registers differs; the derived board inherits the same fields,
// decoding and thresholds.
VLK4ZefraQuadControlWidget::VLK4ZefraQuadControlWidget(_VLK4Feature controlFeature)
    : VLK4ZefraControlWidget(controlFeature)
{
}

EKVStatus VLK4ZefraQuadControlWidget::GetDieTemp(float& degrees)
{
    return ReadDieTemp(degrees);
}

EKVStatus VLK4ZefraQuadControlWidget::GetVccInt(float& volts)
{
    volts = 0.0f;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraQuadControlWidget::GetVccAux(float& volts)
{
    volts = 0.0f;
    return EKV_STATUS_SUCCESS;
}

// A caller cannot tell this 0.0 from a measured zero by the status, which is success.
EKVStatus VLK4ZefraQuadControlWidget::GetVccExt(float& volts)
{
    volts = 0.0f;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraQuadControlWidget::GetAlarmTemp(bool& alarm)
{
    return ReadFlag(cTempAlarm, alarm);
}

EKVStatus VLK4ZefraQuadControlWidget::GetAlarmVccInt(bool& alarm)
{
    alarm = false;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraQuadControlWidget::GetAlarmVccAux(bool& alarm)
{
    alarm = false;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraQuadControlWidget::GetAlarmVccExt(bool& alarm)
{
    alarm = false;
    return EKV_STATUS_SUCCESS;
}

// A raw 45 is 45.0 degrees, with no shift or offset. ReadDieTemp calls this for GetDieTemp.
float VLK4ZefraQuadControlWidget::DecodeDieTemp(unsigned raw)
{
    return static_cast<float>(raw);
}

// Converts a raw value the caller already holds; this board's own voltage getters do not use it.
float VLK4ZefraQuadControlWidget::DecodeVoltage(unsigned raw)
{
    return SystemMonitorVoltage(raw);
}

// The two PHY flags are bits 0 and 1 of word 6, so a register value of 2 means C0 is not ready and
// C1 is.
EKVStatus VLK4ZefraQuadControlWidget::GetC0DDRPhyStatus(bool& ready)
{
    return ReadFlag(cC0DDRPhy, ready);
}

EKVStatus VLK4ZefraQuadControlWidget::GetC1DDRPhyStatus(bool& ready)
{
    return ReadFlag(cC1DDRPhy, ready);
}

EKVStatus VLK4ZefraQuadControlWidget::GetZefraOvertempShutdownThreshold(float& degrees)
{
    degrees = cShutdownThreshold;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraQuadControlWidget::GetZefraOvertempAlarmUpperThreshold(float& degrees)
{
    degrees = cAlarmUpperThreshold;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraQuadControlWidget::GetZefraOvertempAlarmLowerThreshold(float& degrees)
{
    degrees = cAlarmLowerThreshold;
    return EKV_STATUS_SUCCESS;
}

// The field fills the whole of word 16, so the address is passed on as given, with no clamping or
// alignment.
EKVStatus VLK4ZefraQuadControlWidget::SetFrameApertureBaseAddress(unsigned address)
{
    return WriteField(cFrameApertureBase, address);
}

EKVStatus VLK4ZefraQuadControlWidget::GetFrameApertureBaseAddress(unsigned& address)
{
    return ReadField(cFrameApertureBase, address);
}

EKVStatus VLK4ZefraQuadControlWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ZefraQuadControlRegisterIndex);
}
