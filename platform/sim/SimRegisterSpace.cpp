/*
 * Sends each bus access either to the hook that claims the register or, failing that, to an array
 * of atomic words. Hooks are looked up and called under the shared side of mHooksLock, so accesses
 * from several threads can overlap, while installing a hook waits for those in progress. The write
 * log has a lock of its own, held just for the append and released before the hook runs.
 */
#include "platform/sim/SimRegisterSpace.h"

#include <mutex>

SimRegisterSpace::SimRegisterSpace(uint32_t count)
    : mCount(count), mRegisters(std::make_unique<std::atomic<uint32_t>[]>(count))
{
    for (uint32_t i = 0; i < count; i++)
    {
        mRegisters[i].store(0, std::memory_order_relaxed);
    }
}

uint32_t SimRegisterSpace::Count() const
{
    return mCount;
}

template <class Hook> const Hook* SimRegisterSpace::Find(const std::vector<Range<Hook>>& ranges, uint32_t reg)
{
    for (auto range = ranges.rbegin(); range != ranges.rend(); ++range)
    {
        // Testing the distance from first, not first + count, keeps a range that reaches the top
        // of 32 bits from overflowing.
        if (reg >= range->first && reg - range->first < range->count)
        {
            return &range->hook;
        }
    }
    return nullptr;
}

uint32_t SimRegisterSpace::Read(uint32_t reg)
{
    if (reg >= mCount)
    {
        return 0;
    }
    {
        std::shared_lock<std::shared_mutex> lock(mHooksLock);
        if (const ReadHook* hook = Find(mReadHooks, reg))
        {
            // Called with the lock still held because hook points into the vector, which an
            // install could reallocate.
            return (*hook)(reg);
        }
    }
    return Peek(reg);
}

void SimRegisterSpace::Write(uint32_t reg, uint32_t value)
{
    if (reg >= mCount)
    {
        return;
    }
    // Logged ahead of the hook lookup, so writes that a hook consumes are recorded too; those past
    // the end are not.
    if (mLogging.load())
    {
        std::lock_guard<std::mutex> log(mLogLock);
        mWriteLog.emplace_back(reg, value);
    }
    {
        std::shared_lock<std::shared_mutex> lock(mHooksLock);
        if (const WriteHook* hook = Find(mWriteHooks, reg))
        {
            (*hook)(reg, value);
            return;
        }
    }
    Poke(reg, value);
}

uint32_t SimRegisterSpace::Peek(uint32_t reg) const
{
    return reg < mCount ? mRegisters[reg].load() : 0;
}

void SimRegisterSpace::Poke(uint32_t reg, uint32_t value)
{
    if (reg < mCount)
    {
        mRegisters[reg].store(value);
    }
}

void SimRegisterSpace::SetReadHook(uint32_t first, uint32_t count, ReadHook hook)
{
    std::unique_lock<std::shared_mutex> lock(mHooksLock);
    mReadHooks.push_back(Range<ReadHook>{first, count, std::move(hook)});
}

void SimRegisterSpace::SetWriteHook(uint32_t first, uint32_t count, WriteHook hook)
{
    std::unique_lock<std::shared_mutex> lock(mHooksLock);
    mWriteHooks.push_back(Range<WriteHook>{first, count, std::move(hook)});
}

void SimRegisterSpace::StartWriteLog()
{
    std::lock_guard<std::mutex> log(mLogLock);
    mWriteLog.clear();
    mLogging.store(true);
}

SimRegisterSpace::WriteLog SimRegisterSpace::TakeWriteLog()
{
    std::lock_guard<std::mutex> log(mLogLock);
    mLogging.store(false);
    WriteLog taken;
    taken.swap(mWriteLog);
    return taken;
}
