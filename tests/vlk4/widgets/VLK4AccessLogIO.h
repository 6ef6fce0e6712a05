#pragma once

// A device of plain registers behind a transport that logs every register access in order and can
// refuse one chosen access (counted from 1) or every access to one register: for blocks whose effect is
// the order of their accesses. Every other message is refused.

#include "vlk4/device/VLK4BaseIO.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <bit>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

class VLK4AccessLogIO : public VLK4BaseIO
{
public:
    struct Access
    {
        bool write;
        uint32_t reg;
        uint32_t value;

        bool operator==(const Access&) const = default;
    };

    EKVStatus SendVLK4Message(_VLK4MessageHeader* message) override
    {
        if (message->type != VLK4_MessageType_RegisterIO)
        {
            return EKV_STATUS_FAILED;
        }
        auto* io = reinterpret_cast<_VLK4RegisterIOMessage*>(message);
        const uint32_t reg = static_cast<uint32_t>(io->registerNumber);
        const bool write = (message->flags & 1) != 0;
        count++;
        if (count == failAt || failing.count(reg) != 0)
        {
            message->status = EKV_STATUS_FAILED;
            return EKV_STATUS_SUCCESS;
        }
        const uint32_t mask = io->mask == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(io->mask);
        const uint32_t shift = io->shift == 0xFFFFFFFF ? static_cast<uint32_t>(std::countr_zero(mask))
                                                       : static_cast<uint32_t>(io->shift);
        uint32_t& word = registers[reg];
        if (write)
        {
            word = (word & ~mask) | ((static_cast<uint32_t>(io->value) << shift) & mask);
            log.push_back({true, reg, static_cast<uint32_t>(io->value)});
        }
        else
        {
            io->value = (word & mask) >> shift;
            log.push_back({false, reg, static_cast<uint32_t>(io->value)});
        }
        message->status = EKV_STATUS_SUCCESS;
        return EKV_STATUS_SUCCESS;
    }

    std::map<uint32_t, uint32_t> registers;
    std::vector<Access> log;
    std::set<uint32_t> failing;
    // The access (counted from 1 over the transport's life) that fails; 0 for none.
    unsigned failAt = 0;
    unsigned count = 0;
};
