// The up/down/cross converter's coefficient RAM through the driver, against a simulated RAM behind the
// block's address and data words: the full load, its order, the ROM case and the filter selection.

#include "platform/sim/peers/SimUFCCoefficientRAMPeer.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/device/VLK4UFCFilter.h"
#include "vlk4/device/VLK4UFCInterpolator.h"
#include "vlk4/widgets/VLK4UFCWidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <tuple>
#include <vector>

namespace
{

// The Zefra Rack's converter.
constexpr uint32_t kBase = 0x80;

// s15.16 with +0.5 truncated toward zero, worked out by hand for the values used below.
int32_t Fixed(double value)
{
    // The cast drops the fraction, so a value that is exact in this format stays put when positive
    // but moves when negative: 0.25 gives 16384.5 and then 16384, while -0.25 gives -16383.5 and
    // then -16383. The tests compare with EXPECT_EQ, so this has to match the driver's rounding
    // exactly.
    return static_cast<int32_t>(value * 65536.0 + 0.5);
}

// The widget writes an address word and then data words; the simulated RAM behind them stores the
// coefficients and logs the writes. Tests check the stored values for content and the log for
// order, or for the absence of writes.
class VLK4UFCCoefficientRAMTest : public VLK4BlockOnBoardTest<VLK4UFCWidget>
{
protected:
    VLK4UFCCoefficientRAMTest()
        : VLK4BlockOnBoardTest("TrivakUltra", VLK4_FeatureTable_ZefraRack, VLK4_WidgetType_UFC, kBase)
    {
    }

    void SetUp() override
    {
        // The RAM is in place before the base SetUp runs, so register writes made while the block
        // is set up already meet it. The full-load test compares the whole log without clearing it
        // first, so setup must not write any coefficient address.
        mRam = SimUFCCoefficientRAMPeer::Install(Registers(), kBase);
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mUfc = GetBlock(0);
    }

    // Sets whether the block reports RAM or ROM. It has to be called before InitUFCFilters, which
    // loads nothing for a ROM.
    void SetRAM(bool ram) { SimUFCCoefficientRAMPeer::SetMemoryIsRAM(Registers(), kBase, ram); }

    // Reduces the log to its address writes, in the order they happened, as processor, filter and
    // first coefficient. Data writes are left out, so the result shows the load's sequence and not
    // its values.
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> Addresses()
    {
        std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> result;
        for (const SimUFCCoefficientRAMPeer::Write& w : mRam->Log())
        {
            if (w.word == SimUFCCoefficientRAMPeer::cAddressWord)
            {
                result.emplace_back(w.processor, w.filter, w.coefficient);
            }
        }
        return result;
    }

    VLK4UFCWidget* mUfc = nullptr;
    std::shared_ptr<SimUFCCoefficientRAMPeer> mRam;
};

TEST_F(VLK4UFCCoefficientRAMTest, TheFullLoadFillsEveryFilterInOrderAndKeepsTheActiveBanks)
{
    SetRAM(true);
    // Register 2 belongs to the horizontal processor and register 9 to the vertical one, with the
    // active bank in bit 28 of each. The two start in different banks, so a load that left either
    // one switched would show at the end.
    SetWord(2, 1u << 28); // horizontal bank B active
    SetWord(9, 0);        // vertical bank A active
    ASSERT_EQ(2, mUfc->InitUFCFilters());

    // The expected values are designed here with the same classes and parameters: 14 taps in 16
    // phases, once at full band and once at a cutoff of 0.75.
    VLK4UFCInterpolator full;
    ASSERT_EQ(2,
              full.CreateWindowedSincInterpolator(1.0, 14, 16, VLK4_UFC_InterpolatorWindowType_Kaiser, 7.0));
    VLK4UFCInterpolator soft;
    ASSERT_EQ(2,
              soft.CreateWindowedSincInterpolator(0.75, 14, 16, VLK4_UFC_InterpolatorWindowType_Kaiser, 7.0));
    VLK4UFCInterpolator catmull(VLK4_UFC_DownscaleInterpolatorCoefs_CatmullRom, 4, 16);
    unsigned taps = 0;
    unsigned phases = 0;
    double* fullC = nullptr;
    double* softC = nullptr;
    double* catmullC = nullptr;
    full.GetCoefficients(taps, phases, fullC);
    soft.GetCoefficients(taps, phases, softC);
    catmull.GetCoefficients(taps, phases, catmullC);

    for (uint32_t p = 0; p < 2; ++p)
    {
        for (uint32_t bank = 0; bank < 2; ++bank)
        {
            SCOPED_TRACE(testing::Message() << "processor " << p << " bank " << bank);
            // Only the vertical processor's bank B holds the softer interpolator; the other three
            // banks hold the full-band one.
            const double* up = (p == 1 && bank == 1) ? softC : fullC;
            for (uint32_t f = 0; f < 16; ++f)
            {
                // A bank is 32 filters: the first 16 are the upscale phases and the next 16 serve
                // downscaling. Phase 3 of bank B is therefore filter 35 for upscaling and 51 for
                // downscaling.
                const uint32_t upFilter = f + 32 * bank;
                EXPECT_FALSE(mRam->Written(p, upFilter, 0));
                EXPECT_FALSE(mRam->Written(p, upFilter, 1));
                // The 14 taps fill coefficients 2 to 15, which is why coefficients 0 and 1 must
                // stay unwritten.
                for (uint32_t c = 0; c < 14; ++c)
                {
                    EXPECT_EQ(Fixed(up[f * 14 + c]), mRam->Coefficient(p, upFilter, 2 + c)) << f << " " << c;
                }
                VLK4UFCFilter decimation;
                // The cutoff falls by 1/32 per filter and runs on across the banks: bank A goes
                // from 1.0 to 17/32, bank B from 0.5 to 1/32. Filter 8 of bank A is cut at 0.75.
                const double cutoff = bank == 0 ? 1.0 - f / 32.0 : 0.5 - f / 32.0;
                ASSERT_EQ(2, decimation.CreateWindowedSincLowPassFilter(
                                 cutoff, 19, VLK4_UFC_DownscaleFilterWindowType_Kaiser, 4.5));
                unsigned count = 0;
                double* d = nullptr;
                decimation.GetCoefficients(count, d);
                const uint32_t downFilter = 16 + f + 32 * bank;
                // A 19-tap windowed sinc is symmetric, so the first ten taps describe it. They go
                // to coefficients 2 to 11, with the centre tap d[9] last.
                for (uint32_t c = 0; c < 10; ++c)
                {
                    EXPECT_EQ(Fixed(d[c]), mRam->Coefficient(p, downFilter, 2 + c)) << f << " " << c;
                }
                // A downscale filter shares its row with the Catmull-Rom interpolator: the four
                // taps of phase f follow the decimation half in coefficients 12 to 15.
                for (uint32_t c = 0; c < 4; ++c)
                {
                    EXPECT_EQ(Fixed(catmullC[f * 4 + c]), mRam->Coefficient(p, downFilter, 12 + c)) << f;
                }
            }
        }
    }
    // The impulse phase of the full-band interpolator is 1.0 at tap 7.
    EXPECT_EQ(65536, mRam->Coefficient(0, 0, 9));

    // One address per filter, in the load's order.
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> expected;
    // The load has three passes of 64 addresses each: upscale interpolators, decimation filters,
    // then downscale interpolators. Each address is followed by several coefficients, so the RAM's
    // address must advance by itself as data is written.
    for (auto [p, bank] : {std::pair{0u, 0u}, {0u, 1u}, {1u, 0u}, {1u, 1u}})
    {
        for (uint32_t f = 0; f < 16; ++f)
        {
            expected.emplace_back(p, f + 32 * bank, 2);
        }
    }
    // This pass is nested differently from the others: for each filter the horizontal and the
    // vertical processor are written in turn before the next filter.
    for (uint32_t bank = 0; bank < 2; ++bank)
    {
        for (uint32_t f = 0; f < 16; ++f)
        {
            expected.emplace_back(0, 16 + f + 32 * bank, 2);
            expected.emplace_back(1, 16 + f + 32 * bank, 2);
        }
    }
    // The last pass starts at coefficient 12, so it adds to the rows of the second pass without
    // overwriting the decimation taps.
    for (auto [p, bank] : {std::pair{0u, 0u}, {0u, 1u}, {1u, 0u}, {1u, 1u}})
    {
        for (uint32_t f = 0; f < 16; ++f)
        {
            expected.emplace_back(p, 16 + f + 32 * bank, 12);
        }
    }
    EXPECT_EQ(expected, Addresses());
    EXPECT_EQ(1u << 28, Word(2) & (1u << 28));
    EXPECT_EQ(0u, Word(9) & (1u << 28));
}

TEST_F(VLK4UFCCoefficientRAMTest, ARomIsNotLoaded)
{
    SetRAM(false);
    // Finding a ROM is a success and not an error: the call returns the normal status and writes
    // nothing.
    EXPECT_EQ(2, mUfc->InitUFCFilters());
    EXPECT_TRUE(mRam->Log().empty());
}

TEST_F(VLK4UFCCoefficientRAMTest, TheFixedSetGoesIntoBothBanks)
{
    SetRAM(true);
    // The type decides which set InitUFCFilters loads, so it has to be chosen first.
    ASSERT_EQ(2, mUfc->SetFilterCoefsType(VLK4_UFC_FilterCoefsType_Fixed));
    ASSERT_EQ(2, mUfc->InitUFCFilters());
    // H0p75's centre is 51606 / 65536 in horizontal filter 17; V0p459's in vertical filter 30; both banks.
    EXPECT_EQ(51606, mRam->Coefficient(0, 17, 11));
    // Filter 49 is filter 17 in bank B, 32 filters further on. Coefficient 11 is the centre tap,
    // as in the designed sets.
    EXPECT_EQ(51606, mRam->Coefficient(0, 49, 11));
    // -550 / 65536 written as -0.00839233 comes back one step toward zero: +0.5 then truncation.
    EXPECT_EQ(-549, mRam->Coefficient(0, 17, 4));
    EXPECT_EQ(32148, mRam->Coefficient(1, 30, 11));
    EXPECT_EQ(32148, mRam->Coefficient(1, 62, 11));
    // The first decimation row, filter 16, is the unity case, with 1.0 at its centre.
    EXPECT_EQ(65536, mRam->Coefficient(1, 16, 11));
    // Horizontal filters 24 to 31 and vertical filter 31 keep no decimation filter.
    EXPECT_FALSE(mRam->Written(0, 24, 2));
    EXPECT_FALSE(mRam->Written(0, 31, 11));
    EXPECT_FALSE(mRam->Written(1, 31, 2));
}

TEST_F(VLK4UFCCoefficientRAMTest, AddressAndRefusals)
{
    // Each argument is refused just past its range: filters end at 63 and coefficients at 15. The
    // largest legal pair is then accepted.
    EXPECT_EQ(-4, mUfc->SetFilterCoefficientAddress(static_cast<VLK4UFCVideoProcessor>(3), 0, 0));
    EXPECT_EQ(-4, mUfc->SetFilterCoefficientAddress(VLK4_UFC_VideoProcessor_Horizontal, 64, 0));
    EXPECT_EQ(-4, mUfc->SetFilterCoefficientAddress(VLK4_UFC_VideoProcessor_Horizontal, 0, 16));
    EXPECT_EQ(2, mUfc->SetFilterCoefficientAddress(VLK4_UFC_VideoProcessor_Vertical, 63, 15));
    // The coefficient is in the low bits, the filter starts at bit 8 and the processor is bit 16:
    // 0x10000 + 63 x 256 + 15 is 0x13F0F.
    EXPECT_EQ(0x13F0Fu, Word(46));
    VLK4UFCVideoProcessor processor = VLK4_UFC_VideoProcessor_Horizontal;
    unsigned char filter = 0;
    unsigned char coefficient = 0;
    ASSERT_EQ(2, mUfc->GetFilterCoefficientAddress(processor, filter, coefficient));
    EXPECT_EQ(VLK4_UFC_VideoProcessor_Vertical, processor);
    EXPECT_EQ(63u, filter);
    EXPECT_EQ(15u, coefficient);

    // The accepted address above was logged. Clearing it lets one check at the end prove that none
    // of the refused loads wrote even an address.
    mRam->ClearLog();
    const double values[10] = {};
    // Downscale rows are numbered 16 to 31 within a bank, so 15 and 32 are the nearest values
    // outside at either end.
    EXPECT_EQ(-4, mUfc->LoadDownscaleDecimationFilter(VLK4_UFC_VideoProcessor_Horizontal,
                                                      VLK4_UFC_RAMCoefficientBank_BankA, 15, values));
    EXPECT_EQ(-4, mUfc->LoadDownscaleDecimationFilter(VLK4_UFC_VideoProcessor_Horizontal,
                                                      VLK4_UFC_RAMCoefficientBank_BankA, 32, values));
    EXPECT_EQ(-4, mUfc->LoadUpscaleInterpolatorFilter(VLK4_UFC_VideoProcessor_Horizontal,
                                                      static_cast<VLK4UFCRAMCoefficientBank>(3), 0, values));
    EXPECT_EQ(-6, mUfc->LoadDownscaleInterpolatorFilter(VLK4_UFC_VideoProcessor_Horizontal,
                                                        VLK4_UFC_RAMCoefficientBank_BankA, 16, nullptr));
    // An upscale row takes 14 taps, so this four-tap interpolator is refused as a whole, with a
    // different status from an index out of range.
    VLK4UFCInterpolator wrong(VLK4_UFC_DownscaleInterpolatorCoefs_CatmullRom, 4, 16);
    EXPECT_EQ(-2, mUfc->LoadUpscaleInterpolator(VLK4_UFC_VideoProcessor_Horizontal,
                                                VLK4_UFC_RAMCoefficientBank_BankA, &wrong));
    // One tap more than the 19 of the designed filters; the length is checked before anything is
    // written.
    VLK4UFCFilter wide;
    wide.CreateWindowedSincLowPassFilter(0.5, 20, VLK4_UFC_DownscaleFilterWindowType_Kaiser, 4.5);
    EXPECT_EQ(-4, mUfc->LoadDownscaleDecimationFilter(VLK4_UFC_VideoProcessor_Horizontal,
                                                      VLK4_UFC_RAMCoefficientBank_BankA, 16, &wide));
    EXPECT_TRUE(mRam->Log().empty());

    // A single coefficient, rounded (a negative one moves one step toward zero), read back through the RAM.
    ASSERT_EQ(2, mUfc->SetFilterCoefficient(VLK4_UFC_VideoProcessor_Vertical, 5, 3, -0.25));
    EXPECT_EQ(-16383, mRam->Coefficient(1, 5, 3));
    ASSERT_EQ(2, mUfc->SetFilterCoefficient(VLK4_UFC_VideoProcessor_Vertical, 5, 4, 0.25));
    EXPECT_EQ(16384, mRam->Coefficient(1, 5, 4));
    double value = 0.0;
    ASSERT_EQ(2, mUfc->GetFilterCoefficient(VLK4_UFC_VideoProcessor_Vertical, 5, 3, value));
    // The read returns what the RAM holds, so the rounding step shows and the result is not
    // exactly -0.25.
    EXPECT_EQ(-16383.0 / 65536.0, value);
}

// One filter selection: the coefficient set, processor, mode and scale that go in, then the filter
// number and bank bit expected in the register.
struct SelectCase
{
    VLK4UFCFilterCoefsType type;
    bool vertical;
    VLK4UFCProcessingMode mode;
    double scale;
    uint32_t select;
    int bank; // bank bit afterwards: 0 A, 1 B; -1 untouched (preset to B)
};

TEST_F(VLK4UFCCoefficientRAMTest, FilterSelectionByScale)
{
    // For the windowed sinc sets a downscale picks the step (1 - scale) x 32, counted across both
    // banks. Scale 0.75 is step 8, filter 16 + 8 = 24; 0.5 is step 16, the first row of bank B,
    // filter 48. Step 32 for scale 0.0 is held at the last row, 63, and scales above 1 use row 16.
    // A vertical upscale takes the softer bank B up to and including 0.75.
    const SelectCase cases[] = {
        {VLK4_UFC_FilterCoefsType_WindowedSincSets, false, VLK4_UFC_ProcessingMode_Downscale, 1.0, 16, 0},
        {VLK4_UFC_FilterCoefsType_WindowedSincSets, false, VLK4_UFC_ProcessingMode_Downscale, 0.5, 48, 1},
        {VLK4_UFC_FilterCoefsType_WindowedSincSets, false, VLK4_UFC_ProcessingMode_Downscale, 0.0, 63, 1},
        {VLK4_UFC_FilterCoefsType_WindowedSincSets, false, VLK4_UFC_ProcessingMode_Downscale, 1.7, 16, 0},
        {VLK4_UFC_FilterCoefsType_WindowedSincSets, true, VLK4_UFC_ProcessingMode_Downscale, 0.75, 24, 0},
        {VLK4_UFC_FilterCoefsType_Fixed, false, VLK4_UFC_ProcessingMode_Downscale, 0.6, 19, -1},
        {VLK4_UFC_FilterCoefsType_Fixed, false, VLK4_UFC_ProcessingMode_Downscale, 0.95, 16, -1},
        {VLK4_UFC_FilterCoefsType_Fixed, true, VLK4_UFC_ProcessingMode_Downscale, 0.3, 25, -1},
        {VLK4_UFC_FilterCoefsType_Fixed, true, VLK4_UFC_ProcessingMode_Downscale, 0.8, 17, -1},
        {VLK4_UFC_FilterCoefsType_Fixed, true, VLK4_UFC_ProcessingMode_Upscale, 2.0, 0, 0},
        {VLK4_UFC_FilterCoefsType_WindowedSincSets, true, VLK4_UFC_ProcessingMode_Upscale, 0.75, 32, 1},
        {VLK4_UFC_FilterCoefsType_WindowedSincSets, true, VLK4_UFC_ProcessingMode_Upscale, 0.76, 0, 0},
        {VLK4_UFC_FilterCoefsType_WindowedSincSets, false, VLK4_UFC_ProcessingMode_Upscale, 0.5, 0, -1},
        // The unity decimation row, banks untouched: the block's rule for designed decimation.
        {VLK4_UFC_FilterCoefsType_DesignedDecimation, true, VLK4_UFC_ProcessingMode_Upscale, 2.0, 16, -1},
    };
    for (const SelectCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.vertical << " " << c.mode << " " << c.scale);
        const uint32_t word = c.vertical ? 9 : 2;
        // Starting with bank B active separates a bank that was cleared from one that was left
        // alone. It also means that an expected 1 and an expected -1 read the same afterwards.
        SetWord(word, 1u << 28);
        ASSERT_EQ(2, mUfc->SetFilterCoefsType(c.type));
        ASSERT_EQ(2, c.vertical ? mUfc->SetVFilterSelect(c.mode, c.scale)
                                : mUfc->SetHFilterSelect(c.mode, c.scale));
        // The filter number is in bits 12 to 17. The next check takes everything from bit 28 up,
        // so it also requires the bits above the bank bit to be zero.
        EXPECT_EQ(c.select, (Word(word) >> 12) & 0x3F);
        EXPECT_EQ(c.bank == 0 ? 0u : 1u, Word(word) >> 28);
    }
    EXPECT_EQ(-4, mUfc->SetHFilterSelect(static_cast<VLK4UFCProcessingMode>(3), 1.0));
    // The setter accepts an unknown type without complaint; it is refused only when a filter is
    // selected.
    ASSERT_EQ(2, mUfc->SetFilterCoefsType(static_cast<VLK4UFCFilterCoefsType>(7)));
    EXPECT_EQ(-4, mUfc->SetVFilterSelect(VLK4_UFC_ProcessingMode_Downscale, 0.5));
}

// With designed decimation each downscale selection writes its filter into the bank that is not
// active and then switches to it, so the bank in use is not rewritten while it is selected.
TEST_F(VLK4UFCCoefficientRAMTest, DesignedDecimationAlternatesBanks)
{
    ASSERT_EQ(2, mUfc->SetFilterCoefsType(VLK4_UFC_FilterCoefsType_DesignedDecimation));
    // Bank A is active at the start, so the first design must go to bank B.
    SetWord(2, 0);
    ASSERT_EQ(2, mUfc->SetHFilterSelect(VLK4_UFC_ProcessingMode_Downscale, 0.5));
    // The select field stays at 16 for either bank, and bit 28 alone tells them apart. The
    // windowed sinc sets differ here, as their number includes the bank.
    EXPECT_EQ(16u, (Word(2) >> 12) & 0x3F);
    EXPECT_EQ(1u, Word(2) >> 28);
    VLK4UFCFilter half;
    half.CreateWindowedSincLowPassFilter(0.5, 19, VLK4_UFC_DownscaleFilterWindowType_Kaiser, 4.5);
    unsigned count = 0;
    double* d = nullptr;
    half.GetCoefficients(count, d);
    // Row 16 of bank B is filter 48 in the RAM, and d[9] is the centre tap, stored at coefficient
    // 2 + 9 = 11.
    EXPECT_EQ(Fixed(d[9]), mRam->Coefficient(0, 48, 11));
    // Asking for the same scale again still designs, loads and switches: the filter now lands in
    // row 16 of bank A.
    ASSERT_EQ(2, mUfc->SetHFilterSelect(VLK4_UFC_ProcessingMode_Downscale, 0.5));
    EXPECT_EQ(0u, Word(2) >> 28);
    EXPECT_EQ(Fixed(d[9]), mRam->Coefficient(0, 16, 11));
}

} // namespace
