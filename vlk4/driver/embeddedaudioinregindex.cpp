/*
 * Indexes the de-embedder's per-input word pairs as a checked compile-time table. The pairs are 16
 * words apart: input n has its control word at 16 * (n - 1) and its status word right after it, so
 * SDI3 uses words 32 and 33. In a status word, audio group g is reported by bit g - 1.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The SDI embedded-audio de-embedder: a control and a status word for each of the four SDI inputs.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "ControlSDI1"),
        Field(0, 1, "SDI1SDHD"), Value(0, "HD"), Value(1, "SD"),
    Register(1, "StatusSDI1"),
        Field(0, 1, "SDI1Grp1Present"), Value(0, "Absent"), Value(1, "Present"),
        Field(1, 1, "SDI1Grp2Present"), Value(0, "Absent"), Value(1, "Present"),
        Field(2, 1, "SDI1Grp3Present"), Value(0, "Absent"), Value(1, "Present"),
        Field(3, 1, "SDI1Grp4Present"), Value(0, "Absent"), Value(1, "Present"),
    Register(16, "ControlSDI2"),
        Field(0, 1, "SDI2SDHD"), Value(0, "HD"), Value(1, "SD"),
        Field(4, 1, "SDI2LinkBSel"), Value(0, "LinkA"), Value(1, "LinkPrevB"),
    Register(17, "StatusSDI2"),
        Field(0, 1, "SDI2Grp1Present"), Value(0, "Absent"), Value(1, "Present"),
        Field(1, 1, "SDI2Grp2Present"), Value(0, "Absent"), Value(1, "Present"),
        Field(2, 1, "SDI2Grp3Present"), Value(0, "Absent"), Value(1, "Present"),
        Field(3, 1, "SDI2Grp4Present"), Value(0, "Absent"), Value(1, "Present"),
    Register(32, "ControlSDI3"),
        Field(0, 1, "SDI3SDHD"), Value(0, "HD"), Value(1, "SD"),
    Register(33, "StatusSDI3"),
        Field(0, 1, "SDI3Grp1Present"), Value(0, "Absent"), Value(1, "Present"),
        Field(1, 1, "SDI3Grp2Present"), Value(0, "Absent"), Value(1, "Present"),
        Field(2, 1, "SDI3Grp3Present"), Value(0, "Absent"), Value(1, "Present"),
        Field(3, 1, "SDI3Grp4Present"), Value(0, "Absent"), Value(1, "Present"),
    Register(48, "ControlSDI4"),
        Field(0, 1, "SDI4SDHD"), Value(0, "HD"), Value(1, "SD"),
        Field(4, 1, "SDI4LinkBSel"), Value(0, "LinkA"), Value(1, "LinkB"),
    Register(49, "StatusSDI4"),
        Field(0, 1, "SDI4Grp1Present"), Value(0, "Absent"), Value(1, "Present"),
        Field(1, 1, "SDI4Grp2Present"), Value(0, "Absent"), Value(1, "Present"),
        Field(2, 1, "SDI4Grp3Present"), Value(0, "Absent"), Value(1, "Present"),
        Field(3, 1, "SDI4Grp4Present"), Value(0, "Absent"), Value(1, "Present"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 8, .fields = 22, .values = 44, .inputSelectFields = 0, .virtualRegisters = 0}));
// The 22 fields are sixteen group-present bits, four SD/HD bits and two link selects. Each is one
// bit wide with both states named, which gives the 44 values. Only inputs 2 and 4 have a link
// select, so code that loops over the inputs must not expect bit 4 in the control words of 1 and
// 3.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4EmbeddedAudioInRegisterIndexTally);

} // namespace

// The link-select names differ as well: code 1 is "LinkPrevB" for input 2 and "LinkB" for input 4,
// so a lookup by name must allow for both.
constexpr VLK4RegisterIndexTable cVLK4EmbeddedAudioInRegisterIndex{cRows};
