/*
 * Simulates a link whose lock can depend on the host running the reset sequence. Write hooks store
 * each value and pass it to a Peer, which tracks the resets and clears the error count; the read
 * hook builds the error word from the Peer's state. Tests get the same Peer through Of and steer
 * it by the public interface. A map of weak pointers links a register space to its Peer, while the
 * hooks own it.
 */
#include "platform/sim/peers/SimSensorReceiverPeer.h"

#include "platform/sim/SimRegisterSpace.h"

#include <cstring>
#include <map>
#include <mutex>

namespace
{

constexpr uint32_t cResetWord = 0;
constexpr uint32_t cErrorWord = 1;
constexpr uint32_t cAllResets = 0x7;
constexpr uint32_t cErrorReset = 0x80000000;
constexpr uint32_t cLockedStatus = 0xFFFF;
constexpr unsigned cMaxErrors = 255;

class Peer : public SimSensorReceiverPeer
{
public:
    void SetLock(Lock lock) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        mMode = lock;
    }

    void RaiseErrors(unsigned count) override
    {
        std::lock_guard<std::mutex> hold(mLock);
        // Capped so the count fits bits 16-23: 250 errors and 10 more give 255.
        mErrors = mErrors + count > cMaxErrors ? cMaxErrors : mErrors + count;
    }

    unsigned Pulses() const override
    {
        std::lock_guard<std::mutex> hold(mLock);
        return mPulses;
    }

    void WriteReset(uint32_t value)
    {
        std::lock_guard<std::mutex> hold(mLock);
        // A pulse needs all three bits set and later all clear. The writes 7, 3, 0 count once,
        // since 3 changes nothing; a 0 with no 7 before it counts nothing.
        if ((value & cAllResets) == cAllResets)
        {
            mAsserted = true;
        }
        else if (mAsserted && (value & cAllResets) == 0)
        {
            // Every reset released after all were asserted: the sequence has run.
            mAsserted = false;
            mPulses++;
        }
    }

    void WriteError(uint32_t value)
    {
        std::lock_guard<std::mutex> hold(mLock);
        if ((value & cErrorReset) != 0)
        {
            mErrors = 0;
        }
    }

    uint32_t ReadError()
    {
        std::lock_guard<std::mutex> hold(mLock);
        // Pulses are counted in every mode, so choosing AfterPulses when a pulse has already run
        // reads locked at once.
        const bool locked = mMode == Lock::AtOnce || (mMode == Lock::AfterPulses && mPulses > 0);
        // Three errors without lock read as 0x00037FFF.
        return (locked ? cLockedStatus : cUnlockedStatus) | (mErrors << 16);
    }

private:
    mutable std::mutex mLock;
    Lock mMode = Lock::AtOnce;
    unsigned mErrors = 0;
    unsigned mPulses = 0;
    bool mAsserted = false;
};

std::mutex sPeersLock;
std::map<const SimRegisterSpace*, std::weak_ptr<Peer>> sPeers;

} // namespace

void SimSensorReceiverPeer::Install(const char* board, SimRegisterSpace& registers)
{
    if (std::strcmp(board, "Pemto") != 0)
    {
        return;
    }
    auto peer = std::make_shared<Peer>();
    SimRegisterSpace* space = &registers;
    registers.SetWriteHook(cPemtoBase + cResetWord, 1,
                           [peer, space](uint32_t reg, uint32_t value)
                           {
                               space->Poke(reg, value);
                               peer->WriteReset(value);
                           });
    registers.SetWriteHook(cPemtoBase + cErrorWord, 1,
                           [peer, space](uint32_t reg, uint32_t value)
                           {
                               space->Poke(reg, value);
                               peer->WriteError(value);
                           });
    // Only bit 31 comes from the stored word, so it reads back as last written; the status and the
    // count come from the peer, whatever the host wrote there.
    registers.SetReadHook(cPemtoBase + cErrorWord, 1,
                          [peer, space](uint32_t reg)
                          { return (space->Peek(reg) & cErrorReset) | peer->ReadError(); });
    std::lock_guard<std::mutex> hold(sPeersLock);
    // Installing again on the same space replaces the earlier peer.
    sPeers[&registers] = peer;
}

std::shared_ptr<SimSensorReceiverPeer> SimSensorReceiverPeer::Of(const SimRegisterSpace& registers)
{
    std::lock_guard<std::mutex> hold(sPeersLock);
    const auto found = sPeers.find(&registers);
    return found == sPeers.end() ? nullptr : found->second.lock();
}
