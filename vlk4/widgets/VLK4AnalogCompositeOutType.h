#pragma once

#include <cstdint>

// What an analog composite output sends; on a 576i output the plain composite is the PAL one.
enum VLK4AnalogCompositeOutType : uint32_t
{
    VLK4_AnalogCompositeOutType_None = 0,
    VLK4_AnalogCompositeOutType_NoSetup = 5,
    VLK4_AnalogCompositeOutType_WithSetup = 6,
    VLK4_AnalogCompositeOutType_PALM = 7,
};
