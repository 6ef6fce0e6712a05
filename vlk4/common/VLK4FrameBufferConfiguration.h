#pragma once

#include "vlk4/common/VLK4VideoBufferConfiguration.h"

// A video buffer configuration placed in device memory: the frame buffer's base address, size and number,
// and whether the buffer goes out as level B. Saved as 16 words: the 8 of the video buffer configuration,
// base address, size, number, level-B switch, then four words that save as 0.
class VLK4FrameBufferConfiguration : public VLK4VideoBufferConfiguration
{
public:
    // Everything 0 but the video buffer configuration's defaults.
    VLK4FrameBufferConfiguration();
    // The size is the picture size of the pair, 0 when the pair has none.
    VLK4FrameBufferConfiguration(VLK4VideoFormat videoFormat, VLK4PixelFormat pixelFormat);
    ~VLK4FrameBufferConfiguration() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    // Stored and returned without a check; always 2.
    virtual EKVStatus SetFrameBufferBaseAddress(uint32_t address);
    virtual EKVStatus GetFrameBufferBaseAddress(uint32_t& address) const;
    virtual EKVStatus SetFrameBufferSize(uint32_t size);
    virtual EKVStatus GetFrameBufferSize(uint32_t& size) const;
    virtual EKVStatus SetFrameBufferNumber(uint32_t number);
    virtual EKVStatus GetFrameBufferNumber(uint32_t& number) const;
    virtual EKVStatus SetLevelBOutputEnable(bool enable);
    virtual EKVStatus GetLevelBOutputEnable(bool& enable) const;

    // The index of the frame-number word within the record. Register-sequence tasks that switch frames
    // write that one word alone, at the record's first register plus this.
    unsigned GetFrameNumberRegOffset() const;

private:
    uint32_t mBaseAddress;
    uint32_t mSize;
    uint32_t mNumber;
    bool mLevelBOutputEnable;
};
