#pragma once

#include <cstdint>

// What an analog component input carries.
enum VLK4AnalogComponentInTypeSelect : uint32_t
{
    VLK4_AnalogComponentInTypeSelect_RGB = 0,
    VLK4_AnalogComponentInTypeSelect_YPbPr = 1,
    // Only read back, when the register could not be read.
    VLK4_AnalogComponentInTypeSelect_NotDetermined = 2,
};
