/*
 * Exercises the table that routes a message to a handler by its type. Each type has a chain whose
 * oldest member is the terminal handler; connecting puts a new handler at the head and hands back
 * the one it replaced, which the new handler must keep if it wants to forward. Sending calls just
 * the head, so anything further down runs only when it is forwarded to. The result of a call and
 * the status stored in the message are separate, and a fixed rule decides when a stored status may
 * be overwritten.
 */
#include "ekvdriver/vlk4/driver/VLK4Dispatch.h"

#include "tests/ekvdriver/vlk4/driver/VLK4TestDriver.h"
#include "tests/ekvdriver/vlk4/driver/VLK4TestMessages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
struct Counter
{
    // Shared with CountingHandler through the context pointer, so it must outlive its connection
    // to the table.
    int calls = 0;
    EKVStatus result = 2;
    _VLK4DispatchHandler previous{};
};

// Neither forwards nor touches the message's status, so a test sees exactly which link of the
// chain was called.
EKVStatus CountingHandler(_VLK4MessageHeader* message, void* context)
{
    auto* counter = static_cast<Counter*>(context);
    counter->calls++;
    return counter->result;
}

class VLK4DispatchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mTable = VLK4DispatchOpen();
        ASSERT_NE(mTable, nullptr);
    }

    void TearDown() override { VLK4DispatchClose(mTable); }

    VLK4TestDriver mDriver;
    VLK4Dispatch* mTable = nullptr;
};

TEST_F(VLK4DispatchTest, AFreshTableEndsEveryTypeInTheTerminalHandler)
{
    // Seventeen types are valid, 0 to 16 inclusive, and all of them must have a handler before
    // anyone connects.
    for (uint32_t type = 0; type <= 16; type++)
    {
        auto message = VLK4TestMessage<_VLK4StateMessage>(VLK4_MessageType_RootState);
        message.header.type = type;
        EXPECT_EQ(VLK4DispatchSendMessage(mTable, &message.header), 2) << type;
        EXPECT_EQ(message.header.status, -1) << "the terminal handler does nothing";
    }
}

TEST_F(VLK4DispatchTest, TypesAboveSixteenAreOutOfRange)
{
    auto message = VLK4TestMessage<_VLK4StateMessage>(VLK4_MessageType_RootState);
    message.header.type = 17;
    EXPECT_EQ(VLK4DispatchSendMessage(mTable, &message.header), -4);
    // A refused message keeps its -1, the status that still counts as unhandled.
    EXPECT_EQ(message.header.status, -1);
    EXPECT_EQ(VLK4DispatchSendMessage(mTable, nullptr), -6);
    EXPECT_EQ(VLK4DispatchSendMessage(nullptr, &message.header), -6);

    Counter counter;
    const _VLK4DispatchHandler handler = {CountingHandler, &counter};
    EXPECT_EQ(VLK4DispatchConnect(mTable, 17, &handler, &counter.previous), -4);
    EXPECT_EQ(VLK4DispatchConnect(mTable, 3, nullptr, &counter.previous), -6);
    EXPECT_EQ(VLK4DispatchConnect(mTable, 3, &handler, nullptr), -6);
    EXPECT_EQ(VLK4DispatchConnect(nullptr, 3, &handler, &counter.previous), -6);
}

TEST_F(VLK4DispatchTest, TheLowHalfOfTheTypeSelectsTheEntry)
{
    Counter counter;
    const _VLK4DispatchHandler handler = {CountingHandler, &counter};
    ASSERT_EQ(VLK4DispatchConnect(mTable, 5, &handler, &counter.previous), 2);
    auto message = VLK4TestRegisterIO(0, 0, 0, 0, 0);
    // The low 32 bits are 5 and pick the entry; the type test compares the whole word,
    // 0x700000005, and so says no.
    message.header.type = 0x700000005ull;
    EXPECT_EQ(VLK4DispatchSendMessage(mTable, &message.header), 2);
    EXPECT_EQ(counter.calls, 1);
    EXPECT_FALSE(VLK4DispatchIsMessage(&message.header, 5)) << "but no handler takes it for its own type";
}

TEST_F(VLK4DispatchTest, ConnectHandsBackTheHandlerItReplaces)
{
    Counter first;
    Counter second;
    const _VLK4DispatchHandler firstHandler = {CountingHandler, &first};
    const _VLK4DispatchHandler secondHandler = {CountingHandler, &second};
    ASSERT_EQ(VLK4DispatchConnect(mTable, 9, &firstHandler, &first.previous), 2);
    // The first handler on a type gets the terminal handler back, with the table itself as
    // context.
    EXPECT_EQ(first.previous.function, VLK4DispatchTargetLast);
    EXPECT_EQ(first.previous.context, mTable);
    ASSERT_EQ(VLK4DispatchConnect(mTable, 9, &secondHandler, &second.previous), 2);
    EXPECT_EQ(second.previous.function, CountingHandler);
    EXPECT_EQ(second.previous.context, &first);

    second.result = -10;
    auto message = VLK4TestMessage<_VLK4DmaTransferMessage>(VLK4_MessageType_DmaTransfer);
    EXPECT_EQ(VLK4DispatchSendMessage(mTable, &message.header), -10) << "the head's result";
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(first.calls, 0) << "a handler that does not forward ends the chain";
    // Forwards by hand, as a handler would, to the one that was replaced.
    EXPECT_EQ(VLK4DispatchNextMessage(&message.header, &second.previous), 2);
    EXPECT_EQ(first.calls, 1);
}

TEST_F(VLK4DispatchTest, NextMessageWithoutAPreviousHandlerFails)
{
    auto message = VLK4TestMessage<_VLK4DmaTransferMessage>(VLK4_MessageType_DmaTransfer);
    // An empty handler has no function to call and is refused just like a null pointer.
    const _VLK4DispatchHandler empty{};
    EXPECT_EQ(VLK4DispatchNextMessage(&message.header, nullptr), -2);
    EXPECT_EQ(VLK4DispatchNextMessage(&message.header, &empty), -2);
}

TEST_F(VLK4DispatchTest, SetStatusOverwritesOnlyUnhandledOrSuccess)
{
    struct Case
    {
        int64_t before;
        EKVStatus status;
        int64_t after;
    };
    // Only -1 and 2 give way to a new status. The first failure therefore stays: -7 is kept
    // against both -10 and a later 2. A 3 replaces a 2 but is itself kept against -2.
    const Case cases[] = {{-1, -7, -7}, {2, -7, -7}, {-7, -10, -7}, {-7, 2, -7},
                          {-1, 2, 2},   {2, 3, 3},   {3, -2, 3}};
    for (const Case& c : cases)
    {
        auto message = VLK4TestMessage<_VLK4DmaTransferMessage>(VLK4_MessageType_DmaTransfer);
        message.header.status = c.before;
        EXPECT_EQ(VLK4DispatchSetStatus(&message.header, c.status), 2);
        EXPECT_EQ(message.header.status, c.after) << c.before << " then " << c.status;
    }
    EXPECT_EQ(VLK4DispatchSetStatus(nullptr, 2), -6);
}

TEST_F(VLK4DispatchTest, AStatusIsSignExtendedIntoTheSixtyFourBitWord)
{
    auto message = VLK4TestMessage<_VLK4DmaTransferMessage>(VLK4_MessageType_DmaTransfer);
    ASSERT_EQ(VLK4DispatchSetStatus(&message.header, -20), 2);
    uint64_t word = 0;
    // Copying the bytes shows the stored word as it is. For -20 the upper half must be filled with
    // ones; with zeros there it would read as the positive number 4294967276.
    std::memcpy(&word, &message.header.status, sizeof(word));
    EXPECT_EQ(word, 0xFFFFFFFFFFFFFFECull);
}

TEST_F(VLK4DispatchTest, TheTerminalHandlerNeedsMessageAndContext)
{
    auto message = VLK4TestMessage<_VLK4DmaTransferMessage>(VLK4_MessageType_DmaTransfer);
    EXPECT_EQ(VLK4DispatchTargetLast(&message.header, mTable), 2);
    EXPECT_EQ(VLK4DispatchTargetLast(&message.header, nullptr), -6);
    EXPECT_EQ(VLK4DispatchTargetLast(nullptr, mTable), -6);
}
} // namespace
