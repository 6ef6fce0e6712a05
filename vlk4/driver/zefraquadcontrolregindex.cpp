/*
 * Joins a local interrupt piece with four shared pieces into one constant table. The local piece
 * comes first and holds registers 0 and 1, whose ten sources sit at the same bits in both words.
 * Bits 2 and 3 have no rows in either.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4BoardRegisterIndexRows.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The Zefra Quad recorder's control block, with the firmware's build date and time one decimal digit to
// each field.

namespace
{

using namespace VLK4BoardRegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cInterrupts[] = {
    Register(0, "IntEnable"),
        Field(0, 1, "IntEnable NwlDma"),
        Field(1, 1, "IntEnable VideoOutput"),
        Field(4, 1, "IntEnable VideoInput1"),
        Field(5, 1, "IntEnable VideoInput2"),
        Field(6, 1, "IntEnable VideoInput3"),
        Field(7, 1, "IntEnable VideoInput4"),
        Field(8, 1, "IntEnable AudioWrap"),
        Field(9, 1, "IntEnable AncExtDone"),
        Field(10, 1, "IntEnable P2PComm1"),
        Field(11, 1, "IntEnable P2PComm2"),
    Register(1, "IntActive"),
        Field(0, 1, "IntActive NwlDma"),
        Field(1, 1, "IntActive VideoOutput"),
        Field(4, 1, "IntActive VideoInput1"),
        Field(5, 1, "IntActive VideoInput2"),
        Field(6, 1, "IntActive VideoInput3"),
        Field(7, 1, "IntActive VideoInput4"),
        Field(8, 1, "IntActive AudioWrap"),
        Field(9, 1, "IntActive AncExtDone"),
        Field(10, 1, "IntActive P2PComm1"),
        Field(11, 1, "IntActive P2PComm2"),
};
// clang-format on

constexpr auto cRows = Join(cInterrupts, cZefraFirmwareAndVideoStatus, cPCIeStatus, cZefraMemoryStatus,
                            cZefraMonitorAndFirmwareBuild);

// The local piece gives 2 registers and 20 fields, so the shared pieces must supply 9 registers,
// 26 fields and all 4 values.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 11, .fields = 46, .values = 4, .inputSelectFields = 0, .virtualRegisters = 0}));
// The tally is held apart from the literal counts, so both need updating when a shared piece
// changes.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ZefraQuadControlRegisterIndexTally);

} // namespace

// Built from the joined array, not from cInterrupts alone.
constexpr VLK4RegisterIndexTable cVLK4ZefraQuadControlRegisterIndex{cRows};
