/*
 * Plays the device's side of a two-window register mailbox. A host write to a status word runs a
 * hook that wakes the processor thread, which takes the host's message, queues any answer and
 * posts the next pending message once the incoming window is free. Frames come from a second
 * thread in real time or from ProduceFrame on a manual clock, and their notices join the same
 * queue. mLock guards the queue, the flags and the handover of windows; where mProduceLock is
 * needed too, it is taken first. Interrupts are raised with mLock released.
 */
#include "platform/sim/SimDeviceProcessor.h"

#include "platform/iokit/kernel/RealtimeScheduling.h"
#include "platform/sim/SimFrameSource.h"
#include "platform/sim/SimInterruptController.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/SimTandemRecordWire.h"

#include <chrono>
#include <cstring>
#include <utility>

namespace
{

// Words of the host's incoming window (the processor's outgoing one) and of the host's outgoing window.
constexpr uint32_t kHostIncoming = 0;
constexpr uint32_t kHostOutgoing = 32;
// The last word of each 32-word window, so the status words lie at base + 31 and base + 63. Zero
// means that the window is free.
constexpr uint32_t kStatusWord = 31;

} // namespace

const SimMailboxModel* SimFindMailboxModel(const char* name)
{
    if (name == nullptr)
    {
        return nullptr;
    }
    for (const SimMailboxModel& model : cSimMailboxModels)
    {
        if (std::strcmp(model.name, name) == 0)
        {
            return &model;
        }
    }
    return nullptr;
}

// The hooks are set before the threads start. frames may be null, and then the device answers
// messages but never streams.
SimDeviceProcessor::SimDeviceProcessor(const SimMailboxModel& model, SimRegisterSpace& registers,
                                       SimInterruptController& interrupts, std::string systemName,
                                       std::string systemAddress, SimFrameSource* frames, bool manualClock)
    : mModel(model), mRegisters(registers), mInterrupts(interrupts), mSystemName(std::move(systemName)),
      mSystemAddress(std::move(systemAddress)), mStop(false), mTake(true), mChanged(false), mPresent(true),
      mWindowBuffer(kNoBuffer), mHostBuffer(kNoBuffer), mFrames(frames), mManualClock(manualClock),
      mStreaming(false), mFrameNumber(0), mSequenceNumber(0), mFramesProduced(0), mFramesDropped(0)
{
    // The two status words are where each side hands a window over; the payload words are plain storage.
    auto handOver = [this](uint32_t reg, uint32_t value)
    {
        std::lock_guard<std::mutex> hold(mLock);
        // mLock is held here and is not recursive, so Poke must store the value without running
        // this hook again.
        mRegisters.Poke(reg, value);
        mChanged = true;
        mWake.notify_all();
        mHostSide.notify_all();
    };
    mRegisters.SetWriteHook(mModel.base + kHostIncoming + kStatusWord, 1,
                            [this](uint32_t reg, uint32_t value)
                            {
                                std::lock_guard<std::mutex> hold(mLock);
                                // Only a change from nonzero to zero counts as taking a message,
                                // so the old value has to be read before Poke replaces it. A
                                // second zero releases nothing.
                                if (value == 0 && mRegisters.Peek(reg) != 0)
                                {
                                    HostTookMessage();
                                }
                                mRegisters.Poke(reg, value);
                                mChanged = true;
                                mWake.notify_all();
                                mHostSide.notify_all();
                            });
    mRegisters.SetWriteHook(mModel.base + kHostOutgoing + kStatusWord, 1, handOver);
    mThread = std::thread([this] { Run(); });
    // The device's processor and its frame clock are the board's own hardware, which does not share the
    // host's processors: a busy host must not slow them, or a benchmark beside it measures the stand-in.
    RequestRealtimeScheduling(mThread.native_handle(), RealtimeRank::DeviceEngine);
    if (mFrames != nullptr && !mManualClock)
    {
        mFrameThread = std::thread([this] { RunFrames(); });
        RequestRealtimeScheduling(mFrameThread.native_handle(), RealtimeRank::DeviceEngine);
    }
}

SimDeviceProcessor::~SimDeviceProcessor()
{
    {
        // Both conditions are signalled because Run sleeps on mWake and RunFrames on mHostSide.
        std::lock_guard<std::mutex> hold(mLock);
        mStop = true;
        mWake.notify_all();
        mHostSide.notify_all();
    }
    if (mFrameThread.joinable())
    {
        mFrameThread.join();
    }
    mThread.join();
}

// Refuses bytes that do not fit one window, as a message is never split. True means queued, not
// yet seen by the host.
bool SimDeviceProcessor::Post(uint8_t protocol, uint8_t sender, const std::string& bytes)
{
    if (bytes.size() > kPayloadBytes)
    {
        return false;
    }
    std::lock_guard<std::mutex> hold(mLock);
    mPending.push_back(Message{protocol, sender, bytes});
    mChanged = true;
    mWake.notify_all();
    return true;
}

void SimDeviceProcessor::SetTakeMessages(bool take)
{
    // While taking is off, a host message stays in its window with its status word set. The wake
    // lets the thread pick it up as soon as taking is on again.
    std::lock_guard<std::mutex> hold(mLock);
    mTake = take;
    mChanged = true;
    mWake.notify_all();
}

std::vector<SimDeviceProcessor::Message> SimDeviceProcessor::Received()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mReceived;
}

bool SimDeviceProcessor::WaitForReceived(size_t count, unsigned milliseconds)
{
    std::unique_lock<std::mutex> hold(mLock);
    // count is a total, not the number of messages after this call, so messages already received
    // satisfy it at once.
    return mTaken.wait_for(hold, std::chrono::milliseconds(milliseconds),
                           [&] { return mReceived.size() >= count; });
}

size_t SimDeviceProcessor::Pending()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mPending.size();
}

// Call with mLock held. An empty queue is not enough, because the last message may still sit
// unread in the window.
bool SimDeviceProcessor::HostIdle() const
{
    return mPending.empty() && mRegisters.Peek(mModel.base + kHostIncoming + kStatusWord) == 0;
}

bool SimDeviceProcessor::WaitForHostIdle(unsigned milliseconds)
{
    std::unique_lock<std::mutex> hold(mLock);
    return mHostSide.wait_for(hold, std::chrono::milliseconds(milliseconds), [&] { return HostIdle(); });
}

bool SimDeviceProcessor::Streaming()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mStreaming;
}

uint64_t SimDeviceProcessor::FramesProduced()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mFramesProduced;
}

uint64_t SimDeviceProcessor::FramesDropped()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mFramesDropped;
}

// Ends the frame thread. The processor thread stays until destruction, but neither takes nor posts
// messages from here on.
void SimDeviceProcessor::Unplug()
{
    std::lock_guard<std::mutex> hold(mLock);
    mPresent = false;
    mChanged = true;
    mWake.notify_all();
    mHostSide.notify_all();
}

// Returns false on a real-time clock, where the frame thread alone makes frames.
bool SimDeviceProcessor::ProduceFrame()
{
    return mManualClock && MakeFrame();
}

bool SimDeviceProcessor::MakeFrame()
{
    if (mFrames == nullptr)
    {
        return false;
    }
    // Keeps frames one at a time and in order while mLock is free during Produce, so that the
    // mailbox goes on working as the picture is written.
    std::lock_guard<std::mutex> producing(mProduceLock);
    uint32_t frameNumber = 0;
    {
        std::lock_guard<std::mutex> hold(mLock);
        if (!mStreaming || !mPresent || mStop)
        {
            return false;
        }
        // Numbers start at 1, which leaves 0 to mark messages that announce no frame. A dropped
        // frame still uses up its number.
        frameNumber = ++mFrameNumber;
    }

    // The frame lands in card memory first; only at the frame's time does the firmware look at the mailbox.
    SimFrame frame;
    const bool stored = mFrames->Produce(frameNumber, frame);

    std::lock_guard<std::mutex> hold(mLock);
    // Checked again, since the device may have been unplugged or stopped while mLock was free.
    if (!mPresent || mStop)
    {
        return false;
    }
    mFramesProduced++;
    // Sampled before the clip messages are queued; otherwise they would make the host look busy
    // and the first frame of a clip would be dropped.
    const bool idle = HostIdle();
    // The end goes before the start, so that a frame which does both closes the old clip before
    // the new one opens.
    if (frame.clipEnds)
    {
        Queue(SimTandemRecordWire::EndClip(++mSequenceNumber, frame.clipName));
    }
    if (frame.clipStarts)
    {
        Queue(SimTandemRecordWire::StartClip(++mSequenceNumber, frame.clipName));
    }
    // A frame that card memory could not hold is not announced either.
    if (!stored || !idle || !Queue(SimTandemRecordWire::NewFrame(frame, mSequenceNumber + 1)))
    {
        mFramesDropped++;
    }
    else
    {
        // The number is used up only when the notice is queued, so dropped frames leave no gap:
        // after message 7, a dropped frame and then a good one, the good one carries 8.
        mSequenceNumber++;
        // Held before mLock is released, so the notice cannot be posted while its buffer is still
        // free for reuse. HostTookMessage gives the buffer back.
        mFrames->Hold(frame.buffer);
        mPending.back().buffer = frame.buffer;
        mPending.back().frameNumber = frameNumber;
    }
    mChanged = true;
    mWake.notify_all();
    mHostSide.notify_all();
    return true;
}

// Call with mLock held. It does not wake the thread; the caller does that once all its messages
// are in.
bool SimDeviceProcessor::Queue(std::string bytes)
{
    if (bytes.size() > kPayloadBytes)
    {
        return false;
    }
    mPending.push_back(Message{kTandemRecordProtocol, kSender, std::move(bytes)});
    return true;
}

void SimDeviceProcessor::RunFrames()
{
    std::unique_lock<std::mutex> hold(mLock);
    // Stopping and unplugging end the wait too, or the destructor could not join a thread whose
    // host never introduced itself.
    mHostSide.wait(hold, [&] { return mStop || !mPresent || mStreaming; });
    if (mStop || !mPresent)
    {
        return;
    }
    // The frame memory is laid out before the clock starts, so that the first frames are not late.
    hold.unlock();
    {
        // Taken only after mLock is released, as MakeFrame takes the two in this order and the
        // reverse could deadlock.
        std::lock_guard<std::mutex> producing(mProduceLock);
        mFrames->Prepare();
    }
    hold.lock();
    // Frame k at the start plus k periods: the first frame comes a period after the host introduced itself,
    // by when it has taken the answer to its request.
    const auto start = std::chrono::steady_clock::now();
    for (uint64_t k = 1;; k++)
    {
        // Each due time is reckoned from the start, so delays do not add up. After a late frame
        // the next due time may have passed already, and that frame is made at once.
        const auto due = start + mFrames->Rate().Periods(k);
        if (mHostSide.wait_until(hold, due, [&] { return mStop || !mPresent; }))
        {
            return;
        }
        // MakeFrame locks mLock itself.
        hold.unlock();
        MakeFrame();
        hold.lock();
    }
}

void SimDeviceProcessor::Run()
{
    std::unique_lock<std::mutex> hold(mLock);
    while (!mStop)
    {
        mWake.wait(hold, [&] { return mStop || mChanged; });
        // Cleared before the work, not after it: both steps release mLock to raise interrupts, and
        // a change that arrives then must cause another pass.
        mChanged = false;
        if (mStop)
        {
            break;
        }
        TakeHostMessage();
        PostPending();
    }
}

// Called and left with mLock held, though it is released for the interrupt. Takes at most one
// message.
void SimDeviceProcessor::TakeHostMessage()
{
    const uint32_t window = mModel.base + kHostOutgoing;
    const uint32_t status = mRegisters.Peek(window + kStatusWord);
    if (!mTake || !mPresent || status == 0)
    {
        return;
    }
    // The status word holds the sender in bits 24 to 31, the protocol in bits 16 to 23 and the
    // length below: 0x02010005 is sender 2, protocol 1, 5 bytes.
    Message message{static_cast<uint8_t>(status >> 16), static_cast<uint8_t>(status >> 24), std::string()};
    // The firmware takes no more than the window holds, whatever the length claims.
    size_t length = status & 0xFFFF;
    if (length > kPayloadBytes)
    {
        length = kPayloadBytes;
    }
    for (size_t i = 0; i < length; i++)
    {
        // The first byte of a word is its highest. Byte 5 lies in word 1, shifted down by 16.
        const uint32_t word = mRegisters.Peek(window + static_cast<uint32_t>(i / 4));
        message.bytes.push_back(static_cast<char>(word >> (24 - 8 * (i % 4))));
    }
    // Frees the window before the interrupt, so that a host woken by it finds room for its next
    // message.
    mRegisters.Poke(window + kStatusWord, 0);

    uint32_t sequence = 0;
    if (message.protocol == kTandemRecordProtocol && ParseSystemInfoRequest(message.bytes, sequence))
    {
        // Queued in the same hold of mLock that starts streaming, so the answer precedes the first
        // frame notice.
        mPending.push_back(Message{kTandemRecordProtocol, kSender,
                                   BuildSystemInfoResponse(sequence, mSystemName, mSystemAddress)});
        // The device begins streaming once its host has introduced itself.
        if (mFrames != nullptr && !mStreaming)
        {
            mStreaming = true;
            mHostSide.notify_all();
        }
    }
    mReceived.push_back(std::move(message));
    mTaken.notify_all();

    // The host's handler may write a status word, and that hook needs mLock.
    mLock.unlock();
    mInterrupts.Raise(mModel.hostOutgoingBit);
    mLock.lock();
}

// Posts at most one message, and only into a free window. When the host clears the status word,
// its hook wakes the thread for the next. Like TakeHostMessage, it releases mLock for a while and
// returns with it held.
void SimDeviceProcessor::PostPending()
{
    const uint32_t window = mModel.base + kHostIncoming;
    if (mPending.empty() || !mPresent || mRegisters.Peek(window + kStatusWord) != 0)
    {
        return;
    }
    const Message message = std::move(mPending.front());
    mPending.pop_front();
    // Remembers which frame buffer the window now announces, for HostTookMessage to pass on.
    mWindowBuffer = message.buffer;
    for (uint32_t k = 0; k < kWindowWords - 1; k++)
    {
        uint32_t word = 0;
        // Bytes past the end become zero, so nothing of an earlier message remains. Five bytes
        // fill word 0 and the top byte of word 1.
        for (uint32_t b = 0; b < 4; b++)
        {
            const size_t i = k * 4 + b;
            if (i < message.bytes.size())
            {
                word |= static_cast<uint32_t>(static_cast<uint8_t>(message.bytes[i])) << (24 - 8 * b);
            }
        }
        mRegisters.Poke(window + k, word);
    }
    // The status word last: the host never sees a header whose payload is not yet in place.
    mRegisters.Poke(window + kStatusWord, static_cast<uint32_t>(message.sender) << 24 |
                                              static_cast<uint32_t>(message.protocol) << 16 |
                                              static_cast<uint32_t>(message.bytes.size()));
    mHostSide.notify_all();
    // Copied under mLock, because SetNoticeObserver may replace it once the lock is released. The
    // call comes before the interrupt, so the observer hears of the frame before the host is
    // signalled.
    const std::function<void(uint32_t)> observer = message.frameNumber != 0 ? mNoticeObserver : nullptr;
    mLock.unlock();
    if (observer)
    {
        observer(message.frameNumber);
    }
    mInterrupts.Raise(mModel.hostIncomingBit);
    mLock.lock();
}

void SimDeviceProcessor::SetNoticeObserver(std::function<void(uint32_t frameNumber)> observer)
{
    std::lock_guard<std::mutex> hold(mLock);
    mNoticeObserver = std::move(observer);
}

// Runs in the status hook with mLock held. A buffer outlives the taking of its notice by one
// message: when the host takes the notice of buffer A, A moves to mHostBuffer, and only when it
// takes the next message, of whatever kind, is A released. The host may thus read the frame until
// it clears the window again.
void SimDeviceProcessor::HostTookMessage()
{
    if (mHostBuffer != kNoBuffer)
    {
        mFrames->Release(static_cast<uint32_t>(mHostBuffer));
    }
    mHostBuffer = mWindowBuffer;
    mWindowBuffer = kNoBuffer;
}

// The request is nested: the outer field holds the bytes of an inner message, whose field 1 is the
// sequence number. If either is absent the result is false and sequenceNumber is untouched.
bool SimDeviceProcessor::ParseSystemInfoRequest(const std::string& bytes, uint32_t& sequenceNumber)
{
    uint64_t unused = 0;
    std::string request;
    if (!SimTandemRecordWire::FindField(bytes, SimTandemRecordWire::cSystemInfoRequest,
                                        SimTandemRecordWire::cWireBytes, unused, request))
    {
        return false;
    }
    uint64_t sequence = 0;
    std::string none;
    if (!SimTandemRecordWire::FindField(request, 1, SimTandemRecordWire::cWireVarint, sequence, none))
    {
        return false;
    }
    sequenceNumber = static_cast<uint32_t>(sequence);
    return true;
}

// Repeats the request's sequence number, so that the host can match the answer. The inner message
// is completed before it is wrapped as one field of the outer.
std::string SimDeviceProcessor::BuildSystemInfoResponse(uint32_t sequenceNumber, const std::string& name,
                                                        const std::string& address)
{
    std::string response;
    SimTandemRecordWire::WriteVarintField(response, 1, sequenceNumber);
    SimTandemRecordWire::WriteBytesField(response, 2, name);
    SimTandemRecordWire::WriteBytesField(response, 3, address);
    std::string bytes;
    SimTandemRecordWire::WriteBytesField(bytes, SimTandemRecordWire::cSystemInfoResponse, response);
    return bytes;
}
