// The pixel conversion library's row routines beside FFmpeg's libswscale on the same conversions and frame
// sizes, both on one thread. Every iteration converts one whole frame with each; the reported time is the
// library's, and "vs_swscale" is the library's frame rate over libswscale's (above 1 is faster).
// libswscale has no v210, so the v210 conversions stand beside its nearest, planar 10-bit 4:2:2.

#include "ekvsse/common/SSECbYCrY8.h"
#include "ekvsse/common/SSEFrame.h"
#include "ekvsse/common/SSERgbPacking.h"
#include "ekvsse/common/SSEV210.h"

#include <benchmark/benchmark.h>

// The FFmpeg headers are plain C and declare no C++ linkage guard; without this block the calls
// would be name-mangled and fail to link.
extern "C"
{
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{

// Room that libswscale's vector loops may read or write past a plane's end.
constexpr size_t kSlack = 256;

// The result is kSlack bytes longer than asked, so callers must take the frame size from their own
// arithmetic and not from size(). The seed is fixed, which gives every run the same input.
std::vector<uint8_t> NoiseBytes(size_t size)
{
    std::vector<uint8_t> bytes(size + kSlack);
    uint32_t seed = 0x2545F491u;
    for (uint8_t& byte : bytes)
    {
        // A linear congruential step modulo 2^32. The top byte is taken because the low bits of
        // such a generator repeat after short periods.
        seed = seed * 1664525u + 1013904223u;
        byte = static_cast<uint8_t>(seed >> 24);
    }
    return bytes;
}

// 10-bit samples in 16-bit words (RGB48_LE for the library's RGB48 reader takes the high byte, so any
// 16-bit value serves; YUV planes must stay inside 10 bits).
std::vector<uint8_t> NoiseTenBit(size_t words)
{
    std::vector<uint8_t> bytes = NoiseBytes(2 * words);
    for (size_t i = 0; i < words; ++i)
    {
        // Samples are little-endian, so the odd byte is the high one; keeping its two low bits
        // caps a word at 0x03FF, or 1023.
        bytes[2 * i + 1] &= 0x03;
    }
    return bytes;
}

// Six pixels fill 16 bytes, and a remainder takes only the 32-bit words it needs, without padding
// the row to a wider boundary. 1920 gives 320 * 16 = 5120 bytes; 4096 is 682 groups and 4 pixels,
// so 10912 + 12 = 10924.
size_t V210RowBytes(int width)
{
    static const size_t partial[6] = {0, 4, 8, 8, 12, 12};
    return 16 * static_cast<size_t>(width / 6) + partial[width % 6];
}

// One frame conversion by libswscale between packed or planar pictures.
class SwsFrame
{
public:
    // The same matrix is set for source and destination, and it must match the one in the library
    // routine being compared. Both range flags are 0, meaning limited-range YUV; brightness is 0,
    // while contrast and saturation are 1.0 in 16.16 fixed point.
    SwsFrame(int srcWidth, int srcHeight, AVPixelFormat from, int dstWidth, int dstHeight, AVPixelFormat to,
             int flags, int colourSpace)
        : mpContext(sws_getContext(srcWidth, srcHeight, from, dstWidth, dstHeight, to, flags, nullptr,
                                   nullptr, nullptr)),
          mSrcHeight(srcHeight)
    {
        if (mpContext != nullptr)
        {
            const int* coefficients = sws_getCoefficients(colourSpace);
            sws_setColorspaceDetails(mpContext, coefficients, 0, coefficients, 0, 0, 1 << 16, 1 << 16);
        }
    }
    ~SwsFrame() { sws_freeContext(mpContext); }
    // The context is owned through a raw pointer, so a copy would free it twice.
    SwsFrame(const SwsFrame&) = delete;
    SwsFrame& operator=(const SwsFrame&) = delete;

    bool Valid() const { return mpContext != nullptr; }
    void Run(const uint8_t* const src[], const int srcStride[], uint8_t* const dst[], const int dstStride[])
    {
        // The whole picture goes in as a single slice that starts at row 0. Strides are in bytes.
        sws_scale(mpContext, src, srcStride, 0, mSrcHeight, dst, dstStride);
    }

private:
    SwsContext* mpContext;
    int mSrcHeight;
};

typedef std::chrono::steady_clock Clock;

// Times `ours` and `theirs` once per iteration; the iteration time is ours.
template <typename Ours, typename Theirs> void Compare(benchmark::State& state, Ours&& ours, Theirs&& theirs)
{
    // The totals are kept apart from the benchmark's own clock, because each iteration runs both
    // conversions but reports only the first.
    double oursSeconds = 0.0;
    double theirsSeconds = 0.0;
    for (auto _ : state)
    {
        const Clock::time_point start = Clock::now();
        ours();
        // Makes the compiler finish the stores into the output before the clock is read; otherwise
        // work could move across the timing boundary.
        benchmark::ClobberMemory();
        const Clock::time_point middle = Clock::now();
        theirs();
        benchmark::ClobberMemory();
        const Clock::time_point end = Clock::now();
        const double mine = std::chrono::duration<double>(middle - start).count();
        oursSeconds += mine;
        theirsSeconds += std::chrono::duration<double>(end - middle).count();
        // Takes effect through the UseManualTime set in Sizes; without it the reported time would
        // cover both conversions.
        state.SetIterationTime(mine);
    }
    const double frames = static_cast<double>(state.iterations());
    // With 2 ms per frame for ours and 5 ms for theirs, swscale_ms is 5 and vs_swscale is 2.5. The
    // zero check keeps the division defined when nothing was timed.
    state.counters["swscale_ms"] = 1e3 * theirsSeconds / frames;
    state.counters["vs_swscale"] = oursSeconds > 0.0 ? theirsSeconds / oursSeconds : 0.0;
}

// Runs a row routine over a frame on the calling thread.
void Rows(SSE_RowRoutine routine, uint8_t* dst, size_t dstStride, const uint8_t* src, size_t srcStride,
          int width, int height)
{
    for (int row = 0; row < height; ++row)
    {
        // Strides are bytes and width is pixels. The size_t strides make the row offsets size_t
        // too, so they are not limited to the range of int.
        routine(dst + row * dstStride, src + row * srcStride, width);
    }
}

void BGRA8ToCbYCrY8(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::vector<uint8_t> bgra = NoiseBytes(static_cast<size_t>(width) * height * 4);
    // The vector zero-fills its storage, so the pages are already touched when timing starts. Only
    // the libswscale buffer gets the slack.
    std::vector<uint8_t> ours(static_cast<size_t>(width) * height * 2);
    std::vector<uint8_t> theirs(ours.size() + kSlack);
    // Source and destination sizes are equal, so SWS_POINT asks for the cheapest sampling and the
    // comparison stays one of colour conversion.
    SwsFrame sws(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_UYVY422, SWS_POINT, SWS_CS_ITU709);
    const uint8_t* src[] = {bgra.data()};
    const int srcStride[] = {width * 4};
    uint8_t* dst[] = {theirs.data()};
    const int dstStride[] = {width * 2};
    Compare(
        state,
        [&]
        { Rows(SSE_BGRA8_To_CbYCrY8_709, ours.data(), width * 2, bgra.data(), width * 4, width, height); },
        [&] { sws.Run(src, srcStride, dst, dstStride); });
}

void CbYCrY8ToBGRA8(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::vector<uint8_t> uyvy = NoiseBytes(static_cast<size_t>(width) * height * 2);
    std::vector<uint8_t> ours(static_cast<size_t>(width) * height * 4);
    std::vector<uint8_t> theirs(ours.size() + kSlack);
    // This direction uses the BT.601 matrix, in step with the 601 routine timed below.
    SwsFrame sws(width, height, AV_PIX_FMT_UYVY422, width, height, AV_PIX_FMT_BGRA, SWS_POINT, SWS_CS_ITU601);
    const uint8_t* src[] = {uyvy.data()};
    const int srcStride[] = {width * 2};
    uint8_t* dst[] = {theirs.data()};
    const int dstStride[] = {width * 4};
    Compare(
        state,
        [&]
        { Rows(SSE_CbYCrY8_601_To_BGRA8, ours.data(), width * 4, uyvy.data(), width * 2, width, height); },
        [&] { sws.Run(src, srcStride, dst, dstStride); });
}

// The planes of a 10-bit 4:2:2 frame for libswscale.
struct Planes10
{
    // 4:2:2 halves the chroma across but not down. At 1920 wide the luma stride is 3840 bytes, and
    // each chroma plane has 960 two-byte samples, hence a stride of 1920.
    Planes10(int width, int height)
        : y(NoiseTenBit(static_cast<size_t>(width) * height)),
          cb(NoiseTenBit(static_cast<size_t>(width / 2) * height)),
          cr(NoiseTenBit(static_cast<size_t>(width / 2) * height)), data{y.data(), cb.data(), cr.data()},
          stride{width * 2, width, width}
    {
    }
    // The vectors must be declared before data, since members are initialised in declaration order
    // and data takes their addresses. A copied object would still point into the original's
    // planes.
    std::vector<uint8_t> y;
    std::vector<uint8_t> cb;
    std::vector<uint8_t> cr;
    uint8_t* data[3];
    int stride[3];
};

void BGRA8ToV210(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::vector<uint8_t> bgra = NoiseBytes(static_cast<size_t>(width) * height * 4);
    const size_t v210Row = V210RowBytes(width);
    std::vector<uint8_t> ours(v210Row * height);
    // Serves here as the destination; its noise is simply overwritten.
    Planes10 theirs(width, height);
    SwsFrame sws(width, height, AV_PIX_FMT_BGRA, width, height, AV_PIX_FMT_YUV422P10LE, SWS_POINT,
                 SWS_CS_ITU709);
    const uint8_t* src[] = {bgra.data()};
    const int srcStride[] = {width * 4};
    Compare(
        state,
        [&] { Rows(SSE_BGRA8_To_v210_709, ours.data(), v210Row, bgra.data(), width * 4, width, height); },
        [&] { sws.Run(src, srcStride, theirs.data, theirs.stride); });
}

void V210ToBGRA8(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const size_t v210Row = V210RowBytes(width);
    // Any 32-bit words are valid v210: each field is a 10-bit code.
    const std::vector<uint8_t> v210 = NoiseBytes(v210Row * height);
    std::vector<uint8_t> ours(static_cast<size_t>(width) * height * 4);
    // The planes hold their own noise, not the v210 picture unpacked, so the two sides match in
    // size and format depth but their outputs cannot be compared.
    const Planes10 planes(width, height);
    std::vector<uint8_t> theirs(ours.size() + kSlack);
    SwsFrame sws(width, height, AV_PIX_FMT_YUV422P10LE, width, height, AV_PIX_FMT_BGRA, SWS_POINT,
                 SWS_CS_ITU709);
    const uint8_t* src[] = {planes.data[0], planes.data[1], planes.data[2]};
    uint8_t* dst[] = {theirs.data()};
    const int dstStride[] = {width * 4};
    Compare(
        state,
        [&] { Rows(SSE_v210_709_To_BGRA8, ours.data(), width * 4, v210.data(), v210Row, width, height); },
        [&] { sws.Run(src, planes.stride, dst, dstStride); });
}

void RGB48ToBGRA8(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    // Three 16-bit channels make 6 bytes a pixel, and full-range noise needs no masking here.
    const std::vector<uint8_t> rgb48 = NoiseBytes(static_cast<size_t>(width) * height * 6);
    std::vector<uint8_t> ours(static_cast<size_t>(width) * height * 4);
    std::vector<uint8_t> theirs(ours.size() + kSlack);
    SwsFrame sws(width, height, AV_PIX_FMT_RGB48LE, width, height, AV_PIX_FMT_BGRA, SWS_POINT, SWS_CS_ITU709);
    const uint8_t* src[] = {rgb48.data()};
    const int srcStride[] = {width * 6};
    uint8_t* dst[] = {theirs.data()};
    const int dstStride[] = {width * 4};
    Compare(
        state,
        [&] { Rows(SSE_RGB48_LE_To_BGRA8, ours.data(), width * 4, rgb48.data(), width * 6, width, height); },
        [&] { sws.Run(src, srcStride, dst, dstStride); });
}

void BGRA8BilinearHalf(benchmark::State& state)
{
    const int width = static_cast<int>(state.range(0));
    const int height = static_cast<int>(state.range(1));
    const std::vector<uint8_t> bgra = NoiseBytes(static_cast<size_t>(width) * height * 4);
    // Both dimensions are halved, so 1920 x 1080 becomes 960 x 540 and the output has a quarter of
    // the pixels.
    std::vector<uint8_t> ours(static_cast<size_t>(width / 2) * (height / 2) * 4);
    std::vector<uint8_t> theirs(ours.size() + kSlack);
    SwsFrame sws(width, height, AV_PIX_FMT_BGRA, width / 2, height / 2, AV_PIX_FMT_BGRA, SWS_BILINEAR,
                 SWS_CS_ITU709);
    const uint8_t* src[] = {bgra.data()};
    const int srcStride[] = {width * 4};
    uint8_t* dst[] = {theirs.data()};
    // Dividing before multiplying keeps the stride equal to the halved row: 960 * 4 = 3840 bytes
    // for a 1920 source.
    const int dstStride[] = {width / 2 * 4};
    Compare(
        state,
        [&]
        {
            // Scaling changes the number of rows, so it needs the frame call; Rows maps each
            // source row to one output row.
            SSE_Frame_Scale(SSE_Scale_BGRA_to_BGRA_Bilinear, ours.data(), width / 2 * 4, width / 2,
                            height / 2, bgra.data(), width * 4, width, height);
        },
        [&] { sws.Run(src, srcStride, dst, dstStride); });
}

// The two arguments reach a benchmark as range(0), the width, and range(1), the height. Anything
// registered with this must set its iteration time by hand, as Compare does.
void Sizes(benchmark::internal::Benchmark* b)
{
    b->Args({1920, 1080})->Args({4096, 2160})->UseManualTime()->Unit(benchmark::kMillisecond);
}

} // namespace

// Each registration runs at both sizes from Sizes, giving a separate result line for each.
BENCHMARK(BGRA8ToCbYCrY8)->Apply(Sizes);
BENCHMARK(CbYCrY8ToBGRA8)->Apply(Sizes);
BENCHMARK(BGRA8ToV210)->Apply(Sizes);
BENCHMARK(V210ToBGRA8)->Apply(Sizes);
BENCHMARK(RGB48ToBGRA8)->Apply(Sizes);
BENCHMARK(BGRA8BilinearHalf)->Apply(Sizes);
