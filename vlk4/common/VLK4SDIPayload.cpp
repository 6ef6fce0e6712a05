/*
 * Translates between a four-byte SDI payload identifier and the video configuration and transport
 * it describes. ConfigurePayload builds the bytes from a configuration and a transport, while the
 * small getters decode one field each. GetVideoConfiguration and GetSDITransport collect those
 * fields in a Fields value, derive format, rate, map and link from it, and only then write to the
 * caller's object. The four bytes are the sole state, and the lookup tables are built at compile
 * time. The encoding helpers and the decoding getters have to agree on codes and bit positions, so
 * a change on one side needs its counterpart on the other.
 */
#include "vlk4/common/VLK4SDIPayload.h"

#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/common/VLK4VideoStandardInfo.h"

#include <array>
#include <cstddef>
#include <initializer_list>

namespace
{

constexpr uint8_t cByte2Progressive = 0x40;
constexpr uint8_t cByte2ProgressiveTransport = 0x80;
constexpr uint8_t cByte3Horizontal2048 = 0x40;
constexpr uint8_t cByte3Aspect16x9 = 0x80;
// Lies directly below the two channel bits. For code A0, GetVPIDChannel reads this bit as the
// lowest of a three-bit channel number.
constexpr uint8_t cByte4SecondLink = 0x20;
constexpr unsigned cByte4ChannelShift = 6;

// Both ends are included, so a single format has equal first and last values.
struct CodeRange
{
    uint32_t first;
    uint32_t last;
    uint8_t code;
};

// The payload code of each format on a single link; a format outside these has none.
constexpr CodeRange cSingleLinkCodes[] = {
    {1, 4, 0x81},   {7, 8, 0x81},   {5, 6, 0x82},   {9, 9, 0x82},   {10, 17, 0x84}, {18, 30, 0x85},
    {36, 48, 0x85}, {59, 68, 0x85}, {74, 83, 0x85}, {31, 35, 0x87}, {49, 53, 0x87},
};

// Expands the ranges into a table indexed by format, leaving 0 where no range applies. The ranges
// do not overlap, so their order has no effect. It is evaluated at compile time, so a range
// reaching past the table would stop the build.
constexpr std::array<uint8_t, cVLK4VideoFormatCount> MakeIdTable()
{
    std::array<uint8_t, cVLK4VideoFormatCount> table{};
    for (const CodeRange& range : cSingleLinkCodes)
    {
        for (uint32_t format = range.first; format <= range.last; ++format)
        {
            table[format] = range.code;
        }
    }
    return table;
}

constexpr std::array<uint8_t, cVLK4VideoFormatCount> cIdTable = MakeIdTable();

// Formats by VPID frame rate (1 to 10; 0 and 11 hold none), one table per raster and scan.
using RateTable = std::array<VLK4VideoFormat, 12>;

// Gives consecutive formats to consecutive rates and leaves the other slots Unknown. For example,
// rates 3 to 5 starting at format 18 fill slots 3, 4 and 5 with formats 18, 19 and 20.
constexpr RateTable MakeRateTable(uint32_t firstRate, uint32_t lastRate, uint32_t firstFormat)
{
    RateTable table{};
    for (uint32_t rate = firstRate; rate <= lastRate; ++rate)
    {
        table[rate] = static_cast<VLK4VideoFormat>(firstFormat + rate - firstRate);
    }
    return table;
}

// Merges two partial tables; where both have an entry, the one from b wins. The first table is
// taken by value and serves as the result.
constexpr RateTable Join(RateTable a, const RateTable& b)
{
    for (std::size_t i = 0; i < a.size(); ++i)
    {
        if (b[i] != VLK4_VideoFormat_Unknown)
        {
            a[i] = b[i];
        }
    }
    return a;
}

constexpr RateTable stTable1920i = MakeRateTable(3, 5, 18);
// Rates 6 to 10 point to formats 31 to 35, the same ones the progressive table holds there. A fast
// progressive picture whose transport is not marked progressive therefore still finds its format.
constexpr RateTable stTable1920psf = Join(MakeRateTable(1, 5, 21), MakeRateTable(6, 10, 31));
constexpr RateTable stTable1920p = MakeRateTable(1, 10, 26);
constexpr RateTable stTable2048i = MakeRateTable(3, 5, 36);
constexpr RateTable stTable2048psf = Join(MakeRateTable(1, 5, 39), MakeRateTable(6, 10, 49));
constexpr RateTable stTable2048p = MakeRateTable(1, 10, 44);
// Rates 6 and 7 have no 720-line format and stay Unknown, hence the jump from format 14 at rate 5
// to format 15 at rate 8.
constexpr RateTable stTable720p = Join(MakeRateTable(1, 5, 10), MakeRateTable(8, 10, 15));
// This table and the next stop at rate 5, so a faster rate looks up as Unknown.
constexpr RateTable stTable3840pSID = MakeRateTable(1, 5, 89);
constexpr RateTable stTable4096pSID = MakeRateTable(1, 5, 94);

// These checks tie the bare format numbers above to the enumeration, so that renumbering the
// formats breaks the build instead of shifting the lookups.
static_assert(stTable1920psf[6] == VLK4_VideoFormat_1920x1080p_4795);
static_assert(stTable720p[6] == VLK4_VideoFormat_Unknown &&
              stTable720p[10] == VLK4_VideoFormat_1280x720p_6000);
static_assert(stTable4096pSID[5] == VLK4_VideoFormat_4096x2160p_3000_SID);

bool MapIn(VLK4TransportMap map, std::initializer_list<uint32_t> maps)
{
    for (uint32_t candidate : maps)
    {
        if (map == candidate)
        {
            return true;
        }
    }
    return false;
}

// The transport map takes precedence, and the format counts only when the map is outside the
// dual-link and 3G ranges. Format 26 thus gives 0x85 on a single link but 0x87 on a dual link. A
// result of 0 means there is no code, and GetVPIDStandard later refuses it.
uint8_t PayloadCode(VLK4TransportMap map, VLK4VideoFormat format)
{
    if (map >= VLK4_TransportMap_DualLink_1 && map <= VLK4_TransportMap_DualLink_4)
    {
        return 0x87;
    }
    if (map >= VLK4_TransportMap_3GA_1 && map <= VLK4_TransportMap_3GA_4)
    {
        return 0x89;
    }
    if (map == VLK4_TransportMap_3GB_1)
    {
        return 0x8C;
    }
    if (map >= VLK4_TransportMap_3GB_2 && map <= VLK4_TransportMap_3GB_5)
    {
        return 0x8A;
    }
    return format < cVLK4VideoFormatCount ? cIdTable[format] : 0;
}

// The inverse of the table in GetVPIDFrameRate; the two must change together. The codes do not
// follow the order of the rates: 47.95 has code 4, between 24 and 25.
uint8_t PictureRateCode(VLK4VideoRate rate)
{
    switch (rate)
    {
    case VLK4_VideoRate_2398:
        return 2;
    case VLK4_VideoRate_2400:
        return 3;
    case VLK4_VideoRate_2500:
        return 5;
    case VLK4_VideoRate_2997:
        return 6;
    case VLK4_VideoRate_3000:
        return 7;
    case VLK4_VideoRate_4795:
        return 4;
    case VLK4_VideoRate_4800:
        return 8;
    case VLK4_VideoRate_5000:
        return 9;
    case VLK4_VideoRate_5994:
        return 10;
    case VLK4_VideoRate_6000:
        return 11;
    // A rate not listed is written with the code of 29.97, so the caller gets no error for it.
    default:
        return 6;
    }
}

// Chooses the sampling code within what the map can carry, so the same configuration can give
// different codes on different maps. The map numbers are those MapBySampling is given in
// GetSDITransport when the payload is read back.
uint8_t SamplingCode(VLK4TransportMap map, const VLK4VideoConfiguration& configuration)
{
    // The maps for 4:4:4:4 and for 4:4:4 up to 10 bits. The fourth component is examined only
    // here.
    if (MapIn(map, {3, 7, 12}))
    {
        // Must come before the plain RGB test, which would also match a 4:4:4:4 RGB configuration
        // and give code 2 instead of 6.
        if (configuration.IsColorSpaceRGB() && configuration.IsSampling4444())
        {
            return 6;
        }
        if (configuration.IsColorSpaceRGB())
        {
            return 2;
        }
        if (configuration.IsColorSpaceXYZ())
        {
            return 14;
        }
        if (configuration.IsColorSpaceYUV() && configuration.IsSampling4444())
        {
            return 5;
        }
        return 1;
    }
    // The 12-bit 4:4:4 maps. A 4:4:4:4 configuration is not told apart here, so RGB gives code 2
    // with or without a fourth component.
    if (MapIn(map, {4, 8, 13}))
    {
        if (configuration.IsColorSpaceRGB())
        {
            return 2;
        }
        if (configuration.IsColorSpaceXYZ())
        {
            return 14;
        }
        return 1;
    }
    // The maps for 4:2:2:4. A configuration that is not 4:2:2:4 falls back to code 0, plain 4:2:2.
    if (MapIn(map, {5, 9, 14}))
    {
        return configuration.IsSampling4224() ? 4 : 0;
    }
    return 0;
}

// The fields of a payload, each read through the payload's own getters.
struct Fields
{
    VLK4VPIDStandard standard = VLK4_VPIDStandard_Unknown;
    VLK4VPIDFrameRate rate = VLK4_VPIDFrameRate_Unknown;
    VLK4VPIDSampling sampling = VLK4_VPIDSampling_Unknown;
    VLK4VPIDBitDepth bitDepth = VLK4_VPIDBitDepth_Unknown;
    VLK4VPIDChannel channel = VLK4_VPIDChannel_Unknown;
    bool progressivePicture = false;
    bool progressiveTransport = false;
    bool horizontal2048 = false;
    bool aspect16x9 = false;
};

bool IsSampling4444(VLK4VPIDSampling sampling)
{
    return sampling == VLK4_VPIDSampling_4444_YCbCrA || sampling == VLK4_VPIDSampling_4444_GBRA ||
           sampling == VLK4_VPIDSampling_4444_YCbCrD || sampling == VLK4_VPIDSampling_4444_GBRD;
}

bool IsSampling444(VLK4VPIDSampling sampling)
{
    return sampling == VLK4_VPIDSampling_444_YCbCr || sampling == VLK4_VPIDSampling_444_GBR ||
           sampling == VLK4_VPIDSampling_444_XYZ;
}

bool IsSampling4224(VLK4VPIDSampling sampling)
{
    return sampling == VLK4_VPIDSampling_4224_YCbCrA || sampling == VLK4_VPIDSampling_4224_YCbCrD;
}

// The transport map of a payload whose maps differ by sampling: 4:4:4:4, 4:4:4 up to 10 bits, 4:4:4 at
// 12 bits, 4:2:2:4, anything else.
VLK4TransportMap MapBySampling(const Fields& fields, uint32_t map4444, uint32_t map444, uint32_t map444Deep,
                               uint32_t map4224, uint32_t mapOther)
{
    uint32_t map = mapOther;
    if (IsSampling4444(fields.sampling))
    {
        map = map4444;
    }
    else if (IsSampling444(fields.sampling))
    {
        // Bit depth matters only for 4:4:4, so the caller must have read it beforehand. For code
        // 87, 4:4:4 gives map 4 at 12 bits and map 3 below that, while 4:4:4:4 gives map 3 at
        // either depth.
        map = fields.bitDepth == VLK4_VPIDBitDepth_12Bit ? map444Deep : map444;
    }
    else if (IsSampling4224(fields.sampling))
    {
        map = map4224;
    }
    return static_cast<VLK4TransportMap>(map);
}

// Finds the video format from standard, rate and flags, or returns Unknown where the combination
// has none. The rate indexes tables of 12 entries, so it has to come from GetVPIDFrameRate, which
// passes on known rates only.
VLK4VideoFormat FormatFor(const Fields& fields)
{
    switch (fields.standard)
    {
    case VLK4_VPIDStandard_Code81:
        if (fields.rate == VLK4_VPIDFrameRate_2500)
        {
            return VLK4_VideoFormat_720x576i_2500;
        }
        return fields.rate == VLK4_VPIDFrameRate_2997 ? VLK4_VideoFormat_720x486i_2997
                                                      : VLK4_VideoFormat_Unknown;
    case VLK4_VPIDStandard_Code84:
        switch (fields.rate)
        {
        case VLK4_VPIDFrameRate_5000:
            return VLK4_VideoFormat_1280x720p_5000;
        case VLK4_VPIDFrameRate_5994:
            return VLK4_VideoFormat_1280x720p_5994;
        case VLK4_VPIDFrameRate_6000:
            return VLK4_VideoFormat_1280x720p_6000;
        default:
            return VLK4_VideoFormat_Unknown;
        }
    case VLK4_VPIDStandard_Code85:
    case VLK4_VPIDStandard_Code87:
    case VLK4_VPIDStandard_Code89:
    case VLK4_VPIDStandard_Code8A:
    case VLK4_VPIDStandard_Code8C:
    {
        const RateTable* table = nullptr;
        // For an interlaced picture the transport flag is not looked at. Its tables hold rates 3
        // to 5 only, so an interlaced payload at 23.98 or 60, for instance, ends as Unknown.
        if (!fields.progressivePicture)
        {
            table = fields.horizontal2048 ? &stTable2048i : &stTable1920i;
        }
        else if (fields.progressiveTransport)
        {
            table = fields.horizontal2048 ? &stTable2048p : &stTable1920p;
        }
        else
        {
            // A progressive picture on a transport not marked progressive is a segmented frame,
            // except at the fast rates, where this table leads to the progressive formats.
            table = fields.horizontal2048 ? &stTable2048psf : &stTable1920psf;
        }
        return (*table)[fields.rate];
    }
    case VLK4_VPIDStandard_Code8B:
        return stTable720p[fields.rate];
    // The 2048 flag describes the width of one part of the picture, so here it separates 4096 from
    // 3840 pixels.
    case VLK4_VPIDStandard_Code96:
        return fields.horizontal2048 ? stTable4096pSID[fields.rate] : stTable3840pSID[fields.rate];
    default:
        return VLK4_VideoFormat_Unknown;
    }
}

VLK4VideoChannel ConfigurationChannelFor(const Fields& fields)
{
    const uint32_t channel = fields.channel;
    switch (fields.standard)
    {
    case VLK4_VPIDStandard_CodeA0:
        // Eight links, two to a channel.
        return channel >= 3 && channel <= 8 ? static_cast<VLK4VideoChannel>((channel + 1) / 2)
                                            : VLK4_VideoChannel_1;
    // The four channel numbers are two links for each of two video channels: 1 and 2 belong to the
    // first, 3 and 4 to the second.
    case VLK4_VPIDStandard_Code96:
        return channel == 3 || channel == 4 ? VLK4_VideoChannel_2 : VLK4_VideoChannel_1;
    case VLK4_VPIDStandard_Code97:
    case VLK4_VPIDStandard_Code91:
    case VLK4_VPIDStandard_Code90:
        return channel >= 2 && channel <= 4 ? static_cast<VLK4VideoChannel>(channel) : VLK4_VideoChannel_1;
    default:
        return VLK4_VideoChannel_1;
    }
}

} // namespace

// All zero is not a valid identifier: GetVPIDStandard gives an out-of-range status for it, and so
// do the two decoding methods that start with it.
VLK4SDIPayload::VLK4SDIPayload() : mByte1(0), mByte2(0), mByte3(0), mByte4(0) {}

VLK4SDIPayload::~VLK4SDIPayload() = default;

// Byte 1 is the least significant. The word 0x0100C685 gives the bytes 0x85, 0xC6, 0x00 and 0x01.
// The values are stored unchecked; the getters judge them when they are read.
EKVStatus VLK4SDIPayload::SetPayloadID(uint32_t id)
{
    mByte1 = static_cast<uint8_t>(id);
    mByte2 = static_cast<uint8_t>(id >> 8);
    mByte3 = static_cast<uint8_t>(id >> 16);
    mByte4 = static_cast<uint8_t>(id >> 24);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIPayload::GetPayloadID(uint32_t& id) const
{
    // Widened before shifting, because a byte is promoted to signed int and one of 0x80 or more
    // shifted by 24 would reach the sign bit.
    id = static_cast<uint32_t>(mByte1) | static_cast<uint32_t>(mByte2) << 8 |
         static_cast<uint32_t>(mByte3) << 16 | static_cast<uint32_t>(mByte4) << 24;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIPayload::SetPayloadID(uint8_t byte1, uint8_t byte2, uint8_t byte3, uint8_t byte4)
{
    mByte1 = byte1;
    mByte2 = byte2;
    mByte3 = byte3;
    mByte4 = byte4;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIPayload::GetPayloadID(uint8_t& byte1, uint8_t& byte2, uint8_t& byte3, uint8_t& byte4) const
{
    byte1 = mByte1;
    byte2 = mByte2;
    byte3 = mByte3;
    byte4 = mByte4;
    return EKV_STATUS_SUCCESS;
}

// Fills the bytes in order from the configuration and the transport, using a default transport for
// the configuration's format when none is given. The bytes are written as the values become known,
// so an error part way returns with the earlier bytes already replaced.
EKVStatus VLK4SDIPayload::ConfigurePayload(const VLK4VideoConfiguration* configuration,
                                           const VLK4SDITransport* transport, bool channelBits)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    EKVStatus status = configuration->GetVideoFormat(format);
    if (EKVFailed(status))
    {
        return status;
    }
    // Declared outside the block because transport may point to it until the method ends.
    VLK4SDITransport own;
    if (transport == nullptr)
    {
        own.SetDefaultFormat(format, VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
        transport = &own;
    }

    VLK4TransportMap map = VLK4_TransportMap_Automatic;
    status = transport->GetTransportMap(map);
    if (EKVFailed(status))
    {
        return status;
    }
    mByte1 = PayloadCode(map, format);

    mByte2 = 0;
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    status = configuration->GetVideoFrameRate(rate);
    if (EKVFailed(status))
    {
        return status;
    }
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    status = transport->GetVideoStandard(standard);
    if (EKVFailed(status))
    {
        return status;
    }
    // The rate is that of the picture, taken from the configuration and not from the transport,
    // even when two links each carry half of it. GetSDITransport makes the halving when reading
    // back.
    uint8_t byte2 = PictureRateCode(rate);
    // Picture and transport have separate flags so that segmented frames can be told from true
    // progressive transport. Rate code 6 with both flags set gives 0xC6.
    if (configuration->IsProgressive())
    {
        byte2 |= cByte2Progressive;
    }
    // 720-line transports are progressive by nature and do not say so.
    if (transport->IsProgressive() && standard != VLK4_VideoStandard_720p)
    {
        byte2 |= cByte2ProgressiveTransport;
    }
    mByte2 = byte2;

    uint8_t byte3 = SamplingCode(map, *configuration);
    // Both dimensions are compared, so the flag is set only for a transport standard of exactly
    // 2048 by 1080 active pixels.
    if (VLK4VideoStandardInfo::GetActiveHeight(standard) == 1080 &&
        VLK4VideoStandardInfo::GetActiveWidth(standard) == 2048)
    {
        byte3 |= cByte3Horizontal2048;
    }
    // The aspect flag is written for standard definition only. GetVideoConfiguration likewise
    // ignores it for other formats and takes them as 16:9.
    if (transport->IsVideoPixelRateSD() && configuration->IsAspect16x9())
    {
        byte3 |= cByte3Aspect16x9;
    }
    mByte3 = byte3;

    // The configuration's bit depth is not consulted: the map decides it.
    mByte4 = MapIn(map, {4, 5, 8, 9, 13, 14}) ? 2 : 1;

    unsigned channels = 0;
    status = configuration->GetNumberOfVideoChannels(channels);
    if (EKVFailed(status))
    {
        return status;
    }
    VLK4VideoChannel channel = VLK4_VideoChannel_Unknown;
    status = configuration->GetVideoChannel(channel);
    if (EKVFailed(status))
    {
        return status;
    }
    uint32_t links = 0;
    status = transport->GetNumberOfTransportLinks(links);
    if (EKVFailed(status))
    {
        return status;
    }
    VLK4TransportLink link = VLK4_TransportLink_Unknown;
    status = transport->GetTransportLink(link);
    if (EKVFailed(status))
    {
        return status;
    }

    // Without channel bits the top two bits hold the link instead: 0 for the first and 1 for the
    // second. A byte of 0x01 becomes 0x41 on the second link, which GetVPIDChannel reads as
    // channel 2.
    if (!channelBits)
    {
        if (links == 2 && link != VLK4_TransportLink_1)
        {
            mByte4 |= 1 << cByte4ChannelShift;
        }
        return EKV_STATUS_SUCCESS;
    }
    // Channels 1 to 4 are what two bits can hold once 1 is subtracted. The byte already carries
    // its bit depth code when this check fails.
    if (channel < VLK4_VideoChannel_1 || channel > VLK4_VideoChannel_4 || (links != 1 && links != 2))
    {
        return EKV_STATUS_FAILED;
    }
    // Channel 3 contributes 0x80. On the second link of a pair with depth code 1, the finished
    // byte is 0xA1.
    mByte4 |= static_cast<uint8_t>((channel - 1) << cByte4ChannelShift);
    if (links == 2 && link != VLK4_TransportLink_1)
    {
        mByte4 |= cByte4SecondLink;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIPayload::GetVideoConfiguration(VLK4VideoConfiguration* configuration) const
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    Fields fields;
    unsigned channels = 0;
    // Each getter runs only if those before it succeeded, so the first failure is the status
    // returned and the configuration is still untouched.
    EKVStatus status = GetVPIDStandard(fields.standard);
    status = EKVSucceeded(status) ? GetVPIDFrameRate(fields.rate) : status;
    status = EKVSucceeded(status) ? GetVPIDSampling(fields.sampling) : status;
    status = EKVSucceeded(status) ? GetVPIDBitDepth(fields.bitDepth) : status;
    status = EKVSucceeded(status) ? GetVPIDChannel(fields.channel) : status;
    status = EKVSucceeded(status) ? GetVPIDProgressivePicture(fields.progressivePicture) : status;
    status = EKVSucceeded(status) ? GetVPIDProgressiveTransport(fields.progressiveTransport) : status;
    status = EKVSucceeded(status) ? GetVPIDHorizontal2048(fields.horizontal2048) : status;
    status = EKVSucceeded(status) ? GetVPIDAspect16x9(fields.aspect16x9) : status;
    // The count is not used further, but the call also refuses the first bytes 0x94 and 0x95,
    // which GetVPIDStandard accepts.
    status = EKVSucceeded(status) ? GetNumberOfVPIDChannels(channels) : status;
    if (EKVFailed(status))
    {
        return status;
    }

    const VLK4VideoFormat format = FormatFor(fields);
    // Standards for which FormatFor has no case end here too, before anything is written to the
    // configuration.
    if (format == VLK4_VideoFormat_Unknown)
    {
        return EKV_STATUS_FAILED;
    }

    const VLK4PixelRate pixelRate = VLK4VideoFormatInfo::GetPixelRate(format);
    // Selects the default colour space: 601 at the standard-definition clocks and 709 otherwise.
    // It remains in force for samplings without a case in the switch below; the listed ones
    // replace it.
    const bool sdClock = pixelRate == VLK4_PixelRate_13_5 || pixelRate == VLK4_PixelRate_27;
    VLK4VideoSampling sampling = VLK4_VideoSampling_422;
    VLK4VideoColorSpace colorSpace = sdClock ? VLK4_VideoColorSpace_YUV601 : VLK4_VideoColorSpace_YUV709;
    switch (fields.sampling)
    {
    case VLK4_VPIDSampling_444_YCbCr:
        sampling = VLK4_VideoSampling_444;
        colorSpace = VLK4_VideoColorSpace_YUV709;
        break;
    case VLK4_VPIDSampling_444_GBR:
        sampling = VLK4_VideoSampling_444;
        colorSpace = VLK4_VideoColorSpace_RGB;
        break;
    case VLK4_VPIDSampling_4224_YCbCrA:
    case VLK4_VPIDSampling_4224_YCbCrD:
        sampling = VLK4_VideoSampling_4224;
        colorSpace = VLK4_VideoColorSpace_YUV709;
        break;
    case VLK4_VPIDSampling_4444_YCbCrA:
    case VLK4_VPIDSampling_4444_YCbCrD:
        sampling = VLK4_VideoSampling_4444;
        colorSpace = VLK4_VideoColorSpace_YUV709;
        break;
    case VLK4_VPIDSampling_4444_GBRA:
    case VLK4_VPIDSampling_4444_GBRD:
        sampling = VLK4_VideoSampling_4444;
        colorSpace = VLK4_VideoColorSpace_RGB;
        break;
    case VLK4_VPIDSampling_444_XYZ:
        sampling = VLK4_VideoSampling_444;
        colorSpace = VLK4_VideoColorSpace_XYZ;
        break;
    default:
        break;
    }
    // Depends on the colour space just decoded: RGB is taken as full range, YUV and XYZ as the
    // SMPTE range.
    const VLK4VideoColorRange range =
        colorSpace == VLK4_VideoColorSpace_RGB ? VLK4_VideoColorRange_Full : VLK4_VideoColorRange_SMPTE;
    const VLK4VideoAspectRatio aspect = VLK4VideoFormatInfo::isSD(format) && !fields.aspect16x9
                                            ? VLK4_VideoAspectRatio_4x3
                                            : VLK4_VideoAspectRatio_16x9;

    // The default format goes first so that the decoded values are applied after it and have the
    // last word. A setter that fails stops the chain and leaves the earlier settings in place.
    status = configuration->SetDefaultFormat(format);
    status = EKVSucceeded(status) ? configuration->SetVideoColorSpace(colorSpace) : status;
    status = EKVSucceeded(status) ? configuration->SetVideoColorRange(range) : status;
    status = EKVSucceeded(status) ? configuration->SetVideoSampling(sampling) : status;
    status = EKVSucceeded(status) ? configuration->SetVideoAspectRatio(aspect) : status;
    status = EKVSucceeded(status) ? configuration->SetVideoChannel(ConfigurationChannelFor(fields)) : status;
    return EKVSucceeded(status) ? EKV_STATUS_SUCCESS : status;
}

// Decodes the same bytes as GetVideoConfiguration, but describes what one link carries: its
// raster, the rate on that link, the pixel clock, the map and the link number. The aspect flag is
// not read because nothing here depends on it.
EKVStatus VLK4SDIPayload::GetSDITransport(VLK4SDITransport* transport) const
{
    if (transport == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    Fields fields;
    EKVStatus status = GetVPIDStandard(fields.standard);
    status = EKVSucceeded(status) ? GetVPIDFrameRate(fields.rate) : status;
    status = EKVSucceeded(status) ? GetVPIDSampling(fields.sampling) : status;
    status = EKVSucceeded(status) ? GetVPIDChannel(fields.channel) : status;
    status = EKVSucceeded(status) ? GetVPIDProgressivePicture(fields.progressivePicture) : status;
    status = EKVSucceeded(status) ? GetVPIDProgressiveTransport(fields.progressiveTransport) : status;
    status = EKVSucceeded(status) ? GetVPIDHorizontal2048(fields.horizontal2048) : status;
    status = EKVSucceeded(status) ? GetVPIDBitDepth(fields.bitDepth) : status;
    if (EKVFailed(status))
    {
        return status;
    }

    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    VLK4PixelRate pixelRate = VLK4_PixelRate_Unknown;
    VLK4TransportMap map = VLK4_TransportMap_SingleLink;
    VLK4TransportLink link = VLK4_TransportLink_1;

    // Standard definition is handled apart because the rate alone selects the raster: 25 means 576
    // lines and 29.97 means 486. Other rates fail. Map and link keep their initial values, a
    // single link and link 1.
    if (fields.standard == VLK4_VPIDStandard_Code81)
    {
        if (fields.rate == VLK4_VPIDFrameRate_2500)
        {
            standard = VLK4_VideoStandard_576i;
            rate = VLK4_VideoRate_2500;
        }
        else if (fields.rate == VLK4_VPIDFrameRate_2997)
        {
            standard = VLK4_VideoStandard_486i;
            rate = VLK4_VideoRate_2997;
        }
        else
        {
            return EKV_STATUS_FAILED;
        }
        pixelRate = VLK4_PixelRate_13_5;
    }
    else
    {
        switch (fields.standard)
        {
        // The transport flag is not consulted for 720 lines, matching ConfigurePayload, which does
        // not set it for them.
        case VLK4_VPIDStandard_Code84:
        case VLK4_VPIDStandard_Code8B:
            standard = VLK4_VideoStandard_720p;
            break;
        case VLK4_VPIDStandard_Code85:
        case VLK4_VPIDStandard_Code87:
        case VLK4_VPIDStandard_Code89:
        case VLK4_VPIDStandard_Code8A:
        case VLK4_VPIDStandard_Code8C:
        case VLK4_VPIDStandard_Code90:
        case VLK4_VPIDStandard_CodeA0:
            // The transport flag decides here and not the picture flag, so a segmented progressive
            // picture is reported with an interlaced standard.
            if (fields.horizontal2048)
            {
                standard =
                    fields.progressiveTransport ? VLK4_VideoStandard_2k1080p : VLK4_VideoStandard_2k1080i;
            }
            else
            {
                standard = fields.progressiveTransport ? VLK4_VideoStandard_1080p : VLK4_VideoStandard_1080i;
            }
            break;
        case VLK4_VPIDStandard_Code96:
            // Taken as progressive whatever the flag says. The raster is that of one link, 1920 or
            // 2048 wide, whereas FormatFor reports the whole picture.
            standard = fields.horizontal2048 ? VLK4_VideoStandard_2k1080p : VLK4_VideoStandard_1080p;
            break;
        default:
            return EKV_STATUS_FAILED;
        }

        // Two streams of half the rate carry the faster pictures.
        const bool twoStreams =
            fields.standard == VLK4_VPIDStandard_Code87 || fields.standard == VLK4_VPIDStandard_Code8A;
        // The two enumerations list the rates in the same order, two apart, so adding 2 converts
        // one to the other. Subtracting 3 also goes back five places, from a fast rate to its
        // half: 59.94 is 9 and becomes 6, the same value 29.97 gets from 4 + 2. Reordering either
        // enumeration would break this.
        if (fields.rate >= VLK4_VPIDFrameRate_4795 && twoStreams)
        {
            rate = static_cast<VLK4VideoRate>(fields.rate - 3);
        }
        else
        {
            rate = static_cast<VLK4VideoRate>(fields.rate + 2);
        }
        // A frame duration of 1001 marks the fractional rates, whose pixel clock is slower by the
        // same factor. Halving a rate does not change this property, so testing the halved rate is
        // enough.
        const bool fractional = VLK4VideoFormatInfo::GetVideoRateDuration(rate) == 1001;
        const VLK4PixelRate hd = fractional ? VLK4_PixelRate_74_25_1001 : VLK4_PixelRate_74_25;
        // For the two-link codes the channel number stands for the link, as ConfigurePayload
        // writes it without channel bits.
        const bool firstLink = fields.channel == VLK4_VPIDChannel_1;

        switch (fields.standard)
        {
        case VLK4_VPIDStandard_Code84:
        case VLK4_VPIDStandard_Code85:
        case VLK4_VPIDStandard_Code90:
            pixelRate = hd;
            break;
        case VLK4_VPIDStandard_Code8B:
        case VLK4_VPIDStandard_Code8C:
            pixelRate = hd;
            map = VLK4_TransportMap_3GB_1;
            link = firstLink ? VLK4_TransportLink_1 : VLK4_TransportLink_2;
            break;
        case VLK4_VPIDStandard_Code96:
            pixelRate = hd;
            map = VLK4_TransportMap_3GB_1;
            // Channels 1 and 3 are the first links of the two pairs, in line with the pairing in
            // ConfigurationChannelFor.
            link = fields.channel == VLK4_VPIDChannel_1 || fields.channel == VLK4_VPIDChannel_3
                       ? VLK4_TransportLink_1
                       : VLK4_TransportLink_2;
            break;
        case VLK4_VPIDStandard_CodeA0:
            pixelRate = hd;
            map = MapBySampling(fields, 12, 12, 13, 14, 11);
            // Eight channel numbers form four pairs, with the odd number as the first link of
            // each.
            link = fields.channel % 2 == 1 ? VLK4_TransportLink_1 : VLK4_TransportLink_2;
            break;
        case VLK4_VPIDStandard_Code87:
            pixelRate = hd;
            map = MapBySampling(fields, 3, 3, 4, 5, 2);
            link = firstLink ? VLK4_TransportLink_1 : VLK4_TransportLink_2;
            break;
        case VLK4_VPIDStandard_Code8A:
            pixelRate = hd;
            map = MapBySampling(fields, 12, 12, 13, 14, 11);
            link = firstLink ? VLK4_TransportLink_1 : VLK4_TransportLink_2;
            break;
        // One link carries the whole picture at twice the HD clock, so the rate was not halved
        // above and the link stays 1.
        case VLK4_VPIDStandard_Code89:
            pixelRate = fractional ? VLK4_PixelRate_148_5_1001 : VLK4_PixelRate_148_5;
            map = MapBySampling(fields, 7, 7, 8, 9, 6);
            break;
        default:
            return EKV_STATUS_FAILED;
        }
    }

    // All decoding is finished by now, so a payload that cannot be decoded leaves the transport
    // unchanged. A failing setter ends the chain with the earlier values already set.
    status = transport->SetVideoStandard(standard);
    status = EKVSucceeded(status) ? transport->SetVideoFrameRate(rate) : status;
    status = EKVSucceeded(status) ? transport->SetVideoPixelRate(pixelRate) : status;
    status = EKVSucceeded(status) ? transport->SetTransportMap(map) : status;
    status = EKVSucceeded(status) ? transport->SetTransportLink(link) : status;
    return EKVSucceeded(status) ? EKV_STATUS_SUCCESS : status;
}

// Turns byte 1 into the enumeration and leaves the output untouched when the byte is unknown. A
// new code also needs an entry in GetNumberOfVPIDChannels, or GetVideoConfiguration will still
// refuse it.
EKVStatus VLK4SDIPayload::GetVPIDStandard(VLK4VPIDStandard& standard) const
{
    uint32_t value = 0;
    if (mByte1 >= 0x81 && mByte1 <= 0x8D)
    {
        // The codes from 0x81 to 0x8D map straight to 1 to 13, so 0x8A becomes 10. The codes
        // outside this run are numbered one by one from 14, not in byte order.
        value = mByte1 - 0x80u;
    }
    else
    {
        switch (mByte1)
        {
        case 0x94:
            value = 14;
            break;
        case 0x95:
            value = 15;
            break;
        case 0x96:
            value = 16;
            break;
        case 0x97:
            value = 17;
            break;
        case 0x91:
            value = 18;
            break;
        case 0x90:
            value = 19;
            break;
        case 0xA0:
            value = 20;
            break;
        default:
            return EKV_STATUS_OUT_OF_RANGE;
        }
    }
    standard = static_cast<VLK4VPIDStandard>(value);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIPayload::GetVPIDFrameRate(VLK4VPIDFrameRate& rate) const
{
    // By picture rate code 0 to 15.
    static constexpr VLK4VPIDFrameRate cRates[16] = {
        VLK4_VPIDFrameRate_Unknown, VLK4_VPIDFrameRate_Unknown, VLK4_VPIDFrameRate_2398,
        VLK4_VPIDFrameRate_2400,    VLK4_VPIDFrameRate_4795,    VLK4_VPIDFrameRate_2500,
        VLK4_VPIDFrameRate_2997,    VLK4_VPIDFrameRate_3000,    VLK4_VPIDFrameRate_4800,
        VLK4_VPIDFrameRate_5000,    VLK4_VPIDFrameRate_5994,    VLK4_VPIDFrameRate_6000,
        VLK4_VPIDFrameRate_Unknown, VLK4_VPIDFrameRate_Unknown, VLK4_VPIDFrameRate_Unknown,
        VLK4_VPIDFrameRate_Unknown,
    };
    // The mask keeps the rate code and drops the two progressive flags: 0xC6 gives code 6, which
    // is 29.97. Four bits cannot exceed the 16 entries of the table.
    const VLK4VPIDFrameRate value = cRates[mByte2 & 0x0F];
    if (value == VLK4_VPIDFrameRate_Unknown)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    rate = value;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIPayload::GetVPIDSampling(VLK4VPIDSampling& sampling) const
{
    // By sampling structure code 0 to 15.
    static constexpr VLK4VPIDSampling cSamplings[16] = {
        VLK4_VPIDSampling_422_YCbCr,   VLK4_VPIDSampling_444_YCbCr,   VLK4_VPIDSampling_444_GBR,
        VLK4_VPIDSampling_420,         VLK4_VPIDSampling_4224_YCbCrA, VLK4_VPIDSampling_4444_YCbCrA,
        VLK4_VPIDSampling_4444_GBRA,   VLK4_VPIDSampling_Unknown,     VLK4_VPIDSampling_4224_YCbCrD,
        VLK4_VPIDSampling_4444_YCbCrD, VLK4_VPIDSampling_4444_GBRD,   VLK4_VPIDSampling_Unknown,
        VLK4_VPIDSampling_Unknown,     VLK4_VPIDSampling_Unknown,     VLK4_VPIDSampling_444_XYZ,
        VLK4_VPIDSampling_Unknown,
    };
    // The low four bits hold the sampling code; the 2048 and aspect flags in the top bits are
    // masked off. Codes marked Unknown fail and leave the output untouched.
    const VLK4VPIDSampling value = cSamplings[mByte3 & 0x0F];
    if (value == VLK4_VPIDSampling_Unknown)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    sampling = value;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIPayload::GetVPIDBitDepth(VLK4VPIDBitDepth& bitDepth) const
{
    // The low two bits hold codes 0 to 2, of which ConfigurePayload writes 1 or 2. The enumeration
    // reserves 0 for Unknown, hence the added 1 below.
    const uint32_t code = mByte4 & 0x03;
    if (code == 3)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    bitDepth = static_cast<VLK4VPIDBitDepth>(code + 1);
    return EKV_STATUS_SUCCESS;
}

// The width of the field depends on the standard: three bits for code A0, two for the others. Byte
// 4 of 0xA1 is channel 6 under A0 but channel 3 elsewhere. An unreadable standard counts as the
// two-bit case, so this getter always succeeds.
EKVStatus VLK4SDIPayload::GetVPIDChannel(VLK4VPIDChannel& channel) const
{
    VLK4VPIDStandard standard = VLK4_VPIDStandard_Unknown;
    const bool eightChannels =
        EKVSucceeded(GetVPIDStandard(standard)) && standard == VLK4_VPIDStandard_CodeA0;
    const uint32_t bits = eightChannels ? (mByte4 >> 5) & 0x07 : (mByte4 >> cByte4ChannelShift) & 0x03;
    channel = static_cast<VLK4VPIDChannel>(bits + 1);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIPayload::GetVPIDProgressivePicture(bool& progressive) const
{
    progressive = (mByte2 & cByte2Progressive) != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIPayload::GetVPIDProgressiveTransport(bool& progressive) const
{
    progressive = (mByte2 & cByte2ProgressiveTransport) != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIPayload::GetVPIDHorizontal2048(bool& horizontal2048) const
{
    horizontal2048 = (mByte3 & cByte3Horizontal2048) != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIPayload::GetVPIDAspect16x9(bool& aspect16x9) const
{
    aspect16x9 = (mByte3 & cByte3Aspect16x9) != 0;
    return EKV_STATUS_SUCCESS;
}

// Works on the raw first byte, so it can be called without decoding the standard first. An unknown
// byte leaves the count unchanged.
EKVStatus VLK4SDIPayload::GetNumberOfVPIDChannels(unsigned& channels) const
{
    switch (mByte1)
    {
    case 0x81:
    case 0x83:
    case 0x84:
    case 0x85:
    case 0x88:
    case 0x89:
        channels = 1;
        return EKV_STATUS_SUCCESS;
    case 0x82:
    case 0x86:
    case 0x87:
    case 0x8A:
    case 0x8B:
    case 0x8C:
    case 0x8D:
        channels = 2;
        return EKV_STATUS_SUCCESS;
    case 0x90:
    case 0x96:
    case 0x97:
        channels = 4;
        return EKV_STATUS_SUCCESS;
    case 0x91:
    case 0xA0:
        channels = 8;
        return EKV_STATUS_SUCCESS;
    default:
        return EKV_STATUS_OUT_OF_RANGE;
    }
}

// Compares the raw bytes, including bits that no getter reads, such as bits 4 and 5 of byte 2. Two
// payloads that decode to the same fields can therefore still be unequal.
bool VLK4SDIPayload::operator==(const VLK4SDIPayload& other) const
{
    return mByte1 == other.mByte1 && mByte2 == other.mByte2 && mByte3 == other.mByte3 &&
           mByte4 == other.mByte4;
}

bool VLK4SDIPayload::operator!=(const VLK4SDIPayload& other) const
{
    return !(*this == other);
}
