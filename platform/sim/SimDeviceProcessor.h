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

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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
    };

    static constexpr unsigned kWindowWords = 32;
    static constexpr unsigned kPayloadBytes = 124;
    static constexpr uint8_t kTandemRecordProtocol = 3;
    // The processor's own sender byte.
    static constexpr uint8_t kSender = 2;

    // Installs its hooks on the mailbox's two status words and starts its thread.
    SimDeviceProcessor(const SimMailboxModel& model, SimRegisterSpace& registers,
                       SimInterruptController& interrupts, std::string systemName, std::string systemAddress);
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

    // Protocol-3 payloads of the system-information exchange: the sequence number of a request (false
    // when the bytes are not one), and the bytes of a response.
    static bool ParseSystemInfoRequest(const std::string& bytes, uint32_t& sequenceNumber);
    static std::string BuildSystemInfoResponse(uint32_t sequenceNumber, const std::string& name,
                                               const std::string& address);

private:
    void Run();
    // Called with mLock held.
    void TakeHostMessage();
    void PostPending();

    const SimMailboxModel& mModel;
    SimRegisterSpace& mRegisters;
    SimInterruptController& mInterrupts;
    std::string mSystemName;
    std::string mSystemAddress;
    std::mutex mLock;
    std::condition_variable mWake;
    std::condition_variable mTaken;
    bool mStop;
    bool mTake;
    bool mChanged;
    std::deque<Message> mPending;
    std::vector<Message> mReceived;
    std::thread mThread;
};
