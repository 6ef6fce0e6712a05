#pragma once

class EKVLock;

// Holds a lock, taken without a time limit, for the life of the holder. A null lock is ignored.
class EKVAutoLock
{
public:
    explicit EKVAutoLock(EKVLock* lock);
    virtual ~EKVAutoLock();

    EKVAutoLock(const EKVAutoLock&) = delete;
    EKVAutoLock& operator=(const EKVAutoLock&) = delete;

private:
    EKVLock* mpLock;
};
