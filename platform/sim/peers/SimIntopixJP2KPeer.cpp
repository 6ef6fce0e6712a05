/*
 * Plays the decoder core by carrying out the effect of a register write inside its hook, so the
 * result is in the register space when the write returns. Bridge accesses go through OpbRead and
 * OpbWrite to the modes, status FIFOs and stored core registers; queue writes go to TakeSlot.
 * Output differs: a go stays pending until a test calls FinishOutput. The state is shared by hooks
 * and test calls under mLock, which is not recursive: TakeSlot and the test methods lock it
 * themselves, while OpbRead and OpbWrite need it held by their caller.
 */
#include "platform/sim/peers/SimIntopixJP2KPeer.h"

#include "platform/sim/SimInterruptController.h"
#include "platform/sim/SimRegisterSpace.h"

namespace
{
constexpr uint32_t cOpbControl = 0;
constexpr uint32_t cOpbAddress = 1;
constexpr uint32_t cOpbWriteData = 2;
constexpr uint32_t cOpbReadData = 3;
constexpr uint32_t cOpbStatus = 4;
constexpr uint32_t cCurrentInputFrame = 19;
constexpr uint32_t cCurrentOutputFrame = 20;
constexpr uint32_t cVideoOutputControl = 32;
constexpr uint32_t cOutputHandshake = 43;
constexpr uint32_t cSlotLength = 48;
constexpr uint32_t cSlotChecksum = 112;
constexpr uint32_t cSlotConsumed = 144;

constexpr uint32_t cStartMask = 0x3;
constexpr uint32_t cStartRead = 1;
constexpr uint32_t cStartWrite = 2;
constexpr uint32_t cCoreReset = 0x80000000;
constexpr uint32_t cGoBit = 0x80000000;
constexpr uint32_t cInitMemRead = 0x1;
constexpr uint32_t cStartPlay = 0x20000;
constexpr uint32_t cStateMask = 0xF0000000;
constexpr uint32_t cStateShift = 28;
constexpr uint32_t cWaiting = 3;
constexpr uint32_t cOutputFailed = 0x1;
constexpr uint32_t cOutputGo = 0x2;
constexpr uint32_t cOutputReset = 0x10;

// Addresses below this belong to the two units, 0x100 apart, so address >> 8 is 0 or 1 and fits
// the two-element arrays.
constexpr uint32_t cUnitSpan = 0x200;
constexpr uint32_t cMain = 0x00;
constexpr uint32_t cFifoStatus = 0x04;
constexpr uint32_t cCommand = 0x10;
constexpr uint32_t cStatusFifo = 0x18;
constexpr uint32_t cCommandFifoEmpty = 0x80;
constexpr uint32_t cStatusFifoEmpty = 0x800;

std::mutex sRegistryLock;
// Weak pointers, so the registry keeps no peer alive; the hooks' captured pointers do that.
std::map<const SimRegisterSpace*, std::weak_ptr<SimIntopixJP2KPeer>> sRegistry;

// The acknowledge of a PRP command, by the command's top byte; 0 for commands that get none.
uint32_t Acknowledge(uint32_t command)
{
    // The answer sets the top four bits of the command's top byte and keeps part of the operand:
    // 0x73001234 gives 0xF3001234, and 0x74000056 gives 0xF4000056.
    switch (command >> 24)
    {
    case 0x71:
        return 0xF1000000;
    case 0x73:
        return 0xF3000000 | (command & 0xFFFF);
    case 0x74:
        return 0xF4000000 | (command & 0xFF);
    default:
        return 0;
    }
}
} // namespace

// The register space and the interrupt controller are held as raw pointers, so both must outlive
// any use of the peer. The hooks share ownership of it, so the caller may drop the returned
// pointer.
std::shared_ptr<SimIntopixJP2KPeer>
SimIntopixJP2KPeer::Install(SimRegisterSpace& registers, SimInterruptController& interrupts, uint32_t base)
{
    auto peer = std::make_shared<SimIntopixJP2KPeer>();
    peer->mpRegisters = &registers;
    peer->mpInterrupts = &interrupts;
    peer->mBase = base;
    SimRegisterSpace* space = &registers;

    registers.SetWriteHook(base + cOpbControl, 1,
                           [peer, space](uint32_t reg, uint32_t value)
                           {
                               std::lock_guard<std::mutex> hold(peer->mLock);
                               // Reset comes before the start bits, so an access started by the
                               // same write already sees cleared modes and empty FIFOs. Stored
                               // core registers and the command log survive it.
                               if (value & cCoreReset)
                               {
                                   peer->mModes[0] = 0;
                                   peer->mModes[1] = 0;
                                   peer->mStatus[0].clear();
                                   peer->mStatus[1].clear();
                               }
                               // The address word, and for a write the data word, must be set
                               // before the control word, as they are sampled here.
                               const uint32_t address = space->Peek(reg - cOpbControl + cOpbAddress);
                               if ((value & cStartMask) == cStartRead)
                               {
                                   uint32_t data = 0;
                                   peer->OpbRead(address, data);
                                   space->Poke(reg - cOpbControl + cOpbReadData, data);
                               }
                               else if ((value & cStartMask) == cStartWrite)
                               {
                                   peer->OpbWrite(address, space->Peek(reg - cOpbControl + cOpbWriteData));
                               }
                               // Poke has to bypass this hook, since mLock is still held. With
                               // both start bits set no access runs, but the bits are cleared all
                               // the same.
                               space->Poke(reg, value & ~cStartMask);
                           });
    registers.SetReadHook(base + cOpbStatus, 1,
                          [peer](uint32_t)
                          {
                              std::lock_guard<std::mutex> hold(peer->mLock);
                              // Only this status word shows a stuck bridge; the control hook does
                              // not look at the flag and still performs the access.
                              return peer->mBridgeStuck ? 1u : 0u;
                          });
    registers.SetWriteHook(base + cSlotLength, cSlots,
                           [peer, space, base](uint32_t reg, uint32_t value)
                           {
                               // mLock is not taken here because TakeSlot takes it. The slot is
                               // the offset in the range: a write to base + 50 fills slot 2.
                               if (value & cGoBit)
                               {
                                   peer->TakeSlot(reg - base - cSlotLength, value & ~cGoBit);
                               }
                               else
                               {
                                   space->Poke(reg, value);
                               }
                           });
    registers.SetWriteHook(base + cVideoOutputControl, 1,
                           [peer, space, base](uint32_t reg, uint32_t value)
                           {
                               std::lock_guard<std::mutex> hold(peer->mLock);
                               // Tested before StartPlay, so a write with both bits first rewinds
                               // the slot counter and then ends in the waiting state.
                               if (value & cInitMemRead)
                               {
                                   peer->mPlayerState = 0;
                                   space->Poke(base + cCurrentInputFrame, 0);
                               }
                               if (value & cStartPlay)
                               {
                                   peer->mPlayerState = cWaiting;
                               }
                               // The state field is kept out of the stored word; the read hook
                               // fills it in from mPlayerState, so a host writing back what it
                               // read cannot change the state. Waiting, 3, reads as 0x30000000.
                               space->Poke(reg, value & ~cStateMask);
                           });
    registers.SetReadHook(base + cVideoOutputControl, 1,
                          [peer, space](uint32_t reg)
                          {
                              std::lock_guard<std::mutex> hold(peer->mLock);
                              return (space->Peek(reg) & ~cStateMask) | (peer->mPlayerState << cStateShift);
                          });
    registers.SetWriteHook(base + cOutputHandshake, 1,
                           [peer, space, base](uint32_t reg, uint32_t value)
                           {
                               std::lock_guard<std::mutex> hold(peer->mLock);
                               if (value & cOutputReset)
                               {
                                   space->Poke(base + cCurrentOutputFrame, 0);
                               }
                               // Only a rising go bit makes a frame pending, so the old word must
                               // be looked at before the Poke below replaces it. Writing go again
                               // while it is up changes nothing; FinishOutput drops it so that the
                               // next frame can raise it.
                               if ((value & cOutputGo) && !(space->Peek(reg) & cOutputGo))
                               {
                                   peer->mOutputPending = true;
                               }
                               space->Poke(reg, value);
                           });
    {
        std::lock_guard<std::mutex> hold(sRegistryLock);
        // A second Install on the same registers replaces the entry, so Find then returns the
        // newer peer.
        sRegistry[&registers] = peer;
    }
    return peer;
}

std::shared_ptr<SimIntopixJP2KPeer> SimIntopixJP2KPeer::Find(const SimRegisterSpace& registers)
{
    std::lock_guard<std::mutex> hold(sRegistryLock);
    const auto found = sRegistry.find(&registers);
    // lock() also gives null when the entry is still there but its peer is gone.
    return found != sRegistry.end() ? found->second.lock() : nullptr;
}

// Reads a core register for the bridge. Reading the status FIFO removes a word, so this has a side
// effect and must run once for each started read.
void SimIntopixJP2KPeer::OpbRead(uint32_t address, uint32_t& data)
{
    if (address < cUnitSpan)
    {
        const uint32_t unit = address >> 8;
        switch (address & 0xFF)
        {
        case cMain:
            // The low byte is the mode last written, and bits 8-14 come from what SetCoreRegister
            // stored at this address. With mode 0x05 and 0x1234 stored, the read gives 0x1205.
            data = mModes[unit] | (mCore.count(address) ? (mCore[address] & 0x7F00) : 0);
            return;
        case cFifoStatus:
            // The command FIFO reads as empty at all times because OpbWrite handles a command at
            // once. Bit 6 is taken from the stored register, so a test can set it.
            data =
                cCommandFifoEmpty | (mStatus[unit].empty() ? cStatusFifoEmpty : 0) | (mCore[address] & 0x40);
            return;
        case cStatusFifo:
            // An empty FIFO reads as 0, which is not an acknowledge code.
            data = 0;
            if (!mStatus[unit].empty())
            {
                data = mStatus[unit].front();
                mStatus[unit].pop_front();
            }
            return;
        default:
            break;
        }
    }
    // A register not written before reads as 0, because the map creates it with that value.
    data = mCore[address];
}

// Writes a core register for the bridge. Mode and command writes are diverted from plain storage,
// so CoreRegister does not show them; Mode and Commands do.
void SimIntopixJP2KPeer::OpbWrite(uint32_t address, uint32_t data)
{
    if (address < cUnitSpan)
    {
        const uint32_t unit = address >> 8;
        switch (address & 0xFF)
        {
        case cMain:
            mModes[unit] = data & 0xFF;
            return;
        case cCommand:
        {
            // The command is logged before the answer is decided, so commands left unanswered are
            // in the log too.
            mCommands.push_back({unit << 8, data});
            // Only commands to unit 0 are acknowledged; those to unit 1 are just logged.
            const uint32_t acknowledge = unit == 0 ? Acknowledge(data) : 0;
            if (acknowledge != 0 && mAnswering)
            {
                // Flipping the low half of the top byte turns 0xF1000000 into 0xFE000000, a code
                // Acknowledge does not produce. The flag is used up here, so it stays armed across
                // commands that get no answer.
                mStatus[unit].push_back(mWrongAcknowledge ? (acknowledge ^ 0x0F000000) : acknowledge);
                mWrongAcknowledge = false;
            }
            return;
        }
        default:
            break;
        }
    }
    mCore[address] = data;
}

// Finishes a queued frame in one step; length is in bytes, with the go bit already removed.
void SimIntopixJP2KPeer::TakeSlot(uint32_t slot, uint32_t length)
{
    std::lock_guard<std::mutex> hold(mLock);
    const auto consumed = mConsumedWords.find(slot);
    mpRegisters->Poke(mBase + cSlotLength + slot, length);
    mpRegisters->Poke(mBase + cSlotChecksum + slot, mChecksum);
    // A length set by SetConsumedWords wins over the default, where 1000 bytes count as 250 words
    // and a remainder is dropped.
    mpRegisters->Poke(mBase + cSlotConsumed + slot,
                      consumed != mConsumedWords.end() ? consumed->second : length / 4);
    if (consumed != mConsumedWords.end())
    {
        // The override serves one frame; the next frame in this slot gets the default again.
        mConsumedWords.erase(consumed);
    }
    // Moved last, so a host polling the counter finds the slot's results in place. Slot 31 wraps
    // to 0.
    mpRegisters->Poke(mBase + cCurrentInputFrame, (slot + 1) % cSlots);
}

std::vector<SimIntopixJP2KPeer::Command> SimIntopixJP2KPeer::Commands() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mCommands;
}

uint32_t SimIntopixJP2KPeer::Mode(uint32_t unit) const
{
    std::lock_guard<std::mutex> hold(mLock);
    // The unit is given as its address, 0x000 or 0x100; any other hundred would index past mModes.
    return mModes[unit >> 8];
}

uint32_t SimIntopixJP2KPeer::CoreRegister(uint32_t address) const
{
    std::lock_guard<std::mutex> hold(mLock);
    const auto found = mCore.find(address);
    // Uses find rather than the index operator, as this method is const and must not create the
    // register.
    return found != mCore.end() ? found->second : 0;
}

void SimIntopixJP2KPeer::SetCoreRegister(uint32_t address, uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mCore[address] = value;
}

void SimIntopixJP2KPeer::SetAnswering(bool answering)
{
    std::lock_guard<std::mutex> hold(mLock);
    mAnswering = answering;
}

void SimIntopixJP2KPeer::SetBridgeStuck(bool stuck)
{
    std::lock_guard<std::mutex> hold(mLock);
    mBridgeStuck = stuck;
}

void SimIntopixJP2KPeer::SetWrongAcknowledge(bool wrong)
{
    std::lock_guard<std::mutex> hold(mLock);
    mWrongAcknowledge = wrong;
}

void SimIntopixJP2KPeer::SetChecksum(uint32_t checksum)
{
    std::lock_guard<std::mutex> hold(mLock);
    mChecksum = checksum;
}

void SimIntopixJP2KPeer::SetConsumedWords(uint32_t slot, uint32_t words)
{
    std::lock_guard<std::mutex> hold(mLock);
    mConsumedWords[slot] = words;
}

// Does not check that a frame is pending, so a test should look at OutputPending first if that
// matters.
void SimIntopixJP2KPeer::FinishOutput(bool counted, bool failed)
{
    {
        std::lock_guard<std::mutex> hold(mLock);
        mOutputPending = false;
        const uint32_t handshake = mpRegisters->Peek(mBase + cOutputHandshake);
        // Both bits are cleared before the result is set, so an earlier failure does not stick:
        // 0x2 becomes 0x1 on failure and 0 on success.
        mpRegisters->Poke(mBase + cOutputHandshake,
                          (handshake & ~(cOutputGo | cOutputFailed)) | (failed ? cOutputFailed : 0));
        if (counted)
        {
            mpRegisters->Poke(mBase + cCurrentOutputFrame,
                              mpRegisters->Peek(mBase + cCurrentOutputFrame) + 1);
        }
    }
    // Raised after the lock is released and the registers are updated: a handler run from Raise
    // can then use the hooked registers without blocking on mLock, and it sees the finished frame.
    mpInterrupts->Raise(cFrameDoneInterrupt);
}

bool SimIntopixJP2KPeer::OutputPending() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mOutputPending;
}
