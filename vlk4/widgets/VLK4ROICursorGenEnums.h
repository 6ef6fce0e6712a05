/*
 * Lists the choices for a switch, a video transport, a field dominance and a cursor thickness,
 * numbered from 1, so zero matches none of them.
 */
#pragma once

#include <cstdint>

enum VLK4ROICursorGen_ROIEnable : uint32_t
{
    VLK4_ROICursorGen_ROIEnable_Off = 1,
    VLK4_ROICursorGen_ROIEnable_On = 2,
};

enum VLK4ROICursorGen_VideoTransport : uint32_t
{
    VLK4_ROICursorGen_VideoTransport_Progressive = 1,
    VLK4_ROICursorGen_VideoTransport_InterlacedPsF = 2,
};

enum VLK4ROICursorGen_VideoFieldDominance : uint32_t
{
    VLK4_ROICursorGen_VideoFieldDominance_UpperFirst = 1,
    VLK4_ROICursorGen_VideoFieldDominance_LowerFirst = 2,
};

/* Compare with the Off enumerator: it is 1, so a plain truth test passes. */
enum VLK4ROICursorGen_CursorMode : uint32_t
{
    VLK4_ROICursorGen_CursorMode_Off = 1,
    VLK4_ROICursorGen_CursorMode_Thin = 2,
    VLK4_ROICursorGen_CursorMode_Medium = 3,
    VLK4_ROICursorGen_CursorMode_Thick = 4,
};
