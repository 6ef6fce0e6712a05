/*
 * Computes the coefficient words of a polyphase FIR filter for a given scaling ratio. Kernels and
 * windows are sampled through fillRows into arrays with one row per sub-pixel phase and one column
 * per tap. make_coef_set normalises the interpolation kernel, blends in a windowed filter kernel
 * when the ratio is below 1, and hands the result to setup_fixed_point_data, which turns each row
 * into integers with a shared shift. The type setters must run before make_coef_set for its tables
 * to reflect them.
 */
#include "vlk4/device/VLK4FIRCoeffGenDvr.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double cDefaultKaiserBeta = 6.0;
// The float just below 1: a row is scaled up until its largest coefficient reaches it.
constexpr double cJustBelowOne = 0.9999999403953552;
// Caps unity at 2^(23 + 7) = 2^30, which still fits a signed 32-bit word.
constexpr unsigned cMaxShift = 7;
constexpr unsigned cFractionBits = 23;
// The double nearest 1 / (1 - 0.8): the filter alone at ratio 0.8, the interpolator alone at 1.
constexpr double cBlendSlope = 5.000000000000001;
constexpr double cSmallestDivisor = 0.001;
constexpr double cI0Precision = 2e-9;
} // namespace

VLK4FIRCoeffGenDvr::VLK4FIRCoeffGenDvr(unsigned taps, unsigned subpixelBits)
    : mWindowType(VLK4Scaler4kWindow_Rectangle), mFilterType(VLK4Scaler4kFilter_Sinc),
      mInterpolatorType(VLK4Scaler4kFilter_Cubic), mTaps(taps), mPhases(1u << subpixelBits)
{
    // One extra word per phase holds the row's shift: 8 taps and 5 sub-pixel bits give 9 * 32 =
    // 288 table words but 8 * 32 = 256 kernel values.
    mCoeffTableSize = (mTaps + 1) * mPhases;
    mKernelSize = mTaps * mPhases;
    mHorizontalTable.resize(mCoeffTableSize);
    mVerticalTable.resize(mCoeffTableSize);
    mWindow.resize(mKernelSize);
    mFilterKernel.resize(mKernelSize);
    mInterpolatorKernel.resize(mKernelSize);
    build_rectangle_window(mWindow.data());

    // Phases lie one power of two above the tap count apart in the RAM.
    unsigned stride = 1;
    // Ends at the smallest power of two above mTaps, which leaves room for mTaps + 1 words: 7 taps
    // give 8, and 8 taps give 16.
    while (stride <= mTaps)
    {
        stride <<= 1;
    }
    for (unsigned i = 0; i < mPhases; i++)
    {
        for (unsigned j = 0; j <= mTaps; j++)
        {
            const uint32_t reg = i * stride + j;
            mHorizontalTable[i * (mTaps + 1) + j] = {reg, 0};
            mVerticalTable[i * (mTaps + 1) + j] = {reg, 0};
        }
    }
    // Valid unity-ratio coefficients before the first ratio is asked for.
    build_selected_kernel(mInterpolatorKernel.data(), 1.0, mInterpolatorType);
    // These rows skip normalize_kernel; where too few taps cut the cubic short, the centre-tap
    // correction in setup_fixed_point_data makes up the difference.
    setup_fixed_point_data(mInterpolatorKernel.data(), mHorizontalTable.data());
    setup_fixed_point_data(mInterpolatorKernel.data(), mVerticalTable.data());
    build_selected_kernel(mFilterKernel.data(), 1.0, mFilterType);
}

VLK4FIRCoeffGenDvr::~VLK4FIRCoeffGenDvr() = default;

// Values up to and including last are kept. A larger one becomes -1, which build_selected_kernel
// turns into linear interpolation.
int32_t VLK4FIRCoeffGenDvr::kept(unsigned value, unsigned last)
{
    return value <= last ? static_cast<int32_t>(value) : -1;
}

void VLK4FIRCoeffGenDvr::set_filter_type(VLK4Scaler4kFilterType type)
{
    mFilterType = kept(type, VLK4Scaler4kFilter_ZeroOrder);
}

void VLK4FIRCoeffGenDvr::set_interpolator_type(VLK4Scaler4kFilterType type)
{
    mInterpolatorType = kept(type, VLK4Scaler4kFilter_ZeroOrder);
}

int32_t VLK4FIRCoeffGenDvr::set_window_type(VLK4Scaler4kWindowFunction type)
{
    return set_window_type(type, cDefaultKaiserBeta);
}

// The window depends on the type, beta and tap count but not on the ratio, so it is built here and
// reused by make_coef_set. beta matters for Kaiser alone.
int32_t VLK4FIRCoeffGenDvr::set_window_type(VLK4Scaler4kWindowFunction type, double beta)
{
    mWindowType = kept(type, VLK4Scaler4kWindow_Kaiser);
    switch (mWindowType)
    {
    case VLK4Scaler4kWindow_Rectangle:
        build_rectangle_window(mWindow.data());
        break;
    case VLK4Scaler4kWindow_Bartlett:
        build_bartlett_window(mWindow.data());
        break;
    case VLK4Scaler4kWindow_Hann:
        build_hanning_window(mWindow.data());
        break;
    case VLK4Scaler4kWindow_Hamming:
        build_hamming_window(mWindow.data());
        break;
    case VLK4Scaler4kWindow_Blackman:
        build_blackman_window(mWindow.data());
        break;
    case VLK4Scaler4kWindow_Kaiser:
        build_kaiser_window(mWindow.data(), beta);
        break;
    default:
        break;
    }
    return mWindowType;
}

std::vector<double> VLK4FIRCoeffGenDvr::phaseFractions() const
{
    std::vector<double> fractions(mPhases);
    double f = 0.0;
    for (unsigned i = 0; i < mPhases; i++)
    {
        fractions[i] = f;
        // The phase count is a power of two of at most 1024, so these sums are exact in a double:
        // 4 phases give 0, 0.25, 0.5 and 0.75, and 1 is never reached.
        f += 1.0 / mPhases;
    }
    return fractions;
}

// Fills every phase row: tap(k, f) gives the value of tap k at phase fraction f.
template <class F> void VLK4FIRCoeffGenDvr::fillRows(double* array, F tap)
{
    const std::vector<double> fractions = phaseFractions();
    for (unsigned i = 0; i < mPhases; i++)
    {
        for (unsigned k = 0; k < mTaps; k++)
        {
            // Kernel rows are mTaps wide, without the shift slot that makes table rows mTaps + 1
            // wide.
            array[i * mTaps + k] = tap(k, fractions[i]);
        }
    }
}

void VLK4FIRCoeffGenDvr::make_coef_set(double a, double b)
{
    // Rebuilt on each call, because set_interpolator_type only stores the type.
    build_selected_kernel(mInterpolatorKernel.data(), 1.0, mInterpolatorType);
    normalize_kernel(mInterpolatorKernel.data());
    const double divisor = a == 0.0 ? cSmallestDivisor : a;
    const double ratio = std::fabs(b / divisor);
    double* result = mInterpolatorKernel.data();
    // From a ratio of 1 upwards the interpolator is used alone. Below 1 the ratio becomes the sinc
    // filter's cutoff, to damp detail the smaller output cannot hold and that would otherwise
    // alias.
    if (ratio < 1.0)
    {
        build_selected_kernel(mFilterKernel.data(), ratio, mFilterType);
        // The window changes the row sums, so it has to come before normalising. Once both kernels
        // are normalised, a blend of w and 1 - w parts still sums to 1.
        apply_selected_window(mFilterKernel.data(), mWindow.data());
        normalize_kernel(mFilterKernel.data());
        // At ratio 0.9 the weight is -0.1 * 5 + 1 = 0.5, an even mix. At 0.5 it is -1.5, which
        // mix_tables clamps to 0, leaving the filter alone.
        mix_tables(mFilterKernel.data(), mInterpolatorKernel.data(), mFilterKernel.data(),
                   (ratio - 1.0) * cBlendSlope + 1.0);
        result = mFilterKernel.data();
    }
    setup_fixed_point_data(result, mHorizontalTable.data());
    setup_fixed_point_data(result, mVerticalTable.data());
}

void VLK4FIRCoeffGenDvr::build_selected_kernel(double* kernel, double x, int32_t type)
{
    switch (type)
    {
    case VLK4Scaler4kFilter_Cubic:
        build_oh4_cubic(kernel);
        break;
    case VLK4Scaler4kFilter_Sinc:
    case VLK4Scaler4kFilter_SincAlt:
        build_sinc_lpf_table(kernel, x);
        break;
    case VLK4Scaler4kFilter_ZeroOrder:
        build_zero_order_kernel(kernel);
        break;
    // Takes -1 and any kept type that has no case above.
    default:
        build_linear_interp(kernel);
        break;
    }
}

// An even function that is 1 at 0 and 0 at offsets 1, 2 and 3, so at phase 0 a sample passes
// through unchanged. It reaches 3 taps to either side and needs six taps for its full shape. At
// 0.5 it gives 0.1667 - 0.5833 + 1 = 0.5833.
double VLK4FIRCoeffGenDvr::oh4_cubic_function(double t)
{
    const double u = std::fabs(t);
    if (u < 1.0)
    {
        return (4.0 / 3.0) * u * u * u - (7.0 / 3.0) * u * u + 1.0;
    }
    if (u < 2.0)
    {
        return -(7.0 / 12.0) * u * u * u + 3.0 * u * u - (59.0 / 12.0) * u + 2.5;
    }
    if (u < 3.0)
    {
        return (1.0 / 12.0) * u * u * u - (2.0 / 3.0) * u * u + (7.0 / 4.0) * u - 1.5;
    }
    return 0.0;
}

// The zeros lie at multiples of 1 / x: every whole tap at x = 1, every second tap at x = 0.5. A
// smaller x thus widens the main lobe and lowers the cutoff.
double VLK4FIRCoeffGenDvr::sinc_lpf_function(double t, double x)
{
    // A cutoff of 0 (a ratio with b = 0) would give 0/0 at every tap; the limit of sin(u)/u as u goes
    // to 0 is 1, so such a filter is the plain average of its taps rather than a row of NaNs.
    const double arg = std::numbers::pi * x * t;
    if (arg == 0.0)
    {
        return 1.0;
    }
    return std::sin(arg) / arg;
}

// Sums the power series of the modified Bessel function of order zero, getting each term from the
// last by the factor z^2 / m^2 with m = 2, 4, 6 and so on. For z = 2 the terms run 1, 1, 0.25,
// 0.0278, and the sum nears 2.2796. For z = 0 it stops after one pass with 1.
double VLK4FIRCoeffGenDvr::I0(double z)
{
    double sum = 1.0;
    double term = 1.0;
    double m = 0.0;
    do
    {
        m += 2.0;
        term *= z * z / (m * m);
        sum += term;
    } while (term > sum * cI0Precision);
    return sum;
}

void VLK4FIRCoeffGenDvr::build_oh4_cubic(double* kernel)
{
    // Being a double, centre keeps k - centre from wrapping for the taps below it. With 8 taps,
    // tap 4 lies at offset f and tap 3 at f - 1, so weight moves from tap 4 to tap 3 as the phase
    // grows.
    const double centre = static_cast<double>(mTaps / 2);
    fillRows(kernel, [centre](unsigned k, double f) { return oh4_cubic_function(k - centre + f); });
}

void VLK4FIRCoeffGenDvr::build_sinc_lpf_table(double* kernel, double x)
{
    const double centre = static_cast<double>(mTaps / 2);
    fillRows(kernel, [centre, x](unsigned k, double f) { return sinc_lpf_function(k - centre + f, x); });
}

// Picks the nearest sample: the centre tap for fractions below 0.5, the tap before it from 0.5 on.
void VLK4FIRCoeffGenDvr::build_zero_order_kernel(double* kernel)
{
    const unsigned centre = mTaps / 2;
    fillRows(kernel,
             [centre](unsigned k, double f)
             {
                 if (k == centre)
                 {
                     return f < 0.5 ? 1.0 : 0.0;
                 }
                 if (k + 1 == centre)
                 {
                     return f < 0.5 ? 0.0 : 1.0;
                 }
                 return 0.0;
             });
}

// Shares the weight between the centre tap and the one before it: f = 0.25 gives 0.75 and 0.25.
void VLK4FIRCoeffGenDvr::build_linear_interp(double* kernel)
{
    const unsigned centre = mTaps / 2;
    fillRows(kernel,
             [centre](unsigned k, double f)
             {
                 if (k == centre)
                 {
                     return 1.0 - f;
                 }
                 if (k + 1 == centre)
                 {
                     return f;
                 }
                 return 0.0;
             });
}

void VLK4FIRCoeffGenDvr::build_rectangle_window(double* window)
{
    fillRows(window, [](unsigned, double) { return 1.0; });
}

// A triangle over positions k + f from 0 to n. With 8 taps, position 2 gives 0.5, position 4 gives
// 1 and position 6 gives 2 - 1.5 = 0.5. For an even tap count the peak at n / 2 meets the kernel's
// offset 0 at every phase.
void VLK4FIRCoeffGenDvr::build_bartlett_window(double* window)
{
    const double n = mTaps;
    fillRows(window,
             [n](unsigned k, double f)
             {
                 const double a = (2.0 / n) * (k + f);
                 return a > 1.0 ? 2.0 - a : a;
             });
}

void VLK4FIRCoeffGenDvr::build_hanning_window(double* window)
{
    const double n = mTaps;
    fillRows(window, [n](unsigned k, double f)
             { return 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * (k + f) / n)); });
}

// Unlike the Hann window, this one does not fall to zero at position 0: it starts at 0.54 - 0.46 =
// 0.08 and reaches 1 at n / 2.
void VLK4FIRCoeffGenDvr::build_hamming_window(double* window)
{
    const double n = mTaps;
    fillRows(window, [n](unsigned k, double f)
             { return 0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * (k + f) / n); });
}

// Starts at 0.42 - 0.5 + 0.08 = 0 and peaks at 0.42 + 0.5 + 0.08 = 1.
void VLK4FIRCoeffGenDvr::build_blackman_window(double* window)
{
    const double n = mTaps;
    fillRows(window,
             [n](unsigned k, double f)
             {
                 const double x = k + f;
                 return 0.42 - 0.5 * std::cos(2.0 * std::numbers::pi * x / n) +
                        0.08 * std::cos(4.0 * std::numbers::pi * x / n);
             });
}

void VLK4FIRCoeffGenDvr::build_kaiser_window(double* window, double beta)
{
    const double half = mTaps / 2.0;
    const double scale = I0(beta);
    fillRows(window,
             [half, beta, scale](unsigned k, double f)
             {
                 // k + f stays within 0 and mTaps, so s lies between -1 and 1 and the square root
                 // never sees a negative value. Dividing by I0(beta) makes the peak at s = 0
                 // exactly 1.
                 const double s = (k + f - half) / half;
                 return I0(beta * std::sqrt(1.0 - s * s)) / scale;
             });
}

// Gives each phase row the same gain of 1; otherwise flat input would change in level from phase
// to phase. A row's sum is the divisor, so it must not be zero.
void VLK4FIRCoeffGenDvr::normalize_kernel(double* kernel)
{
    for (unsigned i = 0; i < mPhases; i++)
    {
        double* row = kernel + i * mTaps;
        double sum = 0.0;
        for (unsigned k = 0; k < mTaps; k++)
        {
            sum += row[k];
        }
        const double reciprocal = 1.0 / sum;
        for (unsigned k = 0; k < mTaps; k++)
        {
            row[k] *= reciprocal;
        }
    }
}

void VLK4FIRCoeffGenDvr::apply_selected_window(double* kernel, double* window)
{
    for (unsigned e = 0; e < mKernelSize; e++)
    {
        kernel[e] *= window[e];
    }
}

// Works element by element, so out may be the same array as an input, which make_coef_set relies
// on.
void VLK4FIRCoeffGenDvr::mix_tables(double* filter, double* interpolator, double* out, double weight)
{
    const double w = weight < 0.0 ? 0.0 : (weight > 1.0 ? 1.0 : weight);
    for (unsigned e = 0; e < mKernelSize; e++)
    {
        out[e] = interpolator[e] * w + filter[e] * (1.0 - w);
    }
}

void VLK4FIRCoeffGenDvr::setup_fixed_point_data(double* kernel, tblElement* table)
{
    const unsigned centre = mTaps / 2;
    for (unsigned i = 0; i < mPhases; i++)
    {
        const double* row = kernel + i * mTaps;
        tblElement* words = table + i * (mTaps + 1);
        double largest = 0.0;
        for (unsigned k = 0; k < mTaps; k++)
        {
            largest = std::fmax(largest, std::fabs(row[k]));
        }
        unsigned shift = 0;
        // One shift serves the whole row. A largest coefficient of 0.3 doubles to 0.6 and then
        // 1.2, giving shift 2 and the word 0.3 * 2^25, about 10066330. Small coefficients gain
        // precision this way, up to the cap.
        while (largest < cJustBelowOne && shift < cMaxShift)
        {
            largest *= 2.0;
            shift++;
        }
        words[mTaps].value = shift;
        const int64_t unity = int64_t{1} << (cFractionBits + shift);
        const double scale = static_cast<double>(unity);
        // Adds up the rounded words to find the error against unity. Three taps of 1/3 get shift 2
        // and round to 11184811 each; their sum 33554433 is one above 2^25, so the centre word
        // becomes 11184810.
        int64_t sum = 0;
        for (unsigned k = 0; k < mTaps; k++)
        {
            const double scaled = row[k] * scale;
            // The cast truncates towards zero, so half is added or subtracted by sign to round to
            // nearest: -2.7 becomes -3.2 and then -3.
            const int64_t word = static_cast<int64_t>(row[k] >= 0.0 ? scaled + 0.5 : scaled - 0.5);
            words[k].value = static_cast<uint32_t>(word);
            sum += word;
        }
        // Unity gain exactly: the whole rounding error lands on the centre tap.
        words[centre].value = static_cast<uint32_t>(
            static_cast<int64_t>(static_cast<int32_t>(words[centre].value)) + (unity - sum));
    }
}
