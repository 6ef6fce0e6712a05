// A converter state written to the Zefra Rack's converter through the driver, and read back from its
// rasters: the order of the writes, the values they leave, and what a failing step does.

#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/device/VLK4UFCState.h"
#include "vlk4/widgets/VLK4UFCWidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace
{

constexpr uint32_t kBase = 0x80;
constexpr uint32_t kWords = 64;

// Every write to the block's words, in order.
struct WriteLog
{
    std::mutex lock;
    std::vector<std::pair<uint32_t, uint32_t>> writes;

    // The words written, a run of writes to one word counted once.
    std::vector<uint32_t> Words()
    {
        std::lock_guard<std::mutex> guard(lock);
        std::vector<uint32_t> words;
        for (const auto& w : writes)
        {
            if (words.empty() || words.back() != w.first)
            {
                words.push_back(w.first);
            }
        }
        return words;
    }

    void Clear()
    {
        std::lock_guard<std::mutex> guard(lock);
        writes.clear();
    }
};

// A converter whose luma offset write fails.
class VLK4RefusingUFC : public VLK4UFCWidget
{
public:
    using VLK4UFCWidget::GetSourceConfiguration;
    using VLK4UFCWidget::SetHOffset_Y;
    EKVStatus SetHOffset_Y(double) override { return -9; }
    EKVStatus GetSourceConfiguration(VLK4VideoConfiguration*, bool*) override { return -9; }
};

class VLK4UFCStateWriteTest : public VLK4BlockOnBoardTest<VLK4UFCWidget>
{
protected:
    VLK4UFCStateWriteTest()
        : VLK4BlockOnBoardTest("TrivakUltra", VLK4_FeatureTable_ZefraRack, VLK4_WidgetType_UFC, kBase)
    {
    }

    // Each test opens the device itself, with a refusing converter or the real one.
    void SetUp() override {}

    void Open(bool refusing)
    {
        mLog = std::make_shared<WriteLog>();
        SimRegisterSpace& registers = Registers();
        std::shared_ptr<WriteLog> log = mLog;
        registers.SetWriteHook(kBase, kWords,
                               [log, &registers](uint32_t reg, uint32_t value)
                               {
                                   {
                                       std::lock_guard<std::mutex> guard(log->lock);
                                       log->writes.emplace_back(reg - kBase, value);
                                   }
                                   registers.Poke(reg, value);
                               });
        mRefusing = refusing;
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mUfc = GetBlock(0);
        mLog->Clear();
    }

    VLK4UFCWidget* NewBlock(unsigned long) override
    {
        return mRefusing ? new VLK4RefusingUFC : new VLK4UFCWidget;
    }

    bool mRefusing = false;
    VLK4UFCWidget* mUfc = nullptr;
    std::shared_ptr<WriteLog> mLog;
};

TEST_F(VLK4UFCStateWriteTest, TheDefaultStateIsWrittenInOrder)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    VLK4UFCState state;
    ASSERT_EQ(2, mUfc->SetUFCState(&state));

    const std::vector<uint32_t> expected = {
        // Source raster: format words, sizes, field 1 lines, field 2 lines; then the destination's.
        32, 33, 34, 35, 36, 38, 35, 36, 38, 39, 40, 41, 42, 43, 45, 42, 43, 45,
        // Order and freeze; horizontal modes and filter; its increments, offsets and first writes.
        0, 2, 3, 4, 5, 6, 7, 8,
        // Vertical modes, filter, streams and frame-rate mode; row bytes; both fields' values.
        9, 10, 11, 12, 13, 14, 15, 16,
        // De-interlacer, crops, the colour matrix with its bypass last, the sync phases.
        17, 18, 20, 21, 23, 24, 25, 26, 27, 28, 22, 29, 30, 31};
    EXPECT_EQ(expected, mLog->Words());

    EXPECT_EQ(0u, Word(32));                        // upper field first, interlaced
    EXPECT_EQ(4400u | (1920u << 16), Word(33));     // 148.5 / 1.001 MHz over 1125 lines at 29.97
    EXPECT_EQ(1125u | (1080u << 16), Word(34));
    EXPECT_EQ(0x1001u, Word(0));                    // vertical first, freeze last good frame
    EXPECT_EQ(0x11u, Word(2));                      // upscale, interpolator, filter 0
    EXPECT_EQ(0x10000u, Word(3));                   // 1.0 in s15.16
    EXPECT_EQ(0xFFEC0001u, Word(4));                // -20 + 1/65536: the rounding moves it up
    EXPECT_EQ(0u, Word(5));
    EXPECT_EQ(0x10000u, Word(6));
    EXPECT_EQ(0xFFFA0001u, Word(7));                // -6
    EXPECT_EQ(0x01300021u, Word(9));                // F2 increment, 4 streams, interpolate frame, upscale
    EXPECT_EQ(5119u, Word(10));
    EXPECT_EQ(0x20000u, Word(11));                  // two lines a field line
    EXPECT_EQ(0xFFFA0000u, Word(12));               // -6, the vertical offsets truncated
    EXPECT_EQ(0x20000u, Word(14));
    EXPECT_EQ(0xFFFB0000u, Word(15));               // -5: the lower field a line later
    EXPECT_EQ(0x23u, Word(17));                     // four-field motion, D vertical average
    EXPECT_EQ(0x00C8080Bu, Word(18));               // bias 200, gain 8, threshold 11
    EXPECT_EQ(0x00007800u, Word(20));               // left 0, right 1920 in s11.4
    EXPECT_EQ(0x00004380u, Word(21));               // top 0, bottom 1080
    EXPECT_EQ(1u, Word(22));                        // unity: bypassed
    EXPECT_EQ(0x01000000u, Word(25));
    EXPECT_EQ(0x01000000u, Word(28));
    EXPECT_EQ(0u, Word(23));
    EXPECT_EQ(4373u | (4u << 16), Word(29));
    EXPECT_EQ(4373u | (3u << 16), Word(30));
    EXPECT_EQ(4301u | (3u << 16), Word(31));

    EXPECT_EQ(-6, mUfc->SetUFCState(nullptr));
    EXPECT_EQ(-6, mUfc->GetUFCState(nullptr));
}

TEST_F(VLK4UFCStateWriteTest, AFailingStepIsReportedAndTheRestIsStillWritten)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    VLK4UFCState state;
    state.SetAutoScaleMode(false);
    state.SetHScale(0.5);
    ASSERT_EQ(2, state.CalculateTransform());
    // No filter set to choose from: the horizontal downscale's filter selection fails before writing.
    ASSERT_EQ(2, mUfc->SetFilterCoefsType(static_cast<VLK4UFCFilterCoefsType>(9)));
    EXPECT_EQ(-4, mUfc->SetUFCState(&state));
    const std::vector<uint32_t> words = mLog->Words();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(31u, words.back());
    EXPECT_EQ(479u, Word(5));   // first write Y, after the failed step
    EXPECT_EQ(0u, Word(2) & 1u); // downscale
    EXPECT_EQ(0u, (Word(2) >> 12) & 0x3Fu);
}

TEST_F(VLK4UFCStateWriteTest, TheFirstOfTwoFailuresIsReturned)
{
    ASSERT_NO_FATAL_FAILURE(Open(true));
    VLK4UFCState state;
    EXPECT_EQ(-9, mUfc->SetUFCState(&state));
    EXPECT_EQ(31u, mLog->Words().back());
    EXPECT_EQ(0u, Word(4)); // the refused offset
    EXPECT_EQ(0xFFFA0001u, Word(7));

    state.SetAutoScaleMode(false);
    state.SetHScale(0.5);
    state.CalculateTransform();
    ASSERT_EQ(2, mUfc->SetFilterCoefsType(static_cast<VLK4UFCFilterCoefsType>(9)));
    mLog->Clear();
    EXPECT_EQ(-4, mUfc->SetUFCState(&state)); // the filter selection comes before the offset
    EXPECT_EQ(31u, mLog->Words().back());

    // Reading back: the source's failure is returned, the destination is still taken.
    VLK4VideoConfiguration destination(VLK4_VideoFormat_1280x720p_5994);
    ASSERT_EQ(2, mUfc->SetDestinationConfiguration(&destination, false));
    EXPECT_EQ(-9, mUfc->GetUFCState(&state));
    VLK4VideoConfiguration back;
    state.GetDestinationVideoConfig(&back, nullptr);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1280x720p_5994, format);
}

TEST_F(VLK4UFCStateWriteTest, AStateIsRebuiltFromTheBlocksRasters)
{
    ASSERT_NO_FATAL_FAILURE(Open(false));
    VLK4VideoConfiguration source(VLK4_VideoFormat_1920x1080p_5000);
    VLK4VideoConfiguration destination(VLK4_VideoFormat_1920x1080i_2500);
    ASSERT_EQ(2, mUfc->SetSourceConfiguration(&source, true));
    ASSERT_EQ(2, mUfc->SetDestinationConfiguration(&destination, true));

    VLK4UFCState state;
    ASSERT_EQ(2, mUfc->GetUFCState(&state));
    VLK4VideoConfiguration back;
    bool flag = false;
    ASSERT_EQ(2, state.GetSourceVideoConfig(&back, &flag));
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_5000, format);
    EXPECT_TRUE(flag); // the source's two-frame cadence
    flag = true;
    ASSERT_EQ(2, state.GetDestinationVideoConfig(&back, &flag));
    back.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2500, format);
    EXPECT_FALSE(flag);
    // 50p made from interlace, to 25i: every other frame.
    EXPECT_EQ(VLK4_UFC_FrameRateConvertMode_F2_2xTo1x, state.FindBestFrameRateConvertMode());
}

} // namespace
