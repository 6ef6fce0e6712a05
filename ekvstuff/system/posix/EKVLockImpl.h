#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <atomic>
#include <cstdint>
#include <pthread.h>
#include <string>

// The lock over a POSIX mutex. Recursion is counted here, so the mutex is never taken twice by one
// thread; only the owner writes the owner and the count, so the owner check needs no further lock.
class EKVLockImpl
{
public:
    explicit EKVLockImpl(const char* name);
    virtual ~EKVLockImpl();

    EKVStatus Lock(uint32_t milliseconds);
    EKVStatus Unlock();

private:
    const char* Name() const;
    // Takes the mutex before the monotonic deadline: 0, ETIMEDOUT or the error.
    int LockBefore(const timespec& deadline);

    std::string mName;
    bool mHasName;
    std::atomic<pthread_t> mOwner;
    int32_t mCount;
    pthread_mutex_t mMutex;
    bool mMutexValid;
};
