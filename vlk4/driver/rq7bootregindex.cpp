/*
 * Describes the RQ7 boot registers: a version word at 0, then from 16 on the control, address,
 * command and data registers for writing the SPI flash. The 24-bit flash address is split over two
 * registers, with the top byte in 17 and the lower two in 18.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The RQ7 frame synchroniser's boot block with the SPI flash writer of its co-processor.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Version"),
        Field(0, 1, "ActelVersion"),
        Field(1, 4, "BoardID"), Value(0, "RQ7"), Value(1, "RQ71"),
    Register(16, "SPI Control"),
        Field(0, 1, "VCP nCE"), Value(0, "nCE On"), Value(1, "nCE Off"),
        Field(1, 1, "VCP nConfig"), Value(0, "nConfig On"), Value(1, "nConfig Off"),
        Field(2, 1, "VCP InitDone"),
        Field(3, 1, "VCP nPresent"),
        Field(4, 1, "VCP PwrOn"),
        Field(14, 1, "VCP WRITE FIFO FULL"),
        Field(15, 1, "VCP WRITE FIFO EMPTY"),
    Register(17, "SPI Write Address MSBytes"),
        Field(0, 8, "SPI Write Address A16 A23"),
    Register(18, "SPI Write Address LSBytes"),
        Field(0, 8, "SPI Write Address A0 A7"),
        Field(8, 8, "SPI Write Address A8 A15"),
    Register(19, "SPI Write Command"),
        Field(0, 8, "SPI Write Command"), Value(6, "Enable"), Value(4, "Disable"), Value(199, "Bulk Erase"),
            Value(1, "SPI Write Status"), Value(216, "SPI Write Sector Erase"), Value(2, "SPI Write Data"),
    Register(20, "SPI Page Program Write Data"),
        Field(0, 8, "SPI Write Data"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 6, .fields = 14, .values = 12, .inputSelectFields = 0, .virtualRegisters = 0}));
// The command values are the usual SPI NOR flash opcodes in decimal, so 199 is 0xC7 and 216 is
// 0xD8.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4RQ7BootRegisterIndexTally);

} // namespace

// Flash address 0x123456 goes in as 0x12 in register 17 and 0x3456 in register 18.
constexpr VLK4RegisterIndexTable cVLK4RQ7BootRegisterIndex{cRows};
