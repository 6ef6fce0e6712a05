#pragma once

#include "vlk4/device/VLK4BaseIO.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// A transport that hands every message to the driver's own core, opened in the test's process: a root
// in state 1 (running) with the hardware in state 2, a device window of plain memory at register 0 and
// a block of driver-held virtual registers above it. Each message is stamped with the calling task and
// run on the command gate, as the driver's user client does.
class VLK4DriverCoreIO : public VLK4BaseIO
{
public:
    static constexpr uint32_t cDeviceRegisterCount = 1024;
    static constexpr uint32_t cVirtualRegisterBase = 0x10000;
    static constexpr uint32_t cVirtualRegisterCount = 256;

    VLK4DriverCoreIO();
    ~VLK4DriverCoreIO() override;

    EKVStatus Open() override;
    EKVStatus Close() override;
    bool IsOpen() override;
    EKVStatus SendVLK4Message(_VLK4MessageHeader* message) override;

    // The registers as the device and the driver hold them, by register number.
    uint32_t& DeviceRegister(uint32_t reg);
    uint32_t& VirtualRegister(uint32_t reg);
    // Moves the driver's hardware state (2 running, 3 stopped, 4 configuration).
    EKVStatus SetHardwareState(uint32_t state);

    // Copies of the messages as they left the program, in order.
    size_t SentCount() const { return mSent.size(); }
    size_t SentCount(uint32_t type) const;
    template <class Message> Message Sent(size_t index) const
    {
        Message message{};
        std::memcpy(&message, mSent.at(index).data(), std::min(sizeof(message), mSent.at(index).size()));
        return message;
    }
    void ClearSent() { mSent.clear(); }

    // A failing platform call leaves the message untouched and returns this instead of 2.
    EKVStatus transportResult = EKV_STATUS_SUCCESS;

private:
    class Core;

    Core* mpCore;
    std::vector<std::vector<unsigned char>> mSent;
};
