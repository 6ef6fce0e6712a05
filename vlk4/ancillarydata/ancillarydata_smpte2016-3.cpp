/*
 * Translates between an eight-byte packet and an AFD code, a coded-frame bit and four bar values
 * with their flags. A packet has room for only one pair of bars, top and bottom or left and right,
 * and both directions give top and bottom precedence. The setters limit values to what the packet
 * can hold but leave the payload alone, so GeneratePayloadData has to follow them. After
 * conversion from a generic packet, ParsePayloadData has to run before the getters reflect its
 * contents.
 */
#include "vlk4/ancillarydata/ancillarydata_smpte2016-3.h"

#include <algorithm>
#include <new>

namespace
{

constexpr uint8_t cDID = 0x41;
constexpr uint8_t cSDID = 0x05;
constexpr uint32_t cPayloadSize = 8;
// Largest value that fits in the 14 bits of a bar: 6 in the high byte and 8 in the low one.
constexpr uint16_t cMaxBar = 0x3FFF;
// Each mask covers two bits of byte 3. Parsing accepts either bit as the sign of the pair, while
// generating sets both.
constexpr uint8_t cTopBottomBars = 0xC0;
constexpr uint8_t cLeftRightBars = 0x30;
// The high byte of each bar value carries these marker bits.
constexpr uint8_t cBarHighMarker = 0xC0;

uint16_t BarValue(uint8_t high, uint8_t low)
{
    // Strips the two marker bits before joining the bytes: 0xC4 and 0x38 give 4 * 256 + 56 = 1080.
    return static_cast<uint16_t>((high & 0x3F) * 256 + low);
}

} // namespace

VLK4AncillaryData_Smpte2016_3::VLK4AncillaryData_Smpte2016_3()
{
    Init();
}

VLK4AncillaryData_Smpte2016_3::VLK4AncillaryData_Smpte2016_3(const VLK4AncillaryData_Smpte2016_3& other)
    : VLK4AncillaryData_Smpte2016_3()
{
    *this = other;
}

VLK4AncillaryData_Smpte2016_3::VLK4AncillaryData_Smpte2016_3(const VLK4AncillaryData_Smpte2016_3* other)
    : VLK4AncillaryData_Smpte2016_3()
{
    if (other != nullptr)
    {
        *this = *other;
    }
}

VLK4AncillaryData_Smpte2016_3::VLK4AncillaryData_Smpte2016_3(const VLK4AncillaryData* other)
    : VLK4AncillaryData(other)
{
    // Sets all AFD and bar fields to their defaults; the payload is not decoded here.
    Init();
}

VLK4AncillaryData_Smpte2016_3::~VLK4AncillaryData_Smpte2016_3() = default;

VLK4AncillaryData_Smpte2016_3&
VLK4AncillaryData_Smpte2016_3::operator=(const VLK4AncillaryData_Smpte2016_3& other)
{
    if (this != &other)
    {
        VLK4AncillaryData::operator=(other);
        mAFDCode = other.mAFDCode;
        mCodedFrame = other.mCodedFrame;
        mTopFlag = other.mTopFlag;
        mBottomFlag = other.mBottomFlag;
        mLeftFlag = other.mLeftFlag;
        mRightFlag = other.mRightFlag;
        mTop = other.mTop;
        mBottom = other.mBottom;
        mLeft = other.mLeft;
        mRight = other.mRight;
    }
    return *this;
}

void VLK4AncillaryData_Smpte2016_3::Init()
{
    mType = VLK4_AncillaryDataType_Smpte2016_3;
    mCoding = VLK4_AncillaryDataCoding_Digital;
    mDID = cDID;
    mSID = cSDID;
    mAFDCode = 0;
    // The coded frame defaults to 1, not 0, so an untouched object generates 0x04 as byte 0.
    mCodedFrame = 1;
    mTopFlag = false;
    mBottomFlag = false;
    mLeftFlag = false;
    mRightFlag = false;
    mTop = 0;
    mBottom = 0;
    mLeft = 0;
    mRight = 0;
}

EKVStatus VLK4AncillaryData_Smpte2016_3::Clear()
{
    VLK4AncillaryData::Clear();
    Init();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryData_Smpte2016_3::Clone() const
{
    return new (std::nothrow) VLK4AncillaryData_Smpte2016_3(*this);
}

EKVStatus VLK4AncillaryData_Smpte2016_3::ParsePayloadData()
{
    // Longer payloads pass and only the first eight bytes are read; RecognizeThisAncillaryData is
    // stricter and wants exactly eight.
    if (mDC < cPayloadSize)
    {
        Init();
        mGotValidReceiveData = false;
        return EKV_STATUS_FAILED;
    }
    const uint8_t* p = mPayload.get();
    // Bit 2 is the coded frame and bits 6-3 are the AFD code, so 0x44 gives coded frame 1 and code
    // 8.
    mCodedFrame = (p[0] >> 2) & 1;
    mAFDCode = (p[0] >> 3) & 0xF;
    // Cleared first because at most one pair is filled in below; otherwise bars from an earlier
    // packet would survive.
    mTopFlag = mBottomFlag = mLeftFlag = mRightFlag = false;
    mTop = mBottom = mLeft = mRight = 0;
    if ((p[3] & cTopBottomBars) != 0)
    {
        mTopFlag = mBottomFlag = true;
        mTop = BarValue(p[4], p[5]);
        mBottom = BarValue(p[6], p[7]);
    }
    else if ((p[3] & cLeftRightBars) != 0)
    {
        mLeftFlag = mRightFlag = true;
        mLeft = BarValue(p[4], p[5]);
        mRight = BarValue(p[6], p[7]);
    }
    mGotValidReceiveData = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Smpte2016_3::GeneratePayloadData()
{
    mDID = cDID;
    mSID = cSDID;
    const EKVStatus status = AllocDataMemory(cPayloadSize);
    if (EKVSucceeded(status))
    {
        uint8_t* p = mPayload.get();
        // Mirrors ParsePayloadData: code 8 and coded frame 1 give 0x40 | 0x04 = 0x44.
        p[0] = static_cast<uint8_t>(((mAFDCode & 0xF) << 3) | ((mCodedFrame & 1) << 2));
        p[1] = 0;
        p[2] = 0;
        uint8_t flags = 0;
        uint16_t first = 0;
        uint16_t second = 0;
        // One flag is enough to select the pair, and both of its values are then written. If flags
        // of both pairs are set, left and right are not sent.
        if (mTopFlag || mBottomFlag)
        {
            flags = cTopBottomBars;
            first = mTop;
            second = mBottom;
        }
        else if (mLeftFlag || mRightFlag)
        {
            flags = cLeftRightBars;
            first = mLeft;
            second = mRight;
        }
        p[3] = flags;
        // The marker bits are written even without bars, when bytes 4 to 7 become 0xC0, 0, 0xC0,
        // 0. A value of 1080 becomes 0xC4, 0x38.
        p[4] = static_cast<uint8_t>(cBarHighMarker | ((first >> 8) & 0x3F));
        p[5] = static_cast<uint8_t>(first & 0xFF);
        p[6] = static_cast<uint8_t>(cBarHighMarker | ((second >> 8) & 0x3F));
        p[7] = static_cast<uint8_t>(second & 0xFF);
    }
    mChecksum = Calculate8BitChecksum();
    return status;
}

EKVStatus VLK4AncillaryData_Smpte2016_3::SetAFDData(VLK4AncillaryData_SMPTE2016_AFDCodedFrame codedFrame,
                                                    VLK4AncillaryData_SMPTE2016_AFDCode code)
{
    // Out-of-range input is replaced, not masked or refused: a coded frame above 1 becomes 1, and
    // a code of 16 or more becomes 0, so 17 is stored as 0.
    mCodedFrame = codedFrame > 1 ? 1 : codedFrame;
    mAFDCode = code >= 16 ? 0 : code;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Smpte2016_3::GetAFDData(VLK4AncillaryData_SMPTE2016_AFDCodedFrame& codedFrame,
                                                    VLK4AncillaryData_SMPTE2016_AFDCode& code) const
{
    codedFrame = mCodedFrame;
    code = mAFDCode;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Smpte2016_3::SetBarData(bool topFlag, uint16_t top, bool bottomFlag,
                                                    uint16_t bottom, bool leftFlag, uint16_t left,
                                                    bool rightFlag, uint16_t right)
{
    mTopFlag = topFlag;
    // Clamping keeps an oversized value at the limit: 20000 becomes 16383, whereas the 6-bit mask
    // in GeneratePayloadData alone would turn it into 3616.
    mTop = std::min(top, cMaxBar);
    mBottomFlag = bottomFlag;
    mBottom = std::min(bottom, cMaxBar);
    mLeftFlag = leftFlag;
    mLeft = std::min(left, cMaxBar);
    mRightFlag = rightFlag;
    mRight = std::min(right, cMaxBar);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Smpte2016_3::GetBarData(bool& topFlag, uint16_t& top, bool& bottomFlag,
                                                    uint16_t& bottom, bool& leftFlag, uint16_t& left,
                                                    bool& rightFlag, uint16_t& right) const
{
    // Values are returned whatever their flags say, so the caller has to check a flag before using
    // its bar.
    topFlag = mTopFlag;
    top = mTop;
    bottomFlag = mBottomFlag;
    bottom = mBottom;
    leftFlag = mLeftFlag;
    left = mLeft;
    rightFlag = mRightFlag;
    right = mRight;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryDataType
VLK4AncillaryData_Smpte2016_3::RecognizeThisAncillaryData(const VLK4AncillaryData* packet)
{
    if (packet != nullptr && packet->GetDataCoding() == VLK4_AncillaryDataCoding_Digital &&
        packet->GetDID() == cDID && packet->GetSID() == cSDID && packet->GetDC() == cPayloadSize)
    {
        return VLK4_AncillaryDataType_Smpte2016_3;
    }
    return VLK4_AncillaryDataType_Unknown;
}
