#pragma once

#include <cstdint>

// Where the burnt-in timecode stands in the picture.
enum VLK4TCBurnPosition : uint32_t
{
    VLK4_TCBurnPosition_Bottom = 1,
    VLK4_TCBurnPosition_BelowMiddle = 2,
    VLK4_TCBurnPosition_AboveMiddle = 3,
    VLK4_TCBurnPosition_Top = 4,
};

// The transport state shown next to the burnt-in timecode.
enum VLK4TCBurnTransportMode : uint32_t
{
    VLK4_TCBurnTransportMode_Stop = 1,
    VLK4_TCBurnTransportMode_Pause = 2,
    VLK4_TCBurnTransportMode_Play = 3,
    VLK4_TCBurnTransportMode_FastForward = 4,
    VLK4_TCBurnTransportMode_FastReverse = 5,
    VLK4_TCBurnTransportMode_Record = 6,
};
