#pragma once

#include <cstdint>

// A millisecond stopwatch on the monotonic system time.
class EKVTimer
{
public:
    EKVTimer() = default;
    virtual ~EKVTimer() = default;

    void Start();
    void Stop();
    void Reset();
    uint64_t ElapsedTime() const;
    // True once the elapsed time, taken as an unsigned 32-bit count, reaches the given value.
    bool Timeout(uint32_t milliseconds) const;
    bool IsRunning() const;

private:
    uint64_t mStartTime = 0;
    uint64_t mStopTime = 0;
    bool mRunning = false;
};
