/*
 * Programs the register block that puts one video stream onto one or two SDI links.
 * SetConfiguration is the main path: it gathers the raster and transport map, looks the map up in
 * VLK4DualLinkRouting, then calls the single-field setters in turn and records the format in a
 * virtual register. The setters and getters go through WriteField and ReadField, which add the
 * block's base to a field's word and pass its mask and shift to the register cache. Initialize
 * must succeed before any of this, since it supplies the cache and the bases.
 */
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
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
constexpr VLK4RegisterField cAPLength = {0, 0, 12};
constexpr VLK4RegisterField cLimit = {0, 12, 1};
// Two bits hold 0 to 3, while the mapping enumeration runs from 1 to 4, so the accessors shift by
// one.
constexpr VLK4RegisterField cMap = {0, 28, 2};
constexpr VLK4RegisterField c3GLevel = {0, 30, 1};
constexpr VLK4RegisterField cBypass = {0, 31, 1};
constexpr VLK4RegisterField cTotalLines = {1, 0, 11};
constexpr VLK4RegisterField cF1ActiveStart = {1, 16, 11};
constexpr VLK4RegisterField cRGBDelay = {2, 0, 12};
constexpr VLK4RegisterField cCBlank = {3, 0, 16};
constexpr VLK4RegisterField cYBlank = {3, 16, 16};
constexpr VLK4RegisterField cInputSelect = {63, 0, 8};

// Virtual registers, from the virtual base.
constexpr unsigned cVideoFormat = 0;

// Highest mapping value and also the number of codes: mappings 1 to 4 are stored as 0 to 3.
constexpr unsigned cMappings = 4;

// Blanking of a YCbCr picture: the 10-bit black 64 and chroma zero 512 in the top ten bits of the field.
constexpr unsigned short cYCbCrLumaBlank = 0x1000;
// 512 shifted up six bits is 32768, or 0x8000; luma is 64 shifted the same way, 4096 or 0x1000.
constexpr unsigned short cYCbCrChromaBlank = 0x8000;

} // namespace

VLK4DualLinkOutWidget::VLK4DualLinkOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_DualLinkOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_DualLinkOutVirtual)
{
}

EKVStatus VLK4DualLinkOutWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // The block keeps its format in the driver: without its virtual registers it has nowhere to.
    unsigned long base = 0;
    // Only the status matters here. The base found is dropped, and later accesses use
    // mVirtualRegisterOffset.
    return FindVirtualRegisterBase(mVirtualFeature, base) > 0 ? EKV_STATUS_SUCCESS : EKV_STATUS_ABSENT;
}

// These levels hold until SetConfiguration runs, which writes both again to suit the colour space.
// Chroma is not attempted when the luma write fails.
EKVStatus VLK4DualLinkOutWidget::InitializeHardware()
{
    const EKVStatus status = SetBlankingLumaValue(cYCbCrLumaBlank);
    if (status <= 0)
    {
        return status;
    }
    return SetBlankingChromaValue(cYCbCrChromaBlank);
}

EKVStatus VLK4DualLinkOutWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4DualLinkOutRegisterIndex);
}

EKVStatus VLK4DualLinkOutWidget::WriteField(const VLK4RegisterField& field, unsigned value)
{
    // Several fields share a word, word 0 alone holding five, so the mask and shift must go with
    // each write to keep it to its own bits.
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + field.word, value,
                                          field.Mask(), field.shift);
}

EKVStatus VLK4DualLinkOutWidget::ReadField(const VLK4RegisterField& field, unsigned& value)
{
    // Read into a local first, so the caller's variable keeps its old value when the read fails.
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + field.word, &read, field.Mask(), field.shift);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4DualLinkOutWidget::ReadShort(const VLK4RegisterField& field, unsigned short& value)
{
    unsigned read = 0;
    const EKVStatus status = ReadField(field, read);
    if (status > 0)
    {
        // Loses nothing for the two blanking fields read this way, both 16 bits wide.
        value = static_cast<unsigned short>(read);
    }
    return status;
}

// Everything that can be refused is gathered before the first write, so a bad raster or map leaves
// the block as it was. From SetBypass on, each step runs only if the one before succeeded; a
// failure there leaves the earlier fields already changed.
EKVStatus VLK4DualLinkOutWidget::SetConfiguration(VLK4VideoConfiguration* config, VLK4SDITransport* transport)
{
    if (config == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const VLK4InternalTransport internal(config);
    uint32_t activeWidth = 0;
    uint32_t totalLines = 0;
    uint32_t f1ActiveStart = 0;
    EKVStatus status = internal.GetActiveWidth(activeWidth);
    if (status > 0)
    {
        status = internal.GetVideoHeight(totalLines);
    }
    if (status > 0)
    {
        status = internal.GetField1ActiveLineStart(f1ActiveStart);
    }
    VLK4TransportMap map = VLK4_TransportMap_Automatic;
    if (status > 0)
    {
        // Stands in when the caller gives no transport: built with an automatic map and an unknown
        // link, it is asked for its map just as a given transport would be.
        const VLK4SDITransport own(config, VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
        status = (transport != nullptr ? *transport : own).GetTransportMap(map);
    }
    if (status <= 0)
    {
        return status;
    }
    // Two cases end here: a value outside the table, and a row whose output flag is false, such as
    // 3GB_1.
    const VLK4DualLinkRouting* routing = VLK4DualLinkRouting::Find(map);
    if (routing == nullptr || !routing->output)
    {
        return EKV_STATUS_UNSUPPORTED;
    }

    status = SetBypass(routing->bypass);
    // Bypass rows carry mapping 0, which SetMappingType refuses, so the call must be skipped. The
    // field then keeps its former mapping.
    if (status > 0 && !routing->bypass)
    {
        status = SetMappingType(routing->mapping);
    }
    if (status > 0)
    {
        status = SetTotalLines(totalLines);
    }
    if (status > 0)
    {
        status = SetF1ActiveStart(f1ActiveStart);
    }
    if (status > 0)
    {
        status = SetActivePortionLength(activeWidth);
    }
    // Not3G means no change. Set3GLevelSelect would refuse it, and the level bit keeps its last
    // value. 3GA_1 is bypassed yet still selects level A.
    if (status > 0 && routing->level != VLK4_SDIIO3GLevel_Not3G)
    {
        status = Set3GLevelSelect(routing->level);
    }
    // RGB and XYZ blank to zero in both halves. Both values are written for either kind of
    // picture, so going from RGB back to YCbCr restores 0x1000 and 0x8000.
    const bool rgb = config->IsColorSpaceRGB() || config->IsColorSpaceXYZ();
    if (status > 0)
    {
        status = SetBlankingLumaValue(rgb ? 0 : cYCbCrLumaBlank);
    }
    if (status > 0)
    {
        status = SetBlankingChromaValue(rgb ? 0 : cYCbCrChromaBlank);
    }
    if (status <= 0)
    {
        return status;
    }
    // The format is recorded last, so a setup that stopped midway leaves the previous format in
    // the virtual register.
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    config->GetVideoFormat(format);
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mVirtualRegisterOffset) + cVideoFormat,
                                          format, cAllBits, 0);
}

// Reports what SetConfiguration last stored, not what the hardware fields now say; calling a
// single setter such as SetBypass does not change it.
EKVStatus VLK4DualLinkOutWidget::GetVideoFormat(VLK4VideoFormat& format)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mVirtualRegisterOffset) + cVideoFormat, &value, cAllBits, 0);
    format = status > 0 ? static_cast<VLK4VideoFormat>(value) : VLK4_VideoFormat_Unknown;
    return status;
}

EKVStatus VLK4DualLinkOutWidget::Set3GLevelSelect(VLK4SDIIO3GLevel level)
{
    // Not3G is refused too: one bit can only tell A from B.
    if (level != VLK4_SDIIO3GLevel_A && level != VLK4_SDIIO3GLevel_B)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return WriteField(c3GLevel, level == VLK4_SDIIO3GLevel_B ? 1 : 0);
}

EKVStatus VLK4DualLinkOutWidget::Get3GLevelSelect(VLK4SDIIO3GLevel& level)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(c3GLevel, value);
    if (status > 0)
    {
        level = value != 0 ? VLK4_SDIIO3GLevel_B : VLK4_SDIIO3GLevel_A;
    }
    return status;
}

EKVStatus VLK4DualLinkOutWidget::SetMappingType(VLK4DualLinkMappingType mapping)
{
    if (mapping < 1 || mapping > cMappings)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Mapping 3, for example, is stored as 2; GetMappingType adds the one back.
    return WriteField(cMap, mapping - 1);
}

EKVStatus VLK4DualLinkOutWidget::GetMappingType(VLK4DualLinkMappingType& mapping)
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

// SetConfiguration never touches this bit, so the choice survives a change of format.
EKVStatus VLK4DualLinkOutWidget::SetLimitEnable(bool enable)
{
    return WriteField(cLimit, enable ? 1 : 0);
}

EKVStatus VLK4DualLinkOutWidget::GetLimitEnable(bool& enable)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cLimit, value);
    if (status > 0)
    {
        enable = value != 0;
    }
    return status;
}

EKVStatus VLK4DualLinkOutWidget::SetVideoSource(VLK4VideoSource source)
{
    uint32_t code = 0;
    // The register code depends on the bus as well as the source, so it has to come from the map
    // for mBus.
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return WriteField(cInputSelect, code);
}

EKVStatus VLK4DualLinkOutWidget::GetVideoSource(VLK4VideoSource& source)
{
    unsigned code = 0;
    EKVStatus status = ReadField(cInputSelect, code);
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    // The way back needs the code alone. A code the map does not know returns the map's status and
    // leaves the caller's source untouched.
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status > 0)
    {
        source = mapped;
    }
    return status;
}

EKVStatus VLK4DualLinkOutWidget::SetBypass(bool bypass)
{
    return WriteField(cBypass, bypass ? 1 : 0);
}

EKVStatus VLK4DualLinkOutWidget::GetBypass(bool& bypass)
{
    unsigned value = 0;
    const EKVStatus status = ReadField(cBypass, value);
    if (status > 0)
    {
        bypass = value != 0;
    }
    return status;
}

// The field has 11 bits, so the range is 0 to 2047; a 1125-line raster fits. The value is not
// checked here.
EKVStatus VLK4DualLinkOutWidget::SetTotalLines(unsigned lines)
{
    return WriteField(cTotalLines, lines);
}

EKVStatus VLK4DualLinkOutWidget::GetTotalLines(unsigned& lines)
{
    return ReadField(cTotalLines, lines);
}

EKVStatus VLK4DualLinkOutWidget::SetF1ActiveStart(unsigned line)
{
    return WriteField(cF1ActiveStart, line);
}

EKVStatus VLK4DualLinkOutWidget::GetF1ActiveStart(unsigned& line)
{
    return ReadField(cF1ActiveStart, line);
}

// Independent of SetConfiguration, which leaves the delay as it is. Range 0 to 4095.
EKVStatus VLK4DualLinkOutWidget::SetRGBDelay(unsigned delay)
{
    return WriteField(cRGBDelay, delay);
}

EKVStatus VLK4DualLinkOutWidget::GetRGBDelay(unsigned& delay)
{
    return ReadField(cRGBDelay, delay);
}

// Counted in samples, as SetConfiguration passes the active width. Twelve bits allow up to 4095.
EKVStatus VLK4DualLinkOutWidget::SetActivePortionLength(unsigned length)
{
    return WriteField(cAPLength, length);
}

EKVStatus VLK4DualLinkOutWidget::GetActivePortionLength(unsigned& length)
{
    return ReadField(cAPLength, length);
}

// Chroma is the lower half of word 3 and luma the upper half, so either can be set without the
// other.
EKVStatus VLK4DualLinkOutWidget::SetBlankingChromaValue(unsigned short value)
{
    return WriteField(cCBlank, value);
}

EKVStatus VLK4DualLinkOutWidget::GetBlankingChromaValue(unsigned short& value)
{
    return ReadShort(cCBlank, value);
}

EKVStatus VLK4DualLinkOutWidget::SetBlankingLumaValue(unsigned short value)
{
    return WriteField(cYBlank, value);
}

EKVStatus VLK4DualLinkOutWidget::GetBlankingLumaValue(unsigned short& value)
{
    return ReadShort(cYBlank, value);
}
