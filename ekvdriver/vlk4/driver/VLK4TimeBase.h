#pragma once

// A frame-rate time base: frames at scale / duration per second, audio samples at the audio rate,
// and ticks of a counter at the tick rate, with conversions between them and microseconds. Every
// conversion is exact integer arithmetic, optionally rounded to nearest (halves away from zero).

#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

struct _VLK4TimeBase
{
    int64_t frameTimeScale;
    int64_t frameDuration;
    int64_t audioSampleRate;
    int64_t tickRate;
};

// 30000/1001 frames per second, 48 kHz audio, ticks of the system counter.
EKVStatus VLK4TimeBaseInitialize(_VLK4TimeBase* timeBase);
EKVStatus VLK4TimeBaseSetFrameRate(_VLK4TimeBase* timeBase, int64_t scale, int64_t duration);
EKVStatus VLK4TimeBaseGetFrameRate(const _VLK4TimeBase* timeBase, int64_t* scale, int64_t* duration);
EKVStatus VLK4TimeBaseSetAudioRate(_VLK4TimeBase* timeBase, int64_t rate);
EKVStatus VLK4TimeBaseGetAudioRate(const _VLK4TimeBase* timeBase, int64_t* rate);
// A tick rate of 0 selects the system counter's frequency.
EKVStatus VLK4TimeBaseSetTickRate(_VLK4TimeBase* timeBase, int64_t rate);
EKVStatus VLK4TimeBaseGetTickRate(const _VLK4TimeBase* timeBase, int64_t* rate);

int64_t VLK4FramesToSamples(const _VLK4TimeBase* timeBase, int64_t frames, bool round);
int64_t VLK4FramesToTicks(const _VLK4TimeBase* timeBase, int64_t frames, bool round);
int64_t VLK4FramesToMicroseconds(const _VLK4TimeBase* timeBase, int64_t frames, bool round);
int64_t VLK4SamplesToFrames(const _VLK4TimeBase* timeBase, int64_t samples, bool round);
int64_t VLK4SamplesToTicks(const _VLK4TimeBase* timeBase, int64_t samples, bool round);
int64_t VLK4SamplesToMicroseconds(const _VLK4TimeBase* timeBase, int64_t samples, bool round);
int64_t VLK4TicksToFrames(const _VLK4TimeBase* timeBase, int64_t ticks, bool round);
int64_t VLK4TicksToSamples(const _VLK4TimeBase* timeBase, int64_t ticks, bool round);
int64_t VLK4TicksToMicroseconds(const _VLK4TimeBase* timeBase, int64_t ticks, bool round);
int64_t VLK4MicrosecondsToFrames(const _VLK4TimeBase* timeBase, int64_t microseconds, bool round);
int64_t VLK4MicrosecondsToSamples(const _VLK4TimeBase* timeBase, int64_t microseconds, bool round);
int64_t VLK4MicrosecondsToTicks(const _VLK4TimeBase* timeBase, int64_t microseconds, bool round);
// The system counter now, in the time base's ticks.
int64_t VLK4GetSystemTicks(const _VLK4TimeBase* timeBase);

// value x outRate / inRate.
int64_t VLK4ConvertRate(int64_t value, int64_t inRate, int64_t outRate, bool round);
// A count at the rate inScale / inDuration to the count at outScale / outDuration.
int64_t VLK4ConvertRateScale(int64_t value, int64_t inScale, int64_t inDuration, int64_t outScale,
                             int64_t outDuration, bool round);
