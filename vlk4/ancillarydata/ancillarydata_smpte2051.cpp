/*
 * Converts between the one-byte payload of a packet and a frame id. ParsePayloadData turns the
 * payload held by the base class into mFrameID, and GeneratePayloadData writes mFrameID back with
 * the ids and checksum, so a newly set frame id reaches the packet only once GeneratePayloadData
 * has run. RecognizeThisAncillaryData tests a generic packet, and Init supplies the type, ids and
 * starting frame for construction, Clear and a parse that fails.
 */
#include "vlk4/ancillarydata/ancillarydata_smpte2051.h"

#include <new>

namespace
{

constexpr uint8_t cDID = 0x46;
constexpr uint8_t cSDID = 0x01;
constexpr uint32_t cPayloadSize = 1;
constexpr VLK4AncillaryData_Smpte2051_FrameID cFirstFrame = 1;
constexpr VLK4AncillaryData_Smpte2051_FrameID cSecondFrame = 2;

} // namespace

VLK4AncillaryData_Smpte2051::VLK4AncillaryData_Smpte2051()
{
    Init();
}

VLK4AncillaryData_Smpte2051::VLK4AncillaryData_Smpte2051(const VLK4AncillaryData_Smpte2051& other)
    : VLK4AncillaryData_Smpte2051()
{
    *this = other;
}

VLK4AncillaryData_Smpte2051::VLK4AncillaryData_Smpte2051(const VLK4AncillaryData_Smpte2051* other)
    : VLK4AncillaryData_Smpte2051()
{
    if (other != nullptr)
    {
        *this = *other;
    }
}

VLK4AncillaryData_Smpte2051::VLK4AncillaryData_Smpte2051(const VLK4AncillaryData* other)
    : VLK4AncillaryData(other)
{
    // Runs after the base constructor, so the type, coding and ids become this class's own; the
    // frame id stays 1 until ParsePayloadData is called.
    Init();
}

VLK4AncillaryData_Smpte2051::~VLK4AncillaryData_Smpte2051() = default;

VLK4AncillaryData_Smpte2051& VLK4AncillaryData_Smpte2051::operator=(const VLK4AncillaryData_Smpte2051& other)
{
    if (this != &other)
    {
        VLK4AncillaryData::operator=(other);
        mFrameID = other.mFrameID;
    }
    return *this;
}

void VLK4AncillaryData_Smpte2051::Init()
{
    mType = VLK4_AncillaryDataType_Smpte2051;
    mCoding = VLK4_AncillaryDataCoding_Digital;
    mDID = cDID;
    mSID = cSDID;
    mFrameID = cFirstFrame;
}

EKVStatus VLK4AncillaryData_Smpte2051::Clear()
{
    VLK4AncillaryData::Clear();
    Init();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryData_Smpte2051::Clone() const
{
    return new (std::nothrow) VLK4AncillaryData_Smpte2051(*this);
}

EKVStatus VLK4AncillaryData_Smpte2051::ParsePayloadData()
{
    if (mDC < cPayloadSize)
    {
        Init();
        mGotValidReceiveData = false;
        return EKV_STATUS_FAILED;
    }
    // Bits 1 to 7 are ignored: 0x00 gives 1, while 0x01 and 0x03 both give 2.
    mFrameID = (mPayload[0] & 1) + cFirstFrame;
    mGotValidReceiveData = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Smpte2051::GeneratePayloadData()
{
    mDID = cDID;
    mSID = cSDID;
    const EKVStatus status = AllocDataMemory(cPayloadSize);
    if (EKVSucceeded(status))
    {
        mPayload[0] = mFrameID == cSecondFrame ? 1 : 0;
    }
    // Comes last, when the ids and payload are in place; it also runs after a failed allocation,
    // which the returned status still reports.
    mChecksum = Calculate8BitChecksum();
    return status;
}

EKVStatus VLK4AncillaryData_Smpte2051::SetFrameID(VLK4AncillaryData_Smpte2051_FrameID frameID)
{
    mFrameID = frameID;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData_Smpte2051_FrameID VLK4AncillaryData_Smpte2051::GetFrameID() const
{
    return mFrameID;
}

VLK4AncillaryDataType VLK4AncillaryData_Smpte2051::RecognizeThisAncillaryData(const VLK4AncillaryData* packet)
{
    // The count must be exactly 1 here, whereas ParsePayloadData also accepts a longer payload.
    if (packet != nullptr && packet->GetDataCoding() == VLK4_AncillaryDataCoding_Digital &&
        packet->GetDID() == cDID && packet->GetSID() == cSDID && packet->GetDC() == cPayloadSize)
    {
        return VLK4_AncillaryDataType_Smpte2051;
    }
    return VLK4_AncillaryDataType_Unknown;
}
