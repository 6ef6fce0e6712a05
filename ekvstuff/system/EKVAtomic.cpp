/*
 * Forwards each operation to a compiler atomic built-in in sequentially consistent order, without
 * a lock, so all threads see these operations in one order.
 */
#include "ekvstuff/system/EKVAtomic.h"

// Overflow wraps: incrementing 2147483647 gives -2147483648.
int32_t EKVAtomic::Increment(int32_t* target)
{
    return __atomic_add_fetch(target, 1, __ATOMIC_SEQ_CST);
}

uint32_t EKVAtomic::Increment(uint32_t* target)
{
    return __atomic_add_fetch(target, 1u, __ATOMIC_SEQ_CST);
}

int32_t EKVAtomic::Decrement(int32_t* target)
{
    return __atomic_sub_fetch(target, 1, __ATOMIC_SEQ_CST);
}

// Decrementing 0 wraps to 4294967295.
uint32_t EKVAtomic::Decrement(uint32_t* target)
{
    return __atomic_sub_fetch(target, 1u, __ATOMIC_SEQ_CST);
}

uint32_t EKVAtomic::Exchange(uint32_t* target, uint32_t value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

int32_t EKVAtomic::Exchange(int32_t* target, int32_t value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}

void* EKVAtomic::Exchange(void** target, void* value)
{
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
