/*
 * Simulates a bridge that reaches a module's 16-bit registers through a control word and a data
 * word. The low byte of the stored control word selects the module register, so control must be
 * written before data is read or written. Data writes update the module and a log, and control
 * reads can report busy for a set number of polls. The hooks installed here share ownership of the
 * peer, and its mutex guards the module, the log and the counters that tests inspect.
 */
#include "platform/sim/peers/SimCTLBridgePeer.h"

#include "platform/sim/SimRegisterSpace.h"

namespace
{
constexpr uint32_t cControlWord = 0;
constexpr uint32_t cDataWord = 1;
constexpr uint32_t cStatusWord = 58;
constexpr uint32_t cSubAddressMask = 0xFF;
constexpr uint32_t cBusyBits = (1u << 20) | (1u << 22);
constexpr uint32_t cResetBit = 1u << 24;
// A busy count with this value is never decremented, so the bridge stays busy until SetBusyReads
// changes it.
constexpr uint32_t cStuck = 0xFFFFFFFF;
} // namespace

std::shared_ptr<SimCTLBridgePeer> SimCTLBridgePeer::Install(SimRegisterSpace& registers, uint32_t base)
{
    auto peer = std::make_shared<SimCTLBridgePeer>();
    SimRegisterSpace* space = &registers;
    const uint32_t control = base + cControlWord;
    registers.Poke(control, 0);
    registers.Poke(base + cStatusWord, 0);
    registers.SetReadHook(control, 1,
                          [peer, space](uint32_t reg)
                          {
                              std::lock_guard<std::mutex> hold(peer->mLock);
                              // Busy comes only from the counter, never from the stored word.
                              // After SetBusyReads(2), two control reads show both busy bits and
                              // the third shows neither.
                              uint32_t value = space->Peek(reg) & ~cBusyBits;
                              if (peer->mBusyReads != 0)
                              {
                                  value |= cBusyBits;
                                  if (peer->mBusyReads != cStuck)
                                  {
                                      peer->mBusyReads--;
                                  }
                              }
                              return value;
                          });
    registers.SetWriteHook(control, 1,
                           [peer, space](uint32_t reg, uint32_t value)
                           {
                               // A reset is only counted: module contents and the busy count stay
                               // as they are, and the bit remains in the stored word.
                               if (value & cResetBit)
                               {
                                   std::lock_guard<std::mutex> hold(peer->mLock);
                                   peer->mResets++;
                               }
                               space->Poke(reg, value & ~cBusyBits);
                           });
    registers.SetWriteHook(base + cDataWord, 1,
                           [peer, space, control](uint32_t reg, uint32_t value)
                           {
                               const uint8_t sub =
                                   static_cast<uint8_t>(space->Peek(control) & cSubAddressMask);
                               std::lock_guard<std::mutex> hold(peer->mLock);
                               // Only the low half is kept, so 0xABCD1234 stores 0x1234.
                               peer->mModule[sub] = static_cast<uint16_t>(value);
                               peer->mWrites.push_back({sub, static_cast<uint16_t>(value)});
                               space->Poke(reg, value & 0xFFFF);
                           });
    registers.SetReadHook(
        base + cDataWord, 1,
        [peer, space, control](uint32_t reg)
        {
            const uint8_t sub = static_cast<uint8_t>(space->Peek(control) & cSubAddressMask);
            std::lock_guard<std::mutex> hold(peer->mLock);
            peer->mDataReads++;
            // The upper half is the selected module register and the lower half the last data
            // written, whichever register that went to. A module value of 0x1234 after a write of
            // 0x00FF reads as 0x123400FF.
            return (static_cast<uint32_t>(peer->mModule[sub]) << 16) | (space->Peek(reg) & 0xFFFF);
        });
    return peer;
}

uint16_t SimCTLBridgePeer::Module(uint8_t sub) const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mModule[sub];
}

// Changes the module behind the bridge's back: no write is logged, and the lower half of the data
// word stays the same.
void SimCTLBridgePeer::SetModule(uint8_t sub, uint16_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mModule[sub] = value;
}

// Replaces whatever count is left; 0 ends the busy state at once, even a permanent one.
void SimCTLBridgePeer::SetBusyReads(uint32_t count)
{
    std::lock_guard<std::mutex> hold(mLock);
    mBusyReads = count;
}

std::vector<SimCTLBridgePeer::Write> SimCTLBridgePeer::Writes() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mWrites;
}

unsigned SimCTLBridgePeer::DataReads() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mDataReads;
}

// Counts control writes that carry the reset bit, so writing it twice without clearing it counts
// as two.
unsigned SimCTLBridgePeer::BridgeResets() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mResets;
}
