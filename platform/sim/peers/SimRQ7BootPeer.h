#pragma once

// The RQ7 board's co-processor boot registers: a byte FIFO in front of the co-processor's flash. Bytes
// written to the data register queue in the FIFO (it reads full from 256 bytes on, empty when it holds
// none); the page-program command hands the queued bytes to the flash page the two address registers
// name, and the FIFO drains as the co-processor takes them. A real co-processor takes a few milliseconds;
// here the FIFO reads empty at a set poll of the status register after the command (or never), so a test
// reaches every path of the host's wait without timing. The other bits of the status register, the
// address registers and the command register are plain storage.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class SimRegisterSpace;

class SimRQ7BootPeer
{
public:
    static constexpr uint32_t cStatus = 16;
    static constexpr uint32_t cAddressHigh = 17;
    static constexpr uint32_t cAddressLow = 18;
    static constexpr uint32_t cCommand = 19;
    static constexpr uint32_t cData = 20;
    static constexpr uint32_t cFullBit = 1u << 14;
    static constexpr uint32_t cEmptyBit = 1u << 15;
    static constexpr size_t cFIFOBytes = 256;
    static constexpr uint32_t cPageProgram = 2;
    static constexpr int cNeverDrains = -1;

    // A command as the peer saw it, with the bytes the FIFO held when it came.
    struct Command
    {
        uint32_t command;
        size_t queued;
    };

    // Claims the block's registers from the base on; the peer lives as long as the hooks or the handle.
    static std::shared_ptr<SimRQ7BootPeer> Install(SimRegisterSpace& registers, uint32_t base);

    // The status read, counted from 1 after a page-program command, at which the FIFO reads empty;
    // cNeverDrains keeps it full.
    void SetDrainAtPoll(int poll);
    // Every byte written to the FIFO, in order.
    std::vector<uint8_t> Bytes() const;
    std::vector<Command> Commands() const;
    // The flash pages programmed, by byte address.
    std::map<uint32_t, std::vector<uint8_t>> Pages() const;
    // Status reads since the last page-program command.
    int PollsSinceProgram() const;

private:
    SimRQ7BootPeer(SimRegisterSpace& registers, uint32_t base);

    uint32_t ReadStatus();
    void WriteData(uint32_t value);
    void WriteCommand(uint32_t value);

    SimRegisterSpace& mRegisters;
    const uint32_t mBase;
    mutable std::mutex mLock;
    std::vector<uint8_t> mFIFO;
    std::vector<uint8_t> mBytes;
    std::vector<Command> mCommands;
    std::map<uint32_t, std::vector<uint8_t>> mPages;
    bool mDraining = false;
    int mPolls = 0;
    int mDrainAtPoll = 1;
};
