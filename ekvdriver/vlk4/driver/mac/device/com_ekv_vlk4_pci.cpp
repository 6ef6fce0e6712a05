/*
 * Brings one PCI device up and down for the driver's core and carries its interrupts there.
 * Starting opens the device, maps its windows, builds the work loop, interrupt source and command
 * gate in that order, then opens the root and sets it running; stopping quiets the hardware and
 * drains messages before the root closes. An interrupt takes a primary pass that claims it and
 * stores its sources in a locked hand-off, then a deferred pass that sends them on. Power changes
 * drop and rebuild the windows while the root stays open, and the register accessors check those
 * windows on each call.
 */
#include "ekvdriver/vlk4/driver/mac/device/com_ekv_vlk4_pci.h"

#include "ekvdriver/vlk4/driver/VLK4InterruptFlags.h"
#include "ekvdriver/vlk4/driver/mac/device/VLK4PCIIds.h"
#include "platform/iokit/kernel/IOCommandGate.h"
#include "platform/iokit/kernel/IOFilterInterruptEventSource.h"
#include "platform/iokit/kernel/IOLib.h"
#include "platform/iokit/kernel/IOMemoryMap.h"
#include "platform/iokit/kernel/IOPCIDevice.h"
#include "platform/iokit/kernel/IOUserClient.h"
#include "platform/iokit/kernel/IOWorkLoop.h"
#include "platform/iokit/kernel/KernelClock.h"
#include "platform/iokit/kernel/KernelThread.h"
#include "platform/iokit/kernel/OSAtomic.h"
#include "platform/iokit/kernel/OSByteOrder.h"

#include <cstring>
#include <new>

namespace
{
// Power states: off, two low states, on (usable and powered).
IOPMPowerState gOurPowerStates[] = {
    {kIOPMPowerStateVersion1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {kIOPMPowerStateVersion1, 0, 0x400, 0x400, 0, 0, 0, 0, 0, 0, 0, 0},
    {kIOPMPowerStateVersion1, 0x1000, 0x1000, 0x1000, 0, 0, 0, 0, 0, 0, 0, 0},
    {kIOPMPowerStateVersion1, kIOPMDeviceUsable | kIOPMPowerOn, 2, 2, 0, 0, 0, 0, 0, 0, 0, 0},
};
// kPowerStateOn is the index of the last row above, and setPowerState treats each lower ordinal as
// off, so adding or moving a row means changing it too.
constexpr unsigned long kPowerStateCount = sizeof(gOurPowerStates) / sizeof(gOurPowerStates[0]);
constexpr unsigned long kPowerStateOn = 3;

// The base address registers of a PCI function; the maker's boards use the first two.
constexpr UInt8 kBaseAddressRegisters[] = {0x10, 0x14, 0x18, 0x1C, 0x20, 0x24};
// Indexes 0 and 1 of the register list select 0x10 and 0x14; the count must stay within both that
// list and kWindowSlots.
constexpr uint32_t kMappedWindows = 2;

constexpr uint8_t kLatencyTimer = 0xF0;
constexpr uint32_t kDeviceSubType = 1;
constexpr uint16_t kMessageSignalledDevice = 0xEB09;

// The work loop's thread keeps the device's pace: period, computation and constraint in nanoseconds.
constexpr uint32_t kRealtimePeriod = 625000;
// The thread asks for 240000 of every 625000 nanoseconds, about 38 percent, to be finished within
// 1250000, which is two periods.
constexpr uint32_t kRealtimeComputation = 240000;
constexpr uint32_t kRealtimeConstraint = 1250000;

// How long stop waits for messages still inside the driver (interrupt waits wake when the hardware
// stops; transfers end within their own limit).
constexpr uint32_t kDrainMilliseconds = 2000;

// The thread policy holds 32-bit fields in the machine's absolute time units, so the 64-bit result
// of the conversion is narrowed.
uint32_t AbsoluteFromNanoseconds(uint32_t nanoseconds)
{
    uint64_t absolute = 0;
    nanoseconds_to_absolutetime(nanoseconds, &absolute);
    return static_cast<uint32_t>(absolute);
}
} // namespace

OSObject* com_ekv_vlk4_pci::alloc()
{
    return new (std::nothrow) com_ekv_vlk4_pci;
}

com_ekv_vlk4_pci::com_ekv_vlk4_pci()
    : mPCIDevice(nullptr), mWindowCount(0), mVendorDevice(0), mWindows{}, mInterruptSource(nullptr),
      mHandOffLock(IOSimpleLockAlloc()), mHandOff{}, mMapped(0), mRemapped(0)
{
}

// The hand-off lock lasts as long as the object, not just until stop, because both interrupt
// passes take it.
void com_ekv_vlk4_pci::free()
{
    if (mHandOffLock != nullptr)
    {
        IOSimpleLockFree(mHandOffLock);
        mHandOffLock = nullptr;
    }
    macdriver::free();
}

// The configuration word keeps the vendor id in its low half and the device id in its high half:
// 0xEB09EB4B gives 0xEB09. The result is 0 until AllocatePCIMapping has read that word.
uint16_t com_ekv_vlk4_pci::DeviceID() const
{
    return static_cast<uint16_t>(mVendorDevice >> 16);
}

uint32_t com_ekv_vlk4_pci::GetVendorDevice() const
{
    return mVendorDevice;
}

uint32_t com_ekv_vlk4_pci::GetWindowCount() const
{
    return mWindowCount;
}

bool com_ekv_vlk4_pci::start(IOService* provider)
{
    mMapped = 0;
    mRemapped = 0;
    mWindowCount = 0;
    if (!macdriver::start(provider))
    {
        return false;
    }
    // A provider that is not a PCI device casts to null and is handled as a failed start.
    mPCIDevice = OSDynamicCast(IOPCIDevice, provider);
    const bool started = mPCIDevice != nullptr && StartDevice();
    // Whatever happened, the PCI device is not kept open by start: clients open it.
    CloseProvider();
    if (!started)
    {
        // A failed start leaves nothing running behind it: the platform releases the provider without
        // stopping it.
        ReleaseResources();
        IOLog("com_ekv_vlk4_pci: the device did not start\n");
    }
    return started;
}

bool com_ekv_vlk4_pci::StartDevice()
{
    // The order matters: configuration access follows the open, the interrupt choice needs the
    // device id that the mapping reads, and the interrupt source needs the work loop to be added
    // to. The first failure skips the rest, and start releases whatever was made.
    if (!OpenProvider() || !AllocatePCIMapping() || !CreateRealtimeThread() ||
        !AllocateInterruptEventSource())
    {
        return false;
    }
    mCommandGate = IOCommandGate::commandGate(this);
    if (mCommandGate == nullptr || mWorkLoop->addEventSource(mCommandGate) != kIOReturnSuccess)
    {
        return false;
    }
    mCommandGate->enable();

    // An id without a table entry does not fail the start: the device runs with type 0, no model
    // text and no mapped windows.
    const VLK4PCIDeviceId* id = VLK4FindPCIDeviceId(DeviceID());
    if (id != nullptr)
    {
        setProperty("model", id->model);
        setProperty("name", id->model);
    }
    // The platform looks up this property to create a user client when a program opens the
    // service, so it is set before registerService.
    setProperty("IOUserClientClass", "com_ekv_vlk4_userclient");

    VLK4Root* root = VLK4RootOpen();
    if (root == nullptr)
    {
        return false;
    }
    mRoot = root;
    uint32_t version[4] = {};
    VLK4DriverGetVersion(&mDriverInfo, version);
    RunOnGate(
        [&]
        {
            VLK4RootSetDeviceInfo(root, id != nullptr ? id->deviceType : 0, kDeviceSubType);
            VLK4RootSetDriverVersion(root, version[0], version[1], version[2], version[3]);
            VLK4RootSetDriverDate(root, VLK4DriverGetDateString(&mDriverInfo),
                                  VLK4DriverGetTimeString(&mDriverInfo));
            VLK4RootSetRootState(root, VLK4_RootState_Running);
            // The mapping was made before there was a root, so its own call installed nothing. The
            // maps go in here, ahead of the running hardware state.
            InstallVLK4RegisterMaps();
            VLK4RootSetHardwareState(root, VLK4_HardwareState_Running);
        });

    // Set before the power calls below, because setPowerState ignores requests while this is 0.
    mDriverStarted = 1;
    PMinit();
    mPCIDevice->joinPMtree(this);
    registerPowerDriver(this, gOurPowerStates, kPowerStateCount);
    registerService();
    return true;
}

void com_ekv_vlk4_pci::stop(IOService* provider)
{
    // Interrupts are switched off while the root can still take the message, and the pause lets
    // passes already under way finish.
    EKVDeviceEvtInterruptDisable();
    IOSleep(100);
    if (VLK4Root* root = mRoot.load())
    {
        RunOnGate([root] { VLK4RootSetHardwareState(root, VLK4_HardwareState_Stopped); });
        // Stopping the hardware woke every interrupt wait; the modules go only once the messages still
        // inside them have left.
        for (uint32_t waited = 0; MessagesInFlight() > 0 && waited < kDrainMilliseconds; waited++)
        {
            IOSleep(1);
        }
        // mRoot is cleared before the close, so an interrupt or a map installation that loads it
        // from then on finds null instead of a root being torn down. The close goes ahead even
        // when the drain ran out of time.
        RunOnGate(
            [this, root]
            {
                VLK4RootSetRootState(root, VLK4_RootState_Closing);
                mRoot = nullptr;
                VLK4RootClose(root);
            });
    }
    PMstop();
    ReleaseResources();
    macdriver::stop(provider);
}

// Serves both a failed start and a normal stop, so each step accepts a resource that was never
// made and clears its pointer. Event sources leave the work loop before it is released, and the
// windows go after the interrupt source whose handlers may read through them.
void com_ekv_vlk4_pci::ReleaseResources()
{
    ReleaseInterruptEventSource();
    if (mCommandGate != nullptr)
    {
        if (mWorkLoop != nullptr)
        {
            mWorkLoop->removeEventSource(mCommandGate);
        }
        mCommandGate->release();
        mCommandGate = nullptr;
    }
    if (mWorkLoop != nullptr)
    {
        mWorkLoop->release();
        mWorkLoop = nullptr;
    }
    ReleasePCIMapping();
    // After stop this finds null, as the root is already closed; the exchange keeps one root from
    // being closed twice.
    if (VLK4Root* root = mRoot.exchange(nullptr))
    {
        VLK4RootClose(root);
    }
}

bool com_ekv_vlk4_pci::willTerminate(IOService* provider, IOOptionBits options)
{
    // Raised first, so IsOnline already answers false while the user clients are being closed.
    mTerminating = 1;
    applyToClients(
        [](IOService* client, void*)
        {
            if (IOUserClient* userClient = OSDynamicCast(IOUserClient, client))
            {
                userClient->clientClose();
                userClient->finalize(0);
            }
        },
        nullptr);
    return macdriver::willTerminate(provider, options);
}

// The ordinal picks one of two paths: 0, 1 and 2 all stop the hardware and unmap it, and 3 maps it
// and runs it again. The root and the interrupt source object survive both, so coming back needs
// no new start.
IOReturn com_ekv_vlk4_pci::setPowerState(unsigned long powerStateOrdinal, IOService* whatDevice)
{
    if (!mDriverStarted)
    {
        return kIOPMAckImplied;
    }
    VLK4Root* root = mRoot.load();
    if (powerStateOrdinal < kPowerStateOn)
    {
        RunOnGate(
            [this, root]
            {
                // The disable message goes out while the windows are still mapped; after
                // ReleasePCIMapping its register writes would be dropped.
                EKVDeviceEvtInterruptDisable();
                VLK4RootSetHardwareState(root, VLK4_HardwareState_Stopped);
            });
        if (mInterruptSource != nullptr)
        {
            // The source only leaves the work loop here and is not released, so the way up can add
            // the same object again.
            mInterruptSource->disable();
            mWorkLoop->removeEventSource(mInterruptSource);
        }
        ReleasePCIMapping();
        mPowerState = 0;
    }
    else
    {
        RunOnGate(
            [this, root]
            {
                // Powering down cleared the windows, and new maps may sit at other virtual
                // addresses, so the root gets them before the hardware runs. When the windows are
                // still mapped, as on a first call after start, this returns at once.
                AllocatePCIMapping();
                InstallVLK4RegisterMaps();
                VLK4RootSetHardwareState(root, VLK4_HardwareState_Running);
            });
        if (mInterruptSource != nullptr)
        {
            mWorkLoop->addEventSource(mInterruptSource);
            mInterruptSource->enable();
        }
        // The device's own interrupts come back last, once the event source is ready to receive
        // them.
        EKVDeviceEvtInterruptEnable();
        mPowerState = static_cast<uint32_t>(kPowerStateOn);
    }
    return macdriver::setPowerState(powerStateOrdinal, whatDevice);
}

bool com_ekv_vlk4_pci::handleOpen(IOService* forClient, IOOptionBits options, void* arg)
{
    // The atomic returns the count before the increment, so only the client that moves it from 0
    // to 1 opens the PCI device; later clients share that open.
    if (OSIncrementAtomic(&mOpenCount) == 0 && !OpenProvider())
    {
        // A client that could not reach the device does not hold it open.
        OSDecrementAtomic(&mOpenCount);
        return false;
    }
    return true;
}

void com_ekv_vlk4_pci::handleClose(IOService* forClient, IOOptionBits options)
{
    if (mOpenCount <= 0)
    {
        return;
    }
    // This too returns the earlier value: 2 means another client remains, 1 means the last one has
    // left and the PCI device is closed.
    if (OSDecrementAtomic(&mOpenCount) <= 1)
    {
        CloseProvider();
        IOSleep(200);
    }
}

bool com_ekv_vlk4_pci::handleIsOpen(const IOService* forClient) const
{
    return mPCIDevice != nullptr && mPCIDevice->isOpen(this);
}

bool com_ekv_vlk4_pci::OpenProvider()
{
    return mPCIDevice != nullptr && mPCIDevice->open(this);
}

void com_ekv_vlk4_pci::CloseProvider()
{
    if (mPCIDevice != nullptr && mPCIDevice->isOpen(this))
    {
        mPCIDevice->close(this);
    }
}

bool com_ekv_vlk4_pci::IsOnline()
{
    return mPowerState.load() != 0 && mTerminating.load() == 0;
}

bool com_ekv_vlk4_pci::InWindow(volatile void* address, unsigned width) const
{
    if (!mMapped)
    {
        return false;
    }
    const auto* at = static_cast<const volatile uint8_t*>(address);
    for (uint32_t i = 0; i < mWindowCount; i++)
    {
        const Window& window = mWindows[i];
        // The whole access must fit. In a window of 0x1000 bytes, four bytes at offset 0xFFC end
        // at 0x1000 and pass, while at 0xFFE they would end at 0x1002 and are refused. The lower
        // bound is tested first, so the difference is never negative when cast.
        if (window.virtualAddress != nullptr && at >= window.virtualAddress &&
            static_cast<uint64_t>(at - window.virtualAddress) + width <= window.length)
        {
            return true;
        }
    }
    return false;
}

// The accessors reach the device only inside a mapped window: a device that is not mapped (powered down,
// or an id the driver does not know) takes no writes and reads all ones.
void com_ekv_vlk4_pci::IOWriteLittleInt32(volatile void* address, uint32_t value)
{
    if (InWindow(address, 4))
    {
        OSWriteLittleInt32(address, 0, value);
    }
}

void com_ekv_vlk4_pci::IOWriteLittleInt16(volatile void* address, uint16_t value)
{
    if (InWindow(address, 2))
    {
        OSWriteLittleInt16(address, 0, value);
    }
}

void com_ekv_vlk4_pci::IOWriteBigInt32(volatile void* address, uint32_t value)
{
    if (InWindow(address, 4))
    {
        OSWriteBigInt32(address, 0, value);
    }
}

void com_ekv_vlk4_pci::IOWriteBigInt16(volatile void* address, uint16_t value)
{
    if (InWindow(address, 2))
    {
        OSWriteBigInt16(address, 0, value);
    }
}

void com_ekv_vlk4_pci::IOWriteInt8(volatile void* address, uint8_t value)
{
    if (InWindow(address, 1))
    {
        OSWriteInt8(address, 0, value);
    }
}

// A register that really holds all ones gives the same answer as an unmapped one, so callers
// cannot tell the two apart from the value.
uint32_t com_ekv_vlk4_pci::IOReadLittleInt32(volatile void* address)
{
    return InWindow(address, 4) ? OSReadLittleInt32(address, 0) : 0xFFFFFFFFu;
}

uint16_t com_ekv_vlk4_pci::IOReadLittleInt16(volatile void* address)
{
    return InWindow(address, 2) ? OSReadLittleInt16(address, 0) : 0xFFFF;
}

uint32_t com_ekv_vlk4_pci::IOReadBigInt32(volatile void* address)
{
    return InWindow(address, 4) ? OSReadBigInt32(address, 0) : 0xFFFFFFFFu;
}

uint16_t com_ekv_vlk4_pci::IOReadBigInt16(volatile void* address)
{
    return InWindow(address, 2) ? OSReadBigInt16(address, 0) : 0xFFFF;
}

uint8_t com_ekv_vlk4_pci::IOReadInt8(volatile void* address)
{
    return InWindow(address, 1) ? OSReadInt8(address, 0) : 0xFF;
}

bool com_ekv_vlk4_pci::CreateRealtimeThread()
{
    mWorkLoop = IOWorkLoop::workLoop();
    if (mWorkLoop == nullptr)
    {
        return false;
    }
    thread_time_constraint_policy policy = {AbsoluteFromNanoseconds(kRealtimePeriod),
                                            AbsoluteFromNanoseconds(kRealtimeComputation),
                                            AbsoluteFromNanoseconds(kRealtimeConstraint), true};
    // The result is not looked at: if the policy is refused, the work loop still runs at its
    // ordinary priority and the start goes on.
    thread_policy_set(mWorkLoop->getThread(), THREAD_TIME_CONSTRAINT_POLICY,
                      reinterpret_cast<thread_policy_t>(&policy), THREAD_TIME_CONSTRAINT_POLICY_COUNT);
    return true;
}

// Chooses between two interrupt styles. With a message interrupt, both passes run from one action
// on the work loop; with a level interrupt, a filter claims it in primary context and the action
// follows later. A device that offers neither fails the start.
bool com_ekv_vlk4_pci::AllocateInterruptEventSource()
{
    int messageIndex = -1;
    int levelIndex = -1;
    int type = 0;
    // Indexes are tried upwards until the platform reports no more; if a type appears twice, the
    // later index is kept.
    for (int index = 0; mPCIDevice->getInterruptType(index, &type) == kIOReturnSuccess; index++)
    {
        if (type & kIOInterruptTypePCIMessaged)
        {
            messageIndex = index;
        }
        else if (type & kIOInterruptTypeLevel)
        {
            levelIndex = index;
        }
    }
    // The other device ids use the level interrupt even when they offer a message one, and this id
    // falls back to level when it offers none.
    if (DeviceID() == kMessageSignalledDevice && messageIndex >= 0)
    {
        mInterruptSource = IOInterruptEventSource::interruptEventSource(this, InterruptMessageAction,
                                                                        mPCIDevice, messageIndex);
    }
    else if (levelIndex >= 0)
    {
        mInterruptSource = IOFilterInterruptEventSource::filterInterruptEventSource(
            this, InterruptAction, InterruptFilter, mPCIDevice, levelIndex);
    }
    if (mInterruptSource == nullptr || mWorkLoop->addEventSource(mInterruptSource) != kIOReturnSuccess)
    {
        return false;
    }
    // From here an interrupt can arrive before the root is open; EKVDeviceEvtInterruptIsr then
    // finds no root and declines it.
    mInterruptSource->enable();
    return true;
}

void com_ekv_vlk4_pci::ReleaseInterruptEventSource()
{
    if (mInterruptSource == nullptr)
    {
        return;
    }
    mInterruptSource->disable();
    if (mWorkLoop != nullptr)
    {
        mWorkLoop->removeEventSource(mInterruptSource);
    }
    mInterruptSource->release();
    mInterruptSource = nullptr;
}

// Turns on the device's memory and bus mastering, reads its identity and maps its windows. Unknown
// ids still count as mapped but with no windows, so InWindow refuses every address.
bool com_ekv_vlk4_pci::AllocatePCIMapping()
{
    // Mapping again would overwrite the held maps without releasing them, so a mapped device is
    // left as it is.
    if (mMapped)
    {
        mRemapped = 1;
        return true;
    }
    std::memset(mWindows, 0, sizeof(mWindows));
    mWindowCount = 0;
    mPCIDevice->setMemoryEnable(true);
    mPCIDevice->setBusMasterEnable(true);
    mPCIDevice->configWrite8(kIOPCIConfigLatencyTimer, kLatencyTimer);
    mPCIDevice->saveDeviceState();
    mVendorDevice = mPCIDevice->configRead32(kIOPCIConfigVendorID);
    if (VLK4FindPCIDeviceId(DeviceID()) != nullptr)
    {
        for (uint32_t i = 0; i < kMappedWindows; i++)
        {
            IOMemoryMap* map = mPCIDevice->mapDeviceMemoryWithRegister(kBaseAddressRegisters[i]);
            if (map == nullptr)
            {
                // If the second window fails, this also releases the first, so no half-mapped
                // device remains.
                ReleasePCIMapping();
                return false;
            }
            mWindows[i].map = map;
            mWindows[i].virtualAddress = reinterpret_cast<uint8_t*>(map->getVirtualAddress());
            mWindows[i].length = map->getLength();
            mWindows[i].physicalAddress = map->getPhysicalAddress();
            mWindowCount++;
        }
    }
    mMapped = 1;
    InstallVLK4RegisterMaps();
    mRemapped = 1;
    return true;
}

void com_ekv_vlk4_pci::ReleasePCIMapping()
{
    // Cleared before the maps are released, so accessors that check from now on refuse instead of
    // reaching a window that is going away. Empty slots hold null, which makes a repeated call
    // harmless.
    mMapped = 0;
    mRemapped = 0;
    for (Window& window : mWindows)
    {
        if (window.map != nullptr)
        {
            window.map->release();
        }
        window = Window{};
    }
    mWindowCount = 0;
}

void com_ekv_vlk4_pci::InstallVLK4RegisterMaps()
{
    VLK4Root* root = mRoot.load();
    if (root == nullptr)
    {
        return;
    }
    for (uint32_t i = 0; i < mWindowCount; i++)
    {
        VLK4RootAddPCIRegisters(root, i, mWindows[i].virtualAddress, mWindows[i].length);
    }
}

void com_ekv_vlk4_pci::PrepareInterruptMessage(_VLK4InterruptMessage* message, uint64_t flags)
{
    std::memset(message, 0, sizeof(*message));
    message->header.type = VLK4_MessageType_Interrupt;
    message->header.version = cVLK4MessageVersion;
    // The status starts as not handled, so a message that no module took up can be told from one
    // that succeeded.
    message->header.status = cVLK4MessageNotHandled;
    message->header.size = sizeof(*message);
    message->header.owner2 = reinterpret_cast<uint64_t>(this);
    message->header.flags = flags;
}

// Asks the root's modules whether the interrupt is theirs, and if so collects sources and times
// for the deferred pass. It answers false when there is no root, the message fails or nobody
// claims it, which leaves the interrupt to others on a shared line.
bool com_ekv_vlk4_pci::EKVDeviceEvtInterruptIsr()
{
    VLK4Root* root = mRoot.load();
    if (root == nullptr)
    {
        return false;
    }
    _VLK4InterruptMessage message;
    PrepareInterruptMessage(&message, VLK4_InterruptFlag_Device | VLK4_InterruptFlag_Primary);
    if (SendVLK4MessageImmediate(&message.header) != VLK4_STATUS_SUCCESS ||
        message.header.status != VLK4_STATUS_SUCCESS || !(message.result & VLK4_InterruptResult_Claimed))
    {
        return false;
    }
    uint64_t deviceTime = 0;
    uint64_t systemTime = 0;
    uint64_t frequency = 0;
    // Both clocks are read right after the claim, before the service pass, to keep the times close
    // to the interrupt.
    VLK4RootGetDeviceTime(root, &deviceTime, &frequency);
    VLK4RootGetSystemTime(root, &systemTime, &frequency);
    // The same message is sent a second time with its status and result reset, so the first pass's
    // answers are not mistaken for new ones; its source mask is carried over.
    if (message.result & VLK4_InterruptResult_Service)
    {
        message.header.status = cVLK4MessageNotHandled;
        message.header.flags = VLK4_InterruptFlag_Service;
        message.result = 0;
        VLK4RootGetInterruptTimeVector(root, message.sourceTimes);
        if (SendVLK4MessageImmediate(&message.header) != VLK4_STATUS_SUCCESS)
        {
            // The interrupt was already claimed, so the answer stays true; the deferred pass then
            // sees only what was pending before.
            return true;
        }
    }
    // Interrupts stay off while the lock is held: if this pass interrupted the deferred one on the
    // same processor, it would spin forever on a lock that cannot be released.
    const IOInterruptState state = IOSimpleLockLockDisableInterrupt(mHandOffLock);
    // The mask gathers sources until a deferred pass takes them, so 0x1 followed by 0x4 leaves
    // 0x5. The times are replaced and describe the latest interrupt.
    mHandOff.pendingMask |= message.sourceMask;
    std::memcpy(mHandOff.pendingVector, message.sourceTimes, sizeof(mHandOff.pendingVector));
    mHandOff.deviceTime = deviceTime;
    mHandOff.systemTime = systemTime;
    IOSimpleLockUnlockEnableInterrupt(mHandOffLock, state);
    return true;
}

void com_ekv_vlk4_pci::EKVDeviceEvtInterruptDpc()
{
    _VLK4InterruptMessage message;
    PrepareInterruptMessage(&message, VLK4_InterruptFlag_Device | VLK4_InterruptFlag_Deferred);
    const IOInterruptState state = IOSimpleLockLockDisableInterrupt(mHandOffLock);
    message.sourceMask = mHandOff.pendingMask;
    // Taking and clearing the mask under one lock hands each source over once; one that arrives
    // after the unlock waits for the next pass.
    mHandOff.pendingMask = 0;
    std::memcpy(message.sourceTimes, mHandOff.pendingVector, sizeof(message.sourceTimes));
    message.deviceTime = mHandOff.deviceTime;
    message.systemTime = mHandOff.systemTime;
    IOSimpleLockUnlockEnableInterrupt(mHandOffLock, state);
    SendVLK4MessageImmediate(&message.header);
}

// Runs both passes back to back in the work loop's action, the second only for a claimed
// interrupt.
void com_ekv_vlk4_pci::EKVDeviceEvtInterruptMsi()
{
    if (EKVDeviceEvtInterruptIsr())
    {
        EKVDeviceEvtInterruptDpc();
    }
}

IOReturn com_ekv_vlk4_pci::SendInterruptSwitch(uint64_t flags)
{
    _VLK4InterruptMessage message;
    PrepareInterruptMessage(&message, VLK4_InterruptFlag_Device | flags);
    // Two results are checked: whether the message was delivered, and whether a module handled it
    // successfully. Either failure becomes the same general error.
    if (SendVLK4Message(&message.header) != kIOReturnSuccess || message.header.status != VLK4_STATUS_SUCCESS)
    {
        return kIOReturnError;
    }
    return kIOReturnSuccess;
}

IOReturn com_ekv_vlk4_pci::EKVDeviceEvtInterruptEnable()
{
    return SendInterruptSwitch(VLK4_InterruptFlag_Enable);
}

IOReturn com_ekv_vlk4_pci::EKVDeviceEvtInterruptDisable()
{
    return SendInterruptSwitch(VLK4_InterruptFlag_Disable);
}

// Returning true makes the platform schedule InterruptAction on the work loop; false means no
// deferred pass follows.
bool com_ekv_vlk4_pci::InterruptFilter(OSObject* owner, IOFilterInterruptEventSource* sender)
{
    return static_cast<com_ekv_vlk4_pci*>(owner)->EKVDeviceEvtInterruptIsr();
}

void com_ekv_vlk4_pci::InterruptAction(OSObject* owner, IOInterruptEventSource* sender, int count)
{
    static_cast<com_ekv_vlk4_pci*>(owner)->EKVDeviceEvtInterruptDpc();
}

void com_ekv_vlk4_pci::InterruptMessageAction(OSObject* owner, IOInterruptEventSource* sender, int count)
{
    static_cast<com_ekv_vlk4_pci*>(owner)->EKVDeviceEvtInterruptMsi();
}
