/*
 * Keeps the service tree, in which a client and its provider hold a reference on each other from
 * attach to detach, and runs a service from publication to termination. Registration finds a
 * registry by walking up the providers, and termination walks down the clients, so withdrawal from
 * the registry has to come before detaching. State is guarded by one recursive lock per service.
 * Where two of these locks nest, the client's is taken before its provider's, and callbacks on
 * other services run with the locks released. Interrupt counts have a lock of their own, so
 * waiting for them does not hold up the tree.
 */
#include "platform/iokit/kernel/IOService.h"

#include "platform/iokit/IORegistry.h"
#include "platform/iokit/kernel/IOCatalogue.h"
#include "platform/iokit/kernel/IOKernelServiceEndpoint.h"
#include "platform/iokit/kernel/IOUserClient.h"

#include <algorithm>

IOService::IOService()
    : mProvider(nullptr), mInactive(false), mStarted(false), mOpenedBy(nullptr), mPublishedID(0),
      mPMInitialized(false), mPowerController(nullptr), mPowerState(0)
{
}

void IOService::free()
{
    OSObject::free();
}

bool IOService::init()
{
    return true;
}

IOService* IOService::probe(IOService* provider, SInt32* score)
{
    return this;
}

bool IOService::start(IOService* provider)
{
    return true;
}

void IOService::stop(IOService* provider) {}

// Adds two references: one on the provider for mProvider and one on this service for the
// provider's client list. A service has one provider at a time, so a second attach fails until
// detach has cleared the first.
bool IOService::attach(IOService* provider)
{
    if (provider == nullptr || provider == this)
    {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (mProvider != nullptr)
    {
        return false;
    }
    provider->retain();
    mProvider = provider;
    {
        // Taken while this service's own lock is held. Code that holds a provider's lock must not
        // take a client's, or the two orders could deadlock.
        std::lock_guard<std::recursive_mutex> providerLock(provider->mLock);
        retain();
        provider->mClients.push_back(this);
    }
    return true;
}

// Undoes attach in two separately locked steps. A provider that is null or not the current one
// changes nothing, so a repeated detach drops no reference twice.
void IOService::detach(IOService* provider)
{
    {
        std::lock_guard<std::recursive_mutex> lock(mLock);
        if (provider == nullptr || mProvider != provider)
        {
            return;
        }
        mProvider = nullptr;
    }
    bool wasClient = false;
    {
        std::lock_guard<std::recursive_mutex> providerLock(provider->mLock);
        auto found = std::find(provider->mClients.begin(), provider->mClients.end(), this);
        if (found != provider->mClients.end())
        {
            provider->mClients.erase(found);
            wasClient = true;
        }
    }
    // The releases wait until both locks are dropped, because a last release may destroy the
    // object that contains the mutex.
    provider->release();
    if (wasClient)
    {
        // This may be the last reference, so no member may be touched after it.
        release();
    }
}

IOService* IOService::getProvider() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mProvider;
}

// The pointer comes without a reference of its own; a caller that keeps it must retain it.
IOService* IOService::getClient() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mClients.empty() ? nullptr : mClients.front();
}

void IOService::applyToClients(IOServiceApplierFunction applier, void* context)
{
    if (applier == nullptr)
    {
        return;
    }
    // Works on a retained copy of the list, so the applier may attach or detach clients without
    // disturbing the loop. A client detached during the walk is still visited and stays alive
    // until its turn is over.
    std::vector<IOService*> clients;
    {
        std::lock_guard<std::recursive_mutex> lock(mLock);
        clients = mClients;
        for (IOService* client : clients)
        {
            client->retain();
        }
    }
    for (IOService* client : clients)
    {
        applier(client, context);
        client->release();
    }
}

// Test and set happen under one lock, so of several threads ending the same service exactly one
// gets true and goes on to tear it down.
bool IOService::MarkInactive()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (mInactive)
    {
        return false;
    }
    mInactive = true;
    return true;
}

void IOService::Unpublish()
{
    uint64_t published = 0;
    std::shared_ptr<IORegistry> registry;
    {
        std::lock_guard<std::recursive_mutex> lock(mLock);
        published = mPublishedID;
        // Taking the id and clearing it in one locked step lets a single caller unregister it; a
        // later call finds 0 and does nothing.
        mPublishedID = 0;
        registry = mRegistry;
    }
    if (published != 0)
    {
        if (!registry)
        {
            registry = getRegistry();
        }
        if (registry)
        {
            registry->UnregisterService(published);
        }
    }
}

// The caller must have won MarkInactive on the victim. Each client's subtree is finished before
// the victim itself stops. For a victim V with clients A and B the order is: V willTerminate; A
// willTerminate, didTerminate, stop, detach; the same for B; then V didTerminate, stop, detach.
void IOService::TerminateVictim(IOService* victim)
{
    // Detaching drops the reference the provider holds, which may be the last one; this one keeps
    // the victim valid to the end of the function.
    victim->retain();
    victim->Unpublish();
    IOService* provider = victim->getProvider();
    victim->willTerminate(provider, 0);

    // The clients remove themselves from mClients as they detach, so the loop needs its own
    // retained copy.
    std::vector<IOService*> clients;
    {
        std::lock_guard<std::recursive_mutex> lock(victim->mLock);
        clients = victim->mClients;
        for (IOService* client : clients)
        {
            client->retain();
        }
    }
    for (IOService* client : clients)
    {
        client->requestTerminate(victim, 0);
        // A client that is already ending is left to whoever marked it first, so it is not torn
        // down twice.
        if (client->MarkInactive())
        {
            TerminateVictim(client);
        }
        client->release();
    }

    bool defer = false;
    victim->didTerminate(provider, 0, &defer);
    bool started = false;
    {
        std::lock_guard<std::recursive_mutex> lock(victim->mLock);
        started = victim->mStarted;
        // Clearing the flag as it is read means stop runs once, and only for a service that was
        // recorded as started.
        victim->mStarted = false;
    }
    if (started)
    {
        victim->stop(provider);
    }
    if (provider != nullptr)
    {
        victim->detach(provider);
    }
    victim->release();
}

bool IOService::terminate(IOOptionBits options)
{
    if (!MarkInactive())
    {
        return false;
    }
    TerminateVictim(this);
    return true;
}

bool IOService::requestTerminate(IOService* provider, IOOptionBits options)
{
    return true;
}

bool IOService::willTerminate(IOService* provider, IOOptionBits options)
{
    return true;
}

bool IOService::didTerminate(IOService* provider, IOOptionBits options, bool* defer)
{
    return true;
}

bool IOService::finalize(IOOptionBits options)
{
    return true;
}

bool IOService::isInactive() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mInactive;
}

IOReturn IOService::message(UInt32 type, IOService* provider, void* argument)
{
    return kIOReturnUnsupported;
}

const char* IOService::getName() const
{
    // Points into mName, so the pointer is good only until the next setName.
    return mName.c_str();
}

void IOService::setName(const char* name)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mName = name != nullptr ? name : "";
}

bool IOService::setProperty(const char* key, const char* value)
{
    if (key == nullptr || value == nullptr)
    {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mProperties[key] = value;
    return true;
}

bool IOService::setProperty(const char* key, uint64_t value)
{
    return setProperty(key, std::to_string(value).c_str());
}

std::string IOService::getStringProperty(const char* key) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    auto found = key != nullptr ? mProperties.find(key) : mProperties.end();
    return found != mProperties.end() ? found->second : std::string();
}

bool IOService::open(IOService* forClient, IOOptionBits options, void* arg)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (mInactive || forClient == nullptr)
    {
        return false;
    }
    // The handlers run with the lock held, which makes the inactive check and the claim one step.
    // The lock is recursive, so an override may call other locking methods of this service.
    return handleOpen(forClient, options, arg);
}

void IOService::close(IOService* forClient, IOOptionBits options)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (handleIsOpen(forClient))
    {
        handleClose(forClient, options);
    }
}

bool IOService::isOpen(const IOService* forClient) const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return const_cast<IOService*>(this)->handleIsOpen(forClient);
}

// Opens are not counted: a client that opens twice succeeds both times, and its first close gives
// the service up.
bool IOService::handleOpen(IOService* forClient, IOOptionBits options, void* arg)
{
    if (mOpenedBy != nullptr && mOpenedBy != forClient)
    {
        return false;
    }
    mOpenedBy = forClient;
    return true;
}

void IOService::handleClose(IOService* forClient, IOOptionBits options)
{
    // A null client passes the check in close when anyone has the service open, but it does not
    // match the opener here, so the service stays open.
    if (mOpenedBy == forClient)
    {
        mOpenedBy = nullptr;
    }
}

// With a client, asks whether that one has it open; with null, whether anyone has.
bool IOService::handleIsOpen(const IOService* forClient) const
{
    return forClient != nullptr ? mOpenedBy == forClient : mOpenedBy != nullptr;
}

void IOService::registerService(IOOptionBits options)
{
    std::shared_ptr<IORegistry> registry = getRegistry();
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // The id is checked and set under the same lock, so repeated or concurrent calls publish the
    // service once. A service that is ending stays unpublished.
    if (!registry || mInactive || mPublishedID != 0)
    {
        return;
    }
    mPublishedID = registry->RegisterService(mName, std::make_shared<IOKernelServiceEndpoint>(this));
}

// Builds the client in the order allocate, init, attach, start, and a failure undoes just the
// steps already taken. On failure *handler is left unwritten; on success the client is handed over
// without releasing the reference it was allocated with.
IOReturn IOService::newUserClient(task_t owningTask, void* securityID, UInt32 type, IOUserClient** handler)
{
    if (handler == nullptr)
    {
        return kIOReturnBadArgument;
    }
    const std::string className = getStringProperty("IOUserClientClass");
    OSObject* object = IOCatalogue::allocClassWithName(className.c_str());
    IOUserClient* client = OSDynamicCast(IOUserClient, object);
    // The cast also gives null for a null object, so this covers both no object and an object of
    // another class; only the latter has something to release.
    if (client == nullptr)
    {
        if (object != nullptr)
        {
            object->release();
        }
        return kIOReturnUnsupported;
    }
    client->setName(className.c_str());
    if (!client->initWithTask(owningTask, securityID, type))
    {
        client->release();
        return kIOReturnBadArgument;
    }
    if (!client->attach(this))
    {
        client->release();
        return kIOReturnUnsupported;
    }
    if (!client->start(this))
    {
        // Detach drops the two references that attach added, and the release after it drops the
        // one from allocation.
        client->detach(this);
        client->release();
        return kIOReturnNotPermitted;
    }
    {
        std::lock_guard<std::recursive_mutex> lock(client->mLock);
        // Without this mark, termination would detach the client without calling its stop.
        client->mStarted = true;
    }
    *handler = client;
    return kIOReturnSuccess;
}

void IOService::PMinit()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mPMInitialized = true;
}

void IOService::PMstop()
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mPMInitialized = false;
    mPowerController = nullptr;
    mPowerStates.clear();
}

void IOService::joinPMtree(IOService* driver) {}

// Needs PMinit first, otherwise it returns kIOReturnNotReady. The table is copied, so the caller's
// array need not outlive the call; the controller is kept as a plain pointer without a reference.
IOReturn IOService::registerPowerDriver(IOService* controllingDriver, IOPMPowerState* powerStates,
                                        unsigned long numberOfStates)
{
    if (controllingDriver == nullptr || powerStates == nullptr || numberOfStates == 0)
    {
        return kIOReturnBadArgument;
    }
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (!mPMInitialized)
    {
        return kIOReturnNotReady;
    }
    mPowerController = controllingDriver;
    mPowerStates.assign(powerStates, powerStates + numberOfStates);
    return kIOReturnSuccess;
}

IOReturn IOService::setPowerState(unsigned long powerStateOrdinal, IOService* whatDevice)
{
    return kIOPMAckImplied;
}

IOReturn IOService::changePowerStateTo(unsigned long ordinal)
{
    IOService* controller = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(mLock);
        if (mPowerController == nullptr || ordinal >= mPowerStates.size())
        {
            return kIOReturnBadArgument;
        }
        controller = mPowerController;
    }
    // Called with the lock released, so other threads can use this service while the controller
    // changes the state.
    const IOReturn result = controller->setPowerState(ordinal, this);
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mPowerState = ordinal;
    return result;
}

unsigned long IOService::getMaxPowerState() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    // With three states registered this gives 2. A result of 0 means either one state or none.
    return mPowerStates.empty() ? 0 : mPowerStates.size() - 1;
}

unsigned long IOService::getPowerState() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    return mPowerState;
}

IOReturn IOService::registerInterrupt(int source, OSObject* target, IOInterruptAction handler, void* refCon)
{
    return kIOReturnNoInterrupt;
}

IOReturn IOService::unregisterInterrupt(int source)
{
    return kIOReturnNoInterrupt;
}

IOReturn IOService::getInterruptType(int source, int* interruptType)
{
    return kIOReturnNoInterrupt;
}

IOReturn IOService::enableInterrupt(int source)
{
    return kIOReturnNoInterrupt;
}

IOReturn IOService::disableInterrupt(int source)
{
    return kIOReturnNoInterrupt;
}

std::shared_ptr<IORegistry> IOService::getRegistry() const
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    if (mRegistry)
    {
        return mRegistry;
    }
    // The search goes up until a service has its own registry, holding each lock on the way,
    // client before provider as in attach. It gives null when the chain ends without one.
    return mProvider != nullptr ? mProvider->getRegistry() : nullptr;
}

void IOService::setRegistry(std::shared_ptr<IORegistry> registry)
{
    std::lock_guard<std::recursive_mutex> lock(mLock);
    mRegistry = std::move(registry);
}

// Wakes nobody, since a new arrival can only make the waiters' condition false.
void IOService::interruptArrived()
{
    std::lock_guard<std::mutex> lock(mInterruptWorkLock);
    mInterruptsArrived++;
}

void IOService::interruptsServed(uint64_t count)
{
    {
        std::lock_guard<std::mutex> lock(mInterruptWorkLock);
        mInterruptsServed += count;
    }
    mInterruptWorkSignal.notify_all();
}

bool IOService::waitForInterruptsServed(std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mInterruptWorkLock);
    // Compares running totals, so interrupts that arrive during the wait must be served too. With
    // 3 arrived and 2 served it sleeps; interruptsServed(1) makes it 3 and 3, and it returns true.
    return mInterruptWorkSignal.wait_for(lock, timeout,
                                         [this] { return mInterruptsServed >= mInterruptsArrived; });
}
