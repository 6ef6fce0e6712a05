/*
 * Adds a second pixel rate, the internal one, to a video transport and derives it from the video
 * format when none is given. The constructors start from an unknown rate or a given one, and those
 * that know a format pass it to SetDefaultFormat, which sets the base class first and then picks
 * the rate. The internal width, scale and duration are worked out from the stored rate at each
 * call, so they follow any change to it.
 */
#include "vlk4/common/VLK4InternalTransport.h"

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"

namespace
{

// One word is used; the other three save as 0 and are ignored on restore.
constexpr int cOwnWords = 4;

enum : unsigned
{
    cWordInternalPixelRate = 0,
};

} // namespace

VLK4InternalTransport::VLK4InternalTransport() : mInternalPixelRate(VLK4_PixelRate_Unknown) {}

VLK4InternalTransport::VLK4InternalTransport(VLK4VideoFormat format) : VLK4InternalTransport()
{
    VLK4InternalTransport::SetDefaultFormat(format);
}

VLK4InternalTransport::VLK4InternalTransport(VLK4VideoStandard standard, VLK4VideoRate rate,
                                             VLK4PixelRate pixelRate, VLK4PixelRate internalPixelRate)
    : VLK4VideoTransport(standard, rate, pixelRate), mInternalPixelRate(internalPixelRate)
{
}

VLK4InternalTransport::VLK4InternalTransport(const VLK4VideoConfiguration* configuration)
    : VLK4InternalTransport()
{
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    // Without a configuration, or when it gives no format, the object stays as the default
    // constructor left it, with the internal rate unknown.
    if (configuration != nullptr && EKVSucceeded(configuration->GetVideoFormat(format)))
    {
        VLK4InternalTransport::SetDefaultFormat(format);
    }
}

VLK4InternalTransport::VLK4InternalTransport(VLK4VideoFormat format, const VLK4SDITransport* sdiTransport)
    : VLK4InternalTransport(format)
{
    // Runs after the format defaults, so the SDI link's standard, frame rate and pixel rate
    // replace them. The internal rate is not touched and still follows the format.
    if (sdiTransport != nullptr)
    {
        sdiTransport->GetVideoStandard(mVideoStandard);
        sdiTransport->GetVideoFrameRate(mFrameRate);
        sdiTransport->GetVideoPixelRate(mPixelRate);
    }
}

VLK4InternalTransport::~VLK4InternalTransport() = default;

int VLK4InternalTransport::GetStateSize() const
{
    return VLK4VideoTransport::GetStateSize() + cOwnWords;
}

uint32_t VLK4InternalTransport::SaveState(unsigned index) const
{
    // The base class's own size, not the virtual one, marks where this class's words begin.
    const unsigned base = static_cast<unsigned>(VLK4VideoTransport::GetStateSize());
    if (index < base)
    {
        return VLK4VideoTransport::SaveState(index);
    }
    return index - base == cWordInternalPixelRate ? static_cast<uint32_t>(mInternalPixelRate) : 0;
}

void VLK4InternalTransport::RestoreState(unsigned index, uint32_t word)
{
    const unsigned base = static_cast<unsigned>(VLK4VideoTransport::GetStateSize());
    if (index < base)
    {
        VLK4VideoTransport::RestoreState(index, word);
        return;
    }
    if (index - base == cWordInternalPixelRate)
    {
        mInternalPixelRate = static_cast<VLK4PixelRate>(word);
    }
}

EKVStatus VLK4InternalTransport::SetDefaultFormat(VLK4VideoFormat format)
{
    // Must come first: the duration read on the next line belongs to the frame rate that this call
    // sets up.
    VLK4VideoTransport::SetDefaultFormat(format);
    // A duration above 1 marks a fractional frame rate, as in 30000/1001, and selects the
    // 148.5/1.001 clock; a whole rate such as 30/1 selects 148.5.
    mInternalPixelRate = GetVideoFrameRateDuration() > 1 ? VLK4_PixelRate_148_5_1001 : VLK4_PixelRate_148_5;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InternalTransport::SetInternalPixelRate(VLK4PixelRate pixelRate)
{
    // Rejects the count itself and anything above it, leaving the earlier rate in place. The
    // constructors and RestoreState store a rate without this test.
    if (pixelRate >= cVLK4PixelRateCount)
    {
        return EKV_STATUS_FAILED;
    }
    mInternalPixelRate = pixelRate;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InternalTransport::GetInternalPixelRate(VLK4PixelRate& pixelRate) const
{
    pixelRate = mInternalPixelRate;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4InternalTransport::GetInternalWidth(uint32_t& width) const
{
    // Uses the base class's width calculation with the internal rate in place of the transport's
    // own, and passes its status on.
    return WidthOnClock(mInternalPixelRate, width);
}

uint64_t VLK4InternalTransport::GetInternalPixelRateScale() const
{
    return VLK4VideoFormatInfo::GetPixelRateScale(mInternalPixelRate);
}

uint64_t VLK4InternalTransport::GetInternalPixelRateDuration() const
{
    return VLK4VideoFormatInfo::GetPixelRateDuration(mInternalPixelRate);
}

bool VLK4InternalTransport::operator==(const VLK4InternalTransport& other) const
{
    // The base class compares its part first; two transports that differ only in internal rate are
    // unequal.
    return VLK4VideoTransport::operator==(other) && mInternalPixelRate == other.mInternalPixelRate;
}

bool VLK4InternalTransport::operator!=(const VLK4InternalTransport& other) const
{
    return !(*this == other);
}
