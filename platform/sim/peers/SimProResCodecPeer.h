#pragma once

// The ProRes encoder's and decoder's status words on the boards that carry them (the Pemto and the Zefra
// Quad): the capability words, the encoder's "EncodeStatus" (the size of the last coded frame) and the
// decoder's parse-error bit (bit 0 of its "ControlStatus") are the hardware's to set, so writes from the
// bus leave them as they are; a test sets them here. Every other word of the two blocks is plain storage.

#include <cstdint>

class SimRegisterSpace;

class SimProResCodecPeer
{
public:
    // The blocks' windows on both boards.
    static constexpr uint32_t cEncoderBase = 0x18000;
    static constexpr uint32_t cDecoderBase = 0xB00;

    // Installs the peer on the board of that name when the board has the blocks.
    static void Install(const char* board, SimRegisterSpace& registers);

    static void SetEncoderCapabilities(SimRegisterSpace& registers, uint32_t word);
    static void SetEncodeStatus(SimRegisterSpace& registers, uint32_t word);
    static void SetDecoderCapabilities(SimRegisterSpace& registers, uint32_t word);
    static void SetParseError(SimRegisterSpace& registers, bool error);
};
