/*
 * Packs and unpacks a four-byte video payload identifier. ParsePayloadData splits the base class's
 * payload into separate fields, the setters and getters work on those fields alone, and
 * GeneratePayloadData packs them into a newly allocated payload and renews the checksum. A change
 * made through a setter is therefore not in the packet until GeneratePayloadData runs, and a
 * received payload is not in the fields until ParsePayloadData runs. Init holds the defaults that
 * construction, Clear and a too short payload fall back to.
 */
#include "vlk4/ancillarydata/ancillarydata_smpte352.h"

#include <new>

namespace
{

constexpr uint8_t cDID = 0x41;
constexpr uint8_t cSDID = 0x01;
constexpr uint32_t cPayloadSize = 4;
constexpr uint8_t cDefaultPayloadID = 0x85;
constexpr VLK4AncillaryData_Smpte352_FrameRate cDefaultFrameRate = 6;
constexpr VLK4AncillaryData_Smpte352_Aspect cDefaultAspect = 1;
constexpr VLK4AncillaryData_Smpte352_BitDepth cDefaultBitDepth = 1;

} // namespace

VLK4AncillaryData_Smpte352::VLK4AncillaryData_Smpte352()
{
    Init();
}

VLK4AncillaryData_Smpte352::VLK4AncillaryData_Smpte352(const VLK4AncillaryData_Smpte352& other)
    : VLK4AncillaryData_Smpte352()
{
    *this = other;
}

VLK4AncillaryData_Smpte352::VLK4AncillaryData_Smpte352(const VLK4AncillaryData_Smpte352* other)
    : VLK4AncillaryData_Smpte352()
{
    if (other != nullptr)
    {
        *this = *other;
    }
}

VLK4AncillaryData_Smpte352::VLK4AncillaryData_Smpte352(const VLK4AncillaryData* other)
    : VLK4AncillaryData(other)
{
    // The fields start from the defaults even when the packet has a payload; ParsePayloadData must
    // be called to decode it. Init also replaces the type, coding and ids set up by the base
    // constructor.
    Init();
}

VLK4AncillaryData_Smpte352::~VLK4AncillaryData_Smpte352() = default;

VLK4AncillaryData_Smpte352& VLK4AncillaryData_Smpte352::operator=(const VLK4AncillaryData_Smpte352& other)
{
    if (this != &other)
    {
        // The base part goes through its own operator; the decoded fields are copied as they
        // stand, so values set but not yet generated carry over too.
        VLK4AncillaryData::operator=(other);
        mPayloadID = other.mPayloadID;
        mTransportProgressive = other.mTransportProgressive;
        mContentProgressive = other.mContentProgressive;
        mFrameRate = other.mFrameRate;
        mAspect = other.mAspect;
        mH2k = other.mH2k;
        mSampling = other.mSampling;
        mChannelID = other.mChannelID;
        mBitDepth = other.mBitDepth;
    }
    return *this;
}

// Writes base class members as well as the decoded fields, but leaves the payload and its count
// alone.
void VLK4AncillaryData_Smpte352::Init()
{
    mType = VLK4_AncillaryDataType_Smpte352;
    mCoding = VLK4_AncillaryDataCoding_Digital;
    mDID = cDID;
    mSID = cSDID;
    mPayloadID = cDefaultPayloadID;
    mTransportProgressive = false;
    mContentProgressive = false;
    mFrameRate = cDefaultFrameRate;
    mAspect = cDefaultAspect;
    mH2k = 0;
    mSampling = 0;
    mChannelID = 0;
    mBitDepth = cDefaultBitDepth;
}

EKVStatus VLK4AncillaryData_Smpte352::Clear()
{
    // The base is cleared first, so that the type, coding and ids written by Init are the ones
    // that remain.
    VLK4AncillaryData::Clear();
    Init();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryData_Smpte352::Clone() const
{
    // The caller owns the new object; the result is null when its memory cannot be allocated.
    return new (std::nothrow) VLK4AncillaryData_Smpte352(*this);
}

EKVStatus VLK4AncillaryData_Smpte352::ParsePayloadData()
{
    // Checked before any byte is read, since p[3] is needed below. Bytes past the fourth are
    // ignored.
    if (mDC < cPayloadSize)
    {
        Init();
        mGotValidReceiveData = false;
        return EKV_STATUS_FAILED;
    }
    const uint8_t* p = mPayload.get();
    mPayloadID = p[0];
    // Bits 7 and 6 are the flags and the low four bits the rate; bits 5 and 4 are dropped. 0xC6
    // gives both flags set and rate 6.
    mTransportProgressive = (p[1] & 0x80) != 0;
    mContentProgressive = (p[1] & 0x40) != 0;
    mFrameRate = p[1] & 0x0F;
    mAspect = (p[2] >> 7) & 1;
    mH2k = (p[2] >> 6) & 1;
    mSampling = p[2] & 0x0F;
    // The top two bits are the channel and the low two the depth: 0x41 gives channel 1 and depth
    // 1.
    mChannelID = static_cast<uint8_t>(p[3] >> 6);
    mBitDepth = p[3] & 0x03;
    mGotValidReceiveData = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Smpte352::GeneratePayloadData()
{
    mDID = cDID;
    mSID = cSDID;
    const EKVStatus status = AllocDataMemory(cPayloadSize);
    if (EKVSucceeded(status))
    {
        uint8_t* p = mPayload.get();
        // The defaults from Init come out as 0x85, 0x06, 0x80, 0x01. Bits that belong to no field
        // are written as 0, so parsing a packet and generating it again clears them.
        p[0] = mPayloadID;
        p[1] = static_cast<uint8_t>((mTransportProgressive ? 0x80 : 0) | (mContentProgressive ? 0x40 : 0) |
                                    (mFrameRate & 0x0F));
        p[2] = static_cast<uint8_t>((mAspect != 0 ? 0x80 : 0) | (mH2k != 0 ? 0x40 : 0) | (mSampling & 0x0F));
        p[3] = static_cast<uint8_t>(((mChannelID & 0x03) << 6) | (mBitDepth & 0x03));
    }
    mChecksum = Calculate8BitChecksum();
    return status;
}

EKVStatus VLK4AncillaryData_Smpte352::SetVideoPayloadID(VLK4AncillaryData_Smpte352_PayloadID payloadID)
{
    mPayloadID = static_cast<uint8_t>(payloadID & 0xFF);
    return EKV_STATUS_SUCCESS;
}

// Integers do not convert implicitly to an enum, so a plain integer argument selects this overload
// and the other one needs a value of the enum type.
EKVStatus VLK4AncillaryData_Smpte352::SetVideoPayloadID(uint8_t payloadID)
{
    mPayloadID = payloadID;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Smpte352::GetVideoPayloadID(VLK4AncillaryData_Smpte352_PayloadID& payloadID) const
{
    // The enum has a fixed underlying type, so each byte value converts to a valid enum value even
    // though no enumerator is declared.
    payloadID = static_cast<VLK4AncillaryData_Smpte352_PayloadID>(mPayloadID);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Smpte352::GetVideoPayloadID(uint8_t& payloadID) const
{
    payloadID = mPayloadID;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Smpte352::SetVideoTransportProgressive(bool progressive)
{
    mTransportProgressive = progressive;
    return EKV_STATUS_SUCCESS;
}

bool VLK4AncillaryData_Smpte352::GetVideoTransportProgressive() const
{
    return mTransportProgressive;
}

EKVStatus VLK4AncillaryData_Smpte352::SetVideoContentProgressive(bool progressive)
{
    mContentProgressive = progressive;
    return EKV_STATUS_SUCCESS;
}

bool VLK4AncillaryData_Smpte352::GetVideoContentProgressive() const
{
    return mContentProgressive;
}

EKVStatus VLK4AncillaryData_Smpte352::SetVideoFrameRate(VLK4AncillaryData_Smpte352_FrameRate rate)
{
    // Kept at full width; the cut to four bits happens in GeneratePayloadData. A rate of 0x16 is
    // returned unchanged by the getter but is sent as 6.
    mFrameRate = rate;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData_Smpte352_FrameRate VLK4AncillaryData_Smpte352::GetVideoFrameRate() const
{
    return mFrameRate;
}

EKVStatus VLK4AncillaryData_Smpte352::SetVideoAspectRatio(VLK4AncillaryData_Smpte352_Aspect aspect)
{
    // Refused rather than masked, so the earlier aspect stays in force.
    if (aspect > 1)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mAspect = aspect;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData_Smpte352_Aspect VLK4AncillaryData_Smpte352::GetVideoAspectRatio() const
{
    return mAspect != 0 ? 1 : 0;
}

EKVStatus VLK4AncillaryData_Smpte352::SetH2kFlag(VLK4AncillaryData_Smpte352_H2kFlag flag)
{
    if (flag > 1)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mH2k = flag;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData_Smpte352_H2kFlag VLK4AncillaryData_Smpte352::GetH2kFlag() const
{
    return mH2k != 0 ? 1 : 0;
}

EKVStatus VLK4AncillaryData_Smpte352::SetVideoSampling(VLK4AncillaryData_Smpte352_Sampling sampling)
{
    mSampling = sampling;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData_Smpte352_Sampling VLK4AncillaryData_Smpte352::GetVideoSampling() const
{
    return mSampling;
}

EKVStatus VLK4AncillaryData_Smpte352::SetVideoBitDepth(VLK4AncillaryData_Smpte352_BitDepth depth)
{
    mBitDepth = depth;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData_Smpte352_BitDepth VLK4AncillaryData_Smpte352::GetVideoBitDepth() const
{
    return mBitDepth;
}

EKVStatus VLK4AncillaryData_Smpte352::SetChannelID(uint8_t channel)
{
    // The channel has two bits in the fourth byte, hence 0 to 3; a refused value leaves the field
    // as it was.
    if (channel > 3)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mChannelID = channel;
    return EKV_STATUS_SUCCESS;
}

uint8_t VLK4AncillaryData_Smpte352::GetChannelID() const
{
    return mChannelID;
}

VLK4AncillaryDataType VLK4AncillaryData_Smpte352::RecognizeThisAncillaryData(const VLK4AncillaryData* packet)
{
    // The null test must come first, as the remaining tests read the packet. The count has to be
    // exactly 4, stricter than the minimum in ParsePayloadData.
    if (packet != nullptr && packet->GetDataCoding() == VLK4_AncillaryDataCoding_Digital &&
        packet->GetDID() == cDID && packet->GetSID() == cSDID && packet->GetDC() == cPayloadSize)
    {
        return VLK4_AncillaryDataType_Smpte352;
    }
    return VLK4_AncillaryDataType_Unknown;
}
