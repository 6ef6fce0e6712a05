/*
 * Turns each driver request into a message struct and sends it over the transport in mpBaseIO.
 * Apart from a few early returns, a request takes one path: Prepare clears a message on the stack
 * and fills its header, the method adds flags and arguments, Deliver sends it, and the reply is
 * read from the same struct. Result then merges two outcomes, with a transport failure taking
 * precedence over the driver's status. The methods differ in whether outputs are written after a
 * failed send, so callers should check the returned status before using them.
 */
#include "vlk4/device/VLK4LocalMessage.h"

#include "vlk4/device/VLK4BaseIO.h"

#include <cstdint>
#include <cstring>

namespace
{
template <typename Message> void Prepare(Message& message, _VLK4MessageType type)
{
    // Has to come first. An argument that is not set later goes out as zero, and a reply field
    // read after a send that never took place is zero instead of stack contents.
    std::memset(&message, 0, sizeof(message));
    message.header.type = type;
    message.header.version = cVLK4MessageVersion;
    // Preset so that a message that comes back without a status written by the driver reads as not
    // handled rather than as an answer.
    message.header.status = cVLK4MessageNotHandled;
    // The size follows from the type, not from the struct, so the type passed in has to be the one
    // that belongs to Message.
    message.header.size = VLK4MessageSize(type);
}

// The driver's status: the low 32 bits of the status word.
EKVStatus ReplyStatus(const _VLK4MessageHeader& header)
{
    // The upper half of the word is ignored: 0x100000002 yields 2, the success code.
    return static_cast<EKVStatus>(static_cast<uint32_t>(static_cast<uint64_t>(header.status)));
}

// The transport's failure, else the reply status.
EKVStatus Result(EKVStatus transport, const _VLK4MessageHeader& header)
{
    // After a failed send the header may still hold the preset status, so the reply is consulted
    // only when the transport reports success.
    return transport == EKV_STATUS_SUCCESS ? ReplyStatus(header) : transport;
}

uint32_t Low32(uint64_t word)
{
    return static_cast<uint32_t>(word);
}
} // namespace

VLK4LocalMessage::VLK4LocalMessage() = default;

VLK4LocalMessage::~VLK4LocalMessage() = default;

uint64_t VLK4LocalMessage::OwnIdentity() const
{
    // The address is unique among live objects and constant for this object's life, but can recur
    // once the object is freed. A target opened through one object and closed through another
    // would go out with two different owners.
    return reinterpret_cast<uintptr_t>(this);
}

EKVStatus VLK4LocalMessage::Deliver(_VLK4MessageHeader* message)
{
    // Stops only the send. Methods that fill their outputs regardless of the outcome still do so
    // afterwards, with the zeroes from Prepare.
    if (mpBaseIO == nullptr)
    {
        return EKV_STATUS_NOT_INITIALISED;
    }
    return mpBaseIO->SendVLK4Message(message);
}

EKVStatus VLK4LocalMessage::RegisterIOWrite(unsigned int reg, unsigned int value, unsigned int mask,
                                            unsigned int shift, unsigned long long flags)
{
    _VLK4RegisterIOMessage message;
    Prepare(message, VLK4_MessageType_RegisterIO);
    // Bit 0 marks a write and is forced on here, while RegisterIORead forces it off: caller flags
    // of 5 go out as 5 from this method and as 4 from the read.
    message.header.flags = flags | 1;
    message.registerNumber = reg;
    message.value = value;
    message.mask = mask;
    message.shift = shift;
    return Result(Deliver(&message.header), message.header);
}

EKVStatus VLK4LocalMessage::RegisterIORead(unsigned int reg, unsigned int* value, unsigned int mask,
                                           unsigned int shift, unsigned long long flags)
{
    _VLK4RegisterIOMessage message;
    Prepare(message, VLK4_MessageType_RegisterIO);
    message.header.flags = flags & ~1ull;
    message.registerNumber = reg;
    message.mask = mask;
    message.shift = shift;
    EKVStatus transport = Deliver(&message.header);
    // Depends on the transport alone, so a read the driver refused still overwrites the value.
    if (transport == EKV_STATUS_SUCCESS && value != nullptr)
    {
        *value = Low32(message.value);
    }
    return Result(transport, message.header);
}

EKVStatus VLK4LocalMessage::RegisterInfo(unsigned int index, unsigned int* first, unsigned int* count,
                                         unsigned long long* flags)
{
    _VLK4RegisterInfoMessage message;
    Prepare(message, VLK4_MessageType_RegisterInfo);
    message.mapIndex = index;
    EKVStatus transport = Deliver(&message.header);
    if (transport == EKV_STATUS_SUCCESS)
    {
        if (first != nullptr)
        {
            *first = Low32(message.firstRegister);
        }
        if (count != nullptr)
        {
            *count = Low32(message.registerCount);
        }
        // These flags come back in the header's own flags word, which went out as 0.
        if (flags != nullptr)
        {
            *flags = message.header.flags;
        }
    }
    return Result(transport, message.header);
}

EKVStatus VLK4LocalMessage::RegisterCache(_VLK4RegisterCacheData* records, unsigned int count, bool commit,
                                          bool update)
{
    // With neither action chosen there is nothing to ask, so this succeeds without a message, even
    // on an object that has no transport.
    if (!commit && !update)
    {
        return EKV_STATUS_SUCCESS;
    }
    _VLK4RegisterCacheMessage message;
    Prepare(message, VLK4_MessageType_RegisterCache);
    // Update is bit 0 and commit bit 1, the reverse of the parameter order: commit alone sends 2,
    // both together send 3.
    message.header.flags = (update ? 1u : 0u) | (commit ? 2u : 0u);
    // Only the address travels, so the array of count records has to stay valid at least until
    // Deliver returns.
    message.recordsAddress = reinterpret_cast<uintptr_t>(records);
    message.recordSize = sizeof(_VLK4RegisterCacheData);
    message.recordCount = count;
    return Result(Deliver(&message.header), message.header);
}

EKVStatus VLK4LocalMessage::InterruptIO(unsigned int* handle, unsigned long long mask, unsigned int timeout,
                                        _VLK4InterruptStatus* status, unsigned long long flags)
{
    _VLK4InterruptIOMessage message;
    Prepare(message, VLK4_MessageType_InterruptIO);
    message.header.owner1 = OwnIdentity();
    // Bit 0 is looked at again after the send: only when it is set does the handle come back, so a
    // call without it leaves the caller's handle as it was.
    message.header.flags = flags;
    if (handle != nullptr)
    {
        message.handle = *handle;
    }
    message.sourceMask = mask;
    message.timeout = timeout;
    EKVStatus transport = Deliver(&message.header);

    // Handed back whatever the outcome: a failed send leaves what was sent, or the zeroes it was
    // cleared to.
    if ((flags & 1) != 0 && handle != nullptr)
    {
        *handle = Low32(message.handle);
    }
    if (status != nullptr)
    {
        // A wait that timed out still hands over what the driver filled in, and the previous
        // contents of the caller's struct are lost in either case.
        status->firedMask = message.firedMask;
        std::memcpy(status->sourceTimes, message.sourceTimes, sizeof(status->sourceTimes));
        status->deviceTime = message.deviceTime;
        status->systemTime = message.systemTime;
    }
    return Result(transport, message.header);
}

EKVStatus VLK4LocalMessage::InterruptHistory(_VLK4InterruptHistory* history)
{
    // The history is the only result of this request, so a null pointer is refused before anything
    // is sent instead of being skipped like an optional output.
    if (history == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    _VLK4InterruptHistoryMessage message;
    Prepare(message, VLK4_MessageType_InterruptHistory);
    message.header.owner1 = OwnIdentity();
    EKVStatus transport = Deliver(&message.header);
    // The copy is one block of raw bytes, so _VLK4InterruptHistory has to mirror the message from
    // the header's flags word onwards and must not be longer than what follows it. A change to
    // either layout needs the same change in the other. After a failed send the caller's history
    // stays untouched.
    if (transport == EKV_STATUS_SUCCESS)
    {
        // The reply starts at the flags word.
        std::memcpy(history,
                    reinterpret_cast<const unsigned char*>(&message) + offsetof(_VLK4MessageHeader, flags),
                    sizeof(_VLK4InterruptHistory));
    }
    return Result(transport, message.header);
}

EKVStatus VLK4LocalMessage::DmaTransfer(unsigned long group, unsigned long engine, void* host,
                                        unsigned long long card, unsigned long long bytes,
                                        unsigned int pitch1, unsigned int pitch2, unsigned int segmentSize,
                                        unsigned int segmentCount, bool extra, bool toCard)
{
    _VLK4DmaTransferMessage message;
    Prepare(message, VLK4_MessageType_DmaTransfer);
    // The direction uses two bits of which exactly one is set, 1 to the card and 2 from it, and
    // extra adds 4: a transfer from the card with extra sends 6.
    message.header.flags = (toCard ? 1u : 2u) | (extra ? 4u : 0u);
    message.group = group;
    message.engine = engine;
    // The buffer is passed by address, so it has to remain valid while the request is being
    // delivered.
    message.hostAddress = reinterpret_cast<uintptr_t>(host);
    message.cardAddress = card;
    message.byteCount = bytes;
    message.pitch1 = pitch1;
    message.pitch2 = pitch2;
    message.segmentSize = segmentSize;
    message.segmentCount = segmentCount;
    return Result(Deliver(&message.header), message.header);
}

EKVStatus VLK4LocalMessage::DmaInfo(unsigned long group, unsigned long engine, bool* toCard, bool* fromCard,
                                    unsigned long long* info1, unsigned long long* info2)
{
    _VLK4DmaInfoMessage message;
    Prepare(message, VLK4_MessageType_DmaInfo);
    message.group = group;
    message.engine = engine;
    EKVStatus transport = Deliver(&message.header);
    // After a failed send the outputs keep what the caller had in them, so a caller that ignores
    // the status would read its own old values.
    if (transport == EKV_STATUS_SUCCESS)
    {
        UnpackDmaInfo(message, toCard, fromCard, info1, info2);
    }
    return Result(transport, message.header);
}

EKVStatus VLK4LocalMessage::HardwareState(_VLK4HardwareState& first, _VLK4HardwareState& second,
                                          unsigned long long flags)
{
    _VLK4StateMessage message;
    Prepare(message, VLK4_MessageType_HardwareState);
    message.header.owner1 = OwnIdentity();
    message.header.flags = flags;
    // Both states travel in as well as out, so the caller has to initialise them even when it only
    // wants to read. They are replaced once the message was delivered, also when the driver
    // reports a failure.
    message.firstState = first;
    message.secondState = second;
    EKVStatus transport = Deliver(&message.header);
    if (transport == EKV_STATUS_SUCCESS)
    {
        first = static_cast<_VLK4HardwareState>(Low32(message.firstState));
        second = static_cast<_VLK4HardwareState>(Low32(message.secondState));
    }
    return Result(transport, message.header);
}

EKVStatus VLK4LocalMessage::RegisterSequenceInit(unsigned int* index, unsigned long long mask,
                                                 unsigned int slots, unsigned int tasksPerSlot,
                                                 unsigned int taskSize, unsigned long long flags)
{
    _VLK4RegisterSequenceInitMessage message;
    Prepare(message, VLK4_MessageType_RegisterSequenceInit);
    message.header.owner1 = OwnIdentity();
    message.header.flags = flags;
    // Only a close names the sequence; an open gets it back.
    if ((flags & 2) != 0 && index != nullptr)
    {
        message.sequence = *index;
    }
    message.sourceMask = mask;
    message.slotCount = slots;
    message.tasksPerSlot = tasksPerSlot;
    message.taskSize = taskSize;
    EKVStatus transport = Deliver(&message.header);
    // The flag bits are independent: 2 sends the caller's number, 1 stores the one in the reply,
    // and with neither the index is left alone and 0 goes out. An open without a transport stores
    // 0 over the previous number.
    if ((flags & 1) != 0 && index != nullptr)
    {
        *index = Low32(message.sequence);
    }
    return Result(transport, message.header);
}

EKVStatus VLK4LocalMessage::RegisterSequenceControl(unsigned int* index, long long start, long long stop,
                                                    unsigned int slot, _VLK4RegSequenceTask* tasks,
                                                    int repeat, unsigned int current, unsigned int extra,
                                                    unsigned int depth, unsigned long long flags)
{
    _VLK4RegisterSequenceControlMessage message;
    Prepare(message, VLK4_MessageType_RegisterSequenceControl);
    message.header.owner1 = OwnIdentity();
    message.header.flags = flags;
    // A null index is not refused; the request then goes out for sequence 0.
    if (index != nullptr)
    {
        message.sequence = *index;
    }
    message.startTime = start;
    message.stopTime = stop;
    message.slot = slot;
    message.tasksAddress = reinterpret_cast<uintptr_t>(tasks);
    // Converting to 32 bits first keeps a negative count from being sign-extended into a wider
    // field: -1 goes out as 0xFFFFFFFF.
    message.repeatCount = static_cast<uint32_t>(repeat);
    message.currentSlot = current;
    message.extra = extra;
    message.pipelineDepth = depth;
    return Result(Deliver(&message.header), message.header);
}

EKVStatus VLK4LocalMessage::RegisterSequenceStatus(
    unsigned int* index, unsigned int slot, unsigned int* state, long long* runStartCount,
    long long* stopCount, unsigned int* fillSlot, unsigned int* currentSlot, long long* clockCount,
    long long* deviceTime, long long* systemTime, unsigned int* slotState, long long* slotClockCount,
    long long* slotDeviceTime, long long* slotSystemTime, int* slotRepeatCount, int* slotTickCount,
    int* slotDone, unsigned long long flags)
{
    _VLK4RegisterSequenceStatusMessage message;
    Prepare(message, VLK4_MessageType_RegisterSequenceStatus);
    message.header.owner1 = OwnIdentity();
    message.header.flags = flags;
    if (index != nullptr)
    {
        message.sequence = *index;
    }
    message.slot = slot;
    EKVStatus transport = Deliver(&message.header);

    // Handed back whatever the outcome.
    auto unsigned32 = [](unsigned int* out, uint64_t word)
    {
        // Null outputs are skipped, here and in the two helpers below, so a caller can ask for
        // just the fields it needs.
        if (out != nullptr)
        {
            *out = Low32(word);
        }
    };
    auto signed32 = [](int* out, uint64_t word)
    {
        // Narrowed before the sign is applied, so a low half of 0xFFFFFFFF reads as -1 whatever
        // the upper half holds.
        if (out != nullptr)
        {
            *out = static_cast<int>(Low32(word));
        }
    };
    auto signed64 = [](long long* out, uint64_t word)
    {
        if (out != nullptr)
        {
            *out = static_cast<long long>(word);
        }
    };
    // After a send that never left, these all store zero, which looks like a real status of
    // zeroes; only the returned status tells the two apart.
    unsigned32(state, message.state);
    signed64(runStartCount, message.runStartCount);
    signed64(stopCount, message.stopCount);
    unsigned32(fillSlot, message.fillSlot);
    unsigned32(currentSlot, message.currentSlot);
    signed64(clockCount, message.clockCount);
    signed64(deviceTime, message.deviceTime);
    signed64(systemTime, message.systemTime);
    unsigned32(slotState, message.slotState);
    signed64(slotClockCount, message.slotClockCount);
    signed64(slotDeviceTime, message.slotDeviceTime);
    signed64(slotSystemTime, message.slotSystemTime);
    signed32(slotRepeatCount, message.slotRepeatCount);
    signed32(slotTickCount, message.slotTickCount);
    signed32(slotDone, message.slotDone);
    return Result(transport, message.header);
}
