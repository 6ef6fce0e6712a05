#pragma once

// An HDMI transmitter with an attached sink behind a 4K HDMI output block's I2C command queue: word 0
// queues commands (logged by device address), word 1 selects an EDID byte or reads back a transmitter
// register. The queue drains at once unless a test holds its depth; an EDID request keeps the fetch
// running for a set number of status reads; the detect bit follows the sink switch and every plug counts.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class SimRegisterSpace;

class SimHDMI4kPeer
{
public:
    SimHDMI4kPeer() = default;
    SimHDMI4kPeer(const SimHDMI4kPeer&) = delete;
    SimHDMI4kPeer& operator=(const SimHDMI4kPeer&) = delete;

    // Installs a peer behind every 4K HDMI output block of the board of that name (the Zefra Quad's, the
    // Pemto's two and the Trivak Ultra's); each lives as long as its hooks.
    static void Install(const char* board, SimRegisterSpace& registers);
    // The peer installed behind the block whose registers start at base, for tests; null when there is
    // none.
    static std::shared_ptr<SimHDMI4kPeer> At(SimRegisterSpace& registers, uint32_t base);

    void SetEDID(const std::vector<uint8_t>& bytes);
    // Plugging counts a hot-plug event.
    void SetSinkAttached(bool attached);
    // Non-zero keeps the queue's depth at that value; 0 drains at once.
    void HoldFIFO(uint32_t depth);
    // Status reads an EDID fetch stays active for; 0 finishes it at once.
    void SetEDIDFetchReads(unsigned reads);
    // Bits 6 and 7 of transmitter register 0x40.
    void SetClockValid(bool valid);
    void SetTransmitterRegister(uint8_t reg, uint8_t value);
    // Makes read-backs report another register than the one selected.
    void SetBadReadBack(bool bad);

    // The 16-bit commands queued to a device address, in order.
    std::vector<uint16_t> Commands(uint8_t device) const;
    std::vector<uint32_t> Words() const;
    unsigned EDIDRequests() const;
    void ClearLog();

private:
    // Hooks the block's two queue words at base.
    static void Hook(const std::shared_ptr<SimHDMI4kPeer>& peer, SimRegisterSpace& registers, uint32_t base);
    uint32_t OnRead();
    void OnWrite(uint32_t reg, uint32_t value);

    mutable std::mutex mLock;
    uint32_t mBase = 0;
    std::vector<uint8_t> mEDID;
    bool mAttached = false;
    unsigned mPlugs = 0;
    uint32_t mHeldDepth = 0;
    unsigned mFetchReads = 0;
    unsigned mFetchLeft = 0;
    bool mFetchActive = false;
    uint8_t mSubAddr = 0;
    bool mBadReadBack = false;
    std::map<uint8_t, uint8_t> mTransmitter;
    std::vector<uint32_t> mWords;
    unsigned mRequests = 0;
};
