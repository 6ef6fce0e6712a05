/*
 * Numbers the converter modes that the analog output code selects, writes and reads back. The
 * values are not register codes: the output widget uses the value minus 1 as an index into its
 * code table, so they must stay contiguous from 1 and in that table's order.
 */
#pragma once

#include <cstdint>

// The modes of an analog output's converters, by raster, rate and signal kind.
enum VLK4AnalogVideoOutDACMode : uint32_t
{
    // Has no hardware code. The selection functions use it for "no mode found".
    VLK4_AnalogVideoOutDACMode_None = 0,
    VLK4_AnalogVideoOutDACMode_Component480iRGB = 1,
    VLK4_AnalogVideoOutDACMode_Component480iSMPTE = 2,
    VLK4_AnalogVideoOutDACMode_Component480iBetacam = 3,
    VLK4_AnalogVideoOutDACMode_Component480iBetacamJapan = 4,
    VLK4_AnalogVideoOutDACMode_Component576iRGB = 5,
    VLK4_AnalogVideoOutDACMode_Component576iSMPTE = 6,
    VLK4_AnalogVideoOutDACMode_Component1080i2997_30RGB = 7,
    VLK4_AnalogVideoOutDACMode_Component1080psf2398_24RGB = 8,
    VLK4_AnalogVideoOutDACMode_Component720p50RGB = 9,
    VLK4_AnalogVideoOutDACMode_Component1080i2997_30SMPTE = 10,
    VLK4_AnalogVideoOutDACMode_Component1080psf2398_24SMPTE = 11,
    VLK4_AnalogVideoOutDACMode_Component720p60SMPTE = 12,
    VLK4_AnalogVideoOutDACMode_Component1080p2398_24SMPTE = 13,
    VLK4_AnalogVideoOutDACMode_Component1080p2997_30SMPTE = 14,
    VLK4_AnalogVideoOutDACMode_Component1080p25SMPTE = 15,
    VLK4_AnalogVideoOutDACMode_Component720p50SMPTE = 16,
    VLK4_AnalogVideoOutDACMode_Component1080i25SMPTE = 17,
    VLK4_AnalogVideoOutDACMode_Component1080i25RGB = 18,
    VLK4_AnalogVideoOutDACMode_Component720p60RGB = 19,
    // The component selection can also give modes 20 to 23, for some signal kinds of the 486i and
    // 576i formats.
    VLK4_AnalogVideoOutDACMode_Composite480iWSetup = 20,
    VLK4_AnalogVideoOutDACMode_Composite480iNoSetup = 21,
    VLK4_AnalogVideoOutDACMode_Composite576i = 22,
    VLK4_AnalogVideoOutDACMode_Composite480iPALM = 23,
};
