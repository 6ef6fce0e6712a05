/*
 * Models an auto-incrementing table port with two write hooks that share one address counter. The
 * mode hook stores the channel mask and can rewind the counter; the data hook reads that mask back
 * from the register space, so the host must write the mode word before the data it applies to. The
 * peer's lock guards the counter, the table and the log, which the accessors read from the test's
 * side.
 */
#include "platform/sim/peers/SimProcAmpLUTPeer.h"

#include "platform/sim/SimRegisterSpace.h"

namespace
{
constexpr uint32_t cModeWord = 14;
constexpr uint32_t cDataWord = 15;
constexpr uint32_t cAddressReset = 0x1000;
constexpr uint32_t cChannelShift = 8;
constexpr uint32_t cChannelMask = 0x7;
} // namespace

std::shared_ptr<SimProcAmpLUTPeer> SimProcAmpLUTPeer::Install(SimRegisterSpace& registers, uint32_t base)
{
    auto peer = std::make_shared<SimProcAmpLUTPeer>();
    SimRegisterSpace* space = &registers;
    registers.SetWriteHook(base + cModeWord, 1,
                           [peer, space](uint32_t reg, uint32_t value)
                           {
                               if (value & cAddressReset)
                               {
                                   std::lock_guard<std::mutex> hold(peer->mLock);
                                   peer->mAddress = 0;
                                   peer->mResets++;
                               }
                               // The reset bit is stripped before storing, so it acts once per
                               // write and never reads back as set.
                               space->Poke(reg, value & ~cAddressReset);
                           });
    registers.SetWriteHook(base + cDataWord, 1,
                           [peer, space, base](uint32_t reg, uint32_t value)
                           {
                               // A stored mode word of 0x500 gives the mask 5, so the value goes
                               // to channels 0 and 2.
                               const uint32_t channels =
                                   (space->Peek(base + cModeWord) >> cChannelShift) & cChannelMask;
                               std::lock_guard<std::mutex> hold(peer->mLock);
                               for (uint32_t channel = 0; channel < cChannels; channel++)
                               {
                                   if (channels & (1u << channel))
                                   {
                                       // The channels lie one after another in a flat table:
                                       // channel 2, address 10 is index 4106.
                                       peer->mEntries[channel * cEntries + peer->mAddress] = value;
                                   }
                               }
                               peer->mWrites.push_back({channels, value});
                               // The address moves on even when the mask is 0, and wraps from 2047
                               // to 0.
                               peer->mAddress = (peer->mAddress + 1) % cEntries;
                               space->Poke(reg, value);
                           });
    return peer;
}

uint32_t SimProcAmpLUTPeer::Entry(uint32_t channel, uint32_t address) const
{
    std::lock_guard<std::mutex> hold(mLock);
    // The index is used as it is, so channel must be below cChannels and address below cEntries.
    return mEntries[channel * cEntries + address];
}

uint32_t SimProcAmpLUTPeer::Address() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mAddress;
}

std::vector<SimProcAmpLUTPeer::Write> SimProcAmpLUTPeer::Writes() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mWrites;
}

unsigned SimProcAmpLUTPeer::AddressResets() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mResets;
}
