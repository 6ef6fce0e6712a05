/*
 * Treats the caption payload as opaque: nothing here interprets or builds its bytes, so the work
 * is limited to marking the packet's type and identity. The payload has to be in place before
 * GeneratePayloadData, which allocates nothing and only stamps DID and SDID and computes the
 * checksum.
 */
#include "vlk4/ancillarydata/ancillarydata_cea708.h"

#include <new>

namespace
{

constexpr uint8_t cDID = 0x61;
constexpr uint8_t cSDID = 0x01;

} // namespace

VLK4AncillaryData_Cea708::VLK4AncillaryData_Cea708()
{
    Init();
}

VLK4AncillaryData_Cea708::VLK4AncillaryData_Cea708(const VLK4AncillaryData_Cea708& other)
    : VLK4AncillaryData_Cea708()
{
    *this = other;
}

VLK4AncillaryData_Cea708::VLK4AncillaryData_Cea708(const VLK4AncillaryData_Cea708* other)
    : VLK4AncillaryData_Cea708()
{
    if (other != nullptr)
    {
        *this = *other;
    }
}

VLK4AncillaryData_Cea708::VLK4AncillaryData_Cea708(const VLK4AncillaryData* other) : VLK4AncillaryData(other)
{
    Init();
}

VLK4AncillaryData_Cea708::~VLK4AncillaryData_Cea708() = default;

VLK4AncillaryData_Cea708& VLK4AncillaryData_Cea708::operator=(const VLK4AncillaryData_Cea708& other)
{
    // The class adds no fields of its own, so the base assignment is the whole copy.
    VLK4AncillaryData::operator=(other);
    return *this;
}

void VLK4AncillaryData_Cea708::Init()
{
    // Only the type is set; coding, DID and SDID stay as the base left them, and
    // GeneratePayloadData fills in the last two.
    mType = VLK4_AncillaryDataType_Cea708;
}

EKVStatus VLK4AncillaryData_Cea708::Clear()
{
    VLK4AncillaryData::Clear();
    Init();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryData_Cea708::Clone() const
{
    return new (std::nothrow) VLK4AncillaryData_Cea708(*this);
}

EKVStatus VLK4AncillaryData_Cea708::ParsePayloadData()
{
    if (mDC > 0)
    {
        mGotValidReceiveData = true;
        return EKV_STATUS_SUCCESS;
    }
    Init();
    mGotValidReceiveData = false;
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4AncillaryData_Cea708::GeneratePayloadData()
{
    mDID = cDID;
    mSID = cSDID;
    // Comes after the two assignments so that it is computed with the final DID and SDID in place.
    mChecksum = Calculate8BitChecksum();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryDataType VLK4AncillaryData_Cea708::RecognizeThisAncillaryData(const VLK4AncillaryData* packet)
{
    if (packet != nullptr && packet->GetDID() == cDID && packet->GetSID() == cSDID)
    {
        return VLK4_AncillaryDataType_Cea708;
    }
    return VLK4_AncillaryDataType_Unknown;
}
