/*
 * Gives each LUT block of a board its own two-bank memory and hooks the block's table window to
 * it. On every access the hooks look up the block's control word to pick the bank, so a bank
 * switch needs no hook of its own. Entry reads through the same path.
 */
#include "platform/sim/peers/SimLUT1DPeer.h"

#include "platform/sim/SimRegisterSpace.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace
{

constexpr uint32_t cHostWriteBank = 0x2;

// The boards' LUT blocks: the Pemto's twelve and the Trivak Ultra's four.
constexpr SimLUT1DPeer::Placement cPemto[] = {
    {1984, 16384},  {2048, 32768},  {2112, 49152},  {2176, 65536},  {3072, 81920},  {6336, 114688},
    {6400, 131072}, {6912, 147456}, {7104, 163840}, {7168, 180224}, {7232, 196608}, {7296, 212992},
};
constexpr SimLUT1DPeer::Placement cTrivakUltra[] = {
    {1408, 16384},
    {1472, 32768},
    {1536, 49152},
    {1600, 65536},
};

// One per block, owned jointly by its read and write hooks; the lock keeps their accesses apart.
struct Memory
{
    std::mutex lock;
    std::vector<uint32_t> banks = std::vector<uint32_t>(SimLUT1DPeer::cBanks * SimLUT1DPeer::cBankWords, 0);
};

} // namespace

const SimLUT1DPeer::Placement* SimLUT1DPeer::Placements(const char* board, unsigned& count)
{
    if (std::strcmp(board, "Pemto") == 0)
    {
        count = sizeof(cPemto) / sizeof(cPemto[0]);
        return cPemto;
    }
    if (std::strcmp(board, "TrivakUltra") == 0)
    {
        count = sizeof(cTrivakUltra) / sizeof(cTrivakUltra[0]);
        return cTrivakUltra;
    }
    count = 0;
    return nullptr;
}

void SimLUT1DPeer::Install(const char* board, SimRegisterSpace& registers)
{
    unsigned count = 0;
    const Placement* blocks = Placements(board, count);
    // An unknown board gives a count of 0, so the null pointer is not followed.
    for (unsigned i = 0; i < count; i++)
    {
        const Placement block = blocks[i];
        auto memory = std::make_shared<Memory>();
        SimRegisterSpace* space = &registers;
        // Maps a register to its index in the memory. With the bank bit set, register 20485 of the
        // Pemto block at 16384 gives 12288 + 4101 = 16389. The block is captured by value because
        // the loop variable ends before the hooks run.
        auto word = [space, block](uint32_t reg) -> size_t
        {
            const uint32_t bank = (space->Peek(block.control) & cHostWriteBank) ? 1 : 0;
            return static_cast<size_t>(bank) * cBankWords + (reg - block.table);
        };
        // The window is one bank long, 12288 words, and the tables lie at least 16384 apart, so
        // the hooks of different blocks do not overlap.
        registers.SetWriteHook(block.table, cBankWords,
                               [memory, word](uint32_t reg, uint32_t value)
                               {
                                   std::lock_guard<std::mutex> hold(memory->lock);
                                   memory->banks[word(reg)] = value;
                               });
        registers.SetReadHook(block.table, cBankWords,
                              [memory, word](uint32_t reg)
                              {
                                  std::lock_guard<std::mutex> hold(memory->lock);
                                  return memory->banks[word(reg)];
                              });
    }
}

// Channel must be below 3 and entry below 4096. The bank bit is switched for the length of the
// read, so nothing else should use the block meanwhile.
uint32_t SimLUT1DPeer::Entry(SimRegisterSpace& registers, const Placement& block, uint32_t bank,
                             uint32_t channel, uint32_t entry)
{
    const uint32_t control = registers.Peek(block.control);
    registers.Poke(block.control, (control & ~cHostWriteBank) | (bank ? cHostWriteBank : 0));
    // Read rather than Peek, because the table data lives behind the read hook and not in the
    // register space.
    const uint32_t value = registers.Read(block.table + channel * cEntries + entry);
    registers.Poke(block.control, control);
    return value;
}
