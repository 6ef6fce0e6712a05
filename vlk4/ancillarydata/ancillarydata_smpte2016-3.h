#pragma once

#include "vlk4/ancillarydata/ancillarydata.h"

// The active format description code, 0 to 15, and the coded frame, 0 (4:3) or 1 (16:9).
typedef uint32_t VLK4AncillaryData_SMPTE2016_AFDCode;
typedef uint32_t VLK4AncillaryData_SMPTE2016_AFDCodedFrame;

// Active format description and bar data (SMPTE ST 2016-3; DID 0x41, SDID 0x05), 8 payload bytes. The
// payload carries either the top and bottom bars or the left and right ones, 14 bits each.
class VLK4AncillaryData_Smpte2016_3 : public VLK4AncillaryData
{
public:
    VLK4AncillaryData_Smpte2016_3();
    VLK4AncillaryData_Smpte2016_3(const VLK4AncillaryData_Smpte2016_3& other);
    explicit VLK4AncillaryData_Smpte2016_3(const VLK4AncillaryData_Smpte2016_3* other);
    explicit VLK4AncillaryData_Smpte2016_3(const VLK4AncillaryData* other);
    ~VLK4AncillaryData_Smpte2016_3() override;

    EKVStatus Clear() override;
    VLK4AncillaryData* Clone() const override;
    // Needs 8 bytes; a shorter payload resets the class's fields and gives -2.
    EKVStatus ParsePayloadData() override;
    // Top and bottom bars when either flag is set, else left and right when either is, else none.
    EKVStatus GeneratePayloadData() override;

    virtual VLK4AncillaryData_Smpte2016_3& operator=(const VLK4AncillaryData_Smpte2016_3& other);
    // A coded frame above 1 is stored as 1, a code of 16 or more as 0.
    virtual EKVStatus SetAFDData(VLK4AncillaryData_SMPTE2016_AFDCodedFrame codedFrame,
                                 VLK4AncillaryData_SMPTE2016_AFDCode code);
    virtual EKVStatus GetAFDData(VLK4AncillaryData_SMPTE2016_AFDCodedFrame& codedFrame,
                                 VLK4AncillaryData_SMPTE2016_AFDCode& code) const;
    // Values above 0x3FFF are stored as 0x3FFF.
    virtual EKVStatus SetBarData(bool topFlag, uint16_t top, bool bottomFlag, uint16_t bottom, bool leftFlag,
                                 uint16_t left, bool rightFlag, uint16_t right);
    virtual EKVStatus GetBarData(bool& topFlag, uint16_t& top, bool& bottomFlag, uint16_t& bottom,
                                 bool& leftFlag, uint16_t& left, bool& rightFlag, uint16_t& right) const;

    static VLK4AncillaryDataType RecognizeThisAncillaryData(const VLK4AncillaryData* packet);

    void Init();

protected:
    VLK4AncillaryData_SMPTE2016_AFDCode mAFDCode;
    VLK4AncillaryData_SMPTE2016_AFDCodedFrame mCodedFrame;
    bool mTopFlag;
    bool mBottomFlag;
    bool mLeftFlag;
    bool mRightFlag;
    uint16_t mTop;
    uint16_t mBottom;
    uint16_t mLeft;
    uint16_t mRight;
};
