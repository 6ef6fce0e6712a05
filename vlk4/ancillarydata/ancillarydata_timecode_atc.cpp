/*
 * Converts between the 16-byte payload of a digital timecode packet and the fields of the object:
 * time digits and binary groups kept by the base class, and the two distributed-bit bytes kept
 * here. On receive, an object made from a raw packet holds its payload unparsed, so parsing must
 * come before the fields are read. On transmit, the fields are set first and payload generation
 * then rebuilds all 16 bytes from them. The static recogniser tells from the packet header alone
 * whether a raw packet is of this kind.
 */
#include "vlk4/ancillarydata/ancillarydata_timecode_atc.h"

#include <algorithm>
#include <array>
#include <new>

namespace
{

constexpr uint8_t cDID = 0x60;
constexpr uint8_t cSDID = 0x60;
constexpr uint32_t cPayloadSize = 16;
constexpr uint8_t cDBBBit = 0x08;
constexpr std::array<uint8_t, 8> cKnownPayloadTypes = {0, 1, 2, 6, 7, 125, 126, 127};
constexpr uint32_t cUnknownPayloadType = 255;

} // namespace

VLK4AncillaryData_Timecode_ATC::VLK4AncillaryData_Timecode_ATC()
{
    Init();
}

VLK4AncillaryData_Timecode_ATC::VLK4AncillaryData_Timecode_ATC(const VLK4AncillaryData_Timecode_ATC& other)
    : VLK4AncillaryData_Timecode_ATC()
{
    *this = other;
}

VLK4AncillaryData_Timecode_ATC::VLK4AncillaryData_Timecode_ATC(const VLK4AncillaryData_Timecode_ATC* other)
    : VLK4AncillaryData_Timecode_ATC()
{
    if (other != nullptr)
    {
        *this = *other;
    }
}

// Init runs after the base copy, so this kind's type, coding and IDs replace the copied ones. The
// DBBs stay 0 until ParsePayloadData reads them from the payload.
VLK4AncillaryData_Timecode_ATC::VLK4AncillaryData_Timecode_ATC(const VLK4AncillaryData* other)
    : VLK4AncillaryData_Timecode(other)
{
    Init();
}

VLK4AncillaryData_Timecode_ATC::~VLK4AncillaryData_Timecode_ATC() = default;

VLK4AncillaryData_Timecode_ATC&
VLK4AncillaryData_Timecode_ATC::operator=(const VLK4AncillaryData_Timecode_ATC& other)
{
    if (this != &other)
    {
        VLK4AncillaryData_Timecode::operator=(other);
        mDBB1 = other.mDBB1;
        mDBB2 = other.mDBB2;
    }
    return *this;
}

// Touches neither the time nor the binary groups; Clear leaves those to the base class.
void VLK4AncillaryData_Timecode_ATC::Init()
{
    mType = VLK4_AncillaryDataType_Timecode_ATC;
    mCoding = VLK4_AncillaryDataCoding_Digital;
    mDID = cDID;
    mSID = cSDID;
    mDBB1 = 0;
    mDBB2 = 0;
}

EKVStatus VLK4AncillaryData_Timecode_ATC::Clear()
{
    VLK4AncillaryData_Timecode::Clear();
    Init();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryData_Timecode_ATC::Clone() const
{
    return new (std::nothrow) VLK4AncillaryData_Timecode_ATC(*this);
}

EKVStatus VLK4AncillaryData_Timecode_ATC::ParsePayloadData()
{
    if (mDC < cPayloadSize)
    {
        Init();
        mGotValidReceiveData = false;
        return EKV_STATUS_FAILED;
    }
    uint32_t dbb1 = 0;
    uint32_t dbb2 = 0;
    // Nibbles advance two bytes per cell while DBB bits advance one byte per bit, so one index
    // serves both. A byte 0 of 0x98 gives time digit 9 and, since its bit 3 is set, bit 0 of DBB1.
    for (uint32_t i = 0; i < cCells; ++i)
    {
        SetTimeHexValue(i, static_cast<uint8_t>(mPayload[2 * i] >> 4), 0xF);
        SetBinaryGroupHexValue(i, static_cast<uint8_t>(mPayload[2 * i + 1] >> 4), 0xF);
        dbb1 |= ((mPayload[i] & cDBBBit) != 0 ? 1u : 0u) << i;
        dbb2 |= ((mPayload[cCells + i] & cDBBBit) != 0 ? 1u : 0u) << i;
    }
    mDBB1 = static_cast<uint8_t>(dbb1);
    mDBB2 = static_cast<uint8_t>(dbb2);
    mGotValidReceiveData = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode_ATC::GeneratePayloadData()
{
    mDID = cDID;
    mSID = cSDID;
    const EKVStatus status = AllocDataMemory(cPayloadSize);
    if (EKVSucceeded(status))
    {
        for (uint32_t i = 0; i < cCells; ++i)
        {
            mPayload[2 * i] = static_cast<uint8_t>((mTime[i] & 0xF) << 4);
            mPayload[2 * i + 1] = static_cast<uint8_t>((mBinaryGroups[i] & 0xF) << 4);
        }
        // This needs its own loop after the one above, which assigns whole bytes. In a merged
        // loop, bit 0 of DBB2 would be set in byte 8 at i = 0 and wiped when byte 8 is assigned at
        // i = 4. A DBB1 of 0x05 marks bytes 0 and 2.
        for (uint32_t i = 0; i < cCells; ++i)
        {
            if (((mDBB1 >> i) & 1) != 0)
            {
                mPayload[i] |= cDBBBit;
            }
            if (((mDBB2 >> i) & 1) != 0)
            {
                mPayload[cCells + i] |= cDBBBit;
            }
        }
    }
    mChecksum = Calculate8BitChecksum();
    return status;
}

EKVStatus VLK4AncillaryData_Timecode_ATC::SetDBB1(uint8_t dbb1)
{
    mDBB1 = dbb1;
    return EKV_STATUS_SUCCESS;
}

uint8_t VLK4AncillaryData_Timecode_ATC::GetDBB1() const
{
    return mDBB1;
}

EKVStatus VLK4AncillaryData_Timecode_ATC::SetDBB2(uint8_t dbb2)
{
    mDBB2 = dbb2;
    return EKV_STATUS_SUCCESS;
}

uint8_t VLK4AncillaryData_Timecode_ATC::GetDBB2() const
{
    return mDBB2;
}

EKVStatus VLK4AncillaryData_Timecode_ATC::SetDBB(uint8_t dbb1, uint8_t dbb2)
{
    SetDBB1(dbb1);
    return SetDBB2(dbb2);
}

EKVStatus VLK4AncillaryData_Timecode_ATC::GetDBB(uint8_t& dbb1, uint8_t& dbb2) const
{
    dbb1 = GetDBB1();
    dbb2 = GetDBB2();
    return EKV_STATUS_SUCCESS;
}

// Only the low eight bits are kept, so 258 is stored as 2.
EKVStatus VLK4AncillaryData_Timecode_ATC::SetDBB1PayloadType(uint32_t type)
{
    return SetDBB1(static_cast<uint8_t>(type & 0xFF));
}

EKVStatus VLK4AncillaryData_Timecode_ATC::GetDBB1PayloadType(uint32_t& type) const
{
    const bool known =
        std::find(cKnownPayloadTypes.begin(), cKnownPayloadTypes.end(), mDBB1) != cKnownPayloadTypes.end();
    type = known ? mDBB1 : cUnknownPayloadType;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryDataType
VLK4AncillaryData_Timecode_ATC::RecognizeThisAncillaryData(const VLK4AncillaryData* packet)
{
    // The count must be exactly 16 here, although ParsePayloadData also accepts a longer payload.
    if (packet != nullptr && packet->GetDataCoding() == VLK4_AncillaryDataCoding_Digital &&
        packet->GetDID() == cDID && packet->GetSID() == cSDID && packet->GetDC() == cPayloadSize)
    {
        return VLK4_AncillaryDataType_Timecode_ATC;
    }
    return VLK4_AncillaryDataType_Unknown;
}
