/*
 * Names the bits of one control and one status register of the analog input, with the meaning of
 * their values. A status word of 0x21002001, for example, reads as Locked, Progressive, HD,
 * 1001over1000, 720p and 5994. CompositeAdcStatus has names only for 0, 1, 4 and 5 of its sixteen
 * codes, and both 0 and 4 mean no input.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The analog video input, and the analog input classes derived from it.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Control1"),
        Field(0, 1, "ConnectionType"), Value(0, "Component"), Value(1, "Composite"),
        Field(1, 1, "Pedestal"), Value(0, "Off"), Value(1, "On"),
        Field(2, 1, "NTSCLevels"), Value(0, "USA"), Value(1, "Japan"),
        Field(3, 1, "CmpstOnY"), Value(0, "Component"), Value(1, "Composite"),
        Field(4, 1, "ComponentType"), Value(0, "YPbPr"), Value(1, "RGB"),
        Field(5, 1, "NTSCStandard"), Value(0, "NTSC"), Value(1, "PALM"),
    Register(1, "Status1"),
        Field(0, 1, "ComponentLocked"), Value(0, "NotLocked"), Value(1, "Locked"),
        Field(13, 1, "Progressive"), Value(0, "Interlaced"), Value(1, "Progressive"),
        Field(14, 1, "Definition"), Value(0, "HD"), Value(1, "SD"),
        Field(15, 1, "IntegerRate"), Value(0, "1001over1000"), Value(1, "Integer"),
        Field(16, 4, "CompositeAdcStatus"), Value(0, "NoInput0"), Value(1, "525i"), Value(4, "NoInput4"),
            Value(5, "625i"),
        Field(24, 4, "ComponentAdcFormat"), Value(0, "1080i"), Value(1, "720p"), Value(2, "480i"),
            Value(3, "576i"), Value(4, "1080p"), Value(5, "1556i"),
        Field(28, 4, "ComponentRate"), Value(0, "Invalid"), Value(1, "6000"), Value(2, "5994"),
            Value(3, "3000"), Value(4, "2997"), Value(5, "2500"), Value(6, "2400"), Value(7, "2398"),
            Value(8, "5000"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 2, .fields = 13, .values = 39, .inputSelectFields = 0, .virtualRegisters = 0}));
// Control1 gives 6 fields and 12 values, Status1 gives 7 and 27, together the 13 and 39 of the
// tally.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AnalogVideoInRegisterIndexTally);

} // namespace

// A constexpr object at namespace scope has internal linkage by default. The extern declaration in
// VLK4RegisterIndexTables.h, seen first, makes this one visible to other sources, so that include
// must stay.
constexpr VLK4RegisterIndexTable cVLK4AnalogVideoInRegisterIndex{cRows};
