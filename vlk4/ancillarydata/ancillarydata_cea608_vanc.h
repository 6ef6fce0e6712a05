#pragma once

#include "vlk4/ancillarydata/ancillarydata_cea608.h"

// CEA-608 captions in a digital VANC packet (DID 0x61, SDID 0x02): three bytes, the field bit and line
// of the caption, then the two caption bytes.
class VLK4AncillaryData_Cea608_Vanc : public VLK4AncillaryData_Cea608
{
public:
    VLK4AncillaryData_Cea608_Vanc();
    VLK4AncillaryData_Cea608_Vanc(const VLK4AncillaryData_Cea608_Vanc& other);
    explicit VLK4AncillaryData_Cea608_Vanc(const VLK4AncillaryData_Cea608_Vanc* other);
    explicit VLK4AncillaryData_Cea608_Vanc(const VLK4AncillaryData* other);
    ~VLK4AncillaryData_Cea608_Vanc() override;

    EKVStatus Clear() override;
    VLK4AncillaryData* Clone() const override;
    // Needs 3 bytes; a shorter payload resets the class's fields and gives -2.
    EKVStatus ParsePayloadData() override;
    EKVStatus GeneratePayloadData() override;

    virtual VLK4AncillaryData_Cea608_Vanc& operator=(const VLK4AncillaryData_Cea608_Vanc& other);
    // Field & 1 and line & 0x1F are stored.
    virtual EKVStatus SetLine(uint8_t field, uint8_t line);
    virtual EKVStatus GetLine(uint8_t& field, uint8_t& line) const;

    static VLK4AncillaryDataType RecognizeThisAncillaryData(const VLK4AncillaryData* packet);

    void Init();

protected:
    uint8_t mField;
    uint8_t mLine;
};
