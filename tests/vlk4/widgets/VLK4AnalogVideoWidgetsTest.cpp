// The analog input and output blocks of the Dravine and the Oskel through the program's transport and the
// driver, their registers on a simulated board standing for each product; the converter-mode tables row for
// row; and failing accesses over a transport of plain registers.

#include "vlk4/widgets/VLK4AnalogComponentInWidget.h"
#include "vlk4/widgets/VLK4AnalogComponentOutWidget.h"
#include "vlk4/widgets/VLK4AnalogCompositeInWidget.h"
#include "vlk4/widgets/VLK4AnalogCompositeOutWidget.h"
#include "vlk4/widgets/VLK4AnalogVideoInOskelWidget.h"
#include "vlk4/widgets/VLK4AnalogVideoOutOskelWidget.h"

#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4DravineDevice.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
#include <set>
#include <tuple>
#include <vector>

namespace
{

// Where the Dravine's table places its analog blocks.
constexpr uint32_t kCompositeIn = 832;
// The four Dravine blocks sit 64 registers apart. The tests reach three places inside a block:
// offset 0 for control bits, offset 1 for an input's decoder status, and offset 63 for an output's
// source selection.
constexpr uint32_t kCompositeOut = 896;
constexpr uint32_t kComponentIn = 960;
constexpr uint32_t kComponentOut = 1024;
// And the Oskel's.
constexpr uint32_t kOskelIn = 832;
// The Oskel's two blocks use the same register numbers as the Dravine's composite pair, so 832 and
// 896 mean something only together with the device under test. Keep the two sets of constants
// apart even though their values coincide.
constexpr uint32_t kOskelOut = 896;

// Status1 of an input: the component decoder's report.
constexpr uint32_t kLocked = 1u << 0;
// A format is accepted only if its scan agrees with this bit. 720p rows set it, and a 486i report
// that carries it matches nothing.
constexpr uint32_t kProgressive = 1u << 13;
constexpr uint32_t kSD = 1u << 14;
// Set for whole rates such as 24, 25, 30, 50 and 60, and clear for the rates just below them such
// as 23.98, 29.97 and 59.94. A report whose flag contradicts its rate code is refused.
constexpr uint32_t kInteger = 1u << 15;
// Builds a status word with the standard code in bits 27-24 and the rate code in bits 31-28.
// Status(3, 5, kSD | kInteger) is 0x5300C001: rate 5, standard 3, bits 15 and 14, and the lock
// bit. Codes must stay below 16, or the standard would spill into the rate.
constexpr uint32_t Status(uint32_t standardCode, uint32_t rateCode, uint32_t flags)
{
    // The lock bit is added here, so a word for a missing signal cannot come from this helper. The
    // test of the missing signal writes 0xFFFFFFFE by hand, where bit 0 alone is clear.
    return kLocked | flags | standardCode << 24 | rateCode << 28;
}

// GoogleTest builds a new fixture object for each test, so each one opens its own board and no
// register value carries over from one test to the next.
class VLK4AnalogVideoWidgetsTest : public ::testing::Test
{
protected:
    // A fatal assertion in SetUp keeps the test body from running. The bodies can therefore use
    // the four widget pointers without checking them again.
    void SetUp() override
    {
        ASSERT_TRUE(mDravine.opened);
        // The pointers are borrowed: the fixture never deletes them, and they are fetched only
        // once the device is known to be open.
        mComponentIn = mDravine.Get<VLK4AnalogComponentInWidget>(VLK4_WidgetType_AnalogComponentIn);
        mCompositeIn = mDravine.Get<VLK4AnalogCompositeInWidget>(VLK4_WidgetType_AnalogCompositeIn);
        mComponentOut = mDravine.Get<VLK4AnalogComponentOutWidget>(VLK4_WidgetType_AnalogComponentOut);
        mCompositeOut = mDravine.Get<VLK4AnalogCompositeOutWidget>(VLK4_WidgetType_AnalogCompositeOut);
        ASSERT_NE(nullptr, mComponentIn);
        ASSERT_NE(nullptr, mCompositeIn);
        ASSERT_NE(nullptr, mComponentOut);
        ASSERT_NE(nullptr, mCompositeOut);
    }

    VLK4ProductOnBoard<VLK4DravineDevice> mDravine{"Pemto", VLK4_DeviceType_Dravine};
    VLK4AnalogComponentInWidget* mComponentIn = nullptr;
    VLK4AnalogCompositeInWidget* mCompositeIn = nullptr;
    VLK4AnalogComponentOutWidget* mComponentOut = nullptr;
    VLK4AnalogCompositeOutWidget* mCompositeOut = nullptr;
};

TEST_F(VLK4AnalogVideoWidgetsTest, EachInputStartsOnItsConnectorAndTheSelectionSetsBothBits)
{
    // The device's start-up runs each input's.
    mDravine.Poke(kComponentIn, 0x9);
    // Both inputs are first put in a state that start-up must change. The component input has bits
    // 0 and 3 set and must lose both; the composite input has bit 3 alone and must lose it while
    // gaining bit 0.
    mDravine.Poke(kCompositeIn, 0x8);
    ASSERT_EQ(2, mDravine.ProductDevice().InitializeHardware());
    EXPECT_EQ(0u, mDravine.Peek(kComponentIn) & 0x9);
    // The mask 0x9 keeps the two selection bits, so the check says nothing about what start-up
    // does to the rest of the control word.
    EXPECT_EQ(1u, mDravine.Peek(kCompositeIn) & 0x9);

    struct Row
    {
        VLK4AnalogVideoInCompositeSelect select;
        uint32_t bits; // ConnectionType bit 0, CmpstOnY bit 3
    };
    const Row rows[] = {
        {VLK4_AnalogVideoInCompositeSelect_Component, 0x0},
        {VLK4_AnalogVideoInCompositeSelect_Composite, 0x1},
        {VLK4_AnalogVideoInCompositeSelect_CompositeOnY, 0x9},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.select);
        // Each other bit starts as 1, so a write that replaced the whole word instead of the two
        // selection bits would show. Composite gives 0xFFFFFFF7, CompositeOnY gives 0xFFFFFFFF,
        // and Component leaves 0xFFFFFFF6.
        mDravine.Poke(kComponentIn, 0xFFFFFFF6);
        ASSERT_EQ(2, mComponentIn->SetInputSelect(row.select));
        EXPECT_EQ(0xFFFFFFF6u | row.bits, mDravine.Peek(kComponentIn));
        // Starts at a value no row expects, so a getter that returned 2 without storing its answer
        // would fail the comparison.
        VLK4AnalogVideoInCompositeSelect back = VLK4_AnalogVideoInCompositeSelect_NotDetermined;
        ASSERT_EQ(2, mComponentIn->GetInputSelect(back));
        EXPECT_EQ(row.select, back);
    }
    // Y input without the composite connection is no selection.
    mDravine.Poke(kComponentIn, 0x8);
    VLK4AnalogVideoInCompositeSelect back = VLK4_AnalogVideoInCompositeSelect_Component;
    // An inconsistent pair of bits is not a read error: the status is still 2, and the value alone
    // says that the selection could not be determined. Callers must look at both.
    ASSERT_EQ(2, mComponentIn->GetInputSelect(back));
    EXPECT_EQ(VLK4_AnalogVideoInCompositeSelect_NotDetermined, back);
    // Nor can it be asked for.
    EXPECT_EQ(-11, mComponentIn->SetInputSelect(VLK4_AnalogVideoInCompositeSelect_NotDetermined));
    EXPECT_EQ(0x8u, mDravine.Peek(kComponentIn));
}

TEST_F(VLK4AnalogVideoWidgetsTest, LevelPedestalStandardAndComponentKindAreSingleBits)
{
    // The word grows by one bit at a step: pedestal adds 0x2, level 0x4, the NTSC standard 0x20
    // and the component kind 0x10, giving 0x2, 0x6, 0x26 and 0x36. Comparing the whole word each
    // time shows that a setter keeps its neighbours' bits.
    mDravine.Poke(kComponentIn, 0);
    ASSERT_EQ(2, mComponentIn->SetPedestalSelect(VLK4_AnalogVideoInPedestalSelect_On));
    EXPECT_EQ(0x2u, mDravine.Peek(kComponentIn));
    ASSERT_EQ(2, mComponentIn->SetLevelSelect(VLK4_AnalogVideoInLevelSelect_Japan));
    EXPECT_EQ(0x6u, mDravine.Peek(kComponentIn));
    ASSERT_EQ(2, mComponentIn->SetNTSCStandardSelect(VLK4_AnalogVideoInNTSCStandardSelect_PALM));
    EXPECT_EQ(0x26u, mDravine.Peek(kComponentIn));
    ASSERT_EQ(2, mComponentIn->SetComponentTypeSelect(VLK4_AnalogComponentInTypeSelect_RGB));
    EXPECT_EQ(0x36u, mDravine.Peek(kComponentIn));

    // This variable and the three like it below start at the opposite choice, so each getter has
    // to store the value read from the register.
    VLK4AnalogVideoInPedestalSelect pedestal = VLK4_AnalogVideoInPedestalSelect_Off;
    ASSERT_EQ(2, mComponentIn->GetPedestalSelect(pedestal));
    EXPECT_EQ(VLK4_AnalogVideoInPedestalSelect_On, pedestal);
    VLK4AnalogVideoInLevelSelect level = VLK4_AnalogVideoInLevelSelect_USA;
    ASSERT_EQ(2, mComponentIn->GetLevelSelect(level));
    EXPECT_EQ(VLK4_AnalogVideoInLevelSelect_Japan, level);
    VLK4AnalogVideoInNTSCStandardSelect standard = VLK4_AnalogVideoInNTSCStandardSelect_NTSC;
    ASSERT_EQ(2, mComponentIn->GetNTSCStandardSelect(standard));
    EXPECT_EQ(VLK4_AnalogVideoInNTSCStandardSelect_PALM, standard);
    VLK4AnalogComponentInTypeSelect kind = VLK4_AnalogComponentInTypeSelect_YPbPr;
    ASSERT_EQ(2, mComponentIn->GetComponentTypeSelect(kind));
    EXPECT_EQ(VLK4_AnalogComponentInTypeSelect_RGB, kind);

    // Now the clearing direction: removing 0x10 and 0x2 from 0x36 leaves 0x24, with the level and
    // standard bits untouched.
    ASSERT_EQ(2, mComponentIn->SetComponentTypeSelect(VLK4_AnalogComponentInTypeSelect_YPbPr));
    ASSERT_EQ(2, mComponentIn->SetPedestalSelect(VLK4_AnalogVideoInPedestalSelect_Off));
    EXPECT_EQ(0x24u, mDravine.Peek(kComponentIn));
    ASSERT_EQ(2, mComponentIn->GetComponentTypeSelect(kind));
    EXPECT_EQ(VLK4_AnalogComponentInTypeSelect_YPbPr, kind);

    // Values outside the choices write nothing.
    EXPECT_EQ(-11, mComponentIn->SetPedestalSelect(VLK4_AnalogVideoInPedestalSelect_NotDetermined));
    // NotDetermined is a value the getters can hand out but the setters refuse with -11. A value
    // read back must be checked before it is passed to a setter.
    EXPECT_EQ(-11, mComponentIn->SetLevelSelect(VLK4_AnalogVideoInLevelSelect_NotDetermined));
    EXPECT_EQ(-11, mComponentIn->SetNTSCStandardSelect(VLK4_AnalogVideoInNTSCStandardSelect_NotDetermined));
    EXPECT_EQ(-11, mComponentIn->SetComponentTypeSelect(VLK4_AnalogComponentInTypeSelect_NotDetermined));
    EXPECT_EQ(0x24u, mDravine.Peek(kComponentIn));
}

TEST_F(VLK4AnalogVideoWidgetsTest, TheComponentDecodersReportIsMatchedToTheFirstFormatThatFitsIt)
{
    struct Row
    {
        uint32_t status;
        // The status and the format are separate answers. Unknown with 2 means there is no signal,
        // while Unknown with -2 means a locked signal that no format fits.
        EKVStatus result;
        VLK4VideoFormat format;
    };
    // Standard codes: 0 1080i, 1 720p, 2 486i, 3 576i, 4 1080p, 5 2K 1556; rate codes: 1 60, 2 59.94,
    // 3 30, 4 29.97, 5 25, 6 24, 7 23.98, 8 50, 0 any rate without a code.
    const Row rows[] = {
        // No signal is no error.
        {0xFFFFFFFE, 2, VLK4_VideoFormat_Unknown},
        {Status(0, 4, 0), 2, VLK4_VideoFormat_1920x1080i_2997},
        {Status(0, 3, kInteger), 2, VLK4_VideoFormat_1920x1080i_3000},
        {Status(0, 5, kInteger), 2, VLK4_VideoFormat_1920x1080i_2500},
        {Status(0, 7, 0), 2, VLK4_VideoFormat_1920x1080psf_2398},
        {Status(0, 6, kInteger), 2, VLK4_VideoFormat_1920x1080psf_2400},
        {Status(1, 2, kProgressive), 2, VLK4_VideoFormat_1280x720p_5994},
        {Status(1, 1, kProgressive | kInteger), 2, VLK4_VideoFormat_1280x720p_6000},
        {Status(1, 8, kProgressive | kInteger), 2, VLK4_VideoFormat_1280x720p_5000},
        {Status(2, 4, kSD), 2, VLK4_VideoFormat_720x486i_2997},
        {Status(3, 5, kSD | kInteger), 2, VLK4_VideoFormat_720x576i_2500},
        {Status(4, 6, kProgressive | kInteger), 2, VLK4_VideoFormat_1920x1080p_2400},
        {Status(4, 4, kProgressive), 2, VLK4_VideoFormat_1920x1080p_2997},
        // Rate code 0 takes the formats whose rate has no code.
        {Status(5, 0, 0), 2, VLK4_VideoFormat_2048x1556psf_1498},
        {Status(5, 0, kInteger), 2, VLK4_VideoFormat_2048x1556psf_1500},
        {Status(5, 7, 0), 2, VLK4_VideoFormat_2048x1556psf_2398},
        // SD excludes the HD formats; without SD the 3G formats are never taken.
        {Status(0, 4, kSD), -2, VLK4_VideoFormat_Unknown},
        {Status(4, 1, kProgressive | kInteger), -2, VLK4_VideoFormat_Unknown},
        // The integer flag must agree with the rate.
        {Status(0, 4, kInteger), -2, VLK4_VideoFormat_Unknown},
        // Progressive excludes the interlaced formats; a code the table lacks matches nothing.
        {Status(2, 4, kSD | kProgressive), -2, VLK4_VideoFormat_Unknown},
        {Status(9, 4, 0), -2, VLK4_VideoFormat_Unknown},
    };
    // A report can fit several formats, so the order of the search matters: standard 0 at rate
    // code 4 fits 1080i 29.97 and also 1080psf 29.97, and the interlaced one is expected. For the
    // 2K rows with rate code 0, the integer flag alone separates 14.98 from 15.
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.status);
        mDravine.Poke(kComponentIn + 1, row.status);
        // Starts at 1080p 60, which no row expects. A failed match must therefore overwrite the
        // caller's configuration with Unknown rather than leave the old format in place.
        VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_6000);
        EXPECT_EQ(row.result, mComponentIn->GetVideoConfiguration(&configuration));
        VLK4VideoFormat format = VLK4_VideoFormat_1920x1080p_6000;
        configuration.GetVideoFormat(format);
        EXPECT_EQ(row.format, format);
        // Reset between the two getters, so that the second cannot pass on the answer the first
        // one left behind.
        format = VLK4_VideoFormat_1920x1080p_6000;
        EXPECT_EQ(row.result, mComponentIn->GetVideoFormat(format));
        EXPECT_EQ(row.format, format);
    }
}

TEST_F(VLK4AnalogVideoWidgetsTest, TheCompositeDecodersStatusGivesTheTwoStandardDefinitionFormats)
{
    struct Row
    {
        uint32_t code;
        EKVStatus result;
        VLK4VideoFormat format;
    };
    const Row rows[] = {
        {0, 2, VLK4_VideoFormat_Unknown},       {4, 2, VLK4_VideoFormat_Unknown},
        {1, 2, VLK4_VideoFormat_720x486i_2997}, {5, 2, VLK4_VideoFormat_720x576i_2500},
        {2, -2, VLK4_VideoFormat_Unknown},      {3, -2, VLK4_VideoFormat_Unknown},
        {15, -2, VLK4_VideoFormat_Unknown},
    };
    // The block interprets its status according to the selected connector, so composite must be
    // selected before the rows are read. With the component selection even a good code fails, as
    // the end of this test shows.
    ASSERT_EQ(2, mCompositeIn->SetInputSelect(VLK4_AnalogVideoInCompositeSelect_Composite));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.code);
        // The code sits in bits 19-16 with all the other bits set, so anything read from outside
        // that field would disturb the result. Code 5 makes the word 0xFFF5FFFF. Codes 0 and 4
        // mean no signal and succeed; 2, 3 and 15 are refused.
        mDravine.Poke(kCompositeIn + 1, 0xFFF0FFFF | row.code << 16);
        VLK4VideoFormat format = VLK4_VideoFormat_1920x1080i_2500;
        EXPECT_EQ(row.result, mCompositeIn->GetVideoFormat(format));
        EXPECT_EQ(row.format, format);
    }

    // A block reads only the connector it has.
    mDravine.Poke(kCompositeIn + 1, 5u << 16);
    // The status word still holds code 5, which was decoded as 576i in the loop, so the -2 that
    // follows comes from the selection alone.
    ASSERT_EQ(2, mCompositeIn->SetInputSelect(VLK4_AnalogVideoInCompositeSelect_Component));
    VLK4VideoFormat format = VLK4_VideoFormat_1920x1080i_2500;
    EXPECT_EQ(-2, mCompositeIn->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
    ASSERT_EQ(2, mComponentIn->SetInputSelect(VLK4_AnalogVideoInCompositeSelect_Composite));
    EXPECT_EQ(-2, mComponentIn->GetVideoFormat(format));
    // A null configuration gets its own status, -6, distinct from the -2 of a signal that cannot
    // be read.
    EXPECT_EQ(-6, mComponentIn->GetVideoConfiguration(nullptr));
}

TEST(VLK4AnalogVideoInOskelTest, TheOskelsInputCarriesBothConnectors)
{
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4ProductOnBoard<VLK4OskelDevice> oskel("Pemto", VLK4_DeviceType_Oskel);
    ASSERT_TRUE(oskel.opened);
    auto* input = oskel.Get<VLK4AnalogVideoInOskelWidget>(VLK4_WidgetType_AnalogVideoInOskel);
    ASSERT_NE(nullptr, input);
    // Start-up selects the component connector, and the first format read below depends on that.
    ASSERT_EQ(2, input->InitializeHardware());
    EXPECT_EQ(0u, oskel.Peek(kOskelIn) & 0x9);
    // One word carries two different reports: 576i in the component decoder's fields and code 1,
    // 486i, in the composite decoder's bits 19-16. The fields do not overlap, so the returned
    // format shows which decoder was read.
    oskel.Poke(kOskelIn + 1, Status(3, 5, kSD | kInteger) | 1u << 16);
    ASSERT_EQ(2, input->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_720x576i_2500, format);
    // The selection is the sole change between the two reads. The status word is left alone, yet
    // the answer moves from 576i to 486i.
    ASSERT_EQ(2, input->SetInputSelect(VLK4_AnalogVideoInCompositeSelect_Composite));
    ASSERT_EQ(2, input->GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_720x486i_2997, format);
}

// The decoder's codes of line structures and rates, as the hardware documents them.
TEST(VLK4AnalogVideoInCodesTest, StandardsAndRatesHaveTheDecodersCodes)
{
    // The range is meant to run past the standards that have a code, so that the remaining values
    // are checked too. The function is static, so no device is needed.
    for (unsigned standard = 0; standard < 40; standard++)
    {
        SCOPED_TRACE(standard);
        // A standard without a code must give -1. It cannot give 0, because 0 is the valid code of
        // 1080i.
        int expected = -1;
        switch (standard)
        {
        case VLK4_VideoStandard_1080i:
            expected = 0;
            break;
        case VLK4_VideoStandard_720p:
            expected = 1;
            break;
        case VLK4_VideoStandard_486i:
            expected = 2;
            break;
        case VLK4_VideoStandard_576i:
            expected = 3;
            break;
        case VLK4_VideoStandard_1080p:
            expected = 4;
            break;
        case VLK4_VideoStandard_2k1556i:
            expected = 5;
            break;
        default:
            break;
        }
        EXPECT_EQ(expected, VLK4AnalogVideoInWidget::StandardCode(static_cast<VLK4VideoStandard>(standard)));
    }
    // By rate value: unknown, 14.98, 15, 23.98, 24, 25, 29.97, 30, 47.95, 48, 50, 59.94, 60, then the rates
    // above 60 and past the table.
    const unsigned codes[] = {0, 0, 0, 7, 6, 5, 4, 3, 0, 0, 8, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // Unlike the standards, a rate without a code gives 0, which no coded rate uses. The array
    // index is the rate's enum value: index 6 is 29.97 and holds code 4, while index 9 is 48 and
    // holds 0.
    for (unsigned rate = 0; rate < std::size(codes); rate++)
    {
        SCOPED_TRACE(rate);
        EXPECT_EQ(codes[rate], VLK4AnalogVideoInWidget::RateCode(static_cast<VLK4VideoRate>(rate)));
    }
}

// The converter modes and their hardware codes, as the hardware documents them.
TEST(VLK4AnalogVideoOutModesTest, EveryModeHasItsOwnHardwareCode)
{
    // Indexed by mode; entry 0 is filler that the loop from 1 never reads. The codes skip 4, 5 and
    // 8, so a code is not the mode plus a fixed offset: mode 4 is code 3, mode 5 is code 6 and
    // mode 23 is code 25.
    const unsigned codes[24] = {0,  0,  1,  2,  3,  6,  7,  9,  10, 11, 12, 13,
                                14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
    // The block is never initialized: translation works from tables alone and needs neither a
    // device nor registers.
    VLK4AnalogComponentOutWidget block;
    for (unsigned mode = 1; mode <= 23; mode++)
    {
        SCOPED_TRACE(mode);
        // Zero is itself a hardware code, that of mode 1. A cleared mode field therefore reads
        // back as a real mode and not as None.
        _VLK4AnalogVideoOutRegister code{};
        ASSERT_EQ(2, block.TranslateToHardwareDACMode(static_cast<VLK4AnalogVideoOutDACMode>(mode), code));
        EXPECT_EQ(codes[mode], static_cast<unsigned>(code));
        VLK4AnalogVideoOutDACMode back = VLK4_AnalogVideoOutDACMode_None;
        ASSERT_EQ(2, block.TranslateFromHardwareDACMode(code, back));
        EXPECT_EQ(mode, static_cast<unsigned>(back));
    }
    // A mode without a hardware code is refused with -11 and the caller's code is left as it was,
    // so the status must be checked before the code is used.
    for (unsigned mode : {0u, 24u, 63u})
    {
        _VLK4AnalogVideoOutRegister code = VLK4_AnalogVideoOutRegister_Composite576i;
        EXPECT_EQ(-11, block.TranslateToHardwareDACMode(static_cast<VLK4AnalogVideoOutDACMode>(mode), code));
        EXPECT_EQ(VLK4_AnalogVideoOutRegister_Composite576i, code);
    }
    // The two directions treat unknown values differently. A code that names no mode, whether a
    // gap such as 8 or one past 25, succeeds with status 2 and yields None.
    for (unsigned code : {4u, 5u, 8u, 26u, 63u})
    {
        VLK4AnalogVideoOutDACMode mode = VLK4_AnalogVideoOutDACMode_Composite576i;
        EXPECT_EQ(2,
                  block.TranslateFromHardwareDACMode(static_cast<_VLK4AnalogVideoOutRegister>(code), mode));
        EXPECT_EQ(VLK4_AnalogVideoOutDACMode_None, mode);
    }
}

TEST(VLK4AnalogVideoOutModesTest, TheComponentModeFollowsTheFormatAndTheSignalKind)
{
    // The status for a format that has component modes but none for the kind asked. In the table
    // it stands in place of a mode, so a negative cell is a status and any other cell is a mode.
    constexpr int B = -11;
    struct Row
    {
        VLK4VideoFormat format;
        int byType[9]; // kinds 0 to 8
    };
    // Formats at 29.97 and 30 share a mode, as do those at 23.98 and 24; the difference is carried
    // by the output's integer-rate flag. In the 486i row kinds 0 and 8 hold 0, which is success
    // without a mode, whereas 576i refuses kind 0.
    const Row rows[] = {
        {VLK4_VideoFormat_720x486i_2997, {0, 1, 2, 3, 4, 21, 20, 23, 0}},
        {VLK4_VideoFormat_720x576i_2500, {B, 5, 6, B, B, 22, B, B, B}},
        {VLK4_VideoFormat_1280x720p_5000, {B, 9, 16, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1280x720p_5994, {B, 19, 12, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1280x720p_6000, {B, 19, 12, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1920x1080i_2500, {B, 18, 17, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1920x1080i_2997, {B, 7, 10, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1920x1080i_3000, {B, 7, 10, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1920x1080psf_2997, {B, 7, 10, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1920x1080psf_3000, {B, 7, 10, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1920x1080psf_2398, {B, 8, 11, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1920x1080psf_2400, {B, 8, 11, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1920x1080p_2398, {B, B, 13, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1920x1080p_2400, {B, B, 13, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1920x1080p_2500, {B, B, 15, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1920x1080p_2997, {B, B, 14, B, B, B, B, B, B}},
        {VLK4_VideoFormat_1920x1080p_3000, {B, B, 14, B, B, B, B, B, B}},
    };
    VLK4AnalogComponentOutWidget block;
    std::set<unsigned> listed;
    for (const Row& row : rows)
    {
        // Remembers the formats that have a row, so that the loop after this one can require all
        // the others to be refused.
        listed.insert(row.format);
        for (unsigned type = 0; type < 9; type++)
        {
            SCOPED_TRACE(row.format);
            SCOPED_TRACE(type);
            VLK4AnalogVideoOutDACMode mode = VLK4_AnalogVideoOutDACMode_Composite576i;
            const EKVStatus status = block.GetComponentDACModeForVideoFormat(
                row.format, static_cast<VLK4AnalogComponentOutType>(type), mode);
            // A cell is read twice. For 1080i 25, kind 1 holds 18, which means status 2 and mode
            // 18; kind 3 holds -11, which means status -11 and mode None. A cell of 0 means status
            // 2 with mode None.
            EXPECT_EQ(row.byType[type] < 0 ? row.byType[type] : 2, status);
            EXPECT_EQ(row.byType[type] < 0 ? 0 : row.byType[type], static_cast<int>(mode));
        }
    }
    // Every other format has no component mode.
    for (unsigned format = 0; format < cVLK4VideoFormatCount; format++)
    {
        if (listed.count(format) != 0)
        {
            continue;
        }
        SCOPED_TRACE(format);
        VLK4AnalogVideoOutDACMode mode = VLK4_AnalogVideoOutDACMode_Composite576i;
        // Here the format itself has no component mode, which gives -13 and not the -11 of an
        // unsuitable kind. The mode is set to None in both cases.
        EXPECT_EQ(-13, block.GetComponentDACModeForVideoFormat(static_cast<VLK4VideoFormat>(format),
                                                               VLK4_AnalogComponentOutType_SMPTE, mode));
        EXPECT_EQ(VLK4_AnalogVideoOutDACMode_None, mode);
    }
}

TEST(VLK4AnalogVideoOutModesTest, TheCompositeModeIsPALFor576iWhateverTheKind)
{
    struct Row
    {
        VLK4VideoFormat format;
        // Held as a plain number so that a row can use a kind outside the known ones: kind 9 still
        // gives mode 22 for 576i, because the kind is not consulted for that format. For 486i it
        // decides between 21, 20 and 23.
        unsigned type;
        EKVStatus status;
        unsigned mode;
    };
    const Row rows[] = {
        {VLK4_VideoFormat_720x576i_2500, 0, 2, 22},    {VLK4_VideoFormat_720x576i_2500, 5, 2, 22},
        {VLK4_VideoFormat_720x576i_2500, 6, 2, 22},    {VLK4_VideoFormat_720x576i_2500, 7, 2, 22},
        {VLK4_VideoFormat_720x576i_2500, 9, 2, 22},    {VLK4_VideoFormat_720x486i_2997, 5, 2, 21},
        {VLK4_VideoFormat_720x486i_2997, 6, 2, 20},    {VLK4_VideoFormat_720x486i_2997, 7, 2, 23},
        {VLK4_VideoFormat_720x486i_2997, 0, 2, 0},     {VLK4_VideoFormat_720x486i_2997, 1, 2, 0},
        {VLK4_VideoFormat_1920x1080i_2997, 5, -13, 0}, {VLK4_VideoFormat_Unknown, 5, -13, 0},
    };
    VLK4AnalogCompositeOutWidget block;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.format);
        SCOPED_TRACE(row.type);
        // Starts at a component mode that no row expects, so both the refusals and the rows of
        // mode 0 must actively store None.
        VLK4AnalogVideoOutDACMode mode = VLK4_AnalogVideoOutDACMode_Component480iRGB;
        EXPECT_EQ(row.status, block.GetCompositeDACModeForVideoFormat(
                                  row.format, static_cast<VLK4AnalogCompositeOutType>(row.type), mode));
        EXPECT_EQ(row.mode, static_cast<unsigned>(mode));
    }
}

TEST(VLK4AnalogVideoOutModesTest, OnlyTheVerifiedPairsOfModeAndKindPassForTheirFormats)
{
    // (mode, kind, format) as the converters have been verified.
    const std::set<std::tuple<unsigned, unsigned, unsigned>> verified = {
        {1, 1, VLK4_VideoFormat_720x486i_2997},      {2, 2, VLK4_VideoFormat_720x486i_2997},
        {3, 3, VLK4_VideoFormat_720x486i_2997},      {4, 4, VLK4_VideoFormat_720x486i_2997},
        {5, 1, VLK4_VideoFormat_720x576i_2500},      {6, 2, VLK4_VideoFormat_720x576i_2500},
        {7, 1, VLK4_VideoFormat_1920x1080i_2997},    {7, 1, VLK4_VideoFormat_1920x1080i_3000},
        {8, 1, VLK4_VideoFormat_1920x1080psf_2398},  {8, 1, VLK4_VideoFormat_1920x1080psf_2400},
        {9, 1, VLK4_VideoFormat_1280x720p_5000},     {10, 2, VLK4_VideoFormat_1920x1080i_2997},
        {10, 2, VLK4_VideoFormat_1920x1080i_3000},   {11, 2, VLK4_VideoFormat_1920x1080psf_2398},
        {11, 2, VLK4_VideoFormat_1920x1080psf_2400}, {12, 2, VLK4_VideoFormat_1280x720p_6000},
        {16, 2, VLK4_VideoFormat_1280x720p_5000},    {17, 2, VLK4_VideoFormat_1920x1080i_2500},
        {18, 1, VLK4_VideoFormat_1920x1080i_2500},   {19, 1, VLK4_VideoFormat_1280x720p_5994},
        {19, 1, VLK4_VideoFormat_1280x720p_6000},    {20, 6, VLK4_VideoFormat_720x486i_2997},
        {21, 5, VLK4_VideoFormat_720x486i_2997},     {22, 5, VLK4_VideoFormat_720x576i_2500},
        {23, 7, VLK4_VideoFormat_720x486i_2997},
    };
    VLK4AnalogComponentOutWidget block;
    unsigned passed = 0;
    // Tries each format with modes 0 to 24 and kinds 0 to 8. Modes 0 and 24 lie just outside the
    // valid range of 1 to 23, so the edges are covered too.
    for (unsigned format = 0; format < cVLK4VideoFormatCount; format++)
    {
        VLK4VideoConfiguration configuration(static_cast<VLK4VideoFormat>(format));
        for (unsigned mode = 0; mode <= 24; mode++)
        {
            for (unsigned type = 0; type <= 8; type++)
            {
                // Starts as the wrong answer for this combination, so a call that left the flag
                // alone would fail whichever result is expected.
                bool ok = !verified.count({mode, type, format});
                // An unverified combination is an answer and not an error: the status is 2 and the
                // flag alone is false.
                ASSERT_EQ(2, block.VerifyForComponentSourceConfiguration(
                                 &configuration, static_cast<VLK4AnalogComponentOutType>(type),
                                 static_cast<VLK4AnalogVideoOutDACMode>(mode), ok));
                ASSERT_EQ(verified.count({mode, type, format}) != 0, ok)
                    << format << " " << mode << " " << type;
                passed += ok ? 1 : 0;
            }
        }
    }
    // Guards against an entry of the set that the loops never reach, such as one with a kind above
    // 8. All 25 entries must have been met and passed.
    EXPECT_EQ(verified.size(), passed);
    // Selection gives mode 12 for 720p 59.94, which has not been verified.
    VLK4AnalogVideoOutDACMode mode = VLK4_AnalogVideoOutDACMode_None;
    // Choosing a mode and verifying it are separate steps. The choice succeeds here although the
    // set holds mode 12 with kind 2 for 720p 60 and not for 59.94, so a successful choice must not
    // be taken as verification.
    ASSERT_EQ(2, block.GetComponentDACModeForVideoFormat(VLK4_VideoFormat_1280x720p_5994,
                                                         VLK4_AnalogComponentOutType_SMPTE, mode));
    EXPECT_EQ(VLK4_AnalogVideoOutDACMode_Component720p60SMPTE, mode);
    // Starts true because a null configuration returns -6 before any answer is given, and the flag
    // must then keep the caller's value.
    bool ok = true;
    EXPECT_EQ(-6, block.VerifyForComponentSourceConfiguration(nullptr, VLK4_AnalogComponentOutType_SMPTE,
                                                              mode, ok));
    EXPECT_TRUE(ok);
}

TEST_F(VLK4AnalogVideoWidgetsTest, TheCompositeOutputWritesItsModeAndReadsItBackAsFormatAndKind)
{
    mDravine.Poke(kCompositeOut, 0xFFFFFFC0);
    // The mode occupies bits 5-0. PALM is mode 23, hardware code 25, so the word becomes
    // 0xFFFFFFD9 and the upper bits survive.
    ASSERT_EQ(2, mCompositeOut->SetDACMode(VLK4_AnalogVideoOutDACMode_Composite480iPALM));
    EXPECT_EQ(0xFFFFFFC0u | 25u, mDravine.Peek(kCompositeOut));
    VLK4AnalogVideoOutDACMode mode = VLK4_AnalogVideoOutDACMode_None;
    ASSERT_EQ(2, mCompositeOut->GetDACMode(mode));
    EXPECT_EQ(VLK4_AnalogVideoOutDACMode_Composite480iPALM, mode);

    struct Row
    {
        // The path runs backwards here, from hardware code to mode to format and kind. Code 1
        // belongs to a component mode and code 8 to none, so the composite output reports both as
        // Unknown and None, still with status 2.
        unsigned code;
        VLK4VideoFormat format;
        VLK4AnalogCompositeOutType type;
    };
    const Row rows[] = {
        {25, VLK4_VideoFormat_720x486i_2997, VLK4_AnalogCompositeOutType_PALM},
        {22, VLK4_VideoFormat_720x486i_2997, VLK4_AnalogCompositeOutType_WithSetup},
        {23, VLK4_VideoFormat_720x486i_2997, VLK4_AnalogCompositeOutType_NoSetup},
        {24, VLK4_VideoFormat_720x576i_2500, VLK4_AnalogCompositeOutType_NoSetup},
        {1, VLK4_VideoFormat_Unknown, VLK4_AnalogCompositeOutType_None},
        {8, VLK4_VideoFormat_Unknown, VLK4_AnalogCompositeOutType_None},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.code);
        mDravine.Poke(kCompositeOut, row.code);
        VLK4VideoFormat format = VLK4_VideoFormat_1920x1080i_2500;
        VLK4AnalogCompositeOutType type = VLK4_AnalogCompositeOutType_WithSetup;
        ASSERT_EQ(2, mCompositeOut->GetVideoFormat(format, type));
        EXPECT_EQ(row.format, format);
        EXPECT_EQ(row.type, type);
        VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080i_2500);
        ASSERT_EQ(2, mCompositeOut->GetSourceConfiguration(&configuration, type));
        configuration.GetVideoFormat(format);
        EXPECT_EQ(row.format, format);
    }

    // A 29.97 configuration clears the integer-rate flag; a 25 one sets it, with the PAL mode.
    mDravine.Poke(kCompositeOut, 0x800000);
    // The flag in bit 23 was set just before, so its clearing is visible: 29.97 is not a whole
    // rate, and what remains is code 22 for 486i with setup.
    VLK4VideoConfiguration ntsc(VLK4_VideoFormat_720x486i_2997);
    ASSERT_EQ(2, mCompositeOut->SetSourceConfiguration(&ntsc, VLK4_AnalogCompositeOutType_WithSetup));
    EXPECT_EQ(22u, mDravine.Peek(kCompositeOut));
    VLK4VideoConfiguration pal(VLK4_VideoFormat_720x576i_2500);
    // Kind None is enough for 576i because that format has a single composite mode whatever the
    // kind. The result is code 24 plus bit 23, 0x800018.
    ASSERT_EQ(2, mCompositeOut->SetSourceConfiguration(&pal, VLK4_AnalogCompositeOutType_None));
    EXPECT_EQ(0x800000u | 24u, mDravine.Peek(kCompositeOut));
    // No mode of that kind for 486i: nothing but the rate flag; no composite 1080i at all.
    ASSERT_EQ(
        2, mCompositeOut->SetVideoFormat(VLK4_VideoFormat_720x486i_2997, VLK4_AnalogCompositeOutType_None));
    EXPECT_EQ(-13, mCompositeOut->SetVideoFormat(VLK4_VideoFormat_1920x1080i_2997,
                                                 VLK4_AnalogCompositeOutType_NoSetup));
    // Neither call changed the register: it still holds the PAL mode and the integer-rate flag,
    // even though the first call returned 2. That status does not prove that a new mode was set.
    EXPECT_EQ(0x800000u | 24u, mDravine.Peek(kCompositeOut));
}

TEST_F(VLK4AnalogVideoWidgetsTest, TheComponentOutputSetsAndVerifiesItsModeAndItsSource)
{
    mDravine.Poke(kComponentOut, 0);
    // Kind 0 on a 486i output has no mode: nothing written.
    ASSERT_EQ(
        2, mComponentOut->SetVideoFormat(VLK4_VideoFormat_720x486i_2997, VLK4_AnalogComponentOutType_None));
    EXPECT_EQ(0u, mDravine.Peek(kComponentOut));
    // 576i does have component modes, but none for Betacam, hence -11. 1080p 50 below has no
    // component mode for any kind, hence -13. Neither reaches the register.
    EXPECT_EQ(-11, mComponentOut->SetVideoFormat(VLK4_VideoFormat_720x576i_2500,
                                                 VLK4_AnalogComponentOutType_Betacam));
    EXPECT_EQ(-13, mComponentOut->SetVideoFormat(VLK4_VideoFormat_1920x1080p_5000,
                                                 VLK4_AnalogComponentOutType_SMPTE));
    EXPECT_EQ(0u, mDravine.Peek(kComponentOut));

    // 1080i 25 RGB: mode 18, code 20, integer rate.
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080i_2500);
    ASSERT_EQ(2, mComponentOut->SetSourceConfiguration(&configuration, VLK4_AnalogComponentOutType_RGB));
    EXPECT_EQ(0x800000u | 20u, mDravine.Peek(kComponentOut));
    bool ok = false;
    // Verification takes no mode from the caller. It reads the one now in the register, mode 18
    // here, and checks it against the given format and kind, so the output has to be set first.
    ASSERT_EQ(
        2, mComponentOut->VerifyForSourceConfiguration(&configuration, VLK4_AnalogComponentOutType_RGB, ok));
    EXPECT_TRUE(ok);
    ASSERT_EQ(2, mComponentOut->VerifyForSourceConfiguration(&configuration,
                                                             VLK4_AnalogComponentOutType_SMPTE, ok));
    EXPECT_FALSE(ok);

    // 720p SMPTE at 59.94 is selected as mode 12 but not verified; at 60 it is.
    ASSERT_EQ(
        2, mComponentOut->SetVideoFormat(VLK4_VideoFormat_1280x720p_5994, VLK4_AnalogComponentOutType_SMPTE));
    // The mask keeps the mode field alone, since the earlier 25 configuration had set the rate
    // flag in bit 23. Mode 12 is hardware code 14.
    EXPECT_EQ(14u, mDravine.Peek(kComponentOut) & 0x3F);
    VLK4VideoFormat format = VLK4_VideoFormat_1280x720p_5994;
    ok = true;
    ASSERT_EQ(2, mComponentOut->VerifyForVideoFormat(format, VLK4_AnalogComponentOutType_SMPTE, ok));
    EXPECT_FALSE(ok);
    // The register is not written between the two checks. Mode 12 stays in place and the format
    // asked about is all that changes, which turns the answer from false to true.
    format = VLK4_VideoFormat_1280x720p_6000;
    ASSERT_EQ(2, mComponentOut->VerifyForVideoFormat(format, VLK4_AnalogComponentOutType_SMPTE, ok));
    EXPECT_TRUE(ok);

    // The flags.
    mDravine.Poke(kComponentOut, 0);
    ASSERT_EQ(2, mComponentOut->SetForceBlack(true));
    ASSERT_EQ(2, mComponentOut->SetUseRGB(true));
    // Both flags together are bits 17 and 18. The last check of this test tells them apart: with
    // black off again and the integer rate on, 0x840000 remains, so RGB is bit 18 and black is bit
    // 17.
    EXPECT_EQ(0x60000u, mDravine.Peek(kComponentOut));
    bool flag = false;
    ASSERT_EQ(2, mComponentOut->GetUseRGB(flag));
    EXPECT_TRUE(flag);
    ASSERT_EQ(2, mComponentOut->SetForceBlack(false));
    // The flag still holds true from the RGB read, so a getter that stored nothing would be
    // noticed.
    ASSERT_EQ(2, mComponentOut->GetForceBlack(flag));
    EXPECT_FALSE(flag);
    ASSERT_EQ(2, mComponentOut->SetIntegerRate(true));
    ASSERT_EQ(2, mComponentOut->GetIntegerRate(flag));
    EXPECT_TRUE(flag);
    EXPECT_EQ(0x840000u, mDravine.Peek(kComponentOut));
}

TEST(VLK4AnalogVideoOutOskelTest, TheOskelsOutputDrivesBothConvertersWithTheirOwnSources)
{
    VLK4ProductOnBoard<VLK4OskelDevice> oskel("Pemto", VLK4_DeviceType_Oskel);
    ASSERT_TRUE(oskel.opened);
    auto* output = oskel.Get<VLK4AnalogVideoOutOskelWidget>(VLK4_WidgetType_AnalogVideoOutOskel);
    ASSERT_NE(nullptr, output);

    oskel.Poke(kOskelOut, 0);
    ASSERT_EQ(2, output->SetVideoFormat_Composite(VLK4_VideoFormat_720x576i_2500,
                                                  VLK4_AnalogCompositeOutType_None));
    ASSERT_EQ(2, output->SetVideoFormat_Component(VLK4_VideoFormat_1920x1080i_2500,
                                                  VLK4_AnalogComponentOutType_SMPTE));
    // The composite mode 22 (code 24) in bits 5-0, the component mode 17 (code 19) in bits 13-8.
    EXPECT_EQ(24u | 19u << 8, oskel.Peek(kOskelOut));
    VLK4AnalogVideoOutDACMode mode = VLK4_AnalogVideoOutDACMode_None;
    // The second converter's mode is read from bits 13-8: 19 there translates to mode 17, while
    // the composite code 24 in the low bits is ignored.
    ASSERT_EQ(2, output->GetDAC2Mode(mode));
    EXPECT_EQ(VLK4_AnalogVideoOutDACMode_Component1080i25SMPTE, mode);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    VLK4AnalogCompositeOutType type = VLK4_AnalogCompositeOutType_None;
    ASSERT_EQ(2, output->GetVideoFormat_Composite(format, type));
    EXPECT_EQ(VLK4_VideoFormat_720x576i_2500, format);
    // The kind was given as None but comes back as NoSetup, because the register holds the mode
    // alone and mode 22 is reported as NoSetup. A kind does not always survive the round trip.
    EXPECT_EQ(VLK4_AnalogCompositeOutType_NoSetup, type);

    // The component check reads the second converter.
    format = VLK4_VideoFormat_1920x1080i_2500;
    bool ok = false;
    ASSERT_EQ(2, output->VerifyForVideoFormat_Component(format, VLK4_AnalogComponentOutType_SMPTE, ok));
    EXPECT_TRUE(ok);
    VLK4VideoConfiguration ntsc(VLK4_VideoFormat_720x486i_2997);
    // Both converters are rewritten, component first. Each call must keep the other's field:
    // BetacamJapan is mode 4, code 3 in bits 13-8, and composite with setup is code 22 in bits
    // 5-0, together 0x316.
    ASSERT_EQ(2, output->SetSourceConfiguration_Component(&ntsc, VLK4_AnalogComponentOutType_BetacamJapan));
    ASSERT_EQ(2, output->SetSourceConfiguration_Composite(&ntsc, VLK4_AnalogCompositeOutType_WithSetup));
    EXPECT_EQ(22u | 3u << 8, oskel.Peek(kOskelOut));
    ASSERT_EQ(2, output->VerifyForSourceConfiguration_Component(
                     &ntsc, VLK4_AnalogComponentOutType_BetacamJapan, ok));
    EXPECT_TRUE(ok);
    VLK4VideoConfiguration back;
    ASSERT_EQ(2, output->GetSourceConfiguration_Composite(&back, type));
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_720x486i_2997, format);
    EXPECT_EQ(VLK4_AnalogCompositeOutType_WithSetup, type);
}

// The sources through each product's own routing table, over plain registers.
TEST(VLK4AnalogVideoOutSourceTest, EachConverterTakesItsSourcesCrosspointCode)
{
    // Declared before the control and the block that reach registers through it, so it is
    // destroyed after them.
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&io, "Oskel", 1));
    // The table must be added before the block is initialized, because a block finds its place
    // through the device's features. A block that the table does not list is refused with -12, as
    // the failure test shows.
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Oskel, 0));
    VLK4AnalogVideoOutOskelWidget output;
    ASSERT_EQ(2, output.Initialize(&control, 0));

    // Component In is code 0x06 on the main bus, Composite In 0x05.
    io.registers[kOskelOut + 63] = 0xFFFF0000;
    ASSERT_EQ(2, output.SetVideoSource_Component(static_cast<VLK4VideoSource>(1)));
    ASSERT_EQ(2, output.SetVideoSource_Composite(static_cast<VLK4VideoSource>(2)));
    // The bytes are the other way round from the mode fields: the component converter's source is
    // in bits 7-0, here 0x06, and the composite converter's is in bits 15-8, here 0x05. The upper
    // half is preserved.
    EXPECT_EQ(0xFFFF0506u, io.registers[kOskelOut + 63]);
    VLK4VideoSource source{};
    ASSERT_EQ(2, output.GetVideoSource_Composite(source));
    EXPECT_EQ(2u, static_cast<unsigned>(source));
    ASSERT_EQ(2, output.GetVideoSource_Component(source));
    EXPECT_EQ(1u, static_cast<unsigned>(source));
    // The call without a suffix reads the low byte, which is the component converter's source, and
    // so gives 1 rather than 2.
    ASSERT_EQ(2, output.GetVideoSource(source));
    EXPECT_EQ(1u, static_cast<unsigned>(source));
    // A source the Oskel lacks writes nothing; a code that names none leaves the output.
    EXPECT_EQ(-6, output.SetVideoSource_Composite(static_cast<VLK4VideoSource>(13)));
    EXPECT_EQ(0xFFFF0506u, io.registers[kOskelOut + 63]);
    io.registers[kOskelOut + 63] = 0xFE;
    EXPECT_EQ(-2, output.GetVideoSource(source));
    // Still 1 from the earlier read: an unknown code gives -2 and leaves the caller's variable
    // alone, so the status has to be checked before the source is used.
    EXPECT_EQ(1u, static_cast<unsigned>(source));
}

// The blocks over plain registers, some of which fail.
TEST(VLK4AnalogVideoFailureTest, FailedReadsGiveTheUndeterminedValuesAndTheReadsStatus)
{
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&io, "Dravine", 1));
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Dravine, 0));
    VLK4AnalogComponentInWidget input;
    ASSERT_EQ(2, input.Initialize(&control, 0));
    // The Dravine's table places one component input, so index 1 does not exist. The Oskel's block
    // on the next line is refused for its type, even at index 0.
    EXPECT_EQ(-12, VLK4AnalogComponentInWidget().Initialize(&control, 1));
    EXPECT_EQ(-12, VLK4AnalogVideoInOskelWidget().Initialize(&control, 0));
    VLK4AnalogComponentOutWidget output;
    ASSERT_EQ(2, output.Initialize(&control, 0));
    // The failures are switched on after both blocks have been initialized, so what follows tests
    // the accessors and not the set-up.
    io.failing = {kComponentIn, kComponentIn + 1, kComponentOut, kComponentOut + 63};

    // The variables start at valid choices, so the checks show that a failed read replaces them
    // with NotDetermined. A stale selection cannot be mistaken for the current one.
    VLK4AnalogVideoInCompositeSelect select = VLK4_AnalogVideoInCompositeSelect_Component;
    EXPECT_EQ(-2, input.GetInputSelect(select));
    EXPECT_EQ(VLK4_AnalogVideoInCompositeSelect_NotDetermined, select);
    VLK4AnalogVideoInPedestalSelect pedestal = VLK4_AnalogVideoInPedestalSelect_On;
    EXPECT_EQ(-2, input.GetPedestalSelect(pedestal));
    EXPECT_EQ(VLK4_AnalogVideoInPedestalSelect_NotDetermined, pedestal);
    VLK4AnalogComponentInTypeSelect kind = VLK4_AnalogComponentInTypeSelect_RGB;
    EXPECT_EQ(-2, input.GetComponentTypeSelect(kind));
    EXPECT_EQ(VLK4_AnalogComponentInTypeSelect_NotDetermined, kind);
    VLK4VideoFormat format = VLK4_VideoFormat_720x576i_2500;
    EXPECT_EQ(-2, input.GetVideoFormat(format));
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
    // A setter passes on the failed access as -2, which differs from the -11 it returns for a
    // value outside the choices.
    EXPECT_EQ(-2, input.SetInputSelect(VLK4_AnalogVideoInCompositeSelect_CompositeOnY));

    // With the selection readable, a failing status word gives format 0 and its status.
    io.failing = {kComponentIn + 1};
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_720x576i_2500);
    EXPECT_EQ(-2, input.GetVideoConfiguration(&configuration));
    configuration.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);

    io.failing = {kComponentOut, kComponentOut + 63};
    VLK4AnalogVideoOutDACMode mode = VLK4_AnalogVideoOutDACMode_Composite576i;
    // The output's getters behave differently from the input's: on a failed read the mode, the
    // flag and the source keep the caller's value. Only the status tells that they are stale.
    EXPECT_EQ(-2, output.GetDACMode(mode));
    EXPECT_EQ(VLK4_AnalogVideoOutDACMode_Composite576i, mode);
    bool ok = true;
    VLK4VideoFormat ntsc = VLK4_VideoFormat_720x486i_2997;
    // Verification needs the mode from the register, so the failed read ends it with -2. The
    // answer is forced to false, and a caller that ignores the status does not take the output as
    // verified.
    EXPECT_EQ(-2, output.VerifyForVideoFormat(ntsc, VLK4_AnalogComponentOutType_RGB, ok));
    EXPECT_FALSE(ok);
    bool flag = true;
    EXPECT_EQ(-2, output.GetForceBlack(flag));
    EXPECT_TRUE(flag);
    VLK4VideoSource source = static_cast<VLK4VideoSource>(2);
    EXPECT_EQ(-2, output.GetVideoSource(source));
    EXPECT_EQ(2u, static_cast<unsigned>(source));
}

} // namespace
