#pragma once

// How the Trivak Ultra's expansion stage lays the video samples onto the HDMI transmitter's input bus.
enum VLK4HDMI4kVideoMap
{
    VLK4_HDMI4kVideoMap_422_10Bit = 1,
    VLK4_HDMI4kVideoMap_422_12Bit = 2,
    VLK4_HDMI4kVideoMap_444_10Bit = 3,
};
