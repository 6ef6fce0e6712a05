/*
 * Passes timed locking and unlocking to a platform lock object, created with the given name and
 * deleted with this wrapper.
 */
#include "ekvstuff/system/EKVLock.h"

#include "ekvstuff/system/posix/EKVLockImpl.h"

EKVLock::EKVLock(const char* name) : mpImpl(new EKVLockImpl(name))
{
}

EKVLock::~EKVLock()
{
    delete mpImpl;
}

EKVStatus EKVLock::Lock(uint32_t milliseconds)
{
    return mpImpl ? mpImpl->Lock(milliseconds) : EKV_STATUS_FAILED;
}

EKVStatus EKVLock::Unlock()
{
    return mpImpl ? mpImpl->Unlock() : EKV_STATUS_FAILED;
}
