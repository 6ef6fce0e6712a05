/*
 * Keeps a start time in microseconds and prints or returns the distance from it. The printing and
 * returning calls share Elapsed, which can also restart the measurement.
 */
#include "ekvstuff/system/EKVTimeLog.h"
#include "ekvstuff/system/EKVTime.h"

#include <cstdio>
#include <cstring>

EKVTimeLog::EKVTimeLog() : mStartTime(EKVTime::GetSystemMicroseconds()) {}

EKVTimeLog::EKVTimeLog(const char* name) : EKVTimeLog()
{
    if (name != nullptr)
    {
        std::snprintf(mName, sizeof(mName), "%s", name);
    }
}

void EKVTimeLog::Reset()
{
    mStartTime = EKVTime::GetSystemMicroseconds();
}

void EKVTimeLog::PrintReset()
{
    std::printf("%s - Reset\n", mName);
    Reset();
}

void EKVTimeLog::PrintDelta(bool reset)
{
    const uint64_t elapsed = Elapsed(reset);
    std::printf("%s = %lld\n", mName, static_cast<long long>(elapsed));
}

void EKVTimeLog::PrintDelta(const char* tag, bool reset)
{
    const uint64_t elapsed = Elapsed(reset);
    std::printf("%s-%s = %lld\n", mName, tag != nullptr ? tag : "", static_cast<long long>(elapsed));
}

uint32_t EKVTimeLog::GetDelta(bool reset)
{
    return static_cast<uint32_t>(Elapsed(reset));
}

uint64_t EKVTimeLog::Elapsed(bool reset)
{
    // One clock reading ends this interval and starts the next, so consecutive intervals join
    // without a gap, and the time spent printing a result counts towards the following one.
    const uint64_t now = EKVTime::GetSystemMicroseconds();
    const uint64_t elapsed = now - mStartTime;
    if (reset)
    {
        mStartTime = now;
    }
    return elapsed;
}
