#pragma once

// The discovery packets that find networked devices: a query sent over UDP to port 4804 of a host
// (or of the broadcast address), and the response in which a host lists the boards it serves. The
// three header words and every number of the response payload are big-endian on the wire.

#include <cstddef>
#include <cstdint>

inline constexpr uint16_t cVlk4dPort = 4804;
inline constexpr uint32_t cVlk4dProtocolVersion = 1;
inline constexpr size_t cVlk4dHeaderSize = 64;
inline constexpr size_t cVlk4dMaxDataLength = 8192;
inline constexpr size_t cVlk4dMaxPacketSize = cVlk4dHeaderSize + cVlk4dMaxDataLength;
// The query word that asks every board to answer.
inline constexpr uint16_t cVlk4dQueryAll = 0xFFFF;
inline constexpr unsigned int cVlk4dMaxBoards = 16;
inline constexpr size_t cVlk4dDescriptionSize = 32;

enum Vlk4dPktType : uint32_t
{
    Vlk4dPktType_Query = 0,
    Vlk4dPktType_Response = 1,
};

// The type strings of protocol version 1, by packet type; a packet's data begins with its type's
// string and the string's NUL.
inline constexpr const char* Vlk4dQueryRespStrProtVer1[] = {
    "I'm nine inches tall, I only see the upside!",
    "Who *are* those guys?",
};

struct Vlk4dPkt
{
    uint32_t protocolVersion;
    uint32_t pktType;    // Vlk4dPktType
    uint32_t dataLength; // type string + NUL + payload
    uint32_t reserved[13];
    unsigned char data[cVlk4dMaxDataLength];
};

// One board of a response.
struct VLK4DiscoverBoardInfo
{
    uint32_t boardNumber;
    uint32_t boardType; // one bit per product
    uint32_t boardID;
    char description[cVlk4dDescriptionSize]; // NUL-terminated unless all 32 characters are used
};

// The payload of a response.
struct VLK4DiscoverRespPayload
{
    uint32_t numBoards;
    uint32_t port; // TCP port of the host's device service, in the low 16 bits
    VLK4DiscoverBoardInfo boards[cVlk4dMaxBoards];
};

static_assert(sizeof(Vlk4dPkt) == cVlk4dMaxPacketSize);
static_assert(offsetof(Vlk4dPkt, data) == cVlk4dHeaderSize);
static_assert(sizeof(VLK4DiscoverBoardInfo) == 44);
static_assert(offsetof(VLK4DiscoverBoardInfo, description) == 12);
static_assert(sizeof(VLK4DiscoverRespPayload) == 712);
static_assert(offsetof(VLK4DiscoverRespPayload, boards) == 8);
