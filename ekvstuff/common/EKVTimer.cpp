/*
 * Two stamps of the system time and a running flag make a stopwatch: the elapsed time grows from
 * the start stamp until a stop stamp freezes it, and is 0 after a reset.
 */
#include "ekvstuff/common/EKVTimer.h"

#include "ekvstuff/system/EKVTime.h"

void EKVTimer::Start()
{
    mStartTime = static_cast<uint64_t>(EKVTime::GetSystemTime());
    mRunning = true;
}

void EKVTimer::Stop()
{
    mStopTime = static_cast<uint64_t>(EKVTime::GetSystemTime());
    mRunning = false;
}

void EKVTimer::Reset()
{
    mStartTime = 0;
    mStopTime = 0;
    mRunning = false;
}

uint64_t EKVTimer::ElapsedTime() const
{
    if (mRunning)
    {
        return static_cast<uint64_t>(EKVTime::GetSystemTime()) - mStartTime;
    }
    return mStopTime - mStartTime;
}

bool EKVTimer::Timeout(uint32_t milliseconds) const
{
    return static_cast<uint32_t>(ElapsedTime()) >= milliseconds;
}

bool EKVTimer::IsRunning() const
{
    return mRunning;
}
