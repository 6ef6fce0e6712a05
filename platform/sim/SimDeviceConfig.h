#pragma once

// One simulated device as EKV_SIM_DEVICES names it: the board and its options.

#include <cstdint>
#include <string>

struct SimDeviceModel;

struct SimDeviceConfig
{
    const SimDeviceModel* model = nullptr;
    // The frame rate as a fraction (23.98 is 24000/1001).
    uint32_t rateNumerator = 24000;
    uint32_t rateDenominator = 1001;
    // The device's own transport script, in seconds from the first frame.
    bool hasRecord = false;
    double recordStart = 0;
    double recordStop = 0;
    std::string clip;
};
