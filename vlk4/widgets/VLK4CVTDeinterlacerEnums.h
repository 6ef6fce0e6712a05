#pragma once

#include <cstdint>

// The cadence debug view of the de-interlacer core: 1 to 4 stand for the register's modes 0 to 3; 0 is
// none of them.
enum VLK4CVTDeinterlacerDebugMode : uint32_t
{
    VLK4_CVTDeinterlacerDebugMode_None = 0,
    VLK4_CVTDeinterlacerDebugMode_Off = 1,
    VLK4_CVTDeinterlacerDebugMode_DupFrames = 2,
    VLK4_CVTDeinterlacerDebugMode_CadenceDetect = 3,
    VLK4_CVTDeinterlacerDebugMode_FlywheelStatus = 4,
};

// The seven low-angle interpolation regions whose weights the core keeps.
enum VLK4CVTDeinterlacerLowAngleRegion : uint32_t
{
    VLK4_CVTDeinterlacerLowAngleRegion_0 = 0,
    VLK4_CVTDeinterlacerLowAngleRegion_1 = 1,
    VLK4_CVTDeinterlacerLowAngleRegion_2 = 2,
    VLK4_CVTDeinterlacerLowAngleRegion_3 = 3,
    VLK4_CVTDeinterlacerLowAngleRegion_4 = 4,
    VLK4_CVTDeinterlacerLowAngleRegion_5 = 5,
    VLK4_CVTDeinterlacerLowAngleRegion_6 = 6,
};

// How the core's output multiplexer makes lines; the register's own codes, Invalid for anything else.
enum VLK4CVTDeinterlacerOutputMuxSelect : uint32_t
{
    VLK4_CVTDeinterlacerOutputMuxSelect_F0F1Merge = 0,
    VLK4_CVTDeinterlacerOutputMuxSelect_F1F2Merge = 1,
    VLK4_CVTDeinterlacerOutputMuxSelect_LowAngleOnly = 2,
    VLK4_CVTDeinterlacerOutputMuxSelect_MADIDisableFilm = 3,
    VLK4_CVTDeinterlacerOutputMuxSelect_Motion = 4,
    VLK4_CVTDeinterlacerOutputMuxSelect_FilmMode = 5,
    VLK4_CVTDeinterlacerOutputMuxSelect_LineRepeatProg = 6,
    VLK4_CVTDeinterlacerOutputMuxSelect_Auto = 7,
    VLK4_CVTDeinterlacerOutputMuxSelect_Invalid = 8,
};
