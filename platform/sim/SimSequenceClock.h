#pragma once

// A board's sequence clock: the output sync generator's frame interrupt (interrupt status bit 1), which
// the driver's register sequences count as their clock. In real time a thread raises it at the configured
// rate; on a manual clock Tick raises exactly one, moving device time on by one period, and returns once
// the host has served it: its driver acknowledged the interrupt and its deferred pass ran, so a test
// reads the driver's state right after without sleeping.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

class IOService;
class SimDeviceClock;
class SimInterruptController;

class SimSequenceClock
{
public:
    // A real-time clock starts ticking at once; a manual one only ticks through Tick.
    SimSequenceClock(SimInterruptController& interrupts, SimDeviceClock& deviceClock, uint32_t rateNumerator,
                     uint32_t rateDenominator, bool manual);
    ~SimSequenceClock();

    SimSequenceClock(const SimSequenceClock&) = delete;
    SimSequenceClock& operator=(const SimSequenceClock&) = delete;

    // Ticks per second as a fraction (23.98 is 24000/1001). A rate with a zero term is ignored.
    void SetRate(uint32_t numerator, uint32_t denominator);
    uint32_t RateNumerator() const;
    uint32_t RateDenominator() const;
    // The period in seconds as a reduced fraction: 1/24 at 24 ticks a second.
    uint64_t PeriodNumerator() const;
    uint64_t PeriodDenominator() const;

    // Manual clock: one tick, served by the host. False on a real-time clock, or when the host did not
    // acknowledge and serve it within a few seconds (its interrupts are off, or no driver serves the
    // board).
    bool Tick();
    // Ticks raised so far.
    uint64_t Ticks() const;

    // The service whose interrupt passes serve the board (its PCI nub); null while there is none.
    void SetServingService(IOService* service);

private:
    void Run();
    void Raise();

    SimInterruptController& mInterrupts;
    SimDeviceClock& mDeviceClock;
    const bool mManual;
    mutable std::mutex mLock;
    std::condition_variable mChanged;
    uint32_t mNumerator;
    uint32_t mDenominator;
    uint64_t mRemainder; // of device ticks per period, in units of 1 / numerator
    bool mStopping;
    IOService* mService;
    std::atomic<uint64_t> mTicks;
    std::thread mThread;
};
