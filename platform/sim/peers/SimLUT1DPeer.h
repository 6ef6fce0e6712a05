#pragma once

// The one-dimensional LUT blocks of a board. Each block's "Control" word holds in bit 0 the bank the
// video reads and in bit 1 the bank the host writes; its table memory holds two banks of channels x
// entries words behind one window at the table base: host writes to the window land in the bank bit 1
// selects, and host reads come from that bank too, as on the hardware. The control word itself is
// plain storage.

#include <cstdint>

class SimRegisterSpace;

class SimLUT1DPeer
{
public:
    static constexpr uint32_t cBanks = 2;
    static constexpr uint32_t cChannels = 3;
    static constexpr uint32_t cEntries = 4096;
    static constexpr uint32_t cBankWords = cChannels * cEntries;

    // Where a block lies on its board (register numbers of the board's own).
    struct Placement
    {
        uint32_t control;
        uint32_t table;
    };

    // The LUT blocks of the board of that name; the count is 0 for a board without them.
    static const Placement* Placements(const char* board, unsigned& count);

    // Installs the peers of every LUT block of the board; their state lives as long as the hooks.
    static void Install(const char* board, SimRegisterSpace& registers);

    // An entry of either bank, as the host would read it with that bank selected for writing (the
    // control word is put back afterwards). For tests.
    static uint32_t Entry(SimRegisterSpace& registers, const Placement& block, uint32_t bank,
                          uint32_t channel, uint32_t entry);
};
