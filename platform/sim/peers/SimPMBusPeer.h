#pragma once

// A board's PMBus master with the devices on its bus. The master's control register (offset 255) starts a
// transaction when it is written with the read bit (17) or the write bit (18): the address in bits 14-8,
// the command in bits 7-0 and the byte count in bits 31-24. A write takes its bytes from bits 7-0 of the
// data registers 0, 1, ...; a read answers in bits 15-8 of the same registers. The transaction finishes at
// once, leaving the busy bit (22) clear, unless the master has been told to stay busy: then the busy bit
// stays set and nothing is transferred until the reset bit (19) is written, which clears the control
// register, as the master's reset does.
//
// Each device is a small converter model: a value of bytes per command (PAGE and PHASE one byte, the
// readings two bytes least significant first, the manufacturer texts their bytes). A write stores the
// bytes it carries; a read returns the stored bytes and 0xFF past them. An address without a device
// answers every read with 0xFF and sets the error bit (21).

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class SimRegisterSpace;

class SimPMBusPeer
{
public:
    static constexpr uint32_t cControl = 255;
    static constexpr uint32_t cPMBusRead = 0x20000;
    static constexpr uint32_t cPMBusWrite = 0x40000;
    static constexpr uint32_t cReset = 0x80000;
    static constexpr uint32_t cError = 0x200000;
    static constexpr uint32_t cBusy = 0x400000;

    SimPMBusPeer(SimRegisterSpace& registers, uint32_t base);

    // Claims the master's registers; the hooks keep the peer alive.
    static void Install(const std::shared_ptr<SimPMBusPeer>& peer);

    // A converter at the address with the board's readings: VIN 12.0 V, VOUT_MODE linear with the
    // exponent -12 and VOUT 1.0 V, IOUT 5.5 A, FAN_COMMAND_1 50.0 %, READ_FAN_SPEED_1 3000 rpm, page and
    // phase 0, and its texts.
    void AddConverter(uint8_t address);

    // For tests.
    void SetValue(uint8_t address, uint8_t command, const std::vector<uint8_t>& bytes);
    std::vector<uint8_t> Value(uint8_t address, uint8_t command);
    void SetText(uint8_t address, uint8_t command, const std::string& text);
    // The next transactions keep the busy bit set until a reset.
    void StayBusy(unsigned transactions);
    // Transactions started and resets taken.
    unsigned Transactions();
    unsigned Resets();

private:
    void OnControl(uint32_t value);

    SimRegisterSpace& mRegisters;
    uint32_t mBase;
    std::mutex mLock;
    std::map<uint8_t, std::map<uint8_t, std::vector<uint8_t>>> mDevices;
    unsigned mStayBusy;
    unsigned mTransactions;
    unsigned mResets;
};
