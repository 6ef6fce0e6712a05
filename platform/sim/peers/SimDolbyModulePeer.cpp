/*
 * Plays the module as a byte-driven state machine behind two link words. Each byte written to the
 * send word joins mPending, and Take cuts a frame off as soon as one is complete, logs it and
 * queues the answer bytes in mAnswers. The host then writes 0xFF to the receive word to move one
 * answer byte into it and reads it from there. Busy counts are kept per word and run down by
 * reads, not by time. mLock covers all of this state, and Take expects it to be held.
 */
#include "platform/sim/peers/SimDolbyModulePeer.h"

#include "platform/sim/SimRegisterSpace.h"

namespace
{

constexpr uint8_t cStart = 0xFB;
constexpr uint8_t cAddress = 0x82;
constexpr uint8_t cRequest = 0x80;
constexpr uint8_t cPoll = 0x81;
constexpr uint8_t cResultRequest = 0x09;
constexpr uint8_t cReadLength = 0x02;
constexpr uint8_t cTaken = 0x04;
constexpr uint8_t cReady = 0x08;
constexpr uint8_t cNotReady = 0x00;
constexpr size_t cHeader = 4;

} // namespace

SimDolbyModulePeer::SimDolbyModulePeer(SimRegisterSpace& registers, uint32_t base)
    : mRegisters(registers), mBase(base)
{
}

std::shared_ptr<SimDolbyModulePeer> SimDolbyModulePeer::Install(SimRegisterSpace& registers, uint32_t base)
{
    // The constructor is private, which rules out make_shared.
    std::shared_ptr<SimDolbyModulePeer> peer(new SimDolbyModulePeer(registers, base));
    // One read hook covers both words; reg - base gives 0 or 1, which is also the index into
    // mBusyLeft.
    registers.SetReadHook(base + cSendWord, 2,
                          [peer, base](uint32_t reg) { return peer->ReadWord(reg - base); });
    registers.SetWriteHook(base + cSendWord, 1, [peer](uint32_t, uint32_t value) { peer->WriteSend(value); });
    registers.SetWriteHook(base + cReceiveWord, 1,
                           [peer](uint32_t, uint32_t value) { peer->WriteReceive(value); });
    return peer;
}

void SimDolbyModulePeer::SetBusyReads(int reads)
{
    std::lock_guard<std::mutex> hold(mLock);
    mBusyAfterWrite = reads;
    mBusyLeft[0] = reads;
    mBusyLeft[1] = reads;
}

void SimDolbyModulePeer::SetAcknowledge(uint8_t byte)
{
    std::lock_guard<std::mutex> hold(mLock);
    mAcknowledge = byte;
}

void SimDolbyModulePeer::SetReadyAtPoll(int poll)
{
    std::lock_guard<std::mutex> hold(mLock);
    mReadyAtPoll = poll;
}

void SimDolbyModulePeer::SetResult(const std::vector<uint8_t>& frame)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Copied into the answer queue when a result request arrives, so a later change does not touch
    // bytes already queued.
    mResult = frame;
}

std::vector<std::vector<uint8_t>> SimDolbyModulePeer::Frames() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mFrames;
}

int SimDolbyModulePeer::Polls() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mPolls;
}

int SimDolbyModulePeer::BusyReads() const
{
    std::lock_guard<std::mutex> hold(mLock);
    return mBusyReads;
}

uint32_t SimDolbyModulePeer::ReadWord(uint32_t word)
{
    std::lock_guard<std::mutex> hold(mLock);
    uint32_t value = mRegisters.Peek(mBase + word) & ~cBusyBit;
    int& left = mBusyLeft[word];
    // cNever is negative and is never counted down, so the word stays busy. With 2 left, two reads
    // show the bit and the third is clear.
    if (left == cNever || left > 0)
    {
        if (left > 0)
        {
            left--;
        }
        mBusyReads++;
        value |= cBusyBit;
    }
    return value;
}

void SimDolbyModulePeer::WriteSend(uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    mRegisters.Poke(mBase + cSendWord, value & 0xFF);
    mBusyLeft[cSendWord] = mBusyAfterWrite;
    mPending.push_back(static_cast<uint8_t>(value & 0xFF));
    Take();
}

void SimDolbyModulePeer::WriteReceive(uint32_t value)
{
    std::lock_guard<std::mutex> hold(mLock);
    // Any write makes the word busy, even one that clocks nothing.
    mBusyLeft[cReceiveWord] = mBusyAfterWrite;
    if ((value & 0xFF) != 0xFF)
    {
        // Only all ones clocks a byte in; anything else leaves the word as it was.
        return;
    }
    // With no answer queued the host reads 0, the same byte as a "not ready" poll answer.
    uint8_t byte = 0;
    if (!mAnswers.empty())
    {
        byte = mAnswers.front();
        mAnswers.pop_front();
    }
    mRegisters.Poke(mBase + cReceiveWord, byte);
}

void SimDolbyModulePeer::Take()
{
    // An alias of mPending, which must not be empty because p[0] is read straight away. Length 0
    // below means the frame is still incomplete and its bytes stay pending.
    const std::vector<uint8_t>& p = mPending;
    size_t length = 0;
    if (p[0] == cStart)
    {
        if (p.size() >= 3 && p[1] == cAddress && p[2] == cPoll)
        {
            length = 3;
        }
        else if (p.size() >= cHeader + 1 && p[1] == cAddress && p[2] == cRequest)
        {
            // The length byte counts the bytes between it and the checksum.
            const size_t whole = cHeader + 1 + p[cHeader] + 1;
            // Four header bytes, the length byte, the counted bytes and a checksum: a length of 2
            // makes a frame of 8. The checksum is not examined.
            length = p.size() >= whole ? whole : 0;
        }
        else if (p.size() >= 3 && !(p[1] == cAddress && (p[2] == cPoll || p[2] == cRequest)))
        {
            // A start byte followed by something other than a poll or request to this address is
            // taken as it stands, so it cannot hold up later frames.
            length = p.size();
        }
    }
    else if (p[0] == cAddress)
    {
        length = p.size() >= 3 ? 3 : 0;
    }
    else
    {
        // The host's acknowledge of a result, or a stray byte.
        length = 1;
    }
    if (length == 0)
    {
        return;
    }
    std::vector<uint8_t> frame(mPending.begin(), mPending.begin() + static_cast<long>(length));
    mPending.erase(mPending.begin(), mPending.begin() + static_cast<long>(length));
    if (frame.size() == 3 && frame[0] == cStart && frame[2] == cPoll)
    {
        mPolls++;
        // With mReadyAtPoll at 3 the answers are 00, 00, 08, and 08 for each later poll until a
        // read request restarts the count.
        mAnswers.push_back(mReadyAtPoll != cNever && mPolls >= mReadyAtPoll ? cReady : cNotReady);
    }
    else if (frame.size() > cHeader && frame[0] == cStart && frame[2] == cRequest)
    {
        // The length alone tells a read from a write. Only a read restarts the poll count and gets
        // the settable acknowledge.
        const bool read = frame[cHeader] == cReadLength;
        if (read)
        {
            mPolls = 0;
        }
        mAnswers.push_back(read ? mAcknowledge : cTaken);
    }
    else if (frame.size() == 3 && frame[0] == cAddress && frame[2] == cResultRequest)
    {
        mAnswers.insert(mAnswers.end(), mResult.begin(), mResult.end());
    }
    // Frames that got no answer are logged too, so a test sees everything the host sent.
    mFrames.push_back(std::move(frame));
    if (!mPending.empty())
    {
        // Called again only while bytes remain, since Take reads the first one unconditionally.
        Take();
    }
}
