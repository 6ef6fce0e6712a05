#pragma once

#include <cstdint>

// Turns the ancillary data that arrives with a frame into the frame's timecode text (and, for the Canon
// camera, its metadata block). A reader is fed one slot's ancillary bytes at a time and keeps the result
// until the next frame. The bytes are handed in with their count, and no reader looks past that count:
// the data come from the device and their length is whatever the device sent.
class VLK4MetaDataRaw
{
public:
    virtual ~VLK4MetaDataRaw();

    // The bytes stay owned by the caller and must stay valid until the next ProcessBuffer.
    virtual void initMetaData(const unsigned char* anc, uint64_t size) = 0;
    // 0 on success, else the reader's error code.
    virtual int ProcessBuffer() = 0;
    // The zero-terminated timecode text, "hh:mm:ss:ff" (";" before the frames when drop frame).
    virtual const char* GetTimeCodeASCII() = 0;
};
