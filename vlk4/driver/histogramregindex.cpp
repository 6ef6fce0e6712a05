/*
 * Assembles the register index from five row groups, two of them shared colour matrix rows, and
 * checks the joined result at compile time. Join order decides the final order of the rows, so
 * each group has to start with a register row or its first fields would fall under the last
 * register of the group before. The histogram group comes last and ends with the virtual
 * registers.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4ColourMatrixRegisterIndexRows.h"
#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The histogram, with the colour converter at its input; its configuration records are kept in virtual
// registers.

namespace
{

using namespace VLK4ColourMatrixRegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cMode[] = {
    Register(0, "CSC Mode"),
        Field(0, 2, "CSC InputPixelFormat"), Value(0, "InputPixelFormatRGB444"),
            Value(1, "InputPixelFormatYCbCr444"), Value(2, "InputPixelFormatYC422"),
        Field(4, 2, "CSC OutputPixelFormat"), Value(0, "OutputPixelFormatRGB444"),
            Value(1, "OutputPixelFormatYCbCr444"), Value(2, "OutputPixelFormatYC422"),
        Field(8, 1, "CSC ChromaFilterEdge"), Value(0, "ChromaFilterEdgeBlack"),
            Value(1, "ChromaFilterEdgeExtend"),
        Field(12, 2, "CSC ChromaFilterSelect"), Value(0, "ChromaFilterSelectFull"),
            Value(1, "ChromaFilterSelectSimple"), Value(2, "ChromaFilterSelectNone"),
};

// Fits between the two shared groups, carrying register 9 after the rows up to B2 and ahead of
// those from C1.
constexpr VLK4RegisterIndexRow cCoefficientC0[] = {
    Register(9, "CSC CoefficientC0"),
        FixedField(0, 27, 24, "Contro CSC CoefficientC0"),
};

// The bucket field stores a power of two, so code 8 means 1 << 8 = 256 buckets. Codes 1 and 10
// each have two names, the bucket count and the limit of the range.
constexpr VLK4RegisterIndexRow cHistogram[] = {
    Register(60, "Histogram Info"),
        Field(0, 4, "Frame Count"),
    Register(61, "Histogram Control"),
        Field(0, 4, "log2 Buckets"), Value(1, "2"), Value(2, "4"), Value(3, "8"), Value(4, "16"),
            Value(5, "32"), Value(6, "64"), Value(7, "128"), Value(8, "256"), Value(9, "512"),
            Value(10, "1024"), Value(1, "minBucketLog"), Value(10, "maxBucketLog"),
        Field(4, 1, "Little Endian"),
        Field(5, 1, "Write Enable"),
        Field(8, 1, "CSC Reset"),
        Field(9, 1, "Reset"),
    Register(62, "Histogram Write Address"),
        HexField(0, 32, "Write Address"),
    Register(63, "Histogram InputSelect"),
        InputSelectField(0, "InputSelect Source"), InputSelectValues(),
    VirtualRegister(0, "HistogramConfig"),
    VirtualRegister(16, "VideoConfig"),
    VirtualRegister(32, "HistogramColorRange"),
    VirtualRegister(33, "CSCPresetNum"),
};
// clang-format on

constexpr auto cRows = Join(cMode, cInputOffsetsAndCoefficientsA0ToB2, cCoefficientC0,
                            cCoefficientsC1C2AndOutputOffsets, cHistogram);

// Virtual registers count as registers too: the groups written here give 10, four of them virtual,
// and the shared rows supply the other 12.
static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 22, .fields = 27, .values = 23, .inputSelectFields = 1, .virtualRegisters = 4}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4HistogramRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4HistogramRegisterIndex{cRows};
