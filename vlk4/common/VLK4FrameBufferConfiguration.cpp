/*
 * Extends the saved record of a video buffer configuration with where the buffer lies in device
 * memory. SaveState and RestoreState split the word index at the base class's state size: lower
 * indices go to the base class, the rest select a field held here. The setters only store a value,
 * which shows in the record when its word is next saved.
 */
#include "vlk4/common/VLK4FrameBufferConfiguration.h"

namespace
{

// Twice what the four fields need. Since this number fixes the record's length, a new field can
// take a spare index without moving anything that follows the record.
constexpr int cOwnWords = 8;

// Counted from the end of the base class's words, not from the start of the record. Renumbering
// them changes the layout of the saved record.
enum : unsigned
{
    cWordBaseAddress = 0,
    cWordSize = 1,
    cWordNumber = 2,
    cWordLevelBOutputEnable = 3,
};

} // namespace

VLK4FrameBufferConfiguration::VLK4FrameBufferConfiguration()
    : mBaseAddress(0), mSize(0), mNumber(0), mLevelBOutputEnable(false)
{
}

VLK4FrameBufferConfiguration::VLK4FrameBufferConfiguration(VLK4VideoFormat videoFormat,
                                                           VLK4PixelFormat pixelFormat)
    : VLK4VideoBufferConfiguration(videoFormat, pixelFormat), mBaseAddress(0), mSize(0), mNumber(0),
      mLevelBOutputEnable(false)
{
    // A local takes the result, so whatever a failing call leaves in it never reaches mSize.
    unsigned size = 0;
    if (EKVSucceeded(GetPictureSize(size)))
    {
        mSize = size;
    }
}

VLK4FrameBufferConfiguration::~VLK4FrameBufferConfiguration() = default;

int VLK4FrameBufferConfiguration::GetStateSize() const
{
    return VLK4VideoBufferConfiguration::GetStateSize() + cOwnWords;
}

uint32_t VLK4FrameBufferConfiguration::SaveState(unsigned index) const
{
    // The qualified call is needed: the virtual one would return this class's full size, and its
    // own words would then go to the base class. With 8 base words, index 10 gives 10 - 8 = 2, the
    // buffer number.
    const unsigned base = static_cast<unsigned>(VLK4VideoBufferConfiguration::GetStateSize());
    if (index < base)
    {
        return VLK4VideoBufferConfiguration::SaveState(index);
    }
    switch (index - base)
    {
    case cWordBaseAddress:
        return mBaseAddress;
    case cWordSize:
        return mSize;
    case cWordNumber:
        return mNumber;
    case cWordLevelBOutputEnable:
        return mLevelBOutputEnable ? 1 : 0;
    default:
        return 0;
    }
}

void VLK4FrameBufferConfiguration::RestoreState(unsigned index, uint32_t word)
{
    const unsigned base = static_cast<unsigned>(VLK4VideoBufferConfiguration::GetStateSize());
    if (index < base)
    {
        VLK4VideoBufferConfiguration::RestoreState(index, word);
        return;
    }
    switch (index - base)
    {
    case cWordBaseAddress:
        mBaseAddress = word;
        break;
    case cWordSize:
        mSize = word;
        break;
    case cWordNumber:
        mNumber = word;
        break;
    case cWordLevelBOutputEnable:
        mLevelBOutputEnable = word != 0;
        break;
    default:
        break;
    }
}

EKVStatus VLK4FrameBufferConfiguration::SetFrameBufferBaseAddress(uint32_t address)
{
    mBaseAddress = address;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferConfiguration::GetFrameBufferBaseAddress(uint32_t& address) const
{
    address = mBaseAddress;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferConfiguration::SetFrameBufferSize(uint32_t size)
{
    mSize = size;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferConfiguration::GetFrameBufferSize(uint32_t& size) const
{
    size = mSize;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferConfiguration::SetFrameBufferNumber(uint32_t number)
{
    mNumber = number;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferConfiguration::GetFrameBufferNumber(uint32_t& number) const
{
    number = mNumber;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferConfiguration::SetLevelBOutputEnable(bool enable)
{
    mLevelBOutputEnable = enable;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FrameBufferConfiguration::GetLevelBOutputEnable(bool& enable) const
{
    enable = mLevelBOutputEnable;
    return EKV_STATUS_SUCCESS;
}

unsigned VLK4FrameBufferConfiguration::GetFrameNumberRegOffset() const
{
    // With 8 base words this is 8 + 2 = 10, the same index at which SaveState returns mNumber.
    return static_cast<unsigned>(VLK4VideoBufferConfiguration::GetStateSize()) + cWordNumber;
}
