#pragma once

#include "vlk4/ancillarydata/ancillarydata.h"

// The codes of SMPTE ST 352: the payload identifier's first byte, the 4-bit picture rate, the aspect
// ratio bit (1 16:9), the H2k bit, the 4-bit sampling structure and the 2-bit bit depth.
enum VLK4AncillaryData_Smpte352_PayloadID : uint32_t
{
};
typedef uint32_t VLK4AncillaryData_Smpte352_FrameRate;
typedef uint32_t VLK4AncillaryData_Smpte352_Aspect;
typedef uint32_t VLK4AncillaryData_Smpte352_H2kFlag;
typedef uint32_t VLK4AncillaryData_Smpte352_Sampling;
typedef uint32_t VLK4AncillaryData_Smpte352_BitDepth;

// The video payload identifier (SMPTE ST 352; DID 0x41, SDID 0x01), 4 payload bytes.
class VLK4AncillaryData_Smpte352 : public VLK4AncillaryData
{
public:
    VLK4AncillaryData_Smpte352();
    VLK4AncillaryData_Smpte352(const VLK4AncillaryData_Smpte352& other);
    explicit VLK4AncillaryData_Smpte352(const VLK4AncillaryData_Smpte352* other);
    explicit VLK4AncillaryData_Smpte352(const VLK4AncillaryData* other);
    ~VLK4AncillaryData_Smpte352() override;

    EKVStatus Clear() override;
    VLK4AncillaryData* Clone() const override;
    // Needs 4 bytes; a shorter payload resets the class's fields and gives -2.
    EKVStatus ParsePayloadData() override;
    // The codes are masked to their bit widths.
    EKVStatus GeneratePayloadData() override;

    virtual VLK4AncillaryData_Smpte352& operator=(const VLK4AncillaryData_Smpte352& other);
    // The low 8 bits are stored.
    virtual EKVStatus SetVideoPayloadID(VLK4AncillaryData_Smpte352_PayloadID payloadID);
    virtual EKVStatus SetVideoPayloadID(uint8_t payloadID);
    virtual EKVStatus GetVideoPayloadID(VLK4AncillaryData_Smpte352_PayloadID& payloadID) const;
    virtual EKVStatus GetVideoPayloadID(uint8_t& payloadID) const;
    virtual EKVStatus SetVideoTransportProgressive(bool progressive);
    virtual bool GetVideoTransportProgressive() const;
    virtual EKVStatus SetVideoContentProgressive(bool progressive);
    virtual bool GetVideoContentProgressive() const;
    virtual EKVStatus SetVideoFrameRate(VLK4AncillaryData_Smpte352_FrameRate rate);
    virtual VLK4AncillaryData_Smpte352_FrameRate GetVideoFrameRate() const;
    // Above 1 gives -4.
    virtual EKVStatus SetVideoAspectRatio(VLK4AncillaryData_Smpte352_Aspect aspect);
    virtual VLK4AncillaryData_Smpte352_Aspect GetVideoAspectRatio() const;
    // Above 1 gives -4.
    virtual EKVStatus SetH2kFlag(VLK4AncillaryData_Smpte352_H2kFlag flag);
    virtual VLK4AncillaryData_Smpte352_H2kFlag GetH2kFlag() const;
    virtual EKVStatus SetVideoSampling(VLK4AncillaryData_Smpte352_Sampling sampling);
    virtual VLK4AncillaryData_Smpte352_Sampling GetVideoSampling() const;
    virtual EKVStatus SetVideoBitDepth(VLK4AncillaryData_Smpte352_BitDepth depth);
    virtual VLK4AncillaryData_Smpte352_BitDepth GetVideoBitDepth() const;
    // Above 3 gives -4.
    virtual EKVStatus SetChannelID(uint8_t channel);
    virtual uint8_t GetChannelID() const;

    static VLK4AncillaryDataType RecognizeThisAncillaryData(const VLK4AncillaryData* packet);

    void Init();

protected:
    uint8_t mPayloadID;
    bool mTransportProgressive;
    bool mContentProgressive;
    VLK4AncillaryData_Smpte352_FrameRate mFrameRate;
    VLK4AncillaryData_Smpte352_Aspect mAspect;
    VLK4AncillaryData_Smpte352_H2kFlag mH2k;
    VLK4AncillaryData_Smpte352_Sampling mSampling;
    uint8_t mChannelID;
    VLK4AncillaryData_Smpte352_BitDepth mBitDepth;
};
