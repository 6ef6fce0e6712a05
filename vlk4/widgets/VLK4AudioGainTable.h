#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>

// The audio processors' gain steps: half-decibel counts g from -36 to 36 (-18 dB to +18 dB), each with the
// 10-bit linear code 128 x 10^(dB / 20) rounded, so that 128 is unity gain. The Dravine's processors and
// the Oskel's gain and mix-down blocks all use this one table.
struct VLK4AudioGainEntry
{
    float gainValue;
    uint16_t code;
    uint16_t reserved;
};

inline constexpr int cVLK4AudioGainMin = -36;
inline constexpr int cVLK4AudioGainMax = 36;

// clang-format off
inline constexpr VLK4AudioGainEntry gainTable[] = {
    {-18.0f, 16, 0},  {-17.5f, 17, 0},  {-17.0f, 18, 0},  {-16.5f, 19, 0},  {-16.0f, 20, 0},
    {-15.5f, 21, 0},  {-15.0f, 23, 0},  {-14.5f, 24, 0},  {-14.0f, 26, 0},  {-13.5f, 27, 0},
    {-13.0f, 29, 0},  {-12.5f, 30, 0},  {-12.0f, 32, 0},  {-11.5f, 34, 0},  {-11.0f, 36, 0},
    {-10.5f, 38, 0},  {-10.0f, 40, 0},  {-9.5f, 43, 0},   {-9.0f, 45, 0},   {-8.5f, 48, 0},
    {-8.0f, 51, 0},   {-7.5f, 54, 0},   {-7.0f, 57, 0},   {-6.5f, 61, 0},   {-6.0f, 64, 0},
    {-5.5f, 68, 0},   {-5.0f, 72, 0},   {-4.5f, 76, 0},   {-4.0f, 81, 0},   {-3.5f, 86, 0},
    {-3.0f, 91, 0},   {-2.5f, 96, 0},   {-2.0f, 102, 0},  {-1.5f, 108, 0},  {-1.0f, 114, 0},
    {-0.5f, 121, 0},  {0.0f, 128, 0},   {0.5f, 136, 0},   {1.0f, 144, 0},   {1.5f, 152, 0},
    {2.0f, 161, 0},   {2.5f, 171, 0},   {3.0f, 181, 0},   {3.5f, 192, 0},   {4.0f, 203, 0},
    {4.5f, 215, 0},   {5.0f, 228, 0},   {5.5f, 241, 0},   {6.0f, 255, 0},   {6.5f, 271, 0},
    {7.0f, 287, 0},   {7.5f, 304, 0},   {8.0f, 322, 0},   {8.5f, 341, 0},   {9.0f, 361, 0},
    {9.5f, 382, 0},   {10.0f, 405, 0},  {10.5f, 429, 0},  {11.0f, 454, 0},  {11.5f, 481, 0},
    {12.0f, 510, 0},  {12.5f, 540, 0},  {13.0f, 572, 0},  {13.5f, 606, 0},  {14.0f, 642, 0},
    {14.5f, 680, 0},  {15.0f, 720, 0},  {15.5f, 762, 0},  {16.0f, 808, 0},  {16.5f, 855, 0},
    {17.0f, 906, 0},  {17.5f, 960, 0},  {18.0f, 1017, 0},
};
// clang-format on

inline constexpr size_t cVLK4AudioGainCount = std::size(gainTable);

// Each entry's gain is its step, and the codes rise, so that a code names one step.
constexpr bool VLK4AudioGainTableIsOrdered()
{
    for (size_t k = 0; k < cVLK4AudioGainCount; ++k)
    {
        if (gainTable[k].gainValue != static_cast<float>(static_cast<int>(k) + cVLK4AudioGainMin) * 0.5f ||
            gainTable[k].code > 0x3FF || (k > 0 && gainTable[k].code <= gainTable[k - 1].code))
        {
            return false;
        }
    }
    return true;
}
static_assert(cVLK4AudioGainCount == 73);
static_assert(VLK4AudioGainTableIsOrdered());

// The code of step g; false for a step outside the table (g + 36 taken unsigned, as the registers do).
constexpr bool VLK4AudioGainCode(int g, unsigned& code)
{
    const unsigned index = static_cast<unsigned>(g - cVLK4AudioGainMin);
    if (index >= cVLK4AudioGainCount)
    {
        return false;
    }
    code = gainTable[index].code;
    return true;
}

// The step whose code is the register's; false for a code no step has.
constexpr bool VLK4AudioGainStep(unsigned code, int& g)
{
    for (size_t k = 0; k < cVLK4AudioGainCount; ++k)
    {
        if (gainTable[k].code == code)
        {
            g = static_cast<int>(k) + cVLK4AudioGainMin;
            return true;
        }
    }
    return false;
}

// Decibels to half-decibel steps, rounded half away from zero (2 x dB in single precision first).
inline int VLK4AudioGainFloatToInt(float dB)
{
    const double twice = static_cast<double>(2.0f * dB);
    return static_cast<int>(dB > 0.0f ? twice + 0.5 : twice - 0.5);
}

inline float VLK4AudioGainIntToFloat(int g)
{
    return static_cast<float>(g) * 0.5f;
}
