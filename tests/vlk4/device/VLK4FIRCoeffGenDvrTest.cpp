// The polyphase FIR coefficient maths: kernels, windows, the blend between interpolation and low-pass
// filtering, and the block-floating-point words of the coefficient RAMs.

#include "vlk4/device/VLK4FIRCoeffGenDvr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

constexpr unsigned kTaps = 32;
constexpr unsigned kSubpixelBits = 5;
constexpr unsigned kPhases = 32;
constexpr unsigned kRow = kTaps + 1;

// The 32-bit word of tap k in phase row i, as the two's-complement value it stands for.
int32_t Word(VLK4FIRCoeffGenDvr& gen, unsigned phase, unsigned tap)
{
    return static_cast<int32_t>(gen.horizontalTable()[phase * kRow + tap].value);
}

uint32_t Shift(VLK4FIRCoeffGenDvr& gen, unsigned phase)
{
    return gen.horizontalTable()[phase * kRow + kTaps].value;
}

// The row's words with zeros everywhere but taps first.. of the expectation.
void ExpectRow(VLK4FIRCoeffGenDvr& gen, unsigned phase, uint32_t shift, unsigned first,
               const std::vector<int32_t>& words)
{
    EXPECT_EQ(shift, Shift(gen, phase)) << "phase " << phase;
    for (unsigned k = 0; k < kTaps; k++)
    {
        const int32_t expected = k >= first && k < first + words.size() ? words[k - first] : 0;
        EXPECT_EQ(expected, Word(gen, phase, k)) << "phase " << phase << " tap " << k;
    }
}

TEST(VLK4FIRCoeffGenDvrTest, TablesAreLaidOutOnePhasePerPowerOfTwoAboveTheTapCount)
{
    VLK4FIRCoeffGenDvr gen(kTaps, kSubpixelBits);
    EXPECT_EQ(33u * 32u, gen.getCoeffTblSize());
    EXPECT_EQ(0u, gen.horizontalTable()[0].reg);
    EXPECT_EQ(32u, gen.horizontalTable()[32].reg); // phase 0's shift word
    EXPECT_EQ(64u, gen.horizontalTable()[33].reg); // phase 1, tap 0
    EXPECT_EQ(96u, gen.verticalTable()[65].reg);   // phase 1's shift word
    EXPECT_EQ(31u * 64u + 32u, gen.verticalTable()[33 * 32 - 1].reg);
    EXPECT_EQ(2, gen.get_filter_type());
    EXPECT_EQ(1, gen.get_interpolator_type());
    EXPECT_EQ(0, gen.get_window_type());

    // Seven taps still leave the phases eight words apart; eight taps need sixteen.
    VLK4FIRCoeffGenDvr seven(7, 1);
    EXPECT_EQ(8u, seven.horizontalTable()[8].reg);
    VLK4FIRCoeffGenDvr eight(8, 1);
    EXPECT_EQ(16u, eight.horizontalTable()[9].reg);
}

// The cubic interpolator's worked phases, which the constructor already holds and a ratio of one or
// more gives again.
TEST(VLK4FIRCoeffGenDvrTest, CubicInterpolatorGivesTheWorkedPhasesBitForBit)
{
    VLK4FIRCoeffGenDvr gen(kTaps, kSubpixelBits);
    for (double ratio : {0.0, 1.0, 2.0})
    {
        if (ratio != 0.0)
        {
            gen.make_coef_set(1.0, ratio);
        }
        ExpectRow(gen, 0, 0, 16, {0x800000});
        // 2^24 x (1/256, -11/256, 1/4, 7/8, -25/256, 3/256).
        ExpectRow(gen, 8, 1, 13, {65536, -720896, 4194304, 14680064, -1638400, 196608});
        // 2^24 x (1/96, -3/32, 7/12, 7/12, -3/32, 1/96), rounded; they sum to 2^24 already.
        ExpectRow(gen, 16, 1, 13, {174763, -1572864, 9786709, 9786709, -1572864, 174763});
    }
}

// Zero-order filter against a linear interpolator: at phase 8 the filter is (tap 15, tap 16) = (0, 1)
// and the interpolator (1/4, 3/4), so the words show the blend weight.
TEST(VLK4FIRCoeffGenDvrTest, RatioBlendsFilterIntoInterpolatorBetweenFourFifthsAndOne)
{
    struct Case
    {
        double a;
        double b;
        uint32_t shift;
        int32_t tap15;
        int32_t tap16;
    } const cases[] = {
        {1.0, 0.5, 0, 0, 0x800000},        // filter alone (weight clamped to 0)
        {1.0, 0.8, 0, 0, 0x800000},        // filter alone
        {1.0, 0.85, 1, 1048576, 15728640}, // weight 1/4: (1/16, 15/16)
        {1.0, 0.9, 1, 2097152, 14680064},  // weight 1/2: (1/8, 7/8)
        {1.0, 1.0, 1, 4194304, 12582912},  // interpolator alone: (1/4, 3/4)
        {-2.0, 4.0, 1, 4194304, 12582912}, // the ratio's magnitude counts
        {0.0, 0.0005, 0, 0, 0x800000},     // a = 0 counts as 0.001: ratio 0.5
        {0.0, 1.0, 1, 4194304, 12582912},  // ratio 1000
    };
    for (const Case& c : cases)
    {
        VLK4FIRCoeffGenDvr gen(kTaps, kSubpixelBits);
        gen.set_filter_type(VLK4Scaler4kFilter_ZeroOrder);
        gen.set_interpolator_type(VLK4Scaler4kFilter_Linear);
        gen.make_coef_set(c.a, c.b);
        SCOPED_TRACE(testing::Message() << "a " << c.a << " b " << c.b);
        ExpectRow(gen, 8, c.shift, 15, {c.tap15, c.tap16});
    }
}

TEST(VLK4FIRCoeffGenDvrTest, UnknownTypesAreKeptAsMinusOneGiveLinearKernelsAndKeepTheWindow)
{
    VLK4FIRCoeffGenDvr gen(kTaps, kSubpixelBits);
    EXPECT_EQ(2, gen.set_window_type(VLK4Scaler4kWindow_Hann));
    gen.set_filter_type(static_cast<VLK4Scaler4kFilterType>(9));
    gen.set_interpolator_type(static_cast<VLK4Scaler4kFilterType>(9));
    EXPECT_EQ(-1, gen.set_window_type(static_cast<VLK4Scaler4kWindowFunction>(7)));
    EXPECT_EQ(-1, gen.get_filter_type());
    EXPECT_EQ(-1, gen.get_interpolator_type());
    EXPECT_EQ(-1, gen.get_window_type());
    // Hann still: 0 at the row's start, 1/2 a quarter of the way in.
    EXPECT_DOUBLE_EQ(0.0, gen.window()[0]);
    EXPECT_DOUBLE_EQ(0.5, gen.window()[8]);
    gen.make_coef_set(1.0, 1.0);
    ExpectRow(gen, 0, 0, 16, {0x800000});
    ExpectRow(gen, 8, 1, 15, {4194304, 12582912});
    ExpectRow(gen, 16, 1, 15, {0x800000, 0x800000});
}

TEST(VLK4FIRCoeffGenDvrTest, ZeroOrderKernelSwitchesTapsAtHalfAPixel)
{
    VLK4FIRCoeffGenDvr gen(kTaps, kSubpixelBits);
    gen.set_interpolator_type(VLK4Scaler4kFilter_ZeroOrder);
    gen.make_coef_set(1.0, 1.0);
    ExpectRow(gen, 15, 0, 16, {0x800000});
    ExpectRow(gen, 16, 0, 15, {0x800000});
}

TEST(VLK4FIRCoeffGenDvrTest, WindowsTakeTheirTextbookValues)
{
    struct Case
    {
        VLK4Scaler4kWindowFunction type;
        unsigned index; // phase row x taps + tap; phase 16 adds half a tap
        double value;
    } const cases[] = {
        {VLK4Scaler4kWindow_Rectangle, 5, 1.0},
        {VLK4Scaler4kWindow_Bartlett, 8, 0.5},
        {VLK4Scaler4kWindow_Bartlett, 24, 0.5},
        {VLK4Scaler4kWindow_Bartlett, 16, 1.0},
        {VLK4Scaler4kWindow_Bartlett, 16 * kTaps + 7, 0.46875}, // x = 7.5
        {VLK4Scaler4kWindow_Hann, 8, 0.5},
        {VLK4Scaler4kWindow_Hann, 16, 1.0},
        {VLK4Scaler4kWindow_Hamming, 0, 0.08},
        {VLK4Scaler4kWindow_Hamming, 16, 1.0},
        {VLK4Scaler4kWindow_Blackman, 0, 0.0},
        {VLK4Scaler4kWindow_Blackman, 8, 0.34},
        {VLK4Scaler4kWindow_Blackman, 16, 1.0},
        {VLK4Scaler4kWindow_Kaiser, 16, 1.0},
        {VLK4Scaler4kWindow_Kaiser, 0, 1.0 / 67.23440697647797}, // 1 / I0(6)
    };
    for (const Case& c : cases)
    {
        VLK4FIRCoeffGenDvr gen(kTaps, kSubpixelBits);
        gen.set_window_type(c.type);
        EXPECT_NEAR(c.value, gen.window()[c.index], 1e-10) << "window " << c.type << " at " << c.index;
    }
}

TEST(VLK4FIRCoeffGenDvrTest, BesselSeriesAndSincMatchReferenceValues)
{
    EXPECT_DOUBLE_EQ(1.0, VLK4FIRCoeffGenDvr::I0(0.0));
    EXPECT_NEAR(1.2660658777520082, VLK4FIRCoeffGenDvr::I0(1.0), 1e-8);
    EXPECT_NEAR(67.23440697647797, VLK4FIRCoeffGenDvr::I0(6.0), 67.2 * 1e-8);
    EXPECT_DOUBLE_EQ(1.0, VLK4FIRCoeffGenDvr::sinc_lpf_function(0.0, 0.5));
    EXPECT_NEAR(0.6366197723675814, VLK4FIRCoeffGenDvr::sinc_lpf_function(1.0, 0.5), 1e-15); // 2 / pi
    EXPECT_NEAR(0.0, VLK4FIRCoeffGenDvr::sinc_lpf_function(2.0, 0.5), 1e-15);
    EXPECT_NEAR(7.0 / 12.0, VLK4FIRCoeffGenDvr::oh4_cubic_function(-0.5), 1e-14);
    EXPECT_NEAR(-3.0 / 32.0, VLK4FIRCoeffGenDvr::oh4_cubic_function(1.5), 1e-14);
    EXPECT_NEAR(1.0 / 96.0, VLK4FIRCoeffGenDvr::oh4_cubic_function(2.5), 1e-14);
    EXPECT_DOUBLE_EQ(0.0, VLK4FIRCoeffGenDvr::oh4_cubic_function(3.0));
}

// A zero cutoff takes the limit of the sinc, 1, at every tap: after normalising, each of the 32 taps of
// every phase is 1/32, which shift 5 writes as 2^28 / 32 = 0x800000.
TEST(VLK4FIRCoeffGenDvrTest, ZeroCutoffSincIsTheAverageOfAllTaps)
{
    EXPECT_DOUBLE_EQ(1.0, VLK4FIRCoeffGenDvr::sinc_lpf_function(3.0, 0.0));
    EXPECT_DOUBLE_EQ(1.0, VLK4FIRCoeffGenDvr::sinc_lpf_function(-0.25, 0.0));
    for (double a : {1.0, 0.0})
    {
        VLK4FIRCoeffGenDvr gen(kTaps, kSubpixelBits);
        gen.make_coef_set(a, 0.0);
        for (unsigned phase = 0; phase < kPhases; phase++)
        {
            ExpectRow(gen, phase, 5, 0, std::vector<int32_t>(kTaps, 0x800000));
        }
    }
}

TEST(VLK4FIRCoeffGenDvrTest, FixedPointCapsTheShiftAtSevenAndPutsTheErrorOnTheCentreTap)
{
    // Four taps, one phase. The largest coefficient stays below 1/2 even after seven doublings.
    VLK4FIRCoeffGenDvr gen(4, 0);
    double small[] = {0.001, 0.002, 0.003, 0.004};
    std::vector<tblElement> table(5);
    gen.setup_fixed_point_data(small, table.data());
    EXPECT_EQ(7u, table[4].value);
    // x 2^30: 1073741.8, 2147483.6, 3221225.5, 4294967.3; the missing 2^30 - 10737418 goes to tap 2.
    EXPECT_EQ(1073742u, table[0].value);
    EXPECT_EQ(2147484u, table[1].value);
    EXPECT_EQ(1066225631u, table[2].value);
    EXPECT_EQ(4294967u, table[3].value);

    // Halves round away from zero: -1.5 words becomes -2, 2^23 + 1.5 becomes 2^23 + 2.
    VLK4FIRCoeffGenDvr two(2, 0);
    double halves[] = {-3.0 / (1 << 24), 1.0 + 3.0 / (1 << 24)};
    std::vector<tblElement> words(3);
    two.setup_fixed_point_data(halves, words.data());
    EXPECT_EQ(0u, words[2].value);
    EXPECT_EQ(static_cast<uint32_t>(-2), words[0].value);
    EXPECT_EQ(8388610u, words[1].value);
}

// Every row of either table carries unity gain exactly, for every kernel, window and ratio.
TEST(VLK4FIRCoeffGenDvrTest, EveryRowSumsToUnityAndBothTablesMatch)
{
    const VLK4Scaler4kFilterType filters[] = {VLK4Scaler4kFilter_Linear, VLK4Scaler4kFilter_Cubic,
                                              VLK4Scaler4kFilter_Sinc, VLK4Scaler4kFilter_ZeroOrder};
    for (VLK4Scaler4kFilterType filter : filters)
    {
        for (unsigned window = 0; window <= 5; window++)
        {
            VLK4FIRCoeffGenDvr gen(kTaps, kSubpixelBits);
            gen.set_filter_type(filter);
            gen.set_window_type(static_cast<VLK4Scaler4kWindowFunction>(window));
            for (double ratio : {0.25, 0.5, 0.7, 0.8, 0.85, 0.95, 1.0, 1.5})
            {
                gen.make_coef_set(1.0, ratio);
                for (unsigned phase = 0; phase < kPhases; phase++)
                {
                    const uint32_t shift = Shift(gen, phase);
                    ASSERT_LE(shift, 7u);
                    int64_t sum = 0;
                    for (unsigned k = 0; k < kTaps; k++)
                    {
                        sum += Word(gen, phase, k);
                    }
                    ASSERT_EQ(int64_t{1} << (23 + shift), sum) << "filter " << filter << " window " << window
                                                               << " ratio " << ratio << " phase " << phase;
                }
                for (unsigned e = 0; e < gen.getCoeffTblSize(); e++)
                {
                    ASSERT_EQ(gen.horizontalTable()[e].reg, gen.verticalTable()[e].reg);
                    ASSERT_EQ(gen.horizontalTable()[e].value, gen.verticalTable()[e].value);
                }
            }
        }
    }
}

} // namespace
