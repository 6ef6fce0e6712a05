/*
 * Checks the transport from set-up through connection, handshake and message exchange to failure
 * and reopening, with real sockets on the loopback. The shared fixture starts the peer and gives
 * the transport its address but leaves it closed, so each test can first choose how the peer
 * behaves and then open. Status 2 is success throughout and the negative values are the failures.
 * Two parameterised suites run the same checks over the ways in which the peer can spoil a
 * handshake or a reply. The rule behind them is that any such failure closes the socket, and that
 * a new Open is needed before messages pass again.
 */
#include "vlk4/device/network/VLK4NetworkIO.h"

#include "tests/vlk4/device/network/VLK4NetworkTestPeer.h"
#include "vlk4/device/network/VLK4AccessMessageHeader.h"
#include "vlk4/device/network/VLK4NetworkMessage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ostream>
#include <string>

#include <sys/socket.h>
#include <sys/time.h>

// The TCP transport against the loopback peer, whose device service hands every message to the
// driver's core.

namespace
{

// A transport whose socket the test may look at.
class InspectableNetworkIO : public VLK4NetworkIO
{
public:
    int Socket() const { return mSocket; }
};

// One host with one board: board type 4, board ID 0x1234 and a description, in the order in which
// the peer writes them into a discovery response.
VLK4NetworkTestPeer::Host OneBoardHost(const char* address = "127.0.0.1")
{
    return {address, {{4, 0x1234, "Dravine on loopback"}}};
}

// A register read as the network message builds it, for sending by hand.
_VLK4AccessMessage<_VLK4RegisterIOMessage> RegisterReadRequest(uint32_t reg)
{
    _VLK4AccessMessage<_VLK4RegisterIOMessage> request;
    std::memset(&request, 0, sizeof(request));
    // The 12 counts items of 8 bytes: 12 * 8 = 96 bytes of register message. With the 32 bytes of
    // access header in front, the whole request is 128 bytes.
    request.access = {cVLK4AccessKindMessage, 1, 0, 12};
    request.message.header.type = VLK4_MessageType_RegisterIO;
    request.message.header.version = 1;
    // The driver overwrites the status when it handles the message, so a -1 that comes back means
    // that nothing did.
    request.message.header.status = -1;
    request.message.header.size = sizeof(_VLK4RegisterIOMessage);
    request.message.registerNumber = reg;
    return request;
}

class VLK4NetworkIOTest : public ::testing::Test
{
protected:
    // Open is left to the tests, because several of them must set the peer's access mode or a
    // different instance before the connection is made.
    void SetUp() override
    {
        ASSERT_TRUE(mPeer.Started()) << "the loopback peer could not bind its sockets";
        ASSERT_EQ(mIO.Initialize(mPeer.DeviceInfo(0, 0, VLK4_DeviceType_Dravine)), 2);
    }

    // Members are destroyed in reverse order, so the transport goes first, while the peer it may
    // still be connected to is running.
    VLK4NetworkTestPeer mPeer{{OneBoardHost()}};
    InspectableNetworkIO mIO;
};

TEST(VLK4NetworkIOSetUp, InitializeWantsAnAddressAndTakesTheDeviceIdentity)
{
    VLK4NetworkIO io;
    DeviceInformationType info;
    info.port = 4000;
    // The port alone is not enough; without an address Initialize itself refuses.
    EXPECT_EQ(io.Initialize(info), -11);

    info.address = "127.0.0.1";
    info.instance = 3;
    info.name = "Dravine";
    info.deviceType = VLK4_DeviceType_Dravine;
    EXPECT_EQ(io.Initialize(info), 2);
    EXPECT_EQ(io.GetDeviceInstance(), 3u);
    EXPECT_EQ(io.GetDeviceName(), "Dravine");
    EXPECT_EQ(io.GetDeviceType(), VLK4_DeviceType_Dravine);
    EXPECT_TRUE(io.IsNetwork());
    // Initialize stores the identity but makes no connection; that waits for Open.
    EXPECT_FALSE(io.IsOpen());
}

TEST(VLK4NetworkIOSetUp, OpenWithoutAPeerFails)
{
    VLK4NetworkIO io;
    // Not initialised: no address.
    EXPECT_EQ(io.Open(), -2);

    // A port on the loopback that nothing listens on refuses the connection at once.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Binding to port 0 lets the system pick a free port. The probe never listens and is closed
    // after its number is read, which leaves a port where a connection is refused.
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 0);
    socklen_t length = sizeof(local);
    getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length);
    close(probe);
    DeviceInformationType info;
    info.address = "127.0.0.1";
    info.port = ntohs(local.sin_port);
    ASSERT_EQ(io.Initialize(info), 2);
    EXPECT_EQ(io.Open(), -2);
    EXPECT_FALSE(io.IsOpen());

    // Not dotted IPv4 text.
    info.address = "not an address";
    // Initialize accepts the text as it stands; the address is judged in Open, which is where the
    // failure shows.
    ASSERT_EQ(io.Initialize(info), 2);
    EXPECT_EQ(io.Open(), -2);
}

TEST_F(VLK4NetworkIOTest, OpenRunsTheHandshakeAndSetsBothTimeouts)
{
    ASSERT_EQ(mIO.Open(), 2);
    EXPECT_TRUE(mIO.IsOpen());
    // The peer records the instance before it sends its final answer, so the entry is there once
    // Open has returned.
    ASSERT_EQ(mPeer.HandshakeInstances().size(), 1u);
    EXPECT_EQ(mPeer.HandshakeInstances()[0], 0u);

    for (int option : {SO_SNDTIMEO, SO_RCVTIMEO})
    {
        timeval timeout = {};
        socklen_t length = sizeof(timeout);
        ASSERT_EQ(getsockopt(mIO.Socket(), SOL_SOCKET, option, &timeout, &length), 0);
        EXPECT_EQ(timeout.tv_sec, 3);
        EXPECT_EQ(timeout.tv_usec, 0);
    }
    // A second Open of an open transport is a no-op.
    EXPECT_EQ(mIO.Open(), 2);
    // The peer counts a connection when it accepts it, before the handshake, so even an abandoned
    // second attempt would show here.
    EXPECT_EQ(mPeer.Connections(), 1);
}

TEST_F(VLK4NetworkIOTest, TheHandshakeNamesTheBoardAsked)
{
    // Replaces the instance 0 given in SetUp. The peer does not compare the instance with its
    // board list; it records what the handshake carried, so 5 works with a single board.
    ASSERT_EQ(mIO.Initialize(mPeer.DeviceInfo(0, 5, VLK4_DeviceType_Dravine)), 2);
    ASSERT_EQ(mIO.Open(), 2);
    ASSERT_EQ(mPeer.HandshakeInstances().size(), 1u);
    EXPECT_EQ(mPeer.HandshakeInstances()[0], 5u);
}

TEST_F(VLK4NetworkIOTest, EveryNewConnectionRunsTheHandshakeAgain)
{
    for (int round = 1; round <= 3; ++round)
    {
        ASSERT_EQ(mIO.Open(), 2);
        VLK4NetworkMessage message;
        ASSERT_EQ(message.Initialize(&mIO), 2);
        // The round number is the value written, so the final register value of 3 shows that the
        // message of the third connection arrived, not just its handshake.
        EXPECT_EQ(message.RegisterIOWrite(7, round, 0, 0, 0), 2);
        EXPECT_EQ(mIO.Close(), 2);
        EXPECT_FALSE(mIO.IsOpen());
        EXPECT_EQ(mPeer.HandshakeInstances().size(), static_cast<size_t>(round));
    }
    EXPECT_EQ(mPeer.Core().DeviceRegister(7), 3u);
}

struct AccessCase
{
    const char* name;
    VLK4NetworkTestPeer::Access access;
};

std::ostream& operator<<(std::ostream& out, const AccessCase& item)
{
    return out << item.name;
}

class VLK4NetworkIOAccessTest : public VLK4NetworkIOTest, public ::testing::WithParamInterface<AccessCase>
{
};

TEST_P(VLK4NetworkIOAccessTest, AFailedHandshakeLeavesTheTransportClosed)
{
    // Must be set before Open, since the peer consults it while the handshake runs.
    mPeer.access = GetParam().access;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(mIO.Open(), -2);
    // A device that never speaks ends the open with the receive timeout, not a hang.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(mIO.IsOpen());
    // A failed handshake must also give up the socket that had already connected, not merely
    // report the transport as closed.
    EXPECT_EQ(mIO.Socket(), -1);
    auto request = RegisterReadRequest(1);
    // Sending on a closed transport fails; it does not try to connect by itself.
    EXPECT_EQ(mIO.SendAccessMessage(&request.access, sizeof(request)), -2);
}

// The three cases stop the handshake at different points: a final answer that is not granted, a
// challenge without the expected marker, and no challenge at all. The names become part of the
// test names, where GoogleTest accepts letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Refusals, VLK4NetworkIOAccessTest,
                         ::testing::Values(AccessCase{"refused", VLK4NetworkTestPeer::Access::Refuse},
                                           AccessCase{"no_marker", VLK4NetworkTestPeer::Access::BadChallenge},
                                           AccessCase{"silent", VLK4NetworkTestPeer::Access::Silent}),
                         [](const ::testing::TestParamInfo<AccessCase>& info) { return info.param.name; });

TEST_F(VLK4NetworkIOTest, SendAccessMessageChecksItsArguments)
{
    auto request = RegisterReadRequest(1);
    // The transport is still closed here, yet the results are -6 and -4 rather than -2: the
    // arguments are judged before the connection state.
    EXPECT_EQ(mIO.SendAccessMessage(nullptr, 128), -6);
    EXPECT_EQ(mIO.SendAccessMessage(&request.access, 0), -4);
    EXPECT_EQ(mIO.SendAccessMessage(&request.access, -1), -4);
    // Closed.
    EXPECT_EQ(mIO.SendAccessMessage(&request.access, sizeof(request)), -2);
    EXPECT_EQ(mPeer.Connections(), 0);
}

TEST_F(VLK4NetworkIOTest, AReplyOfTheRequestsSizeComesBackInPlace)
{
    mPeer.Core().DeviceRegister(12) = 0xCAFEF00D;
    ASSERT_EQ(mIO.Open(), 2);
    auto request = RegisterReadRequest(12);
    ASSERT_EQ(mIO.SendAccessMessage(&request.access, sizeof(request)), 2);
    EXPECT_EQ(request.message.header.status, 2);
    // The reply overwrites the caller's request, so status and value are read from the same buffer
    // that was sent.
    EXPECT_EQ(request.message.value, 0xCAFEF00Du);
    EXPECT_TRUE(mIO.IsOpen());
}

TEST_F(VLK4NetworkIOTest, SendVLK4MessageSendsNothing)
{
    ASSERT_EQ(mIO.Open(), 2);
    _VLK4RegisterIOMessage message = {};
    message.header.type = VLK4_MessageType_RegisterIO;
    message.header.size = sizeof(message);
    message.header.status = -1;
    // The call reports success although the message goes nowhere: the status keeps its -1 and the
    // peer records no request. Messages that must reach the device go through SendAccessMessage.
    EXPECT_EQ(mIO.SendVLK4Message(&message.header), 2);
    EXPECT_EQ(message.header.status, -1);
    EXPECT_TRUE(mPeer.Requests().empty());
}

struct ReplyCase
{
    const char* name;
    VLK4NetworkTestPeer::Reply reply;
};

std::ostream& operator<<(std::ostream& out, const ReplyCase& item)
{
    return out << item.name;
}

class VLK4NetworkIOReplyTest : public VLK4NetworkIOTest, public ::testing::WithParamInterface<ReplyCase>
{
};

// A reply that is cut short, too long, for another message, missing, or never coming fails the call,
// closes the transport, and leaves every later call failing until the next Open.
TEST_P(VLK4NetworkIOReplyTest, AFaultyReplyFailsTheCallAndClosesTheTransport)
{
    ASSERT_EQ(mIO.Open(), 2);
    // This mode affects messages after the handshake, so the Open above succeeds in every case.
    mPeer.reply = GetParam().reply;
    auto request = RegisterReadRequest(1);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(mIO.SendAccessMessage(&request.access, sizeof(request)), -2);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    EXPECT_FALSE(mIO.IsOpen());
    EXPECT_EQ(mIO.Socket(), -1);
    EXPECT_EQ(mIO.SendAccessMessage(&request.access, sizeof(request)), -2);

    mPeer.reply = VLK4NetworkTestPeer::Reply::Normal;
    ASSERT_EQ(mIO.Open(), 2);
    mPeer.Core().DeviceRegister(1) = 77;
    // Built anew because the failed call may have left part of a faulty reply in the buffer, and
    // the status must start at -1 again.
    request = RegisterReadRequest(1);
    EXPECT_EQ(mIO.SendAccessMessage(&request.access, sizeof(request)), 2);
    EXPECT_EQ(request.message.value, 77u);
}

// For the 128-byte request the peer sends 127 bytes and closes, sends 136 bytes, changes the
// message type, closes without a reply, or stays silent until the other side gives up.
INSTANTIATE_TEST_SUITE_P(Faults, VLK4NetworkIOReplyTest,
                         ::testing::Values(ReplyCase{"short_then_closed",
                                                     VLK4NetworkTestPeer::Reply::ShortThenClose},
                                           ReplyCase{"oversized", VLK4NetworkTestPeer::Reply::Oversized},
                                           ReplyCase{"another_type", VLK4NetworkTestPeer::Reply::WrongType},
                                           ReplyCase{"closed", VLK4NetworkTestPeer::Reply::CloseAtOnce},
                                           ReplyCase{"silent", VLK4NetworkTestPeer::Reply::Silent}),
                         [](const ::testing::TestParamInfo<ReplyCase>& info) { return info.param.name; });

TEST_F(VLK4NetworkIOTest, APeerThatStopsAnsweringEndsTheCallWithAFailureWithinTheTimeout)
{
    ASSERT_EQ(mIO.Open(), 2);
    mPeer.reply = VLK4NetworkTestPeer::Reply::Silent;
    VLK4NetworkMessage message;
    ASSERT_EQ(message.Initialize(&mIO), 2);
    unsigned int value = 0;
    const auto start = std::chrono::steady_clock::now();
    // The same failure seen one layer up: the message object passes on the transport's -2 instead
    // of a device status.
    EXPECT_EQ(message.RegisterIORead(1, &value, 0, 0, 0), -2);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The receive timeout of 3 seconds ended it: not at once, and not much later.
    EXPECT_GE(elapsed, std::chrono::milliseconds(2500));
    EXPECT_LT(elapsed, std::chrono::seconds(10));
    EXPECT_FALSE(mIO.IsOpen());
}

TEST_F(VLK4NetworkIOTest, InitializeDropsAConnectionToTheEarlierAddress)
{
    ASSERT_EQ(mIO.Open(), 2);
    // Same address but instance 1. The handshake is tied to one board, so the old connection
    // cannot serve the new identity and the next Open must shake hands again, which makes two.
    ASSERT_EQ(mIO.Initialize(mPeer.DeviceInfo(0, 1, VLK4_DeviceType_Dravine)), 2);
    EXPECT_FALSE(mIO.IsOpen());
    EXPECT_EQ(mIO.Socket(), -1);
    ASSERT_EQ(mIO.Open(), 2);
    EXPECT_EQ(mPeer.HandshakeInstances().size(), 2u);
}

} // namespace
