#pragma once

#include <cstdint>

// The colour matrices a colour-space converter can be loaded with; 0 is a matrix changed by hand.
enum VLK4CSCMatrix_Preset : uint32_t
{
    VLK4_CSCMatrix_Preset_Custom = 0,
    VLK4_CSCMatrix_Preset_Unity = 1,
    VLK4_CSCMatrix_Preset_UnityWithOffsets = 2,
    VLK4_CSCMatrix_Preset_RGBFullToYCbCr709 = 3,
    VLK4_CSCMatrix_Preset_RGBFullToYCbCr601 = 4,
    VLK4_CSCMatrix_Preset_RGBSMPTEToYCbCr709 = 5,
    VLK4_CSCMatrix_Preset_RGBSMPTEToYCbCr601 = 6,
    VLK4_CSCMatrix_Preset_YCbCr709ToRGBFull = 7,
    VLK4_CSCMatrix_Preset_YCbCr601ToRGBFull = 8,
    VLK4_CSCMatrix_Preset_YCbCr709ToRGBSMPTE = 9,
    VLK4_CSCMatrix_Preset_YCbCr601ToRGBSMPTE = 10,
    VLK4_CSCMatrix_Preset_YCbCr601ToYCbCr709 = 11,
    VLK4_CSCMatrix_Preset_YCbCr709ToYCbCr601 = 12,
};
