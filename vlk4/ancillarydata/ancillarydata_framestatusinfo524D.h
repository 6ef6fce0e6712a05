#pragma once

#include "vlk4/ancillarydata/ancillarydata.h"

// A frame-status packet (DID 0x52, SDID 0x4D) of 11 bytes; its status flag is set when bit 0 or bit 1 of
// byte 10 is.
class VLK4AncillaryData_FrameStatusInfo524D : public VLK4AncillaryData
{
public:
    VLK4AncillaryData_FrameStatusInfo524D();
    VLK4AncillaryData_FrameStatusInfo524D(const VLK4AncillaryData_FrameStatusInfo524D& other);
    explicit VLK4AncillaryData_FrameStatusInfo524D(const VLK4AncillaryData_FrameStatusInfo524D* other);
    explicit VLK4AncillaryData_FrameStatusInfo524D(const VLK4AncillaryData* other);
    ~VLK4AncillaryData_FrameStatusInfo524D() override;

    EKVStatus Clear() override;
    VLK4AncillaryData* Clone() const override;
    // Needs exactly 11 bytes; any other payload resets the class's fields and gives -2.
    EKVStatus ParsePayloadData() override;
    // These packets are only read: always -2, nothing changed.
    EKVStatus GeneratePayloadData() override;

    virtual VLK4AncillaryData_FrameStatusInfo524D&
    operator=(const VLK4AncillaryData_FrameStatusInfo524D& other);

    bool GetFrameStatusFlag() const;

    static VLK4AncillaryDataType RecognizeThisAncillaryData(const VLK4AncillaryData* packet);

    void Init();

protected:
    bool mStatusFlag;
};
