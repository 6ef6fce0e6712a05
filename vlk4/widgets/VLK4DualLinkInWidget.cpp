/*
 * Programs a dual-link input block from a video configuration and gives access to its individual
 * fields. SetConfiguration looks up the routing for the transport map, then calls the setters for
 * bypass, mapping, chroma, lengths and 3G level. Those setters and their getters translate between
 * enum values and raw bits and meet in WriteField and ReadField, which address the registers
 * relative to the block's base. The video format has no hardware field and is kept in a virtual
 * register. Positive statuses mean success throughout, so zero is treated as a failure.
 */
#include "vlk4/widgets/VLK4DualLinkInWidget.h"

#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4DualLinkRouting.h"

#include <cstdint>

namespace
{

constexpr unsigned cAllBits = 0xFFFFFFFF;

// The block's fields, as its register description names them.
constexpr VLK4RegisterField cMap = {0, 0, 2};
// Fields are given as word, lowest bit and width; this one is bit 4 of word 0.
constexpr VLK4RegisterField cYCRGBn = {0, 4, 1};
constexpr VLK4RegisterField cBypass = {0, 8, 1};
constexpr VLK4RegisterField cReset = {0, 28, 1};
constexpr VLK4RegisterField c3GLevel = {0, 30, 1};
// Twelve bits hold lengths up to 4095, here and in the line length that shares the word.
constexpr VLK4RegisterField cAPLength = {1, 0, 12};
constexpr VLK4RegisterField cLineLength = {1, 16, 12};
constexpr VLK4RegisterField cCBlank = {2, 0, 16};
constexpr VLK4RegisterField cYBlank = {2, 16, 16};
constexpr VLK4RegisterField cRGBBlank = {3, 0, 16};
constexpr VLK4RegisterField cABlank = {3, 16, 16};
constexpr VLK4RegisterField cInputXPTSelA = {63, 0, 8};
constexpr VLK4RegisterField cInputXPTSelB = {63, 16, 8};

// Virtual registers, from the virtual base.
constexpr unsigned cVideoFormat = 0;

// Matches the four codes that the two-bit map field can hold.
constexpr unsigned cMappings = 4;

} // namespace

VLK4DualLinkInWidget::VLK4DualLinkInWidget()
    : VLK4FeatureWidget(VLK4_Feature_DualLinkInWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_DualLinkInVirtual)
{
}

// The base class must succeed first. The virtual base found here is discarded; the lookup only
// proves that the registers exist, and a device without them reports the block as absent.
EKVStatus VLK4DualLinkInWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // The block keeps its format in the driver: without its virtual registers it has nowhere to.
    unsigned long base = 0;
    return FindVirtualRegisterBase(mVirtualFeature, base) > 0 ? EKV_STATUS_SUCCESS : EKV_STATUS_ABSENT;
}

EKVStatus VLK4DualLinkInWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4DualLinkInRegisterIndex);
}

EKVStatus VLK4DualLinkInWidget::WriteField(const VLK4RegisterField& field, unsigned value)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + field.word, value,
                                          field.Mask(), field.shift);
}

// Reads into a local so that the caller's value survives a failed read. The getters built on this
// rely on it to leave their outputs unchanged on failure.
EKVStatus VLK4DualLinkInWidget::ReadField(const VLK4RegisterField& field, unsigned& value)
{
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + field.word, &read, field.Mask(), field.shift);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

// Serves the 16-bit blanking fields, so the narrowing cast drops nothing.
EKVStatus VLK4DualLinkInWidget::ReadShort(const VLK4RegisterField& field, unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(field, read);
    if (status > 0)
    {
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// Everything that can be refused up front is checked before the first register write. After that
// the steps stop at the first failure and the fields already written stay written; nothing is
// rolled back.
EKVStatus VLK4DualLinkInWidget::SetConfiguration(VLK4VideoConfiguration* config, VLK4SDITransport* transport)
{
    if (config == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Built from the configuration with automatic mapping, and used only when the caller passes no
    // transport of its own.
    const VLK4SDITransport own(config, VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
    const VLK4SDITransport& used = transport != nullptr ? *transport : own;
    VLK4TransportMap map = VLK4_TransportMap_Automatic;
    EKVStatus status = used.GetTransportMap(map);
    uint32_t totalWidth = 0;
    uint32_t activeWidth = 0;
    if (status > 0)
    {
        status = used.GetVideoWidth(totalWidth);
    }
    if (status > 0)
    {
        status = used.GetActiveWidth(activeWidth);
    }
    if (status <= 0)
    {
        return status;
    }
    // A map without a routing, or one whose routing is not meant for inputs, is turned down here
    // with the registers still untouched.
    const VLK4DualLinkRouting* routing = VLK4DualLinkRouting::Find(map);
    if (routing == nullptr || !routing->input)
    {
        return EKV_STATUS_UNSUPPORTED;
    }

    status = SetBypass(routing->bypass);
    // In bypass the mapping field keeps its former value.
    if (status > 0 && !routing->bypass)
    {
        status = SetMappingType(routing->mapping);
    }
    if (status > 0)
    {
        status = SetChromaType(config->IsColorSpaceYUV() ? VLK4_DualLinkInChromaType_YC
                                                         : VLK4_DualLinkInChromaType_RGB);
    }
    if (status > 0)
    {
        status = SetActivePortionLength(activeWidth);
    }
    if (status > 0)
    {
        status = SetOutputLineLength(totalWidth);
    }
    // Set3GLevelSelect refuses anything but A and B, so a routing without a 3G level must skip it;
    // the level bit then stays as it was.
    if (status > 0 && routing->level != VLK4_SDIIO3GLevel_Not3G)
    {
        status = Set3GLevelSelect(routing->level);
    }
    if (status <= 0)
    {
        return status;
    }
    // Stored last, so a new format is recorded only after all the hardware fields went in.
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    config->GetVideoFormat(format);
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mVirtualRegisterOffset) + cVideoFormat,
                                          format, cAllBits, 0);
}

// Differs from the other getters in that a failed read overwrites the output, with the unknown
// format.
EKVStatus VLK4DualLinkInWidget::GetVideoFormat(VLK4VideoFormat& format)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mVirtualRegisterOffset) + cVideoFormat, &value, cAllBits, 0);
    format = status > 0 ? static_cast<VLK4VideoFormat>(value) : VLK4_VideoFormat_Unknown;
    return status;
}

// Level B sets the bit and level A clears it; other values are refused before the register is
// touched.
EKVStatus VLK4DualLinkInWidget::Set3GLevelSelect(VLK4SDIIO3GLevel level)
{
    if (level != VLK4_SDIIO3GLevel_A && level != VLK4_SDIIO3GLevel_B)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(c3GLevel, level == VLK4_SDIIO3GLevel_B ? 1 : 0);
}

EKVStatus VLK4DualLinkInWidget::Get3GLevelSelect(VLK4SDIIO3GLevel& level)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(c3GLevel, value);
    if (status > 0)
    {
        level = value != 0 ? VLK4_SDIIO3GLevel_B : VLK4_SDIIO3GLevel_A;
    }
    return status;
}

// Mapping types count from 1 and the field from 0, so type 3 is stored as 2. The range check also
// keeps 0 from wrapping in the subtraction.
EKVStatus VLK4DualLinkInWidget::SetMappingType(VLK4DualLinkMappingType mapping)
{
    if (mapping < 1 || mapping > cMappings)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(cMap, mapping - 1);
}

// Reverses the setter's shift by one: a stored 2 comes back as type 3.
EKVStatus VLK4DualLinkInWidget::GetMappingType(VLK4DualLinkMappingType& mapping)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cMap, value);
    if (status <= 0)
    {
        return status;
    }
    if (value >= cMappings)
    {
        return EKV_STATUS_FAILED;
    }
    mapping = static_cast<VLK4DualLinkMappingType>(value + 1);
    return status;
}

// The bit is set for YCbCr and clear for RGB.
EKVStatus VLK4DualLinkInWidget::SetChromaType(VLK4DualLinkInChromaType chroma)
{
    if (chroma != VLK4_DualLinkInChromaType_RGB && chroma != VLK4_DualLinkInChromaType_YC)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(cYCRGBn, chroma == VLK4_DualLinkInChromaType_YC ? 1 : 0);
}

EKVStatus VLK4DualLinkInWidget::GetChromaType(VLK4DualLinkInChromaType& chroma)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cYCRGBn, value);
    if (status > 0)
    {
        chroma = value != 0 ? VLK4_DualLinkInChromaType_YC : VLK4_DualLinkInChromaType_RGB;
    }
    return status;
}

// Input routing decides this through SetConfiguration, which writes it before the other fields.
EKVStatus VLK4DualLinkInWidget::SetBypass(bool bypass)
{
    return WriteField(cBypass, bypass ? 1 : 0);
}

EKVStatus VLK4DualLinkInWidget::GetBypass(bool& bypass)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cBypass, value);
    if (status > 0)
    {
        bypass = value != 0;
    }
    return status;
}

// Pulses the reset bit. If setting it fails, the clearing write is not attempted; if clearing
// fails, that status is returned and the bit may still be set.
EKVStatus VLK4DualLinkInWidget::Reset()
{
    const EKVStatus status = WriteField(cReset, 1);
    if (status <= 0)
    {
        return status;
    }
    return WriteField(cReset, 0);
}

// Reports the bit that Reset pulses, so Active is what a reader sees between the two writes.
EKVStatus VLK4DualLinkInWidget::GetResetState(VLK4DualLinkInResetState& state)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cReset, value);
    if (status > 0)
    {
        state = value != 0 ? VLK4_DualLinkInResetState_Active : VLK4_DualLinkInResetState_Idle;
    }
    return status;
}

// SetConfiguration passes the active width here and the total width to SetOutputLineLength.
EKVStatus VLK4DualLinkInWidget::SetActivePortionLength(unsigned length)
{
    return WriteField(cAPLength, length);
}

EKVStatus VLK4DualLinkInWidget::GetActivePortionLength(unsigned& length)
{
    return ReadField(cAPLength, length);
}

EKVStatus VLK4DualLinkInWidget::SetOutputLineLength(unsigned length)
{
    return WriteField(cLineLength, length);
}

EKVStatus VLK4DualLinkInWidget::GetOutputLineLength(unsigned& length)
{
    return ReadField(cLineLength, length);
}

// Chroma and luma blanking share word 2, chroma in the low half and luma in the high half, so each
// is written through its own field mask.
EKVStatus VLK4DualLinkInWidget::SetBlankingChromaValue(unsigned short value)
{
    return WriteField(cCBlank, value);
}

EKVStatus VLK4DualLinkInWidget::GetBlankingChromaValue(unsigned short& value)
{
    return ReadShort(cCBlank, value);
}

EKVStatus VLK4DualLinkInWidget::SetBlankingLumaValue(unsigned short value)
{
    return WriteField(cYBlank, value);
}

EKVStatus VLK4DualLinkInWidget::GetBlankingLumaValue(unsigned short& value)
{
    return ReadShort(cYBlank, value);
}

// RGB and alpha blanking share word 3 in the same way, with RGB in the low half.
EKVStatus VLK4DualLinkInWidget::SetBlankingRGBValue(unsigned short value)
{
    return WriteField(cRGBBlank, value);
}

EKVStatus VLK4DualLinkInWidget::GetBlankingRGBValue(unsigned short& value)
{
    return ReadShort(cRGBBlank, value);
}

EKVStatus VLK4DualLinkInWidget::SetBlankingAlphaValue(unsigned short value)
{
    return WriteField(cABlank, value);
}

EKVStatus VLK4DualLinkInWidget::GetBlankingAlphaValue(unsigned short& value)
{
    return ReadShort(cABlank, value);
}

// The source is translated to the code it has on this block's bus. If the map has none, its status
// is returned and the selection stays as it was.
EKVStatus VLK4DualLinkInWidget::SetSource(const VLK4RegisterField& field, VLK4VideoSource source)
{
    uint32_t code = 0;
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return WriteField(field, code);
}

// Goes the other way, from the register's code to a source. Both the read and the lookup must
// succeed before the caller's value changes.
EKVStatus VLK4DualLinkInWidget::GetSource(const VLK4RegisterField& field, VLK4VideoSource& source)
{
    unsigned code = 0;
    EKVStatus status = ReadField(field, code);
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status > 0)
    {
        source = mapped;
    }
    return status;
}

// Link A and link B have separate selectors in word 63, at bits 0 and 16, so each link can be
// routed without touching the other.
EKVStatus VLK4DualLinkInWidget::SetVideoSourceLinkA(VLK4VideoSource source)
{
    return SetSource(cInputXPTSelA, source);
}

EKVStatus VLK4DualLinkInWidget::GetVideoSourceLinkA(VLK4VideoSource& source)
{
    return GetSource(cInputXPTSelA, source);
}

EKVStatus VLK4DualLinkInWidget::SetVideoSourceLinkB(VLK4VideoSource source)
{
    return SetSource(cInputXPTSelB, source);
}

EKVStatus VLK4DualLinkInWidget::GetVideoSourceLinkB(VLK4VideoSource& source)
{
    return GetSource(cInputXPTSelB, source);
}
