#pragma once

// The Pemto's sensor-link receiver. Its "Error Status" word reads the aligners' status in bits 0-15
// (0xFFFF once every aligner has locked) and the link's error count in bits 16-23; writing bit 31 as 1
// clears the count. The link locks at once, only after the reset pulse sequence on the "Reset" word
// (all three resets asserted, then released), or never, as a test sets it. Other words are plain storage.

#include <cstdint>
#include <memory>

class SimRegisterSpace;

class SimSensorReceiverPeer
{
public:
    enum class Lock
    {
        AtOnce,
        AfterPulses,
        Never,
    };

    // The receiver's "Reset" word on the Pemto; "Error Status" follows it.
    static constexpr uint32_t cPemtoBase = 0x440;
    static constexpr uint32_t cUnlockedStatus = 0x7FFF;

    // Installs the peer on the board of that name when the board has the receiver.
    static void Install(const char* board, SimRegisterSpace& registers);

    // The peer installed on that register space, or null.
    static std::shared_ptr<SimSensorReceiverPeer> Of(const SimRegisterSpace& registers);

    virtual ~SimSensorReceiverPeer() = default;
    virtual void SetLock(Lock lock) = 0;
    // Link errors the receiver counts (the count saturates at 255).
    virtual void RaiseErrors(unsigned count) = 0;
    // How many times the reset pulse sequence ran.
    virtual unsigned Pulses() const = 0;
};
