// The messages the interrupt link sends and how it takes the replies, on a transport that answers as the
// test says.

#include "vlk4/device/VLK4InterruptLink.h"

#include "tests/vlk4/device/VLK4CapturingIO.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace
{

// Runs the link against a capturing transport whose reply function plays the driver, then checks
// both the 64-bit words sent and the results returned. The fixture sets up the reply and the link,
// and each test steers the replies through the fixture's fields, which are read anew for each
// message. The first operation that needs the wait target sends an open, so tests either look at
// the last message or open the target first and clear the captured list. The two plain tests at
// the end use no fixture, because their links never get a working transport.
constexpr size_t kStatusOffset = 16;
constexpr size_t kFlagsOffset = 56;
constexpr size_t kHandleOffset = 64;
constexpr size_t kMaskOffset = 72;
constexpr size_t kFiredOffset = 80;
constexpr size_t kTimeoutOffset = 88;
// A hardware-state message is laid out differently from an interrupt message, so its two state
// words sit at the same offsets, 64 and 72, as the handle and mask of the other.
constexpr size_t kFirstStateOffset = 64;
constexpr size_t kSecondStateOffset = 72;
constexpr unsigned int kHandle = 7;

// Answers as the driver would: open hands out a target, everything else succeeds.
class VLK4InterruptLinkTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The function captures the fixture and not copies of its fields, so a test can change
        // status, fired or waits after set-up and the next message already gets the new answer.
        mIO.reply = [this](unsigned char* message)
        {
            uint64_t type = 0;
            std::memcpy(&type, message, sizeof(type));
            if (type == VLK4_MessageType_HardwareState)
            {
                // Widening through int64_t keeps the sign: -3 is stored as 0xFFFFFFFFFFFFFFFD and
                // not as a large positive number.
                VLK4CapturingIO::Put(message, kStatusOffset, static_cast<uint64_t>(int64_t{stateStatus}));
                VLK4CapturingIO::Put(message, kFirstStateOffset, hardwareState);
                VLK4CapturingIO::Put(message, kSecondStateOffset, hardwareState);
                return;
            }
            uint64_t flags = 0;
            std::memcpy(&flags, message + kFlagsOffset, sizeof(flags));
            // An open is recognised by flags being exactly 1; the other operations use different
            // bits, such as 0x20 for a signal or 0x40 for a clear.
            const bool open = flags == 1;
            // Only messages with the wait bit 0x4 use up a queued reply: 0x44 and 0x4 do, while a
            // clear (0x40) or a signal (0x20) gets the plain status and leaves the queue alone.
            if (!open && !waits.empty() && (flags & 0x4) != 0)
            {
                VLK4CapturingIO::Put(message, kStatusOffset,
                                     static_cast<uint64_t>(int64_t{waits.front().first}));
                VLK4CapturingIO::Put(message, kFiredOffset, waits.front().second);
                // Dropping the used entry makes the next wait get the next reply; once the queue
                // is empty, status and fired answer again.
                waits.erase(waits.begin());
                return;
            }
            VLK4CapturingIO::Put(message, kStatusOffset,
                                 static_cast<uint64_t>(int64_t{open ? openStatus : status}));
            if (open)
            {
                VLK4CapturingIO::Put(message, kHandleOffset, openHandle);
            }
            else
            {
                VLK4CapturingIO::Put(message, kFiredOffset, fired);
            }
        };
        ASSERT_EQ(2, mLink.Initialize(&mIO));
    }

    uint64_t Word(size_t index, size_t offset) const
    {
        // The checked at() throws if fewer messages were sent than the test expects, so the test
        // fails instead of reading past the end.
        return VLK4CapturingIO::Get(mIO.sent.at(index), offset);
    }

    EKVStatus openStatus = 2;
    uint64_t openHandle = kHandle;
    EKVStatus status = 2;
    // With the default of 0 and status 2 a wait counts as ended without an interrupt and goes on,
    // so a test that waits must set this or fill waits.
    uint64_t fired = 0;
    // Replies to the next waits, in turn, before status and fired answer them.
    std::vector<std::pair<EKVStatus, uint64_t>> waits;
    // The driver's answer to a hardware-state query.
    EKVStatus stateStatus = 2;
    // The cases below use 2 for running, 3 for stopped and 4 for being configured; the reply puts
    // the value in both state words.
    uint64_t hardwareState = 2;
    VLK4CapturingIO mIO;
    // Declared after the transport so that it is destroyed before it, as the link was given a
    // pointer to it.
    VLK4InterruptLink mLink;
};

TEST_F(VLK4InterruptLinkTest, EachOperationSendsItsCommandOnTheWaitTargetOpenedOnce)
{
    struct Case
    {
        const char* what;
        std::function<EKVStatus(VLK4InterruptLink&)> call;
        uint64_t flags;
        uint64_t mask;
        uint64_t timeout;
    };
    // Timeouts go in as milliseconds and are sent as microseconds, so 250 becomes 250000. Flags
    // combine: 0x44 is clear (0x40) plus wait (0x4). The largest 32-bit value is 4294967295, so
    // 4294967 ms still fits as 4294967000, while 4294968 ms would need 4294968000 and is sent as
    // 0xFFFFFFFF, the same word as a wait without end.
    const Case cases[] = {
        {"WaitForInterrupt", [](VLK4InterruptLink& l) { return l.WaitForInterrupt(0x3, 250, nullptr); }, 0x44,
         0x3, 250000},
        {"InterruptWait", [](VLK4InterruptLink& l) { return l.InterruptWait(0x10, 1, nullptr); }, 0x4, 0x10,
         1000},
        {"InterruptClearAndWait",
         [](VLK4InterruptLink& l) { return l.InterruptClearAndWait(0x8, 0, nullptr); }, 0x44, 0x8, 0},
        {"InterruptSignal", [](VLK4InterruptLink& l) { return l.InterruptSignal(0x5); }, 0x20, 0x5, 0},
        {"InterruptClear", [](VLK4InterruptLink& l) { return l.InterruptClear(0x6); }, 0x40, 0x6, 0},
        {"SetInterruptHistoryMask", [](VLK4InterruptLink& l) { return l.SetInterruptHistoryMask(0x9); }, 0x80,
         0x9, 0},
        // The driver's word holds microseconds: a longer wait is cut to the longest, not wrapped round.
        {"the longest wait that fits",
         [](VLK4InterruptLink& l) { return l.InterruptWait(1, 4294967, nullptr); }, 0x4, 1, 4294967000},
        {"a wait too long to fit", [](VLK4InterruptLink& l) { return l.InterruptWait(1, 4294968, nullptr); },
         0x4, 1, 0xFFFFFFFF},
        {"a wait without end",
         [](VLK4InterruptLink& l) { return l.WaitForInterrupt(1, 0xFFFFFFFF, nullptr); }, 0x44, 1,
         0xFFFFFFFF},
    };
    // Each wait is ended by an interrupt.
    fired = 0x1;
    for (const Case& c : cases)
    {
        mIO.sent.clear();
        EXPECT_EQ(2, c.call(mLink)) << c.what;
        ASSERT_FALSE(mIO.sent.empty()) << c.what;
        // The first case sends an open ahead of its operation and the later ones do not, so the
        // operation is found as the last message.
        const size_t last = mIO.sent.size() - 1;
        EXPECT_EQ(uint64_t{VLK4_MessageType_InterruptIO}, Word(last, 0)) << c.what;
        EXPECT_EQ(c.flags, Word(last, kFlagsOffset)) << c.what;
        EXPECT_EQ(uint64_t{kHandle}, Word(last, kHandleOffset)) << c.what;
        EXPECT_EQ(c.mask, Word(last, kMaskOffset)) << c.what;
        EXPECT_EQ(c.timeout, Word(last, kTimeoutOffset)) << c.what;
    }

    // Only the very first operation opened the target: with mask 0 and no time.
    VLK4InterruptLink fresh;
    ASSERT_EQ(2, fresh.Initialize(&mIO));
    mIO.sent.clear();
    EXPECT_EQ(2, fresh.InterruptSignal(1));
    EXPECT_EQ(2, fresh.InterruptSignal(1));
    // Two signals make three messages: the open at index 0, then one signal each at 1 and 2.
    ASSERT_EQ(3u, mIO.sent.size());
    EXPECT_EQ(1u, Word(0, kFlagsOffset));
    EXPECT_EQ(0u, Word(0, kMaskOffset));
    EXPECT_EQ(0u, Word(0, kTimeoutOffset));
    EXPECT_EQ(0x20u, Word(2, kFlagsOffset));
}

TEST_F(VLK4InterruptLinkTest, AFailedOpenIsReturnedAndNothingIsWaitedFor)
{
    struct Case
    {
        const char* what;
        EKVStatus openStatus;
        uint64_t handle;
        EKVStatus transport;
        EKVStatus expected;
    };
    // A refusal by the driver comes back unchanged, a successful open with handle 0 turns into -2,
    // and a transport error wins even though the reply itself says 2.
    const Case cases[] = {
        {"the driver refuses", -9, kHandle, 2, -9},
        {"the driver gives no target", 2, 0, 2, -2},
        {"the transport fails", 2, kHandle, -5, -5},
    };
    for (const Case& c : cases)
    {
        // Each case needs a new link, since one that had already opened its target would not send
        // an open again.
        VLK4InterruptLink link;
        ASSERT_EQ(2, link.Initialize(&mIO));
        openStatus = c.openStatus;
        openHandle = c.handle;
        mIO.result = c.transport;
        mIO.sent.clear();
        unsigned long long firedMask = 0xDEAD;
        EXPECT_EQ(c.expected, link.WaitForInterrupt(1, 10, &firedMask)) << c.what;
        // The odd starting value shows that a failed open leaves the caller's mask unwritten.
        EXPECT_EQ(0xDEADu, firedMask) << c.what;
        EXPECT_EQ(c.expected, link.InterruptSignal(1)) << c.what;
        EXPECT_EQ(c.expected, link.SetInterruptHistoryMask(1)) << c.what;
        // Every try was an open.
        for (size_t i = 0; i < mIO.sent.size(); i++)
        {
            EXPECT_EQ(1u, Word(i, kFlagsOffset)) << c.what;
        }
        // Three calls give three opens: a failure is not remembered, and the next operation tries
        // again.
        EXPECT_EQ(3u, mIO.sent.size()) << c.what;
    }
}

TEST_F(VLK4InterruptLinkTest, TheReplyIsHandedBackWhateverTheWaitsResult)
{
    status = -3;
    fired = 0x50;
    unsigned long long firedMask = 0;
    EXPECT_EQ(-3, mLink.WaitForInterrupt(0x10, 5, &firedMask));
    // The fired word is passed on whole: 0x50 includes bit 0x40, although only 0x10 was waited
    // for.
    EXPECT_EQ(0x50u, firedMask);
    _VLK4InterruptStatus reply = {};
    EXPECT_EQ(-3, mLink.InterruptWait(0x10, 5, &reply));
    EXPECT_EQ(0x50u, reply.firedMask);
    status = 2;
    EXPECT_EQ(2, mLink.InterruptClearAndWait(0x10, 5, &reply));
    EXPECT_EQ(0x50u, reply.firedMask);
}

// The driver ends a wait with nothing fired when the hardware leaves its running state (and on a stray
// wake-up): that is never an interrupt. A device that no longer runs is lost to the caller; on one that
// runs or is being configured the wait goes on, without clearing what fired meanwhile.
TEST_F(VLK4InterruptLinkTest, AWaitEndedWithNothingFiredIsNoInterrupt)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<EKVStatus, uint64_t>> waits;
        EKVStatus stateStatus;
        uint64_t hardwareState;
        EKVStatus expected;
        uint64_t expectedFired;
        // Flags of the interrupt messages after the open, and whether a state query followed each.
        std::vector<uint64_t> sentTypes;
    };
    // The last list holds message types in order: 10 is a wait, 3 a state query. In {10, 3, 10}
    // the first wait returns 2 with nothing fired, the query finds state 2, and the second wait
    // brings 0x4. When the query fails, a wake-up becomes -2 but a timeout stays -3, whatever
    // state word the failed reply carries.
    const std::vector<Case> cases = {
        {"woken, device stopped", {{2, 0}}, 2, 3, -2, 0, {10, 3}},
        {"woken, device running, then an interrupt", {{2, 0}, {2, 0x4}}, 2, 2, 2, 0x4, {10, 3, 10}},
        {"woken, device being configured, then an interrupt", {{2, 0}, {2, 0x4}}, 2, 4, 2, 0x4, {10, 3, 10}},
        {"woken, the state query fails", {{2, 0}}, -20, 2, -2, 0, {10, 3}},
        {"woken, the state query fails otherwise", {{2, 0}}, -5, 2, -2, 0, {10, 3}},
        {"timed out, device stopped", {{-3, 0}}, 2, 3, -2, 0, {10, 3}},
        {"timed out, device running", {{-3, 0}}, 2, 2, -3, 0, {10, 3}},
        // A transport that cannot tell the hardware's state (a networked device) keeps its timeouts.
        {"timed out, the state query fails", {{-3, 0}}, -2, 3, -3, 0, {10, 3}},
        {"an interrupt", {{2, 0x4}}, 2, 3, 2, 0x4, {10}},
    };
    for (const Case& c : cases)
    {
        VLK4InterruptLink link;
        ASSERT_EQ(2, link.Initialize(&mIO));
        // Opens the target beforehand, so that after the captured list is cleared index 0 is the
        // first wait.
        ASSERT_EQ(2, link.InterruptClear(0x4)) << c.what;
        waits = c.waits;
        stateStatus = c.stateStatus;
        hardwareState = c.hardwareState;
        mIO.sent.clear();
        unsigned long long firedMask = 0xDEAD;
        EXPECT_EQ(c.expected, link.WaitForInterrupt(0x4, 60000, &firedMask)) << c.what;
        // Once a wait has been sent, the mask is written even when the result is an error: 0
        // replaces the starting value.
        EXPECT_EQ(c.expectedFired, firedMask) << c.what;
        ASSERT_EQ(c.sentTypes.size(), mIO.sent.size()) << c.what;
        for (size_t i = 0; i < mIO.sent.size(); i++)
        {
            EXPECT_EQ(c.sentTypes[i], Word(i, 0)) << c.what << " message " << i;
            if (c.sentTypes[i] == 3)
            {
                // A query of the driver's state.
                EXPECT_EQ(0x4u, Word(i, kFlagsOffset)) << c.what;
            }
        }
        // The first wait clears, a wait that goes on does not.
        EXPECT_EQ(0x44u, Word(0, kFlagsOffset)) << c.what;
        if (mIO.sent.size() == 3)
        {
            EXPECT_EQ(0x4u, Word(2, kFlagsOffset)) << c.what;
            // The caller's 60000 ms are 60000000 microseconds, and a resumed wait may not ask for
            // more. Only the upper bound is checked, as the time already spent varies.
            EXPECT_LE(Word(2, kTimeoutOffset), 60000000u) << c.what;
        }
        stateStatus = 2;
        hardwareState = 2;
    }
}

TEST_F(VLK4InterruptLinkTest, TheHistoryMaskIsKeptOnlyWhenTheDriverTookIt)
{
    ASSERT_EQ(2, mLink.SetInterruptHistoryMask(0x30));
    status = -7;
    EXPECT_EQ(-7, mLink.SetInterruptHistoryMask(0x40));
    unsigned long long mask = 0;
    // This succeeds while the driver still answers -7, so the mask comes from what the link kept.
    EXPECT_EQ(2, mLink.GetInterruptHistoryMask(mask));
    EXPECT_EQ(0x30u, mask);
}

TEST_F(VLK4InterruptLinkTest, TheHistoryIsTheReplyFromItsFlagsWordOn)
{
    mIO.reply = [](unsigned char* message)
    {
        VLK4CapturingIO::Put(message, kStatusOffset, 1);
        // Counts take 8 bytes per source in a 512-byte block starting at 56, so source 3 is at 80.
        // Device times start at 568, which puts source 1 at 576, and the two current times follow
        // three such blocks, at 1592 and 1600.
        VLK4CapturingIO::Put(message, 56 + 8 * 3, 33);       // count of source 3
        VLK4CapturingIO::Put(message, 56 + 512 + 8, 44);     // device time of source 1
        VLK4CapturingIO::Put(message, 56 + 3 * 512, 55);     // current device time
        VLK4CapturingIO::Put(message, 56 + 3 * 512 + 8, 66); // current system time
    };
    _VLK4InterruptHistory history = {};
    // Any success of the driver is reported as 2.
    EXPECT_EQ(2, mLink.GetInterruptHistory(&history));
    // Index 0 is the history request itself: neither Initialize nor an open sent anything before
    // it.
    EXPECT_EQ(uint64_t{VLK4_MessageType_InterruptHistory}, Word(0, 0));
    EXPECT_EQ(33u, history.sourceCounts[3]);
    EXPECT_EQ(44u, history.sourceDeviceTimes[1]);
    EXPECT_EQ(55u, history.deviceTime);
    EXPECT_EQ(66u, history.systemTime);

    // A transport error is returned as it is, although the reply still holds a success status.
    mIO.result = -20;
    EXPECT_EQ(-20, mLink.GetInterruptHistory(&history));
}

TEST(VLK4InterruptLinkWithoutTransportTest, ALinkWithoutATransportFailsEveryOperation)
{
    VLK4InterruptLink link;
    EXPECT_EQ(-2, link.Initialize(nullptr));
    unsigned long long fired = 0xDEAD;
    _VLK4InterruptHistory history = {};
    EXPECT_EQ(-2, link.WaitForInterrupt(1, 10, &fired));
    EXPECT_EQ(0xDEADu, fired);
    EXPECT_EQ(-2, link.InterruptWait(1, 10, nullptr));
    EXPECT_EQ(-2, link.InterruptSignal(1));
    EXPECT_EQ(-2, link.InterruptClear(1));
    EXPECT_EQ(-2, link.SetInterruptHistoryMask(1));
    EXPECT_EQ(-2, link.GetInterruptHistory(&history));
    // A real callback is passed, so the failure cannot be put down to a missing one.
    EXPECT_EQ(-2, link.CallbackConfig(
                      1, [](unsigned long long, _VLK4InterruptStatus*, void*) {}, nullptr));
}

// A networked device carries no interrupt messages.
class NetworkCapturingIO : public VLK4CapturingIO
{
public:
    bool IsNetwork() override { return true; }
};

TEST(VLK4InterruptLinkNetworkTest, ANetworkedDeviceHasNoInterrupts)
{
    NetworkCapturingIO io;
    VLK4InterruptLink link;
    // Initialize accepts a networked transport; it is the operations that refuse, and they do so
    // before even an open is sent.
    ASSERT_EQ(2, link.Initialize(&io));
    EXPECT_EQ(-2, link.WaitForInterrupt(1, 10, nullptr));
    EXPECT_EQ(-2, link.InterruptSignal(1));
    EXPECT_TRUE(io.sent.empty());
}

} // namespace
