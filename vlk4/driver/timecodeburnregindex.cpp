/*
 * Lays out the burn-in block's registers as constant rows, most of the detail being in the Control
 * word. For example, Control 0x1321 reads as 720p, 422, Play, YCbCr, Top and Overlay Enable. Codes
 * 6 and 7 of TransportMode have no name.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The timecode burn-in.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Control"),
        Field(0, 3, "VidStd"), Value(0, "1080i"), Value(1, "720p"), Value(2, "480i"), Value(3, "576i"),
            Value(4, "1080p"), Value(5, "1556i"), Value(6, "2Kx1080p"), Value(7, "2Kx1080i"),
        Field(3, 1, "Sampling"), Value(0, "422"), Value(1, "444"),
        Field(4, 3, "TransportMode"), Value(0, "Stop"), Value(1, "Pause"), Value(2, "Play"),
            Value(3, "FastForward"), Value(4, "FastReverse"), Value(5, "Record"),
        Field(7, 1, "ColorSpace"), Value(0, "YCbCr"), Value(1, "RGB"),
        Field(8, 2, "VerticalPosition"), Value(0, "Bottom"), Value(1, "BelowMiddle"), Value(2, "AboveMiddle"),
            Value(3, "Top"),
        Field(12, 1, "Overlay"), Value(0, "Disable"), Value(1, "Enable"),
    Register(1, "TimeCode Low"),
    Register(2, "TimeCode High"),
    Register(63, "TimeCodeBurn InputSelect"),
        InputSelectField(0, "InputSelect Source"), InputSelectValues(),
    VirtualRegister(0, "VideoConfiguration"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 5, .fields = 7, .values = 24, .inputSelectFields = 1, .virtualRegisters = 1}));
// The input select field is counted among the 7 fields as well as on its own, while the rows from
// InputSelectValues() are not part of the 24 values, which are just the Value rows written out
// above.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4TimeCodeBurnRegisterIndexTally);

} // namespace

// Wraps the rows once both checks have passed.
constexpr VLK4RegisterIndexTable cVLK4TimeCodeBurnRegisterIndex{cRows};
