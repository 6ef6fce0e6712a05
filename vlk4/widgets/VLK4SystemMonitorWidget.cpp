/*
 * Reads three registers of the FPGA's monitor: two hold a pair of 16-bit readings each and the
 * third holds one bit per alarm. The public getters only choose a word and position, and two
 * private helpers do the reading. Values are passed on raw, without conversion to degrees or
 * volts, and nothing is written.
 */
#include "vlk4/widgets/VLK4SystemMonitorWidget.h"

#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{
constexpr unsigned cTempAndVccInt = 0;
constexpr unsigned cVccAuxAndExt = 1;
constexpr unsigned cAlarms = 2;
// Shifts that select one of the two readings packed in a word.
constexpr unsigned cLowHalf = 0;
constexpr unsigned cHighHalf = 16;
// Bit positions within the alarm word, not masks.
constexpr unsigned cOvertempAlarm = 0;
constexpr unsigned cVccAuxAlarm = 1;
constexpr unsigned cVccInternalAlarm = 2;
constexpr unsigned cUserOvertempAlarm = 3;
} // namespace

// Keeps no saved state, so it names no virtual feature.
VLK4SystemMonitorWidget::VLK4SystemMonitorWidget()
    : VLK4FeatureWidget(VLK4_Feature_SystemMonitorWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

// For a word of 0x12345678 the low half gives 0x5678 and the high half 0x1234.
EKVStatus VLK4SystemMonitorWidget::ReadReading(unsigned word, unsigned shift, short& raw)
{
    unsigned value = 0;
    const EKVStatus status = VLK4RegisterField{word, shift, 16}.Read(mpRegisterCache, mRegisterOffset, value);
    if (status > 0)
    {
        // The 16 bits are taken as signed, so 0xFFFF arrives as -1; callers wanting the unsigned
        // code must convert it back.
        raw = static_cast<short>(value);
    }
    return status;
}

EKVStatus VLK4SystemMonitorWidget::ReadAlarm(unsigned bit, bool& alarm)
{
    unsigned value = 0;
    const EKVStatus status = VLK4RegisterField{cAlarms, bit, 1}.Read(mpRegisterCache, mRegisterOffset, value);
    if (status > 0)
    {
        alarm = value != 0;
    }
    return status;
}

EKVStatus VLK4SystemMonitorWidget::GetDieTemp(short& raw)
{
    return ReadReading(cTempAndVccInt, cLowHalf, raw);
}

EKVStatus VLK4SystemMonitorWidget::GetInternalVcc(short& raw)
{
    return ReadReading(cTempAndVccInt, cHighHalf, raw);
}

EKVStatus VLK4SystemMonitorWidget::GetAuxVcc(short& raw)
{
    return ReadReading(cVccAuxAndExt, cLowHalf, raw);
}

EKVStatus VLK4SystemMonitorWidget::GetExternalVcc(short& raw)
{
    return ReadReading(cVccAuxAndExt, cHighHalf, raw);
}

EKVStatus VLK4SystemMonitorWidget::GetOvertempAlarm(bool& alarm)
{
    return ReadAlarm(cOvertempAlarm, alarm);
}

EKVStatus VLK4SystemMonitorWidget::GetVccAuxAlarm(bool& alarm)
{
    return ReadAlarm(cVccAuxAlarm, alarm);
}

EKVStatus VLK4SystemMonitorWidget::GetVccInternalAlarm(bool& alarm)
{
    return ReadAlarm(cVccInternalAlarm, alarm);
}

EKVStatus VLK4SystemMonitorWidget::GetUserOvertempAlarm(bool& alarm)
{
    return ReadAlarm(cUserOvertempAlarm, alarm);
}

EKVStatus VLK4SystemMonitorWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SystemMonitorRegisterIndex);
}
