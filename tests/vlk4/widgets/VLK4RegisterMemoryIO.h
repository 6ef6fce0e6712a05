#pragma once

// A device of plain registers behind a transport, for blocks whose registers the simulated boards do not
// reach (the device processor's local bus): register messages read and write a map of registers, every
// other message is refused. It counts the accesses, and a register can be made to fail.

#include "vlk4/device/VLK4BaseIO.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <bit>
#include <cstdint>
#include <map>
#include <set>

class VLK4RegisterMemoryIO : public VLK4BaseIO
{
public:
    EKVStatus SendVLK4Message(_VLK4MessageHeader* message) override
    {
        if (message->type != VLK4_MessageType_RegisterIO)
        {
            return EKV_STATUS_FAILED;
        }
        auto* io = reinterpret_cast<_VLK4RegisterIOMessage*>(message);
        const uint32_t reg = static_cast<uint32_t>(io->registerNumber);
        accesses++;
        if (failing.count(reg) != 0)
        {
            message->status = EKV_STATUS_FAILED;
            return EKV_STATUS_SUCCESS;
        }
        uint32_t mask = io->mask == 0 ? 0xFFFFFFFFu : static_cast<uint32_t>(io->mask);
        uint32_t shift = io->shift == 0xFFFFFFFF ? static_cast<uint32_t>(std::countr_zero(mask))
                                                 : static_cast<uint32_t>(io->shift);
        uint32_t& word = registers[reg];
        if ((message->flags & 1) != 0)
        {
            word = (word & ~mask) | ((static_cast<uint32_t>(io->value) << shift) & mask);
        }
        else
        {
            io->value = (word & mask) >> shift;
        }
        message->status = EKV_STATUS_SUCCESS;
        return EKV_STATUS_SUCCESS;
    }

    std::map<uint32_t, uint32_t> registers;
    std::set<uint32_t> failing;
    unsigned accesses = 0;
};
