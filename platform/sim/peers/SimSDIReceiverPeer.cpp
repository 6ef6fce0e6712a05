/*
 * Computes the receivers' status words on each read from a Signal that a test can change at any
 * time. Install looks the board up in a table, makes one peer per input and hooks the words its
 * layout owns; those hooks keep the peers alive. A registry of weak pointers lets Find reach a
 * peer from its register space and input number. The registry has a lock of its own, and each peer
 * guards its signal with another.
 */
#include "platform/sim/peers/SimSDIReceiverPeer.h"

#include "platform/sim/SimRegisterSpace.h"

#include <cstring>
#include <vector>

namespace
{
// One board's register map. Only the first outputCount entries of outputs are used; the rest are
// zero-filled.
struct Board
{
    const char* name;
    SimSDIReceiverPeer::Layout layout;
    uint32_t inputs[4];
    uint32_t outputs[6];
    unsigned outputCount;
};

// Where the receivers and transmitters lie on each board (register numbers of the board's own).
const Board cBoards[] = {
    {"ZefraQuad", SimSDIReceiverPeer::Layout::First, {768, 832, 896, 960}, {768, 832, 896, 960, 1024}, 5},
    {"TrivakUltra", SimSDIReceiverPeer::Layout::Third, {512, 576, 640, 704}, {512, 576, 640, 704}, 4},
};

// The status words each layout owns, from the receiver's base.
const uint32_t cFirstWords[] = {3, 4, 5};
// Each word listed here needs a case in Read: the read hook ignores Read's result, so a word
// without one would read 0.
const uint32_t cThirdWords[] = {16, 17, 18, 20, 21, 37, 38, 39};

constexpr uint32_t cTXStatus1 = 1;

// The register pointer serves only as a key for comparison. The peers are weak so that the
// registry does not keep them alive after their hooks are gone.
struct Installed
{
    SimRegisterSpace* registers;
    std::weak_ptr<SimSDIReceiverPeer> peers[4];
};
std::mutex sInstalledLock;
std::vector<Installed> sInstalled;

uint32_t Bit(bool value, unsigned shift)
{
    return value ? 1u << shift : 0u;
}
} // namespace

SimSDIReceiverPeer::SimSDIReceiverPeer(Layout layout, uint32_t base) : mLayout(layout), mBase(base) {}

void SimSDIReceiverPeer::Install(const char* board, SimRegisterSpace& registers)
{
    for (const Board& entry : cBoards)
    {
        if (std::strcmp(entry.name, board) != 0)
        {
            continue;
        }
        Installed installed{&registers, {}};
        for (unsigned input = 0; input < 4; input++)
        {
            auto peer = std::make_shared<SimSDIReceiverPeer>(entry.layout, entry.inputs[input]);
            installed.peers[input] = peer;
            const uint32_t* words = entry.layout == Layout::First ? cFirstWords : cThirdWords;
            const size_t count =
                entry.layout == Layout::First ? std::size(cFirstWords) : std::size(cThirdWords);
            for (size_t i = 0; i < count; i++)
            {
                const uint32_t reg = entry.inputs[input] + words[i];
                // The word's offset and the peer are captured by value, because the hook runs long
                // after the loop has ended.
                registers.SetReadHook(reg, 1,
                                      [peer, word = words[i]](uint32_t)
                                      {
                                          uint32_t value = 0;
                                          peer->Read(word, value);
                                          return value;
                                      });
                // Status words belong to the hardware.
                registers.SetWriteHook(reg, 1, [](uint32_t, uint32_t) {});
            }
        }
        for (unsigned output = 0; output < entry.outputCount; output++)
        {
            // Plain storage, not a hook. The first four outputs share their bases with the inputs,
            // but word 1 is in neither status list: output 768 presets register 769.
            registers.Poke(entry.outputs[output] + cTXStatus1, 1);
        }
        std::lock_guard<std::mutex> guard(sInstalledLock);
        // Installing again on the same register space replaces its entry, so Find cannot return a
        // peer of the earlier installation.
        std::erase_if(sInstalled,
                      [&registers](const Installed& other) { return other.registers == &registers; });
        sInstalled.push_back(installed);
    }
}

std::shared_ptr<SimSDIReceiverPeer> SimSDIReceiverPeer::Find(SimRegisterSpace& registers, unsigned input)
{
    std::lock_guard<std::mutex> guard(sInstalledLock);
    for (const Installed& entry : sInstalled)
    {
        if (entry.registers == &registers && input < 4)
        {
            // Gives null once the hooks that owned the peer are gone.
            return entry.peers[input].lock();
        }
    }
    return nullptr;
}

// Replaces the whole signal under the lock, so one register read never mixes two signals. Two
// successive reads can still fall on either side of a change.
void SimSDIReceiverPeer::SetSignal(const Signal& signal)
{
    std::lock_guard<std::mutex> guard(mLock);
    mSignal = signal;
}

void SimSDIReceiverPeer::SetNoSignal()
{
    // A default Signal is not locked, which makes every status word read 0.
    SetSignal(Signal());
}

SimSDIReceiverPeer::Signal SimSDIReceiverPeer::GetSignal() const
{
    std::lock_guard<std::mutex> guard(mLock);
    return mSignal;
}

uint32_t SimSDIReceiverPeer::Base() const
{
    return mBase;
}

// Builds one word from the signal under the lock. For a word outside the layout, value is left
// untouched.
bool SimSDIReceiverPeer::Read(uint32_t word, uint32_t& value) const
{
    std::lock_guard<std::mutex> guard(mLock);
    const Signal& s = mSignal;
    // Without lock the receiver measures nothing and holds no identifier.
    const bool on = s.locked;
    if (mLayout == Layout::First)
    {
        switch (word)
        {
        case 3:
            // Bits 17 and 19 are set whenever the signal is locked. With rate code 5, standard
            // code 1, mode 2 and the other fields at their defaults, the word is 0x2E0105;
            // modeLocked, true by default, adds bit 18.
            value =
                on ? ((s.rateCode & 0xF) | (s.standardCode & 7) << 8 | Bit(s.rxm != 0, 16) | Bit(true, 17) |
                      Bit(s.modeLocked, 18) | Bit(true, 19) | (s.rxMode & 3) << 20 | Bit(s.levelB != 0, 22) |
                      Bit(s.vpidAValid, 24) | Bit(s.vpidBValid, 25) | Bit(s.badField, 27))
                   : 0;
            return true;
        case 4:
            value = on ? s.vpidA : 0;
            return true;
        case 5:
            value = on ? s.vpidB : 0;
            return true;
        default:
            return false;
        }
    }
    switch (word)
    {
    case 16:
        // Differs from the first layout: bit 0 tells interlace, the bad-field flag is bit 28
        // instead of 27, and the standard code, rate code and mode lock are not reported.
        value = on ? (Bit(s.interlaced, 0) | Bit(s.rxm != 0, 16) | Bit(true, 17) | (s.rxMode & 3) << 20 |
                      Bit(s.levelB != 0, 22) | Bit(s.vpidAValid, 24) | Bit(s.vpidBValid, 25) |
                      Bit(s.badField, 28))
                   : 0;
        return true;
    case 17:
        // An active width of 1920 and a line width of 2200 read as 0x07800898.
        value = on ? ((s.activeWidth & 0xFFFF) << 16 | (s.lineWidth & 0xFFFF)) : 0;
        return true;
    case 18:
        value = on ? (s.frameLength & 0xFFFF) : 0;
        return true;
    case 20:
        value = on ? s.vpidA : 0;
        return true;
    case 21:
        value = on ? s.vpidB : 0;
        return true;
    case 37:
        value = on ? s.timeCodeLow : 0;
        return true;
    case 38:
        value = on ? s.timeCodeHigh : 0;
        return true;
    case 39:
        // With dbb1 0x12, dbb2 0x34 and only timeCodePresentAny set, the word is 0x13412.
        value = on ? ((s.dbb1 & 0xFF) | (s.dbb2 & 0xFF) << 8 | Bit(s.timeCodePresentAny, 16) |
                      Bit(s.timeCodePresentSelect, 17))
                   : 0;
        return true;
    default:
        return false;
    }
}
