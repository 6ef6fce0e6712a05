// The recording engine on the real road: the device library, the driver and a simulated device on a
// manual clock whose processor the test scripts. Frame notices are posted into the device's mailbox and the
// frames' bytes placed in its memory, as the device's own processor would.

#include "vlk4/utility/VLK4RecordRAW.h"

#include "tests/ekvstuff/EKVTestDirectory.h"
#include "tests/ekvstuff/EKVTestFile.h"
#include "tests/ekvstuff/EKVTestPattern.h"
#include "tests/ekvstuff/EKVTestTool.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "tests/vlk4/utility/CanonAncillaryData.h"
#include "tests/vlk4/utility/EngineShutdown.h"
#include "tests/vlk4/utility/RawFrameSlot.h"
#include "tests/vlk4/utility/TandemRecordNotice.h"
#include "tests/vlk4/utility/VLK4RecordRAWProbe.h"

#include "ekvstuff/system/EKVThread.h"
#include "platform/iokit/kernel/RealtimeScheduling.h"

#include <gtest/gtest.h>

#include <sched.h>

#include <QDeadlineTimer>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

using TandemRecordNotice::Frame;

constexpr auto kSetUpLimit = std::chrono::milliseconds(20000);
constexpr auto kLimit = std::chrono::milliseconds(5000);

// Slot capacities of the engine, and the smaller ones a test can give it.
constexpr uint32_t kEngineVideoCapacity = 35858592;
constexpr uint32_t kEngineAudioCapacity = 1000000;
constexpr uint32_t kEngineAncCapacity = 65536;
constexpr uint32_t kVideoCapacity = 262144;
constexpr uint32_t kAudioCapacity = 65536;
constexpr uint32_t kAncCapacity = 4096;

// Where the test keeps frames in the device's memory: one region per frame and kind.
constexpr uint32_t kVideoBase = 0x10000000;
constexpr uint32_t kVideoStride = 0x02400000;
constexpr uint32_t kAudioBase = 0x38000000;
constexpr uint32_t kAncBase = 0x3C000000;
constexpr uint32_t kSmallStride = 0x00100000;

constexpr uint32_t kCanonBoardID = 0x10393100;

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++count;
    }
    return count;
}

// Polls until the condition holds, at most the time given.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds limit = kLimit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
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

class VLK4RecordRAWDeviceTest : public ::testing::Test
{
protected:
    // A machine with one device; the engine is made by Start.
    void Machine(const std::string& device)
    {
        mDeviceName = device;
        mDevices = std::make_unique<VLK4SimulatedDevices>(device);
        VLK4RecordRAWProbe::ResetFrameNumbering();
    }

    // Starts an engine on the machine's device and waits until it runs its loops (its first act in them
    // is to ask the device who it is).
    void Start(const std::string& device, bool preview = false,
               VandelControlType control = VandelControl_None,
               const std::string& captureDirectory = std::string())
    {
        Machine(device);
        const std::string directory = captureDirectory.empty() ? mDirectory.Path() : captureDirectory;
        mEngine =
            std::make_unique<VLK4RecordRAWProbe>(0, QString::fromStdString(directory), preview, control);
        mEngine->SetSlotCapacities(mCapacities[0], mCapacities[1], mCapacities[2]);
        mSignals = std::make_unique<RecordedSignals>(*mEngine);
        mEngine->start(QThread::InheritPriority);
        ASSERT_TRUE(
            mSignals->WaitFor([](const RecordedSignals& s) { return !s.unitNames.empty(); }, kSetUpLimit))
            << "the engine did not come up";
        EXPECT_EQ(mSignals->Read<std::string>([](const RecordedSignals& s) { return s.unitNames[0]; }),
                  device);
    }

    void TearDown() override
    {
        StopEngine();
        mDevices.reset();
    }

    // Destroys the engine; the destructor must end both loops.
    void StopEngine()
    {
        if (mEngine == nullptr)
        {
            return;
        }
        DestroyEngineWithin(mEngine, std::chrono::seconds(20));
        // Only now: the engine's threads emitted into it up to their end.
        mSignals.reset();
    }

    void Post(const std::string& bytes, uint8_t protocol = 3)
    {
        ASSERT_TRUE(mDevices->PostToHost(protocol, bytes));
    }

    void PostFrame(const Frame& frame) { Post(TandemRecordNotice::FrameBytes(frame)); }

    void Place(uint32_t address, const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(mDevices->WriteCardMemory(address, bytes.data(), bytes.size()));
    }

    // Waits until the writer has reported that many slots (one report per slot taken while neither
    // previewing nor starting a clip).
    bool WaitForSlots(size_t count)
    {
        return mSignals->WaitFor([count](const RecordedSignals& s) { return s.levels.size() >= count; });
    }

    bool WaitForFrameNumber(int frameNumber)
    {
        return Eventually([frameNumber] { return VLK4RecordRAWProbe::LastFrameNumber() == frameNumber; });
    }

    template <typename T> T Read(const std::function<T(const RecordedSignals&)>& read)
    {
        return mSignals->Read<T>(read);
    }

    std::vector<std::pair<int, std::string>> Oops()
    {
        return Read<std::vector<std::pair<int, std::string>>>([](const RecordedSignals& s)
                                                              { return s.oops; });
    }

    std::vector<bool> CaptureStates()
    {
        return Read<std::vector<bool>>([](const RecordedSignals& s) { return s.captureStates; });
    }

    size_t Durations()
    {
        return Read<size_t>([](const RecordedSignals& s) { return s.durations.size(); });
    }

    EKVRAWDataBuffer& Slot(unsigned index) { return mEngine->mRecordData[index]; }

    EKVTestDirectory mDirectory;
    // Slot capacities for the next engine; 0 for the engine's own.
    uint32_t mCapacities[3] = {0, 0, 0};
    std::string mDeviceName;
    std::unique_ptr<VLK4SimulatedDevices> mDevices;
    std::unique_ptr<VLK4RecordRAWProbe> mEngine;
    std::unique_ptr<RecordedSignals> mSignals;
};

// A Canon frame as the recorder sends it: its video, 16-channel audio of one 23.98 frame and its ancillary
// data with the time code 01:00:00:ff.
struct CanonFrame
{
    uint32_t number;
    std::vector<uint8_t> video;
    std::vector<uint8_t> audio;
    std::vector<uint8_t> anc;
    Frame notice;
};

class VLK4RecordRAWRecorderTest : public VLK4RecordRAWDeviceTest
{
protected:
    static constexpr uint32_t kVideoBytes = 100000;
    static constexpr uint32_t kAudioBytes = 2002 * 16 * 4;

    CanonFrame MakeFrame(uint32_t number, const std::string& clip = "A001C003")
    {
        CanonFrame frame;
        frame.number = number;
        frame.video = EKVTestPattern(kVideoBytes, number);
        frame.audio = EKVTestPattern(kAudioBytes, number + 1000);
        CanonAncillaryData::Layout layout;
        layout.timeCodeData = CanonAncillaryData::TimeCodeData(1, 0, 0, static_cast<int>(number), false);
        frame.anc = CanonAncillaryData::Frame(layout).bytes;
        const uint32_t slot = number % 8;
        frame.notice.sequence = number;
        frame.notice.frameNumber = number;
        frame.notice.clipName = clip;
        frame.notice.videoAddress = kVideoBase + slot * kVideoStride;
        frame.notice.videoLength = kVideoBytes;
        frame.notice.audioHeadAddress = kAudioBase + slot * kSmallStride;
        frame.notice.audioHeadLength = kAudioBytes;
        frame.notice.ancAddress = kAncBase + slot * kSmallStride;
        frame.notice.ancLength = static_cast<uint32_t>(frame.anc.size());
        return frame;
    }

    void Send(const CanonFrame& frame)
    {
        Place(frame.notice.videoAddress, frame.video);
        Place(frame.notice.audioHeadAddress, frame.audio);
        Place(frame.notice.ancAddress, frame.anc);
        PostFrame(frame.notice);
    }

    static std::string TimeCode(uint32_t frame)
    {
        char text[16];
        std::snprintf(text, sizeof(text), "01:00:00:%02u", frame);
        return text;
    }

    // The RAW frame an RMF file holds behind its header and metadata block.
    static std::string RawOf(const std::string& file)
    {
        return file.size() > 65536 ? file.substr(65536) : "";
    }

    // Records the frames: recording starts before the first and stops with the one after the last.
    void Record(const std::vector<CanonFrame>& frames, const CanonFrame& after)
    {
        mEngine->mRecord = true;
        const size_t before = Durations();
        const size_t reported = Read<size_t>([](const RecordedSignals& s) { return s.levels.size(); });
        Send(frames[0]);
        ASSERT_TRUE(
            mSignals->WaitFor([before](const RecordedSignals& s) { return s.durations.size() > before; }));
        for (size_t i = 1; i < frames.size(); ++i)
        {
            Send(frames[i]);
        }
        // The first slot is held, and reported with the second.
        ASSERT_TRUE(WaitForSlots(reported + frames.size() - 1));
        mEngine->mRecord = false;
        Send(after);
        ASSERT_TRUE(mSignals->WaitFor([before](const RecordedSignals& s)
                                      { return s.durations.size() >= before + 2; }));
        // And the slot that stopped it has been dealt with to the end, and its clip written.
        ASSERT_TRUE(WaitForSlots(reported + frames.size()));
        mEngine->WaitForWriteBehind();
    }
};

// How the kernel schedules a thread: its policy, its real-time rank and its nice value.
struct Scheduling
{
    int policy = SCHED_OTHER;
    int rank = 0;
    int nice = 0;
    bool operator==(const Scheduling& other) const
    {
        return policy == other.policy && rank == other.rank && nice == other.nice;
    }
};

std::ostream& operator<<(std::ostream& out, const Scheduling& s)
{
    return out << "{policy " << s.policy << ", rank " << s.rank << ", nice " << s.nice << "}";
}

// The scheduling of each of the process's threads that bears the name, or has the id, as the kernel
// shows it. A thread's name is handed down to the threads it starts.
std::vector<Scheduling> SchedulingOfThreads(const std::string& name, pid_t id = 0)
{
    std::vector<Scheduling> values;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    {
        std::ifstream comm(task.path() / "comm");
        std::string threadName;
        std::getline(comm, threadName);
        if (id != 0 ? task.path().filename() != std::to_string(id) : threadName != name)
        {
            continue;
        }
        std::ifstream statFile(task.path() / "stat");
        std::string stat;
        std::getline(statFile, stat);
        // The fields after the name in parentheses, from the third (the state): the nice value is the
        // nineteenth, the real-time rank the fortieth and the policy the forty-first.
        std::istringstream fields(stat.substr(stat.rfind(')') + 2));
        std::vector<std::string> field(1 + 2);
        std::string value;
        while (fields >> value)
        {
            field.push_back(value);
        }
        Scheduling scheduling;
        scheduling.nice = std::stoi(field.at(19));
        scheduling.rank = std::stoi(field.at(40));
        scheduling.policy = std::stoi(field.at(41));
        values.push_back(scheduling);
    }
    return values;
}

// What the machine grants a thread of this process: each raise is tried on a thread of its own.
struct Grants
{
    bool realtime;
    bool nice;
};

Grants MachineGrants()
{
    Grants grants{false, false};
    std::thread([&] { grants.realtime = EKVThread::SetCurrentThreadRealtime(5) == EKV_STATUS_SUCCESS; })
        .join();
    std::thread([&] { grants.nice = EKVThread::SetCurrentThreadPriority(1) == EKV_STATUS_SUCCESS; }).join();
    return grants;
}

// Qt names each thread after the class of its object (the probe has no meta-object of its own), cut to the
// kernel's 15 characters.
const char* const kDmaThread = "VLK4RecordRAW";
const char* const kWriterThread = "WriteFilesThrea";

const char* const kNothingRaised =
    "Recording at normal priority: the system refused the recording threads a higher "
    "one (see the README's \"Recording priority\")\n";
const char* const kNoRealtime = "Recording with the frame notices at nice -10: the system refused them a "
                                "real-time rank (see the README's \"Recording priority\")\n";
const char* const kWriterNotRaised =
    "Writing the recording at normal priority: the system refused the writer nice "
    "-10 (see the README's \"Recording priority\")\n";

// The engine's threads run at the priority they were started with while it only previews. While it
// records, the DMA thread takes a real-time rank below the device's own threads where the system grants
// one, else nice -10, and the writer nice -10; refused, a thread stays as it was and one line says so, true
// to what was refused. When the recording stops both go back to what they had. Each case runs on whatever
// the machine grants: as root everything, as an ordinary user perhaps nothing, under a real-time policy the
// program was started with the threads keep it.
TEST_F(VLK4RecordRAWRecorderTest, TheRecordingThreadsAreRaisedOnlyWhileRecordingAsFarAsTheSystemGrants)
{
    struct Case
    {
        const char* what;
        bool refuseRealtime;
        bool refuseAll;
    };
    const Case cases[] = {
        {"the machine's own grants", false, false},
        {"a real-time rank refused", true, false},
        {"every raise refused", false, true},
    };
    const Grants machine = MachineGrants();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const bool realtime = machine.realtime && !c.refuseRealtime && !c.refuseAll;
        const bool nice = machine.nice && !c.refuseAll;
        bool startedRealtime = false;
        // The console is taken back whatever the case's checks do.
        testing::internal::CaptureStdout();
        [&]
        {
        Machine("ZefraQuad");
        mEngine = std::make_unique<VLK4RecordRAWProbe>(0, QString::fromStdString(mDirectory.Path()), false,
                                                       VandelControl_None);
        mEngine->mRealtimeRefused = c.refuseRealtime;
        mEngine->mPriorityRefused = c.refuseAll;
        mSignals = std::make_unique<RecordedSignals>(*mEngine);
        mEngine->start(QThread::InheritPriority);
        ASSERT_TRUE(
            mSignals->WaitFor([](const RecordedSignals& s) { return !s.unitNames.empty(); }, kSetUpLimit));
        Send(MakeFrame(1));
        ASSERT_TRUE(WaitForSlots(1));
        ASSERT_TRUE(mDevices->WaitForHostIdle(5000));
        const pid_t dmaId = mEngine->mEngineThreadId;
        ASSERT_NE(dmaId, 0);
        const std::vector<Scheduling> dmaBefore = SchedulingOfThreads(kDmaThread, dmaId);
        const std::vector<Scheduling> writerBefore = SchedulingOfThreads(kWriterThread);
        ASSERT_EQ(dmaBefore.size(), 1u);
        ASSERT_EQ(writerBefore.size(), 1u);
        const Scheduling started = dmaBefore[0];
        EXPECT_EQ(writerBefore[0], started) << "the writer inherits nothing raised";

        // The recording starts with frame 2; the DMA thread raises itself before it waits for the next
        // notice, which it does once it has handled frame 3.
        mEngine->mRecord = true;
        Send(MakeFrame(2));
        Send(MakeFrame(3));
        ASSERT_TRUE(WaitForSlots(2));
        ASSERT_TRUE(mDevices->WaitForHostIdle(5000));
        startedRealtime = started.policy == SCHED_RR || started.policy == SCHED_FIFO;
        Scheduling dma = started;
        Scheduling writer = started;
        if (!startedRealtime)
        {
            if (realtime)
            {
                dma.policy = SCHED_RR;
                dma.rank = 5;
            }
            else if (nice)
            {
                dma.nice = -10;
            }
            writer.nice = nice ? -10 : started.nice;
        }
        EXPECT_TRUE(
            Eventually([&] { return SchedulingOfThreads(kDmaThread, dmaId) == std::vector<Scheduling>{dma}; }))
            << SchedulingOfThreads(kDmaThread, dmaId)[0] << " for " << dma;
        EXPECT_EQ(SchedulingOfThreads(kWriterThread), std::vector<Scheduling>{writer});
        if (!startedRealtime)
        {
            EXPECT_LT(SchedulingOfThreads(kDmaThread, dmaId)[0].rank, static_cast<int>(RealtimeRank::DeviceEngine))
                << "the device's own threads stay ahead of the DMA thread";
        }

        mEngine->mRecord = false;
        Send(MakeFrame(4));
        Send(MakeFrame(5));
        ASSERT_TRUE(mSignals->WaitFor([](const RecordedSignals& s) { return s.durations.size() >= 2; }));
        ASSERT_TRUE(WaitForSlots(4));
        ASSERT_TRUE(mDevices->WaitForHostIdle(5000));
        EXPECT_TRUE(
            Eventually([&] { return SchedulingOfThreads(kDmaThread, dmaId) == std::vector<Scheduling>{started}; }));
        EXPECT_EQ(SchedulingOfThreads(kWriterThread), std::vector<Scheduling>{started});
        }();
        StopEngine();
        const std::string printed = testing::internal::GetCapturedStdout();
        ASSERT_FALSE(HasFatalFailure()) << printed;
        const size_t said = Occurrences(printed, "(see the README's \"Recording priority\")");
        if (startedRealtime || (realtime && nice))
        {
            EXPECT_EQ(said, 0u) << printed;
        }
        else if (!realtime && !nice)
        {
            EXPECT_EQ(Occurrences(printed, kNothingRaised), 1u) << printed;
            EXPECT_EQ(said, 1u) << printed;
        }
        else if (nice)
        {
            EXPECT_EQ(Occurrences(printed, kNoRealtime), 1u) << printed;
            EXPECT_EQ(said, 1u) << printed;
        }
        else
        {
            EXPECT_EQ(Occurrences(printed, kWriterNotRaised), 1u) << printed;
            EXPECT_EQ(said, 1u) << printed;
        }
        mDevices.reset();
    }
}

TEST_F(VLK4RecordRAWDeviceTest, GapsInTheFrameNumbersArePrintedAndReportedOnlyWhileRecording)
{
    testing::internal::CaptureStdout();
    // No record folder: a recording asked for starts no clip, and the drop report is the engine's own.
    Start("Pemto", false, VandelControl_None, mDirectory.File("missing"));
    for (uint32_t number : {5u, 6u, 8u})
    {
        Frame frame;
        frame.frameNumber = number;
        PostFrame(frame);
    }
    ASSERT_TRUE(WaitForFrameNumber(8));
    EXPECT_TRUE(Oops().empty());

    mEngine->mRecord = true;
    for (uint32_t number : {9u, 11u})
    {
        Frame frame;
        frame.frameNumber = number;
        PostFrame(frame);
    }
    ASSERT_TRUE(WaitForFrameNumber(11));
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(Occurrences(printed, "4 frames dropped, current frame: 5\n"), 1u) << printed;
    EXPECT_EQ(Occurrences(printed, "1 frames dropped, current frame: 8\n"), 1u);
    EXPECT_EQ(Occurrences(printed, "1 frames dropped, current frame: 11\n"), 1u);
    EXPECT_EQ(Occurrences(printed, "frames dropped"), 3u);
    const auto reports = Oops();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 0);
    EXPECT_EQ(reports[0].second, "Frame Dropped after 0 Frames Written");
}

class VLK4RecordRAWCameraControlTest : public VLK4RecordRAWDeviceTest,
                                       public ::testing::WithParamInterface<VandelControlType>
{
};

TEST_P(VLK4RecordRAWCameraControlTest, TheCamerasTransportChangesAreStartsAndEndsOfClips)
{
    testing::internal::CaptureStdout();
    Start("Pemto", false, GetParam());
    using ekv::vlk4tandemrecord::TransportState;
    const TransportState states[] = {ekv::vlk4tandemrecord::IDLE,      ekv::vlk4tandemrecord::RECORDING,
                                     ekv::vlk4tandemrecord::RECORDING, ekv::vlk4tandemrecord::PAUSE,
                                     ekv::vlk4tandemrecord::RECORDING, ekv::vlk4tandemrecord::IDLE,
                                     ekv::vlk4tandemrecord::IDLE};
    uint32_t number = 1;
    for (TransportState state : states)
    {
        Frame frame;
        frame.frameNumber = number++;
        frame.hasCameraFields = true;
        frame.transport = state;
        PostFrame(frame);
        if (number == 4)
        {
            // Nothing but a frame notice tells of the transport.
            Post(TandemRecordNotice::SystemInfoResponseBytes(9, "Pemto Two"));
        }
    }
    // With the camera in control the engine records its clips itself, holding the first slot of each.
    ASSERT_TRUE(Eventually([this] { return mEngine->mSlotsTaken == 7; }));
    const std::string printed = testing::internal::GetCapturedStdout();

    if (GetParam() == VandelControl_Camera)
    {
        EXPECT_EQ(CaptureStates(), (std::vector<bool>{true, false, true, false}));
    }
    else
    {
        EXPECT_TRUE(CaptureStates().empty());
    }
    EXPECT_EQ(Occurrences(printed, "    type = Start Clip Message\n"), 2u) << printed;
    EXPECT_EQ(Occurrences(printed, "    type = End Clip Message\n"), 2u);
    EXPECT_EQ(Occurrences(printed, "    type = System Info Response\n"), 2u);
    EXPECT_EQ(Read<std::vector<std::string>>([](const RecordedSignals& s) { return s.unitNames; }),
              (std::vector<std::string>{"Pemto", "Pemto Two"}));
}

TEST_P(VLK4RecordRAWCameraControlTest, TheRecordersClipMessagesAreStartsAndEndsOfClips)
{
    testing::internal::CaptureStdout();
    Start("ZefraQuad", false, GetParam());
    Post(TandemRecordNotice::StartClipBytes(1));
    Frame frame;
    frame.frameNumber = 1;
    PostFrame(frame);
    Post(TandemRecordNotice::EndClipBytes(2));
    // A notice that carries an end of clip too is a frame and then the end.
    auto both = TandemRecordNotice::FrameMessage(frame);
    both.MutableExtension(ekv::vlk4tandemrecord::new_frame)->set_frame_number(2);
    both.MutableExtension(ekv::vlk4tandemrecord::end_clip)->set_sequence_number(3);
    Post(TandemRecordNotice::Bytes(both));
    frame.frameNumber = 3;
    PostFrame(frame);
    ASSERT_TRUE(Eventually([this] { return mEngine->mSlotsTaken == 3; }));
    const std::string printed = testing::internal::GetCapturedStdout();

    if (GetParam() == VandelControl_Camera)
    {
        EXPECT_EQ(CaptureStates(), (std::vector<bool>{true, false, false}));
    }
    else
    {
        EXPECT_TRUE(CaptureStates().empty());
    }
    const size_t start = printed.find("    type = Start Clip Message\n");
    const size_t end = printed.find("    type = End Clip Message\n");
    ASSERT_NE(start, std::string::npos) << printed;
    ASSERT_NE(end, std::string::npos);
    EXPECT_LT(start, end);
    EXPECT_EQ(Occurrences(printed, "    type = Start Clip Message\n"), 1u);
    EXPECT_EQ(Occurrences(printed, "    type = End Clip Message\n"), 2u);
    EXPECT_EQ(Slot(1).frameNumber, 2u);
}

INSTANTIATE_TEST_SUITE_P(Control, VLK4RecordRAWCameraControlTest,
                         ::testing::Values(VandelControl_None, VandelControl_Camera));

TEST_F(VLK4RecordRAWDeviceTest, TheFramesBytesLandInTheSlotAndTheCamerasTimeCodeStandsForItsAncillaryData)
{
    Start("Pemto");
    const std::vector<uint8_t> video = EKVTestPattern(6144 * 16, 1);
    const std::vector<uint8_t> audio = EKVTestPattern(2002 * 64, 2);
    const std::vector<uint8_t> anc = EKVTestPattern(300, 3);
    Place(kVideoBase, video);
    Place(kAudioBase, audio);
    Place(kAncBase, anc);

    Frame frame;
    frame.frameNumber = 1;
    frame.videoAddress = kVideoBase;
    frame.videoLength = static_cast<uint32_t>(video.size());
    frame.audioHeadAddress = kAudioBase;
    frame.audioHeadLength = static_cast<uint32_t>(audio.size());
    frame.hasCameraFields = true;
    frame.timeCode = 0x01020304;
    frame.dropFrame = true;
    PostFrame(frame);
    // The same with ancillary data of its own.
    frame.frameNumber = 2;
    frame.ancAddress = kAncBase;
    frame.ancLength = static_cast<uint32_t>(anc.size());
    PostFrame(frame);
    ASSERT_TRUE(WaitForSlots(2));

    EKVRAWDataBuffer& first = Slot(0);
    EXPECT_EQ(first.videoBuffer.GetBufferSize(), kEngineVideoCapacity);
    EXPECT_EQ(first.audioBuffer.GetBufferSize(), kEngineAudioCapacity);
    EXPECT_EQ(first.ancBuffer.GetBufferSize(), kEngineAncCapacity);
    EXPECT_EQ(first.frameNumber, 1u);
    EXPECT_EQ(first.pixelFormat, 31u);
    EXPECT_EQ(first.width, 4096u);
    EXPECT_EQ(first.height, 2160u);
    EXPECT_EQ(first.rowBytes, 6144u);
    ASSERT_EQ(first.videoBuffer.GetDataSize(), video.size());
    EXPECT_EQ(std::memcmp(first.videoBuffer.GetBuffer(), video.data(), video.size()), 0);
    ASSERT_EQ(first.audioBuffer.GetDataSize(), audio.size());
    EXPECT_EQ(std::memcmp(first.audioBuffer.GetBuffer(), audio.data(), audio.size()), 0);
    ASSERT_EQ(first.ancBuffer.GetDataSize(), 8u);
    uint32_t block[2] = {};
    std::memcpy(block, first.ancBuffer.GetBuffer(), sizeof(block));
    EXPECT_EQ(block[0], 0x01020304u);
    EXPECT_EQ(block[1], 1u);

    EKVRAWDataBuffer& second = Slot(1);
    ASSERT_EQ(second.ancBuffer.GetDataSize(), anc.size());
    EXPECT_EQ(std::memcmp(second.ancBuffer.GetBuffer(), anc.data(), anc.size()), 0);
    EXPECT_EQ(Read<std::vector<std::string>>([](const RecordedSignals& s) { return s.formats; }),
              (std::vector<std::string>{"4096x2160p 23.98", "4096x2160p 23.98"}));
    EXPECT_TRUE(Oops().empty());
}

TEST_F(VLK4RecordRAWDeviceTest, TheRecordersEmptyAncillaryDataStaysEmpty)
{
    Start("ZefraQuad");
    Frame frame;
    frame.frameNumber = 1;
    frame.hasCameraFields = true;
    frame.timeCode = 0x01020304;
    PostFrame(frame);
    ASSERT_TRUE(WaitForSlots(1));
    EXPECT_EQ(Slot(0).ancBuffer.GetDataSize(), 0u);
    EXPECT_EQ(Slot(0).frameNumber, 1u);
}

TEST_F(VLK4RecordRAWDeviceTest, AudioInTwoPartsIsJoinedAndAnEmptyTailMovesNothing)
{
    Start("Pemto");
    const std::vector<uint8_t> head = EKVTestPattern(6000, 4);
    const std::vector<uint8_t> tail = EKVTestPattern(4000, 5);
    Place(kAudioBase, head);
    Place(kAudioBase + kSmallStride, tail);

    Frame frame;
    frame.frameNumber = 1;
    frame.audioHeadAddress = kAudioBase;
    frame.audioHeadLength = static_cast<uint32_t>(head.size());
    frame.audioTailAddress = kAudioBase + kSmallStride;
    frame.audioTailLength = 0;
    const uint64_t chains = mDevices->DmaChainsStarted();
    PostFrame(frame);
    ASSERT_TRUE(WaitForSlots(1));
    EXPECT_EQ(mDevices->DmaChainsStarted() - chains, 1u) << "the head only";
    ASSERT_EQ(Slot(0).audioBuffer.GetDataSize(), head.size());
    EXPECT_EQ(std::memcmp(Slot(0).audioBuffer.GetBuffer(), head.data(), head.size()), 0);

    frame.frameNumber = 2;
    frame.audioTailLength = static_cast<uint32_t>(tail.size());
    PostFrame(frame);
    ASSERT_TRUE(WaitForSlots(2));
    EXPECT_EQ(mDevices->DmaChainsStarted() - chains, 3u) << "the head and the tail";
    const EKVBuffer& audio = Slot(1).audioBuffer;
    ASSERT_EQ(audio.GetDataSize(), head.size() + tail.size());
    const auto* bytes = static_cast<const uint8_t*>(audio.GetBuffer());
    EXPECT_EQ(std::memcmp(bytes, head.data(), head.size()), 0);
    EXPECT_EQ(std::memcmp(bytes + head.size(), tail.data(), tail.size()), 0);
    EXPECT_TRUE(Oops().empty());
}

TEST_F(VLK4RecordRAWDeviceTest, LengthsBeyondTheSlotAreReportedAndCutToIt)
{
    mCapacities[0] = kVideoCapacity;
    mCapacities[1] = kAudioCapacity;
    mCapacities[2] = kAncCapacity;
    Start("Pemto");
    const std::vector<uint8_t> video = EKVTestPattern(kVideoCapacity + 4096, 6);
    const std::vector<uint8_t> audio = EKVTestPattern(kAudioCapacity + 30000, 7);
    const std::vector<uint8_t> anc = EKVTestPattern(kAncCapacity + 4000, 8);
    Place(kVideoBase, video);
    Place(kAudioBase, audio);
    Place(kAncBase, anc);
    EKVRAWDataBuffer& slot = Slot(0);
    ASSERT_EQ(slot.videoBuffer.GetBufferSize(), kVideoCapacity);

    Frame frame;
    frame.frameNumber = 1;
    frame.videoAddress = kVideoBase;
    frame.videoLength = static_cast<uint32_t>(video.size());
    frame.audioHeadAddress = kAudioBase;
    frame.audioHeadLength = 60000;
    frame.audioTailAddress = kAudioBase + 60000;
    frame.audioTailLength = 20000;
    frame.ancAddress = kAncBase;
    frame.ancLength = static_cast<uint32_t>(anc.size());
    PostFrame(frame);
    // A head alone larger than the slot.
    frame.frameNumber = 2;
    frame.audioHeadLength = kAudioCapacity + 1;
    frame.audioTailLength = 0;
    frame.videoLength = 100;
    frame.ancLength = 100;
    PostFrame(frame);
    ASSERT_TRUE(WaitForSlots(2));

    ASSERT_EQ(slot.videoBuffer.GetDataSize(), kVideoCapacity);
    EXPECT_EQ(std::memcmp(slot.videoBuffer.GetBuffer(), video.data(), kVideoCapacity), 0);
    ASSERT_EQ(slot.audioBuffer.GetDataSize(), kAudioCapacity);
    EXPECT_EQ(std::memcmp(slot.audioBuffer.GetBuffer(), audio.data(), kAudioCapacity), 0)
        << "the head, then as much of the tail as fits";
    ASSERT_EQ(slot.ancBuffer.GetDataSize(), kAncCapacity);
    EXPECT_EQ(std::memcmp(slot.ancBuffer.GetBuffer(), anc.data(), kAncCapacity), 0);
    EXPECT_EQ(Slot(1).audioBuffer.GetDataSize(), kAudioCapacity);
    EXPECT_EQ(std::memcmp(Slot(1).audioBuffer.GetBuffer(), audio.data(), kAudioCapacity), 0);

    const auto reports = Oops();
    std::vector<std::pair<int, std::string>> expected = {
        {0x10000, "video_dma_length > recordData->videoBuffer.GetBufferSize()"},
        {0x10000, "audio_head_dma_length + audio_tail_dma_length > recordData->audioBuffer.GetBufferSize()"},
        {0x10000, "anc_f1_dma_length > recordData->ancBuffer.GetBufferSize()"},
        {0x10000, "audio_head_dma_length + audio_tail_dma_length > recordData->audioBuffer.GetBufferSize()"},
    };
    EXPECT_EQ(reports, expected);
}

TEST_F(VLK4RecordRAWDeviceTest, ATransferThatFailsIsReportedAndTheTailsToo)
{
    Start("ZefraQuad");
    Frame frame;
    frame.frameNumber = 1;
    frame.audioHeadAddress = kAudioBase;
    frame.audioHeadLength = 64;
    // Beyond the device's memory.
    frame.audioTailAddress = 0xF0000000;
    frame.audioTailLength = 64;
    PostFrame(frame);
    frame.frameNumber = 2;
    frame.audioTailLength = 0;
    frame.audioHeadAddress = 0xF0000000;
    frame.videoAddress = 0xF0000000;
    frame.videoLength = 64;
    frame.ancAddress = 0xF0000000;
    frame.ancLength = 64;
    PostFrame(frame);
    ASSERT_TRUE(WaitForSlots(2));
    const auto reports = Oops();
    std::vector<std::pair<int, std::string>> expected = {
        {0x10000, "Audio DMA Failure"},
        {0x10000, "Video DMA Failure"},
        {0x10000, "Audio DMA Failure"},
        {0x10000, "ANC DMA Failure"},
    };
    EXPECT_EQ(reports, expected);
}

TEST_F(VLK4RecordRAWDeviceTest, MessagesOfOtherProtocolsOrThatDoNotParseAreDroppedAndTheNextIsHandled)
{
    Start("Pemto");
    Frame frame;
    frame.frameNumber = 1;
    // The right message under another protocol.
    Post(TandemRecordNotice::FrameBytes(frame), 5);
    // Bytes that are no message.
    Post(std::string("\xFF\xFF\xFF\x07", 4));
    // A notice without its sequence number.
    {
        auto message = TandemRecordNotice::FrameMessage(frame);
        message.MutableExtension(ekv::vlk4tandemrecord::new_frame)->clear_sequence_number();
        std::string bytes;
        message.SerializePartialToString(&bytes);
        Post(bytes);
    }
    frame.frameNumber = 7;
    PostFrame(frame);
    frame.frameNumber = 8;
    PostFrame(frame);
    ASSERT_TRUE(WaitForSlots(2));
    EXPECT_EQ(Slot(0).frameNumber, 7u);
    EXPECT_EQ(Slot(1).frameNumber, 8u);
    EXPECT_EQ(VLK4RecordRAWProbe::LastFrameNumber(), 8);
    EXPECT_EQ(Read<size_t>([](const RecordedSignals& s) { return s.levels.size(); }), 2u);
    EXPECT_EQ(mDevices->PendingToHost(), 0u);
}

TEST_F(VLK4RecordRAWDeviceTest, AFrameIsPreviewedWithItsTimeCodeWhileNotRecording)
{
    Start("Pemto", true);
    // The first two lines of a frame whose samples are all 0x0FF0: the preview's first line is white.
    std::vector<uint8_t> video(2 * RawFrameSlot::kRowBytes);
    const std::vector<uint16_t> row(RawFrameSlot::kWidth, 0x0FF0);
    for (uint32_t y = 0; y < 2; ++y)
    {
        RawFrameSlot::PackRow(video.data() + uint64_t{y} * RawFrameSlot::kRowBytes, row.data(),
                              RawFrameSlot::kWidth);
    }
    Place(kVideoBase, video);
    Frame frame;
    frame.frameNumber = 1;
    frame.videoAddress = kVideoBase;
    frame.videoLength = static_cast<uint32_t>(video.size());
    frame.hasCameraFields = true;
    frame.timeCode = 0x0A141E05;
    PostFrame(frame);
    ASSERT_TRUE(mSignals->WaitFor([](const RecordedSignals& s) { return !s.images.empty(); }));
    ASSERT_TRUE(WaitForSlots(1));
    const QImage image = Read<QImage>([](const RecordedSignals& s) { return s.lastImage; });
    ASSERT_EQ(image.size(), QSize(2048, 1080));
    for (int x = 0; x < image.width(); ++x)
    {
        ASSERT_EQ(image.pixel(x, 0), 0xFFFFFFFFu) << x;
    }
    EXPECT_EQ(Read<std::vector<std::string>>([](const RecordedSignals& s) { return s.timeCodes; }),
              (std::vector<std::string>{"10:20:30:05"}));
}

TEST_F(VLK4RecordRAWRecorderTest, AnAlignedCanonFrameIsPackedBeforeItIsPreviewed)
{
    Start("ZefraQuad", true);
    CanonFrame frame = MakeFrame(1);
    frame.video = EKVTestPattern(11212344, 9);
    frame.notice.videoLength = static_cast<uint32_t>(frame.video.size());
    Send(frame);
    ASSERT_TRUE(mSignals->WaitFor([](const RecordedSignals& s) { return !s.images.empty(); }));
    ASSERT_TRUE(WaitForSlots(1));
    EXPECT_EQ(Read<QImage>([](const RecordedSignals& s) { return s.lastImage; }).size(), QSize(1930, 1089));
    EXPECT_EQ(Slot(0).videoBuffer.GetDataSize(), 11209440u);
    EXPECT_EQ(Read<std::vector<std::string>>([](const RecordedSignals& s) { return s.timeCodes; }),
              (std::vector<std::string>{"01:00:00:01"}));
    EXPECT_EQ(Read<size_t>([](const RecordedSignals& s) { return s.OopsCount(5); }), 0u);
}

TEST_F(VLK4RecordRAWRecorderTest, ARecordingWritesItsFirstSlotFirstAndClosesTheClip)
{
    testing::internal::CaptureStdout();
    Start("ZefraQuad");
    std::vector<CanonFrame> frames = {MakeFrame(1, "A001:C003"), MakeFrame(2, "A001:C003"),
                                      MakeFrame(3, "A001:C003")};
    Record(frames, MakeFrame(4, "A001:C003"));
    const std::string printed = testing::internal::GetCapturedStdout();

    const std::string folder = mDirectory.File("A001_C003");
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(Read<std::vector<std::string>>([](const RecordedSignals& s) { return s.clipNames; }),
              (std::vector<std::string>{"A001_C003"}));
    for (uint32_t i = 0; i < 3; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "/%08u.RMF", i + 1);
        const std::string file = EKVTestFile::Content(folder + name);
        ASSERT_EQ(file.size(), 65536u + kVideoBytes) << name;
        EXPECT_TRUE(RawOf(file) == std::string(frames[i].video.begin(), frames[i].video.end())) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/00000004.RMF"));
    const std::string info = EKVTestFile::Content(folder + "/CLIPINFO.XML");
    EXPECT_NE(info.find("<VideoFileCount>3</VideoFileCount>"), std::string::npos) << info;
    EXPECT_NE(info.find("<StartTimecode>01:00:00:01</StartTimecode>"), std::string::npos);
    EXPECT_NE(info.find("<StopTimecode>01:00:00:03</StopTimecode>"), std::string::npos);
    EXPECT_NE(info.find("<Creator>ZefraQuad</Creator>"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(folder + "/00000001.wav"), 654u + 3 * 8008u);

    EXPECT_EQ(Occurrences(printed, "Start Recording\n"), 1u) << printed;
    EXPECT_EQ(Occurrences(printed, "*********** start capture TC = 01:00:00:01\n"), 1u);
    EXPECT_EQ(Occurrences(printed, "Stop Recording\n"), 1u);
    EXPECT_LT(printed.find("Start Recording"), printed.find("Stop Recording"));
    EXPECT_EQ(Read<std::vector<std::string>>([](const RecordedSignals& s) { return s.durations; }),
              (std::vector<std::string>{"00:00:00:00", "00:00:00:00"}));
    EXPECT_TRUE(Oops().empty());
}

TEST_F(VLK4RecordRAWRecorderTest, WhileRecordingEveryTenthWrittenSlotIsPreviewed)
{
    // The frames are too small for a Canon picture: each preview tried is reported as such.
    Start("ZefraQuad", true);
    std::vector<CanonFrame> frames;
    for (uint32_t number = 1; number <= 22; ++number)
    {
        frames.push_back(MakeFrame(number));
    }
    Record(frames, MakeFrame(23));
    // 21 passes write 22 frames; the 11th and the 21st are previewed, and the slot that stops the
    // recording is previewed again.
    const auto reports = Oops();
    EXPECT_EQ(std::count(reports.begin(), reports.end(),
                         std::pair<int, std::string>{5, "RawBufferSize Unexpected"}),
              3);
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_EQ(Read<size_t>([](const RecordedSignals& s) { return s.timeCodes.size(); }), 3u);
    EXPECT_TRUE(std::filesystem::exists(mDirectory.File("A001C003/00000022.RMF")));
}

TEST_F(VLK4RecordRAWRecorderTest, ARecordingOfASingleSlotMakesNoFolder)
{
    testing::internal::CaptureStdout();
    Start("ZefraQuad");
    mEngine->mRecord = true;
    Send(MakeFrame(1));
    ASSERT_TRUE(mSignals->WaitFor([](const RecordedSignals& s) { return s.durations.size() == 1; }));
    mEngine->mRecord = false;
    Send(MakeFrame(2));
    ASSERT_TRUE(mSignals->WaitFor([](const RecordedSignals& s) { return s.durations.size() == 2; }));
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(std::filesystem::is_empty(mDirectory.Path()));
    EXPECT_EQ(Occurrences(printed, "Start Recording\n"), 1u) << printed;
    EXPECT_EQ(Occurrences(printed, "Stop Recording\n"), 1u);
    EXPECT_EQ(Occurrences(printed, "start capture"), 0u);
    EXPECT_TRUE(Read<std::vector<std::string>>([](const RecordedSignals& s) { return s.clipNames; }).empty());
}

TEST_F(VLK4RecordRAWRecorderTest, ARecordingWaitsForItsRecordFolder)
{
    testing::internal::CaptureStdout();
    const std::string later = mDirectory.File("later");
    Start("ZefraQuad", false, VandelControl_None, later);
    mEngine->mRecord = true;
    Send(MakeFrame(1));
    Send(MakeFrame(2));
    ASSERT_TRUE(Eventually([this] { return mEngine->mSlotsTaken == 2; }));
    EXPECT_EQ(Durations(), 0u);
    EXPECT_EQ(Read<size_t>([](const RecordedSignals& s) { return s.levels.size(); }), 0u);

    // The first slot after the folder is there starts the clip.
    ASSERT_TRUE(QDir().mkdir(QString::fromStdString(later)));
    std::vector<CanonFrame> frames = {MakeFrame(3), MakeFrame(4)};
    Record(frames, MakeFrame(5));
    const std::string printed = testing::internal::GetCapturedStdout();

    const std::string folder = later + "/A001C003";
    for (uint32_t i = 0; i < 2; ++i)
    {
        char name[32];
        std::snprintf(name, sizeof(name), "/%08u.RMF", i + 1);
        const std::string file = EKVTestFile::Content(folder + name);
        EXPECT_TRUE(RawOf(file) == std::string(frames[i].video.begin(), frames[i].video.end())) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder + "/00000003.RMF"));
    EXPECT_EQ(Occurrences(printed, "Start Recording\n"), 1u) << printed;
    EXPECT_TRUE(Oops().empty());
}

TEST_F(VLK4RecordRAWRecorderTest, AClipWhoseFolderCannotBeMadeWritesNothing)
{
    const std::string gone = mDirectory.File("gone");
    ASSERT_TRUE(std::filesystem::create_directory(gone));
    Start("ZefraQuad", false, VandelControl_None, gone);
    mEngine->mRecord = true;
    Send(MakeFrame(1));
    ASSERT_TRUE(mSignals->WaitFor([](const RecordedSignals& s) { return s.durations.size() == 1; }));
    // The record folder goes away between the clip's first slot and its set-up.
    ASSERT_TRUE(std::filesystem::remove(gone));
    Send(MakeFrame(2));
    ASSERT_TRUE(mSignals->WaitFor([](const RecordedSignals& s) { return !s.oops.empty(); }));
    // Back again, it still gets nothing of that clip.
    ASSERT_TRUE(std::filesystem::create_directory(gone));
    Send(MakeFrame(3));
    ASSERT_TRUE(WaitForSlots(2));
    mEngine->mRecord = false;
    Send(MakeFrame(4));
    ASSERT_TRUE(mSignals->WaitFor([](const RecordedSignals& s) { return s.durations.size() == 2; }));
    EXPECT_TRUE(std::filesystem::is_empty(gone));
    const auto reports = Oops();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, 0x10000);
    EXPECT_TRUE(Read<std::vector<std::string>>([](const RecordedSignals& s) { return s.clipNames; }).empty());
    // The window is told that this recording can write nothing, once.
    EXPECT_EQ(Read<int>([](const RecordedSignals& s) { return s.recordingFailures; }), 1);
    // Every slot went back to the ring: the engine goes on taking frames, more than the ring holds.
    for (uint32_t number = 5; number < 5 + 20; ++number)
    {
        Send(MakeFrame(number));
    }
    EXPECT_TRUE(WaitForSlots(3 + 20));
}

TEST_F(VLK4RecordRAWDeviceTest, TheEngineEndsWhenItHasNoDeviceToRecordFrom)
{
    struct Case
    {
        const char* devices;
        // The board id the device gives; 0 for its own.
        uint32_t boardID;
        int code;
        const char* text;
    };
    const Case cases[] = {
        {"", 0, 2, "Zero Local Device"},
        // A board without the mailbox and the DMA block the engine needs.
        {"TrivakUltra", 0, 4, "Can't Get needed Widgets"},
        // A board with them that the engine has no writer for fails its set-up too, its text kept: the
        // window tells the device-level failures from the DMA and write failures by their number.
        {"Pemto", 0x10422200, 4, "No File Writer For Board ID 0x10422200"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.devices);
        Machine(c.devices);
        VLK4RecordRAWProbe engine(0, QString::fromStdString(mDirectory.Path()), false, VandelControl_None);
        engine.mStandInBoardID = c.boardID;
        RecordedSignals emitted(engine);
        engine.start(QThread::InheritPriority);
        ASSERT_TRUE(engine.wait(QDeadlineTimer(20000)));
        ASSERT_EQ(emitted.oops.size(), 1u);
        EXPECT_EQ(emitted.oops[0].first, c.code);
        EXPECT_EQ(emitted.oops[0].second, c.text);
        EXPECT_EQ(engine.mFileWriter.load(), nullptr);
        mDevices.reset();
    }
}

TEST_F(VLK4RecordRAWDeviceTest, DestroyingTheEngineEndsBothLoops)
{
    Start("Pemto");
    Frame frame;
    frame.frameNumber = 1;
    PostFrame(frame);
    ASSERT_TRUE(WaitForSlots(1));
    StopEngine();
    EXPECT_EQ(mEngine, nullptr);
}

// A mailbox wait that fails is either a lost device, which ends both loops once, or a failure that may
// pass: then the loop waits out the wait's time before it asks again, never going round at once, and
// takes the device's next frame when the waits work again.
TEST_F(VLK4RecordRAWDeviceTest, AFailedMailboxWaitEndsTheLoopsOrIsWaitedOutNeverRetriedAtOnce)
{
    struct Case
    {
        const char* what;
        EKVStatus failure;
        bool lost;
    };
    const Case cases[] = {
        {"the device is lost", -2, true},         {"the device is gone", -20, true},
        {"the wait target is closed", -5, false}, {"the source has no interrupt", -11, false},
        {"the transport fails", -8, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Start("Pemto");
        Frame frame;
        frame.frameNumber = 1;
        PostFrame(frame);
        ASSERT_TRUE(WaitForSlots(1));
        ASSERT_TRUE(mDevices->WaitForHostIdle(5000));
        constexpr int kFailures = 3;
        mEngine->FailMailboxWaits(c.failure, c.lost ? 1 : kFailures);
        if (c.lost)
        {
            ASSERT_TRUE(mEngine->wait(QDeadlineTimer(20000))) << "the loops did not end";
            EXPECT_TRUE(mEngine->WriterThreadFinished());
            EXPECT_EQ(Oops(),
                      (std::vector<std::pair<int, std::string>>{{6, "Device connection terminated"}}));
            EXPECT_EQ(mEngine->mPauses.load(), 0);
        }
        else
        {
            ASSERT_TRUE(Eventually([this] { return mEngine->mPauses.load() >= kFailures; }));
            EXPECT_EQ(mEngine->mFailedWaits.load(), kFailures);
            EXPECT_EQ(mEngine->mRoundsAtOnce.load(), 0);
            EXPECT_LE(mEngine->mLongestPause.load(), 100u);
            frame.frameNumber = 2;
            PostFrame(frame);
            EXPECT_TRUE(WaitForSlots(2));
            EXPECT_TRUE(Oops().empty());
        }
        StopEngine();
        mDevices.reset();
    }
}

// How the loops come to their end: the device leaves the bus, is powered down under the engine's wait
// for the mailbox, or the engine is destroyed.
enum class Ending
{
    Unplug,
    PowerDown,
    Destructor,
};

class VLK4RecordRAWLossTest : public VLK4RecordRAWRecorderTest, public ::testing::WithParamInterface<Ending>
{
};

TEST_P(VLK4RecordRAWLossTest, AClipInProgressIsClosedWhenTheLoopsEnd)
{
    const Ending ending = GetParam();
    Start("ZefraQuad");
    mEngine->mRecord = true;
    std::vector<CanonFrame> frames = {MakeFrame(1), MakeFrame(2), MakeFrame(3)};
    Send(frames[0]);
    ASSERT_TRUE(mSignals->WaitFor([](const RecordedSignals& s) { return s.durations.size() == 1; }));
    Send(frames[1]);
    Send(frames[2]);
    ASSERT_TRUE(WaitForSlots(2));

    if (ending == Ending::Destructor)
    {
        StopEngine();
    }
    else
    {
        if (ending == Ending::Unplug)
        {
            mDevices->Unplug();
        }
        else
        {
            // The engine is back in its wait for the next notice, or soon will be.
            ASSERT_TRUE(mDevices->WaitForHostIdle(5000));
            ASSERT_TRUE(mDevices->PowerDown());
        }
        ASSERT_TRUE(mEngine->wait(QDeadlineTimer(20000))) << "the loops did not end";
        EXPECT_TRUE(mEngine->WriterThreadFinished());
        const auto reports = Oops();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back(), (std::pair<int, std::string>{6, "Device connection terminated"}));
        EXPECT_EQ(std::count_if(reports.begin(), reports.end(), [](const auto& r) { return r.first == 6; }),
                  1);
        // The clip ends once the write-behind buffer has written it.
        mEngine->WaitForWriteBehind();
    }

    const std::string folder = mDirectory.File("A001C003");
    const std::string info = EKVTestFile::Content(folder + "/CLIPINFO.XML");
    EXPECT_NE(info.find("<VideoFileCount>3</VideoFileCount>"), std::string::npos) << info;
    const EKVTestTool::Result sox = EKVTestTool::Run({"sox", "--i", "00000001.wav"}, folder);
    ASSERT_TRUE(sox.started) << sox.problem;
    EXPECT_EQ(sox.exitCode, 0) << sox.err;
    EXPECT_NE(EKVTestTool::Value(sox.out, "Duration", ':').find("6006 samples"), std::string::npos)
        << sox.out;
    EXPECT_EQ(std::filesystem::file_size(folder + "/00000001.wav"), 654u + 3 * 8008u);
}

INSTANTIATE_TEST_SUITE_P(Ending, VLK4RecordRAWLossTest,
                         ::testing::Values(Ending::Unplug, Ending::PowerDown, Ending::Destructor),
                         [](const ::testing::TestParamInfo<Ending>& info)
                         {
                             switch (info.param)
                             {
                             case Ending::Unplug:
                                 return "Unplug";
                             case Ending::PowerDown:
                                 return "PowerDown";
                             case Ending::Destructor:
                                 break;
                             }
                             return "Destructor";
                         });

} // namespace
