#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4BufferBlock.h"

#include <cstdint>
#include <vector>

// Hands out regions of a device's on-board memory (frame buffers, audio rings) as byte offsets, first
// fit, in steps of 16 KiB. Bookkeeping only: it never touches the memory. Not synchronised: one thread
// uses it at a time.
class VLK4BufferMemoryMgr
{
public:
    VLK4BufferMemoryMgr();
    virtual ~VLK4BufferMemoryMgr();

    // The manager owns its blocks through plain pointers: a copy would free them twice.
    VLK4BufferMemoryMgr(const VLK4BufferMemoryMgr&) = delete;
    VLK4BufferMemoryMgr& operator=(const VLK4BufferMemoryMgr&) = delete;

    // Manages size bytes from offset 0 as one free block, dropping every earlier block. -11 for size 0.
    EKVStatus initialize(unsigned size);
    // Releases everything. -107 before initialize.
    EKVStatus reset();
    // Takes count blocks of size bytes in one region and gives its start offset. Each block is rounded
    // up past the next 16 KiB boundary (so a whole multiple still gains 16 KiB). -107 before initialize,
    // -11 for count 0, -16 when no free region is large enough or the request does not fit in 32 bits;
    // start is left alone on failure.
    EKVStatus acquireBlock(unsigned size, unsigned count, unsigned& start);
    // Frees the region that starts at start and merges it with free neighbours. -107 before initialize,
    // -11 when no region starts there.
    EKVStatus releaseBlock(unsigned start);
    // Merges free neighbours until none touch.
    void defrag();
    // One merge of two touching free regions; true when one was made.
    bool mergeFree();
    // Drops every block; the size and the initialised state stay.
    void erase();
    // Prints every block in list order to standard output.
    void dump();

private:
    std::vector<VLK4BufferBlock*> mBlocks;
    unsigned mMemorySize;
    bool mInitialized;
};
