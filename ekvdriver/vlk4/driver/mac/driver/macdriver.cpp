/*
 * Registers one driver object in spMacDriver and turns register accesses into messages for the
 * root. A register call fills a message in RegisterPrepare and then takes one of two paths: the
 * gated calls go through SendVLK4Message, which runs SendImmediateAction on the command gate,
 * while the others call SendVLK4MessageImmediate on the calling thread. Both paths end in
 * VLK4RootSendMessage with the current mRoot, and the outcome is read back from the message
 * header. The lifecycle methods mostly forward to IOService; init and free share the registration,
 * guarded by DriverLock.
 */
#include "ekvdriver/vlk4/driver/mac/driver/macdriver.h"

#include "platform/iokit/kernel/IOCommandGate.h"
#include "platform/iokit/kernel/IOLib.h"

#include <bit>
#include <cstring>
#include <mutex>

namespace
{
// Guards the one driver object and the count of driver objects.
std::mutex& DriverLock()
{
    // Allocated on first use and never deleted, so the lock stays usable even while static objects
    // are being destroyed.
    static auto* sLock = new std::mutex;
    return *sLock;
}

// Includes an object that init turned away as the second one; changed only under DriverLock.
uint32_t sDriverCount = 0;

// Gate action: arg0 is the driver, arg1 the message and arg2 the in-flight counter.
IOReturn SendImmediateAction(OSObject* owner, void* arg0, void* arg1, void* arg2, void*)
{
    auto* driver = static_cast<macdriver*>(arg0);
    auto* message = static_cast<_VLK4MessageHeader*>(arg1);
    auto* inFlight = static_cast<std::atomic<uint32_t>*>(arg2);
    // Counted while inside the gate, asleep there included.
    inFlight->fetch_add(1);
    const EKVStatus status = driver->SendVLK4MessageImmediate(message);
    inFlight->fetch_sub(1);
    // The gate hands back only an IOReturn, so the exact status is lost here; callers find the
    // detail in the message header.
    return status == VLK4_STATUS_SUCCESS ? kIOReturnSuccess : kIOReturnError;
}
} // namespace

// The power word starts at 0, so a new object reports itself as powered down, and without a gate
// its gated sends fail.
macdriver::macdriver()
    : mWorkLoop(nullptr), mCommandGate(nullptr), mDriverInfo{}, mTerminating(0), mRoot(nullptr),
      mDriverStarted(0), mOpenCount(0), mPowerState(0), mRegistered(false), mInFlight(0)
{
}

bool macdriver::init()
{
    if (!IOService::init())
    {
        return false;
    }
    std::lock_guard<std::mutex> lock(DriverLock());
    // Counted before the check below, because free lowers the count for a refused object too.
    sDriverCount++;
    if (spMacDriver != nullptr)
    {
        IOLog("macdriver: another driver object serves a device already; this one stays unused\n");
        return false;
    }
    spMacDriver = this;
    // Tells free that the global pointer belongs to this object.
    mRegistered = true;
    return true;
}

void macdriver::free()
{
    {
        std::lock_guard<std::mutex> lock(DriverLock());
        sDriverCount--;
        // A refused second object must not clear the registration of the first one when it is
        // freed.
        if (mRegistered && spMacDriver == this)
        {
            spMacDriver = nullptr;
        }
        mRegistered = false;
    }
    // Runs after the lock is released and the members are last touched, because the base call can
    // give up the object's memory.
    IOService::free();
}

bool macdriver::start(IOService* provider)
{
    // Until mCommandGate is set again, SendVLK4Message returns kIOReturnError and RunOnGate
    // returns false.
    mWorkLoop = nullptr;
    mCommandGate = nullptr;
    mTerminating = 0;
    mDriverStarted = 0;
    VLK4DriverOpen(&mDriverInfo);
    return IOService::start(provider);
}

void macdriver::stop(IOService* provider)
{
    // Closes what start opened, before the base class stops.
    VLK4DriverClose(&mDriverInfo);
    IOService::stop(provider);
}

IOService* macdriver::probe(IOService* provider, SInt32* score)
{
    return IOService::probe(provider, score);
}

bool macdriver::terminate(IOOptionBits options)
{
    return IOService::terminate(options);
}

bool macdriver::requestTerminate(IOService* provider, IOOptionBits options)
{
    return IOService::requestTerminate(provider, options);
}

bool macdriver::didTerminate(IOService* provider, IOOptionBits options, bool* defer)
{
    return IOService::didTerminate(provider, options, defer);
}

bool macdriver::finalize(IOOptionBits options)
{
    return IOService::finalize(options);
}

IOReturn macdriver::message(UInt32 type, IOService* provider, void* argument)
{
    return IOService::message(type, provider, argument);
}

bool macdriver::attach(IOService* provider)
{
    return IOService::attach(provider);
}

void macdriver::detach(IOService* provider)
{
    IOService::detach(provider);
}

IOCommandGate* macdriver::GetCommandGate()
{
    return mCommandGate;
}

bool macdriver::IsPoweredDown()
{
    return mPowerState.load() == 0;
}

bool macdriver::OpenProvider()
{
    return true;
}

void macdriver::CloseProvider() {}

bool macdriver::IsOnline()
{
    return false;
}

void macdriver::IOWriteLittleInt32(volatile void* address, uint32_t value) {}

void macdriver::IOWriteLittleInt16(volatile void* address, uint16_t value) {}

void macdriver::IOWriteBigInt32(volatile void* address, uint32_t value) {}

void macdriver::IOWriteBigInt16(volatile void* address, uint16_t value) {}

void macdriver::IOWriteInt8(volatile void* address, uint8_t value) {}

// The address is not dereferenced here, and a caller cannot tell this 0 from a register that holds
// 0.
uint32_t macdriver::IOReadLittleInt32(volatile void* address)
{
    return 0;
}

uint16_t macdriver::IOReadLittleInt16(volatile void* address)
{
    return 0;
}

uint32_t macdriver::IOReadBigInt32(volatile void* address)
{
    return 0;
}

uint16_t macdriver::IOReadBigInt16(volatile void* address)
{
    return 0;
}

uint8_t macdriver::IOReadInt8(volatile void* address)
{
    return 0;
}

EKVStatus macdriver::RegisterPrepare(uint32_t reg, uint32_t mask, uint32_t shift, uint64_t write,
                                     _VLK4RegisterIOMessage* message)
{
    if (message == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // Both masks mean the whole register and are stored as mask 0, shift 0, whatever shift was
    // passed. This also keeps a zero mask away from countr_zero, which would return 32.
    if (mask == 0 || mask == 0xFFFFFFFFu)
    {
        mask = 0;
        shift = 0;
    }
    else if (shift == 0xFFFFFFFFu)
    {
        // A shift of all ones asks for the shift to be derived from the lowest set mask bit: mask
        // 0x00000F00 gives 8. Other shifts are kept as passed.
        shift = static_cast<uint32_t>(std::countr_zero(mask));
    }
    // Callers pass an uninitialised stack message, so it is cleared before the fields are set.
    std::memset(message, 0, sizeof(*message));
    message->header.type = VLK4_MessageType_RegisterIO;
    message->header.version = cVLK4MessageVersion;
    // Callers read this field back, so a message whose status nobody sets does not pass for a
    // handled one.
    message->header.status = cVLK4MessageNotHandled;
    message->header.size = sizeof(*message);
    message->header.flags = write;
    message->registerNumber = reg;
    message->value = 0;
    message->mask = mask;
    message->shift = shift;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus macdriver::RegisterWriteGated(uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift)
{
    _VLK4RegisterIOMessage message;
    RegisterPrepare(reg, mask, shift, 1, &message);
    // Set after RegisterPrepare, which zeroes the value.
    message.value = value;
    // Fails without a gate and also when the root returned anything but success; the header status
    // is then not looked at.
    if (SendVLK4Message(&message.header) != kIOReturnSuccess)
    {
        return VLK4_STATUS_FAILED;
    }
    return static_cast<EKVStatus>(message.header.status);
}

EKVStatus macdriver::RegisterWrite(uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift)
{
    _VLK4RegisterIOMessage message;
    RegisterPrepare(reg, mask, shift, 1, &message);
    message.value = value;
    // The return value is dropped because the result is taken from the header, which still says
    // cVLK4MessageNotHandled if nothing changed it.
    SendVLK4MessageImmediate(&message.header);
    return static_cast<EKVStatus>(message.header.status);
}

EKVStatus macdriver::RegisterReadGated(uint32_t reg, uint32_t* value, uint32_t mask, uint32_t shift)
{
    _VLK4RegisterIOMessage message;
    RegisterPrepare(reg, mask, shift, 0, &message);
    // On failure the caller's value is left untouched.
    if (SendVLK4Message(&message.header) != kIOReturnSuccess)
    {
        return VLK4_STATUS_FAILED;
    }
    if (value != nullptr)
    {
        *value = static_cast<uint32_t>(message.value);
    }
    return static_cast<EKVStatus>(message.header.status);
}

EKVStatus macdriver::RegisterRead(uint32_t reg, uint32_t* value, uint32_t mask, uint32_t shift)
{
    _VLK4RegisterIOMessage message;
    RegisterPrepare(reg, mask, shift, 0, &message);
    SendVLK4MessageImmediate(&message.header);
    // Stored whatever the status is: it stays the 0 from RegisterPrepare unless the message was
    // filled in, so the status decides whether it means anything.
    if (value != nullptr)
    {
        *value = static_cast<uint32_t>(message.value);
    }
    return static_cast<EKVStatus>(message.header.status);
}

IOReturn macdriver::SendVLK4Message(_VLK4MessageHeader* message)
{
    if (mCommandGate == nullptr)
    {
        return kIOReturnError;
    }
    // The counter travels as an argument because the action is a free function and mInFlight is
    // private.
    const IOReturn result = mCommandGate->runAction(SendImmediateAction, this, message, &mInFlight);
    return result == kIOReturnSuccess ? kIOReturnSuccess : kIOReturnError;
}

// Takes no gate and does not count the message itself; SendImmediateAction does that for the gated
// path.
EKVStatus macdriver::SendVLK4MessageImmediate(_VLK4MessageHeader* message)
{
    return VLK4RootSendMessage(mRoot.load(), message);
}

VLK4Root* macdriver::GetRoot() const
{
    return mRoot.load();
}

uint32_t macdriver::GetPowerState() const
{
    return mPowerState.load();
}

uint32_t macdriver::MessagesInFlight() const
{
    // A snapshot that may be outdated on return; messages sent directly on a calling thread are
    // not in it.
    return mInFlight.load();
}
