#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4AudioFormat.h"
#include "vlk4/common/VLK4SampleFormat.h"
#include "vlk4/common/VLK4StateRegisterObject.h"
#include "vlk4/common/VLK4VideoRate.h"

#include <cstdint>

// The audio of a buffer in device memory: its audio format and sample format, the byte sizes that follow
// from them, and the audio cadence: how many samples belong to each video frame at a frame rate, repeating
// over a short sequence of frames where the rate is fractional. Saved as 8 words: audio format, sample
// format, then six words that save as 0.
//
// A sample frame is one group of samples for every channel: bytes per sample x samples per channel group
// x channels.
class VLK4AudioBufferConfiguration : public VLK4StateRegisterObject
{
public:
    // Both formats 0.
    VLK4AudioBufferConfiguration();
    VLK4AudioBufferConfiguration(VLK4AudioFormat audioFormat, VLK4SampleFormat sampleFormat);
    ~VLK4AudioBufferConfiguration() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    // Both stored without a check; always 2.
    virtual EKVStatus SetDefaultFormat(VLK4AudioFormat audioFormat, VLK4SampleFormat sampleFormat);
    // A value past its enumeration gives -2 and changes nothing; 0 is accepted.
    virtual EKVStatus SetAudioFormat(VLK4AudioFormat format);
    virtual EKVStatus GetAudioFormat(VLK4AudioFormat& format) const;
    virtual EKVStatus SetSampleFormat(VLK4SampleFormat format);
    virtual EKVStatus GetSampleFormat(VLK4SampleFormat& format) const;

    // Sizes from the format tables, 0 where a format is invalid; always 2.
    virtual EKVStatus GetBytesPerSingleSample(unsigned& bytes) const;
    // One sample of every channel.
    virtual EKVStatus GetBytesPerBufferSample(unsigned& bytes) const;
    virtual EKVStatus GetSamplesPerInterleavedChannel(unsigned& samples) const;
    virtual EKVStatus GetBytesPerInterleavedChannel(unsigned& bytes) const;
    virtual EKVStatus GetNumberOfInterleavedChannels(unsigned& channels) const;
    // The sample frame.
    virtual EKVStatus GetBytesPerInterleavedChannels(unsigned& bytes) const;

    // The cadence at a video rate. Only the 8- and 16-channel formats with a known sample format have
    // one; every other combination, and a rate outside 1 to 17, gives -2 with the result unwritten.
    virtual EKVStatus GetNumCadenceFrames(VLK4VideoRate rate, unsigned& frames) const;
    // Of the frame at that position of an endless run of the cadence.
    virtual EKVStatus GetSamplesPerCadenceFrame(VLK4VideoRate rate, unsigned frame, unsigned& samples) const;
    virtual EKVStatus GetBytesPerCadenceFrame(VLK4VideoRate rate, unsigned frame, unsigned& bytes) const;
    virtual EKVStatus GetMaxSamplesPerCadenceFrame(VLK4VideoRate rate, unsigned& samples) const;
    virtual EKVStatus GetMaxBytesPerCadenceFrame(VLK4VideoRate rate, unsigned& bytes) const;

    // The constant cadence record: the number of frames N, the largest entry, then the N entries. Null
    // where the cadence operations fail.
    const uint32_t* GetCadenceTable(VLK4VideoRate rate) const;

private:
    VLK4AudioFormat mAudioFormat;
    VLK4SampleFormat mSampleFormat;
};
