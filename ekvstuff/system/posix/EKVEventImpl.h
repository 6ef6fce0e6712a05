#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>
#include <pthread.h>

// The event over a POSIX mutex and a condition variable on the monotonic clock.
class EKVEventImpl
{
public:
    explicit EKVEventImpl(bool manualReset);
    virtual ~EKVEventImpl();

    EKVStatus Signal();
    EKVStatus Clear();
    EKVStatus WaitForSignal(uint32_t milliseconds);
    virtual EKVStatus GetEventObject(uint64_t* handle);
    uint32_t Sleepers();

private:
    pthread_mutex_t mMutex;
    pthread_cond_t mCondition;
    bool mSignalled;
    bool mManualReset;
    // Counts the Signal calls, so a waiter tells a real wake-up from a spurious one even when an
    // automatic-reset waiter has cleared the flag again in between.
    uint64_t mGeneration;
    uint32_t mSleepers;
};
