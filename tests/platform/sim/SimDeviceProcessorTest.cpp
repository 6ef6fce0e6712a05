/*
 * Plays the host's side of the mailbox between a driver and the processor on a simulated board.
 * The host puts words and then a status word into its outgoing window; the processor takes the
 * message, zeroes the status and raises an interrupt. Messages the other way are queued with Post
 * and appear one at a time in the incoming window, each waiting until the host has zeroed that
 * window's status. The processor works alongside the test, so results are awaited with Eventually
 * or WaitForReceived before they are checked. The wire tests at the end call the encoding
 * functions directly, without a board.
 */
#include "platform/sim/SimDeviceProcessor.h"

#include "platform/sim/SimDeviceList.h"
#include "platform/sim/SimPCIFunction.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace
{

// Each window is 32 registers: 31 data words and then a status word, so a message holds at most 31
// x 4 = 124 bytes. Incoming data starts at kBase, outgoing data at kBase + 32.
constexpr uint32_t kBase = 3392;
constexpr uint32_t kHostIncomingStatus = kBase + 31;
constexpr uint32_t kHostOutgoing = kBase + 32;
constexpr uint32_t kHostOutgoingStatus = kBase + 63;
constexpr uint32_t kIncomingBit = 0x400;
constexpr uint32_t kOutgoingBit = 0x800;

// Polls about once a millisecond for up to three seconds. The condition is tested before the
// clock, so one that already holds succeeds without sleeping.
bool Eventually(const std::function<bool()>& condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A system-information request with that sequence number, as the host's message library encodes it:
// field 104 (length-delimited) holding field 1 (varint).
std::string Request(uint8_t sequence)
{
    // The sequence has to stay below 128: a larger varint takes more than one byte, and the length
    // byte 2 covers just the tag and one byte.
    return std::string("\xC2\x06\x02\x08", 4) + static_cast<char>(sequence);
}

class SimDeviceProcessorTest : public ::testing::Test
{
protected:
    SimDeviceProcessorTest() : mBoard(SimDeviceList::Parse("Pemto").at(0), true) {}

    // The host places a message in its outgoing window, status word last.
    void HostWrite(uint32_t status, const std::vector<uint32_t>& words)
    {
        for (size_t k = 0; k < words.size(); k++)
        {
            mBoard.Registers().Write(kHostOutgoing + static_cast<uint32_t>(k), words[k]);
        }
        // The data has to be in place by now, because a status other than zero marks the window as
        // full and its low 16 bits give the number of bytes to take.
        mBoard.Registers().Write(kHostOutgoingStatus, status);
    }

    SimPCIFunction mBoard;
};

TEST(SimDeviceProcessorModelTest, OnlyBoardsWithAMailboxHaveAProcessor)
{
    SimPCIFunction card(SimDeviceList::Parse("TrivakUltra").at(0), true);
    EXPECT_EQ(nullptr, card.Processor());
    SimPCIFunction recorder(SimDeviceList::Parse("ZefraQuad").at(0), true);
    EXPECT_NE(nullptr, recorder.Processor());
    EXPECT_EQ(nullptr, SimFindMailboxModel("Nothing"));
}

TEST_F(SimDeviceProcessorTest, TheProcessorEmptiesTheHostsWindowAndRaisesTheOutgoingInterrupt)
{
    // The status reads as sender 1, protocol 5, length 6. Bytes lie in a word from the top down,
    // so the words give "abcd" and "ef"; the trailing FFFF lies beyond the length and must not
    // show up in the message.
    HostWrite(0x01050006, {0x61626364, 0x6566FFFF});
    ASSERT_TRUE(mBoard.Processor()->WaitForReceived(1, 3000));
    ASSERT_TRUE(Eventually([&] { return (mBoard.Interrupts().Status() & kOutgoingBit) != 0; }));
    EXPECT_EQ(0u, mBoard.Registers().Peek(kHostOutgoingStatus));
    EXPECT_EQ(0u, mBoard.Interrupts().Status() & kIncomingBit);
    const SimDeviceProcessor::Message message = mBoard.Processor()->Received().at(0);
    EXPECT_EQ(5, message.protocol);
    EXPECT_EQ(1, message.sender);
    EXPECT_EQ("abcdef", message.bytes);
}

TEST_F(SimDeviceProcessorTest, AHeldWindowStaysFullUntilTheProcessorTakesMessagesAgain)
{
    // Holding has to come before the write, or the processor could take the message first.
    mBoard.Processor()->SetTakeMessages(false);
    HostWrite(0x01050001, {0x7A000000});
    EXPECT_FALSE(mBoard.Processor()->WaitForReceived(1, 50));
    EXPECT_EQ(0x01050001u, mBoard.Registers().Peek(kHostOutgoingStatus));
    mBoard.Processor()->SetTakeMessages(true);
    ASSERT_TRUE(mBoard.Processor()->WaitForReceived(1, 3000));
    EXPECT_EQ("z", mBoard.Processor()->Received().at(0).bytes);
}

TEST_F(SimDeviceProcessorTest, PostedMessagesWaitForAnEmptyIncomingWindow)
{
    // Protocol 3 and sender 2 come back in the status as 0x0203 above the length. 124 bytes fill
    // all 31 data words, and 125 are refused instead of cut.
    ASSERT_TRUE(mBoard.Processor()->Post(3, 2, "hello"));
    ASSERT_TRUE(mBoard.Processor()->Post(3, 2, std::string(124, 'x')));
    EXPECT_FALSE(mBoard.Processor()->Post(3, 2, std::string(125, 'x')));

    ASSERT_TRUE(Eventually([&] { return mBoard.Registers().Peek(kHostIncomingStatus) != 0; }));
    EXPECT_EQ(0x02030005u, mBoard.Registers().Peek(kHostIncomingStatus));
    EXPECT_EQ(0x68656C6Cu, mBoard.Registers().Peek(kBase));
    // The fifth byte, "o", lands in the top byte of the second word and the rest is zero.
    EXPECT_EQ(0x6F000000u, mBoard.Registers().Peek(kBase + 1));
    EXPECT_NE(0u, mBoard.Interrupts().Status() & kIncomingBit);
    // The second message is held back while the host has not emptied the window.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(1u, mBoard.Processor()->Pending());

    // Zeroing the status is how the host frees the window; the waiting message then follows with
    // length 0x7C = 124.
    mBoard.Registers().Write(kHostIncomingStatus, 0);
    ASSERT_TRUE(Eventually([&] { return mBoard.Registers().Peek(kHostIncomingStatus) == 0x0203007Cu; }));
    EXPECT_EQ(0x78787878u, mBoard.Registers().Peek(kBase + 30));
    EXPECT_EQ(0u, mBoard.Processor()->Pending());
}

TEST_F(SimDeviceProcessorTest, ASystemInformationRequestIsAnswered)
{
    const std::string request = Request(9);
    uint32_t words[2] = {0, 0};
    for (size_t i = 0; i < request.size(); i++)
    {
        // Packs the first byte into bits 31 to 24. The request has five bytes, so its last, the
        // sequence number, becomes the top byte of words[1].
        words[i / 4] |= static_cast<uint32_t>(static_cast<uint8_t>(request[i])) << (24 - 8 * (i % 4));
    }
    HostWrite(0x01030000 | static_cast<uint32_t>(request.size()), {words[0], words[1]});
    ASSERT_TRUE(Eventually([&] { return mBoard.Registers().Peek(kHostIncomingStatus) != 0; }));

    const uint32_t status = mBoard.Registers().Peek(kHostIncomingStatus);
    EXPECT_EQ(0x0203u, status >> 16);
    std::string reply;
    for (uint32_t i = 0; i < (status & 0xFFFF); i++)
    {
        reply.push_back(static_cast<char>(mBoard.Registers().Peek(kBase + i / 4) >> (24 - 8 * (i % 4))));
    }
    // The reply carries the sequence number of the request, 9, and the name of the board's model.
    EXPECT_EQ(SimDeviceProcessor::BuildSystemInfoResponse(9, "Pemto", "169.254.7.1"), reply);
}

TEST(SimDeviceProcessorWireTest, RequestsAreRecognisedAndOtherBytesAreNot)
{
    uint32_t sequence = 0;
    EXPECT_TRUE(SimDeviceProcessor::ParseSystemInfoRequest(Request(7), sequence));
    EXPECT_EQ(7u, sequence);
    // An unrelated field first (field 100, a varint) does not hide the request.
    EXPECT_TRUE(
        SimDeviceProcessor::ParseSystemInfoRequest(std::string("\xA0\x06\x05", 3) + Request(8), sequence));
    EXPECT_EQ(8u, sequence);
    EXPECT_FALSE(SimDeviceProcessor::ParseSystemInfoRequest(std::string(), sequence));
    // The length byte promises nine bytes but one follows, so the request is cut short. In the
    // next case the field is complete but empty and has no sequence number.
    EXPECT_FALSE(SimDeviceProcessor::ParseSystemInfoRequest(std::string("\xC2\x06\x09\x08", 4), sequence));
    EXPECT_FALSE(SimDeviceProcessor::ParseSystemInfoRequest(std::string("\xC2\x06\x00", 3), sequence));

    // Field 105 holding the sequence number, the name and the address.
    EXPECT_EQ(std::string("\xCA\x06\x0A\x08\x05\x12\x01N\x1A\x03"
                          "1.2",
                          13),
              SimDeviceProcessor::BuildSystemInfoResponse(5, "N", "1.2"));
}

} // namespace
