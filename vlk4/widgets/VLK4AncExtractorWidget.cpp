/*
 * Programs an extractor that has no virtual registers, so the source is not stored anywhere as a
 * record. Setting a source turns the format into a raster and writes it; getting it back compares
 * the raster registers with those of one format after another until one fits. The standard is
 * derived from that search, while the input select is translated through the video source map in
 * both directions.
 */
#include "vlk4/widgets/VLK4AncExtractorWidget.h"

#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4AncExtractorRegisters.h"

using namespace VLK4AncExtractorRegisters;

namespace
{

// The formats the read-back tries, in order.
constexpr unsigned cFirstFormat = VLK4_VideoFormat_720x486psf_2398;
constexpr unsigned cLastFormat = VLK4_VideoFormat_2048x1080p_6000;
// The read-back counts through the format numbers, so both ends are pinned: a renumbered
// enumeration stops the build instead of quietly changing which formats are tried.
static_assert(cFirstFormat == 1 && cLastFormat == 53);

} // namespace

VLK4AncExtractorWidget::VLK4AncExtractorWidget() : VLK4AncExtractorBaseWidget(VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AncExtractorWidget::InitializeHardware()
{
    return SetExtractionEnable(false);
}

EKVStatus VLK4AncExtractorWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AncExtractorRegisterIndex);
}

EKVStatus VLK4AncExtractorWidget::SetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The transport is built from the configuration alone, and the raster is written from it. The
    // configuration itself is not kept.
    const VLK4SDITransport transport(configuration, VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
    const EKVStatus status = WriteRaster(transport);
    return status == EKV_STATUS_SUCCESS ? EKV_STATUS_SUCCESS : status;
}

// The caller's configuration doubles as the working object and takes on each candidate in turn. It
// is meaningful as a result only with the success status: a failed register read returns at once
// and leaves the candidate of that moment in it.
EKVStatus VLK4AncExtractorWidget::GetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    configuration->SetVideoFormat(VLK4_VideoFormat_Unknown);
    for (unsigned format = cFirstFormat; format <= cLastFormat; format++)
    {
        configuration->SetDefaultFormat(static_cast<VLK4VideoFormat>(format));
        const VLK4SDITransport transport(configuration, VLK4_TransportMap_Automatic,
                                         VLK4_TransportLink_Unknown);
        const bool progressive = transport.IsProgressive();
        uint32_t total = 0;
        uint32_t blankF1 = 0;
        uint32_t blankF2 = 0;
        uint32_t fidHigh = 1;
        uint32_t fidLow = 1;
        transport.GetVideoHeight(total);
        transport.GetField1BlankLineStart(blankF1);
        if (progressive)
        {
            // A progressive raster has one blanking start, expected in both fields, and both
            // field-ID lines stay at 1.
            blankF2 = blankF1;
        }
        else
        {
            uint32_t transitionHigh = 0;
            uint32_t transitionLow = 0;
            transport.GetFIDTransitionLineHigh(transitionHigh);
            transport.GetFIDTransitionLineLow(transitionLow);
            transport.GetField2BlankLineStart(blankF2);
            fidHigh = transitionHigh - 1;
            fidLow = total == 0 ? 1 : ((transitionLow + total - 2) % total) + 1;
        }
        // These expectations must stay in step with what WriteRaster writes, or a source that was
        // set would not be found again. The line total is compared as a whole word, so any other
        // bit set there prevents a match.
        const struct
        {
            VLK4AncRegisterField field;
            unsigned expected;
        } compares[] = {
            {cVBlkgStartF2, blankF2}, {cVBlkgStartF1, blankF1}, {{cTotalLines.word, 0, 32}, total},
            {cFidHigh, fidHigh},      {cFidLow, fidLow},        {cProgressive, progressive ? 1u : 0u},
        };
        bool match = true;
        for (const auto& compare : compares)
        {
            unsigned value = 0;
            const EKVStatus status = ReadField(compare.field, value);
            if (status <= 0)
            {
                return status;
            }
            // One difference rules the format out, which spares the remaining register reads.
            if (value != compare.expected)
            {
                match = false;
                break;
            }
        }
        if (match)
        {
            // Line numbers and scan are compared, not the frame rate. Formats that share a raster
            // therefore come back as the one with the lowest number.
            return EKV_STATUS_SUCCESS;
        }
    }
    configuration->SetVideoFormat(VLK4_VideoFormat_Unknown);
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4AncExtractorWidget::SetVideoFormat(VLK4VideoFormat format)
{
    VLK4VideoConfiguration configuration(format);
    return SetSourceConfiguration(&configuration);
}

// Runs the whole search on each call, since the format is not remembered.
EKVStatus VLK4AncExtractorWidget::GetVideoStandard(VLK4VideoStandard& standard)
{
    VLK4VideoConfiguration configuration;
    const EKVStatus status = GetSourceConfiguration(&configuration);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    if (status != EKV_STATUS_SUCCESS || configuration.GetVideoFormat(format) <= 0)
    {
        standard = static_cast<VLK4VideoStandard>(0);
        return status;
    }
    const VLK4VideoTransport transport(format);
    return transport.GetVideoStandard(standard);
}

EKVStatus VLK4AncExtractorWidget::SetVideoSource(VLK4VideoSource source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    uint32_t code = 0;
    // The code depends on the bus this block is attached to. A source that the map cannot place
    // there returns early, and the input select keeps its value.
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return WriteField(cInputSelect, code);
}

EKVStatus VLK4AncExtractorWidget::GetVideoSource(VLK4VideoSource& source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    unsigned code = 0;
    EKVStatus status = ReadField(cInputSelect, code);
    if (status <= 0)
    {
        return status;
    }
    // The result is held apart until the reverse mapping succeeds, so source is unchanged on a
    // failure.
    VLK4VideoSource found = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(code, found);
    if (status > 0)
    {
        source = found;
    }
    return status;
}
