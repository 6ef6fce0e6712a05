#pragma once

// A chip on a simulated I2C bus that keeps every cycle the master ran on it, in order, so that a test sees
// what a block wrote and read and in which order, repeated writes of one register included.

#include "platform/sim/peers/SimI2cChipPeer.h"

#include <cstdint>
#include <vector>

class SimLoggingI2cChipPeer : public SimI2cChipPeer
{
public:
    struct Access
    {
        bool read;
        uint8_t reg;
        uint8_t value;

        bool operator==(const Access&) const = default;
    };

    void Write(uint8_t subAddress, uint8_t value) override;
    uint8_t Read(uint8_t subAddress) override;

    std::vector<Access> Log() const;
    // The write cycles alone, in order.
    std::vector<Access> WriteLog() const;
    void ClearLog();

private:
    std::vector<Access> mLog;
};
