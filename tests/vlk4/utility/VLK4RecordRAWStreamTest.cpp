// The recording engine on the whole road with devices that stream by themselves: the simulated camera and
// recorder make their frames on the machine's manual clock, one per step, and the engine takes each through
// the driver into its ring, its clip files and its previews. Every step waits until the host has taken the
// frame's notice from the mailbox and the engine's writer has dealt with the frame, so that the same
// things happen in the same order on every run.

#include "vlk4/utility/VLK4RecordRAW.h"

#include "platform/sim/SimAudio.h"
#include "platform/sim/SimCameraPicture.h"
#include "platform/sim/SimCanonPicture.h"
#include "platform/sim/SimFrameRate.h"
#include "platform/sim/SimTimeCode.h"
#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/ekvstuff/EKVTestFile.h"
#include "tests/ekvstuff/EKVTestTool.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "tests/vlk4/utility/DcrawRaw.h"
#include "tests/vlk4/utility/EngineShutdown.h"
#include "tests/vlk4/utility/TandemRecordNotice.h"
#include "tests/vlk4/utility/VLK4RecordRAWProbe.h"
#include "vlk4/utility/VLK4FileWriterRaw.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

    namespace
{

constexpr auto kLimit = std::chrono::milliseconds(20000);
constexpr unsigned kIdleMilliseconds = 20000;

// The name of a system-information answer that the test posts to keep the engine's mailbox thread busy.
constexpr const char* kHoldingName = "held by the test";

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

bool Eventually(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + kLimit;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string FrameFile(uint32_t position, const char* extension)
{
    char name[32];
    std::snprintf(name, sizeof(name), "%08u.%s", position, extension);
    return name;
}

std::vector<std::string> Sorted(std::vector<std::string> names)
{
    std::sort(names.begin(), names.end());
    return names;
}

// The entries of a folder, sorted.
std::vector<std::string> Entries(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

uint32_t LittleEndian32(const std::string& bytes, size_t at)
{
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i)
    {
        value |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    }
    return value;
}

SimTimeCode::Fields TimeCodeOf(uint32_t frameNumber, const SimFrameRate& rate = SimFrameRate(24000, 1001))
{
    return SimTimeCode::OfFrame(frameNumber, rate);
}

std::string TimeCodeText(const SimTimeCode::Fields& t, char frameSeparator = ':')
{
    char text[16];
    std::snprintf(text, sizeof(text), "%02u:%02u:%02u%c%02u", t.hours, t.minutes, t.seconds, frameSeparator,
                  t.frames);
    return text;
}

uint32_t Bcd(uint32_t value)
{
    return value / 10 * 16 + value % 10;
}

// The samples of a WAV file's data chunk: 16-bit little-endian, interleaved over its channels. Empty when
// the file has no data chunk.
std::vector<int16_t> WavSamples(const std::string& wav)
{
    std::vector<int16_t> samples;
    if (wav.size() < 12 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(8, 4, "WAVE") != 0)
    {
        return samples;
    }
    size_t at = 12;
    while (at + 8 <= wav.size())
    {
        const std::string id = wav.substr(at, 4);
        const uint32_t size = LittleEndian32(wav, at + 4);
        if (id == "data")
        {
            const size_t end = std::min(wav.size(), at + 8 + size_t{size});
            for (size_t s = at + 8; s + 1 < end; s += 2)
            {
                samples.push_back(static_cast<int16_t>(static_cast<uint8_t>(wav[s]) |
                                                       static_cast<uint8_t>(wav[s + 1]) << 8));
            }
            return samples;
        }
        at += 8 + size_t{size} + (size & 1);
    }
    return samples;
}

// Sample frames of a two-channel WAV whose channels are not the upper 16 bits of the device's first two
// channels, the first sample frame being the device's sample of that index.
size_t WavMismatches(const std::vector<int16_t>& samples, uint64_t firstIndex)
{
    size_t mismatches = 0;
    for (size_t frame = 0; frame * 2 + 1 < samples.size(); ++frame)
    {
        for (unsigned channel = 0; channel < 2; ++channel)
        {
            const auto device = static_cast<uint32_t>(SimAudio::Sample(channel, firstIndex + frame));
            mismatches += samples[frame * 2 + channel] != static_cast<int16_t>(device >> 16) ? 1 : 0;
        }
    }
    return mismatches;
}

// A preview pixel worked out by hand from the test picture's description.
struct PreviewPixel
{
    int x;
    int y;
    QRgb colour;
};

void ExpectPixels(const QImage& image, const std::vector<PreviewPixel>& pixels)
{
    for (const PreviewPixel& pixel : pixels)
    {
        EXPECT_EQ(image.pixel(pixel.x, pixel.y), pixel.colour) << "at " << pixel.x << ", " << pixel.y;
    }
}

// Samples of a DNG decoded totally raw that are not the test picture's samples of the frame; all of them
// when the image is not the camera's.
size_t DecodedMismatches(const std::string& pgm, uint32_t frame)
{
    return DcrawRaw::Mismatches(pgm, SimCameraPicture::cWidth, SimCameraPicture::cHeight, 1,
                                [frame](uint32_t x, uint32_t y, uint32_t)
                                { return SimCameraPicture::Sample(frame, x, y); });
}

// Samples of a packed Canon RAW frame (samples of all lines one after another, three to a little-endian
// word at bits 2, 12 and 22) that are not the test picture's; all of them when the size is not a frame's.
size_t CanonMismatches(const std::string& raw, uint32_t frame)
{
    const size_t total = size_t{SimCanonPicture::cWidth} * SimCanonPicture::cHeight;
    if (raw.size() != SimCanonPicture::cPackedFrameBytes)
    {
        return total;
    }
    size_t mismatches = 0;
    for (unsigned line = 0; line < SimCanonPicture::cHeight; ++line)
    {
        for (unsigned column = 0; column < SimCanonPicture::cWidth; ++column)
        {
            const size_t index = size_t{line} * SimCanonPicture::cWidth + column;
            const uint32_t word = LittleEndian32(raw, index / 3 * 4);
            const uint32_t value = word >> (2 + 10 * (index % 3)) & 0x3FF;
            mismatches += value != SimCanonPicture::Sample(frame, line, column) ? 1 : 0;
        }
    }
    return mismatches;
}

class VLK4RecordRAWStreamTest : public ::testing::Test
{
protected:
    // What the engine's writer does with the next slot.
    enum class Writer
    {
        Reports, // previews or writes it, then reports the ring's level
        Holds,   // keeps it: the first slot of a clip
    };

    // A machine of the devices named as EKV_SIM_DEVICES names them, on the manual clock, and an engine on
    // its first device, up and running: the device streams once the engine has asked who it is.
    void Start(const std::string& devices, bool preview, VandelControlType control = VandelControl_None,
               VLK4RecordStageObserver* stages = nullptr)
    {
        mDevices = std::make_unique<VLK4SimulatedDevices>(devices);
        VLK4RecordRAWProbe::ResetFrameNumbering();
        mEngine = std::make_unique<VLK4RecordRAWProbe>(0, QString::fromStdString(mDirectory.Path()), preview,
                                                       control);
        mEngine->SetStageObserver(stages);
        mEngine->mDisk = mDisk;
        mSignals = std::make_unique<RecordedSignals>(*mEngine);
        QObject::connect(
            mEngine.get(), &VLK4RecordRAW::captureState, mEngine.get(),
            [this](bool recording)
            {
                std::lock_guard<std::mutex> hold(mLock);
                mCaptureStates.emplace_back(recording, VLK4RecordRAWProbe::LastFrameNumber());
            },
            Qt::DirectConnection);
        QObject::connect(
            mEngine.get(), &VLK4RecordRAW::unitName, mEngine.get(),
            [this](QString name)
            {
                if (name.toStdString() != kHoldingName)
                {
                    return;
                }
                std::unique_lock<std::mutex> hold(mLock);
                mHeld = true;
                mChanged.notify_all();
                mChanged.wait_for(hold, kLimit, [this] { return mReleased; });
            },
            Qt::DirectConnection);
        mEngine->start(QThread::InheritPriority);
        ASSERT_TRUE(mSignals->WaitFor([](const RecordedSignals& s) { return !s.unitNames.empty(); }, kLimit))
            << "the engine did not come up";
        ASSERT_TRUE(mDevices->Streaming());
        ASSERT_TRUE(mDevices->WaitForHostIdle(kIdleMilliseconds));
    }

    void TearDown() override
    {
        Release();
        StopEngine();
        mDevices.reset();
    }

    // Destroys the engine, which must end both its loops.
    void StopEngine()
    {
        if (mEngine == nullptr)
        {
            return;
        }
        DestroyEngineWithin(mEngine, kLimit);
        mSignals.reset();
    }

    bool WaitForReports(size_t count)
    {
        return mSignals->WaitFor([count](const RecordedSignals& s) { return s.levels.size() >= count; },
                                 kLimit);
    }

    size_t Reports()
    {
        return mSignals->Read<size_t>([](const RecordedSignals& s) { return s.levels.size(); });
    }

    // One frame period: the device makes its next frame and announces it; the host takes the notice, moves
    // the frame into a slot, and the writer deals with it as expected.
    testing::AssertionResult Step(Writer writer = Writer::Reports)
    {
        const size_t reports = Reports();
        const uint32_t taken = mEngine->mSlotsTaken;
        mDevices->StepFrame();
        if (!mDevices->WaitForHostIdle(kIdleMilliseconds))
        {
            return testing::AssertionFailure() << "the host did not take the frame's notice";
        }
        const bool dealt =
            writer == Writer::Reports
                ? mSignals->WaitFor([reports](const RecordedSignals& s) { return s.levels.size() > reports; },
                                    kLimit)
                : Eventually([this, taken] { return mEngine->mSlotsTaken > taken; });
        if (!dealt)
        {
            return testing::AssertionFailure() << "the writer did not deal with the frame";
        }
        // What the writer handed over is on the disk before the next step, unless the disk stands.
        if (mDiskFollows)
        {
            mEngine->WaitForWriteBehind();
        }
        return testing::AssertionSuccess();
    }

    testing::AssertionResult Steps(uint32_t count)
    {
        for (uint32_t i = 0; i < count; ++i)
        {
            testing::AssertionResult stepped = Step();
            if (!stepped)
            {
                return stepped;
            }
        }
        return testing::AssertionSuccess();
    }

    // Makes the host late: its mailbox thread is kept busy with a message until Release, so that the next
    // notice stays in the mailbox and a frame after it finds the mailbox full.
    testing::AssertionResult Hold()
    {
        {
            std::lock_guard<std::mutex> hold(mLock);
            mHeld = false;
            mReleased = false;
        }
        if (!mDevices->PostToHost(3, TandemRecordNotice::SystemInfoResponseBytes(77, kHoldingName)))
        {
            return testing::AssertionFailure() << "the device did not take the message";
        }
        std::unique_lock<std::mutex> hold(mLock);
        if (!mChanged.wait_for(hold, kLimit, [this] { return mHeld; }))
        {
            return testing::AssertionFailure() << "the host did not take the message";
        }
        hold.unlock();
        if (!mDevices->WaitForHostIdle(kIdleMilliseconds))
        {
            return testing::AssertionFailure() << "the host did not empty its mailbox";
        }
        return testing::AssertionSuccess();
    }

    void Release()
    {
        std::lock_guard<std::mutex> hold(mLock);
        mReleased = true;
        mChanged.notify_all();
    }

    std::vector<std::pair<bool, int>> CaptureStates()
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mCaptureStates;
    }

    std::vector<std::pair<int, std::string>> Oops()
    {
        return mSignals->Read<std::vector<std::pair<int, std::string>>>([](const RecordedSignals& s)
                                                                        { return s.oops; });
    }

    std::vector<std::string> TimeCodes()
    {
        return mSignals->Read<std::vector<std::string>>([](const RecordedSignals& s) { return s.timeCodes; });
    }

    QImage LastImage()
    {
        return mSignals->Read<QImage>([](const RecordedSignals& s) { return s.lastImage; });
    }

    size_t Images()
    {
        return mSignals->Read<size_t>([](const RecordedSignals& s) { return s.images.size(); });
    }

    EKVTestDirectory mDirectory;
    std::unique_ptr<VLK4SimulatedDevices> mDevices;
    std::unique_ptr<VLK4RecordRAWProbe> mEngine;
    // Whether each step waits for the engine's write-behind buffer to write what it holds.
    bool mDiskFollows = true;
    // Set before Start: the disk the engine's write-behind buffer writes to; null for the real one.
    std::shared_ptr<GatedDisk> mDisk;
    std::unique_ptr<RecordedSignals> mSignals;

    std::mutex mLock;
    std::condition_variable mChanged;
    bool mHeld = false;
    bool mReleased = false;
    // Each captureState with the frame number of the notice that raised it.
    std::vector<std::pair<bool, int>> mCaptureStates;
};

TEST_F(VLK4RecordRAWStreamTest, FramesArriveInOrderWithTheirOwnTimeCodes)
{
    testing::internal::CaptureStdout();
    Start("Pemto", true);
    ASSERT_TRUE(Steps(6));
    const std::string printed = testing::internal::GetCapturedStdout();

    std::vector<std::string> expected;
    for (uint32_t frame = 1; frame <= 6; ++frame)
    {
        expected.push_back(TimeCodeText(TimeCodeOf(frame)));
        EXPECT_EQ(mEngine->mRecordData[frame - 1].frameNumber, frame);
    }
    EXPECT_EQ(expected.front(), "01:00:00:00");
    EXPECT_EQ(TimeCodes(), expected);
    EXPECT_EQ(Images(), 6u);
    EXPECT_EQ(VLK4RecordRAWProbe::LastFrameNumber(), 6);
    EXPECT_EQ(Occurrences(printed, "frames dropped"), 0u) << printed;
    EXPECT_EQ(mSignals->Read<std::vector<std::string>>([](const RecordedSignals& s) { return s.formats; }),
              std::vector<std::string>(6, "4096x2160p 23.98"));
    EXPECT_EQ(mDevices->FramesProduced(), 6u);
    EXPECT_EQ(mDevices->FramesDropped(), 0u);
    EXPECT_TRUE(Oops().empty()) << testing::PrintToString(Oops());
}

// Each frame's stages in the order the engine told them, with their times.
class StageLog : public VLK4RecordStageObserver
{
public:
    void StagePassed(VLK4RecordStage stage, uint32_t frameNumber, Clock::time_point when) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        mPassed[frameNumber].emplace_back(stage, when);
    }

    std::vector<VLK4RecordStage> Stages(uint32_t frameNumber)
    {
        std::lock_guard<std::mutex> hold(mLock);
        std::vector<VLK4RecordStage> stages;
        for (const auto& passed : mPassed[frameNumber])
        {
            stages.push_back(passed.first);
        }
        return stages;
    }

    bool TimesNeverGoBack(uint32_t frameNumber)
    {
        std::lock_guard<std::mutex> hold(mLock);
        const auto& passed = mPassed[frameNumber];
        return std::is_sorted(passed.begin(), passed.end(),
                              [](const auto& a, const auto& b) { return a.second < b.second; });
    }

private:
    std::mutex mLock;
    std::map<uint32_t, std::vector<std::pair<VLK4RecordStage, Clock::time_point>>> mPassed;
};

TEST_F(VLK4RecordRAWStreamTest, EachFrameTellsTheStagesOfItsWayInOrder)
{
    using S = VLK4RecordStage;
    const std::vector<S> previewed = {S::NoticeWoken,   S::NoticeRead, S::NoticeParsed,
                                      S::VideoMoved,    S::AudioMoved, S::AncMoved,
                                      S::SlotPublished, S::WriterTook, S::SlotReturned};
    const std::vector<S> written = {S::NoticeWoken,      S::NoticeRead,    S::NoticeParsed,  S::VideoMoved,
                                    S::AudioMoved,       S::AncMoved,      S::SlotPublished, S::WriterTook,
                                    S::FrameFileWritten, S::AudioAppended, S::SlotReturned};
    StageLog log;
    Start("Pemto", false, VandelControl_None, &log);
    ASSERT_TRUE(Steps(1));
    // Frame 2 is held as the clip's first until frame 3 comes; frame 5 ends the clip.
    mEngine->mRecord = true;
    ASSERT_TRUE(Step(Writer::Holds));
    ASSERT_TRUE(Steps(2));
    mEngine->mRecord = false;
    ASSERT_TRUE(Steps(1));

    const std::vector<std::vector<S>> expected = {previewed, written, written, written, previewed};
    for (uint32_t frame = 1; frame <= 5; ++frame)
    {
        EXPECT_EQ(log.Stages(frame), expected[frame - 1]) << "frame " << frame;
        EXPECT_TRUE(log.TimesNeverGoBack(frame)) << "frame " << frame;
    }
}

TEST_F(VLK4RecordRAWStreamTest, AFrameTheHostIsTooLateForIsDroppedAndTheGapReportedOnlyWhileRecording)
{
    testing::internal::CaptureStdout();
    Start("Pemto", false);
    ASSERT_TRUE(Steps(2));

    // Frame 3 waits in the mailbox while the host is busy; frame 4 finds the mailbox full.
    ASSERT_TRUE(Hold());
    mDevices->StepFrame();
    mDevices->StepFrame();
    EXPECT_EQ(mDevices->FramesDropped(), 1u);
    Release();
    ASSERT_TRUE(mDevices->WaitForHostIdle(kIdleMilliseconds));
    ASSERT_TRUE(WaitForReports(3));
    ASSERT_TRUE(Step());
    EXPECT_EQ(VLK4RecordRAWProbe::LastFrameNumber(), 5);
    EXPECT_TRUE(Oops().empty()) << "no report while not recording";
    const uint32_t numbers[] = {1, 2, 3, 5};
    for (unsigned i = 0; i < 4; ++i)
    {
        EXPECT_EQ(mEngine->mRecordData[i].frameNumber, numbers[i]) << i;
    }

    // While recording: frames 6 (held) and 7 make the clip's first two files, 8 the third, 9 is dropped.
    mEngine->mRecord = true;
    ASSERT_TRUE(Step(Writer::Holds));
    ASSERT_TRUE(Steps(1));
    ASSERT_TRUE(Hold());
    mDevices->StepFrame();
    mDevices->StepFrame();
    Release();
    ASSERT_TRUE(mDevices->WaitForHostIdle(kIdleMilliseconds));
    // Frames 1, 2, 3, 5, 7 and 8 were reported.
    ASSERT_TRUE(WaitForReports(6));
    EXPECT_EQ(mEngine->getFramesWritten(), 3u);
    ASSERT_TRUE(Step());
    mEngine->mRecord = false;
    ASSERT_TRUE(Step());
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(mDevices->FramesDropped(), 2u);
    EXPECT_EQ(Occurrences(printed, "1 frames dropped, current frame: 5\n"), 1u) << printed;
    EXPECT_EQ(Occurrences(printed, "1 frames dropped, current frame: 10\n"), 1u);
    EXPECT_EQ(Occurrences(printed, "frames dropped"), 2u);
    EXPECT_EQ(Oops(),
              (std::vector<std::pair<int, std::string>>{{0, "Frame Dropped after 3 Frames Written"}}));
    EXPECT_EQ(mEngine->mClipFramesDropped.load(), 1u) << "frame 9; frame 4 was lost before the clip began";
    // The clip's files keep consecutive names over the gap.
    const std::string folder = mDirectory.File("A001C001");
    EXPECT_EQ(Entries(folder), Sorted({FrameFile(1, "dng"), FrameFile(2, "dng"), FrameFile(3, "dng"),
                                       FrameFile(4, "dng"), FrameFile(1, "wav")}));
}

class VLK4RecordRAWTransportTest : public VLK4RecordRAWStreamTest,
                                   public ::testing::WithParamInterface<VandelControlType>
{
};

TEST_P(VLK4RecordRAWTransportTest, TheCamerasTransportScriptStartsAndEndsClipsOnce)
{
    testing::internal::CaptureStdout();
    // At 24 frames a second the camera records from a quarter to half a second: frames 7 to 12.
    Start("Pemto:rate=24:record=0.25-0.5", false, GetParam());
    const bool camera = GetParam() == VandelControl_Camera;
    ASSERT_TRUE(Steps(6));
    // Given the control, the camera's start records from its own frame on, with no window to ask.
    ASSERT_TRUE(Step(camera ? Writer::Holds : Writer::Reports));
    ASSERT_TRUE(Steps(8));
    const std::string printed = testing::internal::GetCapturedStdout();

    if (GetParam() == VandelControl_Camera)
    {
        EXPECT_EQ(CaptureStates(), (std::vector<std::pair<bool, int>>{{true, 7}, {false, 13}}));
    }
    else
    {
        EXPECT_TRUE(CaptureStates().empty());
    }
    EXPECT_EQ(Occurrences(printed, "    type = Start Clip Message\n"), 1u) << printed;
    EXPECT_EQ(Occurrences(printed, "    type = End Clip Message\n"), 1u);
    EXPECT_LT(printed.find("Start Clip"), printed.find("End Clip"));
    EXPECT_EQ(mSignals->Read<std::vector<std::string>>([](const RecordedSignals& s) { return s.formats; }),
              std::vector<std::string>(camera ? 14 : 15, "4096x2160p 24.00"));
    EXPECT_TRUE(Oops().empty());
    if (camera)
    {
        EXPECT_FALSE(mEngine->mRecord);
        EXPECT_EQ(Entries(mDirectory.File("A001C001")),
                  Sorted({FrameFile(1, "dng"), FrameFile(2, "dng"), FrameFile(3, "dng"), FrameFile(4, "dng"),
                          FrameFile(5, "dng"), FrameFile(6, "dng"), FrameFile(1, "wav")}));
        const EKVTestTool::Result exif =
            EKVTestTool::Run({"exiftool", "-T", "-TimeCodes", FrameFile(1, "dng"), FrameFile(6, "dng")},
                             mDirectory.File("A001C001"));
        EXPECT_EQ(exif.out, TimeCodeText(TimeCodeOf(7, SimFrameRate(24, 1)), '.') + "\n" +
                                TimeCodeText(TimeCodeOf(12, SimFrameRate(24, 1)), '.') + "\n");
    }
    else
    {
        EXPECT_TRUE(Entries(mDirectory.Path()).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Control, VLK4RecordRAWTransportTest,
                         ::testing::Values(VandelControl_None, VandelControl_Camera),
                         [](const ::testing::TestParamInfo<VandelControlType>& info)
                         { return info.param == VandelControl_Camera ? "Camera" : "Buttons"; });

class VLK4RecordRAWStreamEndTest : public VLK4RecordRAWStreamTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(VLK4RecordRAWStreamEndTest, BothLoopsEndAndTheClipInProgressIsClosed)
{
    const bool unplug = GetParam();
    Start("Pemto", false);
    ASSERT_TRUE(Steps(1));
    mEngine->mRecord = true;
    ASSERT_TRUE(Step(Writer::Holds));
    ASSERT_TRUE(Steps(2));
    ASSERT_EQ(mEngine->getFramesWritten(), 3u);

    if (unplug)
    {
        mDevices->Unplug();
        ASSERT_TRUE(mEngine->wait(QDeadlineTimer(kLimit.count()))) << "the loops did not end";
        EXPECT_TRUE(mEngine->WriterThreadFinished());
        EXPECT_EQ(Oops(), (std::vector<std::pair<int, std::string>>{{6, "Device connection terminated"}}));
        // Nothing more comes of the device.
        mDevices->StepFrame();
        EXPECT_EQ(mDevices->FramesProduced(), 4u);
    }
    else
    {
        StopEngine();
    }

    const std::string folder = mDirectory.File("A001C001");
    EXPECT_EQ(Entries(folder),
              Sorted({FrameFile(1, "dng"), FrameFile(2, "dng"), FrameFile(3, "dng"), FrameFile(1, "wav")}));
    const EKVTestTool::Result sox = EKVTestTool::Run({"sox", "--i", "00000001.wav"}, folder);
    ASSERT_TRUE(sox.started) << sox.problem;
    EXPECT_EQ(sox.exitCode, 0) << sox.err;
    EXPECT_NE(EKVTestTool::Value(sox.out, "Duration", ':').find("6006 samples"), std::string::npos)
        << sox.out;
    const std::vector<int16_t> samples = WavSamples(EKVTestFile::Content(folder + "/00000001.wav"));
    EXPECT_EQ(samples.size(), 6006u * 2);
    // The clip begins with frame 2.
    EXPECT_EQ(WavMismatches(samples, SimFrameRate(24000, 1001).FirstAudioSample(2)), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ending, VLK4RecordRAWStreamEndTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Unplug" : "Destructor"; });

TEST_F(VLK4RecordRAWStreamTest, ACameraClipIsARunOfDngFilesAndAWaveFileThatReadersRead)
{
    Start("Pemto:clip=A007C012", false);
    // The clip runs from frame 22 to frame 27; its audio wraps round the device's one-second ring in
    // frame 24.
    ASSERT_TRUE(Steps(21));
    mEngine->mRecord = true;
    ASSERT_TRUE(Step(Writer::Holds));
    ASSERT_TRUE(Steps(5));
    mEngine->mRecord = false;
    ASSERT_TRUE(Step());
    EXPECT_TRUE(Oops().empty());
    EXPECT_EQ(mSignals->Read<std::vector<std::string>>([](const RecordedSignals& s) { return s.clipNames; }),
              (std::vector<std::string>{"A007C012"}));

    const std::string folder = mDirectory.File("A007C012");
    std::vector<std::string> files;
    for (uint32_t position = 1; position <= 6; ++position)
    {
        files.push_back(FrameFile(position, "dng"));
    }
    std::vector<std::string> expectedEntries = files;
    expectedEntries.push_back(FrameFile(1, "wav"));
    ASSERT_EQ(Entries(folder), Sorted(expectedEntries));

    const std::string identify = DcrawRaw::Identify(folder, files[2]);
    EXPECT_EQ(EKVTestTool::Value(identify, "Full size", ':'), "4096 x 2160") << identify;
    EXPECT_EQ(EKVTestTool::Value(identify, "Filter pattern", ':'), "GB/RG");

    // The third file is frame 24.
    const std::string decoded = DcrawRaw::Decode(folder, files[2]);
    EXPECT_EQ(DecodedMismatches(decoded, 24), 0u);
    EXPECT_NE(DecodedMismatches(decoded, 25), 0u) << "the moving bar tells the frames apart";

    // Every file carries its own frame's time code.
    std::vector<std::string> arguments = {"exiftool", "-T", "-FileName", "-TimeCodes", "-ImageWidth"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const EKVTestTool::Result exif = EKVTestTool::Run(arguments, folder);
    ASSERT_TRUE(exif.started) << exif.problem;
    EXPECT_EQ(exif.exitCode, 0) << exif.err;
    std::string expectedRows;
    for (uint32_t position = 1; position <= 6; ++position)
    {
        expectedRows +=
            files[position - 1] + "\t" + TimeCodeText(TimeCodeOf(21 + position), '.') + "\t4096\n";
    }
    EXPECT_EQ(exif.out, expectedRows);

    const EKVTestTool::Result sox = EKVTestTool::Run({"sox", "--i", "00000001.wav"}, folder);
    ASSERT_TRUE(sox.started) << sox.problem;
    EXPECT_EQ(sox.exitCode, 0) << sox.err;
    EXPECT_EQ(EKVTestTool::Value(sox.out, "Channels", ':'), "2");
    EXPECT_EQ(EKVTestTool::Value(sox.out, "Sample Rate", ':'), "48000");
    EXPECT_NE(EKVTestTool::Value(sox.out, "Duration", ':').find("12012 samples"), std::string::npos)
        << sox.out;
    const std::vector<int16_t> samples = WavSamples(EKVTestFile::Content(folder + "/00000001.wav"));
    ASSERT_EQ(samples.size(), 12012u * 2);
    EXPECT_EQ(WavMismatches(samples, SimFrameRate(24000, 1001).FirstAudioSample(22)), 0u);
}

TEST_F(VLK4RecordRAWStreamTest, ARecorderClipIsRmfFilesAClipDescriptionAndAWaveFileThatReadersRead)
{
    Start("ZefraQuad:clip=B002C007", false);
    // The clip runs from frame 3 to frame 6.
    ASSERT_TRUE(Steps(2));
    mEngine->mRecord = true;
    ASSERT_TRUE(Step(Writer::Holds));
    ASSERT_TRUE(Steps(3));
    mEngine->mRecord = false;
    ASSERT_TRUE(Step());
    EXPECT_TRUE(Oops().empty());

    const std::string folder = mDirectory.File("B002C007");
    std::vector<std::string> files;
    for (uint32_t position = 1; position <= 4; ++position)
    {
        files.push_back(FrameFile(position, "RMF"));
    }
    std::vector<std::string> expectedEntries = files;
    expectedEntries.push_back(FrameFile(1, "wav"));
    expectedEntries.push_back("CLIPINFO.XML");
    ASSERT_EQ(Entries(folder), Sorted(expectedEntries));

    // The recorder's word-aligned frames are stored packed.
    const std::string second = EKVTestFile::Content(folder + "/" + files[1]);
    ASSERT_GT(second.size(), 65536u);
    EXPECT_EQ(CanonMismatches(second.substr(65536), 4), 0u);
    EXPECT_NE(CanonMismatches(second.substr(65536), 5), 0u) << "the moving bar tells the frames apart";

    std::vector<std::string> arguments = {"exiftool",      "-T", "-n", "-FileName", "-FileType", "-TimeCode",
                                          "-ImageFileName"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const EKVTestTool::Result exif = EKVTestTool::Run(arguments, folder);
    ASSERT_TRUE(exif.started) << exif.problem;
    EXPECT_EQ(exif.exitCode, 0) << exif.err;
    std::string expectedRows;
    for (uint32_t position = 1; position <= 4; ++position)
    {
        const SimTimeCode::Fields t = TimeCodeOf(2 + position);
        const uint32_t bcd = Bcd(t.hours) << 24 | Bcd(t.minutes) << 16 | Bcd(t.seconds) << 8 | Bcd(t.frames);
        expectedRows +=
            files[position - 1] + "\tDPX\t" + std::to_string(bcd) + "\t" + files[position - 1] + "\n";
    }
    EXPECT_EQ(exif.out, expectedRows);

    const EKVTestTool::Result parse = EKVTestTool::Run({"xmllint", "--noout", "CLIPINFO.XML"}, folder);
    ASSERT_TRUE(parse.started) << parse.problem;
    EXPECT_EQ(parse.exitCode, 0) << parse.err;
    auto element = [&](const std::string& name)
    {
        const EKVTestTool::Result r = EKVTestTool::Run(
            {"xmllint", "--xpath", "string(/*[local-name()='VideoClip']//*[local-name()='" + name + "'])",
             "CLIPINFO.XML"},
            folder);
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        std::string value = r.out;
        while (!value.empty() && (value.back() == '\n' || value.back() == '\r'))
        {
            value.pop_back();
        }
        return value;
    };
    EXPECT_EQ(element("StartTimecode"), TimeCodeText(TimeCodeOf(3)));
    EXPECT_EQ(element("StopTimecode"), TimeCodeText(TimeCodeOf(6)));
    EXPECT_EQ(element("VideoFileCount"), "4");
    EXPECT_EQ(element("Creator"), "ZefraQuad");

    const EKVTestTool::Result sox = EKVTestTool::Run({"sox", "--i", "00000001.wav"}, folder);
    ASSERT_TRUE(sox.started) << sox.problem;
    EXPECT_EQ(sox.exitCode, 0) << sox.err;
    EXPECT_EQ(EKVTestTool::Value(sox.out, "Channels", ':'), "2");
    EXPECT_NE(EKVTestTool::Value(sox.out, "Duration", ':').find("8008 samples"), std::string::npos)
        << sox.out;
    const std::vector<int16_t> samples = WavSamples(EKVTestFile::Content(folder + "/00000001.wav"));
    ASSERT_EQ(samples.size(), 8008u * 2);
    EXPECT_EQ(WavMismatches(samples, SimFrameRate(24000, 1001).FirstAudioSample(3)), 0u);
}

TEST_F(VLK4RecordRAWStreamTest, TheCameraPreviewIsTheTestPictureBinnedTwoByTwo)
{
    Start("Pemto", true);
    ASSERT_TRUE(Steps(3));
    const QImage image = LastImage();
    ASSERT_EQ(image.size(), QSize(2048, 1080));
    // Each pixel is a 2 x 2 quad of 12-bit samples shown at 8 bits: a bar lit at 3072 reads 192, unlit at
    // 256 reads 16, the moving bar's 3800 reads 237, and the ramp's sample x reads x / 16. Row 100 crosses
    // the eight bars (256 pixels each), row 900 and the last row the ramp. Frame 3's moving bar covers
    // samples 48 to 111, pixels 24 to 55: frame 2's would have covered pixel 23 and left 55 lit.
    ExpectPixels(image, {
                            {23, 100, qRgb(192, 192, 192)},    {24, 100, qRgb(237, 237, 237)},
                            {55, 100, qRgb(237, 237, 237)},    {56, 100, qRgb(192, 192, 192)},
                            {23, 900, qRgb(2, 2, 2)},          {24, 900, qRgb(237, 237, 237)},
                            {55, 900, qRgb(237, 237, 237)},    {56, 900, qRgb(7, 7, 7)},
                            {128, 100, qRgb(192, 192, 192)},   {384, 100, qRgb(192, 192, 16)},
                            {640, 100, qRgb(16, 192, 192)},    {896, 100, qRgb(16, 192, 16)},
                            {1152, 100, qRgb(192, 16, 192)},   {1408, 100, qRgb(192, 16, 16)},
                            {1664, 100, qRgb(16, 16, 192)},    {1920, 100, qRgb(16, 16, 16)},
                            {8, 900, qRgb(1, 1, 1)},           {100, 900, qRgb(12, 12, 12)},
                            {1000, 900, qRgb(125, 125, 125)},  {2047, 900, qRgb(255, 255, 255)},
                            {1000, 1079, qRgb(125, 125, 125)}, {0, 0, qRgb(192, 192, 192)},
                        });
}

TEST_F(VLK4RecordRAWStreamTest, TheRecorderPreviewIsTheTestPictureAtItsNearestPixels)
{
    Start("ZefraQuad", true);
    ASSERT_TRUE(Steps(3));
    const QImage image = LastImage();
    ASSERT_EQ(image.size(), QSize(1930, 1089));
    // Pixel (x, y) shows the 2 x 2 samples from line 10 + y * 2160 / 1089 and column 12 + x * 3840 / 1930,
    // 10-bit samples at 8 bits: a bar lit at 768 reads 192, unlit at 64 reads 16, the moving bar's 960
    // reads 240, and the ramp's sample at column c reads (c - 12) * 1023 / 3839 / 4. Row 100 is line 208,
    // row 900 line 1795, row 1088 line 2168. Frame 3's moving bar covers columns 156 to 203: pixel 72
    // (column 155) takes its red, on an even line, and its green and red, on an odd one, from the bar's first
    // column; frame 2's bar, columns 108 to 155, would have lit pixel 60 (column 131).
    ExpectPixels(image, {
                            {121, 100, qRgb(192, 192, 192)},   {362, 100, qRgb(192, 192, 16)},
                            {603, 100, qRgb(16, 192, 192)},    {844, 100, qRgb(16, 192, 16)},
                            {1086, 100, qRgb(192, 16, 192)},   {1327, 100, qRgb(192, 16, 16)},
                            {1568, 100, qRgb(16, 16, 192)},    {1809, 100, qRgb(16, 16, 16)},
                            {60, 100, qRgb(192, 192, 192)},    {60, 900, qRgb(7, 7, 7)},
                            {72, 100, qRgb(240, 192, 192)},    {72, 900, qRgb(240, 240, 9)},
                            {73, 100, qRgb(240, 240, 240)},    {73, 900, qRgb(240, 240, 240)},
                            {90, 100, qRgb(240, 240, 240)},    {90, 900, qRgb(240, 240, 240)},
                            {10, 900, qRgb(1, 1, 1)},          {500, 900, qRgb(66, 66, 66)},
                            {1000, 900, qRgb(132, 132, 132)},  {1500, 900, qRgb(198, 198, 198)},
                            {1900, 900, qRgb(251, 251, 251)},  {1088, 900, qRgb(144, 144, 144)},
                            {1000, 1088, qRgb(132, 132, 132)},
                        });
    EXPECT_EQ(TimeCodes().back(), TimeCodeText(TimeCodeOf(3)));
}

// Each written DNG of the folder, in order, is the camera's picture of its frame and carries that frame's
// time code.
void ExpectCameraFrames(const std::string& folder, const std::vector<uint32_t>& frames)
{
    std::vector<std::string> files;
    for (uint32_t position = 1; position <= frames.size(); ++position)
    {
        files.push_back(FrameFile(position, "dng"));
    }
    std::vector<std::string> expectedEntries = files;
    expectedEntries.push_back(FrameFile(1, "wav"));
    ASSERT_EQ(Entries(folder), Sorted(expectedEntries));
    std::string expectedRows;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        EXPECT_EQ(DecodedMismatches(DcrawRaw::Decode(folder, files[i]), frames[i]), 0u)
            << files[i] << " is not frame " << frames[i];
        expectedRows += files[i] + "\t" + TimeCodeText(TimeCodeOf(frames[i]), '.') + "\n";
    }
    std::vector<std::string> arguments = {"exiftool", "-T", "-FileName", "-TimeCodes"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const EKVTestTool::Result exif = EKVTestTool::Run(arguments, folder);
    ASSERT_TRUE(exif.started) << exif.problem;
    EXPECT_EQ(exif.exitCode, 0) << exif.err;
    EXPECT_EQ(exif.out, expectedRows);
}

// Each written RMF of the folder, in order, holds the recorder's picture of its frame and that frame's
// time code; the clip description counts them.
void ExpectRecorderFrames(const std::string& folder, const std::vector<uint32_t>& frames)
{
    std::vector<std::string> files;
    for (uint32_t position = 1; position <= frames.size(); ++position)
    {
        files.push_back(FrameFile(position, "RMF"));
    }
    std::vector<std::string> expectedEntries = files;
    expectedEntries.push_back(FrameFile(1, "wav"));
    expectedEntries.push_back("CLIPINFO.XML");
    ASSERT_EQ(Entries(folder), Sorted(expectedEntries));
    std::string expectedRows;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const std::string content = EKVTestFile::Content(folder + "/" + files[i]);
        ASSERT_GT(content.size(), 65536u);
        EXPECT_EQ(CanonMismatches(content.substr(65536), frames[i]), 0u)
            << files[i] << " is not frame " << frames[i];
        const SimTimeCode::Fields t = TimeCodeOf(frames[i]);
        const uint32_t bcd = Bcd(t.hours) << 24 | Bcd(t.minutes) << 16 | Bcd(t.seconds) << 8 | Bcd(t.frames);
        expectedRows += files[i] + "\t" + std::to_string(bcd) + "\n";
    }
    std::vector<std::string> arguments = {"exiftool", "-T", "-n", "-FileName", "-TimeCode"};
    arguments.insert(arguments.end(), files.begin(), files.end());
    const EKVTestTool::Result exif = EKVTestTool::Run(arguments, folder);
    ASSERT_TRUE(exif.started) << exif.problem;
    EXPECT_EQ(exif.exitCode, 0) << exif.err;
    EXPECT_EQ(exif.out, expectedRows);
    const EKVTestTool::Result count = EKVTestTool::Run(
        {"xmllint", "--xpath", "string(/*[local-name()='VideoClip']//*[local-name()='VideoFileCount'])",
         "CLIPINFO.XML"},
        folder);
    EXPECT_EQ(count.exitCode, 0) << count.err;
    EXPECT_EQ(count.out.substr(0, count.out.find_first_of("\r\n")), std::to_string(frames.size()));
}

TEST_F(VLK4RecordRAWStreamTest, ACameraFrameWhoseTransferFailedIsADropNotAFile)
{
    testing::internal::CaptureStdout();
    Start("Pemto", false);
    // Half of frame 5's picture and half of frame 7's audio arrive.
    mEngine->FailTransfer(5, VLK4RecordRAWProbe::Transfer::Video);
    mEngine->FailTransfer(7, VLK4RecordRAWProbe::Transfer::Audio);
    ASSERT_TRUE(Steps(1));
    mEngine->mRecord = true;
    ASSERT_TRUE(Step(Writer::Holds));
    ASSERT_TRUE(Steps(6));
    mEngine->mRecord = false;
    ASSERT_TRUE(Step());
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(mEngine->getFramesDropped(), 2u);
    EXPECT_EQ(mEngine->mClipFramesDropped.load(), 2u) << "the clip's files skip frames 5 and 7";
    EXPECT_EQ(mDevices->FramesDropped(), 0u);
    EXPECT_EQ(Occurrences(printed, "Frame 5 dropped: its DMA failed\n"), 1u) << printed;
    EXPECT_EQ(Occurrences(printed, "Frame 7 dropped: its DMA failed\n"), 1u);
    EXPECT_EQ(Occurrences(printed, "frames dropped"), 0u);
    EXPECT_EQ(Oops(),
              (std::vector<std::pair<int, std::string>>{{0x10000, "Video DMA Failure"},
                                                        {0, "Frame Dropped after 3 Frames Written"},
                                                        {0x10000, "Audio DMA Failure"},
                                                        {0, "Frame Dropped after 4 Frames Written"}}));
    const std::string folder = mDirectory.File("A001C001");
    ExpectCameraFrames(folder, {2, 3, 4, 6, 8});
    const EKVTestTool::Result sox = EKVTestTool::Run({"sox", "--i", "00000001.wav"}, folder);
    ASSERT_TRUE(sox.started) << sox.problem;
    EXPECT_EQ(sox.exitCode, 0) << sox.err;
    EXPECT_NE(EKVTestTool::Value(sox.out, "Duration", ':').find(std::to_string(5 * 2002) + " samples"),
              std::string::npos)
        << sox.out;
}

TEST_F(VLK4RecordRAWStreamTest, ARecorderFrameWhoseTransferFailedIsADropNotAFile)
{
    Start("ZefraQuad", false);
    mEngine->FailTransfer(4, VLK4RecordRAWProbe::Transfer::Anc);
    mEngine->FailTransfer(6, VLK4RecordRAWProbe::Transfer::Video);
    ASSERT_TRUE(Steps(1));
    mEngine->mRecord = true;
    ASSERT_TRUE(Step(Writer::Holds));
    ASSERT_TRUE(Steps(5));
    mEngine->mRecord = false;
    ASSERT_TRUE(Step());

    EXPECT_EQ(mEngine->getFramesDropped(), 2u);
    EXPECT_EQ(mEngine->mClipFramesDropped.load(), 2u) << "the clip's files skip frames 4 and 6";
    EXPECT_EQ(mSignals->Read<size_t>([](const RecordedSignals& s) { return s.OopsCount(0); }), 2u);
    ExpectRecorderFrames(mDirectory.File("A001C001"), {2, 3, 5, 7});
}

class VLK4RecordRAWSlowHostTest : public VLK4RecordRAWStreamTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(VLK4RecordRAWSlowHostTest, AFrameTheHostIsLateToMoveIsStillItsOwnFrame)
{
    const bool camera = GetParam();
    Start(camera ? "Pemto" : "ZefraQuad", false);
    ASSERT_TRUE(Steps(1));
    mEngine->mRecord = true;
    ASSERT_TRUE(Step(Writer::Holds));
    ASSERT_TRUE(Steps(1));
    // The host's DMA thread is busy while frame 4's notice waits in its mailbox; the device goes on making
    // frames 5 to 9, which it drops, in buffers of its memory other than frame 4's.
    ASSERT_TRUE(Hold());
    for (int i = 0; i < 6; ++i)
    {
        mDevices->StepFrame();
    }
    EXPECT_EQ(mDevices->FramesDropped(), 5u);
    Release();
    ASSERT_TRUE(mDevices->WaitForHostIdle(kIdleMilliseconds));
    // Frames 1, 3 (with the held 2) and 4 were reported.
    ASSERT_TRUE(WaitForReports(3));
    ASSERT_TRUE(Steps(1));
    mEngine->mRecord = false;
    ASSERT_TRUE(Step());

    EXPECT_EQ(mEngine->mClipFramesDropped.load(), 5u) << "the clip's files skip frames 5 to 9";
    const std::string folder = mDirectory.File("A001C001");
    if (camera)
    {
        ExpectCameraFrames(folder, {2, 3, 4, 10});
    }
    else
    {
        ExpectRecorderFrames(folder, {2, 3, 4, 10});
    }
}

TEST_F(VLK4RecordRAWStreamTest, AFailureOfAClipThatHasEndedIsThatClipsAndLeavesTheNextRecordingAlone)
{
    mDisk = std::make_shared<GatedDisk>();
    mDisk->FailToCreate("/A007C012/00000003.dng");
    Start("Pemto:clip=A007C012", false);
    VLK4FileWriterRaw* writer = mEngine->mFileWriter.load();
    ASSERT_NE(writer, nullptr);
    std::mutex lock;
    std::vector<std::tuple<quint32, int, std::string>> reports;
    QObject::connect(
        writer, &VLK4FileWriterRaw::clipOops, writer,
        [&](quint32 clip, int code, QString text)
        {
            std::lock_guard<std::mutex> hold(lock);
            reports.emplace_back(clip, code, text.toStdString());
        },
        Qt::DirectConnection);

    // The disk stands while a clip of frames 3 to 6 is recorded and stopped, and the next one begins.
    ASSERT_TRUE(Steps(2));
    mDiskFollows = false;
    mDisk->Close();
    mEngine->mRecord = true;
    ASSERT_TRUE(Step(Writer::Holds));
    ASSERT_TRUE(Steps(3));
    ASSERT_TRUE(mDisk->WaitUntilStopped());
    const uint32_t first = writer->RecordingClip();
    mEngine->mRecord = false;
    ASSERT_TRUE(Step());
    EXPECT_EQ(writer->RecordingClip(), 0u);
    mEngine->mRecord = true;
    ASSERT_TRUE(Step(Writer::Holds));
    ASSERT_TRUE(Steps(2));
    const uint32_t second = writer->RecordingClip();
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, first);

    // The first clip's third file fails once the disk moves again: reported as the first clip's, which
    // the device no longer records.
    mDisk->Open();
    mEngine->WaitForWriteBehind();
    {
        std::lock_guard<std::mutex> hold(lock);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(std::get<0>(reports[0]), first);
        EXPECT_EQ(std::get<1>(reports[0]), VLK4FileWriterRaw::kOopsWriteFailure);
        EXPECT_EQ(std::get<2>(reports[0]), "DNG Write Failure " + mDirectory.File("A007C012/00000003.dng") +
                                               ": No such file or directory");
    }
    EXPECT_EQ(writer->RecordingClip(), second);
    EXPECT_EQ(mEngine->mClipFramesDropped.load(), 0u);

    // The rest of the first clip is on the disk, its audio complete.
    EXPECT_EQ(Entries(mDirectory.File("A007C012")),
              Sorted({FrameFile(1, "dng"), FrameFile(2, "dng"), FrameFile(4, "dng"), FrameFile(1, "wav")}));
    const EKVTestTool::Result sox =
        EKVTestTool::Run({"sox", "--i", "00000001.wav"}, mDirectory.File("A007C012"));
    ASSERT_TRUE(sox.started) << sox.problem;
    EXPECT_EQ(sox.exitCode, 0) << sox.err;
    mEngine->mRecord = false;
    ASSERT_TRUE(Step());
    mEngine->WaitForWriteBehind();
    EXPECT_EQ(Entries(mDirectory.File("A007C012_0")),
              Sorted({FrameFile(1, "dng"), FrameFile(2, "dng"), FrameFile(3, "dng"), FrameFile(1, "wav")}));
}

INSTANTIATE_TEST_SUITE_P(Device, VLK4RecordRAWSlowHostTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info)
                         { return info.param ? "Camera" : "Recorder"; });

} // namespace
