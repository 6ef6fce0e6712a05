/*
 * Assembles the converter's register index from five pieces, three written here and two taken from
 * the shared colour-matrix rows. Join puts them end to end in argument order, and the asserts then
 * check the joined result rather than the pieces. A change to the shared rows therefore shows up
 * here as a failed count.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4ColourMatrixRegisterIndexRows.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The colour-space converter: a 3x3 matrix of 27-bit coefficients with 24 fraction bits.

namespace
{

using namespace VLK4ColourMatrixRegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cMode[] = {
    Register(0, "Mode"),
        Field(0, 2, "InputPixelFormat"), Value(0, "RGB444"), Value(1, "YCbCr444"), Value(2, "YC422"),
        Field(4, 2, "OutputPixelFormat"), Value(0, "RGB444"), Value(1, "YCbCr444"), Value(2, "YC422"),
        Field(8, 1, "ChromaFilterEdge"), Value(0, "Black"), Value(1, "Extend"),
        Field(12, 2, "ChromaFilterSelect"), Value(0, "Full"), Value(1, "Simple"), Value(2, "None"),
};

// Word 9 stands alone because it falls between the two shared pieces. With 24 fraction bits, a raw
// 16777216 (1 << 24) stands for 1.0.
constexpr VLK4RegisterIndexRow cCoefficientC0[] = {
    Register(9, "CSC CoefficientC0"),
        FixedField(0, 27, 24, "CSC CoefficientC0"),
};

// The gain field starts at bit 4 and is 25 bits wide, so it ends at bit 28.
constexpr VLK4RegisterIndexRow cKeyAndInputSelect[] = {
    Register(14, "CSC KeyProcMode"),
        Field(0, 1, "CSC KeySourceSelect"), Value(0, "KeySourceAlphaIn"), Value(1, "KeySourceYIn"),
        Field(4, 1, "CSC KeyOutputRange"), Value(0, "KeyOutputRangeFull"), Value(1, "KeyOutputRangeSMPTE"),
    Register(15, "CSC KeyClipOffset"),
        SignedField(0, 16, "CSC KeyInputOffset"),
        SignedField(16, 16, "CSC KeyOutputOffset"),
    Register(16, "CSC KeyGain"),
        SignedField(4, 25, "CSC KeyGain"),
    Register(63, "CSC InputSelect"),
        InputSelectField(0, "CSC InputSelect"), InputSelectValues(),
    VirtualRegister(0, "InputVideoConfig"),
    VirtualRegister(16, "OutputVideoConfig"),
    VirtualRegister(32, "PresetNum"),
};
// clang-format on

constexpr auto cRows = Join(cMode, cInputOffsetsAndCoefficientsA0ToB2, cCoefficientC0,
                            cCoefficientsC1C2AndOutputOffsets, cKeyAndInputSelect);

// Virtual registers are part of the 21: six real and virtual-free words would not reach it, but
// the nine rows here, three of them virtual, plus twelve shared ones do.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 21, .fields = 25, .values = 15, .inputSelectFields = 1, .virtualRegisters = 3}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4CSCRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4CSCRegisterIndex{cRows};
