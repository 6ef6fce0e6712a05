#pragma once

#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoScan.h"
#include "vlk4/utility/VLK4MetaDataRaw.h"

#include <cstdint>

// The reader of the Canon camera's ancillary data, as the recorder delivers it: a run of packets, each a
// marker byte 0xFF, one unused byte, the line number, the DID, the SDID, the data count DC, DC data bytes
// and a checksum byte (not checked). A parse yields the frame's timecode and the 63,488-byte metadata
// block that every RMF frame file carries.
//
// Metadata block after a successful parse (offsets within the block):
//   0     16     "CANON_RAW", zero-padded
//   16    16     not written by the parse (zero)
//   32    1      0
//   33    16     data bytes 0 to 15 of the line 5 packet
//   49    1      1
//   50    17     0xFF
//   67    6      data bytes 0, 3, 6, 9, 12, 15 of the line 6 packet
//   73    26     0xFF
//   99    1920   RAW metadata line 16, its first 16-bit word replaced by 1
//   2019  1920   RAW metadata line 17
//   3939  1920   RAW metadata line 18
//   5859  1920   RAW metadata line 19
//   7779  55709  0xFF
class CanonMetaData : public VLK4MetaDataRaw
{
public:
    static constexpr uint32_t kMetaDataSize = 63488;
    static constexpr uint32_t kRawLineSize = 1920;

    // Texts of line 16 that the RMF writer and the clip description use.
    static constexpr uint32_t kModelNameOffset = 101;
    static constexpr uint32_t kFirmwareOffset = 131;
    static constexpr uint32_t kSerialNumberOffset = 161;
    static constexpr uint32_t kLensOffset = 193;
    // Inside line 17: the shutter mode and the three shutter values (u32 each).
    static constexpr uint32_t kShutterModeOffset = 2279;
    static constexpr uint32_t kShutterValueOffset = 2280;

    // The eight time digits of the ancillary time code, frame units first.
    static constexpr uint32_t kTimeDigitCount = 8;
    // What the time digit helpers answer for a digit index above 7.
    static constexpr int kErrorTimeDigitIndex = 1;

    // ProcessBuffer's error codes.
    static constexpr int kErrorPacket1 = 20;
    static constexpr int kErrorPacket2 = 35;
    static constexpr int kErrorTimeCodePacket = 40;
    static constexpr int kErrorRawHeader = 45;
    static constexpr int kErrorRawLine16 = 60;
    static constexpr int kErrorRawLine17 = 65;
    static constexpr int kErrorRawLine18 = 70;
    static constexpr int kErrorRawLine19 = 75;

    CanonMetaData();
    ~CanonMetaData() override;

    CanonMetaData(const CanonMetaData&) = delete;
    CanonMetaData& operator=(const CanonMetaData&) = delete;

    // Both hand over the bytes that the next ProcessBuffer parses; the engine uses the first, the RMF
    // writer the second.
    void initMetaData(const unsigned char* anc, uint64_t size) override;
    void initCompleteData(const unsigned char* anc, uint64_t size);

    // 0, or the code of the step whose packet or line is wrong or not complete in the data. A failed parse
    // leaves the block as far as it got and the timecode of the last successful parse.
    int ProcessBuffer() override;
    const char* GetTimeCodeASCII() override;

    const uint8_t* GetMetaData() const { return mMetaData; }

    // The format whose raster has the width and height of the camera's format words (little-endian words
    // of the line 5 packet: data bytes 4-5 the width, 6-7 the height) and whose scan is progressive when bit
    // 14 of the flags word (bytes 14-15) is set; the lowest such format at any rate, 0 when none. The words
    // are those of the last parse that got past the line 5 packet.
    VLK4VideoFormat GetVideoFormat() const;
    // The rate whose scale is the camera's rate number, a thousandfold when the 1/1.001 flag is set
    // (24 with the flag is 24000/1001); 0 when none of the rates 14.98 to 60 has it.
    static VLK4VideoRate CanonRawToVLK4VideoRate(uint32_t rate, bool flag);
    static bool IsProgressive(VLK4VideoScan scan);

    // Set or read the bits of mask in one of the eight time digits that the last parse decoded (index 0
    // frame units to 7 hour tens). 0, or kErrorTimeDigitIndex for an index above 7, which changes nothing.
    int SetTimeHexValue(uint32_t index, uint8_t value, uint8_t mask);
    int Timecode_GetTimeHexValue(uint32_t index, uint8_t& value, uint8_t mask) const;

private:
    struct PacketHeader
    {
        uint8_t marker;
        uint8_t line;
        uint8_t did;
        uint8_t sdid;
        uint8_t count;
    };

    // False when the data end inside the six header bytes.
    bool ReadPacketHeader(uint64_t offset, PacketHeader& header) const;
    // Copies the data of the packet at offset (at most maxBytes of it) and reports its header; false when
    // the packet with its checksum is not complete in the data.
    bool ExtractSMPTE291LineFromBuffer(uint64_t offset, uint8_t* dst, uint32_t maxBytes,
                                       PacketHeader& header) const;
    static bool IsPacket(const PacketHeader& header, uint8_t line, uint8_t did, uint8_t sdid);
    void DecodeTimeCode(char* text);
    int ReadRawLines(uint64_t offset);

    const unsigned char* mpAnc;
    uint64_t mAncSize;
    char mTimeCode[12];
    // Line 5's flags, width and height words (data bytes 14-15, 4-5, 6-7).
    uint16_t mFormatWords[3];
    uint8_t mTimeDigits[kTimeDigitCount];
    uint8_t mPacketBuffer[256];
    uint8_t mMetaData[kMetaDataSize];
};
