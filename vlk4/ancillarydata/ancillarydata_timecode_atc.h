#pragma once

#include "vlk4/ancillarydata/ancillarydata_timecode.h"

// Ancillary timecode (DID 0x60, SDID 0x60): 16 payload bytes, the 8-bit form of the 16 user data words.
// Byte 2i carries time nibble i in bits 7-4, byte 2i+1 binary group i; bit 3 of byte i is bit i of the
// distributed binary bits, DBB1 in bytes 0-7 and DBB2 in bytes 8-15.
class VLK4AncillaryData_Timecode_ATC : public VLK4AncillaryData_Timecode
{
public:
    VLK4AncillaryData_Timecode_ATC();
    VLK4AncillaryData_Timecode_ATC(const VLK4AncillaryData_Timecode_ATC& other);
    explicit VLK4AncillaryData_Timecode_ATC(const VLK4AncillaryData_Timecode_ATC* other);
    explicit VLK4AncillaryData_Timecode_ATC(const VLK4AncillaryData* other);
    ~VLK4AncillaryData_Timecode_ATC() override;

    EKVStatus Clear() override;
    VLK4AncillaryData* Clone() const override;
    // Needs 16 bytes; a shorter payload resets DID, SDID and the DBBs (not the time) and gives -2.
    EKVStatus ParsePayloadData() override;
    EKVStatus GeneratePayloadData() override;

    virtual VLK4AncillaryData_Timecode_ATC& operator=(const VLK4AncillaryData_Timecode_ATC& other);
    virtual EKVStatus SetDBB1(uint8_t dbb1);
    virtual uint8_t GetDBB1() const;
    virtual EKVStatus SetDBB2(uint8_t dbb2);
    virtual uint8_t GetDBB2() const;
    virtual EKVStatus SetDBB(uint8_t dbb1, uint8_t dbb2);
    virtual EKVStatus GetDBB(uint8_t& dbb1, uint8_t& dbb2) const;
    // DBB1 as the payload type: 0, 1, 2, 6, 7 and 125 to 127 are the types in use; any other reads back
    // as 255.
    virtual EKVStatus SetDBB1PayloadType(uint32_t type);
    virtual EKVStatus GetDBB1PayloadType(uint32_t& type) const;

    static VLK4AncillaryDataType RecognizeThisAncillaryData(const VLK4AncillaryData* packet);

    void Init();

protected:
    uint8_t mDBB1;
    uint8_t mDBB2;
};
