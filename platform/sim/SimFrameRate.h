#pragma once

// A device's frame rate and what follows from it: the video format that its frame notices name, its time
// code (the count of frames per second and drop-frame counting), its 48 kHz audio cadence and the timing
// of its frames.

#include <chrono>
#include <cstdint>

class SimFrameRate
{
public:
    static constexpr uint32_t cAudioSampleRate = 48000;

    // One of the devices' rates as a fraction (23.98 is 24000/1001); any other is taken as 23.98, the
    // devices' default.
    SimFrameRate(uint32_t numerator, uint32_t denominator);

    uint32_t Numerator() const;
    uint32_t Denominator() const;
    // The host's VLK4VideoFormat of the devices' 4096 x 2160 progressive picture at this rate.
    uint32_t VideoFormat() const;
    // Frames per second of time code (30 at 29.97) and whether it counts drop frame.
    uint32_t TimeCodeBase() const;
    bool DropFrame() const;

    // Frame numbers count from 1. The 48 kHz sample frames that belong to a frame, and the index of its
    // first one in the device's continuous audio.
    uint32_t AudioSamples(uint32_t frameNumber) const;
    uint64_t FirstAudioSample(uint32_t frameNumber) const;
    // Seconds from frame 1 to the frame.
    double Seconds(uint32_t frameNumber) const;
    // The length of that many frame periods, rounded down to the nanosecond.
    std::chrono::nanoseconds Periods(uint64_t frames) const;

private:
    static constexpr unsigned kMaxCadence = 5;

    struct Row
    {
        uint32_t numerator;
        uint32_t denominator;
        uint32_t videoFormat;
        uint32_t timeCodeBase;
        bool dropFrame;
        // Sample frames per video frame, repeating; 48000 x 1001 / 30000 is 1601.6, so 29.97 needs five
        // frames to come out even.
        unsigned cadenceLength;
        uint32_t cadence[kMaxCadence];
    };

    // The video formats are the host's numbers of VLK4_VideoFormat_4096x2160p_2398_Quad to
    // VLK4_VideoFormat_4096x2160p_3000_Quad (vlk4/common/VLK4VideoFormat.h), the first progressive
    // 4096 x 2160 format of each rate in its table; the simulator links none of the host's code, so it
    // keeps the numbers here.
    static constexpr Row kRows[] = {
        {24000, 1001, 79, 24, false, 1, {2002}},
        {24, 1, 80, 24, false, 1, {2000}},
        {25, 1, 81, 25, false, 1, {1920}},
        {30000, 1001, 82, 30, true, 5, {1602, 1601, 1602, 1601, 1602}},
        {30, 1, 83, 30, false, 1, {1600}},
    };

    const Row* mRow;
    uint32_t mCadenceSum;
};
