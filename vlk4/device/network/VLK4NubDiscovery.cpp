/*
 * Finds networked hosts by sending a query over UDP and gathering the boards they report.
 * vlk4DiscoverNubs drives this: it resolves the host, builds a query in host order, converts its
 * header, sends it several times and then parses the packets that arrive until a deadline. A
 * packet's header must be in host order for the functions that look up its type string or payload,
 * so conversion comes last when sending and first when receiving. The timed receives share one
 * wait built on poll. The sending and dumping helpers stand apart from the discovery loop.
 */
#include "vlk4/device/network/VLK4NubDiscovery.h"

#include "ekvstuff/system/EKVTime.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <arpa/inet.h>
#include <netdb.h>
#include <poll.h>
#include <unistd.h>

namespace
{
// Must match the 32-bit query word that vlk4DiscoverNubs copies into the payload.
constexpr size_t cQueryPayloadLength = 4;
constexpr int32_t cSendSpacingMilliseconds = 20;

#ifdef MSG_NOSIGNAL
// A peer that has gone must give an error, not end the process with SIGPIPE.
constexpr int cSendFlags = MSG_NOSIGNAL;
#else
constexpr int cSendFlags = 0;
#endif

// Waits up to the milliseconds for the socket to become readable: 1 readable, 0 time out, -1 error.
int WaitReadable(int socket, int64_t milliseconds)
{
    // poll skips a negative descriptor and would merely time out, so the error has to be raised
    // here.
    if (socket < 0)
    {
        return -1;
    }
    // A fixed end time keeps repeated signals from stretching the wait: each round after EINTR
    // waits just for what is left.
    const uint64_t deadline =
        EKVTime::GetSystemMilliseconds() + static_cast<uint64_t>(std::max<int64_t>(0, milliseconds));
    for (;;)
    {
        const uint64_t now = EKVTime::GetSystemMilliseconds();
        // poll takes an int, and a negative one would wait without end. The cap of 0x7FFFFFFF
        // milliseconds is almost 25 days, after which a longer wait ends as a time out. A wait of
        // 0 still polls once and so notices data already queued.
        const int wait =
            now >= deadline ? 0 : static_cast<int>(std::min<uint64_t>(deadline - now, 0x7FFFFFFF));
        pollfd target = {socket, POLLIN, 0};
        const int ready = poll(&target, 1, wait);
        if (ready >= 0)
        {
            // An error or hang-up on the socket also counts as ready; the receive that follows
            // then reports it.
            return ready > 0 ? 1 : 0;
        }
        if (errno != EINTR)
        {
            return -1;
        }
    }
}

// Keeps the time out (-2) apart from an error (-1). A result of 0 is passed on as it is, for an
// empty datagram or a stream closed by its peer.
ssize_t ReceiveFromWithin(int socket, void* buffer, size_t size, int64_t milliseconds, sockaddr* from,
                          socklen_t* fromLength)
{
    const int ready = WaitReadable(socket, milliseconds);
    if (ready == 0)
    {
        return -2;
    }
    if (ready < 0)
    {
        return -1;
    }
    const ssize_t received = recvfrom(socket, buffer, size, 0, from, fromLength);
    return received < 0 ? -1 : received;
}

// The first IPv4 address of a host name or dotted text.
bool Resolve(const char* host, in_addr& address)
{
    // Asking for AF_INET alone is what makes the cast to sockaddr_in below valid.
    addrinfo hints = {};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (host == nullptr || getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
    {
        return false;
    }
    // The address is copied out before the list that holds it is freed.
    address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
    freeaddrinfo(found);
    return true;
}

void PrintShortPacket(const sockaddr_in& from, const unsigned char* bytes, ssize_t size)
{
    char text[INET_ADDRSTRLEN] = {};
    inet_ntop(AF_INET, &from.sin_addr, text, sizeof(text));
    std::printf("got packet from %s\n", text);
    std::printf("packet is %d bytes long\n", static_cast<int>(size));
    // The buffer was cleared and the packet is shorter than it: the text ends within it.
    std::printf("Received: %s", reinterpret_cast<const char*>(bytes));
}
} // namespace

// The packet type is the index into the table, so types 0 and 1 have a string and 2 gives null.
// Callers use the null to turn away unknown versions and types.
const char* vlk4_nubQueryRespStr(uint32_t version, uint32_t type)
{
    constexpr uint32_t count = sizeof(Vlk4dQueryRespStrProtVer1) / sizeof(Vlk4dQueryRespStrProtVer1[0]);
    if (version != cVlk4dProtocolVersion || type >= count)
    {
        return nullptr;
    }
    return Vlk4dQueryRespStrProtVer1[type];
}

std::unique_ptr<Vlk4dPkt> vlk4_BuildNubBasePacket(uint32_t version, uint32_t type, size_t payloadLength,
                                                  unsigned char** payloadStart)
{
    const char* text = vlk4_nubQueryRespStr(version, type);
    if (text == nullptr)
    {
        return nullptr;
    }
    // The NUL belongs to the packet's data: the query string takes 44 + 1 = 45 bytes, the response
    // string 21 + 1 = 22.
    const size_t textLength = std::strlen(text) + 1;
    // The payload length is tested alone first, so that the sum in the second test cannot wrap
    // round.
    if (payloadLength > cVlk4dMaxDataLength || textLength + payloadLength > cVlk4dMaxDataLength)
    {
        return nullptr;
    }
    // The header stays in host order until vlk4_NBOifyVlk4dPkt. The payload start points into this
    // packet, so it is valid no longer than the packet is, and it need not be aligned for a 32-bit
    // word.
    auto packet = std::make_unique<Vlk4dPkt>();
    std::memset(packet.get(), 0, sizeof(Vlk4dPkt));
    packet->protocolVersion = version;
    packet->pktType = type;
    packet->dataLength = static_cast<uint32_t>(textLength + payloadLength);
    std::memcpy(packet->data, text, textLength);
    if (payloadStart != nullptr)
    {
        *payloadStart = packet->data + textLength;
    }
    return packet;
}

// Converts in place, so it must run once per packet and after the last use of its header words in
// host order.
bool vlk4_NBOifyVlk4dPkt(Vlk4dPkt* packet)
{
    if (packet == nullptr)
    {
        return false;
    }
    packet->protocolVersion = htonl(packet->protocolVersion);
    packet->pktType = htonl(packet->pktType);
    packet->dataLength = htonl(packet->dataLength);
    return true;
}

bool vlk4_deNBOifyVlk4dPkt(Vlk4dPkt* packet, size_t size)
{
    if (packet == nullptr || size < cVlk4dHeaderSize)
    {
        return false;
    }
    packet->protocolVersion = ntohl(packet->protocolVersion);
    packet->pktType = ntohl(packet->pktType);
    packet->dataLength = ntohl(packet->dataLength);
    return true;
}

// Relies on the version and type alone and does not look at the data length, so the caller has to
// check that the payload lies within the data.
unsigned char* vlk4_GetNubPktPayloadPtr(Vlk4dPkt* packet)
{
    if (packet == nullptr)
    {
        return nullptr;
    }
    const char* text = vlk4_nubQueryRespStr(packet->protocolVersion, packet->pktType);
    if (text == nullptr)
    {
        return nullptr;
    }
    return packet->data + std::strlen(text) + 1;
}

bool vlk4_isVlk4dPacketType(const Vlk4dPkt* packet, uint32_t type)
{
    if (packet == nullptr || packet->pktType != type || packet->dataLength > cVlk4dMaxDataLength)
    {
        return false;
    }
    const char* text = vlk4_nubQueryRespStr(packet->protocolVersion, type);
    if (text == nullptr)
    {
        return false;
    }
    // The string and its NUL lie within the data, so that a short data length cannot pass for a type.
    const size_t textLength = std::strlen(text) + 1;
    return packet->dataLength >= textLength && std::memcmp(packet->data, text, textLength) == 0;
}

// The order of the tests matters: the header is converted once enough bytes are known to be there,
// and the type is compared after that. The conversion happens in the caller's packet, so a
// rejected packet may be left in host order and must not be parsed a second time.
bool vlk4_ParseNubResponse(Vlk4dPkt* packet, size_t size, VLK4DiscoverRespPayload* payload)
{
    if (packet == nullptr || payload == nullptr || size > sizeof(Vlk4dPkt) ||
        !vlk4_deNBOifyVlk4dPkt(packet, size) || !vlk4_isVlk4dPacketType(packet, Vlk4dPktType_Response))
    {
        return false;
    }
    // The sender's data length is believed only as far as the bytes that arrived.
    const unsigned char* start = vlk4_GetNubPktPayloadPtr(packet);
    // For a response the offset is 22, so its data length must be at least 22 + 712 = 734 and the
    // packet at least 798 bytes long. The full array of 16 boards has to be present even when
    // fewer are reported. The subtraction below cannot wrap, since sizes under 64 were refused
    // above.
    const size_t offset = static_cast<size_t>(start - packet->data);
    if (packet->dataLength > size - cVlk4dHeaderSize || packet->dataLength < offset + sizeof(*payload))
    {
        return false;
    }
    // Works on a local copy, both because the payload may be unaligned in the packet and because
    // the caller's payload changes on success alone.
    VLK4DiscoverRespPayload parsed;
    std::memcpy(&parsed, start, sizeof(parsed));
    parsed.numBoards = std::min<uint32_t>(ntohl(parsed.numBoards), cVlk4dMaxBoards);
    parsed.port = ntohl(parsed.port);
    // Entries from numBoards on are not converted and stay as received.
    for (uint32_t board = 0; board < parsed.numBoards; ++board)
    {
        parsed.boards[board].boardNumber = ntohl(parsed.boards[board].boardNumber);
        parsed.boards[board].boardType = ntohl(parsed.boards[board].boardType);
        parsed.boards[board].boardID = ntohl(parsed.boards[board].boardID);
    }
    *payload = parsed;
    return true;
}

// The seconds are widened before the multiplication, which would overflow a 32-bit int from
// 2147484 seconds on. A negative time counts as 0.
ssize_t vlk4_recvfromtimeout(int socket, void* buffer, size_t size, int seconds, sockaddr* from,
                             socklen_t* fromLength)
{
    return ReceiveFromWithin(socket, buffer, size, static_cast<int64_t>(seconds) * 1000, from, fromLength);
}

ssize_t vlk4_recvtimeout_sec(int socket, void* buffer, size_t size, int seconds)
{
    return ReceiveFromWithin(socket, buffer, size, static_cast<int64_t>(seconds) * 1000, nullptr, nullptr);
}

// 1 microsecond becomes 1 millisecond and 1500 become 2, while 0 or less just checks for data
// already there.
ssize_t vlk4_recvtimeout_usec(int socket, void* buffer, size_t size, long microseconds)
{
    // Rounded up, so that a short wait still waits.
    const int64_t milliseconds = (static_cast<int64_t>(std::max(0L, microseconds)) + 999) / 1000;
    return ReceiveFromWithin(socket, buffer, size, milliseconds, nullptr, nullptr);
}

// One send may take just part of the buffer, so the loop continues from the first unsent byte.
// With invalid arguments length is left as it was; after a send error it tells how much went out
// before.
int vlk4_sendall(int socket, const void* buffer, int* length)
{
    if (buffer == nullptr || length == nullptr || *length <= 0)
    {
        return -1;
    }
    const auto* bytes = static_cast<const unsigned char*>(buffer);
    const int total = *length;
    int sent = 0;
    while (sent < total)
    {
        const ssize_t done = send(socket, bytes + sent, static_cast<size_t>(total - sent), cSendFlags);
        // A signal arrived before anything was sent, so the same part is tried again.
        if (done < 0 && errno == EINTR)
        {
            continue;
        }
        // A result of 0 also ends the call, since repeating it could loop without progress.
        if (done <= 0)
        {
            *length = sent;
            return -1;
        }
        sent += static_cast<int>(done);
    }
    *length = sent;
    return 0;
}

void vlk4_dumpBoardInventory(const VLK4DiscoverRespPayload* payload)
{
    if (payload == nullptr)
    {
        return;
    }
    // Limits the loop to the array, while the line below prints the count as it stands in the
    // payload.
    const uint32_t boards = std::min<uint32_t>(payload->numBoards, cVlk4dMaxBoards);
    std::printf("numBoards: %d\n", static_cast<int>(payload->numBoards));
    for (uint32_t board = 0; board < boards; ++board)
    {
        const VLK4DiscoverBoardInfo& info = payload->boards[board];
        std::printf("Board[%d]: boardNumber = %d, boardType = %d, boardID = 0x%08X", static_cast<int>(board),
                    static_cast<int>(info.boardNumber), static_cast<int>(info.boardType), info.boardID);
        // The precision stops the output after 32 characters, because a description that fills its
        // field has no NUL.
        std::printf("\tDesc: [%.*s]\n", static_cast<int>(cVlk4dDescriptionSize), info.description);
    }
}

// The payload is passed separately, already parsed, as the one inside the packet keeps its numbers
// in network order.
void vlk4_dumpDiscoveryPacket(const Vlk4dPkt* packet, const VLK4DiscoverRespPayload* payload)
{
    if (packet == nullptr)
    {
        return;
    }
    const char* text = vlk4_nubQueryRespStr(packet->protocolVersion, packet->pktType);
    std::printf("Discovery Packet Dump");
    std::printf("Protocol Version = %d\n", static_cast<int>(packet->protocolVersion));
    std::printf("pktType = %d\n", static_cast<int>(packet->pktType));
    std::printf("dataLength = %d\n", static_cast<int>(packet->dataLength));
    std::printf("Payload:");
    std::printf("[%s]\n", text != nullptr ? text : "");
    if (packet->pktType == Vlk4dPktType_Response && payload != nullptr)
    {
        std::printf("Doing board inventory.");
        vlk4_dumpBoardInventory(payload);
    }
}

// Once the answer count is zeroed, it is valid on each return, including the failures. Both arrays
// must have room for maxAnswers entries.
int vlk4DiscoverNubs(const char* host, uint16_t queryWord, int maxAnswers, sockaddr_in* addresses,
                     VLK4DiscoverRespPayload* payloads, int* answerCount, int timeoutSeconds, int sendCount,
                     int addressType)
{
    if (answerCount == nullptr)
    {
        return -1;
    }
    *answerCount = 0;
    if (addresses == nullptr || payloads == nullptr || maxAnswers < 1)
    {
        return -1;
    }

    in_addr resolved = {};
    // Resolving before the socket is opened leaves nothing to close on this return.
    if (!Resolve(host, resolved))
    {
        return -3;
    }

    // The socket is not connected to the destination, so that replies to a broadcast can come in
    // from any host's own address.
    const int udp = socket(AF_INET, SOCK_DGRAM, 0);
    if (udp < 0)
    {
        std::perror("socket");
        return -1;
    }
    // Without SO_BROADCAST the system refuses to send to a broadcast address.
    const int broadcast = addressType == cVlk4dAddressBroadcast ? 1 : 0;
    if (setsockopt(udp, SOL_SOCKET, SO_BROADCAST, &broadcast, sizeof(broadcast)) != 0)
    {
        std::perror("setsockopt (SO_BROADCAST)");
        close(udp);
        return -1;
    }

    sockaddr_in destination = {};
    destination.sin_family = AF_INET;
    destination.sin_port = htons(cVlk4dPort);
    destination.sin_addr = resolved;
    // The queried address stands in the first entry until an answer replaces it; the answer count
    // does not include it.
    addresses[0] = destination;

    unsigned char* payloadStart = nullptr;
    // This cannot give null: version and type have a string, and 45 + 4 = 49 bytes fit into the
    // data.
    std::unique_ptr<Vlk4dPkt> query = vlk4_BuildNubBasePacket(cVlk4dProtocolVersion, Vlk4dPktType_Query,
                                                              cQueryPayloadLength, &payloadStart);
    // The 16-bit word is widened first, so 0xFFFF goes out as the bytes 00 00 FF FF.
    const uint32_t word = htonl(queryWord);
    std::memcpy(payloadStart, &word, sizeof(word));
    // Taken before the conversion, while the data length is still in host order: 64 + 49 = 113
    // bytes.
    const size_t querySize = cVlk4dHeaderSize + query->dataLength;
    vlk4_NBOifyVlk4dPkt(query.get());
    // A datagram can get lost, hence the repeats. A failed send is printed but does not end the
    // search, and the wait for answers follows in any case.
    for (int attempt = 0; attempt < sendCount; ++attempt)
    {
        if (attempt > 0)
        {
            EKVTime::Sleep(cSendSpacingMilliseconds);
        }
        if (sendto(udp, query.get(), querySize, 0, reinterpret_cast<const sockaddr*>(&destination),
                   sizeof(destination)) < 0)
        {
            std::perror("sendto");
        }
    }

    // Only a new answer gives the other hosts more time: packets that answer nothing cannot keep the
    // wait going for ever.
    const int64_t timeout = static_cast<int64_t>(std::max(0, timeoutSeconds)) * 1000;
    uint64_t deadline = EKVTime::GetSystemMilliseconds() + static_cast<uint64_t>(timeout);
    auto buffer = std::make_unique<Vlk4dPkt>();
    int result = -3;
    bool stop = false;
    while (!stop)
    {
        // Cleared in each round, so that no bytes of an earlier, longer packet remain behind a
        // short one that gets printed.
        std::memset(buffer.get(), 0, sizeof(Vlk4dPkt));
        sockaddr_in from = {};
        socklen_t fromLength = sizeof(from);
        const uint64_t now = EKVTime::GetSystemMilliseconds();
        const int64_t remaining = now >= deadline ? 0 : static_cast<int64_t>(deadline - now);
        // The last byte is never filled. A datagram of the full 8256 bytes is cut by one, and the
        // parser then refuses it because its data length exceeds what arrived.
        const ssize_t received = ReceiveFromWithin(udp, buffer.get(), sizeof(Vlk4dPkt) - 1, remaining,
                                                   reinterpret_cast<sockaddr*>(&from), &fromLength);
        // The result keeps its value: -3 if no response was accepted, 0 if some were.
        if (received == -2)
        {
            break;
        }
        // Answers gathered so far stay in the arrays and in the count, although the result is -1.
        if (received < 0)
        {
            std::perror("recvfrom");
            result = -1;
            break;
        }
        if (static_cast<size_t>(received) < cVlk4dHeaderSize)
        {
            PrintShortPacket(from, reinterpret_cast<const unsigned char*>(buffer.get()), received);
            continue;
        }
        VLK4DiscoverRespPayload payload;
        if (!vlk4_ParseNubResponse(buffer.get(), static_cast<size_t>(received), &payload))
        {
            continue;
        }
        // A host may answer each repeated query, so it is recognised by its IP address, whatever
        // the port. Only counted entries are compared, which leaves out the address preset in the
        // first one.
        const bool known = std::any_of(addresses, addresses + *answerCount,
                                       [&from](const sockaddr_in& answered)
                                       { return answered.sin_addr.s_addr == from.sin_addr.s_addr; });
        if (!known)
        {
            addresses[*answerCount] = from;
            payloads[*answerCount] = payload;
            ++*answerCount;
            deadline = EKVTime::GetSystemMilliseconds() + static_cast<uint64_t>(timeout);
        }
        // Stopping as soon as the limit is reached keeps the next index inside both arrays.
        if (addressType == cVlk4dAddressHost || *answerCount >= maxAnswers)
        {
            result = -2;
            stop = true;
        }
        else
        {
            result = 0;
        }
    }
    // The loop has no return of its own, so the socket is closed here however the loop ended.
    close(udp);
    return result;
}
