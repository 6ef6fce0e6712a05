/*
 * Checks how listed addresses become found boards, then device records, then a working transport.
 * The test peer plays the hosts, so one test can compare what discovery reports with what the peer
 * saw: connections, handshakes and register contents. Addresses must be added before Open, which
 * asks them and fills both the found boards and the devices; Close empties those two and leaves
 * the addresses. Open answers 2 when it found a board of a known type, even one that could not be
 * opened, and -2 when it found none.
 */
#include "vlk4/device/network/VLK4NetworkDeviceDiscovery.h"

#include "tests/vlk4/device/network/VLK4NetworkTestPeer.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/network/VLK4NetworkIO.h"
#include "vlk4/device/network/VLK4NetworkMessage.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/socket.h>
#include <unistd.h>

// Discovery of listed hosts on the loopback, each played by the test peer, and the road from a listed
// board to its registers in the driver's core.

namespace
{

// A discovery whose lists the test may look at.
class InspectableDiscovery : public VLK4NetworkDeviceDiscovery
{
public:
    // A reference to the live list, so a test that reads it again after Open or Close sees the
    // current content.
    const std::vector<std::string>& Targets() const { return mTargets; }
    const std::vector<FoundBoard>& FoundBoards() const { return mFoundBoards; }
};

std::vector<VLK4NetworkTestPeer::Board> TwoBoards(const char* prefix)
{
    // The first number is the type as the host announces it, one bit per type, not the device type
    // of the record: 2 is listed as TrivakUltra with device type 3, and 4 as Dravine.
    return {{2, 0x100, std::string(prefix) + " Trivak"}, {4, 0x200, std::string(prefix) + " Dravine"}};
}

NamedInstanceType Key(const char* name, uint16_t instance, const char* address, const std::string& host)
{
    return {name, instance, address, host};
}

TEST(VLK4NetworkDeviceDiscoverySetUp, TargetsStayAcrossClose)
{
    InspectableDiscovery discovery;
    EXPECT_EQ(discovery.AddIPAddress("127.0.0.1"), 2);
    EXPECT_EQ(discovery.AddSubnet(), 2);
    // AddSubnet puts the broadcast address in the same list, behind the address added before it.
    EXPECT_EQ(discovery.Targets(), (std::vector<std::string>{"127.0.0.1", "255.255.255.255"}));
    // Close succeeds on a discovery that was never opened.
    EXPECT_EQ(discovery.Close(), 2);
    EXPECT_EQ(discovery.Targets().size(), 2u);
    EXPECT_EQ(discovery.GetNumberOfDevices(), 0u);
    EXPECT_EQ(discovery.GetHostIP("Dravine", 0), "Not Found");
}

TEST(VLK4NetworkDeviceDiscoverySetUp, NothingToAskFindsNothing)
{
    VLK4NetworkDeviceDiscovery discovery;
    EXPECT_EQ(discovery.Open(), -2);
    EXPECT_EQ(discovery.GetNumberOfDevices(), 0u);
}

TEST(VLK4NetworkDeviceDiscoveryTest, TwoHostsWithTwoBoardsEachGiveFourDevices)
{
    VLK4NetworkTestPeer peer({{"127.0.0.1", TwoBoards("first")}, {"127.0.0.2", TwoBoards("second")}});
    ASSERT_TRUE(peer.Started());
    InspectableDiscovery discovery;
    // Added in descending order, so the ascending addresses expected below cannot come from the
    // order of adding.
    discovery.AddIPAddress("127.0.0.2");
    discovery.AddIPAddress("127.0.0.1");
    ASSERT_EQ(discovery.Open(), 2);
    ASSERT_EQ(discovery.GetNumberOfDevices(), 4u);
    // Each board was opened once to be listed, each on a connection of its own with its own handshake.
    EXPECT_EQ(peer.Connections(), 4);
    // Instances start again at 0 for each host.
    EXPECT_EQ(peer.HandshakeInstances(), (std::vector<uint64_t>{0, 1, 0, 1}));

    // Map order: address, then name, then instance.
    std::vector<NamedInstanceType> keys;
    EXPECT_EQ(discovery.GetDeviceContainer(keys), 4u);
    ASSERT_EQ(keys.size(), 4u);
    EXPECT_EQ(keys[0].address, "127.0.0.1");
    EXPECT_EQ(keys[0].name, "Dravine");
    // The instance is the board's position in its host's list, not a count per name: the only
    // Dravine of this host has instance 1 because it is listed second.
    EXPECT_EQ(keys[0].instance, 1);
    EXPECT_EQ(keys[0].host, "first Dravine");
    EXPECT_EQ(keys[1].address, "127.0.0.1");
    EXPECT_EQ(keys[1].name, "TrivakUltra");
    EXPECT_EQ(keys[1].instance, 0);
    EXPECT_EQ(keys[2].address, "127.0.0.2");
    EXPECT_EQ(keys[2].name, "Dravine");
    EXPECT_EQ(keys[3].name, "TrivakUltra");

    DeviceInformationType info;
    ASSERT_TRUE(discovery.GetDeviceInfo(Key("TrivakUltra", 0, "127.0.0.2", "second Trivak"), info));
    EXPECT_EQ(info.deviceType, 3u);
    EXPECT_EQ(info.deviceVersion, 0u);
    EXPECT_EQ(info.name, "TrivakUltra");
    EXPECT_EQ(info.instance, 0);
    EXPECT_EQ(info.description, "second Trivak");
    // Driver version, build date and build time hold fixed placeholders in the record of a
    // networked board.
    EXPECT_EQ(info.driverVersion.number[0], 0u);
    EXPECT_EQ(info.driverBuildDate, "Unknown Date");
    EXPECT_EQ(info.driverBuildTime, "Unknown Time");
    EXPECT_FALSE(info.debugBuild);
    EXPECT_EQ(info.address, "127.0.0.2");
    EXPECT_EQ(info.port, peer.Port(1));
    EXPECT_EQ(info.service, 0u);
    // Name, instance and host match a listed board; the address alone makes the lookup fail.
    EXPECT_FALSE(discovery.GetDeviceInfo(Key("TrivakUltra", 0, "127.0.0.3", "second Trivak"), info));

    std::vector<NamedInstanceType> sorted;
    EXPECT_EQ(discovery.GetDeviceContainerSorted(sorted), 4u);
    // Here the name comes before the address, so the Dravines of both hosts stand together,
    // whereas map order keeps each host's boards together.
    EXPECT_EQ(sorted[0].name, "Dravine");
    EXPECT_EQ(sorted[1].name, "Dravine");
    EXPECT_EQ(sorted[2].name, "TrivakUltra");
    // The entry already in the vector shows that GetDevicesByName appends and returns the total
    // size: 1 old + 2 found = 3, with the matches at indexes 1 and 2.
    std::vector<NamedInstanceType> trivaks = {Key("x", 9, "", "")};
    EXPECT_EQ(discovery.GetDevicesByName("TrivakUltra", trivaks), 3u);
    EXPECT_EQ(trivaks[1].address, "127.0.0.1");
    EXPECT_EQ(trivaks[2].address, "127.0.0.2");

    EXPECT_EQ(discovery.GetHostIP("Dravine", 1), "127.0.0.1");
    EXPECT_EQ(discovery.GetHostIP("Dravine", 7), "Not Found");

    EXPECT_EQ(discovery.Close(), 2);
    EXPECT_EQ(discovery.GetNumberOfDevices(), 0u);
    EXPECT_TRUE(discovery.FoundBoards().empty());
    EXPECT_EQ(discovery.Targets().size(), 2u);
}

TEST(VLK4NetworkDeviceDiscoveryTest, BoardsOfUnknownTypesAreSkipped)
{
    // Only 256 is a known type. 3 has two bits set and so names no single type.
    VLK4NetworkTestPeer peer({{"127.0.0.1", {{8, 1, "type 8"}, {256, 2, "oskel"}, {3, 3, "two bits"}}}});
    ASSERT_TRUE(peer.Started());
    InspectableDiscovery discovery;
    discovery.AddIPAddress("127.0.0.1");
    ASSERT_EQ(discovery.Open(), 2);
    ASSERT_EQ(discovery.FoundBoards().size(), 1u);
    // The board keeps its position in the host's answer although the board before it was dropped;
    // the key's instance below is the same number.
    EXPECT_EQ(discovery.FoundBoards()[0].board, 1);
    EXPECT_EQ(discovery.FoundBoards()[0].deviceType, VLK4_DeviceType_Oskel);
    std::vector<NamedInstanceType> keys;
    discovery.GetDeviceContainer(keys);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].name, "Oskel");
    EXPECT_EQ(keys[0].instance, 1);
}

TEST(VLK4NetworkDeviceDiscoveryTest, OnlyUnknownBoardsMeanNoDevices)
{
    VLK4NetworkTestPeer peer({{"127.0.0.1", {{8, 1, "type 8"}}}});
    ASSERT_TRUE(peer.Started());
    VLK4NetworkDeviceDiscovery discovery;
    discovery.AddIPAddress("127.0.0.1");
    EXPECT_EQ(discovery.Open(), -2);
    EXPECT_EQ(discovery.GetNumberOfDevices(), 0u);
    // Unknown types are dropped before any connection is made.
    EXPECT_EQ(peer.Connections(), 0);
}

TEST(VLK4NetworkDeviceDiscoveryTest, BoardsThatCannotBeOpenedAreSkipped)
{
    VLK4NetworkTestPeer peer({{"127.0.0.1", TwoBoards("refusing")}});
    ASSERT_TRUE(peer.Started());
    peer.access = VLK4NetworkTestPeer::Access::Refuse;
    InspectableDiscovery discovery;
    discovery.AddIPAddress("127.0.0.1");
    EXPECT_EQ(discovery.Open(), 2);
    // Found boards are kept even when opening them fails; only the device list stays empty.
    EXPECT_EQ(discovery.FoundBoards().size(), 2u);
    EXPECT_EQ(discovery.GetNumberOfDevices(), 0u);

    // A host that names a port where nothing listens.
    const int probe = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&local), sizeof(local)), 0);
    socklen_t length = sizeof(local);
    // Binding to port 0 lets the system choose a free port, which is read back here. The socket
    // never listens and is closed before Open, so a connection to that port is refused.
    getsockname(probe, reinterpret_cast<sockaddr*>(&local), &length);
    close(probe);
    // Access is granted again so that only the dead port can keep the boards off the list.
    peer.access = VLK4NetworkTestPeer::Access::Grant;
    peer.advertisedPort = ntohs(local.sin_port);
    EXPECT_EQ(discovery.Open(), 2);
    EXPECT_EQ(discovery.GetNumberOfDevices(), 0u);
}

TEST(VLK4NetworkDeviceDiscoveryTest, AListedBoardIsReachedThroughItsRecord)
{
    VLK4NetworkTestPeer peer({{"127.0.0.1", {{4, 7, "Dravine on loopback"}}}});
    ASSERT_TRUE(peer.Started());
    VLK4NetworkDeviceDiscovery discovery;
    discovery.AddIPAddress("127.0.0.1");
    ASSERT_EQ(discovery.Open(), 2);
    std::vector<NamedInstanceType> keys;
    ASSERT_EQ(discovery.GetDeviceContainer(keys), 1u);
    DeviceInformationType info;
    ASSERT_TRUE(discovery.GetDeviceInfo(keys[0], info));

    // What a device created from the record does: a network transport, the register cache with the
    // network form of the messages.
    VLK4NetworkIO io;
    ASSERT_EQ(io.Initialize(info), 2);
    EXPECT_EQ(io.GetDeviceType(), VLK4_DeviceType_Dravine);
    ASSERT_EQ(io.Open(), 2);
    VLK4RegisterCache cache;
    ASSERT_EQ(cache.Initialize(&io), 2);
    // Set directly in the peer's core, so the value can reach the cache only through the
    // connection.
    peer.Core().DeviceRegister(300) = 0x0BADBEEF;
    unsigned int value = 0;
    EXPECT_EQ(cache.RegisterRead(300, &value, 0, 0xFFFFFFFF), 2);
    EXPECT_EQ(value, 0x0BADBEEFu);
    EXPECT_EQ(cache.RegisterWrite(301, 0x600D, 0, 0), 2);
    // Read from the core rather than through the cache, which shows that the write arrived at the
    // device.
    EXPECT_EQ(peer.Core().DeviceRegister(301), 0x600Du);

    VLK4NetworkMessage message;
    // Shares the open transport with the cache instead of making a connection of its own.
    ASSERT_EQ(message.Initialize(&io), 2);
    unsigned int first = 0;
    unsigned int count = 0;
    unsigned long long flags = 0;
    EXPECT_EQ(message.RegisterInfo(300, &first, &count, &flags), 2);
    EXPECT_EQ(first, 300u);
}

} // namespace
