/*
 * Sends the operations of VLK4LocalMessage through a capturing transport and checks what the
 * caller gets back. The transport records each message, may write a reply into the message's own
 * bytes, and returns a status of its own; the message class turns the transport status and the
 * reply's status word into one result and copies reply words to the caller's outputs. The tests
 * cover that result rule, the byte offset of each reply word, which outputs survive a failed send
 * and which are overwritten, and the base class, which sends nothing. A message must be given its
 * transport by Initialize before anything can be sent.
 */
#include "vlk4/device/VLK4LocalMessage.h"
#include "tests/vlk4/device/VLK4CapturingIO.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{

// One operation with fixed arguments. The lambdas drop whatever outputs they receive, since only
// the returned status is of interest to the rule being tested.
struct MessageKind
{
    std::string name;
    std::function<EKVStatus(VLK4LocalMessage&)> send;
};

// Two records, matching the count of 2 passed to RegisterCache.
_VLK4RegisterCacheData gRecords[2];
unsigned char gHostBuffer[16];

// The arguments have to get past the checks made before sending, because the test expects exactly
// one message per call. RegisterCache with both flags false, for example, would succeed without
// sending, so one flag is set here.
std::vector<MessageKind> MessageKinds()
{
    return {
        {"register write", [](VLK4LocalMessage& m) { return m.RegisterIOWrite(1, 2, 0, 0, 0); }},
        {"register read",
         [](VLK4LocalMessage& m)
         {
             unsigned int value = 0;
             return m.RegisterIORead(1, &value, 0, 0, 0);
         }},
        {"register information",
         [](VLK4LocalMessage& m)
         {
             unsigned int first = 0;
             unsigned int count = 0;
             unsigned long long flags = 0;
             return m.RegisterInfo(0, &first, &count, &flags);
         }},
        {"register cache", [](VLK4LocalMessage& m) { return m.RegisterCache(gRecords, 2, true, false); }},
        {"interrupt I/O",
         [](VLK4LocalMessage& m)
         {
             unsigned int handle = 1;
             _VLK4InterruptStatus status;
             return m.InterruptIO(&handle, 1, 1000, &status, 4);
         }},
        {"interrupt history",
         [](VLK4LocalMessage& m)
         {
             _VLK4InterruptHistory history;
             return m.InterruptHistory(&history);
         }},
        {"DMA transfer", [](VLK4LocalMessage& m)
         { return m.DmaTransfer(0, 0, gHostBuffer, 0, 16, 0, 0, 16, 1, false, true); }},
        {"DMA information",
         [](VLK4LocalMessage& m)
         {
             bool toCard = false;
             bool fromCard = false;
             unsigned long long info1 = 0;
             unsigned long long info2 = 0;
             return m.DmaInfo(0, 0, &toCard, &fromCard, &info1, &info2);
         }},
        {"hardware state",
         [](VLK4LocalMessage& m)
         {
             _VLK4HardwareState first = static_cast<_VLK4HardwareState>(0);
             _VLK4HardwareState second = static_cast<_VLK4HardwareState>(0);
             return m.HardwareState(first, second, 4);
         }},
        {"register sequence open",
         [](VLK4LocalMessage& m)
         {
             unsigned int index = 0;
             return m.RegisterSequenceInit(&index, 1, 4, 4, 32, 1);
         }},
        {"register sequence control",
         [](VLK4LocalMessage& m)
         {
             unsigned int index = 1;
             return m.RegisterSequenceControl(&index, 0, 0, 0, nullptr, 0, 0, 0, 0, 0x10);
         }},
        {"register sequence status",
         [](VLK4LocalMessage& m)
         {
             unsigned int index = 1;
             unsigned int state = 0;
             // Outputs the caller does not want may be null; only the sequence state is asked for.
             return m.RegisterSequenceStatus(&index, 0, &state, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                             nullptr, nullptr, 0x40);
         }},
    };
}

// What the transport and the receiver do, and the result a caller must see.
struct Outcome
{
    std::string name;
    EKVStatus transport;
    // False leaves the message as it was sent. That case must end in -1, so a message nobody
    // answered is not taken for a success.
    bool reply;
    // Written at byte 16 of the message. Only its low half counts, read as signed:
    // 0x00000001FFFFFFF6 becomes 0xFFFFFFF6, which is -10.
    uint64_t statusWord;
    EKVStatus expected;
};

// The failing transports come with a status word of 2, so code that looked at the word would
// wrongly return success. A transport result of 0 is also a failure and is passed on as 0, while a
// status word of 1 comes back unchanged as 1.
const std::vector<Outcome> cOutcomes = {
    // A transport failure is the result; the status word is not looked at.
    {"transport failed", -2, true, 2, -2},
    {"transport not open", -5, true, 2, -5},
    {"transport odd failure", 0, true, 2, 0},
    // Delivered: the low 32 bits of the status word, signed.
    {"done", 2, true, 2, 2},
    {"not owner", 2, true, static_cast<uint64_t>(-7ll), -7},
    {"nothing handled it", 2, false, 0, -1},
    {"high bits ignored", 2, true, 0x00000001FFFFFFF6ull, -10},
    {"high bits of a success", 2, true, 0x7FFFFFFF00000002ull, 2},
    {"positive non-2 success", 2, true, 1, 1},
};

// Runs all 12 operations against all 9 outcomes, 108 sends in total, so an operation with its own
// idea of the result would stand out by name in the trace.
TEST(VLK4LocalMessageTest, EveryKindFollowsTheResultRule)
{
    for (const MessageKind& kind : MessageKinds())
    {
        for (const Outcome& outcome : cOutcomes)
        {
            SCOPED_TRACE(kind.name + ", " + outcome.name);
            // New in each round, so the count of sent messages at the end belongs to this call
            // alone.
            VLK4CapturingIO transport;
            transport.result = outcome.transport;
            if (outcome.reply)
            {
                // Captures the outcome by reference, which holds because the reply is only used by
                // the send in this same round.
                transport.reply = [&](unsigned char* bytes)
                { VLK4CapturingIO::Put(bytes, 16, outcome.statusWord); };
            }
            VLK4LocalMessage message;
            ASSERT_EQ(2, message.Initialize(&transport));
            EXPECT_EQ(outcome.expected, kind.send(message));
            // One message even when the transport fails: there is no second attempt.
            EXPECT_EQ(1u, transport.sent.size());
        }
    }
}

// A null transport is refused with -11, and the message then answers operations as not
// initialised.
TEST(VLK4LocalMessageTest, WithoutATransportNothingIsSent)
{
    VLK4LocalMessage message;
    EXPECT_EQ(-11, message.Initialize(nullptr));
    EXPECT_EQ(EKV_STATUS_NOT_INITIALISED, message.RegisterIOWrite(1, 2, 0, 0, 0));
}

// The transport is set to fail, so the 2 can only come from returning before any send.
TEST(VLK4LocalMessageTest, RegisterCacheWithNothingToDoSendsNothing)
{
    VLK4CapturingIO transport;
    transport.result = -2;
    VLK4LocalMessage message;
    message.Initialize(&transport);
    EXPECT_EQ(2, message.RegisterCache(gRecords, 2, false, false));
    EXPECT_TRUE(transport.sent.empty());
}

// The null record is caught before sending and gives -6, so the transport sees nothing.
TEST(VLK4LocalMessageTest, InterruptHistoryWithoutARecordSendsNothing)
{
    VLK4CapturingIO transport;
    VLK4LocalMessage message;
    message.Initialize(&transport);
    EXPECT_EQ(-6, message.InterruptHistory(nullptr));
    EXPECT_TRUE(transport.sent.empty());
}

// A reply that fills every word after the header with a distinct value: word at +n holds 0x1000 + n,
// the flags word included.
void FillReply(unsigned char* bytes)
{
    // The bytes still hold the message just sent, so its header gives the total size and the fill
    // adapts to each kind of message.
    const auto* header = reinterpret_cast<const _VLK4MessageHeader*>(bytes);
    for (size_t offset = 56; offset < header->size; offset += 8)
    {
        VLK4CapturingIO::Put(bytes, offset, 0x1000 + offset);
    }
    // The status word lies inside the header, before the filled range, and has to be set
    // separately for the reply to count as a success.
    VLK4CapturingIO::Put(bytes, 16, 2);
}

// Expected values are written as 0x1000 plus the byte offset, so each line states where its word
// lies: the register value is read at 72 and must be 0x1048. A word read from the wrong place
// gives a different number. One message object is reused throughout, so no call may depend on what
// an earlier one left behind.
TEST(VLK4LocalMessageTest, RepliesAreReadFromTheirPlaces)
{
    VLK4CapturingIO transport;
    transport.reply = FillReply;
    VLK4LocalMessage message;
    message.Initialize(&transport);

    unsigned int value = 0;
    EXPECT_EQ(2, message.RegisterIORead(1, &value, 0, 0, 0));
    EXPECT_EQ(0x1000u + 72, value);

    unsigned int first = 0;
    unsigned int count = 0;
    unsigned long long flags = 0;
    EXPECT_EQ(2, message.RegisterInfo(0, &first, &count, &flags));
    // The reply holds the count at 80 and the first register at 88, the reverse of the parameter
    // order.
    EXPECT_EQ(0x1000u + 88, first);
    EXPECT_EQ(0x1000u + 80, count);
    EXPECT_EQ(0x1000u + 56, flags);

    bool toCard = false;
    bool fromCard = false;
    unsigned long long info1 = 0;
    unsigned long long info2 = 0;
    EXPECT_EQ(2, message.DmaInfo(0, 0, &toCard, &fromCard, &info1, &info2));
    // Flags word 0x1038: bits 0 and 1 clear.
    EXPECT_FALSE(toCard);
    EXPECT_FALSE(fromCard);
    EXPECT_EQ(0x1000u + 80, info1);
    EXPECT_EQ(0x1000u + 88, info2);
    // Sets one flag bit at a time: bit 0 is the direction to the card, bit 1 the direction from
    // it. The two information outputs may be null.
    transport.reply = [](unsigned char* bytes)
    {
        VLK4CapturingIO::Put(bytes, 56, 1);
        VLK4CapturingIO::Put(bytes, 16, 2);
    };
    EXPECT_EQ(2, message.DmaInfo(0, 0, &toCard, &fromCard, nullptr, nullptr));
    EXPECT_TRUE(toCard);
    EXPECT_FALSE(fromCard);
    transport.reply = [](unsigned char* bytes)
    {
        VLK4CapturingIO::Put(bytes, 56, 2);
        VLK4CapturingIO::Put(bytes, 16, 2);
    };
    EXPECT_EQ(2, message.DmaInfo(0, 0, &toCard, &fromCard, nullptr, nullptr));
    EXPECT_FALSE(toCard);
    EXPECT_TRUE(fromCard);

    transport.reply = [](unsigned char* bytes)
    {
        // The high half is filled with ones to show that only the low 32 bits of a state word are
        // used, leaving 2.
        VLK4CapturingIO::Put(bytes, 64, 0xFFFFFFFF00000002ull);
        VLK4CapturingIO::Put(bytes, 72, 4);
        VLK4CapturingIO::Put(bytes, 16, 2);
    };
    _VLK4HardwareState state1 = static_cast<_VLK4HardwareState>(0);
    _VLK4HardwareState state2 = static_cast<_VLK4HardwareState>(0);
    EXPECT_EQ(2, message.HardwareState(state1, state2, 4));
    EXPECT_EQ(VLK4_HardwareState_Running, state1);
    EXPECT_EQ(VLK4_HardwareState_Configuring, state2);

    transport.reply = FillReply;
    _VLK4InterruptHistory history;
    EXPECT_EQ(2, message.InterruptHistory(&history));
    // The history starts at the flags word.
    EXPECT_EQ(0x1000u + 56, history.sourceCounts[0]);
    // Each array has 64 words of 8 bytes, 512 bytes in all. The counts therefore end at 56 + 63 *
    // 8 = 560, the device times start at 568, the system times at 1080, and the two single times
    // follow at 1592 and 1600.
    EXPECT_EQ(0x1000u + 56 + 63 * 8, history.sourceCounts[63]);
    EXPECT_EQ(0x1000u + 568, history.sourceDeviceTimes[0]);
    EXPECT_EQ(0x1000u + 1080, history.sourceSystemTimes[0]);
    EXPECT_EQ(0x1000u + 1592, history.deviceTime);
    EXPECT_EQ(0x1000u + 1600, history.systemTime);

    unsigned int handle = 3;
    _VLK4InterruptStatus status;
    // The last argument, 1, makes this an open, so the handle is replaced by the word at 64. The
    // 64 source times start at 96 and end just before 608, where the device time lies.
    EXPECT_EQ(2, message.InterruptIO(&handle, 1, 10, &status, 1));
    EXPECT_EQ(0x1000u + 64, handle);
    EXPECT_EQ(0x1000u + 80, status.firedMask);
    EXPECT_EQ(0x1000u + 96, status.sourceTimes[0]);
    EXPECT_EQ(0x1000u + 96 + 63 * 8, status.sourceTimes[63]);
    EXPECT_EQ(0x1000u + 608, status.deviceTime);
    EXPECT_EQ(0x1000u + 616, status.systemTime);

    // Only an open hands the handle back.
    handle = 3;
    EXPECT_EQ(2, message.InterruptIO(&handle, 1, 10, nullptr, 4));
    EXPECT_EQ(3u, handle);

    unsigned int index = 9;
    EXPECT_EQ(2, message.RegisterSequenceInit(&index, 1, 2, 3, 32, 1));
    EXPECT_EQ(0x1000u + 64, index);
    // With a last argument of 2 in place of 1 the call is not an open, so the index keeps its 9
    // although the reply has another number at 64.
    index = 9;
    EXPECT_EQ(2, message.RegisterSequenceInit(&index, 1, 2, 3, 32, 2));
    EXPECT_EQ(9u, index);

    // Fifteen outputs of the same few types, read from consecutive words at 80 to 192. Each has
    // its own variable and expected value, so two swapped arguments would be noticed.
    unsigned int seqState = 0, fillSlot = 0, currentSlot = 0, slotState = 0;
    long long runStart = 0, stopCount = 0, clock = 0, device = 0, system = 0, slotClock = 0, slotDevice = 0,
              slotSystem = 0;
    int repeat = 0, ticks = 0, done = 0;
    index = 1;
    EXPECT_EQ(2,
              message.RegisterSequenceStatus(&index, 0, &seqState, &runStart, &stopCount, &fillSlot,
                                             &currentSlot, &clock, &device, &system, &slotState, &slotClock,
                                             &slotDevice, &slotSystem, &repeat, &ticks, &done, 0x40));
    EXPECT_EQ(0x1000u + 80, seqState);
    EXPECT_EQ(0x1000 + 88, runStart);
    EXPECT_EQ(0x1000 + 96, stopCount);
    EXPECT_EQ(0x1000u + 104, fillSlot);
    EXPECT_EQ(0x1000u + 112, currentSlot);
    EXPECT_EQ(0x1000 + 120, clock);
    EXPECT_EQ(0x1000 + 128, device);
    EXPECT_EQ(0x1000 + 136, system);
    EXPECT_EQ(0x1000u + 144, slotState);
    EXPECT_EQ(0x1000 + 152, slotClock);
    EXPECT_EQ(0x1000 + 160, slotDevice);
    EXPECT_EQ(0x1000 + 168, slotSystem);
    EXPECT_EQ(0x1000 + 176, repeat);
    EXPECT_EQ(0x1000 + 184, ticks);
    EXPECT_EQ(0x1000 + 192, done);
    // Negative words of the reply arrive as such.
    transport.reply = [](unsigned char* bytes)
    {
        // The repeat count is 32 bits wide, so 0xFFFFFFFF is read as -1, while the run start takes
        // the full 64-bit word.
        VLK4CapturingIO::Put(bytes, 176, 0xFFFFFFFF);
        VLK4CapturingIO::Put(bytes, 88, static_cast<uint64_t>(-3ll));
        VLK4CapturingIO::Put(bytes, 16, 2);
    };
    EXPECT_EQ(2, message.RegisterSequenceStatus(&index, 0, nullptr, &runStart, nullptr, nullptr, nullptr,
                                                nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                &repeat, nullptr, nullptr, 0x40));
    EXPECT_EQ(-1, repeat);
    EXPECT_EQ(-3, runStart);
}

// The transport fails but still writes a full reply, so unchanged outputs prove that these
// operations test the result before copying anything. Each output starts from a value the reply
// would have replaced.
TEST(VLK4LocalMessageTest, AFailedSendLeavesTheCallersValuesAlone)
{
    VLK4CapturingIO transport;
    transport.result = -2;
    transport.reply = FillReply;
    VLK4LocalMessage message;
    message.Initialize(&transport);

    unsigned int value = 77;
    EXPECT_EQ(-2, message.RegisterIORead(1, &value, 0, 0, 0));
    EXPECT_EQ(77u, value);

    unsigned int first = 1, count = 2;
    unsigned long long flags = 3;
    EXPECT_EQ(-2, message.RegisterInfo(0, &first, &count, &flags));
    EXPECT_EQ(1u, first);
    EXPECT_EQ(2u, count);
    EXPECT_EQ(3u, flags);

    bool toCard = true, fromCard = true;
    unsigned long long info1 = 5, info2 = 6;
    EXPECT_EQ(-2, message.DmaInfo(0, 0, &toCard, &fromCard, &info1, &info2));
    EXPECT_TRUE(toCard);
    EXPECT_TRUE(fromCard);
    EXPECT_EQ(5u, info1);
    EXPECT_EQ(6u, info2);

    _VLK4HardwareState state1 = VLK4_HardwareState_Stopped;
    _VLK4HardwareState state2 = VLK4_HardwareState_Stopped;
    EXPECT_EQ(-2, message.HardwareState(state1, state2, 4));
    EXPECT_EQ(VLK4_HardwareState_Stopped, state1);
    EXPECT_EQ(VLK4_HardwareState_Stopped, state2);

    _VLK4InterruptHistory history;
    history.deviceTime = 42;
    EXPECT_EQ(-2, message.InterruptHistory(&history));
    EXPECT_EQ(42u, history.deviceTime);
}

// InterruptIO, RegisterSequenceInit and RegisterSequenceStatus copy their outputs without waiting
// for success, unlike the operations in the test above. A caller of these three must check the
// result before using an output.
TEST(VLK4LocalMessageTest, SomeOutputsAreHandedBackWhateverTheResult)
{
    // A transport that fails without touching the message: the outputs carry what was sent.
    VLK4CapturingIO transport;
    transport.result = -2;
    VLK4LocalMessage message;
    message.Initialize(&transport);

    unsigned int handle = 12;
    _VLK4InterruptStatus status;
    status.firedMask = 99;
    status.deviceTime = 99;
    EXPECT_EQ(-2, message.InterruptIO(&handle, 1, 10, &status, 1));
    // The handle travels in the message, so 12 comes back unchanged, while the status fields are
    // zero in the message and overwrite the 99s.
    EXPECT_EQ(12u, handle);
    EXPECT_EQ(0u, status.firedMask);
    EXPECT_EQ(0u, status.deviceTime);

    unsigned int index = 4;
    EXPECT_EQ(-2, message.RegisterSequenceInit(&index, 1, 2, 3, 32, 1));
    // An open sends no index, so the cleared message hands back 0.
    EXPECT_EQ(0u, index);

    unsigned int seqState = 5;
    int done = 5;
    // The null outputs are skipped on this path too, and the two that are given fall from 5 to the
    // 0 of the cleared message.
    EXPECT_EQ(-2, message.RegisterSequenceStatus(&index, 0, &seqState, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                                 nullptr, nullptr, nullptr, &done, 0x40));
    EXPECT_EQ(0u, seqState);
    EXPECT_EQ(0, done);

    // A failing transport that wrote a reply all the same: the reply is what comes back.
    transport.reply = FillReply;
    handle = 12;
    EXPECT_EQ(-2, message.InterruptIO(&handle, 1, 10, &status, 1));
    EXPECT_EQ(0x1000u + 64, handle);
    EXPECT_EQ(0x1000u + 80, status.firedMask);
}

// Initialize follows the same rule as in the derived class, -11 for null and 2 otherwise, but the
// operations refuse even with a transport present.
TEST(VLK4BaseMessageTest, TheBaseAnswersEveryOperationWithAFailure)
{
    VLK4CapturingIO transport;
    VLK4BaseMessage message;
    EXPECT_EQ(-11, message.Initialize(nullptr));
    EXPECT_EQ(2, message.Initialize(&transport));

    unsigned int value = 0;
    unsigned long long flags = 0;
    _VLK4InterruptHistory history;
    _VLK4HardwareState first = VLK4_HardwareState_Running;
    _VLK4HardwareState second = VLK4_HardwareState_Running;
    EXPECT_EQ(-2, message.RegisterIOWrite(0, 0, 0, 0, 0));
    EXPECT_EQ(-2, message.RegisterIORead(0, &value, 0, 0, 0));
    EXPECT_EQ(-2, message.RegisterInfo(0, &value, &value, &flags));
    EXPECT_EQ(-2, message.RegisterCache(gRecords, 1, true, true));
    EXPECT_EQ(-2, message.InterruptIO(&value, 1, 1, nullptr, 4));
    EXPECT_EQ(-2, message.InterruptHistory(&history));
    // The two DMA operations answer -1 where the others answer -2, so a caller comparing exact
    // statuses sees a difference.
    EXPECT_EQ(-1, message.DmaTransfer(0, 0, gHostBuffer, 0, 1, 0, 0, 1, 1, false, true));
    EXPECT_EQ(-1, message.DmaInfo(0, 0, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(-2, message.HardwareState(first, second, 4));
    EXPECT_TRUE(transport.sent.empty());
}

} // namespace
