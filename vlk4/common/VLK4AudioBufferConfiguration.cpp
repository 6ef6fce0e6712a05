/*
 * Answers how large audio samples are and how many of them go with each video frame, from just two
 * stored formats. Sizes come from the format-info classes. Sample counts come from four constant
 * cadence sets, one for each pairing of 48 or 96 kHz with single or four-sample grouping.
 * GetCadenceTable picks the record, and the other cadence methods read it and pass its null on as
 * a failure. The sets are checked against the exact frame rates while compiling, so a wrong count
 * stops the build.
 */
#include "vlk4/common/VLK4AudioBufferConfiguration.h"

#include "vlk4/common/VLK4AudioFormatInfo.h"
#include "vlk4/common/VLK4SampleFormatInfo.h"

#include <algorithm>

namespace
{

constexpr int cStateWords = 8;

// Positions in the saved state, used by both SaveState and RestoreState, so the two must keep
// agreeing.
enum : unsigned
{
    cWordAudioFormat = 0,
    cWordSampleFormat = 1,
};

// A cadence record as handed out: the number of frames, the largest entry, then the entries.
template <uint32_t... Entries> struct Cadence
{
    // The entries start at index 2, after the count and the largest. Cadence<501, 500> becomes {2,
    // 501, 501, 500}. Being static, the array lasts as long as the program, so a pointer to it can
    // be handed out freely.
    static constexpr uint32_t cWords[sizeof...(Entries) + 2] = {sizeof...(Entries), std::max({Entries...}),
                                                                Entries...};
};

// Each set is indexed by video rate 1 to 17; 0 has no cadence. The four-sample sets keep every frame on a
// whole group of four samples.
constexpr const uint32_t* c48kHzSingle[cVLK4VideoRateCount] = {
    nullptr,
    Cadence<3204, 3203, 3203, 3203, 3203>::cWords,
    Cadence<3200>::cWords,
    Cadence<2002>::cWords,
    Cadence<2000>::cWords,
    Cadence<1920>::cWords,
    Cadence<1602, 1601, 1602, 1601, 1602>::cWords,
    Cadence<1600>::cWords,
    Cadence<1001>::cWords,
    Cadence<1000>::cWords,
    Cadence<960>::cWords,
    Cadence<800, 801, 801, 801, 801>::cWords,
    Cadence<800>::cWords,
    Cadence<501, 500>::cWords,
    Cadence<500>::cWords,
    Cadence<480>::cWords,
    Cadence<400, 401, 400, 401, 400>::cWords,
    Cadence<400>::cWords,
};

// The totals match the single-sample set, but the samples are spread differently. At rate 6 both
// sets carry 8008 samples in five frames, here as 1604 + 1600 + 1604 + 1600 + 1600. Some cycles
// have to be longer: at rate 13 two frames hold 1001 samples, which is not a multiple of four, so
// this set runs over eight frames with 4004.
constexpr const uint32_t* c48kHzFourSample[cVLK4VideoRateCount] = {
    nullptr,
    Cadence<3204, 3200, 3204, 3204, 3204>::cWords,
    Cadence<3200>::cWords,
    Cadence<2000, 2004>::cWords,
    Cadence<2000>::cWords,
    Cadence<1920>::cWords,
    Cadence<1604, 1600, 1604, 1600, 1600>::cWords,
    Cadence<1600>::cWords,
    Cadence<1004, 1000, 1000, 1000>::cWords,
    Cadence<1000>::cWords,
    Cadence<960>::cWords,
    Cadence<800, 804, 800, 800, 800>::cWords,
    Cadence<800>::cWords,
    Cadence<504, 500, 500, 500, 500, 500, 500, 500>::cWords,
    Cadence<500>::cWords,
    Cadence<480>::cWords,
    Cadence<400, 404, 400, 400, 400, 400, 400, 400, 400, 400>::cWords,
    Cadence<400>::cWords,
};

// Twice the 48 kHz entries except at rates 13 and 16. There doubling would give 1002, 1000 and
// 800, 802, 800, 802, 800, while single samples allow a more even spread: a constant 1001, and 800
// followed by four times 801.
constexpr const uint32_t* c96kHzSingle[cVLK4VideoRateCount] = {
    nullptr,
    Cadence<6408, 6406, 6406, 6406, 6406>::cWords,
    Cadence<6400>::cWords,
    Cadence<4004>::cWords,
    Cadence<4000>::cWords,
    Cadence<3840>::cWords,
    Cadence<3204, 3202, 3204, 3202, 3204>::cWords,
    Cadence<3200>::cWords,
    Cadence<2002>::cWords,
    Cadence<2000>::cWords,
    Cadence<1920>::cWords,
    Cadence<1600, 1602, 1602, 1602, 1602>::cWords,
    Cadence<1600>::cWords,
    Cadence<1001>::cWords,
    Cadence<1000>::cWords,
    Cadence<960>::cWords,
    Cadence<800, 801, 801, 801, 801>::cWords,
    Cadence<800>::cWords,
};

// Twice the 48 kHz four-sample entries except at rates 13 and 16, where the cycle is half as long:
// four frames instead of eight, and five instead of ten, both carrying 4004 samples.
constexpr const uint32_t* c96kHzFourSample[cVLK4VideoRateCount] = {
    nullptr,
    Cadence<6408, 6400, 6408, 6408, 6408>::cWords,
    Cadence<6400>::cWords,
    Cadence<4000, 4008>::cWords,
    Cadence<4000>::cWords,
    Cadence<3840>::cWords,
    Cadence<3208, 3200, 3208, 3200, 3200>::cWords,
    Cadence<3200>::cWords,
    Cadence<2008, 2000, 2000, 2000>::cWords,
    Cadence<2000>::cWords,
    Cadence<1920>::cWords,
    Cadence<1600, 1608, 1600, 1600, 1600>::cWords,
    Cadence<1600>::cWords,
    Cadence<1004, 1000, 1000, 1000>::cWords,
    Cadence<1000>::cWords,
    Cadence<960>::cWords,
    Cadence<804, 800, 800, 800, 800>::cWords,
    Cadence<800>::cWords,
};

// Frame rates as scale / duration, by video rate: only for checking the sets below.
struct RateFraction
{
    uint64_t scale;
    uint64_t duration;
};

// Must stay in the same order as the cadence sets, since both are indexed by video rate. Entry 0
// only fills the place of the rate without a cadence.
constexpr RateFraction cRates[cVLK4VideoRateCount] = {
    {0, 1},        {15000, 1001}, {15, 1},       {24000, 1001}, {24, 1},        {25, 1},
    {30000, 1001}, {30, 1},       {48000, 1001}, {48, 1},       {50, 1},        {60000, 1001},
    {60, 1},       {96000, 1001}, {96, 1},       {100, 1},      {120000, 1001}, {120, 1},
};

// Every cadence carries exactly the samples of its frames: sample rate x N / frame rate, and a
// four-sample cadence only whole groups.
constexpr bool CadencesAreExact(const uint32_t* const (&set)[cVLK4VideoRateCount], uint64_t sampleRate,
                                uint32_t granule)
{
    // Starts at 1 because entry 0 of a set is null and cannot be read.
    for (uint32_t rate = 1; rate < cVLK4VideoRateCount; ++rate)
    {
        const uint32_t* record = set[rate];
        uint64_t sum = 0;
        uint32_t largest = 0;
        for (uint32_t i = 0; i < record[0]; ++i)
        {
            sum += record[2 + i];
            largest = std::max(largest, record[2 + i]);
            // With a granule of 1 this test passes for any count, so it matters only for the
            // four-sample sets.
            if (record[2 + i] % granule != 0)
            {
                return false;
            }
        }
        // Cross-multiplied to stay in whole numbers, since a single frame's share may be
        // fractional. For rate 6 at 48 kHz, 8008 x 30000 and 48000 x 5 x 1001 both give 240240000.
        // The stored largest entry is compared too, because GetMaxSamplesPerCadenceFrame returns
        // it without looking at the entries.
        if (sum * cRates[rate].scale != sampleRate * record[0] * cRates[rate].duration ||
            largest != record[1])
        {
            return false;
        }
    }
    return true;
}

// These cover the totals, the largest entry and the grouping, but not the order of entries within
// a cycle: swapping two of them still compiles.
static_assert(CadencesAreExact(c48kHzSingle, 48000, 1));
static_assert(CadencesAreExact(c48kHzFourSample, 48000, 4));
static_assert(CadencesAreExact(c96kHzSingle, 96000, 1));
static_assert(CadencesAreExact(c96kHzFourSample, 96000, 4));

} // namespace

VLK4AudioBufferConfiguration::VLK4AudioBufferConfiguration()
    : VLK4AudioBufferConfiguration(VLK4_AudioFormat_Unknown, VLK4_SampleFormat_Unknown)
{
}

VLK4AudioBufferConfiguration::VLK4AudioBufferConfiguration(VLK4AudioFormat audioFormat,
                                                           VLK4SampleFormat sampleFormat)
    : mAudioFormat(VLK4_AudioFormat_Unknown), mSampleFormat(VLK4_SampleFormat_Unknown)
{
    // Goes through SetDefaultFormat and not the checked setters, so the formats given are kept
    // even when out of range. The qualified name fixes the call to this class's version, since
    // overrides in derived classes do not run during construction.
    VLK4AudioBufferConfiguration::SetDefaultFormat(audioFormat, sampleFormat);
}

VLK4AudioBufferConfiguration::~VLK4AudioBufferConfiguration() = default;

int VLK4AudioBufferConfiguration::GetStateSize() const
{
    return cStateWords;
}

uint32_t VLK4AudioBufferConfiguration::SaveState(unsigned index) const
{
    switch (index)
    {
    case cWordAudioFormat:
        return mAudioFormat;
    case cWordSampleFormat:
        return mSampleFormat;
    default:
        return 0;
    }
}

// Words are cast without the range checks of SetAudioFormat and SetSampleFormat, so whatever
// SaveState gave out comes back unchanged.
void VLK4AudioBufferConfiguration::RestoreState(unsigned index, uint32_t word)
{
    switch (index)
    {
    case cWordAudioFormat:
        mAudioFormat = static_cast<VLK4AudioFormat>(word);
        break;
    case cWordSampleFormat:
        mSampleFormat = static_cast<VLK4SampleFormat>(word);
        break;
    default:
        break;
    }
}

EKVStatus VLK4AudioBufferConfiguration::SetDefaultFormat(VLK4AudioFormat audioFormat,
                                                         VLK4SampleFormat sampleFormat)
{
    mAudioFormat = audioFormat;
    mSampleFormat = sampleFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::SetAudioFormat(VLK4AudioFormat format)
{
    if (format >= cVLK4AudioFormatCount)
    {
        return EKV_STATUS_FAILED;
    }
    mAudioFormat = format;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::GetAudioFormat(VLK4AudioFormat& format) const
{
    format = mAudioFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::SetSampleFormat(VLK4SampleFormat format)
{
    if (format >= cVLK4SampleFormatCount)
    {
        return EKV_STATUS_FAILED;
    }
    mSampleFormat = format;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::GetSampleFormat(VLK4SampleFormat& format) const
{
    format = mSampleFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::GetBytesPerSingleSample(unsigned& bytes) const
{
    bytes = VLK4SampleFormatInfo::GetBytesPerSample(mSampleFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::GetBytesPerBufferSample(unsigned& bytes) const
{
    // Leaves out the samples per channel group, unlike GetBytesPerInterleavedChannels. For a
    // format that groups four samples, this is a quarter of that method's result.
    bytes = VLK4AudioFormatInfo::GetNumberOfChannels(mAudioFormat) *
            VLK4SampleFormatInfo::GetBytesPerSample(mSampleFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::GetSamplesPerInterleavedChannel(unsigned& samples) const
{
    samples = VLK4SampleFormatInfo::GetSamplesPerChannel(mSampleFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::GetBytesPerInterleavedChannel(unsigned& bytes) const
{
    bytes = VLK4SampleFormatInfo::GetBytesPerSample(mSampleFormat) *
            VLK4SampleFormatInfo::GetSamplesPerChannel(mSampleFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::GetNumberOfInterleavedChannels(unsigned& channels) const
{
    channels = VLK4AudioFormatInfo::GetNumberOfChannels(mAudioFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::GetBytesPerInterleavedChannels(unsigned& bytes) const
{
    // For example, 3 bytes per sample, 4 samples per group and 8 channels make 96 bytes. One
    // factor of 0 from an invalid format makes the whole product 0.
    bytes = VLK4SampleFormatInfo::GetBytesPerSample(mSampleFormat) *
            VLK4SampleFormatInfo::GetSamplesPerChannel(mSampleFormat) *
            VLK4AudioFormatInfo::GetNumberOfChannels(mAudioFormat);
    return EKV_STATUS_SUCCESS;
}

const uint32_t* VLK4AudioBufferConfiguration::GetCadenceTable(VLK4VideoRate rate) const
{
    // Must come before the sets are indexed, because they have no entries past the last rate.
    if (rate < 1 || rate >= cVLK4VideoRateCount)
    {
        return nullptr;
    }
    // Settles the grouping first: one of the two sample formats with a cadence selects the single
    // sets, the other the four-sample sets, and the rest end here.
    const bool single = mSampleFormat == VLK4_SampleFormat_1Sample_32Bit;
    if (!single && mSampleFormat != VLK4_SampleFormat_4Sample_24Bit)
    {
        return nullptr;
    }
    switch (mAudioFormat)
    {
    // 8 and 16 channels share a set because the entries count samples per channel. The channel
    // count comes in only when GetBytesPerCadenceFrame and GetMaxBytesPerCadenceFrame work out
    // bytes.
    case VLK4_AudioFormat_8Channel_48kHz:
    case VLK4_AudioFormat_16Channel_48kHz:
        return single ? c48kHzSingle[rate] : c48kHzFourSample[rate];
    case VLK4_AudioFormat_8Channel_96kHz:
    case VLK4_AudioFormat_16Channel_96kHz:
        return single ? c96kHzSingle[rate] : c96kHzFourSample[rate];
    default:
        return nullptr;
    }
}

EKVStatus VLK4AudioBufferConfiguration::GetNumCadenceFrames(VLK4VideoRate rate, unsigned& frames) const
{
    const uint32_t* cadence = GetCadenceTable(rate);
    if (cadence == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // 1 means that every frame at this rate carries the same number of samples.
    frames = cadence[0];
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::GetSamplesPerCadenceFrame(VLK4VideoRate rate, unsigned frame,
                                                                  unsigned& samples) const
{
    const uint32_t* cadence = GetCadenceTable(rate);
    if (cadence == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // The remainder wraps a running frame number into the cycle, and the 2 skips the count and the
    // largest entry. With the record {2, 501, 501, 500}, frame 5 gives 5 % 2 = 1, so index 3 and
    // 500 samples. The count is at least 1 in all the sets, so the division is defined.
    samples = cadence[2 + frame % cadence[0]];
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::GetBytesPerCadenceFrame(VLK4VideoRate rate, unsigned frame,
                                                                unsigned& bytes) const
{
    // Worked out in locals, so that a failure on the way leaves the caller's value untouched.
    unsigned samples = 0;
    EKVStatus status = GetSamplesPerCadenceFrame(rate, frame, samples);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned sampleBytes = 0;
    status = GetBytesPerSingleSample(sampleBytes);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned channels = 0;
    status = GetNumberOfInterleavedChannels(channels);
    if (EKVFailed(status))
    {
        return status;
    }
    // Samples are per channel, so 1602 samples of 4 bytes in 8 channels make 51264 bytes. Samples
    // per group do not appear as a factor, because the cadence entries already count single
    // samples and not groups.
    bytes = samples * sampleBytes * channels;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::GetMaxSamplesPerCadenceFrame(VLK4VideoRate rate,
                                                                     unsigned& samples) const
{
    const uint32_t* cadence = GetCadenceTable(rate);
    if (cadence == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Read from the record's second word, which the compile-time check has matched against the
    // entries, so no search is needed.
    samples = cadence[1];
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioBufferConfiguration::GetMaxBytesPerCadenceFrame(VLK4VideoRate rate, unsigned& bytes) const
{
    unsigned samples = 0;
    EKVStatus status = GetMaxSamplesPerCadenceFrame(rate, samples);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned sampleBytes = 0;
    status = GetBytesPerSingleSample(sampleBytes);
    if (EKVFailed(status))
    {
        return status;
    }
    unsigned channels = 0;
    status = GetNumberOfInterleavedChannels(channels);
    if (EKVFailed(status))
    {
        return status;
    }
    // The same product as in GetBytesPerCadenceFrame, taken with the largest entry, so it bounds
    // the bytes of any frame in the cycle. At rate 6 in the 48 kHz four-sample set the largest
    // entry is 1604, which with 3 bytes and 16 channels gives 76992 bytes.
    bytes = samples * sampleBytes * channels;
    return EKV_STATUS_SUCCESS;
}
