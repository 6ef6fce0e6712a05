/*
 * Checks how the simulated ProRes peer shares a register space with ordinary storage. After
 * Install, the encoder's words 0 and 31 and the decoder's word 0 read back the values given to the
 * peer's setters even when the bus has since written zero, while the encoder words beside them
 * keep what was written. On a board without the blocks, Install leaves the same addresses as plain
 * storage.
 */
#include "platform/sim/peers/SimProResCodecPeer.h"

#include "platform/sim/SimRegisterSpace.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

constexpr uint32_t kEncoder = 0x18000;
constexpr uint32_t kDecoder = 0xB00;

TEST(SimProResCodecPeerTest, TheStatusWordsAreTheHardwaresAndTheRestIsStorage)
{
    for (const char* board : {"Pemto", "ZefraQuad"})
    {
        SCOPED_TRACE(board);
        SimRegisterSpace registers(0x20000);
        SimProResCodecPeer::Install(board, registers);
        SimProResCodecPeer::SetEncoderCapabilities(registers, 0x11110A05);
        SimProResCodecPeer::SetEncodeStatus(registers, 0x1234);
        SimProResCodecPeer::SetDecoderCapabilities(registers, 0x00100101);
        SimProResCodecPeer::SetParseError(registers, true);
        registers.Write(kEncoder, 0);
        registers.Write(kEncoder + 31, 0);
        registers.Write(kDecoder, 0);
        // The bus value and the parse error share this word: the error shows as bit 0 over the
        // stored 0x110, giving 0x111. Clearing it brings back 0x110, so the written bits survive.
        registers.Write(kDecoder + 1, 0x110);
        EXPECT_EQ(0x11110A05u, registers.Read(kEncoder));
        EXPECT_EQ(0x1234u, registers.Read(kEncoder + 31));
        EXPECT_EQ(0x00100101u, registers.Read(kDecoder));
        EXPECT_EQ(0x111u, registers.Read(kDecoder + 1));
        SimProResCodecPeer::SetParseError(registers, false);
        EXPECT_EQ(0x110u, registers.Read(kDecoder + 1));
        registers.Write(kEncoder + 1, 0x110);
        registers.Write(kEncoder + 30, 7);
        EXPECT_EQ(0x110u, registers.Read(kEncoder + 1));
        EXPECT_EQ(7u, registers.Read(kEncoder + 30));
    }
}

TEST(SimProResCodecPeerTest, ABoardWithoutTheBlocksKeepsPlainStorage)
{
    SimRegisterSpace registers(0x20000);
    SimProResCodecPeer::Install("TrivakUltra", registers);
    registers.Write(kEncoder + 31, 5);
    registers.Write(kDecoder + 1, 0x1);
    EXPECT_EQ(5u, registers.Read(kEncoder + 31));
    EXPECT_EQ(1u, registers.Read(kDecoder + 1));
}

} // namespace
