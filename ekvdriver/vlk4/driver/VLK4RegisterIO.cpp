/*
 * Serves the register messages that programs send: single reads and writes, queries about a map,
 * and batches of cached register records in the client's memory. One module object is the context
 * of all its handlers and holds, for each message type, the handler that was connected before it.
 * A handler passes the message down the chain, then carries out the request through the root's
 * register object and leaves the outcome in the message's status. Its return value says only that
 * the message was dealt with, so senders must look at the message to learn whether the access
 * worked.
 */
#include "ekvdriver/vlk4/driver/VLK4RegisterIO.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceSupport.h"
#include "ekvdriver/vlk4/driver/VLK4Dispatch.h"
#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"

#include <cstring>
#include <limits>

namespace
{
// The root, dispatch and register object are borrowed from the driver; the memory map and the lock
// belong to the module.
struct VLK4RegisterIOModule
{
    VLK4Root* root;
    VLK4Dispatch* dispatch;
    VLK4Register* registerObject;
    // One slot per connected message type, because each type has its own chain to forward along.
    _VLK4DispatchHandler previousRootState;
    _VLK4DispatchHandler previousHardwareState;
    _VLK4DispatchHandler previousRegisterIO;
    _VLK4DispatchHandler previousRegisterInfo;
    _VLK4DispatchHandler previousRegisterCache;
    VLK4MemoryMap* memoryMap; // the client's register-cache records
    VLK4SpinLock* lock;
};

constexpr uint32_t kAllBits = 0xFFFFFFFFu;

// Also used on a module that was only partly set up, hence the null checks. The borrowed pointers
// are not released here.
void VLK4RegisterIOFree(VLK4RegisterIOModule* module)
{
    if (module->memoryMap != nullptr)
    {
        VLK4MemoryMapClose(module->memoryMap);
    }
    if (module->lock != nullptr)
    {
        VLK4SpinLockClose(module->lock);
    }
    VLK4Free(module);
}

// Every handler forwards down the chain first and acts only when the rest of the chain succeeded and
// the message is of its type and size.
EKVStatus VLK4RegisterIOTarget(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4RegisterIOModule*>(context);
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    const EKVStatus forwarded =
        VLK4DeviceForward(message, &module->previousRegisterIO, VLK4_MessageType_RegisterIO);
    if (forwarded != VLK4_STATUS_SUCCESS)
    {
        return forwarded;
    }

    // Programs reach the registers only while the hardware runs or is being configured.
    uint32_t hardwareState = 0;
    VLK4RootGetHardwareState(module->root, &hardwareState);
    if (hardwareState != VLK4_HardwareState_Running && hardwareState != VLK4_HardwareState_Configuring)
    {
        // This replaces whatever status the message carried, and no register is touched.
        message->status = VLK4_STATUS_NOT_RUNNING;
        return VLK4_STATUS_SUCCESS;
    }

    auto* io = reinterpret_cast<_VLK4RegisterIOMessage*>(message);
    // The message's fields are cut to their low 32 bits. A shift of 0xFFFFFFFF survives this and
    // still asks for one derived from the mask.
    const auto reg = static_cast<uint32_t>(io->registerNumber);
    const auto mask = static_cast<uint32_t>(io->mask);
    const auto shift = static_cast<uint32_t>(io->shift);
    EKVStatus status;
    // Only a flags value of exactly 1 writes; any other value reads.
    if (message->flags == 1)
    {
        status =
            VLK4RegisterWrite(module->registerObject, reg, static_cast<uint32_t>(io->value), mask, shift);
    }
    else
    {
        uint32_t value = 0;
        status = VLK4RegisterRead(module->registerObject, reg, &value, mask, shift);
        // After a failed read the message keeps the value it came with.
        if (status > 0)
        {
            io->value = value;
        }
    }
    // A status set further down the chain is kept, even though the access above has been carried
    // out by then.
    if (message->status == VLK4_STATUS_UNHANDLED)
    {
        message->status = status;
    }
    return VLK4_STATUS_SUCCESS;
}

// Describes one map by its index. The map's flags are returned in the message header's own flags
// field, so the caller's flags are overwritten on success.
EKVStatus VLK4RegisterIOInfoTarget(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4RegisterIOModule*>(context);
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    const EKVStatus forwarded =
        VLK4DeviceForward(message, &module->previousRegisterInfo, VLK4_MessageType_RegisterInfo);
    if (forwarded != VLK4_STATUS_SUCCESS)
    {
        return forwarded;
    }

    auto* info = reinterpret_cast<_VLK4RegisterInfoMessage*>(message);
    void* data = nullptr;
    uint32_t count = 0;
    uint32_t first = 0;
    uint64_t flags = 0;
    // The index is compared at its full 64 bits before the cast; otherwise 0x100000002 would be
    // taken for map 2. A free slot is reported by VLK4RegisterGetMap as a success with null data,
    // so it has to be caught here.
    if (info->mapIndex >= cVLK4RegisterMapCount ||
        VLK4RegisterGetMap(module->registerObject, static_cast<uint32_t>(info->mapIndex), &data, &count,
                           &first, &flags) <= 0 ||
        data == nullptr || count == 0)
    {
        VLK4DispatchSetStatus(message, VLK4_STATUS_OUT_OF_RANGE);
        return VLK4_STATUS_SUCCESS;
    }
    message->flags = flags;
    info->zero = 0;
    info->registerCount = count;
    info->firstRegister = first;
    if (message->status == VLK4_STATUS_UNHANDLED)
    {
        message->status = VLK4_STATUS_SUCCESS;
    }
    return VLK4_STATUS_SUCCESS;
}

// Writes the pending values of the batch. A partial write mask merges with the register's current
// value, unless the record asks to write without reading back.
EKVStatus VLK4RegisterIOCacheCommit(VLK4RegisterIOModule* module, _VLK4RegisterCacheData* records,
                                    uint64_t count)
{
    // Records are committed in order and the first failure ends the batch. Those before it are
    // written and marked clean, while the failing one and those after it keep their pending flags,
    // so a repeated commit continues with them.
    for (uint64_t i = 0; i < count; i++)
    {
        _VLK4RegisterCacheData* record = &records[i];
        const uint64_t flags = record->flags;
        // A record is written only if it is in use, has a pending value and isn't held back. The
        // others are passed over without an error.
        if (!(flags & VLK4_RegisterCache_WritePending) || (flags & VLK4_RegisterCache_NoCommit) ||
            !(flags & VLK4_RegisterCache_InUse))
        {
            continue;
        }
        uint32_t old = 0;
        // The read is needed only to preserve bits outside the mask. When it is skipped for a
        // write-only record, old stays 0 and those bits are written as 0.
        if (record->writeMask != kAllBits && !(flags & VLK4_RegisterCache_WriteOnly))
        {
            const EKVStatus status =
                VLK4RegisterRead(module->registerObject, record->registerNumber, &old, kAllBits, 0);
            if (status <= 0)
            {
                return status;
            }
        }
        // The pending value is already in register position, so nothing is shifted: old 0x12345678
        // with mask 0x0000FFFF and value 0x0000BEEF gives 0x1234BEEF.
        const uint32_t value = (old & ~record->writeMask) | (record->writeMask & record->writeValue);
        const EKVStatus status =
            VLK4RegisterWrite(module->registerObject, record->registerNumber, value, kAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
        // The cached reading predates the write, so it is dropped together with the pending value.
        // An update has to read the register again before the record counts as valid.
        record->readValue = 0;
        record->writeValue = 0;
        record->writeMask = 0;
        record->flags &= ~(VLK4_RegisterCache_ReadValid | VLK4_RegisterCache_WritePending);
    }
    return VLK4_STATUS_SUCCESS;
}

// Reads every register of the batch that updates are to read.
EKVStatus VLK4RegisterIOCacheUpdate(VLK4RegisterIOModule* module, _VLK4RegisterCacheData* records,
                                    uint64_t count)
{
    for (uint64_t i = 0; i < count; i++)
    {
        _VLK4RegisterCacheData* record = &records[i];
        // Write-only registers are skipped even when marked for update, so their records never
        // gain a valid reading here.
        if (!(record->flags & VLK4_RegisterCache_Update) || (record->flags & VLK4_RegisterCache_WriteOnly))
        {
            continue;
        }
        uint32_t value = 0;
        const EKVStatus status =
            VLK4RegisterRead(module->registerObject, record->registerNumber, &value, kAllBits, 0);
        // Records already read keep their new values; this one and the rest stay unchanged.
        if (status <= 0)
        {
            return status;
        }
        // The whole register is stored, unmasked and unshifted. The valid flag is set only after
        // the value is in place.
        record->readValue = value;
        record->flags |= VLK4_RegisterCache_ReadValid;
    }
    return VLK4_STATUS_SUCCESS;
}

// Runs a batch in the client's memory: map the records, commit, update, unmap. The header's flags
// choose the steps, and a message may ask for both, one or neither.
EKVStatus VLK4RegisterIOCacheTarget(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<VLK4RegisterIOModule*>(context);
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    const EKVStatus forwarded =
        VLK4DeviceForward(message, &module->previousRegisterCache, VLK4_MessageType_RegisterCache);
    if (forwarded != VLK4_STATUS_SUCCESS)
    {
        return forwarded;
    }

    const auto* batch = reinterpret_cast<const _VLK4RegisterCacheMessage*>(message);
    const uint64_t count = batch->recordCount;
    // The division bounds the count so that count times record size, computed below for the
    // mapping, cannot overflow 64 bits.
    if (batch->recordsAddress == 0 || batch->recordSize == 0 || count == 0 ||
        count > std::numeric_limits<uint64_t>::max() / cVLK4RegisterCacheRecordSize)
    {
        message->status = VLK4_STATUS_OUT_OF_RANGE;
        return VLK4_STATUS_SUCCESS;
    }
    // The records are used in place as an array of the driver's own structure, so a client with
    // another record size would have every record after the first misread.
    if (batch->recordSize != cVLK4RegisterCacheRecordSize)
    {
        message->status = VLK4_STATUS_FAILED;
        return VLK4_STATUS_SUCCESS;
    }

    // The records live in the client's memory, in the task the user client stamped into the message.
    auto* records = static_cast<_VLK4RegisterCacheData*>(VLK4MemoryMapUserToSystem(
        module->memoryMap, batch->recordsAddress, reinterpret_cast<void*>(message->owner2),
        count * cVLK4RegisterCacheRecordSize));
    // No mapping was obtained, so there is nothing to release on this path.
    if (records == nullptr)
    {
        message->status = VLK4_STATUS_FAILED;
        return VLK4_STATUS_SUCCESS;
    }

    EKVStatus status = VLK4_STATUS_SUCCESS;
    // Keeps batches of this module from interleaving, which matters because a partial commit reads
    // a register and then writes it back.
    VLK4SpinLockAcquire(module->lock, "VLK4RegisterIOCacheTarget");
    // Commit comes before update so that the readings returned to the client already reflect the
    // values just written.
    if (message->flags & VLK4_RegisterCacheMessage_Commit)
    {
        status = VLK4RegisterIOCacheCommit(module, records, count);
    }
    // A failed commit skips the update, and its status is the one reported.
    if (status > 0 && (message->flags & VLK4_RegisterCacheMessage_Update))
    {
        status = VLK4RegisterIOCacheUpdate(module, records, count);
    }
    VLK4SpinLockRelease(module->lock);
    // The records pointer must not be used beyond this point.
    VLK4MemoryMapRelease(module->memoryMap);

    // A failure overwrites any earlier status, while success only fills in one that nobody has
    // set.
    if (status <= 0)
    {
        message->status = status;
    }
    else if (message->status == VLK4_STATUS_UNHANDLED)
    {
        message->status = VLK4_STATUS_SUCCESS;
    }
    return VLK4_STATUS_SUCCESS;
}

// Pairs each message type with its handler and the module field that keeps the previous one. A
// handler must forward through the same field that is named here. The root-state entry carries the
// module's free function; the hardware-state entry takes no step of its own.
constexpr VLK4DispatchConnection<VLK4RegisterIOModule> kConnections[] = {
    VLK4DeviceStepConnection<VLK4_MessageType_RootState, &VLK4RegisterIOModule::previousRootState,
                             VLK4DeviceFreeWhenClosed<VLK4RegisterIOModule, VLK4RegisterIOFree>>,
    VLK4DeviceStepConnection<VLK4_MessageType_HardwareState, &VLK4RegisterIOModule::previousHardwareState,
                             VLK4DeviceNoStep<VLK4RegisterIOModule>>,
    {VLK4_MessageType_RegisterIO, VLK4RegisterIOTarget, &VLK4RegisterIOModule::previousRegisterIO},
    {VLK4_MessageType_RegisterInfo, VLK4RegisterIOInfoTarget, &VLK4RegisterIOModule::previousRegisterInfo},
    {VLK4_MessageType_RegisterCache, VLK4RegisterIOCacheTarget, &VLK4RegisterIOModule::previousRegisterCache},
};
} // namespace

// Builds the module and connects it. Any failure leaves the dispatch chains unchanged and nothing
// allocated.
EKVStatus VLK4RegisterIOInitialize(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    auto* module = static_cast<VLK4RegisterIOModule*>(VLK4Allocate(sizeof(VLK4RegisterIOModule)));
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    // Zeroing first lets the cleanup below tell which parts were created.
    std::memset(module, 0, sizeof(*module));
    module->root = root;
    VLK4RootGetDispatch(root, &module->dispatch);
    VLK4RootGetRegister(root, &module->registerObject);
    module->memoryMap = VLK4MemoryMapOpen();
    module->lock = VLK4SpinLockOpen();
    // All four parts are checked together after the attempts, so a single cleanup path covers
    // whichever of them is absent.
    if (module->dispatch == nullptr || module->registerObject == nullptr || module->memoryMap == nullptr ||
        module->lock == nullptr)
    {
        VLK4RegisterIOFree(module);
        return VLK4_STATUS_FAILED;
    }

    // Connecting comes last because the handlers use the register object, lock and memory map
    // without checking them.
    VLK4DispatchConnectAll(module->dispatch, module, kConnections);
    return VLK4_STATUS_SUCCESS;
}
