#pragma once

#include "vlk4/ancillarydata/ancillarydata.h"

// 1 for the first frame of a pair, 2 for the second.
typedef uint32_t VLK4AncillaryData_Smpte2051_FrameID;

// The two-frame marker of progressive video (SMPTE ST 2051; DID 0x46, SDID 0x01): one payload byte whose
// bit 0 marks the second frame of a pair.
class VLK4AncillaryData_Smpte2051 : public VLK4AncillaryData
{
public:
    VLK4AncillaryData_Smpte2051();
    VLK4AncillaryData_Smpte2051(const VLK4AncillaryData_Smpte2051& other);
    explicit VLK4AncillaryData_Smpte2051(const VLK4AncillaryData_Smpte2051* other);
    explicit VLK4AncillaryData_Smpte2051(const VLK4AncillaryData* other);
    ~VLK4AncillaryData_Smpte2051() override;

    EKVStatus Clear() override;
    VLK4AncillaryData* Clone() const override;
    // Needs 1 byte; without it resets the class's fields and gives -2.
    EKVStatus ParsePayloadData() override;
    EKVStatus GeneratePayloadData() override;

    virtual VLK4AncillaryData_Smpte2051& operator=(const VLK4AncillaryData_Smpte2051& other);
    // Stored as given; only 2 marks the second frame when generating.
    virtual EKVStatus SetFrameID(VLK4AncillaryData_Smpte2051_FrameID frameID);
    virtual VLK4AncillaryData_Smpte2051_FrameID GetFrameID() const;

    static VLK4AncillaryDataType RecognizeThisAncillaryData(const VLK4AncillaryData* packet);

    void Init();

protected:
    VLK4AncillaryData_Smpte2051_FrameID mFrameID;
};
