/*
 * Gives number codes to the choices and states of an SDI output, each enumeration with two values,
 * 0 and 1, held in an unsigned 32-bit type.
 */
#pragma once

#include <cstdint>

// The choices of the SDI transmitters' control fields.
enum VLK4SDIOutLimit : uint32_t
{
    VLK4_SDIOutLimit_AllowAll = 0,
    VLK4_SDIOutLimit_NormalSDI = 1,
};

enum VLK4SDIOutRGBRangeSelect : uint32_t
{
    VLK4_SDIOutRGBRange_Full = 0,
    VLK4_SDIOutRGBRange_Legal = 1,
};

enum VLK4SDIOutRGBBlackLevelSelect : uint32_t
{
    VLK4_SDIOutRGBBlackLevel_040 = 0,
    VLK4_SDIOutRGBBlackLevel_FollowRange = 1,
};

enum VLK4SDIOutRefClkSelect : uint32_t
{
    VLK4_SDIOutRefClk_148_5 = 0,
    VLK4_SDIOutRefClk_148_5_1001 = 1,
};

enum VLK4SDIOutputPllStatus : uint32_t
{
    VLK4_SDIOutputPll_Unlocked = 0,
    VLK4_SDIOutputPll_Locked = 1,
};

// The codes count from 0 while the names count from 1, so processor 1 is code 0.
enum VLK4AudioProcessor : uint32_t
{
    VLK4_AudioProcessor_1 = 0,
    VLK4_AudioProcessor_2 = 1,
};
