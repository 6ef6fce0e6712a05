/*
 * Builds messages for the driver tests: a template fills in the common header, and the register
 * and state helpers start from it and add their own fields.
 */
#pragma once

// Device messages as the program builds them: zeroed, then type, version 1, status -1 and the type's
// size.

#include "vlk4/device/VLK4DeviceMessage.h"

#include <cstdint>
#include <cstring>

template <class Message> Message VLK4TestMessage(uint32_t type)
{
    Message message;
    // Clearing the whole object also clears its padding, so no stray bytes reach the driver.
    std::memset(&message, 0, sizeof(message));
    message.header.type = type;
    message.header.version = cVLK4MessageVersion;
    message.header.status = cVLK4MessageNotHandled;
    // The size follows from the type, not from Message, so callers must pass a matching pair.
    message.header.size = VLK4MessageSize(type);
    return message;
}

inline _VLK4RegisterIOMessage VLK4TestRegisterIO(uint64_t flags, uint32_t reg, uint64_t value, uint32_t mask,
                                                 uint32_t shift)
{
    auto message = VLK4TestMessage<_VLK4RegisterIOMessage>(VLK4_MessageType_RegisterIO);
    message.header.flags = flags;
    message.registerNumber = reg;
    message.value = value;
    message.mask = mask;
    message.shift = shift;
    return message;
}

inline _VLK4StateMessage VLK4TestStateQuery(uint32_t type)
{
    auto message = VLK4TestMessage<_VLK4StateMessage>(type);
    message.header.flags = 4;
    return message;
}
