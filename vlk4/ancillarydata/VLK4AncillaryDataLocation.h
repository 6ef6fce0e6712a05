#pragma once

#include <cstdint>

// Where an ancillary packet sits in the video, and what kind of packet it is.

enum VLK4AncillaryDataLink : uint32_t
{
    VLK4_AncillaryDataLink_A = 0,
    VLK4_AncillaryDataLink_B = 1,
};

enum VLK4AncillaryDataVideoStream : uint32_t
{
    VLK4_AncillaryDataVideoStream_C = 0, // chroma
    VLK4_AncillaryDataVideoStream_Y = 1, // luma
};

enum VLK4AncillaryDataSpace : uint32_t
{
    VLK4_AncillaryDataSpace_VANC = 0,
    VLK4_AncillaryDataSpace_HANC = 1,
};

enum VLK4AncillaryDataCoding : uint32_t
{
    VLK4_AncillaryDataCoding_Digital = 0,
    VLK4_AncillaryDataCoding_Analog = 1,
};

enum VLK4AncillaryDataType : uint32_t
{
    VLK4_AncillaryDataType_Unknown = 0,
    VLK4_AncillaryDataType_Smpte2016_3 = 1,
    VLK4_AncillaryDataType_Timecode_ATC = 2,
    VLK4_AncillaryDataType_Timecode_VITC = 3,
    VLK4_AncillaryDataType_Cea708 = 4,
    VLK4_AncillaryDataType_Cea608_Vanc = 5,
    VLK4_AncillaryDataType_Cea608_Line21 = 6,
    VLK4_AncillaryDataType_Smpte352 = 7,
    VLK4_AncillaryDataType_Smpte2051 = 8,
    VLK4_AncillaryDataType_FrameStatusInfo524D = 9,
    VLK4_AncillaryDataType_FrameStatusInfo5251 = 10,
};

// Copied as a whole. The buffer formats carry 11 bits of the line number.
struct VLK4AncillaryDataLocation
{
    VLK4AncillaryDataLink link = VLK4_AncillaryDataLink_A;
    VLK4AncillaryDataVideoStream stream = VLK4_AncillaryDataVideoStream_Y;
    VLK4AncillaryDataSpace space = VLK4_AncillaryDataSpace_VANC;
    uint16_t lineNumber = 0;
};
