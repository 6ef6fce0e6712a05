#pragma once

// The sensor's vertical readout.
enum VLK4_SensorVerticalResolution
{
    VLK4_SensorVerticalResolution_2160 = 1,
    VLK4_SensorVerticalResolution_3072 = 2,
};
