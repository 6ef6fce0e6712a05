/*
 * Reduces a received status packet to a single flag. RecognizeThisAncillaryData tests a generic
 * packet, the converting constructor takes it over, and ParsePayloadData must then run before
 * GetFrameStatusFlag says anything about the packet. The class works in the receive direction
 * only, so the flag has no setter.
 */
#include "vlk4/ancillarydata/ancillarydata_framestatusinfo524D.h"

#include <new>

namespace
{

constexpr uint8_t cDID = 0x52;
constexpr uint8_t cSDID = 0x4D;
constexpr uint32_t cPayloadSize = 11;

} // namespace

VLK4AncillaryData_FrameStatusInfo524D::VLK4AncillaryData_FrameStatusInfo524D()
{
    Init();
}

VLK4AncillaryData_FrameStatusInfo524D::VLK4AncillaryData_FrameStatusInfo524D(
    const VLK4AncillaryData_FrameStatusInfo524D& other)
    : VLK4AncillaryData_FrameStatusInfo524D()
{
    *this = other;
}

VLK4AncillaryData_FrameStatusInfo524D::VLK4AncillaryData_FrameStatusInfo524D(
    const VLK4AncillaryData_FrameStatusInfo524D* other)
    : VLK4AncillaryData_FrameStatusInfo524D()
{
    // A null pointer leaves the defaults set by the delegated constructor.
    if (other != nullptr)
    {
        *this = *other;
    }
}

VLK4AncillaryData_FrameStatusInfo524D::VLK4AncillaryData_FrameStatusInfo524D(const VLK4AncillaryData* other)
    : VLK4AncillaryData(other)
{
    // Resets the flag too, so it reads false until ParsePayloadData has run.
    Init();
}

VLK4AncillaryData_FrameStatusInfo524D::~VLK4AncillaryData_FrameStatusInfo524D() = default;

VLK4AncillaryData_FrameStatusInfo524D&
VLK4AncillaryData_FrameStatusInfo524D::operator=(const VLK4AncillaryData_FrameStatusInfo524D& other)
{
    if (this != &other)
    {
        VLK4AncillaryData::operator=(other);
        mStatusFlag = other.mStatusFlag;
    }
    return *this;
}

void VLK4AncillaryData_FrameStatusInfo524D::Init()
{
    mType = VLK4_AncillaryDataType_FrameStatusInfo524D;
    mCoding = VLK4_AncillaryDataCoding_Digital;
    mDID = cDID;
    mSID = cSDID;
    mStatusFlag = false;
}

EKVStatus VLK4AncillaryData_FrameStatusInfo524D::Clear()
{
    VLK4AncillaryData::Clear();
    // Runs after the base Clear so that the object ends with this class's type, coding, DID and
    // SDID, whatever the base leaves in them.
    Init();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryData_FrameStatusInfo524D::Clone() const
{
    return new (std::nothrow) VLK4AncillaryData_FrameStatusInfo524D(*this);
}

EKVStatus VLK4AncillaryData_FrameStatusInfo524D::ParsePayloadData()
{
    // The exact size also keeps the read of index 10, the last byte, in range.
    if (mDC != cPayloadSize)
    {
        Init();
        mGotValidReceiveData = false;
        return EKV_STATUS_FAILED;
    }
    // The upper six bits are ignored: 0x02 gives true, 0x04 gives false.
    mStatusFlag = (mPayload[10] & 0x03) != 0;
    mGotValidReceiveData = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_FrameStatusInfo524D::GeneratePayloadData()
{
    return EKV_STATUS_FAILED;
}

bool VLK4AncillaryData_FrameStatusInfo524D::GetFrameStatusFlag() const
{
    return mStatusFlag;
}

VLK4AncillaryDataType
VLK4AncillaryData_FrameStatusInfo524D::RecognizeThisAncillaryData(const VLK4AncillaryData* packet)
{
    // The null test comes first because && stops there, before the getters use the pointer.
    if (packet != nullptr && packet->GetDataCoding() == VLK4_AncillaryDataCoding_Digital &&
        packet->GetDID() == cDID && packet->GetSID() == cSDID && packet->GetDC() == cPayloadSize)
    {
        return VLK4_AncillaryDataType_FrameStatusInfo524D;
    }
    return VLK4_AncillaryDataType_Unknown;
}
