/*
 * Connects one program to the driver. Starting the client records the provider, opens it and
 * announces the new user with a state message. Each program call then goes from externalMethod to
 * SendEKVMessage, which maps the caller's buffer, and on to Execute, which copies, checks and
 * sends the message and writes the answer back. Closing only announces the end and begins
 * termination; the provider is closed and forgotten in didTerminate. Methods reach the provider
 * through RetainProvider, because termination may clear the shared pointer at any time.
 */
#include "ekvdriver/vlk4/driver/mac/client/com_ekv_vlk4_userclient.h"

#include "ekvdriver/vlk4/driver/mac/driver/macdriver.h"
#include "platform/iokit/kernel/IOMemoryDescriptor.h"
#include "platform/iokit/kernel/IOMemoryMap.h"
#include "platform/iokit/kernel/KernelThread.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace
{
constexpr uint32_t kSendMessageSelector = 0;
// A bit for the header's flags, whereas the two values below go in the state fields, so the equal
// numbers do not clash.
constexpr uint64_t kUserStateRelease = 1;
constexpr uint64_t kUserStateOpen = 1;
constexpr uint64_t kUserStateClosed = 2;
constexpr IOReturn kIOReturnExclusiveAccess = static_cast<IOReturn>(0xE00002C5u);

// Evaluated at compile time to size the buffer in Execute, so a larger entry in the size table
// enlarges the buffer too.
constexpr uint64_t LargestMessage()
{
    uint64_t largest = 0;
    for (uint64_t size : cVLK4MessageSizes)
    {
        largest = std::max(largest, size);
    }
    return largest;
}
constexpr uint64_t kLargestMessage = LargestMessage();
} // namespace

// Two scalar inputs, no structure input and no outputs; IOUserClient checks a call against these
// counts before calling the function.
const IOExternalMethodDispatch com_ekv_vlk4_userclient::sMethods[1] = {
    {com_ekv_vlk4_userclient::SendEKVMessage, 2, 0, 0, 0},
};

OSObject* com_ekv_vlk4_userclient::alloc()
{
    return new (std::nothrow) com_ekv_vlk4_userclient;
}

com_ekv_vlk4_userclient::com_ekv_vlk4_userclient() : mProvider(nullptr), mTask(nullptr) {}

// Selector 0 is sent to this object's own table entry; other selectors reach the base class with
// their arguments unchanged. The index needs no further check, since only 0 gets there.
IOReturn com_ekv_vlk4_userclient::externalMethod(uint32_t selector, IOExternalMethodArguments* arguments,
                                                 IOExternalMethodDispatch* dispatch, OSObject* target,
                                                 void* reference)
{
    if (selector == kSendMessageSelector)
    {
        dispatch = const_cast<IOExternalMethodDispatch*>(&sMethods[selector]);
        target = this;
        reference = nullptr;
    }
    return IOUserClient::externalMethod(selector, arguments, dispatch, target, reference);
}

bool com_ekv_vlk4_userclient::initWithTask(task_t owningTask, void* securityToken, UInt32 type)
{
    if (owningTask == nullptr || !IOUserClient::initWithTask(owningTask, securityToken, type))
    {
        return false;
    }
    mTask = owningTask;
    std::lock_guard<std::mutex> lock(mLock);
    mProvider = nullptr;
    return true;
}

// The provider must be recorded before OpenUserClient, which fetches it through RetainProvider.
// The inner block releases the lock first: RetainProvider takes the same mutex, which is not
// recursive.
bool com_ekv_vlk4_userclient::start(IOService* provider)
{
    auto* driver = OSDynamicCast(macdriver, provider);
    if (driver == nullptr || !IOUserClient::start(provider))
    {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mLock);
        mProvider = driver;
    }
    return OpenUserClient() == kIOReturnSuccess;
}

void com_ekv_vlk4_userclient::stop(IOService* provider)
{
    IOUserClient::stop(provider);
}

// Taking the reference under the lock keeps didTerminate from clearing the pointer between the
// test and the retain. The caller must release every non-null result.
macdriver* com_ekv_vlk4_userclient::RetainProvider()
{
    std::lock_guard<std::mutex> lock(mLock);
    if (mProvider != nullptr)
    {
        mProvider->retain();
    }
    return mProvider;
}

// Zeroes the message so that unset fields are 0. The owner always goes in owner2, and in owner1
// only when the release flag is given.
IOReturn com_ekv_vlk4_userclient::SendUserState(macdriver* provider, uint64_t owner, uint64_t flags,
                                                uint64_t from, uint64_t to)
{
    _VLK4StateMessage message;
    std::memset(&message, 0, sizeof(message));
    message.header.type = VLK4_MessageType_UserState;
    message.header.version = cVLK4MessageVersion;
    message.header.status = cVLK4MessageNotHandled;
    message.header.size = sizeof(message);
    message.header.flags = flags;
    if (flags & kUserStateRelease)
    {
        message.header.owner1 = owner;
    }
    message.header.owner2 = owner;
    message.firstState = from;
    message.secondState = to;
    return provider->SendVLK4Message(&message.header);
}

// Opens the provider, then reports the change from closed to open. If the provider refuses the
// open, the preset exclusive-access error is returned; if the message fails, the open is undone.
IOReturn com_ekv_vlk4_userclient::OpenUserClient()
{
    macdriver* provider = RetainProvider();
    if (provider == nullptr || provider->isInactive())
    {
        if (provider != nullptr)
        {
            provider->release();
        }
        return kIOReturnNotAttached;
    }
    IOReturn result = kIOReturnExclusiveAccess;
    if (provider->open(this))
    {
        result =
            SendUserState(provider, reinterpret_cast<uint64_t>(this), 0, kUserStateClosed, kUserStateOpen);
        if (result != kIOReturnSuccess)
        {
            // A client that failed to start keeps nothing open.
            provider->close(this);
        }
    }
    provider->release();
    return result;
}

// Requires that this client has the provider open. The result of the state message is ignored, so
// a failing driver cannot hold up the close. The provider itself stays open until didTerminate.
IOReturn com_ekv_vlk4_userclient::CloseUserClient()
{
    macdriver* provider = RetainProvider();
    if (provider == nullptr)
    {
        return kIOReturnNotAttached;
    }
    if (!provider->isOpen(this))
    {
        provider->release();
        return kIOReturnNotOpen;
    }
    SendUserState(provider, reinterpret_cast<uint64_t>(this), 0, kUserStateOpen, kUserStateClosed);
    provider->release();
    mTask = nullptr;
    terminate();
    return kIOReturnSuccess;
}

IOReturn com_ekv_vlk4_userclient::clientClose()
{
    // The result is dropped: closing a client that is not attached or not open still reports
    // success.
    CloseUserClient();
    return kIOReturnSuccess;
}

IOReturn com_ekv_vlk4_userclient::clientDied()
{
    // The platform calls this on behalf of the task that went away: what it opened is released.
    if (macdriver* provider = RetainProvider())
    {
        // Here the owner is a task pointer, the kind Execute puts in messages, and not the client
        // pointer used for open and close. The release flag places it in both owner fields.
        SendUserState(provider, reinterpret_cast<uint64_t>(current_task()), kUserStateRelease, kUserStateOpen,
                      kUserStateClosed);
        provider->release();
    }
    return IOUserClient::clientDied();
}

bool com_ekv_vlk4_userclient::willTerminate(IOService* provider, IOOptionBits options)
{
    return IOUserClient::willTerminate(provider, options);
}

// Closes the provider if this client still has it open, and only then clears the pointer. The
// local reference keeps the driver alive through the close, and the lock is not held during calls
// into it.
bool com_ekv_vlk4_userclient::didTerminate(IOService* provider, IOOptionBits options, bool* defer)
{
    if (macdriver* driver = RetainProvider())
    {
        if (driver->isOpen(this))
        {
            driver->close(this);
        }
        driver->release();
    }
    {
        std::lock_guard<std::mutex> lock(mLock);
        mProvider = nullptr;
    }
    mTask = nullptr;
    return IOUserClient::didTerminate(provider, options, defer);
}

bool com_ekv_vlk4_userclient::terminate(IOOptionBits options)
{
    return IOUserClient::terminate(options);
}

bool com_ekv_vlk4_userclient::finalize(IOOptionBits options)
{
    return IOUserClient::finalize(options);
}

// The buffer must hold at least a header and at least the size the header states: a stated 4096
// bytes in a buffer of 1024 are refused. A stated size below the header's own passes, and Execute
// raises it.
bool com_ekv_vlk4_userclient::AdmitMessage(const _VLK4MessageHeader* header, uint64_t length)
{
    if (header == nullptr || length < sizeof(_VLK4MessageHeader) || length < header->size)
    {
        return false;
    }
    // The whole 64-bit type is compared, so that high bits cannot carry a driver-only type past the check.
    switch (header->type)
    {
    case VLK4_MessageType_DriverInfo:
    case VLK4_MessageType_RegisterIO:
    case VLK4_MessageType_RegisterInfo:
    case VLK4_MessageType_DmaTransfer:
    case VLK4_MessageType_InterruptIO:
    case VLK4_MessageType_RegisterCache:
    case VLK4_MessageType_DmaInfo:
    case VLK4_MessageType_RegisterSequenceInit:
    case VLK4_MessageType_RegisterSequenceControl:
    case VLK4_MessageType_RegisterSequenceStatus:
    case VLK4_MessageType_InterruptHistory:
        return true;
    // A program may ask for these states but not change them. User-state messages fall to the
    // default and are refused, so a program cannot send the ones this class sends itself.
    case VLK4_MessageType_RootState:
    case VLK4_MessageType_HardwareState:
        return (header->flags & VLK4_StateFlag_Query) != 0;
    default:
        return false;
    }
}

// Copies the header, checks the copy, fetches the rest, sends it and copies the result back. The
// mapped memory stays writable by the program throughout, so decisions are made on the copy alone.
IOReturn com_ekv_vlk4_userclient::Execute(macdriver* provider, uint8_t* mapped, uint64_t length, task_t task)
{
    // The driver works on its own copy: a program thread cannot change the message between the checks
    // and the execution, nor while a wait inside it sleeps.
    alignas(8) uint8_t copy[kLargestMessage];
    auto* header = reinterpret_cast<_VLK4MessageHeader*>(copy);
    if (length < sizeof(_VLK4MessageHeader))
    {
        return kIOReturnBadArgument;
    }
    std::memcpy(copy, mapped, sizeof(_VLK4MessageHeader));
    if (!AdmitMessage(header, length))
    {
        return kIOReturnBadArgument;
    }
    // A size that no type has is executed all the same (no module acts on it); only the bytes that the
    // largest message has travel.
    const uint64_t copied = std::clamp<uint64_t>(header->size, sizeof(_VLK4MessageHeader), kLargestMessage);
    // Starts behind the header, so the checked one is not read again. A size of 0 is clamped to
    // the header and copies nothing more. The clamped count cannot pass the buffer's end, since
    // the length covers both the header and the stated size.
    std::memcpy(copy + sizeof(_VLK4MessageHeader), mapped + sizeof(_VLK4MessageHeader),
                copied - sizeof(_VLK4MessageHeader));
    // Replaces whatever owners the program wrote, so a message always carries the calling task.
    header->owner1 = reinterpret_cast<uint64_t>(task);
    header->owner2 = reinterpret_cast<uint64_t>(task);
    const IOReturn result = provider->SendVLK4Message(header);
    // Done on failure as well, so the program sees the header as the driver left it. The count was
    // fixed before sending and does not follow a changed size.
    std::memcpy(mapped, copy, copied);
    return result;
}

// Checks the client and provider, then maps the caller's buffer for Execute. After the provider is
// accepted, every outcome runs through the shared cleanup at the end, which undoes only the steps
// that succeeded.
IOReturn com_ekv_vlk4_userclient::SendEKVMessage(OSObject* target, void* reference,
                                                 IOExternalMethodArguments* arguments)
{
    auto* client = OSDynamicCast(com_ekv_vlk4_userclient, target);
    if (client == nullptr || arguments == nullptr || arguments->scalarInputCount < 2)
    {
        return kIOReturnBadArgument;
    }
    macdriver* provider = client->RetainProvider();
    if (provider == nullptr || client->isInactive())
    {
        if (provider != nullptr)
        {
            provider->release();
        }
        return kIOReturnNotAttached;
    }
    IOReturn result = kIOReturnSuccess;
    const uint64_t address = arguments->scalarInput[0];
    const uint64_t length = arguments->scalarInput[1];
    // The caller's task: the one whose call this thread is making.
    task_t task = current_task();
    IOMemoryDescriptor* descriptor = nullptr;
    IOMemoryMap* map = nullptr;
    // The order of the chain matters: no memory is described, prepared or mapped unless the client
    // is open and the driver online.
    if (!provider->isOpen(client))
    {
        result = kIOReturnNotOpen;
    }
    else if (!provider->IsOnline())
    {
        result = kIOReturnOffline;
    }
    else if (address == 0 || (descriptor = IOMemoryDescriptor::withAddressRange(
                                  address, length, kIODirectionInOut, task)) == nullptr)
    {
        result = kIOReturnNoMemory;
    }
    else if (descriptor->prepare() != kIOReturnSuccess)
    {
        // Released here and set to null because the shared cleanup calls complete, which must only
        // follow a successful prepare.
        descriptor->release();
        descriptor = nullptr;
        result = kIOReturnNoMemory;
    }
    else if ((map = descriptor->map()) == nullptr)
    {
        result = kIOReturnNoMemory;
    }
    else
    {
        result =
            client->Execute(provider, reinterpret_cast<uint8_t*>(map->getVirtualAddress()), length, task);
    }
    // Undone in reverse order: the mapping goes before the memory is completed, and the provider
    // reference last.
    if (map != nullptr)
    {
        map->release();
    }
    if (descriptor != nullptr)
    {
        descriptor->complete();
        descriptor->release();
    }
    provider->release();
    return result;
}
