/*
 * Guards the hardware-owned codec words with write hooks that drop the bus's value or filter one
 * bit out of it. The setters store into the same words with Poke, which does not run those hooks.
 * Nothing is kept here: the state is the register space itself, so a value stays until the next
 * setter call.
 */
#include "platform/sim/peers/SimProResCodecPeer.h"

#include "platform/sim/SimRegisterSpace.h"

#include <cstring>

namespace
{

constexpr uint32_t cCapabilitiesWord = 0;
constexpr uint32_t cControlWord = 1;
constexpr uint32_t cEncodeStatusWord = 31;
constexpr uint32_t cParseErrorBit = 0x1;

} // namespace

void SimProResCodecPeer::Install(const char* board, SimRegisterSpace& registers)
{
    if (std::strcmp(board, "Pemto") != 0 && std::strcmp(board, "ZefraQuad") != 0)
    {
        return;
    }
    const auto ignore = [](uint32_t, uint32_t) {};
    registers.SetWriteHook(cEncoderBase + cCapabilitiesWord, 1, ignore);
    registers.SetWriteHook(cEncoderBase + cEncodeStatusWord, 1, ignore);
    registers.SetWriteHook(cDecoderBase + cCapabilitiesWord, 1, ignore);
    SimRegisterSpace* space = &registers;
    // Bit 0 is taken from the stored word and the other bits from the write: with 0x1 stored,
    // writing 0xF0 leaves 0xF1.
    registers.SetWriteHook(
        cDecoderBase + cControlWord, 1,
        [space](uint32_t reg, uint32_t value)
        { space->Poke(reg, (value & ~cParseErrorBit) | (space->Peek(reg) & cParseErrorBit)); });
}

void SimProResCodecPeer::SetEncoderCapabilities(SimRegisterSpace& registers, uint32_t word)
{
    registers.Poke(cEncoderBase + cCapabilitiesWord, word);
}

void SimProResCodecPeer::SetEncodeStatus(SimRegisterSpace& registers, uint32_t word)
{
    registers.Poke(cEncoderBase + cEncodeStatusWord, word);
}

void SimProResCodecPeer::SetDecoderCapabilities(SimRegisterSpace& registers, uint32_t word)
{
    registers.Poke(cDecoderBase + cCapabilitiesWord, word);
}

void SimProResCodecPeer::SetParseError(SimRegisterSpace& registers, bool error)
{
    const uint32_t reg = cDecoderBase + cControlWord;
    // Replaces bit 0 alone, so the control bits the host wrote survive.
    registers.Poke(reg, (registers.Peek(reg) & ~cParseErrorBit) | (error ? cParseErrorBit : 0));
}
