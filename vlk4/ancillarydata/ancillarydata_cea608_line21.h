#pragma once

#include "vlk4/ancillarydata/ancillarydata_cea608.h"

// CEA-608 captions as the analog line-21 waveform (lines 21 and 284), sampled into 720 8-bit luma
// samples: black, seven cycles of clock run-in, the start bits 0 0 1, then both caption bytes least
// significant bit first, 27 samples a bit (24 at the bit's level and 3 of transition into the next).
class VLK4AncillaryData_Cea608_Line21 : public VLK4AncillaryData_Cea608
{
public:
    VLK4AncillaryData_Cea608_Line21();
    VLK4AncillaryData_Cea608_Line21(const VLK4AncillaryData_Cea608_Line21& other);
    explicit VLK4AncillaryData_Cea608_Line21(const VLK4AncillaryData_Cea608_Line21* other);
    explicit VLK4AncillaryData_Cea608_Line21(const VLK4AncillaryData* other);
    ~VLK4AncillaryData_Cea608_Line21() override;

    EKVStatus Clear() override;
    VLK4AncillaryData* Clone() const override;
    // Needs exactly 720 samples. A line without a recognisable clock run-in and start bits returns 2 with
    // the valid-receive flag cleared and the caption bytes unchanged.
    EKVStatus ParsePayloadData() override;
    // Encodes the stored caption bytes into a 720-sample line; the checksum is not computed.
    EKVStatus GeneratePayloadData() override;

    virtual VLK4AncillaryData_Cea608_Line21& operator=(const VLK4AncillaryData_Cea608_Line21& other);
    // A 720-sample payload prepared for encoding at offset 7.
    virtual EKVStatus AllocEncodeBuffer();

    // Decodes a payload of at least 720 samples: the bytes found, or 0xFF 0xFF when the line holds no
    // caption run-in; 2 either way. -2 without such a payload.
    EKVStatus DecodeLine(uint8_t& first, uint8_t& second, bool& found) const;
    // Writes the caption bits from sample dataStart - 1; returns the payload.
    uint8_t* EncodeLine(uint8_t first, uint8_t second, uint32_t dataStart);
    // Writes the run-in and start bits with offset + 7 samples of black before them (none at -7) and
    // blackens the rest; the caption bits then start at dataStart = offset + 270. An offset at which the
    // encoded line would not fit in the payload gives -4 and writes nothing.
    EKVStatus InitEncodeBuffer(int32_t offset, uint32_t& dataStart);
    // The 3 samples between two bit levels; returns the position after them.
    static uint8_t* EncodeTransition(uint8_t* destination, uint32_t from, uint32_t to);
    // The 213 samples of one byte; returns the position after them.
    static uint8_t* EncodeCharacter(uint8_t* destination, uint8_t byte);
    // Looks for the clock run-in and the start bits in count samples; gives the sampling point of bit 0
    // of the first byte, or 0 when not found. Never reads outside the samples.
    static uint32_t CheckDecodeClock(const uint8_t* samples, uint32_t count, bool& found);
    // False when a sample it would read lies outside the samples.
    static bool DecodeCharacters(const uint8_t* samples, uint32_t count, uint32_t point, uint8_t& first,
                                 uint8_t& second);

    static VLK4AncillaryDataType RecognizeThisAncillaryData(const VLK4AncillaryData* packet);

    void Init();

protected:
    bool mEncodeBufferReady;
    uint32_t mDataStart;
};
