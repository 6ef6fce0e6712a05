#pragma once

// The genlock block's video clock generator behind the block's I2C master, at device address 0x66: a
// register file in which a test sets what the chip reports (lock status in register 0x02, the detected
// reference code in register 0x20, the control register 0x05 a reset starts from) and reads what the block
// wrote, in order.

#include "platform/sim/peers/SimLoggingI2cChipPeer.h"

#include <cstdint>
#include <memory>

class SimI2cMasterPeer;
class SimRegisterSpace;

class SimLMH1983Peer : public SimLoggingI2cChipPeer
{
public:
    static constexpr uint8_t cDeviceAddress = 0x66;
    static constexpr uint8_t cLockStatus = 0x02;
    static constexpr uint8_t cDeviceControl = 0x05;
    static constexpr uint8_t cOutputMode = 0x09;
    static constexpr uint8_t cInputFormat = 0x20;

    // Installs an I2C master on R and R + 1 with the chip attached.
    static std::shared_ptr<SimLMH1983Peer> Install(SimRegisterSpace& registers, uint32_t controlRegister);

    void SetLockStatus(uint8_t status);
    void SetInputFormat(uint8_t value);
    void SetDeviceControl(uint8_t value);

    std::shared_ptr<SimI2cMasterPeer> Master() const;

private:
    // The master holds the chip; the chip only sees the master.
    std::weak_ptr<SimI2cMasterPeer> mpMaster;
};
