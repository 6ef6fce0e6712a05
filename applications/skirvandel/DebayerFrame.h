#pragma once

#include <cstdint>

// Colours of the first two samples of row 0 over those of row 1 of a Bayer mosaic.
enum RawPixelOrder : int32_t
{
    RawPixelOrder_GreenBlue_RedGreen = 0,
    RawPixelOrder_RedGreen_GreenBlue = 1,
    RawPixelOrder_BlueGreen_GreenRed = 2,
    RawPixelOrder_GreenRed_BlueGreen = 3,
};

// Full-resolution demosaic of a 12-bit Bayer mosaic (unsigned 16-bit samples, row after row) into pixels of
// three unsigned 16-bit components red, green, blue. Green is the rounded mean of the two middle values of
// a site's four horizontal and vertical neighbours; red and blue follow the colour differences against the
// finished green plane. Neighbours outside the picture count as 0.
class DebayerFrame
{
public:
    DebayerFrame() {}
    ~DebayerFrame() {}

    // Stores the sizes and the order (the third argument is not read) and sets the clip range to 0-4095.
    void Init(uint32_t rows, uint32_t samplesPerRow, uint32_t third, RawPixelOrder order);
    // Green, then red and blue. Returns 2, or 0 without writing anything when the picture has fewer than two
    // rows or samples or an odd sample count per row, which the mosaic cannot be.
    int32_t DebayerRawFrame(uint16_t* dst, const uint16_t* src);
    void WriteRGBGreenComps(uint16_t* dst, const uint16_t* src);
    // Reads the green plane that WriteRGBGreenComps left in dst.
    void WriteRGBRedAndBlueComps(uint16_t* dst, const uint16_t* src);

    // (second + third + 1) / 2 of the four values in ascending order.
    static uint16_t GetRoundedAverageOf2Median16bitVals(uint16_t a, uint16_t b, uint16_t c, uint16_t d);
    // g + ((s1 - g1) + (s2 - g2) + 1) / 2, the division a floor, clipped.
    int16_t ColorDiff2Pairs(int16_t s1, int16_t g1, int16_t s2, int16_t g2, int16_t g) const;
    // g + ((s1 - g1) + ... + (s4 - g4) + 2) / 4, the division a floor, clipped.
    int16_t ColorDiff4Pairs(int16_t s1, int16_t g1, int16_t s2, int16_t g2, int16_t s3, int16_t g3,
                            int16_t s4, int16_t g4, int16_t g) const;
    int16_t Clipped(int16_t value) const;

private:
    enum Colour
    {
        Red,
        Green,
        Blue,
    };

    bool SizesFit() const;
    Colour ColourAt(uint32_t row, uint32_t column) const;

    uint32_t mSamplesPerRow = 0;
    uint32_t mRows = 0;
    RawPixelOrder mOrder = RawPixelOrder_GreenBlue_RedGreen;
    int32_t mClipMin = 0;
    int32_t mClipMax = 4095;
};
