#pragma once

// A device's free-running time counter. In real time it counts at its frequency from its creation; on a
// manual clock it stands still until the test advances it, so that device time is whatever the test
// made it.

#include <atomic>
#include <cstdint>

class SimDeviceClock
{
public:
    SimDeviceClock(uint64_t frequency, bool manual);

    uint64_t Frequency() const;
    bool IsManual() const;
    uint64_t Ticks() const;
    // Moves a manual clock on; a real-time clock ignores it.
    void Advance(uint64_t ticks);

private:
    uint64_t mFrequency;
    bool mManual;
    uint64_t mStartNanoseconds;
    std::atomic<uint64_t> mManualTicks;
};
