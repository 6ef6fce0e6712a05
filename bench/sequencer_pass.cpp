// The register sequencer's pass against a simulated Pemto on its manual clock: from the tick of the
// sequence clock to the end of the sequencer loop's pass that took it in (status poll, one slot harvested
// with its read-back, one queued with its tasks, the control block's track words), next to the bare
// round trip of the same tick to an event that the device's interrupt link signals, as it signals the
// sequencer's clock. The goal is a pass well under one frame period (41.7 ms at 23.98); frame_period_ms is
// reported beside it.

#include "bench/BenchMachine.h"
#include "platform/sim/SimPCIFunction.h"
#include "tests/vlk4/sequencer/VLK4SequencerTestAccess.h"
#include "vlk4/device/DeviceInformationType.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4InterruptLink.h"
#include "vlk4/device/VLK4InterruptVector.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/sequencer/VLK4Sequencer.h"
#include "vlk4/sequencer/VLK4SequencerTrack.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>

namespace
{

using Clock = std::chrono::steady_clock;

// Plain registers of the board.
constexpr uint32_t kWritten = 0x3000;
constexpr uint32_t kRead = 0x3001;
constexpr unsigned kWaitMilliseconds = 20000;
constexpr double kFramePeriodMs = 1000.0 * 1001.0 / 24000.0;

// One write and one read at stage 0 in every slot, both queued and harvested by the loop.
class PassTrack : public VLK4SequencerTrack
{
public:
    unsigned NumTasksRequired() override { return 2; }
    bool TaskWriteRequired() override { return true; }
    bool TaskReadRequired() override { return true; }
    bool SeqStateRequired() override { return true; }
    unsigned TaskValid(unsigned) override { return 1; }
    EKVStatus TaskWrite(unsigned slot, _VLK4RegSequenceTask* tasks) override
    {
        tasks[0] = {1, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, kWritten, slot, 0xFFFFFFFFu, 0};
        tasks[1] = {2, 0xFFFFFFFFu, 0xFFFFFFFFu, 0, kRead, 0, 0xFFFFFFFFu, 0};
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus TaskRead(unsigned, _VLK4RegSequenceTask* tasks) override
    {
        readBack = tasks[1].readBack;
        return EKV_STATUS_SUCCESS;
    }

    uint32_t readBack = 0;
};

class Board
{
public:
    Board() : mMachine("Pemto", true)
    {
        DeviceInformationType info = mMachine.FirstDevice("Pemto");
        info.deviceType = VLK4_DeviceType_Pemto;
        mOpen = info.service != 0 && mDevice.Initialize(info) == 2 && mDevice.Open() == 2;
    }

    ~Board() { mDevice.Close(); }

    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    bool IsOpen() const { return mOpen; }
    VLK4PemtoDevice& Device() { return mDevice; }
    bool Tick() { return mMachine.Device().SequenceClock().Tick(); }
    uint64_t Ticks() { return mMachine.Device().SequenceClock().Ticks(); }

private:
    BenchMachine mMachine;
    VLK4PemtoDevice mDevice;
    bool mOpen = false;
};

void ReportPeriod(benchmark::State& state)
{
    state.counters["frame_period_ms"] = kFramePeriodMs;
    state.SetItemsProcessed(state.iterations());
}

void BM_SequencerTickToEndOfPass(benchmark::State& state)
{
    Board board;
    if (!board.IsOpen())
    {
        state.SkipWithError("the simulated Pemto could not be opened");
        return;
    }
    PassTrack track;
    VLK4Sequencer sequencer("Bench");
    if (sequencer.Initialize(&board.Device()) != 2 ||
        sequencer.SetClockSource(VLK4_InterruptSource_VideoOutput) != 2 || sequencer.AddTrack(&track) != 2 ||
        sequencer.Prepare() != 2 || sequencer.Start() != 2)
    {
        state.SkipWithError("the sequencer could not be started");
        return;
    }
    EKVEvent& passed = VLK4SequencerTestAccess::PassDone(sequencer);
    for (auto _ : state)
    {
        const int64_t tick = static_cast<int64_t>(board.Ticks()) + 1;
        passed.Clear();
        if (!board.Tick())
        {
            state.SkipWithError("the tick was not served");
            break;
        }
        // Each pass signals at its end; the one that polled after the tick is the one wanted.
        VLK4SequencerStatus status{};
        while (sequencer.GetStatus(status) == 2 && status.interruptTime < tick)
        {
            passed.Clear();
            if (sequencer.GetStatus(status) == 2 && status.interruptTime >= tick)
            {
                break;
            }
            if (passed.WaitForSignal(kWaitMilliseconds) != 2)
            {
                state.SkipWithError("no pass took the tick in");
                return;
            }
        }
    }
    benchmark::DoNotOptimize(track.readBack);
    ReportPeriod(state);
}

void BM_InterruptWaitRoundTrip(benchmark::State& state)
{
    Board board;
    if (!board.IsOpen())
    {
        state.SkipWithError("the simulated Pemto could not be opened");
        return;
    }
    VLK4DeviceControl* control = board.Device().GetDeviceControl();
    unsigned long long mask = 0;
    if (control->GetInterruptVector()->SourceToMask(VLK4_InterruptSource_VideoOutput, mask) != 2)
    {
        state.SkipWithError("no mask for the output frame interrupt");
        return;
    }
    // The way the sequencer hears its clock: the link's own thread waits in the driver and signals the
    // event.
    VLK4InterruptLink* link = control->GetInterruptLink();
    EKVEvent interrupted(true, "");
    if (link->EventConfig(mask, &interrupted) != 2)
    {
        state.SkipWithError("the interrupt link took no event");
        return;
    }
    for (auto _ : state)
    {
        interrupted.Clear();
        if (!board.Tick())
        {
            state.SkipWithError("the tick was not served");
            break;
        }
        if (interrupted.WaitForSignal(kWaitMilliseconds) != 2)
        {
            state.SkipWithError("the interrupt never reached the event");
            break;
        }
    }
    link->EventRemove(mask, &interrupted);
    ReportPeriod(state);
}

} // namespace

BENCHMARK(BM_SequencerTickToEndOfPass)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_InterruptWaitRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime();
