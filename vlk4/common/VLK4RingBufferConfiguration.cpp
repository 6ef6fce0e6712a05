/*
 * Keeps ring sizes and offsets on a common multiple of the transfer burst and the sample frame.
 * Setters that change a format or the ring size end in SetupConstants, which asks the base class
 * for the sample sizes and derives the alignment unit and the usable ring size from them. The
 * offset queries read those derived members, so they depend on an earlier successful
 * SetupConstants. Saving and restoring go by word index, with the base class words first and this
 * class's own words after them.
 */
#include "vlk4/common/VLK4RingBufferConfiguration.h"

namespace
{

// Added to the base class count by GetStateSize. Own indexes that carry no field still count and
// save as 0, so the field positions below stay fixed.
constexpr int cOwnWords = 24;

// Own words, counted after the audio buffer configuration's.
enum : unsigned
{
    cWordRingSize = 0,
    cWordCaptureAddress = 1,
    cWordPlaybackAddress = 2,
    cWordCaptureDelay = 3,
    // Slots 0 to 10 take own words 8 to 18, which ends just before the bytes-per-sample word at
    // 19. More stream slots would run into that word.
    cWordFirstStreamDelay = 8,
    cWordBytesPerSample = 19,
};

} // namespace

VLK4RingBufferConfiguration::VLK4RingBufferConfiguration()
    : VLK4RingBufferConfiguration(VLK4_AudioFormat_Unknown, VLK4_SampleFormat_Unknown)
{
}

// SetupConstants is not run here. The unit of 1 makes BurstAlign return its input unchanged until
// then, and the align size of 0 makes AlignOffset fail instead of dividing by zero.
VLK4RingBufferConfiguration::VLK4RingBufferConfiguration(VLK4AudioFormat audioFormat,
                                                         VLK4SampleFormat sampleFormat)
    : VLK4AudioBufferConfiguration(audioFormat, sampleFormat), mRingSize(0), mCaptureAddress(0),
      mPlaybackAddress(0), mCaptureDelay(0), mStreamDelay{}, mBytesPerSample(0), mChannels(0),
      mRingAlignSize(0), mBurstSize(cAudioBurstSize), mAlignUnit(1)
{
}

VLK4RingBufferConfiguration::~VLK4RingBufferConfiguration() = default;

int VLK4RingBufferConfiguration::GetStateSize() const
{
    return VLK4AudioBufferConfiguration::GetStateSize() + cOwnWords;
}

uint32_t VLK4RingBufferConfiguration::SaveState(unsigned index) const
{
    const unsigned base = static_cast<unsigned>(VLK4AudioBufferConfiguration::GetStateSize());
    if (index < base)
    {
        return VLK4AudioBufferConfiguration::SaveState(index);
    }
    const unsigned own = index - base;
    // The stream delays are a range of indexes, so they are handled before the switch over the
    // single fields. Own index 9, for example, is the delay of stream 1.
    if (own >= cWordFirstStreamDelay && own < cWordFirstStreamDelay + cStreamSlots)
    {
        return static_cast<uint32_t>(mStreamDelay[own - cWordFirstStreamDelay]);
    }
    switch (own)
    {
    case cWordRingSize:
        return mRingSize;
    case cWordCaptureAddress:
        return mCaptureAddress;
    case cWordPlaybackAddress:
        return mPlaybackAddress;
    case cWordCaptureDelay:
        return static_cast<uint32_t>(mCaptureDelay);
    case cWordBytesPerSample:
        return mBytesPerSample;
    default:
        return 0;
    }
}

void VLK4RingBufferConfiguration::RestoreState(unsigned index, uint32_t word)
{
    const unsigned base = static_cast<unsigned>(VLK4AudioBufferConfiguration::GetStateSize());
    // This branch does not recompute the alignment itself. When words are restored in ascending
    // order, the own words that follow do so with the restored formats in place.
    if (index < base)
    {
        VLK4AudioBufferConfiguration::RestoreState(index, word);
        return;
    }
    const unsigned own = index - base;
    if (own >= cWordFirstStreamDelay && own < cWordFirstStreamDelay + cStreamSlots)
    {
        mStreamDelay[own - cWordFirstStreamDelay] = static_cast<int32_t>(word);
    }
    else
    {
        switch (own)
        {
        case cWordRingSize:
            mRingSize = word;
            break;
        case cWordCaptureAddress:
            mCaptureAddress = word;
            break;
        case cWordPlaybackAddress:
            mPlaybackAddress = word;
            break;
        case cWordCaptureDelay:
            mCaptureDelay = static_cast<int32_t>(word);
            break;
        case cWordBytesPerSample:
            mBytesPerSample = word;
            break;
        default:
            // A word without a field changes nothing.
            return;
        }
    }
    // The status is dropped: while the formats restored so far give no sizes, SetupConstants fails
    // and the derived values stay as they were.
    SetupConstants();
}

EKVStatus VLK4RingBufferConfiguration::SetDefaultFormat(VLK4AudioFormat audioFormat,
                                                        VLK4SampleFormat sampleFormat)
{
    // The base class stores the format first because SetupConstants reads the sizes back from it.
    // A refusal by the base class returns early and leaves the derived values alone.
    const EKVStatus status = VLK4AudioBufferConfiguration::SetDefaultFormat(audioFormat, sampleFormat);
    return EKVSucceeded(status) ? SetupConstants() : status;
}

EKVStatus VLK4RingBufferConfiguration::SetAudioFormat(VLK4AudioFormat format)
{
    const EKVStatus status = VLK4AudioBufferConfiguration::SetAudioFormat(format);
    return EKVSucceeded(status) ? SetupConstants() : status;
}

EKVStatus VLK4RingBufferConfiguration::SetSampleFormat(VLK4SampleFormat format)
{
    const EKVStatus status = VLK4AudioBufferConfiguration::SetSampleFormat(format);
    return EKVSucceeded(status) ? SetupConstants() : status;
}

EKVStatus VLK4RingBufferConfiguration::SetRingBufferSize(uint32_t size)
{
    // Stored before the recomputation, which reads it. If SetupConstants fails, the new size stays
    // stored while the align size keeps its previous value.
    mRingSize = size;
    return SetupConstants();
}

EKVStatus VLK4RingBufferConfiguration::GetRingBufferSize(uint32_t& size) const
{
    size = mRingSize;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::SetCaptureBufferAddress(uint32_t address)
{
    mCaptureAddress = address;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::GetCaptureBufferAddress(uint32_t& address) const
{
    address = mCaptureAddress;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::SetCaptureDelay(int delay)
{
    mCaptureDelay = delay;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::GetCaptureDelay(int& delay) const
{
    delay = mCaptureDelay;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::SetPlaybackBufferAddress(uint32_t address)
{
    mPlaybackAddress = address;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::GetPlaybackBufferAddress(uint32_t& address) const
{
    address = mPlaybackAddress;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::SetStreamDelay(VLK4AudioStream stream, int delay)
{
    // Slot 0 exists in the array but is refused, so the stream number can index the array directly
    // without an offset.
    if (stream < 1 || stream >= cStreamSlots)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mStreamDelay[stream] = delay;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::GetStreamDelay(VLK4AudioStream stream, int& delay) const
{
    if (stream < 1 || stream >= cStreamSlots)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    delay = mStreamDelay[stream];
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::GetSampleResolution(unsigned& samples) const
{
    // Zero until SetupConstants has succeeded once. For 16 channels of 4 bytes it is 64, and with
    // a unit of 1024 bytes the resolution is 16 samples.
    const uint32_t sampleBytes = mChannels * mBytesPerSample;
    if (sampleBytes == 0)
    {
        return EKV_STATUS_FAILED;
    }
    samples = mAlignUnit / sampleBytes;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::GetAudioBurstSize(unsigned& bytes) const
{
    bytes = mBurstSize;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::GetRingAlignSize(unsigned& bytes) const
{
    bytes = mRingAlignSize;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::AlignOffset(int delay, bool forward, unsigned& offset) const
{
    const int64_t ring = mRingAlignSize;
    if (ring == 0)
    {
        return EKV_STATUS_FAILED;
    }
    // Widened to 64 bits before multiplying, so a large delay cannot overflow before the range
    // check below sees it.
    const int64_t delayBytes =
        static_cast<int64_t>(mBytesPerSample) * delay * static_cast<int64_t>(mChannels);
    // A delay past half the ring could not be told from an advance the other way round.
    if ((delayBytes < 0 ? -delayBytes : delayBytes) > (ring >> 1))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The check above limits the delay to half the ring, so adding the ring keeps the sum positive
    // before the modulo. With a ring of 8192, a unit of 1024 and 64-byte frames, a delay of 20
    // samples is 1280 bytes: forward gives 1280, aligned down to 1024, and backward gives 6912,
    // aligned down to 6144.
    const uint64_t position = static_cast<uint64_t>((forward ? ring + delayBytes : ring - delayBytes) % ring);
    offset = mAlignUnit == 0 ? 0 : static_cast<unsigned>(position - position % mAlignUnit);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RingBufferConfiguration::GetCaptureAlignOffset(unsigned& offset) const
{
    return AlignOffset(mCaptureDelay, true, offset);
}

EKVStatus VLK4RingBufferConfiguration::GetStreamAlignOffset(VLK4AudioStream stream, unsigned& offset) const
{
    // Checked before the delay is used as an array index; AlignOffset knows nothing of streams.
    if (stream < 1 || stream >= cStreamSlots)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return AlignOffset(mStreamDelay[stream], false, offset);
}

// The three sizes are all fetched before a member is changed, so a failure leaves the previous set
// of derived values consistent.
EKVStatus VLK4RingBufferConfiguration::SetupConstants()
{
    unsigned sampleBytes = 0;
    EKVStatus status = GetBytesPerSingleSample(sampleBytes);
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
    unsigned sampleFrame = 0;
    status = GetBytesPerInterleavedChannels(sampleFrame);
    if (EKVFailed(status))
    {
        return status;
    }
    mBytesPerSample = sampleBytes;
    mChannels = channels;
    const uint32_t unit = LCM(mBurstSize, sampleFrame);
    // LCM gives 0 for a zero frame or a multiple beyond 32 bits; falling back to 1 keeps the
    // modulo on the next line valid.
    mAlignUnit = unit == 0 ? 1 : unit;
    // With a 24-byte frame the unit is 3072, so a ring of 10000 bytes is used up to 9216, which is
    // three units. A ring smaller than one unit gives 0.
    mRingAlignSize = mRingSize - mRingSize % mAlignUnit;
    return EKV_STATUS_SUCCESS;
}

uint32_t VLK4RingBufferConfiguration::BurstAlign(uint32_t bytes) const
{
    if (mAlignUnit == 0)
    {
        return 0;
    }
    return bytes - bytes % mAlignUnit;
}

// The remainder takes the sign of the dividend, so negative values round toward 0 as well: with
// 64-byte frames, -100 becomes -64. The frame size is asked for anew, so this does not depend on
// SetupConstants.
int64_t VLK4RingBufferConfiguration::SampleAlign(int64_t bytes) const
{
    unsigned sampleFrame = 0;
    if (EKVFailed(GetBytesPerInterleavedChannels(sampleFrame)) || sampleFrame == 0)
    {
        return 0;
    }
    return bytes - bytes % static_cast<int64_t>(sampleFrame);
}

uint32_t VLK4RingBufferConfiguration::LCM(uint32_t a, uint32_t b) const
{
    if (a == 0 || b == 0)
    {
        return 0;
    }
    uint32_t larger = a > b ? a : b;
    uint32_t smaller = a > b ? b : a;
    // Euclid's algorithm leaves the greatest common divisor in larger. For 1024 and 24 the
    // remainders are 16, 8 and 0, so the divisor is 8 and the multiple is 128 * 24 = 3072.
    while (smaller != 0)
    {
        const uint32_t remainder = larger % smaller;
        larger = smaller;
        smaller = remainder;
    }
    // Divided before multiplying, so that a multiple that fits is never lost to an overflowing product.
    const uint64_t multiple = static_cast<uint64_t>(a / larger) * b;
    return multiple > UINT32_MAX ? 0 : static_cast<uint32_t>(multiple);
}
