/*
 * Describes audio formats from two constant tables indexed directly by enum value: a format row
 * holds a rate and a channel count, and that rate indexes the second table for its frequency.
 * Out-of-range values and 0 are refused before a row is used, and the caller gets 0.
 */
#include "vlk4/common/VLK4AudioFormatInfo.h"

#include <cstddef>

namespace
{

struct AudioFormatRow
{
    int32_t id;
    int32_t audioRate;
    int32_t channels;
};

struct AudioRateRow
{
    int32_t id;
    int32_t samplesPerSecond;
};

// Columns: id, audio rate, channels.
constexpr AudioFormatRow cFormatData[] = {
    {0, 0, 0}, {1, 1, 2}, {2, 1, 4}, {3, 1, 8}, {4, 1, 16}, {5, 2, 2}, {6, 2, 4}, {7, 2, 8}, {8, 2, 16},
};

// Columns: id, samples per second.
constexpr AudioRateRow cAudioRateData[] = {
    {0, 0},
    {1, 48000},
    {2, 96000},
};

// The bounds tests use the enum counts, not the table sizes, so a new format or rate needs its row
// added too.
static_assert(sizeof(cFormatData) / sizeof(cFormatData[0]) == cVLK4AudioFormatCount);
static_assert(sizeof(cAudioRateData) / sizeof(cAudioRateData[0]) == cVLK4AudioRateCount);

const AudioFormatRow* FormatRow(VLK4AudioFormat format)
{
    // The range tests come first because they keep the index inside the table. Format 8 gives row
    // {8, 2, 16}; 9 gives null.
    if (format < 1 || format >= cVLK4AudioFormatCount ||
        cFormatData[format].id != static_cast<int32_t>(format))
    {
        return nullptr;
    }
    return &cFormatData[format];
}

} // namespace

VLK4AudioRate VLK4AudioFormatInfo::GetAudioRate(VLK4AudioFormat format)
{
    const AudioFormatRow* row = FormatRow(format);
    return row != nullptr ? static_cast<VLK4AudioRate>(row->audioRate) : VLK4_AudioRate_Unknown;
}

uint32_t VLK4AudioFormatInfo::GetNumberOfChannels(VLK4AudioFormat format)
{
    const AudioFormatRow* row = FormatRow(format);
    return row != nullptr ? static_cast<uint32_t>(row->channels) : 0;
}

uint32_t VLK4AudioFormatInfo::GetSamplesPerSecond(VLK4AudioRate rate)
{
    if (rate < 1 || rate >= cVLK4AudioRateCount || cAudioRateData[rate].id != static_cast<int32_t>(rate))
    {
        return 0;
    }
    return static_cast<uint32_t>(cAudioRateData[rate].samplesPerSecond);
}
