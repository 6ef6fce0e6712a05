#pragma once

#include <cstdint>

// Polarity of a horizontal or vertical sync pulse.
enum VLK4VesaSyncPolarity : uint32_t
{
    VLK4_VesaSyncPolarity_Positive = 0,
    VLK4_VesaSyncPolarity_Negative = 1,
};
