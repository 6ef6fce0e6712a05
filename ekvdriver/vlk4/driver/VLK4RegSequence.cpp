/*
 * Runs lists of register accesses in step with interrupt clocks. A program opens a sequence, fills
 * its slots with tasks, queues them and sets a start time; each matching deferred interrupt then
 * moves the slots one stage down a pipeline and runs the tasks meant for each stage. Message
 * handlers and the deferred pass work on the same records, so a spin lock guards them, while a
 * semaphore orders the task commands among themselves. VLK4RegSequenceTransition decides whether a
 * tick runs the pipeline, and a control block of registers mirrors the outcome.
 */
#include "ekvdriver/vlk4/driver/VLK4RegSequence.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"
#include "ekvdriver/vlk4/driver/VLK4DeviceSupport.h"
#include "ekvdriver/vlk4/driver/VLK4InterruptFlags.h"
#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "vlk4/device/VLK4FeatureTable.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr uint32_t kAllBits = 0xFFFFFFFFu;
constexpr uint32_t kMaxTasksPerSlot = 65536;
constexpr uint32_t kTaskSize = sizeof(_VLK4RegSequenceTask);
// How long a task command waits for another one to finish, in microseconds.
constexpr uint32_t kTaskSemaphoreWait = 100000;
constexpr size_t kBufferAlignment = 4096;

constexpr uint64_t kInitOpen = 0x1;
constexpr uint64_t kInitClose = 0x2;
constexpr uint64_t kStatusStatus = 0x40;
constexpr uint64_t kStatusFlush = 0x80;
// The control handler tests this group before the signal group, so a message with flags of both
// groups runs its task commands only.
constexpr uint64_t kTaskCommands =
    VLK4_RegSequence_WriteTasks | VLK4_RegSequence_ReadTasks | VLK4_RegSequence_ClearTasks;
constexpr uint64_t kSignalCommands =
    VLK4_RegSequence_SetFillSlot | VLK4_RegSequence_SetCurrentSlot | VLK4_RegSequence_Unqueue |
    VLK4_RegSequence_QueueAdvance | VLK4_RegSequence_Queue | VLK4_RegSequence_SetRepeat |
    VLK4_RegSequence_SetDepth | VLK4_RegSequence_SetStartTime | VLK4_RegSequence_SetStopTime;
constexpr uint64_t kUserStateRelease = 0x1;
constexpr uint64_t kUserStateClosed = 2;

// Control block registers.
constexpr uint32_t kBlockIdentity = 0;
constexpr uint32_t kBlockGeometry = 1;
constexpr uint32_t kBlockState = 2;
constexpr uint32_t kBlockSystemStep = 3;
constexpr uint32_t kBlockTimes = 4;  // start, stop, clock count, device time, system time: low, high each
constexpr uint32_t kBlockTicks = 14; // ticks spent in start, fill, run, flush, stop and drop
// Covers both identity marks, 0x100 for a queued slot 0 and 0x200 for an unqueued one, so clearing
// these bits leaves just the sequence number.
constexpr uint32_t kBlockEnableBits = 0xFF00;

// The slot record that precedes the task arrays in a sequence's buffer.
struct VLK4RegSequenceSlot
{
    uint64_t state; // the state in its low 32 bits
    uint64_t clockCount;
    uint64_t deviceTime;
    uint64_t systemTime;
    // Zero makes the ring leave the slot after one tick; otherwise the slot stays current for its
    // repeats, and the next slot is looked at before the ring moves on.
    uint8_t queued;
    // With this set the fill slot moves on once the repeats are used up, even when the next slot
    // has none and the current slot has to stay.
    uint8_t advance;
    int32_t repeat; // below 0: for ever
    // Counts the ticks spent in stage 0 and is zeroed when the ring moves to the slot, so that 0
    // marks the first tick, whose times are recorded.
    int32_t tickCount;
    int32_t done; // 1 retired, 2 flushed
    _VLK4RegSequenceTask* tasks;
};
// A multiple of 8, so the task arrays that follow the records in the buffer begin on an 8-byte
// boundary.
static_assert(sizeof(VLK4RegSequenceSlot) == 56);

// One place in the pipeline. Both states are those of the tick in which the slot entered and
// travel with it, so a later stage picks its tasks by the entry tick's states and not by the
// current ones.
struct VLK4RegSequenceStage
{
    uint32_t fillSlot;
    uint32_t currentSlot;
    uint32_t state;
    uint32_t previousState;
    uint32_t repeat;
};

struct VLK4RegSequenceRecord
{
    // Both words have to match for a message to reach the sequence. The second one alone decides
    // whether the record is free, and it is also the task whose memory is mapped.
    uint64_t owner1;
    uint64_t owner2; // non-zero: in use
    // Interrupt sources that drive the sequence: it ticks when the message's source mask holds at
    // least one of them.
    uint64_t clockMask;
    uint32_t slotCount;
    uint32_t tasksPerSlot;
    uint32_t taskSize;
    VLK4RegSequenceClock clock;
    // Index of the newest stage, so a depth of 2 uses stages 0 to 2, and a slot entering now
    // reaches stage 0 two ticks later. Has to stay below cVLK4RegSequenceStages.
    uint32_t depth;
    uint64_t clockCount;
    uint64_t deviceTime;
    uint64_t deviceFrequency;
    uint64_t systemTime;
    uint64_t systemFrequency;
    uint64_t ticksSeen;
    uint32_t systemStep;
    uint32_t controlBlock;
    bool hasControlBlock;
    uint32_t lastQueued;
    // The ring's position: the fill slot and current slot that last entered the newest stage (or that the
    // program set). Kept apart from the stages, which are cleared once their slot has moved on, so that a
    // slot's tasks run once per stage while the ring still goes on from where it stood.
    uint32_t ringFill;
    uint32_t ringCurrent;
    VLK4RegSequenceStage stages[cVLK4RegSequenceStages];
    VLK4RegSequenceSlot* slots; // the slot records, followed by the task arrays
    // A task array that belongs to no slot: a task command fills it outside the lock and swaps it with the
    // slot's under the lock, so that the deferred pass never runs a half-copied task set.
    _VLK4RegSequenceTask* spare;
    void* buffer;
    void* spareBuffer;
};

struct VLK4RegSequenceModule
{
    VLK4Root* root;
    VLK4Dispatch* dispatch;
    VLK4Register* registerObject;
    VLK4DeviceFeatures* features;
    _VLK4DispatchHandler previousRootState;
    _VLK4DispatchHandler previousHardwareState;
    _VLK4DispatchHandler previousInterrupt;
    _VLK4DispatchHandler previousInit;
    _VLK4DispatchHandler previousControl;
    _VLK4DispatchHandler previousStatus;
    _VLK4DispatchHandler previousUserState;
    uint64_t wanted; // the clock masks of the sequences in use
    VLK4RegSequenceRecord sequences[cVLK4RegSequenceCount + 1];
    // Guards the sequences and is also taken in the deferred pass. Nothing may sleep while it is
    // held, so buffers are allocated and freed, and client memory is mapped, with the lock
    // released.
    VLK4SpinLock* lock;
    VLK4MemoryMap* map;
    VLK4Semaphore* taskSemaphore;
};

void Lock(VLK4RegSequenceModule* module)
{
    VLK4SpinLockAcquire(module->lock, "VLK4RegSequence");
}

void Unlock(VLK4RegSequenceModule* module)
{
    VLK4SpinLockRelease(module->lock);
}

uint32_t Low32(uint64_t word)
{
    return static_cast<uint32_t>(word);
}

// Frees what a sequence's record pointed at once it was taken from the record.
void FreeBuffers(void* buffer, void* spareBuffer)
{
    if (buffer != nullptr)
    {
        VLK4FreeAligned(buffer);
    }
    if (spareBuffer != nullptr)
    {
        VLK4FreeAligned(spareBuffer);
    }
}

// Clears the record and hands its buffers to the caller, who frees them outside the lock. With the lock
// held (or before anyone else can see the record).
void ClearRecord(VLK4RegSequenceRecord* sequence, void** buffer, void** spareBuffer)
{
    *buffer = sequence->buffer;
    *spareBuffer = sequence->spareBuffer;
    // Wipes the owner words too, which makes the record free for the next open, and the clock
    // mask, which stops its ticks.
    std::memset(sequence, 0, sizeof(*sequence));
}

// Also takes a half-built module from the initializer, so each part is tested before it is closed.
// The module's own memory goes last.
void VLK4RegSequenceFree(VLK4RegSequenceModule* module)
{
    for (VLK4RegSequenceRecord& sequence : module->sequences)
    {
        FreeBuffers(sequence.buffer, sequence.spareBuffer);
    }
    if (module->map != nullptr)
    {
        VLK4MemoryMapClose(module->map);
    }
    if (module->taskSemaphore != nullptr)
    {
        VLK4SemaphoreClose(module->taskSemaphore);
    }
    if (module->lock != nullptr)
    {
        VLK4SpinLockClose(module->lock);
    }
    VLK4Free(module);
}

bool SameOwners(const VLK4RegSequenceRecord* sequence, const _VLK4MessageHeader* message)
{
    return sequence->owner1 == message->owner1 && sequence->owner2 == message->owner2;
}

// The sequence that the message names and owns, or the status that refuses it. With the lock held.
EKVStatus FindSequence(VLK4RegSequenceModule* module, const _VLK4MessageHeader* message, uint64_t number,
                       VLK4RegSequenceRecord** sequence)
{
    // Tested before the array is indexed. A number past the table fails outright, while a free or
    // foreign sequence gives the not-owner status.
    if (number > cVLK4RegSequenceCount)
    {
        return VLK4_STATUS_FAILED;
    }
    VLK4RegSequenceRecord* found = &module->sequences[number];
    // Sequence 0 is never handed out, so nobody owns it.
    if (number == 0 || found->owner2 == 0 || !SameOwners(found, message))
    {
        return VLK4_STATUS_NOT_OWNER;
    }
    *sequence = found;
    return VLK4_STATUS_SUCCESS;
}

bool ValidSlot(const VLK4RegSequenceRecord* sequence, uint32_t slot)
{
    return slot < sequence->slotCount;
}

// Control block ------------------------------------------------------------------------------------------

void FindControlBlock(VLK4RegSequenceModule* module, uint32_t number, VLK4RegSequenceRecord* sequence)
{
    // Sequence n takes value n - 1 of the widget feature as an offset from the virtual register
    // base. Without both features, or with fewer than n values, the sequence runs without a
    // control block and the widget functions do nothing for it.
    sequence->hasControlBlock = false;
    if (!VLK4DeviceFeaturesQueryExist(module->features, VLK4_Feature_VirtualRegisterBase) ||
        !VLK4DeviceFeaturesQueryExist(module->features, VLK4_Feature_SequencerWidget) ||
        VLK4DeviceFeaturesQueryNumValues(module->features, VLK4_Feature_SequencerWidget) < number)
    {
        return;
    }
    sequence->controlBlock = static_cast<uint32_t>(
        VLK4DeviceFeaturesQueryInteger(module->features, VLK4_Feature_VirtualRegisterBase, 0) +
        VLK4DeviceFeaturesQueryInteger(module->features, VLK4_Feature_SequencerWidget, number - 1));
    sequence->hasControlBlock = true;
}

void WidgetClear(VLK4RegSequenceModule* module, bool hasBlock, uint32_t block)
{
    if (!hasBlock)
    {
        return;
    }
    for (uint32_t reg = 0; reg < cVLK4RegSequenceControlBlockSize; reg++)
    {
        VLK4RegisterWrite(module->registerObject, block + reg, 0, kAllBits, 0);
    }
}

void WidgetDisable(VLK4RegSequenceModule* module, bool hasBlock, uint32_t block)
{
    if (hasBlock)
    {
        VLK4RegisterWrite(module->registerObject, block + kBlockIdentity, 0, kBlockEnableBits, 0);
    }
}

// Counts the slots from stage 0's fill slot to the last queued one around the ring: with 4 slots,
// fill slot 3 and last queued slot 1, (1 - 3 + 4) % 4 gives 2.
uint32_t QueuedSlots(const VLK4RegSequenceRecord* sequence)
{
    const int64_t count = sequence->slotCount;
    if (count == 0)
    {
        return 0;
    }
    int64_t queued =
        (static_cast<int64_t>(sequence->lastQueued) - sequence->stages[0].fillSlot + count) % count;
    if (queued < 0)
    {
        queued += count;
    }
    return static_cast<uint32_t>(queued);
}

// Mirrors the sequence into its control block; the first failing write ends the update. With the lock held.
void WidgetUpdate(VLK4RegSequenceModule* module, uint32_t number, const VLK4RegSequenceRecord* sequence)
{
    if (!sequence->hasControlBlock)
    {
        return;
    }
    VLK4Register* registers = module->registerObject;
    const uint32_t block = sequence->controlBlock;
    const bool slot0Queued = sequence->slots != nullptr && sequence->slots[0].queued != 0;
    const uint32_t identity = (number & 0xFF) | (slot0Queued ? 0x100u : 0x200u);
    const uint32_t geometry = (sequence->slotCount & 0xFF) | ((sequence->depth & 0xFF) << 8) |
                              ((sequence->tasksPerSlot & 0xFFFF) << 16);
    if (VLK4RegisterWrite(registers, block + kBlockIdentity, identity, kAllBits, 0) <= 0 ||
        VLK4RegisterWrite(registers, block + kBlockGeometry, geometry, kAllBits, 0) <= 0)
    {
        return;
    }
    const uint32_t code = VLK4RegSequenceStateCode(sequence->clock.state);
    // Codes 2 to 7 have a tick counter each, in registers 14 to 19 of the block; run, code 4,
    // counts in register 16. Open and dead are not counted.
    if (code >= 2 && code <= 7)
    {
        const uint32_t reg = block + kBlockTicks + (code - 2);
        uint32_t ticks = 0;
        if (VLK4RegisterRead(registers, reg, &ticks, kAllBits, 0) <= 0 ||
            VLK4RegisterWrite(registers, reg, ticks + 1, kAllBits, 0) <= 0)
        {
            return;
        }
    }
    // With run (4), fill slot 2, last queued slot 3 and 4 slots in all, one slot is queued and the
    // word is 0x01030204.
    const uint32_t state = code | ((sequence->stages[0].fillSlot & 0xFF) << 8) |
                           ((sequence->lastQueued & 0xFF) << 16) | ((QueuedSlots(sequence) & 0xFF) << 24);
    // A frequency of 0 would divide by zero, so 1 takes its place. The step comes out in
    // microseconds: 24000 counts at 24000000 per second give 1000.
    const uint64_t frequency = sequence->systemFrequency != 0 ? sequence->systemFrequency : 1;
    const uint32_t step =
        static_cast<uint32_t>(static_cast<uint64_t>(sequence->systemStep) * 1000000u / frequency);
    const uint64_t times[] = {static_cast<uint64_t>(sequence->clock.startTime),
                              static_cast<uint64_t>(sequence->clock.stopTime), sequence->clockCount,
                              sequence->deviceTime, sequence->systemTime};
    if (VLK4RegisterWrite(registers, block + kBlockState, state, kAllBits, 0) <= 0 ||
        VLK4RegisterWrite(registers, block + kBlockSystemStep, step, kAllBits, 0) <= 0)
    {
        return;
    }
    // Each 64-bit time takes two registers, low word first: the clock count is entry 2 and lands
    // in registers 8 and 9.
    for (uint32_t i = 0; i < sizeof(times) / sizeof(times[0]); i++)
    {
        if (VLK4RegisterWrite(registers, block + kBlockTimes + 2 * i, Low32(times[i]), kAllBits, 0) <= 0 ||
            VLK4RegisterWrite(registers, block + kBlockTimes + 2 * i + 1, Low32(times[i] >> 32), kAllBits,
                              0) <= 0)
        {
            return;
        }
    }
}

// Open and close ------------------------------------------------------------------------------------------

// The slot buffer: the slot records, then each slot's task array; and the spare task array.
EKVStatus TaskOpen(VLK4RegSequenceRecord* sequence)
{
    // The client chooses these numbers, so they are bounded before any size is computed from them.
    // A task size other than this driver's means that the two sides disagree about the layout of a
    // task.
    if (sequence->slotCount < 1 || sequence->slotCount > cVLK4RegSequenceMaxSlots ||
        sequence->tasksPerSlot < 1 || sequence->tasksPerSlot > kMaxTasksPerSlot ||
        sequence->taskSize != kTaskSize)
    {
        return VLK4_STATUS_FAILED;
    }
    const uint64_t arrayBytes = static_cast<uint64_t>(sequence->tasksPerSlot) * kTaskSize;
    const uint64_t bytes = (arrayBytes + sizeof(VLK4RegSequenceSlot)) * sequence->slotCount;
    void* buffer = VLK4AllocateAligned(bytes, kBufferAlignment);
    void* spare = VLK4AllocateAligned(arrayBytes, kBufferAlignment);
    if (buffer == nullptr || spare == nullptr)
    {
        FreeBuffers(buffer, spare);
        return VLK4_STATUS_FAILED;
    }
    std::memset(buffer, 0, bytes);
    std::memset(spare, 0, arrayBytes);
    auto* slots = static_cast<VLK4RegSequenceSlot*>(buffer);
    auto* arrays = reinterpret_cast<uint8_t*>(slots + sequence->slotCount);
    for (uint32_t slot = 0; slot < sequence->slotCount; slot++)
    {
        // These are only the starting places. Later swaps with the spare move arrays between the
        // slots and the spare pointer, so a slot may come to point into the spare buffer. That is
        // why buffer and spareBuffer are freed, and not what tasks and spare point to.
        slots[slot].tasks = reinterpret_cast<_VLK4RegSequenceTask*>(arrays + slot * arrayBytes);
    }
    sequence->buffer = buffer;
    sequence->spareBuffer = spare;
    sequence->slots = slots;
    sequence->spare = static_cast<_VLK4RegSequenceTask*>(spare);
    return VLK4_STATUS_SUCCESS;
}

// Claims a record under the lock, builds it with the lock released, since buffers are allocated on
// the way, and takes the lock again to publish the clock mask as the last step. The sequence
// number goes into the message on success only.
EKVStatus VLK4RegSequenceOpen(VLK4RegSequenceModule* module, _VLK4RegisterSequenceInitMessage* message)
{
    Lock(module);
    uint32_t number = 0;
    for (uint32_t candidate = 1; candidate <= cVLK4RegSequenceCount; candidate++)
    {
        if (module->sequences[candidate].owner2 == 0)
        {
            number = candidate;
            break;
        }
    }
    if (number == 0)
    {
        Unlock(module);
        return VLK4_STATUS_FAILED;
    }
    VLK4RegSequenceRecord* sequence = &module->sequences[number];
    void* buffer = nullptr;
    void* spareBuffer = nullptr;
    ClearRecord(sequence, &buffer, &spareBuffer);
    sequence->owner1 = message->header.owner1;
    sequence->owner2 = message->header.owner2;
    Unlock(module);
    FreeBuffers(buffer, spareBuffer);

    // Its clock mask is still 0, so the deferred pass leaves it alone until it is complete.
    sequence->slotCount = Low32(message->slotCount);
    sequence->tasksPerSlot = Low32(message->tasksPerSlot);
    sequence->taskSize = Low32(message->taskSize);
    // Geometry words wider than 32 bits are refused, not truncated into range.
    const bool narrow = (message->slotCount >> 32) == 0 && (message->tasksPerSlot >> 32) == 0 &&
                        (message->taskSize >> 32) == 0;
    sequence->clock.state = VLK4_RegSequence_Open;
    sequence->lastQueued = 0;
    sequence->ringFill = cVLK4RegSequenceNoSlot;
    sequence->ringCurrent = cVLK4RegSequenceNoSlot;
    for (VLK4RegSequenceStage& stage : sequence->stages)
    {
        stage.fillSlot = cVLK4RegSequenceNoSlot;
        stage.currentSlot = cVLK4RegSequenceNoSlot;
    }
    const EKVStatus status = narrow ? TaskOpen(sequence) : VLK4_STATUS_FAILED;
    if (status != VLK4_STATUS_SUCCESS)
    {
        Lock(module);
        ClearRecord(sequence, &buffer, &spareBuffer);
        Unlock(module);
        FreeBuffers(buffer, spareBuffer);
        return status;
    }
    VLK4RootGetDeviceTime(module->root, &sequence->deviceTime, &sequence->deviceFrequency);
    VLK4RootGetSystemTime(module->root, &sequence->systemTime, &sequence->systemFrequency);
    FindControlBlock(module, number, sequence);
    WidgetClear(module, sequence->hasControlBlock, sequence->controlBlock);

    Lock(module);
    sequence->clockMask = message->sourceMask;
    // Adds the sources at once, so that the service pass asks for a deferred pass; the deferred
    // pass later narrows the mask to the sequences still in use.
    VLK4DeviceWantMore(&module->wanted, message->sourceMask);
    Unlock(module);
    message->sequence = number;
    return VLK4_STATUS_SUCCESS;
}

// The enable bits are cleared before the record is wiped, as the record says where the block is.
// The module's wanted mask keeps the closed sequence's sources until the next deferred pass builds
// it again from the records in use.
EKVStatus VLK4RegSequenceClose(VLK4RegSequenceModule* module, _VLK4RegisterSequenceInitMessage* message)
{
    Lock(module);
    VLK4RegSequenceRecord* sequence = nullptr;
    const EKVStatus status = FindSequence(module, &message->header, message->sequence, &sequence);
    if (status != VLK4_STATUS_SUCCESS)
    {
        Unlock(module);
        return status;
    }
    const bool hasBlock = sequence->hasControlBlock;
    const uint32_t block = sequence->controlBlock;
    WidgetDisable(module, hasBlock, block);
    void* buffer = nullptr;
    void* spareBuffer = nullptr;
    ClearRecord(sequence, &buffer, &spareBuffer);
    Unlock(module);
    FreeBuffers(buffer, spareBuffer);
    return VLK4_STATUS_SUCCESS;
}

// Matches on the second owner word alone, so the sequences of a task go whatever their first word
// is. The lock is taken anew for each number because the buffers are freed with it released.
void VLK4RegSequenceUserClose(VLK4RegSequenceModule* module, const _VLK4MessageHeader* message)
{
    for (uint32_t number = 1; number <= cVLK4RegSequenceCount; number++)
    {
        Lock(module);
        VLK4RegSequenceRecord* sequence = &module->sequences[number];
        if (sequence->owner2 == 0 || sequence->owner2 != message->owner2)
        {
            Unlock(module);
            continue;
        }
        // The dead task's sequencer reads nothing more: its control block goes too.
        WidgetDisable(module, sequence->hasControlBlock, sequence->controlBlock);
        WidgetClear(module, sequence->hasControlBlock, sequence->controlBlock);
        void* buffer = nullptr;
        void* spareBuffer = nullptr;
        ClearRecord(sequence, &buffer, &spareBuffer);
        Unlock(module);
        FreeBuffers(buffer, spareBuffer);
    }
}

// Task commands -------------------------------------------------------------------------------------------

// Swaps the spare task array into the slot, after checking that the sequence is still the caller's and
// has not changed shape. With the lock held.
EKVStatus SwapIntoSlot(VLK4RegSequenceModule* module, const _VLK4MessageHeader* header, uint64_t number,
                       uint32_t slot, uint32_t tasks)
{
    VLK4RegSequenceRecord* sequence = nullptr;
    const EKVStatus status = FindSequence(module, header, number, &sequence);
    if (status != VLK4_STATUS_SUCCESS)
    {
        return status;
    }
    // The lock was free while the spare was being filled, so the same number may by now stand for
    // a sequence of another shape; an array of another length has to stay out of its slots.
    if (!ValidSlot(sequence, slot) || sequence->tasksPerSlot != tasks || sequence->slots == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    _VLK4RegSequenceTask* previous = sequence->slots[slot].tasks;
    sequence->slots[slot].tasks = sequence->spare;
    sequence->spare = previous;
    return VLK4_STATUS_SUCCESS;
}

// Clear, write and read, in that order. A clear or a write fills the spare array outside the lock and swaps
// it into the slot under the lock; a read copies the slot's tasks out under the lock.
EKVStatus TaskRegister(VLK4RegSequenceModule* module, const _VLK4RegisterSequenceControlMessage* message,
                       uint32_t slot, uint32_t tasks, _VLK4RegSequenceTask* spare,
                       _VLK4RegSequenceTask* client)
{
    const uint64_t flags = message->header.flags;
    const size_t bytes = static_cast<size_t>(tasks) * kTaskSize;
    VLK4RegSequenceRecord* record = &module->sequences[message->sequence];
    auto install = [&]() -> EKVStatus
    {
        Lock(module);
        const EKVStatus status = SwapIntoSlot(module, &message->header, message->sequence, slot, tasks);
        // After a swap the spare is the slot's former array.
        spare = record->spare;
        Unlock(module);
        return status;
    };
    if (flags & VLK4_RegSequence_ClearTasks)
    {
        std::memset(spare, 0, bytes);
        const EKVStatus status = install();
        if (status != VLK4_STATUS_SUCCESS)
        {
            return status;
        }
    }
    if (flags & VLK4_RegSequence_WriteTasks)
    {
        // After a clear in the same message this fills the slot's former array and not the one
        // just installed, so the slot goes from cleared to written in one swap.
        std::memcpy(spare, client, bytes);
        const EKVStatus status = install();
        if (status != VLK4_STATUS_SUCCESS)
        {
            return status;
        }
    }
    if (flags & VLK4_RegSequence_ReadTasks)
    {
        Lock(module);
        VLK4RegSequenceRecord* sequence = nullptr;
        EKVStatus status = FindSequence(module, &message->header, message->sequence, &sequence);
        if (status == VLK4_STATUS_SUCCESS &&
            (!ValidSlot(sequence, slot) || sequence->tasksPerSlot != tasks || sequence->slots == nullptr))
        {
            status = VLK4_STATUS_FAILED;
        }
        if (status == VLK4_STATUS_SUCCESS)
        {
            // The spare is a stopover: the slot's tasks are copied here under the lock, and the
            // client's memory is written only once the lock is free. A write in the same message
            // has already been installed, so the read returns what it wrote.
            std::memcpy(spare, sequence->slots[slot].tasks, bytes);
        }
        Unlock(module);
        if (status != VLK4_STATUS_SUCCESS)
        {
            return status;
        }
        std::memcpy(client, spare, bytes);
    }
    return VLK4_STATUS_SUCCESS;
}

// Holds the semaphore from start to end, as the spare array and the one map object serve a single
// command at a time. The record is checked under the lock, the client's memory is mapped without
// it, and TaskRegister looks the sequence up again whenever it takes the lock.
EKVStatus VLK4RegSequenceUserTask(VLK4RegSequenceModule* module, _VLK4RegisterSequenceControlMessage* message)
{
    EKVStatus status = VLK4SemaphoreDown(module->taskSemaphore, kTaskSemaphoreWait);
    if (status != VLK4_STATUS_SUCCESS)
    {
        return status;
    }
    const uint32_t slot = Low32(message->slot);
    Lock(module);
    VLK4RegSequenceRecord* sequence = nullptr;
    status = FindSequence(module, &message->header, message->sequence, &sequence);
    uint32_t tasks = 0;
    _VLK4RegSequenceTask* spare = nullptr;
    if (status == VLK4_STATUS_SUCCESS)
    {
        // A slot number wider than 32 bits is refused before its low half could pass for a valid
        // slot. A missing task address is refused even for a clear, which does not read it.
        if ((message->slot >> 32) != 0 || !ValidSlot(sequence, slot) || message->tasksAddress == 0)
        {
            status = VLK4_STATUS_FAILED;
        }
        tasks = sequence->tasksPerSlot;
        // Only task commands, which hold the semaphore, touch the spare array.
        spare = sequence->spare;
    }
    const uint64_t task = sequence != nullptr ? sequence->owner2 : 0;
    Unlock(module);

    _VLK4RegSequenceTask* client = nullptr;
    if (status == VLK4_STATUS_SUCCESS &&
        (message->header.flags & (VLK4_RegSequence_WriteTasks | VLK4_RegSequence_ReadTasks)))
    {
        client = static_cast<_VLK4RegSequenceTask*>(
            VLK4MemoryMapUserToSystem(module->map, message->tasksAddress, reinterpret_cast<void*>(task),
                                      static_cast<uint64_t>(tasks) * kTaskSize));
        if (client == nullptr)
        {
            status = VLK4_STATUS_FAILED;
        }
    }
    if (status == VLK4_STATUS_SUCCESS)
    {
        status = TaskRegister(module, message, slot, tasks, spare, client);
    }
    if (client != nullptr)
    {
        VLK4MemoryMapRelease(module->map);
    }
    VLK4SemaphoreUp(module->taskSemaphore);
    return status;
}

// Signal commands -----------------------------------------------------------------------------------------

EKVStatus VLK4RegSequenceSignal(VLK4RegSequenceModule* module, _VLK4RegisterSequenceControlMessage* message)
{
    const uint64_t flags = message->header.flags;
    Lock(module);
    VLK4RegSequenceRecord* sequence = nullptr;
    EKVStatus status = FindSequence(module, &message->header, message->sequence, &sequence);
    if (status != VLK4_STATUS_SUCCESS)
    {
        Unlock(module);
        return status;
    }
    VLK4RegSequenceStage& newest = sequence->stages[sequence->depth];
    // The program's words at 112 and 120 name the fill slot and the current slot.
    const uint64_t fillSlot = message->currentSlot;
    const uint64_t currentSlot = message->extra;
    if (flags & VLK4_RegSequence_SetFillSlot)
    {
        if (fillSlot < sequence->slotCount)
        {
            newest.fillSlot = Low32(fillSlot);
            sequence->ringFill = newest.fillSlot;
        }
        else
        {
            status = VLK4_STATUS_OUT_OF_RANGE;
        }
    }
    if (flags & VLK4_RegSequence_SetCurrentSlot)
    {
        if (currentSlot < sequence->slotCount)
        {
            newest.currentSlot = Low32(currentSlot);
            sequence->ringCurrent = newest.currentSlot;
        }
        else
        {
            status = VLK4_STATUS_OUT_OF_RANGE;
        }
    }
    constexpr uint64_t kSlotCommands = VLK4_RegSequence_Unqueue | VLK4_RegSequence_QueueAdvance |
                                       VLK4_RegSequence_Queue | VLK4_RegSequence_SetRepeat;
    if (flags & kSlotCommands)
    {
        if (message->slot < sequence->slotCount)
        {
            const uint32_t slotNumber = Low32(message->slot);
            VLK4RegSequenceSlot& slot = sequence->slots[slotNumber];
            // These run in order, so the later flag wins: unqueue together with queue leaves the
            // slot queued, and queue after queue-and-advance clears the advance mark.
            if (flags & VLK4_RegSequence_Unqueue)
            {
                slot.queued = 0;
            }
            if (flags & VLK4_RegSequence_QueueAdvance)
            {
                slot.queued = 1;
                slot.advance = 1;
            }
            if (flags & VLK4_RegSequence_Queue)
            {
                slot.queued = 1;
                slot.advance = 0;
            }
            if (flags & VLK4_RegSequence_SetRepeat)
            {
                // A count below 0 does not run down, and 0 leaves nothing to repeat. Only a
                // non-zero count makes the slot the last queued one, while any new count makes it
                // unfinished again.
                slot.repeat = static_cast<int32_t>(Low32(message->repeatCount));
                slot.done = 0;
                if (slot.repeat != 0)
                {
                    sequence->lastQueued = slotNumber;
                }
            }
        }
        else
        {
            status = VLK4_STATUS_OUT_OF_RANGE;
        }
    }
    if (flags & VLK4_RegSequence_SetDepth)
    {
        if (message->pipelineDepth < cVLK4RegSequenceStages)
        {
            sequence->depth = Low32(message->pipelineDepth);
        }
        else
        {
            status = VLK4_STATUS_OUT_OF_RANGE;
        }
    }
    if (flags & VLK4_RegSequence_SetStartTime)
    {
        const int64_t start = message->startTime;
        // Below 0 the time is relative to the last tick: -10 at clock count 1000 becomes 1010.
        // Zero means that there is no start time, which keeps an open or stopped sequence waiting.
        sequence->clock.startTime = start >= 0 ? start : static_cast<int64_t>(sequence->clockCount) - start;
        sequence->clock.runStartCount = 0;
        sequence->clock.stopCount = 0;
    }
    if (flags & VLK4_RegSequence_SetStopTime)
    {
        const int64_t stop = message->stopTime;
        // Below 0 it counts from the start time, which a message carrying both has just set: -50
        // after a start of 1010 gives 1060. Zero means that no stop time is set and the run goes
        // on.
        sequence->clock.stopTime = stop >= 0 ? stop : sequence->clock.startTime - stop;
    }
    Unlock(module);
    return status;
}

// Status and flush ----------------------------------------------------------------------------------------

// With the lock held.
void ReplyStatus(const VLK4RegSequenceRecord* sequence, uint32_t slotNumber,
                 _VLK4RegisterSequenceStatusMessage* message)
{
    message->state = sequence->clock.state;
    message->runStartCount = sequence->clock.runStartCount;
    message->stopCount = sequence->clock.stopCount;
    message->fillSlot = sequence->stages[0].fillSlot;
    message->currentSlot = sequence->stages[0].currentSlot;
    message->clockCount = sequence->clockCount;
    message->deviceTime = sequence->deviceTime;
    message->systemTime = sequence->systemTime;
    const VLK4RegSequenceSlot& slot = sequence->slots[slotNumber];
    message->slotState = Low32(slot.state);
    message->slotClockCount = slot.clockCount;
    message->slotDeviceTime = slot.deviceTime;
    message->slotSystemTime = slot.systemTime;
    // Widening through a signed type keeps the sign, so a repeat count of -1 reads as -1 in the
    // 64-bit word and not as 4294967295.
    message->slotRepeatCount = static_cast<uint64_t>(static_cast<int64_t>(slot.repeat));
    message->slotTickCount = static_cast<uint64_t>(static_cast<int64_t>(slot.tickCount));
    message->slotDone = static_cast<uint64_t>(static_cast<int64_t>(slot.done));
}

// An asked number past the slots means no particular slot: the one in stage 0 is reported, or slot
// 0 while that stage holds none. The result can thus be used as an index without another check.
uint32_t ReportedSlot(const VLK4RegSequenceRecord* sequence, uint64_t asked)
{
    if (asked < sequence->slotCount)
    {
        return static_cast<uint32_t>(asked);
    }
    return ValidSlot(sequence, sequence->stages[0].fillSlot) ? sequence->stages[0].fillSlot : 0;
}

EKVStatus VLK4RegSequenceStatus(VLK4RegSequenceModule* module, _VLK4RegisterSequenceStatusMessage* message)
{
    Lock(module);
    VLK4RegSequenceRecord* sequence = nullptr;
    const EKVStatus status = FindSequence(module, &message->header, message->sequence, &sequence);
    if (status == VLK4_STATUS_SUCCESS)
    {
        ReplyStatus(sequence, ReportedSlot(sequence, message->slot), message);
    }
    Unlock(module);
    return status;
}

// Cancels what is queued but has not entered the pipeline; the slots from the oldest to the newest
// stage keep their repeats. With 8 slots, fill slot 2 in stage 0 and 4 in the newest stage, slots
// 5, 6, 7, 0 and 1 lose theirs.
EKVStatus VLK4RegSequenceFlush(VLK4RegSequenceModule* module, _VLK4RegisterSequenceStatusMessage* message)
{
    Lock(module);
    VLK4RegSequenceRecord* sequence = nullptr;
    const EKVStatus status = FindSequence(module, &message->header, message->sequence, &sequence);
    if (status != VLK4_STATUS_SUCCESS || sequence->depth >= cVLK4RegSequenceStages)
    {
        Unlock(module);
        return status != VLK4_STATUS_SUCCESS ? status : VLK4_STATUS_FAILED;
    }
    // The newest slot that entered the pipeline: everything queued after it never will.
    uint32_t newest = cVLK4RegSequenceNoSlot;
    // Looks from the newest stage down, as the upper stages can be empty: a tick without an
    // advance clears the newest one.
    for (int32_t stage = static_cast<int32_t>(sequence->depth); stage >= 0; stage--)
    {
        if (ValidSlot(sequence, sequence->stages[stage].fillSlot))
        {
            newest = sequence->stages[stage].fillSlot;
            break;
        }
    }
    if (ValidSlot(sequence, newest))
    {
        sequence->lastQueued = newest;
        const uint32_t oldest = sequence->stages[0].fillSlot;
        uint32_t slot = (newest + 1) % sequence->slotCount;
        // The step limit ends the walk when stage 0 is empty and the oldest slot is therefore
        // never met.
        for (uint32_t steps = 0; steps < sequence->slotCount && slot != oldest; steps++)
        {
            VLK4RegSequenceSlot& record = sequence->slots[slot];
            if (record.repeat != 0 && record.done == 0)
            {
                record.done = 2;
            }
            record.repeat = 0;
            slot = (slot + 1) % sequence->slotCount;
        }
    }
    ReplyStatus(sequence, ReportedSlot(sequence, cVLK4RegSequenceNoSlot), message);
    // Replaces the stage 0 slot of the common reply: after a flush the caller gets the last slot
    // that entered, or the no-slot value when there is none.
    message->currentSlot = newest;
    Unlock(module);
    return VLK4_STATUS_SUCCESS;
}

// The deferred pass -----------------------------------------------------------------------------------------

struct TickContext
{
    VLK4RegSequenceModule* module;
    uint32_t number;
    bool failureReported; // a failing register access is logged once per tick
};

// Runs the slot's tasks that match the states and the stage. A failing register access ends the slot's
// tasks for this stage, is logged and leaves the result 2; only a slot that cannot be found fails.
EKVStatus TaskDo(TickContext* tick, VLK4RegSequenceRecord* sequence, uint32_t slotNumber, uint32_t state,
                 uint32_t previous, int32_t stage)
{
    if (!ValidSlot(sequence, slotNumber) || sequence->slots == nullptr ||
        sequence->slots[slotNumber].tasks == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    VLK4Register* registers = tick->module->registerObject;
    _VLK4RegSequenceTask* tasks = sequence->slots[slotNumber].tasks;
    for (uint32_t index = 0; index < sequence->tasksPerSlot; index++)
    {
        _VLK4RegSequenceTask& task = tasks[index];
        // The first mask is matched against the state before the slot's entry tick and the second
        // against the state after it, so a task can be tied to one change, such as start to run.
        // Stage -1 selects the tasks for a slot leaving the pipeline.
        if ((task.stateMask & previous) == 0 || (task.phaseMask & state) == 0 || task.stage != stage)
        {
            continue;
        }
        EKVStatus access = VLK4_STATUS_SUCCESS;
        if (task.flags & VLK4_RegSequenceTask_Write)
        {
            task.readBack = 0;
            uint32_t value = task.value;
            // A partial mask needs the other bits from the register: with 0x1234 read, mask 0xFF
            // and value 0x56, 0x1256 is written. A full mask saves the read and leaves the
            // read-back at 0.
            if (task.mask != kAllBits)
            {
                access = VLK4RegisterRead(registers, task.registerNumber, &task.readBack, kAllBits, 0);
                value = (task.readBack & ~task.mask) | (task.mask & task.value);
            }
            if (access > 0)
            {
                access = VLK4RegisterWrite(registers, task.registerNumber, value, kAllBits, 0);
            }
        }
        if (access > 0 && (task.flags & VLK4_RegSequenceTask_Toggle))
        {
            task.readBack = 0;
            task.value = 0;
            if (task.mask != 0)
            {
                access = VLK4RegisterRead(registers, task.registerNumber, &task.readBack, kAllBits, 0);
                if (access > 0)
                {
                    // Flips the masked bits and keeps the result in the task, where a later read
                    // of the tasks shows it: 0x5 with mask 0x4 gives 0x1.
                    task.value = task.mask ^ task.readBack;
                    access = VLK4RegisterWrite(registers, task.registerNumber, task.value, kAllBits, 0);
                }
            }
        }
        if (access > 0 && (task.flags & VLK4_RegSequenceTask_Read))
        {
            // Done last, so that together with a write or a toggle the read-back holds the
            // register after the change and not before it.
            access = VLK4RegisterRead(registers, task.registerNumber, &task.readBack, kAllBits, 0);
        }
        if (access <= 0)
        {
            // Reported rather than passed on: the sequence runs on with the rest of its stages.
            if (!tick->failureReported)
            {
                tick->failureReported = true;
                char line[160];
                std::snprintf(
                    line, sizeof(line),
                    "VLK4RegSequence: sequence %u slot %u stage %d: register 0x%x access failed (%d)\n",
                    tick->number, slotNumber, stage, task.registerNumber, access);
                VLK4DebugConsoleOutput(line);
            }
            break;
        }
        if (task.flags & VLK4_RegSequenceTask_OneShot)
        {
            // Without flags the task still matches on later passes but does nothing. A failed
            // access does not get this far, so a one-shot task that failed is tried again on the
            // next pass that matches.
            task.flags = 0;
        }
    }
    return VLK4_STATUS_SUCCESS;
}

void MarkDone(VLK4RegSequenceRecord* sequence, uint32_t slot)
{
    if (ValidSlot(sequence, slot))
    {
        sequence->slots[slot].done = 1;
    }
}

void ClearStage(VLK4RegSequenceStage& stage)
{
    stage = {cVLK4RegSequenceNoSlot, cVLK4RegSequenceNoSlot, 0, 0, 0};
}

// A sequence (re)starting: no stage holds the slots a stop left in the pipeline, so that the first ticks of
// the new run do not run their tasks again, and those slots are finished. All but the ring's current slot:
// the new run's first advance may keep it current (repeats left, or no slot ready after it) and run it again,
// so it is finished only once an advance has moved past it.
void ClearPipeline(VLK4RegSequenceRecord* sequence)
{
    for (VLK4RegSequenceStage& stage : sequence->stages)
    {
        if (stage.currentSlot != sequence->ringCurrent)
        {
            MarkDone(sequence, stage.currentSlot);
        }
        ClearStage(stage);
    }
}

// Whether a stage below the newest holds the slot; it is finished when it leaves stage 0.
bool HeldBelowNewest(const VLK4RegSequenceRecord* sequence, uint32_t slot)
{
    for (uint32_t j = 0; j < sequence->depth; j++)
    {
        if (sequence->stages[j].currentSlot == slot)
        {
            return true;
        }
    }
    return false;
}

// Runs the pipeline: the slot leaving stage 0 at stage -1, then every slot one stage older. The newest
// stage is then empty until a slot advances into it: without the clearing a tick that does not advance
// (a flush) would shift its slot down once more and run that slot's tasks of the stage below twice. False
// when a slot could not be found (the sequence is then dead).
bool Execute(TickContext* tick, VLK4RegSequenceRecord* sequence)
{
    VLK4RegSequenceStage* stages = sequence->stages;
    const uint32_t leaving = stages[0].currentSlot;
    if (ValidSlot(sequence, leaving) &&
        TaskDo(tick, sequence, leaving, stages[0].state, stages[0].previousState, -1) != VLK4_STATUS_SUCCESS)
    {
        return false;
    }
    for (uint32_t j = 0; j < sequence->depth; j++)
    {
        // Going upwards, stage 1 becomes stage 0 before stage 2 becomes stage 1, so each slot
        // moves exactly one place. Its entry states move along with it.
        stages[j] = stages[j + 1];
        if (ValidSlot(sequence, stages[j].currentSlot) &&
            TaskDo(tick, sequence, stages[j].currentSlot, stages[j].state, stages[j].previousState,
                   static_cast<int32_t>(j)) != VLK4_STATUS_SUCCESS)
        {
            return false;
        }
    }
    if (sequence->depth > 0)
    {
        ClearStage(stages[sequence->depth]);
    }
    // A slot with several repeats can fill neighbouring stages, so it is finished only when
    // another entry has taken stage 0. With depth 0 nothing was shifted, the two are equal, and
    // Advance decides instead.
    if (ValidSlot(sequence, leaving) && stages[0].currentSlot != leaving)
    {
        MarkDone(sequence, leaving);
    }
    return true;
}

// Picks the slot that enters the newest stage and runs its tasks there. False when they could not run.
bool Advance(TickContext* tick, VLK4RegSequenceRecord* sequence, uint32_t previous)
{
    const uint32_t depth = sequence->depth;
    VLK4RegSequenceStage& newest = sequence->stages[depth];
    VLK4RegSequenceSlot* slots = sequence->slots;
    const uint32_t count = sequence->slotCount;
    uint32_t& state = sequence->clock.state;
    uint32_t f = sequence->ringFill;
    uint32_t c = sequence->ringCurrent;
    const uint32_t before = c;
    // Only run and drop turn into each other here; a filling sequence stays in fill whether or not
    // a slot is ready.
    auto ready = [&]
    {
        if (state == VLK4_RegSequence_Drop)
        {
            state = VLK4_RegSequence_Run;
        }
    };
    auto none = [&]
    {
        if (state == VLK4_RegSequence_Run)
        {
            state = VLK4_RegSequence_Drop;
        }
    };
    if (!ValidSlot(sequence, c))
    {
        // The ring has no position yet and starts at slot 0, unless that slot is queued without
        // repeats above 0, which holds the ring back until it gets some.
        if (slots[0].queued && slots[0].repeat <= 0)
        {
            none();
        }
        else
        {
            c = 0;
            f = 0;
        }
    }
    else if (!slots[c].queued)
    {
        // An unqueued slot lasts one tick: the ring steps to the next slot whatever its repeats
        // and wraps after the last, so slot 3 of 4 is followed by slot 0.
        f = (f + 1) % count;
        c = f;
        slots[c].repeat = 0;
        slots[c].tickCount = 0;
        ready();
    }
    else
    {
        // A repeat is used up on the tick after the slot ran, so a count of 1 gives one tick. A
        // negative count is left alone and holds the slot.
        if (slots[c].repeat > 0)
        {
            slots[c].repeat--;
        }
        if (slots[c].repeat != 0)
        {
            ready();
        }
        else
        {
            const uint32_t n = (f + 1) % count;
            // The fill slot moves on in either case, but the current slot follows only when the
            // next one has repeats above 0; otherwise the current slot runs again while the fill
            // slot goes ahead.
            if (slots[c].advance)
            {
                slots[n].tickCount = 0;
                if (slots[n].repeat > 0)
                {
                    c = n;
                }
                f = n;
                ready();
            }
            else if (slots[n].repeat <= 0)
            {
                none();
            }
            else
            {
                slots[n].tickCount = 0;
                c = n;
                f = n;
                ready();
            }
        }
    }
    // The slot moved past is finished here unless a stage still holds it: with depth 0 always, and after a
    // start again, whose cleared pipeline no longer holds the current slot.
    if (ValidSlot(sequence, before) && c != before && !HeldBelowNewest(sequence, before))
    {
        MarkDone(sequence, before);
    }
    sequence->ringFill = f;
    sequence->ringCurrent = c;
    newest.fillSlot = f;
    newest.currentSlot = c;
    newest.state = state;
    newest.previousState = previous;
    newest.repeat = ValidSlot(sequence, c) ? static_cast<uint32_t>(slots[c].repeat) : 0;
    if (ValidSlot(sequence, c))
    {
        return TaskDo(tick, sequence, c, state, previous, static_cast<int32_t>(depth)) == VLK4_STATUS_SUCCESS;
    }
    return true;
}

// One clock tick of one sequence, with the lock held: take the times, move the state, shift the
// pipeline, let a slot enter, then record and mirror the outcome. The state before the transition
// is kept, since the task masks and the pipeline reset both depend on it.
void Tick(VLK4RegSequenceModule* module, uint32_t number, VLK4RegSequenceRecord* sequence,
          const _VLK4InterruptMessage* message)
{
    uint64_t now = 0;
    VLK4InterruptTimeGetTime(message->sourceTimes, sequence->clockMask, &now);
    TickContext tick = {module, number, false};
    sequence->ticksSeen++;
    // Taken before the stored system time is replaced, as it is the distance from the tick before;
    // the first tick measures from the opening.
    sequence->systemStep = Low32(message->systemTime - sequence->systemTime);
    sequence->clockCount = now;
    sequence->deviceTime = message->deviceTime;
    sequence->systemTime = message->systemTime;

    const uint32_t previous = sequence->clock.state;
    const bool execute = VLK4RegSequenceTransition(&sequence->clock, sequence->depth, now);
    // A start that falls straight back to stop, because the stop time has passed, is no new run
    // and leaves the pipeline as it was.
    if ((previous == VLK4_RegSequence_Open || previous == VLK4_RegSequence_Stop) &&
        previous != sequence->clock.state && sequence->clock.state != VLK4_RegSequence_Stop)
    {
        ClearPipeline(sequence);
    }
    if (execute)
    {
        uint32_t& state = sequence->clock.state;
        // Execute comes first, to empty the newest stage before Advance fills it. In flush no slot
        // enters, so the pipeline drains. A slot that cannot be found makes the sequence dead, a
        // state that the transition does not leave again.
        if (!Execute(&tick, sequence))
        {
            state = VLK4_RegSequence_Dead;
        }
        else if ((state == VLK4_RegSequence_Fill || state == VLK4_RegSequence_Run ||
                  state == VLK4_RegSequence_Drop) &&
                 !Advance(&tick, sequence, previous))
        {
            state = VLK4_RegSequence_Dead;
        }
    }
    else
    {
        sequence->stages[sequence->depth].repeat = 0;
    }
    // Counted after the pass, so the next transition sees how many filling ticks are complete.
    // During the run the counter stays put and then gives the number of flush ticks.
    if (sequence->clock.state == VLK4_RegSequence_Fill)
    {
        sequence->clock.fillCounter++;
    }
    const uint32_t oldest = sequence->stages[0].currentSlot;
    if (ValidSlot(sequence, oldest))
    {
        VLK4RegSequenceSlot& slot = sequence->slots[oldest];
        // Stamped on the first tick in stage 0 only: a slot repeated over several ticks keeps its
        // first times while the tick count goes on.
        if (slot.tickCount == 0)
        {
            slot.state = sequence->stages[0].state;
            slot.clockCount = now;
            slot.deviceTime = message->deviceTime;
            slot.systemTime = message->systemTime;
        }
        slot.tickCount++;
    }
    WidgetUpdate(module, number, sequence);
}

// Builds the wanted mask afresh from the records in use, which drops the sources of closed
// sequences. The lock is held for the whole round, so commands that need it wait until the round
// is over.
EKVStatus VLK4RegSequenceDpc(VLK4RegSequenceModule* module, const _VLK4InterruptMessage* message)
{
    Lock(module);
    uint64_t wanted = 0;
    for (uint32_t number = 1; number <= cVLK4RegSequenceCount; number++)
    {
        VLK4RegSequenceRecord* sequence = &module->sequences[number];
        if (sequence->owner2 == 0)
        {
            continue;
        }
        wanted |= sequence->clockMask;
        if (sequence->clockMask & message->sourceMask)
        {
            Tick(module, number, sequence, message);
        }
    }
    VLK4DeviceWantOnly(&module->wanted, wanted);
    Unlock(module);
    return VLK4_STATUS_SUCCESS;
}

// Handlers --------------------------------------------------------------------------------------------------

EKVStatus VLK4RegSequenceInterrupt(VLK4RegSequenceModule* module, _VLK4MessageHeader* message)
{
    auto* interrupt = reinterpret_cast<_VLK4InterruptMessage*>(message);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    if (message->flags & VLK4_InterruptFlag_Service)
    {
        // The service pass does no sequence work itself: it asks for the deferred pass when the
        // wanted mask covers a source of this interrupt.
        if (VLK4DeviceWants(&module->wanted, interrupt->sourceMask))
        {
            interrupt->result |= VLK4_InterruptResult_Deferred;
        }
    }
    else if (message->flags & VLK4_InterruptFlag_Deferred)
    {
        status = VLK4RegSequenceDpc(module, interrupt);
    }
    return status;
}

// A message with neither flag succeeds without doing anything; one with both flags opens.
EKVStatus VLK4RegSequenceTargetInit(VLK4RegSequenceModule* module, _VLK4MessageHeader* message)
{
    auto* init = reinterpret_cast<_VLK4RegisterSequenceInitMessage*>(message);
    EKVStatus status = VLK4_STATUS_SUCCESS;
    if (message->flags & kInitOpen)
    {
        status = VLK4RegSequenceOpen(module, init);
    }
    else if (message->flags & kInitClose)
    {
        status = VLK4RegSequenceClose(module, init);
    }
    return status;
}

// Unlike the init and status handlers, this one fails a message that carries no known flag.
EKVStatus VLK4RegSequenceTargetControl(VLK4RegSequenceModule* module, _VLK4MessageHeader* message)
{
    auto* control = reinterpret_cast<_VLK4RegisterSequenceControlMessage*>(message);
    EKVStatus status = VLK4_STATUS_FAILED;
    if (message->flags & kTaskCommands)
    {
        status = VLK4RegSequenceUserTask(module, control);
    }
    else if (message->flags & kSignalCommands)
    {
        status = VLK4RegSequenceSignal(module, control);
    }
    return status;
}

EKVStatus VLK4RegSequenceTargetStatus(VLK4RegSequenceModule* module, _VLK4MessageHeader* message)
{
    auto* status = reinterpret_cast<_VLK4RegisterSequenceStatusMessage*>(message);
    EKVStatus result = VLK4_STATUS_SUCCESS;
    // A flush fills in the status reply as well, so it goes first when both flags are set.
    if (message->flags & kStatusFlush)
    {
        result = VLK4RegSequenceFlush(module, status);
    }
    else if (message->flags & kStatusStatus)
    {
        result = VLK4RegSequenceStatus(module, status);
    }
    return result;
}

EKVStatus VLK4RegSequenceUserState(VLK4RegSequenceModule* module, _VLK4MessageHeader* message)
{
    const auto* change = reinterpret_cast<const _VLK4StateMessage*>(message);
    if (change->secondState == kUserStateClosed && (message->flags & kUserStateRelease))
    {
        VLK4RegSequenceUserClose(module, message);
    }
    return VLK4_STATUS_SUCCESS;
}

// Sequences live on while the hardware stops; they only get no clock ticks.
constexpr VLK4DispatchConnection<VLK4RegSequenceModule> kConnections[] = {
    VLK4DeviceStepConnection<VLK4_MessageType_RootState, &VLK4RegSequenceModule::previousRootState,
                             VLK4DeviceFreeWhenClosed<VLK4RegSequenceModule, VLK4RegSequenceFree>>,
    VLK4DeviceStepConnection<VLK4_MessageType_HardwareState, &VLK4RegSequenceModule::previousHardwareState,
                             VLK4DeviceNoStep<VLK4RegSequenceModule>>,
    VLK4DeviceStepConnection<VLK4_MessageType_Interrupt, &VLK4RegSequenceModule::previousInterrupt,
                             VLK4RegSequenceInterrupt>,
    VLK4DeviceStepConnection<VLK4_MessageType_RegisterSequenceInit, &VLK4RegSequenceModule::previousInit,
                             VLK4RegSequenceTargetInit>,
    VLK4DeviceStepConnection<VLK4_MessageType_RegisterSequenceControl,
                             &VLK4RegSequenceModule::previousControl, VLK4RegSequenceTargetControl>,
    VLK4DeviceStepConnection<VLK4_MessageType_RegisterSequenceStatus, &VLK4RegSequenceModule::previousStatus,
                             VLK4RegSequenceTargetStatus>,
    VLK4DeviceStepConnection<VLK4_MessageType_UserState, &VLK4RegSequenceModule::previousUserState,
                             VLK4RegSequenceUserState>,
};

struct VLK4RegSequenceStateName
{
    uint32_t state;
    uint32_t code;
    const char* text;
};

// The codes go into the control block, and codes 2 to 7 also pick the tick registers there, so
// renumbering them moves the counters. The texts are padded to five characters.
constexpr VLK4RegSequenceStateName kStateNames[] = {
    {VLK4_RegSequence_Open, 1, "open "},  {VLK4_RegSequence_Start, 2, "start"},
    {VLK4_RegSequence_Fill, 3, "fill "},  {VLK4_RegSequence_Run, 4, "run  "},
    {VLK4_RegSequence_Flush, 5, "flush"}, {VLK4_RegSequence_Stop, 6, "stop "},
    {VLK4_RegSequence_Drop, 7, "drop "},  {VLK4_RegSequence_Dead, 8, "dead "},
};
} // namespace

// Returns whether the pipeline runs in this tick. Take depth 2, start 100 and stop 200: count 98
// enters fill and forecasts the run start as 98 + 2 - 0 = 100. The caller raises the fill counter
// after 98 and 99, and count 100 enters run. At 199 the limit 200 - 2 has passed, so flush begins
// with the counter at 1 and the stop forecast at 200; count 200 flushes once more, and 201 stops.
bool VLK4RegSequenceTransition(VLK4RegSequenceClock* clock, uint32_t depth, uint64_t now)
{
    // Signed, so that a time smaller than the depth gives a negative difference instead of
    // wrapping to a huge count.
    const auto signedNow = static_cast<int64_t>(now);
    const auto signedDepth = static_cast<int64_t>(depth);
    auto stop = [&]
    {
        clock->stopCount = now;
        clock->state = VLK4_RegSequence_Stop;
        return false;
    };
    auto run = [&]
    {
        if (clock->stopTime != 0 && clock->stopTime - signedDepth < signedNow)
        {
            // A counter of 0 means that no slots were filled ahead, as with depth 0, so there is
            // nothing to flush.
            if (clock->fillCounter == 0)
            {
                return stop();
            }
            clock->state = VLK4_RegSequence_Flush;
            clock->fillCounter--;
            clock->stopCount = now + clock->fillCounter;
        }
        return true;
    };
    auto start = [&]
    {
        if (clock->stopTime != 0 && clock->stopTime < signedNow)
        {
            return stop();
        }
        // The start is brought forward by the depth to make room for the filling ticks. A sequence
        // that starts late still fills first, which moves its run start: at count 150 with depth 2
        // it becomes 152.
        if (clock->startTime != 0 && clock->startTime - signedDepth <= signedNow)
        {
            if (clock->fillCounter < depth)
            {
                clock->state = VLK4_RegSequence_Fill;
                clock->runStartCount = now + depth - clock->fillCounter;
                return true;
            }
            // Reached at once with depth 0, which needs no filling; the stop time is still checked
            // in the same tick.
            clock->runStartCount = now;
            clock->state = VLK4_RegSequence_Run;
            return run();
        }
        return false;
    };
    switch (clock->state)
    {
    case VLK4_RegSequence_Open:
    case VLK4_RegSequence_Stop:
        clock->state = VLK4_RegSequence_Stop;
        if (clock->startTime == 0)
        {
            return false;
        }
        clock->state = VLK4_RegSequence_Start;
        clock->fillCounter = 0;
        return start();
    case VLK4_RegSequence_Start:
        return start();
    case VLK4_RegSequence_Fill:
        if (clock->fillCounter < depth)
        {
            clock->runStartCount = now + depth - clock->fillCounter;
            return true;
        }
        clock->runStartCount = now;
        clock->state = VLK4_RegSequence_Run;
        return run();
    case VLK4_RegSequence_Run:
    case VLK4_RegSequence_Drop:
        return run();
    case VLK4_RegSequence_Flush:
        if (clock->fillCounter != 0)
        {
            clock->fillCounter--;
            clock->stopCount = now + clock->fillCounter;
            return true;
        }
        return stop();
    default:
        return false;
    }
}

// A state outside the table gives 0, which is not the code of a known state.
uint32_t VLK4RegSequenceStateCode(uint32_t state)
{
    for (const VLK4RegSequenceStateName& name : kStateNames)
    {
        if (name.state == state)
        {
            return name.code;
        }
    }
    return 0;
}

const char* VLK4RegSequenceStateString(uint32_t state)
{
    for (const VLK4RegSequenceStateName& name : kStateNames)
    {
        if (name.state == state)
        {
            return name.text;
        }
    }
    return "none ";
}

// The zeroed module has its sequences free and its parts null, so a failure halfway can go
// straight to VLK4RegSequenceFree. Connecting comes last, because messages can reach the handlers
// from then on; the root-state connection carries the same free function for the end of the
// module's life.
EKVStatus VLK4RegSequenceInitialize(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    auto* module = static_cast<VLK4RegSequenceModule*>(VLK4Allocate(sizeof(VLK4RegSequenceModule)));
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    std::memset(module, 0, sizeof(*module));
    module->root = root;
    VLK4RootGetDispatch(root, &module->dispatch);
    VLK4RootGetRegister(root, &module->registerObject);
    VLK4RootGetDeviceFeatures(root, &module->features);
    module->lock = VLK4SpinLockOpen();
    module->map = VLK4MemoryMapOpen();
    module->taskSemaphore = VLK4SemaphoreOpen(1);
    if (module->dispatch == nullptr || module->lock == nullptr || module->map == nullptr ||
        module->taskSemaphore == nullptr)
    {
        VLK4RegSequenceFree(module);
        return VLK4_STATUS_FAILED;
    }
    VLK4DispatchConnectAll(module->dispatch, module, kConnections);
    return VLK4_STATUS_SUCCESS;
}
