/*
 * Keeps the placement of a histogram buffer and converts it to and from a record of 32-bit words.
 * It only describes the buffer: nothing here allocates, frees or accesses the memory at the base
 * address. The setters and RestoreState write the same three fields, so the later call wins.
 */
#include "vlk4/common/VLK4HistogramBufferConfiguration.h"

namespace
{

// Five more words than there are fields; the spare ones keep the record's length fixed.
constexpr int cStateWords = 8;

// Shared by SaveState and RestoreState, so that a word is read back into the field it came from.
enum : unsigned
{
    cWordBaseAddress = 0,
    cWordSize = 1,
    cWordNumber = 2,
};

} // namespace

VLK4HistogramBufferConfiguration::VLK4HistogramBufferConfiguration() : mBaseAddress(0), mSize(0), mNumber(0)
{
}

VLK4HistogramBufferConfiguration::~VLK4HistogramBufferConfiguration() = default;

int VLK4HistogramBufferConfiguration::GetStateSize() const
{
    return cStateWords;
}

uint32_t VLK4HistogramBufferConfiguration::SaveState(unsigned index) const
{
    switch (index)
    {
    case cWordBaseAddress:
        return mBaseAddress;
    case cWordSize:
        return mSize;
    case cWordNumber:
        return mNumber;
    default:
        return 0;
    }
}

void VLK4HistogramBufferConfiguration::RestoreState(unsigned index, uint32_t word)
{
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
    // Spare and out-of-range indices are ignored, so a caller may pass every word of a record.
    default:
        break;
    }
}

EKVStatus VLK4HistogramBufferConfiguration::SetBufferBaseAddress(uint32_t address)
{
    mBaseAddress = address;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HistogramBufferConfiguration::GetBufferBaseAddress(uint32_t& address) const
{
    address = mBaseAddress;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HistogramBufferConfiguration::SetBufferSize(uint32_t size)
{
    mSize = size;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HistogramBufferConfiguration::GetBufferSize(uint32_t& size) const
{
    size = mSize;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HistogramBufferConfiguration::SetBufferNumber(uint32_t number)
{
    mNumber = number;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HistogramBufferConfiguration::GetBufferNumber(uint32_t& number) const
{
    number = mNumber;
    return EKV_STATUS_SUCCESS;
}
