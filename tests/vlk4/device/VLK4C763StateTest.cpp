// The C763 state model: presets, the parameter store and the computations that turn geometry and
// picture settings into chip parameters. Expected values are worked by hand from the chip's rules.

#include "vlk4/device/VLK4C763State.h"

#include "vlk4/common/VLK4VideoConfiguration.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace
{

// Runs the state model without a device: each test builds a VLK4C763State, feeds it a preset,
// formats or picture settings, and reads the resulting chip parameters back by id. Most setters
// take a final flag: true records the setting and leaves the parameters alone, false also runs the
// computation that depends on it. Tests therefore queue settings with true, then trigger the work
// with a last false or an explicit Calculate call. Results are compared as plain numbers, 2 being
// success and negative values the refusals. A parameter that was never stored is distinct from one
// stored as 0, so several tests check for absence.
constexpr unsigned kAll = 0xFFFFFFFF;

// Reads the whole word, with a full mask and no shift. The preloaded 0xDEADBEEF makes a getter
// that reports success without writing stand out. EXPECT is used because a gtest ASSERT cannot
// return from a function that yields a value, so after a failed read the test carries on with the
// marker.
unsigned Param(VLK4C763State& state, int id)
{
    unsigned value = 0xDEADBEEF;
    EXPECT_EQ(2, state.GetParameter(static_cast<VLK4_C763ParamID>(id), value, kAll, 0)) << "id " << id;
    return value;
}

// Treats any status but 2 as absent, so an id that was never set and an id outside the table both
// give false. Use it where a parameter must be missing, since Param would record a failure.
bool Stored(VLK4C763State& state, int id)
{
    unsigned value = 0;
    return state.GetParameter(static_cast<VLK4_C763ParamID>(id), value, kAll, 0) == 2;
}

unsigned Count(VLK4C763State& state)
{
    unsigned count = 0;
    state.GetNumDownloadParameters(count);
    return count;
}

// A state whose source and destination are the formats, nothing computed yet.
void Geometry(VLK4C763State& state, VLK4VideoFormat source, VLK4VideoFormat destination)
{
    // The ASSERTs leave this helper, not the calling test, so a refused format is reported while
    // the test goes on. Both calls pass true, which keeps the store empty until the caller asks
    // for a computation.
    ASSERT_EQ(2, state.SetSourceVideoConfig(source, true));
    ASSERT_EQ(2, state.SetDestinationVideoConfig(destination, true));
}

// Walks the download list to its end and compares ids as well as their order. Ids 0 to 732 make
// 733, and leaving out the eight from 146 to 153 gives the 725 that the count must report.
TEST(VLK4C763StateTest, APresetHoldsItsParametersInAscendingOrderWithoutTheSecondNames)
{
    VLK4C763State state(VLK4_C763Preset_625i_to_625p);
    unsigned count = 0;
    ASSERT_EQ(2, state.GetNumDownloadParameters(count));
    EXPECT_EQ(725u, count);
    std::vector<int> ids;
    VLK4_C763ParamID id{};
    unsigned value = 0;
    // Each successful call moves on to the next stored parameter, so the loop ends on the first
    // status other than 2. The two values checked on the way belong to a 625-line source:
    // 162000000 / 50 / 625 = 5184, halved and less 2 is 2590.
    while (state.GetNextDownloadParameter(id, value) == 2)
    {
        ids.push_back(id);
        if (id == VLK4_C763_IPOHCYCL)
        {
            EXPECT_EQ(2590u, value);
        }
        if (id == VLK4_C763_IPADJCT)
        {
            EXPECT_EQ(1u, value);
        }
    }
    std::vector<int> expected;
    for (int i = 0; i <= 732; i++)
    {
        // Skips 146 to 153, the second names: the preset must not list them, or the same setting
        // would be downloaded under two ids.
        if (i < 146 || i > 153)
        {
            expected.push_back(i);
        }
    }
    EXPECT_EQ(expected, ids);
    // Asking again past the end keeps returning -4; it does not wrap round to the first parameter.
    EXPECT_EQ(-4, state.GetNextDownloadParameter(id, value));
}

// Each row lists six parameters that vary between conversions. The three 1080-line rows agree in
// all but ipohcycl, which follows the field rate: 162000000 / 1125 divided by 48, 50 and 60 gives
// 3000, 2880 and 2400.
TEST(VLK4C763StateTest, PresetsDifferWhereTheConversionsDo)
{
    struct Case
    {
        VLK4_C763Preset preset;
        unsigned mct, ohcycl, oactvw, iactvw, ipohcycl, pdctrl1;
    };
    const Case cases[] = {
        {VLK4_C763Preset_525i_to_525p, 59, 856, 487, 243, 2572, 254},
        {VLK4_C763Preset_625i_to_625p, 59, 862, 577, 288, 2590, 127},
        {VLK4_C763Preset_1080i24_to_1080p48, 123, 2198, 1081, 542, 3000, 223},
        {VLK4_C763Preset_1080i25_to_1080p50, 123, 2198, 1081, 542, 2880, 223},
        {VLK4_C763Preset_1080i30_to_1080p60, 123, 2198, 1081, 542, 2400, 223},
    };
    for (const Case& c : cases)
    {
        VLK4C763State state(c.preset);
        EXPECT_EQ(c.mct, Param(state, VLK4_C763_MCT));
        EXPECT_EQ(c.ohcycl, Param(state, VLK4_C763_OHCYCL));
        EXPECT_EQ(c.oactvw, Param(state, VLK4_C763_OACTVW));
        EXPECT_EQ(c.iactvw, Param(state, VLK4_C763_IACTVW));
        EXPECT_EQ(c.ipohcycl, Param(state, VLK4_C763_IPOHCYCL));
        EXPECT_EQ(c.pdctrl1, Param(state, VLK4_C763_PDCTRL1));
        // Common values, and one that no list names.
        EXPECT_EQ(606348324u, Param(state, VLK4_C763_DLLCT));
        EXPECT_EQ(8421504u, Param(state, VLK4_C763_OFILL));
        EXPECT_EQ(32352512u, Param(state, VLK4_C763_TMPFLD1));
        // Param also requires success, so this 0 must really be stored. The two ids checked next
        // must be absent instead.
        EXPECT_EQ(0u, Param(state, VLK4_C763_UVNRCF3));
        EXPECT_FALSE(Stored(state, VLK4_C763_SELLUT_HSHRINK));
        EXPECT_FALSE(Stored(state, VLK4_C763_IFH));
    }
}

TEST(VLK4C763StateTest, EachPresetRecordsTheFormatsOfItsConversion)
{
    // Each conversion doubles its source's field rate into frames. No 1080-line interlaced format runs at
    // 24 frames: the 24 Hz preset's source is the segmented-frame format at 24 (two fields a frame on the
    // interlaced transport). Any other preset value is the 30 Hz conversion at 29.97.
    struct Case
    {
        // Held as a plain number so that the last two rows can pass 0 and 6, which select the
        // fallback conversion.
        unsigned preset;
        VLK4VideoFormat source;
        VLK4VideoRate sourceRate;
        VLK4VideoFormat destination;
        VLK4VideoRate destinationRate;
    };
    const Case cases[] = {
        {1, VLK4_VideoFormat_720x486i_2997, VLK4_VideoRate_2997, VLK4_VideoFormat_720x486p_5994,
         VLK4_VideoRate_5994},
        {2, VLK4_VideoFormat_720x576i_2500, VLK4_VideoRate_2500, VLK4_VideoFormat_720x576p_5000,
         VLK4_VideoRate_5000},
        {3, VLK4_VideoFormat_1920x1080psf_2400, VLK4_VideoRate_2400, VLK4_VideoFormat_1920x1080p_4800,
         VLK4_VideoRate_4800},
        {4, VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoRate_2500, VLK4_VideoFormat_1920x1080p_5000,
         VLK4_VideoRate_5000},
        {5, VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoRate_2997, VLK4_VideoFormat_1920x1080p_5994,
         VLK4_VideoRate_5994},
        {0, VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoRate_2997, VLK4_VideoFormat_1920x1080p_5994,
         VLK4_VideoRate_5994},
        {6, VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoRate_2997, VLK4_VideoFormat_1920x1080p_5994,
         VLK4_VideoRate_5994},
    };
    for (const Case& c : cases)
    {
        // Adds the preset number to any failure inside the loop, since the checks themselves do
        // not print it.
        SCOPED_TRACE(c.preset);
        VLK4C763State state(static_cast<VLK4_C763Preset>(c.preset));
        VLK4VideoConfiguration source;
        VLK4VideoConfiguration destination;
        ASSERT_EQ(2, state.GetSourceVideoConfig(&source));
        ASSERT_EQ(2, state.GetDestinationVideoConfig(&destination));
        // The two variables are reused for the destination, where they still hold the source's
        // values. The status checks on each getter are what show that a fresh value was written.
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        VLK4VideoRate rate = VLK4_VideoRate_Unknown;
        EXPECT_EQ(2, source.GetVideoFormat(format));
        EXPECT_EQ(c.source, format);
        EXPECT_EQ(2, source.GetVideoFrameRate(rate));
        EXPECT_EQ(c.sourceRate, rate);
        EXPECT_EQ(2, destination.GetVideoFormat(format));
        EXPECT_EQ(c.destination, format);
        EXPECT_EQ(2, destination.GetVideoFrameRate(rate));
        EXPECT_EQ(c.destinationRate, rate);
    }
}

TEST(VLK4C763StateTest, TheStoreMasksShiftsAndRefusesIdsOutsideTheTable)
{
    VLK4C763State state;
    EXPECT_EQ(0u, Count(state));
    // A write shifts first and masks afterwards: 0x12 << 4 is 0x120, and & 0xF0 leaves 0x20. The
    // read below reverses it, (0x20 & 0xF0) >> 4 = 2, so the digit cut off by the mask is lost.
    ASSERT_EQ(2, state.SetParameter(VLK4_C763_DDRCT2, 0x12, 0xF0, 4));
    EXPECT_EQ(0x20u, Param(state, VLK4_C763_DDRCT2));
    unsigned value = 0;
    EXPECT_EQ(2, state.GetParameter(VLK4_C763_DDRCT2, value, 0xF0, 4));
    EXPECT_EQ(2u, value);
    // A write replaces just the bits under its mask. 0xFFFF & 0x0F is 0x0F, which joins the 0x20
    // already there to give 0x2F; overwriting the whole word would lose the upper field.
    ASSERT_EQ(2, state.SetParameter(VLK4_C763_DDRCT2, 0xFFFF, 0x0F, 0));
    EXPECT_EQ(0x2Fu, Param(state, VLK4_C763_DDRCT2));

    // A marker for the failing reads below: after both refusals it must still be 77, so a caller's
    // variable survives a failed get.
    value = 77;
    EXPECT_EQ(-4, state.GetParameter(static_cast<VLK4_C763ParamID>(777), value, kAll, 0));
    EXPECT_EQ(-4, state.SetParameter(static_cast<VLK4_C763ParamID>(777), 1, kAll, 0));
    EXPECT_EQ(-4, state.SetParameter(static_cast<VLK4_C763ParamID>(-1), 1, kAll, 0));
    // This id is inside the table but was never set, so the answer is -2, not the -4 given for ids
    // outside it. The count of 1 afterwards shows that neither the refused writes nor the failed
    // reads created an entry.
    EXPECT_EQ(-2, state.GetParameter(VLK4_C763_MCT, value, kAll, 0));
    EXPECT_EQ(77u, value);
    EXPECT_EQ(1u, Count(state));
    EXPECT_EQ(-6, state.Init(nullptr, 3));
}

TEST(VLK4C763StateTest, EqualityIgnoresTheAutoModeAndTheParameters)
{
    VLK4C763State a;
    VLK4C763State b;
    // The auto mode and a stored parameter are changed on one side only, and the states must still
    // compare equal. The border crop set next is a setting that does count.
    b.SetAutoTransformMode(VLK4_C763AutoTransform_Fit, true);
    b.SetParameter(VLK4_C763_MCT, 9, kAll, 0);
    EXPECT_TRUE(a == b);
    b.SetBorderCropLeft(0.25, true);
    EXPECT_TRUE(a != b);
    // NaN is unequal to itself under IEEE rules, so two states given the same NaN gain must not be
    // equal. A bytewise comparison would get this wrong.
    VLK4C763State c;
    c.SetVidProcYGain(std::numeric_limits<double>::quiet_NaN(), true);
    VLK4C763State d;
    d.SetVidProcYGain(std::numeric_limits<double>::quiet_NaN(), true);
    EXPECT_FALSE(c == d);
}

// Three sources take three paths through the same formula: a plain division, a halved one for the
// 525-line format, and a fallback for specs that hold zeros.
TEST(VLK4C763StateTest, TheDeinterlacerClockCountsCyclesPerSourceLine)
{
    {
        VLK4C763State state;
        ASSERT_EQ(2, state.SetSourceVideoConfig(VLK4_VideoFormat_1920x1080i_2500, true));
        VLK4_C763InputVideoSpecs specs{};
        VLK4VideoFormat format{};
        state.GetVideoSourceSpecs(specs, &format);
        EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2500, format);
        // The rate counts fields, two for each of the 25 frames, while totalLines covers the whole
        // frame. The clock formula divides by both, so using a frame rate here would double the
        // result.
        EXPECT_EQ(50.0, specs.fieldRate);
        EXPECT_EQ(540u, specs.linesPerField);
        EXPECT_EQ(1125u, specs.totalLines);
        EXPECT_TRUE(specs.video);
        ASSERT_EQ(2, state.CalculateDeinterlacerRegisters());
        EXPECT_EQ(2878u, Param(state, VLK4_C763_IPOHCYCL)); // 162000000 / 50 / 1125 - 2
        EXPECT_EQ(0u, Param(state, VLK4_C763_IPADJCT));
    }
    {
        VLK4C763State state;
        ASSERT_EQ(2, state.SetSourceVideoConfig(VLK4_VideoFormat_720x486i_2997, true));
        ASSERT_EQ(2, state.CalculateDeinterlacerRegisters());
        // The rate is taken as 60, not 59.94. 162000000 / 60 / 525 is 5142 in whole numbers, half
        // of that is 2571, and less 2 gives 2569.
        EXPECT_EQ(2569u, Param(state, VLK4_C763_IPOHCYCL)); // (162000000 / 60 / 525) / 2 - 2
    }
    {
        VLK4C763State state;
        VLK4_C763InputVideoSpecs specs{};
        // Starts from initialised specs so that the two zeros set below are the only values chosen
        // by the test.
        state.InitVideoSourceSpecs(specs);
        specs.fieldRate = 0.0;
        specs.totalLines = 0;
        ASSERT_EQ(2, state.SetVideoSourceSpecs(specs, VLK4_VideoFormat_Unknown, true));
        ASSERT_EQ(2, state.CalculateDeinterlacerRegisters());
        // Neither zero may reach a division. The result matches a rate of 60 (162000000 / 60 =
        // 2700000) and a shift by 10 in place of the line count: 2636, halved to 1318, less 2.
        EXPECT_EQ(1316u, Param(state, VLK4_C763_IPOHCYCL)); // ((2700000 >> 10) >> 1) - 2
    }
}

TEST(VLK4C763StateTest, TheSourceComputationSetsScanPolarityAndWindow)
{
    VLK4C763State state;
    // Set with true before the source, so nothing is computed yet. The source call below passes
    // false and runs the computation, which must pick up this mode for PDCTRL2 to come out as 24.
    state.SetPulldownMode(static_cast<VLK4_C763PulldownMode>(2), true);
    ASSERT_EQ(2, state.SetSourceVideoConfig(VLK4_VideoFormat_720x576i_2500, false));
    EXPECT_EQ(59u, Param(state, VLK4_C763_MCT));
    EXPECT_EQ(2u, Param(state, VLK4_C763_ISYCT));    // interlaced, default polarities
    EXPECT_EQ(0u, Param(state, VLK4_C763_AUTOFLD));  // from a video configuration
    EXPECT_EQ(52u, Param(state, VLK4_C763_IACTHST)); // 42 + 10
    EXPECT_EQ(8u, Param(state, VLK4_C763_ICOLORCT)); // start even, bit 3 set
    EXPECT_EQ(10u, Param(state, VLK4_C763_IACTVST));
    EXPECT_EQ(288u, Param(state, VLK4_C763_IACTVW));
    EXPECT_EQ(1u, Param(state, VLK4_C763_IPADJCT));   // 625 lines
    EXPECT_EQ(127u, Param(state, VLK4_C763_PDCTRL1)); // the 576i column
    EXPECT_EQ(24u, Param(state, VLK4_C763_PDCTRL2));  // pulldown mode 2

    // The cast names the configuration-pointer overload, as the setter also accepts a format. A
    // null pointer gives -6 for both setters and the getter.
    EXPECT_EQ(-6, state.SetSourceVideoConfig(static_cast<VLK4VideoConfiguration*>(nullptr), false));
    EXPECT_EQ(-6, state.SetDestinationVideoConfig(static_cast<VLK4VideoConfiguration*>(nullptr), false));
    EXPECT_EQ(-6, state.SetSourceVesaConfig(nullptr, false));
    EXPECT_EQ(-6, state.GetSourceVideoConfig(nullptr));
}

// Starts from a full preset so that Clear has both parameters and modes to remove. A computation
// must check its mode before it writes, otherwise a refusal could leave half a group of parameters
// behind.
TEST(VLK4C763StateTest, AfterClearEveryModeComputationRefusesAndStoresNothing)
{
    VLK4C763State state(VLK4_C763Preset_1080i30_to_1080p60);
    ASSERT_EQ(2, state.Clear());
    EXPECT_EQ(0u, Count(state));
    using Computation = EKVStatus (VLK4C763State::*)();
    // Pointers to member functions let one loop run the nine computations on the same state. They
    // take no arguments and work purely from what the state holds.
    const Computation computations[] = {
        &VLK4C763State::CalculatePulldownModeRegisters,
        &VLK4C763State::CalculateDeinterlaceCombModeRegisters,
        &VLK4C763State::CalculateDeinterlaceDiagFilterRegisters,
        &VLK4C763State::CalculateHEdgeEnhanceRegisters,
        &VLK4C763State::CalculateHEdgeFilterRegisters,
        &VLK4C763State::CalculateVEdgeEnhanceRegisters,
        &VLK4C763State::CalculateBlockNoiseReduceModeRegisters,
        &VLK4C763State::CalculateTemporalNoiseReduceModeRegisters,
        &VLK4C763State::CalculateMosquitoNoiseReduceModeRegisters,
    };
    for (Computation computation : computations)
    {
        EXPECT_EQ(-4, (state.*computation)());
    }
    EXPECT_EQ(0u, Count(state));
    // The whole computation refuses as well, with the same -4 as its separate steps.
    EXPECT_EQ(-4, state.CalculateC763Registers());
}

// The scaler's worked cases.
TEST(VLK4C763StateTest, IdentityGeometryNeedsNoScalerFilters)
{
    VLK4C763State state;
    Geometry(state, VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoFormat_1920x1080p_5994);
    ASSERT_EQ(2, state.CalculateScalerTransformRegisters());
    EXPECT_EQ(0u, Param(state, VLK4_C763_HZOOMCT));
    EXPECT_EQ(0u, Param(state, VLK4_C763_VZOOMCT));
    EXPECT_EQ(0u, Param(state, VLK4_C763_HSHRNKCT));
    // The first entry stands for each of the four tap tables. At scale 1 they must be absent from
    // the store, not filled with zeros, so that there are no taps to download.
    for (int id : {VLK4_C763_HZLUT_0, VLK4_C763_VZLUT_0, VLK4_C763_HSLUT_0, VLK4_C763_VSLUT_0})
    {
        EXPECT_FALSE(Stored(state, id));
    }
    EXPECT_EQ(20u, Param(state, VLK4_C763_OACTHST)); // 157 - 137
    EXPECT_EQ(1920u, Param(state, VLK4_C763_IACTHW));
    EXPECT_EQ(1920u, Param(state, VLK4_C763_OACTHW));
    EXPECT_EQ(52u, Param(state, VLK4_C763_IACTHST));
    EXPECT_EQ(7u, Param(state, VLK4_C763_OACTVST)); // 8 + 0 - 1
    EXPECT_EQ(1081u, Param(state, VLK4_C763_OACTVW));
}

TEST(VLK4C763StateTest, FitModeZoomsBothAxesByTheSmallerRatioAndCentres)
{
    VLK4C763State state;
    Geometry(state, VLK4_VideoFormat_720x486p_5994, VLK4_VideoFormat_1920x1080p_5994);
    // The mode has to be set before the scaler runs, because the scale is worked out inside that
    // call. The width alone would allow 1919 / 719 = 2.67, but the height allows 2.22, and Fit
    // takes the smaller so that the picture stays inside.
    state.SetAutoTransformMode(VLK4_C763AutoTransform_Fit, true);
    ASSERT_EQ(2, state.CalculateScalerTransformRegisters());
    // Scale 1079 / 485 = 2.2247 on both axes, the picture 1601.8 wide from x = 159.1.
    EXPECT_EQ(29458u, Param(state, VLK4_C763_HZSCL)); // 65536 / 2.2247 + 0.5
    EXPECT_EQ(29458u, Param(state, VLK4_C763_VZSCL));
    EXPECT_EQ(7u, Param(state, VLK4_C763_HZOOMCT));
    EXPECT_EQ(7u, Param(state, VLK4_C763_VZOOMCT));
    EXPECT_EQ(178u, Param(state, VLK4_C763_OACTHST)); // 157 + 158 - 137
    EXPECT_EQ(178u, Param(state, VLK4_C763_OAOI0HST));
    EXPECT_EQ(1779u, Param(state, VLK4_C763_OAOI0HEND)); // 178 + 1601
    EXPECT_EQ(720u, Param(state, VLK4_C763_IACTHW));
    EXPECT_EQ(720u, Param(state, VLK4_C763_OACTHW));
    EXPECT_EQ(52u, Param(state, VLK4_C763_IACTHST));
    EXPECT_EQ(5u, Param(state, VLK4_C763_OACTVST));   // 8 + 0 - 3
    EXPECT_EQ(1083u, Param(state, VLK4_C763_OACTVW)); // 1080 lines + 3
    EXPECT_EQ(10u, Param(state, VLK4_C763_IACTVST));
    EXPECT_EQ(486u, Param(state, VLK4_C763_IACTVW));
    // Horizontal zoom above 1.2 draws the unit filter: its centre tap.
    EXPECT_EQ(64u, Param(state, VLK4_C763_HZLUT_31));
}

// Calls the scale functions directly, so no formats are needed. The two states differ in where the
// filter comes from: the first computes its taps and stores them, the second names a set held in
// the chip.
TEST(VLK4C763StateTest, HalfScaleShrinksWithTheComputedCompensation)
{
    VLK4C763State state;
    ASSERT_EQ(2, state.SetHScaleRegisters(0.5));
    // Shrinking stores the scale itself, 0.5 x 65536 = 32768, where zooming stores the reciprocal.
    // The zoom control must be 0 at the same time.
    EXPECT_EQ(32768u, Param(state, VLK4_C763_HSSCL));
    EXPECT_EQ(128u, Param(state, VLK4_C763_IHSHCMP));
    EXPECT_EQ(7u, Param(state, VLK4_C763_HSHRNKCT));
    EXPECT_EQ(2u, Param(state, VLK4_C763_SHRNKADJ));
    EXPECT_EQ(0u, Param(state, VLK4_C763_HZOOMCT));
    EXPECT_TRUE(Stored(state, VLK4_C763_HSLUT_23));

    VLK4C763State rom;
    // Must precede the scale call, which then stores a set number instead of taps. That is why
    // VSLUT_0 has to be absent at the end.
    rom.SetROMFilter(true);
    ASSERT_EQ(2, rom.SetVScaleRegisters(0.5));
    EXPECT_EQ(71u, Param(rom, VLK4_C763_VSHRNKCT));
    EXPECT_EQ(130u, Param(rom, VLK4_C763_SELLUT_VSHRINK));
    EXPECT_EQ(7u, Param(rom, VLK4_C763_SELCOEFSET_VSHRINK)); // keys 50 and 50
    EXPECT_FALSE(Stored(rom, VLK4_C763_VSLUT_0));
}

// The search settles the first key before it looks at the second, so the result need not be the
// set with the smallest combined distance. For 45 and 25 both steps tie: 45 lies 5 from 40 and 50,
// then 25 lies 25 from 0 and 50, and the earlier entry wins each time.
TEST(VLK4C763StateTest, TheStoredSetNearestBothKeysIsChosen)
{
    struct Case
    {
        int first;
        int second;
        int set;
    };
    const Case cases[] = {
        {47, 47, 7},                    // first key 50 (3 beats 40's 7), then 50/50
        {50, 0, 6},     {100, 250, 48}, // the second key is limited to 200
        {0, 0, 0},      {45, 25, 4},    // a tie keeps the earlier first key (40), then 40/0 beats 40/50
        {200, 150, 62}, {90, 60, 33},   // 60 lies 20 from 40 and 80: the earlier set
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.set, VLK4C763State::FindBestROMScalerFilterMatch(c.first, c.second))
            << c.first << "/" << c.second;
    }
}

// The taps of every phase of a filter of n taps given as its output bytes (positions -(n-1) to 0), with
// the symmetric half mirrored and position -n taken as 0.
std::vector<int> PhaseSums(const int* bytes, int n)
{
    // One slot more than there are bytes: q[0] is position -n and stays 0, q[n] is the centre.
    // Every phase then covers the same range from -n to n without a special case at the edge.
    std::vector<int> q(static_cast<size_t>(n) + 1, 0);
    for (int i = 0; i < n; i++)
    {
        // The taps are signed values kept as bytes, so 253 has to be read as -3. Summed as they
        // stand, the negative lobes would add instead of subtract.
        q[static_cast<size_t>(i) + 1] = static_cast<int8_t>(bytes[i]);
    }
    std::vector<int> sums(8, 0);
    for (int p = -n; p <= n; p++)
    {
        // The % of a negative number is negative in C++, hence the added 8: position -3 falls in
        // phase 5. The index uses the distance from the centre, which mirrors the half that was
        // given and counts the centre once. For the 24-byte table below, phase 0 gathers positions
        // 0, ±8, ±16 and ±24, that is 64 + 0 + 0 + 0.
        sums[static_cast<size_t>(((p % 8) + 8) % 8)] += q[static_cast<size_t>(n - (p < 0 ? -p : p))];
    }
    return sums;
}

TEST(VLK4C763StateTest, TheDesignedFiltersMatchTheChipsAndSumTo64InEveryPhase)
{
    const int expected[24] = {1,   3,   5,   5, 5, 4,  2,  0,  253, 250, 247, 245,
                              245, 247, 250, 0, 8, 17, 27, 38, 47,  55,  62,  64};
    // Room for the longer 32-tap design; CalcLUT6 is checked on the first 24 entries.
    int c[32] = {};
    ASSERT_EQ(2, VLK4C763State::CalcLUT6(1.0, 0.3, c));
    VLK4C763State preset(VLK4_C763Preset_1080i25_to_1080p50);
    for (int i = 0; i < 24; i++)
    {
        EXPECT_EQ(expected[i], c[i]) << i;
        // A 24-byte filter sits at the end of the 32-entry table, from entry 8 to entry 31, so its
        // centre tap lands on entry 31 just like that of a longer filter.
        EXPECT_EQ(static_cast<unsigned>(expected[i]), Param(preset, VLK4_C763_HZLUT_8 + i)) << i;
    }
    struct Design
    {
        bool eight;
        double a;
        double b;
    };
    // Checks the property instead of fixed bytes, over several parameter pairs and both lengths.
    // If the phases summed to different values after rounding, a flat area would show a pattern
    // repeating every eight phases.
    for (const Design& d : {Design{false, 1.0, 0.3}, Design{false, 0.5, 0.5}, Design{false, 0.8, 0.5},
                            Design{true, 1.0, 0.3}, Design{true, 0.9, 0.3}})
    {
        int taps[32] = {};
        const int n = d.eight ? 32 : 24;
        ASSERT_EQ(2, d.eight ? VLK4C763State::CalcLUT8(d.a, d.b, taps)
                             : VLK4C763State::CalcLUT6(d.a, d.b, taps));
        for (int sum : PhaseSums(taps, n))
        {
            EXPECT_EQ(64, sum) << n << " taps, a " << d.a << ", b " << d.b;
        }
    }
    EXPECT_EQ(-6, VLK4C763State::CalcLUT6(1.0, 0.3, nullptr));
}

TEST(VLK4C763StateTest, KeystoneSlopesWithTheSignOfTheAngle)
{
    struct Case
    {
        bool enable;
        double angle;
        // The slope is 15 / 1080 x 65536 = 910.2. A negative angle stores 910, a positive one
        // 131072 - 910.2 cut to 130161, which is the negative slope wrapped to 17 bits. KSCL for
        // the positive angle is 1890 / 1920 x 4096 = 4032.
        unsigned kscl, kdly, kst, kdst, kctrl;
        // Tells whether KDSCL is stored at all. With keystone off, or on at angle 0, it is left
        // out while the other parameters are written as 0.
        bool kdscl;
        unsigned kdsclValue;
    };
    // 1920 x 1080 destination; b = 15 and r = 1890 / 1920.
    const Case cases[] = {
        {true, 1.5, 4032, 511, 15, 130161, 152, true, 60}, // 15 / 1080 x -65536 + 131072
        {true, -1.5, 0, 511, 0, 910, 152, true, 8388547},  // 15 / 1080 x 65536
        {false, 1.5, 0, 0, 0, 0, 0, false, 0},
        {true, 0.0, 0, 0, 0, 0, 0, false, 0},
    };
    for (const Case& c : cases)
    {
        VLK4C763State state;
        Geometry(state, VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoFormat_1920x1080p_5994);
        state.SetKeystoneAngle(c.angle, true);
        // The angle was recorded without computing, so this call sees both settings at once and
        // writes the parameters a single time.
        ASSERT_EQ(2, state.SetKeystoneEnable(c.enable, false));
        EXPECT_EQ(c.kscl, Param(state, VLK4_C763_KSCL)) << c.angle;
        EXPECT_EQ(c.kdly, Param(state, VLK4_C763_KDLY)) << c.angle;
        EXPECT_EQ(c.kst, Param(state, VLK4_C763_KST)) << c.angle;
        EXPECT_EQ(c.kdst, Param(state, VLK4_C763_KDST)) << c.angle;
        EXPECT_EQ(c.kctrl, Param(state, VLK4_C763_KCTRL)) << c.angle;
        EXPECT_EQ(c.kctrl == 0 ? 0u : 6u, Param(state, VLK4_C763_KVCOEFF)) << c.angle;
        EXPECT_EQ(c.kdscl, Stored(state, VLK4_C763_KDSCL)) << c.angle;
        if (c.kdscl)
        {
            EXPECT_EQ(c.kdsclValue, Param(state, VLK4_C763_KDSCL)) << c.angle;
        }
    }
}

TEST(VLK4C763StateTest, EdgeEnhancementLevelsAndGains)
{
    VLK4C763State state;
    // The gain goes in as sixteenths below the enable bit: 2.5 x 16 = 40, and 0x80 | 40 = 168.
    // Further down, a gain of 4.0 would be 64, which does not fit beside that bit and is limited
    // to 63, giving 191.
    ASSERT_EQ(2, state.SetHEdgeEnhance(static_cast<VLK4_C763HEdgeEnhanceMode>(1), 2.5,
                                       static_cast<VLK4_C763HEdgeFilter>(1), false));
    EXPECT_EQ(168u, Param(state, VLK4_C763_HEGCT)); // 0x80 | 40
    EXPECT_EQ(196u, Param(state, VLK4_C763_HEGCRLL));
    EXPECT_EQ(208u, Param(state, VLK4_C763_HEGCRUL));
    EXPECT_EQ(16u, Param(state, VLK4_C763_HEGACT));
    EXPECT_EQ(32u, Param(state, VLK4_C763_HEGCOEF0));
    // Levels climb by 32 from 16 and the last one repeats, staying at 208. Adding i to the first
    // id works because the eight ids are consecutive.
    const unsigned low[8] = {16, 48, 80, 112, 144, 176, 208, 208};
    for (int i = 0; i < 8; i++)
    {
        EXPECT_EQ(low[i], Param(state, VLK4_C763_HEGVAL_0 + i)) << i;
    }
    state.SetHEdgeEnhance(static_cast<VLK4_C763HEdgeEnhanceMode>(3), 4.0,
                          static_cast<VLK4_C763HEdgeFilter>(2), false);
    EXPECT_EQ(191u, Param(state, VLK4_C763_HEGCT));
    EXPECT_EQ(56u, Param(state, VLK4_C763_HEGCOEF3));
    EXPECT_EQ(63u, Param(state, VLK4_C763_HEGVAL_0));
    EXPECT_EQ(255u, Param(state, VLK4_C763_HEGVAL_7));
    // Off forces the filter off too.
    state.SetHEdgeEnhance(VLK4_C763HEdgeEnhance_Off, 4.0, static_cast<VLK4_C763HEdgeFilter>(2), false);
    EXPECT_EQ(0u, Param(state, VLK4_C763_HEGCT));
    EXPECT_EQ(0u, Param(state, VLK4_C763_HEGCOEF0));

    ASSERT_EQ(2, state.SetVEdgeEnhance(static_cast<VLK4_C763VEdgeEnhanceMode>(2), 0.5, false));
    EXPECT_EQ(0xF8u, Param(state, VLK4_C763_VEGCT));
    const unsigned medium[8] = {32, 64, 96, 128, 160, 192, 224, 224};
    for (int i = 0; i < 8; i++)
    {
        EXPECT_EQ(medium[i], Param(state, VLK4_C763_VEGVAL_0 + i)) << i;
    }
    state.SetVEdgeEnhance(static_cast<VLK4_C763VEdgeEnhanceMode>(2), 1.0, false);
    EXPECT_EQ(255u, Param(state, VLK4_C763_VEGCT));
}

TEST(VLK4C763StateTest, NoiseReductionTablesByModeAndScan)
{
    VLK4C763State state;
    // The source comes first because the block noise tables depend on its scan. It is progressive
    // here and interlaced for the second pass, which also changes the mode.
    ASSERT_EQ(2, state.SetSourceVideoConfig(VLK4_VideoFormat_1920x1080p_5994, true));
    state.SetBlockNoiseReduceMode(static_cast<VLK4_C763BlockNoiseReduceMode>(4), false);
    EXPECT_EQ(0x8C93u, Param(state, VLK4_C763_BNRCT));
    EXPECT_EQ(20u, Param(state, VLK4_C763_BNVMTHLC));
    EXPECT_EQ(128u, Param(state, VLK4_C763_BNVMCNTTH));
    EXPECT_EQ(178u, Param(state, VLK4_C763_BNTEST));
    ASSERT_EQ(2, state.SetSourceVideoConfig(VLK4_VideoFormat_1920x1080i_2500, true));
    state.SetBlockNoiseReduceMode(static_cast<VLK4_C763BlockNoiseReduceMode>(1), false);
    EXPECT_EQ(0x2297u, Param(state, VLK4_C763_BNRCT));
    EXPECT_EQ(16u, Param(state, VLK4_C763_BNVMTHLC));
    EXPECT_EQ(64u, Param(state, VLK4_C763_BNVMCNTTH));
    EXPECT_EQ(2u, Param(state, VLK4_C763_BNRABLCF1));

    state.SetTemporalNoiseReduceMode(static_cast<VLK4_C763TemporalNoiseReduceMode>(3), false);
    EXPECT_EQ(4u, Param(state, VLK4_C763_TPXNRCF1));
    EXPECT_EQ(3u, Param(state, VLK4_C763_TMPPXNRCT));
    state.SetMosquitoNoiseReduceMode(static_cast<VLK4_C763MosquitoNoiseReduceMode>(4), false);
    EXPECT_EQ(48u, Param(state, VLK4_C763_MSQLPF5V1));
    EXPECT_EQ(240u, Param(state, VLK4_C763_MSQMAXBIAS));
    EXPECT_EQ(1u, Param(state, VLK4_C763_MSQEN));
    // Going from mode 4 to mode 1 on the same state must replace the earlier values, so a
    // computation cannot rely on starting from an empty store.
    state.SetMosquitoNoiseReduceMode(static_cast<VLK4_C763MosquitoNoiseReduceMode>(1), false);
    EXPECT_EQ(81u, Param(state, VLK4_C763_MSQYSUB1));
    EXPECT_EQ(63u, Param(state, VLK4_C763_MSQHEDGLPF1));

    // Out of range: nothing changes.
    const unsigned before = Count(state);
    state.SetTemporalNoiseReduceMode(static_cast<VLK4_C763TemporalNoiseReduceMode>(5), false);
    EXPECT_EQ(-4, state.CalculateTemporalNoiseReduceModeRegisters());
    EXPECT_EQ(4u, Param(state, VLK4_C763_TPXNRCF1));
    EXPECT_EQ(before, Count(state));
}

TEST(VLK4C763StateTest, VideoProcessingGainsCompensationsAndGamma)
{
    struct Case
    {
        double y, cb, cr;
        // Y feeds the G column, Cb the B column and Cr the R column. Contrast is the gain x 512,
        // limited to 2047. Brightness makes up for the gain, (1 - gain) x 64 for Y and x 512 for
        // the others, plus 0.5 and cut towards zero. Negative results wrap to 10 bits: -63 becomes
        // 961.
        unsigned contg, contb, contr, brgtg, brgtb, brgtr;
    };
    const Case cases[] = {
        {1.0, 1.0, 1.0, 512, 512, 512, 0, 0, 0},
        {2.0, 1.0, 0.0, 1024, 512, 0, 961, 0, 511}, // (1 - 2) x 64 + 0.5 = -63.5 -> -63; 512.5 -> 511
        {-1.0, 0.5, 1.5, 2047, 256, 768, 128, 256, 1024 - 255}, // a negative gain wraps past 2047
    };
    for (const Case& c : cases)
    {
        VLK4C763State state;
        state.SetVidProcEnable(true, true);
        state.SetVidProcYGain(c.y, true);
        // The last of three setters and the only one to compute, so it must use the enable flag
        // and Y gain recorded above as well as its own two gains.
        ASSERT_EQ(2, state.SetVidProcCGain(c.cb, c.cr, false));
        EXPECT_EQ(c.contg, Param(state, VLK4_C763_CONTG)) << c.y;
        EXPECT_EQ(c.contb, Param(state, VLK4_C763_CONTB)) << c.cb;
        EXPECT_EQ(c.contr, Param(state, VLK4_C763_CONTR)) << c.cr;
        EXPECT_EQ(c.brgtg, Param(state, VLK4_C763_BRGTG)) << c.y;
        EXPECT_EQ(c.brgtb, Param(state, VLK4_C763_BRGTB)) << c.cb;
        EXPECT_EQ(c.brgtr, Param(state, VLK4_C763_BRGTR)) << c.cr;
        EXPECT_EQ(0x10u, Param(state, VLK4_C763_BGCT));
    }

    VLK4C763State state;
    state.SetVidProcEnable(true, true);
    // Offsets are rounded like the compensations: -3.0 + 0.5 is cut to -2, stored in 10 bits as
    // 0x3FE, and 600 is limited to 511.
    state.SetVidProcCOffset(-3.0, 600.0, true);
    ASSERT_EQ(2, state.SetVidProcGamma(0.5, false));
    VLK4_C763VidProcGammaMode mode{};
    unsigned count = 0;
    unsigned short* table = nullptr;
    state.GetGammaLutInfo(mode, count, table);
    EXPECT_EQ(VLK4_C763VidProcGamma_Full2, mode);
    EXPECT_EQ(256u, count);
    // An ASSERT, because the entries are read through this pointer next. The 256 entries cover a
    // 10-bit range in steps of four, so entry 128 stands for input 512, and a gamma of 0.5 acts as
    // exponent 1.5.
    ASSERT_NE(nullptr, table);
    EXPECT_EQ(0u, table[0]);
    EXPECT_EQ(362u, table[128]); // (512 / 1023)^1.5 x 1023
    unsigned control = 0;
    // Reads bits 0, 8 and 9 in place, so the other bits of the control word do not affect the
    // test.
    state.GetParameter(VLK4_C763_GMCT, control, 0x301, 0);
    EXPECT_EQ(0x101u, control);
    EXPECT_EQ(0x3FEu, Param(state, VLK4_C763_BIASB)); // -2.5 -> -2
    EXPECT_EQ(511u, Param(state, VLK4_C763_BIASR));
    // Setting the same gamma again still switches tables: the first call ended on Full2, this one
    // on Full1, and bit 8 of the control falls back to 0.
    state.SetVidProcGamma(0.5, false);
    state.GetGammaLutInfo(mode, count, table);
    EXPECT_EQ(VLK4_C763VidProcGamma_Full1, mode);
    state.GetParameter(VLK4_C763_GMCT, control, 0x301, 0);
    EXPECT_EQ(0x1u, control);

    // Disabled: no table offered, compensations and offsets 0, only bit 0 of the gamma control cleared.
    state.SetParameter(VLK4_C763_GMCT, 0x0303, kAll, 0);
    state.SetVidProcEnable(false, false);
    state.GetGammaLutInfo(mode, count, table);
    EXPECT_EQ(VLK4_C763VidProcGamma_None, mode);
    EXPECT_EQ(nullptr, table);
    EXPECT_EQ(0x0302u, Param(state, VLK4_C763_GMCT));
    EXPECT_EQ(0u, Param(state, VLK4_C763_BIASR));
    EXPECT_EQ(0u, Param(state, VLK4_C763_BRGTG));
    EXPECT_EQ(0u, Param(state, VLK4_C763_BGCT));
    // A gamma of 0 offers no table even with processing enabled again, so a caller must check the
    // count or pointer, not just the enable flag.
    state.SetVidProcGamma(0.0, false);
    state.SetVidProcEnable(true, true);
    state.GetGammaLutInfo(mode, count, table);
    EXPECT_EQ(0u, count);
    EXPECT_EQ(nullptr, table);
}

TEST(VLK4C763StateTest, MattesPackCrInTheLowByteThenYThenCb)
{
    VLK4C763State state;
    // The three components differ so that a swapped pair shows: Y 0x10, Cb 0x20 and Cr 0x30 become
    // 0x201030, with Cb on top.
    state.SetBorderMatte_YCbCr(0x10, 0x20, 0x30, true);
    state.SetBackgroundMatte_YC(0x40, 0x50, false);
    // OBKGD0 holds Y above a single C byte. When the border takes the background colour, that C
    // serves as both Cb and Cr, so 0x40 and 0x50 become 0x504050.
    EXPECT_EQ(0x4050u, Param(state, VLK4_C763_OBKGD0));
    state.SetBorderCropMode(VLK4_C763CropBorder_Matte, true);
    // Needed as a separate call, since the crop mode above was only recorded.
    ASSERT_EQ(2, state.CalculateBorderMatteRegisters());
    EXPECT_EQ(0x201030u, Param(state, VLK4_C763_OBKGD1));
    state.SetBorderCropMode(VLK4_C763CropBorder_Background, true);
    state.CalculateBorderMatteRegisters();
    EXPECT_EQ(0x504050u, Param(state, VLK4_C763_OBKGD1));
    // The defaults give black in both modes.
    VLK4C763State blank;
    blank.SetBorderCropMode(VLK4_C763CropBorder_Matte, true);
    blank.CalculateBorderMatteRegisters();
    EXPECT_EQ(0x801080u, Param(blank, VLK4_C763_OBKGD1));
    blank.SetBorderCropMode(VLK4_C763CropBorder_Background, true);
    blank.CalculateBorderMatteRegisters();
    EXPECT_EQ(0x801080u, Param(blank, VLK4_C763_OBKGD1));

    state.SetInputFillMatte_YCbCr(1, 2, 3, true);
    state.SetInputFillMatteEnable(true, false);
    EXPECT_EQ(0x020103u, Param(state, VLK4_C763_IFILL));
    EXPECT_EQ(0x10u, Param(state, VLK4_C763_ICOLORCT));
    state.SetOutputFillMatteEnable(true, false);
    // No output fill colour was set, so its default appears: 0x80 in all three components, unlike
    // the border's default with Y at 0x10.
    EXPECT_EQ(0x808080u, Param(state, VLK4_C763_OFILL));
    EXPECT_EQ(1u, Param(state, VLK4_C763_OIMGCT));
}

TEST(VLK4C763StateTest, GeometryTooSmallToDivideByIsRefusedWithNothingStored)
{
    VLK4C763State state;
    Geometry(state, VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoFormat_1920x1080p_5994);
    VLK4_C763InputVideoSpecs specs{};
    state.GetVideoSourceSpecs(specs, nullptr);
    // Scales are ratios of size minus one, as in 1079 / 485, so a width of 1 leaves a divisor of
    // 0. The computation must return -11 before its first write, which the count of 0 confirms.
    specs.activeWidth = 1;
    state.SetVideoSourceSpecs(specs, VLK4_VideoFormat_Unknown, true);
    state.SetAutoTransformMode(VLK4_C763AutoTransform_Fill, true);
    EXPECT_EQ(-11, state.CalculateScalerTransformRegisters());
    EXPECT_EQ(0u, Count(state));

    VLK4C763State flat;
    Geometry(flat, VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoFormat_1920x1080p_5994);
    VLK4_C763OutputVideoSpecs out{};
    flat.GetVideoDestinationSpecs(out, nullptr);
    // The keystone slope divides by the destination's height. Angle and enable are both set, as
    // otherwise the computation would take its zero path and not reach that division.
    out.linesPerField = 0;
    flat.SetVideoDestinationSpecs(out, VLK4_VideoFormat_Unknown, true);
    flat.SetKeystoneAngle(2.0, true);
    flat.SetKeystoneEnable(true, true);
    EXPECT_EQ(-11, flat.CalculateKeystoneRegisters());
    EXPECT_EQ(0u, Count(flat));
}

TEST(VLK4C763StateTest, AWholeComputationOfAPresetRunsEveryStep)
{
    // The preset supplies the modes that the computations need, and its table also holds 2880 for
    // IPOHCYCL. Reading 2878 afterwards shows that the computed value replaced the stored one.
    VLK4C763State state(VLK4_C763Preset_1080i25_to_1080p50);
    ASSERT_EQ(2, state.SetSourceVideoConfig(VLK4_VideoFormat_1920x1080i_2500, true));
    ASSERT_EQ(2, state.SetDestinationVideoConfig(VLK4_VideoFormat_1920x1080p_5000, true));
    ASSERT_EQ(2, state.CalculateC763Registers());
    EXPECT_EQ(2878u, Param(state, VLK4_C763_IPOHCYCL));
    EXPECT_EQ(20u, Param(state, VLK4_C763_OACTHST));
    EXPECT_EQ(0x801080u, Param(state, VLK4_C763_OBKGD1));
    EXPECT_EQ(0x1080u, Param(state, VLK4_C763_OBKGD0));
    // Keystone was not enabled, so its step must still run and write a 0.
    EXPECT_EQ(0u, Param(state, VLK4_C763_KCTRL));
}

} // namespace
