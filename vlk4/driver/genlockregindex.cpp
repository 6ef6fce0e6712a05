/*
 * Describes two words through which the clock chip is reached over I2C: one holds the addresses,
 * the read and write controls and the bus state, the other the data byte for each direction. The
 * rows are checked at compile time and then wrapped in the table.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The I2C access block of the LMH1983 genlock clock chip.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "i2cControl"),
        Field(0, 8, "SubAddr"), Value(1, "DevStatus"), Value(2, "LockStatus"), Value(5, "DevCtl"),
            Value(9, "OutputModeMisc"), Value(32, "InputFormat"),
        Field(8, 7, "DevAddr"), Value(102, "LMH1983"),
        Field(16, 1, "ReadDisable"), Value(0, "EnableRead"), Value(1, "DisableRead"),
        Field(20, 1, "WriteBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(21, 1, "I2cError"), Value(0, "NoError"), Value(1, "Error"),
        Field(22, 1, "I2cBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(24, 1, "Reseti2c"), Value(0, "Idle"), Value(1, "Reset"),
    Register(1, "i2cData"),
        Field(0, 8, "DataOut"),
        Field(8, 8, "DataIn"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 2, .fields = 9, .values = 16, .inputSelectFields = 0, .virtualRegisters = 0}));
// DevAddr takes bits 8 to 14 and SubAddr bits 0 to 7, so the address part for LockStatus on the
// LMH1983 is 102 * 256 + 2, or 0x6602. SubAddr names five of its 256 possible values, so an
// unnamed one is not by itself an error.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4GenlockRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4GenlockRegisterIndex{cRows};
