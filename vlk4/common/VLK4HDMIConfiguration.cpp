/*
 * Holds the settings of an HDMI output and converts them to and from a record of 32-bit words.
 * SaveState and RestoreState use the same word indices, so feeding each saved word back under its
 * own index rebuilds the settings. The setters check neither a value nor how the values go
 * together, which leaves that to the caller. The comparison operators tell whether two
 * configurations hold the same settings.
 */
#include "vlk4/common/VLK4HDMIConfiguration.h"

namespace
{

// Covers the five used words and three spare ones. The spare indices fall to the default branches:
// they save as 0 and are ignored on restore.
constexpr int cStateWords = 8;

// Positions in the saved record. SaveState and RestoreState must agree on them, and changing a
// number changes how existing records are read.
enum : unsigned
{
    cWordVideoFormat = 0,
    cWordColorSpace = 1,
    cWordSampling = 2,
    cWordBitDepth = 3,
    cWordDVIMode = 4,
};

} // namespace

VLK4HDMIConfiguration::VLK4HDMIConfiguration()
    : mVideoFormat(VLK4_VideoFormat_Unknown), mColorSpace(VLK4_VideoColorSpace_Unknown),
      mSampling(VLK4_VideoSampling_Unknown), mBitDepth(VLK4_VideoBitDepth_Unknown), mDVIMode(false)
{
}

VLK4HDMIConfiguration::~VLK4HDMIConfiguration() = default;

int VLK4HDMIConfiguration::GetStateSize() const
{
    return cStateWords;
}

uint32_t VLK4HDMIConfiguration::SaveState(unsigned index) const
{
    switch (index)
    {
    case cWordVideoFormat:
        return mVideoFormat;
    case cWordColorSpace:
        return mColorSpace;
    case cWordSampling:
        return mSampling;
    case cWordBitDepth:
        return mBitDepth;
    case cWordDVIMode:
        return mDVIMode ? 1u : 0u;
    default:
        return 0;
    }
}

void VLK4HDMIConfiguration::RestoreState(unsigned index, uint32_t word)
{
    // Each call sets at most one field, so an object is fully restored only after the calls for
    // indices 0 to 4. The order of those calls does not matter.
    switch (index)
    {
    case cWordVideoFormat:
        // The word is cast as it stands, with no test that it matches an enumerator; the other
        // enumeration fields are treated alike.
        mVideoFormat = static_cast<VLK4VideoFormat>(word);
        break;
    case cWordColorSpace:
        mColorSpace = static_cast<VLK4VideoColorSpace>(word);
        break;
    case cWordSampling:
        mSampling = static_cast<VLK4VideoSampling>(word);
        break;
    case cWordBitDepth:
        mBitDepth = static_cast<VLK4VideoBitDepth>(word);
        break;
    case cWordDVIMode:
        // Any nonzero word counts as true, so a restored 5 is saved again as 1.
        mDVIMode = word != 0;
        break;
    default:
        break;
    }
}

EKVStatus VLK4HDMIConfiguration::SetVideoFormat(VLK4VideoFormat format)
{
    mVideoFormat = format;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIConfiguration::GetVideoFormat(VLK4VideoFormat& format) const
{
    format = mVideoFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIConfiguration::SetVideoColorSpace(VLK4VideoColorSpace colorSpace)
{
    mColorSpace = colorSpace;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIConfiguration::GetVideoColorSpace(VLK4VideoColorSpace& colorSpace) const
{
    colorSpace = mColorSpace;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIConfiguration::SetVideoSampling(VLK4VideoSampling sampling)
{
    mSampling = sampling;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIConfiguration::GetVideoSampling(VLK4VideoSampling& sampling) const
{
    sampling = mSampling;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIConfiguration::SetVideoBitDepth(VLK4VideoBitDepth bitDepth)
{
    mBitDepth = bitDepth;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIConfiguration::GetVideoBitDepth(VLK4VideoBitDepth& bitDepth) const
{
    bitDepth = mBitDepth;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIConfiguration::SetDVIMode(bool dvi)
{
    mDVIMode = dvi;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIConfiguration::GetDVIMode(bool& dvi) const
{
    dvi = mDVIMode;
    return EKV_STATUS_SUCCESS;
}

bool VLK4HDMIConfiguration::operator==(const VLK4HDMIConfiguration& other) const
{
    // Compares every field that is saved, so equal objects give equal records. A field added to
    // the class must be added here too, or a change in it goes unnoticed.
    return mVideoFormat == other.mVideoFormat && mColorSpace == other.mColorSpace &&
           mSampling == other.mSampling && mBitDepth == other.mBitDepth && mDVIMode == other.mDVIMode;
}

bool VLK4HDMIConfiguration::operator!=(const VLK4HDMIConfiguration& other) const
{
    // Defined through operator==, so the two cannot disagree.
    return !(*this == other);
}
