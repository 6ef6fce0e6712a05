#pragma once

#include "vlk4/sequencer/VLK4SequencerData.h"

#include <cstdint>

// The state bit of a slot the driver runs.
constexpr uint32_t cVLK4SlotRunning = 0x08;

// What the sequencer tells a track of one slot it queued alone: current for one period, in the given
// state, at the given clock interrupt. The device's and the host's time stamps read 10 and 100 times the
// interrupt count, so a test tells the three apart.
inline VLK4SequencerData VLK4SlotData(unsigned slot, uint32_t state = cVLK4SlotRunning,
                                      int64_t interruptTime = 0)
{
    VLK4SequencerData data{};
    data.slot = slot;
    data.state = state;
    data.interruptTime = interruptTime;
    data.time = interruptTime;
    data.deviceTime = interruptTime * 10;
    data.systemTime = interruptTime * 100;
    data.slotCount = 1;
    data.validCount = 1;
    return data;
}
