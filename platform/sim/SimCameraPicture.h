#pragma once

// The camera's test picture: 4096 x 2160 12-bit Bayer samples (green and blue on even rows, red and green
// on odd rows), packed eight samples to twelve bytes as one little-endian 96-bit number (sample i in bits
// 12i to 12i + 11), 6,144 bytes a row, rows one after another. The upper two thirds are eight colour bars,
// the lower third a grey ramp from left to right; a white bar 64 columns wide moves 16 columns a frame
// across the whole height.
//
// A frame buffer in card memory is written whole only the first time; after that only the columns of the
// bar it held and of the new bar are rewritten, so that a frame costs a few hundred kilobytes of writes
// rather than 13 MB.

#include <cstdint>
#include <vector>

class SimCardMemory;

class SimCameraPicture
{
public:
    static constexpr unsigned cWidth = 4096;
    static constexpr unsigned cHeight = 2160;
    static constexpr uint32_t cRowBytes = cWidth * 3 / 2;
    static constexpr uint32_t cFrameBytes = cRowBytes * cHeight;
    static constexpr unsigned cBarWidth = 64;
    static constexpr unsigned cBarStep = 16;

    // The sample at column x of row y in the frame of that number; 0 outside the picture.
    static uint16_t Sample(uint32_t frameNumber, unsigned x, unsigned y);
    // The first column of the frame's moving bar; the bar is cut off at the right edge.
    static unsigned BarColumn(uint32_t frameNumber);

    SimCameraPicture();

    // Writes the frame into the buffer at that card address. previousFrame is the frame that the buffer
    // holds, 0 when it holds none yet. False when card memory refused a write.
    bool Render(SimCardMemory& memory, uint64_t address, uint32_t frameNumber, uint32_t previousFrame) const;

private:
    static constexpr unsigned kSamplesPerGroup = 8;
    static constexpr unsigned kBytesPerGroup = 12;
    static constexpr unsigned kStillRowKinds = 3;

    static uint16_t StillSample(unsigned x, unsigned y);
    static unsigned StillRowKind(unsigned y);
    // Packs whole groups of samples.
    static void Pack(const uint16_t* samples, unsigned count, uint8_t* packed);

    std::vector<uint8_t> mStillRows[kStillRowKinds];
    std::vector<uint8_t> mBar;
};
