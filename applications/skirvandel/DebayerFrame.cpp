/*
 * Builds interleaved RGB from a Bayer mosaic in two passes over the whole picture. The first pass
 * completes the green component; the second reads that green back from the destination, including
 * pixels to the right and in the row below, so the passes can neither be swapped nor merged into
 * one loop. Both go back to the source samples, so the two buffers must not overlap. The source
 * must hold rows times samples per row, the destination three times as many.
 */
#include "applications/skirvandel/DebayerFrame.h"

#include <algorithm>

namespace
{

// Sample colours of rows 0 and 1, columns 0 and 1, per order; the pattern repeats every two rows and columns.
constexpr int kRed = 0;
constexpr int kGreen = 1;
constexpr int kBlue = 2;
// Indexed by the RawPixelOrder value, so the entries must stay in the enum's order. ColourAt casts
// the numbers to Colour, so they must also match that enum.
constexpr int kOrderColours[4][2][2] = {
    {{kGreen, kBlue}, {kRed, kGreen}},
    {{kRed, kGreen}, {kGreen, kBlue}},
    {{kBlue, kGreen}, {kGreen, kRed}},
    {{kGreen, kRed}, {kBlue, kGreen}},
};

constexpr int kComponents = 3;

} // namespace

void DebayerFrame::Init(uint32_t rows, uint32_t samplesPerRow, uint32_t, RawPixelOrder order)
{
    mRows = rows;
    mSamplesPerRow = samplesPerRow;
    mOrder = order;
    mClipMin = 0;
    mClipMax = 4095;
}

bool DebayerFrame::SizesFit() const
{
    // The order is checked too because ColourAt uses it as a table index. Before Init the sizes
    // are 0, so the passes write nothing.
    return mRows >= 2 && mSamplesPerRow >= 2 && mSamplesPerRow % 2 == 0 && mOrder >= 0 && mOrder <= 3;
}

DebayerFrame::Colour DebayerFrame::ColourAt(uint32_t row, uint32_t column) const
{
    // Only parity matters, so a column one past the row's end is a valid argument.
    return static_cast<Colour>(kOrderColours[mOrder][row & 1][column & 1]);
}

int32_t DebayerFrame::DebayerRawFrame(uint16_t* dst, const uint16_t* src)
{
    // The passes repeat this check because they can also be called on their own.
    if (!SizesFit())
    {
        return 0;
    }
    WriteRGBGreenComps(dst, src);
    WriteRGBRedAndBlueComps(dst, src);
    return 2;
}

void DebayerFrame::WriteRGBGreenComps(uint16_t* dst, const uint16_t* src)
{
    if (!SizesFit())
    {
        return;
    }
    const size_t width = mSamplesPerRow;
    // Offsets are signed 64-bit so that row 0 with dy -1 gives -1 and fails the range test instead
    // of wrapping.
    const auto sample = [&](uint32_t row, int64_t dy, uint32_t column, int64_t dx) -> uint16_t
    {
        const int64_t y = static_cast<int64_t>(row) + dy;
        const int64_t x = static_cast<int64_t>(column) + dx;
        if (y < 0 || x < 0 || y >= static_cast<int64_t>(mRows) || x >= static_cast<int64_t>(width))
        {
            return 0;
        }
        return src[static_cast<size_t>(y) * width + static_cast<size_t>(x)];
    };
    for (uint32_t row = 0; row < mRows; ++row)
    {
        for (uint32_t column = 0; column < mSamplesPerRow; ++column)
        {
            const size_t at = static_cast<size_t>(row) * width + column;
            // At a red or blue site all four direct neighbours are green. Along an edge, the
            // single 0 from outside sorts lowest and drops out: 0, 100, 104, 110 give 102.
            dst[kComponents * at + 1] = ColourAt(row, column) == Green
                                            ? src[at]
                                            : GetRoundedAverageOf2Median16bitVals(
                                                  sample(row, 0, column, -1), sample(row, 0, column, 1),
                                                  sample(row, -1, column, 0), sample(row, 1, column, 0));
        }
    }
}

void DebayerFrame::WriteRGBRedAndBlueComps(uint16_t* dst, const uint16_t* src)
{
    if (!SizesFit())
    {
        return;
    }
    const size_t width = mSamplesPerRow;
    // A neighbour's sample and green as a colour-difference pair; outside the picture both are 0.
    struct Pair
    {
        int16_t s;
        int16_t g;
    };
    const auto pair = [&](uint32_t row, int64_t dy, uint32_t column, int64_t dx) -> Pair
    {
        const int64_t y = static_cast<int64_t>(row) + dy;
        const int64_t x = static_cast<int64_t>(column) + dx;
        if (y < 0 || x < 0 || y >= static_cast<int64_t>(mRows) || x >= static_cast<int64_t>(width))
        {
            return {0, 0};
        }
        const size_t at = static_cast<size_t>(y) * width + static_cast<size_t>(x);
        // The casts keep the value only up to 32767, which 12-bit samples respect.
        return {static_cast<int16_t>(src[at]), static_cast<int16_t>(dst[kComponents * at + 1])};
    };
    for (uint32_t row = 0; row < mRows; ++row)
    {
        for (uint32_t column = 0; column < mSamplesPerRow; ++column)
        {
            const size_t at = static_cast<size_t>(row) * width + column;
            uint16_t* pixel = dst + kComponents * at;
            const int16_t g = static_cast<int16_t>(pixel[1]);
            const Colour colour = ColourAt(row, column);
            if (colour == Green)
            {
                const Pair left = pair(row, 0, column, -1);
                const Pair right = pair(row, 0, column, 1);
                const Pair up = pair(row, -1, column, 0);
                const Pair down = pair(row, 1, column, 0);
                // With g 1000 and pairs 1200/1100 and 1300/1150, the differences 100 and 150 give
                // 1000 + (251 >> 1) = 1125.
                const uint16_t across =
                    static_cast<uint16_t>(ColorDiff2Pairs(left.s, left.g, right.s, right.g, g));
                const uint16_t along = static_cast<uint16_t>(ColorDiff2Pairs(up.s, up.g, down.s, down.g, g));
                // The row's other sites are the colour of the horizontal neighbours.
                const bool rowIsRed = ColourAt(row, column + 1) == Red;
                pixel[0] = rowIsRed ? across : along;
                pixel[2] = rowIsRed ? along : across;
                continue;
            }
            // The diagonal neighbours of a red site are all blue, and those of a blue site all
            // red, so one result fills the missing component.
            const Pair a = pair(row, -1, column, -1);
            const Pair b = pair(row, -1, column, 1);
            const Pair c = pair(row, 1, column, -1);
            const Pair d = pair(row, 1, column, 1);
            const uint16_t other =
                static_cast<uint16_t>(ColorDiff4Pairs(a.s, a.g, b.s, b.g, c.s, c.g, d.s, d.g, g));
            pixel[0] = colour == Red ? src[at] : other;
            pixel[2] = colour == Blue ? src[at] : other;
        }
    }
}

uint16_t DebayerFrame::GetRoundedAverageOf2Median16bitVals(uint16_t a, uint16_t b, uint16_t c, uint16_t d)
{
    uint16_t values[4] = {a, b, c, d};
    std::sort(values, values + 4);
    return static_cast<uint16_t>((values[1] + values[2] + 1) / 2);
}

int16_t DebayerFrame::ColorDiff2Pairs(int16_t s1, int16_t g1, int16_t s2, int16_t g2, int16_t g) const
{
    // The shift rounds down for negative sums as well: differences -3 and -1 give -3 >> 1 = -2,
    // where / 2 would give -1.
    const int32_t sum = (s1 - g1) + (s2 - g2) + 1;
    return Clipped(static_cast<int16_t>(g + (sum >> 1)));
}

int16_t DebayerFrame::ColorDiff4Pairs(int16_t s1, int16_t g1, int16_t s2, int16_t g2, int16_t s3, int16_t g3,
                                      int16_t s4, int16_t g4, int16_t g) const
{
    const int32_t sum = (s1 - g1) + (s2 - g2) + (s3 - g3) + (s4 - g4) + 2;
    // With 12-bit input the value lies between -4095 and 8190, so it fits int16_t before clipping.
    return Clipped(static_cast<int16_t>(g + (sum >> 2)));
}

int16_t DebayerFrame::Clipped(int16_t value) const
{
    // The lower bound of 0 keeps a negative result from becoming a huge value when the callers
    // cast to uint16_t.
    return static_cast<int16_t>(std::clamp<int32_t>(value, mClipMin, mClipMax));
}
