/*
 * Draws video test patterns into a caller's byte vector, one line at a time. DrawTestPattern
 * records the request in members, sizes the frame and two scratch lines, then hands over to one
 * drawing method. That method fills mUnpackedLine with 10-bit 4:2:2 samples, converts it into
 * mConvertedLine in the target format and stores it as one or more frame rows. Simple patterns are
 * computed, while the others repeat ready-made reference lines over the runs of lines in a table.
 * The scratch lines and mpFrame are usable only during that call, so the drawing methods depend on
 * its setup.
 */
#include "ekvstuff/common/EKVTestPatternGen.h"

#include "ekvstuff/common/EKVTestPatternLines.h"
#include "ekvstuff/common/EKVVideoLineUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{

constexpr double kPi = 3.14159265358979323846;

// Ten-bit video levels: luma runs from 64 to 940, and chroma at 512 carries no colour.
constexpr uint16_t kBlackY = 64;
constexpr uint16_t kWhiteY = 940;
constexpr uint16_t kNeutralC = 512;

// The rasters of the segment table.
enum Raster : uint32_t
{
    // These values index the rasters array of PatternSegments, so their order must match the order
    // of the lists in the table.
    kRaster1080 = 0,
    kRaster720 = 1,
    kRaster486 = 2,
    kRaster576 = 3,
    kRaster1080Copy = 4,
    kRaster1556 = 5,
    kRasterCount = 6,
};

// The longest list has five runs. Slots not listed are zero-initialised, and the drawing loop
// passes over a slot for which no reference line is returned.
constexpr uint32_t kSegmentsPerRaster = 8;

// Needed by DrawBorderFrame alone, which copies its rows itself instead of going through
// WriteLineToBuffer.
bool IsBayer(EKV_PixelFormat format)
{
    return format == EKV_PixelFormat_Bayer10_DPX_LJ || format == EKV_PixelFormat_Bayer12_DPX_LJ ||
           format == EKV_PixelFormat_Bayer10_Packed || format == EKV_PixelFormat_Bayer12_Packed;
}

struct Segment
{
    // Both ends are inclusive and count lines of the undoubled raster, so {182, 901} covers 720
    // lines.
    uint32_t firstLine;
    uint32_t lastLine;
    EKVTestPatternLine line;
};

struct PatternSegments
{
    const char* name;
    Segment rasters[kRasterCount][kSegmentsPerRaster];
};

constexpr EKVTestPatternLine L1080(EKVTestPatternLineKind kind)
{
    return {EKVTestPatternLineSet_1080, kind};
}
constexpr EKVTestPatternLine L720(EKVTestPatternLineKind kind)
{
    return {EKVTestPatternLineSet_720, kind};
}
constexpr EKVTestPatternLine L486(EKVTestPatternLineKind kind)
{
    return {EKVTestPatternLineSet_486, kind};
}
constexpr EKVTestPatternLine L576(EKVTestPatternLineKind kind)
{
    return {EKVTestPatternLineSet_576, kind};
}

constexpr EKVTestPatternLineKind kBars100 = EKVTestPatternLine_ColorBars100;
constexpr EKVTestPatternLineKind kBars75 = EKVTestPatternLine_ColorBars75;
constexpr EKVTestPatternLineKind kRamp = EKVTestPatternLine_Ramp;
constexpr EKVTestPatternLineKind kBurst = EKVTestPatternLine_Multiburst;
constexpr EKVTestPatternLineKind kSweep0 = EKVTestPatternLine_LineSweep0;
constexpr EKVTestPatternLineKind kSweep1 = EKVTestPatternLine_LineSweep1;
constexpr EKVTestPatternLineKind kSweep2 = EKVTestPatternLine_LineSweep2;
constexpr EKVTestPatternLineKind kCheck0 = EKVTestPatternLine_Pathological0;
constexpr EKVTestPatternLineKind kCheck1 = EKVTestPatternLine_Pathological1;
constexpr EKVTestPatternLineKind kCheck2 = EKVTestPatternLine_Pathological2;
constexpr EKVTestPatternLineKind kCheck3 = EKVTestPatternLine_Pathological3;
constexpr EKVTestPatternLineKind kCheck4 = EKVTestPatternLine_Pathological4;
constexpr EKVTestPatternLineKind kFlat = EKVTestPatternLine_FlatField;
constexpr EKVTestPatternLineKind kPluge = EKVTestPatternLine_FlatFieldPluge;

// Per pattern and raster (1080, 720, 486, 576, a copy of 1080 that no size selects, 1556), the runs of
// frame lines drawn from one reference line each. The 1556-line raster uses the 1080 lines.
// clang-format off
constexpr PatternSegments VLK2TestPatternSegments[8] = {
    {"100% ColorBars",
     {{{0, 1079, L1080(kBars100)}}, {{0, 719, L720(kBars100)}}, {{0, 485, L486(kBars100)}},
      {{0, 575, L576(kBars100)}}, {{0, 1079, L1080(kBars100)}}, {{0, 1555, L1080(kBars100)}}}},
    {"75% ColorBars",
     {{{0, 1079, L1080(kBars75)}}, {{0, 719, L720(kBars75)}}, {{0, 485, L486(kBars75)}},
      {{0, 575, L576(kBars75)}}, {{0, 1079, L1080(kBars75)}}, {{0, 1555, L1080(kBars75)}}}},
    {"Ramp",
     {{{0, 1079, L1080(kRamp)}}, {{0, 719, L720(kRamp)}}, {{0, 485, L486(kRamp)}},
      {{0, 575, L576(kRamp)}}, {{0, 1079, L1080(kRamp)}}, {{0, 1555, L1080(kRamp)}}}},
    {"Multiburst",
     {{{0, 1079, L1080(kBurst)}}, {{0, 719, L720(kBurst)}}, {{0, 485, L486(kBurst)}},
      {{0, 575, L576(kBurst)}}, {{0, 1079, L1080(kBurst)}}, {{0, 1555, L1080(kBurst)}}}},
    {"Linesweep",
     {{{0, 181, L1080(kSweep0)}, {182, 901, L1080(kSweep1)}, {902, 1079, L1080(kSweep2)}},
      {{0, 120, L720(kSweep0)}, {121, 600, L720(kSweep1)}, {601, 719, L720(kSweep2)}},
      {{0, 340, L486(kSweep0)}, {341, 485, L486(kSweep1)}},
      {{0, 403, L576(kSweep0)}, {404, 575, L576(kSweep1)}},
      {{0, 181, L1080(kSweep0)}, {182, 901, L1080(kSweep1)}, {902, 1079, L1080(kSweep2)}},
      {{0, 261, L1080(kSweep0)}, {262, 1298, L1080(kSweep1)}, {1299, 1555, L1080(kSweep2)}}}},
    {"Check Field",
     {{{0, 0, L1080(kCheck0)}, {1, 1, L1080(kCheck1)}, {2, 2, L1080(kCheck2)}, {3, 542, L1080(kCheck3)},
       {543, 1079, L1080(kCheck4)}},
      {{0, 1, L720(kCheck0)}, {2, 360, L720(kCheck1)}, {361, 719, L720(kCheck2)}},
      {{0, 242, L486(kCheck0)}, {243, 485, L486(kCheck1)}},
      {{0, 287, L576(kCheck0)}, {288, 575, L576(kCheck1)}},
      {{0, 0, L1080(kCheck0)}, {1, 1, L1080(kCheck1)}, {2, 2, L1080(kCheck2)}, {3, 542, L1080(kCheck3)},
       {543, 1079, L1080(kCheck4)}},
      {{0, 0, L1080(kCheck0)}, {1, 1, L1080(kCheck1)}, {2, 2, L1080(kCheck2)}, {3, 781, L1080(kCheck3)},
       {782, 1555, L1080(kCheck4)}}}},
    {"Flat Field",
     {{{0, 1079, L1080(kFlat)}}, {{0, 719, L720(kFlat)}}, {{0, 485, L486(kFlat)}},
      {{0, 575, L576(kFlat)}}, {{0, 1079, L1080(kFlat)}}, {{0, 1555, L1080(kFlat)}}}},
    {"Multi Pattern",
     {{{0, 215, L1080(kBars100)}, {216, 431, L1080(kBars75)}, {432, 647, L1080(kRamp)},
       {648, 863, L1080(kBurst)}, {864, 1079, L1080(kPluge)}},
      {{0, 143, L720(kBars100)}, {144, 287, L720(kBars75)}, {288, 431, L720(kRamp)},
       {432, 575, L720(kBurst)}, {576, 719, L720(kPluge)}},
      {{0, 97, L486(kBars100)}, {98, 195, L486(kBars75)}, {196, 293, L486(kRamp)},
       {294, 389, L486(kBurst)}, {390, 485, L486(kPluge)}},
      {{0, 115, L576(kBars100)}, {116, 231, L576(kBars75)}, {232, 347, L576(kRamp)},
       {348, 463, L576(kBurst)}, {464, 575, L576(kPluge)}},
      {{0, 215, L1080(kBars100)}, {216, 431, L1080(kBars75)}, {432, 647, L1080(kRamp)},
       {648, 863, L1080(kBurst)}, {864, 1079, L1080(kPluge)}},
      {{0, 310, L1080(kBars100)}, {311, 621, L1080(kBars75)}, {622, 932, L1080(kRamp)},
       {933, 1243, L1080(kBurst)}, {1244, 1555, L1080(kPluge)}}}},
};
// clang-format on

// The raster of a size, and whether its lines and pixels are doubled; false for a size without one.
bool FindRaster(uint32_t width, uint32_t height, Raster& raster, bool& doubled)
{
    struct Size
    {
        uint32_t width;
        uint32_t height;
        Raster raster;
        bool doubled;
    };
    constexpr Size kSizes[] = {
        {720, 486, kRaster486, false},    {720, 576, kRaster576, false},    {1280, 720, kRaster720, false},
        {1920, 1080, kRaster1080, false}, {2048, 1080, kRaster1080, false}, {2048, 1556, kRaster1556, false},
        {3840, 2160, kRaster1080, true},  {4096, 2160, kRaster1080, true},
    };
    for (const Size& size : kSizes)
    {
        // Both dimensions must match exactly; a near size such as 1920 by 1088 has no raster and
        // leaves the outputs alone. A 2048 by 1080 frame shares the 1080 raster with 1920 by 1080.
        if (size.width == width && size.height == height)
        {
            raster = size.raster;
            doubled = size.doubled;
            return true;
        }
    }
    return false;
}

// Patterns whose reference lines carry only luma worth showing.
bool IsLumaOnly(EKVTestPatternSelect select)
{
    return select == EKVTestPatternSelect_Multiburst || select == EKVTestPatternSelect_LineSweep;
}

} // namespace

// Maps a sine onto the video range: luma is 502 plus or minus 438 (64 to 940), chroma 512 plus or
// minus 448 (64 to 960). Adding 0.5 before the cast rounds to nearest, as the values are positive
// for amplitudes up to 1. At amplitude 0.9 luma runs from 108 to 896 and chroma from 109 to 915.
uint16_t MakeSineWaveVideo(double angle, bool chroma, double amplitude)
{
    const double s = std::sin(angle);
    return static_cast<uint16_t>(chroma ? s * 448.0 * amplitude + 512.0 + 0.5
                                        : s * 438.0 * amplitude + 502.0 + 0.5);
}

EKVTestPatternGen::EKVTestPatternGen()
    : mSelect(EKVTestPatternSelect_ColorBars100), mWidth(0), mHeight(0), mFormat(EKV_PixelFormat_Unknown),
      mBytesPerLine(0), mLineDataBytes(0), mFrameSize(0), mpFrame(nullptr), mZonePlateAmplitude(0.9),
      mBayerPhase(EKV_BayerColorPhase_RGGB)
{
}

bool EKVTestPatternGen::DrawTestPattern(EKVTestPatternSelect select, uint32_t width, uint32_t height,
                                        EKV_PixelFormat format, EKV_BayerColorPhase phase,
                                        std::vector<uint8_t>& buffer)
{
    // The phase stays in the object, so later calls of the overload without a phase go on using
    // it; until one is given it is RGGB.
    mBayerPhase = phase;
    return DrawTestPattern(select, width, height, format, buffer);
}

bool EKVTestPatternGen::DrawTestPattern(EKVTestPatternSelect select, uint32_t width, uint32_t height,
                                        EKV_PixelFormat format, std::vector<uint8_t>& buffer)
{
    mSelect = select;
    mWidth = width;
    mHeight = height;
    mFormat = format;
    mBytesPerLine = EKV_CalcRowBytesForFormat(format, width);
    mLineDataBytes = EKV_CalcRowBytesForFormat(EKV_PixelFormat_YCbCr10, width);
    // Widened before multiplying, so that a large frame cannot overflow 32 bits.
    mFrameSize = static_cast<uint64_t>(height) * mBytesPerLine;
    // A zero height or a zero row size ends here, before the caller's buffer is touched. After
    // this point the buffer may be resized even if the pattern then turns out not to be available
    // for this size.
    if (mFrameSize == 0)
    {
        return false;
    }
    // A buffer of the right size keeps its old contents, which remain visible wherever a pattern
    // does not write.
    if (buffer.size() != mFrameSize)
    {
        buffer.resize(mFrameSize);
    }
    mpFrame = buffer.data();

    // Two spare pixels, so that the pair of an odd last pixel is whole; the converter may use 8 bytes a
    // pixel, and a format's row (10-bit YCbCr rounds up to 48 pixels) may be larger still.
    mUnpackedLine.assign(2 * (static_cast<size_t>(width) + 2), 0);
    // Masking rounds the count down to whole pairs: width 1921 gives 1922 pixels, within the 1923
    // reserved. This black is what shows to the right of a reference line narrower than the frame.
    EKV_MakeUnPacked10BitYCbCrBuffer(mUnpackedLine.data(), kBlackY, kNeutralC, kNeutralC, (width + 2) & ~1u);
    const size_t convertedBytes = std::max<size_t>(8 * static_cast<size_t>(width), mBytesPerLine);
    // Counts elements of four bytes, rounded up, so that 10 bytes would take 3 of them.
    mConvertedLine.assign((convertedBytes + 3) / 4, 0);

    bool drawn = false;
    switch (select)
    {
    case EKVTestPatternSelect_Black:
        drawn = DrawYCbCrFrame(kBlackY, kNeutralC, kNeutralC);
        break;
    case EKVTestPatternSelect_White:
        drawn = DrawYCbCrFrame(kWhiteY, kNeutralC, kNeutralC);
        break;
    case EKVTestPatternSelect_Border:
        drawn = DrawBorderFrame();
        break;
    case EKVTestPatternSelect_LinearRamp:
        drawn = DrawLinearRampFrame();
        break;
    case EKVTestPatternSelect_SlantRamp:
        drawn = DrawSlantRampFrame();
        break;
    case EKVTestPatternSelect_ZonePlate:
        drawn = DrawZonePlateFrame();
        break;
    case EKVTestPatternSelect_ColorQuadrant:
        drawn = DrawColorQuandrantFrame();
        break;
    case EKVTestPatternSelect_QuadrantBorder:
        drawn = DrawQuandrantBorderFrame();
        break;
    default:
        // Selectors below Black are the ones drawn from the segment table; an unknown higher value
        // gives false without reaching it.
        drawn = select < EKVTestPatternSelect_Black && DrawSegmentedTestPattern();
        break;
    }

    mUnpackedLine.clear();
    mUnpackedLine.shrink_to_fit();
    mConvertedLine.clear();
    mConvertedLine.shrink_to_fit();
    // The caller may resize or destroy the vector after the return, so no pointer into it is kept.
    mpFrame = nullptr;
    return drawn;
}

void EKVTestPatternGen::SetPixel(uint32_t x, uint16_t y, uint16_t cb, uint16_t cr)
{
    // Each pixel has two samples, chroma then luma, and a pair shares one Cb and one Cr. Pixel 4
    // sets Cb at 8, luma at 9 and Cr at 10, while pixel 5 sets only its luma at 11. An even last
    // pixel therefore writes one sample past the line's own width, into the spare pixels.
    mUnpackedLine[2 * static_cast<size_t>(x) + 1] = y;
    if (x % 2 == 0)
    {
        mUnpackedLine[2 * static_cast<size_t>(x)] = cb;
        mUnpackedLine[2 * static_cast<size_t>(x) + 2] = cr;
    }
}

void EKVTestPatternGen::FillLine(uint16_t y, uint16_t cb, uint16_t cr)
{
    // Covers the full width and replaces whatever the previous line left, so it must come before
    // any SetPixel meant to show.
    EKV_MakeUnPacked10BitYCbCrBuffer(mUnpackedLine.data(), y, cb, cr, mWidth);
}

void EKVTestPatternGen::WriteLine(uint32_t line)
{
    // Converts on each call, which suits patterns that change from line to line. Patterns with
    // repeated lines convert once and call WriteLineToBuffer themselves.
    EKV_ConvertUnpacked10BitYCbCrToPixelFormat(mUnpackedLine.data(), mConvertedLine.data(), mWidth, mFormat);
    WriteLineToBuffer(mFormat, mBayerPhase, line, mWidth, mBytesPerLine, mpFrame, mConvertedLine.data());
}

bool EKVTestPatternGen::DrawSegmentedTestPattern()
{
    Raster raster = kRaster1080;
    bool doubled = false;
    // The selector is checked again because it indexes the table directly below.
    if (mSelect >= EKVTestPatternSelect_Black || !FindRaster(mWidth, mHeight, raster, doubled))
    {
        return false;
    }
    // The table's order is therefore part of the contract: row n has to be the pattern whose
    // selector value is n.
    for (const Segment& segment : VLK2TestPatternSegments[mSelect].rasters[raster])
    {
        const uint32_t* words = EKVTestPatternLines::Get(segment.line);
        if (!words)
        {
            continue;
        }
        // Pixels past the reference line (from 1920 of a 2048 line, from 3840 of a doubled 4096 line) keep
        // the black they were filled with.
        const uint32_t pixels = EKVTestPatternLines::UsedPixels(segment.line.set);
        // Overwrites only the first pixels of the line, so each run replaces the run before it and
        // leaves the black on the right alone.
        EKV_UnPack10BitYCbCrBuffer(words, mUnpackedLine.data(), pixels);
        uint32_t first = segment.firstLine;
        uint32_t count = segment.lastLine - segment.firstLine + 1;
        if (doubled)
        {
            // From the end, so that no pair is overwritten before it is copied.
            for (uint32_t pair = pixels / 2; pair-- > 0;)
            {
                uint16_t samples[4];
                // Goes through a copy because pair 0 is written back onto its own place, and
                // memcpy does not allow source and target to overlap.
                std::memcpy(samples, &mUnpackedLine[4 * static_cast<size_t>(pair)], sizeof(samples));
                std::memcpy(&mUnpackedLine[8 * static_cast<size_t>(pair)], samples, sizeof(samples));
                std::memcpy(&mUnpackedLine[8 * static_cast<size_t>(pair) + 4], samples, sizeof(samples));
            }
            first *= 2;
            count *= 2;
        }
        if (IsLumaOnly(mSelect))
        {
            // Comes after the doubling, so that the widened pixels are covered too, and before the
            // conversion, so that it acts on the 4:2:2 samples whatever the target format.
            EKV_MaskUnPacked10BitYCbCrBuffer(mUnpackedLine.data(), 1, mWidth);
        }
        // One conversion serves the whole run, as its lines differ only in where they are stored.
        EKV_ConvertUnpacked10BitYCbCrToPixelFormat(mUnpackedLine.data(), mConvertedLine.data(), mWidth,
                                                   mFormat);
        // The height test keeps a run from writing beyond the frame, whatever the table holds.
        for (uint32_t line = first; line < first + count && line < mHeight; ++line)
        {
            WriteLineToBuffer(mFormat, mBayerPhase, line, mWidth, mBytesPerLine, mpFrame,
                              mConvertedLine.data());
        }
    }
    return true;
}

bool EKVTestPatternGen::DrawYCbCrFrame(uint16_t y, uint16_t cb, uint16_t cr)
{
    // The frame is a single colour, so the line is filled and converted once and then stored for
    // each row.
    FillLine(y, cb, cr);
    EKV_ConvertUnpacked10BitYCbCrToPixelFormat(mUnpackedLine.data(), mConvertedLine.data(), mWidth, mFormat);
    for (uint32_t line = 0; line < mHeight; ++line)
    {
        WriteLineToBuffer(mFormat, mBayerPhase, line, mWidth, mBytesPerLine, mpFrame, mConvertedLine.data());
    }
    return true;
}

bool EKVTestPatternGen::DrawBorderFrame()
{
    for (uint32_t line = 0; line < mHeight; ++line)
    {
        if (line == 0 || line == mHeight - 1)
        {
            FillLine(kWhiteY, kNeutralC, kNeutralC);
        }
        else
        {
            FillLine(kBlackY, kNeutralC, kNeutralC);
            // An even pixel also sets the chroma it shares with its neighbour; as border and
            // background are both neutral, the neighbour does not change.
            SetPixel(0, kWhiteY, kNeutralC, kNeutralC);
            SetPixel(mWidth - 1, kWhiteY, kNeutralC, kNeutralC);
        }
        // Stored as converted, whole rows. For a Bayer format the converter gives eight-byte pixels (16-bit
        // blue, green, red and alpha) but the frame's rows hold six bytes a pixel (red, green and blue): the
        // line is repacked in place so that the row copied holds all of it, its right border too.
        EKV_ConvertUnpacked10BitYCbCrToPixelFormat(mUnpackedLine.data(), mConvertedLine.data(), mWidth,
                                                   mFormat);
        if (IsBayer(mFormat))
        {
            // Input and output are the same memory: pixel n is read at byte 8n and written at byte
            // 6n, so the output stays behind the input when pixels are taken from front to back.
            EKV_Convert16BitARGBTo16BitRGB(
                reinterpret_cast<const EKV_RGBAlpha16BitPixel*>(mConvertedLine.data()),
                reinterpret_cast<uint16_t*>(mConvertedLine.data()), mWidth);
        }
        // Copies the row's full size, padding included, which is why the converted line is never
        // allocated shorter than a row.
        std::memcpy(mpFrame + static_cast<uint64_t>(line) * mBytesPerLine, mConvertedLine.data(),
                    mBytesPerLine);
    }
    return true;
}

bool EKVTestPatternGen::DrawLinearRampFrame()
{
    for (uint32_t x = 0; x < mWidth; ++x)
    {
        // Rises by one per pixel from 64 to 940, which is 877 values, then starts again: pixel 876
        // is 940 and pixel 877 is 64. A 1920-pixel line holds two full ramps and a third that ends
        // at 229. Chroma takes the same value as luma.
        const uint16_t value = static_cast<uint16_t>(64 + x % 877);
        mUnpackedLine[2 * static_cast<size_t>(x)] = value;
        mUnpackedLine[2 * static_cast<size_t>(x) + 1] = value;
    }
    EKV_ConvertUnpacked10BitYCbCrToPixelFormat(mUnpackedLine.data(), mConvertedLine.data(), mWidth, mFormat);
    for (uint32_t line = 0; line < mHeight; ++line)
    {
        WriteLineToBuffer(mFormat, mBayerPhase, line, mWidth, mBytesPerLine, mpFrame, mConvertedLine.data());
    }
    return true;
}

bool EKVTestPatternGen::DrawSlantRampFrame()
{
    for (uint32_t line = 0; line < mHeight; ++line)
    {
        const uint32_t start = line % 876;
        for (uint32_t x = 0; x < mWidth; ++x)
        {
            const uint16_t value = static_cast<uint16_t>(64 + (start + x) % 877);
            mUnpackedLine[2 * static_cast<size_t>(x)] = value;
            mUnpackedLine[2 * static_cast<size_t>(x) + 1] = value;
        }
        WriteLine(line);
    }
    return true;
}

bool EKVTestPatternGen::DrawZonePlateFrame()
{
    // The angle grows with the squared distance from the centre, so the rings get finer outwards.
    // This scale makes the step between neighbouring pixels just under a quarter turn at the left
    // and right edges, about four pixels a cycle, so the finest horizontal detail can still be
    // told apart.
    const double scale = (kPi / 2.0) / (mWidth + 1.0);
    const double centreX = mWidth / 2;
    const double centreY = mHeight / 2;
    for (uint32_t line = 0; line < mHeight; ++line)
    {
        // The centre is a double, so lines above it give a negative distance instead of wrapping
        // as unsigned values would.
        const double dy = line - centreY;
        for (uint32_t x = 0; x < mWidth; ++x)
        {
            const double dx = x - centreX;
            const double angle = scale * (dx * dx + dy * dy);
            // Written directly rather than with SetPixel, because here each pixel supplies its own
            // chroma sample: even pixels give Cb and odd ones Cr. At the centre the angle is 0,
            // giving luma 502 and chroma 512.
            mUnpackedLine[2 * static_cast<size_t>(x)] = MakeSineWaveVideo(angle, true, mZonePlateAmplitude);
            mUnpackedLine[2 * static_cast<size_t>(x) + 1] =
                MakeSineWaveVideo(angle, false, mZonePlateAmplitude);
        }
        WriteLine(line);
    }
    return true;
}

bool EKVTestPatternGen::DrawColorQuandrantFrame()
{
    struct Quadrant
    {
        uint16_t y;
        uint16_t cb;
        uint16_t cr;
    };
    // Left and right of the upper half, then of the lower half.
    constexpr Quadrant kQuadrants[2][2] = {{{844, 350, 528}, {833, 532, 431}},
                                           {{775, 387, 365}, {623, 556, 667}}};
    const uint32_t halfHeight = mHeight / 2;
    const uint32_t halfWidth = mWidth / 2;
    // With an odd height the last line is left as it was.
    for (uint32_t line = 0; line < 2 * halfHeight; ++line)
    {
        const Quadrant(&half)[2] = kQuadrants[line < halfHeight ? 0 : 1];
        for (uint32_t x = 0; x < mWidth; ++x)
        {
            const Quadrant& quadrant = half[x < halfWidth ? 0 : 1];
            // Chroma follows the even pixel of a pair, so if half the width is odd, the first
            // pixel on the right shows the colour of the left quadrant with its own luma.
            SetPixel(x, quadrant.y, quadrant.cb, quadrant.cr);
        }
        WriteLine(line);
    }
    return true;
}

bool EKVTestPatternGen::DrawQuandrantBorderFrame()
{
    const uint32_t halfWidth = mWidth / 2;
    for (uint32_t line = 0; line < mHeight; ++line)
    {
        if (line == 0 || line == mHeight - 1)
        {
            FillLine(249, 412, 948);
        }
        else if (line == mHeight / 2)
        {
            FillLine(127, 948, 472);
        }
        else
        {
            FillLine(kBlackY, kNeutralC, kNeutralC);
            // In each half, its first pixel pair and its last.
            for (uint32_t start : {0u, halfWidth})
            {
                const uint32_t end = start + halfWidth;
                // For width 1920 these are pixels 0, 1, 958 and 959, then 960, 961, 1918 and 1919.
                const uint32_t marks[4] = {start, start + 1, end - 2, end - 1};
                const uint16_t ys[4] = {312, kBlackY, 688, 688};
                const uint16_t cbs[4] = {849, 849, 175, 175};
                const uint16_t crs[4] = {908, 908, 117, 117};
                for (int i = 0; i < 4; ++i)
                {
                    // A half narrower than two pairs keeps what fits of them.
                    if (marks[i] >= start && marks[i] < end && marks[i] < mWidth)
                    {
                        // For an odd position only the luma entry has an effect; its chroma
                        // entries repeat those of the pair's even pixel.
                        SetPixel(marks[i], ys[i], cbs[i], crs[i]);
                    }
                }
            }
        }
        WriteLine(line);
    }
    return true;
}
