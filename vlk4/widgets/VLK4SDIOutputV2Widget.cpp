/*
 * Programs an SDI transmitter by explicit raster sizes and line numbers, and can cut a 2048-column
 * picture to 1920. SetVideoConfiguration swaps in a cropped twin format when a crop mode is
 * stored, passes it to the base class, writes the raster and keeps the uncropped request in
 * virtual registers, from which GetVideoConfiguration answers. Line numbers are converted against
 * the field 1 blanking start and the video height, both held in the object, so these two must be
 * set before the other lines. A status above 0 is success, and operations of several steps stop at
 * the first failure.
 */
#include "vlk4/widgets/VLK4SDIOutputV2Widget.h"

#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/widgets/VLK4CropTwin.h"
#include "vlk4/widgets/VLK4RelativeLine.h"

namespace
{
// The raster words counted from the first of them.
constexpr unsigned cPhase = 0;
constexpr unsigned cMode = 1;
// The width takes the low half and the active width the high half: 2200 and 1920 give 0x07800898.
constexpr unsigned cHParams = 2;
constexpr unsigned cVParams = 3;
// Holds the start for field 2 only; the field 1 start is the origin of the converted lines and is
// not written to a register here.
constexpr unsigned cVBlankStart = 4;
// The end for field 1 is in the high half, the end for field 2 in the low half.
constexpr unsigned cVBlankEnd = 5;
// The low transition line sits in the high half and the high transition line in the low half.
constexpr unsigned cFieldID = 6;

// Builds the crop word: bit 31 turns the crop on, the bits from 16 up hold the first column kept
// and the low bits the last, inclusive. Each listed mode keeps 1920 columns; Center gives 1983 -
// 64 + 1 = 1920 and drops 64 of 2048 on either side.
unsigned CropControl(VLK4VideoCropMode mode)
{
    constexpr unsigned cEnable = 1u << 31;
    switch (mode)
    {
    case VLK4_VideoCropMode_Center:
        return cEnable | 64u << 16 | 1983u;
    case VLK4_VideoCropMode_Right:
        return cEnable | 128u << 16 | 2047u;
    case VLK4_VideoCropMode_Left:
        return cEnable | 1919u;
    default:
        // None and unlisted modes leave the enable bit clear, so nothing is cut.
        return 0;
    }
}
} // namespace

VLK4SDIOutputV2Widget::VLK4SDIOutputV2Widget()
    : mCropMode(VLK4_VideoCropMode_None), mCropFormatMap{}, mCropStandardMap{}, mRasterWord(11),
      mCropControlWord(26)
{
    NeedVirtualRegisters();
    VLK4CropTwin::FillFormatMap(mCropFormatMap, true);
    VLK4CropTwin::FillStandardMap(mCropStandardMap);
}

VLK4SDIOutputV2Widget::~VLK4SDIOutputV2Widget() = default;

EKVStatus VLK4SDIOutputV2Widget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4SDIOutputWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // Taken only once the base class has succeeded. The stored configuration and transport are
    // addressed from this base, so Initialize must come before either is used.
    mVirtualRegisterBase = static_cast<uint32_t>(mVirtualRegisterOffset);
    return EKV_STATUS_SUCCESS;
}

// The transport is optional and is derived from the configuration when null. Nothing is rolled
// back: a failure part way leaves the registers already written as they are.
EKVStatus VLK4SDIOutputV2Widget::SetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                                       VLK4SDITransport* transport)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Needed even when the caller passes a transport, because the raster is written from this one,
    // which describes the uncropped configuration.
    VLK4SDITransport derived(configuration, VLK4_TransportMap_Automatic, VLK4_TransportLink_1);
    const VLK4SDITransport& given = transport != nullptr ? *transport : derived;
    // Working copies, so that changing to the twin alters neither the caller's objects nor the
    // request stored at the end.
    VLK4VideoConfiguration croppedConfiguration = *configuration;
    VLK4SDITransport croppedTransport = given;

    VLK4VideoCropMode mode = VLK4_VideoCropMode_None;
    // The mode comes from the virtual register rather than from whatever mCropMode held before.
    EKVStatus status = Get2kVideoCropMode(mode);
    if (status < 1)
    {
        return status;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    status = croppedConfiguration.GetVideoFormat(format);
    if (status > 0)
    {
        status = croppedTransport.GetVideoStandard(standard);
    }
    if (status < 1)
    {
        return status;
    }
    // A lookup result of 0 means there is no cropped twin. Both the format and the standard need
    // one, otherwise configuration and transport would describe different pictures, so the crop
    // stays off even when a mode is stored.
    const uint32_t twinFormat = VLK4CropTwin::Lookup(mCropFormatMap, format);
    const uint32_t twinStandard = VLK4CropTwin::Lookup(mCropStandardMap, standard);
    if (twinFormat != 0 && twinStandard != 0 && mode != VLK4_VideoCropMode_None)
    {
        status = WriteField({mCropControlWord, 0, 32}, CropControl(mode));
        if (status > 0)
        {
            status = croppedConfiguration.SetVideoFormat(static_cast<VLK4VideoFormat>(twinFormat));
        }
        if (status > 0)
        {
            status = croppedTransport.SetVideoStandard(static_cast<VLK4VideoStandard>(twinStandard));
        }
    }
    else
    {
        // Clears a crop left by an earlier configuration, which would otherwise go on cutting
        // columns from a format that has no twin.
        status = WriteField({mCropControlWord, 0, 32}, 0);
    }
    if (status < 1)
    {
        return status;
    }
    status = VLK4SDIOutputWidget::SetVideoConfiguration(&croppedConfiguration, &croppedTransport);
    if (status < 1)
    {
        return status;
    }
    status = WriteRaster(derived, false, false);
    if (status < 1)
    {
        return status;
    }
    // The request is kept as given, so GetVideoConfiguration reports what the caller asked for
    // although the base class was handed the twin.
    mCurrentConfiguration = *configuration;
    mCurrentTransport = given;
    status = WriteVirtualState(configuration, mVirtualRegisterBase + cConfigurationVirtual);
    if (status > 0)
    {
        status = WriteVirtualState(&mCurrentTransport, mVirtualRegisterBase + cTransportVirtual);
    }
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

// Writes the sizes, then the lines, then the cadence. The three sizes are fetched before the first
// write, so a failure there leaves the registers untouched; a later one leaves the raster partly
// written.
EKVStatus VLK4SDIOutputV2Widget::WriteRaster(const VLK4SDITransport& transport, bool doubleWidths,
                                             bool doubleActive)
{
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t active = 0;
    EKVStatus status = transport.GetVideoHeight(height);
    if (status > 0)
    {
        status = transport.GetVideoWidth(width);
    }
    if (status > 0)
    {
        status = transport.GetActiveWidth(active);
    }
    if (status < 1)
    {
        return status;
    }
    if (doubleWidths)
    {
        width *= 2;
        active *= 2;
    }
    // The doublings stack: widths of 2200 and 1920 become 4400 and 3840 with doubleWidths, and the
    // active width reaches 7680 when doubleActive is set as well.
    if (doubleActive)
    {
        active *= 2;
    }
    // The height goes first because WriteLine converts the lines below with the stored
    // mVideoHeight.
    status = SetVideoHeight(height);
    if (status > 0)
    {
        status = SetVideoWidth(width);
    }
    if (status > 0)
    {
        status = SetActiveWidth(active);
    }
    if (status < 1)
    {
        return status;
    }
    // Pairs a transport getter with the setter that takes its value, so one loop can carry the
    // lines across.
    struct Line
    {
        EKVStatus (VLK4VideoTransport::*get)(uint32_t&) const;
        EKVStatus (VLK4SDIOutputV2Widget::*set)(unsigned);
    };
    // The order matters: the first entry sets the origin for the other five. Placed later, it
    // would leave those before it converted against the start of the previous raster.
    const Line lines[] = {
        {&VLK4VideoTransport::GetField1BlankLineStart, &VLK4SDIOutputV2Widget::SetField1BlankLineStart},
        {&VLK4VideoTransport::GetField2BlankLineStart, &VLK4SDIOutputV2Widget::SetField2BlankLineStart},
        {&VLK4VideoTransport::GetField1BlankLineEnd, &VLK4SDIOutputV2Widget::SetField1BlankLineEnd},
        {&VLK4VideoTransport::GetField2BlankLineEnd, &VLK4SDIOutputV2Widget::SetField2BlankLineEnd},
        {&VLK4VideoTransport::GetFIDTransitionLineLow, &VLK4SDIOutputV2Widget::SetFIDTransitionLineLow},
        {&VLK4VideoTransport::GetFIDTransitionLineHigh, &VLK4SDIOutputV2Widget::SetFIDTransitionLineHigh},
    };
    for (const Line& line : lines)
    {
        uint32_t value = 0;
        status = (transport.*line.get)(value);
        if (status > 0)
        {
            status = (this->*line.set)(value);
        }
        if (status < 1)
        {
            return status;
        }
    }
    status = SetVideoHCadence(0);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

// Either pointer may be null. The caller's objects are filled only after all three reads succeed,
// though the members may already have changed when a later read fails.
EKVStatus VLK4SDIOutputV2Widget::GetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                                       VLK4SDITransport* transport)
{
    EKVStatus status = ReadVirtualState(&mCurrentConfiguration, mVirtualRegisterBase + cConfigurationVirtual);
    if (status > 0)
    {
        status = ReadVirtualState(&mCurrentTransport, mVirtualRegisterBase + cTransportVirtual);
    }
    VLK4VideoCropMode mode = VLK4_VideoCropMode_None;
    if (status > 0)
    {
        // Called to refresh mCropMode; the local value is not used.
        status = Get2kVideoCropMode(mode);
    }
    if (status < 1)
    {
        return status;
    }
    if (configuration != nullptr)
    {
        *configuration = mCurrentConfiguration;
    }
    if (transport != nullptr)
    {
        *transport = mCurrentTransport;
    }
    return EKV_STATUS_SUCCESS;
}

// Only stores the choice. The crop register follows at the next SetVideoConfiguration, so a change
// of mode has no effect on the picture until then.
EKVStatus VLK4SDIOutputV2Widget::Set2kVideoCropMode(VLK4VideoCropMode mode)
{
    const EKVStatus status = WriteVirtualWord(cCropModeVirtual, mode);
    if (status < 1)
    {
        return status;
    }
    mCropMode = mode;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV2Widget::Get2kVideoCropMode(VLK4VideoCropMode& mode)
{
    unsigned value = 0;
    const EKVStatus status = ReadVirtualWord(cCropModeVirtual, value);
    if (status < 1)
    {
        return status;
    }
    // A stored word outside the range from Center to Right counts as None, so an unexpected value
    // turns the crop off and never reaches the enumeration.
    mCropMode = value >= VLK4_VideoCropMode_Center && value <= VLK4_VideoCropMode_Right
                    ? static_cast<VLK4VideoCropMode>(value)
                    : VLK4_VideoCropMode_None;
    mode = mCropMode;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV2Widget::SetTimeCodeEnable(bool enable)
{
    const EKVStatus status = WriteBool(cTimeCodeOutput, enable);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV2Widget::GetTimeCodeEnable(bool& enable)
{
    return ReadBool(cTimeCodeOutput, enable);
}

// The halves are two separate writes, low word first; if the high one fails, the new low word is
// already in place.
EKVStatus VLK4SDIOutputV2Widget::SetTimeCodeData(unsigned low, unsigned high)
{
    EKVStatus status = WriteField({cTimeCodeLowWord, 0, 32}, low);
    if (status > 0)
    {
        status = WriteField({cTimeCodeHighWord, 0, 32}, high);
    }
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

// The low word is read first and may be filled even when the high one fails, so use the pair only
// after success.
EKVStatus VLK4SDIOutputV2Widget::GetTimeCodeData(unsigned& low, unsigned& high)
{
    EKVStatus status = ReadField({cTimeCodeLowWord, 0, 32}, low);
    if (status > 0)
    {
        status = ReadField({cTimeCodeHighWord, 0, 32}, high);
    }
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV2Widget::SetTimeCodeDBB(unsigned dbb1, unsigned dbb2)
{
    EKVStatus status = WriteField(cTimeCodeDBB1, dbb1);
    if (status > 0)
    {
        status = WriteField(cTimeCodeDBB2, dbb2);
    }
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV2Widget::GetTimeCodeDBB(unsigned& dbb1, unsigned& dbb2)
{
    EKVStatus status = ReadField(cTimeCodeDBB1, dbb1);
    if (status > 0)
    {
        status = ReadField(cTimeCodeDBB2, dbb2);
    }
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

// The field has the opposite sense: enabling writes 0 and disabling writes 1.
EKVStatus VLK4SDIOutputV2Widget::SetOutputEnable(bool enable)
{
    return WriteBool(cOutputMode, !enable);
}

// Undoes the inversion of SetOutputEnable: 0 reads as enabled, other values as disabled. On
// failure the caller's value is left alone.
EKVStatus VLK4SDIOutputV2Widget::GetOutputEnable(bool& enable)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cOutputMode, value);
    if (status > 0)
    {
        enable = value == 0;
    }
    return status;
}

// The height is remembered before the write, so the member changes even if the write fails. Lines
// already in registers are not converted again; set them anew after changing the height.
EKVStatus VLK4SDIOutputV2Widget::SetVideoHeight(unsigned height)
{
    mVideoHeight = height;
    return WriteField(RasterField(cVParams, 0, 16), height);
}

// Reads the register and does not update mVideoHeight, which the line conversions go on using.
EKVStatus VLK4SDIOutputV2Widget::GetVideoHeight(unsigned& height)
{
    return ReadField(RasterField(cVParams, 0, 16), height);
}

EKVStatus VLK4SDIOutputV2Widget::SetVideoWidth(unsigned width)
{
    return WriteField(RasterField(cHParams, 0, 16), width);
}

EKVStatus VLK4SDIOutputV2Widget::GetVideoWidth(unsigned& width)
{
    return ReadField(RasterField(cHParams, 0, 16), width);
}

EKVStatus VLK4SDIOutputV2Widget::SetActiveWidth(unsigned width)
{
    return WriteField(RasterField(cHParams, 16, 16), width);
}

EKVStatus VLK4SDIOutputV2Widget::GetActiveWidth(unsigned& width)
{
    return ReadField(RasterField(cHParams, 16, 16), width);
}

// Writes no register; it moves the origin for WriteLine and ReadLine. Lines written earlier stay
// relative to the old start and must be set again.
EKVStatus VLK4SDIOutputV2Widget::SetField1BlankLineStart(unsigned line)
{
    mField1BlankLineStart = line;
    return EKV_STATUS_SUCCESS;
}

// Answers from the object, not the device, and so cannot fail.
EKVStatus VLK4SDIOutputV2Widget::GetField1BlankLineStart(unsigned& line)
{
    line = mField1BlankLineStart;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputV2Widget::WriteLine(const VLK4RegisterField& field, unsigned line)
{
    return WriteField(field, VLK4RelativeLine::ToRegister(line, mField1BlankLineStart, mVideoHeight));
}

// Reverses WriteLine, so the result is right only while the start and height are those the line
// was written with. The caller's value is unchanged on failure.
EKVStatus VLK4SDIOutputV2Widget::ReadLine(const VLK4RegisterField& field, unsigned& line)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(field, value);
    if (status > 0)
    {
        line = VLK4RelativeLine::FromRegister(value, mField1BlankLineStart, mVideoHeight);
    }
    return status;
}

EKVStatus VLK4SDIOutputV2Widget::SetField2BlankLineStart(unsigned line)
{
    return WriteLine(RasterField(cVBlankStart, 0, 16), line);
}

EKVStatus VLK4SDIOutputV2Widget::GetField2BlankLineStart(unsigned& line)
{
    return ReadLine(RasterField(cVBlankStart, 0, 16), line);
}

EKVStatus VLK4SDIOutputV2Widget::SetField1BlankLineEnd(unsigned line)
{
    return WriteLine(RasterField(cVBlankEnd, 16, 16), line);
}

EKVStatus VLK4SDIOutputV2Widget::GetField1BlankLineEnd(unsigned& line)
{
    return ReadLine(RasterField(cVBlankEnd, 16, 16), line);
}

EKVStatus VLK4SDIOutputV2Widget::SetField2BlankLineEnd(unsigned line)
{
    return WriteLine(RasterField(cVBlankEnd, 0, 16), line);
}

EKVStatus VLK4SDIOutputV2Widget::GetField2BlankLineEnd(unsigned& line)
{
    return ReadLine(RasterField(cVBlankEnd, 0, 16), line);
}

EKVStatus VLK4SDIOutputV2Widget::SetFIDTransitionLineLow(unsigned line)
{
    return WriteLine(RasterField(cFieldID, 16, 16), line);
}

EKVStatus VLK4SDIOutputV2Widget::GetFIDTransitionLineLow(unsigned& line)
{
    return ReadLine(RasterField(cFieldID, 16, 16), line);
}

EKVStatus VLK4SDIOutputV2Widget::SetFIDTransitionLineHigh(unsigned line)
{
    return WriteLine(RasterField(cFieldID, 0, 16), line);
}

EKVStatus VLK4SDIOutputV2Widget::GetFIDTransitionLineHigh(unsigned& line)
{
    return ReadLine(RasterField(cFieldID, 0, 16), line);
}

// The field is 3 bits wide, bits 12 to 14 of the mode word, so it has room for 0 to 7.
EKVStatus VLK4SDIOutputV2Widget::SetVideoHCadence(unsigned cadence)
{
    return WriteField(RasterField(cMode, 12, 3), cadence);
}

EKVStatus VLK4SDIOutputV2Widget::GetVideoHCadence(unsigned& cadence)
{
    return ReadField(RasterField(cMode, 12, 3), cadence);
}

// Both phases share one word, vertical in the high half and horizontal in the low: 2 and 5 make
// 0x00020005. WriteRaster sets neither.
EKVStatus VLK4SDIOutputV2Widget::SetVideoTimingVPhase(unsigned phase)
{
    return WriteField(RasterField(cPhase, 16, 16), phase);
}

EKVStatus VLK4SDIOutputV2Widget::GetVideoTimingVPhase(unsigned& phase)
{
    return ReadField(RasterField(cPhase, 16, 16), phase);
}

EKVStatus VLK4SDIOutputV2Widget::SetVideoTimingHPhase(unsigned phase)
{
    return WriteField(RasterField(cPhase, 0, 16), phase);
}

EKVStatus VLK4SDIOutputV2Widget::GetVideoTimingHPhase(unsigned& phase)
{
    return ReadField(RasterField(cPhase, 0, 16), phase);
}
