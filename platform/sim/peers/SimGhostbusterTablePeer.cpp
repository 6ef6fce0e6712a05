/*
 * Puts an indexed table behind a single data word. The address word has no hook: it stays in the
 * register space, and the data hooks Peek it on each access and Poke it to move on. The entries
 * and the write count belong to the peer, under its lock, and tests reach them directly.
 */
#include "platform/sim/peers/SimGhostbusterTablePeer.h"

#include "platform/sim/SimRegisterSpace.h"

namespace
{
constexpr uint32_t cAddressWord = 2;
constexpr uint32_t cDataWord = 3;
constexpr uint32_t cAddressMask = 0x7F;
constexpr uint32_t cAutoIncrement = 0x100;
constexpr uint32_t cDataMask = 0x7FFF;
} // namespace

std::shared_ptr<SimGhostbusterTablePeer> SimGhostbusterTablePeer::Install(SimRegisterSpace& registers,
                                                                          uint32_t base)
{
    auto peer = std::make_shared<SimGhostbusterTablePeer>();
    // The hooks hold a plain pointer, so the register space must outlive them.
    SimRegisterSpace* space = &registers;
    const uint32_t addressWord = base + cAddressWord;
    registers.SetWriteHook(base + cDataWord, 1,
                           [peer, space, addressWord](uint32_t, uint32_t value)
                           {
                               const uint32_t control = space->Peek(addressWord);
                               const uint32_t address = control & cAddressMask;
                               std::lock_guard<std::mutex> hold(peer->mLock);
                               // The seven address bits reach 127 but the table ends at 95. Writes
                               // beyond it store nothing, yet still count and advance the address.
                               if (address < cEntries)
                               {
                                   peer->mEntries[address] = value & cDataMask;
                               }
                               peer->mDataWrites++;
                               if (control & cAutoIncrement)
                               {
                                   // Only the address field changes, so auto increment stays on.
                                   // 0x15F (entry 95) becomes 0x160, and address 127 wraps to 0.
                                   space->Poke(addressWord,
                                               (control & ~cAddressMask) | ((address + 1) & cAddressMask));
                               }
                           });
    registers.SetReadHook(base + cDataWord, 1,
                          [peer, space, addressWord](uint32_t)
                          {
                              const uint32_t address = space->Peek(addressWord) & cAddressMask;
                              std::lock_guard<std::mutex> hold(peer->mLock);
                              return address < cEntries ? peer->mEntries[address] : 0u;
                          });
    return peer;
}

uint32_t SimGhostbusterTablePeer::Entry(uint32_t address) const
{
    std::lock_guard<std::mutex> hold(mLock);
    // Unlike the hooks, the test accessors do not check the range: the address must be below
    // cEntries.
    return mEntries[address];
}

void SimGhostbusterTablePeer::SetEntry(uint32_t address, uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mEntries[address] = value & cDataMask;
}

unsigned SimGhostbusterTablePeer::DataWrites() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mDataWrites;
}
