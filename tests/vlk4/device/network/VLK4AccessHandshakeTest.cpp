// The access proof against answers worked out by hand, with a test key of its own: the build's key is a
// setting shared with the devices, the arithmetic is not.

#include "vlk4/device/network/VLK4AccessHandshake.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Key words 0x00010203, 0x10203040, 0xFF000001 and 0x80000000, each stored big-endian.
constexpr unsigned char kTestKey[16] = {0x00, 0x01, 0x02, 0x03, 0x10, 0x20, 0x30, 0x40,
                                        0xFF, 0x00, 0x00, 0x01, 0x80, 0x00, 0x00, 0x00};

struct ProofCase
{
    const char* what;
    uint64_t word;
    unsigned int index;
    uint32_t multiplier;
    uint32_t modulus;
    uint64_t proof;
};

class VLK4AccessProofTest : public ::testing::TestWithParam<ProofCase>
{
};

TEST_P(VLK4AccessProofTest, MatchesTheAnswerWorkedOutByHand)
{
    const ProofCase& c = GetParam();
    EXPECT_EQ(c.proof, VLK4AccessProof(c.word, kTestKey, c.index, c.multiplier, c.modulus)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    KnownAnswers, VLK4AccessProofTest,
    ::testing::Values(
        // 0 ^ 0x00010203 = 66051; * 3 = 198153; mod 1000 = 153.
        ProofCase{"the first key word, read big-endian", 0, 0, 3, 1000, 153},
        // A word equal to its key word cancels it.
        ProofCase{"a word equal to its key word", 0x00010203, 0, 3, 1000, 0},
        // 1 ^ 0x10203040 = 0x10203041, below the modulus.
        ProofCase{"the second key word", 1, 1, 1, 0xFFFFFFFF, 0x10203041},
        // 0xFF000001 * 2 = 0x1FE000002 = 2^32 + 0xFE000002; 2^32 mod (2^32 - 5) = 5, so 0xFE000007.
        ProofCase{"the third key word, reduced once", 0, 2, 2, 0xFFFFFFFB, 0xFE000007},
        // 0x0123456789ABCDEF ^ 0x80000000 = 0x0123456709ABCDEF; * 0x9E3779B9 = 0xB403F3FF65F80AF1D6C8B7,
        // which wraps to 0xFF65F80AF1D6C8B7 (reduced without the wrap it would give 6882242).
        ProofCase{"the fourth key word, the product wrapping at 64 bits", 0x0123456789ABCDEF, 3, 0x9E3779B9,
                  0xFFFFFFFB, 4006912258},
        // 0xFFFFFFFFFFFFFFFF ^ 0x10203040 = 0xFFFFFFFFEFDFCFBF; the product wraps to 0xF608A3A2A5F76807.
        ProofCase{"a word of all ones", 0xFFFFFFFFFFFFFFFF, 1, 0x9E3779B9, 0xFFFFFFFB, 1948424778},
        // 0x00000000FFFFFFFF ^ 0xFF000001 = 0x00FFFFFE; * 0x9E3779B9 = 0x9E37787C910C8E, no wrap.
        ProofCase{"another modulus", 0x00000000FFFFFFFF, 2, 0x9E3779B9, 0x7FFFFFFF, 2110618494}));

} // namespace
