/*
 * Converts between a three-byte digital packet and the field, line and caption byte pair held in
 * the object. For reading, a generic packet that RecognizeThisAncillaryData accepts goes through
 * the converting constructor and then ParsePayloadData, because construction alone leaves field
 * and line at their defaults. For writing, the field, line and caption bytes are set first, and
 * GeneratePayloadData then builds the payload from them.
 */
#include "vlk4/ancillarydata/ancillarydata_cea608_vanc.h"

#include <new>

namespace
{

constexpr uint8_t cDID = 0x61;
constexpr uint8_t cSDID = 0x02;
constexpr uint32_t cPayloadSize = 3;
constexpr uint8_t cDefaultLine = 12;

} // namespace

VLK4AncillaryData_Cea608_Vanc::VLK4AncillaryData_Cea608_Vanc()
{
    Init();
}

VLK4AncillaryData_Cea608_Vanc::VLK4AncillaryData_Cea608_Vanc(const VLK4AncillaryData_Cea608_Vanc& other)
    : VLK4AncillaryData_Cea608_Vanc()
{
    *this = other;
}

VLK4AncillaryData_Cea608_Vanc::VLK4AncillaryData_Cea608_Vanc(const VLK4AncillaryData_Cea608_Vanc* other)
    : VLK4AncillaryData_Cea608_Vanc()
{
    if (other != nullptr)
    {
        *this = *other;
    }
}

VLK4AncillaryData_Cea608_Vanc::VLK4AncillaryData_Cea608_Vanc(const VLK4AncillaryData* other)
    : VLK4AncillaryData_Cea608(other)
{
    // Whatever the base constructor takes from the packet, Init then overwrites type, coding, DID
    // and SDID and resets field and line.
    Init();
}

VLK4AncillaryData_Cea608_Vanc::~VLK4AncillaryData_Cea608_Vanc() = default;

VLK4AncillaryData_Cea608_Vanc&
VLK4AncillaryData_Cea608_Vanc::operator=(const VLK4AncillaryData_Cea608_Vanc& other)
{
    if (this != &other)
    {
        VLK4AncillaryData_Cea608::operator=(other);
        mField = other.mField;
        mLine = other.mLine;
    }
    return *this;
}

void VLK4AncillaryData_Cea608_Vanc::Init()
{
    mType = VLK4_AncillaryDataType_Cea608_Vanc;
    mCoding = VLK4_AncillaryDataCoding_Digital;
    mDID = cDID;
    mSID = cSDID;
    mField = 0;
    mLine = cDefaultLine;
}

EKVStatus VLK4AncillaryData_Cea608_Vanc::Clear()
{
    VLK4AncillaryData_Cea608::Clear();
    Init();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryData_Cea608_Vanc::Clone() const
{
    return new (std::nothrow) VLK4AncillaryData_Cea608_Vanc(*this);
}

EKVStatus VLK4AncillaryData_Cea608_Vanc::ParsePayloadData()
{
    // A longer payload is accepted and its extra bytes ignored, although
    // RecognizeThisAncillaryData asks for exactly three.
    if (mDC < cPayloadSize)
    {
        Init();
        mGotValidReceiveData = false;
        return EKV_STATUS_FAILED;
    }
    mField = mPayload[0] >> 7;
    mLine = mPayload[0] & 0x1F;
    mFirst = mPayload[1];
    mSecond = mPayload[2];
    mGotValidReceiveData = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Cea608_Vanc::GeneratePayloadData()
{
    mDID = cDID;
    mSID = cSDID;
    const EKVStatus status = AllocDataMemory(cPayloadSize);
    if (EKVSucceeded(status))
    {
        mPayload[0] = static_cast<uint8_t>((mField << 7) | (mLine & 0x1F));
        mPayload[1] = mFirst;
        mPayload[2] = mSecond;
    }
    mChecksum = Calculate8BitChecksum();
    return status;
}

EKVStatus VLK4AncillaryData_Cea608_Vanc::SetLine(uint8_t field, uint8_t line)
{
    mField = field & 1;
    mLine = line & 0x1F;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Cea608_Vanc::GetLine(uint8_t& field, uint8_t& line) const
{
    field = mField;
    line = mLine;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryDataType
VLK4AncillaryData_Cea608_Vanc::RecognizeThisAncillaryData(const VLK4AncillaryData* packet)
{
    if (packet != nullptr && packet->GetDataCoding() == VLK4_AncillaryDataCoding_Digital &&
        packet->GetDID() == cDID && packet->GetSID() == cSDID && packet->GetDC() == cPayloadSize)
    {
        return VLK4_AncillaryDataType_Cea608_Vanc;
    }
    return VLK4_AncillaryDataType_Unknown;
}
