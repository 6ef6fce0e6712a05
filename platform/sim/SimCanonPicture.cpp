/*
 * Prepares the packed lines of the still picture and one packed bar in the constructor, so that
 * Render only copies bytes into card memory. StillLineKind links the two: it numbers the kinds of
 * line in the order in which the constructor stores them, with kind 0 for the margin above and
 * below the picture. Sample gives the same picture sample by sample, so the pattern and the bar
 * must stay alike in both paths.
 */
#include "platform/sim/SimCanonPicture.h"

#include "platform/sim/SimCardMemory.h"
#include "platform/sim/SimColourBars.h"

namespace
{
constexpr unsigned kBarLines = 1440;
constexpr uint16_t kMargin = 64;
constexpr uint16_t kBarOn = 768; // 75 % of full scale
constexpr uint16_t kBarOff = 64;
constexpr uint16_t kMovingBar = 960;
constexpr unsigned kBarPositions = SimCanonPicture::cPictureWidth / SimCanonPicture::cBarWidth;
constexpr unsigned kSamplesPerWord = 3;

SimColour SiteColour(unsigned line, unsigned column)
{
    if (line % 2 == 0)
    {
        return column % 2 == 0 ? SimColour_Red : SimColour_Green;
    }
    return column % 2 == 0 ? SimColour_Green : SimColour_Blue;
}

bool InPicture(unsigned line, unsigned column)
{
    return line >= SimCanonPicture::cPictureTop &&
           line < SimCanonPicture::cPictureTop + SimCanonPicture::cPictureHeight &&
           column >= SimCanonPicture::cPictureLeft &&
           column < SimCanonPicture::cPictureLeft + SimCanonPicture::cPictureWidth;
}

uint32_t Word(uint16_t first, uint16_t second, uint16_t third)
{
    // The fields start at bits 2, 12 and 22: three samples of 960 (0x3C0) make 0xF03C0F00, which
    // StoreWord lays down as 00 0F 3C F0.
    return (first & 0x3FFu) << 2 | (second & 0x3FFu) << 12 | (third & 0x3FFu) << 22;
}

void StoreWord(uint8_t* bytes, uint32_t word)
{
    for (unsigned b = 0; b < 4; b++)
    {
        bytes[b] = static_cast<uint8_t>(word >> (8 * b));
    }
}
} // namespace

uint16_t SimCanonPicture::StillSample(unsigned line, unsigned column)
{
    if (!InPicture(line, column))
    {
        return kMargin;
    }
    // InPicture has ruled out the margin, so neither this unsigned subtraction nor the one for the
    // line can wrap.
    const unsigned x = column - cPictureLeft;
    if (line - cPictureTop < kBarLines)
    {
        // A bar is 3840 / 8 = 480 columns wide: x = 479 gives bar 0, x = 480 gives bar 1.
        return cSimColourBars[x * 8 / cPictureWidth][SiteColour(line, column)] ? kBarOn : kBarOff;
    }
    // Dividing by the last column's index makes the ramp reach both ends of the 10-bit range: x =
    // 0 gives 0, x = 3839 gives 1023.
    return static_cast<uint16_t>(x * 1023 / (cPictureWidth - 1));
}

unsigned SimCanonPicture::BarColumn(uint32_t frameNumber)
{
    // The 80 positions fill the picture exactly, so no bar is cut off: frame 79 covers columns
    // 3804 to 3851, and frame 80 is back at 12.
    return cPictureLeft + frameNumber % kBarPositions * cBarWidth;
}

uint16_t SimCanonPicture::Sample(uint32_t frameNumber, unsigned line, unsigned column)
{
    if (line >= cHeight || column >= cWidth)
    {
        return 0;
    }
    const unsigned bar = BarColumn(frameNumber);
    if (InPicture(line, column) && column >= bar && column < bar + cBarWidth)
    {
        return kMovingBar;
    }
    return StillSample(line, column);
}

unsigned SimCanonPicture::StillLineKind(unsigned line)
{
    if (line < cPictureTop || line >= cPictureTop + cPictureHeight)
    {
        return 0;
    }
    return (line - cPictureTop < kBarLines ? 1 : 3) + line % 2;
}

void SimCanonPicture::PackLine(const uint16_t* samples, uint8_t* bytes)
{
    for (unsigned w = 0; w < cLineWords; w++)
    {
        uint16_t fields[kSamplesPerWord] = {0, 0, 0};
        for (unsigned f = 0; f < kSamplesPerWord; f++)
        {
            const unsigned column = w * kSamplesPerWord + f;
            // The 1287 words have 3861 fields for 3860 samples: the last field keeps its zero, and
            // nothing is read past the samples.
            if (column < cWidth)
            {
                fields[f] = samples[column];
            }
        }
        StoreWord(bytes + 4 * w, Word(fields[0], fields[1], fields[2]));
    }
}

SimCanonPicture::SimCanonPicture()
{
    std::vector<uint16_t> samples(cWidth);
    // Lines of the same kind are alike: margin, bars (even and odd) and ramp (even and odd).
    const unsigned firstLineOfKind[kStillLineKinds] = {0, cPictureTop, cPictureTop + 1,
                                                       cPictureTop + kBarLines, cPictureTop + kBarLines + 1};
    for (unsigned kind = 0; kind < kStillLineKinds; kind++)
    {
        for (unsigned column = 0; column < cWidth; column++)
        {
            samples[column] = StillSample(firstLineOfKind[kind], column);
        }
        mStillLines[kind].resize(cLineBytes);
        PackLine(samples.data(), mStillLines[kind].data());
    }
    mBar.resize(cBarWidth / kSamplesPerWord * 4);
    for (size_t at = 0; at < mBar.size(); at += 4)
    {
        StoreWord(mBar.data() + at, Word(kMovingBar, kMovingBar, kMovingBar));
    }
}

bool SimCanonPicture::Render(SimCardMemory& memory, uint64_t address, uint32_t frameNumber,
                             uint32_t previousFrame) const
{
    // Bar columns are multiples of three: a bar is whole words of each line.
    const uint32_t barOffset = BarColumn(frameNumber) / kSamplesPerWord * 4;
    // A word of three samples takes four bytes: frame 1 has its bar at column 60, which is byte 60
    // / 3 x 4 = 80 of the line.
    const uint32_t oldOffset = BarColumn(previousFrame) / kSamplesPerWord * 4;
    const auto barBytes = static_cast<uint32_t>(mBar.size());

    bool stored = true;
    for (unsigned line = 0; line < cHeight; line++)
    {
        const uint64_t at = address + static_cast<uint64_t>(line) * cLineBytes;
        const uint8_t* still = mStillLines[StillLineKind(line)].data();
        const bool inPicture = StillLineKind(line) != 0;
        if (previousFrame == 0)
        {
            stored = memory.Write(at, still, cLineBytes) && stored;
        }
        else if (inPicture)
        {
            // Restoring comes before drawing: frames a multiple of 80 apart have their bars in the
            // same columns, and the reverse order would wipe out the new bar.
            stored = memory.Write(at + oldOffset, still + oldOffset, barBytes) && stored;
        }
        // Margin lines never carry the bar, so after the first whole write they need no further
        // one.
        if (inPicture)
        {
            stored = memory.Write(at + barOffset, mBar.data(), barBytes) && stored;
        }
    }
    return stored;
}
