/*
 * Answers packing questions from a constant table indexed by the format's own value. The getters
 * share the Row lookup and the conversions build on GetBytesPerSample, so a format without a row
 * gives 0 throughout.
 */
#include "vlk4/common/VLK4SampleFormatInfo.h"

namespace
{

struct SampleRow
{
    int32_t id;
    int32_t bytesPerSample;
    int32_t samplesPerChannel;
};

// Columns: id, bytes per sample, samples per channel group.
constexpr SampleRow cSampleData[] = {
    {0, 0, 0},
    {1, 4, 1},
    {2, 3, 4},
};

// A new format needs its row too, since Row bounds its index by this count.
static_assert(sizeof(cSampleData) / sizeof(cSampleData[0]) == cVLK4SampleFormatCount);

const SampleRow* Row(VLK4SampleFormat format)
{
    if (format < 1 || format >= cVLK4SampleFormatCount ||
        cSampleData[format].id != static_cast<int32_t>(format))
    {
        return nullptr;
    }
    return &cSampleData[format];
}

} // namespace

uint32_t VLK4SampleFormatInfo::GetBytesPerSample(VLK4SampleFormat format)
{
    const SampleRow* row = Row(format);
    return row != nullptr ? static_cast<uint32_t>(row->bytesPerSample) : 0;
}

uint32_t VLK4SampleFormatInfo::GetSamplesPerChannel(VLK4SampleFormat format)
{
    const SampleRow* row = Row(format);
    return row != nullptr ? static_cast<uint32_t>(row->samplesPerChannel) : 0;
}

uint32_t VLK4SampleFormatInfo::ConvertSamplesToBytes(VLK4SampleFormat format, uint32_t samples)
{
    return samples * GetBytesPerSample(format);
}

uint32_t VLK4SampleFormatInfo::ConvertBytesToSamples(VLK4SampleFormat format, uint32_t bytes)
{
    const uint32_t bytesPerSample = GetBytesPerSample(format);
    // The remainder is dropped: 10 bytes of format 2 give 10 / 3 = 3 samples.
    return bytesPerSample != 0 ? bytes / bytesPerSample : 0;
}
