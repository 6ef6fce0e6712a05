/*
 * Drives one colour-space converter block through the register cache. The public setters and
 * getters come down to a few private helpers that pair a value with a field position, add the
 * block's register base and let the cache do the access; a second, virtual base holds the saved
 * configurations and the preset number. A full conversion runs through Apply, which picks a
 * preset, sets both pixel formats, loads the matrix and then saves the configurations. Writing an
 * offset or coefficient of the matrix resets the preset number, so a new number has to be stored
 * after the matrix.
 */
#include "vlk4/widgets/VLK4CSCWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace
{

// Mask for the virtual registers, which are read and written as whole words with no shift.
constexpr unsigned cAllBits = 0xFFFFFFFF;

// Virtual registers, from the virtual base.
constexpr unsigned cInputVideoConfig = 0;
// The spacing gives each configuration 16 words: input in 0 .. 15, output in 16 .. 31, with the
// preset number straight after them.
constexpr unsigned cOutputVideoConfig = 16;
constexpr unsigned cPresetNum = 32;

// The coefficient field: signed, 27 bits, 24 of them fraction.
constexpr int cCoefficientMin = -(1 << 26);
// As numbers the limits are -67108864 and 67108863, that is -4.0 and 4 less one step of 2^-24.
constexpr int cCoefficientMax = (1 << 26) - 1;
constexpr double cCoefficientScale = 16777216.0; // 2^24
constexpr unsigned cCoefficientWidth = 27;
constexpr unsigned cFirstCoefficientWord = 3;
constexpr unsigned cCoefficients = 9;

// The key gain field: signed, 25 bits, 12 of them fraction.
constexpr int cKeyGainMin = -(1 << 24);
// With 12 fraction bits the limits stand for gains from -4096 to just under 4096.
constexpr int cKeyGainMax = (1 << 24) - 1;
constexpr double cKeyGainScale = 4096.0;
constexpr unsigned cKeyGainWidth = 25;

// Which preset converts what. A 4:2:2 input goes to RGB 4:4:4:4 in the range asked for; an RGB input
// goes to YCbCr 4:2:2 in the SMPTE range from the range it is in. The colour space is that of the output.
struct PresetChoice
{
    bool ycInput;
    bool sdPixelRate;
    bool smpteRange;
    VLK4CSCMatrix_Preset preset;
    VLK4VideoColorSpace outputColorSpace;
};

// The first three columns are the key and the last two the result. The SD column switches between
// the 601 and 709 presets; for RGB output it changes the preset but not the colour space.
constexpr PresetChoice cPresetChoices[] = {
    {false, false, false, VLK4_CSCMatrix_Preset_RGBFullToYCbCr709, VLK4_VideoColorSpace_YUV709},
    {false, false, true, VLK4_CSCMatrix_Preset_RGBSMPTEToYCbCr709, VLK4_VideoColorSpace_YUV709},
    {false, true, false, VLK4_CSCMatrix_Preset_RGBFullToYCbCr601, VLK4_VideoColorSpace_YUV601},
    {false, true, true, VLK4_CSCMatrix_Preset_RGBSMPTEToYCbCr601, VLK4_VideoColorSpace_YUV601},
    {true, false, false, VLK4_CSCMatrix_Preset_YCbCr709ToRGBFull, VLK4_VideoColorSpace_RGB},
    {true, false, true, VLK4_CSCMatrix_Preset_YCbCr709ToRGBSMPTE, VLK4_VideoColorSpace_RGB},
    {true, true, false, VLK4_CSCMatrix_Preset_YCbCr601ToRGBFull, VLK4_VideoColorSpace_RGB},
    {true, true, true, VLK4_CSCMatrix_Preset_YCbCr601ToRGBSMPTE, VLK4_VideoColorSpace_RGB},
};
// Two values in each of three key columns make eight rows. Only the number is checked here; that
// no combination appears twice is up to whoever edits the table.
static_assert(sizeof(cPresetChoices) / sizeof(cPresetChoices[0]) == 8, "every input, pixel rate and range");

// Scans for the row whose three keys all match, or gives null. For example (true, false, true), a
// 4:2:2 input not at the SD rate with SMPTE range wanted, finds the YCbCr709ToRGBSMPTE row.
constexpr const PresetChoice* FindPresetChoice(bool ycInput, bool sdPixelRate, bool smpteRange)
{
    for (const PresetChoice& row : cPresetChoices)
    {
        if (row.ycInput == ycInput && row.sdPixelRate == sdPixelRate && row.smpteRange == smpteRange)
        {
            return &row;
        }
    }
    return nullptr;
}

// Cuts the value to its field, flips the sign bit and subtracts that bit's weight, which avoids
// shifting a signed number. With width 27, 0x7FFFFFF flips to 67108863, and less 67108864 that is
// -1. The width must be 1 .. 31, since a shift by 32 is undefined.
int SignExtend(unsigned value, unsigned width)
{
    const unsigned sign = 1u << (width - 1);
    const unsigned field = value & ((1u << width) - 1);
    return static_cast<int>(field ^ sign) - static_cast<int>(sign);
}

// The block's fields, as its register description names them.
constexpr VLK4RegisterField cInputPixelFormat = {0, 0, 2};
// Each entry is word, shift and width: this one takes bits 4 and 5 of word 0, which it shares with
// the input format and the chroma filter.
constexpr VLK4RegisterField cOutputPixelFormat = {0, 4, 2};
constexpr VLK4RegisterField cChromaFilterEdge = {0, 8, 1};
constexpr VLK4RegisterField cChromaFilterSelect = {0, 12, 2};
// Offsets are packed two to a word, so the third of each group sits alone in the low half of the
// next word.
constexpr VLK4RegisterField cInputOffset0 = {1, 0, 16};
constexpr VLK4RegisterField cInputOffset1 = {1, 16, 16};
constexpr VLK4RegisterField cInputOffset2 = {2, 0, 16};
constexpr VLK4RegisterField cOutputOffsetA = {12, 0, 16};
constexpr VLK4RegisterField cOutputOffsetB = {12, 16, 16};
constexpr VLK4RegisterField cOutputOffsetC = {13, 0, 16};
constexpr VLK4RegisterField cKeySource = {14, 0, 1};
constexpr VLK4RegisterField cKeyOutputRange = {14, 4, 1};
constexpr VLK4RegisterField cKeyInputOffset = {15, 0, 16};
// The upper half of the word whose lower half is the key input offset.
constexpr VLK4RegisterField cKeyOutputOffset = {15, 16, 16};
constexpr VLK4RegisterField cKeyGain = {16, 4, cKeyGainWidth};
constexpr VLK4RegisterField cInputSelect = {63, 0, 8};

// Values of each enumeration the block takes: 1 .. count, held as codes 0 .. count - 1.
constexpr unsigned cPixelFormats = 3;
constexpr unsigned cChromaFilterEdges = 2;
constexpr unsigned cChromaFilterSelects = 3;
constexpr unsigned cKeySources = 2;
constexpr unsigned cKeyOutputRanges = 2;

// Gives words 3 .. 11 for index 0 .. 8. The index is not checked: 9 would land on word 12, which
// holds output offsets A and B.
constexpr VLK4RegisterField CoefficientField(unsigned index)
{
    return {cFirstCoefficientWord + index, 0, cCoefficientWidth};
}

} // namespace

// Virtual registers are asked for here because the preset number and both configurations are kept
// in them. The preset starts at 0, the number for a custom matrix.
VLK4CSCWidget::VLK4CSCWidget()
    : VLK4FeatureWidget(VLK4_Feature_CSCWidget, VLK4FeatureWidget::Placement::Video, VLK4_Feature_CSCVirtual),
      mPresetNumber(0)
{
    NeedVirtualRegisters();
}

VLK4CSCWidget::~VLK4CSCWidget() = default;

EKVStatus VLK4CSCWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4CSCRegisterIndex);
}

// The value is given as if the field began at bit 0; its place in the word goes to the cache
// separately, as mask and shift.
EKVStatus VLK4CSCWidget::WriteField(const VLK4RegisterField& field, unsigned value)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + field.word, value,
                                          field.Mask(), field.shift);
}

// Reads into a local first, so that whatever a failed read leaves there never reaches the caller.
EKVStatus VLK4CSCWidget::ReadField(const VLK4RegisterField& field, unsigned& value)
{
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + field.word, &read, field.Mask(), field.shift);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

// Shifts an enumeration value down to its field code, so 3 is written as 2. The test against 1
// also stops 0, which would wrap to 0xFFFFFFFF when 1 is taken off; as ReadCode reports unknown
// codes as 0, such a result cannot be written back.
EKVStatus VLK4CSCWidget::WriteCode(const VLK4RegisterField& field, unsigned value, unsigned count)
{
    if (value < 1 || value > count)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return WriteField(field, value - 1);
}

EKVStatus VLK4CSCWidget::ReadCode(const VLK4RegisterField& field, unsigned& value, unsigned count)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(field, code);
    if (status > 0)
    {
        // A field can hold more codes than the enumeration has values: a two-bit pixel format may
        // read 3, which is not below the count of 3 and so becomes 0.
        value = code < count ? code + 1 : 0;
    }
    return status;
}

// Same cache as the block's fields, but counted from the virtual base.
EKVStatus VLK4CSCWidget::WriteVirtualWord(unsigned word, unsigned value)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mVirtualRegisterOffset) + word, value,
                                          cAllBits, 0);
}

EKVStatus VLK4CSCWidget::ReadVirtualWord(unsigned word, unsigned& value)
{
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mVirtualRegisterOffset) + word, &read, cAllBits, 0);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

// The member is reset before the driver's word is written, so it says custom even when that write
// fails.
EKVStatus VLK4CSCWidget::ClearPreset()
{
    mPresetNumber = VLK4_CSCMatrix_Preset_Custom;
    return WriteVirtualWord(cPresetNum, VLK4_CSCMatrix_Preset_Custom);
}

// Leaves the matrix, pixel formats and key path as they are; only the record of which preset was
// loaded is dropped.
EKVStatus VLK4CSCWidget::InitializeHardware()
{
    EKVStatus status = ClearPreset();
    if (status <= 0)
    {
        return status;
    }
    status = SetChromaFilterEdgeMode(VLK4_CSCChromaFilterEdge_Extend);
    if (status <= 0)
    {
        return status;
    }
    return SetChromaFilterSelect(VLK4_CSCChromaFilterSelect_Full);
}

// Makes the block pass video through unchanged, step by step while the status stays positive. The
// preset needs no separate clearing, since the offset and coefficient setters do it. Chroma
// filter, key source, input select and the saved configurations are not touched.
EKVStatus VLK4CSCWidget::SetUnity()
{
    // Row by row, so the ones of the diagonal are at 0, 4 and 8.
    static constexpr double cIdentity[cCoefficients] = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0};
    EKVStatus status = SetInputPixelFormat(VLK4_CSCPixelFormat_YCbCr444);
    if (status > 0)
    {
        status = SetOutputPixelFormat(VLK4_CSCPixelFormat_YCbCr444);
    }
    if (status > 0)
    {
        status = SetCSC_InputVideoOffsets(0, 0, 0);
    }
    for (unsigned i = 0; i < cCoefficients && status > 0; i++)
    {
        status = SetCoefficient(i, cIdentity[i]);
    }
    if (status > 0)
    {
        status = SetCSC_OutputVideoOffsets(0, 0, 0);
    }
    if (status > 0)
    {
        status = SetCSC_KeyInputOffset(0);
    }
    if (status > 0)
    {
        // The f matters: 1.0f picks the float overload and writes 4096, whereas an integer 1 would
        // be taken as a raw field value, a gain of 1/4096.
        status = SetCSC_KeyGain(1.0f);
    }
    if (status > 0)
    {
        status = SetCSC_KeyOutputOffset(0);
    }
    if (status > 0)
    {
        status = SetCSC_KeyOutputRange(VLK4_CSCKeyOutputRangeSelect_Full);
    }
    return status;
}

// Sampling alone decides the direction: 4:2:2 is taken as YCbCr and turned into RGB, anything else
// is taken as RGB 4:4:4 and turned into YCbCr. smpteRange picks the preset, while rgbRange is what
// the output configuration records for RGB, so callers must keep the two in step.
EKVStatus VLK4CSCWidget::Apply(const VLK4VideoConfiguration& in, bool smpteRange,
                               VLK4VideoColorRange rgbRange, VLK4VideoConfiguration* out)
{
    const VLK4InternalTransport transport(&in);
    const bool ycInput = in.IsSampling422();
    const PresetChoice* choice = FindPresetChoice(ycInput, transport.IsVideoPixelRateSD(), smpteRange);
    if (choice == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Starts as a copy of the input, so that whatever the conversion does not change carries over
    // to the output.
    VLK4VideoConfiguration output(in);
    output.SetVideoColorSpace(choice->outputColorSpace);
    output.SetVideoColorRange(ycInput ? rgbRange : VLK4_VideoColorRange_SMPTE);
    output.SetVideoSampling(ycInput ? VLK4_VideoSampling_4444 : VLK4_VideoSampling_422);

    EKVStatus status = SetInputPixelFormat(ycInput ? VLK4_CSCPixelFormat_YC422 : VLK4_CSCPixelFormat_RGB444);
    if (status <= 0)
    {
        return status;
    }
    status = SetOutputPixelFormat(ycInput ? VLK4_CSCPixelFormat_RGB444 : VLK4_CSCPixelFormat_YC422);
    if (status <= 0)
    {
        return status;
    }
    // A named object, because SetCSC takes its matrix by non-const reference. SetCSC also saves
    // the preset number.
    VLK4CSCMatrix matrix(choice->preset);
    status = SetCSC(matrix);
    if (status <= 0)
    {
        return status;
    }
    // The members change only once the block has taken formats and matrix. The input is copied
    // before out is written, so a caller may pass one object as both input and output.
    mInputConfiguration = in;
    mOutputConfiguration = output;
    if (out != nullptr)
    {
        *out = mOutputConfiguration;
    }
    // From here on a failure affects only the saved copies: the block is already converting and
    // out is already filled.
    status = WriteVirtualState(&mInputConfiguration,
                               static_cast<unsigned>(mVirtualRegisterOffset) + cInputVideoConfig);
    if (status <= 0)
    {
        return status;
    }
    status = WriteVirtualState(&mOutputConfiguration,
                               static_cast<unsigned>(mVirtualRegisterOffset) + cOutputVideoConfig);
    // Turns any positive status into plain success.
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

// For an RGB input the range argument has no effect: the preset follows the input's own range and
// the output is SMPTE. For a 4:2:2 input it sets both the preset and the recorded range of the RGB
// output.
EKVStatus VLK4CSCWidget::Configure(VLK4VideoConfiguration* config, VLK4VideoColorRange range)
{
    if (config == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Out of 4:2:2 the range asked for picks the preset; into 4:2:2 the range the RGB input is in.
    const bool smpte =
        config->IsSampling422() ? range == VLK4_VideoColorRange_SMPTE : config->IsColorRangeSMPTE();
    return Apply(*config, smpte, range, nullptr);
}

EKVStatus VLK4CSCWidget::SetColorSpaceConversion(VLK4VideoConfiguration* in, VLK4VideoConfiguration* out)
{
    if (in == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The false and the full range state the same choice twice, once for the preset and once for
    // the output's record; changing one calls for changing the other.
    return Apply(*in, false, VLK4_VideoColorRange_Full, out);
}

// Reloads the member from the virtual registers instead of trusting it, so the caller gets what
// the driver holds now. The caller's object is written only after a good read.
EKVStatus VLK4CSCWidget::GetInputVideoConfiguration(VLK4VideoConfiguration* config)
{
    if (config == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const EKVStatus status = ReadVirtualState(
        &mInputConfiguration, static_cast<unsigned>(mVirtualRegisterOffset) + cInputVideoConfig);
    if (status > 0)
    {
        *config = mInputConfiguration;
    }
    return status;
}

// Works as the input getter does, from the second slot of the virtual registers.
EKVStatus VLK4CSCWidget::GetOutputVideoConfiguration(VLK4VideoConfiguration* config)
{
    if (config == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const EKVStatus status = ReadVirtualState(
        &mOutputConfiguration, static_cast<unsigned>(mVirtualRegisterOffset) + cOutputVideoConfig);
    if (status > 0)
    {
        *config = mOutputConfiguration;
    }
    return status;
}

// RGB444, value 1, is stored as code 0, and YC422, value 3, as code 2.
EKVStatus VLK4CSCWidget::SetInputPixelFormat(VLK4CSCPixelFormat format)
{
    return WriteCode(cInputPixelFormat, format, cPixelFormats);
}

EKVStatus VLK4CSCWidget::GetInputPixelFormat(VLK4CSCPixelFormat& format)
{
    unsigned value = 0;
    const EKVStatus status = ReadCode(cInputPixelFormat, value, cPixelFormats);
    if (status > 0)
    {
        // An unknown code arrives here as 0 with a good status, so callers must be ready for a
        // format that is none of the named ones.
        format = static_cast<VLK4CSCPixelFormat>(value);
    }
    return status;
}

EKVStatus VLK4CSCWidget::SetOutputPixelFormat(VLK4CSCPixelFormat format)
{
    return WriteCode(cOutputPixelFormat, format, cPixelFormats);
}

EKVStatus VLK4CSCWidget::GetOutputPixelFormat(VLK4CSCPixelFormat& format)
{
    unsigned value = 0;
    const EKVStatus status = ReadCode(cOutputPixelFormat, value, cPixelFormats);
    if (status > 0)
    {
        format = static_cast<VLK4CSCPixelFormat>(value);
    }
    return status;
}

// The field is a single bit, so its two codes cover both edge modes.
EKVStatus VLK4CSCWidget::SetChromaFilterEdgeMode(VLK4CSCChromaFilterEdge edge)
{
    return WriteCode(cChromaFilterEdge, edge, cChromaFilterEdges);
}

EKVStatus VLK4CSCWidget::GetChromaFilterEdgeMode(VLK4CSCChromaFilterEdge& edge)
{
    unsigned value = 0;
    const EKVStatus status = ReadCode(cChromaFilterEdge, value, cChromaFilterEdges);
    if (status > 0)
    {
        edge = static_cast<VLK4CSCChromaFilterEdge>(value);
    }
    return status;
}

// Two bits for three values: a 4 or a 0 is refused before it reaches the register.
EKVStatus VLK4CSCWidget::SetChromaFilterSelect(VLK4CSCChromaFilterSelect select)
{
    return WriteCode(cChromaFilterSelect, select, cChromaFilterSelects);
}

EKVStatus VLK4CSCWidget::GetChromaFilterSelect(VLK4CSCChromaFilterSelect& select)
{
    unsigned value = 0;
    const EKVStatus status = ReadCode(cChromaFilterSelect, value, cChromaFilterSelects);
    if (status > 0)
    {
        select = static_cast<VLK4CSCChromaFilterSelect>(value);
    }
    return status;
}

// Loads the parts through the ordinary setters, each of which marks the matrix custom. The number
// is therefore stored at the very end; stored earlier, it would be wiped by the next coefficient.
// If a step fails midway the preset stays custom, which suits a half-loaded matrix.
EKVStatus VLK4CSCWidget::SetCSC(VLK4CSCMatrix& matrix)
{
    EKVStatus status =
        SetCSC_InputVideoOffsets(matrix.mPreOffset[0], matrix.mPreOffset[1], matrix.mPreOffset[2]);
    for (unsigned i = 0; i < cCoefficients && status > 0; i++)
    {
        // The matrix holds doubles, so this is the converting overload; i = 7 takes row 2, column
        // 1, which is C1.
        status = SetCoefficient(i, matrix.mCoef[i / 3][i % 3]);
    }
    if (status > 0)
    {
        status =
            SetCSC_OutputVideoOffsets(matrix.mPostOffset[0], matrix.mPostOffset[1], matrix.mPostOffset[2]);
    }
    if (status <= 0)
    {
        return status;
    }
    mPresetNumber = matrix.mPreset;
    return WriteVirtualWord(cPresetNum, matrix.mPreset);
}

// Fills the matrix in place, so after a failure the parts read before it are already overwritten.
// The preset is read last and taken as it stands, without a check that it names a known preset.
EKVStatus VLK4CSCWidget::GetCSC(VLK4CSCMatrix& matrix)
{
    EKVStatus status =
        GetCSC_InputVideoOffsets(matrix.mPreOffset[0], matrix.mPreOffset[1], matrix.mPreOffset[2]);
    for (unsigned i = 0; i < cCoefficients && status > 0; i++)
    {
        status = GetCoefficient(i, matrix.mCoef[i / 3][i % 3]);
    }
    if (status > 0)
    {
        status =
            GetCSC_OutputVideoOffsets(matrix.mPostOffset[0], matrix.mPostOffset[1], matrix.mPostOffset[2]);
    }
    if (status <= 0)
    {
        return status;
    }
    unsigned preset = 0;
    status = ReadVirtualWord(cPresetNum, preset);
    if (status > 0)
    {
        // Brings the member back in line with the driver's word.
        mPresetNumber = preset;
        matrix.mPreset = static_cast<VLK4CSCMatrix_Preset>(preset);
    }
    return status;
}

// Clears the preset before touching the field: should the field write fail, the matrix is merely
// called custom, whereas the other order could leave a preset's name on a changed matrix.
EKVStatus VLK4CSCWidget::SetOffset(const VLK4RegisterField& field, short offset)
{
    const EKVStatus status = ClearPreset();
    if (status <= 0)
    {
        return status;
    }
    // An offset of -16 goes out as 0xFFF0, without sign bits above the field.
    return WriteField(field, static_cast<uint16_t>(offset));
}

// Undoes the cast of SetOffset: 0xFFF0 comes back as -16. Reading leaves the preset alone, so the
// key input offset can use this too.
EKVStatus VLK4CSCWidget::GetOffset(const VLK4RegisterField& field, short& offset)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(field, value);
    if (status > 0)
    {
        offset = static_cast<short>(static_cast<uint16_t>(value));
    }
    return status;
}

EKVStatus VLK4CSCWidget::SetCSC_InputVideoOffset0(short offset)
{
    return SetOffset(cInputOffset0, offset);
}

EKVStatus VLK4CSCWidget::SetCSC_InputVideoOffset1(short offset)
{
    return SetOffset(cInputOffset1, offset);
}

EKVStatus VLK4CSCWidget::SetCSC_InputVideoOffset2(short offset)
{
    return SetOffset(cInputOffset2, offset);
}

// Goes through the single setters, so an override of one of them also takes effect here. The
// preset is cleared again with each offset.
EKVStatus VLK4CSCWidget::SetCSC_InputVideoOffsets(short offset0, short offset1, short offset2)
{
    EKVStatus status = SetCSC_InputVideoOffset0(offset0);
    if (status == EKV_STATUS_SUCCESS)
    {
        status = SetCSC_InputVideoOffset1(offset1);
    }
    if (status == EKV_STATUS_SUCCESS)
    {
        status = SetCSC_InputVideoOffset2(offset2);
    }
    return status;
}

EKVStatus VLK4CSCWidget::GetCSC_InputVideoOffset0(short& offset)
{
    return GetOffset(cInputOffset0, offset);
}

EKVStatus VLK4CSCWidget::GetCSC_InputVideoOffset1(short& offset)
{
    return GetOffset(cInputOffset1, offset);
}

EKVStatus VLK4CSCWidget::GetCSC_InputVideoOffset2(short& offset)
{
    return GetOffset(cInputOffset2, offset);
}

// Offsets read before a failure have already been stored in the caller's variables.
EKVStatus VLK4CSCWidget::GetCSC_InputVideoOffsets(short& offset0, short& offset1, short& offset2)
{
    EKVStatus status = GetCSC_InputVideoOffset0(offset0);
    if (status == EKV_STATUS_SUCCESS)
    {
        status = GetCSC_InputVideoOffset1(offset1);
    }
    if (status == EKV_STATUS_SUCCESS)
    {
        status = GetCSC_InputVideoOffset2(offset2);
    }
    return status;
}

EKVStatus VLK4CSCWidget::SetCSC_OutputVideoOffsetA(short offset)
{
    return SetOffset(cOutputOffsetA, offset);
}

EKVStatus VLK4CSCWidget::SetCSC_OutputVideoOffsetB(short offset)
{
    return SetOffset(cOutputOffsetB, offset);
}

EKVStatus VLK4CSCWidget::SetCSC_OutputVideoOffsetC(short offset)
{
    return SetOffset(cOutputOffsetC, offset);
}

// A and B are the two halves of word 12 and C is in word 13, yet each is written on its own.
EKVStatus VLK4CSCWidget::SetCSC_OutputVideoOffsets(short offsetA, short offsetB, short offsetC)
{
    EKVStatus status = SetCSC_OutputVideoOffsetA(offsetA);
    if (status == EKV_STATUS_SUCCESS)
    {
        status = SetCSC_OutputVideoOffsetB(offsetB);
    }
    if (status == EKV_STATUS_SUCCESS)
    {
        status = SetCSC_OutputVideoOffsetC(offsetC);
    }
    return status;
}

EKVStatus VLK4CSCWidget::GetCSC_OutputVideoOffsetA(short& offset)
{
    return GetOffset(cOutputOffsetA, offset);
}

EKVStatus VLK4CSCWidget::GetCSC_OutputVideoOffsetB(short& offset)
{
    return GetOffset(cOutputOffsetB, offset);
}

EKVStatus VLK4CSCWidget::GetCSC_OutputVideoOffsetC(short& offset)
{
    return GetOffset(cOutputOffsetC, offset);
}

EKVStatus VLK4CSCWidget::GetCSC_OutputVideoOffsets(short& offsetA, short& offsetB, short& offsetC)
{
    EKVStatus status = GetCSC_OutputVideoOffsetA(offsetA);
    if (status == EKV_STATUS_SUCCESS)
    {
        status = GetCSC_OutputVideoOffsetB(offsetB);
    }
    if (status == EKV_STATUS_SUCCESS)
    {
        status = GetCSC_OutputVideoOffsetC(offsetC);
    }
    return status;
}

// Takes the raw field value and clamps it before the write. Without that, 5.0, which is 83886080,
// would set the field's sign bit and read back as -3.0.
EKVStatus VLK4CSCWidget::SetCoefficient(unsigned index, int value)
{
    const int limited = HardwareLimit(value);
    const EKVStatus status = ClearPreset();
    if (status <= 0)
    {
        return status;
    }
    return WriteField(CoefficientField(index), static_cast<unsigned>(limited));
}

// Which overload is called decides the meaning: 1.0 is one, but an integer 1 is the smallest step,
// 2^-24.
EKVStatus VLK4CSCWidget::SetCoefficient(unsigned index, double value)
{
    return SetCoefficient(index, ConvertCoefFloatToInt(value));
}

EKVStatus VLK4CSCWidget::GetCoefficient(unsigned index, int& value)
{
    unsigned field = 0;
    const EKVStatus status = ReadField(CoefficientField(index), field);
    if (status > 0)
    {
        // The field comes back as 27 plain bits, so a negative coefficient needs its sign
        // restored.
        value = SignExtend(field, cCoefficientWidth);
    }
    return status;
}

EKVStatus VLK4CSCWidget::GetCoefficient(unsigned index, double& value)
{
    int field = 0;
    const EKVStatus status = GetCoefficient(index, field);
    if (status > 0)
    {
        value = ConvertCoefIntToFloat(field);
    }
    return status;
}

// The coefficients one by one, A0 .. C2 being the words 3 .. 11.
#define VLK4_CSC_COEFFICIENT(NAME, INDEX)                                                                    \
    EKVStatus VLK4CSCWidget::SetCSC_Coefficient##NAME(double value)                                          \
    {                                                                                                        \
        return SetCSC_Coefficient##NAME(ConvertCoefFloatToInt(value));                                       \
    }                                                                                                        \
    EKVStatus VLK4CSCWidget::SetCSC_Coefficient##NAME(int value)                                             \
    {                                                                                                        \
        return SetCoefficient(INDEX, value);                                                                 \
    }                                                                                                        \
    EKVStatus VLK4CSCWidget::GetCSC_Coefficient##NAME(double& value)                                         \
    {                                                                                                        \
        return GetCoefficient(INDEX, value);                                                                 \
    }                                                                                                        \
    EKVStatus VLK4CSCWidget::GetCSC_Coefficient##NAME(int& value)                                            \
    {                                                                                                        \
        return GetCoefficient(INDEX, value);                                                                 \
    }

// Each line defines four methods. The double setter calls the public int setter, so an override of
// the int form sees both; the getters go straight to GetCoefficient. The numbers must keep the row
// order that SetCSC and SetCSC_Coefficients use.
VLK4_CSC_COEFFICIENT(A0, 0)
VLK4_CSC_COEFFICIENT(A1, 1)
VLK4_CSC_COEFFICIENT(A2, 2)
VLK4_CSC_COEFFICIENT(B0, 3)
VLK4_CSC_COEFFICIENT(B1, 4)
VLK4_CSC_COEFFICIENT(B2, 5)
VLK4_CSC_COEFFICIENT(C0, 6)
VLK4_CSC_COEFFICIENT(C1, 7)
VLK4_CSC_COEFFICIENT(C2, 8)

#undef VLK4_CSC_COEFFICIENT

EKVStatus VLK4CSCWidget::SetCSC_Coefficients(double* values)
{
    if (values == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    for (unsigned i = 0; i < cCoefficients; i++)
    {
        // The array must hold nine doubles; those written before a failure stay in the block.
        const EKVStatus status = SetCoefficient(i, values[i]);
        if (status <= 0)
        {
            return status;
        }
    }
    // The coefficients have cleared the preset already; this last clear supplies the result of the
    // method.
    return ClearPreset();
}

EKVStatus VLK4CSCWidget::GetCSC_Coefficients(double* values)
{
    if (values == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (unsigned i = 0; i < cCoefficients && status > 0; i++)
    {
        status = GetCoefficient(i, values[i]);
    }
    return status;
}

// Unlike the matrix offsets, the key offsets leave the preset alone, because the key path is no
// part of the matrix a preset describes.
EKVStatus VLK4CSCWidget::SetCSC_KeyInputOffset(short offset)
{
    return WriteField(cKeyInputOffset, static_cast<uint16_t>(offset));
}

EKVStatus VLK4CSCWidget::GetCSC_KeyInputOffset(short& offset)
{
    return GetOffset(cKeyInputOffset, offset);
}

// Unsigned, 0 .. 65535, where the key input offset is signed; hence no sign conversion here or in
// the getter.
EKVStatus VLK4CSCWidget::SetCSC_KeyOutputOffset(unsigned short offset)
{
    return WriteField(cKeyOutputOffset, offset);
}

EKVStatus VLK4CSCWidget::GetCSC_KeyOutputOffset(unsigned short& offset)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cKeyOutputOffset, value);
    if (status > 0)
    {
        offset = static_cast<unsigned short>(value);
    }
    return status;
}

// Turns the gain into steps of 1/4096, dropping any remainder toward zero: 1.5 becomes 6144, and
// 5000 becomes 20480000, which is cut to 16777215.
EKVStatus VLK4CSCWidget::SetCSC_KeyGain(float gain)
{
    // Scaled in double: a float holds 24 significant bits, the field 25.
    const double scaled = static_cast<double>(gain) * cKeyGainScale;
    int value = 0;
    // NaN fails both comparisons below and would reach the cast to int, which is undefined for it.
    if (std::isnan(scaled))
    {
        value = 0;
    }
    else if (scaled > cKeyGainMax)
    {
        value = cKeyGainMax;
    }
    else if (scaled < cKeyGainMin)
    {
        value = cKeyGainMin;
    }
    else
    {
        value = static_cast<int>(scaled);
    }
    // An int argument, so this is the raw overload and not a call to itself.
    return SetCSC_KeyGain(value);
}

EKVStatus VLK4CSCWidget::GetCSC_KeyGain(float& gain)
{
    int value = 0;
    const EKVStatus status = GetCSC_KeyGain(value);
    if (status > 0)
    {
        gain = static_cast<float>(value / cKeyGainScale);
    }
    return status;
}

EKVStatus VLK4CSCWidget::SetCSC_KeyGain(int gain)
{
    // Clamped as the coefficients are: a gain beyond the field would wrap to one of the other sign.
    const int limited = gain < cKeyGainMin ? cKeyGainMin : (gain > cKeyGainMax ? cKeyGainMax : gain);
    return WriteField(cKeyGain, static_cast<unsigned>(limited));
}

// Gives the raw value in steps of 1/4096. The field's sign is bit 24 and has to be spread over the
// rest of the int.
EKVStatus VLK4CSCWidget::GetCSC_KeyGain(int& gain)
{
    unsigned field = 0;
    const EKVStatus status = ReadField(cKeyGain, field);
    if (status > 0)
    {
        gain = SignExtend(field, cKeyGainWidth);
    }
    return status;
}

// AlphaIn is stored as 0 and YIn as 1. The key source leaves the matrix preset as it is.
EKVStatus VLK4CSCWidget::SetCSC_KeySource(VLK4CSCKeySourceSelect source)
{
    return WriteCode(cKeySource, source, cKeySources);
}

EKVStatus VLK4CSCWidget::GetCSC_KeySource(VLK4CSCKeySourceSelect& source)
{
    unsigned value = 0;
    const EKVStatus status = ReadCode(cKeySource, value, cKeySources);
    if (status > 0)
    {
        source = static_cast<VLK4CSCKeySourceSelect>(value);
    }
    return status;
}

// Bit 4 of the word that also holds the key source: Full is stored as 0, SMPTE as 1.
EKVStatus VLK4CSCWidget::SetCSC_KeyOutputRange(VLK4CSCKeyOutputRangeSelect range)
{
    return WriteCode(cKeyOutputRange, range, cKeyOutputRanges);
}

EKVStatus VLK4CSCWidget::GetCSC_KeyOutputRange(VLK4CSCKeyOutputRangeSelect& range)
{
    unsigned value = 0;
    const EKVStatus status = ReadCode(cKeyOutputRange, value, cKeyOutputRanges);
    if (status > 0)
    {
        range = static_cast<VLK4CSCKeyOutputRangeSelect>(value);
    }
    return status;
}

// The code for a source depends on the bus, so it is looked up with the block's own bus before the
// field is written.
EKVStatus VLK4CSCWidget::SetCSC_InputSelect(VLK4VideoSource source)
{
    uint32_t code = 0;
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return WriteField(cInputSelect, code);
}

// Reads the code and maps it back. The caller's source is set only when both steps succeed, so a
// code the map refuses leaves it unchanged.
EKVStatus VLK4CSCWidget::GetCSC_InputSelect(VLK4VideoSource& source)
{
    unsigned code = 0;
    EKVStatus status = ReadField(cInputSelect, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    source = mapped;
    return EKV_STATUS_SUCCESS;
}

// 0.5 gives 8388608. Only values beyond an int are limited here: 5.0 still comes back as 83886080,
// and the clamp to the field is left to HardwareLimit. NaN is caught first because it would pass
// both range tests and reach the cast.
int VLK4CSCWidget::ConvertCoefFloatToInt(double value)
{
    const double scaled = value * cCoefficientScale;
    if (std::isnan(scaled))
    {
        return 0;
    }
    // Beyond what an int holds the conversion has no value: give the field's nearer limit.
    if (scaled >= 2147483648.0)
    {
        return cCoefficientMax;
    }
    // Strictly less, since -2^31 itself fits an int, while 2^31 above does not.
    if (scaled < -2147483648.0)
    {
        return cCoefficientMin;
    }
    return static_cast<int>(scaled);
}

// Loses nothing: a double holds every 32-bit int exactly, and dividing by a power of two only
// changes the exponent.
double VLK4CSCWidget::ConvertCoefIntToFloat(int value)
{
    return value / cCoefficientScale;
}

// Works on raw field values, not on the coefficient as a number. SetCoefficient passes everything
// it writes through here.
int VLK4CSCWidget::HardwareLimit(int value)
{
    return value < cCoefficientMin ? cCoefficientMin : (value > cCoefficientMax ? cCoefficientMax : value);
}
