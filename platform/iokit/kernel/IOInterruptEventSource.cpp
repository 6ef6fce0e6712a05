/*
 * Carries interrupts from the provider's primary context to the work loop through two running
 * counters. The primary handler raises the producer count and wakes the loop; checkForWork takes
 * the difference to the consumer count, runs the action once for the whole batch and reports it as
 * served. Only the producer count is shared between the two contexts, so it alone of the counters
 * is atomic.
 */
#include "platform/iokit/kernel/IOInterruptEventSource.h"

#include "platform/iokit/kernel/IOService.h"

#include <new>

IOInterruptEventSource::IOInterruptEventSource()
    : mProvider(nullptr), mIntIndex(0), mLevel(false), mRegistered(false), mProducerCount(0),
      mConsumerCount(0)
{
}

IOInterruptEventSource* IOInterruptEventSource::interruptEventSource(OSObject* owner, Action action,
                                                                     IOService* provider, int intIndex)
{
    auto* source = new (std::nothrow) IOInterruptEventSource;
    if (source != nullptr && !source->init(owner, action, provider, intIndex))
    {
        source->release();
        return nullptr;
    }
    return source;
}

bool IOInterruptEventSource::init(OSObject* owner, Action action, IOService* provider, int intIndex)
{
    if (provider == nullptr || !IOEventSource::init(owner, reinterpret_cast<IOEventSource::Action>(action)))
    {
        return false;
    }
    int type = 0;
    if (provider->getInterruptType(intIndex, &type) != kIOReturnSuccess)
    {
        return false;
    }
    // The provider, index and level flag are in place before registration, since the primary
    // handler reads them.
    mProvider = provider;
    mIntIndex = intIndex;
    mLevel = (type & kIOInterruptTypeLevel) != 0;
    // Registered but switched off at the provider until the source is enabled.
    if (provider->registerInterrupt(intIndex, this, PrimaryHandler, nullptr) != kIOReturnSuccess)
    {
        return false;
    }
    mRegistered = true;
    mEnabled = false;
    return true;
}

void IOInterruptEventSource::free()
{
    // A source whose init failed before registering has nothing to undo at the provider, and may
    // not even have one.
    if (mRegistered)
    {
        mProvider->disableInterrupt(mIntIndex);
        mProvider->unregisterInterrupt(mIntIndex);
        mRegistered = false;
    }
    IOEventSource::free();
}

void IOInterruptEventSource::enable()
{
    // The enabled flag goes up before the interrupt is switched on, so the loop already asks this
    // source when the first interrupt arrives.
    IOEventSource::enable();
    if (mRegistered)
    {
        mProvider->enableInterrupt(mIntIndex);
    }
}

void IOInterruptEventSource::disable()
{
    if (mRegistered)
    {
        mProvider->disableInterrupt(mIntIndex);
    }
    IOEventSource::disable();
}

IOService* IOInterruptEventSource::getProvider() const
{
    return mProvider;
}

int IOInterruptEventSource::getIntIndex() const
{
    return mIntIndex;
}

void IOInterruptEventSource::PrimaryHandler(OSObject* target, void* refCon, IOService* nub, int source)
{
    auto* self = static_cast<IOInterruptEventSource*>(target);
    self->mProvider->interruptArrived();
    self->interruptOccurred(refCon, nub, source);
}

void IOInterruptEventSource::interruptOccurred(void* refCon, IOService* nub, int source)
{
    if (mLevel)
    {
        // The line stays asserted until the action has served the device.
        mProvider->disableInterrupt(mIntIndex);
    }
    countInterrupt();
}

void IOInterruptEventSource::countInterrupt()
{
    mProducerCount.fetch_add(1);
    signalWorkAvailable();
}

bool IOInterruptEventSource::checkForWork()
{
    const uint32_t produced = mProducerCount.load();
    // Unsigned subtraction stays right when the producer count wraps: 2 produced against
    // 0xFFFFFFFF consumed gives 3.
    const auto count = static_cast<int>(produced - mConsumerCount);
    if (count > 0)
    {
        // Taken from the snapshot before the action runs, so an interrupt arriving during the
        // action is left for the next pass, which its own signal brings about.
        mConsumerCount = produced;
        if (mAction != nullptr)
        {
            reinterpret_cast<Action>(mAction)(mOwner, this, count);
        }
        mProvider->interruptsServed(static_cast<uint64_t>(count));
        // The action may have disabled the source, and a disabled source must not have its
        // interrupt switched back on.
        if (mLevel && isEnabled())
        {
            mProvider->enableInterrupt(mIntIndex);
        }
    }
    return false;
}
