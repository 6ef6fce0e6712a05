/*
 * Extracts two independent flags from the first byte of a received status packet; the other seven
 * bytes count only towards the size check. A generic packet is recognised, converted by the
 * constructor and then parsed, and until that last step the getters return the defaults from Init.
 */
#include "vlk4/ancillarydata/ancillarydata_framestatusinfo5251.h"

#include <new>

namespace
{

constexpr uint8_t cDID = 0x52;
constexpr uint8_t cSDID = 0x51;
constexpr uint32_t cPayloadSize = 8;

} // namespace

VLK4AncillaryData_FrameStatusInfo5251::VLK4AncillaryData_FrameStatusInfo5251()
{
    Init();
}

VLK4AncillaryData_FrameStatusInfo5251::VLK4AncillaryData_FrameStatusInfo5251(
    const VLK4AncillaryData_FrameStatusInfo5251& other)
    : VLK4AncillaryData_FrameStatusInfo5251()
{
    *this = other;
}

VLK4AncillaryData_FrameStatusInfo5251::VLK4AncillaryData_FrameStatusInfo5251(
    const VLK4AncillaryData_FrameStatusInfo5251* other)
    : VLK4AncillaryData_FrameStatusInfo5251()
{
    if (other != nullptr)
    {
        *this = *other;
    }
}

VLK4AncillaryData_FrameStatusInfo5251::VLK4AncillaryData_FrameStatusInfo5251(const VLK4AncillaryData* other)
    : VLK4AncillaryData(other)
{
    Init();
}

VLK4AncillaryData_FrameStatusInfo5251::~VLK4AncillaryData_FrameStatusInfo5251() = default;

VLK4AncillaryData_FrameStatusInfo5251&
VLK4AncillaryData_FrameStatusInfo5251::operator=(const VLK4AncillaryData_FrameStatusInfo5251& other)
{
    if (this != &other)
    {
        VLK4AncillaryData::operator=(other);
        // The flags are copied as they stand, not parsed again from the copied payload.
        mFirstFlag = other.mFirstFlag;
        mSecondFlag = other.mSecondFlag;
    }
    return *this;
}

void VLK4AncillaryData_FrameStatusInfo5251::Init()
{
    mType = VLK4_AncillaryDataType_FrameStatusInfo5251;
    mCoding = VLK4_AncillaryDataCoding_Digital;
    mDID = cDID;
    mSID = cSDID;
    // These defaults equal the result of parsing a zero byte 0: bits 6-5 are not 01, so the first
    // flag is false, and bit 7 is clear, so the second is true.
    mFirstFlag = false;
    mSecondFlag = true;
}

EKVStatus VLK4AncillaryData_FrameStatusInfo5251::Clear()
{
    VLK4AncillaryData::Clear();
    Init();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryData_FrameStatusInfo5251::Clone() const
{
    // The caller owns the copy; the result is null when the object cannot be allocated.
    return new (std::nothrow) VLK4AncillaryData_FrameStatusInfo5251(*this);
}

EKVStatus VLK4AncillaryData_FrameStatusInfo5251::ParsePayloadData()
{
    if (mDC != cPayloadSize)
    {
        // Discards the flags of an earlier packet, so they read false and true after a failure.
        Init();
        mGotValidReceiveData = false;
        return EKV_STATUS_FAILED;
    }
    // Both bits are compared, not just bit 5: 0x20 sets the flag, while 0x00, 0x40 and 0x60 do
    // not.
    mFirstFlag = (mPayload[0] & 0x60) == 0x20;
    // The bit is inverted: 0x20 gives true, 0xA0 gives false.
    mSecondFlag = (mPayload[0] & 0x80) == 0;
    mGotValidReceiveData = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_FrameStatusInfo5251::GeneratePayloadData()
{
    return EKV_STATUS_FAILED;
}

bool VLK4AncillaryData_FrameStatusInfo5251::GetFirstStatusFlag() const
{
    return mFirstFlag;
}

bool VLK4AncillaryData_FrameStatusInfo5251::GetSecondStatusFlag() const
{
    return mSecondFlag;
}

VLK4AncillaryDataType
VLK4AncillaryData_FrameStatusInfo5251::RecognizeThisAncillaryData(const VLK4AncillaryData* packet)
{
    // The size test matches the one in ParsePayloadData, so a packet recognised here is not
    // refused there for its length.
    if (packet != nullptr && packet->GetDataCoding() == VLK4_AncillaryDataCoding_Digital &&
        packet->GetDID() == cDID && packet->GetSID() == cSDID && packet->GetDC() == cPayloadSize)
    {
        return VLK4_AncillaryDataType_FrameStatusInfo5251;
    }
    return VLK4_AncillaryDataType_Unknown;
}
