// The progressive-to-interlace converter on the simulated Pemto, through the program's transport and the
// driver: the interlaced format a progressive input gives and the raster written for it.

#include "vlk4/widgets/VLK4PtoIConverterWidget.h"
#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

namespace
{

// The second converter ("PtoIConverter Preview").
constexpr uint32_t kBase = 0x1AC0;
// Eight words cover the raster in words 0 to 6 and the enable bit in word 7, so a snapshot shows a
// stray write to any of them.
constexpr unsigned kWords = 8;

class VLK4PtoIConverterWidgetTest : public VLK4BlockOnBoardTest<VLK4PtoIConverterWidget>
{
protected:
    VLK4PtoIConverterWidgetTest()
        : VLK4BlockOnBoardTest("Pemto", VLK4_FeatureTable_Pemto, VLK4_WidgetType_PtoIConverter, kBase, {1})
    {
    }

    // The macro returns from this SetUp when the base one fails fatally, so GetBlock is not
    // reached without a working board.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        // Instance 1 is the one the constructor lists in its braces, and kBase is that instance's
        // first register.
        mConverter = GetBlock(1);
    }

    // Reads the register space directly instead of through the driver, so the tests compare what
    // was really stored and not what the block's getters report.
    std::array<uint32_t, kWords> Words()
    {
        std::array<uint32_t, kWords> words{};
        for (unsigned i = 0; i < kWords; i++)
        {
            words[i] = mBoard.Hardware().Registers().Peek(kBase + i);
        }
        return words;
    }
    // Gives all eight words a known value before a call, so that a test can tell a word the call
    // wrote from one it left alone.
    void Fill(uint32_t value)
    {
        for (unsigned i = 0; i < kWords; i++)
        {
            mBoard.Hardware().Registers().Poke(kBase + i, value);
        }
    }

    VLK4PtoIConverterWidget* mConverter = nullptr;
};

TEST_F(VLK4PtoIConverterWidgetTest, FiftyAndTwentyFiveFramesGiveTheSameInterlacedRaster)
{
    VLK4VideoConfiguration p50(VLK4_VideoFormat_1920x1080p_5000);
    // Sampling is set here so that the output configuration can be seen to carry it over. The 25
    // frame input below sets none and must still give the same words.
    p50.SetVideoSampling(VLK4_VideoSampling_422);
    ASSERT_EQ(2, mConverter->SetConfiguration(&p50));
    const std::array<uint32_t, kWords> fromP50 = Words();

    // 1080i at 25 frames: 1125 lines, 1920 active; the internal clock of 148.5 MHz makes
    // 148.5e6 / (1125 x 25) = 5280 clocks a line. Phase 4126 and 1125.
    EXPECT_EQ((1125u << 16) | 4126u, fromP50[0]);
    EXPECT_EQ(0u, fromP50[1]);
    // The high half is the active width and the low half the whole line, 1920 and 5280 clocks.
    EXPECT_EQ((1920u << 16) | 5280u, fromP50[2]);
    // Field 2's blanking starts at line 561 (+3); the fields' blanking ends at lines 20 and 583 (+2);
    // the field flag falls at line 1 (+2) and rises at line 564 of the transport's count (+3).
    EXPECT_EQ(564u, fromP50[4]);
    EXPECT_EQ((22u << 16) | 585u, fromP50[5]);
    EXPECT_EQ((3u << 16) | 567u, fromP50[6]);
    EXPECT_EQ(1125u, fromP50[3]);
    EXPECT_EQ(0u, fromP50[7]);

    VLK4VideoConfiguration out;
    EXPECT_EQ(2, mConverter->GetOutputConfiguration(&out));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    out.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2500, format);
    VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
    out.GetVideoSampling(sampling);
    EXPECT_EQ(VLK4_VideoSampling_422, sampling);
    VLK4VideoConfiguration in;
    // The input configuration is kept apart from the derived one: this read gives back 1080p at
    // 50, although the output just read from the same block is 1080i at 25.
    EXPECT_EQ(2, mConverter->GetConfiguration(&in));
    in.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_5000, format);

    // Without clearing, the words of the first call would still be there and the comparison would
    // pass even if the second call wrote nothing.
    Fill(0);
    VLK4VideoConfiguration p25(VLK4_VideoFormat_1920x1080p_2500);
    ASSERT_EQ(2, mConverter->SetConfiguration(&p25));
    EXPECT_EQ(fromP50, Words());

    unsigned first = 0;
    unsigned second = 0;
    EXPECT_EQ(2, mConverter->GetStartOfLines(first, second));
    // The two starts are the halves of word 6, here 3 from the high half and 567 from the low one.
    EXPECT_EQ(fromP50[6] >> 16, first);
    EXPECT_EQ(fromP50[6] & 0x7FF, second);
}

// The frame rate is halved as for 50 frames, 60 giving 30 interlaced frames, while the 2048 pixels
// must not fall back to 1920.
TEST_F(VLK4PtoIConverterWidgetTest, TheWiderFormatKeepsItsWidth)
{
    VLK4VideoConfiguration p60(VLK4_VideoFormat_2048x1080p_6000);
    ASSERT_EQ(2, mConverter->SetConfiguration(&p60));
    unsigned active = 0;
    EXPECT_EQ(2, mConverter->GetHorizontalActivePixels(active));
    EXPECT_EQ(2048u, active);
    VLK4VideoConfiguration out;
    EXPECT_EQ(2, mConverter->GetOutputConfiguration(&out));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    out.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_2048x1080i_3000, format);
}

TEST_F(VLK4PtoIConverterWidgetTest, OtherFormatsAreRefusedWithNothingWritten)
{
    // A pattern other than zero also reveals a write of zero.
    Fill(0x5A5A5A5A);
    // One format for each reason to refuse: a frame rate with no interlaced partner here, another
    // raster height, an input that is already interlaced, and no format at all.
    for (VLK4VideoFormat format : {VLK4_VideoFormat_1920x1080p_2400, VLK4_VideoFormat_1280x720p_6000,
                                   VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoFormat_Unknown})
    {
        VLK4VideoConfiguration config(format);
        EXPECT_EQ(-13, mConverter->SetConfiguration(&config)) << format;
    }
    std::array<uint32_t, kWords> untouched{};
    untouched.fill(0x5A5A5A5A);
    EXPECT_EQ(untouched, Words());
    EXPECT_EQ(-6, mConverter->SetConfiguration(nullptr));
    VLK4VideoConfiguration in;
    EXPECT_EQ(2, mConverter->GetConfiguration(&in));
    // Starts from a valid format so that Unknown can only come from the read. It shows that a
    // refused format is not remembered as the input either.
    VLK4VideoFormat format = VLK4_VideoFormat_1920x1080p_2500;
    in.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_Unknown, format);
}

TEST_F(VLK4PtoIConverterWidgetTest, TheEnableStateIsTheBitTheInterlacerIsEnabledBy)
{
    EXPECT_EQ(2, mConverter->EnableInterlacer(true));
    EXPECT_EQ(1u, Words()[7]);
    bool enabled = false;
    EXPECT_EQ(2, mConverter->GetInterlacterEnableState(enabled));
    EXPECT_TRUE(enabled);
    // The value 2 leaves the word nonzero with bit 0 clear, so a getter that tested the whole word
    // would wrongly say enabled.
    mBoard.Hardware().Registers().Poke(kBase + 7, 2);
    EXPECT_EQ(2, mConverter->GetInterlacterEnableState(enabled));
    EXPECT_FALSE(enabled);
}

} // namespace
