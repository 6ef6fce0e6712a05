/*
 * Looks up a board by name in a fixed table and works on the registers of its status words.
 * Install puts an empty write hook on each, and Preset stores a value in one directly. An unknown
 * or null board name changes nothing and raises no error.
 */
#include "platform/sim/peers/SimStatusWordsPeer.h"

#include "platform/sim/SimRegisterSpace.h"

#include <cstring>

namespace
{

constexpr unsigned cWordCount = 5;

// Registers in the order of SimStatusWordsPeer::Word; 0 where the board has no such word.
struct Board
{
    const char* name;
    uint32_t registers[cWordCount];
};

constexpr Board cBoards[] = {
    {"TrivakUltra", {0x84, 0x200041, 0x200042, 0x200043, 0x200001}},
    {"ZefraQuad", {0xC4, 0xC81, 0xC82, 0xC83, 0}},
    {"Pemto", {0xC4, 0xC81, 0xC82, 0xC83, 0}},
};

const Board* Find(const char* board)
{
    for (const Board& entry : cBoards)
    {
        if (board != nullptr && std::strcmp(entry.name, board) == 0)
        {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace

void SimStatusWordsPeer::Install(const char* board, SimRegisterSpace& registers)
{
    const Board* found = Find(board);
    if (found == nullptr)
    {
        return;
    }
    for (uint32_t reg : found->registers)
    {
        if (reg != 0)
        {
            registers.SetWriteHook(reg, 1, [](uint32_t, uint32_t) {});
        }
    }
}

uint32_t SimStatusWordsPeer::Register(const char* board, Word word)
{
    const Board* found = Find(board);
    const auto index = static_cast<unsigned>(word);
    // 0 means no register: an unknown board, an index outside the table or a word the board lacks.
    // AESStatus on ZefraQuad is index 4, which holds 0, so Preset returns false and stores
    // nothing.
    return found == nullptr || index >= cWordCount ? 0 : found->registers[index];
}

bool SimStatusWordsPeer::Preset(const char* board, SimRegisterSpace& registers, Word word, uint32_t value)
{
    const uint32_t reg = Register(board, word);
    if (reg == 0)
    {
        return false;
    }
    registers.Poke(reg, value);
    return true;
}
