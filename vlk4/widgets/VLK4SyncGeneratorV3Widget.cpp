/*
 * Extends the base sync generator with an adjustable output delay, end-to-end timing and an
 * optional interrupt. The end-to-end flag and the delay in lines and pixels live in virtual words,
 * not in members, and SetupOutputTiming reads them back to work out one delay in clocks. Every
 * setter therefore writes its words first and calls SetupOutputTiming afterwards. A new reference
 * source or configuration also reruns SetupInterrupt, which does nothing unless Initialize found
 * interrupt features for the instance.
 */
#include "vlk4/widgets/VLK4SyncGeneratorV3Widget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/widgets/VLK4InterruptControlWidget.h"

#include <cstdint>

namespace
{

constexpr uint32_t cClocksPerSecond = 148500000;
// The pass-through's fixed delay at SD clocks, in clocks.
constexpr double cSDExtraClocks = 7550.0;

// The 1920x1080p and 2048x1080p formats at 47.95 to 60 frames, which a level B link carries as field
// pairs.
constexpr bool IsHighRate1080p(VLK4VideoFormat format)
{
    // Both ranges include their ends, so format 35 matches and 36 does not. The ranges rely on the
    // numeric order of VLK4VideoFormat.
    return (format >= 31 && format <= 35) || (format >= 49 && format <= 53);
}

} // namespace

VLK4SyncGeneratorV3Widget::VLK4SyncGeneratorV3Widget()
    : mOutputLineDelays(0), mInterruptEnable(false), mInterruptOffset(0)
{
}

VLK4SyncGeneratorV3Widget::~VLK4SyncGeneratorV3Widget() = default;

EKVStatus VLK4SyncGeneratorV3Widget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4SyncGeneratorWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // Value 0 of this feature is used for every instance, unlike the two interrupt features below,
    // which are looked up by instance.
    mOutputLineDelays = static_cast<uint32_t>(mpDeviceFeatures->QueryInteger(VLK4_Feature_OuputLineDelays, 0));
    // A feature with two values covers instances 0 and 1 only. An instance without both values
    // still initializes successfully; mpInterruptControl then stays null and the interrupt is
    // skipped from there on.
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_SyncGeneratorWidgetInterruptIndex) <= instance ||
        mpDeviceFeatures->QueryNumValues(VLK4_Feature_SyncGeneratorWidgetInterruptOffset) <= instance)
    {
        return EKV_STATUS_SUCCESS;
    }
    mpInterruptControl = std::make_unique<VLK4InterruptControlWidget>();
    const EKVStatus interrupt = mpInterruptControl->Initialize(
        control, static_cast<unsigned long>(
                     mpDeviceFeatures->QueryInteger(VLK4_Feature_SyncGeneratorWidgetInterruptIndex, instance)));
    if (interrupt < 1)
    {
        return interrupt;
    }
    mInterruptOffset = static_cast<uint32_t>(
        mpDeviceFeatures->QueryInteger(VLK4_Feature_SyncGeneratorWidgetInterruptOffset, instance));
    // Set only once the interrupt control has initialized; SetupInterrupt passes this value on
    // when it enables the interrupt.
    mInterruptEnable = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SyncGeneratorV3Widget::InitializeHardware()
{
    VLK4VideoConfiguration configuration;
    VLK4SDITransport transport;
    EKVStatus status = SaveConfiguration(configuration, transport);
    // Each pass checks the status of the step before it, beginning with SaveConfiguration, and the
    // check after the loop covers the last write. The words have to be 0 before SetupOutputTiming
    // reads them; it then works out a delay of 0 clocks.
    for (unsigned word : {cEtoEWord, cLinesWord, cPixelsWord})
    {
        if (status < 1)
        {
            return status;
        }
        status = WriteVirtualWord(word, 0);
    }
    if (status < 1)
    {
        return status;
    }
    status = SetupOutputTiming();
    if (status < 1)
    {
        return status;
    }
    return SetupInterrupt();
}

EKVStatus VLK4SyncGeneratorV3Widget::SetReferenceSource(VLK4SyncGeneratorReferenceSource source)
{
    EKVStatus status = VLK4SyncGeneratorWidget::SetReferenceSource(source);
    if (status < 1)
    {
        return status;
    }
    status = SetupOutputTiming();
    if (status < 1)
    {
        return status;
    }
    status = SetupInterrupt();
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SyncGeneratorV3Widget::SetConfiguration(VLK4VideoConfiguration* configuration,
                                                      VLK4SDITransport* transport, bool eToETiming)
{
    // Written before the timing is set up, because SetupOutputTiming takes the mode from this
    // word. The base call is given false whatever the caller asked for, so the mode takes effect
    // through the word alone.
    EKVStatus status = WriteVirtualWord(cEtoEWord, eToETiming ? 1 : 0);
    if (status < 1)
    {
        return status;
    }
    status = VLK4SyncGeneratorWidget::SetConfiguration(configuration, transport, false);
    if (status < 1)
    {
        return status;
    }
    status = SetupOutputTiming();
    if (status < 1)
    {
        return status;
    }
    status = SetupInterrupt();
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SyncGeneratorV3Widget::SetEtoEModeTiming(bool enable)
{
    const EKVStatus status = WriteVirtualWord(cEtoEWord, enable ? 1 : 0);
    if (status < 1)
    {
        return status;
    }
    return SetupOutputTiming();
}

EKVStatus VLK4SyncGeneratorV3Widget::GetEtoEModeTiming(bool& enable)
{
    unsigned value = 0;
    const EKVStatus status = ReadVirtualWord(cEtoEWord, value);
    if (status < 1)
    {
        return status;
    }
    enable = value != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SyncGeneratorV3Widget::SetOutputDelay(int lines, int pixels)
{
    // Negative values are stored as their unsigned bit pattern, so -1 becomes 0xFFFFFFFF and
    // GetOutputDelay casts it back to -1.
    EKVStatus status = WriteVirtualWord(cLinesWord, static_cast<unsigned>(lines));
    if (status < 1)
    {
        return status;
    }
    status = WriteVirtualWord(cPixelsWord, static_cast<unsigned>(pixels));
    if (status < 1)
    {
        return status;
    }
    return SetupOutputTiming();
}

EKVStatus VLK4SyncGeneratorV3Widget::GetOutputDelay(int& lines, int& pixels)
{
    unsigned readLines = 0;
    unsigned readPixels = 0;
    EKVStatus status = ReadVirtualWord(cLinesWord, readLines);
    if (status < 1)
    {
        return status;
    }
    status = ReadVirtualWord(cPixelsWord, readPixels);
    if (status < 1)
    {
        return status;
    }
    // Assigned only after both reads succeeded, so the caller never gets a new line count with an
    // old pixel count.
    lines = static_cast<int>(readLines);
    pixels = static_cast<int>(readPixels);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SyncGeneratorV3Widget::GetInterruptControlIndex(unsigned long& index)
{
    if (!mpInterruptControl)
    {
        return EKV_STATUS_FAILED;
    }
    index = mpInterruptControl->GetIndex();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SyncGeneratorV3Widget::CalculateOutputDelay(unsigned& clocks)
{
    int lines = 0;
    int pixels = 0;
    EKVStatus status = GetOutputDelay(lines, pixels);
    if (status < 1)
    {
        return status;
    }
    // No delay needs no raster, so this case succeeds without reading the transport.
    if (lines == 0 && pixels == 0)
    {
        clocks = 0;
        return EKV_STATUS_SUCCESS;
    }
    VLK4SDITransport transport;
    status = ReadTransport(transport);
    if (status < 1)
    {
        return status;
    }
    uint32_t width = 0;
    uint32_t height = 0;
    status = transport.GetVideoWidth(width);
    if (status < 1)
    {
        return status;
    }
    status = transport.GetVideoHeight(height);
    if (status < 1)
    {
        return status;
    }
    const uint32_t duration = transport.GetVideoFrameRateDuration();
    const uint32_t scale = transport.GetVideoFrameRateScale();
    // Without a rate or a raster there is no frame to place the delay in.
    if (duration == 0 || scale == 0 || width == 0 || height == 0)
    {
        clocks = 0;
        return EKV_STATUS_SUCCESS;
    }
    // Rounds to whole frames per second: 30000 / 1001 = 29.97 becomes 30, and a frame is then
    // 148500000 / 30 = 4950000 clocks. A rate below 0.5 rounds to 0 and must not reach the
    // division below.
    const auto fps = static_cast<uint32_t>(static_cast<double>(scale) / static_cast<double>(duration) + 0.5);
    if (fps == 0)
    {
        clocks = 0;
        return EKV_STATUS_SUCCESS;
    }
    const uint32_t frameClocks = cClocksPerSecond / fps;
    const double lineClocks = static_cast<double>(frameClocks) / static_cast<double>(height);
    int64_t line = lines;
    int64_t pixel = pixels;
    if (pixel < 0)
    {
        const int64_t borrowed = -pixel / width + 1;
        line -= borrowed;
        pixel += borrowed * width;
    }
    // A whole frame earlier is the same timing.
    if (line < 0)
    {
        // The remainder of a negative number is negative or 0 in C++, so height is added and the
        // remainder taken again: -1 gives 1124 for a height of 1125, and -1125 gives 0.
        line = (line % height + height) % height;
    }
    const double total = static_cast<double>(pixel) * lineClocks / static_cast<double>(width) +
                         static_cast<double>(line) * lineClocks + 0.5;
    // Delays of a frame or more wrap as well. At 4400 clocks a line and 4950000 a frame, 1126
    // lines are 4954400 clocks and come out as 4400.
    clocks = static_cast<uint32_t>(static_cast<int64_t>(total)) % frameClocks;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SyncGeneratorV3Widget::SetupOutputTiming()
{
    bool eToE = false;
    EKVStatus status = GetEtoEModeTiming(eToE);
    if (status < 1)
    {
        return status;
    }
    unsigned clocks = 0;
    status = CalculateOutputDelay(clocks);
    if (status < 1)
    {
        return status;
    }
    // Stays 0 outside end-to-end mode, where the calculated delay alone is written.
    unsigned extra = 0;
    if (eToE)
    {
        VLK4VideoConfiguration configuration;
        VLK4SDITransport transport;
        status = ReadConfiguration(configuration);
        if (status < 1)
        {
            return status;
        }
        status = ReadTransport(transport);
        if (status < 1)
        {
            return status;
        }
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        status = configuration.GetVideoFormat(format);
        if (status < 1)
        {
            return status;
        }
        // The single format is used for both the internal width and the IsHighRate1080p test.
        format = VLK4VideoFormatInfo::GetSingleFormat(format);
        const VLK4InternalTransport internal(format);
        uint32_t width = 0;
        internal.GetInternalWidth(width);
        uint32_t levelLines = 0;
        // The two 3G levels treat the high-rate formats in opposite ways: level B adds a line for
        // them and nothing for others, level A adds two lines for the others and nothing for them.
        // Any other transport adds no lines.
        if (transport.IsTransport3Gb())
        {
            levelLines = IsHighRate1080p(format) ? 1 : 0;
        }
        else if (transport.IsTransport3Ga())
        {
            levelLines = IsHighRate1080p(format) ? 0 : 2;
        }
        // With an internal width of 2200, mOutputLineDelays of 1 and two level A lines, this gives
        // 2200 * 3 = 6600 clocks.
        double delay = static_cast<double>(width) * static_cast<double>(mOutputLineDelays + levelLines);
        if (internal.IsVideoPixelRateSD())
        {
            delay += cSDExtraClocks;
        }
        extra = static_cast<unsigned>(delay);
    }
    status = SetVideoOutputDelay(extra + clocks);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SyncGeneratorV3Widget::SetupInterrupt()
{
    if (!mpInterruptControl)
    {
        return EKV_STATUS_SUCCESS;
    }
    // Local copies, so the fallback below can change them without touching what the widget has
    // stored.
    VLK4VideoConfiguration configuration;
    VLK4SDITransport transport;
    EKVStatus status = ReadConfiguration(configuration);
    if (status < 1)
    {
        return status;
    }
    status = ReadTransport(transport);
    if (status < 1)
    {
        return status;
    }
    status = mpInterruptControl->SetConfiguration(&configuration, &transport, mInterruptOffset);
    // Only this status leads to the second attempt; other failures are returned as they are. The
    // second attempt's status replaces the first.
    if (status == EKV_STATUS_BAD_PARAMETER)
    {
        // Timed as 1080i 29.97 only for the interrupt; the saved configuration is left as it is.
        configuration.SetVideoFormat(VLK4_VideoFormat_1920x1080i_2997);
        transport.SetDefaultFormat(VLK4_VideoFormat_1920x1080i_2997, VLK4_TransportMap_Automatic,
                                   VLK4_TransportLink_Unknown);
        status = mpInterruptControl->SetConfiguration(&configuration, &transport, mInterruptOffset);
    }
    if (status < 1)
    {
        return status;
    }
    // Enabled last, after the interrupt control has accepted a configuration.
    status = mpInterruptControl->SetInterruptEnable(mInterruptEnable);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}
