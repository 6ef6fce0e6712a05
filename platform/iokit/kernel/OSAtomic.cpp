/*
 * Wraps the compiler's atomic built-ins with sequentially consistent ordering. Since the old value
 * is returned, a decrement that reaches zero returns 1.
 */
#include "platform/iokit/kernel/OSAtomic.h"

SInt32 OSIncrementAtomic(volatile SInt32* address)
{
    return __atomic_fetch_add(address, 1, __ATOMIC_SEQ_CST);
}

SInt32 OSDecrementAtomic(volatile SInt32* address)
{
    return __atomic_fetch_sub(address, 1, __ATOMIC_SEQ_CST);
}

SInt32 OSAddAtomic(SInt32 amount, volatile SInt32* address)
{
    return __atomic_fetch_add(address, amount, __ATOMIC_SEQ_CST);
}

bool OSCompareAndSwap(UInt32 oldValue, UInt32 newValue, volatile UInt32* address)
{
    // On a mismatch the built-in writes the value it found into oldValue, which is only this
    // function's copy, so the caller learns just the failure.
    return __atomic_compare_exchange_n(address, &oldValue, newValue, false, __ATOMIC_SEQ_CST,
                                       __ATOMIC_SEQ_CST);
}

bool OSCompareAndSwapPtr(void* oldValue, void* newValue, void* volatile* address)
{
    return __atomic_compare_exchange_n(address, &oldValue, newValue, false, __ATOMIC_SEQ_CST,
                                       __ATOMIC_SEQ_CST);
}
