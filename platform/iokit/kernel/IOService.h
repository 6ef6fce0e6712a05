#pragma once

// A service of the kernel side: a node of the service tree with its provider and its clients, a life
// cycle (init, probe, start, stop, terminate, free), properties, opening by a client, user clients, power
// management and the interrupt sources of a provider.
//
// Termination runs root to leaf: the victim and then each of its clients hear willTerminate (with their
// provider), and then, leaf to root, didTerminate, stop and detach; each loses the reference its
// provider held on it.

#include "platform/iokit/IOReturn.h"
#include "platform/iokit/IOTypes.h"
#include "platform/iokit/kernel/IOInterrupts.h"
#include "platform/iokit/kernel/IOKernelTypes.h"
#include "platform/iokit/kernel/IOPMPowerState.h"
#include "platform/iokit/kernel/OSObject.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class IORegistry;
class IOUserClient;

typedef void (*IOServiceApplierFunction)(IOService* service, void* context);

// A checked conversion between the kernel side's classes: null when the object is not of the class.
#define OSDynamicCast(type, instance) (dynamic_cast<type*>(instance))

constexpr IOReturn kIOPMAckImplied = kIOReturnSuccess;

class IOService : public OSObject
{
    friend class IOCatalogue;
    friend class IOPCIDevice;

public:
    virtual bool init();
    virtual IOService* probe(IOService* provider, SInt32* score);
    virtual bool start(IOService* provider);
    virtual void stop(IOService* provider);

    virtual bool attach(IOService* provider);
    virtual void detach(IOService* provider);
    IOService* getProvider() const;
    // The first client, or null.
    IOService* getClient() const;
    void applyToClients(IOServiceApplierFunction applier, void* context);

    // Ends the service and everything above it. False when it was already ending.
    virtual bool terminate(IOOptionBits options = 0);
    virtual bool requestTerminate(IOService* provider, IOOptionBits options);
    virtual bool willTerminate(IOService* provider, IOOptionBits options);
    virtual bool didTerminate(IOService* provider, IOOptionBits options, bool* defer);
    virtual bool finalize(IOOptionBits options);
    bool isInactive() const;
    virtual IOReturn message(UInt32 type, IOService* provider, void* argument = nullptr);

    // The class name under which the service was made and is published.
    const char* getName() const;
    void setName(const char* name);

    bool setProperty(const char* key, const char* value);
    bool setProperty(const char* key, uint64_t value);
    // The property as text; empty when there is none.
    std::string getStringProperty(const char* key) const;

    // Opening by a client: a provider serves one opener at a time unless it says otherwise in its
    // handlers. Refused while the service is ending.
    virtual bool open(IOService* forClient, IOOptionBits options = 0, void* arg = nullptr);
    virtual void close(IOService* forClient, IOOptionBits options = 0);
    virtual bool isOpen(const IOService* forClient = nullptr) const;
    virtual bool handleOpen(IOService* forClient, IOOptionBits options, void* arg);
    virtual void handleClose(IOService* forClient, IOOptionBits options);
    virtual bool handleIsOpen(const IOService* forClient) const;

    // Makes the service known to programs under its class name, in the registry of its provider chain.
    virtual void registerService(IOOptionBits options = 0);
    // A new user client of the class that the "IOUserClientClass" property names, started on this
    // service for the task.
    virtual IOReturn newUserClient(task_t owningTask, void* securityID, UInt32 type, IOUserClient** handler);

    // Power management: a driver initialises it, joins its provider's tree, registers its power states
    // with itself as the controller; the platform then moves it between the states through its
    // setPowerState.
    virtual void PMinit();
    virtual void PMstop();
    virtual void joinPMtree(IOService* driver);
    virtual IOReturn registerPowerDriver(IOService* controllingDriver, IOPMPowerState* powerStates,
                                         unsigned long numberOfStates);
    virtual IOReturn setPowerState(unsigned long powerStateOrdinal, IOService* whatDevice);
    // The platform's request: asks the power controller for the state and keeps it.
    IOReturn changePowerStateTo(unsigned long ordinal);
    // The highest state registered; 0 when none is.
    unsigned long getMaxPowerState() const;
    unsigned long getPowerState() const;

    // Interrupt sources of a provider; a service without interrupts has none (kIOReturnNoInterrupt).
    virtual IOReturn registerInterrupt(int source, OSObject* target, IOInterruptAction handler,
                                       void* refCon = nullptr);
    virtual IOReturn unregisterInterrupt(int source);
    virtual IOReturn getInterruptType(int source, int* interruptType);
    virtual IOReturn enableInterrupt(int source);
    virtual IOReturn disableInterrupt(int source);

    // Interrupts of this provider in the work: one arrives when it reaches an interrupt event source and is
    // served once the source's filter declined it or its action ran on the work loop. Whoever raised an
    // interrupt can so wait until everything that arrived has been served; false when that did not happen
    // within the time given.
    void interruptArrived();
    void interruptsServed(uint64_t count);
    bool waitForInterruptsServed(std::chrono::milliseconds timeout);

    // The registry that the service is known in: its own or its provider chain's.
    std::shared_ptr<IORegistry> getRegistry() const;
    void setRegistry(std::shared_ptr<IORegistry> registry);

protected:
    IOService();
    void free() override;

private:
    // Marks the service as ending; false when it already was.
    bool MarkInactive();
    void Unpublish();
    static void TerminateVictim(IOService* victim);

    std::mutex mInterruptWorkLock;
    std::condition_variable mInterruptWorkSignal;
    uint64_t mInterruptsArrived = 0;
    uint64_t mInterruptsServed = 0;
    mutable std::recursive_mutex mLock;
    IOService* mProvider;             // retained while attached
    std::vector<IOService*> mClients; // each retained
    bool mInactive;
    bool mStarted;
    std::string mName;
    std::map<std::string, std::string> mProperties;
    IOService* mOpenedBy;
    std::shared_ptr<IORegistry> mRegistry;
    uint64_t mPublishedID; // 0 while not published
    bool mPMInitialized;
    IOService* mPowerController;
    std::vector<IOPMPowerState> mPowerStates;
    unsigned long mPowerState;
};
