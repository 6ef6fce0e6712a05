/*
 * Keeps where an ancillary-data buffer lies and how its two fields divide it, and turns that into
 * indexed state words and back. Setters store raw values, and SaveState and RestoreState move the
 * same raw values. Only the field getters interpret them: they pass the stored value and a default
 * worked out from the buffer size to Resolve. Because the default is computed on reading, the
 * order in which size and field values are set does not matter.
 */
#include "vlk4/common/VLK4AncBufferConfiguration.h"

namespace
{

constexpr int cStateWords = 16;

// These numbers are the saved layout, shared by SaveState and RestoreState. Renumbering one makes
// state saved earlier restore into the wrong member.
enum : unsigned
{
    cWordBaseAddress = 0,
    cWordSize = 1,
    cWordNumber = 2,
    cWordField1Offset = 3,
    cWordField1Size = 4,
    cWordField2Offset = 5,
    cWordField2Size = 6,
};

// Only the all-ones marker selects the default, so an explicit 0 stays 0. With a buffer size of
// 8192 and nothing else set, field 1 reads as offset 0, size 4096 and field 2 as offset 4096, size
// 4096.
EKVStatus Resolve(uint32_t value, uint32_t unsetValue, uint32_t& out)
{
    out = value == VLK4AncBufferConfiguration::cUnset ? unsetValue : value;
    return EKV_STATUS_SUCCESS;
}

} // namespace

VLK4AncBufferConfiguration::VLK4AncBufferConfiguration()
    : mBaseAddress(0), mSize(0), mNumber(0), mField1Offset(cUnset), mField1Size(cUnset),
      mField2Offset(cUnset), mField2Size(cUnset)
{
}

VLK4AncBufferConfiguration::~VLK4AncBufferConfiguration() = default;

int VLK4AncBufferConfiguration::GetStateSize() const
{
    return cStateWords;
}

uint32_t VLK4AncBufferConfiguration::SaveState(unsigned index) const
{
    switch (index)
    {
    case cWordBaseAddress:
        return mBaseAddress;
    case cWordSize:
        return mSize;
    case cWordNumber:
        return mNumber;
    case cWordField1Offset:
        return mField1Offset;
    case cWordField1Size:
        return mField1Size;
    case cWordField2Offset:
        return mField2Offset;
    case cWordField2Size:
        return mField2Size;
    default:
        return 0;
    }
}

void VLK4AncBufferConfiguration::RestoreState(unsigned index, uint32_t word)
{
    // The marker for an unset field is restored like any other word, so such a field goes on
    // following the buffer size afterwards. Indices past the named ones are ignored.
    switch (index)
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
    case cWordField1Offset:
        mField1Offset = word;
        break;
    case cWordField1Size:
        mField1Size = word;
        break;
    case cWordField2Offset:
        mField2Offset = word;
        break;
    case cWordField2Size:
        mField2Size = word;
        break;
    default:
        break;
    }
}

EKVStatus VLK4AncBufferConfiguration::SetBufferBaseAddress(uint32_t address)
{
    mBaseAddress = address;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncBufferConfiguration::GetBufferBaseAddress(uint32_t& address) const
{
    address = mBaseAddress;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncBufferConfiguration::SetBufferSize(uint32_t size)
{
    mSize = size;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncBufferConfiguration::GetBufferSize(uint32_t& size) const
{
    size = mSize;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncBufferConfiguration::SetBufferNumber(uint32_t number)
{
    mNumber = number;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncBufferConfiguration::GetBufferNumber(uint32_t& number) const
{
    number = mNumber;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncBufferConfiguration::SetField1Offset(uint32_t offset)
{
    mField1Offset = offset;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncBufferConfiguration::GetField1Offset(uint32_t& offset) const
{
    return Resolve(mField1Offset, 0, offset);
}

EKVStatus VLK4AncBufferConfiguration::SetField1Size(uint32_t size)
{
    mField1Size = size;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncBufferConfiguration::GetField1Size(uint32_t& size) const
{
    // The shift rounds down: a size of 4097 gives 2048 for each field and leaves the last byte in
    // neither.
    return Resolve(mField1Size, mSize >> 1, size);
}

EKVStatus VLK4AncBufferConfiguration::SetField2Offset(uint32_t offset)
{
    mField2Offset = offset;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncBufferConfiguration::GetField2Offset(uint32_t& offset) const
{
    // The default depends on the buffer size alone. Setting field 1's offset or size does not move
    // field 2.
    return Resolve(mField2Offset, mSize >> 1, offset);
}

EKVStatus VLK4AncBufferConfiguration::SetField2Size(uint32_t size)
{
    mField2Size = size;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncBufferConfiguration::GetField2Size(uint32_t& size) const
{
    return Resolve(mField2Size, mSize >> 1, size);
}
