#pragma once

// One FPGA configuration engine of a board: slave-serial configuration ports and SPI flash ports behind
// one register block, every transaction ending with the board's SPI-master interrupt.
//
// Slave-serial: writing the control word with a port in bits 31-28 and the program line (bit 0) low
// resets that port's FPGA (INIT and DONE low); releasing it raises INIT, and the FPGA takes 16 bits per
// data write. DONE rises once it has taken its image's byte count (with no count set, with its first
// data). A test can make INIT drop once a number of bytes has arrived, as a CRC error does.
//
// Flash: the byte count register names the port (bits 31-28) and the bytes of the transaction (command
// and address included; 0 for a four-byte read); the command register starts it. A read answers in the
// read-data register at once; a short command starts with its one data write; a longer one once its data
// has arrived, a byte or a word per data write as the chip takes it.

#include "platform/sim/peers/SimInSystemFlash.h"
#include "platform/sim/peers/SimSpiNorFlash.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class SimInterruptController;
class SimRegisterSpace;

class SimConfigEnginePeer
{
public:
    static constexpr unsigned cPortCount = 16;

    // Register offsets from the engine's base.
    static constexpr uint32_t cConfigControl = 0;
    static constexpr uint32_t cConfigWriteData = 1;
    static constexpr uint32_t cConfigStatus = 3;
    static constexpr uint32_t cFlashByteCount = 4;
    static constexpr uint32_t cFlashCommand = 5;
    static constexpr uint32_t cFlashWriteData = 6;
    static constexpr uint32_t cFlashReadData = 7;

    SimConfigEnginePeer(SimRegisterSpace& registers, SimInterruptController& interrupts, uint32_t base,
                        uint32_t spiInterrupt);

    // Claims the engine's registers; the hooks keep the peer alive.
    static void Install(const std::shared_ptr<SimConfigEnginePeer>& peer);

    void AttachInSystemFlash(unsigned port);
    void AttachSpiFlash(unsigned port);
    // Null for a port without that chip.
    SimInSystemFlash* InSystemFlash(unsigned port);
    SimSpiNorFlash* SpiFlash(unsigned port);

    // For tests, per configuration port (0 to 3).
    void SetImageSize(unsigned port, uint64_t bytes);
    void DropInitAfter(unsigned port, uint64_t bytes);
    uint64_t BytesLoaded(unsigned port);

private:
    struct ConfigPort
    {
        uint64_t imageSize = 0;
        uint64_t dropInitAfter = 0;
        uint64_t loaded = 0;
    };

    SimFlashChip* Chip(unsigned port);
    void ControlWritten(uint32_t value);
    void DataWritten(uint32_t value);
    void ByteCountWritten(uint32_t value);
    void CommandWritten(uint32_t value);
    void FlashDataWritten(uint32_t value);

    SimRegisterSpace& mRegisters;
    SimInterruptController& mInterrupts;
    const uint32_t mBase;
    const uint32_t mSpiInterrupt;

    std::mutex mLock;
    ConfigPort mConfigPorts[4];
    unsigned mActiveConfigPort = 0;
    std::unique_ptr<SimInSystemFlash> mInSystem[cPortCount];
    std::unique_ptr<SimSpiNorFlash> mSpi[cPortCount];
    // The flash transaction in progress.
    unsigned mFlashPort = 0;
    uint32_t mByteCount = 0;
    uint32_t mCode = 0;
    uint32_t mAddress = 0;
    bool mPending = false;
    std::vector<uint8_t> mData;
};
