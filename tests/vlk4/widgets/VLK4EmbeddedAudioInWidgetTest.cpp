// The SDI inputs' audio de-embedders through the program's transport and the driver: sub-blocks chosen by
// video source, the standard-definition bit set and verified by one question, the link selects of the
// second and fourth inputs, and the audio groups present.

#include "vlk4/widgets/VLK4EmbeddedAudioInWidget.h"

#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4DravineDevice.h"
#include "vlk4/device/VLK4OskelDevice.h"
#include "vlk4/device/VLK4VideoSourceMap.h"

#include <gtest/gtest.h>

#include <array>

namespace
{

constexpr uint32_t kBlock = 0xC40;

class VLK4EmbeddedAudioInWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mDravine.opened);
        // The board stands for the Dravine under its own name: the sources are the Dravine's.
        ASSERT_EQ(2, mDravine.Control()->GetVideoSourceMap()->Initialize("Dravine", 0));
        mIn = mDravine.Get<VLK4EmbeddedAudioInWidget>(VLK4_WidgetType_EmbeddedAudioIn);
        ASSERT_NE(nullptr, mIn);
        ASSERT_EQ(kBlock, mIn->GetRegisterOffset());
        // A record of every write to the block's 64 words.
        mDravine.Registers().SetWriteHook(kBlock, 64,
                                          [this](uint32_t reg, uint32_t value)
                                          {
                                              mWrites++;
                                              mDravine.Registers().Poke(reg, value);
                                          });
    }

    VLK4ProductOnBoard<VLK4DravineDevice> mDravine{"Pemto", VLK4_DeviceType_Dravine};
    VLK4EmbeddedAudioInWidget* mIn = nullptr;
    int mWrites = 0;
};

TEST_F(VLK4EmbeddedAudioInWidgetTest, EachInputsControlWordTakesTheStandardDefinitionBit)
{
    struct Case
    {
        VLK4VideoSource source;
        uint32_t word;
        VLK4VideoFormat format;
        uint32_t bit;
    };
    // Fibre 1 has code 2 on the Dravine; SDI 1, SDI 2 and fibre 2 codes 0, 1 and 3.
    const Case cases[] = {
        {VLK4_VideoSource_FiberIn1, 32, VLK4_VideoFormat_720x486i_2997, 1},
        {VLK4_VideoSource_SDIIn1, 0, VLK4_VideoFormat_720x576i_2500, 1},
        {VLK4_VideoSource_SDIIn2, 16, VLK4_VideoFormat_1920x1080i_2997, 0},
        {VLK4_VideoSource_FiberIn2, 48, VLK4_VideoFormat_1920x1080p_6000, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.source);
        mDravine.Poke(kBlock + c.word, 0x10 | (1 - c.bit));
        VLK4VideoConfiguration configuration(c.format);
        ASSERT_EQ(2, mIn->SetSourceConfiguration(c.source, &configuration));
        EXPECT_EQ(0x10 | c.bit, mDravine.Peek(kBlock + c.word));
        bool matches = false;
        ASSERT_EQ(2, mIn->VerifySourceConfiguration(c.source, &configuration, matches));
        EXPECT_TRUE(matches);
        // The other kind of configuration does not match.
        VLK4VideoConfiguration other(c.bit == 1 ? VLK4_VideoFormat_1920x1080i_2997
                                                : VLK4_VideoFormat_720x486i_2997);
        ASSERT_EQ(2, mIn->VerifySourceConfiguration(c.source, &other, matches));
        EXPECT_FALSE(matches);
    }
}

TEST_F(VLK4EmbeddedAudioInWidgetTest, AThreeGigabitInputWrittenThenVerifiedMatches)
{
    // Neither standard nor high definition: the bit is clear and the verification asks the same question.
    VLK4VideoConfiguration configuration(VLK4_VideoFormat_1920x1080p_6000);
    const VLK4InternalTransport transport(&configuration);
    ASSERT_TRUE(transport.IsVideoPixelRate3G());
    ASSERT_FALSE(transport.IsVideoPixelRateHD());
    mDravine.Poke(kBlock + 32, 1);
    ASSERT_EQ(2, mIn->SetSourceConfiguration(VLK4_VideoSource_FiberIn1, &configuration));
    EXPECT_EQ(0u, mDravine.Peek(kBlock + 32));
    bool matches = false;
    ASSERT_EQ(2, mIn->VerifySourceConfiguration(VLK4_VideoSource_FiberIn1, &configuration, matches));
    EXPECT_TRUE(matches);
}

TEST_F(VLK4EmbeddedAudioInWidgetTest, OnlyTheSecondAndFourthInputsSelectALink)
{
    ASSERT_EQ(2, mIn->SetSourceLink(VLK4_VideoSource_FiberIn2, VLK4_EmbeddedAudioInLink_B));
    EXPECT_EQ(0x10u, mDravine.Peek(kBlock + 48));
    VLK4EmbeddedAudioInLinkSelector selector = VLK4_EmbeddedAudioInLink_A;
    ASSERT_EQ(2, mIn->GetSourceLink(VLK4_VideoSource_FiberIn2, selector));
    EXPECT_EQ(VLK4_EmbeddedAudioInLink_B, selector);
    mDravine.Poke(kBlock + 16, 0x11);
    // Any selector but link B is link A.
    ASSERT_EQ(2,
              mIn->SetSourceLink(VLK4_VideoSource_SDIIn2, static_cast<VLK4EmbeddedAudioInLinkSelector>(7)));
    EXPECT_EQ(0x01u, mDravine.Peek(kBlock + 16));
    ASSERT_EQ(2, mIn->GetSourceLink(VLK4_VideoSource_SDIIn2, selector));
    EXPECT_EQ(VLK4_EmbeddedAudioInLink_A, selector);
    const int before = mWrites;
    EXPECT_EQ(-11, mIn->SetSourceLink(VLK4_VideoSource_SDIIn1, VLK4_EmbeddedAudioInLink_B));
    EXPECT_EQ(-11, mIn->SetSourceLink(VLK4_VideoSource_FiberIn1, VLK4_EmbeddedAudioInLink_B));
    EXPECT_EQ(-11, mIn->GetSourceLink(VLK4_VideoSource_SDIIn1, selector));
    EXPECT_EQ(before, mWrites);
}

TEST_F(VLK4EmbeddedAudioInWidgetTest, TheStatusWordsLowBitsAreTheGroupsPresent)
{
    mDravine.Poke(kBlock + 16 * 3 + 1, 0xFFFFFFF5);
    std::array<bool, 4> present{};
    ASSERT_EQ(2, mIn->GetGroupsPresent(VLK4_VideoSource_FiberIn2, present.data()));
    EXPECT_EQ((std::array<bool, 4>{true, false, true, false}), present);
    mDravine.Poke(kBlock + 1, 0x0A);
    ASSERT_EQ(2, mIn->GetGroupsPresent(VLK4_VideoSource_SDIIn1, present.data()));
    EXPECT_EQ((std::array<bool, 4>{false, true, false, true}), present);
}

TEST_F(VLK4EmbeddedAudioInWidgetTest, SourcesWithoutASubBlockAndMissingArgumentsWriteNothing)
{
    VLK4VideoConfiguration sd(VLK4_VideoFormat_720x486i_2997);
    bool matches = true;
    std::array<bool, 4> present{};
    // Link B of SDI 1 has code 0x10 on the Dravine; black is code 0 on every device but is not an input
    // here; a source the Dravine lacks is refused by its map.
    EXPECT_EQ(-11, mIn->SetSourceConfiguration(VLK4_VideoSource_SDIIn1B, &sd));
    EXPECT_EQ(-11, mIn->VerifySourceConfiguration(VLK4_VideoSource_SDIIn1B, &sd, matches));
    EXPECT_EQ(-11, mIn->GetGroupsPresent(VLK4_VideoSource_FiberIn2B, present.data()));
    EXPECT_GT(0, mIn->SetSourceConfiguration(VLK4_VideoSource_SDIIn3, &sd));
    EXPECT_EQ(-6, mIn->SetSourceConfiguration(VLK4_VideoSource_SDIIn1, nullptr));
    EXPECT_EQ(-6, mIn->VerifySourceConfiguration(VLK4_VideoSource_SDIIn1, nullptr, matches));
    EXPECT_EQ(-6, mIn->GetGroupsPresent(VLK4_VideoSource_SDIIn1, nullptr));
    EXPECT_TRUE(matches);
    EXPECT_EQ(0, mWrites);
}

TEST(VLK4EmbeddedAudioInOskelTest, TheOskelPlacesTheBlockAlike)
{
    VLK4ProductOnBoard<VLK4OskelDevice> oskel{"Pemto", VLK4_DeviceType_Oskel};
    ASSERT_TRUE(oskel.opened);
    ASSERT_EQ(2, oskel.Control()->GetVideoSourceMap()->Initialize("Oskel", 0));
    auto* in = oskel.Get<VLK4EmbeddedAudioInWidget>(VLK4_WidgetType_EmbeddedAudioIn);
    ASSERT_NE(nullptr, in);
    VLK4VideoConfiguration sd(VLK4_VideoFormat_720x576i_2500);
    ASSERT_EQ(2, in->SetSourceConfiguration(VLK4_VideoSource_SDIIn2, &sd));
    EXPECT_EQ(1u, oskel.Peek(kBlock + 16));
}

} // namespace
