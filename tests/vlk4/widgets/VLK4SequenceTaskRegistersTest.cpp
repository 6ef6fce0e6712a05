// Every block that writes sequence tasks, on the simulated board of a product that makes it, in a sequence
// prepared by the program's sequencer with the block on its track: the tasks of the prepared sequence,
// run by the driver's register-sequence engine on the board's manual clock, reach only the block's own
// registers (and its virtual words, which the driver keeps and which never reach the board's bus). The
// board's write log takes every write of the ticks; the writes that the driver makes on every tick of a
// sequence whatever its tasks (its interrupt acknowledgements) are learnt first from a sequence whose
// track has no tasks. A block whose tasks write elsewhere by design lists those registers in its row.

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestSupport.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/common/VLK4FrameBufferConfiguration.h"
#include "vlk4/common/VLK4Scaler4KConfiguration.h"
#include "vlk4/device/VLK4KelpoDevice.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"
#include "vlk4/device/VLK4ZefraQuadDevice.h"
#include "vlk4/sequencer/VLK4AncExtractorTrack.h"
#include "vlk4/sequencer/VLK4AncInserterTrack.h"
#include "vlk4/sequencer/VLK4AudioTrack.h"
#include "vlk4/sequencer/VLK4EffectTrack.h"
#include "vlk4/sequencer/VLK4ProResDecoderTrack.h"
#include "vlk4/sequencer/VLK4ProResEncoderTrack.h"
#include "vlk4/sequencer/VLK4RegisterTrack.h"
#include "vlk4/sequencer/VLK4Sequencer.h"
#include "vlk4/sequencer/VLK4VideoTrack.h"
#include "vlk4/widgets/VLK4FrameBufferBaseWidget.h"
#include "vlk4/widgets/VLK4Scaler4kWidget.h"
#include "vlk4/widgets/VLK4Widget.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

enum class Product
{
    Pemto,
    TrivakUltra,
    ZefraQuad,
    Kelpo
};

enum class Track
{
    VideoCapture,
    VideoPlayback,
    AudioCapture,
    ProResEncoder,
    ProResDecoder,
    AncExtractor,
    AncInserter,
    Effect,
    Register
};

struct Window
{
    uint32_t first;
    uint32_t count;
};

// The block's own register window from the product's feature table (video register base 0 on all; the
// 4K scaler's four cores lie 0x2000 apart from its first register); `elsewhere` lists registers outside
// it that the block's tasks write by design; `ownWrites` how many of the ticks' writes land in its own
// window: none (0) for a block whose tasks only read its registers or write only virtual words, else at
// least that many.
struct Row
{
    const char* name;
    Product product;
    VLK4WidgetType type;
    unsigned long instance;
    Track track;
    Window own;
    std::vector<Window> elsewhere;
    size_t ownWrites;
};

const Row kRows[] = {
    {"Pemto capture frame buffer 0",
     Product::Pemto,
     VLK4_WidgetType_FrameBufferCapture,
     0,
     Track::VideoCapture,
     {512, 64},
     {},
     16},
    {"Pemto playback frame buffer 0",
     Product::Pemto,
     VLK4_WidgetType_FrameBufferPlay,
     0,
     Track::VideoPlayback,
     {256, 64},
     {},
     16},
    {"Pemto audio buffer",
     Product::Pemto,
     VLK4_WidgetType_AudioBuffer,
     0,
     Track::AudioCapture,
     {3008, 64},
     {},
     9},
    {"Pemto ProRes encoder",
     Product::Pemto,
     VLK4_WidgetType_ProResEncoder,
     0,
     Track::ProResEncoder,
     {98304, 16384},
     {},
     8},
    {"Pemto ProRes decoder",
     Product::Pemto,
     VLK4_WidgetType_ProResDecoder,
     0,
     Track::ProResDecoder,
     {2816, 64},
     {},
     8},
    {"Pemto LTC port", Product::Pemto, VLK4_WidgetType_LTCIO, 0, Track::Register, {3200, 64}, {}, 16},
    // Made only by the Zefra boards: its 64 words from 3328.
    {"Zefra Quad timecode burn-in",
     Product::ZefraQuad,
     VLK4_WidgetType_TimeCodeBurn,
     0,
     Track::Register,
     {3328, 64},
     {},
     16},
    // Its registers are all virtual words: nothing of it may reach the board.
    {"Pemto timecode generator",
     Product::Pemto,
     VLK4_WidgetType_TimeCodeGen,
     0,
     Track::Register,
     {0, 0},
     {},
     0},
    {"Trivak Ultra 4K scaler 0",
     Product::TrivakUltra,
     VLK4_WidgetType_Scaler4k,
     0,
     Track::Effect,
     {0x214000, 0x8000},
     {},
     2484},
    {"Trivak Ultra 4K scaler 1",
     Product::TrivakUltra,
     VLK4_WidgetType_Scaler4k,
     1,
     Track::Effect,
     {0x224000, 0x8000},
     {},
     2484},
    {"Trivak Ultra capture frame buffer 0",
     Product::TrivakUltra,
     VLK4_WidgetType_FrameBufferCapture,
     0,
     Track::VideoCapture,
     {2944, 64},
     {},
     16},
    {"Trivak Ultra audio buffer",
     Product::TrivakUltra,
     VLK4_WidgetType_AudioBuffer,
     0,
     Track::AudioCapture,
     {192, 64},
     {},
     9},
    {"Trivak Ultra ancillary extractor",
     Product::TrivakUltra,
     VLK4_WidgetType_AncExtractor,
     0,
     Track::AncExtractor,
     {2624, 64},
     {},
     32},
    {"Trivak Ultra ancillary inserter",
     Product::TrivakUltra,
     VLK4_WidgetType_AncInserter,
     0,
     Track::AncInserter,
     {2560, 64},
     {},
     24},
    // Its tasks only read its timecode words back.
    {"Trivak Ultra SDI input 0",
     Product::TrivakUltra,
     VLK4_WidgetType_SDIInput,
     0,
     Track::Register,
     {512, 64},
     {},
     0},
    {"Trivak Ultra SDI output 0",
     Product::TrivakUltra,
     VLK4_WidgetType_SDIOutput,
     0,
     Track::Register,
     {512, 64},
     {},
     16},
    // The generic frame buffer of the Dravine, Kelpo and Oskel, on the one of them the simulator has a
    // board for.
    {"Kelpo frame buffer 0",
     Product::Kelpo,
     VLK4_WidgetType_FrameBuffer,
     0,
     Track::VideoCapture,
     {256, 64},
     {},
     16},
    {"Trivak Ultra LTC port",
     Product::TrivakUltra,
     VLK4_WidgetType_LTCIO,
     0,
     Track::Register,
     {2097216, 64},
     {},
     16},
};

// A failing row names itself.
void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

constexpr unsigned kSlots = 4;
constexpr int kTicks = 8;

bool Inside(uint32_t reg, const Window& window)
{
    return reg >= window.first && reg - window.first < window.count;
}

// The sequence of one row: its track made and prepared with the block by the program's sequencer, a few
// effects or data sets handed over where the track waits for them, then the ticks.
class Sequence
{
public:
    Sequence(VLK4Device& device, SimPCIFunction& board) : mDevice(device), mBoard(board), mSequencer("Sweep")
    {
    }

    ~Sequence()
    {
        mSequencer.Release();
        if (mpTrack != nullptr)
        {
            mpTrack->Release();
        }
    }

    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;

    // The registers written during the ticks of a sequence prepared with the block (none: an empty track).
    void Run(const Row* row, VLK4Widget* block, SimRegisterSpace::WriteLog& log)
    {
        ASSERT_EQ(2, mSequencer.Initialize(&mDevice));
        ASSERT_EQ(2, mSequencer.SetClockSource(VLK4_InterruptSource_VideoOutput));
        ASSERT_EQ(2, mSequencer.SetQueueSize(kSlots));
        if (row == nullptr)
        {
            // One task, never filled in: the driver takes no sequence without tasks.
            mEmpty.tasks = 1;
            mEmpty.flags = VLK4_SequencerTrackFlag_Write;
            ASSERT_EQ(2, mSequencer.AddTrack(&mEmpty));
        }
        else
        {
            ASSERT_NO_FATAL_FAILURE(MakeTrack(*row, block));
            ASSERT_EQ(2, mSequencer.AddTrack(mpTrack));
        }
        ASSERT_EQ(2, mSequencer.Prepare());
        VLK4WaitForFreshPass(mSequencer);
        if (row != nullptr)
        {
            ASSERT_NO_FATAL_FAILURE(HandOver(*row));
        }
        VLK4WaitForFreshPass(mSequencer);
        mBoard.Registers().StartWriteLog();
        ASSERT_EQ(2, mSequencer.Start());
        for (int tick = 0; tick < kTicks; tick++)
        {
            VLK4TickAndTakeIn(mSequencer, mBoard);
        }
        log = mBoard.Registers().TakeWriteLog();
    }

private:
    void MakeTrack(const Row& row, VLK4Widget* block)
    {
        switch (row.track)
        {
        case Track::VideoCapture:
        case Track::VideoPlayback:
        {
            auto* channel = dynamic_cast<VLK4FrameBufferBaseWidget*>(block);
            ASSERT_NE(nullptr, channel);
            VLK4FrameBufferConfiguration configuration(VLK4_VideoFormat_1920x1080i_2997,
                                                       VLK4_PixelFormat_YCbCr10);
            configuration.SetFrameBufferBaseAddress(0x20000000);
            configuration.SetFrameBufferSize(0x600000);
            ASSERT_EQ(2, channel->SetFrameBufferConfiguration(&configuration));
            auto track = std::make_unique<VLK4VideoTrack>();
            ASSERT_EQ(2, track->Initialize(&mDevice));
            ASSERT_EQ(2, track->SetCaptureMode(row.track == Track::VideoCapture));
            ASSERT_EQ(2, track->SetTransferMode(false));
            ASSERT_EQ(2, track->AddWidget(channel));
            mOwned = std::move(track);
            break;
        }
        case Track::AudioCapture:
        {
            // A 64 KiB capture ring at 0x100000 with its write offset at 0x2000, one stream.
            const uint32_t base = row.own.first;
            const uint32_t words[][2] = {{0, 0x7F}, {1, 0x100000}, {2, 8}, {3, 63}, {4, 0x200000}, {12, 3}};
            for (const auto& word : words)
            {
                mBoard.Registers().Poke(base + word[0], word[1]);
            }
            auto* audio = dynamic_cast<VLK4AudioTrackWidget*>(block);
            ASSERT_NE(nullptr, audio);
            auto track = std::make_unique<VLK4AudioTrack>();
            ASSERT_EQ(2, track->Initialize(&mDevice));
            ASSERT_EQ(2, track->SetCaptureMode(true));
            ASSERT_EQ(2, track->SetTransferMode(false));
            ASSERT_EQ(2, track->AddWidget(audio));
            mOwned = std::move(track);
            break;
        }
        case Track::ProResEncoder:
        case Track::ProResDecoder:
        case Track::AncExtractor:
        case Track::AncInserter:
        {
            auto* frames = dynamic_cast<VLK4FrameTrackWidget*>(block);
            ASSERT_NE(nullptr, frames);
            std::unique_ptr<VLK4FrameTrack> track;
            switch (row.track)
            {
            case Track::ProResEncoder:
                track = std::make_unique<VLK4ProResEncoderTrack>();
                break;
            case Track::ProResDecoder:
                track = std::make_unique<VLK4ProResDecoderTrack>();
                break;
            case Track::AncExtractor:
                track = std::make_unique<VLK4AncExtractorTrack>();
                break;
            default:
                track = std::make_unique<VLK4AncInserterTrack>();
                break;
            }
            ASSERT_EQ(2, track->Initialize(&mDevice));
            ASSERT_EQ(2, track->SetTransferMode(false));
            ASSERT_EQ(2, track->AddWidget(frames));
            mOwned = std::move(track);
            break;
        }
        case Track::Effect:
        {
            auto* scaler = dynamic_cast<VLK4Scaler4kWidget*>(block);
            ASSERT_NE(nullptr, scaler);
            // Configured at once, with a coefficient set waiting for the first effect of the sequence.
            VLK4Scaler4KConfiguration configuration(VLK4_VideoFormat_3840x2160p_2398_Quad);
            ASSERT_EQ(2, scaler->SetConfiguration(configuration));
            auto track = std::make_unique<VLK4EffectTrack>();
            ASSERT_EQ(2, track->Initialize(&mDevice));
            ASSERT_EQ(2, track->AddWidget(scaler));
            mOwned = std::move(track);
            break;
        }
        case Track::Register:
        {
            auto* registers = dynamic_cast<VLK4RegisterTrackWidget*>(block);
            ASSERT_NE(nullptr, registers);
            auto track = std::make_unique<VLK4RegisterTrack>();
            ASSERT_EQ(2, track->Initialize(&mDevice));
            ASSERT_EQ(2, track->SetSyncWriteMode(true));
            ASSERT_EQ(2, track->AddWidget(registers));
            mOwned = std::move(track);
            break;
        }
        }
        mpTrack = mOwned.get();
    }

    // What the track waits for before its slots run: effects and data sets.
    void HandOver(const Row& row)
    {
        if (row.track == Track::Effect)
        {
            auto* track = static_cast<VLK4EffectTrack*>(mpTrack);
            for (unsigned slot = 0; slot < kSlots; slot++)
            {
                if (slot == 1)
                {
                    // The coefficients go with the second effect.
                    auto* scaler =
                        dynamic_cast<VLK4Scaler4kWidget*>(mDevice.GetWidget(row.type, row.instance));
                    ASSERT_EQ(2, scaler->GenerateCoefficients(1.0, 1.0, 0.0, 0.0));
                }
                ASSERT_EQ(2, track->TransferEffect(nullptr));
            }
        }
        else if (row.track == Track::Register)
        {
            auto* track = static_cast<VLK4RegisterTrack*>(mpTrack);
            for (unsigned slot = 0; slot < kSlots; slot++)
            {
                // A block may refuse a data set of no class of its own; its tasks are written all the same.
                track->TransferWriteData(nullptr);
            }
        }
    }

    VLK4Device& mDevice;
    SimPCIFunction& mBoard;
    VLK4TestTrack mEmpty;
    std::unique_ptr<VLK4SequencerTrack> mOwned;
    VLK4SequencerTrack* mpTrack = nullptr;
    VLK4Sequencer mSequencer;
};

template <class Device> void Sweep(const Row& row, const char* board, _VLK4DeviceType type)
{
    VLK4ProductOnBoard<Device> product(board, type);
    ASSERT_TRUE(product.opened);
    VLK4Widget* block = product.ProductDevice().GetWidget(row.type, row.instance);
    ASSERT_NE(nullptr, block);
    ASSERT_EQ(row.own.count != 0 ? row.own.first : block->GetRegisterOffset(), block->GetRegisterOffset());
    SimPCIFunction& hardware = product.Board().Hardware();

    // The driver's own writes on every tick of a sequence, with no task of any block.
    std::set<uint32_t> driver;
    {
        SimRegisterSpace::WriteLog log;
        Sequence empty(product.ProductDevice(), hardware);
        ASSERT_NO_FATAL_FAILURE(empty.Run(nullptr, nullptr, log));
        for (const auto& write : log)
        {
            driver.insert(write.first);
        }
    }

    SimRegisterSpace::WriteLog log;
    Sequence sequence(product.ProductDevice(), hardware);
    ASSERT_NO_FATAL_FAILURE(sequence.Run(&row, block, log));
    size_t own = 0;
    for (const auto& write : log)
    {
        if (Inside(write.first, row.own))
        {
            own++;
            continue;
        }
        bool listed = driver.count(write.first) != 0;
        for (const Window& window : row.elsewhere)
        {
            listed = listed || Inside(write.first, window);
        }
        std::ostringstream text;
        text << std::hex << "register 0x" << write.first << " written 0x" << write.second;
        EXPECT_TRUE(listed) << text.str();
    }
    ::testing::Test::RecordProperty(row.name, static_cast<int>(own));
    if (row.ownWrites == 0)
    {
        EXPECT_EQ(0u, own);
    }
    else
    {
        EXPECT_LE(row.ownWrites, own);
    }
}

class VLK4SequenceTaskRegistersTest : public ::testing::TestWithParam<Row>
{
};

TEST_P(VLK4SequenceTaskRegistersTest, TasksOfAPreparedSequenceReachOnlyTheBlocksOwnRegisters)
{
    const Row& row = GetParam();
    if (row.product == Product::Pemto)
    {
        Sweep<VLK4PemtoDevice>(row, "Pemto", VLK4_DeviceType_Pemto);
    }
    else if (row.product == Product::TrivakUltra)
    {
        Sweep<VLK4TrivakUltraDevice>(row, "TrivakUltra", VLK4_DeviceType_TrivakUltra);
    }
    else if (row.product == Product::ZefraQuad)
    {
        Sweep<VLK4ZefraQuadDevice>(row, "ZefraQuad", VLK4_DeviceType_ZefraQuad);
    }
    else
    {
        Sweep<VLK4KelpoDevice>(row, "Kelpo", VLK4_DeviceType_Kelpo);
    }
}

std::string RowName(const ::testing::TestParamInfo<Row>& info)
{
    std::string name;
    for (const char* c = info.param.name; *c != '\0'; c++)
    {
        if (std::isalnum(static_cast<unsigned char>(*c)) != 0)
        {
            name += *c;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryBlock, VLK4SequenceTaskRegistersTest, ::testing::ValuesIn(kRows), RowName);

} // namespace
