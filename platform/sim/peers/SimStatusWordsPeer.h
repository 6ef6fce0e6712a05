#pragma once

// The status words a board's hardware owns on the reference, LTC and AES paths: the sync generator's
// reference status, the LTC port's status and its two incoming timecode words, and the AES inputs' status.
// Host writes to them are lost, as on the hardware; a test presets what the hardware reports.

#include <cstdint>

class SimRegisterSpace;

class SimStatusWordsPeer
{
public:
    enum class Word
    {
        Reference,
        LTCStatus,
        TimeCodeInLow,
        TimeCodeInHigh,
        AESStatus,
    };

    // Makes the words of the board of that name read-only to the host.
    static void Install(const char* board, SimRegisterSpace& registers);
    // The word's register on the board of that name; 0 when the board has none.
    static uint32_t Register(const char* board, Word word);
    // What the hardware reports from now on; false when the board has no such word.
    static bool Preset(const char* board, SimRegisterSpace& registers, Word word, uint32_t value);
};
