/*
 * Simulates an output block behind two words. Writes to the first are logged as command words and
 * may start an EDID fetch; writes to the second set the sub-address. Reading the second builds a
 * status word from the EDID byte and transmitter register at that sub-address, with the fetch,
 * sink and plug state, and each such read moves a running fetch on. Install creates the peers for
 * a board and notes them in a shared list, where At finds them for a test.
 */
#include "platform/sim/peers/SimHDMI4kPeer.h"

#include "platform/sim/SimRegisterSpace.h"

#include <cstring>

namespace
{
constexpr uint32_t cEDIDRequest = 1u << 23;
constexpr uint32_t cEDIDActive = 1u << 25;
constexpr uint32_t cHDMIDetect = 1u << 27;

// Where the boards' 4K HDMI output blocks lie (register numbers of the board's own).
struct Board
{
    const char* name;
    uint32_t blocks[2];
    unsigned count;
};
constexpr Board cBoards[] = {
    {"ZefraQuad", {2752, 0}, 1},
    {"Pemto", {2752, 3456}, 2},
    {"TrivakUltra", {1152, 0}, 1},
};

struct Installed
{
    SimRegisterSpace* registers;
    uint32_t base;
    // Weak, so the list does not keep a peer alive; the hooks do. At returns null once they are
    // gone.
    std::weak_ptr<SimHDMI4kPeer> peer;
};
std::mutex sInstalledLock;
std::vector<Installed> sInstalled;
} // namespace

void SimHDMI4kPeer::Install(const char* board, SimRegisterSpace& registers)
{
    // A board name that is not in the table installs nothing and reports nothing.
    for (const Board& entry : cBoards)
    {
        if (std::strcmp(entry.name, board) != 0)
        {
            continue;
        }
        for (unsigned i = 0; i < entry.count; i++)
        {
            const uint32_t base = entry.blocks[i];
            auto peer = std::make_shared<SimHDMI4kPeer>();
            Hook(peer, registers, base);
            std::lock_guard<std::mutex> guard(sInstalledLock);
            // A second install at the same place replaces the old entry; otherwise At would find
            // the earlier peer first.
            std::erase_if(sInstalled, [&registers, base](const Installed& installed)
                          { return installed.registers == &registers && installed.base == base; });
            sInstalled.push_back({&registers, base, peer});
        }
    }
}

std::shared_ptr<SimHDMI4kPeer> SimHDMI4kPeer::At(SimRegisterSpace& registers, uint32_t base)
{
    std::lock_guard<std::mutex> guard(sInstalledLock);
    for (const Installed& installed : sInstalled)
    {
        if (installed.registers == &registers && installed.base == base)
        {
            return installed.peer.lock();
        }
    }
    return nullptr;
}

void SimHDMI4kPeer::Hook(const std::shared_ptr<SimHDMI4kPeer>& peer, SimRegisterSpace& registers, uint32_t base)
{
    {
        std::lock_guard<std::mutex> hold(peer->mLock);
        // Set before the hooks go in, because OnWrite tells the two words apart by mBase.
        peer->mBase = base;
        // The same value as SetClockValid(true), so a new peer starts with a valid clock.
        peer->mTransmitter[0x40] = 0xC0;
    }
    registers.SetReadHook(base, 2, [peer, base](uint32_t reg) {
        if (reg == base + 1)
        {
            return peer->OnRead();
        }
        std::lock_guard<std::mutex> hold(peer->mLock);
        return peer->mHeldDepth << 24;
    });
    registers.SetWriteHook(base, 2, [peer](uint32_t reg, uint32_t value) { peer->OnWrite(reg, value); });
}

uint32_t SimHDMI4kPeer::OnRead()
{
    std::lock_guard<std::mutex> hold(mLock);
    uint32_t word = mSubAddr;
    if (mFetchActive)
    {
        // The fetch ends on the read after the count has run out. With 2 reads set, two reads show
        // the active bit and the third shows the EDID byte.
        if (mFetchLeft == 0)
        {
            mFetchActive = false;
        }
        else
        {
            mFetchLeft--;
        }
    }
    // Only the reported sub-address is off by one (0xFF becomes 0x00); the data bytes still come
    // from the real one.
    const uint32_t reg = mBadReadBack ? static_cast<uint8_t>(mSubAddr + 1) : mSubAddr;
    word = reg;
    // The buffer holds the sink's bytes only once the fetch is over.
    if (!mFetchActive && mSubAddr < mEDID.size())
    {
        word |= static_cast<uint32_t>(mEDID[mSubAddr]) << 8;
    }
    auto found = mTransmitter.find(mSubAddr);
    if (found != mTransmitter.end())
    {
        word |= static_cast<uint32_t>(found->second) << 16;
    }
    if (mFetchActive)
    {
        word |= cEDIDActive;
    }
    if (mAttached)
    {
        word |= cHDMIDetect;
    }
    // Four bits of the plug count, so it wraps to 0 at the sixteenth plug.
    word |= (mPlugs & 0xF) << 28;
    return word;
}

void SimHDMI4kPeer::OnWrite(uint32_t reg, uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Setting the sub-address is not a command, so it stays out of the log.
    if (reg == mBase + 1)
    {
        mSubAddr = static_cast<uint8_t>(value & 0xFF);
        return;
    }
    mWords.push_back(value);
    if ((value & cEDIDRequest) != 0)
    {
        mRequests++;
        mFetchActive = true;
        // A request during a fetch starts the count afresh. A count of 0 ends the fetch at once,
        // so no read sees it active.
        mFetchLeft = mFetchReads;
        if (mFetchReads == 0)
        {
            mFetchActive = false;
        }
    }
}

void SimHDMI4kPeer::SetEDID(const std::vector<uint8_t>& bytes)
{
    std::lock_guard<std::mutex> hold(mLock);
    // The sub-address has eight bits, so bytes past 256 could not be reached. A shorter block
    // reads 0 beyond its end.
    mEDID.assign(bytes.begin(), bytes.begin() + static_cast<long>(bytes.size() < 256 ? bytes.size() : 256));
}

void SimHDMI4kPeer::SetSinkAttached(bool attached)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Counts only the change from detached to attached; repeating the call adds no plug.
    if (attached && !mAttached)
    {
        mPlugs++;
    }
    mAttached = attached;
}

void SimHDMI4kPeer::HoldFIFO(uint32_t depth)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Kept to eight bits, as it is read back in bits 31-24 of the first word: a depth of 5 reads
    // 0x05000000.
    mHeldDepth = depth & 0xFF;
}

void SimHDMI4kPeer::SetEDIDFetchReads(unsigned reads)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Applies from the next request; a fetch already running keeps its count.
    mFetchReads = reads;
}

void SimHDMI4kPeer::SetClockValid(bool valid)
{
    std::lock_guard<std::mutex> hold(mLock);
    mTransmitter[0x40] = valid ? 0xC0 : 0x40;
}

void SimHDMI4kPeer::SetTransmitterRegister(uint8_t reg, uint8_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mTransmitter[reg] = value;
}

void SimHDMI4kPeer::SetBadReadBack(bool bad)
{
    std::lock_guard<std::mutex> hold(mLock);
    mBadReadBack = bad;
}

std::vector<uint16_t> SimHDMI4kPeer::Commands(uint8_t device) const
{
    std::lock_guard<std::mutex> hold(mLock);
    std::vector<uint16_t> commands;
    for (const uint32_t word : mWords)
    {
        // The device is in bits 16-22, just below the EDID request bit, which the mask leaves out.
        // 0x00391234 and 0x00B91234 both yield 0x1234 for device 0x39.
        if (((word >> 16) & 0x7F) == device)
        {
            commands.push_back(static_cast<uint16_t>(word & 0xFFFF));
        }
    }
    return commands;
}

std::vector<uint32_t> SimHDMI4kPeer::Words() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mWords;
}

unsigned SimHDMI4kPeer::EDIDRequests() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mRequests;
}

void SimHDMI4kPeer::ClearLog()
{
    std::lock_guard<std::mutex> hold(mLock);
    // Clears the words only. EDIDRequests goes on counting, so a test should compare it with an
    // earlier value.
    mWords.clear();
}
