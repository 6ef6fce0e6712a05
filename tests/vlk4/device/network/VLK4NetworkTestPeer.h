#pragma once

#include "tests/vlk4/device/VLK4DriverCoreIO.h"
#include "vlk4/device/network/VLK4AccessMessageHeader.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <netinet/in.h>

// The device side of the network protocol, on the loopback only, written for the tests from the wire
// format alone. Each host it plays has a UDP socket on port 4804 of its address that answers discovery
// queries, and a TCP device service on a port of its own that runs the access handshake on every
// connection and hands each device message to a driver in this process, as the device service of a
// real host hands it to its local driver: by default the peer's own driver core (a VLK4DriverCoreIO:
// root running, hardware running, plain-memory register maps, no DMA engines), or the transport to the
// driver of a simulated board (VLK4RemoteSimulatedBoard), whose DMA module and engines then move the
// data of DMA access messages between the message's data block and the board's card memory. Like a
// real device service it lets no message name memory of its own process: a DMA transfer reaches the
// driver only with the data block that came with it, of the byte count and direction the message
// names, and plain messages of the types that carry the sender's addresses are refused with -11.
class VLK4NetworkTestPeer
{
public:
    struct Board
    {
        uint32_t boardType;
        uint32_t boardID;
        std::string description;
    };

    struct Host
    {
        std::string address; // 127.0.0.0/8 only
        std::vector<Board> boards;
    };

    // How the device service answers a request, for the failure tests.
    enum class Reply
    {
        Normal,
        Silent,         // reads the request and never answers
        ShortThenClose, // all but the last byte of the reply, then closes
        Oversized,      // the reply and 8 bytes more
        WrongType,      // a reply whose device message names another type
        CloseAtOnce,    // closes without a reply
    };

    // How the device service runs the handshake.
    enum class Access
    {
        Grant,        // grants a correct proof, refuses any other
        Refuse,       // refuses even a correct proof
        BadChallenge, // a challenge without its marker
        Silent,       // never sends the challenge
    };

    // One access message as it arrived.
    struct Request
    {
        _VLK4AccessMessageHeader access;
        _VLK4MessageHeader header;
        _VLK4DmaTransferMessage dma; // for DMA access messages
        _VLK4AccessDataHeader data;  // for DMA access messages
        size_t size;                 // bytes of the whole access message
    };

    // Binds every socket; Started() tells whether all of them could be had. Device messages go to the
    // given driver transport, which must outlive the peer, or without one to a driver core of the peer's
    // own. Only one driver object serves in a process at a time: a peer with its own core and a
    // simulated board cannot be had together.
    explicit VLK4NetworkTestPeer(std::vector<Host> hosts, VLK4BaseIO* driver = nullptr);
    ~VLK4NetworkTestPeer();

    VLK4NetworkTestPeer(const VLK4NetworkTestPeer&) = delete;
    VLK4NetworkTestPeer& operator=(const VLK4NetworkTestPeer&) = delete;

    bool Started() const { return mStarted; }
    // The TCP port of a host's device service.
    uint16_t Port(size_t host = 0) const { return mHosts.at(host).port; }

    // What discovery would list for a board of a host: its address, the service's port, the board index.
    DeviceInformationType DeviceInfo(size_t host, uint16_t board, uint32_t deviceType) const
    {
        DeviceInformationType info;
        info.deviceType = deviceType;
        info.address = mHosts.at(host).host.address;
        info.port = mHosts.at(host).port;
        info.instance = board;
        return info;
    }

    // The peer's own driver core; throws when the peer was given another driver.
    VLK4DriverCoreIO& Core();

    // Copies, safe to take while the peer runs.
    std::vector<Request> Requests();
    std::vector<uint64_t> HandshakeInstances();
    int Queries() const { return mQueries.load(); }
    int Connections() const { return mConnections.load(); }
    void ClearRequests();

    // Answers the access proof of one challenge word must give, from the shared access key.
    static uint64_t ExpectedProof(uint64_t word, unsigned int index);

    std::atomic<Reply> reply{Reply::Normal};
    std::atomic<Access> access{Access::Grant};
    // Discovery: how often each host answers one query, whether a query to any host is answered by
    // every host (as on a broadcast), and whether queries are answered at all.
    std::atomic<int> responsesPerQuery{1};
    std::atomic<bool> answerAsEveryHost{false};
    std::atomic<bool> discoveryMute{false};
    // Raw packets sent to the querier before the answers.
    void SetPacketsBeforeAnswer(std::vector<std::vector<unsigned char>> packets);
    // Called with the querier's address on every query, before any answer.
    void SetOnQuery(std::function<void(const sockaddr_in&)> function);
    // The TCP port each answer names; 0 names the host's own service.
    std::atomic<uint16_t> advertisedPort{0};

    // A response as a host sends it, header and numbers in network order.
    static std::vector<unsigned char> BuildResponse(const std::vector<Board>& boards, uint32_t boardCount,
                                                    uint16_t port);

private:
    struct HostSockets
    {
        Host host;
        int udp = -1;
        int listener = -1;
        uint16_t port = 0;
    };

    void DiscoveryLoop();
    void ServiceLoop();
    void Serve(int connection);
    bool Handshake(int connection);
    // Exactly size bytes, giving up when the peer stops or the other side closes.
    bool ReceiveAll(int connection, void* buffer, size_t size);
    bool SendAll(int connection, const void* buffer, size_t size);
    void Answer(int connection, std::vector<unsigned char>& message);
    // Hands one device message to the driver; the driver writes its reply into the message.
    void ToDriver(_VLK4MessageHeader* message);
    void AnswerQuery(const HostSockets& asked, const sockaddr_in& from);

    std::unique_ptr<VLK4DriverCoreIO> mpCore;
    VLK4BaseIO* mpDriver;
    std::mutex mCoreLock; // the core's record of messages is not shared between threads
    std::vector<HostSockets> mHosts;
    bool mStarted = false;
    std::atomic<bool> mStop{false};
    std::atomic<int> mQueries{0};
    std::atomic<int> mConnections{0};
    std::mutex mRecordLock;
    std::vector<Request> mRequests;
    std::vector<uint64_t> mHandshakeInstances;
    std::thread mDiscoveryThread;
    std::thread mServiceThread;
    std::mutex mConnectionLock;
    std::list<std::thread> mConnectionThreads;

private:
    // The discovery thread reads these while a test may set them.
    std::mutex mDiscoveryHooksLock;
    std::vector<std::vector<unsigned char>> mPacketsBeforeAnswer;
    std::function<void(const sockaddr_in&)> mOnQuery;
};
