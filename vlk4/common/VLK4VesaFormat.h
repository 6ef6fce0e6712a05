#pragma once

#include <cstdint>

// The display timings of the VESA table, 0 to 64: computer timings of VESA DMT (1 to 48) and HDMI
// timings of CEA-861 (49 to 64); 0 is none.
enum VLK4VesaFormat : uint32_t
{
    VLK4_VesaFormat_Unknown = 0,
    VLK4_VesaFormat_Last = 64,
};

// Number of values, 0 included.
constexpr uint32_t cVLK4VesaFormatCount = 65;
