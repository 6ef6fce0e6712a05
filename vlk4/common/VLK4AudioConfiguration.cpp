/*
 * Keeps a single audio format value and derives the rate, channel count and sample frequency from
 * it on each request, through the static VLK4AudioFormatInfo lookups, so no derived value is
 * stored that could go stale. SaveState and RestoreState carry that same value in word 0. The
 * setters and RestoreState store what they are given, so a value outside the table shows only
 * later, as 0 from the lookups.
 */
#include "vlk4/common/VLK4AudioConfiguration.h"

#include "vlk4/common/VLK4AudioFormatInfo.h"

namespace
{

constexpr int cStateWords = 8;

enum : unsigned
{
    cWordAudioFormat = 0,
};

} // namespace

VLK4AudioConfiguration::VLK4AudioConfiguration() : VLK4AudioConfiguration(VLK4_AudioFormat_Unknown) {}

VLK4AudioConfiguration::VLK4AudioConfiguration(VLK4AudioFormat format) : mAudioFormat(format) {}

VLK4AudioConfiguration::~VLK4AudioConfiguration() = default;

int VLK4AudioConfiguration::GetStateSize() const
{
    return cStateWords;
}

uint32_t VLK4AudioConfiguration::SaveState(unsigned index) const
{
    return index == cWordAudioFormat ? static_cast<uint32_t>(mAudioFormat) : 0;
}

void VLK4AudioConfiguration::RestoreState(unsigned index, uint32_t word)
{
    // Words 1 to 7 are ignored, so restoring all eight words in any order gives the same result.
    if (index == cWordAudioFormat)
    {
        mAudioFormat = static_cast<VLK4AudioFormat>(word);
    }
}

EKVStatus VLK4AudioConfiguration::SetDefaultFormat(VLK4AudioFormat format)
{
    mAudioFormat = format;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioConfiguration::SetAudioFormat(VLK4AudioFormat format)
{
    mAudioFormat = format;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioConfiguration::GetAudioFormat(VLK4AudioFormat& format) const
{
    format = mAudioFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioConfiguration::GetAudioRate(VLK4AudioRate& rate) const
{
    rate = VLK4AudioFormatInfo::GetAudioRate(mAudioFormat);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioConfiguration::GetNumberOfAudioChannels(unsigned& channels) const
{
    channels = VLK4AudioFormatInfo::GetNumberOfChannels(mAudioFormat);
    return EKV_STATUS_SUCCESS;
}

uint32_t VLK4AudioConfiguration::GetAudioSamplesPerSecond() const
{
    // Two lookups, format to rate and rate to frequency: format 6 gives rate 2, then 96000. An
    // unknown format gives rate 0, which the second lookup turns into 0.
    return VLK4AudioFormatInfo::GetSamplesPerSecond(VLK4AudioFormatInfo::GetAudioRate(mAudioFormat));
}

bool VLK4AudioConfiguration::operator==(const VLK4AudioConfiguration& other) const
{
    return mAudioFormat == other.mAudioFormat;
}

bool VLK4AudioConfiguration::operator!=(const VLK4AudioConfiguration& other) const
{
    return !(*this == other);
}
