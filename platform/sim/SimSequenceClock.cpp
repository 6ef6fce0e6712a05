#include "platform/sim/SimSequenceClock.h"

#include "platform/iokit/kernel/IOService.h"
#include "platform/sim/SimDeviceClock.h"
#include "platform/sim/SimDeviceModel.h"
#include "platform/sim/SimInterruptController.h"

#include <numeric>

namespace
{
// Long enough for any loaded machine; only a host that never serves the board waits this long.
constexpr std::chrono::seconds kServeTimeout(10);
} // namespace

SimSequenceClock::SimSequenceClock(SimInterruptController& interrupts, SimDeviceClock& deviceClock,
                                   uint32_t rateNumerator, uint32_t rateDenominator, bool manual)
    : mInterrupts(interrupts), mDeviceClock(deviceClock), mManual(manual), mNumerator(24000),
      mDenominator(1001), mRemainder(0), mStopping(false), mService(nullptr), mTicks(0)
{
    SetRate(rateNumerator, rateDenominator);
    if (!mManual)
    {
        mThread = std::thread(&SimSequenceClock::Run, this);
    }
}

SimSequenceClock::~SimSequenceClock()
{
    {
        std::lock_guard<std::mutex> lock(mLock);
        mStopping = true;
    }
    mChanged.notify_all();
    if (mThread.joinable())
    {
        mThread.join();
    }
}

void SimSequenceClock::SetRate(uint32_t numerator, uint32_t denominator)
{
    if (numerator == 0 || denominator == 0)
    {
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mLock);
        mNumerator = numerator;
        mDenominator = denominator;
        mRemainder = 0;
    }
    // A real-time clock starts its new period now.
    mChanged.notify_all();
}

uint32_t SimSequenceClock::RateNumerator() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mNumerator;
}

uint32_t SimSequenceClock::RateDenominator() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mDenominator;
}

uint64_t SimSequenceClock::PeriodNumerator() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mDenominator / std::gcd(mNumerator, mDenominator);
}

uint64_t SimSequenceClock::PeriodDenominator() const
{
    std::lock_guard<std::mutex> lock(mLock);
    return mNumerator / std::gcd(mNumerator, mDenominator);
}

uint64_t SimSequenceClock::Ticks() const
{
    return mTicks.load();
}

void SimSequenceClock::SetServingService(IOService* service)
{
    std::lock_guard<std::mutex> lock(mLock);
    mService = service;
}

void SimSequenceClock::Raise()
{
    mTicks.fetch_add(1);
    mInterrupts.Raise(cSimInterruptVideoOutput);
}

bool SimSequenceClock::Tick()
{
    if (!mManual)
    {
        return false;
    }
    IOService* service = nullptr;
    {
        // Device ticks per period = frequency x denominator / numerator, carried exactly over the periods.
        std::lock_guard<std::mutex> lock(mLock);
        const uint64_t scaled = mDeviceClock.Frequency() * mDenominator + mRemainder;
        mDeviceClock.Advance(scaled / mNumerator);
        mRemainder = scaled % mNumerator;
        service = mService;
    }
    const uint64_t acknowledged = mInterrupts.VideoOutputAcknowledged();
    Raise();
    // The primary pass acknowledges the interrupt after it arrived at the service, so from then on the
    // service's count of interrupts in the work includes it: once all are served, its deferred pass ran.
    return service != nullptr && mInterrupts.WaitVideoOutputAcknowledged(acknowledged, kServeTimeout) &&
           service->waitForInterruptsServed(kServeTimeout);
}

void SimSequenceClock::Run()
{
    std::unique_lock<std::mutex> lock(mLock);
    auto next = std::chrono::steady_clock::now();
    uint64_t periods = 0;
    uint32_t numerator = mNumerator;
    uint32_t denominator = mDenominator;
    auto origin = next;
    while (!mStopping)
    {
        if (numerator != mNumerator || denominator != mDenominator)
        {
            numerator = mNumerator;
            denominator = mDenominator;
            origin = std::chrono::steady_clock::now();
            periods = 0;
        }
        // Deadlines from one origin, so that the rate holds over time whatever each wake-up's lateness.
        next = origin + std::chrono::nanoseconds((periods + 1) * 1000000000ull * denominator / numerator);
        if (mChanged.wait_until(
                lock, next,
                [&] { return mStopping || numerator != mNumerator || denominator != mDenominator; }))
        {
            continue;
        }
        periods++;
        lock.unlock();
        Raise();
        lock.lock();
    }
}
