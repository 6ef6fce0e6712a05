/*
 * Finds the table row of a rate once, in the constructor, and answers format, time code, audio and
 * timing questions from it. Row and cadence sum do not change afterwards, so an answer depends
 * only on the frame number or count passed in.
 */
#include "platform/sim/SimFrameRate.h"

// The fraction must match exactly: 48000/2002 is not reduced and falls back to the first row.
SimFrameRate::SimFrameRate(uint32_t numerator, uint32_t denominator) : mRow(&kRows[0]), mCadenceSum(0)
{
    for (const Row& row : kRows)
    {
        if (row.numerator == numerator && row.denominator == denominator)
        {
            mRow = &row;
        }
    }
    for (unsigned i = 0; i < mRow->cadenceLength; i++)
    {
        mCadenceSum += mRow->cadence[i];
    }
}

uint32_t SimFrameRate::Numerator() const
{
    return mRow->numerator;
}

uint32_t SimFrameRate::Denominator() const
{
    return mRow->denominator;
}

uint32_t SimFrameRate::VideoFormat() const
{
    return mRow->videoFormat;
}

uint32_t SimFrameRate::TimeCodeBase() const
{
    return mRow->timeCodeBase;
}

bool SimFrameRate::DropFrame() const
{
    return mRow->dropFrame;
}

// At 29.97 frame 7 has index 6, place 1 in the cadence, and so 1601 samples.
uint32_t SimFrameRate::AudioSamples(uint32_t frameNumber) const
{
    const uint32_t index = frameNumber > 0 ? frameNumber - 1 : 0;
    return mRow->cadence[index % mRow->cadenceLength];
}

// Whole cadences first, then the started one: at 29.97 frame 7 begins at 1 x 8008 + 1602 = 9610.
uint64_t SimFrameRate::FirstAudioSample(uint32_t frameNumber) const
{
    const uint32_t index = frameNumber > 0 ? frameNumber - 1 : 0;
    uint64_t first = static_cast<uint64_t>(index / mRow->cadenceLength) * mCadenceSum;
    for (unsigned i = 0; i < index % mRow->cadenceLength; i++)
    {
        first += mRow->cadence[i];
    }
    return first;
}

double SimFrameRate::Seconds(uint32_t frameNumber) const
{
    const uint64_t index = frameNumber > 0 ? frameNumber - 1 : 0;
    return static_cast<double>(index * mRow->denominator) / static_cast<double>(mRow->numerator);
}

std::chrono::nanoseconds SimFrameRate::Periods(uint64_t frames) const
{
    // frames x denominator / numerator seconds, whole numerators apart so that nothing overflows.
    constexpr uint64_t kNanoseconds = 1000000000;
    const uint64_t whole = frames / mRow->numerator;
    const uint64_t rest = frames % mRow->numerator;
    // The remainder stays below the numerator, so its product is at most about 3 x 10^16 and fits
    // 64 bits. Thirty frames at 30000/1001 give 1001000000 ns.
    const uint64_t nanoseconds =
        whole * mRow->denominator * kNanoseconds + rest * mRow->denominator * kNanoseconds / mRow->numerator;
    return std::chrono::nanoseconds(static_cast<int64_t>(nanoseconds));
}
