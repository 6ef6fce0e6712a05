#pragma once

// An interrupt source of a provider delivered to a work loop: the provider's interrupt (primary context)
// only counts it, and the work loop's thread runs the owner's action with the number of interrupts since
// the last run. A level source is switched off at the provider until its action has run, so that its
// line can be served on the work loop; a message source needs no such pause.

#include "platform/iokit/kernel/IOEventSource.h"

#include <atomic>
#include <cstdint>

class IOService;

class IOInterruptEventSource : public IOEventSource
{
public:
    typedef void (*Action)(OSObject* owner, IOInterruptEventSource* sender, int count);

    // Null when the provider has no such interrupt or it cannot be registered.
    static IOInterruptEventSource* interruptEventSource(OSObject* owner, Action action, IOService* provider,
                                                        int intIndex = 0);

    // Also switch the interrupt on and off at the provider.
    void enable() override;
    void disable() override;

    IOService* getProvider() const;
    int getIntIndex() const;

protected:
    IOInterruptEventSource();
    using IOEventSource::init;
    virtual bool init(OSObject* owner, Action action, IOService* provider, int intIndex);
    void free() override;
    bool checkForWork() override;

    // Primary interrupt context: one interrupt of the source arrived.
    virtual void interruptOccurred(void* refCon, IOService* nub, int source);
    // Counts the interrupt and wakes the work loop.
    void countInterrupt();

private:
    static void PrimaryHandler(OSObject* target, void* refCon, IOService* nub, int source);

    IOService* mProvider;
    int mIntIndex;
    bool mLevel;
    bool mRegistered;
    std::atomic<uint32_t> mProducerCount;
    uint32_t mConsumerCount; // on the work loop only
};
