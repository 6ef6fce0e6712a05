#include "platform/sim/SimCardMemory.h"

#include <sys/mman.h>

#if defined(__SSE2__) && !defined(__SANITIZE_THREAD__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{

constexpr uint64_t kHugePageSize = uint64_t{2} << 20;
#if defined(__SANITIZE_THREAD__)
// The board's memory moves bytes as hardware does: out of sight of the host's race checker, and at the
// hardware's pace. ThreadSanitizer's copy checks every byte against its shadow, which makes a frame's
// copy slower than the driver's wait for the transfer; its build copies in words without the checks.
__attribute__((no_sanitize("thread"), optimize("O2", "no-tree-loop-distribute-patterns"))) void
CopyBytes(uint8_t* to, const uint8_t* from, uint64_t length)
{
    uint64_t i = 0;
    for (; i + 8 <= length; i += 8)
    {
        uint64_t word;
        __builtin_memcpy(&word, from + i, 8);
        __builtin_memcpy(to + i, &word, 8);
    }
    for (; i < length; i++)
    {
        to[i] = from[i];
    }
}
#else
// The board's memory and the host's meet as a bus master reaches host memory: a large copy (a frame, not
// a notice or a block of audio) is written straight to memory with streaming stores. A plain copy of that
// size (the C library streams only far larger ones) would first read every destination line into the
// caches and leave both sides of the copy there, evicting what the host's threads keep in them; its
// source is read with a hint to the same end.
constexpr uint64_t kStreamingCopy = uint64_t{256} << 10;

void CopyBytes(uint8_t* to, const uint8_t* from, uint64_t length)
{
#if defined(__SSE2__)
    if (length >= kStreamingCopy)
    {
#if defined(__SANITIZE_ADDRESS__)
        // The streaming stores are out of the address checker's sight: a destination it would refuse is
        // copied plainly, so that the checked copy reports it.
        if (__asan_region_is_poisoned(to, length) != nullptr)
        {
            std::memcpy(to, from, length);
            return;
        }
#endif
        constexpr uint64_t line = 64;
        constexpr uint64_t ahead = 8 * line;
        // Whole lines from the first line boundary of the destination on.
        const uint64_t head = (line - reinterpret_cast<uintptr_t>(to) % line) % line;
        std::memcpy(to, from, head);
        uint64_t done = head;
        for (; done + line <= length; done += line)
        {
            // A hint may reach past the source's end: it never faults, and is no pointer into it.
            _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<uintptr_t>(from) + done + ahead),
                         _MM_HINT_NTA);
            const auto* in = reinterpret_cast<const __m128i*>(from + done);
            auto* out = reinterpret_cast<__m128i*>(to + done);
            const __m128i a = _mm_loadu_si128(in);
            const __m128i b = _mm_loadu_si128(in + 1);
            const __m128i c = _mm_loadu_si128(in + 2);
            const __m128i d = _mm_loadu_si128(in + 3);
            _mm_stream_si128(out, a);
            _mm_stream_si128(out + 1, b);
            _mm_stream_si128(out + 2, c);
            _mm_stream_si128(out + 3, d);
        }
        // Streaming stores are ordered by nothing else: whoever learns that the copy is done sees it whole.
        _mm_sfence();
        std::memcpy(to + done, from + done, length - done);
        return;
    }
#endif
    std::memcpy(to, from, length);
}
#endif
} // namespace

SimCardMemory::SimCardMemory() : mChunks(std::make_unique<std::atomic<uint8_t*>[]>(kChunkCount))
{
    for (uint64_t i = 0; i < kChunkCount; i++)
    {
        mChunks[i].store(nullptr, std::memory_order_relaxed);
    }
}

SimCardMemory::~SimCardMemory()
{
    for (uint64_t i = 0; i < kChunkCount; i++)
    {
        if (uint8_t* chunk = mChunks[i].load())
        {
            munmap(chunk, cChunkSize);
        }
    }
}

uint64_t SimCardMemory::Size() const
{
    return cSize;
}

bool SimCardMemory::Contains(uint64_t address, uint64_t length)
{
    return address <= cSize && length <= cSize - address;
}

template <class Step> void SimCardMemory::ForEachChunk(uint64_t address, uint64_t length, Step step)
{
    uint64_t done = 0;
    while (done < length)
    {
        const uint64_t at = address + done;
        const uint64_t offset = at % cChunkSize;
        const uint64_t piece = std::min(length - done, cChunkSize - offset);
        step(at / cChunkSize, offset, done, piece);
        done += piece;
    }
}

uint8_t* SimCardMemory::Chunk(uint64_t index)
{
    uint8_t* chunk = mChunks[index].load(std::memory_order_acquire);
    if (chunk != nullptr)
    {
        return chunk;
    }
    // The chunk starts on a huge page and asks for huge pages, as the board's own memory has no page faults:
    // a frame written into a fresh buffer then costs a few faults rather than one per 4 KB page.
    constexpr uint64_t huge = kHugePageSize;
    void* mapped = mmap(nullptr, cChunkSize + huge, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (mapped == MAP_FAILED)
    {
        return nullptr;
    }
    const auto start = reinterpret_cast<uintptr_t>(mapped);
    const uintptr_t aligned = (start + huge - 1) / huge * huge;
    if (aligned > start)
    {
        munmap(mapped, aligned - start);
    }
    if (start + huge > aligned)
    {
        munmap(reinterpret_cast<void*>(aligned + cChunkSize), start + huge - aligned);
    }
    auto* fresh = reinterpret_cast<uint8_t*>(aligned);
#if defined(MADV_HUGEPAGE)
    static_cast<void>(madvise(fresh, cChunkSize, MADV_HUGEPAGE));
#endif
    // Two first writers race: one chunk wins, the other is given back.
    if (!mChunks[index].compare_exchange_strong(chunk, fresh, std::memory_order_acq_rel))
    {
        munmap(fresh, cChunkSize);
        return chunk;
    }
    return fresh;
}

bool SimCardMemory::Read(uint64_t address, void* destination, uint64_t length) const
{
    if (!Contains(address, length) || (destination == nullptr && length != 0))
    {
        return false;
    }
    auto* out = static_cast<uint8_t*>(destination);
    ForEachChunk(address, length,
                 [&](uint64_t index, uint64_t offset, uint64_t done, uint64_t piece)
                 {
                     const uint8_t* chunk = mChunks[index].load(std::memory_order_acquire);
                     if (chunk != nullptr)
                     {
                         CopyBytes(out + done, chunk + offset, piece);
                     }
                     else
                     {
                         std::memset(out + done, 0, piece);
                     }
                 });
    return true;
}

bool SimCardMemory::Write(uint64_t address, const void* source, uint64_t length)
{
    if (!Contains(address, length) || (source == nullptr && length != 0))
    {
        return false;
    }
    const auto* in = static_cast<const uint8_t*>(source);
    bool stored = true;
    ForEachChunk(address, length,
                 [&](uint64_t index, uint64_t offset, uint64_t done, uint64_t piece)
                 {
                     uint8_t* chunk = Chunk(index);
                     if (chunk == nullptr)
                     {
                         stored = false;
                         return;
                     }
                     CopyBytes(chunk + offset, in + done, piece);
                 });
    return stored;
}

bool SimCardMemory::Fill(uint64_t address, uint8_t value, uint64_t length)
{
    if (!Contains(address, length))
    {
        return false;
    }
    bool stored = true;
    ForEachChunk(address, length,
                 [&](uint64_t index, uint64_t offset, uint64_t, uint64_t piece)
                 {
                     uint8_t* chunk = Chunk(index);
                     if (chunk == nullptr)
                     {
                         stored = false;
                         return;
                     }
                     std::memset(chunk + offset, value, piece);
                 });
    return stored;
}

uint64_t SimCardMemory::BackedBytes() const
{
    uint64_t backed = 0;
    for (uint64_t i = 0; i < kChunkCount; i++)
    {
        if (mChunks[i].load(std::memory_order_acquire) != nullptr)
        {
            backed += cChunkSize;
        }
    }
    return backed;
}
