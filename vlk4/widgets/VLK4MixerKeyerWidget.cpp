/*
 * Turns each mixer setting into a bit field of a register word and back. The layer selects and the
 * pixel format share word 0, the matte colour takes words 1 and 2, and the four crosspoint codes
 * share word 63. Input setters go through MapSource, which looks up the source's code on this
 * widget's bus and checks that it fits its field; input getters go through SelectedInput, which
 * maps the code back to a source. The register cache, register offset and source map are inherited
 * and must be set up before these calls.
 */
#include "vlk4/widgets/VLK4MixerKeyerWidget.h"

#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// Each triple is word, shift and width, so the pixel format is bit 12 of word 0, clear of the
// layer fields in bits 0 to 10.
constexpr VLK4RegisterField cPixelFormat = {0, 12, 1};
constexpr VLK4RegisterField cMatteLuma = {1, 0, 16};
constexpr VLK4RegisterField cMatteCb = {2, 0, 16};
constexpr VLK4RegisterField cMatteCr = {2, 16, 16};

// Word 63: the four crosspoint codes; the key codes are 7 bits, each with its bus bit above it.
constexpr unsigned cInputSelectWord = 63;
constexpr unsigned cBgKeyShift = 0;
constexpr unsigned cBgKeyBusShift = 7;
constexpr unsigned cBgVideoShift = 8;
constexpr unsigned cFgKeyShift = 16;
constexpr unsigned cFgKeyBusShift = 23;
constexpr unsigned cFgVideoShift = 24;
constexpr unsigned cKeyWidth = 7;
constexpr unsigned cVideoWidth = 8;

// The layers' fields of word 0, by layer 1 (top) to 3 (bottom).
constexpr VLK4RegisterField cLayerFields[] = {{0, 8, 3}, {0, 4, 3}, {0, 0, 3}};

// Sets the low bits: a width of 7 gives 0x7F, 8 gives 0xFF. The width must stay below 32, as a
// shift by the whole word is undefined.
constexpr unsigned WidthMask(unsigned width)
{
    return (1u << width) - 1u;
}

} // namespace

VLK4MixerKeyerWidget::VLK4MixerKeyerWidget()
    : VLK4FeatureWidget(VLK4_Feature_MixerKeyerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4MixerKeyerWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4MixerKeyerRegisterIndex);
}

// Both arguments are checked first, because the layer indexes a three-entry table and the select
// less 1 has to fit three bits. Bottom with StillStore, for example, writes code 3 into bits 0 to
// 2 of word 0.
EKVStatus VLK4MixerKeyerWidget::SetSourcePrioritySelect(VLK4MixerKeyerLayer layer,
                                                        VLK4MixerKeyerLayerSelect select)
{
    if (layer < VLK4_MixerKeyerLayer_Top || layer > VLK4_MixerKeyerLayer_Bottom ||
        select < VLK4_MixerKeyerLayerSelect_LayerOff || select > VLK4_MixerKeyerLayerSelect_StillStoreBlack)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return cLayerFields[layer - 1].Write(mpRegisterCache, mRegisterOffset, select - 1);
}

EKVStatus VLK4MixerKeyerWidget::GetSourcePrioritySelect(VLK4MixerKeyerLayer layer,
                                                        VLK4MixerKeyerLayerSelect& select)
{
    if (layer < VLK4_MixerKeyerLayer_Top || layer > VLK4_MixerKeyerLayer_Bottom)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned code = 0;
    const EKVStatus status = cLayerFields[layer - 1].Read(mpRegisterCache, mRegisterOffset, code);
    if (status <= 0)
    {
        return status;
    }
    // The three-bit code runs from 0 to 7, so adding 1 lands on one of the eight named values and
    // needs no check.
    select = static_cast<VLK4MixerKeyerLayerSelect>(code + 1);
    return EKV_STATUS_SUCCESS;
}

// The field is as wide as the argument, so every luma value fits without a range check.
EKVStatus VLK4MixerKeyerWidget::SetBackgroundMatteGeneratorLuma(unsigned short luma)
{
    return cMatteLuma.Write(mpRegisterCache, mRegisterOffset, luma);
}

EKVStatus VLK4MixerKeyerWidget::GetBackgroundMatteGeneratorLuma(unsigned short& luma)
{
    unsigned value = 0;
    const EKVStatus status = cMatteLuma.Read(mpRegisterCache, mRegisterOffset, value);
    if (status > 0)
    {
        luma = static_cast<unsigned short>(value);
    }
    return status;
}

// The two halves of word 2 go out as separate writes, Cr in the upper half first. If the Cr write
// fails, Cb is not attempted; if the Cb write fails, the new Cr has already been written.
EKVStatus VLK4MixerKeyerWidget::SetBackgroundMatteGeneratorChroma(unsigned short cr, unsigned short cb)
{
    const EKVStatus status = cMatteCr.Write(mpRegisterCache, mRegisterOffset, cr);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return cMatteCb.Write(mpRegisterCache, mRegisterOffset, cb);
}

EKVStatus VLK4MixerKeyerWidget::GetBackgroundMatteGeneratorChroma(unsigned short& cr, unsigned short& cb)
{
    unsigned value = 0;
    EKVStatus status = cMatteCr.Read(mpRegisterCache, mRegisterOffset, value);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // Handed over before Cb is read, so a failure of the second read returns with cr updated and
    // cb unchanged.
    cr = static_cast<unsigned short>(value);
    status = cMatteCb.Read(mpRegisterCache, mRegisterOffset, value);
    if (status > 0)
    {
        cb = static_cast<unsigned short>(value);
    }
    return status;
}

EKVStatus VLK4MixerKeyerWidget::SetBackgroundMatteGeneratorRGB(const unsigned short& a,
                                                               const unsigned short& b,
                                                               const unsigned short& c)
{
    const EKVStatus status = SetBackgroundMatteGeneratorLuma(a);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The chroma setter takes Cr first, hence c before b: b ends up in the low half of word 2 and
    // c in the high half.
    return SetBackgroundMatteGeneratorChroma(c, b);
}

EKVStatus VLK4MixerKeyerWidget::GetBackgroundMatteGeneratorRGB(unsigned short& a, unsigned short& b,
                                                               unsigned short& c)
{
    const EKVStatus status = GetBackgroundMatteGeneratorLuma(a);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // Same swapped order as in the setter, so that a colour reads back into the arguments it was
    // written from.
    return GetBackgroundMatteGeneratorChroma(c, b);
}

EKVStatus VLK4MixerKeyerWidget::SetPixelFormat(const VLK4MixerKeyerPixelFormat& format)
{
    // The enum's type is unsigned, so this one comparison lets through just 0 and 1, the values a
    // one-bit field can hold.
    if (format > VLK4_MixerKeyerPixelFormat_444)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return cPixelFormat.Write(mpRegisterCache, mRegisterOffset, format);
}

EKVStatus VLK4MixerKeyerWidget::GetPixelFormat(VLK4MixerKeyerPixelFormat& format)
{
    unsigned value = 0;
    const EKVStatus status = cPixelFormat.Read(mpRegisterCache, mRegisterOffset, value);
    if (status <= 0)
    {
        return status;
    }
    format = static_cast<VLK4MixerKeyerPixelFormat>(value);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4MixerKeyerWidget::SetBgKeySourceBus(const VLK4MixerKeyerKeySourceBus&)
{
    return EKV_STATUS_BAD_PARAMETER;
}

EKVStatus VLK4MixerKeyerWidget::SetFgKeySourceBus(const VLK4MixerKeyerKeySourceBus&)
{
    return EKV_STATUS_BAD_PARAMETER;
}

EKVStatus VLK4MixerKeyerWidget::GetBgKeySourceBus(VLK4MixerKeyerKeySourceBus&)
{
    return ReadKeyBus(cBgKeyBusShift);
}

EKVStatus VLK4MixerKeyerWidget::GetFgKeySourceBus(VLK4MixerKeyerKeySourceBus&)
{
    return ReadKeyBus(cFgKeyBusShift);
}

EKVStatus VLK4MixerKeyerWidget::SetBgVideo_InputSelect(const VLK4VideoSource& source)
{
    return SelectInput(cBgVideoShift, cVideoWidth, source);
}

// A key code has seven bits, because bit 7 of the word holds the key's bus; a source whose code is
// 128 or more is refused.
EKVStatus VLK4MixerKeyerWidget::SetBgKey_InputSelect(const VLK4VideoSource& source)
{
    return SelectInput(cBgKeyShift, cKeyWidth, source);
}

EKVStatus VLK4MixerKeyerWidget::SetFgVideo_InputSelect(const VLK4VideoSource& source)
{
    return SelectInput(cFgVideoShift, cVideoWidth, source);
}

EKVStatus VLK4MixerKeyerWidget::SetFgKey_InputSelect(const VLK4VideoSource& source)
{
    return SelectInput(cFgKeyShift, cKeyWidth, source);
}

EKVStatus VLK4MixerKeyerWidget::GetBgVideo_InputSelect(VLK4VideoSource& source)
{
    return SelectedInput(cBgVideoShift, cVideoWidth, source);
}

EKVStatus VLK4MixerKeyerWidget::GetBgKey_InputSelect(VLK4VideoSource& source)
{
    return SelectedInput(cBgKeyShift, cKeyWidth, source);
}

EKVStatus VLK4MixerKeyerWidget::GetFgVideo_InputSelect(VLK4VideoSource& source)
{
    return SelectedInput(cFgVideoShift, cVideoWidth, source);
}

EKVStatus VLK4MixerKeyerWidget::GetFgKey_InputSelect(VLK4VideoSource& source)
{
    return SelectedInput(cFgKeyShift, cKeyWidth, source);
}

// Changes all four inputs with a single masked write, where the separate setters would need four
// and pass through mixed states in between.
EKVStatus VLK4MixerKeyerWidget::SetInputSelects(const VLK4VideoSource& bgVideo, const VLK4VideoSource& bgKey,
                                                const VLK4VideoSource& fgVideo, const VLK4VideoSource& fgKey)
{
    uint32_t bgVideoCode = 0;
    uint32_t bgKeyCode = 0;
    uint32_t fgVideoCode = 0;
    uint32_t fgKeyCode = 0;
    // The braces run the mappings from left to right, and all four run even if an early one fails.
    // The loop then returns the first failure in that same order.
    const EKVStatus maps[] = {
        MapSource(bgVideo, cVideoWidth, bgVideoCode), MapSource(bgKey, cKeyWidth, bgKeyCode),
        MapSource(fgVideo, cVideoWidth, fgVideoCode), MapSource(fgKey, cKeyWidth, fgKeyCode)};
    for (const EKVStatus status : maps)
    {
        if (status != EKV_STATUS_SUCCESS)
        {
            return status;
        }
    }
    // MapSource has checked each width, so the codes cannot overlap. Background key 0x05,
    // background video 0x21, foreground key 0x06 and foreground video 0x22 give 0x22062105.
    const unsigned value = (bgKeyCode << cBgKeyShift) | (bgVideoCode << cBgVideoShift) |
                           (fgKeyCode << cFgKeyShift) | (fgVideoCode << cFgVideoShift);
    // Comes to 0xFF7FFF7F: bits 7 and 23, the two key bus bits, are left out.
    const unsigned mask = (WidthMask(cKeyWidth) << cBgKeyShift) | (WidthMask(cVideoWidth) << cBgVideoShift) |
                          (WidthMask(cKeyWidth) << cFgKeyShift) | (WidthMask(cVideoWidth) << cFgVideoShift);
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cInputSelectWord, value,
                                          mask, 0);
}

// When the code is too wide, it has already been stored in code, so callers may use that argument
// only after success.
EKVStatus VLK4MixerKeyerWidget::MapSource(const VLK4VideoSource& source, unsigned width, uint32_t& code)
{
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // A code wider than its field would land in the bus bit above it or lose its top bit: refused.
    if (code > WidthMask(width))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return EKV_STATUS_SUCCESS;
}

// The source is mapped before the register is touched, so a refused source leaves the present
// selection in place.
EKVStatus VLK4MixerKeyerWidget::SelectInput(unsigned shift, unsigned width, const VLK4VideoSource& source)
{
    uint32_t code = 0;
    const EKVStatus status = MapSource(source, width, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return VLK4RegisterField{cInputSelectWord, shift, width}.Write(mpRegisterCache, mRegisterOffset, code);
}

// The reverse of SelectInput for one field. A key's code is read without the bus bit above it, and
// the lookup from code to source takes no bus. The caller's source is assigned at the very end, so
// it keeps its value on any failure.
EKVStatus VLK4MixerKeyerWidget::SelectedInput(unsigned shift, unsigned width, VLK4VideoSource& source)
{
    unsigned code = 0;
    EKVStatus status =
        VLK4RegisterField{cInputSelectWord, shift, width}.Read(mpRegisterCache, mRegisterOffset, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    source = mapped;
    return EKV_STATUS_SUCCESS;
}

// The bit's value is dropped: the read only decides which failure the caller gets, the register's
// own or unsupported. No path returns success, and the getters leave their bus argument untouched.
EKVStatus VLK4MixerKeyerWidget::ReadKeyBus(unsigned shift)
{
    unsigned bit = 0;
    const EKVStatus status =
        VLK4RegisterField{cInputSelectWord, shift, 1}.Read(mpRegisterCache, mRegisterOffset, bit);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return EKV_STATUS_UNSUPPORTED;
}
