// The converter's decimation filters and interpolators: fixed tables, windowed-sinc designs, the window
// tables against values worked out independently (arbitrary precision), and the refusals.

#include "vlk4/device/VLK4UFCFilter.h"
#include "vlk4/device/VLK4UFCFilterTables.h"
#include "vlk4/device/VLK4UFCInterpolator.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace
{

// Checks the filter and interpolator classes and the window tables behind them. Both classes
// follow one path: allocate coefficients, fill them from a fixed table or a sinc, apply a window,
// and normalise, with the design functions running the steps together and some tests calling them
// singly. GetCoefficients hands out the object's own memory, so the helpers copy it for
// before-and-after comparisons, while a few tests write through the pointer to set up a special
// case. Status 2 is success; -2, -4 and -6 are the refusals. Exact comparison is used for stored
// decimals and this tolerance for computed values.
constexpr double cTight = 1e-12;

// Returns a copy, so a result taken before a refused call stays comparable after it. A filter
// without coefficients still answers with 2 but gives an empty vector.
std::vector<double> Coefficients(VLK4UFCFilter& filter)
{
    unsigned count = 0;
    double* values = nullptr;
    EXPECT_EQ(2, filter.GetCoefficients(count, values));
    return values == nullptr ? std::vector<double>{} : std::vector<double>(values, values + count);
}

// A copy of an interpolator's coefficients, stored phase after phase with all taps of a phase
// together. With 14 taps, tap 6 of phase 4 is value 4 x 14 + 6 = 62.
struct Interpolation
{
    unsigned taps = 0;
    unsigned phases = 0;
    std::vector<double> values;
    double At(unsigned phase, unsigned tap) const { return values[phase * taps + tap]; }
};

// The tap and phase counts are taken even when there are no values, so the tests can see them fall
// to 0 after memory is freed.
Interpolation Coefficients(VLK4UFCInterpolator& interpolator)
{
    Interpolation result;
    double* values = nullptr;
    EXPECT_EQ(2, interpolator.GetCoefficients(result.taps, result.phases, values));
    if (values != nullptr)
    {
        result.values.assign(values, values + result.taps * result.phases);
    }
    return result;
}

TEST(VLK4UFCFilterTest, FixedTablesMirrorAboutTheCentreAndSumToUnity)
{
    // Types 1 to 22 are the ones with a table; 0 and 23 are refused further down.
    for (uint32_t type = 1; type <= 22; ++type)
    {
        SCOPED_TRACE(type);
        VLK4UFCFilter filter(static_cast<VLK4UFCDownscaleFilterType>(type));
        const std::vector<double> c = Coefficients(filter);
        ASSERT_EQ(19u, c.size());
        double sixteenths = 0.0;
        for (unsigned j = 0; j < 19; ++j)
        {
            EXPECT_EQ(c[j], c[18 - j]);
            // The tables store multiples of 1/65536 rounded to eight decimals, and rounding gets
            // the whole number back: 0.78744507 x 65536 is about 51606.0001, so 51606. The sum is
            // then made of whole numbers and can be compared exactly.
            sixteenths += std::round(c[j] * 65536.0);
        }
        EXPECT_EQ(65536.0, sixteenths);
    }
}

TEST(VLK4UFCFilterTest, FixedTablesHoldTheirValuesToEightDecimals)
{
    VLK4UFCFilter h075(VLK4_UFC_DownscaleFilterCoefs_H0p75);
    const std::vector<double> c = Coefficients(h075);
    // Compared exactly, because the table holds the rounded decimal itself and not the quotient
    // 51606 / 65536, which is 0.787445068 and a little smaller.
    EXPECT_EQ(0.78744507, c[9]);  // 51606 / 65536
    EXPECT_EQ(-0.00839233, c[2]); // -550 / 65536
    EXPECT_EQ(-0.00839233, c[16]);
    VLK4UFCFilter unity(VLK4_UFC_DownscaleFilterCoefs_Unity);
    const std::vector<double> u = Coefficients(unity);
    EXPECT_EQ(1.0, u[9]);
    EXPECT_EQ(0.0, u[0]);
    // The paired V tables share their contents.
    VLK4UFCFilter a(VLK4_UFC_DownscaleFilterCoefs_V0p58);
    VLK4UFCFilter b(VLK4_UFC_DownscaleFilterCoefs_V0p387);
    EXPECT_EQ(Coefficients(a), Coefficients(b));
}

TEST(VLK4UFCFilterTest, UnknownTypeIsRefusedAndLeavesTheFilterAlone)
{
    VLK4UFCFilter filter(VLK4_UFC_DownscaleFilterCoefs_H0p50);
    const std::vector<double> before = Coefficients(filter);
    // 0 and 23 lie just outside the known types. The refusal has to come before the present
    // coefficients are freed or overwritten.
    EXPECT_EQ(-4, filter.Init(static_cast<VLK4UFCDownscaleFilterType>(0)));
    EXPECT_EQ(-4, filter.Init(static_cast<VLK4UFCDownscaleFilterType>(23)));
    EXPECT_EQ(before, Coefficients(filter));
}

// With cutoff 1.0 the sinc is sampled at whole distances from the centre tap 9, where it is zero
// except at distance 0. The zeros are computed through a sine of multiples of pi, hence the
// tolerance.
TEST(VLK4UFCFilterTest, RectangleFullBandIsTheUnitImpulse)
{
    VLK4UFCFilter filter;
    ASSERT_EQ(
        2, filter.CreateWindowedSincLowPassFilter(1.0, 19, VLK4_UFC_DownscaleFilterWindowType_Rectangle, 0));
    const std::vector<double> c = Coefficients(filter);
    ASSERT_EQ(19u, c.size());
    for (unsigned i = 0; i < 19; ++i)
    {
        EXPECT_NEAR(i == 9 ? 1.0 : 0.0, c[i], cTight) << i;
    }
}

TEST(VLK4UFCFilterTest, KaiserDesignAtHalfBand)
{
    VLK4UFCFilter filter;
    ASSERT_EQ(
        2, filter.CreateWindowedSincLowPassFilter(0.5, 19, VLK4_UFC_DownscaleFilterWindowType_Kaiser, 4.5));
    const std::vector<double> c = Coefficients(filter);
    ASSERT_EQ(19u, c.size());
    // The first half with the centre at 9; the rest is its mirror image. At cutoff 0.5 each even
    // distance from the centre falls on a zero of the sinc: tap 7 is two away, and Sinc(0.5 x 2)
    // is 0. The centre is slightly above 0.5 because the set is normalised to a sum of 1 after the
    // window.
    const std::array<double, 10> expected = {0.002023772806410272, 0,
                                             -0.01106458981263034, 0,
                                             0.03298286735612174,  0,
                                             -0.08470343525432472, 0,
                                             0.31068960270970375,  0.5001435643894385};
    for (unsigned i = 0; i < 10; ++i)
    {
        EXPECT_NEAR(expected[i], c[i], cTight) << i;
        EXPECT_NEAR(expected[i], c[18 - i], cTight) << i;
    }
}

TEST(VLK4UFCFilterTest, EvenTapCountsGrowByOneAndOnly19TapsAreWindowed)
{
    VLK4UFCFilter filter;
    // A symmetric filter with a centre tap needs an odd count, so 18 becomes 19, which is the one
    // length the window tables fit.
    ASSERT_EQ(
        2, filter.CreateWindowedSincLowPassFilter(0.5, 18, VLK4_UFC_DownscaleFilterWindowType_Kaiser, 4.5));
    EXPECT_EQ(19u, Coefficients(filter).size());

    // 21 coefficients: the window refuses them, the plain sinc is normalised.
    ASSERT_EQ(
        2, filter.CreateWindowedSincLowPassFilter(0.5, 20, VLK4_UFC_DownscaleFilterWindowType_Kaiser, 4.5));
    const std::vector<double> c = Coefficients(filter);
    ASSERT_EQ(21u, c.size());
    // Tap 9 divided by the centre is 0.6366, which is 2 / pi or Sinc(0.5), so no window has
    // changed the values. Tap 0 is ten away from the centre and lands on a zero, Sinc(5).
    EXPECT_NEAR(0.4847182938398938, c[10], cTight);
    EXPECT_NEAR(0.3085812498867556, c[9], cTight);
    EXPECT_NEAR(0.0, c[0], cTight);
    EXPECT_EQ(-4, filter.ApplyWindow(VLK4_UFC_DownscaleFilterWindowType_Hann, 0));
}

TEST(VLK4UFCFilterTest, DesignRefusals)
{
    VLK4UFCFilter filter;
    EXPECT_EQ(-4, filter.CreateWindowedSincLowPassFilter(0.5, 0, VLK4_UFC_DownscaleFilterWindowType_Hann, 0));
    EXPECT_EQ(-4,
              filter.CreateWindowedSincLowPassFilter(1.01, 19, VLK4_UFC_DownscaleFilterWindowType_Hann, 0));
    // Both calls are refused because the two failed designs left the filter without coefficients.
    // They must stay before the successful design at the end of this test.
    EXPECT_EQ(-6, filter.ApplyWindow(VLK4_UFC_DownscaleFilterWindowType_Hann, 0));
    EXPECT_EQ(-6, filter.Normalize());

    // A negative cutoff designs the same filter as its magnitude: the sinc is even.
    VLK4UFCFilter negative;
    ASSERT_EQ(2,
              negative.CreateWindowedSincLowPassFilter(-0.5, 19, VLK4_UFC_DownscaleFilterWindowType_Hann, 0));
    ASSERT_EQ(2, filter.CreateWindowedSincLowPassFilter(0.5, 19, VLK4_UFC_DownscaleFilterWindowType_Hann, 0));
    EXPECT_EQ(Coefficients(filter), Coefficients(negative));
}

// Types 0 and 18 lie outside the tables. Calling ApplyWindow directly reports the refusal, whereas
// the design function carries on past it and still returns 2.
TEST(VLK4UFCFilterTest, WindowWithoutATableIsRefusedBeforeTouchingTheCoefficients)
{
    VLK4UFCFilter filter;
    ASSERT_EQ(
        2, filter.CreateWindowedSincLowPassFilter(0.5, 19, VLK4_UFC_DownscaleFilterWindowType_Rectangle, 0));
    const std::vector<double> before = Coefficients(filter);
    EXPECT_EQ(-4, filter.ApplyWindow(static_cast<VLK4_UFC_DownscaleFilterWindowType>(0), 0));
    EXPECT_EQ(-4, filter.ApplyWindow(static_cast<VLK4_UFC_DownscaleFilterWindowType>(18), 0));
    EXPECT_EQ(before, Coefficients(filter));
    // The design itself goes on without the window.
    ASSERT_EQ(2, filter.CreateWindowedSincLowPassFilter(
                     0.5, 19, static_cast<VLK4_UFC_DownscaleFilterWindowType>(99), 0));
    // Same values as the rectangle design, so leaving the window out and applying the rectangle
    // come to the same thing.
    EXPECT_EQ(before, Coefficients(filter));
}

TEST(VLK4UFCFilterTest, ASetSummingToZeroStaysUnnormalised)
{
    VLK4UFCFilter filter;
    // A set whose positive and negative coefficients cancel.
    ASSERT_EQ(2, filter.AllocCoefMemory(19));
    // A full-band sinc gives 1 at the centre and zero, up to rounding, at the other taps. After
    // the three writes below only 0.25 and -0.25 are left, which cancel.
    ASSERT_EQ(2, filter.LoadSincFunction(1.0));
    unsigned count = 0;
    double* c = nullptr;
    // The pointer leads to the filter's own memory, so the writes below change what Normalize
    // sees.
    filter.GetCoefficients(count, c);
    c[9] = 0.0;
    c[0] = 0.25;
    c[18] = -0.25;
    // Dividing by this sum would ruin the set, so the call gives -2 and the values have to stay as
    // written.
    EXPECT_EQ(-2, filter.Normalize());
    EXPECT_EQ(0.25, c[0]);
    EXPECT_EQ(-0.25, c[18]);
}

TEST(VLK4UFCFilterTest, AllocationCounts)
{
    VLK4UFCFilter filter;
    // A count of zero is refused, and the filter then reports no coefficients. For the
    // interpolator, zero in either dimension is enough.
    EXPECT_EQ(-2, filter.AllocCoefMemory(0));
    EXPECT_EQ(0u, Coefficients(filter).size());
    EXPECT_EQ(2, filter.AllocCoefMemory(5));
    EXPECT_EQ(5u, Coefficients(filter).size());
    EXPECT_EQ(2, filter.FreeCoefMemory());
    EXPECT_EQ(0u, Coefficients(filter).size());
    VLK4UFCInterpolator interpolator;
    EXPECT_EQ(-2, interpolator.AllocCoefMemory(14, 0));
    EXPECT_EQ(-2, interpolator.AllocCoefMemory(0, 16));
    // Unequal numbers, so that swapped taps and phases would show.
    EXPECT_EQ(2, interpolator.AllocCoefMemory(3, 5));
    Interpolation got = Coefficients(interpolator);
    EXPECT_EQ(3u, got.taps);
    EXPECT_EQ(5u, got.phases);
    EXPECT_EQ(2, interpolator.FreeCoefMemory());
    got = Coefficients(interpolator);
    EXPECT_EQ(0u, got.taps);
    EXPECT_EQ(0u, got.phases);
}

TEST(VLK4UFCFilterTest, SincIsOneAtZero)
{
    // At zero the formula sin(pi x) / (pi x) would be 0 / 0, so this value needs a case of its own
    // and is exactly 1.
    EXPECT_EQ(1.0, VLK4UFCFilter::Sinc(0.0));
    EXPECT_NEAR(2.0 / 3.141592653589793, VLK4UFCFilter::Sinc(0.5), cTight);
    EXPECT_NEAR(0.0, VLK4UFCInterpolator::Sinc(3.0), cTight);
}

// A window parameter and the beta of the table it should select.
struct KaiserCase
{
    double parameter;
    double beta;
};

TEST(VLK4UFCFilterTablesTest, KaiserParameterPicksTheNearestHalfStepTiesUp)
{
    const KaiserCase cases[] = {{7.0, 7.0},    {7.25, 7.5},
                                {7.2499, 7.0}, {0.2, 1.0},
                                {1.25, 1.5},   {9.75, 10.0},
                                {9.7, 9.5},    {12.0, 10.0},
                                {-3.0, 1.0},   {std::numeric_limits<double>::quiet_NaN(), 10.0}};
    for (const KaiserCase& c : cases)
    {
        EXPECT_EQ(c.beta, VLK4UFCFilterTables::KaiserBeta(c.parameter)) << c.parameter;
    }
    // The table the parameter selects is the one for that β: points 0 and 4 at β = 7.0.
    const double* w = VLK4UFCFilterTables::FilterWindow(VLK4_UFC_DownscaleFilterWindowType_Kaiser, 7.1);
    // 7.1 is nearest to 7.0. A filter window has 19 points with its peak of 1.0 at point 9.
    ASSERT_NE(nullptr, w);
    EXPECT_EQ(0.0059314124, w[0]);
    EXPECT_EQ(0.3385947183, w[4]);
    EXPECT_EQ(1.0, w[9]);
}

TEST(VLK4UFCFilterTablesTest, WindowPointsToTenDecimals)
{
    // Only points 0 to 9 are listed, because the window mirrors about point 9 and the loop checks
    // point 18 - n against the same value.
    const std::array<double, 10> kaiser45 = {0.057204403,  0.1361667522, 0.2432531935, 0.3735380213,
                                             0.517944952,  0.6641464428, 0.7980819175, 0.905866505,
                                             0.9757799989, 1.0};
    const std::array<double, 10> chebyshev = {0.1160357505, 0.1710018922, 0.2760041831, 0.4017753322,
                                              0.5401241801, 0.6797189217, 0.8074485352, 0.9102216746,
                                              0.9768974511, 1.0};
    const double* k = VLK4UFCFilterTables::FilterWindow(VLK4_UFC_DownscaleFilterWindowType_Kaiser, 4.5);
    const double* c = VLK4UFCFilterTables::FilterWindow(VLK4_UFC_DownscaleFilterWindowType_Chebyshev, 0);
    ASSERT_NE(nullptr, k);
    ASSERT_NE(nullptr, c);
    for (unsigned n = 0; n < 10; ++n)
    {
        EXPECT_NEAR(kaiser45[n], k[n], 1e-15) << n;
        EXPECT_NEAR(kaiser45[n], k[18 - n], 1e-15) << n;
        EXPECT_NEAR(chebyshev[n], c[n], 1e-15) << n;
        EXPECT_NEAR(chebyshev[n], c[18 - n], 1e-15) << n;
    }

    struct Point
    {
        VLK4_UFC_DownscaleFilterWindowType type;
        unsigned n;
        double value;
    };
    // Worked by hand from the window definitions.
    const Point points[] = {
        {VLK4_UFC_DownscaleFilterWindowType_Bartlett, 3, 1.0 / 3.0},
        {VLK4_UFC_DownscaleFilterWindowType_Hann, 6, 0.75}, // 0.5 (1 - cos(2π/3))
        {VLK4_UFC_DownscaleFilterWindowType_Hamming, 0, 0.08},
        {VLK4_UFC_DownscaleFilterWindowType_Blackman, 9, 1.0},
        {VLK4_UFC_DownscaleFilterWindowType_Triangle, 0, 0.1},
        {VLK4_UFC_DownscaleFilterWindowType_Triangle, 18, 0.1},
        {VLK4_UFC_DownscaleFilterWindowType_Tukey, 9, 1.0},
        {VLK4_UFC_DownscaleFilterWindowType_Tukey, 0, 0.0},
        {VLK4_UFC_DownscaleFilterWindowType_Parzen, 0, 0.0002915877},   // 2 (0.5 / 9.5)^3 = 2 / 6859
        {VLK4_UFC_DownscaleFilterWindowType_Gaussian, 0, 0.0439369336}, // exp(-3.125)
        {VLK4_UFC_DownscaleFilterWindowType_Lanczos, 9, 1.0},
    };
    for (const Point& p : points)
    {
        const double* w = VLK4UFCFilterTables::FilterWindow(p.type, 0);
        ASSERT_NE(nullptr, w);
        // Wider than the tolerance above, because the expected values are full fractions and the
        // tables stop at ten decimals: 1/3 and 0.3333333333 already differ by about 3e-11.
        EXPECT_NEAR(p.value, w[p.n], 1e-10) << p.type << " " << p.n;
    }

    // Interpolator windows have 224 points, 14 taps x 16 phases, with the peak at point 112. That
    // leaves 112 points before the peak and 111 after it, so the last point is not equal to the
    // first; it pairs with point 1.
    const double* ik = VLK4UFCFilterTables::InterpolatorWindow(VLK4_UFC_InterpolatorWindowType_Kaiser, 7.0);
    ASSERT_NE(nullptr, ik);
    EXPECT_EQ(0.0059314124, ik[0]);
    EXPECT_EQ(0.3414573046, ik[50]);
    EXPECT_EQ(1.0, ik[112]);
    EXPECT_EQ(0.0072951662, ik[223]);
    // A window type without a table gives a null pointer, which ApplyWindow turns into its
    // refusal.
    EXPECT_EQ(nullptr,
              VLK4UFCFilterTables::InterpolatorWindow(static_cast<VLK4_UFC_InterpolatorWindowType>(6), 0));
    EXPECT_EQ(nullptr,
              VLK4UFCFilterTables::FilterWindow(static_cast<VLK4_UFC_DownscaleFilterWindowType>(0), 0));
}

// Four threads ask for the same table, and equal pointers show that they share one. Each thread
// writes its own element, and all are joined before the elements are read, so the test itself
// needs no lock.
TEST(VLK4UFCFilterTablesTest, TablesAreBuiltOnceWhateverThreadAsksFirst)
{
    std::array<const double*, 4> seen{};
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < seen.size(); ++i)
    {
        threads.emplace_back(
            [&seen, i] {
                // i is captured by value because the loop goes on while the thread runs; a
                // reference would read a changed or dead counter.
                seen[i] =
                    VLK4UFCFilterTables::InterpolatorWindow(VLK4_UFC_InterpolatorWindowType_Kaiser, 7.0);
            });
    }
    for (std::thread& t : threads)
    {
        t.join();
    }
    for (const double* s : seen)
    {
        EXPECT_EQ(seen[0], s);
    }
}

TEST(VLK4UFCInterpolatorTest, FixedTablesStartWithTheUnitImpulseAtTheBaseSample)
{
    struct Case
    {
        VLK4UFCInterpolatorType type;
        unsigned taps;
        unsigned base;
    };
    // The base sample is tap taps / 2: 2 of 4 and 7 of 14. At phase 0 the output lies exactly on
    // that sample, so an interpolating kernel returns it unchanged.
    const Case cases[] = {{VLK4_UFC_DownscaleInterpolatorCoefs_Bilinear, 4, 2},
                          {VLK4_UFC_DownscaleInterpolatorCoefs_CatmullRom, 4, 2},
                          {VLK4_UFC_DownscaleInterpolatorCoefs_CubicLagrange, 4, 2},
                          {VLK4_UFC_DownscaleInterpolatorCoefs_Lanczos2, 4, 2},
                          {VLK4_UFC_UpscaleInterpolatorCoefs_Lanczos3, 14, 7},
                          {VLK4_UFC_UpscaleInterpolatorCoefs_Lanczos7, 14, 7},
                          {VLK4_UFC_UpscaleInterpolatorCoefs_14pt, 14, 7}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        VLK4UFCInterpolator interpolator;
        ASSERT_EQ(2, interpolator.Init(c.type, c.taps, 16));
        const Interpolation got = Coefficients(interpolator);
        ASSERT_EQ(c.taps, got.taps);
        ASSERT_EQ(16u, got.phases);
        for (unsigned k = 0; k < c.taps; ++k)
        {
            EXPECT_EQ(k == c.base ? 1.0 : 0.0, got.At(0, k)) << k;
        }
    }
    // The B-spline smooths even at phase 0: 1/6, 4/6, 1/6.
    VLK4UFCInterpolator bspline(VLK4_UFC_DownscaleInterpolatorCoefs_CubicBSpline, 4, 16);
    const Interpolation b = Coefficients(bspline);
    EXPECT_EQ(0.0, b.At(0, 0));
    // The table holds 1/6 rounded to ten decimals, so this literal is an exact match. The three
    // weights still add up to 1.
    EXPECT_EQ(0.1666666667, b.At(0, 1));
    EXPECT_EQ(0.6666666667, b.At(0, 2));
    EXPECT_EQ(0.1666666667, b.At(0, 3));
}

TEST(VLK4UFCInterpolatorTest, FixedTableValues)
{
    VLK4UFCInterpolator catmull(VLK4_UFC_DownscaleInterpolatorCoefs_CatmullRom, 4, 16);
    const Interpolation cr = Coefficients(catmull);
    // Phase 4 is a quarter of the way from tap 2 towards tap 1, so the lower tap gains weight as
    // the phase rises. At t = 0.25, tap 2 is 1 - 2.5 t² + 1.5 t³ = 0.8671875, and the four weights
    // sum to 1.
    const std::array<double, 4> crPhase4 = {-0.0234375, 0.2265625, 0.8671875, -0.0703125};
    for (unsigned k = 0; k < 4; ++k)
    {
        EXPECT_EQ(crPhase4[k], cr.At(4, k)) << k;
    }
    VLK4UFCInterpolator lanczos2(VLK4_UFC_DownscaleInterpolatorCoefs_Lanczos2, 4, 16);
    const Interpolation l2 = Coefficients(lanczos2);
    const std::array<double, 4> l2Phase5 = {-0.0275186926, 0.3101795759, 0.8024450774, -0.0851059607};
    for (unsigned k = 0; k < 4; ++k)
    {
        EXPECT_EQ(l2Phase5[k], l2.At(5, k)) << k;
    }
    VLK4UFCInterpolator lanczos3(VLK4_UFC_UpscaleInterpolatorCoefs_Lanczos3, 14, 16);
    const Interpolation l3 = Coefficients(lanczos3);
    // This kernel reaches three samples to each side, so only taps 4 to 9 of the 14 are non-zero.
    const std::array<double, 14> l3Phase5 = {
        0, 0, 0, 0, 0.0112939179, -0.0874034858, 0.3540056764, 0.8352981711, -0.1444833132, 0.0312890335,
        0, 0, 0, 0};
    for (unsigned k = 0; k < 14; ++k)
    {
        EXPECT_EQ(l3Phase5[k], l3.At(5, k)) << k;
    }
    VLK4UFCInterpolator designed(VLK4_UFC_UpscaleInterpolatorCoefs_14pt, 14, 16);
    const Interpolation d = Coefficients(designed);
    EXPECT_EQ(0.06248474, d.At(1, 6));  // 4095 / 65536
    EXPECT_EQ(0.06248474, d.At(15, 7)); // phase 15 is phase 1 reversed
    EXPECT_EQ(-0.18258667, d.At(8, 5)); // -11966 / 65536
    // Phase p lies as far from one neighbour as phase 16 - p from the other, so one is the other
    // reversed. Phase 0 is left out because its partner would be phase 16, which does not exist;
    // phase 8 is compared with itself.
    for (unsigned p = 1; p < 16; ++p)
    {
        for (unsigned k = 0; k < 14; ++k)
        {
            EXPECT_EQ(d.At(p, k), d.At(16 - p, 13 - k)) << p << " " << k;
        }
    }
}

TEST(VLK4UFCInterpolatorTest, InitPadsAroundTheTableAndRefusesWhatItCannotHold)
{
    VLK4UFCInterpolator padded;
    ASSERT_EQ(2, padded.Init(VLK4_UFC_DownscaleInterpolatorCoefs_CatmullRom, 16, 16));
    VLK4UFCInterpolator plain(VLK4_UFC_DownscaleInterpolatorCoefs_CatmullRom, 4, 16);
    const Interpolation p16 = Coefficients(padded);
    const Interpolation p4 = Coefficients(plain);
    ASSERT_EQ(16u, p16.taps);
    for (unsigned p = 0; p < 16; ++p)
    {
        for (unsigned k = 0; k < 16; ++k)
        {
            // The twelve extra taps are split evenly, six zeros on each side, so the four table
            // values land on taps 6 to 9 and the base sample moves from tap 2 to tap 8, again the
            // middle.
            const double expected = (k >= 6 && k < 10) ? p4.At(p, k - 6) : 0.0;
            EXPECT_EQ(expected, p16.At(p, k)) << p << " " << k;
        }
    }
    // An odd pad puts the extra zero after.
    VLK4UFCInterpolator odd(VLK4_UFC_DownscaleInterpolatorCoefs_Bilinear, 5, 16);
    const Interpolation o = Coefficients(odd);
    // Five taps leave one to pad. Half of it rounds down to no zero in front, so the base stays at
    // tap 2 and the zero becomes tap 4.
    EXPECT_EQ(1.0, o.At(0, 2));
    EXPECT_EQ(0.0, o.At(0, 4));

    // A table cannot be cut down: fewer taps than it has, or a phase count other than its 16,
    // gives -2. The unknown types 0 and 12 are asked for with a size that would fit, so their -4
    // is about the type alone.
    EXPECT_EQ(-2, padded.Init(VLK4_UFC_DownscaleInterpolatorCoefs_CatmullRom, 3, 16));
    EXPECT_EQ(-2, padded.Init(VLK4_UFC_DownscaleInterpolatorCoefs_CatmullRom, 4, 8));
    EXPECT_EQ(-2, padded.Init(VLK4_UFC_UpscaleInterpolatorCoefs_Lanczos3, 13, 16));
    EXPECT_EQ(-4, padded.Init(static_cast<VLK4UFCInterpolatorType>(0), 14, 16));
    EXPECT_EQ(-4, padded.Init(static_cast<VLK4UFCInterpolatorType>(12), 14, 16));
}

// Expected coefficients of one design, for a cutoff and four places in the 14 x 16 set.
struct DesignCase
{
    double cutoff;
    double phase4tap6;
    double phase4tap7;
    double phase8tap7;
    double phase8tap0;
};

// Tap j of phase p lies at (16 j + p - 112) / 16 samples from the centre. Phase 4 thus has tap 7
// at 0.25 and tap 6 at -0.75, and for phase 8 tap 0 is at -6.5 and tap 13 at 6.5, which makes that
// phase symmetric.
TEST(VLK4UFCInterpolatorTest, KaiserDesignsOfTheBlock)
{
    const DesignCase cases[] = {
        {1.0, 0.28909896589013284, 0.8965312121178202, 0.6261337833753701, 0.00103050077609549},
        {0.75, 0.400965166641278, 0.7043532945226889, 0.5784608404006905, 0.0003943478388062564},
    };
    for (const DesignCase& c : cases)
    {
        SCOPED_TRACE(c.cutoff);
        VLK4UFCInterpolator interpolator;
        ASSERT_EQ(2, interpolator.CreateWindowedSincInterpolator(
                         c.cutoff, 14, 16, VLK4_UFC_InterpolatorWindowType_Kaiser, 7.0));
        const Interpolation got = Coefficients(interpolator);
        ASSERT_EQ(14u, got.taps);
        ASSERT_EQ(16u, got.phases);
        EXPECT_NEAR(c.phase4tap6, got.At(4, 6), cTight);
        EXPECT_NEAR(c.phase4tap7, got.At(4, 7), cTight);
        EXPECT_NEAR(c.phase8tap7, got.At(8, 7), cTight);
        EXPECT_NEAR(c.phase8tap0, got.At(8, 0), cTight);
        for (unsigned j = 0; j < 14; ++j)
        {
            // Halfway between two samples the phase reads the same both ways (tap 0 is at -6.5).
            EXPECT_NEAR(got.At(8, j), got.At(8, 13 - j), cTight) << j;
        }
        for (unsigned p = 0; p < 16; ++p)
        {
            double sum = 0.0;
            for (unsigned j = 0; j < 14; ++j)
            {
                sum += got.At(p, j);
            }
            // Each phase is normalised by itself. Unequal sums would change the level of the
            // output from one phase to the next.
            EXPECT_NEAR(1.0, sum, cTight) << p;
        }
    }
}

TEST(VLK4UFCInterpolatorTest, DesignRefusals)
{
    VLK4UFCInterpolator interpolator;
    // Unlike the decimation filter, the interpolator refuses a negative cutoff instead of using
    // its magnitude.
    EXPECT_EQ(-4, interpolator.CreateWindowedSincInterpolator(-0.5, 14, 16,
                                                              VLK4_UFC_InterpolatorWindowType_Kaiser, 7));
    EXPECT_EQ(-4, interpolator.CreateWindowedSincInterpolator(1.5, 14, 16,
                                                              VLK4_UFC_InterpolatorWindowType_Kaiser, 7));
    EXPECT_EQ(-4, interpolator.CreateWindowedSincInterpolator(1.0, 0, 16,
                                                              VLK4_UFC_InterpolatorWindowType_Kaiser, 7));
    EXPECT_EQ(-4, interpolator.CreateWindowedSincInterpolator(1.0, 14, 0,
                                                              VLK4_UFC_InterpolatorWindowType_Kaiser, 7));
    // The refused designs allocated nothing, so there are no coefficients to window or normalise.
    // Reordering an empty set, in contrast, counts as done and gives 2.
    EXPECT_EQ(-6, interpolator.ApplyWindow(VLK4_UFC_InterpolatorWindowType_Kaiser, 7));
    EXPECT_EQ(-6, interpolator.NormalizeSubFilters());
    EXPECT_EQ(2, interpolator.TransformBigInterpolatorToSeparateFilters());
}

TEST(VLK4UFCInterpolatorTest, WindowsBeyondTheirTablesAreRefusedBeforeAnythingIsComputed)
{
    // 14 x 32 would need 448 window points; the tables hold 224.
    VLK4UFCInterpolator wide;
    ASSERT_EQ(2, wide.AllocCoefMemory(14, 32));
    // Filled first, so that a window applied in part would show in the comparison below.
    ASSERT_EQ(2, wide.LoadSincFunction(1.0));
    const Interpolation before = Coefficients(wide);
    EXPECT_EQ(-4, wide.ApplyWindow(VLK4_UFC_InterpolatorWindowType_Kaiser, 7.0));
    EXPECT_EQ(before.values, Coefficients(wide).values);
    EXPECT_EQ(-4, wide.ApplyWindow(static_cast<VLK4_UFC_InterpolatorWindowType>(0), 0));
    EXPECT_EQ(-4, wide.ApplyWindow(static_cast<VLK4_UFC_InterpolatorWindowType>(6), 0));
    EXPECT_EQ(before.values, Coefficients(wide).values);

    // The design still completes, unwindowed: the rectangle design of the same shape.
    VLK4UFCInterpolator unwindowed;
    ASSERT_EQ(2, unwindowed.CreateWindowedSincInterpolator(0.75, 14, 32,
                                                           VLK4_UFC_InterpolatorWindowType_Kaiser, 7));
    VLK4UFCInterpolator rectangle;
    ASSERT_EQ(2, rectangle.CreateWindowedSincInterpolator(0.75, 14, 32,
                                                          VLK4_UFC_InterpolatorWindowType_Rectangle, 0));
    // Exact equality: the refused window left no trace, and normalisation then ran on the same
    // sinc in both.
    EXPECT_EQ(Coefficients(rectangle).values, Coefficients(unwindowed).values);
}

TEST(VLK4UFCInterpolatorTest, APhaseSummingToZeroLeavesEveryPhaseUnnormalised)
{
    VLK4UFCInterpolator interpolator;
    ASSERT_EQ(2, interpolator.AllocCoefMemory(2, 2));
    unsigned taps = 0;
    unsigned phases = 0;
    double* c = nullptr;
    interpolator.GetCoefficients(taps, phases, c);
    c[0] = 1.0;
    c[1] = 3.0; // phase 0 sums to 4
    c[2] = 0.5;
    c[3] = -0.5; // phase 1 sums to 0
    // All sums have to be checked before the first division. Handling one phase at a time would
    // already have turned phase 0 into 0.25 and 0.75 when phase 1 is found to sum to zero.
    EXPECT_EQ(-2, interpolator.NormalizeSubFilters());
    EXPECT_EQ(1.0, c[0]);
    EXPECT_EQ(3.0, c[1]);
    EXPECT_EQ(0.5, c[2]);
}

// The sinc is loaded as one long sequence in order of position, in which neighbouring values
// belong to neighbouring phases; the transform gathers the taps of each phase. Value 3 of the
// input is 1 x 2 + 1, tap 1 of phase 1, and moves to place 1 x 3 + 1 = 4.
TEST(VLK4UFCInterpolatorTest, LongSequenceBecomesPhaseMajor)
{
    VLK4UFCInterpolator interpolator;
    ASSERT_EQ(2, interpolator.AllocCoefMemory(3, 2));
    unsigned taps = 0;
    unsigned phases = 0;
    double* c = nullptr;
    interpolator.GetCoefficients(taps, phases, c);
    // Value j x phases + p belongs to tap j of phase p.
    const std::array<double, 6> sequence = {10, 20, 11, 21, 12, 22};
    std::copy(sequence.begin(), sequence.end(), c);
    ASSERT_EQ(2, interpolator.TransformBigInterpolatorToSeparateFilters());
    const std::array<double, 6> expected = {10, 11, 12, 20, 21, 22};
    for (unsigned i = 0; i < 6; ++i)
    {
        // Read through the pointer taken before the transform, so the reordered values must end up
        // in the same memory.
        EXPECT_EQ(expected[i], c[i]) << i;
    }
}

} // namespace
