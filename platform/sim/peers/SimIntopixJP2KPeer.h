#pragma once

// The Kelpo's JPEG 2000 decoder core behind its OPB bridge, with the FPGA's input queue and output
// handshake around it (registers from the block's base):
// - the bridge: word 0 bits 0-1 start a read (1) or a write (2) of the core register at the address in
//   word 1, with the data in word 2 or, after a read, in word 3; the start bits clear themselves and each
//   access is done at once, so the busy bit (word 4 bit 0) stays clear unless the test sticks the bridge;
//   word 0 bit 31 resets the core;
// - the core: each unit's (0x000 input, 0x100 output) mode follows what is written to it; commands written
//   to unit + 0x10 are answered with acknowledge words in the unit's status FIFO (unit + 0x18, emptiness in
//   bit 11 of unit + 0x04); the other core registers are plain storage;
// - the input queue: a slot whose length word (48 + s) gets its go bit is taken at once: the go bit
//   clears, the checksum (112 + s) and the consumed length in words (144 + s) are written and the slot
//   counter (word 19) moves to the next slot;
// - the player (word 32): bit 0 returns the player to state 0 and the slot counter to 0, StartPlay (bit
//   17) puts it in state 3 (waiting); the state reads in bits 28-31;
// - the output (word 43): bit 4 returns the output counter (word 20) to 0; bit 1 (go) stays up until the
//   test lets the frame out (FinishOutput), which raises the frame-done interrupt.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class SimInterruptController;
class SimRegisterSpace;

class SimIntopixJP2KPeer
{
public:
    static constexpr uint32_t cSlots = 32;
    // The Kelpo's interrupt status bit of the decoder's frame done.
    static constexpr uint32_t cFrameDoneInterrupt = 0x100;

    static std::shared_ptr<SimIntopixJP2KPeer> Install(SimRegisterSpace& registers,
                                                       SimInterruptController& interrupts, uint32_t base);
    // The core that Install put on these registers last, or null.
    static std::shared_ptr<SimIntopixJP2KPeer> Find(const SimRegisterSpace& registers);

    struct Command
    {
        uint32_t unit;
        uint32_t word;
    };
    std::vector<Command> Commands() const;
    uint32_t Mode(uint32_t unit) const;
    uint32_t CoreRegister(uint32_t address) const;
    void SetCoreRegister(uint32_t address, uint32_t value);
    // Commands are acknowledged unless the core does not answer; a wrong acknowledge answers the next
    // command with another code.
    void SetAnswering(bool answering);
    void SetWrongAcknowledge(bool wrong);
    // A stuck bridge keeps its busy bit up: no access ever finishes.
    void SetBridgeStuck(bool stuck);
    // What the core reports for the frames it takes: a checksum, and the consumed length in words (by
    // default the queued length / 4) for the frame taken from a slot.
    void SetChecksum(uint32_t checksum);
    void SetConsumedWords(uint32_t slot, uint32_t words);
    // The pending output frame is out: the go bit drops, bit 0 of word 43 tells whether it failed, the
    // output counter moves on when counted, and the frame-done interrupt is raised.
    void FinishOutput(bool counted, bool failed);
    bool OutputPending() const;

private:
    void OpbRead(uint32_t address, uint32_t& data);
    void OpbWrite(uint32_t address, uint32_t data);
    void TakeSlot(uint32_t slot, uint32_t length);

    SimRegisterSpace* mpRegisters = nullptr;
    SimInterruptController* mpInterrupts = nullptr;
    uint32_t mBase = 0;
    mutable std::mutex mLock;
    uint32_t mModes[2] = {0, 0};
    std::deque<uint32_t> mStatus[2];
    std::map<uint32_t, uint32_t> mCore;
    std::vector<Command> mCommands;
    bool mAnswering = true;
    bool mWrongAcknowledge = false;
    bool mBridgeStuck = false;
    uint32_t mChecksum = 0;
    std::map<uint32_t, uint32_t> mConsumedWords;
    uint32_t mPlayerState = 0;
    bool mOutputPending = false;
};
