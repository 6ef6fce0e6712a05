/*
 * Lists the registers of the RGB proc amp in address order: filter mode, first converter, LUT
 * control and data, second converter and its output limits. The two converters have the same
 * layout fifteen registers apart, so CSC1 CoefficientB1 at 7 corresponds to CSC2 CoefficientB1 at
 * 22. A layout change in one normally needs the same change in the other. Coefficients are 27-bit
 * fixed-point fields with 24 fraction bits, which puts 1.0 at 16777216 (1 << 24), while the
 * offsets are signed 16-bit fields, two to a register where they are paired.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The RGB proc amp: two colour converters around a banked three-channel LUT.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Mode"),
        Field(8, 1, "ChromaFilterEdge"), Value(0, "Black"), Value(1, "Extend"),
        Field(12, 2, "ChromaIntrpFilterSelect"), Value(0, "ChromaFilterSelectFull"),
            Value(1, "ChromaFilterSelectSimple"), Value(2, "ChromaFilterSelectNone"),
        Field(16, 2, "ChromaDecmtFilterSelect"),
    Register(1, "CSC1 InputVideoOffset01"),
        SignedField(0, 16, "CSC1 InputVideoOffset0"),
        SignedField(16, 16, "CSC1 InputVideoOffset1"),
    Register(2, "CSC1 InputVideoOffset2"),
        SignedField(0, 16, "CSC1 InputVideoOffset2"),
    Register(3, "CSC1 CoefficientA0"),
        FixedField(0, 27, 24, "CSC1 CoefficientA0"),
    Register(4, "CSC1 CoefficientA1"),
        FixedField(0, 27, 24, "CSC1 CoefficientA1"),
    Register(5, "CSC1 CoefficientA2"),
        FixedField(0, 27, 24, "CSC1 CoefficientA2"),
    Register(6, "CSC1 CoefficientB0"),
        FixedField(0, 27, 24, "CSC1 CoefficientB0"),
    Register(7, "CSC1 CoefficientB1"),
        FixedField(0, 27, 24, "CSC1 CoefficientB1"),
    Register(8, "CSC1 CoefficientB2"),
        FixedField(0, 27, 24, "CSC1 CoefficientB2"),
    Register(9, "CSC1 CoefficientC0"),
        FixedField(0, 27, 24, "CSC1 CoefficientC0"),
    Register(10, "CSC1 CoefficientC1"),
        FixedField(0, 27, 24, "CSC1 CoefficientC1"),
    Register(11, "CSC1 CoefficientC2"),
        FixedField(0, 27, 24, "CSC1 CoefficientC2"),
    Register(12, "CSC1 OutputVideoOffsetAB"),
        SignedField(0, 16, "CSC1 OutputVideoOffsetA"),
        SignedField(16, 16, "CSC1 OutputVideoOffsetB"),
    Register(13, "CSC1 OutputVideoOffsetC"),
        SignedField(0, 16, "CSC1 OutputVideoOffsetC"),
    Register(14, "LUTMode"),
        Field(0, 1, "LUTEnable"), Value(0, "LUTBypass"), Value(1, "LUTEnable"),
        Field(4, 1, "LUTBankSelect0"),
        Field(5, 1, "LUTBankSelect1"),
        Field(6, 1, "LUTBankSelect2"), Value(0, "LUTBank0"), Value(1, "LUTBank1"),
        Field(8, 3, "LUTWriteChannelSelect"), Value(0, "LUTWriteChannelNone"), Value(1, "LUTWriteChannel0"),
            Value(2, "LUTWriteChannel1"), Value(4, "LUTWriteChannel2"), Value(7, "LUTWriteChannelAll"),
        Field(12, 1, "LUTAddressReset"), Value(1, "LUTAddressReset"),
    Register(15, "LUTDataWrite"),
        HexField(0, 32, "LUTDataWrite"), Value(2048, "LUTSize"), Value(-512, "MinLUTVideoLevel"),
            Value(1535, "MaxLUTVideoLevel"),
    Register(16, "CSC2 InputVideoOffset01"),
        SignedField(0, 16, "CSC2 InputVideoOffset0"),
        SignedField(16, 16, "CSC2 InputVideoOffset1"),
    Register(17, "CSC2 InputVideoOffset2"),
        SignedField(0, 16, "CSC2 InputVideoOffset2"),
    Register(18, "CSC2 CoefficientA0"),
        FixedField(0, 27, 24, "CSC2 CoefficientA0"),
    Register(19, "CSC2 CoefficientA1"),
        FixedField(0, 27, 24, "CSC2 CoefficientA1"),
    Register(20, "CSC2 CoefficientA2"),
        FixedField(0, 27, 24, "CSC2 CoefficientA2"),
    Register(21, "CSC2 CoefficientB0"),
        FixedField(0, 27, 24, "CSC2 CoefficientB0"),
    Register(22, "CSC2 CoefficientB1"),
        FixedField(0, 27, 24, "CSC2 CoefficientB1"),
    Register(23, "CSC2 CoefficientB2"),
        FixedField(0, 27, 24, "CSC2 CoefficientB2"),
    Register(24, "CSC2 CoefficientC0"),
        FixedField(0, 27, 24, "CSC2 CoefficientC0"),
    Register(25, "CSC2 CoefficientC1"),
        FixedField(0, 27, 24, "CSC2 CoefficientC1"),
    Register(26, "CSC2 CoefficientC2"),
        FixedField(0, 27, 24, "CSC2 CoefficientC2"),
    Register(27, "CSC2 OutputVideoOffsetAB"),
        SignedField(0, 16, "CSC2 OutputVideoOffsetA"),
        SignedField(16, 16, "CSC2 OutputVideoOffsetB"),
    Register(28, "CSC2 OutputVideoOffsetC"),
        SignedField(0, 16, "CSC2 OutputVideoOffsetC"),
    Register(29, "CSC2 YLimit"),
        HexField(0, 16, "CSC2 YLimitLow"),
        HexField(16, 16, "CSC2 YLimitHigh"),
    Register(30, "CSC2 CLimit"),
        HexField(0, 16, "CSC2 CLimitLow"),
        HexField(16, 16, "CSC2 CLimitHigh"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 31, .fields = 44, .values = 18, .inputSelectFields = 0, .virtualRegisters = 0}));
// Not all of the 18 values counted before this line are codes that a field can be set to. The
// three under LUTDataWrite are limits that depend on each other: levels from -512 to 1535 are 1535
// + 512 + 1 = 2048 entries, the LUTSize row, so changing one means changing another.
// LUTWriteChannelSelect has one bit per channel, 1, 2 and 4, and LUTWriteChannelAll is their sum,
// 7. Each converter accounts for 15 of the 44 fields, not counting the limits.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4RGBProcAmpRegisterIndexTally);

} // namespace

// The Y and C limit registers exist for CSC2 only, at 29 and 30, after the part that the
// converters have in common. Each holds the low limit in bits 0 to 15 and the high limit in bits
// 16 to 31, so 0x03AC0040 means 64 to 940.
constexpr VLK4RegisterIndexTable cVLK4RGBProcAmpRegisterIndex{cRows};
