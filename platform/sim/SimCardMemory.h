#pragma once

// A board's own memory: 1 GiB of address space that the DMA engines and the device's processor read and
// write. It is backed lazily: a chunk of address space is reserved on its first write, and the system backs
// its pages as they are touched; what was never written reads as zero. Chunks are large, so that a frame
// moves in one copy at the speed of a plain memcpy. Every peer of the board reaches it through this
// interface, from any thread; concurrent writes to the same bytes are as undefined as on the board.

#include <atomic>
#include <cstdint>
#include <memory>

class SimCardMemory
{
public:
    static constexpr unsigned cAddressBits = 30;
    static constexpr uint64_t cSize = uint64_t{1} << cAddressBits;
    static constexpr uint64_t cChunkSize = uint64_t{1} << 26;

    SimCardMemory();
    ~SimCardMemory();

    SimCardMemory(const SimCardMemory&) = delete;
    SimCardMemory& operator=(const SimCardMemory&) = delete;

    uint64_t Size() const;
    // Whether [address, address + length) lies in the address space.
    static bool Contains(uint64_t address, uint64_t length);

    // Each moves nothing and returns false when the range leaves the address space.
    bool Read(uint64_t address, void* destination, uint64_t length) const;
    bool Write(uint64_t address, const void* source, uint64_t length);
    bool Fill(uint64_t address, uint8_t value, uint64_t length);

    // The address space reserved for what was written so far: whole chunks.
    uint64_t BackedBytes() const;

private:
    static constexpr uint64_t kChunkCount = cSize / cChunkSize;

    // The chunk of that index, reserved (reading zero) on first use; null when it cannot be had.
    uint8_t* Chunk(uint64_t index);
    template <class Step> static void ForEachChunk(uint64_t address, uint64_t length, Step step);

    std::unique_ptr<std::atomic<uint8_t*>[]> mChunks;
};
