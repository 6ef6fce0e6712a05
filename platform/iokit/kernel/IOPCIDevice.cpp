/*
 * Presents a PCI function to its driver: configuration space, mapped register windows and two
 * interrupt sources, one level-triggered and one message-signalled. The function reports interrupt
 * events through LevelChanged and MessageSignalled, which only record them and wake a dedicated
 * thread; that thread calls the registered handler. mInterruptLock guards the registrations and
 * event state, and mDeliveryLock is held while a handler runs, so that others can wait for it to
 * finish. Where both are needed, mDeliveryLock is taken first. registerService finds a driver for
 * the function and starts it.
 */
#include "platform/iokit/kernel/IOPCIDevice.h"

#include "platform/iokit/kernel/IOCatalogue.h"
#include "platform/iokit/kernel/IOLib.h"
#include "platform/iokit/kernel/IOMappedRegisters.h"
#include "platform/iokit/kernel/IOMemoryMap.h"
#include "platform/iokit/kernel/IOPCIFunction.h"
#include "platform/iokit/kernel/RealtimeScheduling.h"

#include <cstring>
#include <new>
#include <system_error>

namespace
{
// A level line that stays asserted through this many deliveries in a row has no handler that serves it:
// the source is switched off, as the platform does with an interrupt storm.
constexpr uint32_t kStormLimit = 100000;

// One window of the function, reached through the kernel address range that stands for it.
class WindowHandler : public IOMappedRegisterHandler
{
public:
    WindowHandler(IOPCIFunction* function, unsigned index) : mFunction(function), mIndex(index) {}

    uint32_t ReadRegister(uint64_t offset, unsigned width) override
    {
        return mFunction->WindowRead(mIndex, offset, width);
    }

    void WriteRegister(uint64_t offset, unsigned width, uint32_t value) override
    {
        mFunction->WindowWrite(mIndex, offset, width, value);
    }

private:
    IOPCIFunction* mFunction;
    unsigned mIndex;
};

// A map of one register window that owns its handler and its reserved address range. Loads and
// stores made through IOMappedRegisters reach the handler, which adds the window index and passes
// them to the function.
class IODeviceMemoryMap : public IOMemoryMap
{
public:
    static IODeviceMemoryMap* withWindow(IOService* nub, IOPCIFunction* function, unsigned index)
    {
        const uint64_t length = function->WindowLength(index);
        if (length == 0)
        {
            return nullptr;
        }
        auto* handler = new (std::nothrow) WindowHandler(function, index);
        if (handler == nullptr)
        {
            return nullptr;
        }
        void* base = IOMappedRegisters::Map(length, handler);
        if (base == nullptr)
        {
            delete handler;
            return nullptr;
        }
        // From here the map owns the range and the handler and gives both up in free. Until it
        // exists, each failure path has to undo the earlier steps itself.
        auto* map = new (std::nothrow) IODeviceMemoryMap(nub, reinterpret_cast<uintptr_t>(base), length,
                                                         function->WindowBusAddress(index), handler);
        if (map == nullptr)
        {
            IOMappedRegisters::Unmap(base);
            delete handler;
        }
        return map;
    }

protected:
    void free() override
    {
        // Unmapping comes first because it waits for accesses still inside the handler; deleting
        // the handler earlier would pull it from under them. The nub is released after that, since
        // those accesses go through its function.
        IOMappedRegisters::Unmap(reinterpret_cast<void*>(getVirtualAddress()));
        delete mHandler;
        mNub->release();
        IOMemoryMap::free();
    }

private:
    IODeviceMemoryMap(IOService* nub, mach_vm_address_t address, mach_vm_size_t length, uint64_t busAddress,
                      WindowHandler* handler)
        : IOMemoryMap(address, length, busAddress), mNub(nub), mHandler(handler)
    {
        mNub->retain();
    }

    IOService* mNub; // the function stays reachable while mapped
    WindowHandler* mHandler;
};
} // namespace

IOPCIDevice::IOPCIDevice()
    : mFunction(nullptr), mSavedConfig{}, mLevelAsserted(false), mMessagesPending(0), mStopping(false)
{
}

IOPCIDevice* IOPCIDevice::withFunction(IOPCIFunction* function, std::shared_ptr<IORegistry> registry)
{
    auto* nub = new (std::nothrow) IOPCIDevice;
    if (nub != nullptr && !nub->initWithFunction(function, std::move(registry)))
    {
        // Runs free on a partly initialised nub, which is why free checks for a null function and
        // for a thread that never started.
        nub->release();
        return nullptr;
    }
    return nub;
}

bool IOPCIDevice::initWithFunction(IOPCIFunction* function, std::shared_ptr<IORegistry> registry)
{
    if (function == nullptr || !init())
    {
        return false;
    }
    mFunction = function;
    setName("IOPCIDevice");
    setRegistry(std::move(registry));
    try
    {
        mThread = std::thread(&IOPCIDevice::InterruptThread, this);
    }
    catch (const std::system_error&)
    {
        return false;
    }
    // This thread stands for primary interrupt context, which preempts every thread of the host.
    RequestRealtimeScheduling(mThread.native_handle(), RealtimeRank::Interrupt);
    // Set only after the thread has started, so a nub whose thread could not be created never
    // becomes the function's sink.
    mFunction->SetInterruptSink(this);
    return true;
}

void IOPCIDevice::free()
{
    if (mFunction != nullptr)
    {
        mFunction->SetInterruptSink(nullptr);
    }
    if (mThread.joinable())
    {
        {
            std::lock_guard<std::mutex> lock(mInterruptLock);
            // Changed under the lock so that the thread cannot test the flag, miss the change and
            // then sleep through the notification.
            mStopping = true;
        }
        mInterruptSignal.notify_all();
        if (mThread.get_id() == std::this_thread::get_id())
        {
            mThread.detach();
        }
        else
        {
            mThread.join();
        }
    }
    IOService::free();
}

UInt32 IOPCIDevice::configRead32(UInt8 offset)
{
    // The low bits are cleared so that the access is aligned to its width: offset 0x06 reads the
    // four bytes from 0x04. The 16-bit forms clear one bit, so 0x07 becomes 0x06.
    return mFunction->ConfigRead(offset & 0xFC, 4);
}

UInt16 IOPCIDevice::configRead16(UInt8 offset)
{
    return static_cast<UInt16>(mFunction->ConfigRead(offset & 0xFE, 2));
}

UInt8 IOPCIDevice::configRead8(UInt8 offset)
{
    return static_cast<UInt8>(mFunction->ConfigRead(offset, 1));
}

void IOPCIDevice::configWrite32(UInt8 offset, UInt32 data)
{
    mFunction->ConfigWrite(offset & 0xFC, 4, data);
}

void IOPCIDevice::configWrite16(UInt8 offset, UInt16 data)
{
    mFunction->ConfigWrite(offset & 0xFE, 2, data);
}

void IOPCIDevice::configWrite8(UInt8 offset, UInt8 data)
{
    mFunction->ConfigWrite(offset, 1, data);
}

bool IOPCIDevice::setMemoryEnable(bool enable)
{
    const UInt16 command = configRead16(kIOPCIConfigCommand);
    const UInt16 changed =
        enable ? (command | kIOPCICommandMemorySpace) : (command & ~kIOPCICommandMemorySpace);
    configWrite16(kIOPCIConfigCommand, changed);
    // Reports whether the bit was set before the call, which lets a caller put the earlier state
    // back.
    return (command & kIOPCICommandMemorySpace) != 0;
}

bool IOPCIDevice::setBusMasterEnable(bool enable)
{
    const UInt16 command = configRead16(kIOPCIConfigCommand);
    const UInt16 changed = enable ? (command | kIOPCICommandBusMaster) : (command & ~kIOPCICommandBusMaster);
    configWrite16(kIOPCIConfigCommand, changed);
    return (command & kIOPCICommandBusMaster) != 0;
}

IOReturn IOPCIDevice::saveDeviceState(IOOptionBits options)
{
    for (unsigned offset = 0; offset < sizeof(mSavedConfig); offset += 4)
    {
        const UInt32 value = configRead32(static_cast<UInt8>(offset));
        // Stored as the register value in host byte order; restoreDeviceState copies it back the
        // same way, so the bytes need no swapping.
        std::memcpy(&mSavedConfig[offset], &value, sizeof(value));
    }
    return kIOReturnSuccess;
}

// Needs an earlier saveDeviceState: the buffer starts out zeroed, and without a save those zeros
// would be written to the registers.
IOReturn IOPCIDevice::restoreDeviceState(IOOptionBits options)
{
    // The identity registers are read-only; the rest goes back as saved.
    for (unsigned offset = kIOPCIConfigCommand; offset < sizeof(mSavedConfig); offset += 4)
    {
        UInt32 value = 0;
        std::memcpy(&value, &mSavedConfig[offset], sizeof(value));
        configWrite32(static_cast<UInt8>(offset), value);
    }
    return kIOReturnSuccess;
}

IOMemoryMap* IOPCIDevice::mapDeviceMemoryWithRegister(UInt8 reg, IOOptionBits options)
{
    // Accepts just the aligned offsets of the six base address registers, since the next step
    // turns the offset into a window index.
    if (reg < kIOPCIConfigBaseAddress0 || reg > kIOPCIConfigBaseAddress5 || (reg & 3) != 0)
    {
        return nullptr;
    }
    // Base address registers are four bytes apart, starting at 0x10: register 0x18 gives (0x18 -
    // 0x10) / 4, window 2. The result is null when that window has no length. The caller owns the
    // returned map.
    return IODeviceMemoryMap::withWindow(this, mFunction, (reg - kIOPCIConfigBaseAddress0) / 4u);
}

// The level source is present on every function, the message source only where the function
// supports it. Callers test this before they use the source as an index into mRegistrations.
bool IOPCIDevice::SourceExists(int source)
{
    return source == kLevelSource || (source == kMessageSource && mFunction->HasMessageSignalledInterrupts());
}

IOReturn IOPCIDevice::getInterruptType(int source, int* interruptType)
{
    if (interruptType == nullptr)
    {
        return kIOReturnBadArgument;
    }
    if (!SourceExists(source))
    {
        return kIOReturnNoInterrupt;
    }
    *interruptType = source == kMessageSource ? kIOInterruptTypePCIMessaged : kIOInterruptTypeLevel;
    return kIOReturnSuccess;
}

IOReturn IOPCIDevice::registerInterrupt(int source, OSObject* target, IOInterruptAction handler, void* refCon)
{
    if (!SourceExists(source))
    {
        return kIOReturnNoInterrupt;
    }
    if (handler == nullptr)
    {
        return kIOReturnBadArgument;
    }
    std::lock_guard<std::mutex> lock(mInterruptLock);
    // One handler per source: a second registration is refused until unregisterInterrupt clears
    // the first.
    if (mRegistrations[source].handler != nullptr)
    {
        return kIOReturnNoResources;
    }
    // A new registration starts disabled, so nothing is delivered until enableInterrupt is called.
    mRegistrations[source] = Registration{target, handler, refCon, false};
    return kIOReturnSuccess;
}

IOReturn IOPCIDevice::unregisterInterrupt(int source)
{
    if (!SourceExists(source))
    {
        return kIOReturnNoInterrupt;
    }
    // Waits for a handler that is running now.
    std::lock_guard<std::mutex> delivery(mDeliveryLock);
    std::lock_guard<std::mutex> lock(mInterruptLock);
    mRegistrations[source] = Registration{};
    return kIOReturnSuccess;
}

IOReturn IOPCIDevice::enableInterrupt(int source)
{
    if (!SourceExists(source))
    {
        return kIOReturnNoInterrupt;
    }
    {
        std::lock_guard<std::mutex> lock(mInterruptLock);
        if (mRegistrations[source].handler == nullptr)
        {
            return kIOReturnNotReady;
        }
        // Enabled before the function is switched to messages, so the first message already finds
        // a source that can be delivered.
        mRegistrations[source].enabled = true;
    }
    if (source == kMessageSource)
    {
        // Called without mInterruptLock, because MessageSignalled and LevelChanged take it and a
        // call back from the function would deadlock.
        mFunction->SetMessageSignalled(true);
    }
    // The level may already be asserted, or messages may be waiting from before; the thread has to
    // look again now that the source is enabled.
    mInterruptSignal.notify_all();
    return kIOReturnSuccess;
}

IOReturn IOPCIDevice::disableInterrupt(int source)
{
    if (!SourceExists(source))
    {
        return kIOReturnNoInterrupt;
    }
    {
        // The lock is dropped before mDeliveryLock is taken, as the interrupt thread takes the two
        // in the opposite order. A delivery that starts after this block sees the source disabled
        // and skips the handler.
        std::lock_guard<std::mutex> lock(mInterruptLock);
        mRegistrations[source].enabled = false;
    }
    // Once disabled, no handler of the source runs any more: one running now is waited for, unless it is
    // the caller itself.
    if (mThread.get_id() != std::this_thread::get_id())
    {
        // Taking the lock and letting it go at once is enough: it is obtained only when no handler
        // is running.
        std::lock_guard<std::mutex> delivery(mDeliveryLock);
    }
    return kIOReturnSuccess;
}

void IOPCIDevice::LevelChanged(bool asserted)
{
    {
        std::lock_guard<std::mutex> lock(mInterruptLock);
        // The level is a state, not an event: asserting it twice before the thread runs still
        // leads to one delivery, and lowering it in time leads to none.
        mLevelAsserted = asserted;
    }
    mInterruptSignal.notify_all();
}

void IOPCIDevice::MessageSignalled()
{
    {
        std::lock_guard<std::mutex> lock(mInterruptLock);
        // Messages are counted, so three that arrive during one handler call lead to three further
        // deliveries. The count also grows while the source is disabled.
        mMessagesPending++;
    }
    mInterruptSignal.notify_all();
}

// Called with mInterruptLock held, since it reads the registration and the event state together.
bool IOPCIDevice::Deliverable(int source) const
{
    const Registration& registration = mRegistrations[source];
    if (registration.handler == nullptr || !registration.enabled)
    {
        return false;
    }
    return source == kMessageSource ? mMessagesPending > 0 : mLevelAsserted;
}

void IOPCIDevice::InterruptThread()
{
    uint32_t levelRepeats = 0;
    std::unique_lock<std::mutex> lock(mInterruptLock);
    for (;;)
    {
        mInterruptSignal.wait(
            lock, [this] { return mStopping || Deliverable(kMessageSource) || Deliverable(kLevelSource); });
        if (mStopping)
        {
            return;
        }
        // Messages first: each is one event, while a level line waits until it is served.
        const int source = Deliverable(kMessageSource) ? kMessageSource : kLevelSource;
        if (source == kMessageSource)
        {
            // Taken off the count before the handler runs, so a message that arrives during the
            // call is counted separately. If the source is disabled before the check below, this
            // message is dropped.
            mMessagesPending--;
        }
        // The handler runs without mInterruptLock, so it can enable or disable sources and the
        // function can report new events meanwhile.
        lock.unlock();
        {
            std::lock_guard<std::mutex> delivery(mDeliveryLock);
            Registration registration;
            {
                std::lock_guard<std::mutex> relock(mInterruptLock);
                // Read again under mDeliveryLock, because the source may have been disabled or
                // unregistered since it was chosen. The copy stays valid for the call after
                // mInterruptLock is released.
                registration = mRegistrations[source];
            }
            if (registration.handler != nullptr && registration.enabled)
            {
                registration.handler(registration.target, registration.refCon, this, source);
            }
        }
        lock.lock();
        // A line still asserted after its delivery will be delivered again at once. Only an
        // unbroken run counts: a delivered message or a lowered line resets the count, and the
        // 100000th repeat in a row disables the source. A later enableInterrupt turns it on again.
        if (source == kLevelSource && mLevelAsserted)
        {
            if (++levelRepeats >= kStormLimit)
            {
                mRegistrations[kLevelSource].enabled = false;
                levelRepeats = 0;
                IOLog("IOPCIDevice: level interrupt of device %04x:%04x is never served; disabled\n",
                      mFunction->ConfigRead(kIOPCIConfigVendorID, 2),
                      mFunction->ConfigRead(kIOPCIConfigDeviceID, 2));
            }
        }
        else
        {
            levelRepeats = 0;
        }
    }
}

// Tries the matching drivers in the order the catalogue returns them and stops at the first that
// starts. Each candidate goes through init, attach, probe and start, and a failure at any step
// undoes the earlier ones before the next candidate is tried.
void IOPCIDevice::registerService(IOOptionBits options)
{
    const UInt16 vendorID = configRead16(kIOPCIConfigVendorID);
    const UInt16 deviceID = configRead16(kIOPCIConfigDeviceID);
    for (const IOKitPCIPersonality* personality : IOCatalogue::findPCIDrivers(vendorID, deviceID))
    {
        OSObject* object = IOCatalogue::allocClassWithName(personality->ioClass);
        IOService* driver = OSDynamicCast(IOService, object);
        if (driver == nullptr)
        {
            // The cast gives null both when nothing was allocated and when the object is not an
            // IOService; only the second case leaves something to release.
            if (object != nullptr)
            {
                object->release();
            }
            continue;
        }
        driver->setName(personality->ioClass);
        if (!driver->init())
        {
            IOLog("IOPCIDevice: %s refused device %04x:%04x in init\n", personality->ioClass, vendorID,
                  deviceID);
            driver->release();
            continue;
        }
        SInt32 score = 0;
        if (!driver->attach(this))
        {
            driver->release();
            continue;
        }
        // start runs only if probe returned non-null. The probe's score is not compared: the order
        // of the list alone decides which driver is tried first.
        if (driver->probe(this, &score) == nullptr || !driver->start(this))
        {
            IOLog("IOPCIDevice: %s did not start on device %04x:%04x\n", personality->ioClass, vendorID,
                  deviceID);
            // detach undoes the attachment, and the release that follows drops the reference from
            // allocation.
            driver->detach(this);
            driver->release();
            continue;
        }
        {
            // Set under the driver's own lock, and before the power change below, so the driver
            // already counts as started when its power state is raised.
            std::lock_guard<std::recursive_mutex> lock(driver->mLock);
            driver->mStarted = true;
        }
        // The attachment holds the driver from now on.
        driver->release();
        const unsigned long highest = driver->getMaxPowerState();
        if (highest > 0)
        {
            // Brings the driver up to its highest power state. A driver whose highest state is 0
            // has nothing to raise and is left as it is.
            driver->changePowerStateTo(highest);
        }
        return;
    }
    IOLog("IOPCIDevice: no driver took device %04x:%04x\n", vendorID, deviceID);
}

IOService* IOPCIDevice::getDriver() const
{
    return getClient();
}
