/*
 * Splits writes so that whole, aligned blocks can bypass the page cache, while the file's first
 * block stays in memory until closing. Write copies what falls into that first block, then
 * WriteBlocks sends the rest through WritePlain as head, whole blocks and tail. Read, Seek and
 * Size take the held block into account, because the file on disk lacks those bytes until Close
 * puts them there. The descriptor's position is kept in step with both memory and disk transfers,
 * so each call continues where the last one ended.
 */
#include "ekvstuff/system/EKVUncachedFile.h"

#include <algorithm>
#include <cstring>

namespace
{
// Creates or truncates, for reading and writing.
constexpr int32_t kCreateFlags = 17;
// The file layer transfers at most this much at once (its counts are 32-bit); a multiple of the block.
constexpr uint64_t kLargestTransfer = 0x40000000;
} // namespace

EKVUncachedFile::~EKVUncachedFile()
{
    if (mFile.IsOpen())
    {
        mFile.Close();
    }
}

EKVStatus EKVUncachedFile::Create(const std::string& path, bool uncached)
{
    const EKVFileProperties properties =
        EKVFileProperties_Descriptor | (uncached ? EKVFileProperties_NoCache : EKVFileProperties{0});
    const EKVStatus status = mFile.Open(path, kCreateFlags, properties);
    mUncached = uncached && EKVSucceeded(status);
    mFirstBlockBytes = 0;
    // The buffer of an earlier file is reused when it is large enough. If none can be had, no
    // block is held and writes at the start go through WriteBlocks like the others.
    mHoldFirstBlock = mUncached && (mFirstBlock.GetBufferSize() >= kBlockBytes ||
                                    mFirstBlock.AllocateBuffer(kBlockBytes, kBlockBytes) > 0);
    if (mHoldFirstBlock)
    {
        // Clearing removes an earlier file's bytes and makes gaps read as zeros, which matters
        // because the block may be written whole although only part of it was filled.
        std::memset(mFirstBlock.GetBuffer(), 0, kBlockBytes);
    }
    return status;
}

bool EKVUncachedFile::WriteFirstBlock()
{
    if (!mHoldFirstBlock || mFirstBlockBytes == 0)
    {
        return true;
    }
    // A file that reaches past its first block takes the block whole, straight to the disk; a shorter one
    // takes what it holds.
    int64_t created = 0;
    int64_t modified = 0;
    int64_t size = 0;
    // With 100 bytes held and a file of 10000, all 4096 bytes are written, zeros included. With
    // nothing beyond the first block only the 100 are written, so padding does not lengthen the
    // file.
    const bool whole =
        EKVSucceeded(mFile.FileInfo(created, modified, size)) && static_cast<uint64_t>(size) >= kBlockBytes;
    return EKVSucceeded(mFile.Seek(0, EKVFileSetFlag_Begin)) &&
           WritePlain(static_cast<const uint8_t*>(mFirstBlock.GetBuffer()),
                      whole ? kBlockBytes : mFirstBlockBytes);
}

EKVStatus EKVUncachedFile::Close()
{
    if (!mFile.IsOpen())
    {
        mClosedWhole = false;
        return EKV_STATUS_FAILED;
    }
    // This must come before the flags are cleared and the file is closed, since it needs both. The
    // file is closed even if this write fails, and the failure still shows in the result.
    const bool firstBlock = WriteFirstBlock();
    mHoldFirstBlock = false;
    mFirstBlockBytes = 0;
    mUncached = false;
    const bool closed = EKVSucceeded(mFile.Close());
    mClosedWhole = firstBlock && closed;
    return mClosedWhole ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

bool EKVUncachedFile::WritePlain(const uint8_t* bytes, uint64_t count)
{
    while (count != 0)
    {
        const auto chunk = static_cast<uint32_t>(std::min(count, kLargestTransfer));
        // A write may take fewer bytes than asked for; the loop goes on from there, and only 0
        // counts as failure.
        const uint32_t written = mFile.Write(bytes, chunk);
        if (written == 0)
        {
            return false;
        }
        bytes += written;
        count -= written;
    }
    return true;
}

bool EKVUncachedFile::Write(const void* bytes, uint64_t count)
{
    const auto* data = static_cast<const uint8_t*>(bytes);
    if (!mFile.IsOpen() || (data == nullptr && count != 0))
    {
        return false;
    }
    const int64_t position = mFile.Tell();
    if (!mUncached || position < 0)
    {
        return WritePlain(data, count);
    }
    uint64_t at = static_cast<uint64_t>(position);
    if (mHoldFirstBlock && at < kBlockBytes && count != 0)
    {
        // At position 4000 with 1000 bytes, 96 are held in memory and the other 904 continue at
        // 4096.
        const uint64_t held = std::min(count, kBlockBytes - at);
        std::memcpy(static_cast<uint8_t*>(mFirstBlock.GetBuffer()) + at, data, held);
        mFirstBlockBytes = std::max(mFirstBlockBytes, at + held);
        at += held;
        data += held;
        count -= held;
        // The copy into memory did not move the file's position, so it is set here to follow the
        // held bytes; the transfers below and Tell depend on it.
        if (!EKVSucceeded(mFile.Seek(static_cast<int64_t>(at), EKVFileSetFlag_Begin)))
        {
            return false;
        }
    }
    return WriteBlocks(data, count, at);
}

bool EKVUncachedFile::WriteBlocks(const uint8_t* data, uint64_t count, uint64_t position)
{
    // The bytes up to the file's next block boundary, the whole blocks from there, and what remains.
    const uint64_t head = std::min(count, (kBlockBytes - PlacementOf(position)) % kBlockBytes);
    const uint64_t blocks = (count - head) / kBlockBytes * kBlockBytes;
    if (!WritePlain(data, head))
    {
        return false;
    }
    data += head;
    for (uint64_t done = 0; done < blocks;)
    {
        const uint64_t chunk = std::min(blocks - done, kLargestTransfer);
        const uint8_t* from = data + done;
        // The head has aligned the file position but not necessarily the memory. Chunks are
        // multiples of the block, so the memory has the same misalignment in each one.
        if (reinterpret_cast<uintptr_t>(from) % kBlockBytes != 0)
        {
            if (mSpare.GetBufferSize() < chunk && mSpare.AllocateBuffer(chunk, kBlockBytes) <= 0)
            {
                // No spare: the plain way still writes the same bytes.
                return WritePlain(from, blocks - done) && WritePlain(data + blocks, count - head - blocks);
            }
            std::memcpy(mSpare.GetBuffer(), from, chunk);
            from = static_cast<const uint8_t*>(mSpare.GetBuffer());
        }
        if (!WritePlain(from, chunk))
        {
            return false;
        }
        done += chunk;
    }
    return WritePlain(data + blocks, count - head - blocks);
}

bool EKVUncachedFile::PrepareSpare(uint64_t count)
{
    // Uses the rounding and the limit of WriteBlocks, so no chunk of such a write can exceed the
    // spare: 10000 bytes ask for 8192. Less than one block needs none.
    const uint64_t chunk = std::min(count / kBlockBytes * kBlockBytes, kLargestTransfer);
    if (chunk == 0 || mSpare.GetBufferSize() >= chunk)
    {
        return true;
    }
    if (mSpare.AllocateBuffer(chunk, kBlockBytes) <= 0)
    {
        return false;
    }
    std::memset(mSpare.GetBuffer(), 0, mSpare.GetBufferSize());
    return true;
}

uint64_t EKVUncachedFile::Read(void* buffer, uint64_t count)
{
    auto* into = static_cast<uint8_t*>(buffer);
    uint64_t total = 0;
    const int64_t position = mFile.Tell();
    if (mHoldFirstBlock && position >= 0 && static_cast<uint64_t>(position) < kBlockBytes)
    {
        // The first block is read where it is kept, as far as the file reaches.
        const auto at = static_cast<uint64_t>(position);
        const uint64_t size = Size();
        // Bounded by the request, the end of the block and the end of the file. For a file of 5000
        // bytes, reading 500 at 4000 takes 96 here and 404 from the file.
        const uint64_t held = size > at ? std::min({count, kBlockBytes - at, size - at}) : 0;
        std::memcpy(into, static_cast<const uint8_t*>(mFirstBlock.GetBuffer()) + at, held);
        total = held;
        // The position must follow the bytes served from memory. Stopping short of the block's end
        // means that the request or the file ended inside it, so there is nothing more to fetch.
        if (!EKVSucceeded(mFile.Seek(static_cast<int64_t>(at + held), EKVFileSetFlag_Begin)) ||
            held < kBlockBytes - at)
        {
            return total;
        }
    }
    while (total < count)
    {
        const auto chunk = static_cast<uint32_t>(std::min(count - total, kLargestTransfer));
        const uint32_t read = mFile.Read(into + total, chunk);
        if (read == 0)
        {
            break;
        }
        total += read;
    }
    return total;
}

int64_t EKVUncachedFile::Tell()
{
    return mFile.IsOpen() ? mFile.Tell() : -1;
}

EKVStatus EKVUncachedFile::Seek(int64_t offset, EKVFileSetFlag origin)
{
    if (origin == EKVFileSetFlag_End && mHoldFirstBlock)
    {
        // The end of the file counts the first block kept in memory.
        return mFile.Seek(static_cast<int64_t>(Size()) + offset, EKVFileSetFlag_Begin);
    }
    return mFile.Seek(offset, origin);
}

uint64_t EKVUncachedFile::Size()
{
    int64_t created = 0;
    int64_t modified = 0;
    int64_t size = 0;
    if (!EKVSucceeded(mFile.FileInfo(created, modified, size)))
    {
        return 0;
    }
    // The larger value wins: the held bytes count before they reach the disk, and once the file
    // extends past the first block its own size decides.
    return std::max(static_cast<uint64_t>(size), mHoldFirstBlock ? mFirstBlockBytes : uint64_t{0});
}
