#pragma once

#include <cstddef>
#include <cstdint>

// The machine-wide debug log block "EKVDebugShare", byte for byte. Log viewers in other processes,
// written without this library, read the ring and set the masks by these offsets, so the layout is
// fixed: every member below is pinned by an assertion.
struct EKVDebugShare
{
    static constexpr int32_t kVersion = 100;
    static constexpr int32_t kGroupCount = 65536;
    static constexpr int32_t kMessageCount = 1024;
    static constexpr size_t kFileNameSize = 256;
    static constexpr size_t kTextSize = 512;

    // One record of the ring; a reader trusts it only while its sequence number is the one it asked for.
    struct Message
    {
        uint64_t time;          // microseconds of the host counter
        int32_t sequenceNumber; // written last
        int32_t group;
        uint32_t destination; // the group's mask when the message was stored
        int32_t severity;
        int32_t lineNumber;
        int32_t reserved;
        char fileName[kFileNameSize];
        char text[kTextSize];
    };

    int32_t version;       // 0 in a block nobody has set up yet
    int32_t writeSequence; // the last sequence number claimed
    uint8_t reserved[256];
    uint32_t destination[kGroupCount];
    Message messages[kMessageCount];
};

static_assert(offsetof(EKVDebugShare::Message, time) == 0);
static_assert(offsetof(EKVDebugShare::Message, sequenceNumber) == 8);
static_assert(offsetof(EKVDebugShare::Message, group) == 12);
static_assert(offsetof(EKVDebugShare::Message, destination) == 16);
static_assert(offsetof(EKVDebugShare::Message, severity) == 20);
static_assert(offsetof(EKVDebugShare::Message, lineNumber) == 24);
static_assert(offsetof(EKVDebugShare::Message, reserved) == 28);
static_assert(offsetof(EKVDebugShare::Message, fileName) == 32);
static_assert(offsetof(EKVDebugShare::Message, text) == 288);
static_assert(sizeof(EKVDebugShare::Message) == 800);

static_assert(offsetof(EKVDebugShare, version) == 0);
static_assert(offsetof(EKVDebugShare, writeSequence) == 4);
static_assert(offsetof(EKVDebugShare, reserved) == 8);
static_assert(offsetof(EKVDebugShare, destination) == 264);
static_assert(offsetof(EKVDebugShare, messages) == 262408);
static_assert(sizeof(EKVDebugShare) == 1081608);
