#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4AudioFormat.h"
#include "vlk4/common/VLK4AudioRate.h"
#include "vlk4/common/VLK4StateRegisterObject.h"

#include <cstdint>

// The audio format of a stream: its sample rate and channel count. Saved as 8 words: the audio format,
// then seven words that save as 0.
class VLK4AudioConfiguration : public VLK4StateRegisterObject
{
public:
    // Format 0.
    VLK4AudioConfiguration();
    explicit VLK4AudioConfiguration(VLK4AudioFormat format);
    ~VLK4AudioConfiguration() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    // Stored without a check; always 2.
    virtual EKVStatus SetDefaultFormat(VLK4AudioFormat format);
    virtual EKVStatus SetAudioFormat(VLK4AudioFormat format);
    virtual EKVStatus GetAudioFormat(VLK4AudioFormat& format) const;
    // From the audio format table, 0 for an invalid format; always 2.
    virtual EKVStatus GetAudioRate(VLK4AudioRate& rate) const;
    virtual EKVStatus GetNumberOfAudioChannels(unsigned& channels) const;
    // 48000 or 96000; 0 for an invalid format.
    virtual uint32_t GetAudioSamplesPerSecond() const;

    bool operator==(const VLK4AudioConfiguration& other) const;
    bool operator!=(const VLK4AudioConfiguration& other) const;

private:
    VLK4AudioFormat mAudioFormat;
};
