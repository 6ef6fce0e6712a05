#pragma once

#include <cstdint>

// What an analog output sends; the component outputs take every kind, the composite ones 5 to 7.
enum VLK4AnalogComponentOutType : uint32_t
{
    VLK4_AnalogComponentOutType_None = 0,
    VLK4_AnalogComponentOutType_RGB = 1,
    VLK4_AnalogComponentOutType_SMPTE = 2,
    VLK4_AnalogComponentOutType_Betacam = 3,
    VLK4_AnalogComponentOutType_BetacamJapan = 4,
    VLK4_AnalogComponentOutType_CompositeNoSetup = 5,
    VLK4_AnalogComponentOutType_CompositeWithSetup = 6,
    VLK4_AnalogComponentOutType_CompositePALM = 7,
};
