/*
 * Controls a video colour path through register words, and reads its settings back from them. The
 * public calls for the two converters mirror each other, and the private helpers take a converter
 * number, so one routine can serve both. Offsets travel as 16-bit fields found by word and shift,
 * and coefficients as integer codes. Table loading depends on order: the channels are enabled and
 * the port address is reset before the entries are written, because each write moves the address
 * on. Results come back through reference or pointer arguments, while the return value carries the
 * status.
 */
#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RGBProcAmpEnums.h"

// The class uses these two types only by reference and pointer, so declaring them is enough here.
// Code that creates a matrix or a table must include the full definitions itself.
class VLK4CSCMatrix;
class VLK4VideoLut;

// An RGB processing amplifier: two 3x3 colour-space converters with input and output offsets (CSC1 and
// CSC2), Y and C clip limits after CSC2, a three-channel 2048-entry LUT with a bank per channel loaded
// through an auto-incrementing data port, and the chroma interpolation and decimation filters. Every
// operation is a register access; the block keeps only the preset numbers of the last whole matrices.
class VLK4RGBProcAmpWidget : public VLK4FeatureWidget
{
public:
    VLK4RGBProcAmpWidget();

    EKVStatus BuildRegisterIndex() override;

    // The edge mode is a single setting, while the interpolator and the decimator below each have
    // a filter selection of their own.
    virtual EKVStatus SetChromaFilterEdgeMode(VLK4RGBProcAmpChromaFilterEdge mode);
    virtual EKVStatus GetChromaFilterEdgeMode(VLK4RGBProcAmpChromaFilterEdge& mode);
    virtual EKVStatus SetChromaInterpolatorFilterSelect(VLK4RGBProcAmpChromaFilterSelect select);
    virtual EKVStatus GetChromaInterpolatorFilterSelect(VLK4RGBProcAmpChromaFilterSelect& select);
    virtual EKVStatus SetChromaDecimatorFilterSelect(VLK4RGBProcAmpChromaFilterSelect select);
    virtual EKVStatus GetChromaDecimatorFilterSelect(VLK4RGBProcAmpChromaFilterSelect& select);

    // CSC1: offsets are signed 16-bit; coefficients signed with 24 fraction bits, -4 to just under 4.
    virtual EKVStatus SetCSC1(VLK4CSCMatrix& matrix);
    virtual EKVStatus GetCSC1(VLK4CSCMatrix& matrix);
    // The parameter is a short, so a wider value is narrowed before the call sees it: 40000
    // arrives as -25536. Range checks therefore belong in the caller.
    virtual EKVStatus SetCSC1_InputVideoOffset0(short offset);
    virtual EKVStatus GetCSC1_InputVideoOffset0(short& offset);
    virtual EKVStatus SetCSC1_InputVideoOffset1(short offset);
    virtual EKVStatus GetCSC1_InputVideoOffset1(short& offset);
    virtual EKVStatus SetCSC1_InputVideoOffset2(short offset);
    virtual EKVStatus GetCSC1_InputVideoOffset2(short& offset);
    virtual EKVStatus SetCSC1_InputVideoOffsets(short offset0, short offset1, short offset2);
    virtual EKVStatus GetCSC1_InputVideoOffsets(short& offset0, short& offset1, short& offset2);
    // The argument type decides the meaning. The double overload takes the real coefficient and
    // the int overload takes the register code, so 1.0 means one (code 16777216), while a plain 1
    // means one step of 1/16777216. A float goes to the double overload, but an unsigned or long
    // argument is ambiguous and does not compile.
    virtual EKVStatus SetCSC1_CoefficientA0(double value);
    virtual EKVStatus SetCSC1_CoefficientA0(int value);
    // The variable passed in selects the form of the result: a double receives the real value and
    // an int the code. A float variable binds to neither overload.
    virtual EKVStatus GetCSC1_CoefficientA0(double& value);
    virtual EKVStatus GetCSC1_CoefficientA0(int& value);
    virtual EKVStatus SetCSC1_CoefficientA1(double value);
    virtual EKVStatus SetCSC1_CoefficientA1(int value);
    virtual EKVStatus GetCSC1_CoefficientA1(double& value);
    virtual EKVStatus GetCSC1_CoefficientA1(int& value);
    virtual EKVStatus SetCSC1_CoefficientA2(double value);
    virtual EKVStatus SetCSC1_CoefficientA2(int value);
    virtual EKVStatus GetCSC1_CoefficientA2(double& value);
    virtual EKVStatus GetCSC1_CoefficientA2(int& value);
    virtual EKVStatus SetCSC1_CoefficientB0(double value);
    virtual EKVStatus SetCSC1_CoefficientB0(int value);
    virtual EKVStatus GetCSC1_CoefficientB0(double& value);
    virtual EKVStatus GetCSC1_CoefficientB0(int& value);
    virtual EKVStatus SetCSC1_CoefficientB1(double value);
    virtual EKVStatus SetCSC1_CoefficientB1(int value);
    virtual EKVStatus GetCSC1_CoefficientB1(double& value);
    virtual EKVStatus GetCSC1_CoefficientB1(int& value);
    virtual EKVStatus SetCSC1_CoefficientB2(double value);
    virtual EKVStatus SetCSC1_CoefficientB2(int value);
    virtual EKVStatus GetCSC1_CoefficientB2(double& value);
    virtual EKVStatus GetCSC1_CoefficientB2(int& value);
    virtual EKVStatus SetCSC1_CoefficientC0(double value);
    virtual EKVStatus SetCSC1_CoefficientC0(int value);
    virtual EKVStatus GetCSC1_CoefficientC0(double& value);
    virtual EKVStatus GetCSC1_CoefficientC0(int& value);
    virtual EKVStatus SetCSC1_CoefficientC1(double value);
    virtual EKVStatus SetCSC1_CoefficientC1(int value);
    virtual EKVStatus GetCSC1_CoefficientC1(double& value);
    virtual EKVStatus GetCSC1_CoefficientC1(int& value);
    virtual EKVStatus SetCSC1_CoefficientC2(double value);
    virtual EKVStatus SetCSC1_CoefficientC2(int value);
    virtual EKVStatus GetCSC1_CoefficientC2(double& value);
    virtual EKVStatus GetCSC1_CoefficientC2(int& value);
    // Nine coefficients in the order A0 .. C2; -6 for null.
    virtual EKVStatus SetCSC1_Coefficients(double* coefficients);
    // The caller supplies room for nine doubles. The pointer carries no length, so a shorter array
    // cannot be detected. The order runs row by row, which puts B0 at element 3, B1 at element 4
    // and C2 at element 8.
    virtual EKVStatus GetCSC1_Coefficients(double* coefficients);
    virtual EKVStatus SetCSC1_OutputVideoOffsetA(short offset);
    virtual EKVStatus GetCSC1_OutputVideoOffsetA(short& offset);
    virtual EKVStatus SetCSC1_OutputVideoOffsetB(short offset);
    virtual EKVStatus GetCSC1_OutputVideoOffsetB(short& offset);
    virtual EKVStatus SetCSC1_OutputVideoOffsetC(short offset);
    virtual EKVStatus GetCSC1_OutputVideoOffsetC(short& offset);
    virtual EKVStatus SetCSC1_OutputVideoOffsets(short offsetA, short offsetB, short offsetC);
    virtual EKVStatus GetCSC1_OutputVideoOffsets(short& offsetA, short& offsetB, short& offsetC);

    // CSC2: offsets are signed 16-bit; coefficients signed with 24 fraction bits, -4 to just under 4.
    virtual EKVStatus SetCSC2(VLK4CSCMatrix& matrix);
    virtual EKVStatus GetCSC2(VLK4CSCMatrix& matrix);
    virtual EKVStatus SetCSC2_InputVideoOffset0(short offset);
    virtual EKVStatus GetCSC2_InputVideoOffset0(short& offset);
    virtual EKVStatus SetCSC2_InputVideoOffset1(short offset);
    virtual EKVStatus GetCSC2_InputVideoOffset1(short& offset);
    virtual EKVStatus SetCSC2_InputVideoOffset2(short offset);
    virtual EKVStatus GetCSC2_InputVideoOffset2(short& offset);
    virtual EKVStatus SetCSC2_InputVideoOffsets(short offset0, short offset1, short offset2);
    virtual EKVStatus GetCSC2_InputVideoOffsets(short& offset0, short& offset1, short& offset2);
    // A derived class that overrides just one of these overloads hides the other with the same
    // name. It needs a using declaration, or an integer code would silently convert to double and
    // be scaled again.
    virtual EKVStatus SetCSC2_CoefficientA0(double value);
    virtual EKVStatus SetCSC2_CoefficientA0(int value);
    virtual EKVStatus GetCSC2_CoefficientA0(double& value);
    virtual EKVStatus GetCSC2_CoefficientA0(int& value);
    virtual EKVStatus SetCSC2_CoefficientA1(double value);
    virtual EKVStatus SetCSC2_CoefficientA1(int value);
    virtual EKVStatus GetCSC2_CoefficientA1(double& value);
    virtual EKVStatus GetCSC2_CoefficientA1(int& value);
    virtual EKVStatus SetCSC2_CoefficientA2(double value);
    virtual EKVStatus SetCSC2_CoefficientA2(int value);
    virtual EKVStatus GetCSC2_CoefficientA2(double& value);
    virtual EKVStatus GetCSC2_CoefficientA2(int& value);
    virtual EKVStatus SetCSC2_CoefficientB0(double value);
    virtual EKVStatus SetCSC2_CoefficientB0(int value);
    virtual EKVStatus GetCSC2_CoefficientB0(double& value);
    virtual EKVStatus GetCSC2_CoefficientB0(int& value);
    virtual EKVStatus SetCSC2_CoefficientB1(double value);
    virtual EKVStatus SetCSC2_CoefficientB1(int value);
    virtual EKVStatus GetCSC2_CoefficientB1(double& value);
    virtual EKVStatus GetCSC2_CoefficientB1(int& value);
    virtual EKVStatus SetCSC2_CoefficientB2(double value);
    virtual EKVStatus SetCSC2_CoefficientB2(int value);
    virtual EKVStatus GetCSC2_CoefficientB2(double& value);
    virtual EKVStatus GetCSC2_CoefficientB2(int& value);
    virtual EKVStatus SetCSC2_CoefficientC0(double value);
    virtual EKVStatus SetCSC2_CoefficientC0(int value);
    virtual EKVStatus GetCSC2_CoefficientC0(double& value);
    virtual EKVStatus GetCSC2_CoefficientC0(int& value);
    virtual EKVStatus SetCSC2_CoefficientC1(double value);
    virtual EKVStatus SetCSC2_CoefficientC1(int value);
    virtual EKVStatus GetCSC2_CoefficientC1(double& value);
    virtual EKVStatus GetCSC2_CoefficientC1(int& value);
    virtual EKVStatus SetCSC2_CoefficientC2(double value);
    virtual EKVStatus SetCSC2_CoefficientC2(int value);
    virtual EKVStatus GetCSC2_CoefficientC2(double& value);
    virtual EKVStatus GetCSC2_CoefficientC2(int& value);
    // Nine coefficients in the order A0 .. C2; -6 for null.
    virtual EKVStatus SetCSC2_Coefficients(double* coefficients);
    virtual EKVStatus GetCSC2_Coefficients(double* coefficients);
    virtual EKVStatus SetCSC2_OutputVideoOffsetA(short offset);
    virtual EKVStatus GetCSC2_OutputVideoOffsetA(short& offset);
    virtual EKVStatus SetCSC2_OutputVideoOffsetB(short offset);
    virtual EKVStatus GetCSC2_OutputVideoOffsetB(short& offset);
    virtual EKVStatus SetCSC2_OutputVideoOffsetC(short offset);
    virtual EKVStatus GetCSC2_OutputVideoOffsetC(short& offset);
    virtual EKVStatus SetCSC2_OutputVideoOffsets(short offsetA, short offsetB, short offsetC);
    virtual EKVStatus GetCSC2_OutputVideoOffsets(short& offsetA, short& offsetB, short& offsetC);

    // Limits are unsigned, unlike the offsets, so -1 would arrive as 65535. Each limit has its own
    // call, so moving a window takes two steps: going from 64..940 to 1000..2000, write the upper
    // limit first, or the lower one passes above it for a moment.
    virtual EKVStatus SetYLowerLimit(unsigned short limit);
    virtual EKVStatus GetYLowerLimit(unsigned short& limit);
    virtual EKVStatus SetYUpperLimit(unsigned short limit);
    virtual EKVStatus GetYUpperLimit(unsigned short& limit);
    virtual EKVStatus SetCLowerLimit(unsigned short limit);
    virtual EKVStatus GetCLowerLimit(unsigned short& limit);
    virtual EKVStatus SetCUpperLimit(unsigned short limit);
    virtual EKVStatus GetCUpperLimit(unsigned short& limit);

    // One write can reach several channels at once, which gives them the same curve. Channels with
    // different curves need a separate load for each curve.
    virtual EKVStatus SetLUTChannelWriteEnable(VLK4RGBProcAmpLUTChannelWriteEnable channels);
    virtual EKVStatus GetLUTChannelWriteEnable(VLK4RGBProcAmpLUTChannelWriteEnable& channels);
    virtual EKVStatus SetLUTBankSelect0(VLK4RGBProcAmpLUTBankSelect bank);
    virtual EKVStatus GetLUTBankSelect0(VLK4RGBProcAmpLUTBankSelect& bank);
    virtual EKVStatus ToggleLUTBankSelect0();
    virtual EKVStatus SetLUTBankSelect1(VLK4RGBProcAmpLUTBankSelect bank);
    virtual EKVStatus GetLUTBankSelect1(VLK4RGBProcAmpLUTBankSelect& bank);
    virtual EKVStatus ToggleLUTBankSelect1();
    virtual EKVStatus SetLUTBankSelect2(VLK4RGBProcAmpLUTBankSelect bank);
    virtual EKVStatus GetLUTBankSelect2(VLK4RGBProcAmpLUTBankSelect& bank);
    virtual EKVStatus ToggleLUTBankSelect2();
    virtual EKVStatus SetLUTMode(VLK4RGBProcAmpLUTMode mode);
    virtual EKVStatus GetLUTMode(VLK4RGBProcAmpLUTMode& mode);
    // The LUT data port back to address 0.
    virtual EKVStatus ResetLUTWriteIndex();
    // One entry at the port's address: the level's code (levels beyond -512 .. 1535 at the nearer end) and
    // a 7-bit slope.
    virtual EKVStatus WriteLUTData(short level, int slope);
    // Takes a word that is already packed, whereas WriteLUTData builds it from a level and a
    // slope. For example, level -1 has code 2047, level -512 has code 1536, and level 2000 is
    // first held at 1535.
    virtual EKVStatus WriteLUTDataToHardware(unsigned word);
    // All 2048 entries of the enabled channels in the order of their codes (levels 0 .. 1535, then
    // -512 .. -1). -6 for a null LUT or one without a table, before anything is written.
    virtual EKVStatus LoadLUT(VLK4VideoLut* lut, VLK4RGBProcAmpLUTChannelWriteEnable channels);
    // The maximum comes first. Both arguments are int, so a call with them swapped still compiles.
    virtual EKVStatus GetLUTLimits(int& max, int& min);
    // Scales by 2 to the power 24: 1.5 becomes 25165824 and -4 becomes -67108864. The largest code
    // in range is 67108863, so 4.0 itself does not fit.
    virtual int ConvertCoefFloatToInt(double value);
    // The inverse scaling, so 8388608 gives 0.5. A double holds every int code exactly, so nothing
    // is lost in this direction.
    virtual double ConvertCoefIntToFloat(int value);
    virtual int HardwareLimit(int value);

private:
    // A converter's words: CSC1 from word 1, CSC2 from word 16.
    struct OffsetPlace
    {
        // Bit position of the 16-bit field is kept apart from the word, since a word has room for
        // two offsets.
        unsigned word;
        unsigned shift;
    };
    // Input and output offsets differ only in the table used. Both converters share these tables,
    // because the converter number is passed separately.
    static const OffsetPlace cInputOffsets[3];
    static const OffsetPlace cOutputOffsets[3];

    // A negative offset must be cut to 16 bits before it is shifted, or its sign bits would spill
    // over the neighbouring field: -16 has to become 0xFFF0, not 0xFFFFFFF0.
    EKVStatus WriteOffset(unsigned converter, const OffsetPlace& place, short offset);
    EKVStatus ReadOffset(unsigned converter, const OffsetPlace& place, short& offset);
    // The places pointer must lead to three entries, one for each offset in argument order; its
    // length is not passed.
    EKVStatus WriteOffsets(unsigned converter, const OffsetPlace* places, short a, short b, short c);
    EKVStatus ReadOffsets(unsigned converter, const OffsetPlace* places, short& a, short& b, short& c);
    // Accepts integer codes only, so a real value has to be converted before it gets here.
    EKVStatus WriteCoefficient(unsigned converter, unsigned index, int value);
    EKVStatus ReadCoefficient(unsigned converter, unsigned index, int& value);
    EKVStatus SetMatrix(unsigned converter, const VLK4CSCMatrix& matrix);
    EKVStatus GetMatrix(unsigned converter, VLK4CSCMatrix& matrix);
    EKVStatus WriteShort(unsigned word, unsigned shift, unsigned short value);
    EKVStatus ReadShort(unsigned word, unsigned shift, unsigned short& value);
    // No word number is passed, only a shift, so the three channels' bank fields sit in one word.
    // Changing one bank must leave the other two as they are.
    EKVStatus SetBank(unsigned shift, VLK4RGBProcAmpLUTBankSelect bank);
    EKVStatus GetBank(unsigned shift, VLK4RGBProcAmpLUTBankSelect& bank);

    // One remembered number per converter. It describes the last whole matrix, not any single
    // coefficients or offsets written since.
    int mPreset[2];
};
