#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The histogram, with the colour converter at its input; its configuration records are kept in virtual
// registers.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "CSC Mode"),
        Field(0, 2, "CSC InputPixelFormat"), Value(0, "InputPixelFormatRGB444"),
            Value(1, "InputPixelFormatYCbCr444"), Value(2, "InputPixelFormatYC422"),
        Field(4, 2, "CSC OutputPixelFormat"), Value(0, "OutputPixelFormatRGB444"),
            Value(1, "OutputPixelFormatYCbCr444"), Value(2, "OutputPixelFormatYC422"),
        Field(8, 1, "CSC ChromaFilterEdge"), Value(0, "ChromaFilterEdgeBlack"),
            Value(1, "ChromaFilterEdgeExtend"),
        Field(12, 2, "CSC ChromaFilterSelect"), Value(0, "ChromaFilterSelectFull"),
            Value(1, "ChromaFilterSelectSimple"), Value(2, "ChromaFilterSelectNone"),
    Register(1, "CSC InputVideoOffset01"),
        SignedField(0, 16, "CSC InputVideoOffset0"),
        SignedField(16, 16, "CSC InputVideoOffset1"),
    Register(2, "CSC InputVideoOffset2"),
        SignedField(0, 16, "CSC InputVideoOffset2"),
    Register(3, "CSC CoefficientA0"),
        FixedField(0, 27, 24, "CSC CoefficientA0"),
    Register(4, "CSC CoefficientA1"),
        FixedField(0, 27, 24, "CSC CoefficientA1"),
    Register(5, "CSC CoefficientA2"),
        FixedField(0, 27, 24, "CSC CoefficientA2"),
    Register(6, "CSC CoefficientB0"),
        FixedField(0, 27, 24, "CSC CoefficientB0"),
    Register(7, "CSC CoefficientB1"),
        FixedField(0, 27, 24, "CSC CoefficientB1"),
    Register(8, "CSC CoefficientB2"),
        FixedField(0, 27, 24, "CSC CoefficientB2"),
    Register(9, "CSC CoefficientC0"),
        FixedField(0, 27, 24, "Contro CSC CoefficientC0"),
    Register(10, "CSC CoefficientC1"),
        FixedField(0, 27, 24, "CSC CoefficientC1"),
    Register(11, "CSC CoefficientC2"),
        FixedField(0, 27, 24, "CSC CoefficientC2"),
    Register(12, "CSC OutputVideoOffsetAB"),
        SignedField(0, 16, "CSC OutputVideoOffsetA"),
        SignedField(16, 16, "CSC OutputVideoOffsetB"),
    Register(13, "CSC OutputVideoOffsetC"),
        SignedField(0, 16, "CSC OutputVideoOffsetC"),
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

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 22, .fields = 27, .values = 23, .inputSelectFields = 1, .virtualRegisters = 4}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4HistogramRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4HistogramRegisterIndex{cRows};
