// The recording road end to end: a simulated camera streams 4096 x 2160 packed Bayer frames (or the
// recorder its Canon RAW frames), the recording engine takes each through the driver into its ring and
// writes it as a DNG (RMF) file of a clip. Next to it, in the same run, the parts that bound it: one frame
// moved from card memory to a host slot through the engine's DMA block, the disk's sequential write rate in
// frame-sized chunks, and the previews alone, on the dispatch workers and on one thread.
//
// RecordingRoadFreeRunning steps the device on its manual clock as fast as the host takes the frames, then
// has a writer of the same kind write the same frame as often on its own (writer_fps): ratio_to_writer is
// the road's rate over the writer's. The two phases are measured alike: each writes the same number of
// frames into a clip folder of the same directory, and each starts from a disk with nothing of an earlier
// phase (or an earlier benchmark) left to flush: what came before is made durable and removed first, and
// as many frames' bytes are written, synced and removed just before each phase (see PrimeDisk). Each
// then makes its own files durable, and durable_fps, writer_durable_fps and durable_ratio_to_writer count
// that time too: where the disk bounds the road, it bounds the writer alike, and both show it.
// RecordingRoadRealTime lets the camera make frames at its own rate (30 a second) for 20 s and counts the
// frames it had to drop because the host had not taken the one before; writer_behind is how many recorded
// frames were not yet written when it stopped. Both report each stage of a frame's way (from the device's
// notice to the slot's return) as its median and 99th percentile in milliseconds over the recorded frames,
// the clip's first (held until the second comes) left out, and the median processor time the engine's thread
// (engine_thread_cpu_ms: the transfers, and the packing of a recorder frame) and the writer thread
// (writer_thread_cpu_ms: the file writer's own packing, file, audio) spend on a frame, which a busy machine
// disturbs far less than the wall-clock figures. RecordingRoadUnderLoad is the real-time road beside one
// busy process at normal priority for each core, as a user's other programs may keep them; both say
// whether the engine's threads were granted the higher priority they ask for (priority_granted).
// RecordingRoadClipStarts starts clips one after another and counts the frames dropped on the device in
// each clip's first second. RecordingRoadResidentSize records for 60 s at 30 fps and
// compares the process's resident size with the size it had after 10 s. RecordingRoadFrozenDisk records the
// camera at 30 fps for 20 s onto an ext4 of its own on a loop device whose writes are frozen (fsfreeze) for
// 2 s in the middle of the clip, and checks every frame file (gapless names, whole, read by dcraw, time codes
// consecutive) and the resident size after the clip against before it; it needs root and is skipped
// elsewhere. Clips go to $TMPDIR (else /tmp), on the same disk as the sequential write, and are removed
// afterwards.

#include "bench/BenchMachine.h"
#include "ekvstuff/common/EKVBuffer.h"
#include "platform/sim/SimCameraPicture.h"
#include "platform/sim/SimDeviceProcessor.h"
#include "platform/sim/SimFrameSource.h"
#include "platform/sim/SimPCIFunction.h"
#include "tests/vlk4/utility/RawFrameSlot.h"
#include "tests/vlk4/utility/VLK4RecordRAWProbe.h"
#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceFactory.h"
#include "vlk4/device/VLK4WidgetType.h"
#include "vlk4/utility/CanonMetaData.h"
#include "vlk4/utility/DavuMetaData.h"
#include "vlk4/utility/EKVRAWDataBuffer.h"
#include "vlk4/utility/VLK4FileWriterDng.h"
#include "vlk4/utility/VLK4FileWriterRmf.h"
#include "vlk4/utility/VLK4RecordStageObserver.h"
#include "vlk4/widgets/VLK4DmaIO.h"

#include <benchmark/benchmark.h>

#include <QObject>

#include <oneapi/tbb/global_control.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <sched.h>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr uint32_t kFrameBytes = SimCameraPicture::cFrameBytes;
// Where the camera keeps its first frame buffer.
constexpr uint32_t kFrameCard = 0x01000000;
constexpr unsigned kWaitMilliseconds = 20000;
constexpr uint32_t kFreeRunningFrames = 96;
constexpr double kRealTimeSeconds = 20.0;
constexpr double kResidentFirstSeconds = 10.0;
constexpr double kResidentSeconds = 60.0;
constexpr uint64_t kDiskBytes = uint64_t{1} << 30;

std::string BenchDirectory()
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/ekvbench-XXXXXX";
    return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

double Seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// Writes out every dirty page of the file system that holds the folder, so that the next phase does not pay
// for an earlier one's writes; false when it could not.
bool SyncDisk(const std::string& folder)
{
    const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (directory < 0)
    {
        return false;
    }
    const bool synced = ::syncfs(directory) == 0;
    ::close(directory);
    return synced;
}

// Writes that many frame-sized chunks into a file of the folder, makes them durable and removes the file
// again. A phase that follows finds the page cache's memory as the one before it did: on a virtual machine
// whose host takes back the guest's idle memory, the first write into memory unused for a while costs
// several times a later one (1.3 GB written once at 480 MB/s, then at 3.4 GB/s), and without this the
// phase that ran first would pay that for the other.
bool PrimeDisk(const std::string& folder, uint32_t frames)
{
    const std::string path = folder + "/prime.bin";
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (file < 0)
    {
        return false;
    }
    const std::vector<uint8_t> chunk(kFrameBytes, 0x5A);
    bool written = true;
    for (uint32_t i = 0; i < frames && written; ++i)
    {
        written = ::write(file, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
    }
    written = ::fsync(file) == 0 && written;
    ::close(file);
    std::error_code error;
    std::filesystem::remove(path, error);
    return written && !error && SyncDisk(folder);
}

// Removes what a phase left in the folder, keeping the folder, and makes the removal durable as well.
bool EmptyFolder(const std::string& folder)
{
    std::error_code error;
    std::vector<std::filesystem::path> entries;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error))
    {
        entries.push_back(entry->path());
    }
    for (const std::filesystem::path& entry : entries)
    {
        if (!error)
        {
            std::filesystem::remove_all(entry, error);
        }
    }
    return !error && SyncDisk(folder);
}

bool WaitUntil(const std::function<bool()>& condition)
{
    const Clock::time_point end = Clock::now() + std::chrono::milliseconds(kWaitMilliseconds);
    while (!condition())
    {
        if (Clock::now() > end)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// The engine prints its progress lines on the standard output, where the benchmark's report goes: they
// are sent to /dev/null while an engine runs.
class QuietOutput
{
public:
    QuietOutput()
    {
        std::cout.flush();
        std::fflush(stdout);
        mSaved = ::dup(STDOUT_FILENO);
        const int sink = ::open("/dev/null", O_WRONLY);
        if (sink >= 0)
        {
            ::dup2(sink, STDOUT_FILENO);
            ::close(sink);
        }
    }

    ~QuietOutput()
    {
        std::fflush(stdout);
        if (mSaved >= 0)
        {
            ::dup2(mSaved, STDOUT_FILENO);
            ::close(mSaved);
        }
    }

    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;

private:
    int mSaved = -1;
};

// The stages between one point of a frame's way and the next, as the reports name them.
constexpr const char* kStageNames[static_cast<size_t>(VLK4RecordStage::Count)] = {
    "notice_wait",  "notice_read", "notice_parse", "video_dma",  "audio_dma",  "anc_dma",
    "slot_publish", "writer_take", "file_write",   "wav_append", "slot_return"};

// When each frame passed each point of the road: the device's notice, then the engine's stages.
class StageTimes : public VLK4RecordStageObserver
{
public:
    static constexpr size_t kPoints = static_cast<size_t>(VLK4RecordStage::Count) + 1;

    // Frames numbered above the limit are not kept.
    explicit StageTimes(uint32_t lastFrame)
        : mTimes(size_t{lastFrame} + 1), mProcessorTimes(size_t{lastFrame} + 1)
    {
    }

    void NoticePosted(uint32_t frameNumber) { Put(0, frameNumber, Clock::now()); }

    void StagePassed(VLK4RecordStage stage, uint32_t frameNumber, Clock::time_point when) override
    {
        Put(static_cast<size_t>(stage) + 1, frameNumber, when);
        PutProcessorTime(stage, frameNumber);
        // A frame is written once its audio is appended after its file, as the writer alone counts it.
        if (stage == VLK4RecordStage::AudioAppended || stage == VLK4RecordStage::SlotReturned)
        {
            std::lock_guard<std::mutex> hold(mLock);
            if (stage == VLK4RecordStage::AudioAppended)
            {
                mFilesWritten++;
                mLastFileWritten = std::max(mLastFileWritten, when);
            }
            else
            {
                mLastReturned = std::max(mLastReturned, frameNumber);
            }
            mPassed.notify_all();
        }
    }

    // Waits until the writer has given back the slot of that frame, written or not (a frame whose transfer
    // failed is not); false when that did not happen within the wait. Tells how many frames were written
    // (file and audio) and when the last of them was.
    bool WaitForReturn(uint32_t frameNumber, uint32_t& written, Clock::time_point& last) const
    {
        std::unique_lock<std::mutex> hold(mLock);
        const bool returned = mPassed.wait_for(hold, std::chrono::milliseconds(kWaitMilliseconds),
                                               [&] { return mLastReturned >= frameNumber; });
        written = mFilesWritten;
        last = mLastFileWritten;
        return returned;
    }

    // The longest a frame that the device made within the window waited for the engine's thread (from the
    // device's notice to the thread's waking) and for the writer (from its slot's publication to the
    // writer's taking it), in milliseconds.
    void LongestWaits(Clock::time_point from, Clock::time_point to, double& engine, double& writer) const
    {
        std::lock_guard<std::mutex> hold(mLock);
        engine = 0.0;
        writer = 0.0;
        const size_t posted = 0;
        const size_t woken = static_cast<size_t>(VLK4RecordStage::NoticeWoken) + 1;
        const size_t published = static_cast<size_t>(VLK4RecordStage::SlotPublished) + 1;
        const size_t took = static_cast<size_t>(VLK4RecordStage::WriterTook) + 1;
        for (const auto& frame : mTimes)
        {
            if (frame[posted] == Clock::time_point{} || frame[posted] < from || frame[posted] > to)
            {
                continue;
            }
            if (frame[woken] != Clock::time_point{})
            {
                engine = std::max(engine, 1000.0 * Seconds(frame[woken] - frame[posted]));
            }
            if (frame[published] != Clock::time_point{} && frame[took] != Clock::time_point{})
            {
                writer = std::max(writer, 1000.0 * Seconds(frame[took] - frame[published]));
            }
        }
    }

    // The longest span of each stage (as Report names them) over the frames the device made within the
    // window, in milliseconds; a stage no such frame passed stays 0.
    std::array<double, kPoints - 1> LongestSpans(Clock::time_point from, Clock::time_point to) const
    {
        std::lock_guard<std::mutex> hold(mLock);
        std::array<double, kPoints - 1> longest{};
        for (const auto& frame : mTimes)
        {
            if (frame[0] == Clock::time_point{} || frame[0] < from || frame[0] > to)
            {
                continue;
            }
            for (size_t point = 1; point < kPoints; ++point)
            {
                if (frame[point - 1] != Clock::time_point{} && frame[point] != Clock::time_point{})
                {
                    longest[point - 1] =
                        std::max(longest[point - 1], 1000.0 * Seconds(frame[point] - frame[point - 1]));
                }
            }
        }
        return longest;
    }

    // How long the writer took to set up the clip whose first frame file was written within the window and
    // to write that file: the first frame is held until the second comes, so from the writer's taking the
    // second to the first's file being written (its folder, its WAV file, the first frame file). The clip's
    // first frame is the one whose file was written earliest in the window: its notice may well come before
    // the window opens, as the engine marks a frame for the clip when it takes the notice up. 0 when no
    // such frame was written.
    double ClipSetup(Clock::time_point from, Clock::time_point to) const
    {
        std::lock_guard<std::mutex> hold(mLock);
        const size_t written = static_cast<size_t>(VLK4RecordStage::FrameFileWritten) + 1;
        const size_t took = static_cast<size_t>(VLK4RecordStage::WriterTook) + 1;
        size_t first = mTimes.size();
        for (size_t frame = 0; frame + 1 < mTimes.size(); ++frame)
        {
            const Clock::time_point when = mTimes[frame][written];
            if (when != Clock::time_point{} && when >= from && when <= to &&
                (first == mTimes.size() || when < mTimes[first][written]))
            {
                first = frame;
            }
        }
        if (first == mTimes.size())
        {
            return 0.0;
        }
        const Clock::time_point second = mTimes[first + 1][took];
        return second == Clock::time_point{} ? 0.0 : 1000.0 * Seconds(mTimes[first][written] - second);
    }

    // Frames that a stage after the given point passed while the window was open.
    uint32_t Count(VLK4RecordStage stage, Clock::time_point from, Clock::time_point to) const
    {
        std::lock_guard<std::mutex> hold(mLock);
        uint32_t count = 0;
        for (const auto& frame : mTimes)
        {
            const Clock::time_point when = frame[static_cast<size_t>(stage) + 1];
            count += when != Clock::time_point{} && when >= from && when <= to ? 1 : 0;
        }
        return count;
    }

    // Each stage's median and 99th percentile over the recorded frames (those whose file was written), the
    // clip's first left out.
    void Report(benchmark::State& state) const
    {
        std::lock_guard<std::mutex> hold(mLock);
        const size_t written = static_cast<size_t>(VLK4RecordStage::FrameFileWritten) + 1;
        bool first = true;
        std::array<std::vector<double>, kPoints - 1> spans;
        for (const auto& frame : mTimes)
        {
            if (frame[written] == Clock::time_point{})
            {
                continue;
            }
            if (first)
            {
                first = false;
                continue;
            }
            for (size_t point = 1; point < kPoints; ++point)
            {
                if (frame[point - 1] != Clock::time_point{} && frame[point] != Clock::time_point{})
                {
                    spans[point - 1].push_back(1000.0 * Seconds(frame[point] - frame[point - 1]));
                }
            }
        }
        // The engine's thread from the parsed notice to the slot's publication (the transfers and a recorder
        // frame's packing), and the writer thread from taking the slot to giving it back (the file writer's
        // packing, file, audio), in processor time; the workers that a parallel step borrows are not counted.
        std::array<std::vector<double>, 2> used;
        first = true;
        for (size_t frame = 0; frame < mTimes.size(); ++frame)
        {
            if (mTimes[frame][written] == Clock::time_point{})
            {
                continue;
            }
            if (first)
            {
                first = false;
                continue;
            }
            const std::array<double, 4>& at = mProcessorTimes[frame];
            if (at[0] != 0.0 && at[1] != 0.0)
            {
                used[0].push_back(at[1] - at[0]);
            }
            if (at[2] != 0.0 && at[3] != 0.0)
            {
                used[1].push_back(at[3] - at[2]);
            }
        }
        static constexpr const char* kUsedNames[2] = {"engine_thread_cpu_ms", "writer_thread_cpu_ms"};
        for (size_t i = 0; i < used.size(); ++i)
        {
            if (!used[i].empty())
            {
                std::sort(used[i].begin(), used[i].end());
                state.counters[kUsedNames[i]] = used[i][used[i].size() / 2];
            }
        }
        for (size_t i = 0; i < spans.size(); ++i)
        {
            std::vector<double>& values = spans[i];
            if (values.empty())
            {
                continue;
            }
            std::sort(values.begin(), values.end());
            state.counters[std::string(kStageNames[i]) + "_ms"] = values[values.size() / 2];
            state.counters[std::string(kStageNames[i]) + "_p99_ms"] =
                values[std::min(values.size() - 1, values.size() * 99 / 100)];
        }
    }

private:
    // The processor time the engine's thread that passes the stage has used so far, at the first and last
    // stage of each thread's part of a frame: what the host works on a frame, however busy the machine.
    void PutProcessorTime(VLK4RecordStage stage, uint32_t frameNumber)
    {
        size_t mark = 0;
        switch (stage)
        {
        case VLK4RecordStage::NoticeParsed:
            mark = 0;
            break;
        case VLK4RecordStage::SlotPublished:
            mark = 1;
            break;
        case VLK4RecordStage::WriterTook:
            mark = 2;
            break;
        case VLK4RecordStage::SlotReturned:
            mark = 3;
            break;
        default:
            return;
        }
        timespec used{};
        ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        std::lock_guard<std::mutex> hold(mLock);
        if (frameNumber < mProcessorTimes.size())
        {
            mProcessorTimes[frameNumber][mark] = 1e3 * static_cast<double>(used.tv_sec) + 1e-6 * used.tv_nsec;
        }
    }

    void Put(size_t point, uint32_t frameNumber, Clock::time_point when)
    {
        std::lock_guard<std::mutex> hold(mLock);
        if (frameNumber < mTimes.size())
        {
            mTimes[frameNumber][point] = when;
        }
    }

    mutable std::mutex mLock;
    mutable std::condition_variable mPassed;
    std::vector<std::array<Clock::time_point, kPoints>> mTimes;
    // Milliseconds of thread processor time at NoticeParsed, SlotPublished, WriterTook and SlotReturned.
    std::vector<std::array<double, 4>> mProcessorTimes;
    uint32_t mFilesWritten = 0;
    Clock::time_point mLastFileWritten;
    uint32_t mLastReturned = 0;
};

// The engine on the machine's camera, recording into a folder of its own (or into the one given, which it
// leaves to its owner), with what it reports counted.
class Road
{
public:
    Road(const std::string& devices, bool manualClock, StageTimes* stages = nullptr,
         const std::string& folder = std::string())
        : mMachine(devices, manualClock), mOwnsFolder(folder.empty())
    {
        mFolder = mOwnsFolder ? BenchDirectory() : folder;
        mEngine = std::make_unique<VLK4RecordRAWProbe>(0, QString::fromStdString(mFolder), false,
                                                       VandelControl_None);
        if (stages != nullptr)
        {
            mEngine->SetStageObserver(stages);
            mMachine.Processor().SetNoticeObserver([stages](uint32_t frame) { stages->NoticePosted(frame); });
        }
        QObject::connect(
            mEngine.get(), &VLK4RecordRAW::unitName, mEngine.get(), [this](QString) { mUp = true; },
            Qt::DirectConnection);
        QObject::connect(
            mEngine.get(), &VLK4RecordRAW::oops, mEngine.get(),
            [this](int code, QString text)
            {
                if (code == 0)
                {
                    mDropReports++;
                }
                else
                {
                    // The counter says how many; the report says which.
                    std::fprintf(stderr, "failure %d: %s\n", code, text.toLocal8Bit().constData());
                    mFailures++;
                }
            },
            Qt::DirectConnection);
        mEngine->start(QThread::InheritPriority);
        mRunning = !mFolder.empty() && WaitUntil([this] { return mUp.load(); }) &&
                   WaitUntil([this] { return mMachine.Processor().Streaming(); });
    }

    ~Road()
    {
        mEngine.reset();
        if (mOwnsFolder && !mFolder.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(mFolder, ignored);
        }
    }

    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    bool Running() const { return mRunning; }
    VLK4RecordRAWProbe& Engine() { return *mEngine; }
    BenchMachine& Devices() { return mMachine; }
    int DropReports() const { return mDropReports; }
    int Failures() const { return mFailures; }

private:
    QuietOutput mQuiet;
    BenchMachine mMachine;
    const bool mOwnsFolder;
    std::string mFolder;
    std::unique_ptr<VLK4RecordRAWProbe> mEngine;
    std::atomic<bool> mUp{false};
    std::atomic<int> mDropReports{0};
    std::atomic<int> mFailures{0};
    bool mRunning = false;
};

// A copy of a recorded slot of the engine's ring, as its writer thread handed it to the file writer.
struct RecordedFrame
{
    EKVRAWDataBuffer slot;
    uint32_t videoFormat = 0;

    bool CopyFrom(const EKVRAWDataBuffer& from)
    {
        const EKVBuffer* parts[3] = {&from.videoBuffer, &from.audioBuffer, &from.ancBuffer};
        EKVBuffer* copies[3] = {&slot.videoBuffer, &slot.audioBuffer, &slot.ancBuffer};
        for (int i = 0; i < 3; ++i)
        {
            const uint64_t size = std::min(parts[i]->GetDataSize(), parts[i]->GetBufferSize());
            if (copies[i]->AllocateBuffer(std::max<uint64_t>(size, 8)) <= 0)
            {
                return false;
            }
            if (size != 0)
            {
                std::memcpy(copies[i]->GetBuffer(), parts[i]->GetBuffer(), size);
            }
            copies[i]->SetDataSize(size);
        }
        slot.frameNumber = from.frameNumber;
        slot.pixelFormat = from.pixelFormat;
        slot.width = from.width;
        slot.height = from.height;
        slot.rowBytes = from.rowBytes;
        slot.complete = true;
        slot.record = true;
        return true;
    }
};

// How long a phase took to write its frames, and then to make them durable.
struct PhaseTimes
{
    uint32_t frames = 0;
    Clock::duration writing{};
    Clock::duration syncing{};
    bool ok = false;
};

// A clip writer of the device's kind writing the frame that many times on its own, with the engine's
// metadata step before each, into a new clip folder of the folder given. The frame is written from as many
// copies as the ring has slots, in turn, so that it comes from memory as the road's frames do rather than
// from the processor's cache. The folder has been emptied and synced, as it was for the road.
PhaseTimes WriterAlone(RecordedFrame& frame, bool camera, uint32_t frames, const std::string& folder)
{
    PhaseTimes times;
    std::vector<std::unique_ptr<RecordedFrame>> copies;
    for (unsigned i = 0; i < VLK4RecordRAW::kSlotCount; ++i)
    {
        copies.push_back(std::make_unique<RecordedFrame>());
        if (!copies.back()->CopyFrom(frame.slot))
        {
            return times;
        }
    }
    const std::string clipFolder = folder + "/A001C001";
    std::error_code error;
    if (!std::filesystem::create_directory(clipFolder, error))
    {
        return times;
    }
    std::unique_ptr<VLK4FileWriterRaw> writer;
    std::unique_ptr<VLK4MetaDataRaw> metadata;
    if (camera)
    {
        writer = std::make_unique<VLK4FileWriterDng>(true, 16);
        metadata = std::make_unique<DavuMetaData>();
    }
    else
    {
        writer = std::make_unique<VLK4FileWriterRmf>(true, 16);
        metadata = std::make_unique<CanonMetaData>();
    }
    QString clip = QString::fromStdString(clipFolder);
    QString start("00:00:00:00");
    writer->SetupVideo();
    writer->SetupAudio(static_cast<VLK4VideoFormat>(frame.videoFormat), clip, start);
    // The writer packs the audio in place: each frame is written from the same bytes as the road's.
    std::vector<uint8_t> audio(frame.slot.audioBuffer.GetDataSize());
    std::memcpy(audio.data(), frame.slot.audioBuffer.GetBuffer(), audio.size());
    uint32_t expected = frame.slot.frameNumber;
    for (uint32_t i = 0; i < frames; ++i)
    {
        EKVRAWDataBuffer& slot = copies[i % copies.size()]->slot;
        std::memcpy(slot.audioBuffer.GetBuffer(), audio.data(), audio.size());
        slot.frameNumber = expected;
        const Clock::time_point began = Clock::now();
        metadata->initMetaData(static_cast<const unsigned char*>(slot.ancBuffer.GetBuffer()),
                               slot.ancBuffer.GetDataSize());
        metadata->ProcessBuffer();
        writer->WriteBuffer(&slot, metadata.get(), start, clip, expected);
        times.writing += Clock::now() - began;
    }
    const uint32_t written = writer->GetNumFramesWritten();
    writer->CleanupAudio();
    const Clock::time_point syncing = Clock::now();
    const bool synced = SyncDisk(folder);
    times.syncing = Clock::now() - syncing;
    times.ok = written == frames && synced && times.writing.count() > 0;
    return times;
}

// Frames per second when the device makes its next frame as soon as the host has taken the notice of the
// last, beside the rate of its writer alone on the same frame, the same number of times, in the same
// folder, from the same clean disk. host_take_ms is the time from a frame's making to the host's taking its
// notice; once the writer falls behind and the ring is full, it includes the wait for a free slot.
void RecordingRoadFreeRunning(benchmark::State& state, const char* device)
{
    const bool camera = std::string(device) == "Pemto";
    for (auto _ : state)
    {
        const std::string folder = BenchDirectory();
        if (folder.empty() || !SyncDisk(folder))
        {
            state.SkipWithError("no folder for the clips");
            return;
        }
        struct Remove
        {
            const std::string& folder;
            ~Remove()
            {
                std::error_code ignored;
                std::filesystem::remove_all(folder, ignored);
            }
        } remove{folder};

        StageTimes stages(kFreeRunningFrames + 16);
        RecordedFrame recorded;
        uint32_t firstRecorded = 0;
        PhaseTimes road;
        {
            Road engine(device, true, &stages, folder);
            if (!engine.Running())
            {
                state.SkipWithError("the engine did not come up");
                return;
            }
            SimPCIFunction& board = engine.Devices().Device();
            SimDeviceProcessor& processor = engine.Devices().Processor();
            // Frames to preview nothing until every frame buffer of the device's ring holds a frame, so
            // that the device redraws only what moves, as it does once it has streamed for a while.
            for (uint32_t i = 0; i <= SimFrameSource::cBufferCount; ++i)
            {
                board.StepFrame();
                processor.WaitForHostIdle(kWaitMilliseconds);
            }
            const uint64_t droppedBefore = processor.FramesDropped();
            firstRecorded = static_cast<uint32_t>(processor.FramesProduced()) + 1;
            // Whatever an earlier benchmark left for the disk is written out before the road begins.
            if (!PrimeDisk(folder, kFreeRunningFrames))
            {
                state.SkipWithError("the disk could not be synced");
                return;
            }

            engine.Engine().mRecord = true;
            Clock::duration taking{};
            const Clock::time_point start = Clock::now();
            for (uint32_t frame = 0; frame < kFreeRunningFrames; ++frame)
            {
                const Clock::time_point made = Clock::now();
                board.StepFrame();
                if (!processor.WaitForHostIdle(kWaitMilliseconds))
                {
                    state.SkipWithError("the host stopped taking frames");
                    return;
                }
                taking += Clock::now() - made;
            }
            uint32_t written = 0;
            Clock::time_point lastWritten;
            if (!stages.WaitForReturn(firstRecorded + kFreeRunningFrames - 1, written, lastWritten) ||
                written == 0)
            {
                state.SkipWithError("the writer did not come to the last frame");
                return;
            }
            road.writing = lastWritten - start;
            road.frames = written;
            const Clock::time_point syncing = Clock::now();
            road.ok = SyncDisk(folder);
            road.syncing = Clock::now() - syncing;
            // Each slot's frame stays in it until the ring comes round again, 16 frames on: the frame
            // written two before the last is copied untouched.
            const uint32_t copied = firstRecorded + kFreeRunningFrames - 3;
            for (const EKVRAWDataBuffer& slot : engine.Engine().mRecordData)
            {
                if (slot.frameNumber == copied && !recorded.CopyFrom(slot))
                {
                    state.SkipWithError("no memory for the copy of a frame");
                    return;
                }
            }
            recorded.videoFormat = engine.Engine().mVideoFormat;
            engine.Engine().mRecord = false;
            board.StepFrame();
            processor.WaitForHostIdle(kWaitMilliseconds);

            state.counters["frames"] = kFreeRunningFrames;
            state.counters["dropped_on_device"] =
                static_cast<double>(processor.FramesDropped() - droppedBefore);
            state.counters["drops_reported"] = engine.DropReports();
            state.counters["failures"] = engine.Failures();
            state.counters["host_take_ms"] = 1000.0 * Seconds(taking) / kFreeRunningFrames;
        }
        if (!road.ok)
        {
            state.SkipWithError("the road's clip could not be made durable");
            return;
        }
        if (recorded.slot.videoBuffer.GetDataSize() == 0)
        {
            state.SkipWithError("no recorded frame to write alone");
            return;
        }
        // The writer alone starts where the road did: its clip gone and the disk clean.
        if (!EmptyFolder(folder) || !PrimeDisk(folder, kFreeRunningFrames))
        {
            state.SkipWithError("the road's clip could not be removed");
            return;
        }
        const PhaseTimes writer = WriterAlone(recorded, camera, kFreeRunningFrames, folder);
        if (!writer.ok)
        {
            state.SkipWithError("the writer alone did not write every frame");
            return;
        }
        const double frames = kFreeRunningFrames;
        // Frames lost on the road (a failed transfer) are not counted in its rate.
        const double fps = road.frames / Seconds(road.writing);
        const double writerFps = frames / Seconds(writer.writing);
        const double durableFps = road.frames / Seconds(road.writing + road.syncing);
        const double writerDurableFps = frames / Seconds(writer.writing + writer.syncing);
        state.SetIterationTime(Seconds(road.writing));
        state.counters["written"] = road.frames;
        state.counters["fps"] = fps;
        state.counters["writer_fps"] = writerFps;
        state.counters["ratio_to_writer"] = fps / writerFps;
        state.counters["durable_fps"] = durableFps;
        state.counters["writer_durable_fps"] = writerDurableFps;
        state.counters["durable_ratio_to_writer"] = durableFps / writerDurableFps;
        stages.Report(state);
    }
}
BENCHMARK_CAPTURE(RecordingRoadFreeRunning, camera, "Pemto")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);
BENCHMARK_CAPTURE(RecordingRoadFreeRunning, recorder, "ZefraQuad")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1);

// The process's resident set in bytes, as the kernel counts it.
// The process's resident size, or one part of it ("RssAnon:" its own memory, "RssFile:" the pages of its
// program and libraries it has touched).
double ResidentBytes(const std::string& field = "VmRSS:")
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
    {
        if (line.rfind(field, 0) == 0)
        {
            return 1024.0 * std::strtod(line.c_str() + field.size(), nullptr);
        }
    }
    return 0.0;
}

// Whether each of the process's threads that bears the name (the kernel's 15 characters) runs above the
// normal priority: under a real-time policy or at a negative nice value.
std::vector<bool> RaisedThreads(const std::string& name, pid_t id = 0)
{
    std::vector<bool> values;
    std::error_code error;
    for (std::filesystem::directory_iterator task("/proc/self/task", error), end; !error && task != end;
         task.increment(error))
    {
        std::ifstream comm(task->path() / "comm");
        std::string threadName;
        std::getline(comm, threadName);
        std::ifstream statFile(task->path() / "stat");
        std::string stat;
        std::getline(statFile, stat);
        const size_t close = stat.rfind(')');
        const bool chosen = id != 0 ? task->path().filename() == std::to_string(id) : threadName == name;
        if (!chosen || close == std::string::npos)
        {
            continue;
        }
        // After the name, from the third field (the state): the nice value is the nineteenth, the policy
        // the forty-first.
        std::istringstream fields(stat.substr(close + 2));
        std::vector<std::string> field(3);
        std::string value;
        while (fields >> value)
        {
            field.push_back(value);
        }
        const int nice = field.size() > 19 ? std::atoi(field[19].c_str()) : 0;
        const int policy = field.size() > 41 ? std::atoi(field[41].c_str()) : SCHED_OTHER;
        values.push_back(nice < 0 || policy == SCHED_RR || policy == SCHED_FIFO);
    }
    return values;
}

// Whether the engine's DMA thread (known by its id) and its writer thread both run raised, as they ask to
// while recording. A thread's name is handed down to the threads it starts, the pool's workers among them,
// which run at the normal priority: of the threads named after the writer, one is raised.
bool RecordingPriorityGranted(pid_t dmaThread)
{
    const std::vector<bool> dma = RaisedThreads("", dmaThread);
    const std::vector<bool> writer = RaisedThreads("WriteFilesThrea");
    return dma == std::vector<bool>{true} &&
           std::any_of(writer.begin(), writer.end(), [](bool v) { return v; });
}

// Processes that keep every core busy at normal priority, as the user's other programs may, for as long
// as the object lives. Each is a program of its own ("yes" into /dev/null), not a fork of this one: a
// fork would share this process's memory copy-on-write, so that the road's first write to each page of
// its buffers and of the card's memory would copy the page, a cost no other program puts on a recorder.
class BusyProcesses
{
public:
    explicit BusyProcesses(unsigned count)
    {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        char program[] = "yes";
        char* const arguments[] = {program, nullptr};
        for (unsigned i = 0; i < count; ++i)
        {
            pid_t child = 0;
            if (::posix_spawnp(&child, program, &actions, nullptr, arguments, environ) == 0)
            {
                mChildren.push_back(child);
            }
        }
        posix_spawn_file_actions_destroy(&actions);
    }

    ~BusyProcesses()
    {
        for (pid_t child : mChildren)
        {
            ::kill(child, SIGKILL);
        }
        for (pid_t child : mChildren)
        {
            ::waitpid(child, nullptr, 0);
        }
    }

    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

    size_t Count() const { return mChildren.size(); }

private:
    std::vector<pid_t> mChildren;
};

// Whether the road came up and its camera is past the first frames, which lay out the frame buffers; the
// benchmark is skipped when it did not come up.
bool ReadyToRecord(benchmark::State& state, Road& road)
{
    if (!road.Running())
    {
        state.SkipWithError("the engine did not come up");
        return false;
    }
    SimDeviceProcessor& processor = road.Devices().Processor();
    WaitUntil([&] { return processor.FramesProduced() >= 8; });
    return true;
}

// The camera at its own rate of 30 frames a second while the engine records, beside that many busy
// processes.
void RecordRealTime(benchmark::State& state, unsigned busy)
{
    for (auto _ : state)
    {
        StageTimes stages(static_cast<uint32_t>(30 * (kRealTimeSeconds + 10)));
        Road road("Pemto:rate=30", false, &stages);
        if (!ReadyToRecord(state, road))
        {
            return;
        }
        SimDeviceProcessor& processor = road.Devices().Processor();

        const BusyProcesses others(busy);
        const uint64_t producedBefore = processor.FramesProduced();
        const uint64_t droppedBefore = processor.FramesDropped();
        road.Engine().mRecord = true;
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kRealTimeSeconds));
        const Clock::time_point stop = Clock::now();
        const uint64_t produced = processor.FramesProduced() - producedBefore;
        const uint64_t dropped = processor.FramesDropped() - droppedBefore;
        // The clip's files at the end of the run against the frames it had been given.
        const uint32_t written = road.Engine().getFramesWritten();
        const uint32_t published = stages.Count(VLK4RecordStage::SlotPublished, start, stop);
        // Asked while the recording runs: the threads are raised only then.
        const bool granted = RecordingPriorityGranted(road.Engine().mEngineThreadId);
        road.Engine().mRecord = false;
        const double elapsed = Seconds(stop - start);

        state.SetIterationTime(elapsed);
        state.counters["device_fps"] = static_cast<double>(produced) / elapsed;
        state.counters["frames"] = static_cast<double>(produced);
        state.counters["written"] = written;
        state.counters["writer_behind"] = published > written ? published - written : 0;
        state.counters["dropped_on_device"] = static_cast<double>(dropped);
        state.counters["drops_reported"] = road.DropReports();
        state.counters["failures"] = road.Failures();
        state.counters["priority_granted"] = granted ? 1 : 0;
        if (busy != 0)
        {
            state.counters["busy_processes"] = static_cast<double>(others.Count());
        }
        stages.Report(state);
        // A drop comes of one frame held up, which the medians and percentiles do not show: each stage's
        // longest tells where.
        const auto longest = stages.LongestSpans(start, stop);
        for (size_t i = 0; i < longest.size(); ++i)
        {
            state.counters[std::string(kStageNames[i]) + "_max_ms"] = longest[i];
        }
    }
}

void RecordingRoadRealTime(benchmark::State& state)
{
    RecordRealTime(state, 0);
}
BENCHMARK(RecordingRoadRealTime)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The same beside one busy process at normal priority for each core of the machine.
void RecordingRoadUnderLoad(benchmark::State& state)
{
    RecordRealTime(state, std::max(1u, std::thread::hardware_concurrency()));
}
BENCHMARK(RecordingRoadUnderLoad)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Runs a command of the system quietly; whether it succeeded.
bool RunQuietly(const std::string& command)
{
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// The output of a command of the system.
std::string OutputOf(const std::string& command)
{
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr)
    {
        return out;
    }
    char chunk[4096];
    for (size_t read = 0; (read = std::fread(chunk, 1, sizeof(chunk), pipe)) != 0;)
    {
        out.append(chunk, read);
    }
    ::pclose(pipe);
    return out;
}

// An ext4 file system of its own, on a loop device over a sparse image in $TMPDIR, mounted for as long as
// the object lives; root only.
class LoopExt4
{
public:
    explicit LoopExt4(uint64_t gigabytes) : mBase(BenchDirectory())
    {
        if (mBase.empty())
        {
            return;
        }
        const std::string image = mBase + "/disk.img";
        const std::string mount = mBase + "/mount";
        std::filesystem::create_directory(mount);
        if (!RunQuietly("truncate -s " + std::to_string(gigabytes) + "G '" + image + "'") ||
            !RunQuietly("mkfs.ext4 -q -F '" + image + "'"))
        {
            return;
        }
        // The loop device reads and writes its image past the page cache, as a disk's own driver would:
        // through the cache every frame would be held twice in memory and written back at the cache's
        // pace, which is not a disk's.
        std::istringstream device(
            OutputOf("losetup --find --show --direct-io=on '" + image + "' 2>/dev/null"));
        device >> mDevice;
        if (mDevice.rfind("/dev/loop", 0) != 0)
        {
            mDevice.clear();
            return;
        }
        if (RunQuietly("mount '" + mDevice + "' '" + mount + "'"))
        {
            mMount = mount;
        }
    }

    ~LoopExt4()
    {
        if (!mMount.empty())
        {
            RunQuietly("fsfreeze -u '" + mMount + "'");
            RunQuietly("umount '" + mMount + "'");
        }
        if (!mDevice.empty())
        {
            RunQuietly("losetup -d '" + mDevice + "'");
        }
        if (!mBase.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(mBase, ignored);
        }
    }

    LoopExt4(const LoopExt4&) = delete;
    LoopExt4& operator=(const LoopExt4&) = delete;

    // Empty when it could not be made.
    const std::string& Mount() const { return mMount; }
    bool Freeze() { return RunQuietly("fsfreeze -f '" + mMount + "'"); }
    bool Thaw() { return RunQuietly("fsfreeze -u '" + mMount + "'"); }

private:
    std::string mBase;
    std::string mDevice;
    std::string mMount;
};

// The camera at 30 fps recorded for 20 s onto a disk that stops taking writes for 2 s in the middle of
// the clip: the write-behind buffer holds the frames the disk does not take.
void RecordingRoadFrozenDisk(benchmark::State& state)
{
    for (auto _ : state)
    {
        if (::geteuid() != 0)
        {
            state.SkipWithError("needs root: it mounts an ext4 on a loop device and freezes its writes");
            return;
        }
        LoopExt4 disk(12);
        if (disk.Mount().empty())
        {
            state.SkipWithError("cannot mount an ext4 on a loop device here");
            return;
        }
        const std::string folder = disk.Mount() + "/record";
        std::filesystem::create_directory(folder);
        StageTimes stages(static_cast<uint32_t>(30 * (kRealTimeSeconds + 10)));
        Road road("Pemto:rate=30", false, &stages, folder);
        if (!ReadyToRecord(state, road))
        {
            return;
        }
        std::atomic<int> writerFailures{0};
        QObject::connect(
            road.Engine().mFileWriter.load(), &VLK4FileWriterRaw::clipOops, road.Engine().mFileWriter.load(),
            [&](quint32, int code, QString)
            {
                if (code != 0)
                {
                    writerFailures++;
                }
            },
            Qt::DirectConnection);
        SimDeviceProcessor& processor = road.Devices().Processor();
        // Three seconds of preview first: the device and the previews take their memory as they start.
        WaitUntil([&] { return processor.FramesProduced() >= 90; });
        const double residentBefore = ResidentBytes();
        const double anonymousBefore = ResidentBytes("RssAnon:");
        const uint64_t producedBefore = processor.FramesProduced();
        const uint64_t droppedBefore = processor.FramesDropped();
        road.Engine().mRecord = true;
        const Clock::time_point start = Clock::now();
        const double frozenAt = (kRealTimeSeconds - 2.0) / 2.0;
        std::this_thread::sleep_until(start + std::chrono::duration<double>(frozenAt));
        // Asked while the clip records: the engine gives the raise back when it stops.
        const bool granted = RecordingPriorityGranted(road.Engine().mEngineThreadId);
        const bool frozen = disk.Freeze();
        uint64_t heldMost = 0;
        const Clock::time_point thaw = Clock::now() + std::chrono::seconds(2);
        while (Clock::now() < thaw)
        {
            heldMost = std::max(heldMost, road.Engine().WriteBehindBytes());
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const bool thawed = disk.Thaw();
        std::this_thread::sleep_until(start + std::chrono::duration<double>(kRealTimeSeconds));
        const Clock::time_point stop = Clock::now();
        const uint64_t produced = processor.FramesProduced() - producedBefore;
        const uint64_t dropped = processor.FramesDropped() - droppedBefore;
        road.Engine().mRecord = false;
        // The clip ends once its last frame is on the disk.
        WaitUntil([&] { return road.Engine().getFramesWritten() == 0; });
        road.Engine().WaitForWriteBehind();
        const double residentAfter = ResidentBytes();
        const double anonymousAfter = ResidentBytes("RssAnon:");
        const double elapsed = Seconds(stop - start);

        // Every frame file: named without a gap, whole, read by dcraw, its time code the one after the last.
        std::vector<std::string> names;
        std::string clip;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
        {
            clip = entry.path().string();
        }
        for (const auto& entry : std::filesystem::directory_iterator(clip))
        {
            if (entry.path().extension() == ".dng")
            {
                names.push_back(entry.path().filename().string());
            }
        }
        std::sort(names.begin(), names.end());
        bool gapless = true;
        bool whole = true;
        uintmax_t size = 0;
        for (size_t i = 0; i < names.size(); ++i)
        {
            char expected[32];
            std::snprintf(expected, sizeof(expected), "%08zu.dng", i + 1);
            gapless = gapless && names[i] == expected;
            const uintmax_t bytes = std::filesystem::file_size(clip + "/" + names[i]);
            size = i == 0 ? bytes : size;
            whole = whole && bytes == size && bytes > 13271040;
        }
        const std::string identified = OutputOf("cd '" + clip + "' && dcraw -i *.dng 2>&1");
        size_t read = 0;
        for (size_t at = identified.find("is a"); at != std::string::npos;
             at = identified.find("is a", at + 1))
        {
            read++;
        }
        const std::string codes =
            OutputOf("cd '" + clip + "' && exiftool -q -T -TimeCodes *.dng 2>/dev/null");
        std::istringstream lines(codes);
        std::string line;
        long previous = -1;
        bool consecutive = true;
        size_t coded = 0;
        while (std::getline(lines, line))
        {
            // "hh:mm:ss:ff" (or with a "." before the frames) at 30 fps.
            int h = 0;
            int m = 0;
            int sec = 0;
            int f = 0;
            if (std::sscanf(line.c_str(), "%d:%d:%d%*[:.;]%d", &h, &m, &sec, &f) != 4)
            {
                consecutive = false;
                continue;
            }
            const long frame = ((h * 60L + m) * 60L + sec) * 30L + f;
            consecutive = consecutive && (previous < 0 || frame == previous + 1);
            previous = frame;
            coded++;
        }

        state.SetIterationTime(elapsed);
        state.counters["frames"] = static_cast<double>(produced);
        state.counters["dropped_on_device"] = static_cast<double>(dropped);
        state.counters["drops_reported"] = road.DropReports();
        state.counters["failures"] = road.Failures() + writerFailures.load();
        state.counters["froze_2s"] = frozen && thawed ? 1 : 0;
        state.counters["held_most_mb"] = static_cast<double>(heldMost) / 1e6;
        state.counters["files"] = static_cast<double>(names.size());
        state.counters["names_gapless"] = gapless ? 1 : 0;
        state.counters["files_whole"] = whole ? 1 : 0;
        state.counters["read_by_dcraw"] = static_cast<double>(read);
        state.counters["timecodes_consecutive"] = consecutive && coded == names.size() ? 1 : 0;
        state.counters["resident_before_mb"] = residentBefore / 1e6;
        state.counters["resident_after_mb"] = residentAfter / 1e6;
        // The process's own memory apart from the program's and libraries' pages that the clip's code paths
        // touched for the first time.
        state.counters["anonymous_before_mb"] = anonymousBefore / 1e6;
        state.counters["anonymous_after_mb"] = anonymousAfter / 1e6;
        state.counters["priority_granted"] = granted ? 1 : 0;
    }
}
BENCHMARK(RecordingRoadFrozenDisk)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Clips started one after another, the camera at 30 fps beside that many busy processes (none: an otherwise
// idle machine): each clip recorded for two seconds, then a second of previewing before the next. A clip's
// start makes its folder, its WAV file and its first frame files; none of that may hold up the road.
// first_second_drops counts the frames dropped on the device in the first second of all the clips together,
// worst_clip_drops those of the clip that dropped most; the longest waits of a frame of those seconds for
// the engine's thread (from the device's notice to the thread's waking) and for the writer (from its slot's
// publication to the writer's taking it) tell which side held the road up, and first_second_<stage>_max_ms
// each stage's longest. first_clip_setup_ms (the engine's first clip) and later_clip_setup_max_ms are the
// writer's time from taking a clip's second frame to the first frame's file being written: the clip's
// folder, its WAV file and its first frame file, the frame's own conversion and write included (a few
// milliseconds alone).
void RecordClipStarts(benchmark::State& state, int clips, unsigned busy)
{
    constexpr double kClipSeconds = 2.0;
    constexpr double kFirstSecond = 1.0;
    constexpr double kPauseSeconds = 1.0;
    for (auto _ : state)
    {
        StageTimes stages(static_cast<uint32_t>(30 * (clips * (kClipSeconds + kPauseSeconds) + 10)));
        Road road("Pemto:rate=30", false, &stages);
        if (!ReadyToRecord(state, road))
        {
            return;
        }
        SimDeviceProcessor& processor = road.Devices().Processor();
        const BusyProcesses others(busy);
        std::this_thread::sleep_for(std::chrono::duration<double>(kPauseSeconds));
        double engineWait = 0.0;
        double writerWait = 0.0;
        std::array<double, StageTimes::kPoints - 1> longest{};
        double firstSetup = 0.0;
        double setupMax = 0.0;
        bool granted = true;

        const uint64_t droppedBefore = processor.FramesDropped();
        const Clock::time_point began = Clock::now();
        uint64_t firstSeconds = 0;
        uint64_t worst = 0;
        for (int clip = 0; clip < clips; ++clip)
        {
            const uint64_t atStart = processor.FramesDropped();
            const Clock::time_point start = Clock::now();
            road.Engine().mRecord = true;
            std::this_thread::sleep_until(start + std::chrono::duration<double>(kFirstSecond));
            const uint64_t drops = processor.FramesDropped() - atStart;
            firstSeconds += drops;
            worst = std::max(worst, drops);
            double engine = 0.0;
            double writer = 0.0;
            stages.LongestWaits(start, Clock::now(), engine, writer);
            engineWait = std::max(engineWait, engine);
            writerWait = std::max(writerWait, writer);
            const double setUp = stages.ClipSetup(start, Clock::now());
            firstSetup = clip == 0 ? setUp : firstSetup;
            setupMax = std::max(setupMax, clip == 0 ? 0.0 : setUp);
            const auto spans = stages.LongestSpans(start, Clock::now());
            for (size_t i = 0; i < spans.size(); ++i)
            {
                longest[i] = std::max(longest[i], spans[i]);
            }
            std::this_thread::sleep_until(start + std::chrono::duration<double>(kClipSeconds));
            granted = granted && RecordingPriorityGranted(road.Engine().mEngineThreadId);
            road.Engine().mRecord = false;
            std::this_thread::sleep_until(start +
                                          std::chrono::duration<double>(kClipSeconds + kPauseSeconds));
        }
        state.SetIterationTime(Seconds(Clock::now() - began));
        state.counters["clips"] = clips;
        state.counters["first_second_drops"] = static_cast<double>(firstSeconds);
        state.counters["worst_clip_drops"] = static_cast<double>(worst);
        state.counters["first_second_engine_wait_max_ms"] = engineWait;
        state.counters["first_second_writer_wait_max_ms"] = writerWait;
        // The engine's first clip apart: it is the one that may find the writer's memory not yet taken.
        state.counters["first_clip_setup_ms"] = firstSetup;
        state.counters["later_clip_setup_max_ms"] = setupMax;
        // Each stage's longest over the clips' first seconds: which part of the road a clip's start holds up.
        for (size_t i = 0; i < longest.size(); ++i)
        {
            state.counters[std::string("first_second_") + kStageNames[i] + "_max_ms"] = longest[i];
        }
        state.counters["dropped_on_device"] = static_cast<double>(processor.FramesDropped() - droppedBefore);
        state.counters["drops_reported"] = road.DropReports();
        state.counters["failures"] = road.Failures();
        state.counters["priority_granted"] = granted ? 1 : 0;
        if (busy != 0)
        {
            state.counters["busy_processes"] = static_cast<double>(others.Count());
        }
    }
}

void RecordingRoadClipStarts(benchmark::State& state)
{
    RecordClipStarts(state, 8, 0);
}
BENCHMARK(RecordingRoadClipStarts)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// Twenty clip starts beside four busy processes at normal priority, a moderately loaded machine: the
// frames a clip's start loses there, which an idle machine does not show.
void RecordingRoadClipStartsLoaded(benchmark::State& state)
{
    RecordClipStarts(state, 20, 4);
}
BENCHMARK(RecordingRoadClipStartsLoaded)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The camera at 30 fps recorded for a minute: the resident size at the end over the size after 10 s. The
// ring, its slots and the preview images are allocated once, so it stays flat.
void RecordingRoadResidentSize(benchmark::State& state)
{
    for (auto _ : state)
    {
        Road road("Pemto:rate=30", false);
        if (!ReadyToRecord(state, road))
        {
            return;
        }
        SimDeviceProcessor& processor = road.Devices().Processor();
        const uint64_t droppedBefore = processor.FramesDropped();
        road.Engine().mRecord = true;
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_until(start + std::chrono::duration<double>(kResidentFirstSeconds));
        const double early = ResidentBytes();
        std::this_thread::sleep_until(start + std::chrono::duration<double>(kResidentSeconds));
        const double late = ResidentBytes();
        const uint32_t written = road.Engine().getFramesWritten();
        road.Engine().mRecord = false;

        state.SetIterationTime(Seconds(Clock::now() - start));
        state.counters["resident_10s_mb"] = early / 1e6;
        state.counters["resident_60s_mb"] = late / 1e6;
        state.counters["growth_ratio"] = early > 0.0 ? late / early : 0.0;
        state.counters["written"] = written;
        state.counters["dropped_on_device"] = static_cast<double>(processor.FramesDropped() - droppedBefore);
        state.counters["failures"] = road.Failures();
    }
}
BENCHMARK(RecordingRoadResidentSize)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// One camera frame from card memory into a host slot through the engine's DMA block, as the engine moves
// the video of every frame.
void DmaFrameThroughDmaIO(benchmark::State& state)
{
    BenchMachine machine("Pemto", true);
    std::vector<uint8_t> frame(kFrameBytes);
    uint32_t seed = 2463534242u;
    for (uint8_t& byte : frame)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        byte = static_cast<uint8_t>(seed);
    }
    if (!machine.Device().CardMemory().Write(kFrameCard, frame.data(), frame.size()))
    {
        state.SkipWithError("card memory refused the frame");
        return;
    }
    VLK4DeviceFactory factory;
    factory.FindLocalDevices();
    VLK4Device* device = nullptr;
    if (factory.GetNumberOfLocalDevices() == 0 || factory.CreateLocalDevice(0, device) <= 0 ||
        device == nullptr || device->Open() <= 0)
    {
        delete device;
        state.SkipWithError("the camera could not be opened");
        return;
    }
    std::unique_ptr<VLK4Device> owned(device);
    auto* dma = dynamic_cast<VLK4DmaIO*>(device->GetWidget(VLK4_WidgetType_DmaIO, 0));
    // A block of the kind the engine's slots are (huge pages, where the system has them): wiring a frame of
    // small pages on every transfer costs more than the copy.
    EKVBuffer block;
    if (block.AllocateBuffer(kFrameBytes) <= 0)
    {
        state.SkipWithError("no memory for the slot");
        return;
    }
    auto* slot = static_cast<uint8_t*>(block.GetBuffer());
    if (dma == nullptr || dma->DoDma(false, slot, kFrameCard, kFrameBytes, 1, 0, 0, false) != 2 ||
        std::memcmp(slot, frame.data(), kFrameBytes) != 0)
    {
        state.SkipWithError("the frame did not arrive intact");
        return;
    }
    for (auto _ : state)
    {
        if (dma->DoDma(false, slot, kFrameCard, kFrameBytes, 1, 0, 0, false) != 2)
        {
            state.SkipWithError("a transfer failed");
            return;
        }
        benchmark::DoNotOptimize(slot);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFrameBytes);
}
BENCHMARK(DmaFrameThroughDmaIO)->Unit(benchmark::kMillisecond)->UseRealTime();

// About a gigabyte written in frame-sized chunks to a new file on the clips' disk, then made durable.
void DiskSequentialWrite(benchmark::State& state)
{
    const std::string folder = BenchDirectory();
    if (folder.empty())
    {
        state.SkipWithError("no folder for the file");
        return;
    }
    std::vector<uint8_t> chunk(kFrameBytes, 0x5A);
    const uint64_t chunks = (kDiskBytes + kFrameBytes - 1) / kFrameBytes;
    const std::string path = folder + "/sequential.bin";
    for (auto _ : state)
    {
        const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (file < 0)
        {
            state.SkipWithError("the file could not be made");
            break;
        }
        bool written = true;
        for (uint64_t i = 0; i < chunks && written; ++i)
        {
            written = ::write(file, chunk.data(), chunk.size()) == static_cast<ssize_t>(chunk.size());
        }
        written = ::fsync(file) == 0 && written;
        ::close(file);
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
        if (!written)
        {
            state.SkipWithError("a write failed");
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * chunks * kFrameBytes));
    state.counters["frame_chunks_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations() * chunks), benchmark::Counter::kIsRate);
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}
BENCHMARK(DiskSequentialWrite)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One frame period at 30 fps, the previews' budget.
constexpr double kFramePeriodMs = 1000.0 / 30.0;

// Runs the benchmark's previews on the dispatch workers (0) or on one thread (1).
std::unique_ptr<tbb::global_control> Threads(benchmark::State& state)
{
    return state.range(0) == 1
               ? std::make_unique<tbb::global_control>(tbb::global_control::max_allowed_parallelism, 1)
               : nullptr;
}

// Times the engine's preview of a frame, each preview being checked to make its image; the time of one over
// the frame period is reported beside it.
void TimePreviews(benchmark::State& state, VLK4RecordRAWProbe& engine, const std::function<void()>& preview)
{
    std::atomic<int> images{0};
    QObject::connect(
        &engine, &VLK4Record::newFrameSignal, &engine, [&images](QImage, bool) { images++; },
        Qt::DirectConnection);
    const auto threads = Threads(state);
    Clock::duration spent{};
    for (auto _ : state)
    {
        const Clock::time_point began = Clock::now();
        preview();
        spent += Clock::now() - began;
    }
    if (images != static_cast<int>(state.iterations()))
    {
        state.SkipWithError("a preview was not made");
    }
    state.counters["ratio_to_frame_period"] =
        1000.0 * Seconds(spent) / static_cast<double>(state.iterations()) / kFramePeriodMs;
}

// The camera's preview of a frame of its test picture: unpacking and the 2 x 2 binning to 2048 x 1080.
void CameraPreview(benchmark::State& state)
{
    VLK4RecordRAWProbe engine(0, QString(), true, VandelControl_None);
    engine.mBoardID = VLK4RecordRAW::kCameraBoardID;
    engine.mPixelFormat = VLK4_PixelFormat_Bayer12_PACK_HS;
    engine.CalculateVideoFrame();
    if (!engine.AllocateUnpackedBuffer())
    {
        state.SkipWithError("no unpacked buffer");
        return;
    }
    std::vector<uint32_t> packed(kFrameBytes / 4);
    std::vector<uint16_t> row(SimCameraPicture::cWidth);
    auto* bytes = reinterpret_cast<uint8_t*>(packed.data());
    for (unsigned y = 0; y < SimCameraPicture::cHeight; ++y)
    {
        for (unsigned x = 0; x < SimCameraPicture::cWidth; ++x)
        {
            row[x] = SimCameraPicture::Sample(1, x, y);
        }
        RawFrameSlot::PackRow(bytes + size_t{y} * SimCameraPicture::cRowBytes, row.data(),
                              SimCameraPicture::cWidth);
    }
    TimePreviews(state, engine, [&] { engine.PreviewPemtoRaw(packed.data(), kFrameBytes); });
}
BENCHMARK(CameraPreview)->ArgName("one_thread")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The recorder's preview of a packed 3860-wide Canon RAW frame: nearest pixels to 1930 x 1089.
void RecorderPreview(benchmark::State& state)
{
    constexpr uint32_t kCanonPackedBytes = 11209440;
    VLK4RecordRAWProbe engine(0, QString(), true, VandelControl_None);
    engine.mBoardID = VLK4RecordRAW::kCanonRecorderBoardID;
    std::vector<uint32_t> packed(kCanonPackedBytes / 4);
    uint32_t seed = 2463534242u;
    for (uint32_t& word : packed)
    {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        word = seed;
    }
    TimePreviews(state, engine, [&] { engine.PreviewCanonRaw(packed.data(), kCanonPackedBytes); });
}
BENCHMARK(RecorderPreview)
    ->ArgName("one_thread")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
