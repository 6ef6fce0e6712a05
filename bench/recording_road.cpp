// The recording road end to end: a simulated camera streams 4096 x 2160 packed Bayer frames, the recording
// engine takes each through the driver into its ring and writes it as a DNG file of a clip. Next to it, in
// the same run, the parts that bound it: one frame moved from card memory to a host slot through the
// engine's DMA block, the disk's sequential write rate in frame-sized chunks, and the camera preview alone.
//
// RecordingRoadFreeRunning steps the camera on its manual clock as fast as the host takes the frames;
// RecordingRoadRealTime lets it make frames at its own rate (30 a second) for some seconds and counts the
// frames it had to drop because the host had not taken the one before. Clips go to $TMPDIR (else /tmp),
// on the same disk as the sequential write, and are removed afterwards.

#include "ekvdriver/vlk4/driver/mac/device/VLK4MacDriverBundle.h"
#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOCatalogue.h"
#include "platform/sim/SimCameraPicture.h"
#include "platform/sim/SimDeviceList.h"
#include "platform/sim/SimDeviceProcessor.h"
#include "platform/sim/SimMachine.h"
#include "platform/sim/SimPCIFunction.h"
#include "tests/vlk4/utility/RawFrameSlot.h"
#include "tests/vlk4/utility/VLK4RecordRAWProbe.h"
#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceFactory.h"
#include "vlk4/device/VLK4WidgetType.h"
#include "vlk4/widgets/VLK4DmaIO.h"

#include <benchmark/benchmark.h>

#include <QObject>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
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
constexpr double kRealTimeSeconds = 4.0;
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

// A machine of simulated devices made current for the program's platform calls, with the driver loaded.
class Machine
{
public:
    Machine(const std::string& devices, bool manualClock)
    {
        IOCatalogue::addDrivers(&cVLK4MacDriverBundle);
        mMachine = std::make_unique<SimMachine>(SimDeviceList::Parse(devices), manualClock);
        IORegistry::SetCurrent(mMachine->Registry());
    }

    ~Machine()
    {
        mMachine.reset();
        IORegistry::SetCurrent(nullptr);
    }

    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    SimPCIFunction& Device() { return mMachine->Device(0); }
    SimDeviceProcessor& Processor() { return *mMachine->Device(0).Processor(); }

private:
    std::unique_ptr<SimMachine> mMachine;
};

// The engine on the machine's camera, recording into a folder of its own, with what it reports counted.
class Road
{
public:
    Road(const std::string& devices, bool manualClock) : mMachine(devices, manualClock)
    {
        mFolder = BenchDirectory();
        mEngine = std::make_unique<VLK4RecordRAWProbe>(0, QString::fromStdString(mFolder), false,
                                                       VandelControl_None);
        QObject::connect(
            mEngine.get(), &VLK4RecordRAW::unitName, mEngine.get(), [this](QString) { mUp = true; },
            Qt::DirectConnection);
        QObject::connect(
            mEngine.get(), &VLK4RecordRAW::oops, mEngine.get(),
            [this](int code, QString)
            {
                if (code == 0)
                {
                    mDropReports++;
                }
                else
                {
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
        if (!mFolder.empty())
        {
            std::error_code ignored;
            std::filesystem::remove_all(mFolder, ignored);
        }
    }

    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    bool Running() const { return mRunning; }
    VLK4RecordRAWProbe& Engine() { return *mEngine; }
    Machine& Devices() { return mMachine; }
    int DropReports() const { return mDropReports; }
    int Failures() const { return mFailures; }

private:
    QuietOutput mQuiet;
    Machine mMachine;
    std::string mFolder;
    std::unique_ptr<VLK4RecordRAWProbe> mEngine;
    std::atomic<bool> mUp{false};
    std::atomic<int> mDropReports{0};
    std::atomic<int> mFailures{0};
    bool mRunning = false;
};

// Frames written per second when the camera makes its next frame as soon as the host has taken the
// notice of the last. host_take_ms is the time from a frame's making to the host's taking its notice; once
// the writer falls behind and the ring is full, it includes the wait for a free slot.
void RecordingRoadFreeRunning(benchmark::State& state)
{
    for (auto _ : state)
    {
        Road road("Pemto", true);
        if (!road.Running())
        {
            state.SkipWithError("the engine did not come up");
            return;
        }
        SimPCIFunction& camera = road.Devices().Device();
        SimDeviceProcessor& processor = road.Devices().Processor();
        // A few frames to preview nothing, so that the first frame buffers are laid out.
        for (int i = 0; i < 4; ++i)
        {
            camera.StepFrame();
            processor.WaitForHostIdle(kWaitMilliseconds);
        }
        const uint64_t droppedBefore = processor.FramesDropped();

        road.Engine().mRecord = true;
        Clock::duration taking{};
        const Clock::time_point start = Clock::now();
        for (uint32_t frame = 0; frame < kFreeRunningFrames; ++frame)
        {
            const Clock::time_point made = Clock::now();
            camera.StepFrame();
            if (!processor.WaitForHostIdle(kWaitMilliseconds))
            {
                state.SkipWithError("the host stopped taking frames");
                return;
            }
            taking += Clock::now() - made;
        }
        if (!WaitUntil([&] { return road.Engine().getFramesWritten() >= kFreeRunningFrames; }))
        {
            state.SkipWithError("the writer did not write every frame");
            return;
        }
        const double elapsed = Seconds(Clock::now() - start);
        road.Engine().mRecord = false;
        camera.StepFrame();
        processor.WaitForHostIdle(kWaitMilliseconds);

        state.SetIterationTime(elapsed);
        state.counters["fps"] = kFreeRunningFrames / elapsed;
        state.counters["frames"] = kFreeRunningFrames;
        state.counters["dropped_on_device"] = static_cast<double>(processor.FramesDropped() - droppedBefore);
        state.counters["drops_reported"] = road.DropReports();
        state.counters["failures"] = road.Failures();
        state.counters["host_take_ms"] = 1000.0 * Seconds(taking) / kFreeRunningFrames;
    }
}
BENCHMARK(RecordingRoadFreeRunning)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// The camera at its own rate of 30 frames a second for some seconds while the engine records.
void RecordingRoadRealTime(benchmark::State& state)
{
    for (auto _ : state)
    {
        Road road("Pemto:rate=30", false);
        if (!road.Running())
        {
            state.SkipWithError("the engine did not come up");
            return;
        }
        SimDeviceProcessor& processor = road.Devices().Processor();
        // Past the first frames, which lay out the frame buffers.
        WaitUntil([&] { return processor.FramesProduced() >= 8; });

        const uint64_t producedBefore = processor.FramesProduced();
        const uint64_t droppedBefore = processor.FramesDropped();
        road.Engine().mRecord = true;
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::duration<double>(kRealTimeSeconds));
        const uint64_t produced = processor.FramesProduced() - producedBefore;
        const uint64_t dropped = processor.FramesDropped() - droppedBefore;
        const double elapsed = Seconds(Clock::now() - start);
        // The clip's files at the end of the run: a writer that keeps up is at most a frame or two behind.
        const uint32_t written = road.Engine().getFramesWritten();
        road.Engine().mRecord = false;

        state.SetIterationTime(elapsed);
        state.counters["device_fps"] = static_cast<double>(produced) / elapsed;
        state.counters["frames"] = static_cast<double>(produced);
        state.counters["written"] = written;
        state.counters["dropped_on_device"] = static_cast<double>(dropped);
        state.counters["drops_reported"] = road.DropReports();
        state.counters["failures"] = road.Failures();
    }
}
BENCHMARK(RecordingRoadRealTime)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

// One camera frame from card memory into a host slot through the engine's DMA block, as the engine moves
// the video of every frame.
void DmaFrameThroughDmaIO(benchmark::State& state)
{
    Machine machine("Pemto", true);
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
    std::vector<uint8_t> slot(kFrameBytes, 0);
    if (dma == nullptr || dma->DoDma(false, slot.data(), kFrameCard, kFrameBytes, 1, 0, 0, false) != 2 ||
        slot != frame)
    {
        state.SkipWithError("the frame did not arrive intact");
        return;
    }
    for (auto _ : state)
    {
        if (dma->DoDma(false, slot.data(), kFrameCard, kFrameBytes, 1, 0, 0, false) != 2)
        {
            state.SkipWithError("a transfer failed");
            return;
        }
        benchmark::DoNotOptimize(slot.data());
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
    std::atomic<int> images{0};
    QObject::connect(
        &engine, &VLK4Record::newFrameSignal, &engine, [&images](QImage, bool) { images++; },
        Qt::DirectConnection);
    for (auto _ : state)
    {
        engine.PreviewPemtoRaw(packed.data(), kFrameBytes);
    }
    if (images != static_cast<int>(state.iterations()))
    {
        state.SkipWithError("a preview was not made");
    }
}
BENCHMARK(CameraPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
