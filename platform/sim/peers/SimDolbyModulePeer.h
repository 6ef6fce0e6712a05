#pragma once

// The Dolby E decoder module behind the boot FPGA's link words: the host writes a byte into the send word
// to send it, and writes 0xFF into the receive word to clock the module's next answer byte into that
// word's low byte. Bit 15 of a link word reads 1 while the link is busy with it: after each write for a
// set number of reads (0 by default: at once), or for ever. The module collects the bytes it is sent as
// frames of its protocol and answers as a module does: one byte after a read or write request (04, or a
// settable wrong acknowledge after a read), one byte per poll (08 from a set poll after the read request
// on, 00 before; or never 08), and the seven-byte result frame after a result request. The metadata word
// and the encoder's words are plain storage a test pokes.

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

class SimRegisterSpace;

class SimDolbyModulePeer
{
public:
    static constexpr uint32_t cSendWord = 0;
    static constexpr uint32_t cReceiveWord = 1;
    static constexpr uint32_t cBusyBit = 1u << 15;
    static constexpr int cNever = -1;

    // Claims the decoder's link words from the base on; the peer lives as long as the hooks or the handle.
    static std::shared_ptr<SimDolbyModulePeer> Install(SimRegisterSpace& registers, uint32_t base);

    // Reads of a link word that find it busy after each write to it (cNever: busy for ever); it applies
    // from now on, to the words as they are now too.
    void SetBusyReads(int reads);
    // The byte that answers a read request.
    void SetAcknowledge(uint8_t byte);
    // The poll, counted from 1 after a read request, from which the module answers 08; cNever for never.
    void SetReadyAtPoll(int poll);
    void SetResult(const std::vector<uint8_t>& frame);

    // Every frame sent, in order, byte for byte.
    std::vector<std::vector<uint8_t>> Frames() const;
    // Polls since the last read request.
    int Polls() const;
    // Reads of the link words that found them busy.
    int BusyReads() const;

private:
    SimDolbyModulePeer(SimRegisterSpace& registers, uint32_t base);

    uint32_t ReadWord(uint32_t word);
    void WriteSend(uint32_t value);
    void WriteReceive(uint32_t value);
    // Takes a whole frame off the pending bytes and queues the module's answer.
    void Take();

    SimRegisterSpace& mRegisters;
    const uint32_t mBase;
    mutable std::mutex mLock;
    int mBusyAfterWrite = 0;
    int mBusyLeft[2] = {0, 0};
    int mBusyReads = 0;
    uint8_t mAcknowledge = 0x04;
    int mReadyAtPoll = 1;
    int mPolls = 0;
    std::vector<uint8_t> mResult = std::vector<uint8_t>(7, 0);
    std::vector<uint8_t> mPending;
    std::vector<std::vector<uint8_t>> mFrames;
    std::deque<uint8_t> mAnswers;
};
