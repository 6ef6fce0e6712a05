#pragma once

#include <array>
#include <cstdint>

// Where the Oskel's table-driven audio blocks keep each channel: for every (output, channel) of the
// crosspoint, delay memory and gain blocks the register word, mask and shift, and for every source index
// the 8-bit crosspoint code that the crosspoint and the mix-down share. All are worked out while
// compiling from the groups' first words and channel counts; an entry beyond a group's channels is all
// zero (mask 0), which the blocks refuse rather than write (a mask of 0 would be the whole word).

struct VLK4OskelAudioPlace
{
    uint32_t word;
    uint32_t mask;
    uint32_t shift;
};

inline constexpr unsigned cVLK4OskelAudioChannels = 64;
inline constexpr unsigned cVLK4OskelXptOutputs = 9;
inline constexpr unsigned cVLK4OskelDelayOutputs = 12;
inline constexpr unsigned cVLK4OskelGainOutputs = 16;
inline constexpr unsigned cVLK4OskelXptSources = 232;
inline constexpr unsigned cVLK4OskelXptCodes = 256;

template <unsigned Outputs>
using VLK4OskelAudioPlaceTable =
    std::array<std::array<VLK4OskelAudioPlace, cVLK4OskelAudioChannels>, Outputs>;

namespace VLK4OskelAudioDetail
{

struct Group
{
    uint32_t firstWord;
    unsigned count; // channels, or pairs for the delays
};

// Crosspoint groups (SDI 1, SDI 2, fibre 1, fibre 2, AES, MADI on BNC, MADI on fibre, HDMI, analog):
// four 8-bit codes a word.
inline constexpr Group cXptGroups[cVLK4OskelXptOutputs] = {
    {8, 16}, {12, 16}, {16, 16}, {20, 16}, {0, 16}, {24, 64}, {40, 64}, {6, 8}, {4, 8},
};

// The same groups with the mix-down after them, in channel pairs: two 16-bit delays a word.
inline constexpr Group cDelayGroups[cVLK4OskelDelayOutputs] = {
    {8, 8}, {12, 8}, {16, 8}, {20, 8}, {0, 8}, {24, 32}, {40, 32}, {6, 4}, {4, 4}, {56, 1}, {0, 0}, {0, 0},
};

// Gain and phase outputs: two channels a word, the even one in the low half.
inline constexpr Group cGainGroups[cVLK4OskelGainOutputs] = {
    {16, 16}, {24, 16}, {32, 16}, {40, 16}, {0, 16}, {48, 64}, {80, 64}, {12, 8},
    {8, 8},   {112, 2}, {113, 1}, {113, 1}, {0, 0},  {0, 0},   {115, 2}, {116, 2},
};

// The audio signal generator's second channel sits in the high half of the word it shares.
inline constexpr unsigned cGainOddHalfOutput = 11;

template <unsigned Outputs>
constexpr VLK4OskelAudioPlaceTable<Outputs> Places(const Group (&groups)[Outputs], unsigned perWord,
                                                   uint32_t fieldMask, unsigned firstHalf)
{
    VLK4OskelAudioPlaceTable<Outputs> table{};
    for (unsigned output = 0; output < Outputs; ++output)
    {
        for (unsigned channel = 0; channel < groups[output].count; ++channel)
        {
            const unsigned slot = (channel + (output == firstHalf ? 1u : 0u)) % perWord;
            const uint32_t shift = slot * (32 / perWord);
            table[output][channel] = {groups[output].firstWord + channel / perWord, fieldMask << shift,
                                      shift};
        }
    }
    return table;
}

} // namespace VLK4OskelAudioDetail

// 9 x 64: output group and channel to the 8-bit crosspoint field.
inline constexpr VLK4OskelAudioPlaceTable<cVLK4OskelXptOutputs> cVLK4OskelXptPlaces =
    VLK4OskelAudioDetail::Places(VLK4OskelAudioDetail::cXptGroups, 4, 0xFF, cVLK4OskelXptOutputs);

// 12 x 64: output group and channel pair to the 16-bit delay field.
inline constexpr VLK4OskelAudioPlaceTable<cVLK4OskelDelayOutputs> cVLK4OskelDelayPlaces =
    VLK4OskelAudioDetail::Places(VLK4OskelAudioDetail::cDelayGroups, 2, 0xFFFF, cVLK4OskelDelayOutputs);

// 16 x 64: output and channel to the 10-bit gain field; the phase bit is the half's bit 15.
inline constexpr VLK4OskelAudioPlaceTable<cVLK4OskelGainOutputs> cVLK4OskelGainPlaces =
    VLK4OskelAudioDetail::Places(VLK4OskelAudioDetail::cGainGroups, 2, 0x3FF,
                                 VLK4OskelAudioDetail::cGainOddHalfOutput);

// The phase bit of a gain place: bit 15 of the channel's half.
constexpr VLK4OskelAudioPlace VLK4OskelPhasePlace(const VLK4OskelAudioPlace& gain)
{
    return {gain.word, gain.mask == 0 ? 0u : (0x8000u << gain.shift), gain.shift + 15};
}

// Source index to crosspoint code: each source range with the code it starts at.
inline constexpr std::array<uint32_t, cVLK4OskelXptCodes> cVLK4OskelXptCodeOfSource = []
{
    struct Range
    {
        unsigned firstSource;
        unsigned count;
        uint32_t firstCode;
    };
    // SDI 1, SDI 2, fibre 1, fibre 2, AES, MADI on BNC, MADI on fibre, HDMI, analog, then the internal
    // sources (mix-down, signal generator, mute, inactive, second mix-down) under their own codes.
    constexpr Range ranges[] = {
        {0, 16, 32},  {16, 16, 48},   {32, 16, 64}, {48, 16, 80}, {64, 16, 0},
        {80, 64, 96}, {144, 64, 160}, {208, 8, 24}, {216, 8, 16}, {224, 8, 224},
    };
    std::array<uint32_t, cVLK4OskelXptCodes> codes{};
    for (const Range& range : ranges)
    {
        for (unsigned i = 0; i < range.count; ++i)
        {
            codes[range.firstSource + i] = range.firstCode + i;
        }
    }
    return codes;
}();

// The mix-down's speaker locations of each mixer (left front, right front, centre, left rear, right
// rear, left surround, right surround); the centre is written to its right-centre word too.
inline constexpr unsigned cVLK4OskelMixers = 2;
inline constexpr unsigned cVLK4OskelMixLocations = 7;
inline constexpr unsigned cVLK4OskelMixCentre = 2;
inline constexpr uint32_t cVLK4OskelMixWords[cVLK4OskelMixers * cVLK4OskelMixLocations] = {
    0, 32, 1, 2, 34, 3, 35, 16, 48, 17, 18, 50, 19, 51,
};
inline constexpr uint32_t cVLK4OskelMixRightCentreWords[cVLK4OskelMixers] = {33, 49};

static_assert(cVLK4OskelXptPlaces[4][5].word == 1 && cVLK4OskelXptPlaces[4][5].shift == 8);
static_assert(cVLK4OskelXptPlaces[0][16].mask == 0);
static_assert(cVLK4OskelDelayPlaces[9][0].word == 56 && cVLK4OskelDelayPlaces[10][0].mask == 0);
static_assert(cVLK4OskelGainPlaces[11][0].word == 113 && cVLK4OskelGainPlaces[11][0].shift == 16);
static_assert(cVLK4OskelXptCodeOfSource[231] == 231 && cVLK4OskelXptCodeOfSource[232] == 0);
