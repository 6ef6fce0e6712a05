#pragma once

// The board's own processor as the host meets it: the far side of the peer-to-peer mailbox (endpoint 1).
// The mailbox is 64 registers holding one 32-word message window per direction: 31 payload words packed
// big-endian and a status word of sender (bits 31-24), protocol (bits 23-16) and byte length (bits 15-0),
// 0 meaning empty. The processor reads the window the host writes (words 32-63) and writes the one the
// host reads (words 0-31).
//
// As the board's firmware does, the processor empties the host's outgoing window as soon as the host has
// written its status word and then raises the outgoing-direction interrupt, and posts a message into the
// host's incoming window only while that window is empty, raising the incoming-direction interrupt. It
// answers a system-information request (protocol 3) with its system name and address. Tests can hold the
// host's window occupied (a busy processor) and post scripted messages.
//
// A board that streams (see SimFrameSource) makes a frame every frame period once its host has introduced
// itself with its first system-information request, and announces each in a frame notice, frame numbers
// counting from 1. Like the hardware, it does not wait for a slow host: a notice goes out only when, at
// the frame's time, the host's incoming window is empty and nothing else waits for it; otherwise the frame
// is dropped on the device and the host sees the frame number jump. The buffer of an announced frame is
// held until the host has moved the frame: the host handles one message at a time, so it has done with a
// notice once it takes the next message from its window. Clip messages and system-information
// answers are queued and never dropped. In real time a frame thread keeps the rate on the steady clock
// (frame k at the start plus k periods, so that late wake-ups do not add up); on a manual clock each
// ProduceFrame (SimPCIFunction::StepFrame) makes exactly one frame on the caller's thread.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class SimFrameSource;
class SimInterruptController;
class SimRegisterSpace;

// Where a board keeps its mailbox and which interrupt status bits its two directions raise.
struct SimMailboxModel
{
    const char* name;         // the board, as EKV_SIM_DEVICES names it
    uint32_t base;            // FPGA-window register of mailbox word 0
    uint32_t hostIncomingBit; // raised when the processor posted into words 0-31
    uint32_t hostOutgoingBit; // raised when the processor emptied words 32-63
};

inline constexpr SimMailboxModel cSimMailboxModels[] = {
    {"Pemto", 3392, 0x400, 0x800},
    {"ZefraQuad", 3392, 0x400, 0x800},
};

// The mailbox of the board of that name, or null for a board without one.
const SimMailboxModel* SimFindMailboxModel(const char* name);

class SimDeviceProcessor
{
public:
    // One message as it stood in a window.
    struct Message
    {
        uint8_t protocol;
        uint8_t sender;
        std::string bytes;
        // The frame buffer a frame notice names; kNoBuffer for other messages.
        int64_t buffer = kNoBuffer;
        // The frame a frame notice announces; 0 for other messages.
        uint32_t frameNumber = 0;
    };
    static constexpr int64_t kNoBuffer = -1;

    static constexpr unsigned kWindowWords = 32;
    static constexpr unsigned kPayloadBytes = 124;
    static constexpr uint8_t kTandemRecordProtocol = 3;
    // The processor's own sender byte.
    static constexpr uint8_t kSender = 2;

    // Installs its hooks on the mailbox's two status words and starts its thread. With frames (which must
    // outlive the processor) it streams them: on its own frame thread in real time, else on ProduceFrame.
    SimDeviceProcessor(const SimMailboxModel& model, SimRegisterSpace& registers,
                       SimInterruptController& interrupts, std::string systemName, std::string systemAddress,
                       SimFrameSource* frames = nullptr, bool manualClock = true);
    ~SimDeviceProcessor();

    SimDeviceProcessor(const SimDeviceProcessor&) = delete;
    SimDeviceProcessor& operator=(const SimDeviceProcessor&) = delete;

    // Queues a message for the host; it is posted once the host's incoming window is empty. False for
    // more than 124 bytes.
    bool Post(uint8_t protocol, uint8_t sender, const std::string& bytes);
    // While false, the processor leaves what the host wrote in the window, so the host sees it full.
    void SetTakeMessages(bool take);
    // The messages taken from the host, in order.
    std::vector<Message> Received();
    // Waits (at most the time given) until that many messages were taken.
    bool WaitForReceived(size_t count, unsigned milliseconds);
    // Messages queued and not yet posted.
    size_t Pending();

    // One frame period on a manual clock: makes the next frame and announces or drops it. False when no
    // frame was made (no frames, a real-time clock, no host yet, or the board is gone).
    bool ProduceFrame();
    // Waits (at most the time given) until nothing is queued for the host and its incoming window is empty.
    bool WaitForHostIdle(unsigned milliseconds);
    // Whether the host has introduced itself, so that frames stream.
    bool Streaming();
    // Frames made since streaming began, and those of them that the host never heard of.
    uint64_t FramesProduced();
    uint64_t FramesDropped();
    // The board left the bus: it makes no more frames and neither takes nor posts messages.
    void Unplug();
    // Called on the processor's thread with the frame number of each frame notice as it is posted, just
    // before the host's interrupt is raised. Set it before frames stream; an empty function removes it.
    void SetNoticeObserver(std::function<void(uint32_t frameNumber)> observer);

    // Protocol-3 payloads of the system-information exchange: the sequence number of a request (false
    // when the bytes are not one), and the bytes of a response.
    static bool ParseSystemInfoRequest(const std::string& bytes, uint32_t& sequenceNumber);
    static std::string BuildSystemInfoResponse(uint32_t sequenceNumber, const std::string& name,
                                               const std::string& address);

private:
    void Run();
    void RunFrames();
    bool MakeFrame();
    // Called with mLock held.
    void TakeHostMessage();
    // The host emptied its incoming window: it has done with the message before the one it took.
    void HostTookMessage();
    void PostPending();
    bool HostIdle() const;
    // Queues a message of the processor's own; false (nothing queued) when it would not fit the window.
    bool Queue(std::string bytes);

    const SimMailboxModel& mModel;
    SimRegisterSpace& mRegisters;
    SimInterruptController& mInterrupts;
    std::string mSystemName;
    std::string mSystemAddress;
    std::mutex mLock;
    std::condition_variable mWake;
    std::condition_variable mTaken;
    // Signalled whenever the host's incoming side or the queue changes, and on streaming or stopping.
    std::condition_variable mHostSide;
    std::function<void(uint32_t)> mNoticeObserver;
    bool mStop;
    bool mTake;
    bool mChanged;
    bool mPresent;
    std::deque<Message> mPending;
    // The frame buffers of the notice in the host's window and of the one the host took last.
    int64_t mWindowBuffer;
    int64_t mHostBuffer;
    std::vector<Message> mReceived;

    SimFrameSource* mFrames;
    const bool mManualClock;
    // Frames are made one at a time, outside mLock, by the frame thread or ProduceFrame's caller.
    std::mutex mProduceLock;
    bool mStreaming;
    uint32_t mFrameNumber;
    uint32_t mSequenceNumber;
    uint64_t mFramesProduced;
    uint64_t mFramesDropped;

    std::thread mThread;
    std::thread mFrameThread;
};
