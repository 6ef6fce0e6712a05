/*
 * Holds the five settings of a ProRes codec block as plain values and turns them into numbered
 * 32-bit words and back. SaveState and RestoreState switch on the same word names, so a field
 * saved under a number is restored from that number. The setters and RestoreState accept any
 * value, so keeping format, quality and frame buffer consistent is left to the caller.
 */
#include "vlk4/common/VLK4ProResCodecConfiguration.h"

namespace
{

// More than the five words in use: words 5 to 7 count toward the size, save as 0 and are ignored
// on restore.
constexpr int cStateWords = 8;

// These numbers are the layout of a saved state; renumbering one would make words saved earlier
// land in other fields.
enum : unsigned
{
    cWordVideoFormat = 0,
    cWordQuality = 1,
    cWordFrameBufferBaseAddress = 2,
    cWordFrameBufferSize = 3,
    cWordFrameBufferNumber = 4,
};

} // namespace

VLK4ProResCodecConfiguration::VLK4ProResCodecConfiguration()
    : VLK4ProResCodecConfiguration(VLK4_VideoFormat_Unknown, VLK4_ProResQuality_Unknown)
{
}

VLK4ProResCodecConfiguration::VLK4ProResCodecConfiguration(VLK4VideoFormat format, VLK4ProResQuality quality)
    : mVideoFormat(format), mQuality(quality), mFrameBufferBaseAddress(0), mFrameBufferSize(0),
      mFrameBufferNumber(0)
{
}

VLK4ProResCodecConfiguration::~VLK4ProResCodecConfiguration() = default;

int VLK4ProResCodecConfiguration::GetStateSize() const
{
    return cStateWords;
}

uint32_t VLK4ProResCodecConfiguration::SaveState(unsigned index) const
{
    switch (index)
    {
    case cWordVideoFormat:
        return mVideoFormat;
    case cWordQuality:
        return mQuality;
    case cWordFrameBufferBaseAddress:
        return mFrameBufferBaseAddress;
    case cWordFrameBufferSize:
        return mFrameBufferSize;
    case cWordFrameBufferNumber:
        return mFrameBufferNumber;
    // An index past the size also reads as 0, so no index is reported as an error.
    default:
        return 0;
    }
}

void VLK4ProResCodecConfiguration::RestoreState(unsigned index, uint32_t word)
{
    switch (index)
    {
    case cWordVideoFormat:
        // The cast does not check the range, so a number outside the enumeration is kept and later
        // saved back unchanged.
        mVideoFormat = static_cast<VLK4VideoFormat>(word);
        break;
    case cWordQuality:
        mQuality = static_cast<VLK4ProResQuality>(word);
        break;
    case cWordFrameBufferBaseAddress:
        mFrameBufferBaseAddress = word;
        break;
    case cWordFrameBufferSize:
        mFrameBufferSize = word;
        break;
    case cWordFrameBufferNumber:
        mFrameBufferNumber = word;
        break;
    default:
        break;
    }
}

EKVStatus VLK4ProResCodecConfiguration::SetVideoFormat(VLK4VideoFormat format)
{
    // Nothing else follows the format: quality and frame buffer size stay as they were and need
    // their own calls.
    mVideoFormat = format;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResCodecConfiguration::GetVideoFormat(VLK4VideoFormat& format) const
{
    format = mVideoFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResCodecConfiguration::SetCodecQuality(VLK4ProResQuality quality)
{
    mQuality = quality;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResCodecConfiguration::GetCodecQuality(VLK4ProResQuality& quality) const
{
    quality = mQuality;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResCodecConfiguration::SetFrameBufferBaseAddress(uint32_t address)
{
    mFrameBufferBaseAddress = address;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResCodecConfiguration::GetFrameBufferBaseAddress(uint32_t& address) const
{
    address = mFrameBufferBaseAddress;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResCodecConfiguration::SetFrameBufferSize(uint32_t size)
{
    mFrameBufferSize = size;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResCodecConfiguration::GetFrameBufferSize(uint32_t& size) const
{
    size = mFrameBufferSize;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResCodecConfiguration::SetFrameBufferNumber(uint32_t number)
{
    mFrameBufferNumber = number;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResCodecConfiguration::GetFrameBufferNumber(uint32_t& number) const
{
    number = mFrameBufferNumber;
    return EKV_STATUS_SUCCESS;
}
