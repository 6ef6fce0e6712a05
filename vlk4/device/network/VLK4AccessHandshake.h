#pragma once

// The record of the access handshake that opens every TCP connection to a networked device: the device
// sends a challenge, the program answers with its proof, the device grants or refuses access. Nine
// 64-bit words in host byte order.

#include <cstddef>
#include <cstdint>

inline constexpr uint64_t cVLK4HandshakeKindReply = 1;  // the program's reply
inline constexpr uint64_t cVLK4HandshakeKindAnswer = 2; // the device's final answer
inline constexpr uint64_t cVLK4HandshakeChallenge = 1;  // marker of the device's challenge
inline constexpr uint64_t cVLK4HandshakeGranted = 2;    // status of an answer that grants access
inline constexpr unsigned int cVLK4HandshakeWords = 4;

struct _VLK4AccessHandshake
{
    uint64_t kind;      // 2 in the device's final answer, 1 in the program's reply
    uint64_t length;    // 72 in the program's reply
    uint64_t status;    // 2 in a final answer that grants access
    uint64_t challenge; // 1 in the device's challenge
    uint64_t instance;  // the board the program asks for
    uint64_t words[cVLK4HandshakeWords];
};

static_assert(sizeof(_VLK4AccessHandshake) == 72);
static_assert(offsetof(_VLK4AccessHandshake, challenge) == 24);
static_assert(offsetof(_VLK4AccessHandshake, instance) == 32);
static_assert(offsetof(_VLK4AccessHandshake, words) == 40);
