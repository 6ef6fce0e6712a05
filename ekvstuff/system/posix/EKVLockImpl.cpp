/*
 * Provides a named lock that its owner may take repeatedly and that gives up after a time limit.
 * Lock first checks whether the calling thread already owns it and then only counts; otherwise it
 * waits for the mutex and records the new owner. Unlock undoes one level at a time and frees the
 * mutex at the last. The owner is atomic because other threads read it without the mutex, whereas
 * the count is touched only by the thread that holds the lock.
 */
#include "ekvstuff/system/posix/EKVLockImpl.h"

#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVTime.h"

#include <cerrno>

EKVLockImpl::EKVLockImpl(const char* name)
    : mName(name ? name : ""), mHasName(name != nullptr), mOwner(pthread_t{}), mCount(0), mMutex{},
      mMutexValid(false)
{
    pthread_mutexattr_t attr;
    int error = pthread_mutexattr_init(&attr);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVLockImpl(%s) attr init reported error %d", Name(), error);
        // A constructor has no result to return, so after a failure the object exists with
        // mMutexValid false, and Lock then reports EKV_STATUS_FAILED.
        return;
    }
    error = pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVLockImpl(%s) attr settype reported error %d", Name(), error);
    }
    else
    {
        error = pthread_mutex_init(&mMutex, &attr);
        if (error != 0)
        {
            EKV_REPORT(0, 3, "EKVLockImpl(%s) mutex init reported error %d", Name(), error);
        }
        else
        {
            mMutexValid = true;
        }
    }
    error = pthread_mutexattr_destroy(&attr);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVLockImpl(%s) attr destroy reported error %d", Name(), error);
    }
}

EKVLockImpl::~EKVLockImpl()
{
    if (!mMutexValid)
    {
        return;
    }
    const int error = pthread_mutex_destroy(&mMutex);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "~EKVLockImpl(%s) mutex destroy reported error %d", Name(), error);
    }
}

const char* EKVLockImpl::Name() const
{
    return mHasName ? mName.c_str() : "(null)";
}

EKVStatus EKVLockImpl::Lock(uint32_t milliseconds)
{
    const pthread_t self = pthread_self();
    const pthread_t owner = mOwner.load(std::memory_order_acquire);
    // Reading the owner without the mutex is enough here: it can equal this thread only if this
    // thread stored it, and no other thread clears it meanwhile. An empty pthread_t marks a free
    // lock.
    if (owner != pthread_t{} && pthread_equal(owner, self))
    {
        ++mCount;
        return EKV_STATUS_SUCCESS;
    }
    if (!mMutexValid)
    {
        EKV_REPORT(0, 3, "EKVLockImpl::Lock(%s) mutex lock reported error %d", Name(), EINVAL);
        return EKV_STATUS_FAILED;
    }

    // Deadlines run on the monotonic clock, so a change of the time of day cannot stretch or cut a wait.
    const timespec deadline = EKVTime::DeadlineAfterMilliseconds(milliseconds);
    // With a time-out of 0 the deadline has passed at once, yet a free mutex is still taken; only
    // a busy one gives ETIMEDOUT.
    const int error = LockBefore(deadline);
    if (error == 0)
    {
        // Stored only once the mutex is held, so there is never more than one recorded owner.
        mOwner.store(self, std::memory_order_release);
        mCount = 1;
        return EKV_STATUS_SUCCESS;
    }
    if (error == ETIMEDOUT)
    {
        return EKV_STATUS_TIMEOUT;
    }
    EKV_REPORT(0, 3, "EKVLockImpl::Lock(%s) mutex lock reported error %d", Name(), error);
    return EKV_STATUS_FAILED;
}

int EKVLockImpl::LockBefore(const timespec& deadline)
{
#if defined(__SANITIZE_THREAD__)
    // ThreadSanitizer's runtime does not see pthread_mutex_clocklock, and would take every later unlock
    // for the unlock of a free mutex. Its build waits on the mutex with calls it sees instead, in short
    // steps measured against the same monotonic deadline.
    for (;;)
    {
        const int error = pthread_mutex_trylock(&mMutex);
        // Only EBUSY means waiting on; 0 for success and real errors both go straight back to
        // Lock.
        if (error != EBUSY)
        {
            return error;
        }
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (now.tv_sec > deadline.tv_sec || (now.tv_sec == deadline.tv_sec && now.tv_nsec >= deadline.tv_nsec))
        {
            return ETIMEDOUT;
        }
        // A pause of 0.2 ms between attempts, so waiting does not keep the processor busy.
        timespec step{0, 200000};
        nanosleep(&step, nullptr);
    }
#else
    return pthread_mutex_clocklock(&mMutex, CLOCK_MONOTONIC, &deadline);
#endif
}

EKVStatus EKVLockImpl::Unlock()
{
    const pthread_t owner = mOwner.load(std::memory_order_acquire);
    // A thread that does not own the lock is turned away before the count or the mutex is touched.
    if (owner == pthread_t{} || !pthread_equal(owner, pthread_self()))
    {
        return EKV_STATUS_FAILED;
    }
    // After two Lock calls the first Unlock leaves 1 and keeps the mutex; the second reaches 0 and
    // releases it.
    if (--mCount <= 0)
    {
        mCount = 0;
        // The owner is cleared while the mutex is still held. Done after the unlock, it could
        // erase the entry of a thread that had just taken the lock.
        mOwner.store(pthread_t{}, std::memory_order_release);
        pthread_mutex_unlock(&mMutex);
    }
    return EKV_STATUS_SUCCESS;
}
