/*
 * Formats a timecode text as soon as a block is handed in and remembers whether that block was
 * usable. ProcessBuffer only reports this, so it must follow initMetaData to say anything about a
 * block; a new object reports success with a zero timecode.
 */
#include "vlk4/utility/DavuMetaData.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr char kZeroTimeCode[] = "00:00:00:00";
}

DavuMetaData::DavuMetaData() : mBlockValid(true)
{
    std::snprintf(mTimeCode, sizeof(mTimeCode), "%s", kZeroTimeCode);
}

DavuMetaData::~DavuMetaData() = default;

void DavuMetaData::initMetaData(const unsigned char* anc, uint64_t size)
{
    if (anc == nullptr || size < kBlockSize)
    {
        mBlockValid = false;
        std::snprintf(mTimeCode, sizeof(mTimeCode), "%s", kZeroTimeCode);
        return;
    }
    uint32_t timeCode = 0;
    uint32_t dropFrame = 0;
    // Copied out because the bytes need not be aligned for a u32. The fields are plain binary:
    // 0x01020310 reads "01:02:03:16", or "01:02:03;16" with the drop flag set.
    std::memcpy(&timeCode, anc, sizeof(timeCode));
    std::memcpy(&dropFrame, anc + sizeof(timeCode), sizeof(dropFrame));
    const unsigned hours = (timeCode >> 24) & 0xFF;
    const unsigned minutes = (timeCode >> 16) & 0xFF;
    const unsigned seconds = (timeCode >> 8) & 0xFF;
    const unsigned frames = timeCode & 0xFF;
    // Four bytes of at most three digits each fit the 16-byte text with its terminator.
    std::snprintf(mTimeCode, sizeof(mTimeCode),
                  dropFrame != 0 ? "%02u:%02u:%02u;%02u" : "%02u:%02u:%02u:%02u", hours, minutes, seconds,
                  frames);
    mBlockValid = true;
}

int DavuMetaData::ProcessBuffer()
{
    return mBlockValid ? 0 : kErrorShortBlock;
}

const char* DavuMetaData::GetTimeCodeASCII()
{
    return mTimeCode;
}
