/*
 * Applies a per-row routine to every row of a frame. The parallel drivers gather their arguments
 * in a job struct on their own stack and hand it to SSE_DispatchApply, whose callback turns a row
 * index into two row addresses and calls the routine. The callbacks only read the job, and the job
 * outlives them because the dispatch returns when every row is done. The scaling driver instead
 * walks its rows in order on the calling thread. The start-up check and the aligned copy at the
 * end work independently of the drivers.
 */
#include "ekvsse/common/SSEFrame.h"

#include "ekvsse/common/SSECanonRaw.h"
#include "ekvsse/common/SSEColourTables.h"
#include "ekvsse/common/SSEDispatch.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{

// One three-line unit of each Canon RAW width that the recorder delivers: its width and the byte sizes of
// the unit in the packed form (destination) and in the word-aligned form (source).
struct SSECanonUnitGeometry
{
    // At width 3860 a line needs 1287 words when each line starts a new word, so three lines take
    // 3 x 1287 x 4 = 15444 bytes. Packed without gaps, the 11580 samples fill 3860 words, or 15440
    // bytes. At 4116 the samples divide evenly by three, so both forms take 16464 bytes.
    int32_t width;
    int32_t packedUnitBytes;
    int32_t alignedUnitBytes;
};

constexpr SSECanonUnitGeometry kCanonUnitGeometry[] = {
    {3860, 15440, 15444},
    {4116, 16464, 16464},
};

struct SSEFrameJob
{
    SSE_RowRoutine routine;
    uint8_t* dst;
    intptr_t dstStride;
    const uint8_t* src;
    intptr_t srcStride;
    int32_t width;
};

struct SSEFrameBorderJob
{
    SSE_BorderRowRoutine routine;
    uint8_t* dst;
    intptr_t dstStride;
    const uint8_t* src;
    intptr_t srcStride;
    int32_t width;
    int32_t border;
};

// Row offsets are formed in pointer width so that tall frames with large strides cannot overflow 32 bits.
void SSEFrameRow(void* context, size_t index)
{
    const SSEFrameJob* job = static_cast<const SSEFrameJob*>(context);
    // The index becomes signed before it is multiplied, so a negative stride steps backwards: with
    // a stride of -7680, row 2 starts 15360 bytes before the base.
    const intptr_t row = static_cast<intptr_t>(index);
    job->routine(job->dst + row * job->dstStride, job->src + row * job->srcStride, job->width);
}

void SSEFrameBorderRow(void* context, size_t index)
{
    const SSEFrameBorderJob* job = static_cast<const SSEFrameBorderJob*>(context);
    const intptr_t row = static_cast<intptr_t>(index);
    job->routine(job->dst + row * job->dstStride, job->src + row * job->srcStride, job->width, job->border);
}

bool SSEProcessorHasSSE3()
{
#if defined(__x86_64__) || defined(__i386__)
    // The static's initialiser runs once, even when several threads arrive first together; later
    // calls read the stored answer.
    static const bool hasSSE3 = __builtin_cpu_supports("sse3") != 0;
    return hasSSE3;
#else
    return false;
#endif
}

} // namespace

void SSE_Frame(SSE_RowRoutine rowRoutine, void* dst, int32_t dstStride, const void* src, int32_t srcStride,
               int32_t width, int32_t rows)
{
    // Negative counts have to stop here, because the conversion to size_t below would turn them
    // into an enormous number of rows.
    if (rowRoutine == nullptr || rows <= 0)
    {
        return;
    }
    SSEFrameJob job{rowRoutine, static_cast<uint8_t*>(dst),
                    dstStride,  static_cast<const uint8_t*>(src),
                    srcStride,  width};
    SSE_DispatchApply(static_cast<size_t>(rows), &job, SSEFrameRow);
}

void SSE_FrameBorder(SSE_BorderRowRoutine rowRoutine, void* dst, int32_t dstStride, const void* src,
                     int32_t srcStride, int32_t width, int32_t rows, int32_t border)
{
    if (rowRoutine == nullptr || rows <= 0)
    {
        return;
    }
    SSEFrameBorderJob job{
        rowRoutine, static_cast<uint8_t*>(dst), dstStride, static_cast<const uint8_t*>(src), srcStride, width,
        border};
    SSE_DispatchApply(static_cast<size_t>(rows), &job, SSEFrameBorderRow);
}

void SSE_Frame_HalfRes(SSE_RowRoutine rowRoutine, void* dst, int32_t dstStride, const void* src,
                       int32_t srcStride, int32_t width, int32_t rows)
{
    // The doubled stride is formed in 64 bits and handed on per row, so it cannot wrap.
    if (rowRoutine == nullptr || rows / 2 <= 0)
    {
        return;
    }
    // With rows = 5 the dispatch gets 2 rows, read from source rows 0 and 2; the odd last row is
    // dropped. SSEFrameRow needs no special case, since only the stride differs.
    SSEFrameJob job{rowRoutine,
                    static_cast<uint8_t*>(dst),
                    dstStride,
                    static_cast<const uint8_t*>(src),
                    static_cast<intptr_t>(srcStride) * 2,
                    width};
    SSE_DispatchApply(static_cast<size_t>(rows / 2), &job, SSEFrameRow);
}

void SSE_Frame_Scale(SSE_ScaleRowRoutine scaler, void* dst, int32_t dstStride, int32_t dstWidth,
                     int32_t dstHeight, const void* src, int32_t extra, int32_t srcWidth, int32_t srcHeight)
{
    if (scaler == nullptr)
    {
        return;
    }
    uint8_t* dstRow = static_cast<uint8_t*>(dst);
    for (int32_t row = 0; row < dstHeight; ++row)
    {
        // The scaler receives the row number and the source base rather than a source row, because
        // it picks the source lines itself; extra is passed through unread, and the scalers in
        // SSERgbPacking.cpp take it as the source stride.
        scaler(dstRow, row, dstWidth, dstHeight, src, extra, srcWidth, srcHeight);
        dstRow += dstStride;
    }
}

void SSE_Frame_CanonAligned_to_CanonRaw(void* dst, const void* src, int32_t width, int32_t height)
{
    for (const SSECanonUnitGeometry& unit : kCanonUnitGeometry)
    {
        if (unit.width == width)
        {
            // Each dispatched row is one three-line unit, so both strides are unit sizes. A height
            // of 2160 gives 720 units; one or two lines left over are not converted.
            SSE_Frame(SSE_CanonAligned_to_CanonRaw, dst, unit.packedUnitBytes, src, unit.alignedUnitBytes,
                      width, height / 3);
            return;
        }
    }
}

bool SSE_Initialize()
{
    // Without SSE3 the table-based conversions are not offered, and the tables stay as they are.
    if (!SSEProcessorHasSSE3())
    {
        return false;
    }
    SSE_EnsureColourTables();
    return true;
}

bool SSE_Initialize_WithMaxcores(int32_t)
{
    return SSE_Initialize();
}

int32_t SSE_QueryCoreCount()
{
    return 1;
}

void SSE_Memcpy(void* dst, const void* src, size_t length)
{
    uint8_t* to = static_cast<uint8_t*>(dst);
    const uint8_t* from = static_cast<const uint8_t*>(src);
    // A length of 100 makes one 64-byte block and leaves 36 bytes for the byte loop.
    const size_t blocks = length / 64;
    for (size_t block = 0; block < blocks; ++block)
    {
#if defined(__SSE2__)
        // These loads and the stores below fault on addresses that are not 16-byte aligned. Both
        // pointers advance by 64, so alignment at the start holds for every block.
        const __m128i v0 = _mm_load_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i v1 = _mm_load_si128(reinterpret_cast<const __m128i*>(from + 16));
        const __m128i v2 = _mm_load_si128(reinterpret_cast<const __m128i*>(from + 32));
        const __m128i v3 = _mm_load_si128(reinterpret_cast<const __m128i*>(from + 48));
        _mm_store_si128(reinterpret_cast<__m128i*>(to), v0);
        _mm_store_si128(reinterpret_cast<__m128i*>(to + 16), v1);
        _mm_store_si128(reinterpret_cast<__m128i*>(to + 32), v2);
        _mm_store_si128(reinterpret_cast<__m128i*>(to + 48), v3);
#else
        for (int byte = 0; byte < 64; ++byte)
        {
            to[byte] = from[byte];
        }
#endif
        to += 64;
        from += 64;
    }
    for (size_t rest = length % 64; rest > 0; --rest)
    {
        *to++ = *from++;
    }
}

void SSE_MemcpyMulti(void* dst, const void* src, size_t length)
{
    SSE_Memcpy(dst, src, length);
}
