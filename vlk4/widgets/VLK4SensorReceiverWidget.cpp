/*
 * Drives the sensor link receiver through the register words at the block's offset: reset and
 * mode, link status, frame trigger and offset, region of interest and low-order-bit control.
 * Initialize comes first, since it places the block and creates the interrupt-control block where
 * the device lists one. InitializeHardware then gives both a starting state, and SetConfiguration
 * turns a video format into a trigger period, an interrupt set-up and a low-order-bit default.
 * Reset stands apart from that path and blocks its caller while it sleeps between register
 * accesses. A status above 0 means success throughout, and a failed access ends the method at
 * once.
 */
#include "vlk4/widgets/VLK4SensorReceiverWidget.h"

#include "ekvstuff/system/EKVTime.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/common/VLK4VideoTransport.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4InterruptControlWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <cstdint>
#include <cstdio>

namespace
{

// Fields are given as word, first bit and width, with the word counted from mRegisterOffset.
constexpr VLK4RegisterField cResetWord = VLK4WholeRegister(0);
constexpr VLK4RegisterField cAlignerStatus = {1, 0, 16};
constexpr VLK4RegisterField cErrorCount = {1, 16, 8};
constexpr VLK4RegisterField cErrorReset = {1, 31, 1};
constexpr VLK4RegisterField cFrameTrigger = VLK4WholeRegister(2);
constexpr VLK4RegisterField cFrameOffset = VLK4WholeRegister(3);
// Word 5 as a whole. It overlaps the six fields that follow, at bits 0-3, 4-7, 8-11, 12, 16-27 and
// 28-30, so a write through it replaces them together.
constexpr VLK4RegisterField cDitherControl = VLK4WholeRegister(5);
constexpr VLK4RegisterField cLSBDataEnable = {5, 0, 4};
constexpr VLK4RegisterField cLSBDitherEnable = {5, 4, 4};
constexpr VLK4RegisterField cDitherBitShift = {5, 8, 4};
constexpr VLK4RegisterField cColorModeEnable = {5, 12, 1};
constexpr VLK4RegisterField cColorModeData = {5, 16, 12};
constexpr VLK4RegisterField cDataBitShift = {5, 28, 3};

// The vertical region of interest: start 0, 2160 lines.
constexpr unsigned cRoiWord = 4;
// Covers bits 0 to 9 and 16 to 27. The full picture value, 2160 << 16 = 0x8700000, falls in the
// upper group, and the zeros in the lower group give the start line.
constexpr unsigned cRoiMask = 0xFFF03FF;
constexpr unsigned cRoiFullPicture = 2160u << 16;

// Combined with the bits below into word 0: for 3072 lines the base is 0x110, and the reset steps
// write 0x117, 0x116, 0x114 and 0x110.
constexpr unsigned cAlignmentMode = 0x100;
constexpr unsigned c3072Lines = 0x10;
constexpr unsigned cAllResets = 0x7;
// Released in this order after all three are asserted: the PLL, the FIFO, then the aligners.
constexpr unsigned cResetSteps[] = {cAllResets, 0x6, 0x4, 0x0};
// The largest value the 16-bit aligner field can hold, so a single clear bit counts as not locked.
constexpr uint32_t cAllAlignersLocked = 0xFFFF;
constexpr int cAttempts = 3;
constexpr int32_t cSettleMs = 50;
constexpr int32_t cPulseUs = 200;
// Written to word 5 as a whole, 15 sets the four LSB data bits and leaves dither, shifts and
// colour mode at 0.
constexpr unsigned cAllLSBData = 15;

} // namespace

// A null mpInterruptControl means that this instance has no interrupt-control block, and the
// methods below test for that before using it.
VLK4SensorReceiverWidget::VLK4SensorReceiverWidget()
    : VLK4FeatureWidget(VLK4_Feature_SensorReceiverWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mInterruptEnable(false), mpInterruptControl(nullptr), mLineOffset(0)
{
}

VLK4SensorReceiverWidget::~VLK4SensorReceiverWidget()
{
    delete mpInterruptControl;
}

// Places the receiver, then looks up its interrupt-control block by the same instance number. An
// instance without one still succeeds.
EKVStatus VLK4SensorReceiverWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    const uint32_t index = static_cast<uint32_t>(instance);
    // Both lists must have an entry for this instance, because the block's index is of no use here
    // without its line offset.
    if (index >= mpDeviceFeatures->QueryNumValues(VLK4_Feature_SensorReceiverWidgetInterruptIndex) ||
        index >= mpDeviceFeatures->QueryNumValues(VLK4_Feature_SensorReceiverWidgetInterruptOffset))
    {
        return EKV_STATUS_SUCCESS;
    }
    // Frees the block from an earlier Initialize, which would otherwise leak when the pointer is
    // replaced.
    delete mpInterruptControl;
    mpInterruptControl = new VLK4InterruptControlWidget;
    status = mpInterruptControl->Initialize(
        control,
        static_cast<unsigned long>(mpDeviceFeatures->QueryInteger(VLK4_Feature_SensorReceiverWidgetInterruptIndex, index)));
    if (status <= 0)
    {
        return status;
    }
    mLineOffset = static_cast<unsigned>(
        mpDeviceFeatures->QueryInteger(VLK4_Feature_SensorReceiverWidgetInterruptOffset, index));
    // Reached once the block has initialized and its offset is known. SetConfiguration passes this
    // flag on, so the interrupt is not enabled here.
    mInterruptEnable = true;
    return EKV_STATUS_SUCCESS;
}

// Gives the interrupt block a 1080p 23.98 starting configuration, which stays until
// SetConfiguration supplies the real one, and sets the frame offset to 0. The interrupt enable is
// left alone.
EKVStatus VLK4SensorReceiverWidget::InitializeHardware()
{
    if (mpInterruptControl != nullptr)
    {
        VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_2398);
        VLK4VideoTransport transport(VLK4_VideoFormat_1920x1080p_2398);
        const EKVStatus status = mpInterruptControl->SetConfiguration(&configuration, &transport, mLineOffset);
        if (status <= 0)
        {
            return status;
        }
    }
    const EKVStatus status = SetFrameOffsetCount(0);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SensorReceiverWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SensorReceiverRegisterIndex);
}

EKVStatus VLK4SensorReceiverWidget::GetInterruptControlIndex(unsigned long& index)
{
    if (mpInterruptControl == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    index = mpInterruptControl->GetIndex();
    return EKV_STATUS_SUCCESS;
}

// Checks the format first, then writes the trigger period, the interrupt block and the
// low-order-bit default in that order. A failure part of the way through leaves the earlier writes
// in place.
EKVStatus VLK4SensorReceiverWidget::SetConfiguration(const VLK4VideoConfiguration& configuration)
{
    VLK4VideoTransport transport(configuration);
    VLK4VideoStandard standard{};
    VLK4VideoRate rate{};
    VLK4PixelRate pixelRate{};
    uint32_t height = 0;
    EKVStatus status = transport.GetVideoStandard(standard);
    if (status > 0)
    {
        status = transport.GetVideoFrameRate(rate);
    }
    if (status > 0)
    {
        status = transport.GetVideoPixelRate(pixelRate);
    }
    if (status > 0)
    {
        status = transport.GetVideoHeight(height);
    }
    if (status <= 0)
    {
        return status;
    }
    // Zero marks a value the transport could not name. Refusing it here keeps a meaningless format
    // out of mConfiguration and out of the period calculation.
    if (standard == 0 || rate == 0 || pixelRate == 0 || height == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Stored before the hardware is touched, so GetConfiguration returns this format even when a
    // later write fails.
    mConfiguration = configuration;

    // One trigger a frame, counted in the sensor's pixel clock: 148.5 MHz for whole-number rates,
    // 148.5/1.001 MHz for the others.
    const uint64_t rateScale = VLK4VideoFormatInfo::GetVideoRateScale(rate);
    const uint64_t rateDuration = VLK4VideoFormatInfo::GetVideoRateDuration(rate);
    const VLK4PixelRate clock = rateDuration < 2 ? VLK4_PixelRate_148_5 : VLK4_PixelRate_148_5_1001;
    const uint64_t divisor = VLK4VideoFormatInfo::GetPixelRateDuration(clock) * rateScale;
    if (divisor == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Clock rate divided by frame rate, both held as scale over duration. Multiplying in 64 bits
    // before the one division keeps the count exact where it can be: 24 frames a second gives
    // 148,500,000 / 24 = 6,187,500 clocks, and 24/1.001 with the slower clock gives the same
    // count.
    const uint64_t period = (VLK4VideoFormatInfo::GetPixelRateScale(clock) * rateDuration) / divisor;
    status = SetFrameTriggerCount(static_cast<unsigned>(period));
    if (status <= 0)
    {
        return status;
    }

    if (mpInterruptControl != nullptr)
    {
        status = mpInterruptControl->SetConfiguration(&mConfiguration, &transport, mLineOffset);
        if (status <= 0)
        {
            return status;
        }
        // Enabled after the block has its configuration, so that it does not start on the timing
        // of the previous format.
        status = mpInterruptControl->SetInterruptEnable(mInterruptEnable);
        if (status <= 0)
        {
            return status;
        }
    }

    unsigned dither = 0;
    status = cDitherControl.Read(mpRegisterCache, mRegisterOffset, dither);
    if (status <= 0)
    {
        return status;
    }
    // Zero is taken to mean that nobody has set up word 5 yet. Any other value is a choice made
    // through the setters below and survives a change of format.
    if (dither == 0)
    {
        status = cDitherControl.Write(mpRegisterCache, mRegisterOffset, cAllLSBData);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SensorReceiverWidget::GetConfiguration(VLK4VideoConfiguration& configuration)
{
    configuration = mConfiguration;
    return EKV_STATUS_SUCCESS;
}

// Waits 50 ms for the link to settle, clears the count, then lets errors build up for another 50
// ms, so the count covers that second window and not the disturbance before it. The outputs are
// unchanged on failure.
EKVStatus VLK4SensorReceiverWidget::Settle(unsigned& errors, unsigned& aligners)
{
    EKVTime::Sleep(cSettleMs);
    EKVStatus status = ClearErrorCount();
    if (status <= 0)
    {
        return status;
    }
    EKVTime::Sleep(cSettleMs);
    unsigned word = 0;
    // One read of the whole word takes the count and the aligner bits from the same moment, which
    // two field reads would not.
    status = VLK4WholeRegister(cErrorCount.word).Read(mpRegisterCache, mRegisterOffset, word);
    if (status > 0)
    {
        errors = (word & cErrorCount.Mask()) >> cErrorCount.shift;
        aligners = (word & cAlignerStatus.Mask()) >> cAlignerStatus.shift;
    }
    return status;
}

// Each attempt enters alignment mode, looks at the link, pulses the resets if it is not good,
// looks again and returns to normal mode. With two looks of about 100 ms an attempt, three failed
// attempts hold the caller for a little over 600 ms.
EKVStatus VLK4SensorReceiverWidget::Reset(VLK4_SensorVerticalResolution resolution)
{
    EKVStatus status = mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cRoiWord,
                                                      cRoiFullPicture, cRoiMask, 0);
    if (status <= 0)
    {
        return status;
    }
    const unsigned base =
        cAlignmentMode | (resolution == VLK4_SensorVerticalResolution_3072 ? c3072Lines : 0u);
    for (int attempt = 1; attempt <= cAttempts; attempt++)
    {
        status = cResetWord.Write(mpRegisterCache, mRegisterOffset, base);
        if (status <= 0)
        {
            return status;
        }
        unsigned errors = 0;
        unsigned aligners = 0;
        status = Settle(errors, aligners);
        if (status <= 0)
        {
            return status;
        }
        // A link that is already good skips the reset pulse and keeps its lock.
        if (errors != 0 || aligners != cAllAlignersLocked)
        {
            // The order matters: each write drops one more reset bit while the later stages are
            // still held, with 200 microseconds between writes for the released stage to start.
            for (unsigned step : cResetSteps)
            {
                status = cResetWord.Write(mpRegisterCache, mRegisterOffset, base | step);
                if (status <= 0)
                {
                    return status;
                }
                EKVTime::SleepInMicroseconds(cPulseUs);
            }
            status = Settle(errors, aligners);
            if (status <= 0)
            {
                return status;
            }
        }
        // Leaves alignment mode but keeps the line selection, giving 0x10 for 3072 lines and 0
        // otherwise. It runs before the result is judged, so an attempt that found a bad link also
        // ends in normal mode.
        status = cResetWord.Write(mpRegisterCache, mRegisterOffset, base & c3072Lines);
        if (status <= 0)
        {
            return status;
        }
        if (errors == 0 && aligners == cAllAlignersLocked)
        {
            return status;
        }
        // Unlocked aligners are reported ahead of errors, so when both occur the message names the
        // aligners.
        if (aligners != cAllAlignersLocked)
        {
            std::fprintf(stderr, "VLK4SensorReceiverWidget::%s: The Aligners are not locked:0x%X (Retry:%d)\n",
                         "Reset", aligners, attempt);
        }
        else
        {
            std::fprintf(stderr, "VLK4SensorReceiverWidget::%s: New error count:%d (Retry:%d)\n", "Reset",
                         static_cast<int>(errors), attempt);
        }
    }
    // The link did not lock after three attempts.
    return EKV_STATUS_NOT_OPEN;
}

EKVStatus VLK4SensorReceiverWidget::SetFrameTriggerCount(unsigned clocks)
{
    return cFrameTrigger.Write(mpRegisterCache, mRegisterOffset, clocks);
}

EKVStatus VLK4SensorReceiverWidget::GetFrameTriggerCount(unsigned& clocks)
{
    return cFrameTrigger.Read(mpRegisterCache, mRegisterOffset, clocks);
}

EKVStatus VLK4SensorReceiverWidget::SetFrameOffsetCount(unsigned clocks)
{
    return cFrameOffset.Write(mpRegisterCache, mRegisterOffset, clocks);
}

EKVStatus VLK4SensorReceiverWidget::GetFrameOffsetCount(unsigned& clocks)
{
    return cFrameOffset.Read(mpRegisterCache, mRegisterOffset, clocks);
}

// Pulses the reset bit. The second write is needed to release it, and its status is the one
// returned when the first succeeds.
EKVStatus VLK4SensorReceiverWidget::ClearErrorCount()
{
    const EKVStatus status = cErrorReset.Write(mpRegisterCache, mRegisterOffset, 1);
    if (status <= 0)
    {
        return status;
    }
    return cErrorReset.Write(mpRegisterCache, mRegisterOffset, 0);
}

EKVStatus VLK4SensorReceiverWidget::GetErrorCount(unsigned& count)
{
    // Zeroed first, so a failed read does not leave the caller with an old count.
    count = 0;
    return cErrorCount.Read(mpRegisterCache, mRegisterOffset, count);
}

EKVStatus VLK4SensorReceiverWidget::GetAlignerStatus(unsigned& status)
{
    return cAlignerStatus.Read(mpRegisterCache, mRegisterOffset, status);
}

EKVStatus VLK4SensorReceiverWidget::SetLSBDataEnable(unsigned enable)
{
    return cLSBDataEnable.Write(mpRegisterCache, mRegisterOffset, enable);
}

EKVStatus VLK4SensorReceiverWidget::GetLSBDataEnable(unsigned& enable)
{
    return cLSBDataEnable.Read(mpRegisterCache, mRegisterOffset, enable);
}

EKVStatus VLK4SensorReceiverWidget::SetLSBDitherEnable(unsigned enable)
{
    return cLSBDitherEnable.Write(mpRegisterCache, mRegisterOffset, enable);
}

EKVStatus VLK4SensorReceiverWidget::GetLSBDitherEnable(unsigned& enable)
{
    return cLSBDitherEnable.Read(mpRegisterCache, mRegisterOffset, enable);
}

EKVStatus VLK4SensorReceiverWidget::SetDitherBitShift(unsigned shift)
{
    return cDitherBitShift.Write(mpRegisterCache, mRegisterOffset, shift);
}

EKVStatus VLK4SensorReceiverWidget::GetDitherBitShift(unsigned& shift)
{
    return cDitherBitShift.Read(mpRegisterCache, mRegisterOffset, shift);
}

EKVStatus VLK4SensorReceiverWidget::SetDataBitShift(unsigned shift)
{
    return cDataBitShift.Write(mpRegisterCache, mRegisterOffset, shift);
}

EKVStatus VLK4SensorReceiverWidget::GetDataBitShift(unsigned& shift)
{
    return cDataBitShift.Read(mpRegisterCache, mRegisterOffset, shift);
}

EKVStatus VLK4SensorReceiverWidget::SetColorModeEnable(bool enable)
{
    return cColorModeEnable.Write(mpRegisterCache, mRegisterOffset, enable ? 1u : 0u);
}

// On a failed read the caller's value is left as it was.
EKVStatus VLK4SensorReceiverWidget::GetColorModeEnable(bool& enable)
{
    unsigned bit = 0;
    const EKVStatus status = cColorModeEnable.Read(mpRegisterCache, mRegisterOffset, bit);
    if (status > 0)
    {
        enable = bit == 1;
    }
    return status;
}

EKVStatus VLK4SensorReceiverWidget::SetColorModeData(unsigned data)
{
    return cColorModeData.Write(mpRegisterCache, mRegisterOffset, data);
}

EKVStatus VLK4SensorReceiverWidget::GetColorModeData(unsigned& data)
{
    return cColorModeData.Read(mpRegisterCache, mRegisterOffset, data);
}
