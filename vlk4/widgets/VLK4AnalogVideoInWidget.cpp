/*
 * Selects what an analog input decodes and works out which video format is arriving. Settings are
 * one-bit fields in register word 0, while detection reads word 1. GetVideoFormat relies on
 * GetVideoConfiguration, which reads the input selection first because that decides which status
 * bits count. Plain composite has its own four-bit code, and other selections go to
 * DetectComponentFormat, which tries the known formats one after another against the status word.
 * The setting getters report NotDetermined when the register read fails.
 */
#include "vlk4/widgets/VLK4AnalogVideoInWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <cstddef>

namespace
{
// Control1.
constexpr VLK4RegisterField cConnectionType = {0, 0, 1};
// A bit number, not a mask: SetFlag and GetFlag build a one-bit field from it.
constexpr unsigned cPedestalBit = 1;
constexpr unsigned cNTSCLevelsBit = 2;
constexpr VLK4RegisterField cCompositeOnY = {0, 3, 1};
// The bit runs opposite to the enumeration: RGB is 1 in the register but 0 as an enumerator.
constexpr VLK4RegisterField cComponentType = {0, 4, 1};
constexpr unsigned cNTSCStandardBit = 5;

// Status1.
constexpr VLK4RegisterField cStatus1 = VLK4WholeRegister(1);
constexpr VLK4RegisterField cCompositeAdcStatus = {1, 16, 4};
// From here on these are masks and shifts for the whole status word, which is read once so that
// all parts of a detection come from the same moment.
constexpr unsigned cComponentLocked = 1u << 0;
constexpr unsigned cProgressive = 1u << 13;
constexpr unsigned cStandardDefinition = 1u << 14;
constexpr unsigned cIntegerRate = 1u << 15;
constexpr unsigned cFormatShift = 24;
constexpr unsigned cRateShift = 28;
constexpr unsigned cCodeMask = 0xF;

// The composite decoder's status codes.
constexpr unsigned cCompositeNoInput = 0;
constexpr unsigned cCompositeNoInputToo = 4;
constexpr unsigned cComposite525 = 1;
constexpr unsigned cComposite625 = 5;

struct StandardCodeRow
{
    VLK4VideoStandard standard;
    int code;
};

// Register code of each standard the component detection can report.
constexpr StandardCodeRow cStandardCodes[] = {
    {VLK4_VideoStandard_1080i, 0}, {VLK4_VideoStandard_720p, 1},  {VLK4_VideoStandard_486i, 2},
    {VLK4_VideoStandard_576i, 3},  {VLK4_VideoStandard_1080p, 4}, {VLK4_VideoStandard_2k1556i, 5},
};

// Indexed by rate value.
constexpr unsigned cRateCodes[20] = {
    0, // unknown
    0, // 14.98
    0, // 15
    7, // 23.98
    6, // 24
    5, // 25
    4, // 29.97
    3, // 30
    0, // 47.95
    0, // 48
    8, // 50
    2, // 59.94
    1, // 60
};
// Covers the eight rates with a non-zero code. If the enumeration were renumbered, the table would
// otherwise hand out wrong codes without notice.
static_assert(VLK4_VideoRate_2398 == 3 && VLK4_VideoRate_2400 == 4 && VLK4_VideoRate_2500 == 5 &&
                  VLK4_VideoRate_2997 == 6 && VLK4_VideoRate_3000 == 7 && VLK4_VideoRate_5000 == 10 &&
                  VLK4_VideoRate_5994 == 11 && VLK4_VideoRate_6000 == 12,
              "the rate codes are indexed by rate value");

// Formats the detection never offers: no front end reports them apart from their interlaced twins.
constexpr bool SkippedInDetection(uint32_t format)
{
    // The range test needs the 1920x1080psf formats from 25 to 30 to stay consecutive in the
    // enumeration.
    return format == VLK4_VideoFormat_Unknown || format == VLK4_VideoFormat_720x486psf_2997 ||
           format == VLK4_VideoFormat_720x576psf_2500 ||
           (format >= VLK4_VideoFormat_1920x1080psf_2500 && format <= VLK4_VideoFormat_1920x1080psf_3000);
}
} // namespace

// The derived class's block feature is also what GetVideoConfiguration uses later to tell
// composite and component blocks apart.
VLK4AnalogVideoInWidget::VLK4AnalogVideoInWidget(_VLK4Feature blockFeature)
    : VLK4FeatureWidget(blockFeature, VLK4FeatureWidget::Placement::Video, VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AnalogVideoInWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AnalogVideoInRegisterIndex);
}

// Gives -1 for a standard without a row, which can never equal a four-bit code from the status
// word.
int VLK4AnalogVideoInWidget::StandardCode(VLK4VideoStandard standard)
{
    for (const StandardCodeRow& row : cStandardCodes)
    {
        if (row.standard == standard)
        {
            return row.code;
        }
    }
    return -1;
}

// Rates without a code of their own and values past the table both give 0.
unsigned VLK4AnalogVideoInWidget::RateCode(VLK4VideoRate rate)
{
    return rate < std::size(cRateCodes) ? cRateCodes[rate] : 0;
}

// Two bits hold the selection as connection and Y: component is 0 and 0, composite 1 and 0,
// composite on Y 1 and 1. NotDetermined is refused before anything is written.
EKVStatus VLK4AnalogVideoInWidget::SetInputSelect(VLK4AnalogVideoInCompositeSelect select)
{
    unsigned connection = 0;
    unsigned onY = 0;
    switch (select)
    {
    case VLK4_AnalogVideoInCompositeSelect_Component:
        break;
    case VLK4_AnalogVideoInCompositeSelect_Composite:
        connection = 1;
        break;
    case VLK4_AnalogVideoInCompositeSelect_CompositeOnY:
        connection = 1;
        onY = 1;
        break;
    default:
        return EKV_STATUS_BAD_PARAMETER;
    }
    const EKVStatus status = cConnectionType.Write(mpRegisterCache, mRegisterOffset, connection);
    if (status <= 0)
    {
        return status;
    }
    // Written for component and plain composite as well, to clear the bit that an earlier
    // composite-on-Y selection set. Left over, it would make a component selection read back as
    // NotDetermined.
    return cCompositeOnY.Write(mpRegisterCache, mRegisterOffset, onY);
}

EKVStatus VLK4AnalogVideoInWidget::GetInputSelect(VLK4AnalogVideoInCompositeSelect& select)
{
    unsigned connection = 0;
    unsigned onY = 0;
    EKVStatus status = cConnectionType.Read(mpRegisterCache, mRegisterOffset, connection);
    if (status > 0)
    {
        status = cCompositeOnY.Read(mpRegisterCache, mRegisterOffset, onY);
    }
    if (status <= 0)
    {
        select = VLK4_AnalogVideoInCompositeSelect_NotDetermined;
        return status;
    }
    // Connection 0 with the Y bit set is a pair SetInputSelect never asks for. It gives
    // NotDetermined, but with success, since both reads worked.
    if (connection == 0)
    {
        select = onY == 0 ? VLK4_AnalogVideoInCompositeSelect_Component
                          : VLK4_AnalogVideoInCompositeSelect_NotDetermined;
    }
    else
    {
        select = onY == 0 ? VLK4_AnalogVideoInCompositeSelect_Composite
                          : VLK4_AnalogVideoInCompositeSelect_CompositeOnY;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AnalogVideoInWidget::SetFlag(unsigned bit, unsigned value)
{
    // Callers pass their enumerators straight in as register values. This stops NotDetermined,
    // which is 2, from reaching a one-bit field.
    if (value > 1)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return VLK4RegisterField{0, bit, 1}.Write(mpRegisterCache, mRegisterOffset, value);
}

EKVStatus VLK4AnalogVideoInWidget::GetFlag(unsigned bit, unsigned& value, unsigned notDetermined)
{
    unsigned read = 0;
    const EKVStatus status = VLK4RegisterField{0, bit, 1}.Read(mpRegisterCache, mRegisterOffset, read);
    // The output is set in either case: the bit after a good read, the caller's NotDetermined
    // value otherwise.
    value = status > 0 ? read : notDetermined;
    return status;
}

EKVStatus VLK4AnalogVideoInWidget::SetPedestalSelect(VLK4AnalogVideoInPedestalSelect select)
{
    return SetFlag(cPedestalBit, select);
}

EKVStatus VLK4AnalogVideoInWidget::GetPedestalSelect(VLK4AnalogVideoInPedestalSelect& select)
{
    unsigned value = 0;
    const EKVStatus status = GetFlag(cPedestalBit, value, VLK4_AnalogVideoInPedestalSelect_NotDetermined);
    // The cast is sound because GetFlag yields 0, 1 or the 2 handed in, and all three are
    // enumerators.
    select = static_cast<VLK4AnalogVideoInPedestalSelect>(value);
    return status;
}

EKVStatus VLK4AnalogVideoInWidget::SetNTSCStandardSelect(VLK4AnalogVideoInNTSCStandardSelect select)
{
    return SetFlag(cNTSCStandardBit, select);
}

EKVStatus VLK4AnalogVideoInWidget::GetNTSCStandardSelect(VLK4AnalogVideoInNTSCStandardSelect& select)
{
    unsigned value = 0;
    const EKVStatus status =
        GetFlag(cNTSCStandardBit, value, VLK4_AnalogVideoInNTSCStandardSelect_NotDetermined);
    select = static_cast<VLK4AnalogVideoInNTSCStandardSelect>(value);
    return status;
}

EKVStatus VLK4AnalogVideoInWidget::SetLevelSelect(VLK4AnalogVideoInLevelSelect select)
{
    return SetFlag(cNTSCLevelsBit, select);
}

EKVStatus VLK4AnalogVideoInWidget::GetLevelSelect(VLK4AnalogVideoInLevelSelect& select)
{
    unsigned value = 0;
    const EKVStatus status = GetFlag(cNTSCLevelsBit, value, VLK4_AnalogVideoInLevelSelect_NotDetermined);
    select = static_cast<VLK4AnalogVideoInLevelSelect>(value);
    return status;
}

// Does not go through SetFlag, because the enumerators have to be swapped on the way to the
// register.
EKVStatus VLK4AnalogVideoInWidget::SetComponentTypeSelect(VLK4AnalogComponentInTypeSelect select)
{
    switch (select)
    {
    case VLK4_AnalogComponentInTypeSelect_RGB:
        return cComponentType.Write(mpRegisterCache, mRegisterOffset, 1);
    case VLK4_AnalogComponentInTypeSelect_YPbPr:
        return cComponentType.Write(mpRegisterCache, mRegisterOffset, 0);
    default:
        return EKV_STATUS_BAD_PARAMETER;
    }
}

EKVStatus VLK4AnalogVideoInWidget::GetComponentTypeSelect(VLK4AnalogComponentInTypeSelect& select)
{
    unsigned value = 0;
    const EKVStatus status = cComponentType.Read(mpRegisterCache, mRegisterOffset, value);
    if (status <= 0)
    {
        select = VLK4_AnalogComponentInTypeSelect_NotDetermined;
        return status;
    }
    select = value != 0 ? VLK4_AnalogComponentInTypeSelect_RGB : VLK4_AnalogComponentInTypeSelect_YPbPr;
    return status;
}

// The first candidate that passes all the tests wins, and the configuration is left set to it.
EKVStatus VLK4AnalogVideoInWidget::DetectComponentFormat(VLK4VideoConfiguration& configuration)
{
    unsigned word = 0;
    const EKVStatus status = cStatus1.Read(mpRegisterCache, mRegisterOffset, word);
    if (status <= 0)
    {
        configuration.SetVideoFormat(VLK4_VideoFormat_Unknown);
        return status;
    }
    // No lock is not an error: the configuration stays as the caller passed it, which is Unknown
    // when coming from GetVideoConfiguration.
    if ((word & cComponentLocked) == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    const bool progressive = (word & cProgressive) != 0;
    const bool standardDefinition = (word & cStandardDefinition) != 0;
    const bool integerRate = (word & cIntegerRate) != 0;
    // For example, 0x42004001 is locked and standard definition, with format code 2 (486i) and
    // rate code 4 (29.97) and the integer-rate bit clear.
    const unsigned formatCode = (word >> cFormatShift) & cCodeMask;
    const unsigned rateCode = (word >> cRateShift) & cCodeMask;
    for (uint32_t candidate = 0; candidate < cVLK4VideoFormatCount; candidate++)
    {
        if (SkippedInDetection(candidate))
        {
            continue;
        }
        const auto format = static_cast<VLK4VideoFormat>(candidate);
        // The candidate is loaded into the caller's configuration itself, so that IsProgressive
        // answers for it and a match needs no further copying.
        configuration.SetDefaultFormat(format);
        const VLK4InternalTransport transport(format);
        // Starting from Unknown means that a standard the transport does not fill in has no code,
        // and the candidate is dropped below.
        VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
        VLK4VideoRate rate = VLK4_VideoRate_Unknown;
        transport.GetVideoStandard(standard);
        transport.GetVideoFrameRate(rate);
        // Works one way only: a set bit rules out candidates that are not progressive, but a clear
        // bit rules out nothing. The format code then does the separating, such as 0 for 1080i and
        // 4 for 1080p.
        if (progressive && !configuration.IsProgressive())
        {
            continue;
        }
        if (RateCode(rate) != rateCode)
        {
            continue;
        }
        if (StandardCode(standard) != static_cast<int>(formatCode))
        {
            continue;
        }
        // The standard-definition bit rules out HD and 3G pixel rates. Without it only 3G is ruled
        // out, so 3G candidates are dropped either way.
        if (standardDefinition && (transport.IsVideoPixelRateHD() || transport.IsVideoPixelRate3G()))
        {
            continue;
        }
        if (!standardDefinition && transport.IsVideoPixelRate3G())
        {
            continue;
        }
        // A frame duration of 1 counts as an integer rate. This has to agree with the status bit
        // in both directions.
        if ((transport.GetVideoFrameRateDuration() == 1) != integerRate)
        {
            continue;
        }
        return EKV_STATUS_SUCCESS;
    }
    // The configuration still holds the last candidate tried, so it must be reset before failing.
    configuration.SetVideoFormat(VLK4_VideoFormat_Unknown);
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4AnalogVideoInWidget::GetVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Set before any register is read, so that the early returns below leave Unknown and not the
    // caller's old format.
    configuration->SetVideoFormat(VLK4_VideoFormat_Unknown);
    VLK4AnalogVideoInCompositeSelect select = VLK4_AnalogVideoInCompositeSelect_NotDetermined;
    EKVStatus status = GetInputSelect(select);
    if (status <= 0)
    {
        return status;
    }
    // A composite block set to component, or a component block set to plain composite, fails.
    // Composite on Y passes for both, and the Oskel's block is not restricted.
    if ((mBlockFeature == VLK4_Feature_AnalogCompositeInWidget &&
         select == VLK4_AnalogVideoInCompositeSelect_Component) ||
        (mBlockFeature == VLK4_Feature_AnalogComponentInWidget &&
         select == VLK4_AnalogVideoInCompositeSelect_Composite))
    {
        return EKV_STATUS_FAILED;
    }
    // Composite on Y also takes this path and is judged by the component status bits.
    if (select != VLK4_AnalogVideoInCompositeSelect_Composite)
    {
        return DetectComponentFormat(*configuration);
    }
    unsigned composite = 0;
    status = cCompositeAdcStatus.Read(mpRegisterCache, mRegisterOffset, composite);
    if (status <= 0)
    {
        return status;
    }
    switch (composite)
    {
    // Both codes mean no signal, which is a success with format Unknown. Callers therefore cannot
    // take success alone as proof of a picture.
    case cCompositeNoInput:
    case cCompositeNoInputToo:
        return EKV_STATUS_SUCCESS;
    case cComposite525:
        configuration->SetDefaultFormat(VLK4_VideoFormat_720x486i_2997);
        return EKV_STATUS_SUCCESS;
    case cComposite625:
        configuration->SetDefaultFormat(VLK4_VideoFormat_720x576i_2500);
        return EKV_STATUS_SUCCESS;
    default:
        return EKV_STATUS_FAILED;
    }
}

EKVStatus VLK4AnalogVideoInWidget::GetVideoFormat(VLK4VideoFormat& format)
{
    VLK4VideoConfiguration configuration;
    const EKVStatus status = GetVideoConfiguration(&configuration);
    format = VLK4_VideoFormat_Unknown;
    // Tests for exactly this status; with any other the format stays Unknown.
    if (status == EKV_STATUS_SUCCESS)
    {
        configuration.GetVideoFormat(format);
    }
    return status;
}
