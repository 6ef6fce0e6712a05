/*
 * Names the settings VLK4RGBProcAmpWidget puts in its registers: the chroma filter enums are
 * stored as their value minus one, because 0 is kept for Unknown, while the LUT enums are stored
 * as they are.
 */
#pragma once

#include <cstdint>

enum VLK4RGBProcAmpChromaFilterEdge : uint32_t
{
    VLK4_RGBProcAmpChromaFilterEdge_Unknown = 0,
    VLK4_RGBProcAmpChromaFilterEdge_Black = 1,
    VLK4_RGBProcAmpChromaFilterEdge_Extend = 2,
};

// Full, Simple and None are stored as 0, 1 and 2; the spare two-bit code 3 reads back as Unknown.
enum VLK4RGBProcAmpChromaFilterSelect : uint32_t
{
    VLK4_RGBProcAmpChromaFilterSelect_Unknown = 0,
    VLK4_RGBProcAmpChromaFilterSelect_Full = 1,
    VLK4_RGBProcAmpChromaFilterSelect_Simple = 2,
    VLK4_RGBProcAmpChromaFilterSelect_None = 3,
};

// The LUT channels a data-port write stores into, one bit per channel.
enum VLK4RGBProcAmpLUTChannelWriteEnable : uint32_t
{
    VLK4_RGBProcAmpLUTChannelWriteEnable_None = 0,
    VLK4_RGBProcAmpLUTChannelWriteEnable_Channel0 = 1,
    VLK4_RGBProcAmpLUTChannelWriteEnable_Channel1 = 2,
    VLK4_RGBProcAmpLUTChannelWriteEnable_Channel2 = 4,
    VLK4_RGBProcAmpLUTChannelWriteEnable_All = 7,
};

enum VLK4RGBProcAmpLUTBankSelect : uint32_t
{
    VLK4_RGBProcAmpLUTBankSelect_Bank0 = 0,
    VLK4_RGBProcAmpLUTBankSelect_Bank1 = 1,
};

enum VLK4RGBProcAmpLUTMode : uint32_t
{
    VLK4_RGBProcAmpLUTMode_Bypass = 0,
    VLK4_RGBProcAmpLUTMode_Enable = 1,
};
