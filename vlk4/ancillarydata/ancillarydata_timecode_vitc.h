#pragma once

#include "vlk4/ancillarydata/ancillarydata_timecode.h"

// The VITC variant: which value the CRC byte is combined with (1: 0x00, 2: 0xFF, 3: 0x0F); 0 is none.
typedef uint32_t VLK4AncillaryData_Timecode_VITC_Type;

// Vertical interval timecode as the waveform of an analog line (lines 14 and 277) of 720 8-bit luma
// samples: 26 black samples, nine groups of ten bits (the sync bits 1 0, then a data byte least
// significant bit first; the ninth carries the CRC most significant bit first), 15 samples to a pair of
// bits, and black after sample 705.
class VLK4AncillaryData_Timecode_VITC : public VLK4AncillaryData_Timecode
{
public:
    VLK4AncillaryData_Timecode_VITC();
    VLK4AncillaryData_Timecode_VITC(const VLK4AncillaryData_Timecode_VITC& other);
    explicit VLK4AncillaryData_Timecode_VITC(const VLK4AncillaryData_Timecode_VITC* other);
    explicit VLK4AncillaryData_Timecode_VITC(const VLK4AncillaryData* other);
    ~VLK4AncillaryData_Timecode_VITC() override;

    EKVStatus Clear() override;
    VLK4AncillaryData* Clone() const override;
    // Needs 720 samples or more; then returns 2 with the valid-receive flag telling whether a code was
    // read.
    EKVStatus ParsePayloadData() override;
    EKVStatus GeneratePayloadData() override;

    virtual VLK4AncillaryData_Timecode_VITC& operator=(const VLK4AncillaryData_Timecode_VITC& other);
    virtual VLK4AncillaryData_Timecode_VITC_Type GetVITCDataType() const;
    // 1, 2 or 3; anything else gives -4.
    virtual EKVStatus SetVITCDataType(VLK4AncillaryData_Timecode_VITC_Type type);

    // True when a good code was read from the count samples; then the time and binary-group cells and the
    // data type hold it. A line that does not decode, also one whose search steps would run past its last
    // sample, leaves the cells as they were.
    bool DecodeLine(const uint8_t* samples, uint32_t count);
    // Writes the code of the cells and black up to the count; false when the count is below 720.
    bool EncodeLine(uint8_t* samples, uint32_t count) const;

    // The sample at the position reads as 1; the caller keeps the position inside the line.
    static bool getVITCLevel(uint32_t position, const uint8_t* samples);
    // One CRC step (x^8 + 1): the register rotated left by one, XOR the bit.
    static uint8_t addToCRC(uint32_t bit, uint8_t& crc);
    static void DoVITCPixel(uint8_t* samples, uint32_t position, uint8_t value);
    static void DoVITCBitPair(uint8_t* samples, uint32_t& position, uint32_t previous, uint32_t first,
                              uint32_t second);
    static void DoNormalTransition(uint8_t* samples, uint32_t& position, uint32_t from, uint32_t to);
    static void DoHalfTransition(uint8_t* samples, uint32_t& position, uint32_t from, uint32_t to);

    static VLK4AncillaryDataType RecognizeThisAncillaryData(const VLK4AncillaryData* packet);

    void Init();

protected:
    VLK4AncillaryData_Timecode_VITC_Type mVITCDataType;
};
