#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"

// The PMBus master: sixteen data registers, each with the byte to send and the byte received, and the
// control register that starts a transaction.

namespace
{

using namespace VLK4RegisterIndexRows;

#define VLK4_PMBUS_DATA(N) Register(N, "R/W Data " #N), Field(0, 8, "Write Data"), Field(8, 8, "Read Data")

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    VLK4_PMBUS_DATA(0), VLK4_PMBUS_DATA(1), VLK4_PMBUS_DATA(2), VLK4_PMBUS_DATA(3),
    VLK4_PMBUS_DATA(4), VLK4_PMBUS_DATA(5), VLK4_PMBUS_DATA(6), VLK4_PMBUS_DATA(7),
    VLK4_PMBUS_DATA(8), VLK4_PMBUS_DATA(9), VLK4_PMBUS_DATA(10), VLK4_PMBUS_DATA(11),
    VLK4_PMBUS_DATA(12), VLK4_PMBUS_DATA(13), VLK4_PMBUS_DATA(14), VLK4_PMBUS_DATA(15),
    Register(255, "Control"),
        Field(0, 8, "Command"), Field(8, 7, "Address"), Field(15, 1, "Recieve Byte"),
        Field(16, 1, "I2C Read Disable"), Field(17, 1, "PM Bus Read"), Field(18, 1, "PM Bus Write"),
        Field(19, 1, "I2C Reset"), Field(20, 1, "I2C Write Busy"), Field(21, 1, "I2C Error"),
        Field(22, 1, "I2C Busy"), Field(24, 8, "PM Bus Byte Count"),
};
// clang-format on

#undef VLK4_PMBUS_DATA

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 17, .fields = 43, .values = 0, .inputSelectFields = 0, .virtualRegisters = 0}));

} // namespace

constexpr VLK4RegisterIndexTable cVLK4PMBusRegisterIndex{cRows};
