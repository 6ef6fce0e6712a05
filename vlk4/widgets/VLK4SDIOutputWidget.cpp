/*
 * Translates a video configuration and its SDI transport into a control word and a payload
 * identifier, and recovers a format by comparing the codes read back with those of each known
 * format. Initialize must come first, because it sets the register base and fills the rate and
 * standard tables that both directions share. Field accessors go through ReadField and WriteField,
 * which add that base and fail without a register cache. Payload accessors find their words
 * through mPayloadWords, so a derived transmitter can move them by changing those numbers. Video
 * sources pass through the source map on their way to and from the registers.
 */
#include "vlk4/widgets/VLK4SDIOutputWidget.h"

#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/common/VLK4SDIPayload.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"

#include <iterator>

namespace
{
constexpr int cGroup = 9;
constexpr int cWarning = 4;

// The standard code written for each standard; standards without one write 0 (as 1080i does).
constexpr uint32_t cStandardCodes[] = {
    0, // none
    2, // 486i
    0, // 486p
    3, // 576i
    0, // 576p
    1, // 720p
    0, // 1080i
    4, // 1080p
    7, // 2048x1080 interlaced and segmented frame
    6, // 2048x1080 progressive
    5, // 2k1556i
};
// A longer table would hold entries that no standard can select. A shorter one is allowed, because
// Initialize gives the remaining standards code 0.
static_assert(std::size(cStandardCodes) <= cVLK4VideoStandardCount);

// The format whose width stands for the 2K pictures on the 1080-line standards.
constexpr VLK4VideoFormat c2KWidthFormat = VLK4_VideoFormat_2048x1080p_2400;

// The bits SetVideoConfiguration owns: rate 0 to 3, standard 8 to 10, mode 20 and 21, reference
// clock 24 and level B 25. Bits outside it must survive a change of format.
constexpr unsigned cControlMask = 0x0330070F;
// Bits 28, 24 and 20. The low byte of the same word holds the fourth payload byte of link B and
// must stay out of this mask.
constexpr unsigned cInsertionMask = 0x11100000;
// Two 11-bit line numbers, at bit 0 and at bit 16.
constexpr unsigned cLinesMask = 0x07FF07FF;
} // namespace

// The register base and both code tables are zero until Initialize has run, so the accessors
// address the right registers only after it. The payload word numbers are already valid here, and
// a derived constructor may replace them.
VLK4SDIOutputWidget::VLK4SDIOutputWidget()
    : VLK4FeatureWidget(VLK4_Feature_SDIOutputWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_SDIOutputVirtual),
      mRegisterBase(0), mVirtualRegisterBase(0), m2KActiveWidth(0), mField1BlankLineStart(0), mVideoHeight(0),
      mMultichannelIDEnable(false), mRateCodes{}, mStandardCodes{}, mPayloadWords{6, 7, 8, 9}
{
}

VLK4SDIOutputWidget::~VLK4SDIOutputWidget() = default;

EKVStatus VLK4SDIOutputWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // Instances count from zero, so the device must report more of these widgets than the instance
    // number.
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_SDIOutputWidget) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    // Every register access adds this base, which is what lets one set of field constants serve
    // each instance.
    mRegisterBase = static_cast<uint32_t>(mRegisterOffset);
    for (uint32_t rate = 0; rate < cVLK4VideoRateCount; rate++)
    {
        mRateCodes[rate] = VLK4HardwareRateCode::ToCode(static_cast<VLK4VideoRate>(rate));
    }
    for (uint32_t standard = 0; standard < cVLK4VideoStandardCount; standard++)
    {
        // Standards beyond the end of the table get 0 instead of an access past it.
        mStandardCodes[standard] = standard < std::size(cStandardCodes) ? cStandardCodes[standard] : 0;
    }
    // The 2K width is taken from a known 2K format and kept for StandardCode and
    // GetVideoConfiguration, which use it to tell 2K from HD on the 1080-line standards.
    const VLK4VideoConfiguration widthFormat(c2KWidthFormat);
    unsigned width = 0;
    widthFormat.GetVideoWidth(width);
    m2KActiveWidth = width;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SDIOutputRegisterIndex);
}

EKVStatus VLK4SDIOutputWidget::ReadField(const VLK4RegisterField& field, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Read into a local first, so the caller's value is unchanged when the read fails.
    unsigned read = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(mRegisterBase + field.word, &read, field.Mask(), field.shift);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4SDIOutputWidget::WriteField(const VLK4RegisterField& field, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // The value is given unshifted; the field supplies both its mask and its position.
    return mpRegisterCache->RegisterWrite(mRegisterBase + field.word, value, field.Mask(), field.shift);
}

EKVStatus VLK4SDIOutputWidget::WriteMasked(unsigned word, unsigned value, unsigned mask)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Unlike WriteField, this expects the value already in position, which lets several fields of
    // a word change in one write.
    return mpRegisterCache->RegisterWrite(mRegisterBase + word, value, mask, 0);
}

EKVStatus VLK4SDIOutputWidget::ReadVirtualWord(unsigned word, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned read = 0;
    // Virtual registers have a base of their own and are used as whole words, hence the full mask.
    const EKVStatus status = mpRegisterCache->RegisterRead(mVirtualRegisterBase + word, &read, 0xFFFFFFFF, 0);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4SDIOutputWidget::WriteVirtualWord(unsigned word, unsigned value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpRegisterCache->RegisterWrite(mVirtualRegisterBase + word, value, 0xFFFFFFFF, 0);
}

EKVStatus VLK4SDIOutputWidget::WriteBool(const VLK4RegisterField& field, bool value)
{
    return WriteField(field, value ? 1 : 0);
}

EKVStatus VLK4SDIOutputWidget::ReadBool(const VLK4RegisterField& field, bool& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(field, read);
    if (status > 0)
    {
        // Only the value 1 counts as true, so this suits one-bit fields; a wider field holding 2
        // would read as false.
        value = read == 1;
    }
    return status;
}

EKVStatus VLK4SDIOutputWidget::WriteChoice(const VLK4RegisterField& field, unsigned value)
{
    // Meant for one-bit selections: anything above 1 is refused before the register is touched.
    if (value > 1)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(field, value);
}

EKVStatus VLK4SDIOutputWidget::RateCode(VLK4VideoRate rate, unsigned& code) const
{
    // Guards the table index, as the rate may come from a caller's transport. The code is left
    // alone on failure.
    if (rate >= cVLK4VideoRateCount)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    code = mRateCodes[rate];
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputWidget::StandardCode(VLK4VideoStandard standard, uint32_t activeWidth,
                                            unsigned& code) const
{
    if (standard >= cVLK4VideoStandardCount)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The two 1080-line standards also carry 2K pictures, so the width decides. With the 2K width
    // set to 2048, a 1080p picture 2048 wide gives 6 and one 1920 wide gives 4; for 1080i the pair
    // is 7 and 0.
    if (standard == VLK4_VideoStandard_1080i)
    {
        code = activeWidth == m2KActiveWidth ? 7 : 0;
    }
    else if (standard == VLK4_VideoStandard_1080p)
    {
        code = activeWidth == m2KActiveWidth ? 6 : 4;
    }
    else
    {
        // The standards that are 2K by name arrive here and get the same 7 and 6 from the table.
        code = mStandardCodes[standard];
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputWidget::TransmitMode(const VLK4SDITransport& transport, unsigned& mode)
{
    // The hardware codes do not follow the speed: HD is 0, SD is 1 and 3G is 2.
    // GetVideoConfiguration and the mode accessors use the same numbers.
    if (transport.IsTransportSD())
    {
        mode = 1;
    }
    else if (transport.IsTransportHD())
    {
        mode = 0;
    }
    else if (transport.IsTransport3G())
    {
        mode = 2;
    }
    else
    {
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputWidget::SetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                                     VLK4SDITransport* transport)
{
    // Stands in when no transport is given, with the automatic map and the first link.
    const VLK4SDITransport derived(configuration, VLK4_TransportMap_Automatic, VLK4_TransportLink_1);
    const VLK4SDITransport& given = transport != nullptr ? *transport : derived;

    // From here to the control word everything is lookup only, so an unsupported rate, standard or
    // transport fails with the registers unchanged.
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    EKVStatus status = given.GetVideoFrameRate(rate);
    if (status < 1)
    {
        return status;
    }
    unsigned rateCode = 0;
    status = RateCode(rate, rateCode);
    if (status < 1)
    {
        return status;
    }
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    status = given.GetVideoStandard(standard);
    if (status < 1)
    {
        return status;
    }
    uint32_t activeWidth = 0;
    given.GetActiveWidth(activeWidth);
    unsigned standardCode = 0;
    status = StandardCode(standard, activeWidth, standardCode);
    if (status < 1)
    {
        return status;
    }
    unsigned mode = 0;
    status = TransmitMode(given, mode);
    if (status < 1)
    {
        return status;
    }
    const unsigned levelB = given.IsTransport3Gb() ? 1 : 0;
    // A pixel rate duration of 1 selects the 148.5 clock; any other selects the one divided by
    // 1.001.
    const unsigned refClk = given.GetVideoPixelRateDuration() == 1 ? 1 : 0;
    // For 1080p over 3G level A on the 148.5 clock: 4 << 8 is 0x400, 2 << 20 is 0x200000 and 1 <<
    // 24 is 0x1000000, together 0x01200400 before the rate code is added.
    const unsigned control = rateCode | standardCode << 8 | mode << 20 | refClk << 24 | levelB << 25;
    // One masked write changes all these fields together, so the transmitter is not left with a
    // new rate and an old standard between two writes.
    status = WriteMasked(cControlWord, control, cControlMask);
    if (status < 1)
    {
        return status;
    }
    return WritePayloadIdentifier(configuration, given);
}

EKVStatus VLK4SDIOutputWidget::WritePayloadIdentifier(const VLK4VideoConfiguration* configuration,
                                                      const VLK4SDITransport& transport)
{
    uint32_t line1 = 0;
    uint32_t line2 = 0;
    EKVStatus status = transport.GetField1PayloadIDLine(line1);
    if (status < 1)
    {
        return status;
    }
    // A progressive picture has no second field, so both line registers get the same number.
    if (transport.IsProgressive())
    {
        line2 = line1;
    }
    else
    {
        status = transport.GetField2PayloadIDLine(line2);
        if (status < 1)
        {
            return status;
        }
    }
    status = WriteMasked(mPayloadWords.lines, ((line2 << 16) & 0x07FF0000) | (line1 & 0x7FF), cLinesMask);
    if (status < 1)
    {
        return status;
    }

    VLK4SDITransport copy = transport;
    // The link is changed on a copy because the caller's transport is const. Anything but dual
    // link is described as link 1, whatever link the transport names.
    if (!transport.IsTransportDualLink())
    {
        copy.SetTransportLink(VLK4_TransportLink_1);
    }
    VLK4SDIPayload payload;
    if (payload.ConfigurePayload(configuration, &copy, mMultichannelIDEnable) < 1)
    {
        // A signal without an identifier is valid; an all-zero one is not.
        EKV_REPORT(cGroup, cWarning, "VLK4SDIOutputWidget %lu: no payload identifier for this configuration",
                   mIndex);
        // Turning insertion off also stops an identifier left by the previous configuration from
        // being sent with the new picture.
        return SetPayloadIDInsertionEnable(false, false, false);
    }
    uint8_t byte1 = 0;
    uint8_t byte2 = 0;
    uint8_t byte3 = 0;
    uint8_t byte4a = 0;
    payload.GetPayloadID(byte1, byte2, byte3, byte4a);
    // Link B repeats link A's fourth byte unless the level B branch below finds a different one.
    uint8_t byte4b = byte4a;
    if (transport.IsTransport3Gb())
    {
        copy.SetTransportLink(VLK4_TransportLink_2);
        VLK4SDIPayload linkB;
        // Only the fourth byte is kept, since the registers hold bytes 1 to 3 once for both links.
        // If link B cannot be described, link A's value stays.
        if (linkB.ConfigurePayload(configuration, &copy, mMultichannelIDEnable) > 0)
        {
            uint8_t unused1 = 0;
            uint8_t unused2 = 0;
            uint8_t unused3 = 0;
            linkB.GetPayloadID(unused1, unused2, unused3, byte4b);
        }
    }
    status = SetPayloadIDBytes(byte1, byte2, byte3, byte4a, byte4b);
    if (status < 1)
    {
        return status;
    }
    // Enabled last, so that insertion starts with the lines and bytes of this configuration
    // already in place.
    status = SetPayloadIDInsertionEnable(true, true, true);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputWidget::SetPayloadIDInsertionEnable(bool global, bool secondField, bool overwrite)
{
    // All three flags are written at once: true for each gives 0x11100000, and a false one clears
    // its bit.
    const unsigned value =
        (global ? 1u << 28 : 0u) | (secondField ? 1u << 24 : 0u) | (overwrite ? 1u << 20 : 0u);
    return WriteMasked(mPayloadWords.control, value, cInsertionMask);
}

EKVStatus VLK4SDIOutputWidget::GetPayloadIDInsertionEnable(bool& global, bool& secondField, bool& overwrite)
{
    unsigned word = 0;
    // The word is read once and split, so the three flags belong to the same moment.
    const EKVStatus status = ReadField({mPayloadWords.control, 0, 32}, word);
    if (status < 1)
    {
        return status;
    }
    global = (word >> 28 & 1) != 0;
    secondField = (word >> 24 & 1) != 0;
    overwrite = (word >> 20 & 1) != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputWidget::SetPayloadMultichannelIDEnable(bool enable)
{
    // Only remembered here; it takes effect when the payload identifier is next written.
    mMultichannelIDEnable = enable;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputWidget::GetPayloadMultichannelIDEnable(bool& enable)
{
    enable = mMultichannelIDEnable;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputWidget::GetVideoConfiguration(VLK4VideoConfiguration* configuration,
                                                     VLK4SDITransport* transport)
{
    // The configuration is required because the search below uses it as its working object,
    // overwriting it with each format tried.
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned rateCode = 0;
    EKVStatus status = ReadField(cFrameRate, rateCode);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    unsigned standardCode = 0;
    unsigned mode = 0;
    unsigned refClk = 0;
    status = ReadField(cVidStd, standardCode);
    if (status > 0)
    {
        status = ReadField(cTXMode, mode);
    }
    if (status > 0)
    {
        status = ReadField(cRefClk, refClk);
    }
    if (status < 1)
    {
        return status;
    }
    // Formats are tried in order from 1 and the first that fits wins, so formats with identical
    // codes are reported as the lowest numbered one.
    for (uint32_t format = 1; format < cVLK4VideoFormatCount; format++)
    {
        status = configuration->SetDefaultFormat(static_cast<VLK4VideoFormat>(format));
        if (status < 1)
        {
            return status;
        }
        VLK4SDITransport candidate;
        candidate.SetDefaultFormat(static_cast<VLK4VideoFormat>(format), VLK4_TransportMap_Automatic,
                                   VLK4_TransportLink_1);
        VLK4VideoRate rate = VLK4_VideoRate_Unknown;
        status = configuration->GetVideoFrameRate(rate);
        if (status < 1)
        {
            return status;
        }
        // The range check comes first so that an unknown rate cannot index past the table.
        if (rate >= cVLK4VideoRateCount || rateCode != mRateCodes[rate])
        {
            continue;
        }
        VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
        status = candidate.GetVideoStandard(standard);
        if (status < 1)
        {
            return status;
        }
        // The table alone cannot recognise 2K pictures on the 1080-line standards, because their
        // codes depend on the width.
        bool standardMatches = standard < cVLK4VideoStandardCount && standardCode == mStandardCodes[standard];
        if (!standardMatches &&
            (standard == VLK4_VideoStandard_1080p || standard == VLK4_VideoStandard_1080i))
        {
            uint32_t width = 0;
            status = candidate.GetActiveWidth(width);
            if (status < 1)
            {
                return status;
            }
            // The reverse of the width rule in StandardCode: 6 for progressive and 7 for
            // interlaced.
            standardMatches =
                width == m2KActiveWidth && standardCode == (standard == VLK4_VideoStandard_1080p ? 6u : 7u);
        }
        if (!standardMatches)
        {
            continue;
        }
        // An SD candidate needs mode 1 and a 3G one mode 2, while an HD candidate is refused only
        // for mode 1. A picture with an HD pixel rate that travels in 3G mode is therefore still
        // found.
        if (candidate.IsVideoPixelRateSD()   ? mode != 1
            : candidate.IsVideoPixelRate3G() ? mode != 2
                                             : mode == 1)
        {
            continue;
        }
        // Separates formats that agree in everything but the clock, using the same duration test
        // as the setter.
        if (refClk != (candidate.GetVideoPixelRateDuration() == 1 ? 1u : 0u))
        {
            continue;
        }
        // The transport is written only on a match; after a failed search the caller's object is
        // unchanged.
        if (transport != nullptr)
        {
            *transport = candidate;
        }
        return status;
    }
    // The last format tried would otherwise remain in the configuration and look like a result.
    configuration->SetVideoFormat(VLK4_VideoFormat_Unknown);
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4SDIOutputWidget::SetVideoFormat(VLK4VideoFormat format)
{
    VLK4VideoConfiguration configuration(format);
    // The call is virtual, so a derived transmitter runs its own configuration steps; the null
    // transport makes it derive one from the format.
    return SetVideoConfiguration(&configuration, nullptr);
}

EKVStatus VLK4SDIOutputWidget::GetVideoFormat(VLK4VideoFormat& format)
{
    VLK4VideoConfiguration configuration;
    const EKVStatus status = GetVideoConfiguration(&configuration, nullptr);
    // Set before the status is examined, so the caller gets the unknown format rather than a stale
    // one when the search fails.
    format = VLK4_VideoFormat_Unknown;
    if (status == EKV_STATUS_SUCCESS)
    {
        configuration.GetVideoFormat(format);
    }
    return status;
}

EKVStatus VLK4SDIOutputWidget::SetActiveVideoLimit(VLK4SDIOutLimit limit)
{
    return WriteChoice(cLimit, limit);
}

EKVStatus VLK4SDIOutputWidget::GetActiveVideoLimit(VLK4SDIOutLimit& limit)
{
    return ReadChoice(cLimit, limit);
}

EKVStatus VLK4SDIOutputWidget::SetForceToBlack(bool black)
{
    // Link A goes first, and if it fails link B is not changed. If link B fails, link A keeps the
    // new setting.
    const EKVStatus status = SetForceToBlackLinkA(black);
    if (status < 1)
    {
        return status;
    }
    return SetForceToBlackLinkB(black);
}

EKVStatus VLK4SDIOutputWidget::GetForceToBlack(bool& black)
{
    bool linkA = false;
    bool linkB = false;
    EKVStatus status = GetForceToBlackLinkA(linkA);
    if (status < 1)
    {
        return status;
    }
    status = GetForceToBlackLinkB(linkB);
    if (status < 1)
    {
        return status;
    }
    // True only when both links are black; one black link alone reads as false.
    black = linkA && linkB;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputWidget::SetRGBRangeSelect(VLK4SDIOutRGBRangeSelect range)
{
    return WriteChoice(cRGBRange, range);
}

EKVStatus VLK4SDIOutputWidget::GetRGBRangeSelect(VLK4SDIOutRGBRangeSelect& range)
{
    return ReadChoice(cRGBRange, range);
}

EKVStatus VLK4SDIOutputWidget::SetRGBBlackLevelSelect(VLK4SDIOutRGBBlackLevelSelect level)
{
    return WriteChoice(cRGBBlackLevel, level);
}

EKVStatus VLK4SDIOutputWidget::GetRGBBlackLevelSelect(VLK4SDIOutRGBBlackLevelSelect& level)
{
    return ReadChoice(cRGBBlackLevel, level);
}

EKVStatus VLK4SDIOutputWidget::SetModeSelect(VLK4SDIIOMode mode)
{
    // Mapped case by case because the enumeration and the register number the modes differently.
    switch (mode)
    {
    case VLK4_SDIIOMode_HD:
        return WriteField(cTXMode, 0);
    case VLK4_SDIIOMode_SD:
        return WriteField(cTXMode, 1);
    case VLK4_SDIIOMode_3G:
        return WriteField(cTXMode, 2);
    default:
        return EKV_STATUS_BAD_PARAMETER;
    }
}

EKVStatus VLK4SDIOutputWidget::GetModeSelect(VLK4SDIIOMode& mode)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cTXMode, value);
    if (status < 1)
    {
        return status;
    }
    // The two-bit mode field can also hold 3, which stands for none of the modes.
    if (value > 2)
    {
        return EKV_STATUS_FAILED;
    }
    // Relies on HD, SD and 3G being consecutive from 1 in the enumeration, so register values 0, 1
    // and 2 become 1, 2 and 3.
    mode = static_cast<VLK4SDIIOMode>(value + 1);
    return status;
}

EKVStatus VLK4SDIOutputWidget::SetRefClkSelect(VLK4SDIOutRefClkSelect select)
{
    if (select > 1)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Compared by name, so the register value does not depend on how the enumeration is numbered.
    return WriteField(cRefClk, select == VLK4_SDIOutRefClk_148_5 ? 1 : 0);
}

EKVStatus VLK4SDIOutputWidget::GetRefClkSelect(VLK4SDIOutRefClkSelect& select)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cRefClk, value);
    if (status > 0)
    {
        select = value == 1 ? VLK4_SDIOutRefClk_148_5 : VLK4_SDIOutRefClk_148_5_1001;
    }
    return status;
}

EKVStatus VLK4SDIOutputWidget::Set3GLevelSelect(VLK4SDIIO3GLevel level)
{
    // Both levels are checked by name, so a value outside the enumeration is refused instead of
    // being written as level A.
    if (level != VLK4_SDIIO3GLevel_A && level != VLK4_SDIIO3GLevel_B)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(c3GLevel, level == VLK4_SDIIO3GLevel_B ? 1 : 0);
}

EKVStatus VLK4SDIOutputWidget::Get3GLevelSelect(VLK4SDIIO3GLevel& level)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(c3GLevel, value);
    if (status > 0)
    {
        level = value == 1 ? VLK4_SDIIO3GLevel_B : VLK4_SDIIO3GLevel_A;
    }
    return status;
}

EKVStatus VLK4SDIOutputWidget::SetAudioSourceLinkA(VLK4AudioProcessor processor)
{
    // In the audio word link B's field sits four bits above link A's: source at 0 and 4, mute at
    // 16 and 20, suppress at 24 and 28.
    return WriteChoice(AudioField(0), processor);
}

EKVStatus VLK4SDIOutputWidget::GetAudioSourceLinkA(VLK4AudioProcessor& processor)
{
    return ReadChoice(AudioField(0), processor);
}

EKVStatus VLK4SDIOutputWidget::SetAudioSourceLinkB(VLK4AudioProcessor processor)
{
    return WriteChoice(AudioField(4), processor);
}

EKVStatus VLK4SDIOutputWidget::GetAudioSourceLinkB(VLK4AudioProcessor& processor)
{
    return ReadChoice(AudioField(4), processor);
}

EKVStatus VLK4SDIOutputWidget::SetAudioMuteLinkA(bool mute)
{
    return WriteBool(AudioField(16), mute);
}

EKVStatus VLK4SDIOutputWidget::GetAudioMuteLinkA(bool& mute)
{
    return ReadBool(AudioField(16), mute);
}

EKVStatus VLK4SDIOutputWidget::SetAudioMuteLinkB(bool mute)
{
    return WriteBool(AudioField(20), mute);
}

EKVStatus VLK4SDIOutputWidget::GetAudioMuteLinkB(bool& mute)
{
    return ReadBool(AudioField(20), mute);
}

EKVStatus VLK4SDIOutputWidget::SetAudioSuppressLinkA(bool suppress)
{
    return WriteBool(AudioField(24), suppress);
}

EKVStatus VLK4SDIOutputWidget::GetAudioSuppressLinkA(bool& suppress)
{
    return ReadBool(AudioField(24), suppress);
}

EKVStatus VLK4SDIOutputWidget::SetAudioSuppressLinkB(bool suppress)
{
    return WriteBool(AudioField(28), suppress);
}

EKVStatus VLK4SDIOutputWidget::GetAudioSuppressLinkB(bool& suppress)
{
    return ReadBool(AudioField(28), suppress);
}

EKVStatus VLK4SDIOutputWidget::SquelchLinkA(bool squelch)
{
    return WriteBool(cSquelchA, squelch);
}

EKVStatus VLK4SDIOutputWidget::SquelchLinkB(bool squelch)
{
    return WriteBool(cSquelchB, squelch);
}

EKVStatus VLK4SDIOutputWidget::Reset()
{
    // Reset is a pulse: the bit is set and then cleared. If the second write fails the bit may
    // stay set, which GetResetState can show.
    const EKVStatus status = WriteField(cTXReset, 1);
    if (status < 1)
    {
        return status;
    }
    const EKVStatus released = WriteField(cTXReset, 0);
    return released < 1 ? released : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputWidget::GetResetState(bool& reset)
{
    return ReadBool(cTXReset, reset);
}

EKVStatus VLK4SDIOutputWidget::SetForceToBlackLinkA(bool black)
{
    return WriteBool(cForceBlackA, black);
}

EKVStatus VLK4SDIOutputWidget::GetForceToBlackLinkA(bool& black)
{
    return ReadBool(cForceBlackA, black);
}

EKVStatus VLK4SDIOutputWidget::SetForceToBlackLinkB(bool black)
{
    return WriteBool(cForceBlackB, black);
}

EKVStatus VLK4SDIOutputWidget::GetForceToBlackLinkB(bool& black)
{
    return ReadBool(cForceBlackB, black);
}

EKVStatus VLK4SDIOutputWidget::SetPayloadIDField1Line(unsigned line)
{
    // The field is 11 bits wide, so line numbers run from 0 to 2047. WritePayloadIdentifier
    // rewrites both lines with each configuration.
    return WriteField({mPayloadWords.lines, 0, 11}, line);
}

EKVStatus VLK4SDIOutputWidget::GetPayloadIDField1Line(unsigned& line)
{
    return ReadField({mPayloadWords.lines, 0, 11}, line);
}

EKVStatus VLK4SDIOutputWidget::SetPayloadIDField2Line(unsigned line)
{
    return WriteField({mPayloadWords.lines, 16, 11}, line);
}

EKVStatus VLK4SDIOutputWidget::GetPayloadIDField2Line(unsigned& line)
{
    return ReadField({mPayloadWords.lines, 16, 11}, line);
}

EKVStatus VLK4SDIOutputWidget::SetPayloadIDBytes(uint8_t byte1, uint8_t byte2, uint8_t byte3, uint8_t byte4a,
                                                 uint8_t byte4b)
{
    // Byte 1 is the lowest: 0x11, 0x22, 0x33 and 0x44 pack into 0x44332211. The casts keep the
    // shift by 24 in unsigned arithmetic.
    const unsigned word = static_cast<unsigned>(byte1) | static_cast<unsigned>(byte2) << 8 |
                          static_cast<unsigned>(byte3) << 16 | static_cast<unsigned>(byte4a) << 24;
    const EKVStatus status = WriteField({mPayloadWords.bytes, 0, 32}, word);
    if (status < 1)
    {
        return status;
    }
    // Link B's fourth byte lives in the control word; the 8-bit field leaves the insertion flags
    // above it as they are.
    return WriteField({mPayloadWords.control, 0, 8}, byte4b);
}

EKVStatus VLK4SDIOutputWidget::SetPayloadIDByte(VLK4VideoChannel channel, uint8_t byte, uint8_t value)
{
    switch (byte)
    {
    case 1:
    case 2:
    case 3:
        // Bytes are numbered from 1, so byte 3 lands at shift 16. The channel is ignored for these
        // three because both links share them.
        return WriteField({mPayloadWords.bytes, 8u * (byte - 1u), 8}, value);
    case 4:
        if (channel == VLK4_VideoChannel_1)
        {
            return WriteField({mPayloadWords.bytes, 24, 8}, value);
        }
        // Here the channel stands for the link: the first is link A, the second link B, and no
        // other has a fourth byte.
        if (channel == VLK4_VideoChannel_2)
        {
            return WriteField({mPayloadWords.control, 0, 8}, value);
        }
        return EKV_STATUS_UNSUPPORTED;
    default:
        return EKV_STATUS_OUT_OF_RANGE;
    }
}

EKVStatus VLK4SDIOutputWidget::GetPayloadIDByte(VLK4VideoChannel channel, uint8_t byte, uint8_t& value)
{
    // Starts as the lowest byte of the shared word; the cases below change only the shift or the
    // word. For channel 2 the shift stays 0, since its byte is the lowest of the control word.
    VLK4RegisterField field = {mPayloadWords.bytes, 0, 8};
    switch (byte)
    {
    case 1:
    case 2:
    case 3:
        field.shift = 8u * (byte - 1u);
        break;
    case 4:
        if (channel == VLK4_VideoChannel_1)
        {
            field.shift = 24;
        }
        else if (channel == VLK4_VideoChannel_2)
        {
            field.word = mPayloadWords.control;
        }
        else
        {
            return EKV_STATUS_UNSUPPORTED;
        }
        break;
    default:
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned read = 0;
    const EKVStatus status = ReadField(field, read);
    if (status > 0)
    {
        // The value is stored only after a successful read, and the field's width of 8 bits makes
        // the narrowing harmless.
        value = static_cast<uint8_t>(read);
    }
    return status;
}

EKVStatus VLK4SDIOutputWidget::SetPayloadIDOverwrite(bool overwrite)
{
    // Changes one flag and leaves the other two, whereas SetPayloadIDInsertionEnable sets all
    // three. The next configuration rewrites it.
    return WriteBool({mPayloadWords.control, 20, 1}, overwrite);
}

EKVStatus VLK4SDIOutputWidget::GetPayloadIDOverwrite(bool& overwrite)
{
    return ReadBool({mPayloadWords.control, 20, 1}, overwrite);
}

EKVStatus VLK4SDIOutputWidget::SetPayloadIDField2Enable(bool enable)
{
    return WriteBool({mPayloadWords.control, 24, 1}, enable);
}

EKVStatus VLK4SDIOutputWidget::GetPayloadIDField2Enable(bool& enable)
{
    return ReadBool({mPayloadWords.control, 24, 1}, enable);
}

EKVStatus VLK4SDIOutputWidget::SetPayloadIDGlobalEnable(bool enable)
{
    return WriteBool({mPayloadWords.control, 28, 1}, enable);
}

EKVStatus VLK4SDIOutputWidget::GetPayloadIDGlobalEnable(bool& enable)
{
    return ReadBool({mPayloadWords.control, 28, 1}, enable);
}

EKVStatus VLK4SDIOutputWidget::GetPllStatus(VLK4SDIOutputPllStatus& status)
{
    return ReadChoice(cPllStatus, status);
}

EKVStatus VLK4SDIOutputWidget::SetVideoSource(const VLK4RegisterField& field, VLK4VideoSource source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    uint32_t code = 0;
    // The register code of a source depends on the bus this widget sits on, so it is looked up
    // before each write. An unmapped source returns the map's status and leaves the register
    // unchanged.
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return WriteField(field, code);
}

EKVStatus VLK4SDIOutputWidget::GetVideoSource(const VLK4RegisterField& field, VLK4VideoSource& source)
{
    if (mpVideoSourceMap == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned code = 0;
    EKVStatus status = ReadField(field, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The reverse lookup needs only the code, not the bus.
    status = mpVideoSourceMap->MapVideoSource(code, source);
    return status != EKV_STATUS_SUCCESS ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4SDIOutputWidget::SetVideoSourceLinkA(VLK4VideoSource source)
{
    // Both links share the same lookup and differ only in the field that receives the code.
    return SetVideoSource(cInSelLinkA, source);
}

EKVStatus VLK4SDIOutputWidget::GetVideoSourceLinkA(VLK4VideoSource& source)
{
    return GetVideoSource(cInSelLinkA, source);
}

EKVStatus VLK4SDIOutputWidget::SetVideoSourceLinkB(VLK4VideoSource source)
{
    return SetVideoSource(cInSelLinkB, source);
}

EKVStatus VLK4SDIOutputWidget::GetVideoSourceLinkB(VLK4VideoSource& source)
{
    return GetVideoSource(cInSelLinkB, source);
}
