#pragma once

#include "ekvstuff/common/EKVPixelFormat.h"
#include "ekvstuff/common/EKVTestPatternSelect.h"

#include <cstdint>
#include <vector>

// Draws a whole frame of a test pattern into a byte buffer, in any frame-buffer pixel format with a row
// size, the Bayer formats included. Every pattern is drawn line by line in the unpacked 10-bit YCbCr
// working form, converted with EKV_ConvertUnpacked10BitYCbCrToPixelFormat and stored with
// WriteLineToBuffer, which packs the Bayer formats in the generator's Bayer phase (the border alone is
// stored as its converted lines, in a Bayer format as 16-bit RGB of six bytes a pixel).
//
// The segment patterns (0 to 7) exist for 720 x 486, 720 x 576, 1280 x 720, 1920 and 2048 x 1080,
// 2048 x 1556, and 3840 and 4096 x 2160 (the 1080 lines doubled in both directions); the computed
// patterns (8 to 15) for any size.
//
// The generator keeps its settings and line buffers between the calls of one drawing: one object draws
// one frame at a time.
class EKVTestPatternGen
{
public:
    EKVTestPatternGen();
    virtual ~EKVTestPatternGen() = default;

    // True when drawn. False for an empty frame (a zero size or a format without a row size, the buffer
    // then untouched), a selection of 16 or more, or a segment pattern at a size it does not exist for;
    // the buffer has been sized to the frame by then. The buffer is resized to the frame when its size
    // differs; bytes the pattern does not cover keep their value.
    virtual bool DrawTestPattern(EKVTestPatternSelect select, uint32_t width, uint32_t height,
                                 EKV_PixelFormat format, std::vector<uint8_t>& buffer);
    // The same in the given Bayer phase, which stays for later calls.
    virtual bool DrawTestPattern(EKVTestPatternSelect select, uint32_t width, uint32_t height,
                                 EKV_PixelFormat format, EKV_BayerColorPhase phase,
                                 std::vector<uint8_t>& buffer);

    // Each draws the whole frame of the current drawing.
    virtual bool DrawSegmentedTestPattern();
    virtual bool DrawYCbCrFrame(uint16_t y, uint16_t cb, uint16_t cr);
    virtual bool DrawBorderFrame();
    virtual bool DrawLinearRampFrame();
    virtual bool DrawSlantRampFrame();
    virtual bool DrawZonePlateFrame();
    virtual bool DrawQuandrantBorderFrame();
    virtual bool DrawColorQuandrantFrame();

private:
    // Sets the samples of pixel x; the chroma of a pixel pair is its first pixel's.
    void SetPixel(uint32_t x, uint16_t y, uint16_t cb, uint16_t cr);
    void FillLine(uint16_t y, uint16_t cb, uint16_t cr);
    // Converts the working line and stores it as frame line `line`.
    void WriteLine(uint32_t line);

    EKVTestPatternSelect mSelect;
    uint32_t mWidth;
    uint32_t mHeight;
    EKV_PixelFormat mFormat;
    uint32_t mBytesPerLine;
    uint32_t mLineDataBytes;
    uint64_t mFrameSize;
    uint8_t* mpFrame;
    std::vector<uint16_t> mUnpackedLine;
    std::vector<uint32_t> mConvertedLine;
    double mZonePlateAmplitude;
    EKV_BayerColorPhase mBayerPhase;
};

// A sample of a sine of the angle (radians) about the video mid-level: chroma 512 +- 448 x amplitude,
// luma 502 +- 438 x amplitude.
uint16_t MakeSineWaveVideo(double angle, bool chroma, double amplitude);
