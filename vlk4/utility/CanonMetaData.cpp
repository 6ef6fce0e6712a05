#include "vlk4/utility/CanonMetaData.h"

#include "vlk4/common/VLK4VideoFormatInfo.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr uint8_t kMarker = 0xFF;
// Marker, unused byte, line, DID, SDID, data count.
constexpr uint64_t kHeaderBytes = 6;
// The header and the checksum byte.
constexpr uint64_t kPacketOverhead = 7;
constexpr uint32_t kFormatPacketBytes = 32;
constexpr uint64_t kLastHeaderStepLimit = 23;
constexpr int kWalkSteps = 4;

constexpr char kBlockTitle[] = "CANON_RAW";
constexpr uint32_t kTitleBytes = 16;
constexpr uint32_t kPacket1Offset = 33;
constexpr uint32_t kPacket1Bytes = 16;
constexpr uint32_t kPacket1Flag = 49;
constexpr uint32_t kPacket1Fill = 50;
constexpr uint32_t kPacket1FillBytes = 17;
constexpr uint32_t kPacket2Offset = 67;
constexpr uint32_t kPacket2Bytes = 6;
constexpr uint32_t kPacket2Fill = 73;
constexpr uint32_t kPacket2FillBytes = 26;
constexpr uint32_t kRawLinesOffset = 99;

struct RawLine
{
    uint32_t blockOffset;
    uint8_t line;
    int error;
};

// In the order the lines follow each other in the data, which ReadRawLines depends on. Each offset
// is the one before plus 1,920: 99 + 1,920 = 2,019.
constexpr RawLine kRawLines[] = {
    {99, 16, CanonMetaData::kErrorRawLine16},
    {2019, 17, CanonMetaData::kErrorRawLine17},
    {3939, 18, CanonMetaData::kErrorRawLine18},
    {5859, 19, CanonMetaData::kErrorRawLine19},
};

// Which of the three shutter values line 17's mode byte keeps (index into the three u32), and that the
// other two are cleared; modes outside the table clear none.
constexpr int kShutterModes = 3;
constexpr int kShutterKept[kShutterModes] = {1, 0, 2};

// Where line 5's format words lie in its data, in the order kept: flags, width, height.
constexpr uint32_t kFormatWordBytes[3] = {14, 4, 6};
constexpr uint16_t kProgressiveFlag = 1u << 14;
// The camera's rates are searched among 14.98 to 60 frames per second.
constexpr uint32_t kFirstCanonRate = VLK4_VideoRate_1498;
constexpr uint32_t kLastCanonRate = VLK4_VideoRate_6000;
constexpr uint64_t kThousandfold = 1000;

constexpr char kDigits[] = "0123456789";

char DigitText(uint8_t digit)
{
    // A masked nibble can still be 10 to 15, which has no decimal digit, so it shows as 0.
    return digit <= 9 ? kDigits[digit] : '0';
}
} // namespace

CanonMetaData::CanonMetaData()
    : mpAnc(nullptr), mAncSize(0), mFormatWords{}, mTimeDigits{}, mPacketBuffer{}, mMetaData{}
{
    std::memcpy(mTimeCode, "00:00:00:00", sizeof(mTimeCode));
}

CanonMetaData::~CanonMetaData() = default;

void CanonMetaData::initMetaData(const unsigned char* anc, uint64_t size)
{
    // Only the pointer is kept, so the bytes must stay valid until ProcessBuffer has run. Null
    // forces the size to 0, which makes the bounds checks refuse it too.
    mpAnc = anc;
    mAncSize = anc != nullptr ? size : 0;
}

void CanonMetaData::initCompleteData(const unsigned char* anc, uint64_t size)
{
    initMetaData(anc, size);
}

const char* CanonMetaData::GetTimeCodeASCII()
{
    return mTimeCode;
}

bool CanonMetaData::ReadPacketHeader(uint64_t offset, PacketHeader& header) const
{
    // The offset is compared first because the unsigned subtraction would wrap for an offset past
    // the end, which ProcessBuffer can produce when it skips two bytes.
    if (offset > mAncSize || mAncSize - offset < kHeaderBytes)
    {
        return false;
    }
    const unsigned char* packet = mpAnc + offset;
    header.marker = packet[0];
    header.line = packet[2];
    header.did = packet[3];
    header.sdid = packet[4];
    header.count = packet[5];
    return true;
}

bool CanonMetaData::ExtractSMPTE291LineFromBuffer(uint64_t offset, uint8_t* dst, uint32_t maxBytes,
                                                  PacketHeader& header) const
{
    // The header keeps the full count even when the copy is cut to maxBytes, since callers need it
    // to find the next packet.
    if (!ReadPacketHeader(offset, header) || mAncSize - offset < kPacketOverhead + header.count)
    {
        return false;
    }
    std::memcpy(dst, mpAnc + offset + kHeaderBytes, std::min<uint32_t>(header.count, maxBytes));
    return true;
}

bool CanonMetaData::IsPacket(const PacketHeader& header, uint8_t line, uint8_t did, uint8_t sdid)
{
    return header.marker == kMarker && header.line == line && header.did == did && header.sdid == sdid;
}

// The ancillary time code packet (SMPTE ST 12-2): the time digits sit in the upper four bits of data bytes
// 0, 2, ..., 14, frame units first; bit 6 of data byte 2 is the drop-frame flag.
void CanonMetaData::DecodeTimeCode(char* text)
{
    static constexpr uint8_t kDigitMasks[8] = {0xF, 0x3, 0xF, 0x7, 0xF, 0x7, 0xF, 0x3};
    for (int digit = 0; digit < 8; ++digit)
    {
        // With 0x60 in data byte 2 the shift gives 6 and the mask 0x3 leaves frame tens 2; the bit
        // masked off is the drop-frame flag read below.
        mTimeDigits[digit] = static_cast<uint8_t>((mPacketBuffer[2 * digit] >> 4) & kDigitMasks[digit]);
    }
    const bool dropFrame = (mPacketBuffer[2] & 0x40) != 0;
    text[0] = DigitText(mTimeDigits[7]);
    text[1] = DigitText(mTimeDigits[6]);
    text[2] = ':';
    text[3] = DigitText(mTimeDigits[5]);
    text[4] = DigitText(mTimeDigits[4]);
    text[5] = ':';
    text[6] = DigitText(mTimeDigits[3]);
    text[7] = DigitText(mTimeDigits[2]);
    text[8] = dropFrame ? ';' : ':';
    text[9] = DigitText(mTimeDigits[1]);
    text[10] = DigitText(mTimeDigits[0]);
    text[11] = '\0';
}

int CanonMetaData::ProcessBuffer()
{
    std::memset(mMetaData, 0, kTitleBytes);
    std::memcpy(mMetaData, kBlockTitle, sizeof(kBlockTitle) - 1);
    mMetaData[32] = 0;

    PacketHeader header{};
    uint8_t data[kFormatPacketBytes] = {};
    // A packet with fewer than 16 data bytes is accepted, and the bytes it lacks read as zero
    // because data starts cleared.
    if (mpAnc == nullptr || !ReadPacketHeader(0, header) || !IsPacket(header, 5, 0x54, 0x54) ||
        !ExtractSMPTE291LineFromBuffer(0, data, kFormatPacketBytes, header))
    {
        return kErrorPacket1;
    }
    std::memcpy(mMetaData + kPacket1Offset, data, kPacket1Bytes);
    mMetaData[kPacket1Flag] = 1;
    std::memset(mMetaData + kPacket1Fill, 0xFF, kPacket1FillBytes);
    for (uint32_t word = 0; word < 3; ++word)
    {
        const uint32_t at = kFormatWordBytes[word];
        // Low byte first: 0x00 and 0x10 in data bytes 4 and 5 make a width of 0x1000, or 4096.
        mFormatWords[word] = static_cast<uint16_t>(data[at] | (data[at + 1] << 8));
    }
    uint64_t offset = kPacketOverhead + header.count;

    std::memset(data, 0, sizeof(data));
    if (!ReadPacketHeader(offset, header) || !IsPacket(header, 6, 0x52, 0x52) ||
        !ExtractSMPTE291LineFromBuffer(offset, data, kFormatPacketBytes, header))
    {
        return kErrorPacket2;
    }
    for (uint32_t i = 0; i < kPacket2Bytes; ++i)
    {
        mMetaData[kPacket2Offset + i] = data[3 * i];
    }
    std::memset(mMetaData + kPacket2Fill, 0xFF, kPacket2FillBytes);
    offset += kPacketOverhead + header.count;

    // A short packet must not leave the time digits of an earlier frame in place.
    std::memset(mPacketBuffer, 0, sizeof(mPacketBuffer));
    if (!ReadPacketHeader(offset, header) || !IsPacket(header, 9, 0x60, 0x60) ||
        !ExtractSMPTE291LineFromBuffer(offset, mPacketBuffer, sizeof(mPacketBuffer), header))
    {
        return kErrorTimeCodePacket;
    }
    // The text waits in a local until the RAW lines have been read, so a later failure leaves
    // mTimeCode alone. mTimeDigits is overwritten at once and can then belong to a newer frame
    // than the text.
    char timeCode[sizeof(mTimeCode)];
    DecodeTimeCode(timeCode);
    offset += kPacketOverhead + header.count;

    // Up to the header of the last packet before the RAW lines, which must be line 15 (0x52, 0x51).
    PacketHeader last = header;
    // Each step passes one packet or a single byte that is not a marker, so stray bytes use up
    // steps too. If the fourth step meets a stray byte, last still holds the header found earlier.
    for (int step = 1; step <= kWalkSteps; ++step)
    {
        if (offset >= mAncSize)
        {
            return kErrorRawHeader;
        }
        if (mpAnc[offset] != kMarker)
        {
            offset += 1;
            continue;
        }
        if (step < kWalkSteps)
        {
            if (!ExtractSMPTE291LineFromBuffer(offset, mPacketBuffer, sizeof(mPacketBuffer), last))
            {
                return kErrorRawHeader;
            }
            offset += kPacketOverhead + last.count;
        }
        else
        {
            if (!ReadPacketHeader(offset, last))
            {
                return kErrorRawHeader;
            }
            // A count of 16 gives exactly 7 + 16 = 23. With a larger count the offset stops inside
            // the packet, so the code below tests for a marker again.
            offset += std::min<uint64_t>(kPacketOverhead + last.count, kLastHeaderStepLimit);
        }
    }
    if (last.line != 15 || last.did != 0x52 || last.sdid != 0x51)
    {
        return kErrorRawHeader;
    }
    // A marker here means one more packet, whose content is not used but which must be complete.
    if (offset < mAncSize && mpAnc[offset] == kMarker)
    {
        if (!ExtractSMPTE291LineFromBuffer(offset, mPacketBuffer, sizeof(mPacketBuffer), header))
        {
            return kErrorRawHeader;
        }
        offset += kPacketOverhead + header.count;
    }
    else
    {
        offset += 2;
    }

    const int result = ReadRawLines(offset);
    if (result != 0)
    {
        return result;
    }
    std::memcpy(mTimeCode, timeCode, sizeof(mTimeCode));
    return 0;
}

// Each line is the data of consecutive packets, gathered until it holds 1,920 bytes. A line's last packet
// may carry more than the line still needs: the surplus is not kept, as the next line would overwrite it
// and nothing follows line 19 but the block's fill.
int CanonMetaData::ReadRawLines(uint64_t offset)
{
    std::memset(mMetaData + kRawLinesOffset, 0xFF, kMetaDataSize - kRawLinesOffset);
    for (const RawLine& line : kRawLines)
    {
        uint32_t gathered = 0;
        uint8_t lastLine = 0;
        while (gathered < kRawLineSize)
        {
            // At the end of the data this loop stops and the header check below fails, which also
            // ends a run of packets with a count of 0.
            while (offset < mAncSize && mpAnc[offset] != kMarker)
            {
                ++offset;
            }
            PacketHeader header{};
            if (!ReadPacketHeader(offset, header) || mAncSize - offset < kPacketOverhead + header.count)
            {
                return line.error;
            }
            // With counts of 255, seven packets give 1,785 bytes and the eighth supplies the
            // remaining 135. Adding its full count takes gathered past 1,920, which ends the loop
            // before the subtraction could wrap.
            const uint32_t take = std::min<uint32_t>(header.count, kRawLineSize - gathered);
            std::memcpy(mMetaData + line.blockOffset + gathered, mpAnc + offset + kHeaderBytes, take);
            gathered += header.count;
            lastLine = header.line;
            offset += kPacketOverhead + header.count;
        }
        // Only the packet that completed the line has its line number compared.
        if (lastLine != line.line)
        {
            return line.error;
        }
        if (line.line == 16)
        {
            // The 16-bit value 1, little-endian.
            mMetaData[kRawLinesOffset] = 1;
            mMetaData[kRawLinesOffset + 1] = 0;
        }
        else if (line.line == 17)
        {
            const uint8_t mode = mMetaData[kShutterModeOffset];
            if (mode < kShutterModes)
            {
                for (int value = 0; value < kShutterModes; ++value)
                {
                    if (value != kShutterKept[mode])
                    {
                        std::memset(mMetaData + kShutterValueOffset + 4 * value, 0, 4);
                    }
                }
            }
        }
    }
    return 0;
}

VLK4VideoFormat CanonMetaData::GetVideoFormat() const
{
    const bool progressive = (mFormatWords[0] & kProgressiveFlag) != 0;
    const uint32_t width = mFormatWords[1];
    const uint32_t height = mFormatWords[2];
    // Width and height must match exactly and the first hit wins, so the result says nothing about
    // the frame rate.
    for (uint32_t value = 1; value < cVLK4VideoFormatCount; ++value)
    {
        const VLK4VideoFormat format = static_cast<VLK4VideoFormat>(value);
        if (VLK4VideoFormatInfo::GetImageWidth(format) == width &&
            VLK4VideoFormatInfo::GetImageHeight(format) == height &&
            IsProgressive(VLK4VideoFormatInfo::GetVideoScan(format)) == progressive)
        {
            return format;
        }
    }
    return VLK4_VideoFormat_Unknown;
}

VLK4VideoRate CanonMetaData::CanonRawToVLK4VideoRate(uint32_t rate, bool flag)
{
    // In 64 bits: a thousandfold rate number must not wrap onto a scale of the table.
    const uint64_t scale = flag ? uint64_t{rate} * kThousandfold : uint64_t{rate};
    // Counting through the enumerators relies on the rates between the two limits having
    // consecutive values.
    for (uint32_t value = kFirstCanonRate; value <= kLastCanonRate; ++value)
    {
        const VLK4VideoRate candidate = static_cast<VLK4VideoRate>(value);
        if (VLK4VideoFormatInfo::GetVideoRateScale(candidate) == scale)
        {
            return candidate;
        }
    }
    return VLK4_VideoRate_Unknown;
}

bool CanonMetaData::IsProgressive(VLK4VideoScan scan)
{
    return scan == VLK4_VideoScan_Progressive;
}

int CanonMetaData::SetTimeHexValue(uint32_t index, uint8_t value, uint8_t mask)
{
    if (index >= kTimeDigitCount)
    {
        return kErrorTimeDigitIndex;
    }
    // Bits outside the mask survive: digit 5 with value 2 and mask 0x3 becomes 4 | 2 = 6. The
    // timecode text is not rebuilt.
    mTimeDigits[index] = static_cast<uint8_t>((mTimeDigits[index] & ~mask) | (value & mask));
    return 0;
}

int CanonMetaData::Timecode_GetTimeHexValue(uint32_t index, uint8_t& value, uint8_t mask) const
{
    if (index >= kTimeDigitCount)
    {
        return kErrorTimeDigitIndex;
    }
    value = static_cast<uint8_t>(mTimeDigits[index] & mask);
    return 0;
}
