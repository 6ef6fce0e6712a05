#pragma once

#include "vlk4/utility/VLK4MetaDataRaw.h"

#include <cstdint>

// The camera's timecode reader. The engine puts an 8-byte block into the camera's ancillary buffer: a u32
// time code (hours in bits 24-31, minutes 16-23, seconds 8-15, frames 0-7) and a u32 drop flag, both in
// host byte order.
class DavuMetaData : public VLK4MetaDataRaw
{
public:
    // What ProcessBuffer answers when the block handed in was missing or shorter than 8 bytes.
    static constexpr int kErrorShortBlock = 20;
    static constexpr uint64_t kBlockSize = 8;

    DavuMetaData();
    ~DavuMetaData() override;

    // Formats the text at once. A missing or short block gives "00:00:00:00" and a failing
    // ProcessBuffer rather than a timecode read from bytes that are not there.
    void initMetaData(const unsigned char* anc, uint64_t size) override;
    int ProcessBuffer() override;
    const char* GetTimeCodeASCII() override;

private:
    char mTimeCode[16];
    bool mBlockValid;
};
