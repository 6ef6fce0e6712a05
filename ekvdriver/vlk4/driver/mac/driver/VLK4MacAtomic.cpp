// Atomic operations for the portable core.

#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include "platform/iokit/kernel/OSAtomic.h"

int32_t VLK4AtomicIncrementInt32(volatile int32_t* target)
{
    return OSIncrementAtomic(target);
}

int32_t VLK4AtomicDecrementInt32(volatile int32_t* target)
{
    return OSDecrementAtomic(target);
}

uint32_t VLK4AtomicIncrementUInt32(volatile uint32_t* target)
{
    return static_cast<uint32_t>(OSIncrementAtomic(reinterpret_cast<volatile SInt32*>(target)));
}

uint32_t VLK4AtomicDecrementUInt32(volatile uint32_t* target)
{
    return static_cast<uint32_t>(OSDecrementAtomic(reinterpret_cast<volatile SInt32*>(target)));
}

// The swaps retry until their compare-and-swap lands, so the new value is always stored and the value
// returned is the one it replaced.
void* VLK4AtomicSwapPointer(void* volatile* target, void* value)
{
    for (;;)
    {
        void* old = *target;
        if (OSCompareAndSwapPtr(old, value, target))
        {
            return old;
        }
    }
}

int32_t VLK4AtomicSwapInt32(volatile int32_t* target, int32_t value)
{
    return static_cast<int32_t>(
        VLK4AtomicSwapUInt32(reinterpret_cast<volatile uint32_t*>(target), static_cast<uint32_t>(value)));
}

uint32_t VLK4AtomicSwapUInt32(volatile uint32_t* target, uint32_t value)
{
    for (;;)
    {
        // Read atomically too: a plain read beside another thread's swap is a data race.
        const uint32_t old = __atomic_load_n(target, __ATOMIC_RELAXED);
        if (OSCompareAndSwap(old, value, target))
        {
            return old;
        }
    }
}
