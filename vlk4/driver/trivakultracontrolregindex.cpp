/*
 * Describes a board's control block as constant rows: interrupts, link and panel state, monitor
 * readings and the firmware build stamp. IntActive gives each source the same bit as IntEnable, so
 * the two words can be compared bit by bit, and a new source needs a row in both. The build date
 * and time hold one decimal digit in each group of four bits, so a FirmwareTime of 0x00134502
 * reads 13:45:02. LinkWidth holds the lane count itself, with names only for 1, 2, 4 and 8.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"

// The Trivak Ultra's board status and control block. The system monitor's readings are shown by
// register browsers as a temperature and as voltages.

namespace
{

using namespace VLK4RegisterIndexRows;

// Builds the row for one monitor reading. It goes through AnyField so that the row can carry its
// own field type, which is how a browser can tell a temperature from a voltage; the plain Field
// calls below pass no type. Being constexpr, it can be used inside the constant array, and its
// rows count as ordinary fields there.
constexpr Row Monitor(uint8_t bit, VLK4FieldType type, const char* name)
{
    // The width is fixed at 16, so two readings fill one 32-bit register, the first at bit 0 and
    // the second at bit 16. Any other start bit would overlap a neighbour or run past the word.
    return AnyField(bit, 16, type, VLK4_FieldDisplayPreference_Hexadecimal, 0, name, nullptr);
}

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "IntEnable"),
        Field(0, 1, "IntEnable NwlDma"), Field(1, 1, "IntEnable VideoOutput"), Field(2, 1, "IntEnable SPIMaster"),
        Field(4, 1, "IntEnable VideoInput1"), Field(5, 1, "IntEnable VideoInput2"),
        Field(6, 1, "IntEnable VideoInput3"), Field(7, 1, "IntEnable VideoInput4"),
        Field(11, 1, "IntEnable PowerDown"),
    Register(1, "IntActive"),
        Field(0, 1, "IntActive NwlDma"), Field(1, 1, "IntActive VideoOutput"), Field(2, 1, "IntActive SPIMaster"),
        Field(4, 1, "IntActive VideoInput1"), Field(5, 1, "IntActive VideoInput2"),
        Field(6, 1, "IntActive VideoInput3"), Field(7, 1, "IntActive VideoInput4"),
        Field(11, 1, "IntActive PowerDown"),
    Register(2, "FirmwareRevision"),
    Register(3, "VideoStatus"),
        Field(0, 1, "VideoStatus FidSDIInput1"), Field(1, 1, "VideoStatus FidSDIInput2"),
        Field(2, 1, "VideoStatus FidSDIInput3"), Field(3, 1, "VideoStatus FidSDIInput4"),
        Field(4, 1, "VideoStatus FidSDIOutput1"), Field(5, 1, "VideoStatus FidSDIOutput2"),
        Field(6, 1, "VideoStatus FidSDIOutput3"), Field(7, 1, "VideoStatus FidSDIOutput4"),
        Field(8, 1, "VideoStatus FidHDMIOutput"),
    Register(4, "PCIeStatus"),
        Field(0, 4, "PCIeStatus LinkWidth"),
            Value(1, "LinkWidth Lane1"), Value(2, "LinkWidth Lane2"), Value(4, "LinkWidth Lane4"),
            Value(8, "LinkWidth Lane8"),
        Field(4, 1, "PCIeStatus LinkGen2"),
        Field(8, 1, "Audio Expansion FIFO Empty"),
        Field(9, 1, "Video Expansion FIFO Empty"),
    Register(5, "ReferenceStatus"),
        Field(0, 1, "ReferenceStatus Valid"),
    Register(6, "DmaStatus"),
        Field(0, 1, "DmaStatus C0PhyInit"), Field(1, 1, "DmaStatus C1PhyInit"), Field(2, 1, "DmaStatus C2PhyInit"),
        Field(4, 4, "DmaStatus DmaDebug"),
    Register(7, "PanelControl"),
        Field(0, 1, "PanelControl FrontIdent"), Field(1, 1, "PanelControl VackIdent"),
        Field(2, 1, "PanelControl FrontAlarm"), Field(16, 8, "PanelControl LED2PWM"),
        Field(24, 8, "PanelControl LED1PWM"),
    Register(8, "DeviceDnaLow"),
    Register(9, "DeviceDnaHigh"),
    Register(10, "eFuse"),
    Register(11, "HardwareStatus0"),
        Monitor(0, VLK4_FieldType_MonitorTemperature, "HardwareStatus0 DieTemp"),
        Monitor(16, VLK4_FieldType_MonitorVoltage, "HardwareStatus0 VccInt"),
    Register(12, "HardwareStatus1"),
        Monitor(0, VLK4_FieldType_MonitorVoltage, "HardwareStatus1 VccAux"),
        Monitor(16, VLK4_FieldType_MonitorVoltage, "HardwareStatus1 VccExt"),
    Register(13, "HardwareStatus2"),
        Field(0, 1, "HardwareStatus2 OTAlarm"), Field(1, 1, "HardwareStatus2 VccIntAlarm"),
        Field(2, 1, "HardwareStatus2 VccAuxAlarm"), Field(3, 1, "HardwareStatus2 UserOTAlarm"),
    Register(14, "FirmwareDate"),
        Field(0, 4, "FirmwareDate DayUnit"), Field(4, 4, "FirmwareDate DayTen"),
        Field(8, 4, "FirmwareDate MonthUnit"), Field(12, 4, "FirmwareDate MonthTen"),
        Field(16, 4, "FirmwareDate YearUnit"), Field(20, 4, "FirmwareDate YearTen"),
        Field(24, 4, "FirmwareDate YearHundred"), Field(28, 4, "FirmwareDate YearThousand"),
    Register(15, "FirmwareTime"),
        Field(0, 4, "FirmwareTime SecondUnit"), Field(4, 4, "FirmwareTime SecondTen"),
        Field(8, 4, "FirmwareTime MinuteUnit"), Field(12, 4, "FirmwareTime MinuteTen"),
        Field(16, 4, "FirmwareTime HourUnit"), Field(20, 4, "FirmwareTime HourTen"),
    Register(16, "PowerSetup"),
        Field(0, 8, "PowerSetup PowerDownLevel"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 17, .fields = 62, .values = 4, .inputSelectFields = 0, .virtualRegisters = 0}));

} // namespace

// The check above compares the rows with literal counts only, so those are what an edit here has
// to keep in step: 17 registers, 62 fields including the four Monitor rows, and the 4 LinkWidth
// values.
constexpr VLK4RegisterIndexTable cVLK4TrivakUltraControlRegisterIndex{cRows};
