/*
 * Turns a frame count into a time-of-day label. OfFrame adds one hour's worth of frames to the
 * zero-based frame index and leaves the rest to FromCount, which for drop frame first adds back
 * the skipped numbers and then splits the label by plain division. Binary packs the result into
 * one word.
 */
#include "platform/sim/SimTimeCode.h"

namespace
{
// Drop-frame counting at a base of 30: a ten-minute block holds 17,982 frames, a minute after its first
// 1,798; each later minute of a block skips two frame numbers.
constexpr uint64_t kDropBlock = 17982;
constexpr uint64_t kDropMinute = 1798;
constexpr uint64_t kDroppedPerMinute = 2;
constexpr uint64_t kDroppedPerBlock = 18;
constexpr uint64_t kBlocksPerHour = 6;
constexpr uint64_t kHoursPerDay = 24;
constexpr uint64_t kSecondsPerHour = 3600;
} // namespace

SimTimeCode::Fields SimTimeCode::OfFrame(uint32_t frameNumber, const SimFrameRate& rate)
{
    const uint64_t base = rate.TimeCodeBase();
    const uint64_t hour = rate.DropFrame() ? kBlocksPerHour * kDropBlock : kSecondsPerHour * base;
    // Frame 0 gets the time code of frame 1 instead of wrapping.
    const uint64_t index = frameNumber > 0 ? frameNumber - 1 : 0;
    return FromCount(hour + index, rate.TimeCodeBase(), rate.DropFrame());
}

SimTimeCode::Fields SimTimeCode::FromCount(uint64_t count, uint32_t base, bool dropFrame)
{
    if (base == 0)
    {
        return Fields{0, 0, 0, 0};
    }
    uint64_t label = count;
    if (dropFrame)
    {
        label %= kHoursPerDay * kBlocksPerHour * kDropBlock;
        const uint64_t blocks = label / kDropBlock;
        const uint64_t within = label % kDropBlock;
        label += kDroppedPerBlock * blocks;
        // The first minute of a block is two frames longer, hence the subtraction, which this test
        // keeps from wrapping. Count 1800 gives (1800 - 2) / 1798 = 1, so label 1802, which reads
        // 00:01:00 frame 2; count 1799 stays at 00:00:59 frame 29.
        if (within >= kDroppedPerMinute)
        {
            label += kDroppedPerMinute * ((within - kDroppedPerMinute) / kDropMinute);
        }
    }
    label %= kHoursPerDay * kSecondsPerHour * base;
    const uint64_t seconds = label / base;
    return Fields{static_cast<uint32_t>(seconds / kSecondsPerHour), static_cast<uint32_t>(seconds / 60 % 60),
                  static_cast<uint32_t>(seconds % 60), static_cast<uint32_t>(label % base)};
}

uint32_t SimTimeCode::Binary(const Fields& fields)
{
    return (fields.hours & 0xFF) << 24 | (fields.minutes & 0xFF) << 16 | (fields.seconds & 0xFF) << 8 |
           (fields.frames & 0xFF);
}
