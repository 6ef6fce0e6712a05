#pragma once

// The EDID and CEA-861 codes that a sink reader searches by.

// Byte 0 of an EDID extension block.
enum VLK4_EDID_ExtensionTag : unsigned char
{
    VLK4_EDID_ExtensionTag_CEA861 = 2,
};

// The 3-bit tag of a CEA-861 data block header; 0 means any tag in a search.
enum VLK4_CEA861_DataBlockTag : unsigned char
{
    VLK4_CEA861_DataBlockTag_Any = 0,
    VLK4_CEA861_DataBlockTag_Audio = 1,
    VLK4_CEA861_DataBlockTag_VendorSpecific = 3,
    VLK4_CEA861_DataBlockTag_Extended = 7,
};

// The byte after the header of an extended data block; 255 means none.
enum VLK4_CEA861_DataBlockExtendedTag : unsigned char
{
    VLK4_CEA861_DataBlockExtendedTag_None = 255,
};

// The 4-bit format code of a short audio descriptor; 0 means any format in a search.
enum VLK4_CEA861_AudioFormat : unsigned char
{
    VLK4_CEA861_AudioFormat_Any = 0,
    VLK4_CEA861_AudioFormat_LPCM = 1,
};
