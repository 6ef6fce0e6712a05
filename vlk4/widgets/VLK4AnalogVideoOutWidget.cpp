/*
 * Programs an analog output's converters by turning a format and signal kind into a mode, the mode
 * into a hardware code, and the code into a register field. Selection and translation touch no
 * register, so a refused request leaves the mode as it was. Composite read-back runs the path in
 * reverse, and verification compares the mode read back with a table of accepted combinations.
 * Most helpers take the register field as a parameter, so one body serves both converters. A
 * status above 0 is success, and mode None with success means there is nothing to write.
 */
#include "vlk4/widgets/VLK4AnalogVideoOutWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <cstddef>

namespace
{
// These flags share register 0 with the two mode fields, which take bits 0 to 5 and 8 to 13, so a
// new flag must stay clear of those ranges.
constexpr unsigned cForceBlackBit = 17;
constexpr unsigned cUseRGBBit = 18;
constexpr unsigned cIntegerRateBit = 23;

// Mode i + 1 is hardware code cDACCodes[i].
constexpr unsigned cDACCodes[] = {0,  1,  2,  3,  6,  7,  9,  10, 11, 12, 13, 14,
                                  15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};
// Ties the table's length to the last mode, number 23. A mode appended to the enum needs a code
// here and its own name in this check, because the range test in TranslateToHardwareDACMode relies
// on the table's size.
static_assert(std::size(cDACCodes) == VLK4_AnalogVideoOutDACMode_Composite480iPALM, "one code per mode");

// Requires each code to be strictly greater than the one before. That also rules out duplicates,
// so the reverse search in TranslateFromHardwareDACMode can match one entry at most.
constexpr bool CodesRise()
{
    for (std::size_t i = 1; i < std::size(cDACCodes); i++)
    {
        if (cDACCodes[i] <= cDACCodes[i - 1])
        {
            return false;
        }
    }
    return true;
}
static_assert(CodesRise(), "the modes keep the order of their codes");

// What a component selection gives: a mode (1 to 23), 0 for none with success, or a failure.
constexpr int cBad = EKV_STATUS_BAD_PARAMETER;

// By signal kind 0 to 7; kinds past 7 take the row's last entry.
struct ComponentSelectionRow
{
    // Unused places hold cNo, which the lookup skips, so an unknown format matches no row. A
    // format should stand in one row only, since the first row that lists it decides the result.
    VLK4VideoFormat formats[4];
    // Indexed directly by the numeric value of the signal kind, so the order of the entries
    // depends on that enum's numbering.
    int byType[8];
    // Used for kinds of 8 and above. It is 0 in the 486i row, which makes such a kind a success
    // without a mode, and cBad in the other rows.
    int otherType;
};

constexpr VLK4VideoFormat cNo = VLK4_VideoFormat_Unknown;

// clang-format off
constexpr ComponentSelectionRow cComponentSelection[] = {
    {{VLK4_VideoFormat_720x486i_2997, cNo, cNo, cNo}, {0, 1, 2, 3, 4, 21, 20, 23}, 0},
    {{VLK4_VideoFormat_720x576i_2500, cNo, cNo, cNo}, {cBad, 5, 6, cBad, cBad, 22, cBad, cBad}, cBad},
    {{VLK4_VideoFormat_1280x720p_5000, cNo, cNo, cNo}, {cBad, 9, 16, cBad, cBad, cBad, cBad, cBad}, cBad},
    {{VLK4_VideoFormat_1280x720p_5994, VLK4_VideoFormat_1280x720p_6000, cNo, cNo},
     {cBad, 19, 12, cBad, cBad, cBad, cBad, cBad}, cBad},
    {{VLK4_VideoFormat_1920x1080i_2500, cNo, cNo, cNo}, {cBad, 18, 17, cBad, cBad, cBad, cBad, cBad}, cBad},
    {{VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoFormat_1920x1080i_3000, VLK4_VideoFormat_1920x1080psf_2997,
      VLK4_VideoFormat_1920x1080psf_3000}, {cBad, 7, 10, cBad, cBad, cBad, cBad, cBad}, cBad},
    {{VLK4_VideoFormat_1920x1080psf_2398, VLK4_VideoFormat_1920x1080psf_2400, cNo, cNo},
     {cBad, 8, 11, cBad, cBad, cBad, cBad, cBad}, cBad},
    {{VLK4_VideoFormat_1920x1080p_2398, VLK4_VideoFormat_1920x1080p_2400, cNo, cNo},
     {cBad, cBad, 13, cBad, cBad, cBad, cBad, cBad}, cBad},
    {{VLK4_VideoFormat_1920x1080p_2500, cNo, cNo, cNo}, {cBad, cBad, 15, cBad, cBad, cBad, cBad, cBad}, cBad},
    {{VLK4_VideoFormat_1920x1080p_2997, VLK4_VideoFormat_1920x1080p_3000, cNo, cNo},
     {cBad, cBad, 14, cBad, cBad, cBad, cBad, cBad}, cBad},
};

// The pairs of mode and kind that have been verified, with the formats each carries.
struct VerificationRow
{
    // A row accepts a format only when the mode and the kind both match. For example, 1080p25 with
    // the SMPTE kind is given mode 15 by the selection table, but mode 15 has no row here, so
    // verification reports false.
    VLK4AnalogVideoOutDACMode mode;
    VLK4AnalogComponentOutType type;
    // The second place is cNo when the pair carries a single format. The comparison therefore has
    // to exclude cNo itself.
    VLK4VideoFormat formats[2];
};

constexpr VerificationRow cVerification[] = {
    {VLK4_AnalogVideoOutDACMode_Component480iRGB, VLK4_AnalogComponentOutType_RGB, {VLK4_VideoFormat_720x486i_2997, cNo}},
    {VLK4_AnalogVideoOutDACMode_Component480iSMPTE, VLK4_AnalogComponentOutType_SMPTE, {VLK4_VideoFormat_720x486i_2997, cNo}},
    {VLK4_AnalogVideoOutDACMode_Component480iBetacam, VLK4_AnalogComponentOutType_Betacam, {VLK4_VideoFormat_720x486i_2997, cNo}},
    {VLK4_AnalogVideoOutDACMode_Component480iBetacamJapan, VLK4_AnalogComponentOutType_BetacamJapan, {VLK4_VideoFormat_720x486i_2997, cNo}},
    {VLK4_AnalogVideoOutDACMode_Component576iRGB, VLK4_AnalogComponentOutType_RGB, {VLK4_VideoFormat_720x576i_2500, cNo}},
    {VLK4_AnalogVideoOutDACMode_Component576iSMPTE, VLK4_AnalogComponentOutType_SMPTE, {VLK4_VideoFormat_720x576i_2500, cNo}},
    {VLK4_AnalogVideoOutDACMode_Component1080i2997_30RGB, VLK4_AnalogComponentOutType_RGB, {VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoFormat_1920x1080i_3000}},
    {VLK4_AnalogVideoOutDACMode_Component1080psf2398_24RGB, VLK4_AnalogComponentOutType_RGB, {VLK4_VideoFormat_1920x1080psf_2398, VLK4_VideoFormat_1920x1080psf_2400}},
    {VLK4_AnalogVideoOutDACMode_Component720p50RGB, VLK4_AnalogComponentOutType_RGB, {VLK4_VideoFormat_1280x720p_5000, cNo}},
    {VLK4_AnalogVideoOutDACMode_Component1080i2997_30SMPTE, VLK4_AnalogComponentOutType_SMPTE, {VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoFormat_1920x1080i_3000}},
    {VLK4_AnalogVideoOutDACMode_Component1080psf2398_24SMPTE, VLK4_AnalogComponentOutType_SMPTE, {VLK4_VideoFormat_1920x1080psf_2398, VLK4_VideoFormat_1920x1080psf_2400}},
    {VLK4_AnalogVideoOutDACMode_Component720p60SMPTE, VLK4_AnalogComponentOutType_SMPTE, {VLK4_VideoFormat_1280x720p_6000, cNo}},
    {VLK4_AnalogVideoOutDACMode_Component720p50SMPTE, VLK4_AnalogComponentOutType_SMPTE, {VLK4_VideoFormat_1280x720p_5000, cNo}},
    {VLK4_AnalogVideoOutDACMode_Component1080i25SMPTE, VLK4_AnalogComponentOutType_SMPTE, {VLK4_VideoFormat_1920x1080i_2500, cNo}},
    {VLK4_AnalogVideoOutDACMode_Component1080i25RGB, VLK4_AnalogComponentOutType_RGB, {VLK4_VideoFormat_1920x1080i_2500, cNo}},
    {VLK4_AnalogVideoOutDACMode_Component720p60RGB, VLK4_AnalogComponentOutType_RGB, {VLK4_VideoFormat_1280x720p_5994, VLK4_VideoFormat_1280x720p_6000}},
    {VLK4_AnalogVideoOutDACMode_Composite480iWSetup, VLK4_AnalogComponentOutType_CompositeWithSetup, {VLK4_VideoFormat_720x486i_2997, cNo}},
    {VLK4_AnalogVideoOutDACMode_Composite480iNoSetup, VLK4_AnalogComponentOutType_CompositeNoSetup, {VLK4_VideoFormat_720x486i_2997, cNo}},
    {VLK4_AnalogVideoOutDACMode_Composite576i, VLK4_AnalogComponentOutType_CompositeNoSetup, {VLK4_VideoFormat_720x576i_2500, cNo}},
    {VLK4_AnalogVideoOutDACMode_Composite480iPALM, VLK4_AnalogComponentOutType_CompositePALM, {VLK4_VideoFormat_720x486i_2997, cNo}},
};
// clang-format on

// What a composite mode reads back as.
struct CompositeReadBackRow
{
    // Each mode may appear once. The 576i mode reads back as NoSetup even if another kind was
    // requested, because the selection ignores the kind for that format.
    VLK4AnalogVideoOutDACMode mode;
    VLK4VideoFormat format;
    VLK4AnalogCompositeOutType type;
};

constexpr CompositeReadBackRow cCompositeReadBack[] = {
    {VLK4_AnalogVideoOutDACMode_Composite480iWSetup, VLK4_VideoFormat_720x486i_2997,
     VLK4_AnalogCompositeOutType_WithSetup},
    {VLK4_AnalogVideoOutDACMode_Composite480iNoSetup, VLK4_VideoFormat_720x486i_2997,
     VLK4_AnalogCompositeOutType_NoSetup},
    {VLK4_AnalogVideoOutDACMode_Composite576i, VLK4_VideoFormat_720x576i_2500,
     VLK4_AnalogCompositeOutType_NoSetup},
    {VLK4_AnalogVideoOutDACMode_Composite480iPALM, VLK4_VideoFormat_720x486i_2997,
     VLK4_AnalogCompositeOutType_PALM},
};
} // namespace

VLK4AnalogVideoOutWidget::VLK4AnalogVideoOutWidget(_VLK4Feature blockFeature)
    : VLK4FeatureWidget(blockFeature, VLK4FeatureWidget::Placement::Video, VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AnalogVideoOutWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AnalogVideoOutRegisterIndex);
}

EKVStatus VLK4AnalogVideoOutWidget::SetBit(unsigned bit, bool on)
{
    // Builds a one-bit field in register 0 at the given position.
    return VLK4RegisterField{0, bit, 1}.Write(mpRegisterCache, mRegisterOffset, on ? 1u : 0u);
}

EKVStatus VLK4AnalogVideoOutWidget::GetBit(unsigned bit, bool& on)
{
    unsigned value = 0;
    const EKVStatus status = VLK4RegisterField{0, bit, 1}.Read(mpRegisterCache, mRegisterOffset, value);
    // The output is assigned only after a successful read, so a caller's value survives a failure.
    if (status > 0)
    {
        on = value != 0;
    }
    return status;
}

EKVStatus VLK4AnalogVideoOutWidget::SetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    // Checked before the transport is built from the pointer. The configuration helpers below rely
    // on this check too, as they use the pointer straight after this call.
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const VLK4InternalTransport transport(configuration);
    // A frame rate duration of exactly 1 sets the flag and any other value clears it. The
    // converter mode is not touched here.
    return SetIntegerRate(transport.GetVideoFrameRateDuration() == 1);
}

EKVStatus VLK4AnalogVideoOutWidget::TranslateToHardwareDACMode(VLK4AnalogVideoOutDACMode mode,
                                                               _VLK4AnalogVideoOutRegister& code)
{
    // Both ends are tested before the subtraction below: None would wrap around to a huge index,
    // and a value above 23 would run past the table. The output code is left unchanged on failure.
    if (mode == VLK4_AnalogVideoOutDACMode_None || mode > std::size(cDACCodes))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Mode 7, for example, takes entry 6, which is code 9. The mode number and the code differ
    // because the codes start at 0 and skip 4, 5 and 8.
    code = static_cast<_VLK4AnalogVideoOutRegister>(cDACCodes[mode - 1]);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AnalogVideoOutWidget::TranslateFromHardwareDACMode(_VLK4AnalogVideoOutRegister code,
                                                                 VLK4AnalogVideoOutDACMode& mode)
{
    // Cleared first so that a code without an entry, such as 4, comes out as None. Code 0 does
    // have an entry and gives mode 1, so a field of zero reads as a real mode and not as None.
    mode = VLK4_AnalogVideoOutDACMode_None;
    for (std::size_t i = 0; i < std::size(cDACCodes); i++)
    {
        if (cDACCodes[i] == code)
        {
            // Undoes the offset of the forward direction: code 9 is found at index 6 and gives
            // mode 7.
            mode = static_cast<VLK4AnalogVideoOutDACMode>(i + 1);
            break;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Translates before writing, so a mode without a code leaves the field alone. Translation goes
// through a virtual method, so a derived class that changes one direction must change the other to
// match, or modes will not read back as they were set.
EKVStatus VLK4AnalogVideoOutWidget::SetModeOn(const VLK4RegisterField& field, VLK4AnalogVideoOutDACMode mode)
{
    _VLK4AnalogVideoOutRegister code{};
    const EKVStatus status = TranslateToHardwareDACMode(mode, code);
    if (status <= 0)
    {
        return status;
    }
    return field.Write(mpRegisterCache, mRegisterOffset, code);
}

EKVStatus VLK4AnalogVideoOutWidget::GetModeOn(const VLK4RegisterField& field, VLK4AnalogVideoOutDACMode& mode)
{
    unsigned code = 0;
    const EKVStatus status = field.Read(mpRegisterCache, mRegisterOffset, code);
    // A failed read returns before translation, which would otherwise reset the caller's mode to
    // None.
    if (status <= 0)
    {
        return status;
    }
    return TranslateFromHardwareDACMode(static_cast<_VLK4AnalogVideoOutRegister>(code), mode);
}

EKVStatus VLK4AnalogVideoOutWidget::SetDACMode(VLK4AnalogVideoOutDACMode mode)
{
    return SetModeOn(cDACMode, mode);
}

EKVStatus VLK4AnalogVideoOutWidget::GetDACMode(VLK4AnalogVideoOutDACMode& mode)
{
    return GetModeOn(cDACMode, mode);
}

EKVStatus VLK4AnalogVideoOutWidget::SetDAC2Mode(VLK4AnalogVideoOutDACMode mode)
{
    return SetModeOn(cDAC2Mode, mode);
}

EKVStatus VLK4AnalogVideoOutWidget::GetDAC2Mode(VLK4AnalogVideoOutDACMode& mode)
{
    return GetModeOn(cDAC2Mode, mode);
}

EKVStatus VLK4AnalogVideoOutWidget::SetForceBlack(bool black)
{
    return SetBit(cForceBlackBit, black);
}

EKVStatus VLK4AnalogVideoOutWidget::GetForceBlack(bool& black)
{
    return GetBit(cForceBlackBit, black);
}

EKVStatus VLK4AnalogVideoOutWidget::SetUseRGB(bool rgb)
{
    return SetBit(cUseRGBBit, rgb);
}

EKVStatus VLK4AnalogVideoOutWidget::GetUseRGB(bool& rgb)
{
    return GetBit(cUseRGBBit, rgb);
}

EKVStatus VLK4AnalogVideoOutWidget::SetIntegerRate(bool integer)
{
    return SetBit(cIntegerRateBit, integer);
}

EKVStatus VLK4AnalogVideoOutWidget::GetIntegerRate(bool& integer)
{
    return GetBit(cIntegerRateBit, integer);
}

EKVStatus VLK4AnalogVideoOutWidget::SetSourceOn(const VLK4RegisterField& field, VLK4VideoSource source)
{
    uint32_t code = 0;
    // The code depends on the bus as well as on the source, so the block's bus and source map must
    // be in place before this call.
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    // Stricter than the register checks: any status other than plain success stops the write, even
    // a positive one.
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return field.Write(mpRegisterCache, mRegisterOffset, code);
}

EKVStatus VLK4AnalogVideoOutWidget::GetSourceOn(const VLK4RegisterField& field, VLK4VideoSource& source)
{
    unsigned code = 0;
    EKVStatus status = field.Read(mpRegisterCache, mRegisterOffset, code);
    if (status <= 0)
    {
        return status;
    }
    // The reverse mapping goes into a local first, so the caller's source changes only when the
    // code maps to a known source.
    VLK4VideoSource mapped{};
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status == EKV_STATUS_SUCCESS)
    {
        source = mapped;
    }
    return status;
}

EKVStatus VLK4AnalogVideoOutWidget::SetVideoSource(VLK4VideoSource source)
{
    return SetSourceOn(cInputXpt, source);
}

EKVStatus VLK4AnalogVideoOutWidget::GetVideoSource(VLK4VideoSource& source)
{
    return GetSourceOn(cInputXpt, source);
}

EKVStatus VLK4AnalogVideoOutWidget::GetComponentDACModeForVideoFormat(VLK4VideoFormat format,
                                                                      VLK4AnalogComponentOutType type,
                                                                      VLK4AnalogVideoOutDACMode& mode)
{
    // Set before the search so that both failure returns leave None and not a mode from an earlier
    // call.
    mode = VLK4_AnalogVideoOutDACMode_None;
    for (const ComponentSelectionRow& row : cComponentSelection)
    {
        bool listed = false;
        for (const VLK4VideoFormat listedFormat : row.formats)
        {
            // Without the test for cNo, an unknown format would match the padding of the first row
            // and be treated as 486i.
            listed = listed || (listedFormat != cNo && listedFormat == format);
        }
        if (!listed)
        {
            continue;
        }
        // For 1080i25, kind 1 gives mode 18 and kind 3 gives a bad-parameter failure. The size
        // test keeps a kind of 8 or more from indexing past the row.
        const int result = type < std::size(row.byType) ? row.byType[type] : row.otherType;
        if (result < 0)
        {
            return result;
        }
        // A result of 0 lands here as well and becomes None with success. That happens for 486i
        // with kind 0 or a kind above 7.
        mode = static_cast<VLK4AnalogVideoOutDACMode>(result);
        return EKV_STATUS_SUCCESS;
    }
    // Reached only when no row lists the format, which sets it apart from a listed format with an
    // unsuitable kind.
    return EKV_STATUS_UNSUPPORTED;
}

EKVStatus VLK4AnalogVideoOutWidget::GetCompositeDACModeForVideoFormat(VLK4VideoFormat format,
                                                                      VLK4AnalogCompositeOutType type,
                                                                      VLK4AnalogVideoOutDACMode& mode)
{
    mode = VLK4_AnalogVideoOutDACMode_None;
    // Handled before the kind is looked at, so a kind that has no 486i mode is still accepted for
    // 576i.
    if (format == VLK4_VideoFormat_720x576i_2500)
    {
        mode = VLK4_AnalogVideoOutDACMode_Composite576i;
        return EKV_STATUS_SUCCESS;
    }
    if (format != VLK4_VideoFormat_720x486i_2997)
    {
        return EKV_STATUS_UNSUPPORTED;
    }
    switch (type)
    {
    case VLK4_AnalogCompositeOutType_NoSetup:
        mode = VLK4_AnalogVideoOutDACMode_Composite480iNoSetup;
        break;
    case VLK4_AnalogCompositeOutType_WithSetup:
        mode = VLK4_AnalogVideoOutDACMode_Composite480iWSetup;
        break;
    case VLK4_AnalogCompositeOutType_PALM:
        mode = VLK4_AnalogVideoOutDACMode_Composite480iPALM;
        break;
    // An unlisted kind keeps None and still succeeds. SetCompositeFormat then writes nothing.
    default:
        break;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus
VLK4AnalogVideoOutWidget::VerifyForComponentSourceConfiguration(VLK4VideoConfiguration* configuration,
                                                                VLK4AnalogComponentOutType type,
                                                                VLK4AnalogVideoOutDACMode mode, bool& ok)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    const EKVStatus status = configuration->GetVideoFormat(format);
    if (status <= 0)
    {
        return status;
    }
    // Cleared only once the configuration has given its format. On the earlier returns ok keeps
    // the caller's value and says nothing about the match.
    ok = false;
    for (const VerificationRow& row : cVerification)
    {
        // Mode 9 with the RGB kind accepts 720p50. The same mode and kind with 720p60 give false,
        // still with a success status, so a mismatch is an answer and not an error.
        if (row.mode == mode && row.type == type && format != cNo &&
            (row.formats[0] == format || row.formats[1] == format))
        {
            ok = true;
        }
    }
    return status;
}

EKVStatus VLK4AnalogVideoOutWidget::SetComponentFormatOn(const VLK4RegisterField& field,
                                                         VLK4VideoFormat format,
                                                         VLK4AnalogComponentOutType type)
{
    VLK4AnalogVideoOutDACMode mode = VLK4_AnalogVideoOutDACMode_None;
    const EKVStatus status = GetComponentDACModeForVideoFormat(format, type, mode);
    // None with success also returns here. The converter then keeps its previous mode while the
    // caller sees success, as with 486i and kind 0.
    if (status <= 0 || mode == VLK4_AnalogVideoOutDACMode_None)
    {
        return status;
    }
    return SetModeOn(field, mode);
}

EKVStatus VLK4AnalogVideoOutWidget::SetComponentConfigurationOn(const VLK4RegisterField& field,
                                                                VLK4VideoConfiguration* configuration,
                                                                VLK4AnalogComponentOutType type)
{
    // The qualified name calls this class's version even if a derived class overrides it. An
    // override that used this helper would otherwise call itself without end. The flag is written
    // before the format is known, so it stays changed if a later step fails.
    EKVStatus status = VLK4AnalogVideoOutWidget::SetSourceConfiguration(configuration);
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    status = configuration->GetVideoFormat(format);
    if (status <= 0)
    {
        return status;
    }
    return SetComponentFormatOn(field, format, type);
}

EKVStatus VLK4AnalogVideoOutWidget::VerifyConfigurationOn(const VLK4RegisterField& field,
                                                          VLK4VideoConfiguration* configuration,
                                                          VLK4AnalogComponentOutType type, bool& ok)
{
    VLK4AnalogVideoOutDACMode mode = VLK4_AnalogVideoOutDACMode_None;
    // The mode comes from the hardware and not from the request, so the answer is about what the
    // converter is set to now. Since the read comes first, a null configuration is reported only
    // if the read succeeds.
    const EKVStatus status = GetModeOn(field, mode);
    if (status <= 0)
    {
        return status;
    }
    return VerifyForComponentSourceConfiguration(configuration, type, mode, ok);
}

EKVStatus VLK4AnalogVideoOutWidget::VerifyFormatOn(const VLK4RegisterField& field, VLK4VideoFormat& format,
                                                   VLK4AnalogComponentOutType type, bool& ok)
{
    // Wraps the bare format in a temporary configuration so that both verify forms share one
    // comparison.
    VLK4VideoConfiguration configuration(format);
    const EKVStatus status = VerifyConfigurationOn(field, &configuration, type, ok);
    if (status != EKV_STATUS_SUCCESS)
    {
        // Covers the early returns of the helper that leave ok untouched, so here ok is set on
        // every path.
        ok = false;
    }
    return status;
}

EKVStatus VLK4AnalogVideoOutWidget::SetCompositeFormat(VLK4VideoFormat format,
                                                       VLK4AnalogCompositeOutType type)
{
    VLK4AnalogVideoOutDACMode mode = VLK4_AnalogVideoOutDACMode_None;
    const EKVStatus status = GetCompositeDACModeForVideoFormat(format, type, mode);
    // As in the component form, None with success leaves the converter's current mode in place.
    if (status <= 0 || mode == VLK4_AnalogVideoOutDACMode_None)
    {
        return status;
    }
    return SetModeOn(cDACMode, mode);
}

EKVStatus VLK4AnalogVideoOutWidget::SetCompositeConfiguration(VLK4VideoConfiguration* configuration,
                                                              VLK4AnalogCompositeOutType type)
{
    // Same order as the component form: null check and rate flag first, then the format and mode.
    // A format without a composite mode therefore fails after the flag has been updated.
    EKVStatus status = VLK4AnalogVideoOutWidget::SetSourceConfiguration(configuration);
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    status = configuration->GetVideoFormat(format);
    if (status <= 0)
    {
        return status;
    }
    return SetCompositeFormat(format, type);
}

EKVStatus VLK4AnalogVideoOutWidget::GetCompositeFormat(VLK4VideoFormat& format,
                                                       VLK4AnalogCompositeOutType& type)
{
    VLK4AnalogVideoOutDACMode mode = VLK4_AnalogVideoOutDACMode_None;
    const EKVStatus status = GetModeOn(cDACMode, mode);
    if (status <= 0)
    {
        return status;
    }
    // Reset only after a good read, so a mode outside the table, such as a component mode, reports
    // an unknown format and no kind with success.
    format = VLK4_VideoFormat_Unknown;
    type = VLK4_AnalogCompositeOutType_None;
    for (const CompositeReadBackRow& row : cCompositeReadBack)
    {
        if (row.mode == mode)
        {
            // Hardware code 23 translates to mode 21, whose row gives 486i and NoSetup.
            format = row.format;
            type = row.type;
        }
    }
    return status;
}

EKVStatus VLK4AnalogVideoOutWidget::GetCompositeConfiguration(VLK4VideoConfiguration* configuration,
                                                              VLK4AnalogCompositeOutType& type)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    // The kind is stored through the caller's reference at this point, so it may already have
    // changed if setting the configuration below fails.
    const EKVStatus status = GetCompositeFormat(format, type);
    if (status <= 0)
    {
        return status;
    }
    // An unknown format is stored plainly, and the default setup is used only for a format that
    // the table recognised.
    if (format == VLK4_VideoFormat_Unknown)
    {
        return configuration->SetVideoFormat(VLK4_VideoFormat_Unknown);
    }
    return configuration->SetDefaultFormat(format);
}
