/*
 * Programs the second-generation demosaic block for one channel of a RAW picture. SetConfiguration
 * lets the inherited ComputeGeometry work out the numbers first, looks up the sides to blank from
 * the channel count and the channel, then writes field after field and calls Remember once the
 * writes have succeeded. The setters and getters go through the base class's field helpers, so
 * inherited and overridden ones use the same register cache and offset. The colour phase is not
 * part of SetConfiguration and is set by its own call.
 */
#include "vlk4/widgets/VLK4DeBayerV2Widget.h"

#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{

constexpr VLK4RegisterField cPhase = {0, 0, 2};
constexpr VLK4RegisterField cHorizontalBlankCount = {0, 8, 4};
// In the same place as the first generation's blank crop field, so the inherited
// SetHorizontalBlankCrop and SetHorizontalDiscardCount change the same bits.
constexpr VLK4RegisterField cHorizontalDiscard = {0, 16, 8};
constexpr VLK4RegisterField cVerticalBlankCount = {0, 24, 4};
constexpr VLK4RegisterField cHorizontalDelay = {2, 16, 5};
constexpr VLK4RegisterField cVerticalDelay = {2, 24, 5};

// The register code of each phase, by the phase's value less one.
constexpr unsigned cPhaseCodes[] = {2, 3, 1, 0};
static_assert(sizeof(cPhaseCodes) / sizeof(cPhaseCodes[0]) == 4, "four phases of a Bayer quad");

// Which sides a block blanks, by how many channels the picture has and which one the block is.
struct ChannelSides
{
    unsigned channels;        // 0: any other number
    VLK4VideoChannel channel; // 0: any other channel
    bool left;                // flag W
    bool right;               // flag W
    bool top;                 // flag H
    bool bottom;              // flag H
    bool cropped;
};

constexpr VLK4VideoChannel cAnyChannel = static_cast<VLK4VideoChannel>(0);

// The first matching row wins, so a row for any channel must stay last in its group. With {2,
// cAnyChannel} above {2, VLK4_VideoChannel_2}, the right half would get the left half's sides.
constexpr ChannelSides cChannelSides[] = {
    {1, cAnyChannel, true, true, true, true, true},
    {2, VLK4_VideoChannel_2, false, true, true, true, false},
    {2, cAnyChannel, true, false, true, true, true},
    {0, VLK4_VideoChannel_2, false, true, true, false, false},
    {0, VLK4_VideoChannel_3, true, false, false, true, true},
    {0, VLK4_VideoChannel_4, false, true, false, true, false},
    {0, cAnyChannel, true, false, true, false, true},
};
static_assert(sizeof(cChannelSides) / sizeof(cChannelSides[0]) == 7, "single, side by side and quadrants");

const ChannelSides& SidesOf(unsigned channels, VLK4VideoChannel channel)
{
    // Counts other than 1 and 2 share the quadrant rows: 4 channels and channel 3 give group 0 and
    // the row that blanks left and bottom.
    const unsigned group = channels == 1 || channels == 2 ? channels : 0;
    for (const ChannelSides& row : cChannelSides)
    {
        if (row.channels == group && (row.channel == channel || row.channel == cAnyChannel))
        {
            return row;
        }
    }
    // Each group has a row for any channel, so the loop returns before this; the line gives the
    // function a value on every path.
    return cChannelSides[6];
}

} // namespace

VLK4DeBayerV2Widget::EdgeSides VLK4DeBayerV2Widget::EdgeSidesOf(unsigned channels, VLK4VideoChannel channel)
{
    const ChannelSides& row = SidesOf(channels, channel);
    return {row.left, row.right, row.top, row.bottom, row.cropped};
}

VLK4DeBayerV2Widget::VLK4DeBayerV2Widget() = default;

EKVStatus VLK4DeBayerV2Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4DeBayerV2RegisterIndex);
}

// The base version cannot serve here: its second write is SetHorizontalEdgeWidth, which this class
// refuses, and the chain would stop there.
EKVStatus VLK4DeBayerV2Widget::SetConfiguration(VLK4FrameBufferConfiguration* configuration, bool crop)
{
    Geometry g{};
    EKVStatus status = ComputeGeometry(configuration, crop, g);
    if (status <= 0)
    {
        return status;
    }
    const EdgeSides sides = EdgeSidesOf(VLK4VideoFormatInfo::GetNumberOfChannels(g.outputFormat), g.channel);
    status = SetActiveWidth(g.activeWidth);
    if (status > 0)
    {
        status = SetActiveHeight(g.activeHeight);
    }
    if (status > 0)
    {
        // The same edge goes into two fields in different forms: an edge of 4 is stored as 6 here,
        // with the bias, and as plain 4 by SetHorizontalBlankCount.
        status = SetHorizontalActiveDelay(g.horizontalEdge);
    }
    if (status > 0)
    {
        status = SetVerticalActiveDelay(g.verticalEdge);
    }
    if (status > 0)
    {
        status = SetHorizontalDiscardCount(sides.cropped ? g.croppedBlank : g.blank);
    }
    if (status > 0)
    {
        status = SetEdgeBlanking(sides.left && g.flagW, sides.right && g.flagW, sides.top && g.flagH,
                                 sides.bottom && g.flagH);
    }
    if (status > 0)
    {
        status = SetHorizontalBlankCount(g.horizontalEdge);
    }
    if (status > 0)
    {
        status = SetVerticalBlankCount(g.verticalEdge);
    }
    if (status > 0)
    {
        status = SetEdgeBlankValue(0);
    }
    if (status <= 0)
    {
        return status;
    }
    // Takes g.crop, not crop: ComputeGeometry clears it when the format has no cropped form, and
    // GetOutputConfiguration must arrive at the same output format.
    Remember(*configuration, g.crop);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4DeBayerV2Widget::SetColorPhase(VLK4DeBayerColorPhase phase)
{
    if (phase < VLK4_DeBayerColorPhase_RedGreen || phase > VLK4_DeBayerColorPhase_GreenBlue)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // BlueGreen is 3, so index 2 gives code 1. The range check above keeps the index within the
    // four entries.
    return WriteField(cPhase, cPhaseCodes[phase - 1]);
}

EKVStatus VLK4DeBayerV2Widget::GetColorPhase(VLK4DeBayerColorPhase& phase)
{
    unsigned code = 0;
    const EKVStatus status = ReadField(cPhase, code);
    if (status > 0)
    {
        for (unsigned i = 0; i < 4; i++)
        {
            // The codes are not in phase order, so the table is searched: code 3 is found at index
            // 1, which is GreenRed. The four codes cover 0 to 3 once each, so a two-bit code
            // matches exactly one entry.
            if (cPhaseCodes[i] == code)
            {
                phase = static_cast<VLK4DeBayerColorPhase>(i + 1);
            }
        }
    }
    return status;
}

EKVStatus VLK4DeBayerV2Widget::SetHorizontalEdgeWidth(unsigned /*width*/)
{
    return EKV_STATUS_ABSENT;
}

EKVStatus VLK4DeBayerV2Widget::GetHorizontalEdgeWidth(unsigned& /*width*/)
{
    return EKV_STATUS_ABSENT;
}

EKVStatus VLK4DeBayerV2Widget::SetVerticalEdgeHeight(unsigned /*height*/)
{
    return EKV_STATUS_ABSENT;
}

EKVStatus VLK4DeBayerV2Widget::GetVerticalEdgeHeight(unsigned& /*height*/)
{
    return EKV_STATUS_ABSENT;
}

EKVStatus VLK4DeBayerV2Widget::SetHorizontalActiveDelay(unsigned delay)
{
    return WriteBiased(cHorizontalDelay, delay);
}

EKVStatus VLK4DeBayerV2Widget::GetHorizontalActiveDelay(unsigned& delay)
{
    return ReadBiased(cHorizontalDelay, delay);
}

EKVStatus VLK4DeBayerV2Widget::SetVerticalActiveDelay(unsigned delay)
{
    return WriteBiased(cVerticalDelay, delay);
}

EKVStatus VLK4DeBayerV2Widget::GetVerticalActiveDelay(unsigned& delay)
{
    return ReadBiased(cVerticalDelay, delay);
}

EKVStatus VLK4DeBayerV2Widget::SetHorizontalDiscardCount(unsigned count)
{
    return WriteField(cHorizontalDiscard, count);
}

EKVStatus VLK4DeBayerV2Widget::GetHorizontalDiscardCount(unsigned& count)
{
    return ReadField(cHorizontalDiscard, count);
}

EKVStatus VLK4DeBayerV2Widget::SetHorizontalBlankCount(unsigned count)
{
    return WriteField(cHorizontalBlankCount, count);
}

EKVStatus VLK4DeBayerV2Widget::GetHorizontalBlankCount(unsigned& count)
{
    return ReadField(cHorizontalBlankCount, count);
}

EKVStatus VLK4DeBayerV2Widget::SetVerticalBlankCount(unsigned count)
{
    return WriteField(cVerticalBlankCount, count);
}

EKVStatus VLK4DeBayerV2Widget::GetVerticalBlankCount(unsigned& count)
{
    return ReadField(cVerticalBlankCount, count);
}
