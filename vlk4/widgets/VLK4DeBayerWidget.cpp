/*
 * Turns a frame buffer configuration into the register values of the first-generation demosaic
 * block, and holds the parts that the second generation inherits. ComputeGeometry checks the
 * configuration and derives sizes, blank and edges without touching a register; SetConfiguration
 * writes the results through the virtual setters and stops at the first status that is not above
 * zero. Remember then keeps the configuration and the crop, from which GetOutputConfiguration
 * describes the RGB output, so that call fails until a configuration has been accepted. The colour
 * phase and the video source are set by separate calls.
 */
#include "vlk4/widgets/VLK4DeBayerWidget.h"

#include "vlk4/common/VLK4BayerFormatInfo.h"
#include "vlk4/common/VLK4PixelFormatInfo.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/common/VLK4VideoStandardInfo.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <cstdint>
#include <cstdio>

namespace
{

// A field is given as register, lowest bit and number of bits. Five of them share register 0, from
// the phase in bits 0 and 1 to the horizontal edge in bits 24 to 31.
constexpr VLK4RegisterField cPhase = {0, 0, 2};
constexpr VLK4RegisterField cEdgeBlanking = {0, 4, 4};
constexpr VLK4RegisterField cVerticalEdge = {0, 8, 8};
// Eight bits hold up to 255, so once the 128 pixels of a crop are added, the blank itself can be
// at most 127.
constexpr VLK4RegisterField cHorizontalBlankCrop = {0, 16, 8};
constexpr VLK4RegisterField cHorizontalEdge = {0, 24, 8};
constexpr VLK4RegisterField cActivePixels = {1, 0, 13};
constexpr VLK4RegisterField cActiveLines = {2, 0, 13};
constexpr VLK4RegisterField cBlankValue = {3, 0, 12};
constexpr VLK4RegisterField cInputSelect = {63, 0, 8};

// The register code of each phase, by the phase's value less one.
constexpr unsigned cPhaseCodes[] = {0, 1, 2, 3};
static_assert(sizeof(cPhaseCodes) / sizeof(cPhaseCodes[0]) == 4, "four phases of a Bayer quad");

// A cropped picture starts this many pixels further into the channel.
constexpr unsigned cCropDiscard = 128;
constexpr unsigned cEdgeBias = 2;

// Which sides of the picture a channel's block blanks, and whether it discards the cropped blank.
struct ChannelSides
{
    VLK4VideoChannel channel; // 0: every other channel
    bool left;                // flag W
    bool right;               // flag W
    bool top;                 // flag H
    bool bottom;              // flag H
    bool cropped;
};

// Channel 2 is the top right quadrant, 3 the bottom left and 4 the bottom right. The rows that
// blank the left side are also the ones that take the crop. The row for the rest must stay at
// index 3, where SidesOf falls back to it.
constexpr ChannelSides cQuadrantSides[] = {
    {VLK4_VideoChannel_2, false, true, true, false, false},
    {VLK4_VideoChannel_3, true, false, false, true, true},
    {VLK4_VideoChannel_4, false, true, false, true, false},
    {static_cast<VLK4VideoChannel>(0), true, false, true, false, true},
};
static_assert(sizeof(cQuadrantSides) / sizeof(cQuadrantSides[0]) == 4, "three quadrants and the rest");

const ChannelSides& SidesOf(VLK4VideoChannel channel)
{
    for (const ChannelSides& row : cQuadrantSides)
    {
        if (row.channel == channel)
        {
            return row;
        }
    }
    // Channel 1 ends up here, as does a channel without a row of its own: left and top are blanked
    // and the crop applies.
    return cQuadrantSides[3];
}

} // namespace

VLK4DeBayerWidget::VLK4DeBayerWidget()
    : VLK4FeatureWidget(VLK4_Feature_DeBayerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mCrop(false)
{
}

EKVStatus VLK4DeBayerWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // The unknown format marks that nothing has been configured yet; GetOutputConfiguration tests
    // for it and fails.
    mConfiguration.SetVideoFormat(VLK4_VideoFormat_Unknown);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DeBayerWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4DeBayerRegisterIndex);
}

// ComputeGeometry and GetOutputConfiguration both use this, so the size written to the block and
// the format reported for it agree. The cropped form is looked up from the demosaiced format, not
// from the RAW one, and an unknown result is left for the caller to handle.
VLK4VideoFormat VLK4DeBayerWidget::GetDeBayerFormat(VLK4VideoFormat bayerFormat, bool crop)
{
    const VLK4VideoFormat format = VLK4BayerFormatInfo::GetDeBayerFormat(bayerFormat);
    return crop ? VLK4VideoFormatInfo::GetCropFormat(format) : format;
}

// On failure the geometry may be partly filled, so callers use it only when the status is above
// zero.
EKVStatus VLK4DeBayerWidget::ComputeGeometry(VLK4FrameBufferConfiguration* configuration, bool crop,
                                             Geometry& geometry)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4PixelFormat pixelFormat{};
    unsigned leftFill = 0;
    EKVStatus status = configuration->GetVideoFormat(geometry.videoFormat);
    if (status > 0)
    {
        status = configuration->GetPixelFormat(pixelFormat);
    }
    if (status > 0)
    {
        status = configuration->GetVideoChannel(geometry.channel);
    }
    if (status > 0)
    {
        status = configuration->GetChannelLeftFill(leftFill);
    }
    if (status <= 0)
    {
        return status;
    }
    const VLK4BayerFormat bayer = VLK4BayerFormatInfo::GetBayerFormat(geometry.videoFormat);
    // Without a Bayer format there are no edge sizes to look up, so the configuration is refused
    // before a register is written.
    if (bayer == 0)
    {
        return EKV_STATUS_FAILED;
    }
    geometry.crop = crop;
    geometry.outputFormat = GetDeBayerFormat(geometry.videoFormat, crop);
    if (geometry.outputFormat == VLK4_VideoFormat_Unknown)
    {
        // No cropped form: the picture is demosaiced whole.
        geometry.crop = false;
        geometry.outputFormat = GetDeBayerFormat(geometry.videoFormat, false);
        if (geometry.outputFormat == VLK4_VideoFormat_Unknown)
        {
            return EKV_STATUS_FAILED;
        }
    }
    const VLK4VideoStandard standard = VLK4VideoFormatInfo::GetVideoStandard(geometry.outputFormat);
    // The size comes from the output format's standard, so a cropped picture gets the cropped
    // width and height.
    geometry.activeWidth = VLK4VideoStandardInfo::GetActiveWidth(standard);
    geometry.activeHeight = VLK4VideoStandardInfo::GetActiveHeight(standard);
    geometry.minEdgeWidth = VLK4BayerFormatInfo::GetMinEdgeWidth(bayer);
    geometry.minEdgeHeight = VLK4BayerFormatInfo::GetMinEdgeHeight(bayer);
    geometry.leftFill = leftFill;
    geometry.cadence = VLK4PixelFormatInfo::GetPixelsPerCadencePitch(pixelFormat);
    const unsigned mw = geometry.minEdgeWidth;
    // The fill is too short for the minimum edge, so whole cadences are added and the blank is
    // what they leave over. For a minimum of 8, a fill of 0 and a cadence of 6, (8 - 1 - 0) / 6 +
    // 1 gives 2 cadences or 12 pixels, and 0 - 8 + 12 leaves a blank of 4. With a fill of 2 one
    // cadence is enough and the blank is 0. The unsigned difference wraps below zero for a moment
    // and the added cadences bring it back.
    if (mw != 0 && leftFill < mw)
    {
        // Some pixel formats have no cadence; the blank cannot be placed in them.
        if (geometry.cadence == 0)
        {
            return EKV_STATUS_BAD_PARAMETER;
        }
        // The smallest whole number of cadences that reaches the minimum edge.
        geometry.blank = leftFill - mw + geometry.cadence * ((mw - 1 - leftFill) / geometry.cadence + 1);
    }
    else
    {
        geometry.blank = leftFill;
    }
    // With a crop in force a blank of 4 becomes 132; otherwise both values are the same.
    geometry.croppedBlank = geometry.crop ? geometry.blank + cCropDiscard : geometry.blank;
    // The minimum edge takes precedence and the left edge width only stands in when there is none.
    // In that case flagW stays false, so the block gets an edge width but blanks neither its left
    // nor its right side.
    geometry.horizontalEdge = mw != 0 ? mw : VLK4BayerFormatInfo::GetLeftEdgeWidth(bayer);
    geometry.verticalEdge =
        geometry.minEdgeHeight != 0 ? geometry.minEdgeHeight : VLK4BayerFormatInfo::GetTopEdgeHeight(bayer);
    geometry.flagW = mw != 0;
    geometry.flagH = geometry.minEdgeHeight != 0;
    return EKV_STATUS_SUCCESS;
}

void VLK4DeBayerWidget::Remember(const VLK4FrameBufferConfiguration& configuration, bool crop)
{
    mConfiguration = configuration;
    mCrop = crop;
}

EKVStatus VLK4DeBayerWidget::SetConfiguration(VLK4FrameBufferConfiguration* configuration, bool crop)
{
    Geometry g{};
    EKVStatus status = ComputeGeometry(configuration, crop, g);
    if (status <= 0)
    {
        return status;
    }
    const ChannelSides& sides = SidesOf(g.channel);
    // A channel on the right, such as 2 or 4, gets the plain blank even when the picture is
    // cropped.
    const unsigned blankCrop = sides.cropped ? g.croppedBlank : g.blank;
    // Printed before the first write, so the values appear even if a write then fails. The hB
    // value is the one chosen just above, with the crop where it applies.
    std::printf("mH %d  mV %d  lF %d  Al %d  lB %d  hB %d  hE %d  vE %d  hA %d  vA %d\n",
                static_cast<int>(g.minEdgeWidth), static_cast<int>(g.minEdgeHeight), static_cast<int>(g.leftFill),
                static_cast<int>(g.cadence), static_cast<int>(g.blank), static_cast<int>(blankCrop),
                static_cast<int>(g.horizontalEdge), static_cast<int>(g.verticalEdge),
                static_cast<int>(g.activeWidth), static_cast<int>(g.activeHeight));
    status = SetHorizontalBlankCrop(blankCrop);
    if (status > 0)
    {
        status = SetHorizontalEdgeWidth(g.horizontalEdge);
    }
    if (status > 0)
    {
        status = SetActiveWidth(g.activeWidth);
    }
    if (status > 0)
    {
        status = SetVerticalEdgeHeight(g.verticalEdge);
    }
    if (status > 0)
    {
        status = SetActiveHeight(g.activeHeight);
    }
    if (status > 0)
    {
        // A side is blanked only if it lies on the outer edge of the picture and the sensor format
        // has a minimum edge in that direction.
        status = SetEdgeBlanking(sides.left && g.flagW, sides.right && g.flagW, sides.top && g.flagH,
                                 sides.bottom && g.flagH);
    }
    if (status > 0)
    {
        status = SetEdgeBlankValue(0);
    }
    if (status <= 0)
    {
        return status;
    }
    // ComputeGeometry has already refused a null pointer, so it can be dereferenced. After a
    // failed write this is not reached and GetOutputConfiguration goes on describing the
    // configuration accepted before.
    Remember(*configuration, g.crop);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DeBayerWidget::GetOutputConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4VideoChannel channel = VLK4_VideoChannel_1;
    EKVStatus status = mConfiguration.GetVideoFormat(format);
    if (status > 0)
    {
        status = mConfiguration.GetVideoChannel(channel);
    }
    if (status <= 0)
    {
        return status;
    }
    if (format == VLK4_VideoFormat_Unknown)
    {
        return EKV_STATUS_FAILED;
    }
    const VLK4VideoFormat output = GetDeBayerFormat(format, mCrop);
    if (output == VLK4_VideoFormat_Unknown)
    {
        return EKV_STATUS_FAILED;
    }
    // The caller's object is changed only from here on, after the last check, so a failure leaves
    // it as it was.
    configuration->SetVideoFormat(output);
    configuration->SetVideoColorSpace(VLK4_VideoColorSpace_RGB);
    configuration->SetVideoColorRange(VLK4_VideoColorRange_SMPTE);
    configuration->SetVideoSampling(VLK4_VideoSampling_444);
    configuration->SetVideoAspectRatio(VLK4_VideoAspectRatio_16x9);
    configuration->SetVideoChannel(channel);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DeBayerWidget::SetColorPhase(VLK4DeBayerColorPhase phase)
{
    if (phase < VLK4_DeBayerColorPhase_RedGreen || phase > VLK4_DeBayerColorPhase_GreenBlue)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return WriteField(cPhase, cPhaseCodes[phase - 1]);
}

EKVStatus VLK4DeBayerWidget::GetColorPhase(VLK4DeBayerColorPhase& phase)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cPhase, code);
    if (status > 0)
    {
        // Works without a search because each code in this generation's table equals its index:
        // code 2 is BlueGreen, value 3. A class with another code order has to override this
        // together with SetColorPhase.
        phase = static_cast<VLK4DeBayerColorPhase>(code + 1);
    }
    return status;
}

EKVStatus VLK4DeBayerWidget::SetHorizontalBlankCrop(unsigned count)
{
    return WriteField(cHorizontalBlankCrop, count);
}

EKVStatus VLK4DeBayerWidget::GetHorizontalBlankCrop(unsigned& count)
{
    return ReadField(cHorizontalBlankCrop, count);
}

EKVStatus VLK4DeBayerWidget::SetHorizontalEdgeWidth(unsigned width)
{
    return WriteBiased(cHorizontalEdge, width);
}

EKVStatus VLK4DeBayerWidget::GetHorizontalEdgeWidth(unsigned& width)
{
    return ReadBiased(cHorizontalEdge, width);
}

EKVStatus VLK4DeBayerWidget::SetVerticalEdgeHeight(unsigned height)
{
    return WriteBiased(cVerticalEdge, height);
}

EKVStatus VLK4DeBayerWidget::GetVerticalEdgeHeight(unsigned& height)
{
    return ReadBiased(cVerticalEdge, height);
}

EKVStatus VLK4DeBayerWidget::SetActiveWidth(unsigned width)
{
    return WriteField(cActivePixels, width);
}

EKVStatus VLK4DeBayerWidget::GetActiveWidth(unsigned& width)
{
    return ReadField(cActivePixels, width);
}

EKVStatus VLK4DeBayerWidget::SetActiveHeight(unsigned height)
{
    return WriteField(cActiveLines, height);
}

EKVStatus VLK4DeBayerWidget::GetActiveHeight(unsigned& height)
{
    return ReadField(cActiveLines, height);
}

EKVStatus VLK4DeBayerWidget::SetEdgeBlanking(bool left, bool right, bool top, bool bottom)
{
    // One bit a side: the right and bottom of channel 4 give 2 + 8 = 10. GetEdgeBlanking takes the
    // value apart with the same bits, so the two must change together.
    const unsigned sides = (left ? 1u : 0u) | (right ? 2u : 0u) | (top ? 4u : 0u) | (bottom ? 8u : 0u);
    return WriteField(cEdgeBlanking, sides);
}

EKVStatus VLK4DeBayerWidget::GetEdgeBlanking(bool& left, bool& right, bool& top, bool& bottom)
{
    unsigned sides = 0;
    const EKVStatus status = ReadField(cEdgeBlanking, sides);
    if (status > 0)
    {
        left = (sides & 1u) != 0;
        right = (sides & 2u) != 0;
        top = (sides & 4u) != 0;
        bottom = (sides & 8u) != 0;
    }
    return status;
}

EKVStatus VLK4DeBayerWidget::SetEdgeBlankValue(unsigned value)
{
    return WriteField(cBlankValue, value);
}

EKVStatus VLK4DeBayerWidget::GetEdgeBlankValue(unsigned& value)
{
    return ReadField(cBlankValue, value);
}

EKVStatus VLK4DeBayerWidget::SetVideoSource(VLK4VideoSource source)
{
    uint32_t code = 0;
    // The source is translated into this block's input code for its bus first; if the map has
    // none, the register keeps its present input.
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status <= 0)
    {
        return status;
    }
    return WriteField(cInputSelect, code);
}

EKVStatus VLK4DeBayerWidget::GetVideoSource(VLK4VideoSource& source)
{
    unsigned code = 0;
    EKVStatus status = ReadField(cInputSelect, code);
    if (status <= 0)
    {
        return status;
    }
    // A local result, so the caller's source keeps its value when the code in the register cannot
    // be mapped back.
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status <= 0)
    {
        return status;
    }
    source = mapped;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DeBayerWidget::WriteField(const VLK4RegisterField& field, unsigned value)
{
    // The field writes of both generations end here, where the widget's own register offset is
    // applied, so the field constants can stay relative to the block.
    return field.Write(mpRegisterCache, mRegisterOffset, value);
}

EKVStatus VLK4DeBayerWidget::ReadField(const VLK4RegisterField& field, unsigned& value)
{
    return field.Read(mpRegisterCache, mRegisterOffset, value);
}

EKVStatus VLK4DeBayerWidget::WriteBiased(const VLK4RegisterField& field, unsigned value)
{
    return WriteField(field, value + cEdgeBias);
}

EKVStatus VLK4DeBayerWidget::ReadBiased(const VLK4RegisterField& field, unsigned& value)
{
    unsigned stored = 0;
    const EKVStatus status = ReadField(field, stored);
    if (status > 0)
    {
        // A stored 0 or 1 is read as 0; without the test the unsigned subtraction would wrap to a
        // huge count. A stored 10 gives 8.
        value = stored < cEdgeBias ? 0 : stored - cEdgeBias;
    }
    return status;
}
