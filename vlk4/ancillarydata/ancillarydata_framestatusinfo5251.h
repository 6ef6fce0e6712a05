#pragma once

#include "vlk4/ancillarydata/ancillarydata.h"

// A frame-status packet (DID 0x52, SDID 0x51) of 8 bytes; the first flag is set when bits 6-5 of byte 0
// are 01, the second when bit 7 of byte 0 is 0.
class VLK4AncillaryData_FrameStatusInfo5251 : public VLK4AncillaryData
{
public:
    VLK4AncillaryData_FrameStatusInfo5251();
    VLK4AncillaryData_FrameStatusInfo5251(const VLK4AncillaryData_FrameStatusInfo5251& other);
    explicit VLK4AncillaryData_FrameStatusInfo5251(const VLK4AncillaryData_FrameStatusInfo5251* other);
    explicit VLK4AncillaryData_FrameStatusInfo5251(const VLK4AncillaryData* other);
    ~VLK4AncillaryData_FrameStatusInfo5251() override;

    EKVStatus Clear() override;
    VLK4AncillaryData* Clone() const override;
    // Needs exactly 8 bytes; any other payload resets the class's fields and gives -2.
    EKVStatus ParsePayloadData() override;
    // These packets are only read: always -2, nothing changed.
    EKVStatus GeneratePayloadData() override;

    virtual VLK4AncillaryData_FrameStatusInfo5251&
    operator=(const VLK4AncillaryData_FrameStatusInfo5251& other);

    bool GetFirstStatusFlag() const;
    bool GetSecondStatusFlag() const;

    static VLK4AncillaryDataType RecognizeThisAncillaryData(const VLK4AncillaryData* packet);

    void Init();

protected:
    bool mFirstFlag;
    bool mSecondFlag;
};
