/*
 * Pairs Lock with Unlock by scope, so early returns and exceptions also release it.
 */
#include "ekvstuff/system/EKVAutoLock.h"

#include "ekvstuff/system/EKVLock.h"

EKVAutoLock::EKVAutoLock(EKVLock* lock) : mpLock(lock)
{
    if (mpLock)
    {
        mpLock->Lock(EKVLock::kInfinite);
    }
}

EKVAutoLock::~EKVAutoLock()
{
    if (mpLock)
    {
        mpLock->Unlock();
    }
}
