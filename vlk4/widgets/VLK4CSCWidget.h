#pragma once

#include "vlk4/common/VLK4CSCMatrix.h"
#include "vlk4/common/VLK4VideoColorRange.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4CSCChromaFilterEdge.h"
#include "vlk4/widgets/VLK4CSCChromaFilterSelect.h"
#include "vlk4/widgets/VLK4CSCKeyOutputRangeSelect.h"
#include "vlk4/widgets/VLK4CSCKeySourceSelect.h"
#include "vlk4/widgets/VLK4CSCPixelFormat.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"

// One colour-space converter: a 3x3 matrix of signed fixed-point coefficients (27 bits, 24 of them
// fraction) between input offsets and output offsets, a key path with its own offsets, gain, source and
// range, a chroma filter, the pixel format on each side and the crosspoint of its input. The driver keeps
// for it, in virtual registers, the input and output configurations it was last configured for and the
// matrix preset last loaded (0 once anything of the matrix is changed by hand). Found through its block
// feature; see the list in VLK4FeatureWidget.h.
//
// Setters reject enumeration values outside their type with -4 before anything is written; getters
// store only when the read succeeds, and give 0 for a field value that has no enumeration value. Grouped
// operations stop at the first failure and leave the steps done before it in place.
class VLK4CSCWidget : public VLK4FeatureWidget
{
public:
    VLK4CSCWidget();
    ~VLK4CSCWidget() override;

    EKVStatus BuildRegisterIndex() override;
    // Clears the saved preset and sets the chroma filter to extend the edge and filter fully.
    EKVStatus InitializeHardware() override;

    // The identity in YCbCr 4:4:4 on both sides, every offset 0, key gain 1.
    virtual EKVStatus SetUnity();
    // Converts the configuration to RGB 4:4:4:4 in the given range when it is 4:2:2, else from RGB to
    // YCbCr 4:2:2 in the SMPTE range, with the matrix preset its pixel rate and ranges call for; then saves
    // both configurations. -6 for a null configuration.
    virtual EKVStatus Configure(VLK4VideoConfiguration* config, VLK4VideoColorRange range);
    // The configurations the driver holds for the block. -6 for a null pointer.
    virtual EKVStatus GetInputVideoConfiguration(VLK4VideoConfiguration* config);
    virtual EKVStatus GetOutputVideoConfiguration(VLK4VideoConfiguration* config);
    virtual EKVStatus SetInputPixelFormat(VLK4CSCPixelFormat format);
    virtual EKVStatus GetInputPixelFormat(VLK4CSCPixelFormat& format);
    virtual EKVStatus SetOutputPixelFormat(VLK4CSCPixelFormat format);
    virtual EKVStatus GetOutputPixelFormat(VLK4CSCPixelFormat& format);
    virtual EKVStatus SetChromaFilterEdgeMode(VLK4CSCChromaFilterEdge edge);
    virtual EKVStatus GetChromaFilterEdgeMode(VLK4CSCChromaFilterEdge& edge);
    virtual EKVStatus SetChromaFilterSelect(VLK4CSCChromaFilterSelect select);
    virtual EKVStatus GetChromaFilterSelect(VLK4CSCChromaFilterSelect& select);
    // The whole matrix: input offsets, coefficients, output offsets, then the matrix's preset number.
    virtual EKVStatus SetCSC(VLK4CSCMatrix& matrix);
    virtual EKVStatus GetCSC(VLK4CSCMatrix& matrix);
    // As Configure, with full-range RGB out of 4:2:2 and the input's range taken as full. out, when not
    // null, receives the output configuration. -6 for a null input.
    virtual EKVStatus SetColorSpaceConversion(VLK4VideoConfiguration* in, VLK4VideoConfiguration* out);

    // Offsets, coefficients and their groups make the preset 0 (custom) first.
    virtual EKVStatus SetCSC_InputVideoOffset0(short offset);
    virtual EKVStatus SetCSC_InputVideoOffset1(short offset);
    virtual EKVStatus SetCSC_InputVideoOffset2(short offset);
    virtual EKVStatus SetCSC_InputVideoOffsets(short offset0, short offset1, short offset2);
    virtual EKVStatus GetCSC_InputVideoOffset0(short& offset);
    virtual EKVStatus GetCSC_InputVideoOffset1(short& offset);
    virtual EKVStatus GetCSC_InputVideoOffset2(short& offset);
    virtual EKVStatus GetCSC_InputVideoOffsets(short& offset0, short& offset1, short& offset2);

    // A coefficient beyond the field (-4 to just under 4) is clamped to it.
    virtual EKVStatus SetCSC_CoefficientA0(double value);
    virtual EKVStatus SetCSC_CoefficientA0(int value);
    virtual EKVStatus SetCSC_CoefficientA1(double value);
    virtual EKVStatus SetCSC_CoefficientA1(int value);
    virtual EKVStatus SetCSC_CoefficientA2(double value);
    virtual EKVStatus SetCSC_CoefficientA2(int value);
    virtual EKVStatus SetCSC_CoefficientB0(double value);
    virtual EKVStatus SetCSC_CoefficientB0(int value);
    virtual EKVStatus SetCSC_CoefficientB1(double value);
    virtual EKVStatus SetCSC_CoefficientB1(int value);
    virtual EKVStatus SetCSC_CoefficientB2(double value);
    virtual EKVStatus SetCSC_CoefficientB2(int value);
    virtual EKVStatus SetCSC_CoefficientC0(double value);
    virtual EKVStatus SetCSC_CoefficientC0(int value);
    virtual EKVStatus SetCSC_CoefficientC1(double value);
    virtual EKVStatus SetCSC_CoefficientC1(int value);
    virtual EKVStatus SetCSC_CoefficientC2(double value);
    virtual EKVStatus SetCSC_CoefficientC2(int value);
    // Nine coefficients in the order A0, A1, A2, B0, B1, B2, C0, C1, C2. -6 for a null array.
    virtual EKVStatus SetCSC_Coefficients(double* values);
    virtual EKVStatus GetCSC_CoefficientA0(double& value);
    virtual EKVStatus GetCSC_CoefficientA0(int& value);
    virtual EKVStatus GetCSC_CoefficientA1(double& value);
    virtual EKVStatus GetCSC_CoefficientA1(int& value);
    virtual EKVStatus GetCSC_CoefficientA2(double& value);
    virtual EKVStatus GetCSC_CoefficientA2(int& value);
    virtual EKVStatus GetCSC_CoefficientB0(double& value);
    virtual EKVStatus GetCSC_CoefficientB0(int& value);
    virtual EKVStatus GetCSC_CoefficientB1(double& value);
    virtual EKVStatus GetCSC_CoefficientB1(int& value);
    virtual EKVStatus GetCSC_CoefficientB2(double& value);
    virtual EKVStatus GetCSC_CoefficientB2(int& value);
    virtual EKVStatus GetCSC_CoefficientC0(double& value);
    virtual EKVStatus GetCSC_CoefficientC0(int& value);
    virtual EKVStatus GetCSC_CoefficientC1(double& value);
    virtual EKVStatus GetCSC_CoefficientC1(int& value);
    virtual EKVStatus GetCSC_CoefficientC2(double& value);
    virtual EKVStatus GetCSC_CoefficientC2(int& value);
    virtual EKVStatus GetCSC_Coefficients(double* values);

    virtual EKVStatus SetCSC_OutputVideoOffsetA(short offset);
    virtual EKVStatus SetCSC_OutputVideoOffsetB(short offset);
    virtual EKVStatus SetCSC_OutputVideoOffsetC(short offset);
    virtual EKVStatus SetCSC_OutputVideoOffsets(short offsetA, short offsetB, short offsetC);
    virtual EKVStatus GetCSC_OutputVideoOffsetA(short& offset);
    virtual EKVStatus GetCSC_OutputVideoOffsetB(short& offset);
    virtual EKVStatus GetCSC_OutputVideoOffsetC(short& offset);
    virtual EKVStatus GetCSC_OutputVideoOffsets(short& offsetA, short& offsetB, short& offsetC);

    virtual EKVStatus SetCSC_KeyInputOffset(short offset);
    virtual EKVStatus GetCSC_KeyInputOffset(short& offset);
    virtual EKVStatus SetCSC_KeyOutputOffset(unsigned short offset);
    virtual EKVStatus GetCSC_KeyOutputOffset(unsigned short& offset);
    // The gain has 12 fraction bits in a signed 25-bit field; a gain beyond it is clamped to it.
    virtual EKVStatus SetCSC_KeyGain(float gain);
    virtual EKVStatus GetCSC_KeyGain(float& gain);
    virtual EKVStatus SetCSC_KeyGain(int gain);
    virtual EKVStatus GetCSC_KeyGain(int& gain);
    virtual EKVStatus SetCSC_KeySource(VLK4CSCKeySourceSelect source);
    virtual EKVStatus GetCSC_KeySource(VLK4CSCKeySourceSelect& source);
    virtual EKVStatus SetCSC_KeyOutputRange(VLK4CSCKeyOutputRangeSelect range);
    virtual EKVStatus GetCSC_KeyOutputRange(VLK4CSCKeyOutputRangeSelect& range);

    // Through the device's video source map on the block's bus; a source the map refuses gives the
    // map's status and nothing is written.
    virtual EKVStatus SetCSC_InputSelect(VLK4VideoSource source);
    virtual EKVStatus GetCSC_InputSelect(VLK4VideoSource& source);

    // value x 2^24, truncated toward zero; a value beyond the 32-bit range gives the nearer field limit.
    virtual int ConvertCoefFloatToInt(double value);
    virtual double ConvertCoefIntToFloat(int value);
    // Clamps to the coefficient field, -2^26 .. 2^26 - 1.
    virtual int HardwareLimit(int value);

private:
    EKVStatus WriteField(const VLK4RegisterField& field, unsigned value);
    EKVStatus ReadField(const VLK4RegisterField& field, unsigned& value);
    // An enumeration with values 1 .. count held as field codes 0 .. count - 1.
    EKVStatus WriteCode(const VLK4RegisterField& field, unsigned value, unsigned count);
    EKVStatus ReadCode(const VLK4RegisterField& field, unsigned& value, unsigned count);
    EKVStatus WriteVirtualWord(unsigned word, unsigned value);
    EKVStatus ReadVirtualWord(unsigned word, unsigned& value);
    // Forgets the loaded preset, here and in the driver.
    EKVStatus ClearPreset();
    EKVStatus SetOffset(const VLK4RegisterField& field, short offset);
    EKVStatus GetOffset(const VLK4RegisterField& field, short& offset);
    EKVStatus SetCoefficient(unsigned index, int value);
    EKVStatus GetCoefficient(unsigned index, int& value);
    EKVStatus GetCoefficient(unsigned index, double& value);
    EKVStatus SetCoefficient(unsigned index, double value);
    // Loads the preset with the pixel formats, then saves the configurations; out (when not null)
    // receives the output configuration before they are saved.
    EKVStatus Apply(const VLK4VideoConfiguration& in, bool smpteRange, VLK4VideoColorRange rgbRange,
                    VLK4VideoConfiguration* out);

    unsigned mPresetNumber;
    VLK4VideoConfiguration mInputConfiguration;
    VLK4VideoConfiguration mOutputConfiguration;
};
