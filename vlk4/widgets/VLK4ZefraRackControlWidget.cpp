/*
 * Reads the Zefra Rack's die temperature, three supply voltages and alarms from its control
 * registers and converts the raw readings with the System Monitor formulas. Voltages pass through
 * ReadVoltage and the temperature through the base class's ReadDieTemp, both of which decode only
 * after a successful read. The thresholds are constants, and the memory PHY queries fail without
 * device access.
 */
#include "vlk4/widgets/VLK4ZefraRackControlWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{
// Each level is five degrees below the Quad's, and the order of shutdown, upper and lower is the
// same.
constexpr float cShutdownThreshold = 80.0f;
constexpr float cAlarmUpperThreshold = 78.0f;
constexpr float cAlarmLowerThreshold = 76.0f;
} // namespace

VLK4ZefraRackControlWidget::VLK4ZefraRackControlWidget()
    : VLK4ZefraControlWidget(VLK4_Feature_ZefraRackControlWidget)
{
}

// The decoder expects the 16-bit field moved down to bit 0, which is why the field's shift goes
// with the read. A failed read leaves the caller's voltage as it was.
EKVStatus VLK4ZefraRackControlWidget::ReadVoltage(const Field& field, float& volts)
{
    unsigned raw = 0;
    const EKVStatus status = ReadField(field, raw);
    if (status > 0)
    {
        volts = DecodeVoltage(raw);
    }
    return status;
}

EKVStatus VLK4ZefraRackControlWidget::GetDieTemp(float& degrees)
{
    return ReadDieTemp(degrees);
}

// VccInt is the upper half of word 11, whose lower half is the die temperature; word 12 holds
// VccAux below and VccExt above.
EKVStatus VLK4ZefraRackControlWidget::GetVccInt(float& volts)
{
    return ReadVoltage(cVccInt, volts);
}

EKVStatus VLK4ZefraRackControlWidget::GetVccAux(float& volts)
{
    return ReadVoltage(cVccAux, volts);
}

EKVStatus VLK4ZefraRackControlWidget::GetVccExt(float& volts)
{
    return ReadVoltage(cVccExt, volts);
}

// The temperature alarm is bit 3 of word 13 here, not bit 0 as on the Quad, so the boards' alarm
// fields cannot be exchanged.
EKVStatus VLK4ZefraRackControlWidget::GetAlarmTemp(bool& alarm)
{
    return ReadFlag(cRackTempAlarm, alarm);
}

EKVStatus VLK4ZefraRackControlWidget::GetAlarmVccInt(bool& alarm)
{
    return ReadFlag(cRackVccIntAlarm, alarm);
}

EKVStatus VLK4ZefraRackControlWidget::GetAlarmVccAux(bool& alarm)
{
    return ReadFlag(cRackVccAuxAlarm, alarm);
}

// A value of 2 in word 13 therefore raises both the VccInt and VccExt alarms, and a caller cannot
// tell which supply is meant.
EKVStatus VLK4ZefraRackControlWidget::GetAlarmVccExt(bool& alarm)
{
    return ReadFlag(cRackVccIntAlarm, alarm);
}

float VLK4ZefraRackControlWidget::DecodeDieTemp(unsigned raw)
{
    return SystemMonitorTemperature(raw);
}

float VLK4ZefraRackControlWidget::DecodeVoltage(unsigned raw)
{
    return SystemMonitorVoltage(raw);
}

// The flag is left unwritten, so a caller must not take its old value as the PHY's state.
EKVStatus VLK4ZefraRackControlWidget::GetC0DDRPhyStatus(bool&)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4ZefraRackControlWidget::GetC1DDRPhyStatus(bool&)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4ZefraRackControlWidget::GetZefraOvertempShutdownThreshold(float& degrees)
{
    degrees = cShutdownThreshold;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraRackControlWidget::GetZefraOvertempAlarmUpperThreshold(float& degrees)
{
    degrees = cAlarmUpperThreshold;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ZefraRackControlWidget::GetZefraOvertempAlarmLowerThreshold(float& degrees)
{
    degrees = cAlarmLowerThreshold;
    return EKV_STATUS_SUCCESS;
}

// Uses the Rack's own table, since its alarm bits and readings differ from the Quad's.
EKVStatus VLK4ZefraRackControlWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ZefraRackControlRegisterIndex);
}
