/*
 * Describes eight consecutive words for moving data to and from SDRAM: status, start and FIFO
 * reset bits, address, data ports, burst size and limits. The constant rows are checked while
 * compiling and then published as one table.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The SDRAM access block; its auto-incrementing read port can only be written.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Status"),
        Field(0, 1, "WriteInProgress"), Value(0, "WriteIdle"), Value(1, "WriteInProgress"),
        Field(1, 1, "ReadInProgress"), Value(0, "ReadIdle"), Value(1, "ReadInProgress"),
        Field(28, 1, "WriteFIFOEmpty"), Value(0, "WriteFIFONotEmpty"), Value(1, "WriteFIFOEmpty"),
        Field(29, 1, "WriteFIFOFull"), Value(0, "WriteFIFONotFull"), Value(1, "WriteFIFOFull"),
        Field(30, 1, "ReadFIFOEmpty"), Value(0, "ReadFIFONotEmpty"), Value(1, "ReadFIFOEmpty"),
        Field(31, 1, "ReadFIFOFull"), Value(0, "ReadFIFONotFull"), Value(1, "ReadFIFOFull"),
    Register(1, "Mode"),
        Field(0, 1, "WriteStart"), Value(0, "WriteReady"), Value(1, "WriteStart"),
        Field(1, 1, "ReadStart"), Value(0, "ReadReady"), Value(1, "ReadStart"),
        Field(16, 1, "WriteFIFOReset"), Value(0, "WriteFIFOIdle"), Value(1, "WriteFIFOReset"),
        Field(17, 1, "ReadFIFOReset"), Value(0, "ReadFIFOIdle"), Value(1, "ReadFIFOReset"),
    Register(2, "MemoryAddress"),
    Register(3, "MemoryDataWrite"),
    Register(4, "MemoryDataRead"),
    WriteOnlyRegister(5, "MemoryDataReadAutoIncrement"),
    Register(6, "MemoryBurstSize"),
    Register(7, "HardwareLimits"),
        HexField(0, 16, "HWLimit MinBurstSize"),
        HexField(16, 16, "HWLimit MaxBurstSize"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 8, .fields = 12, .values = 20, .inputSelectFields = 0, .virtualRegisters = 0}));
// The write-only port is one of the 8 registers and has no count of its own.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4SDRAMRegisterIndexTally);

} // namespace

// An idle block need not read as zero: Status 0x50000000 has bits 28 and 30 set, meaning both
// FIFOs are empty while neither transfer is in progress. In HardwareLimits the minimum is the low
// half, so 0x00400002 means bursts of 2 to 64.
constexpr VLK4RegisterIndexTable cVLK4SDRAMRegisterIndex{cRows};
