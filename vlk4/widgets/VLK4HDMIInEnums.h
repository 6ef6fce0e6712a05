#pragma once

#include <cstdint>

// The colour conversion loaded into the HDMI receiver, and the colour space it detects.
enum VLK4HDMIInColorspace : uint32_t
{
    VLK4_HDMIInColorspace_Unknown = 0,
    VLK4_HDMIInColorspace_RGBLimited = 1,
    VLK4_HDMIInColorspace_YCbCr422 = 2,
    VLK4_HDMIInColorspace_YCbCr444 = 3,
    VLK4_HDMIInColorspace_RGBFull = 4,
};

enum VLK4HDMIInDVIvsHDMI : uint32_t
{
    VLK4_HDMIInDVIvsHDMI_NoInput = 0,
    VLK4_HDMIInDVIvsHDMI_DVI = 1,
    VLK4_HDMIInDVIvsHDMI_HDMI = 2,
};

// A consumer-electronics raster (the television timings) or a computer raster.
enum VLK4HDMIInVideoFormatType : uint32_t
{
    VLK4_HDMIInVideoFormatType_Unknown = 0,
    VLK4_HDMIInVideoFormatType_NoInput = 1,
    VLK4_HDMIInVideoFormatType_CE = 2,
    VLK4_HDMIInVideoFormatType_Computer = 3,
};

// Bits per component of the incoming pixels.
enum VLK4HDMIInColorDepth : uint32_t
{
    VLK4_HDMIInColorDepth_Unknown = 0,
    VLK4_HDMIInColorDepth_8Bit = 1,
    VLK4_HDMIInColorDepth_10Bit = 2,
    VLK4_HDMIInColorDepth_12Bit = 3,
};

// 0 only without an input.
enum VLK4HDMIInDeepColorStatus : uint32_t
{
    VLK4_HDMIInDeepColorStatus_NoInput = 0,
    VLK4_HDMIInDeepColorStatus_Off = 1,
    VLK4_HDMIInDeepColorStatus_On = 2,
};

// The receiver's audio layout bit: layout 0 (two channels) or layout 1 (eight).
enum VLK4HDMIInAudioLayout : uint32_t
{
    VLK4_HDMIInAudioLayout_Unknown = 0,
    VLK4_HDMIInAudioLayout_0 = 1,
    VLK4_HDMIInAudioLayout_1 = 2,
};

// The receiver's audio mode codes 0, 1 and 2.
enum VLK4HDMIInAudioMode : uint32_t
{
    VLK4_HDMIInAudioMode_Unknown = 0,
    VLK4_HDMIInAudioMode_0 = 1,
    VLK4_HDMIInAudioMode_1 = 2,
    VLK4_HDMIInAudioMode_2 = 3,
};

// The clock the FPGA measures the input on.
enum VLK4HDMIInHD74vs27Mhz : uint32_t
{
    VLK4_HDMIInHD74vs27Mhz_Unknown = 0,
    VLK4_HDMIInHD74vs27Mhz_74 = 1,
    VLK4_HDMIInHD74vs27Mhz_27 = 2,
};
