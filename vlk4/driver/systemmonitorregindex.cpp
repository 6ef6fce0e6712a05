/*
 * Describes three words, two holding a pair of 16-bit readings each and one holding four alarm
 * bits, as rows checked while compiling.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The FPGA system monitor: signed temperature and supply readings and their alarms.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Register1"),
        SignedField(0, 16, "Die Temp"),
        SignedField(16, 16, "Vcc Internal"),
    Register(1, "Register2"),
        SignedField(0, 16, "Vcc Aux"),
        SignedField(16, 16, "Vcc External"),
    Register(2, "Register3"),
        Field(0, 1, "Overtemp Alarm"), Value(0, "Nominal"), Value(1, "Overtemp"),
        Field(1, 1, "Vcc Aux Alarm"), Value(0, "Nominal"), Value(1, "Alarm"),
        Field(2, 1, "Vcc Internal Alarm"), Value(0, "Nominal"), Value(1, "Alarm"),
        Field(3, 1, "User Overtemp Alarm"), Value(0, "Nominal"), Value(1, "Overtemp"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 3, .fields = 8, .values = 8, .inputSelectFields = 0, .virtualRegisters = 0}));
// The 8 values belong to the alarm bits alone; the four readings are plain numbers.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4SystemMonitorRegisterIndexTally);

} // namespace

// Signed readings matter below zero: a half word of 0xFFFE is -2, not 65534. The alarms are
// independent bits, so 0x9 in Register3 means both overtemperature alarms at once.
constexpr VLK4RegisterIndexTable cVLK4SystemMonitorRegisterIndex{cRows};
