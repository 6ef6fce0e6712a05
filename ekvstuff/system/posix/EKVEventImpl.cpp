/*
 * Lets threads wait, with a time limit, for a flag that other threads raise. One mutex guards the
 * flag, the generation counter and the number of sleepers, and the condition variable wakes
 * waiters to check them again. A Signal releases all threads already waiting, even with automatic
 * reset; the reset mode decides whether the flag remains for later callers.
 */
#include "ekvstuff/system/posix/EKVEventImpl.h"

#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVTime.h"

#include <cerrno>

EKVEventImpl::EKVEventImpl(bool manualReset)
    : mMutex{}, mCondition{}, mSignalled(false), mManualReset(manualReset), mGeneration(0), mSleepers(0)
{
    pthread_mutex_init(&mMutex, nullptr);
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    // The condition variable must use the clock from which WaitForSignal builds its deadline, or
    // the two times could not be compared.
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&mCondition, &attr);
    pthread_condattr_destroy(&attr);
}

EKVEventImpl::~EKVEventImpl()
{
    pthread_cond_destroy(&mCondition);
    pthread_mutex_destroy(&mMutex);
}

EKVStatus EKVEventImpl::Signal()
{
    pthread_mutex_lock(&mMutex);
    mSignalled = true;
    ++mGeneration;
    const int error = pthread_cond_broadcast(&mCondition);
    pthread_mutex_unlock(&mMutex);
    if (error != 0)
    {
        EKV_REPORT(0, 3, "EKVEventImpl::Signal() returns error %08x", static_cast<unsigned>(error));
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus EKVEventImpl::Clear()
{
    pthread_mutex_lock(&mMutex);
    mSignalled = false;
    pthread_mutex_unlock(&mMutex);
    return EKV_STATUS_SUCCESS;
}

EKVStatus EKVEventImpl::WaitForSignal(uint32_t milliseconds)
{
    timespec deadline{};
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    // 800000000 ns plus 1500 ms makes 2300000000, so two seconds are carried and 300000000 ns
    // remain. The largest argument is an ordinary wait of about 49.7 days.
    const uint64_t nanoseconds =
        static_cast<uint64_t>(deadline.tv_nsec) + uint64_t{milliseconds} * 1000000ull;
    deadline.tv_sec += static_cast<time_t>(nanoseconds / 1000000000ull);
    deadline.tv_nsec = static_cast<long>(nanoseconds % 1000000000ull);

    EKVStatus result = EKV_STATUS_SUCCESS;
    pthread_mutex_lock(&mMutex);
    if (!mSignalled)
    {
        // Taken under the mutex before sleeping, so any later Signal changes the counter and
        // cannot be missed.
        const uint64_t generation = mGeneration;
        ++mSleepers;
        for (;;)
        {
            const int error = pthread_cond_timedwait(&mCondition, &mMutex, &deadline);
            // Tested before the error code, so a Signal that arrives together with the time-out
            // counts as success.
            if (mGeneration != generation || mSignalled)
            {
                result = EKV_STATUS_SUCCESS;
                break;
            }
            if (error == 0 || error == EINTR)
            {
                continue; // spurious wake-up: no Signal happened, wait out the rest of the time
            }
            if (error == ETIMEDOUT)
            {
                result = EKV_STATUS_TIMEOUT;
            }
            else
            {
                EKV_REPORT(0, 3, "EKVEventImpl::WaitForSignal() pthread_cond_timedwait returns error %d",
                           error);
                result = EKV_STATUS_FAILED;
            }
            break;
        }
        --mSleepers;
    }
    // A raised flag is used up by the first wait that returns in automatic mode; in manual mode it
    // stays up until Clear.
    if (!mManualReset)
    {
        mSignalled = false;
    }
    pthread_mutex_unlock(&mMutex);
    return result;
}

uint32_t EKVEventImpl::Sleepers()
{
    pthread_mutex_lock(&mMutex);
    const uint32_t sleepers = mSleepers;
    pthread_mutex_unlock(&mMutex);
    return sleepers;
}

EKVStatus EKVEventImpl::GetEventObject(uint64_t* handle)
{
    return EKV_STATUS_SUCCESS;
}
