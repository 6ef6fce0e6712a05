#pragma once

#include "vlk4/ancillarydata/ancillarydata.h"

// A CEA-708 caption packet (DID 0x61, SDID 0x01). The caller supplies the caption distribution packet as
// the payload; the class stores it unchanged.
class VLK4AncillaryData_Cea708 : public VLK4AncillaryData
{
public:
    VLK4AncillaryData_Cea708();
    VLK4AncillaryData_Cea708(const VLK4AncillaryData_Cea708& other);
    explicit VLK4AncillaryData_Cea708(const VLK4AncillaryData_Cea708* other);
    explicit VLK4AncillaryData_Cea708(const VLK4AncillaryData* other);
    ~VLK4AncillaryData_Cea708() override;

    EKVStatus Clear() override;
    VLK4AncillaryData* Clone() const override;
    // Valid whenever there is a payload; -2 without one.
    EKVStatus ParsePayloadData() override;
    EKVStatus GeneratePayloadData() override;

    virtual VLK4AncillaryData_Cea708& operator=(const VLK4AncillaryData_Cea708& other);

    // Only DID and SDID are looked at.
    static VLK4AncillaryDataType RecognizeThisAncillaryData(const VLK4AncillaryData* packet);

    void Init();
};
