/*
 * Adds to a video transport the way its signal is carried over SDI: a mapping and a link. Setting
 * a format first fills the base class's standard, frame rate and pixel rate, then changes them to
 * what the chosen mapping carries and settles an automatic mapping on a concrete one. The link
 * count and the link and 3G tests read the stored mapping alone, while the SD and HD tests also
 * look at the pixel rate. The plain setters store their value without redoing any of that.
 */
#include "vlk4/common/VLK4SDITransport.h"

#include "vlk4/common/VLK4VideoConfiguration.h"

namespace
{

// Only the first two words hold data; the other two save as 0 and are ignored on restore.
constexpr int cOwnWords = 4;

// Offsets after the base class's words. They fix the saved layout, so renumbering them would load
// older states into the wrong fields.
enum : unsigned
{
    cWordTransportMap = 0,
    cWordTransportLink = 1,
};

// Both ends are included. This relies on the maps of one family having consecutive values.
bool IsMapIn(VLK4TransportMap map, uint32_t first, uint32_t last)
{
    return map >= first && map <= last;
}

} // namespace

VLK4SDITransport::VLK4SDITransport()
    : mTransportMap(VLK4_TransportMap_Automatic), mTransportLink(VLK4_TransportLink_Unknown)
{
}

VLK4SDITransport::VLK4SDITransport(VLK4VideoFormat format, VLK4TransportMap map, VLK4TransportLink link)
    : VLK4SDITransport()
{
    VLK4SDITransport::SetDefaultFormat(format, map, link);
}

// Takes the values as given: no rate is converted and an automatic map stays automatic, unlike the
// constructors that start from a format.
VLK4SDITransport::VLK4SDITransport(VLK4VideoStandard standard, VLK4VideoRate rate, VLK4PixelRate pixelRate,
                                   VLK4TransportMap map, VLK4TransportLink link)
    : VLK4VideoTransport(standard, rate, pixelRate), mTransportMap(map), mTransportLink(link)
{
}

// With a null configuration, or one that cannot give its format, the map stays automatic and the
// link unknown, and both arguments are dropped without any error.
VLK4SDITransport::VLK4SDITransport(const VLK4VideoConfiguration* configuration, VLK4TransportMap map,
                                   VLK4TransportLink link)
    : VLK4SDITransport()
{
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    if (configuration != nullptr && EKVSucceeded(configuration->GetVideoFormat(format)))
    {
        VLK4SDITransport::SetDefaultFormat(format, map, link);
    }
}

VLK4SDITransport::~VLK4SDITransport() = default;

int VLK4SDITransport::GetStateSize() const
{
    return VLK4VideoTransport::GetStateSize() + cOwnWords;
}

uint32_t VLK4SDITransport::SaveState(unsigned index) const
{
    // Must be the base class's own count. An unqualified call would include this class's words and
    // pass their indices to the base.
    const unsigned base = static_cast<unsigned>(VLK4VideoTransport::GetStateSize());
    if (index < base)
    {
        return VLK4VideoTransport::SaveState(index);
    }
    switch (index - base)
    {
    case cWordTransportMap:
        return mTransportMap;
    case cWordTransportLink:
        return mTransportLink;
    default:
        return 0;
    }
}

// Words go straight into the fields without the adjustments of SetDefaultFormat, so already
// converted rates are not converted again.
void VLK4SDITransport::RestoreState(unsigned index, uint32_t word)
{
    const unsigned base = static_cast<unsigned>(VLK4VideoTransport::GetStateSize());
    if (index < base)
    {
        VLK4VideoTransport::RestoreState(index, word);
        return;
    }
    switch (index - base)
    {
    case cWordTransportMap:
        mTransportMap = static_cast<VLK4TransportMap>(word);
        break;
    case cWordTransportLink:
        mTransportLink = static_cast<VLK4TransportLink>(word);
        break;
    default:
        break;
    }
}

// Leaves the link out, so the two links of one dual-link signal count as the same transport.
bool VLK4SDITransport::isSameTransport(const VLK4SDITransport& other) const
{
    return VLK4VideoTransport::operator==(other) && mTransportMap == other.mTransportMap;
}

EKVStatus VLK4SDITransport::SetDefaultFormat(VLK4VideoFormat format, VLK4TransportMap map,
                                             VLK4TransportLink link)
{
    // Has to come first, as the steps below read and convert the values it sets.
    VLK4VideoTransport::SetDefaultFormat(format);

    // A 3G pixel rate does not fit on a single link, so the request falls back to automatic and
    // ends as 3GA_1.
    if (map == VLK4_TransportMap_SingleLink && IsVideoPixelRate3G())
    {
        map = VLK4_TransportMap_Automatic;
    }
    if (IsMapIn(map, VLK4_TransportMap_3GA_2, VLK4_TransportMap_3GA_4))
    {
        // These maps run at the 3G clock even for slower formats: 74.25 becomes 148.5. A rate
        // already at 148.5 gives unknown here and is kept.
        const VLK4PixelRate raised = PixelRate3Ga(mPixelRate);
        if (raised != VLK4_PixelRate_Unknown)
        {
            mPixelRate = raised;
        }
    }
    // Each of the two links carries half the signal: 1080p at 60 with a 148.5 pixel rate becomes
    // 1080i at 30 with 74.25.
    if (map == VLK4_TransportMap_DualLink_1 || map == VLK4_TransportMap_3GB_2)
    {
        const VLK4VideoStandard standard = Standard3Gb(mVideoStandard);
        const VLK4VideoRate rate = FrameRate3Gb(mFrameRate);
        const VLK4PixelRate pixelRate = PixelRate3Gb(mPixelRate);
        // All three values convert or none does. 1080p at 25 has no halved frame rate, so its
        // values stay untouched and the map falls back to automatic.
        if (standard != VLK4_VideoStandard_Unknown && rate != VLK4_VideoRate_Unknown &&
            pixelRate != VLK4_PixelRate_Unknown)
        {
            mVideoStandard = standard;
            mFrameRate = rate;
            mPixelRate = pixelRate;
        }
        else
        {
            map = VLK4_TransportMap_Automatic;
        }
    }
    // Comes last because the steps above may have fallen back to automatic.
    if (map == VLK4_TransportMap_Automatic)
    {
        map = IsVideoPixelRate3G() ? VLK4_TransportMap_3GA_1 : VLK4_TransportMap_SingleLink;
    }

    mTransportMap = map;
    mTransportLink = link == VLK4_TransportLink_Unknown ? VLK4_TransportLink_1 : link;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDITransport::SetTransportMap(VLK4TransportMap map)
{
    mTransportMap = map;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDITransport::GetTransportMap(VLK4TransportMap& map) const
{
    map = mTransportMap;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDITransport::SetTransportLink(VLK4TransportLink link)
{
    mTransportLink = link;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDITransport::GetTransportLink(VLK4TransportLink& link) const
{
    link = mTransportLink;
    return EKV_STATUS_SUCCESS;
}

// For a map in none of the four families, such as one still automatic, the count is set to 0 and
// the call fails.
EKVStatus VLK4SDITransport::GetNumberOfTransportLinks(uint32_t& links) const
{
    if (IsTransportSingleLink() || IsTransport3Ga())
    {
        links = 1;
        return EKV_STATUS_SUCCESS;
    }
    if (IsTransportDualLink() || IsTransport3Gb())
    {
        links = 2;
        return EKV_STATUS_SUCCESS;
    }
    links = 0;
    return EKV_STATUS_FAILED;
}

bool VLK4SDITransport::IsTransportSingleLink() const
{
    return mTransportMap == VLK4_TransportMap_SingleLink;
}

bool VLK4SDITransport::IsTransportDualLink() const
{
    return IsMapIn(mTransportMap, VLK4_TransportMap_DualLink_1, VLK4_TransportMap_DualLink_4);
}

bool VLK4SDITransport::IsTransportSD() const
{
    return !IsTransport3G() && IsVideoPixelRateSD();
}

// The map outranks the pixel rate: a 3GB_2 transport stores the halved 74.25 rate but is still 3G,
// not HD.
bool VLK4SDITransport::IsTransportHD() const
{
    return !IsTransport3G() && IsVideoPixelRateHD();
}

bool VLK4SDITransport::IsTransport3G() const
{
    return IsTransport3Ga() || IsTransport3Gb();
}

bool VLK4SDITransport::IsTransport3Ga() const
{
    return IsMapIn(mTransportMap, VLK4_TransportMap_3GA_1, VLK4_TransportMap_3GA_4);
}

bool VLK4SDITransport::IsTransport3Gb() const
{
    return IsMapIn(mTransportMap, VLK4_TransportMap_3GB_1, VLK4_TransportMap_3GB_5);
}

// An unknown result from this or the next two conversions makes SetDefaultFormat give up the
// two-link map.
VLK4VideoStandard VLK4SDITransport::Standard3Gb(VLK4VideoStandard standard) const
{
    switch (standard)
    {
    case VLK4_VideoStandard_1080p:
        return VLK4_VideoStandard_1080i;
    case VLK4_VideoStandard_2k1080p:
        return VLK4_VideoStandard_2k1080i;
    default:
        return VLK4_VideoStandard_Unknown;
    }
}

VLK4VideoRate VLK4SDITransport::FrameRate3Gb(VLK4VideoRate rate) const
{
    switch (rate)
    {
    case VLK4_VideoRate_4795:
        return VLK4_VideoRate_2398;
    case VLK4_VideoRate_4800:
        return VLK4_VideoRate_2400;
    case VLK4_VideoRate_5000:
        return VLK4_VideoRate_2500;
    case VLK4_VideoRate_5994:
        return VLK4_VideoRate_2997;
    case VLK4_VideoRate_6000:
        return VLK4_VideoRate_3000;
    default:
        return VLK4_VideoRate_Unknown;
    }
}

VLK4PixelRate VLK4SDITransport::PixelRate3Gb(VLK4PixelRate pixelRate) const
{
    switch (pixelRate)
    {
    case VLK4_PixelRate_148_5_1001:
        return VLK4_PixelRate_74_25_1001;
    case VLK4_PixelRate_148_5:
        return VLK4_PixelRate_74_25;
    default:
        return VLK4_PixelRate_Unknown;
    }
}

// The reverse of PixelRate3Gb, keeping the 1001 variants apart from the whole rates.
VLK4PixelRate VLK4SDITransport::PixelRate3Ga(VLK4PixelRate pixelRate) const
{
    switch (pixelRate)
    {
    case VLK4_PixelRate_74_25_1001:
        return VLK4_PixelRate_148_5_1001;
    case VLK4_PixelRate_74_25:
        return VLK4_PixelRate_148_5;
    default:
        return VLK4_PixelRate_Unknown;
    }
}

bool VLK4SDITransport::operator==(const VLK4SDITransport& other) const
{
    return isSameTransport(other) && mTransportLink == other.mTransportLink;
}

bool VLK4SDITransport::operator!=(const VLK4SDITransport& other) const
{
    return !(*this == other);
}
