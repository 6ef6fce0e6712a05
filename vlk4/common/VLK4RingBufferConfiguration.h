#pragma once

#include "vlk4/common/VLK4AudioBufferConfiguration.h"
#include "vlk4/device/VLK4AudioStream.h"

#include <cstdint>

// An audio buffer used as a ring for capture and playback: its size, the capture and playback addresses,
// a capture delay and a playback delay per audio stream, and the alignment that keeps every transfer on
// whole sample frames and whole bursts. Saved as 32 words: the 8 of the audio buffer configuration, ring
// size, capture address, playback address, capture delay, four words that save as 0, a stream slot that
// no stream uses, the playback delays of streams 1 to 10, bytes per sample (derived), then four words that
// save as 0.
//
// The alignment is derived from the formats and the ring size: whatever changes one of them recomputes it
// (SetupConstants). A newly made ring has none computed yet: its align size reads 0.
class VLK4RingBufferConfiguration : public VLK4AudioBufferConfiguration
{
public:
    // Bytes of one transfer burst of the device.
    static constexpr uint32_t cAudioBurstSize = 1024;

    // Formats 0 (or the given ones), everything else 0.
    VLK4RingBufferConfiguration();
    VLK4RingBufferConfiguration(VLK4AudioFormat audioFormat, VLK4SampleFormat sampleFormat);
    ~VLK4RingBufferConfiguration() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    // A word from 8 on that carries a field sets it and recomputes the alignment, so a restored
    // bytes-per-sample word is at once replaced by the one the formats give.
    void RestoreState(unsigned index, uint32_t word) override;

    // As the audio buffer configuration's, then recompute the alignment when they succeed.
    EKVStatus SetDefaultFormat(VLK4AudioFormat audioFormat, VLK4SampleFormat sampleFormat) override;
    EKVStatus SetAudioFormat(VLK4AudioFormat format) override;
    EKVStatus SetSampleFormat(VLK4SampleFormat format) override;

    // Stores the size and recomputes the alignment.
    virtual EKVStatus SetRingBufferSize(uint32_t size);
    virtual EKVStatus GetRingBufferSize(uint32_t& size) const;
    // Addresses and delays are stored as they stand; 2.
    virtual EKVStatus SetCaptureBufferAddress(uint32_t address);
    virtual EKVStatus GetCaptureBufferAddress(uint32_t& address) const;
    // In samples.
    virtual EKVStatus SetCaptureDelay(int delay);
    virtual EKVStatus GetCaptureDelay(int& delay) const;
    virtual EKVStatus SetPlaybackBufferAddress(uint32_t address);
    virtual EKVStatus GetPlaybackBufferAddress(uint32_t& address) const;
    // In samples, for streams 1 to 10; any other stream gives -4.
    virtual EKVStatus SetStreamDelay(VLK4AudioStream stream, int delay);
    virtual EKVStatus GetStreamDelay(VLK4AudioStream stream, int& delay) const;
    // The alignment unit counted in samples per channel; -2 while the formats give no sample size.
    virtual EKVStatus GetSampleResolution(unsigned& samples) const;
    virtual EKVStatus GetAudioBurstSize(unsigned& bytes) const;
    // The ring size rounded down to whole alignment units.
    virtual EKVStatus GetRingAlignSize(unsigned& bytes) const;
    // Where capture starts in the ring: the capture delay moves it forward, aligned down to the unit.
    // -2 while the align size is 0, -4 for a delay of more than half the aligned ring.
    virtual EKVStatus GetCaptureAlignOffset(unsigned& offset) const;
    // Where a stream's playback starts: its delay moves it back. -4 for a stream outside 1 to 10, then as
    // the capture offset.
    virtual EKVStatus GetStreamAlignOffset(VLK4AudioStream stream, unsigned& offset) const;

    // Recomputes bytes per sample, channels, the alignment unit (the least common multiple of burst and
    // sample frame) and the ring align size.
    EKVStatus SetupConstants();
    // Down to whole alignment units; 0 while the unit is 0.
    uint32_t BurstAlign(uint32_t bytes) const;
    // Down (toward 0) to whole sample frames; 0 when there is no sample frame.
    int64_t SampleAlign(int64_t bytes) const;
    // 0 when either is 0, and when the multiple does not fit 32 bits.
    uint32_t LCM(uint32_t a, uint32_t b) const;

private:
    EKVStatus AlignOffset(int delay, bool forward, unsigned& offset) const;

    static constexpr uint32_t cStreamSlots = 11;

    uint32_t mRingSize;
    uint32_t mCaptureAddress;
    uint32_t mPlaybackAddress;
    int32_t mCaptureDelay;
    int32_t mStreamDelay[cStreamSlots];
    uint32_t mBytesPerSample;
    uint32_t mChannels;
    uint32_t mRingAlignSize;
    uint32_t mBurstSize;
    uint32_t mAlignUnit;
};
