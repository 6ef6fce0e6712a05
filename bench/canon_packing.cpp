// Cost of turning one word-aligned Canon RAW frame into the packed frame that the RMF files store.

#include "ekvsse/common/SSEFrame.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace
{

// Must stay a multiple of 3, since the frame sizes below count units of three lines: 2178 / 3 =
// 726 units.
constexpr int32_t kLines = 2178;

struct FreeDeleter
{
    // Memory from aligned_alloc has to go back through free; the default deleter would call delete
    // on it.
    void operator()(void* p) const { std::free(p); }
};

std::unique_ptr<uint8_t, FreeDeleter> AlignedBytes(size_t size)
{
    // aligned_alloc wants a size that is a multiple of the alignment, so 100 bytes become 128.
    const size_t rounded = (size + 63) / 64 * 64;
    return std::unique_ptr<uint8_t, FreeDeleter>(static_cast<uint8_t*>(std::aligned_alloc(64, rounded)));
}

void CanonPacking(benchmark::State& state)
{
    const int32_t width = static_cast<int32_t>(state.range(0));
    // The aligned form rounds the width up to a multiple of 3. At 3860 that gives 3861 * 4 = 15444
    // bytes against 15440 packed; at 4116 both are 16464, so only the narrower width carries
    // padding.
    const size_t alignedUnitBytes = static_cast<size_t>((width + 2) / 3) * 3 * 4;
    const size_t packedUnitBytes = static_cast<size_t>(width) * 4;
    const size_t alignedFrameBytes = alignedUnitBytes * (kLines / 3);
    const size_t packedFrameBytes = packedUnitBytes * (kLines / 3);
    auto aligned = AlignedBytes(alignedFrameBytes);
    auto packed = AlignedBytes(packedFrameBytes);
    uint32_t seed = 0x2545F491u;
    for (size_t i = 0; i < alignedFrameBytes; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        aligned.get()[i] = static_cast<uint8_t>(seed >> 24);
    }
    // Touches the output pages beforehand, so the first iteration does not pay for mapping them.
    std::memset(packed.get(), 0, packedFrameBytes);

    for (auto _ : state)
    {
        SSE_Frame_CanonAligned_to_CanonRaw(packed.get(), aligned.get(), width, kLines);
        benchmark::DoNotOptimize(packed.get());
        benchmark::ClobberMemory();
    }
    // Throughput counts the aligned source bytes, not the packed output.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(alignedFrameBytes));
    state.SetItemsProcessed(state.iterations());
}

} // namespace

BENCHMARK(CanonPacking)->Arg(3860)->Arg(4116)->Unit(benchmark::kMillisecond)->UseRealTime();
