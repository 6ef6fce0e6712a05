/*
 * Exercises discovery from the packet bytes up to a whole query. The packet tests build,
 * byte-swap, recognise and print packets in memory; the parser table starts from one good
 * response, spoils a single aspect per case and checks whether the parser takes it. The socket
 * test runs the timed receive and send helpers over a local socket pair. The discovery tests start
 * a peer on the loopback, set its answering behaviour before the query, then call Discover, which
 * leaves addresses, payloads and the answer count in the fixture for the checks that follow.
 */
#include "vlk4/device/network/VLK4NubDiscovery.h"

#include "tests/vlk4/device/network/VLK4NetworkTestPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <sys/socket.h>
#include <unistd.h>

// The discovery packets and the query of one address. Queries go only to listed hosts on the loopback,
// where the test peer answers.

namespace
{

constexpr const char* cResponseText = "Who *are* those guys?";
// The header takes 64 bytes and the text 21 plus its NUL, so the payload starts at 64 + 22 = 86.
const size_t cPayloadOffset = 64 + std::strlen(cResponseText) + 1;

// The parser and discovery tests expect these values by position: type 2 and ID 0x100 at index 0,
// type 4 at index 1.
std::vector<VLK4NetworkTestPeer::Board> TwoBoards()
{
    return {{2, 0x100, "Trivak on loopback"}, {4, 0x200, "Dravine on loopback"}};
}

// Overwrites four bytes in network order. The offsets used here are 0 for the version, 4 for the
// packet type and 8 for the data length. The offset is not checked, so offset + 4 must lie within
// the vector.
void PutBig32(std::vector<unsigned char>& bytes, size_t offset, uint32_t value)
{
    const uint32_t big = htonl(value);
    std::memcpy(bytes.data() + offset, &big, sizeof(big));
}

TEST(VLK4NubPacketTest, BuildingAQuery)
{
    unsigned char* payload = nullptr;
    auto packet = vlk4_BuildNubBasePacket(1, Vlk4dPktType_Query, 4, &payload);
    ASSERT_NE(packet, nullptr);
    // The text has 44 characters, so with its NUL it takes 45 bytes and the data length checked
    // below is 45 + 4 = 49.
    const size_t textLength = std::strlen("I'm nine inches tall, I only see the upside!") + 1;
    EXPECT_EQ(packet->protocolVersion, 1u);
    EXPECT_EQ(packet->pktType, 0u);
    EXPECT_EQ(packet->dataLength, textLength + 4);
    EXPECT_EQ(payload, packet->data + textLength);
    // The payload pointer is found again from the packet alone, by way of its type string, and
    // must match the one the builder handed out.
    EXPECT_EQ(vlk4_GetNubPktPayloadPtr(packet.get()), payload);
    EXPECT_STREQ(reinterpret_cast<const char*>(packet->data), "I'm nine inches tall, I only see the upside!");
    EXPECT_TRUE(vlk4_isVlk4dPacketType(packet.get(), Vlk4dPktType_Query));
    EXPECT_FALSE(vlk4_isVlk4dPacketType(packet.get(), Vlk4dPktType_Response));

    EXPECT_TRUE(vlk4_NBOifyVlk4dPkt(packet.get()));
    EXPECT_EQ(packet->dataLength, htonl(static_cast<uint32_t>(textLength + 4)));
    // One byte less than a header is refused, and the refusal must leave the packet as it was: had
    // it swapped the fields already, the next call would swap them back and the length check after
    // it would fail on a little-endian machine.
    EXPECT_FALSE(vlk4_deNBOifyVlk4dPkt(packet.get(), 63));
    EXPECT_TRUE(vlk4_deNBOifyVlk4dPkt(packet.get(), 64));
    EXPECT_EQ(packet->dataLength, textLength + 4);
    EXPECT_FALSE(vlk4_NBOifyVlk4dPkt(nullptr));
    EXPECT_FALSE(vlk4_deNBOifyVlk4dPkt(nullptr, 100));
}

TEST(VLK4NubPacketTest, PacketsThatDoNotFitOrHaveNoStringAreNotBuilt)
{
    const size_t textLength = std::strlen(cResponseText) + 1;
    // The data area holds 8192 bytes and the string takes 22 of them, so a payload of 8170 bytes
    // just fits and 8171 does not.
    EXPECT_NE(vlk4_BuildNubBasePacket(1, Vlk4dPktType_Response, 8192 - textLength, nullptr), nullptr);
    EXPECT_EQ(vlk4_BuildNubBasePacket(1, Vlk4dPktType_Response, 8192 - textLength + 1, nullptr), nullptr);
    // Version 2 and packet type 2 have no type string, and without one no packet is built.
    EXPECT_EQ(vlk4_BuildNubBasePacket(2, Vlk4dPktType_Response, 4, nullptr), nullptr);
    EXPECT_EQ(vlk4_BuildNubBasePacket(1, 2, 4, nullptr), nullptr);
    EXPECT_STREQ(vlk4_nubQueryRespStr(1, 1), cResponseText);
    EXPECT_EQ(vlk4_nubQueryRespStr(1, 2), nullptr);
    EXPECT_EQ(vlk4_nubQueryRespStr(0, 0), nullptr);
}

TEST(VLK4NubPacketTest, ADataLengthShorterThanTheTypeStringIsNoType)
{
    auto packet = vlk4_BuildNubBasePacket(1, Vlk4dPktType_Response, 0, nullptr);
    ASSERT_NE(packet, nullptr);
    // The string in the packet stays intact throughout; only the claimed length changes, which
    // shows that the length is checked before the text counts.
    packet->dataLength = 0;
    EXPECT_FALSE(vlk4_isVlk4dPacketType(packet.get(), Vlk4dPktType_Response));
    // The string without its NUL is not enough either.
    packet->dataLength = static_cast<uint32_t>(std::strlen(cResponseText));
    EXPECT_FALSE(vlk4_isVlk4dPacketType(packet.get(), Vlk4dPktType_Response));
    // One more than the 8192 bytes of data a packet can hold. The upper limit applies even though
    // the string itself would match.
    packet->dataLength = 8193;
    EXPECT_FALSE(vlk4_isVlk4dPacketType(packet.get(), Vlk4dPktType_Response));
}

// The response parser, with packets as a host would send them and as a faulty or hostile one might.
struct ResponseCase
{
    const char* name;
    // Builds the bytes afresh when the case runs, so no case sees what another one changed.
    std::function<std::vector<unsigned char>()> packet;
    bool accepted;
    uint32_t boards; // when accepted
};

// GoogleTest prints a failing parameter through this operator, so a failure shows the case name.
std::ostream& operator<<(std::ostream& out, const ResponseCase& item)
{
    return out << item.name;
}

std::vector<unsigned char> GoodResponse()
{
    return VLK4NetworkTestPeer::BuildResponse(TwoBoards(), 2, 5000);
}

// Apart from the empty and garbage packets and the changed board counts, the cases start from
// GoodResponse and alter one thing, so a refusal can be traced to that one check.
std::vector<ResponseCase> ResponseCases()
{
    return {
        {"valid", [] { return GoodResponse(); }, true, 2},
        {"empty", [] { return std::vector<unsigned char>(); }, false, 0},
        {"header_only",
         []
         {
             auto packet = GoodResponse();
             packet.resize(64);
             return packet;
         },
         false, 0},
        {"cut_in_the_payload",
         []
         {
             auto packet = GoodResponse();
             // The header still names the full data length, so a single missing byte makes it
             // claim more than arrived.
             packet.resize(packet.size() - 1);
             return packet;
         },
         false, 0},
        {"data_length_beyond_the_datagram",
         []
         {
             auto packet = GoodResponse();
             // 8000 is within the 8192 limit, but 64 + 8000 is far more than the bytes received,
             // so only the comparison with the datagram size can refuse it.
             PutBig32(packet, 8, 8000);
             return packet;
         },
         false, 0},
        {"data_length_beyond_the_limit",
         []
         {
             auto packet = GoodResponse();
             // 8256 is a full packet, 64 + 8192. With the datagram that large, a data length of
             // 8193 is just one byte over.
             packet.resize(8256, 0);
             PutBig32(packet, 8, 8193);
             return packet;
         },
         false, 0},
        {"data_length_too_short_for_a_payload",
         []
         {
             auto packet = GoodResponse();
             // This gives 22 + 711 = 733: the whole type string fits, but the 711 bytes left are
             // too few for the payload.
             PutBig32(packet, 8, static_cast<uint32_t>(cPayloadOffset - 64 + 711));
             return packet;
         },
         false, 0},
        {"oversized_datagram",
         []
         {
             auto packet = GoodResponse();
             // The header is still valid here. What rules the packet out is its size of 9000
             // bytes, more than the 8256 a packet can have; the 100 extra bytes of the trailing
             // case stay below that and are accepted.
             packet.resize(9000, 0x41);
             return packet;
         },
         false, 0},
        {"query_type",
         []
         {
             auto packet = GoodResponse();
             // 0 is the query type, while the text behind the header remains that of a response,
             // so the two disagree.
             PutBig32(packet, 4, 0);
             return packet;
         },
         false, 0},
        {"other_version",
         []
         {
             auto packet = GoodResponse();
             PutBig32(packet, 0, 2);
             return packet;
         },
         false, 0},
        {"wrong_type_string",
         []
         {
             auto packet = GoodResponse();
             packet[64] = 'X';
             return packet;
         },
         false, 0},
        {"garbage", [] { return std::vector<unsigned char>(800, 0xFF); }, false, 0},
        {"seventeen_boards_are_clamped_to_sixteen",
         [] { return VLK4NetworkTestPeer::BuildResponse(TwoBoards(), 17, 5000); }, true, 16},
        {"huge_board_count_is_clamped",
         [] { return VLK4NetworkTestPeer::BuildResponse(TwoBoards(), 0xFFFFFFFF, 5000); }, true, 16},
        {"trailing_bytes_are_ignored",
         []
         {
             auto packet = GoodResponse();
             packet.resize(packet.size() + 100, 0x41);
             return packet;
         },
         true, 2},
    };
}

class VLK4NubResponseParserTest : public ::testing::TestWithParam<ResponseCase>
{
};

TEST_P(VLK4NubResponseParserTest, OnlyWholeResponsesAreTaken)
{
    const ResponseCase& item = GetParam();
    const std::vector<unsigned char> bytes = item.packet();
    // As received: into a packet-sized buffer, however long the datagram was.
    auto packet = std::make_unique<Vlk4dPkt>();
    std::memset(packet.get(), 0, sizeof(Vlk4dPkt));
    if (!bytes.empty())
    {
        // Copies at most one packet, but the parser is later given the full datagram size. For
        // 9000 bytes it thus sees 8256 in the buffer and 9000 as the length.
        std::memcpy(packet.get(), bytes.data(), std::min(bytes.size(), sizeof(Vlk4dPkt)));
    }
    VLK4DiscoverRespPayload payload;
    // The pattern shows whether a refused packet touched the caller's payload: numBoards must then
    // still read 0x77777777.
    std::memset(&payload, 0x77, sizeof(payload));
    const bool accepted = vlk4_ParseNubResponse(packet.get(), bytes.size(), &payload);
    EXPECT_EQ(accepted, item.accepted);
    if (!accepted)
    {
        EXPECT_EQ(payload.numBoards, 0x77777777u);
        return;
    }
    EXPECT_EQ(payload.numBoards, item.boards);
    EXPECT_EQ(payload.port, 5000u);
    // Boards are numbered from 1, so index 0 holds board number 1.
    EXPECT_EQ(payload.boards[0].boardNumber, 1u);
    EXPECT_EQ(payload.boards[0].boardType, 2u);
    EXPECT_EQ(payload.boards[0].boardID, 0x100u);
    EXPECT_STREQ(payload.boards[1].description, "Dravine on loopback");
}

// The case name becomes part of the test name, so it must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, VLK4NubResponseParserTest, ::testing::ValuesIn(ResponseCases()),
                         [](const ::testing::TestParamInfo<ResponseCase>& info) { return info.param.name; });

TEST(VLK4NubPacketTest, ADescriptionWithoutItsNulIsPrintedBounded)
{
    // 32 characters fill the description field to its end and leave no room for a NUL. Printing
    // must stop at the field's size, so exactly 32 letters stand before the closing bracket.
    auto bytes = VLK4NetworkTestPeer::BuildResponse({{2, 1, std::string(32, 'D')}}, 1, 1);
    auto packet = std::make_unique<Vlk4dPkt>();
    std::memcpy(packet.get(), bytes.data(), bytes.size());
    VLK4DiscoverRespPayload payload;
    ASSERT_TRUE(vlk4_ParseNubResponse(packet.get(), bytes.size(), &payload));
    ::testing::internal::CaptureStdout();
    vlk4_dumpDiscoveryPacket(packet.get(), &payload);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("numBoards: 1\n"), std::string::npos);
    EXPECT_NE(printed.find("Board[0]: boardNumber = 1, boardType = 2, boardID = 0x00000001"),
              std::string::npos);
    EXPECT_NE(printed.find("\tDesc: [" + std::string(32, 'D') + "]\n"), std::string::npos);
    EXPECT_NE(printed.find("[Who *are* those guys?]\n"), std::string::npos);
}

TEST(VLK4NubSocketTest, ReceiveWithATimeoutAndSendAll)
{
    int pair[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    char buffer[16] = {};
    // Nothing has been sent yet, so the wait of 20 ms runs out. A timeout gives -2, unlike the -1
    // for a bad descriptor further down.
    EXPECT_EQ(vlk4_recvtimeout_usec(pair[0], buffer, sizeof(buffer), 20000), -2);
    EXPECT_EQ(vlk4_recvtimeout_sec(pair[0], buffer, sizeof(buffer), 0), -2);

    // The length goes in as the bytes to send and comes back as the bytes sent: 5 after success, 0
    // when the other end is closed. A length of 0 on entry is an error.
    int length = 5;
    EXPECT_EQ(vlk4_sendall(pair[1], "hello", &length), 0);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(vlk4_recvtimeout_sec(pair[0], buffer, sizeof(buffer), 1), 5);
    EXPECT_EQ(std::string(buffer, 5), "hello");
    length = 0;
    EXPECT_EQ(vlk4_sendall(pair[1], "x", &length), -1);
    EXPECT_EQ(vlk4_recvfromtimeout(-1, buffer, sizeof(buffer), 0, nullptr, nullptr), -1);

    // Sending to a closed peer gives an error, not a signal that ends the process.
    close(pair[0]);
    length = 4;
    EXPECT_EQ(vlk4_sendall(pair[1], "gone", &length), -1);
    EXPECT_EQ(length, 0);
    close(pair[1]);
}

class VLK4DiscoverNubsTest : public ::testing::Test
{
protected:
    // Sizes both result arrays to maxAnswers, since the call writes into them through bare
    // pointers. The results checked in these tests are -2 when an answer ended the wait early, 0
    // when the time ran out with answers, and -3 when there were none.
    int Discover(const char* host, int addressType, int timeoutSeconds, int maxAnswers = 8)
    {
        mAddresses.assign(static_cast<size_t>(maxAnswers), sockaddr_in{});
        mPayloads.assign(static_cast<size_t>(maxAnswers), VLK4DiscoverRespPayload{});
        // Starting from -1 makes a count of 0 prove that the call really wrote it.
        mAnswers = -1;
        return vlk4DiscoverNubs(host, 0xFFFF, maxAnswers, mAddresses.data(), mPayloads.data(), &mAnswers,
                                timeoutSeconds, 2, addressType);
    }

    std::string Address(int answer) const
    {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &mAddresses.at(static_cast<size_t>(answer)).sin_addr, text, sizeof(text));
        return text;
    }

    std::vector<sockaddr_in> mAddresses;
    std::vector<VLK4DiscoverRespPayload> mPayloads;
    int mAnswers = -1;
};

TEST_F(VLK4DiscoverNubsTest, ASingleHostStopsAtItsFirstAnswer)
{
    VLK4NetworkTestPeer peer({{"127.0.0.1", TwoBoards()}});
    ASSERT_TRUE(peer.Started());
    // The host sends three answers to a query, yet the search ends at the first, long before the 5
    // seconds are over.
    peer.responsesPerQuery = 3;
    EXPECT_EQ(Discover("127.0.0.1", cVlk4dAddressHost, 5), -2);
    EXPECT_EQ(mAnswers, 1);
    EXPECT_EQ(Address(0), "127.0.0.1");
    EXPECT_EQ(mPayloads[0].numBoards, 2u);
    EXPECT_EQ(mPayloads[0].port, peer.Port());
    EXPECT_EQ(mPayloads[0].boards[1].boardType, 4u);
    EXPECT_GE(peer.Queries(), 1);
}

TEST_F(VLK4DiscoverNubsTest, ManyHostsAnsweringTwiceAreEachCountedOnce)
{
    VLK4NetworkTestPeer peer({{"127.0.0.1", TwoBoards()}, {"127.0.0.2", TwoBoards()}});
    ASSERT_TRUE(peer.Started());
    peer.answerAsEveryHost = true;
    peer.responsesPerQuery = 2;
    // Broadcast permission, but the query goes to the loopback host only.
    EXPECT_EQ(Discover("127.0.0.1", cVlk4dAddressBroadcast, 1), 0);
    ASSERT_EQ(mAnswers, 2);
    std::vector<std::string> hosts = {Address(0), Address(1)};
    // The order in which the hosts' answers arrive is not fixed, so the addresses are sorted
    // before comparing.
    std::sort(hosts.begin(), hosts.end());
    EXPECT_EQ(hosts, (std::vector<std::string>{"127.0.0.1", "127.0.0.2"}));
}

TEST_F(VLK4DiscoverNubsTest, TheAnswerLimitEndsTheWait)
{
    VLK4NetworkTestPeer peer({{"127.0.0.1", TwoBoards()}, {"127.0.0.2", TwoBoards()}});
    ASSERT_TRUE(peer.Started());
    peer.answerAsEveryHost = true;
    // The arrays have room for one answer only, so the second host's answer must not be stored.
    // Reaching the limit returns -2 even for a broadcast.
    EXPECT_EQ(Discover("127.0.0.1", cVlk4dAddressBroadcast, 5, 1), -2);
    EXPECT_EQ(mAnswers, 1);
}

TEST_F(VLK4DiscoverNubsTest, MalformedAndShortPacketsAreIgnored)
{
    VLK4NetworkTestPeer peer({{"127.0.0.1", TwoBoards()}});
    ASSERT_TRUE(peer.Started());
    auto cut = GoodResponse();
    cut.resize(cut.size() - 10);
    auto lying = GoodResponse();
    PutBig32(lying, 8, 8192);
    // The order matters: the three bad packets come first, then a valid one with the distinctive
    // count 0xFFFF, and the peer's regular answer with two boards last.
    peer.SetPacketsBeforeAnswer({std::vector<unsigned char>(10, 'x'), cut, lying,
                                 VLK4NetworkTestPeer::BuildResponse(TwoBoards(), 0xFFFF, 1)});
    ::testing::internal::CaptureStdout();
    const int result = Discover("127.0.0.1", cVlk4dAddressHost, 5);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(result, -2);
    ASSERT_EQ(mAnswers, 1);
    // The clamped answer of 16 boards came first; the ones before it were refused.
    EXPECT_EQ(mPayloads[0].numBoards, 16u);
    EXPECT_NE(printed.find("packet is 10 bytes long\n"), std::string::npos);
}

TEST_F(VLK4DiscoverNubsTest, NoAnswerAndNoHost)
{
    VLK4NetworkTestPeer peer({{"127.0.0.1", TwoBoards()}});
    ASSERT_TRUE(peer.Started());
    peer.discoveryMute = true;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Discover("127.0.0.1", cVlk4dAddressHost, 1), -3);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(mAnswers, 0);
    // The peer counts queries even while mute, which tells a missing answer from a query that
    // never arrived.
    EXPECT_GE(peer.Queries(), 1);

    // The name cannot be resolved, and that gives the same -3 and zero answers as silence.
    EXPECT_EQ(Discover("no such host.invalid", cVlk4dAddressHost, 1), -3);
    EXPECT_EQ(mAnswers, 0);
}

TEST_F(VLK4DiscoverNubsTest, PacketsThatAnswerNothingDoNotKeepTheWaitGoing)
{
    VLK4NetworkTestPeer peer({{"127.0.0.1", TwoBoards()}});
    ASSERT_TRUE(peer.Started());
    peer.discoveryMute = true;
    // A second sender keeps sending junk to the querier's port, learnt from its query, while it waits.
    const int junk = socket(AF_INET, SOCK_DGRAM, 0);
    std::atomic<bool> stop{false};
    std::atomic<uint16_t> target{0};
    // The hook hands the querier's port to the sender thread through an atomic. Until the first
    // query it stays 0, and the sender sends nothing.
    peer.SetOnQuery([&target](const sockaddr_in& from) { target = ntohs(from.sin_port); });
    std::thread sender(
        [&]
        {
            while (!stop)
            {
                if (target != 0)
                {
                    sockaddr_in to = {};
                    to.sin_family = AF_INET;
                    to.sin_port = htons(target);
                    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
                    sendto(junk, "junk", 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
                }
                // Junk arrives about ten times within the one-second wait. If each packet
                // restarted the timeout, the search would go on for as long as the sender runs.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
        });
    const auto start = std::chrono::steady_clock::now();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Discover("127.0.0.1", cVlk4dAddressHost, 1), -3);
    ::testing::internal::GetCapturedStdout();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
    // The sender is stopped and joined before its socket is closed, so it cannot send on a closed
    // descriptor. The checks after its start are EXPECTs, because an early return with the thread
    // still joinable would end the process.
    stop = true;
    sender.join();
    close(junk);
}

} // namespace
