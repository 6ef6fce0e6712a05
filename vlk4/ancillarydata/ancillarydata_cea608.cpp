/*
 * Keeps one caption byte pair beside the packet fields of the base class and converts between raw
 * bytes and 7-bit characters with odd parity. The pair is neither read from nor written to the
 * payload here: a carrier class overrides ParsePayloadData and GeneratePayloadData to link the
 * two.
 */
#include "vlk4/ancillarydata/ancillarydata_cea608.h"

#include <bit>
#include <new>

namespace
{

// The low seven bits hold no ones, so bit 7 is needed to make their number odd.
constexpr uint8_t cNullWithParity = 0x80;

} // namespace

VLK4AncillaryData_Cea608::VLK4AncillaryData_Cea608()
{
    Init();
}

VLK4AncillaryData_Cea608::VLK4AncillaryData_Cea608(const VLK4AncillaryData_Cea608& other)
    : VLK4AncillaryData_Cea608()
{
    *this = other;
}

VLK4AncillaryData_Cea608::VLK4AncillaryData_Cea608(const VLK4AncillaryData_Cea608* other)
    : VLK4AncillaryData_Cea608()
{
    if (other != nullptr)
    {
        *this = *other;
    }
}

VLK4AncillaryData_Cea608::VLK4AncillaryData_Cea608(const VLK4AncillaryData* other) : VLK4AncillaryData(other)
{
    Init();
}

VLK4AncillaryData_Cea608::~VLK4AncillaryData_Cea608() = default;

VLK4AncillaryData_Cea608& VLK4AncillaryData_Cea608::operator=(const VLK4AncillaryData_Cea608& other)
{
    if (this != &other)
    {
        VLK4AncillaryData::operator=(other);
        mFirst = other.mFirst;
        mSecond = other.mSecond;
    }
    return *this;
}

// Touches just the pair and leaves the base fields alone, so the constructor from a general packet
// keeps the payload it copied.
void VLK4AncillaryData_Cea608::Init()
{
    mFirst = cNullWithParity;
    mSecond = cNullWithParity;
}

EKVStatus VLK4AncillaryData_Cea608::Clear()
{
    VLK4AncillaryData::Clear();
    Init();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryData_Cea608::Clone() const
{
    return new (std::nothrow) VLK4AncillaryData_Cea608(*this);
}

EKVStatus VLK4AncillaryData_Cea608::ParsePayloadData()
{
    mGotValidReceiveData = false;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Cea608::GeneratePayloadData()
{
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Cea608::SetCEA608Bytes(uint8_t first, uint8_t second)
{
    mFirst = first;
    mSecond = second;
    return EKV_STATUS_SUCCESS;
}

// valid is the receive flag of the base. The setters leave it alone, so bytes just set can come
// back with valid false.
EKVStatus VLK4AncillaryData_Cea608::GetCEA608Bytes(uint8_t& first, uint8_t& second, bool& valid) const
{
    first = mFirst;
    second = mSecond;
    valid = mGotValidReceiveData;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Cea608::SetCEA608Characters(uint8_t first, uint8_t second)
{
    mFirst = AddOddParity(first);
    mSecond = AddOddParity(second);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Cea608::GetCEA608Characters(uint8_t& first, uint8_t& second, bool& valid) const
{
    first = mFirst & 0x7F;
    second = mSecond & 0x7F;
    valid = mGotValidReceiveData;
    return EKV_STATUS_SUCCESS;
}

// Bit 7 of the input is ignored. 0x41 has two ones and becomes 0xC1; 0x43 has three and stays
// 0x43.
uint8_t VLK4AncillaryData_Cea608::AddOddParity(uint8_t byte) const
{
    const bool oddAlready = (std::popcount(static_cast<unsigned>(byte & 0x7F)) & 1) != 0;
    return oddAlready ? static_cast<uint8_t>(byte & 0x7F) : static_cast<uint8_t>(byte | 0x80);
}

VLK4AncillaryDataType VLK4AncillaryData_Cea608::RecognizeThisAncillaryData(const VLK4AncillaryData*)
{
    return VLK4_AncillaryDataType_Unknown;
}
