#pragma once

#include "vlk4/device/VLK4BaseIO.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// A transport for builder tests: keeps the bytes of every message sent, lets the test write a reply
// into the message in place, and returns the result the test chose.
class VLK4CapturingIO : public VLK4BaseIO
{
public:
    EKVStatus SendVLK4Message(_VLK4MessageHeader* message) override
    {
        const auto* bytes = reinterpret_cast<const unsigned char*>(message);
        sent.emplace_back(bytes, bytes + message->size);
        if (reply)
        {
            reply(reinterpret_cast<unsigned char*>(message));
        }
        return result;
    }

    // Writes one little-endian 64-bit word of a reply.
    static void Put(unsigned char* message, size_t offset, uint64_t value)
    {
        std::memcpy(message + offset, &value, sizeof(value));
    }

    static uint64_t Get(const std::vector<unsigned char>& message, size_t offset)
    {
        uint64_t value = 0;
        std::memcpy(&value, message.data() + offset, sizeof(value));
        return value;
    }

    std::vector<std::vector<unsigned char>> sent;
    std::function<void(unsigned char*)> reply;
    EKVStatus result = EKV_STATUS_SUCCESS;
};
