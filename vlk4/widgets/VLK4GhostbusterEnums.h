/*
 * Names the choices that the ghost-buster widget's setters and getters take. In the enums with an
 * Unknown entry, the other values sit one above the hardware code, so the widget subtracts 1 when
 * writing and adds 1 when reading.
 */
#pragma once

#include <cstdint>

enum VLK4Ghostbuster3DProcessorMode : uint32_t
{
    VLK4_Ghostbuster3DProcessorMode_Unknown = 0,
    VLK4_Ghostbuster3DProcessorMode_Bypass = 1,
    VLK4_Ghostbuster3DProcessorMode_Dolby3D = 2,
    VLK4_Ghostbuster3DProcessorMode_RealDGhost = 3,
};

enum VLK4GhostbusterChromaFilterEdge : uint32_t
{
    VLK4_GhostbusterChromaFilterEdge_Unknown = 0,
    VLK4_GhostbusterChromaFilterEdge_Blanking = 1,
    VLK4_GhostbusterChromaFilterEdge_Extend = 2,
};

enum VLK4GhostbusterChromaFilterSelect : uint32_t
{
    VLK4_GhostbusterChromaFilterSelect_Unknown = 0,
    VLK4_GhostbusterChromaFilterSelect_Full = 1,
    VLK4_GhostbusterChromaFilterSelect_Simple = 2,
    VLK4_GhostbusterChromaFilterSelect_Off = 3,
};

// Has no Unknown entry: the widget's eye lookups refuse a value that is neither eye.
enum VLK4Ghostbuster3DChannelSelect : uint32_t
{
    VLK4_Ghostbuster3DChannelSelect_LeftEye = 1,
    VLK4_Ghostbuster3DChannelSelect_RightEye = 2,
};

// The three components of the ghost-busting table, 32 zones each.
enum VLK4GhostbusterRealDComponentSelect : uint32_t
{
    VLK4_GhostbusterRealDComponentSelect_1 = 1,
    VLK4_GhostbusterRealDComponentSelect_2 = 2,
    VLK4_GhostbusterRealDComponentSelect_3 = 3,
};
