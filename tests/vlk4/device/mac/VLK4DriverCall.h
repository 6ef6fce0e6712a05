#pragma once

// The driver's user client called straight, as the program's transport does, for the messages and malformed
// calls the library never makes.

#include "platform/iokit/IOKitLib.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <cstdint>
#include <cstring>

class VLK4DriverCall
{
public:
    // The message of `length` bytes at `message` through the user client's one method.
    static IOReturn Call(io_connect_t connection, void* message, uint64_t length)
    {
        const uint64_t scalars[2] = {reinterpret_cast<uintptr_t>(message), length};
        return IOConnectCallScalarMethod(connection, 0, scalars, 2, nullptr, nullptr);
    }

    // A zeroed message of the type, its header filled as the library fills it, its status not yet set.
    template <class Message> static Message NewMessage(uint32_t type)
    {
        Message message;
        std::memset(&message, 0, sizeof(message));
        message.header.type = type;
        message.header.version = 1;
        message.header.status = -1;
        message.header.size = VLK4MessageSize(type);
        return message;
    }
};
