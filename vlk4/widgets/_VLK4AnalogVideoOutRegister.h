/*
 * Names converter modes as plain 32-bit numbers: the enum is unscoped, so a value converts
 * implicitly to an integer for shifting or masking, and its names enter the enclosing scope.
 */
#pragma once

#include <cstdint>

// The hardware codes of the converter mode fields (six bits); 4, 5 and 8 are unused.
enum _VLK4AnalogVideoOutRegister : uint32_t
{
    // Zero is a real mode, so a zeroed field selects 480i RGB rather than meaning "not set".
    VLK4_AnalogVideoOutRegister_Component480iRGB = 0,
    VLK4_AnalogVideoOutRegister_Component480iSMPTE = 1,
    VLK4_AnalogVideoOutRegister_Component480iBetacam = 2,
    VLK4_AnalogVideoOutRegister_Component480iBetacamJapan = 3,
    VLK4_AnalogVideoOutRegister_ComponentUnused0x4 = 4,
    VLK4_AnalogVideoOutRegister_ComponentUnused0x5 = 5,
    VLK4_AnalogVideoOutRegister_Component576iRGB = 6,
    VLK4_AnalogVideoOutRegister_Component576iSMPTE = 7,
    VLK4_AnalogVideoOutRegister_ComponentUnused0x8 = 8,
    // RGB and SMPTE codes of one format have no fixed offset (1080i2997_30 is 9 and 12, 720p50 is
    // 11 and 18, 1080i25 is 20 and 19), so convert by case, not arithmetic.
    VLK4_AnalogVideoOutRegister_Component1080i2997_30RGB = 9,
    VLK4_AnalogVideoOutRegister_Component1080psf2398_24RGB = 10,
    VLK4_AnalogVideoOutRegister_Component720p50RGB = 11,
    VLK4_AnalogVideoOutRegister_Component1080i2997_30SMPTE = 12,
    VLK4_AnalogVideoOutRegister_Component1080psf2398_24SMPTE = 13,
    VLK4_AnalogVideoOutRegister_Component720p60SMPTE = 14,
    VLK4_AnalogVideoOutRegister_Component1080p2398_24SMPTE = 15,
    VLK4_AnalogVideoOutRegister_Component1080p2997_30SMPTE = 16,
    VLK4_AnalogVideoOutRegister_Component1080p25SMPTE = 17,
    VLK4_AnalogVideoOutRegister_Component720p50SMPTE = 18,
    VLK4_AnalogVideoOutRegister_Component1080i25SMPTE = 19,
    VLK4_AnalogVideoOutRegister_Component1080i25RGB = 20,
    VLK4_AnalogVideoOutRegister_Component720p60RGB = 21,
    // Composite codes occupy 22 to 25, directly above the component range 0 to 21.
    VLK4_AnalogVideoOutRegister_Composite480iWSetup = 22,
    VLK4_AnalogVideoOutRegister_Composite480iNoSetup = 23,
    VLK4_AnalogVideoOutRegister_Composite576i = 24,
    VLK4_AnalogVideoOutRegister_Composite480iPALM = 25,
};
