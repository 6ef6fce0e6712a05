#include "ekvstuff/common/EKVTestPatternLines.h"

#include "ekvstuff/common/EKVVideoLineUtilities.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace
{

constexpr double kPi = 3.14159265358979323846;

constexpr uint16_t kBlackY = 64;
constexpr uint16_t kWhiteY = 940;
constexpr uint16_t kGreyY = 502;
constexpr uint16_t kNeutralC = 512;
// Half the excursion of a full-range sine about grey: 502 +- 438 spans black to white.
constexpr double kSineAmplitude = 438.0;

// Pixels of black before the colour bars, and of black at each end of the ramp and the sweep.
constexpr uint32_t kLeadIn = 8;
// Width of a band-limited transition between two plateaus.
constexpr double kTransition = 6.0;
// The shaped rise and fall at the ends of the flat field.
constexpr double kFlatEdge = 8.0;
// Period in pixels of the single-cycle markers beside the line sweep, and how many there are.
constexpr double kMarkerPeriod = 8.0;
constexpr uint32_t kMarkers = 9;

struct Level
{
    uint16_t y;
    uint16_t cb;
    uint16_t cr;
};

// Colour bars white, yellow, cyan, green, magenta, red, blue, black.
constexpr Level kBars100HD[8] = {{940, 512, 512}, {877, 64, 553},  {754, 615, 64},  {690, 167, 105},
                                 {314, 857, 919}, {250, 409, 960}, {127, 960, 471}, {64, 512, 512}};
constexpr Level kBars100SD[8] = {{940, 512, 512}, {840, 64, 585},  {678, 663, 64},  {578, 215, 137},
                                 {426, 809, 887}, {326, 361, 960}, {164, 960, 439}, {64, 512, 512}};
constexpr Level kBars75HD[8] = {{940, 512, 512}, {674, 176, 543}, {581, 589, 176}, {534, 253, 207},
                                {251, 771, 817}, {204, 435, 848}, {111, 848, 481}, {64, 512, 512}};
constexpr Level kBars75SD[8] = {{940, 512, 512}, {646, 176, 567}, {525, 625, 176}, {450, 289, 231},
                                {335, 735, 793}, {260, 399, 848}, {139, 848, 457}, {64, 512, 512}};

// The check field of SMPTE RP 198: the equaliser part, the same with its first pixel at Y 400 (the lines
// that mark the field's start), and the phase-locked-loop part.
enum class CheckLine : uint8_t
{
    None,
    Equaliser,
    MarkedEqualiser,
    PhaseLock,
};

enum class SweepLine : uint8_t
{
    None,
    Sweep,
    Markers,
};

struct Burst
{
    uint32_t first;
    uint32_t last;
    double cyclesPerPixel;
};

// Everything that shapes the lines of one set.
struct LineSetDescription
{
    uint32_t usedPixels;
    uint32_t storedPixels;
    bool sd;
    uint32_t barWidth;
    uint16_t flatY;
    // Multiburst: the white packet from whiteFirst, the black packet from blackFirst to before greyFirst.
    uint32_t whiteFirst;
    uint32_t blackFirst;
    uint32_t greyFirst;
    Burst bursts[7];
    // Line sweep: cycles per pixel at the start and at the end of the sweep.
    double sweepFrom;
    double sweepTo;
    SweepLine sweep[3];
    CheckLine check[5];
};

// The 720 and SD lines place the packets and bursts of the 1080 line at two thirds and three eighths of
// its positions.
constexpr LineSetDescription kLineSets[EKVTestPatternLineSet_Count] = {
    {1920,
     1920,
     false,
     240,
     502,
     24,
     112,
     200,
     {{229, 449, 0.011},
      {496, 685, 0.066},
      {733, 923, 0.133},
      {969, 1160, 0.2},
      {1206, 1397, 0.266},
      {1443, 1634, 0.333},
      {1680, 1871, 0.4}},
     0.03,
     0.35,
     {SweepLine::Markers, SweepLine::Sweep, SweepLine::Markers},
     {CheckLine::MarkedEqualiser, CheckLine::Equaliser, CheckLine::MarkedEqualiser, CheckLine::Equaliser,
      CheckLine::PhaseLock}},
    {1280,
     1296,
     false,
     160,
     502,
     16,
     75,
     133,
     {{153, 299, 0.011},
      {331, 457, 0.066},
      {489, 615, 0.133},
      {646, 773, 0.2},
      {804, 931, 0.266},
      {962, 1089, 0.333},
      {1120, 1247, 0.4}},
     0.03,
     0.35,
     {SweepLine::Markers, SweepLine::Sweep, SweepLine::Markers},
     {CheckLine::MarkedEqualiser, CheckLine::Equaliser, CheckLine::PhaseLock, CheckLine::None,
      CheckLine::None}},
    {720,
     720,
     true,
     90,
     511,
     9,
     42,
     75,
     {{86, 168, 0.011},
      {186, 257, 0.066},
      {275, 346, 0.133},
      {363, 435, 0.2},
      {452, 524, 0.266},
      {541, 613, 0.333},
      {630, 702, 0.4}},
     0.03,
     0.35,
     {SweepLine::Sweep, SweepLine::Markers, SweepLine::None},
     {CheckLine::Equaliser, CheckLine::PhaseLock, CheckLine::None, CheckLine::None, CheckLine::None}},
    {720,
     720,
     true,
     90,
     502,
     9,
     42,
     75,
     {{86, 168, 0.011},
      {186, 257, 0.066},
      {275, 346, 0.133},
      {363, 435, 0.2},
      {452, 524, 0.266},
      {541, 613, 0.333},
      {630, 702, 0.4}},
     0.03,
     0.35,
     {SweepLine::Sweep, SweepLine::Markers, SweepLine::None},
     {CheckLine::Equaliser, CheckLine::PhaseLock, CheckLine::None, CheckLine::None, CheckLine::None}},
};

// 0 before, 1 after, a raised cosine between.
double SmoothStep(double t)
{
    if (t <= 0.0)
    {
        return 0.0;
    }
    if (t >= 1.0)
    {
        return 1.0;
    }
    return (1.0 - std::cos(kPi * t)) / 2.0;
}

uint16_t Sample(double value)
{
    const double rounded = std::floor(value + 0.5);
    return static_cast<uint16_t>(rounded < 0.0 ? 0.0 : (rounded > 1023.0 ? 1023.0 : rounded));
}

double Sine(double cycles)
{
    return std::sin(2.0 * kPi * cycles);
}

// A line being made: its unpacked samples, Cb Y Cr Y per pixel pair, black to start with.
class LineBuilder
{
public:
    explicit LineBuilder(uint32_t pixels) : mPixels(pixels), mSamples(2 * static_cast<size_t>(pixels))
    {
        for (uint32_t x = 0; x < pixels; ++x)
        {
            SetY(x, kBlackY);
            SetChroma(x, kNeutralC, kNeutralC);
        }
    }

    void SetY(uint32_t x, uint16_t y) { mSamples[2 * static_cast<size_t>(x) + 1] = y; }
    // The chroma of the pair that holds pixel x.
    void SetChroma(uint32_t x, uint16_t cb, uint16_t cr)
    {
        const size_t pair = 4 * static_cast<size_t>(x / 2);
        mSamples[pair] = cb;
        if (pair + 2 < mSamples.size())
        {
            mSamples[pair + 2] = cr;
        }
    }

    // Plateaus starting at the given pixels, joined by band-limited transitions centred on each start.
    void Plateaus(uint32_t from, uint32_t to, const uint32_t* starts, const Level* levels, size_t count)
    {
        for (uint32_t x = from; x < to; ++x)
        {
            double y = levels[0].y;
            double cb = levels[0].cb;
            double cr = levels[0].cr;
            for (size_t i = 1; i < count; ++i)
            {
                const double step = SmoothStep((x - (starts[i] - kTransition / 2.0)) / kTransition);
                y += (levels[i].y - levels[i - 1].y) * step;
                cb += (levels[i].cb - levels[i - 1].cb) * step;
                cr += (levels[i].cr - levels[i - 1].cr) * step;
            }
            SetY(x, Sample(y));
            if (x % 2 == 0)
            {
                SetChroma(x, Sample(cb), Sample(cr));
            }
        }
    }

    std::vector<uint32_t> Pack(uint32_t storedPixels) const
    {
        std::vector<uint16_t> samples(2 * static_cast<size_t>(storedPixels), kNeutralC);
        for (size_t i = 0; i < samples.size(); ++i)
        {
            samples[i] = i < mSamples.size() ? mSamples[i] : (i % 2 == 1 ? kBlackY : kNeutralC);
        }
        std::vector<uint32_t> words((storedPixels + 5) / 6 * 4);
        EKV_PackTo10BitYCbCrBuffer(samples.data(), words.data(), storedPixels);
        return words;
    }

    uint32_t Pixels() const { return mPixels; }

private:
    uint32_t mPixels;
    std::vector<uint16_t> mSamples;
};

void MakeBars(LineBuilder& line, const LineSetDescription& set, const Level (&bars)[8])
{
    uint32_t starts[9];
    Level levels[9];
    starts[0] = 0;
    levels[0] = {kBlackY, kNeutralC, kNeutralC};
    for (uint32_t i = 0; i < 8; ++i)
    {
        starts[i + 1] = kLeadIn + i * set.barWidth;
        levels[i + 1] = bars[i];
    }
    line.Plateaus(0, line.Pixels(), starts, levels, 9);
}

// Y and the equal Cb and Cr rise from their lowest to their highest level between the black ends.
void MakeRamp(LineBuilder& line)
{
    const double first = kLeadIn;
    const double last = line.Pixels() - kLeadIn - 1;
    for (uint32_t x = 0; x < line.Pixels(); ++x)
    {
        const double position = x < first ? 0.0 : (x > last ? 1.0 : (x - first) / (last - first));
        const double window = SmoothStep((x - first + kTransition / 2.0) / kTransition) *
                              (1.0 - SmoothStep((x - last + kTransition / 2.0) / kTransition));
        const double y = 64.0 + 876.0 * position;
        const double c = 64.0 + 896.0 * position;
        line.SetY(x, Sample(kBlackY + (y - kBlackY) * window));
        if (x % 2 == 0)
        {
            const uint16_t chroma = Sample(kNeutralC + (c - kNeutralC) * window);
            line.SetChroma(x, chroma, chroma);
        }
    }
}

// A full-range sine about grey over [first, last], faded in and out over a few pixels.
void MakeBurst(LineBuilder& line, uint32_t first, uint32_t last, double (*phase)(double, const void*),
               const void* context)
{
    for (uint32_t x = first; x <= last && x < line.Pixels(); ++x)
    {
        const double fade =
            SmoothStep((x - first) / (kTransition / 2.0)) * SmoothStep((last - x) / (kTransition / 2.0));
        line.SetY(x, Sample(kGreyY + kSineAmplitude * fade * Sine(phase(x - first, context))));
    }
}

double ConstantFrequency(double offset, const void* context)
{
    return offset * *static_cast<const double*>(context);
}

void MakeMultiburst(LineBuilder& line, const LineSetDescription& set)
{
    const uint32_t starts[] = {0, set.whiteFirst, set.blackFirst, set.greyFirst};
    const Level levels[] = {{kGreyY, kNeutralC, kNeutralC},
                            {kWhiteY, kNeutralC, kNeutralC},
                            {kBlackY, kNeutralC, kNeutralC},
                            {kGreyY, kNeutralC, kNeutralC}};
    line.Plateaus(0, line.Pixels(), starts, levels, 4);
    for (const Burst& burst : set.bursts)
    {
        MakeBurst(line, burst.first, burst.last, ConstantFrequency, &burst.cyclesPerPixel);
    }
}

struct Chirp
{
    double from;
    double to;
    double length;
};

// The phase of a frequency rising linearly along the sweep.
double RisingFrequency(double offset, const void* context)
{
    const auto* chirp = static_cast<const Chirp*>(context);
    return chirp->from * offset + (chirp->to - chirp->from) * offset * offset / (2.0 * chirp->length);
}

void MakeSweepLine(LineBuilder& line, const LineSetDescription& set, SweepLine kind)
{
    const uint32_t starts[] = {0};
    const Level grey[] = {{kGreyY, kNeutralC, kNeutralC}};
    line.Plateaus(0, line.Pixels(), starts, grey, 1);
    if (kind == SweepLine::Sweep)
    {
        const uint32_t first = kLeadIn;
        const uint32_t last = line.Pixels() - kLeadIn - 1;
        const Chirp chirp{set.sweepFrom, set.sweepTo, static_cast<double>(last - first)};
        MakeBurst(line, first, last, RisingFrequency, &chirp);
        return;
    }
    for (uint32_t k = 1; k <= kMarkers; ++k)
    {
        const uint32_t at = k * line.Pixels() / (kMarkers + 1);
        for (uint32_t x = at; x < at + static_cast<uint32_t>(kMarkerPeriod); ++x)
        {
            line.SetY(x, Sample(kGreyY + kSineAmplitude * Sine((x - at) / kMarkerPeriod)));
        }
    }
}

void MakeCheckLine(LineBuilder& line, CheckLine kind)
{
    const bool equaliser = kind != CheckLine::PhaseLock;
    const uint16_t y = equaliser ? 408 : 272;
    const uint16_t c = equaliser ? 768 : 512;
    for (uint32_t x = 0; x < line.Pixels(); ++x)
    {
        line.SetY(x, y);
        line.SetChroma(x, c, c);
    }
    if (kind == CheckLine::MarkedEqualiser)
    {
        line.SetY(0, 400);
    }
}

void MakeFlatField(LineBuilder& line, const LineSetDescription& set)
{
    const double pixels = line.Pixels();
    for (uint32_t x = 0; x < line.Pixels(); ++x)
    {
        const double shape = SmoothStep((x + 0.5) / kFlatEdge) * SmoothStep((pixels - x - 0.5) / kFlatEdge);
        line.SetY(x, Sample(kBlackY + (set.flatY - kBlackY) * shape));
    }
}

// Grey over the left half, then bands below black, at black and above black.
void MakePluge(LineBuilder& line, const LineSetDescription& set)
{
    const uint32_t half = line.Pixels() / 2;
    const uint32_t band = half / 3;
    const uint32_t starts[] = {0, half, half + band, half + 2 * band};
    const Level levels[] = {{set.flatY, kNeutralC, kNeutralC},
                            {4, kNeutralC, kNeutralC},
                            {64, kNeutralC, kNeutralC},
                            {124, kNeutralC, kNeutralC}};
    line.Plateaus(0, line.Pixels(), starts, levels, 4);
}

// Empty for a line the set does not have.
std::vector<uint32_t> MakeLine(const LineSetDescription& set, EKVTestPatternLineKind kind)
{
    LineBuilder line(set.usedPixels);
    switch (kind)
    {
    case EKVTestPatternLine_ColorBars100:
        MakeBars(line, set, set.sd ? kBars100SD : kBars100HD);
        break;
    case EKVTestPatternLine_ColorBars75:
        MakeBars(line, set, set.sd ? kBars75SD : kBars75HD);
        break;
    case EKVTestPatternLine_Ramp:
        MakeRamp(line);
        break;
    case EKVTestPatternLine_Multiburst:
        MakeMultiburst(line, set);
        break;
    case EKVTestPatternLine_LineSweep0:
    case EKVTestPatternLine_LineSweep1:
    case EKVTestPatternLine_LineSweep2:
    {
        const SweepLine sweep = set.sweep[kind - EKVTestPatternLine_LineSweep0];
        if (sweep == SweepLine::None)
        {
            return {};
        }
        MakeSweepLine(line, set, sweep);
        break;
    }
    case EKVTestPatternLine_Pathological0:
    case EKVTestPatternLine_Pathological1:
    case EKVTestPatternLine_Pathological2:
    case EKVTestPatternLine_Pathological3:
    case EKVTestPatternLine_Pathological4:
    {
        const CheckLine check = set.check[kind - EKVTestPatternLine_Pathological0];
        if (check == CheckLine::None)
        {
            return {};
        }
        MakeCheckLine(line, check);
        break;
    }
    case EKVTestPatternLine_FlatField:
        MakeFlatField(line, set);
        break;
    case EKVTestPatternLine_FlatFieldPluge:
        MakePluge(line, set);
        break;
    default:
        return {};
    }
    return line.Pack(set.storedPixels);
}

using LineStore =
    std::array<std::array<std::vector<uint32_t>, EKVTestPatternLine_Count>, EKVTestPatternLineSet_Count>;

const LineStore& Lines()
{
    static const LineStore store = []
    {
        LineStore lines;
        for (uint32_t set = 0; set < EKVTestPatternLineSet_Count; ++set)
        {
            for (uint32_t kind = 0; kind < EKVTestPatternLine_Count; ++kind)
            {
                lines[set][kind] = MakeLine(kLineSets[set], static_cast<EKVTestPatternLineKind>(kind));
            }
        }
        return lines;
    }();
    return store;
}

} // namespace

const uint32_t* EKVTestPatternLines::Get(EKVTestPatternLine line)
{
    if (line.set >= EKVTestPatternLineSet_Count || line.kind >= EKVTestPatternLine_Count)
    {
        return nullptr;
    }
    const std::vector<uint32_t>& words = Lines()[line.set][line.kind];
    return words.empty() ? nullptr : words.data();
}

uint32_t EKVTestPatternLines::UsedPixels(EKVTestPatternLineSet set)
{
    return set < EKVTestPatternLineSet_Count ? kLineSets[set].usedPixels : 0;
}

uint32_t EKVTestPatternLines::StoredPixels(EKVTestPatternLineSet set)
{
    return set < EKVTestPatternLineSet_Count ? kLineSets[set].storedPixels : 0;
}
