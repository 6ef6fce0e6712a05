#pragma once

// The message dispatcher: one chain of handlers per message type 0 to 16. A module puts its handler
// at the head of a type's chain and keeps the handler it displaced; every handler first forwards the
// message down the chain and acts only when the rest of the chain succeeded, so modules act in the
// order in which they connected, whatever order the chain has.

#include "ekvdriver/vlk4/driver/VLK4Status.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <cstddef>
#include <cstdint>

typedef struct _VLK4Dispatch VLK4Dispatch;

typedef EKVStatus (*VLK4DispatchFunction)(_VLK4MessageHeader* message, void* context);

struct _VLK4DispatchHandler
{
    VLK4DispatchFunction function;
    void* context;
};

inline constexpr uint32_t cVLK4DispatchEntryCount = cVLK4MessageTypeLast + 1;

VLK4Dispatch* VLK4DispatchOpen();
EKVStatus VLK4DispatchClose(VLK4Dispatch* table);
// Puts the handler at the head of the type's chain and hands back the one it replaces.
EKVStatus VLK4DispatchConnect(VLK4Dispatch* table, uint32_t type, const _VLK4DispatchHandler* handler,
                              _VLK4DispatchHandler* previous);
// Runs the chain of the message's type and returns the head handler's result.
EKVStatus VLK4DispatchSendMessage(VLK4Dispatch* table, _VLK4MessageHeader* message);
// Runs the rest of a chain: the handler that a module displaced.
EKVStatus VLK4DispatchNextMessage(_VLK4MessageHeader* message, const _VLK4DispatchHandler* previous);
// Records an outcome only while the status is -1 (unhandled) or 2, so the first failure stays.
EKVStatus VLK4DispatchSetStatus(_VLK4MessageHeader* message, EKVStatus status);
// The end of every chain: succeeds for a message with a context and does nothing else.
EKVStatus VLK4DispatchTargetLast(_VLK4MessageHeader* message, void* context);

// True when the message is of the type and has that type's one size: the check every handler makes
// before it acts.
bool VLK4DispatchIsMessage(const _VLK4MessageHeader* message, uint32_t type);

// One handler a module connects: the message type, the function, and the member of the module that keeps
// the handler it is connected in front of.
template <typename Module> struct VLK4DispatchConnection
{
    uint32_t type;
    VLK4DispatchFunction function;
    _VLK4DispatchHandler Module::*previous;
};

// Connects each of the module's handlers, in the table's order, with the module as their context.
template <typename Module, size_t Count>
void VLK4DispatchConnectAll(VLK4Dispatch* table, Module* module,
                            const VLK4DispatchConnection<Module> (&connections)[Count])
{
    for (const VLK4DispatchConnection<Module>& connection : connections)
    {
        const _VLK4DispatchHandler handler = {connection.function, module};
        VLK4DispatchConnect(table, connection.type, &handler, &(module->*connection.previous));
    }
}
