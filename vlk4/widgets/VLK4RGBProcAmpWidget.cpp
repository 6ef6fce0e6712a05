/*
 * Controls a colour block made of two matrix converters, a three-channel LUT, chroma filters and
 * output limits, all through fields in the shared register cache. The many CSC1 and CSC2 accessors
 * are thin: each passes a converter number, 0 or 1, and a place to a few private helpers that
 * compute the word and do the access. SetMatrix and GetMatrix move a whole converter at once. The
 * preset number is kept only in mPreset, and every offset or coefficient write clears it. LoadLUT
 * enables channels, resets the write position and then streams all 2048 levels in code order.
 */
#include "vlk4/widgets/VLK4RGBProcAmpWidget.h"

#include "vlk4/common/VLK4CSCMatrix.h"
#include "vlk4/common/VLK4VideoLut.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4CSCCoefficient.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// Fields are given as word, lowest bit and width, relative to mRegisterOffset. Word 0 carries the
// chroma filters, and word 14 carries all of the LUT's control bits, so each access there must
// leave its neighbours alone.
constexpr VLK4RegisterField cChromaFilterEdge = {0, 8, 1};
constexpr VLK4RegisterField cChromaInterpolatorSelect = {0, 12, 2};
constexpr VLK4RegisterField cChromaDecimatorSelect = {0, 16, 2};
constexpr VLK4RegisterField cLUTEnable = {14, 0, 1};
constexpr VLK4RegisterField cLUTWriteChannels = {14, 8, 3};
constexpr VLK4RegisterField cLUTAddressReset = {14, 12, 1};
// One bank bit per LUT channel selector, at bits 4, 5 and 6 of word 14, between the enable bit and
// the channel write bits.
constexpr unsigned cLUTBankShift0 = 4;
constexpr unsigned cLUTBankShift1 = 5;
constexpr unsigned cLUTBankShift2 = 6;
constexpr unsigned cLUTModeWord = 14;
constexpr unsigned cLUTDataWord = 15;
// Words 29 and 30 come straight after the last CSC2 word, 28. Each packs a lower limit in its low
// half and an upper limit in its high half.
constexpr VLK4RegisterField cYLowerLimit = {29, 0, 16};
constexpr VLK4RegisterField cYUpperLimit = {29, 16, 16};
constexpr VLK4RegisterField cCLowerLimit = {30, 0, 16};
constexpr VLK4RegisterField cCUpperLimit = {30, 16, 16};

// CSC2's thirteen words follow CSC1's fifteen words on.
constexpr unsigned cConverterWords[] = {0, 15};
// Coefficients take nine words in a row: 3 to 11 for CSC1 and, with 15 added, 18 to 26 for CSC2.
constexpr unsigned cFirstCoefficientWord = 3;
constexpr unsigned cCoefficientCount = 9;
// A coefficient is a 27-bit two's complement number, so its raw range is -67108864 to 67108863 and
// bit 26 is the sign. ReadCoefficient needs both constants to widen it to an int.
constexpr unsigned cCoefficientMask = 0x7FFFFFF;
constexpr unsigned cCoefficientSignBit = 0x4000000;

// The LUT's levels, their 11-bit codes and the 7-bit slope beside them in a data word.
constexpr int cMinLUTLevel = -512;
// From -512 to 1535 there are 2048 levels, exactly as many as 11 bits can tell apart, so no two
// levels share a code.
constexpr int cMaxLUTLevel = 1535;
constexpr unsigned cLUTCodeMask = 0x7FF;
constexpr unsigned cLUTSlopeMask = 0x7F;
constexpr unsigned cLUTSlopeShift = 11;

// Clamps a level to the LUT's range first, because masking alone would wrap: 1536 without the
// clamp would come out as the code of -512.
unsigned LUTCode(int level)
{
    if (level < cMinLUTLevel)
    {
        level = cMinLUTLevel;
    }
    else if (level > cMaxLUTLevel)
    {
        level = cMaxLUTLevel;
    }
    // Keeping the low 11 bits leaves 0 to 1535 unchanged and puts the negative levels above them:
    // -512 becomes 1536 and -1 becomes 2047.
    return static_cast<unsigned>(level) & cLUTCodeMask;
}

using CoefficientSetter = EKVStatus (VLK4RGBProcAmpWidget::*)(double);
using CoefficientGetter = EKVStatus (VLK4RGBProcAmpWidget::*)(double&);

// The accessors are overloaded for double and int, and the pointer type picks the double versions.
// The order is row by row, A0 to C2, which SetMatrix counts on when it turns an index into a row
// and a column.
const CoefficientSetter cCSC1Setters[] = {
    &VLK4RGBProcAmpWidget::SetCSC1_CoefficientA0, &VLK4RGBProcAmpWidget::SetCSC1_CoefficientA1,
    &VLK4RGBProcAmpWidget::SetCSC1_CoefficientA2, &VLK4RGBProcAmpWidget::SetCSC1_CoefficientB0,
    &VLK4RGBProcAmpWidget::SetCSC1_CoefficientB1, &VLK4RGBProcAmpWidget::SetCSC1_CoefficientB2,
    &VLK4RGBProcAmpWidget::SetCSC1_CoefficientC0, &VLK4RGBProcAmpWidget::SetCSC1_CoefficientC1,
    &VLK4RGBProcAmpWidget::SetCSC1_CoefficientC2,
};
// Must stay in the same order as the setters, or a matrix would be read back with its entries
// moved.
const CoefficientGetter cCSC1Getters[] = {
    &VLK4RGBProcAmpWidget::GetCSC1_CoefficientA0, &VLK4RGBProcAmpWidget::GetCSC1_CoefficientA1,
    &VLK4RGBProcAmpWidget::GetCSC1_CoefficientA2, &VLK4RGBProcAmpWidget::GetCSC1_CoefficientB0,
    &VLK4RGBProcAmpWidget::GetCSC1_CoefficientB1, &VLK4RGBProcAmpWidget::GetCSC1_CoefficientB2,
    &VLK4RGBProcAmpWidget::GetCSC1_CoefficientC0, &VLK4RGBProcAmpWidget::GetCSC1_CoefficientC1,
    &VLK4RGBProcAmpWidget::GetCSC1_CoefficientC2,
};
// Holds the CSC2 accessors in the same order as the CSC1 table, so SetMatrix can swap one table
// for the other and keep its loop.
const CoefficientSetter cCSC2Setters[] = {
    &VLK4RGBProcAmpWidget::SetCSC2_CoefficientA0, &VLK4RGBProcAmpWidget::SetCSC2_CoefficientA1,
    &VLK4RGBProcAmpWidget::SetCSC2_CoefficientA2, &VLK4RGBProcAmpWidget::SetCSC2_CoefficientB0,
    &VLK4RGBProcAmpWidget::SetCSC2_CoefficientB1, &VLK4RGBProcAmpWidget::SetCSC2_CoefficientB2,
    &VLK4RGBProcAmpWidget::SetCSC2_CoefficientC0, &VLK4RGBProcAmpWidget::SetCSC2_CoefficientC1,
    &VLK4RGBProcAmpWidget::SetCSC2_CoefficientC2,
};
const CoefficientGetter cCSC2Getters[] = {
    &VLK4RGBProcAmpWidget::GetCSC2_CoefficientA0, &VLK4RGBProcAmpWidget::GetCSC2_CoefficientA1,
    &VLK4RGBProcAmpWidget::GetCSC2_CoefficientA2, &VLK4RGBProcAmpWidget::GetCSC2_CoefficientB0,
    &VLK4RGBProcAmpWidget::GetCSC2_CoefficientB1, &VLK4RGBProcAmpWidget::GetCSC2_CoefficientB2,
    &VLK4RGBProcAmpWidget::GetCSC2_CoefficientC0, &VLK4RGBProcAmpWidget::GetCSC2_CoefficientC1,
    &VLK4RGBProcAmpWidget::GetCSC2_CoefficientC2,
};

} // namespace

// Each place is a word and a bit shift within a converter, before the converter's own start is
// added. Two 16-bit offsets share the first word and the third has the low half of the next.
const VLK4RGBProcAmpWidget::OffsetPlace VLK4RGBProcAmpWidget::cInputOffsets[3] = {{1, 0}, {1, 16}, {2, 0}};
// The output offsets follow the nine coefficients with the same packing, in words 12 and 13 for
// CSC1 and 27 and 28 for CSC2.
const VLK4RGBProcAmpWidget::OffsetPlace VLK4RGBProcAmpWidget::cOutputOffsets[3] = {
    {12, 0}, {12, 16}, {13, 0}};

// Both converters start with preset 0, the same value that any single offset or coefficient write
// puts back.
VLK4RGBProcAmpWidget::VLK4RGBProcAmpWidget()
    : VLK4FeatureWidget(VLK4_Feature_RGBProcAmpWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mPreset{0, 0}
{
}

EKVStatus VLK4RGBProcAmpWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4RGBProcAmpRegisterIndex);
}

// Only Black and Extend are accepted; they are stored as 0 and 1 in a one-bit field.
EKVStatus VLK4RGBProcAmpWidget::SetChromaFilterEdgeMode(VLK4RGBProcAmpChromaFilterEdge mode)
{
    // Unknown has to be refused here, since 0 minus 1 on an unsigned value would wrap to a huge
    // number.
    if (mode < VLK4_RGBProcAmpChromaFilterEdge_Black || mode > VLK4_RGBProcAmpChromaFilterEdge_Extend)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cChromaFilterEdge.Write(mpRegisterCache, mRegisterOffset, mode - 1);
}

// Adds back the one that the setter took off. Both values of a one-bit field are valid modes, so
// no Unknown case is needed.
EKVStatus VLK4RGBProcAmpWidget::GetChromaFilterEdgeMode(VLK4RGBProcAmpChromaFilterEdge& mode)
{
    unsigned code = 0;
    const EKVStatus status = cChromaFilterEdge.Read(mpRegisterCache, mRegisterOffset, code);
    if (status > 0)
    {
        mode = static_cast<VLK4RGBProcAmpChromaFilterEdge>(code + 1);
    }
    return status;
}

// Stores Full, Simple and None as 0, 1 and 2. Unknown or a value above None is refused before the
// register is touched.
EKVStatus VLK4RGBProcAmpWidget::SetChromaInterpolatorFilterSelect(VLK4RGBProcAmpChromaFilterSelect select)
{
    if (select < VLK4_RGBProcAmpChromaFilterSelect_Full || select > VLK4_RGBProcAmpChromaFilterSelect_None)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cChromaInterpolatorSelect.Write(mpRegisterCache, mRegisterOffset, select - 1);
}

EKVStatus VLK4RGBProcAmpWidget::GetChromaInterpolatorFilterSelect(VLK4RGBProcAmpChromaFilterSelect& select)
{
    unsigned code = 0;
    const EKVStatus status = cChromaInterpolatorSelect.Read(mpRegisterCache, mRegisterOffset, code);
    if (status > 0)
    {
        // A two-bit field can hold 3, which no setter here writes, so that code is reported as
        // Unknown instead of being cast to a value outside the enum.
        select = code < 3 ? static_cast<VLK4RGBProcAmpChromaFilterSelect>(code + 1)
                          : VLK4_RGBProcAmpChromaFilterSelect_Unknown;
    }
    return status;
}

// Works like the interpolator's setter but on bits 16 and 17 of word 0, so the two filters can be
// chosen independently.
EKVStatus VLK4RGBProcAmpWidget::SetChromaDecimatorFilterSelect(VLK4RGBProcAmpChromaFilterSelect select)
{
    if (select < VLK4_RGBProcAmpChromaFilterSelect_Full || select > VLK4_RGBProcAmpChromaFilterSelect_None)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cChromaDecimatorSelect.Write(mpRegisterCache, mRegisterOffset, select - 1);
}

EKVStatus VLK4RGBProcAmpWidget::GetChromaDecimatorFilterSelect(VLK4RGBProcAmpChromaFilterSelect& select)
{
    unsigned code = 0;
    const EKVStatus status = cChromaDecimatorSelect.Read(mpRegisterCache, mRegisterOffset, code);
    if (status > 0)
    {
        select = code < 3 ? static_cast<VLK4RGBProcAmpChromaFilterSelect>(code + 1)
                          : VLK4_RGBProcAmpChromaFilterSelect_Unknown;
    }
    return status;
}

// The offset accessors differ only in the converter number and the table entry they pass on;
// WriteOffset does the rest, including clearing CSC1's preset.
EKVStatus VLK4RGBProcAmpWidget::SetCSC1_InputVideoOffset0(short offset)
{
    return WriteOffset(0, cInputOffsets[0], offset);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_InputVideoOffset0(short& offset)
{
    return ReadOffset(0, cInputOffsets[0], offset);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_InputVideoOffset1(short offset)
{
    return WriteOffset(0, cInputOffsets[1], offset);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_InputVideoOffset1(short& offset)
{
    return ReadOffset(0, cInputOffsets[1], offset);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_InputVideoOffset2(short offset)
{
    return WriteOffset(0, cInputOffsets[2], offset);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_InputVideoOffset2(short& offset)
{
    return ReadOffset(0, cInputOffsets[2], offset);
}

// Writes the three offsets in turn and stops at the first failure, so earlier ones may already
// have changed.
EKVStatus VLK4RGBProcAmpWidget::SetCSC1_InputVideoOffsets(short offset0, short offset1, short offset2)
{
    return WriteOffsets(0, cInputOffsets, offset0, offset1, offset2);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_InputVideoOffsets(short& offset0, short& offset1, short& offset2)
{
    return ReadOffsets(0, cInputOffsets, offset0, offset1, offset2);
}

// The double version converts and then calls the int version, so both kinds of caller end in the
// same WriteCoefficient call. The remaining coefficient accessors follow this pattern.
EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientA0(double value)
{
    return SetCSC1_CoefficientA0(ConvertCoefFloatToInt(value));
}

// Takes the raw fixed-point value. The second argument is the row-by-row index, 0 for A0 up to 8
// for C2.
EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientA0(int value)
{
    return WriteCoefficient(0, 0, value);
}

// Reads the raw value through the int overload, chosen by the type of the local variable, and
// converts it only on success; otherwise value is left as it was.
EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientA0(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC1_CoefficientA0(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientA0(int& value)
{
    return ReadCoefficient(0, 0, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientA1(double value)
{
    return SetCSC1_CoefficientA1(ConvertCoefFloatToInt(value));
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientA1(int value)
{
    return WriteCoefficient(0, 1, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientA1(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC1_CoefficientA1(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientA1(int& value)
{
    return ReadCoefficient(0, 1, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientA2(double value)
{
    return SetCSC1_CoefficientA2(ConvertCoefFloatToInt(value));
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientA2(int value)
{
    return WriteCoefficient(0, 2, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientA2(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC1_CoefficientA2(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientA2(int& value)
{
    return ReadCoefficient(0, 2, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientB0(double value)
{
    return SetCSC1_CoefficientB0(ConvertCoefFloatToInt(value));
}

// Row B starts at index 3, three places after A0, which is word 6 of the block for CSC1.
EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientB0(int value)
{
    return WriteCoefficient(0, 3, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientB0(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC1_CoefficientB0(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientB0(int& value)
{
    return ReadCoefficient(0, 3, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientB1(double value)
{
    return SetCSC1_CoefficientB1(ConvertCoefFloatToInt(value));
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientB1(int value)
{
    return WriteCoefficient(0, 4, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientB1(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC1_CoefficientB1(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientB1(int& value)
{
    return ReadCoefficient(0, 4, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientB2(double value)
{
    return SetCSC1_CoefficientB2(ConvertCoefFloatToInt(value));
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientB2(int value)
{
    return WriteCoefficient(0, 5, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientB2(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC1_CoefficientB2(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientB2(int& value)
{
    return ReadCoefficient(0, 5, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientC0(double value)
{
    return SetCSC1_CoefficientC0(ConvertCoefFloatToInt(value));
}

// Row C starts at index 6, word 9 of the block for CSC1.
EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientC0(int value)
{
    return WriteCoefficient(0, 6, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientC0(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC1_CoefficientC0(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientC0(int& value)
{
    return ReadCoefficient(0, 6, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientC1(double value)
{
    return SetCSC1_CoefficientC1(ConvertCoefFloatToInt(value));
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientC1(int value)
{
    return WriteCoefficient(0, 7, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientC1(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC1_CoefficientC1(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientC1(int& value)
{
    return ReadCoefficient(0, 7, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientC2(double value)
{
    return SetCSC1_CoefficientC2(ConvertCoefFloatToInt(value));
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_CoefficientC2(int value)
{
    return WriteCoefficient(0, 8, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientC2(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC1_CoefficientC2(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_CoefficientC2(int& value)
{
    return ReadCoefficient(0, 8, value);
}

// Expects nine doubles in row order, A0 to C2. The length cannot be checked, so a shorter array
// would be read past its end.
EKVStatus VLK4RGBProcAmpWidget::SetCSC1_Coefficients(double* coefficients)
{
    if (coefficients == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    for (unsigned k = 0; k < cCoefficientCount; k++)
    {
        // Calls through the member pointer table, so each value takes the same conversion and
        // limiting as a single setter call. A failure at index 4 leaves the first four
        // coefficients written.
        const EKVStatus status = (this->*cCSC1Setters[k])(coefficients[k]);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// The caller must supply room for nine doubles. If a read fails, entries before it have been
// overwritten and the failing one and those after it keep their old contents.
EKVStatus VLK4RGBProcAmpWidget::GetCSC1_Coefficients(double* coefficients)
{
    if (coefficients == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    for (unsigned k = 0; k < cCoefficientCount; k++)
    {
        const EKVStatus status = (this->*cCSC1Getters[k])(coefficients[k]);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_OutputVideoOffsetA(short offset)
{
    return WriteOffset(0, cOutputOffsets[0], offset);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_OutputVideoOffsetA(short& offset)
{
    return ReadOffset(0, cOutputOffsets[0], offset);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_OutputVideoOffsetB(short offset)
{
    return WriteOffset(0, cOutputOffsets[1], offset);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_OutputVideoOffsetB(short& offset)
{
    return ReadOffset(0, cOutputOffsets[1], offset);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_OutputVideoOffsetC(short offset)
{
    return WriteOffset(0, cOutputOffsets[2], offset);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_OutputVideoOffsetC(short& offset)
{
    return ReadOffset(0, cOutputOffsets[2], offset);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC1_OutputVideoOffsets(short offsetA, short offsetB, short offsetC)
{
    return WriteOffsets(0, cOutputOffsets, offsetA, offsetB, offsetC);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1_OutputVideoOffsets(short& offsetA, short& offsetB, short& offsetC)
{
    return ReadOffsets(0, cOutputOffsets, offsetA, offsetB, offsetC);
}

// Loads a full converter, both sets of offsets and all nine coefficients, and remembers the
// matrix's preset; SetMatrix leaves the argument unchanged.
EKVStatus VLK4RGBProcAmpWidget::SetCSC1(VLK4CSCMatrix& matrix)
{
    return SetMatrix(0, matrix);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC1(VLK4CSCMatrix& matrix)
{
    return GetMatrix(0, matrix);
}

// From here on the accessors pass converter 1, which adds 15 to each word, so this offset lives in
// word 16 and clears only CSC2's preset.
EKVStatus VLK4RGBProcAmpWidget::SetCSC2_InputVideoOffset0(short offset)
{
    return WriteOffset(1, cInputOffsets[0], offset);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_InputVideoOffset0(short& offset)
{
    return ReadOffset(1, cInputOffsets[0], offset);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_InputVideoOffset1(short offset)
{
    return WriteOffset(1, cInputOffsets[1], offset);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_InputVideoOffset1(short& offset)
{
    return ReadOffset(1, cInputOffsets[1], offset);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_InputVideoOffset2(short offset)
{
    return WriteOffset(1, cInputOffsets[2], offset);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_InputVideoOffset2(short& offset)
{
    return ReadOffset(1, cInputOffsets[2], offset);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_InputVideoOffsets(short offset0, short offset1, short offset2)
{
    return WriteOffsets(1, cInputOffsets, offset0, offset1, offset2);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_InputVideoOffsets(short& offset0, short& offset1, short& offset2)
{
    return ReadOffsets(1, cInputOffsets, offset0, offset1, offset2);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientA0(double value)
{
    return SetCSC2_CoefficientA0(ConvertCoefFloatToInt(value));
}

// Index 0 lands in word 18 here: 15 for the converter, 3 for the first coefficient and 0 for the
// index.
EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientA0(int value)
{
    return WriteCoefficient(1, 0, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientA0(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC2_CoefficientA0(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientA0(int& value)
{
    return ReadCoefficient(1, 0, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientA1(double value)
{
    return SetCSC2_CoefficientA1(ConvertCoefFloatToInt(value));
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientA1(int value)
{
    return WriteCoefficient(1, 1, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientA1(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC2_CoefficientA1(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientA1(int& value)
{
    return ReadCoefficient(1, 1, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientA2(double value)
{
    return SetCSC2_CoefficientA2(ConvertCoefFloatToInt(value));
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientA2(int value)
{
    return WriteCoefficient(1, 2, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientA2(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC2_CoefficientA2(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientA2(int& value)
{
    return ReadCoefficient(1, 2, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientB0(double value)
{
    return SetCSC2_CoefficientB0(ConvertCoefFloatToInt(value));
}

// Index 3 gives word 21, the start of row B for CSC2.
EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientB0(int value)
{
    return WriteCoefficient(1, 3, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientB0(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC2_CoefficientB0(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientB0(int& value)
{
    return ReadCoefficient(1, 3, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientB1(double value)
{
    return SetCSC2_CoefficientB1(ConvertCoefFloatToInt(value));
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientB1(int value)
{
    return WriteCoefficient(1, 4, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientB1(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC2_CoefficientB1(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientB1(int& value)
{
    return ReadCoefficient(1, 4, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientB2(double value)
{
    return SetCSC2_CoefficientB2(ConvertCoefFloatToInt(value));
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientB2(int value)
{
    return WriteCoefficient(1, 5, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientB2(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC2_CoefficientB2(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientB2(int& value)
{
    return ReadCoefficient(1, 5, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientC0(double value)
{
    return SetCSC2_CoefficientC0(ConvertCoefFloatToInt(value));
}

// Index 6 gives word 24, the start of row C for CSC2.
EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientC0(int value)
{
    return WriteCoefficient(1, 6, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientC0(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC2_CoefficientC0(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientC0(int& value)
{
    return ReadCoefficient(1, 6, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientC1(double value)
{
    return SetCSC2_CoefficientC1(ConvertCoefFloatToInt(value));
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientC1(int value)
{
    return WriteCoefficient(1, 7, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientC1(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC2_CoefficientC1(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientC1(int& value)
{
    return ReadCoefficient(1, 7, value);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientC2(double value)
{
    return SetCSC2_CoefficientC2(ConvertCoefFloatToInt(value));
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_CoefficientC2(int value)
{
    return WriteCoefficient(1, 8, value);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientC2(double& value)
{
    int read = 0;
    const EKVStatus status = GetCSC2_CoefficientC2(read);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(read);
    }
    return status;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_CoefficientC2(int& value)
{
    return ReadCoefficient(1, 8, value);
}

// Same contract as the CSC1 version: nine doubles in row order, null refused, and no rollback when
// a later write fails.
EKVStatus VLK4RGBProcAmpWidget::SetCSC2_Coefficients(double* coefficients)
{
    if (coefficients == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    for (unsigned k = 0; k < cCoefficientCount; k++)
    {
        const EKVStatus status = (this->*cCSC2Setters[k])(coefficients[k]);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_Coefficients(double* coefficients)
{
    if (coefficients == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    for (unsigned k = 0; k < cCoefficientCount; k++)
    {
        const EKVStatus status = (this->*cCSC2Getters[k])(coefficients[k]);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// The output offsets reuse the same place table as CSC1, so A is the low half of word 27, B its
// high half and C the low half of word 28.
EKVStatus VLK4RGBProcAmpWidget::SetCSC2_OutputVideoOffsetA(short offset)
{
    return WriteOffset(1, cOutputOffsets[0], offset);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_OutputVideoOffsetA(short& offset)
{
    return ReadOffset(1, cOutputOffsets[0], offset);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_OutputVideoOffsetB(short offset)
{
    return WriteOffset(1, cOutputOffsets[1], offset);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_OutputVideoOffsetB(short& offset)
{
    return ReadOffset(1, cOutputOffsets[1], offset);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_OutputVideoOffsetC(short offset)
{
    return WriteOffset(1, cOutputOffsets[2], offset);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_OutputVideoOffsetC(short& offset)
{
    return ReadOffset(1, cOutputOffsets[2], offset);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2_OutputVideoOffsets(short offsetA, short offsetB, short offsetC)
{
    return WriteOffsets(1, cOutputOffsets, offsetA, offsetB, offsetC);
}

EKVStatus VLK4RGBProcAmpWidget::GetCSC2_OutputVideoOffsets(short& offsetA, short& offsetB, short& offsetC)
{
    return ReadOffsets(1, cOutputOffsets, offsetA, offsetB, offsetC);
}

EKVStatus VLK4RGBProcAmpWidget::SetCSC2(VLK4CSCMatrix& matrix)
{
    return SetMatrix(1, matrix);
}

// The preset it reports comes from this object's memory, not from the registers; see GetMatrix.
EKVStatus VLK4RGBProcAmpWidget::GetCSC2(VLK4CSCMatrix& matrix)
{
    return GetMatrix(1, matrix);
}

// The limits belong to neither converter, so they are written directly and leave both presets
// alone. Lower and upper limits are not compared, so keeping them in order is up to the caller.
EKVStatus VLK4RGBProcAmpWidget::SetYLowerLimit(unsigned short limit)
{
    return cYLowerLimit.Write(mpRegisterCache, mRegisterOffset, limit);
}

// Goes through ReadShort because the field reader fills an unsigned, while the limit is an
// unsigned short.
EKVStatus VLK4RGBProcAmpWidget::GetYLowerLimit(unsigned short& limit)
{
    return ReadShort(cYLowerLimit.word, cYLowerLimit.shift, limit);
}

EKVStatus VLK4RGBProcAmpWidget::SetYUpperLimit(unsigned short limit)
{
    return cYUpperLimit.Write(mpRegisterCache, mRegisterOffset, limit);
}

EKVStatus VLK4RGBProcAmpWidget::GetYUpperLimit(unsigned short& limit)
{
    return ReadShort(cYUpperLimit.word, cYUpperLimit.shift, limit);
}

EKVStatus VLK4RGBProcAmpWidget::SetCLowerLimit(unsigned short limit)
{
    return cCLowerLimit.Write(mpRegisterCache, mRegisterOffset, limit);
}

EKVStatus VLK4RGBProcAmpWidget::GetCLowerLimit(unsigned short& limit)
{
    return ReadShort(cCLowerLimit.word, cCLowerLimit.shift, limit);
}

EKVStatus VLK4RGBProcAmpWidget::SetCUpperLimit(unsigned short limit)
{
    return cCUpperLimit.Write(mpRegisterCache, mRegisterOffset, limit);
}

EKVStatus VLK4RGBProcAmpWidget::GetCUpperLimit(unsigned short& limit)
{
    return ReadShort(cCUpperLimit.word, cCUpperLimit.shift, limit);
}

// Takes a bit mask, so channels can be combined: Channel0 with Channel2 is 5. The setting stays in
// force for later data writes until it is changed.
EKVStatus VLK4RGBProcAmpWidget::SetLUTChannelWriteEnable(VLK4RGBProcAmpLUTChannelWriteEnable channels)
{
    // The enum is unsigned and None, 0, is a legal choice, so only the upper end needs a check.
    if (channels > VLK4_RGBProcAmpLUTChannelWriteEnable_All)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cLUTWriteChannels.Write(mpRegisterCache, mRegisterOffset, channels);
}

// Every value of the three-bit field from 0 to 7 is a meaningful mask, including combinations that
// have no name in the enum.
EKVStatus VLK4RGBProcAmpWidget::GetLUTChannelWriteEnable(VLK4RGBProcAmpLUTChannelWriteEnable& channels)
{
    unsigned value = 0;
    const EKVStatus status = cLUTWriteChannels.Read(mpRegisterCache, mRegisterOffset, value);
    if (status > 0)
    {
        channels = static_cast<VLK4RGBProcAmpLUTChannelWriteEnable>(value);
    }
    return status;
}

// The three selectors differ only in the bit they pass to SetBank, so each can point at a
// different bank.
EKVStatus VLK4RGBProcAmpWidget::SetLUTBankSelect0(VLK4RGBProcAmpLUTBankSelect bank)
{
    return SetBank(cLUTBankShift0, bank);
}

EKVStatus VLK4RGBProcAmpWidget::GetLUTBankSelect0(VLK4RGBProcAmpLUTBankSelect& bank)
{
    return GetBank(cLUTBankShift0, bank);
}

// Reads the current bank and writes the other one. If the read fails nothing is written, since the
// bank to switch to is not known. The other two toggles work the same way on their own bits.
EKVStatus VLK4RGBProcAmpWidget::ToggleLUTBankSelect0()
{
    VLK4RGBProcAmpLUTBankSelect bank = VLK4_RGBProcAmpLUTBankSelect_Bank0;
    const EKVStatus status = GetLUTBankSelect0(bank);
    if (status <= 0)
    {
        return status;
    }
    return SetLUTBankSelect0(bank == VLK4_RGBProcAmpLUTBankSelect_Bank0 ? VLK4_RGBProcAmpLUTBankSelect_Bank1
                                                                        : VLK4_RGBProcAmpLUTBankSelect_Bank0);
}

EKVStatus VLK4RGBProcAmpWidget::SetLUTBankSelect1(VLK4RGBProcAmpLUTBankSelect bank)
{
    return SetBank(cLUTBankShift1, bank);
}

EKVStatus VLK4RGBProcAmpWidget::GetLUTBankSelect1(VLK4RGBProcAmpLUTBankSelect& bank)
{
    return GetBank(cLUTBankShift1, bank);
}

EKVStatus VLK4RGBProcAmpWidget::ToggleLUTBankSelect1()
{
    VLK4RGBProcAmpLUTBankSelect bank = VLK4_RGBProcAmpLUTBankSelect_Bank0;
    const EKVStatus status = GetLUTBankSelect1(bank);
    if (status <= 0)
    {
        return status;
    }
    return SetLUTBankSelect1(bank == VLK4_RGBProcAmpLUTBankSelect_Bank0 ? VLK4_RGBProcAmpLUTBankSelect_Bank1
                                                                        : VLK4_RGBProcAmpLUTBankSelect_Bank0);
}

EKVStatus VLK4RGBProcAmpWidget::SetLUTBankSelect2(VLK4RGBProcAmpLUTBankSelect bank)
{
    return SetBank(cLUTBankShift2, bank);
}

EKVStatus VLK4RGBProcAmpWidget::GetLUTBankSelect2(VLK4RGBProcAmpLUTBankSelect& bank)
{
    return GetBank(cLUTBankShift2, bank);
}

EKVStatus VLK4RGBProcAmpWidget::ToggleLUTBankSelect2()
{
    VLK4RGBProcAmpLUTBankSelect bank = VLK4_RGBProcAmpLUTBankSelect_Bank0;
    const EKVStatus status = GetLUTBankSelect2(bank);
    if (status <= 0)
    {
        return status;
    }
    return SetLUTBankSelect2(bank == VLK4_RGBProcAmpLUTBankSelect_Bank0 ? VLK4_RGBProcAmpLUTBankSelect_Bank1
                                                                        : VLK4_RGBProcAmpLUTBankSelect_Bank0);
}

// Changes only the enable bit in word 14, so the bank and channel choices survive switching the
// LUT off and on. LoadLUT does not call this.
EKVStatus VLK4RGBProcAmpWidget::SetLUTMode(VLK4RGBProcAmpLUTMode mode)
{
    if (mode > VLK4_RGBProcAmpLUTMode_Enable)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cLUTEnable.Write(mpRegisterCache, mRegisterOffset, mode);
}

EKVStatus VLK4RGBProcAmpWidget::GetLUTMode(VLK4RGBProcAmpLUTMode& mode)
{
    unsigned value = 0;
    const EKVStatus status = cLUTEnable.Read(mpRegisterCache, mRegisterOffset, value);
    if (status > 0)
    {
        mode = static_cast<VLK4RGBProcAmpLUTMode>(value);
    }
    return status;
}

// LoadLUT needs this before its first data word, because data writes carry no address of their own
// and the values would otherwise not start at level 0.
EKVStatus VLK4RGBProcAmpWidget::ResetLUTWriteIndex()
{
    return cLUTAddressReset.Write(mpRegisterCache, mRegisterOffset, 1);
}

// Packs one entry into 18 bits: the level's code in bits 0 to 10 and the slope in bits 11 to 17.
// Level -1 with slope 1 gives 0x7FF plus 0x800, which is 0xFFF.
EKVStatus VLK4RGBProcAmpWidget::WriteLUTData(short level, int slope)
{
    // The slope is cut to 7 bits, not clamped, so -1 becomes 0x7F while 128 becomes 0. Masking
    // before the shift keeps a negative slope from filling the upper bits of the word.
    const unsigned slopeBits = static_cast<unsigned>(slope) & cLUTSlopeMask;
    return WriteLUTDataToHardware((slopeBits << cLUTSlopeShift) | LUTCode(level));
}

// Writes the word as it is, with no clamping, so the caller must already have packed it the way
// WriteLUTData does.
EKVStatus VLK4RGBProcAmpWidget::WriteLUTDataToHardware(unsigned word)
{
    return VLK4WholeRegister(cLUTDataWord).Write(mpRegisterCache, mRegisterOffset, word);
}

// Copies a whole LUT into the enabled channels, one data write per level, with every slope set to
// 0. It changes neither the bank selection nor the LUT mode. A failure part way through leaves a
// partly loaded table.
EKVStatus VLK4RGBProcAmpWidget::LoadLUT(VLK4VideoLut* lut, VLK4RGBProcAmpLUTChannelWriteEnable channels)
{
    if (lut == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // A LUT without a table has no value for any level: nothing is loaded rather than a table of
    // whatever its failing lookups leave behind.
    unsigned entries = 0;
    if (lut->GetNumEntries(entries) <= 0 || entries == 0)
    {
        return EKV_STATUS_MISSING;
    }
    // Done before the reset, so a mask above All is refused before any register has been written.
    EKVStatus status = SetLUTChannelWriteEnable(channels);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    status = ResetLUTWriteIndex();
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // With no channel enabled the 2048 data writes would store nothing, so they are skipped; the
    // channel mask and the reset have still been written.
    if (channels == VLK4_RGBProcAmpLUTChannelWriteEnable_None)
    {
        return EKV_STATUS_SUCCESS;
    }
    // The port's addresses are the levels' codes: 0 .. 1535 first, then the negative levels.
    for (int step = 0; step <= cMaxLUTLevel - cMinLUTLevel; step++)
    {
        // Steps 0 to 1535 are levels as they stand. Beyond that 2048 is subtracted, so step 1536
        // is level -512 and step 2047 is level -1, matching the codes LUTCode makes.
        const int level = step <= cMaxLUTLevel ? step : step - (cMaxLUTLevel - cMinLUTLevel + 1);
        int value = 0;
        lut->GetLUTValueForInputLevel(level, value);
        // Narrowing an int to short could turn a large positive value negative, so it is limited
        // first: 40000 becomes 32767, which LUTCode then brings down to 1535. A plain cast would
        // give -25536 and end up at -512.
        const short clamped = static_cast<short>(value < -32768 ? -32768 : (value > 32767 ? 32767 : value));
        status = WriteLUTData(clamped, 0);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Reports fixed limits without reading a register, so it cannot fail. The maximum comes first in
// the argument list.
EKVStatus VLK4RGBProcAmpWidget::GetLUTLimits(int& max, int& min)
{
    max = cMaxLUTLevel;
    min = cMinLUTLevel;
    return EKV_STATUS_SUCCESS;
}

int VLK4RGBProcAmpWidget::ConvertCoefFloatToInt(double value)
{
    return VLK4CSCCoefficient::FloatToInt(value);
}

double VLK4RGBProcAmpWidget::ConvertCoefIntToFloat(int value)
{
    return VLK4CSCCoefficient::IntToFloat(value);
}

int VLK4RGBProcAmpWidget::HardwareLimit(int value)
{
    return VLK4CSCCoefficient::HardwareLimit(value);
}

// All single and grouped offset writes pass through here, which makes it the one place that clears
// the preset for offsets.
EKVStatus VLK4RGBProcAmpWidget::WriteOffset(unsigned converter, const OffsetPlace& place, short offset)
{
    // Cleared before the write, so even a failed write drops the preset: the registers can no
    // longer be assumed to match it.
    mPreset[converter] = 0;
    return WriteShort(cConverterWords[converter] + place.word, place.shift,
                      static_cast<unsigned short>(offset));
}

// The field holds 16 raw bits, and the cast to short brings the sign back: 0xFFC0 becomes -64.
EKVStatus VLK4RGBProcAmpWidget::ReadOffset(unsigned converter, const OffsetPlace& place, short& offset)
{
    unsigned short value = 0;
    const EKVStatus status = ReadShort(cConverterWords[converter] + place.word, place.shift, value);
    if (status > 0)
    {
        offset = static_cast<short>(value);
    }
    return status;
}

// The places must point to three entries, paired in order with the three offsets. Anything other
// than EKV_STATUS_SUCCESS ends the loop, a stricter test than the one above zero used for single
// reads.
EKVStatus VLK4RGBProcAmpWidget::WriteOffsets(unsigned converter, const OffsetPlace* places, short a, short b,
                                             short c)
{
    const short offsets[] = {a, b, c};
    for (unsigned k = 0; k < 3; k++)
    {
        const EKVStatus status = WriteOffset(converter, places[k], offsets[k]);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Outputs are filled one by one, so after a failure the earlier ones hold new values and the rest
// are unchanged.
EKVStatus VLK4RGBProcAmpWidget::ReadOffsets(unsigned converter, const OffsetPlace* places, short& a, short& b,
                                            short& c)
{
    short* offsets[] = {&a, &b, &c};
    for (unsigned k = 0; k < 3; k++)
    {
        const EKVStatus status = ReadOffset(converter, places[k], *offsets[k]);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RGBProcAmpWidget::WriteCoefficient(unsigned converter, unsigned index, int value)
{
    // A single changed coefficient means the converter no longer holds the preset matrix as a
    // whole, so the record is dropped first.
    mPreset[converter] = 0;
    // HardwareLimit is applied here so that raw int values pass through it as well as converted
    // doubles. A negative result is cast to unsigned and its low 27 bits form the field.
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) +
                                              cConverterWords[converter] + cFirstCoefficientWord + index,
                                          static_cast<unsigned>(HardwareLimit(value)), cCoefficientMask, 0);
}

// Gives the raw signed value, which the double getters then convert. On failure value is not
// touched, and the preset is unaffected because nothing is written.
EKVStatus VLK4RGBProcAmpWidget::ReadCoefficient(unsigned converter, unsigned index, int& value)
{
    unsigned field = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + cConverterWords[converter] + cFirstCoefficientWord + index,
        &field, cCoefficientMask, 0);
    if (status > 0)
    {
        // If bit 26 is set, the bits above the field are filled with ones to keep the number
        // negative: 0x7FFFFFF becomes 0xFFFFFFFF, which is -1, while 0x3FFFFFF stays 67108863.
        value = static_cast<int>((field & cCoefficientSignBit) ? (field | ~cCoefficientMask) : field);
    }
    return status;
}

// Writes input offsets, coefficients and output offsets in that order, stopping at the first
// failure. Such a failure leaves a mix of old and new values with the preset at 0.
EKVStatus VLK4RGBProcAmpWidget::SetMatrix(unsigned converter, const VLK4CSCMatrix& matrix)
{
    const CoefficientSetter* setters = converter == 0 ? cCSC1Setters : cCSC2Setters;
    EKVStatus status = WriteOffsets(converter, cInputOffsets, matrix.mPreOffset[0], matrix.mPreOffset[1],
                                    matrix.mPreOffset[2]);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    for (unsigned k = 0; k < cCoefficientCount; k++)
    {
        // Turns the flat index into a row and a column: 5 gives row 1, column 2, which is B2 in
        // the setter table.
        status = (this->*setters[k])(matrix.mCoef[k / 3][k % 3]);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    status = WriteOffsets(converter, cOutputOffsets, matrix.mPostOffset[0], matrix.mPostOffset[1],
                          matrix.mPostOffset[2]);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // Has to come last, because each offset and coefficient write above sets the record back to 0.
    mPreset[converter] = matrix.mPreset;
    return EKV_STATUS_SUCCESS;
}

// Fills the matrix in the same order as SetMatrix writes it. On failure it may be partly
// overwritten and its preset is left as it was.
EKVStatus VLK4RGBProcAmpWidget::GetMatrix(unsigned converter, VLK4CSCMatrix& matrix)
{
    const CoefficientGetter* getters = converter == 0 ? cCSC1Getters : cCSC2Getters;
    EKVStatus status = ReadOffsets(converter, cInputOffsets, matrix.mPreOffset[0], matrix.mPreOffset[1],
                                   matrix.mPreOffset[2]);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    for (unsigned k = 0; k < cCoefficientCount; k++)
    {
        status = (this->*getters[k])(matrix.mCoef[k / 3][k % 3]);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    status = ReadOffsets(converter, cOutputOffsets, matrix.mPostOffset[0], matrix.mPostOffset[1],
                         matrix.mPostOffset[2]);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // Shows the preset of the last complete SetMatrix, or 0 if there was none or if an offset or
    // coefficient was written since.
    matrix.mPreset = static_cast<VLK4CSCMatrix_Preset>(mPreset[converter]);
    return EKV_STATUS_SUCCESS;
}

// Builds a 16-bit field on the spot, as the word depends on the converter. It does not clear the
// preset, so offsets must go through WriteOffset.
EKVStatus VLK4RGBProcAmpWidget::WriteShort(unsigned word, unsigned shift, unsigned short value)
{
    return VLK4RegisterField{word, shift, 16}.Write(mpRegisterCache, mRegisterOffset, value);
}

// The field is 16 bits wide, so narrowing the result to unsigned short loses nothing. Offsets and
// limits both read through here, and the caller's value changes only on success.
EKVStatus VLK4RGBProcAmpWidget::ReadShort(unsigned word, unsigned shift, unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = VLK4RegisterField{word, shift, 16}.Read(mpRegisterCache, mRegisterOffset, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// Takes the bit position, not a channel number, so callers must pass one of the cLUTBankShift
// constants. Any other shift would change an unrelated bit of word 14, such as the LUT enable at
// bit 0.
EKVStatus VLK4RGBProcAmpWidget::SetBank(unsigned shift, VLK4RGBProcAmpLUTBankSelect bank)
{
    if (bank > VLK4_RGBProcAmpLUTBankSelect_Bank1)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return VLK4RegisterField{cLUTModeWord, shift, 1}.Write(mpRegisterCache, mRegisterOffset, bank);
}

// A one-bit field can only yield 0 or 1, which are exactly Bank0 and Bank1, so the cast needs no
// check. The toggles depend on bank being left alone when the read fails.
EKVStatus VLK4RGBProcAmpWidget::GetBank(unsigned shift, VLK4RGBProcAmpLUTBankSelect& bank)
{
    unsigned value = 0;
    const EKVStatus status =
        VLK4RegisterField{cLUTModeWord, shift, 1}.Read(mpRegisterCache, mRegisterOffset, value);
    if (status > 0)
    {
        bank = static_cast<VLK4RGBProcAmpLUTBankSelect>(value);
    }
    return status;
}
