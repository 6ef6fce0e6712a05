// The fast preview blocks on the simulated Pemto, through the program's transport and the driver: the
// Bayer phase codes, green averaging and the configuration kept in the driver's virtual registers.

#include "vlk4/widgets/VLK4FastPreviewWidget.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The third instance ("Fast Preview Raw").
constexpr uint32_t kBase = 0x1A00;

class VLK4FastPreviewWidgetTest : public VLK4BlockOnBoardTest<VLK4FastPreviewWidget>
{
protected:
    // The braces list the instances that SetUp fetches with GetBlock. kBase belongs to instance 2,
    // so Word and SetWord reach the registers of mPreview, not those of mMonitor.
    VLK4FastPreviewWidgetTest()
        : VLK4BlockOnBoardTest("Pemto", VLK4_FeatureTable_Pemto, VLK4_WidgetType_FastPreview, kBase, {2, 0})
    {
    }

    void SetUp() override
    {
        // A fatal assertion leaves only the function it is in; the macro makes a failed base SetUp
        // end this one too, before GetBlock is called.
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mPreview = GetBlock(2);
        mMonitor = GetBlock(0);
    }

    VLK4FastPreviewWidget* mPreview = nullptr;
    VLK4FastPreviewWidget* mMonitor = nullptr;
};

TEST_F(VLK4FastPreviewWidgetTest, PhasesHaveTheirCodesAndTheGreenAverageItsBit)
{
    struct
    {
        VLK4BayerColorPhase phase;
        uint32_t code;
    } const phases[] = {
        {VLK4_BayerColorPhase_RedGreen, 3},
        {VLK4_BayerColorPhase_GreenRed, 2},
        {VLK4_BayerColorPhase_BlueGreen, 1},
        {VLK4_BayerColorPhase_GreenBlue, 0},
    };
    // With the upper 28 bits set, a write that disturbs them shows: GreenRed must give 0xFFFFFFF2,
    // with bit 2, the green average, still clear.
    SetWord(0, 0xFFFFFFF0);
    for (const auto& row : phases)
    {
        EXPECT_EQ(2, mPreview->SetColorPhase(row.phase));
        EXPECT_EQ(0xFFFFFFF0u | row.code, Word(0));
        VLK4BayerColorPhase back = VLK4_BayerColorPhase_RedGreen;
        // The bare code is poked in, so the read is checked apart from what SetColorPhase wrote.
        SetWord(0, row.code);
        EXPECT_EQ(2, mPreview->GetColorPhase(back));
        EXPECT_EQ(row.phase, back);
        // Restores the pattern for the next row and, after the last, for the refused values below.
        SetWord(0, 0xFFFFFFF0);
    }
    for (int bad : {0, 5})
    {
        EXPECT_EQ(-4, mPreview->SetColorPhase(static_cast<VLK4BayerColorPhase>(bad)));
    }
    // A refused phase must leave the word as the last row restored it.
    EXPECT_EQ(0xFFFFFFF0u, Word(0));

    SetWord(0, 0);
    EXPECT_EQ(2, mPreview->SetGreenAverage(true));
    EXPECT_EQ(4u, Word(0));
    bool average = false;
    EXPECT_EQ(2, mPreview->GetGreenAverage(average));
    EXPECT_TRUE(average);
}

TEST_F(VLK4FastPreviewWidgetTest, EachInstanceKeepsItsOwnConfiguration)
{
    VLK4VideoConfiguration raw(VLK4_VideoFormat_3860x2178p_2500_CbFrm);
    VLK4VideoConfiguration monitor(VLK4_VideoFormat_1920x1080p_2500);
    EXPECT_EQ(2, mPreview->SetConfiguration(&raw));
    // Both are stored before either is read: if the instances shared their words, mPreview would
    // return 1920x1080 here.
    EXPECT_EQ(2, mMonitor->SetConfiguration(&monitor));
    VLK4VideoConfiguration back;
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    EXPECT_EQ(2, mPreview->GetConfiguration(&back));
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_3860x2178p_2500_CbFrm, format);
    EXPECT_EQ(2, mMonitor->GetConfiguration(&back));
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, format);
    EXPECT_EQ(-6, mPreview->SetConfiguration(nullptr));
    EXPECT_EQ(-6, mPreview->GetConfiguration(nullptr));
}

} // namespace
