/*
 * Controls a sync generator with two outputs, each with its own frame rate, scan and timing
 * offset, while the reference source and system clock are shared. Destination setup breaks a video
 * configuration into rate, scan and clock writes, and the verify methods compare the same three
 * fields with what that setup would write. Pixel offsets are turned into 148.5 MHz clocks within
 * one frame using the facts gathered by Raster. Nearly all register traffic passes through
 * ReadField and WriteField, which fail when there is no register cache; the external reference is
 * read by a helper class instead.
 */
#include "vlk4/widgets/VLK4DualSyncGeneratorWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4ExternalReference.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"

#include <cstdint>

namespace
{

// Words 0 and 1 ("SourceFrameRate1", "SourceFrameRate2"), 2 and 3 ("OutputOffset1", "OutputOffset2"),
// 4 ("ExternalRefStatus") and 5 ("SubPixelDelay").
constexpr VLK4RegisterField cFrameRate[] = {{0, 0, 4}, {1, 0, 4}};
// Arrays like this one are indexed by the output: output 1 has value 0 and uses the first entry.
// IsOutput must have passed before the index is used.
constexpr VLK4RegisterField cProgressive[] = {{0, 5, 1}, {1, 5, 1}};
// From here to the analog standard bit the fields exist once, in word 0, so they act for both
// outputs.
constexpr VLK4RegisterField cReferenceSource = {0, 12, 4};
constexpr VLK4RegisterField cCadenceSelect = {0, 16, 2};
constexpr VLK4RegisterField cSystemClock = {0, 20, 1};
constexpr VLK4RegisterField cColorFieldManual = {0, 21, 1};
constexpr VLK4RegisterField cColorFieldAuto = {0, 22, 1};
constexpr VLK4RegisterField cSubcarrierReset = {0, 23, 1};
constexpr VLK4RegisterField cColorFieldID = {0, 24, 3};
constexpr VLK4RegisterField cAnalogStandard = {0, 27, 1};
// Shares its word with the frame offset above it. Its 24 bits reach 16,777,215, enough for a frame
// of 148.5 MHz clocks down to 9 frames per second, which takes 16,500,000.
constexpr VLK4RegisterField cPixelClockOffset[] = {{2, 0, 24}, {3, 0, 24}};
constexpr VLK4RegisterField cFrameOffset[] = {{2, 24, 4}, {3, 24, 4}};
constexpr VLK4RegisterField cSubPixelDelay = {5, 0, 6};

constexpr unsigned cOutputs = 2;
// The offsets count clocks of 148.5 MHz.
constexpr int64_t cOffsetClock = 148500000;

// The outputs run the shared codes and two slow rates of their own.
constexpr VLK4HardwareRateCode::Extra cOutputExtras[] = {
    {13, VLK4_VideoRate_1500},
    {14, VLK4_VideoRate_1498},
};

// Runs at compile time. Entries from cVLK4VideoRateCount up to the table size are not visited and
// keep the zero they were initialised with.
constexpr std::array<uint32_t, VLK4DualSyncGeneratorWidget::cRateTableSize> MakeRateCodes()
{
    std::array<uint32_t, VLK4DualSyncGeneratorWidget::cRateTableSize> codes{};
    for (uint32_t rate = 0; rate < cVLK4VideoRateCount; rate++)
    {
        codes[rate] = VLK4HardwareRateCode::ToCode(static_cast<VLK4VideoRate>(rate), cOutputExtras);
    }
    return codes;
}

constexpr std::array<uint32_t, VLK4DualSyncGeneratorWidget::cRateTableSize> cRateCodes = MakeRateCodes();
// Pins sample codes, the two extra slow rates among them, so a change to the shared code table or
// to the rate enumeration that moves them stops the build.
static_assert(cRateCodes[VLK4_VideoRate_1498] == 14 && cRateCodes[VLK4_VideoRate_1500] == 13 &&
              cRateCodes[VLK4_VideoRate_2398] == 7 && cRateCodes[VLK4_VideoRate_5000] == 8 &&
              cRateCodes[VLK4_VideoRate_4800] == 0 && cRateCodes[19] == 0);

// The rows a lookup of rate codes walks: the rates of the enumeration.
constexpr uint32_t cRatesLookedUp = cVLK4VideoRateCount;

// Guards every index into the per-output field arrays. The enumeration is unsigned, so one upper
// bound is enough.
bool IsOutput(VLK4DualSyncGeneratorOutput output)
{
    return output < cOutputs;
}

// The raster facts the offsets are computed from: samples per line, lines per frame, 148.5 MHz clocks
// per line and per frame. -2 for a configuration without a raster or a frame rate under 0.5 Hz.
struct Raster
{
    // Meaningful only after Read returns success; a failure can leave some members filled and
    // others zero.
    uint32_t width = 0;
    uint32_t height = 0;
    // Stays 0 unless Read is asked for it.
    uint32_t internalWidth = 0;
    // Signed and 64 bits wide, so the offset arithmetic can go below zero before it is wrapped
    // into a frame.
    int64_t frameClocks = 0;

    EKVStatus Read(VLK4VideoConfiguration* configuration, bool withInternalWidth)
    {
        const VLK4InternalTransport transport(configuration);
        EKVStatus status = transport.GetVideoWidth(width);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
        // Asked for only when needed, so a configuration that cannot supply it can still be used
        // to set an offset.
        if (withInternalWidth)
        {
            status = transport.GetInternalWidth(internalWidth);
            if (status != EKV_STATUS_SUCCESS)
            {
                return status;
            }
        }
        status = transport.GetVideoHeight(height);
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
        const uint32_t duration = transport.GetVideoFrameRateDuration();
        // All three are divisors, the duration just below and the others in the offset methods.
        if (duration == 0 || width == 0 || height == 0)
        {
            return EKV_STATUS_FAILED;
        }
        // Rounds to whole frames: 30000/1001 is 29.97 and becomes 30. The clocks per frame still
        // come out right, because such rates run from the 148.35 MHz clock, slower by the same
        // ratio.
        const int64_t framesPerSecond =
            static_cast<int64_t>(static_cast<double>(transport.GetVideoFrameRateScale()) / duration + 0.5);
        if (framesPerSecond == 0)
        {
            return EKV_STATUS_FAILED;
        }
        // 30 frames per second give 4,950,000 clocks per frame, 60 give 2,475,000.
        frameClocks = cOffsetClock / framesPerSecond;
        return EKV_STATUS_SUCCESS;
    }
};

} // namespace

// The class's own name for the table; the methods below read cRateCodes directly, and both hold
// the same values.
const std::array<uint32_t, VLK4DualSyncGeneratorWidget::cRateTableSize>
    VLK4DualSyncGeneratorWidget::OutputFrameRateToRegVal = cRateCodes;

// Indexed by the reference source value, so the order must follow the enumeration. The compiler
// rejects surplus entries but does not notice two that are swapped. Source 0 has no feature and
// cannot be selected.
const std::array<_VLK4Feature, cVLK4DualSyncGeneratorReferenceSourceCount>
    VLK4DualSyncGeneratorWidget::widgetToFeature = {
        VLK4FeatureWidget::cNoFeature,
        VLK4_Feature_DualSyncGeneratorWidgetSourceExternal,
        VLK4_Feature_DualSyncGeneratorWidgetSourceFreeRun,
        VLK4_Feature_DualSyncGeneratorWidgetSourceSDIIn1,
        VLK4_Feature_DualSyncGeneratorWidgetSourceSDIIn2,
        VLK4_Feature_DualSyncGeneratorWidgetSourceFiberIn1,
        VLK4_Feature_DualSyncGeneratorWidgetSourceFiberIn2,
        VLK4_Feature_DualSyncGeneratorWidgetSourceHDMIIn1,
        VLK4_Feature_DualSyncGeneratorWidgetSourceCompositeIn1,
        VLK4_Feature_DualSyncGeneratorWidgetSourceComponentIn1,
};

VLK4DualSyncGeneratorWidget::VLK4DualSyncGeneratorWidget()
    : VLK4FeatureWidget(VLK4_Feature_DualSyncGeneratorWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4DualSyncGeneratorWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // The feature's number of values is the number of generators, so with one value only instance
    // 0 is accepted.
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_DualSyncGeneratorWidget) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    return status;
}

EKVStatus VLK4DualSyncGeneratorWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4DualSyncGeneratorRegisterIndex);
}

// A missing register cache gives a failure status instead of a null access, and the caller's value
// is left alone.
EKVStatus VLK4DualSyncGeneratorWidget::ReadField(const VLK4RegisterField& field, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return field.Read(mpRegisterCache, mRegisterOffset, value);
}

EKVStatus VLK4DualSyncGeneratorWidget::WriteField(const VLK4RegisterField& field, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return field.Write(mpRegisterCache, mRegisterOffset, value);
}

// Stores the flag only when the read succeeds.
EKVStatus VLK4DualSyncGeneratorWidget::ReadFlag(const VLK4RegisterField& field, bool& value)
{
    unsigned bit = 0;
    const EKVStatus status = ReadField(field, bit);
    if (status > 0)
    {
        value = bit != 0;
    }
    return status;
}

// The register code is the integer held by the source's device feature, not the enumeration value,
// so it can differ between devices. None, values past the table and sources the device lacks all
// give the absent status with nothing written.
EKVStatus VLK4DualSyncGeneratorWidget::SetReferenceSource(VLK4DualSyncGeneratorReferenceSource source)
{
    if (source >= widgetToFeature.size())
    {
        return EKV_STATUS_ABSENT;
    }
    const _VLK4Feature feature = widgetToFeature[source];
    if (mpDeviceFeatures == nullptr || feature == cNoFeature || !mpDeviceFeatures->QueryExist(feature))
    {
        return EKV_STATUS_ABSENT;
    }
    return WriteField(cReferenceSource, static_cast<unsigned>(mpDeviceFeatures->QueryInteger(feature, 0)));
}

// Searches the sources the device has for one whose feature holds the code read. If two shared a
// code, the lower source would be reported. A code that matches none still returns success, with
// the source left at None.
EKVStatus VLK4DualSyncGeneratorWidget::GetReferenceSource(VLK4DualSyncGeneratorReferenceSource& source)
{
    source = VLK4_DualSyncGeneratorReferenceSource_None;
    unsigned code = 0;
    const EKVStatus status = ReadField(cReferenceSource, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    for (uint32_t index = 0; index < widgetToFeature.size(); index++)
    {
        const _VLK4Feature feature = widgetToFeature[index];
        if (feature != cNoFeature && mpDeviceFeatures->QueryExist(feature) &&
            static_cast<unsigned>(mpDeviceFeatures->QueryInteger(feature, 0)) == code)
        {
            source = static_cast<VLK4DualSyncGeneratorReferenceSource>(index);
            break;
        }
    }
    return status;
}

// Writes rate, scan and clock in that order and stops at the first failure, leaving earlier writes
// in place. A bad output is refused by SetFrameRate before anything is written. The clock serves
// both outputs, so configuring one for 59.94 Hz also moves the other to 148.35 MHz.
EKVStatus VLK4DualSyncGeneratorWidget::SetDestinationConfiguration(VLK4DualSyncGeneratorOutput output,
                                                                   VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const VLK4InternalTransport transport(configuration);
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    transport.GetVideoFrameRate(rate);
    EKVStatus status = SetFrameRate(output, rate);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    status = SetProgressiveMode(output, transport.IsProgressive()
                                            ? VLK4_DualSyncGeneratorProgressiveMode_Progressive
                                            : VLK4_DualSyncGeneratorProgressiveMode_Interlaced);
    if (status < 1)
    {
        return status;
    }
    // A duration of 1 marks a whole-number rate, such as 60/1; 60000/1001 takes the slower clock.
    return SetSystemSourceClock(transport.GetVideoFrameRateDuration() == 1
                                    ? VLK4_DualSyncGeneratorSystemSourceClock_148_5
                                    : VLK4_DualSyncGeneratorSystemSourceClock_148_35);
}

// A mismatch is not an error: it returns success with ok false. Since the clock bit is shared, an
// output that verified earlier can stop doing so once the other is set to a rate of the other
// clock family.
EKVStatus VLK4DualSyncGeneratorWidget::VerifyForDestinationConfiguration(
    VLK4DualSyncGeneratorOutput output, VLK4VideoConfiguration* configuration, bool& ok)
{
    ok = false;
    if (!IsOutput(output))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned code = 0;
    EKVStatus status = ReadField(cFrameRate[output], code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    unsigned progressive = 0;
    status = ReadField(cProgressive[output], progressive);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    unsigned clock = 0;
    status = ReadField(cSystemClock, clock);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    const VLK4InternalTransport transport(configuration);
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    transport.GetVideoFrameRate(rate);
    // The bound is tested first so that the table lookup after it stays within range.
    ok = rate < cRateCodes.size() && code == cRateCodes[rate] &&
         progressive == (transport.IsProgressive() ? 1u : 0u) &&
         clock == (transport.GetVideoFrameRateDuration() == 1 ? 1u : 0u);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DualSyncGeneratorWidget::SetDestinationFormat(VLK4DualSyncGeneratorOutput output,
                                                            VLK4VideoFormat format)
{
    // Lives only for this call; SetDestinationConfiguration reads it and keeps no pointer to it.
    VLK4VideoConfiguration configuration(format);
    return SetDestinationConfiguration(output, &configuration);
}

EKVStatus VLK4DualSyncGeneratorWidget::VerifyForDestinationFormat(VLK4DualSyncGeneratorOutput output,
                                                                  VLK4VideoFormat format, bool& ok)
{
    VLK4VideoConfiguration configuration(format);
    return VerifyForDestinationConfiguration(output, &configuration, ok);
}

EKVStatus VLK4DualSyncGeneratorWidget::SetFrameRate(VLK4DualSyncGeneratorOutput output, VLK4VideoRate rate)
{
    // Covers both lookups below, the field by output and the code by rate.
    if (!IsOutput(output) || rate >= cRateCodes.size())
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(cFrameRate[output], cRateCodes[rate]);
}

EKVStatus VLK4DualSyncGeneratorWidget::GetFrameRate(VLK4DualSyncGeneratorOutput output, VLK4VideoRate& rate)
{
    if (!IsOutput(output))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    rate = VLK4_VideoRate_Unknown;
    unsigned code = 0;
    const EKVStatus status = ReadField(cFrameRate[output], code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // Walks upwards, so if several rates had the same code the lowest enumerator would be
    // reported. A code no rate uses ends in failure with the rate Unknown.
    for (uint32_t index = 0; index < cRatesLookedUp; index++)
    {
        if (cRateCodes[index] == code)
        {
            rate = static_cast<VLK4VideoRate>(index);
            return EKV_STATUS_SUCCESS;
        }
    }
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4DualSyncGeneratorWidget::SetProgressiveMode(VLK4DualSyncGeneratorOutput output,
                                                          VLK4DualSyncGeneratorProgressiveMode mode)
{
    // Unknown is 2 and is refused here, as the field is a single bit.
    if (!IsOutput(output) || mode > VLK4_DualSyncGeneratorProgressiveMode_Progressive)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(cProgressive[output], mode);
}

EKVStatus VLK4DualSyncGeneratorWidget::GetProgressiveMode(VLK4DualSyncGeneratorOutput output,
                                                          VLK4DualSyncGeneratorProgressiveMode& mode)
{
    if (!IsOutput(output))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    mode = VLK4_DualSyncGeneratorProgressiveMode_Unknown;
    unsigned bit = 0;
    const EKVStatus status = ReadField(cProgressive[output], bit);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    mode = bit != 0 ? VLK4_DualSyncGeneratorProgressiveMode_Progressive
                    : VLK4_DualSyncGeneratorProgressiveMode_Interlaced;
    return EKV_STATUS_SUCCESS;
}

// Takes no output because one bit serves both. Unknown is refused with the out-of-range status,
// where SetProgressiveMode uses the bad-parameter one.
EKVStatus VLK4DualSyncGeneratorWidget::SetSystemSourceClock(VLK4DualSyncGeneratorSystemSourceClock clock)
{
    if (clock > VLK4_DualSyncGeneratorSystemSourceClock_148_5)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return WriteField(cSystemClock, clock);
}

EKVStatus VLK4DualSyncGeneratorWidget::GetSystemSourceClock(VLK4DualSyncGeneratorSystemSourceClock& clock)
{
    clock = VLK4_DualSyncGeneratorSystemSourceClock_Unknown;
    unsigned bit = 0;
    const EKVStatus status = ReadField(cSystemClock, bit);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    clock = bit != 0 ? VLK4_DualSyncGeneratorSystemSourceClock_148_5
                     : VLK4_DualSyncGeneratorSystemSourceClock_148_35;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DualSyncGeneratorWidget::SetOutputPixelOffset(VLK4DualSyncGeneratorOutput output,
                                                            VLK4VideoConfiguration* configuration, int line,
                                                            int pixel, int clocks)
{
    Raster raster;
    const EKVStatus status = raster.Read(configuration, false);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    const int64_t width = raster.width;
    int64_t lines = line;
    int64_t pixels = pixel;
    if (pixels < 0)
    {
        // Borrows enough lines to make the pixel non-negative. An exact multiple borrows one more
        // than needed, but the position is the same: -2200 becomes two lines back plus 2200
        // pixels.
        const int64_t carried = 1 + (-pixels) / width;
        lines -= carried;
        pixels += carried * width;
    }
    // One frame is added at most; a line further back than that is brought in by the wrap of the
    // total below.
    if (lines < 0)
    {
        lines += raster.height;
    }
    // Kept fractional because a line need not be a whole number of clocks: 4,950,000 over 525
    // lines is about 9428.57, and a truncated value would drift further with every line.
    const double lineClocks = static_cast<double>(raster.frameClocks) / raster.height;
    int64_t total =
        static_cast<int64_t>(static_cast<double>(lines) * lineClocks + clocks +
                             static_cast<double>(pixels) * lineClocks / static_cast<double>(width) + 0.5);
    // A total of -4400 with 4,950,000 clocks per frame needs one frame and becomes 4,945,600. It
    // has to be non-negative before the remainder is taken, as the C++ remainder keeps the sign of
    // the dividend.
    if (total < 0)
    {
        // Whole frames at once: the same as adding one frame at a time until it is not negative.
        total += ((-total + raster.frameClocks - 1) / raster.frameClocks) * raster.frameClocks;
    }
    // Checked after the configuration, so when both are wrong the configuration's error is the one
    // returned.
    if (!IsOutput(output))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The remainder keeps the value inside one frame, from 0 to one less than the frame's clocks.
    // Whole frames are dropped here; SetOutputFrameOffset has its own field for them.
    return WriteField(cPixelClockOffset[output], static_cast<unsigned>(total % raster.frameClocks));
}

EKVStatus VLK4DualSyncGeneratorWidget::GetOutputPixelOffset(VLK4DualSyncGeneratorOutput output,
                                                            VLK4VideoConfiguration* configuration, int& line,
                                                            int& pixel, int clocks)
{
    if (!IsOutput(output))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    unsigned stored = 0;
    EKVStatus status = ReadField(cPixelClockOffset[output], stored);
    if (status < 1)
    {
        return status;
    }
    Raster raster;
    status = raster.Read(configuration, true);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // Raster does not reject a zero here, and it is the divisor below.
    if (raster.internalWidth == 0)
    {
        return EKV_STATUS_FAILED;
    }
    const int64_t lineClocks = raster.internalWidth;
    // Goes negative when clocks exceeds the stored count. Division then truncates towards zero, so
    // lines and rest are zero or negative and the two corrections below bring them back: stored 0
    // with clocks 4400 gives line -1, which becomes 1124 of 1125.
    const int64_t value = static_cast<int64_t>(stored) - clocks;
    int64_t lines = value / lineClocks;
    const int64_t rest = value % lineClocks;
    // Adding half a line's clocks before dividing rounds to the nearest pixel.
    int64_t pixels = (rest * raster.width + lineClocks / 2) / lineClocks;
    if (pixels < 0)
    {
        lines -= 1;
        pixels += raster.width;
    }
    if (lines < 0)
    {
        lines += raster.height;
    }
    line = static_cast<int>(lines);
    pixel = static_cast<int>(pixels);
    return EKV_STATUS_SUCCESS;
}

// The field has four bits, so 0 to 15 frames; the value is not checked here.
EKVStatus VLK4DualSyncGeneratorWidget::SetOutputFrameOffset(VLK4DualSyncGeneratorOutput output,
                                                            unsigned int frames)
{
    if (!IsOutput(output))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(cFrameOffset[output], frames);
}

EKVStatus VLK4DualSyncGeneratorWidget::GetOutputFrameOffset(VLK4DualSyncGeneratorOutput output,
                                                            unsigned int& frames)
{
    if (!IsOutput(output))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return ReadField(cFrameOffset[output], frames);
}

// VLK4ExternalReference does the decoding; this supplies the register cache and the block's base.
EKVStatus
VLK4DualSyncGeneratorWidget::GetExternalReferenceConfiguration(VLK4VideoConfiguration* configuration)
{
    return VLK4ExternalReference::Read(mpRegisterCache, mRegisterOffset, configuration);
}

EKVStatus VLK4DualSyncGeneratorWidget::GetExternalReferenceFormat(VLK4VideoFormat& format)
{
    return VLK4ExternalReference::ReadFormat(mpRegisterCache, mRegisterOffset, format);
}

// Manual and automatic update are separate bits, and setting one does not clear the other.
EKVStatus VLK4DualSyncGeneratorWidget::SetColorFieldManualUpdateEnable(bool enable)
{
    return WriteField(cColorFieldManual, enable ? 1 : 0);
}

EKVStatus VLK4DualSyncGeneratorWidget::GetColorFieldManualUpdateEnable(bool& enable)
{
    return ReadFlag(cColorFieldManual, enable);
}

EKVStatus VLK4DualSyncGeneratorWidget::SetColorFieldAutoUpdateEnable(bool enable)
{
    return WriteField(cColorFieldAuto, enable ? 1 : 0);
}

EKVStatus VLK4DualSyncGeneratorWidget::GetColorFieldAutoUpdateEnable(bool& enable)
{
    return ReadFlag(cColorFieldAuto, enable);
}

// Writes the level it is given and does not pulse it, so ending the reset takes a second call with
// false.
EKVStatus VLK4DualSyncGeneratorWidget::SetAnalogSubcarrierReset(bool reset)
{
    return WriteField(cSubcarrierReset, reset ? 1 : 0);
}

EKVStatus VLK4DualSyncGeneratorWidget::GetAnalogSubcarrierReset(bool& reset)
{
    return ReadFlag(cSubcarrierReset, reset);
}

EKVStatus VLK4DualSyncGeneratorWidget::SetAnalogSubPixelDelay(unsigned int delay)
{
    // Multiplying by 56 and dropping nine bits scales by 7/64, rounding down: 512 becomes 56. The
    // six-bit field ends at 63, so delays up to 585 fit.
    return WriteField(cSubPixelDelay, static_cast<uint32_t>(delay * 56u) >> 9);
}

EKVStatus VLK4DualSyncGeneratorWidget::GetAnalogSubPixelDelay(unsigned int& delay)
{
    unsigned field = 0;
    const EKVStatus status = ReadField(cSubPixelDelay, field);
    if (status > 0)
    {
        // Scales back by 64/7, again rounding down, so 56 returns 512 exactly, while a delay of
        // 100 is stored as 10 and reads back as 91.
        delay = field * 64 / 7;
    }
    return status;
}

EKVStatus VLK4DualSyncGeneratorWidget::GetColorFieldID(unsigned char& id)
{
    unsigned field = 0;
    const EKVStatus status = ReadField(cColorFieldID, field);
    if (status > 0)
    {
        // The field has three bits, so the identifier is 0 to 7 and the cast loses nothing.
        id = static_cast<unsigned char>(field);
    }
    return status;
}

// A set bit means NTSC.
EKVStatus VLK4DualSyncGeneratorWidget::GetAnalogIsNTSC(bool& ntsc)
{
    return ReadFlag(cAnalogStandard, ntsc);
}

EKVStatus VLK4DualSyncGeneratorWidget::SetTwoFrameCadenceDetectSelect(
    VLK4DualSyncGeneratorTwoFrameCadenceDetectSelect select)
{
    // The two-bit field could hold 3, but that value is Unknown and is refused.
    if (select > VLK4_DualSyncGeneratorTwoFrameCadenceDetectSelect_VP2)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return WriteField(cCadenceSelect, select);
}

EKVStatus VLK4DualSyncGeneratorWidget::GetTwoFrameCadenceDetectSelect(
    VLK4DualSyncGeneratorTwoFrameCadenceDetectSelect& select)
{
    // A failed read therefore leaves Off, unlike the scan and clock getters, which leave Unknown.
    select = VLK4_DualSyncGeneratorTwoFrameCadenceDetectSelect_Off;
    unsigned field = 0;
    const EKVStatus status = ReadField(cCadenceSelect, field);
    if (status > 0)
    {
        // The remaining code, 3, is reported as Unknown with a success status.
        select = field <= VLK4_DualSyncGeneratorTwoFrameCadenceDetectSelect_VP2
                     ? static_cast<VLK4DualSyncGeneratorTwoFrameCadenceDetectSelect>(field)
                     : VLK4_DualSyncGeneratorTwoFrameCadenceDetectSelect_Unknown;
    }
    return status;
}
