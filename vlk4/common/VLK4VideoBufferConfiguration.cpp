/*
 * Works out where a video picture, and each channel it is split into for transport, lies in a
 * buffer: widths, heights, pitches, field offsets and fill pixels. The object holds just five enum
 * values, and each result is computed on demand from them and the static format tables, so nothing
 * goes stale when a setter is called. The picture width and height check the video format, the
 * pitch builds on the width, and the offsets, sizes and channel results build on those. A failed
 * step passes its status up, and the output argument is then left unwritten. Fills are in pixels,
 * while pitches and offsets are in bytes.
 */
#include "vlk4/common/VLK4VideoBufferConfiguration.h"

#include "vlk4/common/VLK4BayerFormatInfo.h"
#include "vlk4/common/VLK4PixelFormatInfo.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/common/VLK4VideoStandardInfo.h"

namespace
{

// Five of the eight words carry a field; words 5 to 7 are saved as 0 and ignored when restored.
constexpr int cStateWords = 8;

// Both SaveState and RestoreState index by these values, so renumbering one changes the meaning of
// state that was saved earlier.
enum : unsigned
{
    cWordVideoFormat = 0,
    cWordPixelFormat = 1,
    cWordFrameFormat = 2,
    cWordFieldFormat = 3,
    cWordVideoChannel = 4,
};

// The sensor rasters split into channels line by line.
bool IsLineInterleavedBayer(VLK4BayerFormat bayer)
{
    // VLK4_BayerFormat_4096_VxSen is in this set and also has its own branches for channel width,
    // height and pitch.
    return bayer == VLK4_BayerFormat_3840_CbFrm || bayer == VLK4_BayerFormat_4096_CbFrm ||
           bayer == VLK4_BayerFormat_4096_VxSen || bayer == VLK4_BayerFormat_3840_VxFrm ||
           bayer == VLK4_BayerFormat_4096_VxFrm;
}

// The sensor rasters split into quadrants, each with its own edges.
bool IsQuadrantBayer(VLK4BayerFormat bayer)
{
    // VLK4_BayerFormat_4096_VxDeb2 is left out because its channel width, height and pitch follow
    // other rules; callers that need the quadrant start for it test for it separately.
    return bayer == VLK4_BayerFormat_3840_CbDeb || bayer == VLK4_BayerFormat_4096_CbDeb ||
           bayer == VLK4_BayerFormat_3840_VxDeb || bayer == VLK4_BayerFormat_4096_VxDeb;
}

// A quadrant's first column: the left half starts at the blanking, the right half at the middle of the
// image less the right edge that it repeats.
uint32_t QuadrantColumns(VLK4BayerFormat bayer, bool rightHalf)
{
    // With a blanking of 8, edges of 4 and an image of 4096, the left half starts at column 8 and
    // the right half at 8 + 4 + 2048 - 4 = 2056.
    const uint32_t left = VLK4BayerFormatInfo::GetLeftBlankWidth(bayer);
    if (!rightHalf)
    {
        return left;
    }
    return left + VLK4BayerFormatInfo::GetLeftEdgeWidth(bayer) +
           VLK4BayerFormatInfo::GetImageWidth(bayer) / 2 - VLK4BayerFormatInfo::GetRightEdgeWidth(bayer);
}

// A quadrant's first row: the upper half starts at the blanking, the lower half at the middle of the image
// less the bottom edge that it repeats.
uint32_t QuadrantRows(VLK4BayerFormat bayer, VLK4VideoChannel channel)
{
    const uint32_t top = VLK4BayerFormatInfo::GetTopBlankHeight(bayer);
    // Channels 3 and 4 are the lower half; any other channel value counts as the upper half.
    if (channel == VLK4_VideoChannel_3 || channel == VLK4_VideoChannel_4)
    {
        return top + VLK4BayerFormatInfo::GetTopEdgeHeight(bayer) +
               VLK4BayerFormatInfo::GetImageHeight(bayer) / 2 -
               VLK4BayerFormatInfo::GetBottomEdgeHeight(bayer);
    }
    return top;
}

// A sensor image carries one sample per pixel in a layout made for several components: its lines are that
// many times shorter than the layout's, and each of its pixels is one sample. 1 for every other pairing.
uint32_t SensorSamplesPerLayoutPixel(VLK4VideoFormat video, VLK4PixelFormat pixel)
{
    // GetPicturePitch divides by this result and GetPictureRightFill multiplies by it, so both
    // must use the same rule or the fill no longer matches the pitch.
    const uint32_t components = VLK4PixelFormatInfo::GetComponentsPerPixel(pixel);
    return VLK4BayerFormatInfo::GetBayerFormat(video) != VLK4_BayerFormat_Unknown && components >= 2
               ? components
               : 1;
}

} // namespace

// Delegates so that both constructors share one set of defaults for frame format, field format and
// channel.
VLK4VideoBufferConfiguration::VLK4VideoBufferConfiguration()
    : VLK4VideoBufferConfiguration(VLK4_VideoFormat_Unknown, VLK4_PixelFormat_Unknown)
{
}

// The two formats are stored without the range checks of the setters; a video format out of range
// shows up later, when GetPictureWidth or GetPictureHeight fails.
VLK4VideoBufferConfiguration::VLK4VideoBufferConfiguration(VLK4VideoFormat videoFormat,
                                                           VLK4PixelFormat pixelFormat)
    : mVideoFormat(videoFormat), mPixelFormat(pixelFormat), mFrameFormat(VLK4_FrameFormat_1),
      mFieldFormat(VLK4_FieldFormat_Interleaved), mVideoChannel(VLK4_VideoChannel_1)
{
}

VLK4VideoBufferConfiguration::~VLK4VideoBufferConfiguration() = default;

// A count of 32-bit words, not bytes: a caller passes the indices 0 to 7 to SaveState and
// RestoreState.
int VLK4VideoBufferConfiguration::GetStateSize() const
{
    return cStateWords;
}

// An index without a field gives 0, so a loop over the whole state size needs no special case.
uint32_t VLK4VideoBufferConfiguration::SaveState(unsigned index) const
{
    switch (index)
    {
    case cWordVideoFormat:
        return mVideoFormat;
    case cWordPixelFormat:
        return mPixelFormat;
    case cWordFrameFormat:
        return mFrameFormat;
    case cWordFieldFormat:
        return mFieldFormat;
    case cWordVideoChannel:
        return mVideoChannel;
    default:
        return 0;
    }
}

// Each word is cast back as it is, without the setters' range checks, so the words should come
// from SaveState. Words can be restored in any order because no field depends on another here.
void VLK4VideoBufferConfiguration::RestoreState(unsigned index, uint32_t word)
{
    switch (index)
    {
    case cWordVideoFormat:
        mVideoFormat = static_cast<VLK4VideoFormat>(word);
        break;
    case cWordPixelFormat:
        mPixelFormat = static_cast<VLK4PixelFormat>(word);
        break;
    case cWordFrameFormat:
        mFrameFormat = static_cast<VLK4FrameFormat>(word);
        break;
    case cWordFieldFormat:
        mFieldFormat = static_cast<VLK4FieldFormat>(word);
        break;
    case cWordVideoChannel:
        mVideoChannel = static_cast<VLK4VideoChannel>(word);
        break;
    default:
        break;
    }
}

// Also resets frame format, field format and channel, so it has to be called before the setters
// for those three, or their values are lost. Neither argument is range-checked.
EKVStatus VLK4VideoBufferConfiguration::SetDefaultFormat(VLK4VideoFormat videoFormat,
                                                         VLK4PixelFormat pixelFormat)
{
    mVideoFormat = videoFormat;
    mPixelFormat = pixelFormat;
    mFrameFormat = VLK4_FrameFormat_1;
    mFieldFormat = VLK4_FieldFormat_Interleaved;
    mVideoChannel = VLK4_VideoChannel_1;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::SetVideoFormat(VLK4VideoFormat format)
{
    // The count is one past the last valid value. A refused value leaves the earlier format in
    // place; 0 is accepted here but has no picture size, so the size getters fail on it.
    if (format >= cVLK4VideoFormatCount)
    {
        return EKV_STATUS_FAILED;
    }
    mVideoFormat = format;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetVideoFormat(VLK4VideoFormat& format) const
{
    format = mVideoFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::SetPixelFormat(VLK4PixelFormat format)
{
    if (format >= cVLK4PixelFormatCount)
    {
        return EKV_STATUS_FAILED;
    }
    mPixelFormat = format;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetPixelFormat(VLK4PixelFormat& format) const
{
    format = mPixelFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::SetFrameFormat(VLK4FrameFormat format)
{
    if (format >= cVLK4FrameFormatCount)
    {
        return EKV_STATUS_FAILED;
    }
    mFrameFormat = format;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetFrameFormat(VLK4FrameFormat& format) const
{
    format = mFrameFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::SetFieldFormat(VLK4FieldFormat format)
{
    if (format >= cVLK4FieldFormatCount)
    {
        return EKV_STATUS_FAILED;
    }
    mFieldFormat = format;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetFieldFormat(VLK4FieldFormat& format) const
{
    format = mFieldFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::SetVideoChannel(VLK4VideoChannel channel)
{
    // The channel is not compared with the number of channels of the video format, so channel and
    // format can be set in either order.
    if (channel > VLK4_VideoChannel_4)
    {
        return EKV_STATUS_FAILED;
    }
    mVideoChannel = channel;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetVideoChannel(VLK4VideoChannel& channel) const
{
    channel = mVideoChannel;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetPictureWidth(unsigned& width) const
{
    // This check guards the table lookup and also serves the pitch, offset and channel getters,
    // which reach it through their first calls. Value 0 is refused because it names no format.
    if (mVideoFormat < 1 || mVideoFormat >= cVLK4VideoFormatCount)
    {
        return EKV_STATUS_FAILED;
    }
    width = VLK4VideoFormatInfo::GetImageWidth(mVideoFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetPictureHeight(unsigned& height) const
{
    // Repeats the check of GetPictureWidth because the height can be asked for on its own.
    if (mVideoFormat < 1 || mVideoFormat >= cVLK4VideoFormatCount)
    {
        return EKV_STATUS_FAILED;
    }
    height = VLK4VideoFormatInfo::GetImageHeight(mVideoFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetPicturePitch(int& pitch) const
{
    unsigned width = 0;
    const EKVStatus status = GetPictureWidth(width);
    if (EKVFailed(status))
    {
        return status;
    }
    const uint32_t cadence = VLK4PixelFormatInfo::GetPixelsPerCadencePitch(mPixelFormat);
    const uint32_t cadenceBytes = VLK4PixelFormatInfo::GetBytesPerCadencePitch(mPixelFormat);
    // Guards the division below. Later code relies on it too: once the pitch has been obtained,
    // the cadence is known not to be zero.
    if (cadence == 0 || cadenceBytes == 0)
    {
        return EKV_STATUS_FAILED;
    }
    // Rounds the width up to whole cadences, as a line cannot end inside one. With 48 pixels in
    // 128 bytes, a width of 1280 gives (1280 + 47) / 48 = 27 cadences, or 3456 bytes.
    const uint32_t bytes = (width + cadence - 1) / cadence * cadenceBytes;
    // For a sensor image the layout's line is cut by its component count: 16384 bytes with four
    // components become 4096. Other pairings divide by 1.
    pitch = static_cast<int>(bytes / SensorSamplesPerLayoutPixel(mVideoFormat, mPixelFormat));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetPictureField1Offset(unsigned& offset) const
{
    int pitch = 0;
    EKVStatus status = GetPicturePitch(pitch);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned height = 0;
    status = GetPictureHeight(height);
    if (EKVFailed(status))
    {
        return status;
    }
    // Field 1 holds the top line unless the scan says otherwise. When it does not, it starts one
    // line down if the fields are interleaved, or after the first half of the buffer if they are
    // separate: at pitch 5120 and height 1080 that is 5120 or 2764800.
    const VLK4VideoScan scan = VLK4VideoFormatInfo::GetVideoScan(mVideoFormat);
    if (scan == VLK4_VideoScan_Progressive || scan == VLK4_VideoScan_Interlaced_UpperFirst)
    {
        offset = 0;
    }
    else
    {
        offset = mFieldFormat == VLK4_FieldFormat_Separate ? static_cast<unsigned>(pitch) * height / 2
                                                           : static_cast<unsigned>(pitch);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetPictureField2Offset(unsigned& offset) const
{
    int pitch = 0;
    EKVStatus status = GetPicturePitch(pitch);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned height = 0;
    status = GetPictureHeight(height);
    if (EKVFailed(status))
    {
        return status;
    }
    // The mirror image of GetPictureField1Offset: here lower-first gives 0, so for an interlaced
    // picture one field starts at 0 and the other does not. A progressive picture gives 0 for
    // both.
    const VLK4VideoScan scan = VLK4VideoFormatInfo::GetVideoScan(mVideoFormat);
    if (scan == VLK4_VideoScan_Progressive || scan == VLK4_VideoScan_Interlaced_LowerFirst)
    {
        offset = 0;
    }
    else
    {
        offset = mFieldFormat == VLK4_FieldFormat_Separate ? static_cast<unsigned>(pitch) * height / 2
                                                           : static_cast<unsigned>(pitch);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetPictureSize(unsigned& size) const
{
    int pitch = 0;
    EKVStatus status = GetPicturePitch(pitch);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned height = 0;
    status = GetPictureHeight(height);
    if (EKVFailed(status))
    {
        return status;
    }
    size = height * static_cast<unsigned>(pitch);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetPictureLeftFill(unsigned& fill) const
{
    // A picture starts at the beginning of its line. The callers still add this value, so their
    // sums stay right if it ever becomes non-zero.
    fill = 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetPictureRightFill(unsigned& fill) const
{
    int pitch = 0;
    EKVStatus status = GetPicturePitch(pitch);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned width = 0;
    status = GetPictureWidth(width);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned left = 0;
    status = GetPictureLeftFill(left);
    if (EKVFailed(status))
    {
        return status;
    }
    // The pitch holds whole cadences of the line's own pixels: a sensor line's cadence takes the layout's
    // bytes divided by its components, so the pitch is counted back at that many times the layout's bytes
    // (no more than the layout's line, so the product fits). A pitch that was cut short by that division
    // (three components in one word) holds less than the line, and no fill exists.
    const uint32_t pixels = VLK4PixelFormatInfo::ConvertBytesToPixelsPitch(
        mPixelFormat, static_cast<uint32_t>(pitch) * SensorSamplesPerLayoutPixel(mVideoFormat, mPixelFormat));
    // The sum is taken in 64 bits so that it cannot wrap, and the test keeps the unsigned
    // subtraction below from going under zero.
    if (static_cast<uint64_t>(width) + left > pixels)
    {
        return EKV_STATUS_FAILED;
    }
    // For a width of 1280 in a pitch that holds 1296 pixels, the fill is 16.
    fill = pixels - width - left;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetPictureTotalWidth(unsigned& width) const
{
    unsigned left = 0;
    EKVStatus status = GetPictureLeftFill(left);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned picture = 0;
    status = GetPictureWidth(picture);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned right = 0;
    status = GetPictureRightFill(right);
    if (EKVFailed(status))
    {
        return status;
    }
    // Since the right fill is what remains of the pitch, this sum equals the number of pixels that
    // the pitch holds, 1296 for a width of 1280 with a fill of 16.
    width = left + picture + right;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetChannelWidth(unsigned& width) const
{
    unsigned picture = 0;
    const EKVStatus status = GetPictureWidth(picture);
    if (EKVFailed(status))
    {
        return status;
    }
    const uint32_t channels = VLK4VideoFormatInfo::GetNumberOfChannels(mVideoFormat);
    const VLK4BayerFormat bayer = VLK4BayerFormatInfo::GetBayerFormat(mVideoFormat);
    const uint32_t edges =
        VLK4BayerFormatInfo::GetLeftEdgeWidth(bayer) + VLK4BayerFormatInfo::GetRightEdgeWidth(bayer);
    const uint32_t image = VLK4BayerFormatInfo::GetImageWidth(bayer);
    if (IsQuadrantBayer(bayer))
    {
        // Each quadrant carries both edges, so neighbouring quadrants overlap around the middle:
        // an image of 4096 with edges of 4 on each side gives 2048 + 8 = 2056 columns.
        width = edges + (channels == 4 ? image / 2 : image);
    }
    else if (bayer == VLK4_BayerFormat_4096_VxSen)
    {
        // The channels of this raster share the picture by lines, so each keeps the full image
        // width whatever their number.
        width = edges + image;
    }
    else if (bayer == VLK4_BayerFormat_4096_VxDeb2)
    {
        width = edges + image / 2;
    }
    else
    {
        // Four channels split the picture into halves across, 3840 into 1920. Two channels take
        // alternate lines instead and keep the full width.
        width = channels == 4 ? picture >> 1 : picture;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetChannelHeight(unsigned& height) const
{
    unsigned picture = 0;
    const EKVStatus status = GetPictureHeight(picture);
    if (EKVFailed(status))
    {
        return status;
    }
    const uint32_t channels = VLK4VideoFormatInfo::GetNumberOfChannels(mVideoFormat);
    const VLK4BayerFormat bayer = VLK4BayerFormatInfo::GetBayerFormat(mVideoFormat);
    if (IsQuadrantBayer(bayer))
    {
        const bool upper = mVideoChannel == VLK4_VideoChannel_1 || mVideoChannel == VLK4_VideoChannel_2;
        const uint32_t edge = upper ? VLK4BayerFormatInfo::GetTopEdgeHeight(bayer)
                                    : VLK4BayerFormatInfo::GetBottomEdgeHeight(bayer);
        // The edge counts twice: once at the outer border and once for the lines repeated across
        // the middle. An image height of 2160 with an edge of 4 gives 1080 + 8 = 1088. The upper
        // and lower quadrants use different edges, so their heights can differ.
        height = VLK4BayerFormatInfo::GetImageHeight(bayer) / 2 + 2 * edge;
    }
    else if (bayer == VLK4_BayerFormat_4096_VxDeb2)
    {
        // This raster halves the image width only, so a channel runs the full picture height.
        height = picture;
    }
    else if (bayer == VLK4_BayerFormat_4096_VxSen)
    {
        // Lines are dealt out among the channels, so the height is divided by their number while
        // the pitch in GetChannelPitch is multiplied by it.
        height = channels == 2 ? picture / 2 : channels == 4 ? picture / 4 : picture;
    }
    else
    {
        // Two channels each take every other line, and four channels each take a quadrant, so both
        // cases come to half the height.
        height = channels == 2 || channels == 4 ? picture >> 1 : picture;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetChannelPitch(int& pitch) const
{
    int picture = 0;
    const EKVStatus status = GetPicturePitch(picture);
    if (EKVFailed(status))
    {
        return status;
    }
    const uint32_t channels = VLK4VideoFormatInfo::GetNumberOfChannels(mVideoFormat);
    const VLK4BayerFormat bayer = VLK4BayerFormatInfo::GetBayerFormat(mVideoFormat);
    if (bayer == VLK4_BayerFormat_4096_VxDeb2)
    {
        // The next line of a channel is the next line of the picture, so no line is skipped and
        // the field format plays no part.
        pitch = picture;
        return EKV_STATUS_SUCCESS;
    }
    if (bayer == VLK4_BayerFormat_4096_VxSen)
    {
        // The channels of this sensor image are interleaved line by line.
        pitch = channels == 2 ? picture * 2 : channels == 4 ? picture * 4 : picture;
        return EKV_STATUS_SUCCESS;
    }
    if (channels == 2)
    {
        // Steps over the other channel's line. Four channels need no such step, since a quadrant's
        // lines follow each other in the picture.
        picture *= 2;
    }
    // A field of interleaved fields reads every other line.
    const VLK4VideoStandard standard = VLK4VideoFormatInfo::GetVideoStandard(mVideoFormat);
    // This doubling comes on top of the one for two channels: a picture pitch of 5120 becomes
    // 20480 when both apply. Separate fields on an interlaced transport keep their lines next to
    // each other and are not doubled.
    const VLK4VideoScan transportScan = VLK4VideoStandardInfo::GetTransportVideoScan(standard);
    if ((transportScan == VLK4_VideoScan_Progressive &&
         !VLK4VideoStandardInfo::IsTransportProgressive(standard)) ||
        (transportScan != VLK4_VideoScan_Progressive && mFieldFormat == VLK4_FieldFormat_Interleaved))
    {
        picture *= 2;
    }
    pitch = picture;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetChannelField1Offset(unsigned& offset) const
{
    unsigned width = 0;
    EKVStatus status = GetChannelWidth(width);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned height = 0;
    status = GetChannelHeight(height);
    if (EKVFailed(status))
    {
        return status;
    }
    int signedPitch = 0;
    status = GetPicturePitch(signedPitch);
    if (EKVFailed(status))
    {
        return status;
    }
    // The picture's pitch is used, not the channel's: offsets count lines of the whole picture,
    // while the channel pitch may already skip lines.
    const unsigned pitch = static_cast<unsigned>(signedPitch);
    const unsigned widthBytes = VLK4PixelFormatInfo::ConvertPixelsToBytesPitch(mPixelFormat, width);
    const uint32_t channels = VLK4VideoFormatInfo::GetNumberOfChannels(mVideoFormat);
    const VLK4BayerFormat bayer = VLK4BayerFormatInfo::GetBayerFormat(mVideoFormat);
    const VLK4VideoStandard standard = VLK4VideoFormatInfo::GetVideoStandard(mVideoFormat);

    if (IsLineInterleavedBayer(bayer))
    {
        // The channel's numeric value less one is its first line, so value 3 at a pitch of 5120
        // starts at 10240.
        offset = mVideoChannel >= VLK4_VideoChannel_2 && mVideoChannel <= VLK4_VideoChannel_4
                     ? pitch * (mVideoChannel - 1)
                     : 0;
    }
    else if (IsQuadrantBayer(bayer) || bayer == VLK4_BayerFormat_4096_VxDeb2)
    {
        const uint32_t cadence = VLK4PixelFormatInfo::GetPixelsPerCadencePitch(mPixelFormat);
        const bool rightHalf = mVideoChannel == VLK4_VideoChannel_2 || mVideoChannel == VLK4_VideoChannel_4;
        uint32_t columns = QuadrantColumns(bayer, rightHalf);
        // A byte offset can only point at a whole cadence, so the start is rounded down: column
        // 2056 with a cadence of 48 becomes 2016. GetChannelLeftFill reports the 40 columns
        // dropped here. The cadence is not zero, as GetPicturePitch has succeeded.
        columns -= columns % cadence;
        offset = QuadrantRows(bayer, mVideoChannel) * pitch +
                 VLK4PixelFormatInfo::ConvertPixelsToBytesPitch(mPixelFormat, columns);
    }
    else if (channels == 2)
    {
        offset = mVideoChannel == VLK4_VideoChannel_2 ? pitch : 0;
    }
    else if (channels == 4)
    {
        // Channel 2 lies to the right, 3 below and 4 both. With a pitch of 10240, a channel height
        // of 1080 and 5120 bytes of channel width, channel 3 starts at 11059200 and channel 4 at
        // 11064320.
        switch (mVideoChannel)
        {
        case VLK4_VideoChannel_2:
            offset = widthBytes;
            break;
        case VLK4_VideoChannel_3:
            offset = pitch * height;
            break;
        case VLK4_VideoChannel_4:
            offset = pitch * height + widthBytes;
            break;
        default:
            offset = 0;
            break;
        }
    }
    else if (VLK4VideoStandardInfo::IsTransportProgressive(standard) ||
             VLK4VideoStandardInfo::GetTransportVideoScan(standard) == VLK4_VideoScan_Interlaced_UpperFirst)
    {
        offset = 0;
    }
    else
    {
        offset = mFieldFormat == VLK4_FieldFormat_Separate ? pitch * height / 2 : pitch;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetChannelField2Offset(unsigned& offset) const
{
    unsigned width = 0;
    EKVStatus status = GetChannelWidth(width);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned height = 0;
    status = GetChannelHeight(height);
    if (EKVFailed(status))
    {
        return status;
    }
    int signedPitch = 0;
    status = GetPicturePitch(signedPitch);
    if (EKVFailed(status))
    {
        return status;
    }
    const unsigned pitch = static_cast<unsigned>(signedPitch);
    const unsigned widthBytes = VLK4PixelFormatInfo::ConvertPixelsToBytesPitch(mPixelFormat, width);
    const uint32_t channels = VLK4VideoFormatInfo::GetNumberOfChannels(mVideoFormat);
    const VLK4BayerFormat bayer = VLK4BayerFormatInfo::GetBayerFormat(mVideoFormat);
    const VLK4VideoStandard standard = VLK4VideoFormatInfo::GetVideoStandard(mVideoFormat);

    // These rasters are tested before the transport scan and give 0 whatever the channel.
    if (bayer == VLK4_BayerFormat_4096_VxSen || bayer == VLK4_BayerFormat_3840_VxFrm ||
        bayer == VLK4_BayerFormat_4096_VxFrm)
    {
        offset = 0;
    }
    else if (bayer == VLK4_BayerFormat_3840_CbFrm || bayer == VLK4_BayerFormat_4096_CbFrm)
    {
        // The second field follows the first field's blanking, edge and image lines.
        const uint32_t rows = VLK4BayerFormatInfo::GetTopBlankHeight(bayer) +
                              VLK4BayerFormatInfo::GetTopEdgeHeight(bayer) +
                              VLK4BayerFormatInfo::GetImageHeight(bayer);
        // With 8 blanking lines, an edge of 4 and an image of 2160, the field starts 2172 lines
        // down, at 11120640 for a pitch of 5120. Channel 2 starts one line later.
        offset = rows * pitch + (mVideoChannel == VLK4_VideoChannel_2 ? pitch : 0);
    }
    else if (VLK4VideoStandardInfo::IsTransportProgressive(standard))
    {
        offset = 0;
    }
    else if (channels == 2)
    {
        offset = mVideoChannel == VLK4_VideoChannel_2 ? pitch * 2 : pitch;
    }
    else if (channels == 4)
    {
        // Each quadrant's second field starts one picture line below the start that
        // GetChannelField1Offset gives for it.
        switch (mVideoChannel)
        {
        case VLK4_VideoChannel_2:
            offset = widthBytes + pitch;
            break;
        case VLK4_VideoChannel_3:
            offset = pitch * height + pitch;
            break;
        case VLK4_VideoChannel_4:
            offset = pitch * height + widthBytes + pitch;
            break;
        default:
            offset = pitch;
            break;
        }
    }
    else if (VLK4VideoStandardInfo::GetTransportVideoScan(standard) == VLK4_VideoScan_Interlaced_LowerFirst)
    {
        offset = 0;
    }
    else
    {
        offset = mFieldFormat == VLK4_FieldFormat_Separate ? pitch * height / 2 : pitch;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetChannelLeftFill(unsigned& fill) const
{
    const VLK4BayerFormat bayer = VLK4BayerFormatInfo::GetBayerFormat(mVideoFormat);
    if (!IsQuadrantBayer(bayer) && bayer != VLK4_BayerFormat_4096_VxDeb2)
    {
        fill = 0;
        return EKV_STATUS_SUCCESS;
    }
    // The halves must agree with those in GetChannelField1Offset, or the rounded offset and this
    // fill no longer add up to the quadrant's first column.
    const bool leftHalf = mVideoChannel == VLK4_VideoChannel_1 || mVideoChannel == VLK4_VideoChannel_3;
    const uint32_t columns = QuadrantColumns(bayer, !leftHalf);
    const uint32_t cadence = VLK4PixelFormatInfo::GetPixelsPerCadencePitch(mPixelFormat);
    // Without a cadence the whole column count is returned, which avoids dividing by zero;
    // GetChannelRightFill fails in that case.
    fill = cadence == 0 ? columns : columns % cadence;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetChannelRightFill(unsigned& fill) const
{
    unsigned width = 0;
    EKVStatus status = GetChannelWidth(width);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned left = 0;
    status = GetChannelLeftFill(left);
    if (EKVFailed(status))
    {
        return status;
    }
    // Without a pitch cadence there is nothing to pad to.
    const uint32_t cadence = VLK4PixelFormatInfo::GetPixelsPerCadencePitch(mPixelFormat);
    if (cadence == 0)
    {
        return EKV_STATUS_FAILED;
    }
    // Pads left fill plus width up to a whole cadence. With 40 + 2056 = 2096 and a cadence of 48
    // this is 47 - 2143 % 48 = 16; an exact multiple gives 0. Adding the cadence before taking 1
    // away keeps the unsigned sum from wrapping at zero.
    fill = cadence - 1 - (width + cadence + left - 1) % cadence;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetChannelTotalWidth(unsigned& width) const
{
    unsigned left = 0;
    EKVStatus status = GetChannelLeftFill(left);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned channel = 0;
    status = GetChannelWidth(channel);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned right = 0;
    status = GetChannelRightFill(right);
    if (EKVFailed(status))
    {
        return status;
    }
    // The sum is a whole number of cadences: 40 + 2056 + 16 = 2112, or 44 cadences of 48.
    width = left + channel + right;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetVideoColorSpace(VLK4VideoColorSpace& colorSpace) const
{
    const VLK4PixelRate pixelRate = VLK4VideoFormatInfo::GetPixelRate(mVideoFormat);
    // The pixel rate, not the picture size, sets this flag. The video format is not range-checked
    // here, so the call reports success even where the size getters would fail.
    const bool sd = pixelRate == VLK4_PixelRate_13_5 || pixelRate == VLK4_PixelRate_27;
    colorSpace = VLK4PixelFormatInfo::GetVideoColorSpace(mPixelFormat, sd);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetVideoSampling(VLK4VideoSampling& sampling) const
{
    // Depends on the pixel format alone, so it can be asked before a video format is set.
    sampling = VLK4PixelFormatInfo::GetVideoSampling(mPixelFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoBufferConfiguration::GetVideoBitDepth(VLK4VideoBitDepth& bitDepth) const
{
    // Like the sampling, this takes no account of the video format or the channel.
    bitDepth = VLK4PixelFormatInfo::GetVideoBitDepth(mPixelFormat);
    return EKV_STATUS_SUCCESS;
}
