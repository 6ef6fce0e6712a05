/*
 * Holds the converter's fixed coefficients and computes its formula-based interpolators and
 * windows. The first lookup that passes its type check constructs one Tables object, which
 * converts the integer data, evaluates the kernels and windows and rounds the results. Later
 * lookups only index into that object and return pointers to its constant arrays, so callers share
 * the data and must not free it. Types count from 1 and rows from 0, hence the type - 1
 * throughout. Kaiser windows are kept apart, one row for each β, and are picked by the window
 * parameter.
 */
#include "vlk4/device/VLK4UFCFilterTables.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace
{

constexpr double cPi = 3.141592653589793;

// These counts are also the highest valid type numbers, so the lookups use them as range limits. A
// new enumerator needs its count and its table row changed together.
constexpr unsigned cFilterTypeCount = 22;
constexpr unsigned cInterpolatorTypeCount = 11;
constexpr unsigned cFilterWindowTypeCount = 17;
constexpr unsigned cInterpolatorWindowTypeCount = 5;
constexpr unsigned cKaiserTableCount = 19; // β = 1.0 to 10.0 in half steps
// One more than the 224 points stored. It puts the window's centre exactly on point 112, which is
// tap 7 at phase 0, and leaves the closing end point out of the table.
constexpr unsigned cInterpolatorWindowSize = 225;

using StoredFilter = std::array<int32_t, VLK4UFCFilterTables::cStoredFilterTaps>;

// Coefficients 0 to 9 of each fixed decimation filter in 1/65536; mirrored about the last one, each sums to
// 65536. The V tables come in pairs with the same contents.
constexpr std::array<StoredFilter, cFilterTypeCount> cStoredFilters = {{
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 65536},                              // Unity
    {0, 0, -550, 885, -546, -1267, 4748, -9120, 12815, 51606},       // H0p75
    {0, 0, 247, -1065, 45, 3038, -3256, -5365, 19442, 39364},        // H0p5625
    {0, 0, 454, -49, -1551, 2754, -84, -7920, 17476, 43376},         // H0p64
    {0, 0, -391, -624, 1703, 1248, -5118, -1879, 20286, 35086},      // H0p50
    {0, 0, -387, 618, 1683, -1233, -5058, 1856, 20052, 30474},       // H0p43
    {0, 0, -34, 943, 799, -2372, -4101, 3907, 19624, 28004},         // H0p375
    {456, -1986, 474, 1384, -3409, 2805, 1937, -9832, 17326, 47226}, // H0p66
    {0, 0, -611, 1018, -738, -1090, 4691, -9257, 13133, 51244},      // V0p75
    {0, 0, 603, -1331, 2486, -3927, 5467, -6848, 7808, 57020},       // V0p86
    {0, 0, 557, 318, -1411, -3117, -800, 7614, 18126, 22962},        // V0p50625
    {0, 0, -413, 316, 1746, -649, -5138, 1010, 20136, 31520},        // V0p675
    {0, 0, 243, 1053, 44, -3003, -3220, 5304, 19224, 26246},         // V0p58
    {0, 0, 183, 1004, 189, -2866, -3373, 5039, 19300, 26584},        // V0p60
    {0, 0, -65, -780, 862, 2126, -4176, -3604, 19829, 37152},        // V0p80
    {0, 0, -414, 151, 1738, -306, -5137, 498, 20164, 32148},         // V0p688
    {0, 0, 557, 318, -1411, -3117, -800, 7614, 18126, 22962},        // V0p3375
    {0, 0, -413, 316, 1746, -649, -5138, 1010, 20136, 31520},        // V0p45
    {0, 0, 243, 1053, 44, -3003, -3220, 5304, 19224, 26246},         // V0p387
    {0, 0, 183, 1004, 189, -2866, -3373, 5039, 19300, 26584},        // V0p40
    {0, 0, -65, -780, 862, 2126, -4176, -3604, 19829, 37152},        // V0p5333
    {0, 0, -414, 151, 1738, -306, -5137, 498, 20164, 32148},         // V0p459
}};

using Phase14 = std::array<int32_t, 14>;

// Phases 1 to 8 of the designed 14-tap interpolator in 1/65536; phase 0 is the unit impulse at tap 7
// and phase 16 - p is phase p reversed.
constexpr std::array<Phase14, 8> c14ptPhases = {{
    {4, -36, 129, -340, 764, -1631, 4095, 65099, -3553, 1481, -694, 304, -112, 29},
    {10, -77, 270, -703, 1571, -3361, 8672, 63799, -6523, 2769, -1297, 564, -205, 52},
    {18, -123, 419, -1078, 2392, -5128, 13653, 61668, -8885, 3833, -1793, 774, -276, 68},
    {27, -171, 570, -1446, 3192, -6864, 18948, 58760, -10634, 4652, -2173, 930, -327, 77},
    {37, -219, 714, -1792, 3935, -8493, 24451, 55147, -11782, 5218, -2432, 1031, -356, 81},
    {47, -265, 846, -2098, 4583, -9938, 30049, 50918, -12356, 5531, -2571, 1080, -367, 80},
    {58, -306, 956, -2345, 5100, -11122, 35619, 46177, -12399, 5602, -2595, 1080, -360, 75},
    {68, -339, 1036, -2516, 5450, -11966, 41037, 41037, -11966, 5450, -2516, 1036, -339, 68},
}};

// The hardware's tables hold n / 65536 written out to eight decimals, halves rounded up. n times
// 10^8 / 65536 is exact in a double, so this reproduces every written digit.
double FromSixteenths(int32_t n)
{
    // 1525.87890625 is 10^8 / 65536. For n = -550 the product is -839233.398; adding 0.5 and
    // taking the floor gives -839233, so the result is -0.00839233. 65536 gives exactly 1.
    return std::floor(static_cast<double>(n) * 1525.87890625 + 0.5) / 1e8;
}

// Halves go away from zero here, unlike in FromSixteenths, where they go up.
double Round(double value, double scale)
{
    return std::round(value * scale) / scale;
}

double Round10(double value)
{
    return Round(value, 1e10);
}

double Sinc(double x)
{
    // The limit at 0, which the formula below would compute as 0 / 0.
    if (x == 0.0)
    {
        return 1.0;
    }
    return std::sin(cPi * x) / (cPi * x);
}

// A sinc shaped by a wider sinc, cut to zero from a distance of a samples outwards. It is 1 at 0
// and practically 0 at the other whole numbers, so at phase 0 an interpolator passes its sample
// through.
double Lanczos(double x, double a)
{
    if (std::fabs(x) >= a)
    {
        return 0.0;
    }
    return Sinc(x) * Sinc(x / a);
}

// The modified Bessel function of the first kind, order 0, by its power series (all terms positive, so
// summing until they stop adding anything is exact to the last bit that matters).
double BesselI0(double x)
{
    const double q = x * x / 4.0;
    double term = 1.0;
    double sum = 1.0;
    for (unsigned k = 1; k < 500; ++k)
    {
        // Turns term k - 1 into term k, (x² / 4)^k / (k!)², without computing a factorial. For x =
        // 0 the first added term is 0 and the loop ends with 1.
        term *= q / (static_cast<double>(k) * static_cast<double>(k));
        const double next = sum + term;
        if (next == sum)
        {
            break;
        }
        sum = next;
    }
    return sum;
}

// Index 0 is β 1.0 and index 18 is β 10.0. KaiserIndex is the inverse, so the two must change
// together.
double KaiserBetaOfTable(unsigned index)
{
    return 1.0 + 0.5 * static_cast<double>(index);
}

double KaiserPoint(unsigned n, unsigned size, double beta)
{
    // Maps point 0 to -1 and point size - 1 to 1. The middle point gets 1, and the ends get 1 /
    // BesselI0(beta).
    const double u = 2.0 * n / (size - 1) - 1.0;
    const double r = 1.0 - u * u;
    // Rounding could push r slightly below 0 at the ends, where the square root would give NaN.
    return BesselI0(beta * std::sqrt(r < 0.0 ? 0.0 : r)) / BesselI0(beta);
}

// Dolph-Chebyshev window of an odd number of points with the given side-lobe attenuation: the
// Chebyshev polynomial sampled around the unit circle and transformed back, peak scaled to 1.
std::array<double, VLK4UFCFilterTables::cFilterTaps> Chebyshev(double attenuationDb)
{
    constexpr unsigned size = VLK4UFCFilterTables::cFilterTaps;
    const double order = size - 1.0;
    // Chosen so that the polynomial of order 18 reaches the attenuation ratio at k = 0. For 40 dB
    // the ratio is 100 and beta is about 1.0436, while inside -1 to 1 the polynomial stays within
    // ±1.
    const double beta = std::cosh(std::acosh(std::pow(10.0, attenuationDb / 20.0)) / order);
    std::array<double, size> spectrum{};
    for (unsigned k = 0; k < size; ++k)
    {
        const double x = beta * std::cos(cPi * k / size);
        // acos is defined only from -1 to 1, so beyond that range the same polynomial is evaluated
        // through cosh and acosh.
        if (x > 1.0)
        {
            spectrum[k] = std::cosh(order * std::acosh(x));
        }
        else if (x < -1.0)
        {
            // The order is even, so the polynomial is even.
            spectrum[k] = std::cosh(order * std::acosh(-x));
        }
        else
        {
            spectrum[k] = std::cos(order * std::acos(x));
        }
    }
    // The window is symmetric, so only the 10 distances from the centre, 0 to 9, are computed.
    constexpr unsigned half = (size + 1) / 2;
    std::array<double, half> halfWindow{};
    for (unsigned j = 0; j < half; ++j)
    {
        double sum = 0.0;
        for (unsigned k = 0; k < size; ++k)
        {
            // The spectrum has equal values at k and 19 - k, so the sine parts cancel and a cosine
            // sum is the whole transform.
            sum += spectrum[k] * std::cos(2.0 * cPi * j * k / size);
        }
        halfWindow[j] = sum;
    }
    std::array<double, size> window{};
    double peak = 0.0;
    for (unsigned n = 0; n < size; ++n)
    {
        // Point 0 has offset -9 and reads halfWindow[9]; point 9 reads halfWindow[0]; point 18
        // mirrors point 0.
        const int offset = static_cast<int>(n) - static_cast<int>(half - 1);
        window[n] = halfWindow[static_cast<unsigned>(offset < 0 ? -offset : offset)];
        peak = std::fmax(peak, std::fabs(window[n]));
    }
    for (double& value : window)
    {
        value /= peak;
    }
    return window;
}

// Gives one point of a window that has a closed formula. x runs from 0 to 1 and u from -1 to 1
// over points 0 to 18, with the centre at point 9.
double FilterWindowPoint(unsigned type, unsigned n)
{
    constexpr unsigned size = VLK4UFCFilterTables::cFilterTaps;
    const double last = size - 1.0;
    const double x = n / last;
    const double u = 2.0 * n / last - 1.0;
    switch (type)
    {
    case VLK4_UFC_DownscaleFilterWindowType_Rectangle:
        return 1.0;
    case VLK4_UFC_DownscaleFilterWindowType_Bartlett:
        return 1.0 - std::fabs(u);
    case VLK4_UFC_DownscaleFilterWindowType_BartlettHanning:
        return 0.62 - 0.48 * std::fabs(x - 0.5) + 0.38 * std::cos(2.0 * cPi * (x - 0.5));
    case VLK4_UFC_DownscaleFilterWindowType_Blackman:
        return 0.42 - 0.5 * std::cos(2.0 * cPi * x) + 0.08 * std::cos(4.0 * cPi * x);
    case VLK4_UFC_DownscaleFilterWindowType_BlackmanHarris:
        return 0.35875 - 0.48829 * std::cos(2.0 * cPi * x) + 0.14128 * std::cos(4.0 * cPi * x) -
               0.01168 * std::cos(6.0 * cPi * x);
    case VLK4_UFC_DownscaleFilterWindowType_Bohman:
        return (1.0 - std::fabs(u)) * std::cos(cPi * std::fabs(u)) + std::sin(cPi * std::fabs(u)) / cPi;
    case VLK4_UFC_DownscaleFilterWindowType_FlatTop:
        return 0.21557895 - 0.41663158 * std::cos(2.0 * cPi * x) + 0.277263158 * std::cos(4.0 * cPi * x) -
               0.083578947 * std::cos(6.0 * cPi * x) + 0.006947368 * std::cos(8.0 * cPi * x);
    case VLK4_UFC_DownscaleFilterWindowType_Gaussian:
        // Falls to exp(-3.125), about 0.044, at both ends.
        return std::exp(-0.5 * (2.5 * u) * (2.5 * u));
    case VLK4_UFC_DownscaleFilterWindowType_Hamming:
        return 0.54 - 0.46 * std::cos(2.0 * cPi * x);
    case VLK4_UFC_DownscaleFilterWindowType_Hann:
        return 0.5 * (1.0 - std::cos(2.0 * cPi * x));
    case VLK4_UFC_DownscaleFilterWindowType_Lanczos:
        // Spreads the points over 20 steps instead of 18, so they run from -0.9 to 0.9 and the end
        // taps keep a weight of about 0.109 instead of 0.
        return Sinc(2.0 * (n + 1.0) / (size + 1.0) - 1.0);
    case VLK4_UFC_DownscaleFilterWindowType_Nutall:
        return 0.3635819 - 0.4891775 * std::cos(2.0 * cPi * x) + 0.1365995 * std::cos(4.0 * cPi * x) -
               0.0106411 * std::cos(6.0 * cPi * x);
    case VLK4_UFC_DownscaleFilterWindowType_Parzen:
    {
        // k is the distance from the centre. Distances 0 to 4 use the inner cubic and 5 to 9 the
        // outer one. Dividing by 9.5 keeps a below 1, so the end points stay just above 0, at
        // about 0.0003.
        const double k = std::fabs(static_cast<double>(n) - 9.0);
        const double a = k / 9.5;
        if (k <= 4.5)
        {
            return 1.0 - 6.0 * a * a + 6.0 * a * a * a;
        }
        return 2.0 * (1.0 - a) * (1.0 - a) * (1.0 - a);
    }
    case VLK4_UFC_DownscaleFilterWindowType_Triangle:
        // Rises from 0.1 at point 0 to 1 at point 9 and falls back to 0.1, whereas Bartlett
        // reaches 0 at both ends.
        return n <= 9 ? (n + 1.0) / 10.0 : (19.0 - n) / 10.0;
    case VLK4_UFC_DownscaleFilterWindowType_Tukey:
        // Points 0 to 4 rise along a cosine from 0, points 5 to 13 are flat at 1, and points 14 to
        // 18 fall back to 0.
        if (x < 0.25)
        {
            return 0.5 * (1.0 + std::cos(4.0 * cPi * (x - 0.25)));
        }
        if (x <= 0.75)
        {
            return 1.0;
        }
        return 0.5 * (1.0 + std::cos(4.0 * cPi * (x - 0.75)));
    // Kaiser arrives here too, because its values depend on β. Its row of zeros is never handed
    // out, since FilterWindow reads the Kaiser tables instead.
    default:
        return 0.0;
    }
}

double InterpolatorWindowPoint(unsigned type, unsigned n)
{
    // The divisor is 224, so point 112 gives u = 0 and the last stored point, 223, gives about
    // 0.991 rather than 1.
    const double u = 2.0 * n / (cInterpolatorWindowSize - 1.0) - 1.0;
    switch (type)
    {
    case VLK4_UFC_InterpolatorWindowType_Rectangle:
        return 1.0;
    case VLK4_UFC_InterpolatorWindowType_Bartlett:
        return 1.0 - std::fabs(u);
    case VLK4_UFC_InterpolatorWindowType_Gaussian:
        return std::exp(-0.5 * (3.0 * u) * (3.0 * u));
    case VLK4_UFC_InterpolatorWindowType_Lanczos:
        return Sinc(u);
    default:
        return 0.0;
    }
}

// The weight of the sample at offset d from the base sample for a 4-tap kernel at fraction t.
double FourTapWeight(unsigned type, int d, double t)
{
    // Callers must keep d between -1 and 2, because d + 1 indexes the four weights. Each kernel's
    // weights sum to 1 by their formulas, so they need no scaling. Catmull-Rom at t = 0.5 gives
    // -0.0625, 0.5625, 0.5625 and -0.0625.
    const double t2 = t * t;
    const double t3 = t2 * t;
    switch (type)
    {
    case VLK4_UFC_DownscaleInterpolatorCoefs_Bilinear:
        return d == 0 ? 1.0 - t : (d == 1 ? t : 0.0);
    case VLK4_UFC_DownscaleInterpolatorCoefs_CatmullRom:
    {
        const double w[4] = {(-t3 + 2.0 * t2 - t) / 2.0, (3.0 * t3 - 5.0 * t2 + 2.0) / 2.0,
                             (-3.0 * t3 + 4.0 * t2 + t) / 2.0, (t3 - t2) / 2.0};
        return w[d + 1];
    }
    case VLK4_UFC_DownscaleInterpolatorCoefs_CubicBSpline:
    {
        // Unlike the other kernels, this one smooths even at t = 0, where the weights are 1/6,
        // 4/6, 1/6 and 0.
        const double w[4] = {(1.0 - t) * (1.0 - t) * (1.0 - t) / 6.0, (3.0 * t3 - 6.0 * t2 + 4.0) / 6.0,
                             (-3.0 * t3 + 3.0 * t2 + 3.0 * t + 1.0) / 6.0, t3 / 6.0};
        return w[d + 1];
    }
    case VLK4_UFC_DownscaleInterpolatorCoefs_CubicLagrange:
    {
        const double w[4] = {-t * (t - 1.0) * (t - 2.0) / 6.0, (t + 1.0) * (t - 1.0) * (t - 2.0) / 2.0,
                             -(t + 1.0) * t * (t - 2.0) / 2.0, (t + 1.0) * t * (t - 1.0) / 6.0};
        return w[d + 1];
    }
    default:
        return 0.0;
    }
}

// Tap k of phase p is at values[p * taps + k]. A 4-tap table fills only the first 64 of the 224
// values and leaves the rest zero.
struct InterpolatorTable
{
    unsigned taps = 0;
    std::array<double, 14 * VLK4UFCFilterTables::cPhases> values{};
};

// Everything is computed in the constructor, and TheTables gives out only a const reference, so
// readers need no lock.
struct Tables
{
    std::array<std::array<double, VLK4UFCFilterTables::cStoredFilterTaps>, cFilterTypeCount> filters{};
    std::array<InterpolatorTable, cInterpolatorTypeCount> interpolators{};
    std::array<std::array<double, VLK4UFCFilterTables::cFilterTaps>, cFilterWindowTypeCount> filterWindows{};
    std::array<std::array<double, VLK4UFCFilterTables::cFilterTaps>, cKaiserTableCount> filterKaiser{};
    std::array<std::array<double, VLK4UFCFilterTables::cInterpolatorWindowPoints>,
               cInterpolatorWindowTypeCount>
        interpolatorWindows{};
    std::array<std::array<double, VLK4UFCFilterTables::cInterpolatorWindowPoints>, cKaiserTableCount>
        interpolatorKaiser{};

    Tables()
    {
        for (unsigned type = 0; type < cFilterTypeCount; ++type)
        {
            for (unsigned j = 0; j < VLK4UFCFilterTables::cStoredFilterTaps; ++j)
            {
                filters[type][j] = FromSixteenths(cStoredFilters[type][j]);
            }
        }
        BuildInterpolators();
        BuildWindows();
    }

    void BuildInterpolators()
    {
        constexpr unsigned phases = VLK4UFCFilterTables::cPhases;
        // Types 1 to 5 are the 4-tap kernels; the loop bounds rely on the enumerator values.
        for (unsigned type = 1; type <= 5; ++type)
        {
            InterpolatorTable& table = interpolators[type - 1];
            table.taps = 4;
            for (unsigned p = 0; p < phases; ++p)
            {
                const double t = p / 16.0;
                double weights[4];
                double sum = 0.0;
                for (unsigned k = 0; k < 4; ++k)
                {
                    // Taps run from the later sample to the earlier one: tap 0 weighs the sample
                    // at offset 2 and tap 3 the one at -1. The base sample is therefore tap 2. The
                    // cast keeps the subtraction signed, as k = 3 must give -1.
                    const int d = 2 - static_cast<int>(k);
                    weights[k] = type == VLK4_UFC_DownscaleInterpolatorCoefs_Lanczos2
                                     ? Lanczos(d - t, 2.0)
                                     : FourTapWeight(type, d, t);
                    sum += weights[k];
                }
                for (unsigned k = 0; k < 4; ++k)
                {
                    double value = weights[k];
                    if (type == VLK4_UFC_DownscaleInterpolatorCoefs_Lanczos2)
                    {
                        // Sampled Lanczos weights do not quite sum to 1; at t = 0.5 they give
                        // about 1.019. Dividing keeps the level of a flat signal the same in every
                        // phase.
                        value /= sum;
                    }
                    // Catmull-Rom keeps eight decimals and the others ten. At phase 1 its first
                    // weight, -225 / 8192 = -0.0274658203125, is stored as -0.02746582.
                    table.values[p * 4 + k] = type == VLK4_UFC_DownscaleInterpolatorCoefs_CatmullRom
                                                  ? Round(value, 1e8)
                                                  : Round10(value);
                }
            }
        }
        for (unsigned type = 6; type <= 10; ++type)
        {
            InterpolatorTable& table = interpolators[type - 1];
            table.taps = 14;
            // Types 6 to 10 become Lanczos sizes 3 to 7.
            const double a = type - 3.0;
            for (unsigned p = 0; p < phases; ++p)
            {
                const double t = p / 16.0;
                double weights[14];
                double sum = 0.0;
                for (unsigned k = 0; k < 14; ++k)
                {
                    // The base sample is tap 7, where phase 0 gives Lanczos(0) = 1. Fourteen taps
                    // cover the whole width of size 7; smaller sizes leave zeros at the outer
                    // taps.
                    weights[k] = Lanczos(7.0 - k - t, a);
                    sum += weights[k];
                }
                for (unsigned k = 0; k < 14; ++k)
                {
                    table.values[p * 14 + k] = Round10(weights[k] / sum);
                }
            }
        }
        InterpolatorTable& designed = interpolators[VLK4_UFC_UpscaleInterpolatorCoefs_14pt - 1];
        designed.taps = 14;
        // Phase 0 has this single coefficient, exactly 1; its other taps keep their initial zeros.
        designed.values[7] = FromSixteenths(65536);
        for (unsigned p = 1; p <= 8; ++p)
        {
            for (unsigned k = 0; k < 14; ++k)
            {
                designed.values[p * 14 + k] = FromSixteenths(c14ptPhases[p - 1][k]);
                // Mirrors the phase: tap 7 of phase 1 also becomes tap 6 of phase 15. Phase 8 is
                // written twice over itself, which does no harm because its row reads the same in
                // both directions.
                designed.values[(16 - p) * 14 + (13 - k)] = FromSixteenths(c14ptPhases[p - 1][k]);
            }
        }
    }

    void BuildWindows()
    {
        for (unsigned type = 1; type <= cFilterWindowTypeCount; ++type)
        {
            // Made as a whole, because each point is divided by a peak that is known only once all
            // of them are computed.
            if (type == VLK4_UFC_DownscaleFilterWindowType_Chebyshev)
            {
                const auto window = Chebyshev(40.0);
                for (unsigned n = 0; n < VLK4UFCFilterTables::cFilterTaps; ++n)
                {
                    filterWindows[type - 1][n] = Round10(window[n]);
                }
                continue;
            }
            for (unsigned n = 0; n < VLK4UFCFilterTables::cFilterTaps; ++n)
            {
                // Rounding to ten decimals also removes the tiny residues that cosine sums leave
                // where a window should reach 0, as at the ends of Blackman.
                filterWindows[type - 1][n] = Round10(FilterWindowPoint(type, n));
            }
        }
        for (unsigned type = 1; type <= cInterpolatorWindowTypeCount; ++type)
        {
            for (unsigned n = 0; n < VLK4UFCFilterTables::cInterpolatorWindowPoints; ++n)
            {
                interpolatorWindows[type - 1][n] = Round10(InterpolatorWindowPoint(type, n));
            }
        }
        for (unsigned index = 0; index < cKaiserTableCount; ++index)
        {
            const double beta = KaiserBetaOfTable(index);
            for (unsigned n = 0; n < VLK4UFCFilterTables::cFilterTaps; ++n)
            {
                filterKaiser[index][n] = Round10(KaiserPoint(n, VLK4UFCFilterTables::cFilterTaps, beta));
            }
            for (unsigned n = 0; n < VLK4UFCFilterTables::cInterpolatorWindowPoints; ++n)
            {
                // Passes 225 as the size while filling 224 points, so these windows are centred on
                // point 112 like the others.
                interpolatorKaiser[index][n] = Round10(KaiserPoint(n, cInterpolatorWindowSize, beta));
            }
        }
    }
};

const Tables& TheTables()
{
    // Built on first use; a function-local static is initialised exactly once however many threads ask.
    static const Tables tables;
    return tables;
}

// For β 2.5 this is 1.5 * 2 + 0.5 = 3.5, cut to 3. The added 0.5 makes the cast round to the
// nearest index, and the clamping in KaiserBeta keeps the result within 0 to 18.
unsigned KaiserIndex(double parameter)
{
    return static_cast<unsigned>((VLK4UFCFilterTables::KaiserBeta(parameter) - 1.0) * 2.0 + 0.5);
}

} // namespace

double VLK4UFCFilterTables::KaiserBeta(double parameter)
{
    // The nearest half step, ties going up, clamped to the tables; NaN fails every comparison and
    // lands on the last table.
    if (!(parameter < 9.75))
    {
        return 10.0;
    }
    if (parameter < 1.25)
    {
        return 1.0;
    }
    // 2.6 gives floor(5.7) * 0.5 = 2.5, and the tie 1.25 gives floor(3.0) * 0.5 = 1.5.
    return std::floor((parameter + 0.25) / 0.5) * 0.5;
}

double VLK4UFCFilterTables::Sinc(double x)
{
    // The leading :: reaches the function above; without it the name would mean this member, which
    // would call itself without end.
    return ::Sinc(x);
}

const double* VLK4UFCFilterTables::DownscaleFilter(VLK4UFCDownscaleFilterType type)
{
    // Checked before the subtraction, since type 0 would wrap to a huge index.
    if (type < 1 || type > cFilterTypeCount)
    {
        return nullptr;
    }
    return TheTables().filters[type - 1].data();
}

// Callers must step through the result with the returned taps, 4 or 14, as the row length depends
// on the type. An unknown type sets taps to 0.
const double* VLK4UFCFilterTables::Interpolator(VLK4UFCInterpolatorType type, unsigned& taps)
{
    if (type < 1 || type > cInterpolatorTypeCount)
    {
        taps = 0;
        return nullptr;
    }
    const InterpolatorTable& table = TheTables().interpolators[type - 1];
    taps = table.taps;
    return table.values.data();
}

const double* VLK4UFCFilterTables::FilterWindow(VLK4_UFC_DownscaleFilterWindowType type, double parameter)
{
    if (type < 1 || type > cFilterWindowTypeCount)
    {
        return nullptr;
    }
    // Only Kaiser uses the parameter; for the other windows its value is ignored.
    if (type == VLK4_UFC_DownscaleFilterWindowType_Kaiser)
    {
        return TheTables().filterKaiser[KaiserIndex(parameter)].data();
    }
    return TheTables().filterWindows[type - 1].data();
}

const double* VLK4UFCFilterTables::InterpolatorWindow(VLK4_UFC_InterpolatorWindowType type, double parameter)
{
    if (type < 1 || type > cInterpolatorWindowTypeCount)
    {
        return nullptr;
    }
    // Kaiser is type 4 in this enumeration but 12 among the filter windows, so the two kinds of
    // type number must not be mixed.
    if (type == VLK4_UFC_InterpolatorWindowType_Kaiser)
    {
        return TheTables().interpolatorKaiser[KaiserIndex(parameter)].data();
    }
    return TheTables().interpolatorWindows[type - 1].data();
}
