/*
 * Stores the seven settings of a video stream and answers questions about them. The coding fields
 * (colour, aspect, sampling, depth, channel) stand alone, while raster size, channel count, rate
 * and scan are not stored: they are looked up in the static tables of VLK4VideoFormatInfo from the
 * stored format each time. Setters and RestoreState accept any value, so the format is judged when
 * it is used, by HasValidFormat in the status-returning getters. A change of format therefore
 * leaves the coding fields as they were unless SetDefaultFormat is used.
 */
#include "vlk4/common/VLK4VideoConfiguration.h"

#include "vlk4/common/VLK4VideoFormatInfo.h"

namespace
{

// Blocks reserve this many virtual registers for the record, more than its fields need.
constexpr int cStateWords = 16;

// SaveState and RestoreState share these indices, which keeps a field on the same word in both
// directions. Renumbering one changes the saved layout, so words saved under the old numbers would
// restore into the wrong fields.
enum : unsigned
{
    cWordVideoFormat = 0,
    cWordColorSpace = 1,
    cWordColorRange = 2,
    cWordAspectRatio = 3,
    cWordSampling = 4,
    cWordBitDepth = 5,
    cWordVideoChannel = 6,
};

} // namespace

VLK4VideoConfiguration::VLK4VideoConfiguration() : VLK4VideoConfiguration(VLK4_VideoFormat_Unknown) {}

VLK4VideoConfiguration::VLK4VideoConfiguration(VLK4VideoFormat format)
    : mVideoFormat(format), mColorSpace(VLK4_VideoColorSpace_Unknown),
      mColorRange(VLK4_VideoColorRange_Unknown), mAspectRatio(VLK4_VideoAspectRatio_Unknown),
      mSampling(VLK4_VideoSampling_Unknown), mBitDepth(VLK4_VideoBitDepth_Unknown),
      mVideoChannel(VLK4_VideoChannel_1)
{
}

VLK4VideoConfiguration::~VLK4VideoConfiguration() = default;

int VLK4VideoConfiguration::GetStateSize() const
{
    return cStateWords;
}

// Indices 7 to 15 have no field behind them and fall to the default, so a loop over all
// GetStateSize() words writes defined zeros into the reserved tail.
uint32_t VLK4VideoConfiguration::SaveState(unsigned index) const
{
    switch (index)
    {
    case cWordVideoFormat:
        return mVideoFormat;
    case cWordColorSpace:
        return mColorSpace;
    case cWordColorRange:
        return mColorRange;
    case cWordAspectRatio:
        return mAspectRatio;
    case cWordSampling:
        return mSampling;
    case cWordBitDepth:
        return mBitDepth;
    case cWordVideoChannel:
        return mVideoChannel;
    default:
        return 0;
    }
}

// Takes one word at a time, so the record mixes old and new fields until the first seven words
// have been restored. Words are cast without a range check; a format that is out of range is kept
// and only shows up later, when HasValidFormat rejects it. Indices from 7 up are ignored, matching
// the zeros that SaveState gives for them.
void VLK4VideoConfiguration::RestoreState(unsigned index, uint32_t word)
{
    switch (index)
    {
    case cWordVideoFormat:
        mVideoFormat = static_cast<VLK4VideoFormat>(word);
        break;
    case cWordColorSpace:
        mColorSpace = static_cast<VLK4VideoColorSpace>(word);
        break;
    case cWordColorRange:
        mColorRange = static_cast<VLK4VideoColorRange>(word);
        break;
    case cWordAspectRatio:
        mAspectRatio = static_cast<VLK4VideoAspectRatio>(word);
        break;
    case cWordSampling:
        mSampling = static_cast<VLK4VideoSampling>(word);
        break;
    case cWordBitDepth:
        mBitDepth = static_cast<VLK4VideoBitDepth>(word);
        break;
    case cWordVideoChannel:
        mVideoChannel = static_cast<VLK4VideoChannel>(word);
        break;
    default:
        break;
    }
}

// Assigns a freshly constructed record over this one, so colour, range, aspect, sampling and depth
// set earlier are lost. Call it before the individual setters, not after them; SetVideoFormat is
// the one that keeps the other fields.
EKVStatus VLK4VideoConfiguration::SetDefaultFormat(VLK4VideoFormat format)
{
    *this = VLK4VideoConfiguration(format);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::SetVideoFormat(VLK4VideoFormat format)
{
    mVideoFormat = format;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetVideoFormat(VLK4VideoFormat& format) const
{
    format = mVideoFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::SetVideoColorSpace(VLK4VideoColorSpace colorSpace)
{
    mColorSpace = colorSpace;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetVideoColorSpace(VLK4VideoColorSpace& colorSpace) const
{
    colorSpace = mColorSpace;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::SetVideoColorRange(VLK4VideoColorRange colorRange)
{
    mColorRange = colorRange;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetVideoColorRange(VLK4VideoColorRange& colorRange) const
{
    colorRange = mColorRange;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::SetVideoAspectRatio(VLK4VideoAspectRatio aspectRatio)
{
    mAspectRatio = aspectRatio;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetVideoAspectRatio(VLK4VideoAspectRatio& aspectRatio) const
{
    aspectRatio = mAspectRatio;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::SetVideoSampling(VLK4VideoSampling sampling)
{
    mSampling = sampling;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetVideoSampling(VLK4VideoSampling& sampling) const
{
    sampling = mSampling;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::SetVideoBitDepth(VLK4VideoBitDepth bitDepth)
{
    mBitDepth = bitDepth;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetVideoBitDepth(VLK4VideoBitDepth& bitDepth) const
{
    bitDepth = mBitDepth;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::SetVideoChannel(VLK4VideoChannel channel)
{
    mVideoChannel = channel;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetVideoChannel(VLK4VideoChannel& channel) const
{
    channel = mVideoChannel;
    return EKV_STATUS_SUCCESS;
}

// Format 0 is the table's placeholder row and the count is one past the last id, so both ends are
// excluded. The getters below test this first because the table lookups answer 0 for a bad format,
// which a caller could not tell from a real number.
bool VLK4VideoConfiguration::HasValidFormat() const
{
    return mVideoFormat >= 1 && mVideoFormat < cVLK4VideoFormatCount;
}

// Width of the whole raster, over all channels: 3840 for a 3840x2160 Quad format, where
// GetVideoWidth gives 1920.
EKVStatus VLK4VideoConfiguration::GetPictureWidth(unsigned& width) const
{
    if (!HasValidFormat())
    {
        return EKV_STATUS_FAILED;
    }
    width = VLK4VideoFormatInfo::GetImageWidth(mVideoFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetPictureHeight(unsigned& height) const
{
    if (!HasValidFormat())
    {
        return EKV_STATUS_FAILED;
    }
    height = VLK4VideoFormatInfo::GetImageHeight(mVideoFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetNumberOfVideoChannels(unsigned& channels) const
{
    if (!HasValidFormat())
    {
        return EKV_STATUS_FAILED;
    }
    channels = VLK4VideoFormatInfo::GetNumberOfChannels(mVideoFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetVideoWidth(unsigned& width) const
{
    if (!HasValidFormat())
    {
        return EKV_STATUS_FAILED;
    }
    width = VLK4VideoFormatInfo::GetImageWidth(mVideoFormat);
    // Only four channels are split side by side. A 4096x2160 Quad format gives 4096 >> 1 = 2048,
    // while a two-channel 4096x2160 format keeps 4096 because its halves lie one above the other.
    if (VLK4VideoFormatInfo::GetNumberOfChannels(mVideoFormat) == 4)
    {
        width >>= 1;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetVideoHeight(unsigned& height) const
{
    if (!HasValidFormat())
    {
        return EKV_STATUS_FAILED;
    }
    height = VLK4VideoFormatInfo::GetImageHeight(mVideoFormat);
    // Two and four channels both stack two parts vertically, hence the test for anything but 1,
    // unlike the width. 2160 lines become 1080 in either case, and 2178 become 1089.
    if (VLK4VideoFormatInfo::GetNumberOfChannels(mVideoFormat) != 1)
    {
        height >>= 1;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetVideoFrameRate(VLK4VideoRate& rate) const
{
    if (!HasValidFormat())
    {
        return EKV_STATUS_FAILED;
    }
    rate = VLK4VideoFormatInfo::GetFrameRate(mVideoFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoConfiguration::GetVideoScan(VLK4VideoScan& scan) const
{
    if (!HasValidFormat())
    {
        return EKV_STATUS_FAILED;
    }
    scan = VLK4VideoFormatInfo::GetVideoScan(mVideoFormat);
    return EKV_STATUS_SUCCESS;
}

// The channel takes part, so two records for different channels of the same four-channel picture
// are unequal even when all else matches. A field added to the class must be added here too, or a
// change in it goes unnoticed.
bool VLK4VideoConfiguration::operator==(const VLK4VideoConfiguration& other) const
{
    return mVideoFormat == other.mVideoFormat && mColorSpace == other.mColorSpace &&
           mColorRange == other.mColorRange && mAspectRatio == other.mAspectRatio &&
           mSampling == other.mSampling && mBitDepth == other.mBitDepth &&
           mVideoChannel == other.mVideoChannel;
}

bool VLK4VideoConfiguration::operator!=(const VLK4VideoConfiguration& other) const
{
    return !(*this == other);
}

// The scale is the numerator of the frame rate and GetVideoFrameRateDuration gives the
// denominator: 30000 and 1001 for 29.97 frames. It goes through the virtual GetVideoFrameRate, so
// an override there changes both numbers together. Check for 0 before dividing.
uint32_t VLK4VideoConfiguration::GetVideoFrameRateScale() const
{
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    if (GetVideoFrameRate(rate) <= 0)
    {
        return 0;
    }
    return VLK4VideoFormatInfo::GetVideoRateScale(rate);
}

uint32_t VLK4VideoConfiguration::GetVideoFrameRateDuration() const
{
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    if (GetVideoFrameRate(rate) <= 0)
    {
        return 0;
    }
    return VLK4VideoFormatInfo::GetVideoRateDuration(rate);
}

// Reads the table directly instead of calling the virtual GetVideoScan, and needs no validity test
// because the lookup gives 0 for a bad format. The psf rows hold the same scan value as the p
// rows, so a 1920x1080psf format answers true here as well.
bool VLK4VideoConfiguration::IsProgressive() const
{
    return VLK4VideoFormatInfo::GetVideoScan(mVideoFormat) == VLK4_VideoScan_Progressive;
}

bool VLK4VideoConfiguration::IsTopFieldFirst() const
{
    return VLK4VideoFormatInfo::GetVideoScan(mVideoFormat) == VLK4_VideoScan_Interlaced_UpperFirst;
}

bool VLK4VideoConfiguration::IsBottomFieldFirst() const
{
    return VLK4VideoFormatInfo::GetVideoScan(mVideoFormat) == VLK4_VideoScan_Interlaced_LowerFirst;
}

// Covers both YUV matrices, for callers that only need to tell YUV from RGB or XYZ. With the
// colour space still unset this and the other colour space tests are all false, so a false here
// does not imply RGB.
bool VLK4VideoConfiguration::IsColorSpaceYUV() const
{
    return mColorSpace == VLK4_VideoColorSpace_YUV601 || mColorSpace == VLK4_VideoColorSpace_YUV709;
}

bool VLK4VideoConfiguration::IsColorSpaceYUV601() const
{
    return mColorSpace == VLK4_VideoColorSpace_YUV601;
}

bool VLK4VideoConfiguration::IsColorSpaceYUV709() const
{
    return mColorSpace == VLK4_VideoColorSpace_YUV709;
}

bool VLK4VideoConfiguration::IsColorSpaceRGB() const
{
    return mColorSpace == VLK4_VideoColorSpace_RGB;
}

bool VLK4VideoConfiguration::IsColorSpaceXYZ() const
{
    return mColorSpace == VLK4_VideoColorSpace_XYZ;
}

bool VLK4VideoConfiguration::IsColorRangeSMPTE() const
{
    return mColorRange == VLK4_VideoColorRange_SMPTE;
}

bool VLK4VideoConfiguration::IsColorRangeFull() const
{
    return mColorRange == VLK4_VideoColorRange_Full;
}

bool VLK4VideoConfiguration::IsAspect4x3() const
{
    return mAspectRatio == VLK4_VideoAspectRatio_4x3;
}

bool VLK4VideoConfiguration::IsAspect16x9() const
{
    return mAspectRatio == VLK4_VideoAspectRatio_16x9;
}

// An exact match: a stream set to 4224 answers false here and true in IsSampling4224, and 444 and
// 4444 are kept apart in the same way.
bool VLK4VideoConfiguration::IsSampling422() const
{
    return mSampling == VLK4_VideoSampling_422;
}

bool VLK4VideoConfiguration::IsSampling4224() const
{
    return mSampling == VLK4_VideoSampling_4224;
}

bool VLK4VideoConfiguration::IsSampling444() const
{
    return mSampling == VLK4_VideoSampling_444;
}

bool VLK4VideoConfiguration::IsSampling4444() const
{
    return mSampling == VLK4_VideoSampling_4444;
}

bool VLK4VideoConfiguration::IsDepth8Bit() const
{
    return mBitDepth == VLK4_VideoBitDepth_8Bit;
}

bool VLK4VideoConfiguration::IsDepth10Bit() const
{
    return mBitDepth == VLK4_VideoBitDepth_10Bit;
}

bool VLK4VideoConfiguration::IsDepth12Bit() const
{
    return mBitDepth == VLK4_VideoBitDepth_12Bit;
}
