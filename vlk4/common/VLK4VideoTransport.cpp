/*
 * Holds a transport as three stored numbers, the standard, frame rate and pixel rate, and works
 * out its line, width and scan answers from them on each call, so no derived value can go stale.
 * Line questions take the standard to VLK4VideoStandardInfo; rates and clocks come from
 * VLK4VideoFormatInfo as scale and duration pairs, and the width combines both sources. Blanking
 * lines are derived from the neighbouring active lines through OffsetLine, which wraps them inside
 * the frame. The single setters do not check the three values against each other, so set all three
 * before reading the width.
 */
#include "vlk4/common/VLK4VideoTransport.h"

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/common/VLK4VideoStandardInfo.h"

namespace
{

constexpr int cStateWords = 8;

// Positions of the saved words, shared by SaveState and RestoreState. Changing a number makes a
// state saved earlier load into the wrong member.
enum : unsigned
{
    cWordVideoStandard = 0,
    cWordFrameRate = 1,
    cWordPixelRate = 2,
};

// Gives a table lookup the status form of the getters. It cannot fail, so a 0 in the output is the
// only sign of an invalid standard.
EKVStatus Copy(uint32_t value, uint32_t& out)
{
    out = value;
    return EKV_STATUS_SUCCESS;
}

} // namespace

VLK4VideoTransport::VLK4VideoTransport()
    : mVideoStandard(VLK4_VideoStandard_Unknown), mFrameRate(VLK4_VideoRate_Unknown),
      mPixelRate(VLK4_PixelRate_Unknown)
{
}

VLK4VideoTransport::VLK4VideoTransport(VLK4VideoFormat format) : VLK4VideoTransport()
{
    // The qualified name fixes the call to this class's version; during construction an override
    // in a derived class could not run anyway.
    VLK4VideoTransport::SetDefaultFormat(format);
}

VLK4VideoTransport::VLK4VideoTransport(VLK4VideoStandard standard, VLK4VideoRate rate,
                                       VLK4PixelRate pixelRate)
    : mVideoStandard(standard), mFrameRate(rate), mPixelRate(pixelRate)
{
}

VLK4VideoTransport::VLK4VideoTransport(const VLK4VideoConfiguration* configuration) : VLK4VideoTransport()
{
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    // A null pointer or a failed query leaves the three zeros of the delegated constructor. A
    // query that succeeds with format 0 does not: SetDefaultFormat turns it into 1920x1080i 29.97.
    if (configuration != nullptr && EKVSucceeded(configuration->GetVideoFormat(format)))
    {
        VLK4VideoTransport::SetDefaultFormat(format);
    }
}

VLK4VideoTransport::VLK4VideoTransport(const VLK4VideoConfiguration& configuration) : VLK4VideoTransport()
{
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    if (EKVSucceeded(configuration.GetVideoFormat(format)))
    {
        VLK4VideoTransport::SetDefaultFormat(format);
    }
}

VLK4VideoTransport::~VLK4VideoTransport() = default;

int VLK4VideoTransport::GetStateSize() const
{
    return cStateWords;
}

uint32_t VLK4VideoTransport::SaveState(unsigned index) const
{
    switch (index)
    {
    case cWordVideoStandard:
        return mVideoStandard;
    case cWordFrameRate:
        return mFrameRate;
    case cWordPixelRate:
        return mPixelRate;
    // The words from 3 to 7 are counted in the state size but carry nothing, so they read as 0
    // here and RestoreState ignores them.
    default:
        return 0;
    }
}

// Stores each word as it comes, without the range checks of the setters. A value past its
// enumeration is therefore kept, and the lookups later have to answer for it.
void VLK4VideoTransport::RestoreState(unsigned index, uint32_t word)
{
    switch (index)
    {
    case cWordVideoStandard:
        mVideoStandard = static_cast<VLK4VideoStandard>(word);
        break;
    case cWordFrameRate:
        mFrameRate = static_cast<VLK4VideoRate>(word);
        break;
    case cWordPixelRate:
        mPixelRate = static_cast<VLK4PixelRate>(word);
        break;
    default:
        break;
    }
}

EKVStatus VLK4VideoTransport::SetDefaultFormat(VLK4VideoFormat format)
{
    if (format == VLK4_VideoFormat_Unknown)
    {
        format = VLK4_VideoFormat_1920x1080i_2997;
    }
    // All three members are replaced together, which keeps them consistent. An invalid format is
    // not refused: its lookups give 0 and those zeros overwrite the previous transport.
    mVideoStandard = VLK4VideoFormatInfo::GetVideoStandard(format);
    mFrameRate = VLK4VideoFormatInfo::GetFrameRate(format);
    mPixelRate = VLK4VideoFormatInfo::GetPixelRate(format);
    return EKV_STATUS_SUCCESS;
}

// The count is the first value past the enumeration, so the comparison refuses it and everything
// above. The frame rate and pixel rate setters follow the same pattern, and each leaves the other
// two members alone.
EKVStatus VLK4VideoTransport::SetVideoStandard(VLK4VideoStandard standard)
{
    if (standard >= cVLK4VideoStandardCount)
    {
        return EKV_STATUS_FAILED;
    }
    mVideoStandard = standard;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoTransport::GetVideoStandard(VLK4VideoStandard& standard) const
{
    standard = mVideoStandard;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoTransport::SetVideoFrameRate(VLK4VideoRate rate)
{
    if (rate >= cVLK4VideoRateCount)
    {
        return EKV_STATUS_FAILED;
    }
    mFrameRate = rate;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoTransport::GetVideoFrameRate(VLK4VideoRate& rate) const
{
    rate = mFrameRate;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoTransport::SetVideoPixelRate(VLK4PixelRate pixelRate)
{
    if (pixelRate >= cVLK4PixelRateCount)
    {
        return EKV_STATUS_FAILED;
    }
    mPixelRate = pixelRate;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoTransport::GetVideoPixelRate(VLK4PixelRate& pixelRate) const
{
    pixelRate = mPixelRate;
    return EKV_STATUS_SUCCESS;
}

// Divides the pixels per second by the lines per second. Both rates are fractions, scale over
// duration, so the frame duration moves to the numerator and the pixel duration to the
// denominator. A 74.25 MHz clock at 25 frames per second over 1125 lines gives 74250000 / (25 *
// 1125) = 2640 samples. The clock is a parameter, so a width can be asked for on a clock other
// than the stored one.
EKVStatus VLK4VideoTransport::WidthOnClock(VLK4PixelRate pixelRate, uint32_t& width) const
{
    const uint64_t pixelScale = VLK4VideoFormatInfo::GetPixelRateScale(pixelRate);
    const uint64_t pixelDuration = VLK4VideoFormatInfo::GetPixelRateDuration(pixelRate);
    const uint64_t frameScale = VLK4VideoFormatInfo::GetVideoRateScale(mFrameRate);
    const uint64_t frameDuration = VLK4VideoFormatInfo::GetVideoRateDuration(mFrameRate);
    const uint64_t lines = VLK4VideoStandardInfo::GetTotalHeight(mVideoStandard);
    // These are the three factors of the divisor; a zero in one of them would make the division
    // below undefined.
    if (pixelDuration == 0 || frameScale == 0 || lines == 0)
    {
        return EKV_STATUS_FAILED;
    }
    // The products are formed in 64 bits before the single division, so a fractional rate loses
    // nothing on the way; only the final quotient is rounded down.
    width = static_cast<uint32_t>(pixelScale * frameDuration / (pixelDuration * frameScale * lines));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4VideoTransport::GetVideoWidth(uint32_t& width) const
{
    return WidthOnClock(mPixelRate, width);
}

EKVStatus VLK4VideoTransport::GetActiveWidth(uint32_t& width) const
{
    return Copy(VLK4VideoStandardInfo::GetActiveWidth(mVideoStandard), width);
}

EKVStatus VLK4VideoTransport::GetVideoHeight(uint32_t& height) const
{
    return Copy(VLK4VideoStandardInfo::GetTotalHeight(mVideoStandard), height);
}

EKVStatus VLK4VideoTransport::GetActiveHeight(uint32_t& height) const
{
    return Copy(VLK4VideoStandardInfo::GetActiveHeight(mVideoStandard), height);
}

EKVStatus VLK4VideoTransport::GetField1ActiveLineStart(uint32_t& line) const
{
    return Copy(VLK4VideoStandardInfo::GetField1ActiveLineStart(mVideoStandard), line);
}

EKVStatus VLK4VideoTransport::GetField1ActiveLineEnd(uint32_t& line) const
{
    return Copy(VLK4VideoStandardInfo::GetField1ActiveLineEnd(mVideoStandard), line);
}

EKVStatus VLK4VideoTransport::GetField2ActiveLineStart(uint32_t& line) const
{
    return Copy(VLK4VideoStandardInfo::GetField2ActiveLineStart(mVideoStandard), line);
}

EKVStatus VLK4VideoTransport::GetField2ActiveLineEnd(uint32_t& line) const
{
    return Copy(VLK4VideoStandardInfo::GetField2ActiveLineEnd(mVideoStandard), line);
}

EKVStatus VLK4VideoTransport::GetField1BlankLineStart(uint32_t& line) const
{
    // Field 1's blanking follows the last active line of the frame.
    const bool oneField =
        VLK4VideoStandardInfo::GetTransportVideoScan(mVideoStandard) == VLK4_VideoScan_Progressive;
    const uint32_t lastActive = oneField ? VLK4VideoStandardInfo::GetField1ActiveLineEnd(mVideoStandard)
                                         : VLK4VideoStandardInfo::GetField2ActiveLineEnd(mVideoStandard);
    return Copy(OffsetLine(lastActive, 1), line);
}

EKVStatus VLK4VideoTransport::GetField1BlankLineEnd(uint32_t& line) const
{
    return Copy(OffsetLine(VLK4VideoStandardInfo::GetField1ActiveLineStart(mVideoStandard), -1), line);
}

EKVStatus VLK4VideoTransport::GetField2BlankLineStart(uint32_t& line) const
{
    // A progressive transport has no field 2, so 0 is returned directly; OffsetLine could not give
    // it, as its lines start at 1. GetField2BlankLineEnd makes the same test.
    if (VLK4VideoStandardInfo::GetTransportVideoScan(mVideoStandard) == VLK4_VideoScan_Progressive)
    {
        return Copy(0, line);
    }
    return Copy(OffsetLine(VLK4VideoStandardInfo::GetField1ActiveLineEnd(mVideoStandard), 1), line);
}

EKVStatus VLK4VideoTransport::GetField2BlankLineEnd(uint32_t& line) const
{
    if (VLK4VideoStandardInfo::GetTransportVideoScan(mVideoStandard) == VLK4_VideoScan_Progressive)
    {
        return Copy(0, line);
    }
    return Copy(OffsetLine(VLK4VideoStandardInfo::GetField2ActiveLineStart(mVideoStandard), -1), line);
}

EKVStatus VLK4VideoTransport::GetFIDTransitionLineHigh(uint32_t& line) const
{
    return Copy(VLK4VideoStandardInfo::GetFIDTransitionLineHigh(mVideoStandard), line);
}

EKVStatus VLK4VideoTransport::GetFIDTransitionLineLow(uint32_t& line) const
{
    return Copy(VLK4VideoStandardInfo::GetFIDTransitionLineLow(mVideoStandard), line);
}

EKVStatus VLK4VideoTransport::GetField1PayloadIDLine(uint32_t& line) const
{
    return Copy(VLK4VideoStandardInfo::GetField1PayloadIDLine(mVideoStandard), line);
}

EKVStatus VLK4VideoTransport::GetField2PayloadIDLine(uint32_t& line) const
{
    return Copy(VLK4VideoStandardInfo::GetField2PayloadIDLine(mVideoStandard), line);
}

EKVStatus VLK4VideoTransport::GetAlignmentLine(uint32_t& line) const
{
    return Copy(VLK4VideoStandardInfo::GetAlignmentLine(mVideoStandard), line);
}

EKVStatus VLK4VideoTransport::GetField1SwitchingLine(uint32_t& line) const
{
    return Copy(VLK4VideoStandardInfo::GetField1SwitchingLine(mVideoStandard), line);
}

EKVStatus VLK4VideoTransport::GetField2SwitchingLine(uint32_t& line) const
{
    return Copy(VLK4VideoStandardInfo::GetField2SwitchingLine(mVideoStandard), line);
}

EKVStatus VLK4VideoTransport::GetVideoScan(VLK4VideoScan& scan) const
{
    scan = VLK4VideoStandardInfo::GetTransportVideoScan(mVideoStandard);
    return EKV_STATUS_SUCCESS;
}

uint32_t VLK4VideoTransport::GetVideoFrameRateScale() const
{
    return VLK4VideoFormatInfo::GetVideoRateScale(mFrameRate);
}

uint32_t VLK4VideoTransport::GetVideoFrameRateDuration() const
{
    return VLK4VideoFormatInfo::GetVideoRateDuration(mFrameRate);
}

uint64_t VLK4VideoTransport::GetVideoPixelRateScale() const
{
    return VLK4VideoFormatInfo::GetPixelRateScale(mPixelRate);
}

uint64_t VLK4VideoTransport::GetVideoPixelRateDuration() const
{
    return VLK4VideoFormatInfo::GetPixelRateDuration(mPixelRate);
}

bool VLK4VideoTransport::IsProgressive() const
{
    return VLK4VideoStandardInfo::IsTransportProgressive(mVideoStandard);
}

bool VLK4VideoTransport::IsTopFieldFirst() const
{
    return VLK4VideoStandardInfo::IsTransportTopFieldFirst(mVideoStandard);
}

bool VLK4VideoTransport::IsBottomFieldFirst() const
{
    return VLK4VideoStandardInfo::IsTransportBottomFieldFirst(mVideoStandard);
}

// The three rate classes look only at the pixel clock, not at the standard. An unknown clock
// belongs to none of them, so all three can be false.
bool VLK4VideoTransport::IsVideoPixelRateSD() const
{
    return mPixelRate == VLK4_PixelRate_13_5 || mPixelRate == VLK4_PixelRate_27;
}

bool VLK4VideoTransport::IsVideoPixelRateHD() const
{
    return mPixelRate == VLK4_PixelRate_74_25_1001 || mPixelRate == VLK4_PixelRate_74_25;
}

bool VLK4VideoTransport::IsVideoPixelRate3G() const
{
    return mPixelRate == VLK4_PixelRate_148_5_1001 || mPixelRate == VLK4_PixelRate_148_5;
}

// Compares the three stored values only; members added by a derived class take no part.
bool VLK4VideoTransport::operator==(const VLK4VideoTransport& other) const
{
    return mVideoStandard == other.mVideoStandard && mFrameRate == other.mFrameRate &&
           mPixelRate == other.mPixelRate;
}

bool VLK4VideoTransport::operator!=(const VLK4VideoTransport& other) const
{
    return !(*this == other);
}

int VLK4VideoTransport::ModuloLines(int line, unsigned total)
{
    if (total == 0)
    {
        return 1;
    }
    const int64_t n = line;
    const int64_t t = total;
    if (n > 0)
    {
        // Subtracting 1 before the division keeps the last line in its own frame: with 1125 lines,
        // 1125 stays 1125 and 1126 becomes 1.
        return static_cast<int>(n - t * static_cast<int64_t>(static_cast<uint64_t>(n - 1) / total));
    }
    // Division truncates toward zero, so one more frame is added to lift the result above 0: with
    // 1125 lines, 0 becomes 1125, -1 becomes 1124 and -1125 becomes 1125.
    return static_cast<int>(n - t * (n / t - 1));
}

int VLK4VideoTransport::ModuloPos(int position, unsigned total)
{
    if (total == 0)
    {
        return 0;
    }
    const int64_t n = position;
    const int64_t t = total;
    if (n >= 0)
    {
        return static_cast<int>(n % t);
    }
    // The remainder operator would give a negative result here. Adding 1 first keeps exact
    // multiples at 0: with a total of 10, -1 becomes 9, -10 becomes 0 and -11 becomes 9.
    return static_cast<int>(n - t * ((n + 1) / t - 1));
}

uint32_t VLK4VideoTransport::OffsetLine(unsigned line, int offset) const
{
    // The sum is formed in 64 bits because mixing unsigned and int would turn a negative offset
    // into a huge number. It must still fit an int for ModuloLines.
    const int64_t moved = static_cast<int64_t>(line) + offset;
    return static_cast<uint32_t>(
        ModuloLines(static_cast<int>(moved), VLK4VideoStandardInfo::GetTotalHeight(mVideoStandard)));
}
