/*
 * Programs the receiver's raster, crop window and blanking from a video configuration, and reports
 * 2K input as its cropped twin. A status read runs the base detection and, when a format was
 * found, passes it to SetVideoConfiguration. The line registers are relative, so the frame height
 * and the field-1 blank start must be set before any of them is written or read. The crop mode
 * lives in a virtual register with a copy in mCropMode, and GetCropStatus works from that copy.
 */
#include "vlk4/widgets/VLK4SDIInputV2Widget.h"

#include "vlk4/widgets/VLK4CropTwin.h"
#include "vlk4/widgets/VLK4RelativeLine.h"

namespace
{
constexpr unsigned cCropModeWord = 0;
} // namespace

VLK4SDIInputV2Widget::VLK4SDIInputV2Widget()
    : mCropMode(VLK4_VideoCropMode_None), mCropFormatMap{}, mCropStandardMap{}
{
    // Both maps are indexed by the 2K value and give its 1920-wide twin; an entry of 0 stands for
    // no twin, which is how the lookups below test it.
    VLK4CropTwin::FillFormatMap(mCropFormatMap, false);
    VLK4CropTwin::FillStandardMap(mCropStandardMap);
}

VLK4SDIInputV2Widget::~VLK4SDIInputV2Widget() = default;

EKVStatus VLK4SDIInputV2Widget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4SDIInputWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // The virtual crop word is addressed from this base, so it can be set only after the base
    // Initialize has succeeded.
    mVirtualRegisterBase = static_cast<uint32_t>(mVirtualRegisterOffset);
    return EKV_STATUS_SUCCESS;
}

// The result of programming the hardware becomes the result of the read, so a failed register
// write is reported even though the status is already filled in.
EKVStatus VLK4SDIInputV2Widget::GetInputStatus(VLK4SDIInputStatus& status)
{
    const EKVStatus result = VLK4SDIInputWidget::GetInputStatus(status);
    if (result > 0 && (status.mHardwareFormatFound || status.mVpidUsed))
    {
        return SetVideoConfiguration(&status.mVideoConfiguration, &status.mSDITransport);
    }
    return result;
}

// Bit 31 enables the crop, the first pixel sits from bit 16 up and the last pixel in the low bits,
// both inclusive. Each window is 1920 wide: Center runs from 64 to 1983, which drops 64 pixels on
// either side of 2048.
unsigned VLK4SDIInputV2Widget::CropControl(VLK4VideoCropMode mode)
{
    constexpr unsigned cEnable = 1u << 31;
    switch (mode)
    {
    case VLK4_VideoCropMode_Center:
        return cEnable | 64u << 16 | 1983u;
    case VLK4_VideoCropMode_Right:
        return cEnable | 128u << 16 | 2047u;
    case VLK4_VideoCropMode_Left:
        return cEnable | 0u << 16 | 1919u;
    default:
        return 0;
    }
}

// Writes in a fixed order: frame size, lines, cadence, crop, then blanking. The first failure ends
// the sequence, and what was written before it stays in the registers.
EKVStatus VLK4SDIInputV2Widget::SetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                                      VLK4SDITransport* transport)
{
    // Built even when a transport is given, because the reference below needs an object that lives
    // until the method returns.
    const VLK4SDITransport derived(configuration, VLK4_TransportMap_Automatic, VLK4_TransportLink_1);
    const VLK4SDITransport& given = transport != nullptr ? *transport : derived;

    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t active = 0;
    EKVStatus status = given.GetVideoHeight(height);
    if (status > 0)
    {
        status = given.GetVideoWidth(width);
    }
    if (status > 0)
    {
        status = given.GetActiveWidth(active);
    }
    // The height goes first because SetVideoHeight also stores mVideoHeight, by which the line
    // conversions wrap.
    if (status > 0)
    {
        status = SetVideoHeight(height);
    }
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
    struct Line
    {
        EKVStatus (VLK4VideoTransport::*get)(uint32_t&) const;
        EKVStatus (VLK4SDIInputV2Widget::*set)(unsigned);
    };
    // The field-1 blank start must stay the first entry, since the setters after it convert their
    // lines relative to it. Calls through these pointers still dispatch virtually, so an override
    // in a derived class is honoured.
    const Line lines[] = {
        {&VLK4VideoTransport::GetField1BlankLineStart, &VLK4SDIInputV2Widget::SetField1BlankLineStart},
        {&VLK4VideoTransport::GetField2BlankLineStart, &VLK4SDIInputV2Widget::SetField2BlankLineStart},
        {&VLK4VideoTransport::GetField1BlankLineEnd, &VLK4SDIInputV2Widget::SetField1BlankLineEnd},
        {&VLK4VideoTransport::GetField2BlankLineEnd, &VLK4SDIInputV2Widget::SetField2BlankLineEnd},
        {&VLK4VideoTransport::GetFIDTransitionLineLow, &VLK4SDIInputV2Widget::SetFIDTransitionLineLow},
        {&VLK4VideoTransport::GetFIDTransitionLineHigh, &VLK4SDIInputV2Widget::SetFIDTransitionLineHigh},
    };
    for (const Line& line : lines)
    {
        uint32_t value = 0;
        status = (given.*line.get)(value);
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
    if (status < 1)
    {
        return status;
    }
    // Read back from the virtual register rather than taken from mCropMode, so the stored mode
    // decides; the read refreshes mCropMode too.
    VLK4VideoCropMode mode = VLK4_VideoCropMode_None;
    status = Get2kVideoCropMode(mode);
    if (status < 1)
    {
        return status;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    if (configuration != nullptr)
    {
        status = configuration->GetVideoFormat(format);
    }
    if (status > 0)
    {
        status = given.GetVideoStandard(standard);
    }
    if (status < 1)
    {
        return status;
    }
    // Both the format and the standard need a twin. For any other input the word is written as 0,
    // which clears a crop left by an earlier 2K signal.
    const bool twin = VLK4CropTwin::Lookup(mCropFormatMap, format) != 0 &&
                      VLK4CropTwin::Lookup(mCropStandardMap, standard) != 0;
    status = WriteWord(mpLayout->cropControlWord, twin ? CropControl(mode) : 0);
    if (status < 1)
    {
        return status;
    }
    unsigned field1 = 0;
    unsigned field2 = 0;
    // The sizes are total lines minus active lines, split over the fields: 525 - 486 = 39 = 20 +
    // 19 for 486i, and 1125 - 1080 = 45 = 22 + 23 for 1080i. Progressive standards put the whole
    // count in field 1.
    switch (standard)
    {
    case VLK4_VideoStandard_486i:
        field1 = 20;
        field2 = 19;
        break;
    case VLK4_VideoStandard_576i:
        field1 = 24;
        field2 = 25;
        break;
    case VLK4_VideoStandard_720p:
        field1 = 30;
        break;
    case VLK4_VideoStandard_1080i:
    case VLK4_VideoStandard_2k1080i:
        field1 = 22;
        field2 = 23;
        break;
    case VLK4_VideoStandard_1080p:
    case VLK4_VideoStandard_2k1080p:
        field1 = 45;
        break;
    default:
        return EKV_STATUS_FAILED;
    }
    status = SetVBlankSize(field1, field2);
    if (status < 1)
    {
        return status;
    }
    // Recorded after the last write has succeeded, so a failed call leaves the previous pair in
    // place. Without a configuration the transport alone is replaced.
    if (configuration != nullptr)
    {
        mCurrentConfiguration = *configuration;
    }
    mCurrentTransport = given;
    return EKV_STATUS_SUCCESS;
}

// Stores the mode without touching the crop control word; the next SetVideoConfiguration, for
// example from a status read that finds a format, applies it.
EKVStatus VLK4SDIInputV2Widget::Set2kVideoCropMode(VLK4VideoCropMode mode)
{
    mCropMode = mode;
    const EKVStatus status = WriteVirtualWord(cCropModeWord, mode);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV2Widget::Get2kVideoCropMode(VLK4VideoCropMode& mode)
{
    unsigned value = 0;
    const EKVStatus status = ReadVirtualWord(cCropModeWord, value);
    if (status < 1)
    {
        return status;
    }
    // The range test keeps an arbitrary register value from being cast to a mode that does not
    // exist.
    mCropMode = value >= VLK4_VideoCropMode_Center && value <= VLK4_VideoCropMode_Right
                    ? static_cast<VLK4VideoCropMode>(value)
                    : VLK4_VideoCropMode_None;
    mode = mCropMode;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV2Widget::GetCropStatus(VLK4SDIInputStatus* cropped, VLK4SDIInputStatus* status)
{
    if (cropped == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4SDIInputStatus fresh;
    if (status == nullptr)
    {
        const EKVStatus result = GetInputStatus(fresh);
        if (result < 1)
        {
            return result;
        }
        status = &fresh;
    }
    *cropped = *status;
    // The copy above is already complete, so without a crop the output equals the input status.
    if (mCropMode == VLK4_VideoCropMode_None)
    {
        return EKV_STATUS_SUCCESS;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    EKVStatus result = cropped->mVideoConfiguration.GetVideoFormat(format);
    if (result > 0)
    {
        result = cropped->mSDITransport.GetVideoStandard(standard);
    }
    if (result < 1)
    {
        return result;
    }
    const uint32_t twinFormat = VLK4CropTwin::Lookup(mCropFormatMap, format);
    const uint32_t twinStandard = VLK4CropTwin::Lookup(mCropStandardMap, standard);
    // Format and standard are swapped together or not at all, so the two cannot describe different
    // widths.
    if (twinFormat != 0 && twinStandard != 0)
    {
        result = cropped->mVideoConfiguration.SetVideoFormat(static_cast<VLK4VideoFormat>(twinFormat));
        if (result > 0)
        {
            result = cropped->mSDITransport.SetVideoStandard(static_cast<VLK4VideoStandard>(twinStandard));
        }
        if (result < 1)
        {
            return result;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV2Widget::SetVideoHeight(unsigned height)
{
    if (mpLayout->totalHeight.width == 0)
    {
        return EKV_STATUS_ABSENT;
    }
    // Kept for the line conversions, and only where the layout has a height register; otherwise
    // the old height stays.
    mVideoHeight = height;
    return WriteField(mpLayout->totalHeight, height);
}

EKVStatus VLK4SDIInputV2Widget::GetVideoHeight(unsigned& height)
{
    return ReadField(mpLayout->totalHeight, height);
}

EKVStatus VLK4SDIInputV2Widget::SetVideoWidth(unsigned width)
{
    return WriteField(mpLayout->totalWidth, width);
}

EKVStatus VLK4SDIInputV2Widget::GetVideoWidth(unsigned& width)
{
    return ReadField(mpLayout->totalWidth, width);
}

EKVStatus VLK4SDIInputV2Widget::SetActiveWidth(unsigned width)
{
    return WriteField(mpLayout->activeWidth, width);
}

EKVStatus VLK4SDIInputV2Widget::GetActiveWidth(unsigned& width)
{
    return ReadField(mpLayout->activeWidth, width);
}

EKVStatus VLK4SDIInputV2Widget::SetField1BlankLineStart(unsigned line)
{
    // Line registers written earlier keep their values, so changing the start alone shifts every
    // line read back through ReadLine.
    mField1BlankLineStart = line;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV2Widget::GetField1BlankLineStart(unsigned& line)
{
    line = mField1BlankLineStart;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIInputV2Widget::WriteLine(const VLK4RegisterField& field, unsigned line)
{
    return WriteField(field, VLK4RelativeLine::ToRegister(line, mField1BlankLineStart, mVideoHeight));
}

EKVStatus VLK4SDIInputV2Widget::ReadLine(const VLK4RegisterField& field, unsigned& line)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(field, value);
    if (status > 0)
    {
        line = VLK4RelativeLine::FromRegister(value, mField1BlankLineStart, mVideoHeight);
    }
    return status;
}

EKVStatus VLK4SDIInputV2Widget::SetField2BlankLineStart(unsigned line)
{
    return WriteLine(mpLayout->field2BlankStart, line);
}

EKVStatus VLK4SDIInputV2Widget::GetField2BlankLineStart(unsigned& line)
{
    return ReadLine(mpLayout->field2BlankStart, line);
}

EKVStatus VLK4SDIInputV2Widget::SetField1BlankLineEnd(unsigned line)
{
    return WriteLine(mpLayout->field1BlankEnd, line);
}

EKVStatus VLK4SDIInputV2Widget::GetField1BlankLineEnd(unsigned& line)
{
    return ReadLine(mpLayout->field1BlankEnd, line);
}

EKVStatus VLK4SDIInputV2Widget::SetField2BlankLineEnd(unsigned line)
{
    return WriteLine(mpLayout->field2BlankEnd, line);
}

EKVStatus VLK4SDIInputV2Widget::GetField2BlankLineEnd(unsigned& line)
{
    return ReadLine(mpLayout->field2BlankEnd, line);
}

EKVStatus VLK4SDIInputV2Widget::SetFIDTransitionLineLow(unsigned line)
{
    return WriteLine(mpLayout->fidLow, line);
}

EKVStatus VLK4SDIInputV2Widget::GetFIDTransitionLineLow(unsigned& line)
{
    return ReadLine(mpLayout->fidLow, line);
}

EKVStatus VLK4SDIInputV2Widget::SetFIDTransitionLineHigh(unsigned line)
{
    return WriteLine(mpLayout->fidHigh, line);
}

EKVStatus VLK4SDIInputV2Widget::GetFIDTransitionLineHigh(unsigned& line)
{
    return ReadLine(mpLayout->fidHigh, line);
}

EKVStatus VLK4SDIInputV2Widget::SetVideoHCadence(unsigned cadence)
{
    return WriteField(mpLayout->hCadence, cadence);
}

EKVStatus VLK4SDIInputV2Widget::GetVideoHCadence(unsigned& cadence)
{
    return ReadField(mpLayout->hCadence, cadence);
}

EKVStatus VLK4SDIInputV2Widget::SetVideoTimingVPhase(unsigned phase)
{
    return WriteField(mpLayout->vPhase, phase);
}

EKVStatus VLK4SDIInputV2Widget::GetVideoTimingVPhase(unsigned& phase)
{
    return ReadField(mpLayout->vPhase, phase);
}

EKVStatus VLK4SDIInputV2Widget::SetVideoTimingHPhase(unsigned phase)
{
    return WriteField(mpLayout->hPhase, phase);
}

EKVStatus VLK4SDIInputV2Widget::GetVideoTimingHPhase(unsigned& phase)
{
    return ReadField(mpLayout->hPhase, phase);
}

// Field 2 goes into the upper half: sizes 22 and 23 make 0x00170016.
EKVStatus VLK4SDIInputV2Widget::SetVBlankSize(unsigned field1, unsigned field2)
{
    return WriteWord(mpLayout->vBlankSizeWord, field1 | field2 << 16);
}

EKVStatus VLK4SDIInputV2Widget::GetVBlankSize(unsigned& field1, unsigned& field2)
{
    unsigned word = 0;
    const EKVStatus status = ReadWord(mpLayout->vBlankSizeWord, word);
    if (status < 1)
    {
        return status;
    }
    // Six bits per field hold up to 63, enough for the largest size programmed here, 45.
    field1 = word & 0x3F;
    field2 = word >> 16 & 0x3F;
    return EKV_STATUS_SUCCESS;
}
