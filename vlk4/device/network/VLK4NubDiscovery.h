#pragma once

// The discovery protocol's plain functions: building, converting and recognising discovery packets,
// asking one host (or the broadcast address) for its boards, and the socket helpers they stand on.

#include "vlk4/device/network/Vlk4dPkt.h"

#include <cstddef>
#include <cstdint>
#include <memory>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/types.h>

// addressType of vlk4DiscoverNubs: a single host, or a broadcast address.
inline constexpr int cVlk4dAddressHost = 0;
inline constexpr int cVlk4dAddressBroadcast = 1;

// Sends the query to UDP port 4804 of the host sendCount times and collects the responses of up to
// maxAnswers different hosts: their addresses into addresses, their payloads (in host order) into
// payloads, both arrays of maxAnswers entries. A single host ends the wait with its first response.
// Returns -3 when nothing answered (also when the name does not resolve), 0 when answers came until
// the time ran out, -2 when the host answered or the limit was reached, -1 on a receive error.
int vlk4DiscoverNubs(const char* host, uint16_t queryWord, int maxAnswers, sockaddr_in* addresses,
                     VLK4DiscoverRespPayload* payloads, int* answerCount, int timeoutSeconds, int sendCount,
                     int addressType);

// A zeroed packet with version, type, data length and the type string, and where its payload begins;
// null when the data would not fit or the version and type have no string.
std::unique_ptr<Vlk4dPkt> vlk4_BuildNubBasePacket(uint32_t version, uint32_t type, size_t payloadLength,
                                                  unsigned char** payloadStart);

// The three header words to network order and back. deNBOify refuses fewer bytes than a header.
bool vlk4_NBOifyVlk4dPkt(Vlk4dPkt* packet);
bool vlk4_deNBOifyVlk4dPkt(Vlk4dPkt* packet, size_t size);

// Where the payload of a packet in host order begins: behind its type string and the NUL. Null for a
// version and type without a string.
unsigned char* vlk4_GetNubPktPayloadPtr(Vlk4dPkt* packet);
// Whether a packet in host order is of the type: its type word, and its data beginning with the type's
// string and the NUL within the data length.
bool vlk4_isVlk4dPacketType(const Vlk4dPkt* packet, uint32_t type);
// The type string of a protocol version and packet type; null when there is none.
const char* vlk4_nubQueryRespStr(uint32_t version, uint32_t type);

// Takes a response as received (size bytes, header in network order) and hands back its payload in
// host order, with at most 16 boards. False, leaving the payload alone, for anything that is not a
// whole response: too short, too long, another type, or data that claim more than arrived.
bool vlk4_ParseNubResponse(Vlk4dPkt* packet, size_t size, VLK4DiscoverRespPayload* payload);

// Waits up to the time for the socket to become readable, then receives once. -2 when the time ran
// out, -1 on an error, else what the receive returned.
ssize_t vlk4_recvfromtimeout(int socket, void* buffer, size_t size, int seconds, sockaddr* from,
                             socklen_t* fromLength);
ssize_t vlk4_recvtimeout_sec(int socket, void* buffer, size_t size, int seconds);
ssize_t vlk4_recvtimeout_usec(int socket, void* buffer, size_t size, long microseconds);
// Sends until every byte is gone. 0, or -1 on a send error or a length of 0 or less; the bytes sent go
// back through length.
int vlk4_sendall(int socket, const void* buffer, int* length);

// Print a packet in host order, and a payload's boards, to the standard output.
void vlk4_dumpDiscoveryPacket(const Vlk4dPkt* packet, const VLK4DiscoverRespPayload* payload);
void vlk4_dumpBoardInventory(const VLK4DiscoverRespPayload* payload);
