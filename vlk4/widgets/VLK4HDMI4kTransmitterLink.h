#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <cstdint>

class VLK4RegisterCache;

// The I2C command queue of a 4K HDMI output block, shared by both generations of the block: the queue
// and sink-detection words, the EDID byte buffer and the name (SPD) program. A transmitter program is a
// list of 16-bit commands, register in the high byte and value in the low byte, ended by cProgramEnd.
class VLK4HDMI4kTransmitterLink
{
public:
    static constexpr uint16_t cProgramEnd = 0xFFFF;
    static constexpr uint16_t cTransmitterAddress = 0x39;
    static constexpr uint16_t cEDIDAddress = 0x50;
    static constexpr unsigned cVendorNameSize = 8;
    static constexpr unsigned cProductNameSize = 16;
    // The longest program any operation builds, end included.
    static constexpr unsigned cMaxProgram = 64;

    static constexpr VLK4RegisterField cI2CWrite = VLK4WholeRegister(0);
    static constexpr VLK4RegisterField cFIFODepth = {0, 24, 8};
    static constexpr VLK4RegisterField cI2CRead = VLK4WholeRegister(1);
    static constexpr VLK4RegisterField cReadSubAddr = {1, 0, 8};
    static constexpr uint32_t cEDIDRequest = 1u << 23;
    static constexpr uint32_t cEDIDActive = 1u << 25;
    static constexpr uint32_t cHDMIDetect = 1u << 27;

    static unsigned EDIDData(uint32_t readWord) { return (readWord >> 8) & 0xFF; }
    static unsigned I2CData(uint32_t readWord) { return (readWord >> 16) & 0xFF; }
    static unsigned SubAddr(uint32_t readWord) { return readWord & 0xFF; }
    static unsigned HotPlugCount(uint32_t readWord) { return (readWord >> 28) & 0xF; }

    VLK4HDMI4kTransmitterLink() = default;
    virtual ~VLK4HDMI4kTransmitterLink() = default;

    // Before any other operation: the register cache and the block's register base.
    void Attach(VLK4RegisterCache* cache, unsigned long base);

    // Polls the queue's depth until it is at most level (2) or timeout_ms have elapsed (-3); a timeout of
    // 0 fails at the first busy read. Read failures are returned.
    EKVStatus WaitForI2CWrite(unsigned level, unsigned timeout_ms);
    // Queues every command of the program up to its end, each once the queue has room (100 ms each).
    // A program without an end within cMaxProgram commands is refused (-11) before anything is sent.
    EKVStatus WriteProgram(const uint16_t* program, bool log);
    EKVStatus ReadStatusWord(uint32_t& word);
    bool IsSinkPresent();
    bool IsSinkReadActive();
    // True when commands are still queued, or when the depth cannot be read.
    bool IsConfigWriteActive();
    EKVStatus WaitForSinkRead(unsigned timeout_ms);
    // One byte of the fetched EDID (block 0..1, offset 0..127); 0 without a sink.
    EKVStatus ReadEDIDByte(unsigned char block, unsigned char offset, unsigned char& byte);

    // The SPD InfoFrame of the names (8 and 16 bytes, no terminator needed).
    EKVStatus SendName(const char* vendor, const char* product, bool log);

    // Copies up to size characters; from the first NUL on the places are spaces.
    static void FillName(char* stored, unsigned size, const char* name);

protected:
    // The queue's polls; tests of slow paths count on no sleep here.
    virtual void PollPause();

    VLK4RegisterCache* mpCache = nullptr;
    unsigned long mBase = 0;
};
