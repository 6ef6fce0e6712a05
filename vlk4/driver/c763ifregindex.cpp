/*
 * Lays out the interface's words as one flat compile-time list in which position carries the
 * structure: a Field belongs to the last Register before it, and a Value to the last Field. Moving
 * a row therefore changes what it describes, even if its own numbers stay the same. Both asserts
 * must hold before the rows are wrapped in the exported table.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The FPGA's interface to the C763 video processor.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "C763If InputMode"),
        Field(0, 2, "InputPixelFormat"), Value(0, "PixelFormatYC422"), Value(1, "PixelFormatGBR444"),
            Value(2, "PixelFormatYCbCr444"),
        Field(4, 1, "Input525i"), Value(0, "InputNot525i"), Value(1, "InputIs525i"),
        Field(8, 1, "InputSource"), Value(0, "InputVideo"), Value(1, "InputHDMI"),
        Field(12, 1, "HDMIClkRate"), Value(0, "HDMIClk 1x"), Value(1, "HDMIClk 2x"),
    Register(1, "C763If Input VBlanking"),
        Field(0, 6, "Input VBlkg F1"),
        Field(12, 3, "Input ExtraBlkg F1"),
        Field(16, 6, "Input VBlkg F2"),
        Field(28, 3, "Input ExtraBlkg F2"),
    Register(2, "C763If OutputMode"),
        Field(0, 2, "OutputPixelFormat"),
        Field(4, 1, "OutputBypass"), Value(0, "NormalProcessing"), Value(1, "BypassC763"),
        Field(8, 1, "OutputSyncMode"), Value(0, "OutputSyncLocked"), Value(1, "OutputSyncFreerun"),
    Register(3, "C763If OutputHClocks"),
        Field(0, 14, "Output HTotalClocks"),
        Field(16, 14, "Output HActivePixels"),
    Register(4, "C763If OutputHTiming"),
        Field(0, 3, "Output HCadence"),
        Field(16, 14, "Output HOffset"),
    Register(5, "C763If OutputVLines"),
        Field(0, 11, "Output VTotalLines"),
        Field(16, 11, "Output VBlkgLines"),
    Register(63, "C763If InputSelect"),
        InputSelectField(0, "InputSelect"), InputSelectValues(),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 7, .fields = 18, .values = 13, .inputSelectFields = 1, .virtualRegisters = 0}));
// The counts above take the input-select field twice, once in the 18 fields (17 plain ones and
// that one) and once on its own. The 13 values are the Value rows alone, so InputSelectValues()
// adds nothing to them.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4C763IfRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4C763IfRegisterIndex{cRows};
