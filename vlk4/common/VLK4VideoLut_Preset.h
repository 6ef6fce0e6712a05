#pragma once

#include <cstdint>

// The curves a video look-up table can be filled with; 0 is none.
enum VLK4VideoLut_Preset : uint32_t
{
    VLK4_VideoLut_Preset_None = 0,
    VLK4_VideoLut_Preset_Unity = 2,
    VLK4_VideoLut_Preset_Invert = 3,
    VLK4_VideoLut_Preset_Power = 4,
    VLK4_VideoLut_Preset_Clip = 5,
    VLK4_VideoLut_Preset_LinToRec709 = 6,
    VLK4_VideoLut_Preset_Rec709ToLin = 7,
};
