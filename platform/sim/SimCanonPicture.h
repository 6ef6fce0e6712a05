#pragma once

// The recorder's test picture, as its Canon camera's RAW output arrives: 2178 lines of 3860 10-bit Bayer
// samples (red and green on even lines, green and blue on odd lines), three samples to a little-endian
// 32-bit word (bits 2-11, 12-21 and 22-31; bits 0-1 zero), every line starting in a new word: 1287 words a
// line, whose last word's third field carries no sample and stays 0. That is the word-aligned layout of
// 11,212,344 bytes that the host packs to 11,209,440.
//
// The picture area (lines 10 to 2169, columns 12 to 3851) shows eight colour bars over its upper two
// thirds and a grey ramp below; around it the sensor's margin reads black. A light bar 48 columns wide
// moves 48 columns a frame across the picture area. As with the camera, a frame buffer is written whole
// once and then only the columns of the old and the new bar.

#include <cstdint>
#include <vector>

class SimCardMemory;

class SimCanonPicture
{
public:
    static constexpr unsigned cWidth = 3860;
    static constexpr unsigned cHeight = 2178;
    static constexpr unsigned cLineWords = (cWidth + 2) / 3;
    static constexpr uint32_t cLineBytes = cLineWords * 4;
    static constexpr uint32_t cFrameBytes = cLineBytes * cHeight;
    static constexpr uint32_t cPackedFrameBytes = cWidth * cHeight / 3 * 4;
    static constexpr unsigned cPictureTop = 10;
    static constexpr unsigned cPictureLeft = 12;
    static constexpr unsigned cPictureWidth = 3840;
    static constexpr unsigned cPictureHeight = 2160;
    static constexpr unsigned cBarWidth = 48;

    // The sample at that line and column of the frame of that number; 0 outside the frame.
    static uint16_t Sample(uint32_t frameNumber, unsigned line, unsigned column);
    // The first column of the frame's moving bar.
    static unsigned BarColumn(uint32_t frameNumber);

    SimCanonPicture();

    // Writes the frame into the buffer at that card address. previousFrame is the frame that the buffer
    // holds, 0 when it holds none yet. False when card memory refused a write.
    bool Render(SimCardMemory& memory, uint64_t address, uint32_t frameNumber, uint32_t previousFrame) const;

private:
    static constexpr unsigned kStillLineKinds = 5;

    static uint16_t StillSample(unsigned line, unsigned column);
    static unsigned StillLineKind(unsigned line);
    // Packs a line's samples into its words, little-endian.
    static void PackLine(const uint16_t* samples, uint8_t* bytes);

    std::vector<uint8_t> mStillLines[kStillLineKinds];
    std::vector<uint8_t> mBar;
};
