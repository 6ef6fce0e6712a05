/*
 * Turns one of five interlaced formats into its progressive counterpart by setting up the C763
 * link and the chip behind it together. Configure finds the input in a table, programs the link's
 * two sides, then the chip's preset, and last records both formats in two virtual words. The
 * format getters read those words back and not the link or chip. Initialize has to succeed first,
 * since it creates the chip block and finds the virtual base that the other methods use.
 */
#include "vlk4/widgets/VLK4TUDeinterlacerWidget.h"

#include "vlk4/device/VLK4C763State.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/widgets/VLK4C763Widget.h"

namespace
{

constexpr unsigned cAllBits = 0xFFFFFFFF;
constexpr unsigned cInputFormatWord = 0;
constexpr unsigned cOutputFormatWord = 1;

struct Conversion
{
    VLK4VideoFormat input;
    VLK4_C763Preset preset;
    VLK4VideoFormat output;
};

// Each output has the input's raster at one frame per input field, so 25 frames become 50. The
// 29.97 and 30 rows share a chip preset and differ only in the output format given to the link.
constexpr Conversion cConversions[] = {
    {VLK4_VideoFormat_720x486i_2997, VLK4_C763Preset_525i_to_525p, VLK4_VideoFormat_720x486p_5994},
    {VLK4_VideoFormat_720x576i_2500, VLK4_C763Preset_625i_to_625p, VLK4_VideoFormat_720x576p_5000},
    {VLK4_VideoFormat_1920x1080i_2500, VLK4_C763Preset_1080i25_to_1080p50, VLK4_VideoFormat_1920x1080p_5000},
    {VLK4_VideoFormat_1920x1080i_2997, VLK4_C763Preset_1080i30_to_1080p60, VLK4_VideoFormat_1920x1080p_5994},
    {VLK4_VideoFormat_1920x1080i_3000, VLK4_C763Preset_1080i30_to_1080p60, VLK4_VideoFormat_1920x1080p_6000},
};

} // namespace

VLK4TUDeinterlacerWidget::VLK4TUDeinterlacerWidget() : mpC763(nullptr) {}

VLK4TUDeinterlacerWidget::~VLK4TUDeinterlacerWidget()
{
    delete mpC763;
}

EKVStatus VLK4TUDeinterlacerWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4C763IfWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // The last configuration is kept in the virtual words: without them they would land on the
    // hardware's registers from 0 on.
    unsigned long virtualBase = 0;
    if (FindVirtualRegisterBase(VLK4_Feature_TUDeinterlacerVirtual, virtualBase) <= 0)
    {
        return EKV_STATUS_MISSING;
    }
    // The pointer is set only once the chip block has initialised, so Configure can take non-null
    // as ready.
    if (mpC763 == nullptr)
    {
        auto* chip = new VLK4C763Widget;
        if (chip->Initialize(control, instance) <= 0)
        {
            delete chip;
            return EKV_STATUS_FAILED;
        }
        mpC763 = chip;
    }
    mVirtualRegisterOffset = virtualBase;
    return EKV_STATUS_SUCCESS;
}

// The table is searched before the chip is checked, so an unsupported input gets
// EKV_STATUS_UNSUPPORTED even on a widget that was never initialised. For 1920x1080i 29.97 the
// link gets 1920x1080p 59.94 and the chip the 1080i30_to_1080p60 preset.
EKVStatus VLK4TUDeinterlacerWidget::Configure(VLK4VideoFormat input)
{
    const Conversion* conversion = nullptr;
    for (const Conversion& candidate : cConversions)
    {
        if (candidate.input == input)
        {
            conversion = &candidate;
        }
    }
    if (conversion == nullptr)
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    if (mpC763 == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    EKVStatus status = SetInputConfiguration(input);
    if (status <= 0)
    {
        return status;
    }
    status = SetOutputConfiguration(conversion->output);
    if (status <= 0)
    {
        return status;
    }
    VLK4C763State state(conversion->preset);
    status = mpC763->SetState(&state);
    if (status <= 0)
    {
        return status;
    }
    // The record comes last: if the link or the chip refuses, the words still describe the earlier
    // configuration.
    const unsigned base = static_cast<unsigned>(mVirtualRegisterOffset);
    status = mpRegisterCache->RegisterWrite(base + cInputFormatWord, input, cAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    status = mpRegisterCache->RegisterWrite(base + cOutputFormatWord, conversion->output, cAllBits, 0);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

// The stored number is cast without a range check, and format stays untouched when the read fails.
EKVStatus VLK4TUDeinterlacerWidget::ReadVirtualFormat(unsigned word, VLK4VideoFormat& format)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mVirtualRegisterOffset) + word, &value, cAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    format = static_cast<VLK4VideoFormat>(value);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TUDeinterlacerWidget::GetInputFormat(VLK4VideoFormat& format)
{
    return ReadVirtualFormat(cInputFormatWord, format);
}

EKVStatus VLK4TUDeinterlacerWidget::GetOutputFormat(VLK4VideoFormat& format)
{
    return ReadVirtualFormat(cOutputFormatWord, format);
}

EKVStatus VLK4TUDeinterlacerWidget::SetVideoSource(VLK4VideoSource source)
{
    return SetC763_InputSelect(source);
}

EKVStatus VLK4TUDeinterlacerWidget::GetVideoSource(VLK4VideoSource& source)
{
    return GetC763_InputSelect(source);
}

VLK4C763Widget* VLK4TUDeinterlacerWidget::GetC763Widget() const
{
    return mpC763;
}
