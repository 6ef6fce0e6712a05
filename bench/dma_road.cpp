// A frame moved from card memory into a host slot through the whole local road (the program's transport, the
// platform's user-client call, the driver's DMA module and engine, and the simulated board's DMA engine),
// next to a plain memcpy of the same size. The DMA benchmark also times memcpy itself in the same run and
// reports the ratio of the two rates.

#include "bench/BenchMachine.h"
#include "ekvstuff/common/EKVBuffer.h"
#include "platform/sim/SimCardMemory.h"
#include "vlk4/device/DeviceInformationType.h"
#include "vlk4/device/VLK4LocalMessage.h"
#include "vlk4/device/mac/VLK4LocalIO.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// A 4096 x 2160 frame of 12-bit packed Bayer samples, as the camera sends it.
constexpr size_t kFrameBytes = 13271040;
constexpr uint64_t kFrameCard = 0x1000000;
// The camera's first card-to-system engine.
constexpr unsigned long kFromCard = 4;

std::vector<uint8_t> Pattern(size_t size)
{
    std::vector<uint8_t> bytes(size);
    uint32_t state = 2463534242u;
    for (uint8_t& byte : bytes)
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state);
    }
    return bytes;
}

// A simulated camera in real time, its driver loaded, and a program's open transport to it.
class Road
{
public:
    Road() : mMachine("Pemto", false)
    {
        const DeviceInformationType info = mMachine.FirstDevice("Pemto");
        mOpen = info.service != 0 && mTransport.Initialize(info) == 2 && mTransport.Open() == 2 &&
                mMessage.Initialize(&mTransport) == 2;
    }

    ~Road() { mTransport.Close(); }

    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    bool IsOpen() const { return mOpen; }
    SimCardMemory& CardMemory() { return mMachine.Device().CardMemory(); }

    EKVStatus FromCard(void* host, uint64_t card, uint64_t bytes)
    {
        return mMessage.DmaTransfer(0, kFromCard, host, card, bytes, 0, 0, static_cast<unsigned int>(bytes),
                                    1, false, false);
    }

private:
    BenchMachine mMachine;
    VLK4LocalIO mTransport;
    VLK4LocalMessage mMessage;
    bool mOpen = false;
};

// A frame-sized block allocated as the recording engine allocates its ring's slots, holding the bytes
// given.
class FrameBlock
{
public:
    explicit FrameBlock(const std::vector<uint8_t>& bytes)
    {
        if (mBuffer.AllocateBuffer(bytes.size()) > 0)
        {
            std::memcpy(mBuffer.GetBuffer(), bytes.data(), bytes.size());
        }
    }

    uint8_t* Data() { return static_cast<uint8_t*>(mBuffer.GetBuffer()); }
    bool Holds(const std::vector<uint8_t>& bytes)
    {
        return Data() != nullptr && std::memcmp(Data(), bytes.data(), bytes.size()) == 0;
    }

private:
    EKVBuffer mBuffer;
};

void BM_MemcpyFrame(benchmark::State& state)
{
    FrameBlock source(Pattern(kFrameBytes));
    FrameBlock destination(std::vector<uint8_t>(kFrameBytes, 0));
    for (auto _ : state)
    {
        std::memcpy(destination.Data(), source.Data(), kFrameBytes);
        benchmark::DoNotOptimize(destination.Data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFrameBytes));
}
BENCHMARK(BM_MemcpyFrame)->Unit(benchmark::kMillisecond);

void BM_DmaFrameCardToHost(benchmark::State& state)
{
    Road road;
    const std::vector<uint8_t> frame = Pattern(kFrameBytes);
    if (!road.IsOpen() || !road.CardMemory().Write(kFrameCard, frame.data(), kFrameBytes))
    {
        state.SkipWithError("the simulated camera could not be opened");
        return;
    }
    FrameBlock slot(std::vector<uint8_t>(kFrameBytes, 0));
    if (road.FromCard(slot.Data(), kFrameCard, kFrameBytes) != 2 || !slot.Holds(frame))
    {
        state.SkipWithError("the frame did not arrive intact");
        return;
    }
    // memcpy between two blocks of the slot's kind, touched as the slot and the card memory are.
    FrameBlock source(frame);
    FrameBlock destination(std::vector<uint8_t>(kFrameBytes, 0));

    using Clock = std::chrono::steady_clock;
    Clock::duration road_time{};
    Clock::duration memcpy_time{};
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        const EKVStatus status = road.FromCard(slot.Data(), kFrameCard, kFrameBytes);
        road_time += Clock::now() - start;
        if (status != 2)
        {
            state.SkipWithError("a transfer failed");
            return;
        }
        benchmark::DoNotOptimize(slot.Data());

        state.PauseTiming();
        const Clock::time_point copied = Clock::now();
        std::memcpy(destination.Data(), source.Data(), kFrameBytes);
        benchmark::DoNotOptimize(destination.Data());
        benchmark::ClobberMemory();
        memcpy_time += Clock::now() - copied;
        state.ResumeTiming();
    }
    const auto bytes = static_cast<double>(state.iterations()) * static_cast<double>(kFrameBytes);
    const double road_rate = bytes / std::chrono::duration<double>(road_time).count();
    const double memcpy_rate = bytes / std::chrono::duration<double>(memcpy_time).count();
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["road_bytes_per_second"] = benchmark::Counter(road_rate);
    state.counters["memcpy_bytes_per_second"] = benchmark::Counter(memcpy_rate);
    state.counters["ratio_to_memcpy"] = road_rate / memcpy_rate;
}
BENCHMARK(BM_DmaFrameCardToHost)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a transfer costs beyond its bytes: a page through the same road.
void BM_DmaPageCardToHost(benchmark::State& state)
{
    Road road;
    std::vector<uint8_t> slot(4096, 0);
    if (!road.IsOpen())
    {
        state.SkipWithError("the simulated camera could not be opened");
        return;
    }
    for (auto _ : state)
    {
        if (road.FromCard(slot.data(), kFrameCard, slot.size()) != 2)
        {
            state.SkipWithError("a transfer failed");
            return;
        }
    }
}
BENCHMARK(BM_DmaPageCardToHost)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace
