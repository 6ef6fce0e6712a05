#include "vlk4/common/VLK4BufferMemoryMgr.h"

#include <cstdio>

namespace
{

// Blocks are handed out in whole steps of this size.
constexpr uint64_t cBlockGranule = 0x4000;

} // namespace

VLK4BufferMemoryMgr::VLK4BufferMemoryMgr() : mMemorySize(0), mInitialized(false) {}

VLK4BufferMemoryMgr::~VLK4BufferMemoryMgr()
{
    erase();
}

EKVStatus VLK4BufferMemoryMgr::initialize(unsigned size)
{
    if (size == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    erase();
    mMemorySize = size;
    mBlocks.push_back(new VLK4BufferBlock{0, size - 1, size, 0});
    mInitialized = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4BufferMemoryMgr::reset()
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    return initialize(mMemorySize);
}

EKVStatus VLK4BufferMemoryMgr::acquireBlock(unsigned size, unsigned count, unsigned& start)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    if (mBlocks.empty())
    {
        return EKV_STATUS_NOTHING_FITS;
    }
    // Nothing to hand out: a block of size 0 would share its start with the next one handed out, and
    // releasing that start could then free the wrong one.
    if (count == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Worked out in 64 bits: a request beyond the 32-bit offsets must not wrap round into a small one.
    const uint64_t blockSize = (static_cast<uint64_t>(size) + cBlockGranule) & ~(cBlockGranule - 1);
    const uint64_t need = blockSize * count;
    if (need > UINT32_MAX)
    {
        return EKV_STATUS_NOTHING_FITS;
    }

    for (VLK4BufferBlock* block : mBlocks)
    {
        if (block->used == 0 && block->size >= need)
        {
            const uint32_t first = block->start;
            const uint32_t length = static_cast<uint32_t>(need);
            mBlocks.push_back(new VLK4BufferBlock{first, first + length - 1, length, 1});
            block->start += length;
            block->size -= length;
            start = first;
            return EKV_STATUS_SUCCESS;
        }
    }
    return EKV_STATUS_NOTHING_FITS;
}

EKVStatus VLK4BufferMemoryMgr::releaseBlock(unsigned start)
{
    if (!mInitialized)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    // A free region used up completely keeps the start of the region handed out after it: the used
    // region is the one to release.
    VLK4BufferBlock* found = nullptr;
    for (VLK4BufferBlock* block : mBlocks)
    {
        if (block->start == start)
        {
            if (block->used != 0)
            {
                found = block;
                break;
            }
            if (found == nullptr)
            {
                found = block;
            }
        }
    }
    if (found == nullptr)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    found->used = 0;
    defrag();
    return EKV_STATUS_SUCCESS;
}

void VLK4BufferMemoryMgr::defrag()
{
    while (mergeFree())
    {
    }
}

bool VLK4BufferMemoryMgr::mergeFree()
{
    for (VLK4BufferBlock* keep : mBlocks)
    {
        if (keep->used != 0)
        {
            continue;
        }
        for (auto other = mBlocks.begin(); other != mBlocks.end(); ++other)
        {
            VLK4BufferBlock* neighbour = *other;
            if (neighbour == keep || neighbour->used != 0)
            {
                continue;
            }
            if (keep->end + 1 == neighbour->start)
            {
                keep->end = neighbour->end;
            }
            else if (keep->start == neighbour->end + 1)
            {
                keep->start = neighbour->start;
            }
            else
            {
                continue;
            }
            keep->size += neighbour->size;
            delete neighbour;
            mBlocks.erase(other);
            return true;
        }
    }
    return false;
}

void VLK4BufferMemoryMgr::erase()
{
    for (VLK4BufferBlock* block : mBlocks)
    {
        delete block;
    }
    mBlocks.clear();
}

void VLK4BufferMemoryMgr::dump()
{
    for (const VLK4BufferBlock* block : mBlocks)
    {
        std::printf("%s: size=%x start=%x end=%x\n", block->used != 0 ? "USED" : "FREE", block->size,
                    block->start, block->end);
    }
    std::printf("\n");
}
