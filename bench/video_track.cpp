// Capture transfers of 4096 x 2160 12-bit frames through the video track, from the slots' frame buffers in
// card memory into host memory, next to bare DMA transfers of the same frame on the same DMA block, timed
// in turn in one run. The track's share is its slot bookkeeping and its two turns of the lock around each
// DMA; the goal is under 5% over the bare DMA.

#include "bench/BenchMachine.h"
#include "ekvstuff/common/EKVBuffer.h"
#include "platform/iokit/kernel/KernelClock.h"
#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimPCIFunction.h"
#include "vlk4/device/DeviceInformationType.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/device/VLK4WidgetType.h"
#include "vlk4/sequencer/VLK4VideoTrack.h"
#include "vlk4/sequencer/VLK4VideoTrackWidget.h"
#include "vlk4/widgets/VLK4DmaIO.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// A 4096 x 2160 frame of 12-bit packed samples.
constexpr uint32_t kFrameBytes = 4096u * 2160u * 12u / 8u;
constexpr uint32_t kFrameBase = 0x1000000;
constexpr unsigned kSlots = 4;

// Frame buffers one after the other from the base; the tasks matter not here, as no sequence runs.
class FrameBlock : public VLK4VideoTrackWidget
{
public:
    EKVStatus PrepareSequence(bool, bool) override { return EKV_STATUS_SUCCESS; }
    EKVStatus ReleaseSequence(bool, bool) override { return EKV_STATUS_SUCCESS; }
    EKVStatus GetSequencePipelineDepth(unsigned advance, unsigned& depth) override
    {
        depth = advance + 1;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus GetSequenceNumTasks(unsigned& count) override
    {
        count = 1;
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus WriteSequenceTasks(unsigned slot, unsigned, unsigned& frameAddress, unsigned& frameSize,
                                 _VLK4RegSequenceTask* tasks) override
    {
        frameAddress = kFrameBase + slot * kFrameBytes;
        frameSize = kFrameBytes;
        tasks[0] = {};
        return EKV_STATUS_SUCCESS;
    }
};

// A simulated camera on a manual clock, opened through the driver, with a capture track of four slots
// prepared on it and called as the sequencer would call it.
class Capture
{
public:
    Capture() : mMachine("Pemto", true)
    {
        // The driver's wait for a DMA engine's completion must not run out on a loaded machine: the
        // kernel clock stands still, the times are taken on the host's own.
        KernelClockHold();
        DeviceInformationType info = mMachine.FirstDevice("Pemto");
        info.deviceType = VLK4_DeviceType_Pemto;
        mOpen = info.service != 0 && mDevice.Initialize(info) == 2 && mDevice.Open() == 2 &&
                mTrack.Initialize(&mDevice) == 2 && mTrack.SetCaptureMode(true) == 2 &&
                mTrack.AddWidget(&mBlock) == 2 && mTrack.NumTasksRequired() == 1 &&
                mTrack.Prepare(VLK4_SequencerMode_ValidWait, kSlots, 30000, 1001, nullptr) == 2;
        for (unsigned slot = 0; mOpen && slot < kSlots; slot++)
        {
            _VLK4RegSequenceTask task{};
            mOpen = mTrack.TaskInit(slot, &task) == 2;
        }
        mpDma = dynamic_cast<VLK4DmaIO*>(mDevice.GetWidget(VLK4_WidgetType_DmaIO, 0));
        mOpen = mOpen && mpDma != nullptr;
    }

    ~Capture()
    {
        mTrack.Release();
        mDevice.Close();
        KernelClockRelease();
    }

    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;

    bool IsOpen() const { return mOpen; }
    SimCardMemory& CardMemory() { return mMachine.Device().CardMemory(); }
    VLK4VideoTrack& Track() { return mTrack; }
    VLK4DmaIO& Dma() { return *mpDma; }

    // The sequencer's part for the slot: queued, captured, harvested.
    void Captured(unsigned slot)
    {
        VLK4SequencerData data{};
        data.slot = slot;
        data.state = 0x08;
        mTrack.SlotValid(&data);
        mTrack.SlotDone(&data);
    }

private:
    BenchMachine mMachine;
    VLK4PemtoDevice mDevice;
    FrameBlock mBlock;
    VLK4VideoTrack mTrack;
    VLK4DmaIO* mpDma = nullptr;
    bool mOpen = false;
};

void BM_VideoTrackCaptureNextToBareDma(benchmark::State& state)
{
    Capture capture;
    std::vector<uint8_t> frame(kFrameBytes);
    for (size_t i = 0; i < frame.size(); i++)
    {
        frame[i] = static_cast<uint8_t>(i * 131 + (i >> 12));
    }
    bool written = capture.IsOpen();
    for (unsigned slot = 0; written && slot < kSlots; slot++)
    {
        written = capture.CardMemory().Write(kFrameBase + slot * kFrameBytes, frame.data(), kFrameBytes);
    }
    EKVBuffer host;
    if (!written || host.AllocateBuffer(kFrameBytes) <= 0)
    {
        state.SkipWithError("the simulated camera could not be opened");
        return;
    }
    void* hostBytes = host.GetBuffer();

    Clock::duration trackTime{};
    Clock::duration bareTime{};
    unsigned slot = 0;
    for (auto _ : state)
    {
        capture.Captured(slot);
        VLK4VideoTrackTransfer transfer(hostBytes, kFrameBytes);
        const Clock::time_point start = Clock::now();
        const EKVStatus tracked = capture.Track().TransferVideoBuffer(transfer);
        const Clock::time_point middle = Clock::now();
        const EKVStatus bare = capture.Dma().DoDma(false, hostBytes, kFrameBase + slot * kFrameBytes,
                                                   kFrameBytes, 1, 0, 0, false);
        const Clock::time_point end = Clock::now();
        trackTime += middle - start;
        bareTime += end - middle;
        if (tracked != 2 || bare != 2 || transfer.bufferStatus.transferStatus != 2)
        {
            state.SkipWithError("a transfer failed");
            return;
        }
        benchmark::DoNotOptimize(hostBytes);
        slot = (slot + 1) % kSlots;
    }
    if (std::memcmp(hostBytes, frame.data(), kFrameBytes) != 0)
    {
        state.SkipWithError("the frame did not arrive intact");
        return;
    }
    const double frames = static_cast<double>(state.iterations());
    const double trackMs = std::chrono::duration<double, std::milli>(trackTime).count() / frames;
    const double bareMs = std::chrono::duration<double, std::milli>(bareTime).count() / frames;
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * kFrameBytes);
    state.counters["track_ms"] = trackMs;
    state.counters["bare_dma_ms"] = bareMs;
    state.counters["track_over_bare_percent"] = 100.0 * (trackMs - bareMs) / bareMs;
}
BENCHMARK(BM_VideoTrackCaptureNextToBareDma)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
