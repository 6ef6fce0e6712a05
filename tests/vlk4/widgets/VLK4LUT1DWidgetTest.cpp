// The 1D LUT block against its peer on the simulated boards, through the program's transport and the
// driver; and the LUT configuration's bank-swapping table load through it.

#include "vlk4/widgets/VLK4LUT1DWidget.h"
#include "platform/sim/peers/SimLUT1DPeer.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/common/VLK4LUTConfiguration.h"
#include "vlk4/common/VLK4VideoLut.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// A table covers the inputs 0 to 4095, and each bank holds one such table per channel.
constexpr uint32_t kEntries = 4096;

// One test parameter. The name selects both the simulated board and the peer's placements, and the
// instance indexes the block and its placement alike, so the two must stay in the same order.
struct Board
{
    const char* name;
    _VLK4FeatureTable table;
    unsigned instance;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the same namespace as Board;
// without it a failing test would print the parameter as raw bytes.
void PrintTo(const Board& board, std::ostream* os)
{
    *os << board.name << " block " << board.instance;
}

// Word and SetWord take whole register numbers: the peer's placement gives the block's.
class VLK4LUT1DWidgetTest : public VLK4BlockOnBoardTest<VLK4LUT1DWidget>,
                            public ::testing::WithParamInterface<Board>
{
protected:
    VLK4LUT1DWidgetTest()
        : VLK4BlockOnBoardTest(GetParam().name, GetParam().table, VLK4_WidgetType_LUT1D, 0,
                               {GetParam().instance})
    {
    }

    // The base SetUp uses fatal assertions, which only return from that function; the wrapper
    // makes this one stop too. The count is checked before the placement array is indexed.
    void SetUp() override
    {
        const Board board = GetParam();
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mLut = GetBlock(board.instance);
        unsigned count = 0;
        const SimLUT1DPeer::Placement* placements = SimLUT1DPeer::Placements(board.name, count);
        ASSERT_LT(board.instance, count);
        mPlacement = placements[board.instance];
    }

    // Bit 0 of this word is the bank the video reads, and bit 1 is the bank that loads go to.
    uint32_t Control() { return Word(mPlacement.control); }
    // Reads the table from the peer's side and not through the block, so a load is checked by
    // where it landed.
    uint32_t Entry(uint32_t bank, uint32_t channel, uint32_t entry)
    {
        return SimLUT1DPeer::Entry(Registers(), mPlacement, bank, channel, entry);
    }
    // Every entry of a bank's channel.
    std::vector<uint32_t> Channel(uint32_t bank, uint32_t channel)
    {
        std::vector<uint32_t> entries;
        for (uint32_t e = 0; e < kEntries; e++)
        {
            entries.push_back(Entry(bank, channel, e));
        }
        return entries;
    }

    VLK4LUT1DWidget* mLut = nullptr;
    SimLUT1DPeer::Placement mPlacement = {0, 0};
};

// Gives the expected contents of a channel. The cast keeps the sign extension of negative values,
// as the loaded entries do, so the result compares directly with Channel().
std::vector<uint32_t> Words(VLK4VideoLut& lut)
{
    std::vector<uint32_t> words;
    for (int i = 0; i < static_cast<int>(kEntries); i++)
    {
        int value = 0;
        lut.GetLUTValueForInputLevel(i, value);
        words.push_back(static_cast<uint32_t>(value));
    }
    return words;
}

TEST_P(VLK4LUT1DWidgetTest, WriteLUTLoadsTheHiddenBankAndThenShowsIt)
{
    // Channel 0 sends level 0 to 4095 and channel 2 lifts level 0 to 200; channel 1 is never set
    // and stays unity. Three different curves show any mix-up of channels.
    VLK4LUTConfiguration curves;
    const VLK4LUTData invert = {1.0, 0.0, 4095.0, 0.0, 2047.5, 2047.5, 0, 0};
    const VLK4LUTData lifted = {1.0, 4095.0, 0.0, 200.0, 2047.5, 2047.5, 0, 0};
    curves.SetChannelData(0, &invert);
    curves.SetChannelData(2, &lifted);
    ASSERT_EQ(2, curves.Construct());

    // The video reads bank 1.
    SetWord(mPlacement.control, 1);
    unsigned bank = 7;
    ASSERT_EQ(2, mLut->GetOutputBank(bank));
    EXPECT_EQ(1u, bank);
    // With bank 1 on screen the load must go to bank 0, and only then does the output switch. The
    // control word goes from 1 to 0: write bank 0, output bank 0.
    ASSERT_EQ(2, VLK4LUTConfiguration::WriteLUT(mLut, curves.GetLUT(0), curves.GetLUT(1), curves.GetLUT(2)));
    EXPECT_EQ(0u, Control()); // bank 0 shown, bank 0 written
    EXPECT_EQ(2, mLut->GetOutputBank(bank));
    EXPECT_EQ(0u, bank);
    for (uint32_t channel = 0; channel < 3; channel++)
    {
        SCOPED_TRACE(channel);
        EXPECT_EQ(Words(curves.GetLUT(channel)), Channel(0, channel));
        EXPECT_EQ(std::vector<uint32_t>(kEntries, 0), Channel(1, channel));
    }
    EXPECT_EQ(4095u, Entry(0, 0, 0));
    EXPECT_EQ(200u, Entry(0, 2, 0));
    EXPECT_EQ(1u, Entry(0, 1, 1));

    // The next load goes to bank 1 and leaves bank 0 as it was.
    VLK4LUTConfiguration unity;
    // A new configuration already holds unity tables, so no Construct call is needed here.
    ASSERT_EQ(2, VLK4LUTConfiguration::WriteLUT(mLut, unity.GetLUT(0), unity.GetLUT(1), unity.GetLUT(2)));
    EXPECT_EQ(3u, Control()); // bank 1 shown, bank 1 written
    EXPECT_EQ(Words(unity.GetLUT(0)), Channel(1, 0));
    EXPECT_EQ(Words(curves.GetLUT(0)), Channel(0, 0));
}

TEST_P(VLK4LUT1DWidgetTest, TablesOfOtherPowerOfTwoSizesAreResampled)
{
    // 1024 entries fill 4096 as lut[j >> 2] x 4; a negative value goes whole, sign-extended.
    VLK4VideoLut small;
    ASSERT_EQ(2, small.Init(1023, 0));
    ASSERT_EQ(2, small.GenerateLut(VLK4_VideoLut_Preset_Invert, 0, 0));
    // Inversion would put 0 at the last level. With -1 there, entries 4092 to 4095 become -1 x 4 =
    // -4, which is 0xFFFFFFFC; the loop below stops short of them for that reason.
    ASSERT_EQ(2, small.SetLUTValueForInputLevel(1023, -1));
    ASSERT_EQ(2, mLut->LoadLUT(0, 1, &small));
    const std::vector<uint32_t> expanded = Channel(0, 1);
    for (uint32_t j = 0; j < 4092; j++)
    {
        ASSERT_EQ((1023 - (j >> 2)) * 4, expanded[j]) << j;
    }
    EXPECT_EQ(4092u, expanded[0]);
    EXPECT_EQ(4092u, expanded[3]);
    EXPECT_EQ(4088u, expanded[4]);
    EXPECT_EQ(4u, expanded[4091]);
    EXPECT_EQ(0xFFFFFFFCu, expanded[4092]);
    EXPECT_EQ(0xFFFFFFFCu, expanded[4095]);

    // 65536 entries are read every sixteenth, scaled down by 16.
    VLK4VideoLut large;
    ASSERT_EQ(2, large.Init(65535, 0));
    // With unity levels, entry j reads level 16j and divides it by 16, which gives j again.
    ASSERT_EQ(2, large.GenerateLut(VLK4_VideoLut_Preset_Unity, 0, 0));
    ASSERT_EQ(2, mLut->LoadLUT(1, 2, &large));
    const std::vector<uint32_t> decimated = Channel(1, 2);
    for (uint32_t j = 0; j < kEntries; j++)
    {
        ASSERT_EQ(j, decimated[j]) << j;
    }

    // Levels 0 to 8192 are 8193, which halve to 4096: every other level is read and halved, rounding
    // toward minus infinity. Level k holds 3k - 12001, so entry j = (6j - 12001) >> 1 = 3j - 6001, the last
    // level (8192) left unread.
    std::vector<short> levels(8193);
    for (size_t k = 0; k < levels.size(); k++)
    {
        // The highest level holds 3 x 8192 - 12001 = 12575, so all values fit a short. Odd
        // negative values matter: -12001 halves to -6001 rounding down, but to -6000 rounding
        // toward zero.
        levels[k] = static_cast<short>(3 * static_cast<int>(k) - 12001);
    }
    VLK4VideoLut odd;
    ASSERT_EQ(2, odd.LoadLut(static_cast<unsigned>(levels.size()), levels.data()));
    ASSERT_EQ(2, mLut->LoadLUT(0, 0, &odd));
    // The load before this one selected bank 1 for writing; going back to bank 0 clears the bit,
    // and no LoadLUT call here touches the output bank.
    EXPECT_EQ(0u, Control());
    const std::vector<uint32_t> halved = Channel(0, 0);
    for (uint32_t j = 0; j < kEntries; j++)
    {
        ASSERT_EQ(static_cast<uint32_t>(3 * static_cast<int>(j) - 6001), halved[j]) << j;
    }
    EXPECT_EQ(0xFFFFE88Fu, halved[0]); // -6001
    EXPECT_EQ(6284u, halved[4095]);
}

TEST_P(VLK4LUT1DWidgetTest, RunsSingleEntriesAndUnityTablesStayInsideTheTable)
{
    unsigned count = 0;
    EXPECT_EQ(2, mLut->GetNumberOfBanks(count));
    EXPECT_EQ(2u, count);
    EXPECT_EQ(2, mLut->GetNumberOfChannels(count));
    EXPECT_EQ(3u, count);
    EXPECT_EQ(2, mLut->GetNumberOfEntries(count));
    EXPECT_EQ(kEntries, count);

    std::vector<short> values(100);
    for (short i = 0; i < 100; i++)
    {
        values[static_cast<size_t>(i)] = static_cast<short>(i - 50);
    }
    // 4000 + 100 passes entry 4095; so does a run whose end wraps round 32 bits.
    EXPECT_EQ(-4, mLut->LoadLUT(1, 0, 4000, 100, values.data()));
    // 0xFFFFFFF0 + 100 wraps to 84, which a check on the plain 32-bit sum would accept.
    EXPECT_EQ(-4, mLut->LoadLUT(1, 0, 0xFFFFFFF0u, 100, values.data()));
    EXPECT_EQ(-4, mLut->LoadLUT(2, 0, 0, 1, values.data()));
    EXPECT_EQ(-4, mLut->LoadLUT(1, 3, 0, 1, values.data()));
    EXPECT_EQ(-6, mLut->LoadLUT(1, 0, 0, 1, nullptr));
    // Most of the refused loads named bank 1, which would have set the write bank bit, giving 2. A
    // control word of 0 shows that the arguments are checked before anything is written.
    EXPECT_EQ(0u, Control());
    EXPECT_EQ(std::vector<uint32_t>(kEntries, 0), Channel(1, 0));

    // The longest run that still fits from here: 3996 + 100 = 4096, so its last value lands in
    // entry 4095 and entry 3995 stays 0.
    ASSERT_EQ(2, mLut->LoadLUT(1, 0, 3996, 100, values.data()));
    EXPECT_EQ(2u, Control());
    const std::vector<uint32_t> run = Channel(1, 0);
    EXPECT_EQ(0u, run[3995]);
    EXPECT_EQ(0xFFFFFFCEu, run[3996]); // -50, sign-extended
    // Entry 4045 is value 49 of the run, 49 - 50 = -1, and the next one is 0.
    EXPECT_EQ(0xFFFFFFFFu, run[4045]); // -1
    EXPECT_EQ(0u, run[4046]);
    EXPECT_EQ(49u, run[4095]);
    EXPECT_EQ(2, mLut->LoadLUT(1, 0, 4096, 0, values.data())); // an empty run at the end

    // The braces make the last argument a short, for the overload that writes one entry. Entry
    // 4096 is one past the end.
    EXPECT_EQ(-4, mLut->LoadLUT(0, 2, 4096, short{5}));
    // The most negative short keeps its sign as 0xFFFF8000, and loading bank 0 moves the write
    // bank back from 1.
    EXPECT_EQ(2, mLut->LoadLUT(0, 2, 4095, short{-32768}));
    EXPECT_EQ(0u, Control());
    EXPECT_EQ(0xFFFF8000u, Entry(0, 2, 4095));

    EXPECT_EQ(-4, mLut->LoadUnityLUT(0, 3));
    ASSERT_EQ(2, mLut->LoadUnityLUT(1, 1));
    const std::vector<uint32_t> unity = Channel(1, 1);
    for (uint32_t e = 0; e < kEntries; e++)
    {
        ASSERT_EQ(e, unity[e]);
    }
}

TEST_P(VLK4LUT1DWidgetTest, InputSelectionIsTheLowByteOfItsWord)
{
    // The other three bytes hold a pattern that must survive both the accepted selection and the
    // refused one.
    SetWord(mPlacement.control + 63, 0xABCDEF00);
    // Colour LUT 5 is crosspoint code 0x1B on the Pemto's main bus; composite video it lacks.
    EXPECT_EQ(2, mLut->SetVideoSource(VLK4_VideoSource_ColorLUT5));
    EXPECT_EQ(0xABCDEF1Bu, Word(mPlacement.control + 63));
    VLK4VideoSource source = VLK4_VideoSource_Unused;
    EXPECT_EQ(2, mLut->GetVideoSource(source));
    EXPECT_EQ(VLK4_VideoSource_ColorLUT5, source);
    EXPECT_GT(0, mLut->SetVideoSource(VLK4_VideoSource_CompositeIn));
    EXPECT_EQ(0xABCDEF1Bu, Word(mPlacement.control + 63));
}

// The lighter tests run on every board's blocks; the loads of whole tables (thousands of register
// messages each) on the Pemto's first block.
class VLK4LUT1DWidgetBoardsTest : public VLK4LUT1DWidgetTest
{
};

TEST_P(VLK4LUT1DWidgetBoardsTest, UnusableTablesAndOutOfRangeBanksAndChannelsAreRefused)
{
    VLK4VideoLut unity;
    ASSERT_EQ(2, unity.Init(4095, 0));
    ASSERT_EQ(2, unity.GenerateLut(VLK4_VideoLut_Preset_Unity, 0, 0));
    // The output bank starts at 1 so that a bank number 2 cut down to its low bit would show: it
    // would clear bit 0.
    SetWord(mPlacement.control, 1);
    const struct
    {
        unsigned bank;
        unsigned channel;
    } outside[] = {{2, 0}, {0, 3}, {5, 5}, {0xFFFFFFFF, 0}};
    for (const auto& c : outside)
    {
        SCOPED_TRACE(testing::Message() << c.bank << " " << c.channel);
        EXPECT_EQ(-4, mLut->LoadLUT(c.bank, c.channel, &unity));
    }
    EXPECT_EQ(-6, mLut->LoadLUT(0, 0, nullptr));
    EXPECT_EQ(-4, mLut->SetOutputBank(2));
    EXPECT_EQ(-4, mLut->SetWriteBank(2));
    EXPECT_EQ(1u, Control());
    EXPECT_EQ(std::vector<uint32_t>(kEntries, 0), Channel(0, 0));
    EXPECT_EQ(std::vector<uint32_t>(kEntries, 0), Channel(1, 0));

    // Sizes with no power-of-two resampling (8194 levels halve to 4097, 4097 levels neither halve nor double
    // to 4096), and tables not starting at input 0.
    const struct
    {
        int a;
        int b;
    } sizes[] = {{0, 3000}, {-512, 1535}, {0, 4096}, {0, 8193}, {0, 6143}, {1, 4096}};
    // The row -512 to 1535 has 2048 levels and the row 1 to 4096 has exactly 4096, so only their
    // starting input rules them out. The row 0 to 6143 has 6144 levels, one and a half tables.
    // Each table is built successfully first, so the refusal comes from LoadLUT.
    for (const auto& size : sizes)
    {
        SCOPED_TRACE(testing::Message() << size.a << ".." << size.b);
        VLK4VideoLut table;
        ASSERT_EQ(2, table.Init(size.a, size.b));
        ASSERT_EQ(2, table.GenerateLut(VLK4_VideoLut_Preset_Unity, 0, 0));
        EXPECT_EQ(-4, mLut->LoadLUT(0, 0, &table));
    }
    EXPECT_EQ(std::vector<uint32_t>(kEntries, 0), Channel(0, 0));
}

TEST_P(VLK4LUT1DWidgetBoardsTest, ALoadLandsInTheChannelOfTheBankSelectedForWriting)
{
    VLK4VideoLut unity;
    ASSERT_EQ(2, unity.Init(4095, 0));
    ASSERT_EQ(2, unity.GenerateLut(VLK4_VideoLut_Preset_Unity, 0, 0));
    ASSERT_EQ(2, mLut->LoadLUT(1, 2, &unity));
    // Only the write bank bit is set: a plain load does not change what the video shows.
    EXPECT_EQ(2u, Control());
    EXPECT_EQ(Words(unity), Channel(1, 2));
    EXPECT_EQ(std::vector<uint32_t>(kEntries, 0), Channel(0, 2));
    EXPECT_EQ(std::vector<uint32_t>(kEntries, 0), Channel(1, 1));
}

TEST_P(VLK4LUT1DWidgetBoardsTest, OutputAndWriteBanksAreTheirOwnBits)
{
    // Bits 4 to 7 are set to show that each bank call changes its own bit only: 0xF0, 0xF2, 0xF3,
    // then 0xF1.
    SetWord(mPlacement.control, 0xF0);
    EXPECT_EQ(2, mLut->SetWriteBank(1));
    EXPECT_EQ(0xF2u, Control());
    EXPECT_EQ(2, mLut->SetOutputBank(1));
    EXPECT_EQ(0xF3u, Control());
    EXPECT_EQ(2, mLut->SetWriteBank(0));
    EXPECT_EQ(0xF1u, Control());
    unsigned bank = 0;
    EXPECT_EQ(2, mLut->GetOutputBank(bank));
    EXPECT_EQ(1u, bank);
}

// gtest needs unique test names of letters, digits and underscores; the instance keeps the two
// Pemto entries apart as Pemto0 and Pemto11.
std::string BoardName(const ::testing::TestParamInfo<Board>& info)
{
    return std::string(info.param.name) + std::to_string(info.param.instance);
}

INSTANTIATE_TEST_SUITE_P(Pemto, VLK4LUT1DWidgetTest,
                         ::testing::Values(Board{"Pemto", VLK4_FeatureTable_Pemto, 0}), BoardName);
// The derived fixture shares the helpers but not the tests, since gtest ties each TEST_P to its
// own suite name. The whole-table tests therefore don't run for these boards.
INSTANTIATE_TEST_SUITE_P(Boards, VLK4LUT1DWidgetBoardsTest,
                         ::testing::Values(Board{"Pemto", VLK4_FeatureTable_Pemto, 0},
                                           Board{"Pemto", VLK4_FeatureTable_Pemto, 11},
                                           Board{"TrivakUltra", VLK4_FeatureTable_TrivakUltraMain, 3}),
                         BoardName);

// The Zefra Quad's blocks have one bank.
class VLK4LUT1DWidgetSingleBankTest : public VLK4BlockOnBoardTest<VLK4LUT1DWidget>
{
protected:
    // Maps instance 4 alone, the highest one the device accepts.
    VLK4LUT1DWidgetSingleBankTest()
        : VLK4BlockOnBoardTest("ZefraQuad", VLK4_FeatureTable_ZefraQuad, VLK4_WidgetType_LUT1D, 0, {4})
    {
    }
};

TEST_F(VLK4LUT1DWidgetSingleBankTest, TheSecondBankIsRefused)
{
    VLK4LUT1DWidget* lut = GetBlock(4);
    VLK4VideoLut unity;
    // The table has the right size and start, so the refusal below is due to the bank.
    unity.Init(4095, 0);
    EXPECT_EQ(-4, lut->SetOutputBank(1));
    EXPECT_EQ(-4, lut->LoadLUT(1, 0, &unity));
    EXPECT_EQ(2, lut->SetOutputBank(0));
    // Instance 5 is beyond the device's blocks.
    EXPECT_EQ(-12, mDevice.MapWidget(new VLK4LUT1DWidget, VLK4_WidgetType_LUT1D, 5));
}

} // namespace
