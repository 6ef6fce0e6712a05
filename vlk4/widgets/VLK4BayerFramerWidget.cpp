/*
 * Works out the geometry of a raw video line from its format and writes it to three register
 * words. SetSourceConfiguration goes from the format to its Bayer layout, standard and rates, then
 * hands the results to the same setters that callers can use one by one. It leaves the framer mode
 * alone, so that has to be set by its own call.
 */
#include "vlk4/widgets/VLK4BayerFramerWidget.h"

#include "vlk4/common/VLK4BayerFormatInfo.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/common/VLK4VideoStandardInfo.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <cstdint>

namespace
{

// The three numbers are word, lowest bit and width. Twelve bits hold 0 to 4095.
constexpr VLK4RegisterField cActivePixels = {0, 0, 12};
constexpr VLK4RegisterField cTotalPixels = {0, 16, 12};
constexpr VLK4RegisterField cLeftEdgeOffset = {1, 0, 12};
constexpr VLK4RegisterField cRightEdgeOffset = {1, 16, 12};
// Four bits hold 0 to 15.
constexpr VLK4RegisterField cEdgePixelCount = {2, 0, 4};
constexpr VLK4RegisterField cFramerMode = {2, 8, 1};

} // namespace

VLK4BayerFramerWidget::VLK4BayerFramerWidget()
    : VLK4FeatureWidget(VLK4_Feature_BayerFramerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4BayerFramerWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4BayerFramerRegisterIndex);
}

EKVStatus VLK4BayerFramerWidget::SetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    EKVStatus status = configuration->GetVideoFormat(format);
    if (status <= 0)
    {
        return status;
    }
    const VLK4BayerFormat bayer = VLK4BayerFormatInfo::GetBayerFormat(format);
    const VLK4VideoStandard standard = VLK4VideoFormatInfo::GetVideoStandard(format);
    // Zero from either lookup means that the format has no Bayer layout or no standard, so there
    // is no geometry to compute.
    if (bayer == 0 || standard == 0)
    {
        return EKV_STATUS_FAILED;
    }
    const uint32_t trsWidth = VLK4VideoStandardInfo::GetTRSWidth(standard);
    const uint64_t totalHeight = VLK4VideoStandardInfo::GetTotalHeight(standard);
    const uint32_t activeWidth = VLK4VideoStandardInfo::GetActiveWidth(standard);
    const VLK4VideoRate rate = VLK4VideoFormatInfo::GetFrameRate(format);
    const VLK4PixelRate pixelRate = VLK4VideoFormatInfo::GetPixelRate(format);
    // Rates are fractions, scale over duration, so a rate such as 24000/1001 stays exact. The
    // products need 64 bits, as 74250000 * 1001 is already past 32.
    const uint64_t rateScale = VLK4VideoFormatInfo::GetVideoRateScale(rate);
    const uint64_t rateDuration = VLK4VideoFormatInfo::GetVideoRateDuration(rate);
    const uint64_t pixelScale = VLK4VideoFormatInfo::GetPixelRateScale(pixelRate);
    const uint64_t pixelDuration = VLK4VideoFormatInfo::GetPixelRateDuration(pixelRate);
    // These three make up the divisor below, so none may be zero. As an example, a 74.25 MHz clock
    // with 1125 lines at 24 frames gives 74250000 / (1125 * 24) = 2750 for the whole line.
    if (rateScale == 0 || pixelDuration == 0 || totalHeight == 0)
    {
        return EKV_STATUS_FAILED;
    }
    // The pixel clock over the line rate.
    const uint32_t total =
        static_cast<uint32_t>((pixelScale * rateDuration) / (totalHeight * rateScale * pixelDuration));

    const uint32_t leftEdge = VLK4BayerFormatInfo::GetLeftEdgeWidth(bayer);
    const uint32_t leftBlank = VLK4BayerFormatInfo::GetLeftBlankWidth(bayer);
    const uint32_t rightEdge = VLK4BayerFormatInfo::GetRightEdgeWidth(bayer);

    // The first failing write ends the call, and registers written before it keep their new
    // values.
    status = SetHorizontalWidth(activeWidth, total);
    if (status <= 0)
    {
        return status;
    }
    // Counted back from the line's timing reference, in pairs of pixels.
    const uint32_t reference = total - trsWidth + 1;
    // With a total of 2750, a TRS width of 4 and a left edge of 8, the reference is 2747 and the
    // offset 2743.
    status = SetLeftEdgePixelOffset(reference - leftEdge / 2);
    if (status <= 0)
    {
        return status;
    }
    // The widths are summed before halving, so the remainder is dropped only once. Continuing the
    // example, a left blank of 4 and a right edge of 8 give 2747 - (4 + 8 + 8) / 2 = 2737.
    status = SetRightEdgePixelOffset(reference - (leftBlank + leftEdge + rightEdge) / 2);
    if (status <= 0)
    {
        return status;
    }
    status = SetEdgePixelCount(leftEdge);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4BayerFramerWidget::SetFramerMode(VLK4BayerFramerMode mode)
{
    if (mode != VLK4_BayerFramerMode_Canon && mode != VLK4_BayerFramerMode_EKV)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Canon is stored as 0 and EKV as 1, one less than the enum values.
    const EKVStatus status = cFramerMode.Write(mpRegisterCache, mRegisterOffset, mode == VLK4_BayerFramerMode_EKV ? 1u : 0u);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4BayerFramerWidget::GetFramerMode(VLK4BayerFramerMode& mode)
{
    unsigned bit = 0;
    const EKVStatus status = cFramerMode.Read(mpRegisterCache, mRegisterOffset, bit);
    if (status > 0)
    {
        mode = bit != 0 ? VLK4_BayerFramerMode_EKV : VLK4_BayerFramerMode_Canon;
    }
    return status;
}

EKVStatus VLK4BayerFramerWidget::SetHorizontalWidth(unsigned active, unsigned total)
{
    // Both widths share word 0 but are written one after the other, so a failure of the second
    // leaves the new active width beside the old total.
    const EKVStatus status = cActivePixels.Write(mpRegisterCache, mRegisterOffset, active);
    if (status <= 0)
    {
        return status;
    }
    return cTotalPixels.Write(mpRegisterCache, mRegisterOffset, total);
}

EKVStatus VLK4BayerFramerWidget::GetHorizontalWidth(unsigned& active, unsigned& total)
{
    // The caller's active width may already be changed when the read of the total fails.
    const EKVStatus status = cActivePixels.Read(mpRegisterCache, mRegisterOffset, active);
    if (status <= 0)
    {
        return status;
    }
    return cTotalPixels.Read(mpRegisterCache, mRegisterOffset, total);
}

EKVStatus VLK4BayerFramerWidget::SetLeftEdgePixelOffset(unsigned offset)
{
    return cLeftEdgeOffset.Write(mpRegisterCache, mRegisterOffset, offset);
}

EKVStatus VLK4BayerFramerWidget::GetLeftEdgePixelOffset(unsigned& offset)
{
    return cLeftEdgeOffset.Read(mpRegisterCache, mRegisterOffset, offset);
}

EKVStatus VLK4BayerFramerWidget::SetRightEdgePixelOffset(unsigned offset)
{
    return cRightEdgeOffset.Write(mpRegisterCache, mRegisterOffset, offset);
}

EKVStatus VLK4BayerFramerWidget::GetRightEdgePixelOffset(unsigned& offset)
{
    return cRightEdgeOffset.Read(mpRegisterCache, mRegisterOffset, offset);
}

EKVStatus VLK4BayerFramerWidget::SetEdgePixelCount(unsigned count)
{
    return cEdgePixelCount.Write(mpRegisterCache, mRegisterOffset, count);
}

EKVStatus VLK4BayerFramerWidget::GetEdgePixelCount(unsigned& count)
{
    return cEdgePixelCount.Read(mpRegisterCache, mRegisterOffset, count);
}

EKVStatus VLK4BayerFramerWidget::GetVideoSource(VLK4VideoSource& source)
{
    const uint32_t dualLinkInputs = mpDeviceFeatures->QueryNumValues(VLK4_Feature_DualLinkInWidget);
    // A framer without a matching dual-link input reports Unused and still succeeds: with one
    // input, framer 0 gets DLIn1 and framer 1 gets Unused.
    source = VLK4_VideoSource_Unused;
    if (mIndex == 0 && dualLinkInputs >= 1)
    {
        source = VLK4_VideoSource_DLIn1;
    }
    else if (mIndex == 1 && dualLinkInputs >= 2)
    {
        source = VLK4_VideoSource_DLIn2;
    }
    return EKV_STATUS_SUCCESS;
}
