/*
 * Turns timecode into the luma waveform of one analog line and reads it back. Encoding walks a
 * single write position through the line, drawing pairs of bits with shaped edges while a CRC
 * register takes in the same bits. Decoding finds the first rising edge, takes its timing afresh
 * from the falling sync edge of each group, and lets the CRC both validate the code and reveal its
 * data type. The time and binary-group cells of the base class are the source for one direction
 * and the target of the other.
 */
#include "vlk4/ancillarydata/ancillarydata_timecode_vitc.h"

#include <algorithm>
#include <array>
#include <new>

namespace
{

constexpr uint32_t cLineSamples = 720;
constexpr uint8_t cBlack = 16;
constexpr uint8_t cHigh = 192;
// A sample above this reads as 1.
constexpr uint8_t cThreshold = 102;
// The nine groups of five 15-sample pairs take 675 samples and the closing edge four more, so the
// code ends after 26 + 675 + 4 = 705 samples.
constexpr uint32_t cLeadingBlack = 26;
constexpr uint32_t cGroups = 9;
constexpr uint32_t cDataGroups = 8;
constexpr uint32_t cLevelSamples = 4;

// Indexed [from][to].
constexpr std::array<std::array<std::array<uint8_t, 4>, 2>, 2> cNormalTransition = {{
    {{{16, 16, 16, 16}, {42, 104, 166, 192}}},
    {{{166, 104, 42, 16}, {192, 192, 192, 192}}},
}};
// The edge inside a pair takes three samples against four between pairs, which lets two bits share
// the odd width of 15. In both tables a rising edge first reads as 1 at its second sample, 104 or
// 148 against the threshold of 102.
constexpr std::array<std::array<std::array<uint8_t, 3>, 2>, 2> cHalfTransition = {{
    {{{16, 16, 16}, {60, 148, 192}}},
    {{{148, 60, 16}, {192, 192, 192}}},
}};

// The value the CRC byte is combined with, by data type; data type 0 is sent as 1.
constexpr std::array<uint8_t, 4> cCRCCombine = {0x00, 0x00, 0xFF, 0x0F};

} // namespace

VLK4AncillaryData_Timecode_VITC::VLK4AncillaryData_Timecode_VITC()
{
    Init();
}

VLK4AncillaryData_Timecode_VITC::VLK4AncillaryData_Timecode_VITC(const VLK4AncillaryData_Timecode_VITC& other)
    : VLK4AncillaryData_Timecode_VITC()
{
    *this = other;
}

VLK4AncillaryData_Timecode_VITC::VLK4AncillaryData_Timecode_VITC(const VLK4AncillaryData_Timecode_VITC* other)
    : VLK4AncillaryData_Timecode_VITC()
{
    if (other != nullptr)
    {
        *this = *other;
    }
}

// Only the base part is taken over. Init then puts this kind's type, coding and IDs in place of
// the copied ones, and the samples wait for ParsePayloadData.
VLK4AncillaryData_Timecode_VITC::VLK4AncillaryData_Timecode_VITC(const VLK4AncillaryData* other)
    : VLK4AncillaryData_Timecode(other)
{
    Init();
}

VLK4AncillaryData_Timecode_VITC::~VLK4AncillaryData_Timecode_VITC() = default;

VLK4AncillaryData_Timecode_VITC&
VLK4AncillaryData_Timecode_VITC::operator=(const VLK4AncillaryData_Timecode_VITC& other)
{
    if (this != &other)
    {
        VLK4AncillaryData_Timecode::operator=(other);
        mVITCDataType = other.mVITCDataType;
    }
    return *this;
}

void VLK4AncillaryData_Timecode_VITC::Init()
{
    mType = VLK4_AncillaryDataType_Timecode_VITC;
    mCoding = VLK4_AncillaryDataCoding_Analog;
    mDID = 0;
    mSID = 0;
    mVITCDataType = 0;
}

EKVStatus VLK4AncillaryData_Timecode_VITC::Clear()
{
    VLK4AncillaryData_Timecode::Clear();
    Init();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryData_Timecode_VITC::Clone() const
{
    return new (std::nothrow) VLK4AncillaryData_Timecode_VITC(*this);
}

EKVStatus VLK4AncillaryData_Timecode_VITC::ParsePayloadData()
{
    if (mDC < cLineSamples)
    {
        // The data type falls back to 0, while the time and binary-group cells keep their values.
        Init();
        mGotValidReceiveData = false;
        return EKV_STATUS_FAILED;
    }
    mGotValidReceiveData = DecodeLine(mPayload.get(), mDC);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Timecode_VITC::GeneratePayloadData()
{
    mDID = 0;
    mSID = 0;
    const EKVStatus status = AllocDataMemory(cLineSamples);
    if (EKVSucceeded(status))
    {
        EncodeLine(mPayload.get(), mDC);
    }
    mChecksum = Calculate8BitChecksum();
    return status;
}

VLK4AncillaryData_Timecode_VITC_Type VLK4AncillaryData_Timecode_VITC::GetVITCDataType() const
{
    return mVITCDataType;
}

EKVStatus VLK4AncillaryData_Timecode_VITC::SetVITCDataType(VLK4AncillaryData_Timecode_VITC_Type type)
{
    // 0 cannot be set here; it comes from Init or from a CRC mismatch in DecodeLine.
    if (type < 1 || type > 3)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mVITCDataType = type;
    return EKV_STATUS_SUCCESS;
}

bool VLK4AncillaryData_Timecode_VITC::DecodeLine(const uint8_t* samples, uint32_t count)
{
    if (samples == nullptr)
    {
        return false;
    }
    // Every position is checked against the line: a malformed line from the device must not carry the
    // search steps outside it.
    auto level = [samples, count](uint32_t position, bool& one)
    {
        if (position >= count)
        {
            return false;
        }
        one = getVITCLevel(position, samples);
        return true;
    };
    bool one = false;
    // The line must read 0 here, so that the first 1 found below is a real rising edge and not a
    // line that starts high.
    if (!level(10, one) || one)
    {
        return false;
    }
    // The first sample of the first sync bit.
    uint32_t i = 11;
    // In a line from EncodeLine the edge runs 42, 104, 166, 192 from sample 26, so the first 1 is
    // found at sample 27.
    for (; i <= 29; ++i)
    {
        if (!level(i, one))
        {
            return false;
        }
        if (one)
        {
            break;
        }
    }
    if (i > 29)
    {
        return false;
    }
    // Three further samples at 1 are required, so a short spike does not pass for the sync bit.
    for (uint32_t k = 1; k <= 3; ++k)
    {
        if (!level(i + k, one) || !one)
        {
            return false;
        }
    }
    // An edge at 27 gives 30 here, the first sample of the sync bit's flat top.
    uint32_t position = i + 3;
    uint8_t crc = 0;
    uint8_t bytes[cGroups] = {};
    uint32_t group = 0;
    for (; group < cGroups; ++group)
    {
        // The end of the group's 1 sync bit.
        uint32_t k = 1;
        // Samples 31 to 34 still read 1 (34 is 148) and sample 35 is 60, so the first group stops
        // at k = 5. No fall within seven samples means that the group is missing.
        for (; k <= 7; ++k)
        {
            if (!level(position + k, one))
            {
                return false;
            }
            if (!one)
            {
                break;
            }
        }
        if (k > 7)
        {
            break;
        }
        // The sync bits enter the CRC as constants because the edge has already proved them;
        // EncodeLine feeds the same two.
        addToCRC(1, crc);
        addToCRC(0, crc);
        // 30 + 5 + 11 = 46, inside the flat part of bit 0 (45 to 48). Measuring from each group's
        // own falling edge keeps timing errors from adding up along the line.
        position += k + 11;
        uint32_t byte = 0;
        for (uint32_t bit = 0; bit < 8; ++bit)
        {
            if (!level(position, one))
            {
                return false;
            }
            addToCRC(one ? 1 : 0, crc);
            byte |= (one ? 1u : 0u) << bit;
            // A bit is 7.5 samples wide, so the steps alternate: 46, 53, 61, 68, 76, 83, 91, 98.
            // The last step leads to 106, on the flat top of the next sync bit (105 to 108), where
            // the next search begins.
            position += (bit % 2 == 0) ? 7 : 8;
        }
        bytes[group] = static_cast<uint8_t>(byte);
    }
    if (group < cGroups)
    {
        return false;
    }
    // The ninth group has gone through the register too. Eight rotations bring the register back
    // to its earlier value, now XORed with the received CRC byte, so what remains is the combine
    // value chosen by the sender.
    switch (crc)
    {
    case 0x00:
        mVITCDataType = 1;
        break;
    case 0xFF:
        mVITCDataType = 2;
        break;
    case 0x0F:
        mVITCDataType = 3;
        break;
    default:
        mVITCDataType = 0;
        return false;
    }
    // The cells are written only after the CRC has matched, so a rejected line cannot leave half a
    // timecode. The ninth byte was needed only for the CRC.
    for (uint32_t g = 0; g < cDataGroups; ++g)
    {
        SetTimeHexValue(g, bytes[g] & 0x0F, 0xF);
        SetBinaryGroupHexValue(g, static_cast<uint8_t>(bytes[g] >> 4), 0xF);
    }
    return true;
}

bool VLK4AncillaryData_Timecode_VITC::EncodeLine(uint8_t* samples, uint32_t count) const
{
    if (samples == nullptr || count < cLineSamples)
    {
        return false;
    }
    std::fill_n(samples, cLeadingBlack, cBlack);
    uint32_t position = cLeadingBlack;
    uint32_t previous = 0;
    uint8_t crc = 0;
    for (uint32_t g = 0; g < cDataGroups; ++g)
    {
        // Time digit 5 with binary group 3 gives 0x35, sent as 1 0 1 0 1 1 0 0.
        const uint32_t byte = static_cast<uint32_t>(((mBinaryGroups[g] & 0xF) << 4) | (mTime[g] & 0xF));
        // Here previous is still the last bit of the group before, so the edge into the sync bit
        // starts from the right level.
        DoVITCBitPair(samples, position, previous, 1, 0);
        addToCRC(1, crc);
        addToCRC(0, crc);
        previous = 0;
        for (uint32_t bit = 0; bit < 8; bit += 2)
        {
            const uint32_t first = (byte >> bit) & 1;
            const uint32_t second = (byte >> (bit + 1)) & 1;
            DoVITCBitPair(samples, position, previous, first, second);
            addToCRC(first, crc);
            addToCRC(second, crc);
            previous = second;
        }
    }
    DoVITCBitPair(samples, position, previous, 1, 0);
    addToCRC(1, crc);
    addToCRC(0, crc);
    // XOR with the combine value makes the receiver's register end on that value. The bound keeps
    // the index inside the four-entry table.
    const uint32_t check = crc ^ cCRCCombine[mVITCDataType <= 3 ? mVITCDataType : 0];
    previous = 0;
    // The most significant bit must go first: it is rotated seven more times in the receiver and
    // so lines up with bit 7 of the register.
    for (int bit = 7; bit > 0; bit -= 2)
    {
        const uint32_t first = (check >> bit) & 1;
        const uint32_t second = (check >> (bit - 1)) & 1;
        DoVITCBitPair(samples, position, previous, first, second);
        previous = second;
    }
    // Brings the line down smoothly when the last CRC bit was 1; after a 0 it just writes four
    // black samples.
    DoNormalTransition(samples, position, previous, 0);
    std::fill(samples + position, samples + count, cBlack);
    return true;
}

bool VLK4AncillaryData_Timecode_VITC::getVITCLevel(uint32_t position, const uint8_t* samples)
{
    return samples[position] > cThreshold;
}

uint8_t VLK4AncillaryData_Timecode_VITC::addToCRC(uint32_t bit, uint8_t& crc)
{
    crc = static_cast<uint8_t>(((crc << 1) | (crc >> 7)) ^ (bit & 1));
    return crc;
}

void VLK4AncillaryData_Timecode_VITC::DoVITCPixel(uint8_t* samples, uint32_t position, uint8_t value)
{
    samples[position] = value;
}

// Advances the position by 4 + 4 + 3 + 4 = 15 samples. The caller passes the preceding bit, as the
// first edge depends on it, and must have room for the whole pair.
void VLK4AncillaryData_Timecode_VITC::DoVITCBitPair(uint8_t* samples, uint32_t& position, uint32_t previous,
                                                    uint32_t first, uint32_t second)
{
    DoNormalTransition(samples, position, previous, first);
    for (uint32_t i = 0; i < cLevelSamples; ++i)
    {
        DoVITCPixel(samples, position++, first != 0 ? cHigh : cBlack);
    }
    DoHalfTransition(samples, position, first, second);
    for (uint32_t i = 0; i < cLevelSamples; ++i)
    {
        DoVITCPixel(samples, position++, second != 0 ? cHigh : cBlack);
    }
}

void VLK4AncillaryData_Timecode_VITC::DoNormalTransition(uint8_t* samples, uint32_t& position, uint32_t from,
                                                         uint32_t to)
{
    for (uint8_t value : cNormalTransition[from != 0][to != 0])
    {
        DoVITCPixel(samples, position++, value);
    }
}

void VLK4AncillaryData_Timecode_VITC::DoHalfTransition(uint8_t* samples, uint32_t& position, uint32_t from,
                                                       uint32_t to)
{
    for (uint8_t value : cHalfTransition[from != 0][to != 0])
    {
        DoVITCPixel(samples, position++, value);
    }
}

VLK4AncillaryDataType
VLK4AncillaryData_Timecode_VITC::RecognizeThisAncillaryData(const VLK4AncillaryData* packet)
{
    // Goes by coding and line number alone; the samples are not looked at, so a recognised line
    // may still fail to decode.
    if (packet != nullptr && packet->GetDataCoding() == VLK4_AncillaryDataCoding_Analog &&
        (packet->GetLocationLineNumber() == 14 || packet->GetLocationLineNumber() == 277))
    {
        return VLK4_AncillaryDataType_Timecode_VITC;
    }
    return VLK4_AncillaryDataType_Unknown;
}
