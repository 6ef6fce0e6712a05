// The DMA engines of the device's DMA back end, over the platform's buffer memory, memory descriptors and
// DMA commands. Every transfer runs on the command gate: it builds one descriptor chain for the whole
// host range, starts the engine and sleeps on the gate until the deferred interrupt pass ends the wait.

#include "ekvdriver/vlk4/driver/VLK4NwlDma.h"

#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "ekvdriver/vlk4/driver/mac/driver/VLK4MacDriverServices.h"
#include "platform/iokit/kernel/IOBufferMemoryDescriptor.h"
#include "platform/iokit/kernel/IODMACommand.h"
#include "platform/iokit/kernel/IOMemoryDescriptor.h"
#include "platform/iokit/kernel/IOMemoryMap.h"
#include "platform/iokit/kernel/KernelThread.h"

#include <cstring>

namespace
{
enum : uint32_t
{
    VLK4_NwlDmaState_Closed = 0,
    VLK4_NwlDmaState_Configuring = 1,
    VLK4_NwlDmaState_Idle = 2,
    VLK4_NwlDmaState_Starting = 3,
    VLK4_NwlDmaState_Running = 4,
    VLK4_NwlDmaState_Finishing = 5,
    VLK4_NwlDmaState_Releasing = 6,
};

// Registers relative to the capability register.
enum : uint32_t
{
    kCapability = 0,
    kControl = 1,
    kChainLow = 2,
    kChainHigh = 3,
    kCompletion0 = 4,
    kCompletion1 = 5,
};

constexpr uint32_t kAllBits = 0xFFFFFFFFu;
constexpr uint32_t kCapabilityPresent = 0x1;
constexpr uint32_t kCapabilityCardToSystem = 0x2;
constexpr uint32_t kControlStart = 0x901; // interrupt enabled, start, interrupt at the end of the chain
constexpr uint32_t kControlAbort = 0x200;
constexpr uint32_t kControlAcknowledge = 0x2;
constexpr uint32_t kStatusInterrupt = 0x3; // enabled and pending
constexpr uint32_t kStatusRunning = 0x4;
constexpr uint32_t kDescriptorLast = 0xF;
// The direction a transfer message names in its flags.
constexpr uint64_t kTransferToCard = 0x1;
constexpr uint64_t kTransferToSystem = 0x2;
constexpr uint64_t kTransferDirections = kTransferToCard | kTransferToSystem;
constexpr uint32_t kCompletionTimeout = 75000; // microseconds
constexpr uint32_t kReleaseChecks = 101;
// How long an aborted engine is given to let go of host memory.
constexpr uint32_t kAbortChecks = 10;
constexpr uint32_t kCheckInterval = 1000; // microseconds
// Descriptors lie below 4 GiB on page boundaries: the engines take the chain address in two words, and
// descriptor k + 1 is addressed from the buffer's device address.
constexpr mach_vm_address_t kDescriptorMask = 0xFFFFF000;
constexpr UInt32 kDescriptorAlignment = 4;

struct VLK4NwlDmaDescriptor
{
    uint32_t control;
    uint32_t byteCount;
    uint64_t systemAddress;
    uint64_t cardAddress;
    uint64_t next;
};
static_assert(sizeof(VLK4NwlDmaDescriptor) == 32);
} // namespace

struct _VLK4NwlDma
{
    uint32_t state;
    VLK4Root* root;
    VLK4Register* registerObject;
    uint32_t capability; // register number R
    uint32_t number;
    VLK4SpinLock* lock;      // kept for the engine's own records
    VLK4SpinLock* stateLock; // guards the state at the start of a transfer
    VLK4Event* completion;
    uint8_t systemToCard;
    uint8_t enabled;
    uint64_t cardSpace;
    uint64_t maxTransfer;
    uint64_t descriptorCount;
    IOBufferMemoryDescriptor* descriptorBuffer;
    IOMemoryDescriptor* hostRange;
    IOMemoryMap* hostMap;
    IODMACommand* command;
    VLK4NwlDmaDescriptor* descriptors; // kernel address
    uint64_t descriptorsDevice;        // device address
    uint64_t cardAddress;
    uint64_t byteCount;
    uint32_t interruptStatus;
    uint64_t completion0;
    uint64_t completion1;
    uint64_t descriptorsUsed;
    uint32_t failures;
    uint32_t errors;
    uint32_t interrupts;
};

namespace
{
bool PoweredDown()
{
    VLK4MacDriverServices* driver = VLK4MacDriverServices::spMacDriver;
    return driver != nullptr && driver->IsPoweredDown();
}

EKVStatus Read(VLK4NwlDma* engine, uint32_t offset, uint32_t* value)
{
    return VLK4RegisterRead(engine->registerObject, engine->capability + offset, value, kAllBits, 0);
}

EKVStatus Write(VLK4NwlDma* engine, uint32_t offset, uint32_t value)
{
    return VLK4RegisterWrite(engine->registerObject, engine->capability + offset, value, kAllBits, 0);
}

// Whether [address, address + count) lies in the engine's card address space.
bool InCardSpace(const VLK4NwlDma* engine, uint64_t address, uint64_t count)
{
    return address <= engine->cardSpace && count <= engine->cardSpace - address;
}

// Aborts the chain and waits a little for the engine to stop, so that it no longer reaches the host range
// that the caller is about to give back.
void AbortAndWait(VLK4NwlDma* engine)
{
    Write(engine, kControl, kControlAbort);
    for (uint32_t check = 0; check < kAbortChecks; check++)
    {
        uint32_t status = 0;
        if (Read(engine, kControl, &status) <= 0 || !(status & kStatusRunning))
        {
            return;
        }
        VLK4Sleep(kCheckInterval);
    }
}

// One descriptor per segment of the host range, each at most cVLK4NwlDmaMaxSegment bytes; the chain must
// cover the whole byte count within the descriptor buffer.
EKVStatus GenerateIntelDMADescriptors(VLK4NwlDma* engine)
{
    VLK4NwlDmaDescriptor* descriptors = engine->descriptors;
    const uint64_t device = engine->descriptorsDevice;
    uint64_t offset = 0;
    uint64_t card = engine->cardAddress;
    for (uint64_t k = 0; k < engine->descriptorCount; k++)
    {
        IODMACommand::Segment64 segment = {0, 0};
        UInt64 at = offset;
        UInt32 count = 1;
        if (engine->command->gen64IOVMSegments(&at, &segment, &count) != kIOReturnSuccess)
        {
            return VLK4_STATUS_FAILED;
        }
        uint64_t length = count == 1 ? segment.fLength : 0;
        if (length > cVLK4NwlDmaMaxSegment)
        {
            length = cVLK4NwlDmaMaxSegment;
        }
        if (length > engine->byteCount - offset)
        {
            length = engine->byteCount - offset;
        }
        if (length == 0)
        {
            // The range ended before the byte count did: a chain that stopped here would move less
            // than asked.
            return VLK4_STATUS_FAILED;
        }
        VLK4NwlDmaDescriptor& descriptor = descriptors[k];
        descriptor.control = 0;
        descriptor.byteCount = static_cast<uint32_t>(length);
        descriptor.systemAddress = segment.fIOVMAddr;
        descriptor.cardAddress = card;
        descriptor.next = device + sizeof(VLK4NwlDmaDescriptor) * (k + 1);
        offset += length;
        if (offset >= engine->byteCount)
        {
            descriptor.control = kDescriptorLast;
            descriptor.next = 0;
            engine->descriptorsUsed = k + 1;
            return VLK4_STATUS_SUCCESS;
        }
        card += length;
    }
    // More segments than descriptors: the engine is not started.
    return VLK4_STATUS_FAILED;
}

// From the described host range to the engine's completion; the host range is given back by the caller.
EKVStatus RunChain(VLK4NwlDma* engine)
{
    if (engine->command->setMemoryDescriptor(engine->hostRange, true) != kIOReturnSuccess)
    {
        return VLK4_STATUS_FAILED;
    }
    EKVStatus result = GenerateIntelDMADescriptors(engine);
    if (result != VLK4_STATUS_SUCCESS)
    {
        engine->command->clearMemoryDescriptor(true);
        return result;
    }

    engine->state = VLK4_NwlDmaState_Running;
    uint32_t status = 0;
    result = Read(engine, kControl, &status);
    if (result <= 0)
    {
        result = VLK4_STATUS_FAILED;
    }
    else if (status & kStatusRunning)
    {
        engine->errors++;
        Write(engine, kControl, kControlAbort);
        result = VLK4_STATUS_FAILED;
    }
    else
    {
        engine->completion0 = 0;
        engine->completion1 = 0;
        VLK4EventClear(engine->completion);
        if (Write(engine, kChainLow, static_cast<uint32_t>(engine->descriptorsDevice)) <= 0 ||
            Write(engine, kChainHigh, static_cast<uint32_t>(engine->descriptorsDevice >> 32)) <= 0 ||
            Write(engine, kControl, kControlStart) <= 0)
        {
            AbortAndWait(engine);
            result = VLK4_STATUS_FAILED;
        }
        else if (VLK4EventWaitForSignal(engine->completion, kCompletionTimeout) != VLK4_STATUS_SUCCESS)
        {
            engine->errors++;
            AbortAndWait(engine);
            result = VLK4_STATUS_FAILED;
        }
        else if ((engine->completion1 << 32 | engine->completion0) != engine->byteCount)
        {
            // The engine ended its chain without moving every byte.
            engine->errors++;
            result = VLK4_STATUS_FAILED;
        }
        else
        {
            result = VLK4_STATUS_SUCCESS;
        }
    }

    engine->state = VLK4_NwlDmaState_Finishing;
    engine->command->clearMemoryDescriptor(true);
    engine->cardAddress = 0;
    engine->byteCount = 0;
    return result;
}
} // namespace

VLK4NwlDma* VLK4NwlDmaOpen()
{
    auto* engine = static_cast<VLK4NwlDma*>(VLK4Allocate(sizeof(VLK4NwlDma)));
    if (engine != nullptr)
    {
        std::memset(engine, 0, sizeof(*engine));
        engine->enabled = 1;
    }
    return engine;
}

EKVStatus VLK4NwlDmaConfigure(VLK4NwlDma* engine, VLK4Root* root, uint32_t capabilityRegister)
{
    if (engine == nullptr || root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    VLK4Register* registerObject = nullptr;
    VLK4RootGetRegister(root, &registerObject);
    if (registerObject == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    if (engine->state != VLK4_NwlDmaState_Closed)
    {
        return VLK4_STATUS_FAILED;
    }
    engine->state = VLK4_NwlDmaState_Configuring;
    engine->root = root;
    engine->registerObject = registerObject;
    engine->capability = capabilityRegister;

    uint32_t capability = 0;
    EKVStatus status = Read(engine, kCapability, &capability);
    if (status > 0 && !(capability & kCapabilityPresent))
    {
        status = VLK4_STATUS_FAILED;
    }
    if (status > 0)
    {
        engine->number = (capability >> 8) & 0xFF;
        engine->systemToCard = !(capability & kCapabilityCardToSystem);
        const uint32_t bits = (capability >> 16) & 0x3F;
        engine->cardSpace = bits >= 64 ? ~uint64_t{0} : uint64_t{1} << bits;
        engine->maxTransfer = cVLK4NwlDmaMaxTransfer;
        engine->descriptorCount = cVLK4NwlDmaDescriptorCount;

        engine->lock = VLK4SpinLockOpen();
        engine->stateLock = VLK4SpinLockOpen();
        engine->completion = VLK4EventOpen();
        engine->descriptorBuffer = IOBufferMemoryDescriptor::inTaskWithPhysicalMask(
            kernel_task, kIODirectionInOut | kIOMemoryPhysicallyContiguous,
            engine->descriptorCount * sizeof(VLK4NwlDmaDescriptor), kDescriptorMask);
        if (engine->descriptorBuffer != nullptr && engine->descriptorBuffer->prepare() != kIOReturnSuccess)
        {
            engine->descriptorBuffer->release();
            engine->descriptorBuffer = nullptr;
        }
        if (engine->descriptorBuffer != nullptr)
        {
            engine->descriptors =
                static_cast<VLK4NwlDmaDescriptor*>(engine->descriptorBuffer->getBytesNoCopy());
            engine->descriptorsDevice = engine->descriptorBuffer->getPhysicalAddress();
        }
        engine->command = IODMACommand::withSpecification(IODMACommand::OutputHost64, 64, 0,
                                                          IODMACommand::kMapped, 0, kDescriptorAlignment);
        if (engine->lock == nullptr || engine->stateLock == nullptr || engine->completion == nullptr ||
            engine->descriptorBuffer == nullptr || engine->command == nullptr)
        {
            status = VLK4_STATUS_FAILED;
        }
    }
    if (status <= 0)
    {
        engine->failures++;
        VLK4NwlDmaRelease(engine);
        return status;
    }
    engine->state = VLK4_NwlDmaState_Idle;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4NwlDmaRelease(VLK4NwlDma* engine)
{
    if (engine == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    for (uint32_t check = 0; check < kReleaseChecks; check++)
    {
        const uint32_t state = engine->state;
        if (state != VLK4_NwlDmaState_Starting && state != VLK4_NwlDmaState_Running &&
            state != VLK4_NwlDmaState_Finishing)
        {
            break;
        }
        if (check + 1 == kReleaseChecks)
        {
            return VLK4_STATUS_FAILED;
        }
        VLK4Sleep(kCheckInterval);
    }
    engine->state = VLK4_NwlDmaState_Releasing;
    if (engine->command != nullptr)
    {
        engine->command->release();
    }
    if (engine->descriptorBuffer != nullptr)
    {
        if (engine->descriptors != nullptr)
        {
            engine->descriptorBuffer->complete();
        }
        engine->descriptorBuffer->release();
    }
    VLK4EventClose(engine->completion);
    VLK4SpinLockClose(engine->lock);
    VLK4SpinLockClose(engine->stateLock);
    std::memset(engine, 0, sizeof(*engine));
    return VLK4_STATUS_SUCCESS;
}

void VLK4NwlDmaClose(VLK4NwlDma* engine)
{
    if (engine == nullptr)
    {
        return;
    }
    engine->enabled = 0;
    if (VLK4NwlDmaRelease(engine) == VLK4_STATUS_SUCCESS)
    {
        VLK4Free(engine);
    }
    // An engine still busy after every check is left allocated: the transfer that runs on it still
    // reaches it.
}

EKVStatus VLK4NwlDmaInfo(VLK4NwlDma* engine, _VLK4DmaInfoMessage* message)
{
    if (engine == nullptr || message == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    message->header.flags |= engine->systemToCard ? 0x1 : 0x2;
    message->info1 = engine->cardSpace;
    message->info2 = engine->maxTransfer;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4NwlDmaTransfer(VLK4NwlDma* engine, _VLK4DmaTransferMessage* message)
{
    // No data moves while the device is powered down or the engine is disabled, and a transfer that
    // moved nothing did not succeed.
    if (PoweredDown())
    {
        return VLK4_STATUS_NOT_RUNNING;
    }
    if (engine == nullptr || message == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    if (!engine->enabled)
    {
        return VLK4_STATUS_NOT_RUNNING;
    }
    // A sender that names one direction must name the engine's: the other way round the engine would write
    // the very memory the sender meant it to read.
    const uint64_t direction = message->header.flags & kTransferDirections;
    if (direction == (engine->systemToCard ? kTransferToSystem : kTransferToCard))
    {
        return VLK4_STATUS_BAD_PARAMETER;
    }

    VLK4SpinLockAcquire(engine->stateLock, "VLK4NwlDmaTransfer");
    if (engine->state != VLK4_NwlDmaState_Idle)
    {
        VLK4SpinLockRelease(engine->stateLock);
        return VLK4_STATUS_BUSY;
    }
    engine->state = VLK4_NwlDmaState_Starting;
    VLK4SpinLockRelease(engine->stateLock);

    const uint64_t card = message->cardAddress;
    const uint64_t count = message->byteCount;
    EKVStatus result = VLK4_STATUS_SUCCESS;
    if (count == 0)
    {
        // Nothing to move: the engine is not touched.
    }
    else if (!InCardSpace(engine, card, count))
    {
        result = VLK4_STATUS_OUT_OF_RANGE;
    }
    else
    {
        engine->cardAddress = card;
        engine->byteCount = count;
        // The engine reads host memory that goes to the card and writes memory that comes from it.
        const IODirection direction = engine->systemToCard ? kIODirectionOut : kIODirectionIn;
        auto* task = reinterpret_cast<task_t>(message->header.owner2);
        engine->hostRange =
            IOMemoryDescriptor::withAddressRange(message->hostAddress, count, direction, task);
        if (engine->hostRange == nullptr)
        {
            result = VLK4_STATUS_FAILED;
        }
        else if (engine->hostRange->prepare(direction) != kIOReturnSuccess)
        {
            engine->hostRange->release();
            engine->hostRange = nullptr;
            result = VLK4_STATUS_FAILED;
        }
        else
        {
            engine->hostMap = engine->hostRange->map();
            result = engine->hostMap != nullptr ? RunChain(engine) : VLK4_STATUS_FAILED;
            if (engine->hostMap != nullptr)
            {
                engine->hostMap->release();
                engine->hostMap = nullptr;
            }
            engine->hostRange->complete(direction);
            engine->hostRange->release();
            engine->hostRange = nullptr;
        }
        engine->cardAddress = 0;
        engine->byteCount = 0;
    }
    engine->state = VLK4_NwlDmaState_Idle;
    return result;
}

EKVStatus VLK4NwlDmaAbort(VLK4NwlDma* engine)
{
    if (engine == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    Write(engine, kControl, kControlAbort);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4NwlDmaInterrupt(VLK4NwlDma* engine)
{
    if (engine == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    uint32_t status = 0;
    if (Read(engine, kControl, &status) > 0 && (status & kStatusInterrupt) == kStatusInterrupt)
    {
        engine->interrupts++;
        Write(engine, kControl, kControlAcknowledge);
        engine->interruptStatus = status;
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4NwlDmaDpc(VLK4NwlDma* engine)
{
    if (engine == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    if (engine->state == VLK4_NwlDmaState_Running)
    {
        uint32_t low = 0;
        uint32_t high = 0;
        Read(engine, kCompletion0, &low);
        Read(engine, kCompletion1, &high);
        engine->completion0 = low;
        engine->completion1 = high;
        VLK4EventSignal(engine->completion);
    }
    return VLK4_STATUS_SUCCESS;
}
