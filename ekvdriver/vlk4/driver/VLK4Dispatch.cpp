/*
 * Keeps one chain head per message type; the links live in the modules, each holding the handler
 * it displaced. Sending calls only the head, and the walk continues as handlers pass their saved
 * link to VLK4DispatchNextMessage, until VLK4DispatchTargetLast ends it. Return values tell
 * whether the chain ran, while the outcome of the work travels in the message's status.
 */
#include "ekvdriver/vlk4/driver/VLK4Dispatch.h"

#include "ekvdriver/vlk4/driver/VLK4OS.h"

struct _VLK4Dispatch
{
    _VLK4DispatchHandler entries[cVLK4DispatchEntryCount];
};

VLK4Dispatch* VLK4DispatchOpen()
{
    auto* table = static_cast<VLK4Dispatch*>(VLK4Allocate(sizeof(VLK4Dispatch)));
    if (table == nullptr)
    {
        return nullptr;
    }
    for (_VLK4DispatchHandler& entry : table->entries)
    {
        // The table serves as context because VLK4DispatchTargetLast needs a non-null one; a chain
        // without modules thus succeeds and leaves the message's status untouched.
        entry = {VLK4DispatchTargetLast, table};
    }
    return table;
}

EKVStatus VLK4DispatchClose(VLK4Dispatch* table)
{
    if (table == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    VLK4Free(table);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DispatchConnect(VLK4Dispatch* table, uint32_t type, const _VLK4DispatchHandler* handler,
                              _VLK4DispatchHandler* previous)
{
    if (type >= cVLK4DispatchEntryCount)
    {
        return VLK4_STATUS_OUT_OF_RANGE;
    }
    if (table == nullptr || handler == nullptr || handler->function == nullptr || previous == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *previous = table->entries[type];
    // The old head must be saved before this. After A and then B connect, the head is B, B's
    // previous is A and A's previous is the terminator.
    table->entries[type] = *handler;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DispatchSendMessage(VLK4Dispatch* table, _VLK4MessageHeader* message)
{
    if (table == nullptr || message == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    const uint32_t type = static_cast<uint32_t>(message->type);
    if (type >= cVLK4DispatchEntryCount)
    {
        return VLK4_STATUS_OUT_OF_RANGE;
    }
    const _VLK4DispatchHandler& head = table->entries[type];
    if (head.function == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    return head.function(message, head.context);
}

EKVStatus VLK4DispatchNextMessage(_VLK4MessageHeader* message, const _VLK4DispatchHandler* previous)
{
    if (previous == nullptr || previous->function == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    return previous->function(message, previous->context);
}

EKVStatus VLK4DispatchSetStatus(_VLK4MessageHeader* message, EKVStatus status)
{
    if (message == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // A recorded success can still turn into a failure, but a later success cannot hide that
    // failure.
    if (message->status == VLK4_STATUS_UNHANDLED || message->status == VLK4_STATUS_SUCCESS)
    {
        message->status = status;
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DispatchTargetLast(_VLK4MessageHeader* message, void* context)
{
    return message != nullptr && context != nullptr ? VLK4_STATUS_SUCCESS : VLK4_STATUS_MISSING;
}

bool VLK4DispatchIsMessage(const _VLK4MessageHeader* message, uint32_t type)
{
    // The size must match exactly because handlers then cast the header to the type's full message
    // struct.
    return message != nullptr && message->type == type && message->size == VLK4MessageSize(type);
}
