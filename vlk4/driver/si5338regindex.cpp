/*
 * Describes the two words through which the clock chip's own registers are reached: one for
 * addressing, control and status, one for the data bytes. The rows are checked while compiling,
 * then published.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The I2C access block of the Si5338 clock synthesiser.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "i2cControl"),
        Field(0, 8, "SubAddr"),
        Field(8, 7, "DevAddr"), Value(112, "Si5338"),
        Field(15, 1, "BankSelect"), Value(0, "Regs0 254"), Value(1, "Regs256 347"),
        Field(16, 1, "ReadDisable"), Value(0, "EnableRead"), Value(1, "DisableRead"),
        Field(20, 1, "WriteBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(21, 1, "I2cError"), Value(0, "NoError"), Value(1, "Error"),
        Field(22, 1, "I2cBusy"), Value(0, "Idle"), Value(1, "Busy"),
        Field(24, 1, "Reseti2c"), Value(0, "Idle"), Value(1, "Reset"),
        Field(25, 1, "WriteAllRegs"), Value(0, "Clear"), Value(1, "Set"),
        Field(26, 1, "WAR Pending"), Value(0, "Idle"), Value(1, "Running"),
    Register(1, "i2cData"),
        Field(0, 8, "DataOut"),
        Field(8, 8, "DataIn"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 2, .fields = 12, .values = 17, .inputSelectFields = 0, .virtualRegisters = 0}));
// DevAddr names just one of its 128 codes, so the 17 values are that name and two for each of
// eight single-bit fields.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4Si5338RegisterIndexTally);

} // namespace

// The address fields pack together: device 112 with sub-address 10 is (112 << 8) + 10 = 0x700A,
// and setting BankSelect makes it 0xF00A.
constexpr VLK4RegisterIndexTable cVLK4Si5338RegisterIndex{cRows};
