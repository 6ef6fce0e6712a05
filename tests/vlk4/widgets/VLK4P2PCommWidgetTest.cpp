// The mailbox block against the board's own processor, through the program's transport and the driver.

#include "vlk4/widgets/VLK4P2PCommWidget.h"
#include "platform/sim/SimDeviceProcessor.h"
#include "platform/sim/SimPCIFunction.h"
#include "tests/vlk4/device/VLK4CapturingIO.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/utility/VLK4TandemRecordMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The Pemto's mailbox: the host reads words 0-31 and writes words 32-63.
constexpr uint32_t kBase = 3392;
// Each side's window is 32 words: 31 of payload, which is 124 bytes, and the status word last.
constexpr uint32_t kHostIncomingStatus = kBase + 31;
constexpr uint32_t kHostOutgoing = kBase + 32;
constexpr uint32_t kHostOutgoingStatus = kBase + 63;
// An upper bound for waits that are expected to succeed; they end as soon as the event comes, so a
// passing run does not spend this time.
constexpr unsigned int kLongWaitMs = 5000;

// A pattern in which no byte repeats within 256, since 37 is odd, so a lost or swapped byte shows.
// The seed shifts the whole pattern, which tells messages apart: seed 1 starts with 0x8B, seed 2
// with 0x96.
std::string Bytes(size_t size, unsigned seed = 1)
{
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; i++)
    {
        bytes[i] = static_cast<char>(i * 37 + seed * 11 + 0x80);
    }
    return bytes;
}

// Runs the block on a simulated Pemto whose processor is the other end of the mailbox. The tests
// act as the host through the block, steer the processor directly, and look at the registers
// behind both.
class VLK4P2PCommWidgetTest : public VLK4BlockOnBoardTest<VLK4P2PCommWidget>
{
protected:
    VLK4P2PCommWidgetTest()
        : VLK4BlockOnBoardTest("Pemto", VLK4_FeatureTable_Pemto, VLK4_WidgetType_P2PComm, 0)
    {
    }

    void SetUp() override
    {
        // A fatal failure in the base's SetUp returns only from that function. The wrapper stops
        // this one as well, before the block and the processor are fetched from a board that did
        // not come up.
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mMailbox = GetBlock(0);
        mProcessor = mBoard.Hardware().Processor();
        ASSERT_NE(nullptr, mProcessor);
        // As the recording engine does before it talks to the processor: from here on the device's
        // mailbox interrupts are kept for the block's waits.
        ASSERT_EQ(2, mMailbox->IncomingInterruptClear());
        ASSERT_EQ(2, mMailbox->OutgoingInterruptClear());
    }

    // These two go straight to the board's registers, past the block and the driver, so they show
    // what was really stored and can plant words no message would produce.
    uint32_t Peek(uint32_t reg) { return mBoard.Hardware().Registers().Peek(reg); }
    void Poke(uint32_t reg, uint32_t value) { mBoard.Hardware().Registers().Poke(reg, value); }

    VLK4P2PCommWidget* mMailbox = nullptr;
    SimDeviceProcessor* mProcessor = nullptr;
};

TEST_F(VLK4P2PCommWidgetTest, TheHostSideReadsTheLowerWindowAndWritesTheUpperOne)
{
    VLK4InterruptSource incoming = VLK4_InterruptSource_None;
    VLK4InterruptSource outgoing = VLK4_InterruptSource_None;
    EXPECT_EQ(2, mMailbox->GetIncomingInterruptSource(incoming));
    EXPECT_EQ(2, mMailbox->GetOutgoingInterruptSource(outgoing));
    EXPECT_EQ(VLK4_InterruptSource_P2PComm1, incoming);
    EXPECT_EQ(VLK4_InterruptSource_P2PComm2, outgoing);
    // Nothing has been sent yet, so the outgoing window is empty and both forms of the question
    // must say yes.
    bool ok = false;
    EXPECT_EQ(2, mMailbox->GetOkToSend(ok));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(mMailbox->isOkToSend());
}

TEST_F(VLK4P2PCommWidgetTest, MessagesOfEverySizeReachTheProcessorWhole)
{
    // Chosen around the word size and the window: no payload at all, a part of a word, exactly one
    // word, one byte more, and the window one short of full and full.
    const std::vector<size_t> sizes = {0, 1, 4, 5, 123, 124};
    for (size_t i = 0; i < sizes.size(); i++)
    {
        SCOPED_TRACE(sizes[i]);
        EXPECT_EQ(2, mMailbox->WriteMessage(3, 1, Bytes(sizes[i], static_cast<unsigned>(i)), 200));
        // The count covers all the messages since the test began, so waiting for i + 1 makes
        // element i the one just sent.
        ASSERT_TRUE(mProcessor->WaitForReceived(i + 1, kLongWaitMs));
        const SimDeviceProcessor::Message message = mProcessor->Received()[i];
        EXPECT_EQ(3, message.protocol);
        EXPECT_EQ(1, message.sender);
        EXPECT_EQ(Bytes(sizes[i], static_cast<unsigned>(i)), message.bytes);
    }
}

TEST_F(VLK4P2PCommWidgetTest, PayloadBytesArePackedBigEndianUnderTheStatusWord)
{
    // The processor is held off so that the message stays in the window and its words can be
    // looked at.
    mProcessor->SetTakeMessages(false);
    // Old contents in the second word, to show that the three bytes after the last payload byte
    // are written as zeros and not left over.
    Poke(kHostOutgoing + 1, 0xFFFFFFFF);
    ASSERT_EQ(2, mMailbox->WriteMessage(3, 1, std::string("\x01\x02\x03\x04\x05", 5), 0));
    EXPECT_EQ(0x01020304u, Peek(kHostOutgoing));
    EXPECT_EQ(0x05000000u, Peek(kHostOutgoing + 1));
    // From the top: sender 1 in one byte, protocol 3 in the next, and the length 5 at the bottom.
    EXPECT_EQ(0x01030005u, Peek(kHostOutgoingStatus));

    // The processor has not emptied the window yet.
    EXPECT_FALSE(mMailbox->isOkToSend());
    mProcessor->SetTakeMessages(true);
    ASSERT_TRUE(mProcessor->WaitForReceived(1, kLongWaitMs));
    EXPECT_EQ(std::string("\x01\x02\x03\x04\x05", 5), mProcessor->Received()[0].bytes);
}

// 125 bytes is one more than the 31 payload words hold. Both the status and the first payload word
// must stay zero, so the length is checked before anything is written.
TEST_F(VLK4P2PCommWidgetTest, AMessageBeyondTheWindowIsRefusedAndWritesNothing)
{
    EXPECT_EQ(-4, mMailbox->WriteMessage(3, 1, Bytes(125), 200));
    EXPECT_EQ(0u, Peek(kHostOutgoingStatus));
    EXPECT_EQ(0u, Peek(kHostOutgoing));
    EXPECT_FALSE(mProcessor->WaitForReceived(1, 50));
}

// Sender 0, protocol 0 and length 0 make a status word of 0, which is also what an empty window
// shows, so the processor could never notice such a message.
TEST_F(VLK4P2PCommWidgetTest, AMessageWhoseStatusWordWouldBeZeroIsRefused)
{
    EXPECT_EQ(-11, mMailbox->WriteMessage(0, 0, std::string(), 200));
    // With a sender or a protocol the empty message is a message.
    EXPECT_EQ(2, mMailbox->WriteMessage(3, 1, std::string(), 200));
    ASSERT_TRUE(mProcessor->WaitForReceived(1, kLongWaitMs));
    // Just the second message arrived; the refused one left no trace.
    EXPECT_EQ(1u, mProcessor->Received().size());
}

TEST_F(VLK4P2PCommWidgetTest, AnOccupiedWindowIsBusyWithoutATimeoutAndTimesOutWithOne)
{
    mProcessor->SetTakeMessages(false);
    ASSERT_EQ(2, mMailbox->WriteMessage(3, 1, Bytes(8, 1), 0));

    // With a timeout of 0 the occupied window is reported at once as -10; with a timeout the
    // writer waits it out and gets -3.
    EXPECT_EQ(-10, mMailbox->WriteMessage(3, 1, Bytes(8, 2), 0));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(-3, mMailbox->WriteMessage(3, 1, Bytes(8, 3), 100));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    // Neither refused message touched the waiting one.
    EXPECT_EQ(0x01030008u, Peek(kHostOutgoingStatus));
    // The three messages start with 0x8B, 0x96 and 0xA1, so the top byte tells whose payload is in
    // the window.
    EXPECT_EQ(static_cast<uint32_t>(static_cast<uint8_t>(Bytes(8, 1)[0])) << 24,
              Peek(kHostOutgoing) & 0xFF000000u);
}

TEST_F(VLK4P2PCommWidgetTest, AWaitingWriterSendsOnceTheProcessorEmptiesTheWindow)
{
    mProcessor->SetTakeMessages(false);
    ASSERT_EQ(2, mMailbox->WriteMessage(3, 1, Bytes(8, 1), 0));

    EKVStatus result = 0;
    // From here to the join only EXPECT checks may stand: an ASSERT would return early and destroy
    // a thread still joinable, which ends the program. The result is read after the join, so it
    // needs no lock.
    std::thread writer([&] { result = mMailbox->WriteMessage(3, 1, Bytes(12, 2), kLongWaitMs); });
    // The writer found the window occupied and sleeps in the driver for the processor to empty it.
    EXPECT_TRUE(mBoard.WaitForSleepersInDriver(1));
    // Released only once the writer sleeps; otherwise the window might be free before the writer
    // looked, and the wake-up would go untested.
    mProcessor->SetTakeMessages(true);
    writer.join();

    EXPECT_EQ(2, result);
    ASSERT_TRUE(mProcessor->WaitForReceived(2, kLongWaitMs));
    const std::vector<SimDeviceProcessor::Message> received = mProcessor->Received();
    EXPECT_EQ(Bytes(8, 1), received[0].bytes);
    EXPECT_EQ(Bytes(12, 2), received[1].bytes);
}

// All three messages are posted before the first is read. The window holds one at a time, so each
// read has to free it before the next message can appear.
TEST_F(VLK4P2PCommWidgetTest, MessagesFromTheProcessorAreReadWholeAndInOrder)
{
    ASSERT_TRUE(mProcessor->Post(3, 2, Bytes(124, 4)));
    ASSERT_TRUE(mProcessor->Post(3, 2, Bytes(5, 5)));
    ASSERT_TRUE(mProcessor->Post(3, 2, std::string()));

    const std::vector<std::string> expected = {Bytes(124, 4), Bytes(5, 5), std::string()};
    for (const std::string& bytes : expected)
    {
        SCOPED_TRACE(bytes.size());
        ASSERT_EQ(2, mMailbox->IncomingInterruptWait(kLongWaitMs));
        VLK4_P2PCommProtocol protocol = 0;
        VLK4_P2PCommSenderID sender = 0;
        // The old text must be replaced completely, which the last, empty message shows best.
        std::string read = "stale";
        ASSERT_EQ(2, mMailbox->CheckAndReadMessage(protocol, sender, read));
        EXPECT_EQ(3, protocol);
        EXPECT_EQ(2, sender);
        EXPECT_EQ(bytes, read);
    }
    VLK4_P2PCommProtocol protocol = 0;
    VLK4_P2PCommSenderID sender = 0;
    std::string read;
    // With no message left the read answers -19 at once instead of waiting.
    EXPECT_EQ(-19, mMailbox->CheckAndReadMessage(protocol, sender, read));
    EXPECT_EQ(0u, mProcessor->Pending());
}

// The message has protocol 5. Asking for 3 gives -19, the same status as an empty window, but
// protocol and sender are still filled in, so the caller can see what is waiting.
TEST_F(VLK4P2PCommWidgetTest, AnotherProtocolStaysInTheWindowUntilAnyProtocolIsRead)
{
    ASSERT_TRUE(mProcessor->Post(5, 2, Bytes(6)));
    ASSERT_EQ(2, mMailbox->IncomingInterruptWait(kLongWaitMs));

    VLK4_P2PCommProtocol protocol = 0;
    VLK4_P2PCommSenderID sender = 0;
    std::string read;
    EXPECT_EQ(-19, mMailbox->CheckAndReadMessage(3, protocol, sender, read));
    EXPECT_EQ(5, protocol);
    EXPECT_EQ(2, sender);
    // Sender 2, protocol 5, length 6: the message is untouched and can still be read.
    EXPECT_EQ(0x02050006u, Peek(kHostIncomingStatus));
    EXPECT_EQ(-19, mMailbox->CheckAndReadMessageMatch(3, sender, read));

    // Protocol 1 matches a message of any protocol. The read then writes 0 to the status word,
    // which frees the window.
    EXPECT_EQ(2, mMailbox->CheckAndReadMessageMatch(1, sender, read));
    EXPECT_EQ(Bytes(6), read);
    EXPECT_EQ(0u, Peek(kHostIncomingStatus));
}

TEST_F(VLK4P2PCommWidgetTest, ALengthBeyondTheWindowIsRefusedAndLeftInPlace)
{
    // A status word planted by hand: sender 2, protocol 3 and length 0x7D, which is 125 and one
    // byte too long. The header is still reported, but the text and the window are left as they
    // were.
    Poke(kHostIncomingStatus, 0x0203007D);
    VLK4_P2PCommProtocol protocol = 0;
    VLK4_P2PCommSenderID sender = 0;
    std::string read = "kept";
    EXPECT_EQ(-4, mMailbox->CheckAndReadMessage(protocol, sender, read));
    EXPECT_EQ(3, protocol);
    EXPECT_EQ(2, sender);
    EXPECT_EQ("kept", read);
    EXPECT_EQ(0x0203007Du, Peek(kHostIncomingStatus));
}

TEST_F(VLK4P2PCommWidgetTest, WaitingForAnIncomingMessageTimesOut)
{
    // No message was posted, so the wait runs its full 20 ms; clearing both interrupts afterwards
    // must still succeed.
    EXPECT_EQ(-3, mMailbox->IncomingInterruptWait(20));
    EXPECT_EQ(2, mMailbox->IncomingInterruptClear());
    EXPECT_EQ(2, mMailbox->OutgoingInterruptClear());
}

TEST_F(VLK4P2PCommWidgetTest, TheProcessorAnswersASystemInformationRequest)
{
    std::string request;
    // The sequence number 41 is arbitrary; the reply must carry it back, which ties it to this
    // request.
    ASSERT_EQ(2, VLK4TandemRecordMessage::BuildSystemInfoRequest(41, request));
    ASSERT_EQ(2, mMailbox->WriteMessage(VLK4_P2PCommProtocol_TandemRecord, VLK4_P2PCommSenderID_Host, request,
                                        200));
    ASSERT_EQ(2, mMailbox->IncomingInterruptWait(kLongWaitMs));

    VLK4_P2PCommSenderID sender = 0;
    std::string reply;
    ASSERT_EQ(2, mMailbox->CheckAndReadMessageMatch(VLK4_P2PCommProtocol_TandemRecord, sender, reply));
    ekv::vlk4tandemrecord::BaseMessage message;
    ASSERT_EQ(2, VLK4TandemRecordMessage::Parse(reply, message));
    // Asked first because protobuf's GetExtension returns a default message for one that is not
    // set, and the failure would then show only as empty fields.
    ASSERT_TRUE(message.HasExtension(ekv::vlk4tandemrecord::system_info_response));
    const ekv::vlk4tandemrecord::SystemInfoResponseMessage& response =
        message.GetExtension(ekv::vlk4tandemrecord::system_info_response);
    EXPECT_EQ(41u, response.sequence_number());
    EXPECT_EQ("Pemto", response.system_name());
    EXPECT_EQ("169.254.7.1", response.system_ip_address());
}

// The block alone over a transport whose replies the test scripts.
class VLK4P2PCommWidgetScriptTest : public ::testing::Test
{
protected:
    // One register access as the block asked for it. A failed access is recorded too, so the list
    // shows attempts, not successes.
    struct Access
    {
        bool write;
        uint32_t reg;
        uint32_t value;
    };

    // No feature table is added here, because the tests differ in which one they need and the last
    // uses none.
    void SetUp() override { ASSERT_EQ(2, mControl.Initialize(&mTransport, "Pemto", 1)); }

    // Register reads answer from the words given (0 for the others); the access to failReg of the
    // kind given fails with -8.
    void Script(std::vector<std::pair<uint32_t, uint32_t>> words, bool failWrite, uint32_t failReg)
    {
        // The arguments are captured by value because the reply runs long after Script has
        // returned.
        mTransport.reply = [this, words, failWrite, failReg](unsigned char* message)
        {
            uint64_t flags = 0;
            uint64_t reg = 0;
            uint64_t value = 0;
            std::memcpy(&flags, message + 56, sizeof(flags));
            std::memcpy(&reg, message + 64, sizeof(reg));
            std::memcpy(&value, message + 72, sizeof(value));
            const bool write = flags == 1;
            mAccesses.push_back({write, static_cast<uint32_t>(reg), static_cast<uint32_t>(value)});
            // Both kind and register must match. A failReg of 0 therefore makes nothing fail,
            // since the mailbox's registers start at 3392.
            const bool fail = write == failWrite && reg == failReg;
            VLK4CapturingIO::Put(message, 16, fail ? static_cast<uint64_t>(-8) : 2);
            if (!write)
            {
                uint32_t answer = 0;
                for (const auto& word : words)
                {
                    if (word.first == reg)
                    {
                        answer = word.second;
                    }
                }
                VLK4CapturingIO::Put(message, 72, answer);
            }
        };
        // The transport call itself succeeds; a failure travels in the status written into the
        // message.
        mTransport.result = 2;
    }

    bool Wrote(uint32_t reg) const
    {
        for (const Access& access : mAccesses)
        {
            if (access.write && access.reg == reg)
            {
                return true;
            }
        }
        return false;
    }

    // Declared before the control, which holds its address, so it is destroyed after it.
    VLK4CapturingIO mTransport;
    VLK4DeviceControl mControl;
    std::vector<Access> mAccesses;
};

// Nine bytes need three payload words. The second one fails, so neither the third nor the status
// word may be written; as the status word announces the message, the receiver never sees half of
// one.
TEST_F(VLK4P2PCommWidgetScriptTest, AFailedPayloadWriteEndsTheMessageBeforeItsStatusWord)
{
    ASSERT_EQ(2, mControl.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Pemto, 0));
    VLK4P2PCommWidget mailbox;
    ASSERT_EQ(2, mailbox.Initialize(&mControl, 0));
    Script({}, true, kHostOutgoing + 1);

    EXPECT_EQ(-8, mailbox.WriteMessage(3, 1, Bytes(9), 0));
    EXPECT_TRUE(Wrote(kHostOutgoing));
    EXPECT_FALSE(Wrote(kHostOutgoing + 2));
    EXPECT_FALSE(Wrote(kHostOutgoingStatus));

    // The lock was given back: the next writer is not held up.
    mAccesses.clear();
    Script({}, true, 0);
    EXPECT_EQ(2, mailbox.WriteMessage(3, 1, Bytes(9), 0));
    EXPECT_TRUE(Wrote(kHostOutgoingStatus));
}

TEST_F(VLK4P2PCommWidgetScriptTest, AFailedPayloadReadLeavesTheMessageInTheWindow)
{
    ASSERT_EQ(2, mControl.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Pemto, 0));
    VLK4P2PCommWidget mailbox;
    ASSERT_EQ(2, mailbox.Initialize(&mControl, 0));
    // The status promises nine bytes, the first word can be read and the second fails. The text
    // must stay as it was and the window must not be freed, so the message can be read again.
    Script({{kHostIncomingStatus, 0x02030009}, {kBase, 0x41424344}}, false, kBase + 1);

    VLK4_P2PCommProtocol protocol = 0;
    VLK4_P2PCommSenderID sender = 0;
    std::string read = "kept";
    EXPECT_EQ(-8, mailbox.CheckAndReadMessage(protocol, sender, read));
    EXPECT_EQ("kept", read);
    EXPECT_FALSE(Wrote(kHostIncomingStatus));

    // The same message with every read succeeding. Only 0x49 of the third word belongs to the nine
    // bytes, so none of the 0xFF bytes after it may reach the text.
    Script({{kHostIncomingStatus, 0x02030009},
            {kBase, 0x41424344},
            {kBase + 1, 0x45464748},
            {kBase + 2, 0x49FFFFFF}},
           false, 0);
    EXPECT_EQ(2, mailbox.CheckAndReadMessage(protocol, sender, read));
    EXPECT_EQ("ABCDEFGHI", read);
    EXPECT_TRUE(Wrote(kHostIncomingStatus));
}

// With the processor's table the roles turn round: it waits for the interrupt the host sends with
// and writes into the window the host reads, at kBase with its status word at kBase + 31.
TEST_F(VLK4P2PCommWidgetScriptTest, TheProcessorSideUsesTheOtherWindowAndTheBlockNeedsItsInstance)
{
    ASSERT_EQ(2, mControl.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_PemtoPPC, 0));
    VLK4P2PCommWidget mailbox;
    // The refused instance leaves the object usable; the same one is initialized with instance 0
    // next.
    EXPECT_EQ(-12, mailbox.Initialize(&mControl, 1));
    ASSERT_EQ(2, mailbox.Initialize(&mControl, 0));
    VLK4InterruptSource incoming = VLK4_InterruptSource_None;
    VLK4InterruptSource outgoing = VLK4_InterruptSource_None;
    mailbox.GetIncomingInterruptSource(incoming);
    mailbox.GetOutgoingInterruptSource(outgoing);
    EXPECT_EQ(VLK4_InterruptSource_P2PComm2, incoming);
    EXPECT_EQ(VLK4_InterruptSource_P2PComm1, outgoing);

    Script({}, true, 0);
    EXPECT_EQ(2, mailbox.WriteMessage(3, 2, Bytes(1), 0));
    EXPECT_TRUE(Wrote(kBase));
    EXPECT_TRUE(Wrote(kHostIncomingStatus));
}

TEST_F(VLK4P2PCommWidgetScriptTest, EveryWaitButATimeoutEndsWithTheInterruptCleared)
{
    ASSERT_EQ(2, mControl.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Pemto, 0));
    VLK4P2PCommWidget mailbox;
    ASSERT_EQ(2, mailbox.Initialize(&mControl, 0));

    struct Case
    {
        int64_t wait;
        int64_t clear;
        EKVStatus result;
        bool cleared;
    };
    // Only the timeout, -3, leaves the interrupt alone. A woken or otherwise failed wait clears
    // it, and the status of the clear is returned only when the wait itself succeeded.
    const std::vector<Case> cases = {
        {2, 2, 2, true},
        // The first failure is the answer.
        {-9, 2, -9, true},
        {-9, -20, -9, true},
        {2, -20, -20, true},
        {-3, 2, -3, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wait);
        std::vector<uint64_t> masks;
        bool cleared = false;
        // The reply refers to this iteration's locals, so each iteration has to install its own
        // before it calls the block.
        mTransport.reply = [&](unsigned char* message)
        {
            uint64_t type = 0;
            uint64_t flags = 0;
            uint64_t mask = 0;
            std::memcpy(&type, message, sizeof(type));
            std::memcpy(&flags, message + 56, sizeof(flags));
            std::memcpy(&mask, message + 72, sizeof(mask));
            int64_t status = 2;
            // Messages of type 10 are the interrupt requests, and their flags tell them apart: 4
            // is the wait and 0x40 the clear.
            if (type != 10)
            {
                // Any other question (the driver's hardware state) finds the device running.
                VLK4CapturingIO::Put(message, 64, 2);
            }
            else if (flags == 1)
            {
                VLK4CapturingIO::Put(message, 64, 5);
            }
            else if (flags == 4)
            {
                // The masks of the wait and the clear go into one list, so the check at the end
                // shows that both name the same interrupt.
                masks.push_back(mask);
                status = c.wait;
                // A wait that ends woken ends by the interrupt it waited for.
                VLK4CapturingIO::Put(message, 80, mask);
            }
            else if (flags == 0x40)
            {
                masks.push_back(mask);
                cleared = true;
                status = c.clear;
            }
            VLK4CapturingIO::Put(message, 16, static_cast<uint64_t>(status));
        };
        EXPECT_EQ(c.result, mailbox.IncomingInterruptWait(100));
        EXPECT_EQ(c.cleared, cleared);
        // The incoming source of the host side is the first mailbox interrupt.
        for (uint64_t mask : masks)
        {
            EXPECT_EQ(0x400000u, mask);
        }
    }
}

// Without a feature table the lookup finds no mailbox, and the answer is the same -12 as for an
// instance the table does not have.
TEST_F(VLK4P2PCommWidgetScriptTest, ABlockWithoutItsFeatureIsAbsent)
{
    VLK4P2PCommWidget mailbox;
    EXPECT_EQ(-12, mailbox.Initialize(&mControl, 0));
}

} // namespace
