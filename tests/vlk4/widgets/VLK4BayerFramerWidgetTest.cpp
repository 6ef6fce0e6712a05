// The Bayer framer on the simulated Trivak Ultra, through the program's transport and the driver: the
// line widths and edge offsets a RAW format gives, the framer mode and the source that feeds each framer.

#include "vlk4/widgets/VLK4BayerFramerWidget.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "tests/vlk4/widgets/VLK4OwnTableControl.h"
#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/featuretables/VLK4FeatureTableRows.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Both of the Trivak Ultra's framers address this window.
constexpr uint32_t kBase = 0xC80;

// Instances 0 and 1 are both mapped, so a test can write through one framer and read the result
// back through the other.
class VLK4BayerFramerWidgetTest : public VLK4BlockOnBoardTest<VLK4BayerFramerWidget>
{
protected:
    VLK4BayerFramerWidgetTest()
        : VLK4BlockOnBoardTest("TrivakUltra", VLK4_FeatureTable_TrivakUltraMain, VLK4_WidgetType_BayerFramer,
                               kBase, {0, 1})
    {
    }

    void SetUp() override
    {
        // A fatal assertion in the base SetUp only leaves that function; without this wrapper the
        // lines below would go on with a device that is not ready.
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mFramer = GetBlock(0);
        mSecond = GetBlock(1);
    }

    VLK4BayerFramerWidget* mFramer = nullptr;
    VLK4BayerFramerWidget* mSecond = nullptr;
};

TEST_F(VLK4BayerFramerWidgetTest, ARawFormatGivesTheLineAndItsEdgeOffsets)
{
    // 3860x2178 at 30 frames, framed: 1920 active of 2200 pixels a line (74.25 MHz over 1125 lines at
    // 30), TRS 4, so o = 2197; left blank 4, edges 8 and 8: offsets 2197 - 4 = 2193 and
    // 2197 - 10 = 2187, eight edge pixels.
    VLK4VideoConfiguration raw(VLK4_VideoFormat_3860x2178p_3000_CbFrm);
    ASSERT_EQ(2, mFramer->SetSourceConfiguration(&raw));
    EXPECT_EQ((2200u << 16) | 1920u, Word(0));
    // The right edge offset sits in the upper half and the left one in the lower: 2187 is 0x88B
    // and 2193 is 0x891, so the word is 0x088B0891.
    EXPECT_EQ((2187u << 16) | 2193u, Word(1));
    EXPECT_EQ(8u, Word(2));
    unsigned active = 0;
    unsigned total = 0;
    // Read through the second framer although the first one wrote it: the line setup is shared,
    // not kept per instance.
    EXPECT_EQ(2, mSecond->GetHorizontalWidth(active, total));
    EXPECT_EQ(1920u, active);
    EXPECT_EQ(2200u, total);
}

TEST_F(VLK4BayerFramerWidgetTest, BadInputIsRefusedWithNothingWritten)
{
    // Each word gets its own pattern, so the checks at the end show which word a stray write
    // touched.
    SetWord(0, 0x11111111);
    SetWord(1, 0x22222222);
    SetWord(2, 0x33333333);
    for (VLK4VideoFormat format : {VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoFormat_Unknown})
    {
        VLK4VideoConfiguration config(format);
        EXPECT_EQ(-2, mFramer->SetSourceConfiguration(&config)) << format;
    }
    EXPECT_EQ(-6, mFramer->SetSourceConfiguration(nullptr));
    // A value that is no framer mode gives -11, apart from the -2 of an unusable format and the -6
    // of a null configuration.
    EXPECT_EQ(-11, mFramer->SetFramerMode(static_cast<VLK4BayerFramerMode>(3)));
    EXPECT_EQ(-11, mFramer->SetFramerMode(static_cast<VLK4BayerFramerMode>(0)));
    EXPECT_EQ(0x11111111u, Word(0));
    EXPECT_EQ(0x22222222u, Word(1));
    EXPECT_EQ(0x33333333u, Word(2));
}

TEST_F(VLK4BayerFramerWidgetTest, TheFramerModeIsBitEightOfTheEdgeWord)
{
    // The edge count of 5 must survive both mode writes: EKV sets bit 8 to give 0x105, and Canon
    // clears it to leave 0x5.
    SetWord(2, 0x5);
    EXPECT_EQ(2, mFramer->SetFramerMode(VLK4_BayerFramerMode_EKV));
    EXPECT_EQ(0x105u, Word(2));
    // Starts as the opposite of the expected mode, so a getter that stored nothing would be
    // caught.
    VLK4BayerFramerMode mode = VLK4_BayerFramerMode_Canon;
    EXPECT_EQ(2, mSecond->GetFramerMode(mode));
    EXPECT_EQ(VLK4_BayerFramerMode_EKV, mode);
    EXPECT_EQ(2, mFramer->SetFramerMode(VLK4_BayerFramerMode_Canon));
    EXPECT_EQ(0x5u, Word(2));
    EXPECT_EQ(2, mFramer->GetFramerMode(mode));
    EXPECT_EQ(VLK4_BayerFramerMode_Canon, mode);
}

TEST_F(VLK4BayerFramerWidgetTest, FieldsAreTwelveBitsWide)
{
    EXPECT_EQ(2, mFramer->SetLeftEdgePixelOffset(0x1ABC));
    // Oversized values are cut to their low 12 bits, not refused: 0x1ABC becomes 0xABC and 0x2DEF
    // becomes 0xDEF. This second write must also keep the left offset already in the word.
    EXPECT_EQ(2, mFramer->SetRightEdgePixelOffset(0x2DEF));
    EXPECT_EQ(0x0DEF0ABCu, Word(1));
    EXPECT_EQ(2, mFramer->SetEdgePixelCount(0x1F));
    // The edge count keeps four bits, so 0x1F turns into 0xF. The mask leaves out the framer mode
    // in bit 8.
    EXPECT_EQ(0xFu, Word(2) & 0xFF);
    unsigned left = 0;
    unsigned right = 0;
    unsigned count = 0;
    EXPECT_EQ(2, mFramer->GetLeftEdgePixelOffset(left));
    EXPECT_EQ(2, mFramer->GetRightEdgePixelOffset(right));
    EXPECT_EQ(2, mFramer->GetEdgePixelCount(count));
    EXPECT_EQ(0xABCu, left);
    EXPECT_EQ(0xDEFu, right);
    EXPECT_EQ(0xFu, count);
}

TEST_F(VLK4BayerFramerWidgetTest, EachFramerIsFedByItsDualLinkInput)
{
    // The Trivak Ultra has four dual-link inputs.
    VLK4VideoSource source = VLK4_VideoSource_Black;
    // The source follows from the instance number, so the two framers differ here even though they
    // share their registers.
    EXPECT_EQ(2, mFramer->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_DLIn1, source);
    EXPECT_EQ(2, mSecond->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_DLIn2, source);
}

// Two framers over plain registers, on devices of the test's own with no or one dual-link input.
constinit const VLK4FeatureEntry cNoDualLinkInputs[] = {
    VLK4_INTEGER(VideoRegisterBase, 0),
    VLK4_INTEGER(BayerFramerWidget, 0x100, 0x140),
    VLK4_TABLE_END,
};
constinit const VLK4FeatureEntry cOneDualLinkInput[] = {
    VLK4_INTEGER(VideoRegisterBase, 0),
    VLK4_INTEGER(BayerFramerWidget, 0x100, 0x140),
    VLK4_INTEGER(DualLinkInWidget, 0x200),
    VLK4_TABLE_END,
};
// Entry 0 is null so that the real tables start at index 1, the numbering Case::table uses.
constexpr const VLK4FeatureEntry* cFramerTables[] = {nullptr, cNoDualLinkInputs, cOneDualLinkInput};

TEST(VLK4BayerFramerSourceTest, WithoutEnoughDualLinkInputsAFramerHasNoSource)
{
    struct Case
    {
        const char* name;
        uint32_t table;
        VLK4VideoSource first;
        VLK4VideoSource second;
    };
    const Case cases[] = {
        {"no dual-link input", 1, VLK4_VideoSource_Unused, VLK4_VideoSource_Unused},
        {"one dual-link input", 2, VLK4_VideoSource_DLIn1, VLK4_VideoSource_Unused},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        VLK4RegisterMemoryIO io;
        VLK4OwnTableControl control(cFramerTables, c.table);
        ASSERT_TRUE(control.features.loaded);
        ASSERT_EQ(2, control.Initialize(&io, "Test", 1));
        VLK4BayerFramerWidget first;
        VLK4BayerFramerWidget second;
        ASSERT_EQ(2, first.Initialize(&control, 0));
        ASSERT_EQ(2, second.Initialize(&control, 1));
        VLK4VideoSource source = VLK4_VideoSource_Black;
        // A framer without an input is not an error: the call still returns 2 and stores Unused.
        // Starting from Black shows that the value was really stored.
        EXPECT_EQ(2, first.GetVideoSource(source));
        EXPECT_EQ(c.first, source);
        source = VLK4_VideoSource_Black;
        EXPECT_EQ(2, second.GetVideoSource(source));
        EXPECT_EQ(c.second, source);
        // Neither initialising the framers nor asking for their source touches a register; the
        // answer comes from the feature table alone.
        EXPECT_EQ(0u, io.accesses);
    }
}

} // namespace
