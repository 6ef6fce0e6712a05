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

// The proof of one challenge word: the word combined by exclusive-or with key word `index` (0 to 3) of a
// 16-byte key that holds four words, each big-endian, then multiplied by the multiplier and reduced by the
// modulus, all in unsigned 64-bit arithmetic (the product wraps at 64 bits before it is reduced).
constexpr uint64_t VLK4AccessProof(uint64_t word, const unsigned char* key, unsigned int index,
                                   uint32_t multiplier, uint32_t modulus)
{
    const unsigned char* bytes = key + 4 * index;
    const uint64_t keyWord = (uint64_t{bytes[0]} << 24) | (uint64_t{bytes[1]} << 16) |
                             (uint64_t{bytes[2]} << 8) | uint64_t{bytes[3]};
    return ((word ^ keyWord) * uint64_t{multiplier}) % uint64_t{modulus};
}

static_assert(sizeof(_VLK4AccessHandshake) == 72);
static_assert(offsetof(_VLK4AccessHandshake, challenge) == 24);
static_assert(offsetof(_VLK4AccessHandshake, instance) == 32);
static_assert(offsetof(_VLK4AccessHandshake, words) == 40);
