#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4ProResQuality.h"
#include "vlk4/common/VLK4StateRegisterObject.h"
#include "vlk4/common/VLK4VideoFormat.h"

#include <cstdint>

// What a ProRes encoder or decoder block works on: the video format, the quality, and the frame buffer
// it works in (base address, size in bytes, number). Saved as 8 words: the five fields in that order,
// then three words that save as 0.
class VLK4ProResCodecConfiguration : public VLK4StateRegisterObject
{
public:
    // Every field 0.
    VLK4ProResCodecConfiguration();
    // The buffer fields 0.
    VLK4ProResCodecConfiguration(VLK4VideoFormat format, VLK4ProResQuality quality);
    ~VLK4ProResCodecConfiguration() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    // Stored and returned without a check; always 2.
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format) const;
    virtual EKVStatus SetCodecQuality(VLK4ProResQuality quality);
    virtual EKVStatus GetCodecQuality(VLK4ProResQuality& quality) const;
    virtual EKVStatus SetFrameBufferBaseAddress(uint32_t address);
    virtual EKVStatus GetFrameBufferBaseAddress(uint32_t& address) const;
    virtual EKVStatus SetFrameBufferSize(uint32_t size);
    virtual EKVStatus GetFrameBufferSize(uint32_t& size) const;
    virtual EKVStatus SetFrameBufferNumber(uint32_t number);
    virtual EKVStatus GetFrameBufferNumber(uint32_t& number) const;

private:
    VLK4VideoFormat mVideoFormat;
    VLK4ProResQuality mQuality;
    uint32_t mFrameBufferBaseAddress;
    uint32_t mFrameBufferSize;
    uint32_t mFrameBufferNumber;
};
