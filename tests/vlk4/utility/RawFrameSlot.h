#pragma once

#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/utility/EKVRAWDataBuffer.h"

#include <cstdint>
#include <cstring>
#include <vector>

// Frame slots as the recording engine fills them for the camera: 12-bit samples packed eight to twelve
// bytes (sample i at bits 12i to 12i + 11 of a little-endian 96-bit number), the 8-byte time code block in
// the ancillary buffer, and 32-bit audio samples interleaved over 16 channels.
namespace RawFrameSlot
{
constexpr uint32_t kWidth = 4096;
constexpr uint32_t kHeight = 2160;
constexpr uint32_t kRowBytes = kWidth * 12 / 8;
constexpr uint64_t kFrameBytes = uint64_t{kRowBytes} * kHeight;
constexpr uint32_t kChannels = 16;

// A sample that differs between neighbours, rows and frames, and uses all twelve bits.
inline uint16_t SampleAt(uint32_t frame, uint32_t row, uint32_t column)
{
    return static_cast<uint16_t>((row * 1237u + column * 59u + frame * 7919u + 17u) & 0xFFF);
}

inline void PackRow(uint8_t* out, const uint16_t* samples, uint32_t width)
{
    for (uint32_t group = 0; group < width / 8; ++group)
    {
        const uint16_t* s = samples + 8 * group;
        uint8_t* b = out + 12 * group;
        const uint32_t w0 = s[0] | (uint32_t{s[1]} << 12) | (uint32_t{s[2]} << 24);
        const uint32_t w1 =
            (s[2] >> 8) | (uint32_t{s[3]} << 4) | (uint32_t{s[4]} << 16) | (uint32_t{s[5]} << 28);
        const uint32_t w2 = (s[5] >> 4) | (uint32_t{s[6]} << 8) | (uint32_t{s[7]} << 20);
        std::memcpy(b, &w0, 4);
        std::memcpy(b + 4, &w1, 4);
        std::memcpy(b + 8, &w2, 4);
    }
}

// Fills the slot's video with a packed frame of kWidth x kHeight and the camera geometry.
inline void FillVideo(EKVRAWDataBuffer& slot, uint32_t frame)
{
    if (slot.videoBuffer.GetBufferSize() < kFrameBytes)
    {
        slot.videoBuffer.AllocateBuffer(kFrameBytes);
    }
    uint8_t* bytes = static_cast<uint8_t*>(slot.videoBuffer.GetBuffer());
    std::vector<uint16_t> row(kWidth);
    for (uint32_t y = 0; y < kHeight; ++y)
    {
        for (uint32_t x = 0; x < kWidth; ++x)
        {
            row[x] = SampleAt(frame, y, x);
        }
        PackRow(bytes + uint64_t{y} * kRowBytes, row.data(), kWidth);
    }
    slot.videoBuffer.SetDataSize(kFrameBytes);
    slot.pixelFormat = VLK4_PixelFormat_Bayer12_PACK_HS;
    slot.width = kWidth;
    slot.height = kHeight;
    slot.rowBytes = kRowBytes;
}

// The camera's time code block: hours, minutes, seconds, frames in one u32, then the drop flag.
inline void FillTimeCode(EKVRAWDataBuffer& slot, uint32_t hours, uint32_t minutes, uint32_t seconds,
                         uint32_t frames, bool dropFrame)
{
    if (slot.ancBuffer.GetBufferSize() < 8)
    {
        slot.ancBuffer.AllocateBuffer(65536);
    }
    const uint32_t block[2] = {(hours << 24) | (minutes << 16) | (seconds << 8) | frames,
                               dropFrame ? 1u : 0u};
    std::memcpy(slot.ancBuffer.GetBuffer(), block, sizeof(block));
    slot.ancBuffer.SetDataSize(sizeof(block));
}

// Sample frames of 16-channel audio: channel c of frame f holds the 32-bit value ((f * 16 + c) << 16) |
// 0xBEEF, so that the upper 16 bits tell frame and channel.
inline void FillAudio(EKVRAWDataBuffer& slot, uint32_t sampleFrames, uint32_t firstFrame)
{
    if (slot.audioBuffer.GetBufferSize() < 1000000)
    {
        slot.audioBuffer.AllocateBuffer(1000000);
    }
    uint32_t* samples = static_cast<uint32_t*>(slot.audioBuffer.GetBuffer());
    for (uint32_t f = 0; f < sampleFrames; ++f)
    {
        for (uint32_t c = 0; c < kChannels; ++c)
        {
            samples[f * kChannels + c] = ((((firstFrame + f) * kChannels + c) & 0xFFFF) << 16) | 0xBEEF;
        }
    }
    slot.audioBuffer.SetDataSize(uint64_t{sampleFrames} * kChannels * 4);
}
} // namespace RawFrameSlot
