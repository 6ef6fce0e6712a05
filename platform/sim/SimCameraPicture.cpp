/*
 * Computes the still background once, then composes each frame by copying packed bytes. The
 * constructor runs one row of each kind through StillSample and Pack and packs one full-width bar;
 * Render picks the row by StillRowKind and lays the bar over it. Sample works out the same picture
 * one sample at a time, so a change to the pattern or the bar must keep both paths in agreement.
 * Render remembers nothing about a buffer: the caller says which frame it holds.
 */
#include "platform/sim/SimCameraPicture.h"

#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimColourBars.h"

#include <algorithm>

namespace
{
constexpr unsigned kBarRows = 1440;
constexpr uint16_t kBarOn = 3072; // 75 % of full scale
constexpr uint16_t kBarOff = 256;
constexpr uint16_t kMovingBar = 3800;
constexpr unsigned kBarPositions = SimCameraPicture::cWidth / SimCameraPicture::cBarStep;

SimColour SiteColour(unsigned x, unsigned y)
{
    if (y % 2 == 0)
    {
        return x % 2 == 0 ? SimColour_Green : SimColour_Blue;
    }
    return x % 2 == 0 ? SimColour_Red : SimColour_Green;
}
} // namespace

uint16_t SimCameraPicture::StillSample(unsigned x, unsigned y)
{
    if (y < kBarRows)
    {
        // Each bar is 4096 / 8 = 512 columns wide: x = 511 gives bar 0, x = 512 gives bar 1.
        const unsigned bar = x * 8 / cWidth;
        return cSimColourBars[bar][SiteColour(x, y)] ? kBarOn : kBarOff;
    }
    // A 12-bit ramp: one step per column.
    return static_cast<uint16_t>(x);
}

unsigned SimCameraPicture::BarColumn(uint32_t frameNumber)
{
    // There are 4096 / 16 = 256 positions: frame 255 puts the bar at column 4080, where 16 of its
    // 64 columns fit, and frame 256 starts again at 0.
    return frameNumber % kBarPositions * cBarStep;
}

uint16_t SimCameraPicture::Sample(uint32_t frameNumber, unsigned x, unsigned y)
{
    if (x >= cWidth || y >= cHeight)
    {
        return 0;
    }
    const unsigned bar = BarColumn(frameNumber);
    if (x >= bar && x < bar + cBarWidth)
    {
        return kMovingBar;
    }
    return StillSample(x, y);
}

unsigned SimCameraPicture::StillRowKind(unsigned y)
{
    return y < kBarRows ? y % 2 : 2;
}

void SimCameraPicture::Pack(const uint16_t* samples, unsigned count, uint8_t* packed)
{
    // Two samples make three bytes of the little-endian bit stream.
    for (unsigned i = 0; i + 1 < count; i += 2)
    {
        // The first sample takes the low 12 bits: 0xABC and 0x123 make 0x123ABC, stored as BC 3A
        // 12.
        const uint32_t pair = (samples[i] & 0xFFFu) | (samples[i + 1] & 0xFFFu) << 12;
        packed[0] = static_cast<uint8_t>(pair);
        packed[1] = static_cast<uint8_t>(pair >> 8);
        packed[2] = static_cast<uint8_t>(pair >> 16);
        packed += 3;
    }
}

SimCameraPicture::SimCameraPicture()
{
    std::vector<uint16_t> samples(cWidth);
    // Rows of the same kind are alike: the still picture has three distinct rows.
    const unsigned firstRowOfKind[kStillRowKinds] = {0, 1, kBarRows};
    for (unsigned kind = 0; kind < kStillRowKinds; kind++)
    {
        for (unsigned x = 0; x < cWidth; x++)
        {
            samples[x] = StillSample(x, firstRowOfKind[kind]);
        }
        mStillRows[kind].resize(cRowBytes);
        Pack(samples.data(), cWidth, mStillRows[kind].data());
    }
    const std::vector<uint16_t> bar(cBarWidth, kMovingBar);
    mBar.resize(cBarWidth / kSamplesPerGroup * kBytesPerGroup);
    Pack(bar.data(), cBarWidth, mBar.data());
}

bool SimCameraPicture::Render(SimCardMemory& memory, uint64_t address, uint32_t frameNumber,
                              uint32_t previousFrame) const
{
    // Bars start on a group of eight samples and end on one or at the right edge: whole packed groups.
    const unsigned bar = BarColumn(frameNumber);
    const uint32_t barOffset = bar / kSamplesPerGroup * kBytesPerGroup;
    // At column 4080 this gives 16 / 8 x 12 = 24 bytes instead of the full 96; a longer write
    // would run into the next row.
    const uint32_t barBytes = (std::min(bar + cBarWidth, cWidth) - bar) / kSamplesPerGroup * kBytesPerGroup;
    const unsigned oldBar = BarColumn(previousFrame);
    const uint32_t oldOffset = oldBar / kSamplesPerGroup * kBytesPerGroup;
    const uint32_t oldBytes =
        (std::min(oldBar + cBarWidth, cWidth) - oldBar) / kSamplesPerGroup * kBytesPerGroup;

    bool stored = true;
    for (unsigned y = 0; y < cHeight; y++)
    {
        const uint64_t row = address + static_cast<uint64_t>(y) * cRowBytes;
        const std::vector<uint8_t>& still = mStillRows[StillRowKind(y)];
        if (previousFrame == 0)
        {
            // The write stands before the && so that it still runs after an earlier one has
            // failed.
            stored = memory.Write(row, still.data(), cRowBytes) && stored;
        }
        else
        {
            // The old columns are restored before the new bar is drawn: bars of successive frames
            // overlap by 48 columns, so the reverse order would erase part of the new one.
            stored = memory.Write(row + oldOffset, still.data() + oldOffset, oldBytes) && stored;
        }
        stored = memory.Write(row + barOffset, mBar.data(), barBytes) && stored;
    }
    return stored;
}
