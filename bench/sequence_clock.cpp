// The simulated Trivak Ultra's sequence clock in real time at rate=24, as the driver's register sequences
// count it: the clock count that a running sequence reports, per second of wall time, next to the 24 that
// the rate asks for.

#include "bench/BenchMachine.h"
#include "vlk4/device/DeviceInformationType.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <thread>

namespace
{

// The Trivak Ultra's output frame source (feature tables).
constexpr unsigned long long kVideoOutput = 0x100;
constexpr unsigned long long kOpen = 0x1;
constexpr unsigned long long kClose = 0x2;
constexpr unsigned long long kStatus = 0x40;
constexpr unsigned long long kStartTime = 0x10;

class Clocked
{
public:
    Clocked() : mMachine("TrivakUltra:rate=24", false)
    {
        const DeviceInformationType info = mMachine.FirstDevice("TrivakUltra");
        mOpen = info.service != 0 && mTransport.Initialize(info) == 2 && mTransport.Open() == 2 &&
                mMessage.Initialize(&mTransport) == 2 &&
                mMessage.RegisterSequenceInit(&mSequence, kVideoOutput, 1, 1, 32, kOpen) == 2 &&
                mMessage.RegisterSequenceControl(&mSequence, -1, 0, 0, nullptr, 0, 0, 0, 0, kStartTime) == 2;
    }

    ~Clocked()
    {
        if (mOpen)
        {
            mMessage.RegisterSequenceInit(&mSequence, 0, 0, 0, 0, kClose);
        }
        mTransport.Close();
    }

    Clocked(const Clocked&) = delete;
    Clocked& operator=(const Clocked&) = delete;

    bool IsOpen() const { return mOpen; }

    // The clock count of the sequence's last tick; -1 when the status cannot be read.
    long long ClockCount()
    {
        long long count = -1;
        if (mMessage.RegisterSequenceStatus(&mSequence, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            &count, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, kStatus) != 2)
        {
            return -1;
        }
        return count;
    }

private:
    BenchMachine mMachine;
    VLK4LocalIO mTransport;
    VLK4LocalMessage mMessage;
    unsigned int mSequence = 0;
    bool mOpen = false;
};

void BM_SequenceClockTicksPerSecond(benchmark::State& state)
{
    Clocked clocked;
    if (!clocked.IsOpen())
    {
        state.SkipWithError("the simulated Trivak Ultra could not be opened");
        return;
    }
    using Clock = std::chrono::steady_clock;
    long long ticks = 0;
    Clock::duration elapsed{};
    for (auto _ : state)
    {
        const long long first = clocked.ClockCount();
        const Clock::time_point start = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(2));
        const long long last = clocked.ClockCount();
        elapsed += Clock::now() - start;
        if (first < 0 || last < first)
        {
            state.SkipWithError("the sequence status could not be read");
            return;
        }
        ticks += last - first;
    }
    state.counters["ticks_per_second"] =
        static_cast<double>(ticks) / std::chrono::duration<double>(elapsed).count();
    state.counters["expected_ticks_per_second"] = 24;
}
BENCHMARK(BM_SequenceClockTicksPerSecond)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);

} // namespace
