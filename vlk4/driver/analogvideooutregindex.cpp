/*
 * Describes two device registers as a constexpr table that names the register words, the bit
 * ranges inside them and the codes those bits can hold. A field row belongs to the register row
 * before it and a value row to the field row before it, so the order of the rows carries the
 * structure. The rows stay private to the file; once the static checks pass they are handed to the
 * table defined last.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The analog video output, and the analog output classes derived from it. Its crosspoint field names
// its own codes and takes no input-select values; "DACMode" names 25 before 24.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Control1"),
        Field(0, 6, "DACMode"), Value(0, "Component480iRGB"), Value(1, "Component480iSMPTE"),
            Value(2, "Component480iBetacam"), Value(3, "Component480iBetacamJapan"),
            Value(4, "ComponentUnused0x4"), Value(5, "ComponentUnused0x5"), Value(6, "Component576iRGB"),
            Value(7, "Component576iSMPTE"), Value(8, "ComponentUnused0x8"),
            Value(9, "Component1080i2997 30RGB"), Value(10, "Component1080psf2398 24RGB"),
            Value(11, "Component720p50RGB"), Value(12, "Component1080i2997 30SMPTE"),
            Value(13, "Component1080psf2398 24SMPTE"), Value(14, "Component720p60SMPTE"),
            Value(15, "Component1080p2398 24SMPTE"), Value(16, "Component1080p2997 30SMPTE"),
            Value(17, "Component1080p25SMPTE"), Value(18, "Component720p50SMPTE"),
            Value(19, "Component1080i25SMPTE"), Value(20, "Component1080i25RGB"),
            Value(21, "Component720p60RGB"), Value(22, "Composite480iWSetup"),
            Value(23, "Composite480iNoSetup"), Value(25, "Composite480iPALM"), Value(24, "Composite576i"),
        Field(8, 6, "DAC2Mode"),
        Field(17, 1, "Force Black"), Value(0, "Normal"), Value(1, "Black"),
        Field(18, 1, "Use RGB"), Value(0, "Normal"), Value(1, "RGB"),
        Field(23, 1, "Integer Rate"), Value(0, "1001over1000"), Value(1, "Integer"),
    Register(63, "AnalogVideoOut InputXpt"),
        Field(0, 8, "InputXptSel"), Value(0, "VidProc1"), Value(1, "VidProc1DualLinkA"), Value(2, "Unused2"),
            Value(3, "Unused3"), Value(4, "VidProc2"), Value(5, "VidProc2DualLinkA"), Value(6, "Unused6"),
        Field(8, 8, "CompositeInputXptSel"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 2, .fields = 7, .values = 39, .inputSelectFields = 0, .virtualRegisters = 0}));
// The 39 values counted above are the 26 of "DACMode", two for each of the three one-bit switches
// and the 7 of "InputXptSel". The tally must also equal a separately kept constant, so an edit
// that changes it stops the build until both agree.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AnalogVideoOutRegisterIndexTally);

} // namespace

// Stands outside the unnamed namespace, unlike the rows it is built from.
constexpr VLK4RegisterIndexTable cVLK4AnalogVideoOutRegisterIndex{cRows};
