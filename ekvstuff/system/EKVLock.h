#pragma once

#include "ekvstuff/system/EKVStatus.h"

#include <cstdint>

class EKVLockImpl;

// A named lock that its owner may take recursively, with a timed Lock.
class EKVLock
{
public:
    static constexpr uint32_t kInfinite = 0xFFFFFFFFu;

    explicit EKVLock(const char* name = nullptr);
    virtual ~EKVLock();

    EKVLock(const EKVLock&) = delete;
    EKVLock& operator=(const EKVLock&) = delete;

    // 2 when held, -3 when the time ran out, -2 on a platform failure. kInfinite waits without limit.
    virtual EKVStatus Lock(uint32_t milliseconds = kInfinite);
    // Releases one level; -2 when the caller does not hold the lock.
    virtual EKVStatus Unlock();

private:
    EKVLockImpl* mpImpl;
};
