/*
 * Keeps one ancillary packet as plain fields with a payload of its own and converts it to and from
 * the byte form of the buffers. InitWithReceivedData takes received bytes apart into the fields;
 * GenerateTransmitData puts them together again, sized by GetRawPacketSize and with flags and line
 * number packed by the GetHeaderByte methods. The payload pointer and its count mDC change
 * together, and loops and copies rely on mDC as the bound. The coding picks the transmit form: a
 * digital packet is cut to one piece with a fresh checksum, an analog one is split into pieces
 * that repeat the stored checksum.
 */
#include "vlk4/ancillarydata/ancillarydata.h"

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <new>

namespace
{

// The buffer formats give a packet 7 bytes around its payload: 0xFF, flags, line, DID, SDID, DC, and
// the checksum after the payload. A piece carries at most 255 payload bytes.
constexpr uint32_t cPacketOverhead = 7;
constexpr uint32_t cMaxPiece = 255;
constexpr uint8_t cPacketStart = 0xFF;

// Gives null instead of throwing when memory runs out, so callers test the pointer and return a
// status. Size 0 still gives a non-null pointer, which AppendPayload needs when both packets are
// empty.
std::unique_ptr<uint8_t[]> NewBytes(uint32_t size)
{
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[size]);
}

// Puts the stream back to decimal and space fill, so later numbers print normally. Without the
// cast to unsigned the byte would come out as a character.
void Hex2(std::ostringstream& out, uint8_t value)
{
    out << std::hex << std::nouppercase << std::setw(2) << std::setfill('0') << unsigned(value) << std::dec
        << std::setfill(' ');
}

} // namespace

VLK4AncillaryData::VLK4AncillaryData()
{
    Init();
}

VLK4AncillaryData::VLK4AncillaryData(const VLK4AncillaryData& other) : VLK4AncillaryData()
{
    *this = other;
}

VLK4AncillaryData::VLK4AncillaryData(const VLK4AncillaryData* other) : VLK4AncillaryData()
{
    if (other != nullptr)
    {
        *this = *other;
    }
}

VLK4AncillaryData::~VLK4AncillaryData() = default;

// Copies the fields, then the payload into a block of its own. No status can be returned, so a
// failed allocation shows only as a data count of 0 beside the copied header fields.
VLK4AncillaryData& VLK4AncillaryData::operator=(const VLK4AncillaryData& other)
{
    // Without this test a self-assignment would free the payload before reading it.
    if (this == &other)
    {
        return *this;
    }
    mDID = other.mDID;
    mSID = other.mSID;
    mChecksum = other.mChecksum;
    mLocation = other.mLocation;
    mCoding = other.mCoding;
    mGotValidReceiveData = other.mGotValidReceiveData;
    mType = other.mType;
    FreeDataMemory();
    const uint32_t count = other.GetDC();
    if (count > 0 && EKVSucceeded(AllocDataMemory(count)) &&
        EKVFailed(other.GetPayloadData(mPayload.get(), count)))
    {
        FreeDataMemory();
    }
    return *this;
}

// Not virtual: derived classes declare an Init of their own for their fields, and the constructors
// and Clear call the one of their own class.
void VLK4AncillaryData::Init()
{
    mDID = 0;
    mSID = 0;
    mChecksum = 0;
    mLocation = VLK4AncillaryDataLocation();
    mCoding = VLK4_AncillaryDataCoding_Digital;
    mGotValidReceiveData = false;
    mType = VLK4_AncillaryDataType_Unknown;
    FreeDataMemory();
}

EKVStatus VLK4AncillaryData::Clear()
{
    Init();
    return EKV_STATUS_SUCCESS;
}

// Gives null when the packet object cannot be allocated. A derived class has to override this, or
// the clone would be cut down to the base part.
VLK4AncillaryData* VLK4AncillaryData::Clone() const
{
    return new (std::nothrow) VLK4AncillaryData(*this);
}

EKVStatus VLK4AncillaryData::SetDID(uint8_t did)
{
    mDID = did;
    return EKV_STATUS_SUCCESS;
}

uint8_t VLK4AncillaryData::GetDID() const
{
    return mDID;
}

EKVStatus VLK4AncillaryData::SetSID(uint8_t sid)
{
    mSID = sid;
    return EKV_STATUS_SUCCESS;
}

uint8_t VLK4AncillaryData::GetSID() const
{
    return mSID;
}

uint32_t VLK4AncillaryData::GetDC() const
{
    return mDC;
}

EKVStatus VLK4AncillaryData::SetChecksum(uint8_t checksum)
{
    mChecksum = checksum;
    return EKV_STATUS_SUCCESS;
}

uint8_t VLK4AncillaryData::GetChecksum() const
{
    return mChecksum;
}

// Adds in 32 bits and returns the low byte. DID 0x61, SDID 0x02 and the payload 0x80 0x80 give
// 0x61 + 0x02 + 0x02 + 0x80 + 0x80 = 0x165, so the checksum is 0x65.
uint8_t VLK4AncillaryData::Calculate8BitChecksum() const
{
    // A digital packet's transmit form stops after 255 payload bytes; a checksum over bytes that are
    // never sent would make every receiver reject the packet.
    const uint32_t carried = mCoding == VLK4_AncillaryDataCoding_Digital ? std::min(mDC, cMaxPiece) : mDC;
    // The count enters as one byte: an analog line of 720 samples adds 720 & 0xFF = 208.
    uint32_t sum = mDID + mSID + (carried & 0xFF);
    for (uint32_t i = 0; i < carried; ++i)
    {
        sum += mPayload[i];
    }
    return static_cast<uint8_t>(sum);
}

bool VLK4AncillaryData::ChecksumOK() const
{
    return mChecksum == Calculate8BitChecksum();
}

EKVStatus VLK4AncillaryData::SetDataLocation(const VLK4AncillaryDataLocation& location)
{
    return SetDataLocation(location.link, location.stream, location.space, location.lineNumber);
}

EKVStatus VLK4AncillaryData::GetDataLocation(VLK4AncillaryDataLocation& location) const
{
    location = mLocation;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData::SetDataLocation(VLK4AncillaryDataLink link, VLK4AncillaryDataVideoStream stream,
                                             VLK4AncillaryDataSpace space, uint16_t line)
{
    // Each setter checks its own value: one that is out of range keeps the stored value while the
    // others are still written. The status returned is that of the line number.
    SetLocationVideoLink(link);
    SetLocationVideoStream(stream);
    SetLocationVideoSpace(space);
    return SetLocationLineNumber(line);
}

EKVStatus VLK4AncillaryData::GetDataLocation(VLK4AncillaryDataLink& link,
                                             VLK4AncillaryDataVideoStream& stream,
                                             VLK4AncillaryDataSpace& space, uint16_t& line) const
{
    link = mLocation.link;
    stream = mLocation.stream;
    space = mLocation.space;
    line = mLocation.lineNumber;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData::SetLocationVideoLink(VLK4AncillaryDataLink link)
{
    // The enum is backed by uint32_t and can hold other values after a cast, so the range is
    // checked before storing.
    if (link > VLK4_AncillaryDataLink_B)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mLocation.link = link;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryDataLink VLK4AncillaryData::GetLocationVideoLink() const
{
    return mLocation.link;
}

EKVStatus VLK4AncillaryData::SetLocationVideoStream(VLK4AncillaryDataVideoStream stream)
{
    if (stream > VLK4_AncillaryDataVideoStream_Y)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mLocation.stream = stream;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryDataVideoStream VLK4AncillaryData::GetLocationVideoStream() const
{
    return mLocation.stream;
}

EKVStatus VLK4AncillaryData::SetLocationVideoSpace(VLK4AncillaryDataSpace space)
{
    if (space > VLK4_AncillaryDataSpace_HANC)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mLocation.space = space;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryDataSpace VLK4AncillaryData::GetLocationVideoSpace() const
{
    return mLocation.space;
}

EKVStatus VLK4AncillaryData::SetLocationLineNumber(uint16_t line)
{
    mLocation.lineNumber = line;
    return EKV_STATUS_SUCCESS;
}

uint16_t VLK4AncillaryData::GetLocationLineNumber() const
{
    return mLocation.lineNumber;
}

EKVStatus VLK4AncillaryData::SetDataCoding(VLK4AncillaryDataCoding coding)
{
    if (coding > VLK4_AncillaryDataCoding_Analog)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mCoding = coding;
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryDataCoding VLK4AncillaryData::GetDataCoding() const
{
    return mCoding;
}

// Replaces the payload by a copy. The old block is released first, so data must not point into
// this packet's own payload, and a failed allocation leaves the packet empty.
EKVStatus VLK4AncillaryData::SetPayloadData(const uint8_t* data, uint32_t size)
{
    if (data == nullptr || size == 0)
    {
        return EKV_STATUS_MISSING;
    }
    const EKVStatus status = AllocDataMemory(size);
    if (EKVFailed(status))
    {
        return status;
    }
    std::memcpy(mPayload.get(), data, size);
    return EKV_STATUS_SUCCESS;
}

// Builds the longer payload beside the old one and swaps it in at the end, so a failure leaves the
// packet as it was.
EKVStatus VLK4AncillaryData::AppendPayloadData(const uint8_t* data, uint32_t size)
{
    if (data == nullptr || size == 0)
    {
        return EKV_STATUS_MISSING;
    }
    // Written as a subtraction because mDC + size could wrap round to a small number.
    if (size > UINT32_MAX - mDC)
    {
        return EKV_STATUS_FAILED;
    }
    std::unique_ptr<uint8_t[]> grown = NewBytes(mDC + size);
    if (!grown)
    {
        return EKV_STATUS_FAILED;
    }
    // An empty packet may hold a null pointer, which memcpy must not be given even for zero bytes.
    if (mDC > 0)
    {
        std::memcpy(grown.get(), mPayload.get(), mDC);
    }
    std::memcpy(grown.get() + mDC, data, size);
    mPayload = std::move(grown);
    mDC += size;
    return EKV_STATUS_SUCCESS;
}

// Unlike AppendPayloadData, accepts an empty source. A packet may be appended to itself: count and
// bytes are read before the payload is replaced, so 10 bytes become 20.
EKVStatus VLK4AncillaryData::AppendPayload(const VLK4AncillaryData* other)
{
    if (other == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const uint32_t added = other->GetDC();
    if (added > UINT32_MAX - mDC)
    {
        return EKV_STATUS_FAILED;
    }
    std::unique_ptr<uint8_t[]> grown = NewBytes(mDC + added);
    if (!grown)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = other->GetPayloadData(grown.get() + mDC, added);
    if (EKVFailed(status))
    {
        return status;
    }
    if (mDC > 0)
    {
        std::memcpy(grown.get(), mPayload.get(), mDC);
    }
    mPayload = std::move(grown);
    mDC += added;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData::GetPayloadData(uint8_t* data, uint32_t size) const
{
    if (data == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (size > mDC)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (size > 0)
    {
        std::memcpy(data, mPayload.get(), size);
    }
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryDataType VLK4AncillaryData::GetAncillaryDataType() const
{
    return mType;
}

EKVStatus VLK4AncillaryData::ParsePayloadData()
{
    mGotValidReceiveData = false;
    return EKV_STATUS_SUCCESS;
}

bool VLK4AncillaryData::GotValidReceiveData() const
{
    return mGotValidReceiveData;
}

EKVStatus VLK4AncillaryData::GeneratePayloadData()
{
    return EKV_STATUS_SUCCESS;
}

// Stores the checksum without testing it; ChecksumOK does that. consumed tells the caller how far
// to move: 0 when the buffer is null or lacks the start byte, the whole size when the packet is
// cut short, otherwise the packet's length. A buffer rejected by these tests leaves the packet
// unchanged. A long analog line takes one call for each piece, since the pieces are not joined
// here.
EKVStatus VLK4AncillaryData::InitWithReceivedData(const uint8_t* buffer, uint32_t size,
                                                  const VLK4AncillaryDataLocation& defaultLocation,
                                                  uint32_t& consumed)
{
    if (buffer == nullptr)
    {
        consumed = 0;
        return EKV_STATUS_MISSING;
    }
    if (size < cPacketOverhead)
    {
        consumed = size;
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (buffer[0] != cPacketStart)
    {
        consumed = 0;
        return EKV_STATUS_BAD_PARAMETER;
    }
    // With a count of 2 the packet has 9 bytes: payload at 6 and 7, checksum at 8.
    const uint32_t count = buffer[5];
    if (size < count + cPacketOverhead)
    {
        consumed = size;
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mDID = buffer[3];
    mSID = buffer[4];
    mChecksum = buffer[6 + count];
    // Taken as a whole first, so the link, for which the header has no bit, stays when the
    // header's values overwrite the rest.
    mLocation = defaultLocation;
    const uint8_t flags = buffer[1];
    if ((flags & 0x80) != 0)
    {
        mCoding = (flags & 0x40) != 0 ? VLK4_AncillaryDataCoding_Analog : VLK4_AncillaryDataCoding_Digital;
        mLocation.stream =
            (flags & 0x20) != 0 ? VLK4_AncillaryDataVideoStream_Y : VLK4_AncillaryDataVideoStream_C;
        mLocation.space = (flags & 0x10) != 0 ? VLK4_AncillaryDataSpace_HANC : VLK4_AncillaryDataSpace_VANC;
        mLocation.lineNumber = static_cast<uint16_t>((flags & 0x0F) * 128 + (buffer[2] & 0x7F));
    }
    // Set before the payload is stored, so the caller can step past this packet even when the
    // allocation fails.
    consumed = count + cPacketOverhead;
    // SetPayloadData refuses size 0, so an empty packet drops the former payload here.
    if (count == 0)
    {
        FreeDataMemory();
        return EKV_STATUS_SUCCESS;
    }
    return SetPayloadData(buffer + 6, count);
}

// A digital payload of 300 bytes is cut to 255 and takes 262 bytes. An analog line of 720 samples
// needs (720 + 254) / 255 = 3 pieces and takes 720 + 21 = 741 bytes. An empty digital packet still
// takes 7 bytes, an empty analog one 0.
EKVStatus VLK4AncillaryData::GetRawPacketSize(uint32_t& size) const
{
    switch (mCoding)
    {
    case VLK4_AncillaryDataCoding_Digital:
        size = std::min(mDC, cMaxPiece) + cPacketOverhead;
        return EKV_STATUS_SUCCESS;
    case VLK4_AncillaryDataCoding_Analog:
        size = mDC + cPacketOverhead * ((mDC + cMaxPiece - 1) / cMaxPiece);
        return EKV_STATUS_SUCCESS;
    default:
        size = 0;
        return EKV_STATUS_FAILED;
    }
}

// Nothing is written unless the whole packet fits. An analog line of 720 samples goes out as
// pieces of 255, 255 and 210, each with a full header.
EKVStatus VLK4AncillaryData::GenerateTransmitData(uint8_t* buffer, uint32_t size, uint32_t& written) const
{
    written = 0;
    uint32_t raw = 0;
    GetRawPacketSize(raw);
    // A raw size of 0 means an unknown coding or an analog packet without samples.
    if (raw == 0 || raw > size || buffer == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    uint8_t* out = buffer;
    uint32_t left = mDC;
    uint32_t offset = 0;
    // The body runs before the test, so an empty digital packet still sends its seven bytes.
    do
    {
        const uint32_t piece = std::min(left, cMaxPiece);
        out[0] = GetHeaderByte1();
        out[1] = GetHeaderByte2();
        out[2] = GetHeaderByte3();
        out[3] = mDID;
        out[4] = mSID;
        out[5] = static_cast<uint8_t>(piece);
        if (mCoding == VLK4_AncillaryDataCoding_Digital)
        {
            // Only the first piece of a digital payload is carried.
            status = GetPayloadData(out + 6, piece);
            out[6 + piece] = Calculate8BitChecksum();
            break;
        }
        if (piece > 0)
        {
            std::memcpy(out + 6, mPayload.get() + offset, piece);
        }
        out[6 + piece] = mChecksum;
        out += piece + cPacketOverhead;
        offset += piece;
        left -= piece;
    } while (left > 0);
    written = raw;
    return status;
}

void VLK4AncillaryData::AppendDebugString(std::ostringstream& out, bool withPayload) const
{
    if (mType == VLK4_AncillaryDataType_Unknown || mType > VLK4_AncillaryDataType_FrameStatusInfo5251)
    {
        const char* coding = mCoding == VLK4_AncillaryDataCoding_Digital  ? "Digital"
                             : mCoding == VLK4_AncillaryDataCoding_Analog ? "Analog"
                                                                          : "???????";
        out << "   Unknown Ancillary Type (" << coding << ")\n";
    }
    out << "   DID = 0x";
    Hex2(out, mDID);
    out << "   SID = 0x";
    Hex2(out, mSID);
    out << "   DC = " << std::dec << mDC << "   Checksum = ";
    Hex2(out, mChecksum);
    out << "\n";
    out << "   Location:\n";
    const char link = mLocation.link == VLK4_AncillaryDataLink_A   ? 'A'
                      : mLocation.link == VLK4_AncillaryDataLink_B ? 'B'
                                                                   : '?';
    const char stream = mLocation.stream == VLK4_AncillaryDataVideoStream_C   ? 'C'
                        : mLocation.stream == VLK4_AncillaryDataVideoStream_Y ? 'Y'
                                                                              : '?';
    const char* space = mLocation.space == VLK4_AncillaryDataSpace_VANC   ? "VANC"
                        : mLocation.space == VLK4_AncillaryDataSpace_HANC ? "HANC"
                                                                          : "????";
    out << "      Link: " << link << "   Stream: " << stream << "   Space: " << space
        << "   Frame Line: " << std::dec << mLocation.lineNumber << "\n";
    out << "\n";
    if (withPayload)
    {
        AppendDebugStringPayload(out);
    }
}

// Prints 16 bytes to a row with a wider gap after every fourth; 18 bytes give one full row and one
// row of two.
void VLK4AncillaryData::AppendDebugStringPayload(std::ostringstream& out) const
{
    out << "   Payload:\n";
    if (mDC == 0)
    {
        out << "      (null)\n";
    }
    for (uint32_t line = 0; line < mDC; line += 16)
    {
        out << "     ";
        const uint32_t end = std::min(mDC, line + 16);
        for (uint32_t i = line; i < end; ++i)
        {
            out << " ";
            Hex2(out, mPayload[i]);
            if ((i - line) % 4 == 3)
            {
                out << " ";
            }
        }
        out << "\n";
    }
    out << "\n";
}

// The old payload goes first, whatever happens next. mDC is set only after a successful
// allocation, so a failure leaves a consistent empty packet.
EKVStatus VLK4AncillaryData::AllocDataMemory(uint32_t size)
{
    FreeDataMemory();
    if (size == 0)
    {
        return EKV_STATUS_FAILED;
    }
    mPayload = NewBytes(size);
    if (!mPayload)
    {
        return EKV_STATUS_FAILED;
    }
    mDC = size;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData::FreeDataMemory()
{
    mPayload.reset();
    mDC = 0;
    return EKV_STATUS_SUCCESS;
}

uint8_t VLK4AncillaryData::GetHeaderByte1() const
{
    return cPacketStart;
}

uint8_t VLK4AncillaryData::GetHeaderByte2() const
{
    uint32_t byte = 0x80;
    if (mCoding == VLK4_AncillaryDataCoding_Analog)
    {
        byte += 0x40;
    }
    if (mLocation.stream == VLK4_AncillaryDataVideoStream_Y)
    {
        byte += 0x20;
    }
    if (mLocation.space == VLK4_AncillaryDataSpace_HANC)
    {
        byte += 0x10;
    }
    byte += (mLocation.lineNumber >> 7) & 0x0F;
    return static_cast<uint8_t>(byte);
}

uint8_t VLK4AncillaryData::GetHeaderByte3() const
{
    return static_cast<uint8_t>(mLocation.lineNumber & 0x7F);
}
