/*
 * Draws a caption byte pair as an analog line of 720 luma samples and reads it back from one. For
 * sending, GeneratePayloadData has AllocEncodeBuffer lay out black, clock run-in and start bits,
 * then EncodeLine writes the caption bits over it; mEncodeBufferReady and mDataStart carry that
 * layout from one call to the next. For receiving, ParsePayloadData calls DecodeLine, where
 * CheckDecodeClock finds the run-in and start bits and returns the middle of the first data bit,
 * from which DecodeCharacters samples all sixteen.
 */
#include "vlk4/ancillarydata/ancillarydata_cea608_line21.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

namespace
{

constexpr uint32_t cLineSamples = 720;
constexpr uint8_t cBlack = 16;
constexpr uint8_t cHigh = 126;
constexpr int32_t cEncodeOffset = 7;
// From the offset to the sample before the data start, and to the last sample the caption bits write.
constexpr int32_t cDataStartFromOffset = 270;
constexpr int32_t cLastFromOffset = 703;
// The line is laid out as offset + 7 black, 7 * 27 = 189 clock, 45 black, 3 rising and 26 high
// samples, which add up to offset + 270.
constexpr uint32_t cClockCycles = 7;
constexpr uint32_t cStartBitsBlack = 45;
constexpr uint32_t cStartBitHigh = 26;
constexpr uint32_t cBitLevelSamples = 24;
// A bit is 24 level samples and a transition of 3; eight of them give the distance of 216 between
// the bytes.
constexpr uint32_t cBitSamples = 27;
// Between the same bit of the first and the second byte.
constexpr uint32_t cSecondByteDistance = 216;

constexpr std::array<uint8_t, 27> cc_clock = {16,  17,  22,  29,  38, 49, 61, 74, 86, 98, 108, 116, 122, 125,
                                              125, 122, 116, 108, 98, 86, 74, 61, 49, 38, 29,  22,  17};
constexpr std::array<uint8_t, 3> cc_trans_lo_lo = {16, 16, 16};
constexpr std::array<uint8_t, 3> cc_trans_lo_hi = {36, 71, 106};
constexpr std::array<uint8_t, 3> cc_trans_hi_lo = {106, 71, 36};
constexpr std::array<uint8_t, 3> cc_trans_hi_hi = {126, 126, 126};

// The clock run-in is judged with 71 and up as high, the data bits with above 71.
constexpr uint8_t cClockHigh = 71;
constexpr uint8_t cDataHigh = 71;

// Reads one sample when it lies inside the line.
bool Sample(const uint8_t* samples, uint32_t count, uint32_t index, uint8_t& value)
{
    if (index >= count)
    {
        return false;
    }
    value = samples[index];
    return true;
}

// The return value says whether the sample exists, so a position past the end is taken for neither
// level.
bool IsLow(const uint8_t* samples, uint32_t count, uint32_t index, bool& low)
{
    uint8_t value = 0;
    if (!Sample(samples, count, index, value))
    {
        return false;
    }
    low = value < cClockHigh;
    return true;
}

} // namespace

VLK4AncillaryData_Cea608_Line21::VLK4AncillaryData_Cea608_Line21()
{
    Init();
}

VLK4AncillaryData_Cea608_Line21::VLK4AncillaryData_Cea608_Line21(const VLK4AncillaryData_Cea608_Line21& other)
    : VLK4AncillaryData_Cea608_Line21()
{
    *this = other;
}

VLK4AncillaryData_Cea608_Line21::VLK4AncillaryData_Cea608_Line21(const VLK4AncillaryData_Cea608_Line21* other)
    : VLK4AncillaryData_Cea608_Line21()
{
    if (other != nullptr)
    {
        *this = *other;
    }
}

VLK4AncillaryData_Cea608_Line21::VLK4AncillaryData_Cea608_Line21(const VLK4AncillaryData* other)
    : VLK4AncillaryData_Cea608(other)
{
    Init();
}

VLK4AncillaryData_Cea608_Line21::~VLK4AncillaryData_Cea608_Line21() = default;

VLK4AncillaryData_Cea608_Line21&
VLK4AncillaryData_Cea608_Line21::operator=(const VLK4AncillaryData_Cea608_Line21& other)
{
    if (this != &other)
    {
        VLK4AncillaryData_Cea608::operator=(other);
        mEncodeBufferReady = other.mEncodeBufferReady;
        mDataStart = other.mDataStart;
    }
    return *this;
}

// Runs after the base part is built or cleared and overrides its type and coding. The payload is
// kept, so a packet built from a received one can still be parsed, and the cleared flag makes the
// next encode allocate a new buffer.
void VLK4AncillaryData_Cea608_Line21::Init()
{
    mType = VLK4_AncillaryDataType_Cea608_Line21;
    mCoding = VLK4_AncillaryDataCoding_Analog;
    mDID = 0;
    mSID = 0;
    mEncodeBufferReady = false;
    mDataStart = 0;
}

EKVStatus VLK4AncillaryData_Cea608_Line21::Clear()
{
    VLK4AncillaryData_Cea608::Clear();
    Init();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryData_Cea608_Line21::Clone() const
{
    return new (std::nothrow) VLK4AncillaryData_Cea608_Line21(*this);
}

// A line without captions is no error: the status is success, the valid flag is false and the
// former byte pair stays. A payload of another length fails.
EKVStatus VLK4AncillaryData_Cea608_Line21::ParsePayloadData()
{
    if (mDC != cLineSamples)
    {
        Init();
        mGotValidReceiveData = false;
        return EKV_STATUS_FAILED;
    }
    uint8_t first = 0;
    uint8_t second = 0;
    bool found = false;
    const EKVStatus status = DecodeLine(first, second, found);
    if (EKVSucceeded(status) && found)
    {
        mFirst = first;
        mSecond = second;
        mGotValidReceiveData = true;
    }
    else
    {
        mGotValidReceiveData = false;
    }
    return status;
}

EKVStatus VLK4AncillaryData_Cea608_Line21::GeneratePayloadData()
{
    mDID = 0;
    mSID = 0;
    // A ready buffer is reused, since EncodeLine overwrites the whole stretch of caption bits.
    // mDataStart is 0 until a layout has been made.
    if (!mEncodeBufferReady || mDC != cLineSamples || mDataStart == 0)
    {
        const EKVStatus status = AllocEncodeBuffer();
        if (EKVFailed(status))
        {
            return status;
        }
    }
    EncodeLine(mFirst, mSecond, mDataStart);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Cea608_Line21::AllocEncodeBuffer()
{
    // Cleared first, so a failure on the way makes the next encode start over.
    mEncodeBufferReady = false;
    EKVStatus status = AllocDataMemory(cLineSamples);
    if (EKVFailed(status))
    {
        return status;
    }
    status = InitEncodeBuffer(cEncodeOffset, mDataStart);
    if (EKVFailed(status))
    {
        return status;
    }
    mEncodeBufferReady = true;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryData_Cea608_Line21::DecodeLine(uint8_t& first, uint8_t& second, bool& found) const
{
    found = false;
    if (mDC < cLineSamples)
    {
        return EKV_STATUS_FAILED;
    }
    const uint32_t point = CheckDecodeClock(mPayload.get(), mDC, found);
    if (!found || !DecodeCharacters(mPayload.get(), mDC, point, first, second))
    {
        found = false;
        first = 0xFF;
        second = 0xFF;
    }
    return EKV_STATUS_SUCCESS;
}

// Expects the layout of InitEncodeBuffer. With dataStart 277 it writes 3 + 213 + 3 + 213 + 3 = 435
// samples, 276 to 710. A range that does not fit leaves the payload as it is.
uint8_t* VLK4AncillaryData_Cea608_Line21::EncodeLine(uint8_t first, uint8_t second, uint32_t dataStart)
{
    // The caption bits need dataStart - 1 .. dataStart + 433 inside the payload.
    if (dataStart == 0 || dataStart > mDC || mDC - dataStart < cLastFromOffset - cDataStartFromOffset + 1)
    {
        return mPayload.get();
    }
    uint8_t* out = mPayload.get() + dataStart - 1;
    // Begins on the last high sample of the start bit, hence the level 1 to come from.
    out = EncodeTransition(out, 1, first & 1);
    out = EncodeCharacter(out, first);
    out = EncodeTransition(out, (first >> 7) & 1, second & 1);
    out = EncodeCharacter(out, second);
    EncodeTransition(out, (second >> 7) & 1, 0);
    return mPayload.get();
}

// Offset 7 gives black up to sample 13, the run-in at 14 to 202, black to 247, the rise at 248 to
// 250, high to 276 and dataStart 277. In a line of 720 samples the offset can be at most 16.
EKVStatus VLK4AncillaryData_Cea608_Line21::InitEncodeBuffer(int32_t offset, uint32_t& dataStart)
{
    if (!mPayload || mDC < cLineSamples)
    {
        return EKV_STATUS_FAILED;
    }
    // The whole line, from its leading black to the last transition, must lie inside the payload.
    if (offset < -cEncodeOffset ||
        static_cast<int64_t>(offset) + cLastFromOffset >= static_cast<int64_t>(mDC))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    uint8_t* out = mPayload.get();
    const uint32_t leading = static_cast<uint32_t>(offset + cEncodeOffset);
    out = std::fill_n(out, leading, cBlack);
    for (uint32_t cycle = 0; cycle < cClockCycles; ++cycle)
    {
        out = std::copy(cc_clock.begin(), cc_clock.end(), out);
    }
    out = std::fill_n(out, cStartBitsBlack, cBlack);
    out = std::copy(cc_trans_lo_hi.begin(), cc_trans_lo_hi.end(), out);
    out = std::fill_n(out, cStartBitHigh, cHigh);
    std::fill(out, mPayload.get() + mDC, cBlack);
    dataStart = static_cast<uint32_t>(offset + cDataStartFromOffset);
    return EKV_STATUS_SUCCESS;
}

uint8_t* VLK4AncillaryData_Cea608_Line21::EncodeTransition(uint8_t* destination, uint32_t from, uint32_t to)
{
    const std::array<uint8_t, 3>& table =
        from == 0 ? (to == 0 ? cc_trans_lo_lo : cc_trans_lo_hi) : (to == 0 ? cc_trans_hi_lo : cc_trans_hi_hi);
    return std::copy(table.begin(), table.end(), destination);
}

uint8_t* VLK4AncillaryData_Cea608_Line21::EncodeCharacter(uint8_t* destination, uint8_t byte)
{
    uint8_t* out = destination;
    for (uint32_t bit = 0; bit < 8; ++bit)
    {
        const uint32_t level = (byte >> bit) & 1;
        out = std::fill_n(out, cBitLevelSamples, level != 0 ? cHigh : cBlack);
        // The transition after bit 7 depends on what follows, so EncodeLine writes it. A character
        // takes 8 * 24 + 7 * 3 = 213 samples.
        if (bit < 7)
        {
            out = EncodeTransition(out, level, (byte >> (bit + 1)) & 1);
        }
    }
    return out;
}

// Returns 0 when no run-in is found. For a line laid out at offset 7 the first rise lies between
// samples 20 and 21, so i = 10; the seventh lies between 182 and 183, so k = 162 and m = 163. The
// start bits are then read at 210, 237 and 264, and the result is 291, in the middle of the first
// bit's level run, 279 to 302.
uint32_t VLK4AncillaryData_Cea608_Line21::CheckDecodeClock(const uint8_t* samples, uint32_t count,
                                                           bool& found)
{
    found = false;
    if (samples == nullptr)
    {
        return 0;
    }
    bool low = false;
    bool nextLow = false;
    // The first rising edge of the run-in.
    uint32_t i = 0;
    for (; i < 20; ++i)
    {
        if (!IsLow(samples, count, i + 10, low) || !IsLow(samples, count, i + 11, nextLow))
        {
            return 0;
        }
        if (low && !nextLow)
        {
            break;
        }
    }
    if (i == 20)
    {
        return 0;
    }
    // Each cycle must be high near its peak and low 13 samples later; with i = 10 the first pair
    // is samples 27 and 40.
    for (uint32_t cycle = 0; cycle < cClockCycles; ++cycle)
    {
        if (!IsLow(samples, count, i + 17 + cBitSamples * cycle, low) || low ||
            !IsLow(samples, count, i + 30 + cBitSamples * cycle, nextLow) || !nextLow)
        {
            return 0;
        }
    }
    // The rising edge of the seventh cycle.
    uint32_t k = 155;
    // The exact distance is 6 * 27 = 162. Measuring again here keeps a small error in the clock
    // length from adding up before the data bits.
    for (; k <= 168; ++k)
    {
        if (!IsLow(samples, count, i + k + 10, low) || !IsLow(samples, count, i + k + 11, nextLow))
        {
            return 0;
        }
        if (low && !nextLow)
        {
            break;
        }
    }
    const uint32_t m = k + 1;
    bool startLow1 = false;
    bool startLow2 = false;
    bool startLow3 = false;
    if (!IsLow(samples, count, i + m + 37, startLow1) || !IsLow(samples, count, i + m + 64, startLow2) ||
        !IsLow(samples, count, i + m + 91, startLow3))
    {
        return 0;
    }
    if (!startLow1 || !startLow2 || startLow3)
    {
        return 0;
    }
    found = true;
    return i + m + 118;
}

// Reads the lowest bit first. From point 291 the first byte is sampled at 291, 318 and so on, the
// second from 507 to 696. Parity is not checked.
bool VLK4AncillaryData_Cea608_Line21::DecodeCharacters(const uint8_t* samples, uint32_t count, uint32_t point,
                                                       uint8_t& first, uint8_t& second)
{
    if (samples == nullptr)
    {
        return false;
    }
    uint32_t a = 0;
    uint32_t b = 0;
    for (uint32_t bit = 0; bit < 8; ++bit)
    {
        uint8_t firstSample = 0;
        uint8_t secondSample = 0;
        if (!Sample(samples, count, point + cBitSamples * bit, firstSample) ||
            !Sample(samples, count, point + cSecondByteDistance + cBitSamples * bit, secondSample))
        {
            return false;
        }
        a |= (firstSample > cDataHigh ? 1u : 0u) << bit;
        b |= (secondSample > cDataHigh ? 1u : 0u) << bit;
    }
    first = static_cast<uint8_t>(a);
    second = static_cast<uint8_t>(b);
    return true;
}

VLK4AncillaryDataType
VLK4AncillaryData_Cea608_Line21::RecognizeThisAncillaryData(const VLK4AncillaryData* packet)
{
    if (packet != nullptr && packet->GetDataCoding() == VLK4_AncillaryDataCoding_Analog &&
        (packet->GetLocationLineNumber() == 21 || packet->GetLocationLineNumber() == 284))
    {
        return VLK4_AncillaryDataType_Cea608_Line21;
    }
    return VLK4_AncillaryDataType_Unknown;
}
