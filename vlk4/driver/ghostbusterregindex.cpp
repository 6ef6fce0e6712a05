/*
 * Names the words that choose and feed the 3-D ghost-busting modes: a mode word with bypass
 * switches, an address and data pair for the RealD table, eighteen Dolby matrix coefficients and
 * the input selects for the two eyes. Rows take their meaning from order, so the field after
 * register 21 belongs to that register alone and the seventeen coefficient words before it have
 * none. Register 1 has no row, since numbers may skip.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The 3-D ghost-busting block: a table written through an auto-incrementing address and a colour matrix
// for each eye, of which only the last coefficient names its field.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Mode"),
        Field(0, 2, "Proc3DMode"), Value(0, "Bypass"), Value(1, "Dolby3D"), Value(2, "RealDGhost"),
        Field(4, 1, "RealDBypass"), Value(0, "Off"), Value(1, "On"),
        Field(8, 1, "DecimatorFilterEdge"), Value(0, "FilterEdge Blanking"), Value(1, "FilterEdge Extend"),
        Field(12, 2, "DecimatorFilterMode"), Value(0, "Full"), Value(1, "Simple"), Value(2, "Off"),
        Field(16, 1, "BypassGammaLUTs"), Value(0, "BypassGamma Off"), Value(1, "BypassGamma On"),
        Field(20, 1, "BypassCSC"), Value(0, "Off"), Value(1, "On"),
        Field(28, 4, "ChipscopeMode"),
    Register(2, "RealD TableAddress"),
        Field(0, 7, "RealD TableAddr"),
        Field(8, 1, "RealD AutoIncrement"), Value(0, "AddressAutoIncrement Off"),
            Value(1, "AddressAutoIncrement On"),
    Register(3, "RealD TableData"),
        Field(0, 15, "RealD TableData"),
    Register(4, "DolbyCSCCoef R X Left"),
    Register(5, "DolbyCSCCoef R Y Left"),
    Register(6, "DolbyCSCCoef R Z Left"),
    Register(7, "DolbyCSCCoef G X Left"),
    Register(8, "DolbyCSCCoef G Y Left"),
    Register(9, "DolbyCSCCoef G Z Left"),
    Register(10, "DolbyCSCCoef B X Left"),
    Register(11, "DolbyCSCCoef B Y Left"),
    Register(12, "DolbyCSCCoef B Z Left"),
    Register(13, "DolbyCSCCoef R X Right"),
    Register(14, "DolbyCSCCoef R Y Right"),
    Register(15, "DolbyCSCCoef R Z Right"),
    Register(16, "DolbyCSCCoef G X Right"),
    Register(17, "DolbyCSCCoef G Y Right"),
    Register(18, "DolbyCSCCoef G Z Right"),
    Register(19, "DolbyCSCCoef B X Right"),
    Register(20, "DolbyCSCCoef B Y Right"),
    Register(21, "DolbyCSCCoef B Z Right"),
        FixedField(0, 27, 24, "DolbyCSCCoef"),
    Register(63, "InputSelect"),
        Field(0, 8, "RightInputSelect"),
        Field(8, 8, "LeftInputSelect"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 22, .fields = 13, .values = 16, .inputSelectFields = 0, .virtualRegisters = 0}));
// The coefficients run row by row, R, G, B, with X, Y, Z inside each, from word 4 for the left eye
// and word 13 for the right. B Y Right is therefore 13 + 2 * 3 + 1 = 20, and a right-eye word lies
// nine above its left-eye twin.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4GhostbusterRegisterIndexTally);

} // namespace

// Zero does not mean off throughout the Mode word: DecimatorFilterMode names 0 "Full" and 2 "Off",
// while RealDBypass and BypassCSC name 0 "Off". The seven-bit table address reaches 0 to 127, with
// the auto-increment switch apart from it at bit 8.
constexpr VLK4RegisterIndexTable cVLK4GhostbusterRegisterIndex{cRows};
