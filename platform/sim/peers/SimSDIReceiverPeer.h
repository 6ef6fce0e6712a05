#pragma once

// The SDI receivers at the inputs of a board: what arrives at each input (no signal, or a signal with its
// lock, mode, standard and rate codes, measured line, payload identifiers and timecode) shows in the
// receiver's status words, which the hardware owns: host writes to them are lost. The first layout (the
// Zefra Quad's) reports in RXStatus1 and the two identifier words; the third layout (the Trivak Ultra's)
// in RXStatus, the measured line and frame words, the identifier words and the timecode words. Every other
// word of the receiver stays plain storage. The boards' transmitters report their PLL locked.

#include <cstdint>
#include <memory>
#include <mutex>

class SimRegisterSpace;

class SimSDIReceiverPeer
{
public:
    enum class Layout
    {
        First,
        Third,
    };

    // What arrives at an input. A signal that is not locked reads as no signal at all.
    struct Signal
    {
        bool locked = false;
        bool modeLocked = true;
        bool badField = false;
        uint32_t standardCode = 0; // VidStd (first layout)
        uint32_t rateCode = 0;     // FrameRate (first layout)
        uint32_t rxMode = 0;       // 0 HD, 1 SD, 2 3G
        uint32_t levelB = 0;
        uint32_t rxm = 0;         // 1 for a 1/1.001 rate
        bool interlaced = false;  // third layout
        uint32_t activeWidth = 0; // words of a line (third layout)
        uint32_t lineWidth = 0;
        uint32_t frameLength = 0;
        bool vpidAValid = false;
        bool vpidBValid = false;
        uint32_t vpidA = 0;
        uint32_t vpidB = 0;
        bool timeCodePresentAny = false; // third layout
        bool timeCodePresentSelect = false;
        uint32_t timeCodeLow = 0;
        uint32_t timeCodeHigh = 0;
        uint32_t dbb1 = 0;
        uint32_t dbb2 = 0;
    };

    SimSDIReceiverPeer(Layout layout, uint32_t base);

    // Installs a peer at every input of the board of that name (none for a board without them) and presets
    // its transmitters' PLL bits; their state lives as long as the hooks.
    static void Install(const char* board, SimRegisterSpace& registers);
    // The peer of an input of a board installed on those registers, for tests; null when there is none.
    static std::shared_ptr<SimSDIReceiverPeer> Find(SimRegisterSpace& registers, unsigned input);

    void SetSignal(const Signal& signal);
    void SetNoSignal();
    Signal GetSignal() const;
    uint32_t Base() const;

    // The word a status register reads; false for a word the peer does not own.
    bool Read(uint32_t word, uint32_t& value) const;

private:
    const Layout mLayout;
    const uint32_t mBase;
    mutable std::mutex mLock;
    Signal mSignal;
};
