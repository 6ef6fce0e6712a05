/*
 * Plays the networked device on loopback addresses, so that client code can be tested over real
 * sockets. One thread answers discovery datagrams; another accepts TCP connections and gives each
 * its own thread, which runs the handshake and then reads messages, hands them to a driver and
 * sends the same buffer back as the reply. The tests steer it through the access and reply modes
 * and the discovery hooks, and read back what it recorded under a lock. All threads watch one stop
 * flag, which the destructor sets before it joins them and closes the listening sockets.
 */
#include "tests/vlk4/device/network/VLK4NetworkTestPeer.h"

#include "vlk4/device/network/VLK4AccessHandshake.h"
#include "vlk4/device/network/VLK4NetworkAccessKey.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iterator>
#include <random>
#include <stdexcept>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr uint16_t cDiscoveryPort = 4804;
// The longest that a waiting thread sleeps before it looks at the stop flag again, and so roughly
// the delay each adds to the destructor.
constexpr int cPollMilliseconds = 50;
// Another test process may still hold the discovery port for a moment.
constexpr auto cBindPatience = std::chrono::seconds(20);
constexpr const char* cQueryText = "I'm nine inches tall, I only see the upside!";
constexpr const char* cResponseText = "Who *are* those guys?";
constexpr size_t cHeaderSize = 64;
// A board record is three 32-bit words and 32 bytes of description: 12 + 32 = 44.
constexpr size_t cBoardSize = 44;
// Two leading words and room for 16 records: 8 + 16 * 44 = 712.
constexpr size_t cPayloadSize = 712;
constexpr size_t cMaxBoards = 16;

// Copies byte by byte because the offset need not be a multiple of 4: the response text with its
// NUL takes 22 bytes, so the payload starts at 64 + 22 = 86. The vector must already reach offset
// + 4.
void PutBig32(std::vector<unsigned char>& bytes, size_t offset, uint32_t value)
{
    const uint32_t big = htonl(value);
    std::memcpy(bytes.data() + offset, &big, sizeof(big));
}

uint32_t GetBig32(const unsigned char* bytes)
{
    uint32_t big = 0;
    std::memcpy(&big, bytes, sizeof(big));
    return ntohl(big);
}

// Binds to loopback addresses alone, so the peer cannot be reached from another machine. A port
// that is in use is tried again every 100 ms until the patience runs out; any other error fails at
// once.
bool BindTo(int socket, const std::string& address, uint16_t port)
{
    sockaddr_in local = {};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    // inet_pton returns 1 only for valid dotted text. The address is in network order, so it is
    // converted before its top byte is compared with 127.
    if (inet_pton(AF_INET, address.c_str(), &local.sin_addr) != 1 ||
        (ntohl(local.sin_addr.s_addr) >> 24) != 127)
    {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + cBindPatience;
    for (;;)
    {
        if (bind(socket, reinterpret_cast<const sockaddr*>(&local), sizeof(local)) == 0)
        {
            return true;
        }
        // The deadline is looked at after an attempt, so at least one bind is always made.
        if (errno != EADDRINUSE || std::chrono::steady_clock::now() > deadline)
        {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// Finds the port that the system chose when the socket was bound to port 0.
uint16_t LocalPort(int socket)
{
    sockaddr_in local = {};
    socklen_t length = sizeof(local);
    getsockname(socket, reinterpret_cast<sockaddr*>(&local), &length);
    return ntohs(local.sin_port);
}

// Device messages that carry the address of further memory in the sender's process.
constexpr uint64_t cSenderMemoryTypes[] = {
    VLK4_MessageType_DmaTransfer,
    VLK4_MessageType_RegisterCache,
    VLK4_MessageType_RegisterSequenceControl,
};

// Such messages cannot be passed on as they are, because an address from the sender means
// something else in this process.
bool CarriesSenderMemory(uint64_t type)
{
    return std::find(std::begin(cSenderMemoryTypes), std::end(cSenderMemoryTypes), type) !=
           std::end(cSenderMemoryTypes);
}

// Whether a received datagram is a discovery query asking every board.
bool IsQuery(const unsigned char* bytes, size_t size)
{
    // The NUL is part of the text on the wire, hence the + 1.
    const size_t textLength = std::strlen(cQueryText) + 1;
    // The length check comes first and covers every fixed field read below: header, text and one
    // more word. With the 45 bytes of text that is 64 + 45 + 4 = 113 bytes.
    if (size < cHeaderSize + textLength + 4 || GetBig32(bytes) != 1 || GetBig32(bytes + 4) != 0)
    {
        return false;
    }
    // The stated length must be exactly text plus one word, here 49, while the datagram itself may
    // be longer. The final word of 0xFFFF is what addresses the query to every board.
    const uint32_t dataLength = GetBig32(bytes + 8);
    return dataLength == textLength + 4 && size >= cHeaderSize + dataLength &&
           std::memcmp(bytes + cHeaderSize, cQueryText, textLength) == 0 &&
           GetBig32(bytes + cHeaderSize + textLength) == 0xFFFF;
}
} // namespace

// Gives the value that the client must return for one challenge word; the word's position enters
// the calculation too.
uint64_t VLK4NetworkTestPeer::ExpectedProof(uint64_t word, unsigned int index)
{
    // The proof itself is pinned by known answers (VLK4AccessHandshakeTest); the peer plays the device with
    // the constants the build shares with it.
    return VLK4AccessProof(word, cVLK4NetworkAccessKey, index, cVLK4NetworkAccessMultiplier,
                           cVLK4NetworkAccessModulus);
}

// The board count is a parameter of its own, so a test can announce a number that differs from the
// records present. The packet has the same size for any number of boards, 64 + 22 + 712 = 798
// bytes; unused records stay zero, and boards beyond the sixteenth are left out.
std::vector<unsigned char> VLK4NetworkTestPeer::BuildResponse(const std::vector<Board>& boards,
                                                              uint32_t boardCount, uint16_t port)
{
    const size_t textLength = std::strlen(cResponseText) + 1;
    const size_t dataLength = textLength + cPayloadSize;
    std::vector<unsigned char> packet(cHeaderSize + dataLength, 0);
    PutBig32(packet, 0, 1);
    PutBig32(packet, 4, 1);
    PutBig32(packet, 8, static_cast<uint32_t>(dataLength));
    std::memcpy(packet.data() + cHeaderSize, cResponseText, textLength);
    const size_t payload = cHeaderSize + textLength;
    PutBig32(packet, payload, boardCount);
    PutBig32(packet, payload + 4, port);
    for (size_t board = 0; board < std::min(boards.size(), cMaxBoards); ++board)
    {
        const size_t record = payload + 8 + board * cBoardSize;
        // Boards are numbered from 1 on the wire, so the first entry of the vector goes out as 1.
        PutBig32(packet, record, static_cast<uint32_t>(board + 1));
        PutBig32(packet, record + 4, boards[board].boardType);
        PutBig32(packet, record + 8, boards[board].boardID);
        // All 32 bytes may be text, without a NUL.
        std::memcpy(packet.data() + record + 12, boards[board].description.data(),
                    std::min<size_t>(boards[board].description.size(), 32));
    }
    return packet;
}

// Without a driver the peer makes and owns a core; a driver that is passed in is borrowed and must
// outlive the peer. The second initialiser reads mpCore, so that member has to be declared ahead
// of mpDriver.
VLK4NetworkTestPeer::VLK4NetworkTestPeer(std::vector<Host> hosts, VLK4BaseIO* driver)
    : mpCore(driver == nullptr ? std::make_unique<VLK4DriverCoreIO>() : nullptr),
      mpDriver(driver == nullptr ? mpCore.get() : driver)
{
    bool bound = true;
    for (Host& host : hosts)
    {
        HostSockets sockets;
        sockets.host = std::move(host);
        sockets.udp = socket(AF_INET, SOCK_DGRAM, 0);
        sockets.listener = socket(AF_INET, SOCK_STREAM, 0);
        const int reuse = 1;
        setsockopt(sockets.listener, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof(reuse));
        // The chain stops at the first failure, so later hosts do not wait out the bind patience
        // as well. The discovery port is fixed, while the listener takes any free port.
        bound = bound && sockets.udp >= 0 && sockets.listener >= 0 &&
                BindTo(sockets.udp, sockets.host.address, cDiscoveryPort) &&
                BindTo(sockets.listener, sockets.host.address, 0) && listen(sockets.listener, 8) == 0;
        if (sockets.listener >= 0)
        {
            sockets.port = LocalPort(sockets.listener);
        }
        // Stored even when binding failed, so that the destructor closes whatever was opened.
        mHosts.push_back(std::move(sockets));
    }
    mStarted = bound && !mHosts.empty();
    if (mStarted)
    {
        // The threads start last because they walk mHosts without a lock; the list must not change
        // from here on.
        mDiscoveryThread = std::thread(&VLK4NetworkTestPeer::DiscoveryLoop, this);
        mServiceThread = std::thread(&VLK4NetworkTestPeer::ServiceLoop, this);
    }
}

VLK4NetworkTestPeer::~VLK4NetworkTestPeer()
{
    // The order is essential. The service thread is the one that adds connection threads, so it is
    // joined before their list is walked, and the sockets are closed only when no thread can still
    // poll them.
    mStop = true;
    if (mDiscoveryThread.joinable())
    {
        mDiscoveryThread.join();
    }
    if (mServiceThread.joinable())
    {
        mServiceThread.join();
    }
    for (std::thread& connection : mConnectionThreads)
    {
        connection.join();
    }
    for (HostSockets& sockets : mHosts)
    {
        if (sockets.udp >= 0)
        {
            close(sockets.udp);
        }
        if (sockets.listener >= 0)
        {
            close(sockets.listener);
        }
    }
}

// Available only when the peer made its own core; with a borrowed driver there is nothing to
// return, so it throws.
VLK4DriverCoreIO& VLK4NetworkTestPeer::Core()
{
    if (!mpCore)
    {
        throw std::logic_error("the peer serves another driver than its own core");
    }
    return *mpCore;
}

// Returns a copy, so the caller can look through it while connection threads go on recording.
std::vector<VLK4NetworkTestPeer::Request> VLK4NetworkTestPeer::Requests()
{
    std::lock_guard<std::mutex> hold(mRecordLock);
    return mRequests;
}

std::vector<uint64_t> VLK4NetworkTestPeer::HandshakeInstances()
{
    std::lock_guard<std::mutex> hold(mRecordLock);
    return mHandshakeInstances;
}

void VLK4NetworkTestPeer::ClearRequests()
{
    std::lock_guard<std::mutex> hold(mRecordLock);
    mRequests.clear();
}

void VLK4NetworkTestPeer::DiscoveryLoop()
{
    std::vector<pollfd> targets;
    for (const HostSockets& sockets : mHosts)
    {
        targets.push_back({sockets.udp, POLLIN, 0});
    }
    std::vector<unsigned char> buffer(8256);
    while (!mStop)
    {
        // Both a timeout and an error lead back to the loop condition, which is how the stop flag
        // is noticed without traffic.
        if (poll(targets.data(), targets.size(), cPollMilliseconds) <= 0)
        {
            continue;
        }
        for (size_t host = 0; host < targets.size(); ++host)
        {
            if ((targets[host].revents & POLLIN) == 0)
            {
                continue;
            }
            sockaddr_in from = {};
            socklen_t fromLength = sizeof(from);
            const ssize_t received = recvfrom(mHosts[host].udp, buffer.data(), buffer.size(), 0,
                                              reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (received > 0 && IsQuery(buffer.data(), static_cast<size_t>(received)))
            {
                ++mQueries;
                // The hook is copied under the lock and called after it is released, so it may
                // itself call the setters without a deadlock. It runs on the discovery thread and
                // holds up the answer until it returns.
                std::function<void(const sockaddr_in&)> onQuery;
                {
                    std::lock_guard<std::mutex> hold(mDiscoveryHooksLock);
                    onQuery = mOnQuery;
                }
                if (onQuery)
                {
                    onQuery(from);
                }
                // A muted peer has still counted the query and run the hook, so a test can tell an
                // unanswered query from one that never arrived.
                if (!discoveryMute)
                {
                    AnswerQuery(mHosts[host], from);
                }
            }
        }
    }
}

// Sends the packets set by the test first, from the socket that was asked, so the client meets
// them before the true response.
void VLK4NetworkTestPeer::AnswerQuery(const HostSockets& asked, const sockaddr_in& from)
{
    const auto* to = reinterpret_cast<const sockaddr*>(&from);
    std::vector<std::vector<unsigned char>> packetsBeforeAnswer;
    {
        std::lock_guard<std::mutex> hold(mDiscoveryHooksLock);
        packetsBeforeAnswer = mPacketsBeforeAnswer;
    }
    for (const std::vector<unsigned char>& packet : packetsBeforeAnswer)
    {
        sendto(asked.udp, packet.data(), packet.size(), 0, to, sizeof(from));
    }
    for (const HostSockets& host : mHosts)
    {
        // Normally only the host that was asked replies. With answerAsEveryHost, each host replies
        // from its own socket, so the source addresses differ although one query came in.
        if (&host != &asked && !answerAsEveryHost)
        {
            continue;
        }
        // Zero means no override: the response then carries the host's real listening port.
        const uint16_t port = advertisedPort != 0 ? advertisedPort.load() : host.port;
        const std::vector<unsigned char> response =
            BuildResponse(host.host.boards, static_cast<uint32_t>(host.host.boards.size()), port);
        // More than one copy gives the client duplicates, and 0 gives it no response.
        for (int copy = 0; copy < responsesPerQuery; ++copy)
        {
            sendto(host.udp, response.data(), response.size(), 0, to, sizeof(from));
        }
    }
}

void VLK4NetworkTestPeer::ServiceLoop()
{
    std::vector<pollfd> targets;
    for (const HostSockets& sockets : mHosts)
    {
        targets.push_back({sockets.listener, POLLIN, 0});
    }
    while (!mStop)
    {
        if (poll(targets.data(), targets.size(), cPollMilliseconds) <= 0)
        {
            continue;
        }
        for (const pollfd& target : targets)
        {
            if ((target.revents & POLLIN) == 0)
            {
                continue;
            }
            const int connection = accept(target.fd, nullptr, nullptr);
            if (connection >= 0)
            {
                // Counted before the handshake, so refused connections are included.
                ++mConnections;
                std::lock_guard<std::mutex> hold(mConnectionLock);
                // One thread for each connection keeps a silent or slow one from blocking the
                // others.
                mConnectionThreads.emplace_back(&VLK4NetworkTestPeer::Serve, this, connection);
            }
        }
    }
}

// Collects exactly the size asked, however the stream splits it. Waiting in short polls rather
// than in recv lets the stop flag end it. False means stopped, closed by the other side or failed,
// and the buffer may then be partly filled; a size of 0 succeeds without reading.
bool VLK4NetworkTestPeer::ReceiveAll(int connection, void* buffer, size_t size)
{
    auto* bytes = static_cast<unsigned char*>(buffer);
    size_t received = 0;
    while (received < size)
    {
        pollfd target = {connection, POLLIN, 0};
        if (mStop)
        {
            return false;
        }
        if (poll(&target, 1, cPollMilliseconds) <= 0)
        {
            continue;
        }
        const ssize_t done = recv(connection, bytes + received, size - received, 0);
        if (done <= 0)
        {
            return false;
        }
        received += static_cast<size_t>(done);
    }
    return true;
}

// Repeats until the whole buffer is out, since send may take only part of it. MSG_NOSIGNAL turns a
// connection closed by the other side into an error return, where a SIGPIPE would end the test
// process.
bool VLK4NetworkTestPeer::SendAll(int connection, const void* buffer, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    size_t sent = 0;
    while (sent < size && !mStop)
    {
        const ssize_t done = send(connection, bytes + sent, size - sent, MSG_NOSIGNAL);
        if (done <= 0)
        {
            if (done < 0 && (errno == EINTR || errno == EAGAIN))
            {
                continue;
            }
            return false;
        }
        sent += static_cast<size_t>(done);
    }
    return sent == size;
}

// Sends the challenge, reads the reply, checks its proof and sends the verdict. Returns true only
// if access was granted and the answer went out, which is what lets Serve go on to messages.
bool VLK4NetworkTestPeer::Handshake(int connection)
{
    if (access == Access::Silent)
    {
        // Holds the connection without a word until the other side gives up.
        unsigned char ignored = 0;
        ReceiveAll(connection, &ignored, sizeof(ignored));
        return false;
    }
    // Each connection thread has its own generator, so parallel handshakes need no lock for it.
    static thread_local std::mt19937_64 random{std::random_device{}()};
    _VLK4AccessHandshake challenge = {};
    challenge.length = sizeof(challenge);
    // BadChallenge leaves the marker at 0 while the rest of the challenge stays regular, so the
    // marker alone tells the client to reject it.
    challenge.challenge = access == Access::BadChallenge ? 0 : cVLK4HandshakeChallenge;
    for (uint64_t& word : challenge.words)
    {
        // Words with high bits set make the proof's product wrap.
        word = random() | (uint64_t{1} << 63);
    }
    _VLK4AccessHandshake reply = {};
    if (!SendAll(connection, &challenge, sizeof(challenge)) || !ReceiveAll(connection, &reply, sizeof(reply)))
    {
        return false;
    }
    bool proven = reply.kind == cVLK4HandshakeKindReply && reply.length == sizeof(reply);
    // One wrong word is enough to withhold access, because the result is carried through with &&.
    for (unsigned int word = 0; word < cVLK4HandshakeWords; ++word)
    {
        proven = proven && reply.words[word] == ExpectedProof(challenge.words[word], word);
    }
    {
        std::lock_guard<std::mutex> hold(mRecordLock);
        // Recorded before the answer is sent and whatever the verdict, so a client that has its
        // answer can rely on the entry being there.
        mHandshakeInstances.push_back(reply.instance);
    }
    // Refuse runs the same checks as Grant and differs only here, so even a correct proof is
    // turned down.
    const bool granted = proven && access == Access::Grant;
    _VLK4AccessHandshake answer = {};
    answer.kind = cVLK4HandshakeKindAnswer;
    answer.length = sizeof(answer);
    answer.status = granted ? cVLK4HandshakeGranted : static_cast<uint64_t>(-2);
    return SendAll(connection, &answer, sizeof(answer)) && granted;
}

// Reads one message after another until something ends the connection. On the wire come the access
// header, then 12 or 17 items of 8 bytes, and for DMA a data header with the bytes it announces.
// The local access header hides the member that holds the access mode.
void VLK4NetworkTestPeer::Serve(int connection)
{
    if (Handshake(connection))
    {
        for (;;)
        {
            _VLK4AccessMessageHeader access = {};
            if (!ReceiveAll(connection, &access, sizeof(access)) ||
                (access.itemCount != 12 && access.itemCount != 17))
            {
                break;
            }
            // The count has been limited to 12 or 17, so the buffer starts at 32 + 96 = 128 or 32
            // + 136 = 168 bytes.
            std::vector<unsigned char> message(sizeof(access) + access.itemCount * 8);
            std::memcpy(message.data(), &access, sizeof(access));
            if (!ReceiveAll(connection, message.data() + sizeof(access), access.itemCount * 8))
            {
                break;
            }
            if (access.accessKind == cVLK4AccessKindDma)
            {
                _VLK4AccessDataHeader data = {};
                // The byte count is checked against the message limit before it is used to size
                // the buffer.
                if (access.itemCount != 17 || !ReceiveAll(connection, &data, sizeof(data)) ||
                    data.kind != cVLK4AccessDataBlock ||
                    data.byteCount > cVLK4AccessMessageLimit - cVLK4AccessDmaDataOffset)
                {
                    break;
                }
                // May move the buffer, so pointers into it are taken afterwards, in Answer.
                message.resize(cVLK4AccessDmaDataOffset + data.byteCount);
                std::memcpy(message.data() + sizeof(access) + sizeof(_VLK4DmaTransferMessage), &data,
                            sizeof(data));
                if (!ReceiveAll(connection, message.data() + cVLK4AccessDmaDataOffset, data.byteCount))
                {
                    break;
                }
            }
            Answer(connection, message);
            // In the remaining modes the exchange is over after one message, and leaving the loop
            // closes the connection. After a wrong type or an oversized reply, it is the client
            // that is expected to hang up.
            if (reply != Reply::Normal && reply != Reply::WrongType && reply != Reply::Oversized)
            {
                break;
            }
        }
    }
    close(connection);
}

// Calls to the peer's own core are serialised, because several connection threads share it. A
// borrowed driver is called without this lock.
void VLK4NetworkTestPeer::ToDriver(_VLK4MessageHeader* message)
{
    std::unique_lock<std::mutex> hold(mCoreLock, std::defer_lock);
    if (mpCore)
    {
        hold.lock();
    }
    // A failed call leaves the status as it came, which tells the program that nothing handled it.
    mpDriver->SendVLK4Message(message);
}

// Works on the received buffer in place, so the reply has the size of the request unless a reply
// mode alters it. The request is copied first, which keeps its status and addresses as they were
// sent.
void VLK4NetworkTestPeer::Answer(int connection, std::vector<unsigned char>& message)
{
    Request request = {};
    std::memcpy(&request.access, message.data(), sizeof(request.access));
    std::memcpy(&request.header, message.data() + sizeof(request.access), sizeof(request.header));
    request.size = message.size();
    auto* header = reinterpret_cast<_VLK4MessageHeader*>(message.data() + sizeof(_VLK4AccessMessageHeader));
    // Both lengths must agree: for a register message, 12 * 8 = 96 must equal the header's size
    // and the size known for its type. A plain message that fails this skips the driver and goes
    // back with its status unchanged.
    const bool wellFormed =
        header->size == request.access.itemCount * 8 && VLK4MessageSize(header->type) == header->size;

    if (request.access.accessKind == cVLK4AccessKindDma)
    {
        std::memcpy(&request.dma, header, sizeof(request.dma));
        std::memcpy(&request.data, message.data() + sizeof(_VLK4AccessMessageHeader) + sizeof(request.dma),
                    sizeof(request.data));
        auto* dma = reinterpret_cast<_VLK4DmaTransferMessage*>(header);
        // The driver moves the byte count of the device message from or to the host address: it may name
        // only the data block that came with it, in the block's direction.
        if (!wellFormed || header->type != VLK4_MessageType_DmaTransfer ||
            dma->byteCount != request.data.byteCount ||
            (request.access.direction != cVLK4AccessDirectionToCard &&
             request.access.direction != cVLK4AccessDirectionFromCard) ||
            header->flags != request.access.direction)
        {
            // The driver is not called; the data block goes back as it came.
            header->status = -11;
        }
        else
        {
            // The host address of the program means nothing here; the driver moves the data between the
            // data block, in this process's memory, and the card.
            const uint64_t sent = dma->hostAddress;
            dma->hostAddress = reinterpret_cast<uint64_t>(message.data() + cVLK4AccessDmaDataOffset);
            ToDriver(header);
            // Puts the program's own address back, so the reply does not carry a pointer of this
            // process.
            dma->hostAddress = sent;
        }
    }
    else if (request.access.accessKind != cVLK4AccessKindMessage || CarriesSenderMemory(header->type))
    {
        // A plain message may not name memory: the addresses would be of the sender's process, and the
        // driver would reach this one's at those addresses.
        header->status = -11;
    }
    else if (wellFormed)
    {
        ToDriver(header);
    }
    {
        // Recorded after the driver has finished and before the reply goes out, so a test that has
        // its reply finds the request in the list.
        std::lock_guard<std::mutex> hold(mRecordLock);
        mRequests.push_back(request);
    }

    switch (reply.load())
    {
    case Reply::Normal:
        SendAll(connection, message.data(), message.size());
        break;
    case Reply::Silent:
    {
        unsigned char ignored = 0;
        // Waits until the client closes, sends another byte or the peer is stopped; Serve then
        // closes the connection.
        ReceiveAll(connection, &ignored, sizeof(ignored));
        break;
    }
    case Reply::ShortThenClose:
        // One byte is missing, for example 127 of 128, so the client has to notice the close in
        // the middle of a reply.
        SendAll(connection, message.data(), message.size() - 1);
        break;
    case Reply::Oversized:
    {
        // Eight more bytes than the client expects. The resize may move the buffer, so the header
        // pointer must not be used after it.
        message.resize(message.size() + 8, 0xAB);
        SendAll(connection, message.data(), message.size());
        break;
    }
    case Reply::WrongType:
        // Size and the other fields stay right, so the type is the one thing that gives the reply
        // away.
        header->type = VLK4_MessageType_RegisterMap;
        SendAll(connection, message.data(), message.size());
        break;
    case Reply::CloseAtOnce:
        break;
    }
}

// May be called while the peer runs: the discovery thread copies the list under the same lock, so
// a change takes effect for answers begun afterwards.
void VLK4NetworkTestPeer::SetPacketsBeforeAnswer(std::vector<std::vector<unsigned char>> packets)
{
    std::lock_guard<std::mutex> hold(mDiscoveryHooksLock);
    mPacketsBeforeAnswer = std::move(packets);
}

// An empty function removes the hook. A query that has already taken its copy still calls the
// earlier one.
void VLK4NetworkTestPeer::SetOnQuery(std::function<void(const sockaddr_in&)> function)
{
    std::lock_guard<std::mutex> hold(mDiscoveryHooksLock);
    mOnQuery = std::move(function);
}
