// The Kelpo's LVDS output through the program's transport and the driver: the raster rows by format, the
// 4K bit, refused formats and the two link selects.

#include "vlk4/widgets/VLK4IMBLVDSOutWidget.h"

#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4KelpoDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

// Gives the LVDS output a source configuration and checks the words it programs on the simulated
// board. The format selects a row of the widget's table, which fills words 2 to 10, while bit 10
// of word 0 tells 4K from the smaller rasters. Word 0 is shared with the 3D bit and others, and
// word 63 by both link selects, so each setter has to keep its neighbours' bits. The last test
// reads the table itself and needs no board.
constexpr uint32_t kBase = 1216;

class VLK4IMBLVDSOutWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mKelpo.opened);
        mBlock = mKelpo.Get<VLK4IMBLVDSOutWidget>(VLK4_WidgetType_IMBLVDSOut);
        ASSERT_NE(nullptr, mBlock);
    }

    uint32_t Word(uint32_t word) { return mKelpo.Peek(kBase + word); }
    void SetWord(uint32_t word, uint32_t value) { mKelpo.Poke(kBase + word, value); }
    // Collects the nine raster words so that a test can compare a whole row at once.
    std::vector<uint32_t> Raster()
    {
        std::vector<uint32_t> words;
        for (uint32_t word = 2; word <= 10; word++)
        {
            words.push_back(Word(word));
        }
        return words;
    }

    VLK4ProductOnBoard<VLK4KelpoDevice> mKelpo{"Pemto", VLK4_DeviceType_Kelpo, "Kelpo"};
    VLK4IMBLVDSOutWidget* mBlock = nullptr;
};

TEST_F(VLK4IMBLVDSOutWidgetTest, FourKTwoLinksSetsFourKAndItsRaster)
{
    // Word 0 starts with other bits set. Only bit 10 may be added: 0x3000201 becomes 0x3000601.
    SetWord(0, 0x3000201);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_4096x2160p_3000_Dual);
    EXPECT_EQ(2, mBlock->SetSourceConfiguration(&configuration));
    EXPECT_EQ(0x3000601u, Word(0));
    // The second and third values times the frame rate give 148.5 million: 4500 * 1100 * 30 here,
    // and 2250 * 1100 * 60 and 5280 * 1125 * 25 in the next test. A changed row should keep this
    // product.
    EXPECT_EQ((std::vector<uint32_t>{4096, 4500, 1100, 18, 1097, 0, 0, 0, 4218}), Raster());
    bool fourK = false;
    EXPECT_EQ(2, mBlock->Get4KEnabled(fourK));
    EXPECT_TRUE(fourK);
}

TEST_F(VLK4IMBLVDSOutWidgetTest, TwoKSixtyClearsFourK)
{
    // Bits 9 and 10 are both set, so the result shows that leaving 4K clears bit 10 alone.
    SetWord(0, 0x600);
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_2048x1080p_6000);
    EXPECT_EQ(2, mBlock->SetSourceConfiguration(&configuration));
    EXPECT_EQ(0x200u, Word(0));
    EXPECT_EQ((std::vector<uint32_t>{2048, 2250, 1100, 18, 1097, 0, 0, 0, 2109}), Raster());
    VLK4VideoConfiguration hd(VLK4_VideoFormat_1920x1080p_2500);
    EXPECT_EQ(2, mBlock->SetSourceConfiguration(&hd));
    EXPECT_EQ((std::vector<uint32_t>{1920, 5280, 1125, 42, 1121, 0, 0, 0, 4949}), Raster());
}

TEST_F(VLK4IMBLVDSOutWidgetTest, InterlacedFormatsAreRefusedWithNothingWritten)
{
    for (uint32_t word = 0; word <= 10; word++)
    {
        // The pattern fills word 0 and the raster words, so a single write before the format is
        // refused would show.
        SetWord(word, 0xA5A5A5A5);
    }
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080i_2997);
    EXPECT_EQ(-13, mBlock->SetSourceConfiguration(&configuration));
    EXPECT_EQ(-6, mBlock->SetSourceConfiguration(nullptr));
    EXPECT_EQ(-12, mBlock->GetSourceConfiguration(&configuration));
    for (uint32_t word = 0; word <= 10; word++)
    {
        EXPECT_EQ(0xA5A5A5A5u, Word(word)) << word;
    }
}

TEST_F(VLK4IMBLVDSOutWidgetTest, TheLinkBSelectKeepsLinkA)
{
    // On the Kelpo: the decoder's link A is 0x13, Ghostbuster link B 0x12.
    EXPECT_EQ(2, mBlock->SetVideoSourceLinkA(VLK4_VideoSource_IPXJP2KDecLinkA));
    EXPECT_EQ(2, mBlock->SetVideoSourceLinkB(VLK4_VideoSource_GhostbusterLinkB));
    // Link A is in the low half and link B starts at bit 16, so 0x12 and 0x13 combine to 0x120013.
    // B is written second and must merge with A's value.
    EXPECT_EQ(0x120013u, Word(63));
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    EXPECT_EQ(2, mBlock->GetVideoSourceLinkA(source));
    EXPECT_EQ(VLK4_VideoSource_IPXJP2KDecLinkA, source);
    EXPECT_EQ(2, mBlock->Set3DEnabled(true));
    EXPECT_EQ(0x200u, Word(0) & 0x200);
}

TEST(VLK4IMBLVDSOutTableTest, TheTableHasItsTwentyThreeRowsInFormatOrder)
{
    unsigned count = 0;
    const VLK4IMBLVDSOutHwCfg* rows = VLK4IMBLVDSOutWidget::HardwareConfigs(count);
    // The count must be fatal: the loop is bounded by it and indexes a list of 23 formats, which a
    // longer table would overrun.
    ASSERT_EQ(23u, count);
    const uint32_t formats[] = {26, 27, 28, 29, 30, 31, 32, 33, 34,  35,  44, 45,
                                46, 47, 48, 49, 50, 51, 52, 53, 151, 152, 154};
    for (unsigned i = 0; i < count; i++)
    {
        EXPECT_EQ(formats[i], rows[i].videoFormat) << i;
        EXPECT_EQ(1u, rows[i].enabled) << i;
    }
}

} // namespace
