/*
 * Turns the keyer's settings into bit fields of its register block and back. The opacity and alpha
 * methods access their fields directly, while the input methods go through the video source map,
 * which translates between a VLK4VideoSource and the crosspoint code held in the register. Nothing
 * is cached in the widget, so each getter reads through the register cache and changes its output
 * argument only on success.
 */
#include "vlk4/widgets/VLK4SimpleKeyerWidget.h"

#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// The fields are word, shift and width in bits. The alpha and its enable share word 2: an enabled
// override of 0x80 makes the low nine bits 0x180. The two inputs share word 63, background in bits
// 8 to 15 and foreground in bits 24 to 31.
constexpr VLK4RegisterField cKeyOpacity = {1, 0, 8};
constexpr VLK4RegisterField cAlphaOverride = {2, 0, 8};
constexpr VLK4RegisterField cAlphaOverrideEnable = {2, 8, 1};
constexpr VLK4RegisterField cBackgroundInput = {63, 8, 8};
constexpr VLK4RegisterField cForegroundInput = {63, 24, 8};

} // namespace

VLK4SimpleKeyerWidget::VLK4SimpleKeyerWidget()
    : VLK4FeatureWidget(VLK4_Feature_SimpleKeyerWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4SimpleKeyerWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SimpleKeyerRegisterIndex);
}

EKVStatus VLK4SimpleKeyerWidget::SetForegroundAlphaOverrideEnabled(const bool& enabled)
{
    return cAlphaOverrideEnable.Write(mpRegisterCache, mRegisterOffset, enabled ? 1u : 0u);
}

EKVStatus VLK4SimpleKeyerWidget::GetForegroundAlphaOverrideEnabled(bool& enabled)
{
    unsigned value = 0;
    const EKVStatus status = cAlphaOverrideEnable.Read(mpRegisterCache, mRegisterOffset, value);
    if (status > 0)
    {
        enabled = value != 0;
    }
    return status;
}

EKVStatus VLK4SimpleKeyerWidget::SetForegroundAlphaOverrideAlpha(const unsigned char& alpha)
{
    return cAlphaOverride.Write(mpRegisterCache, mRegisterOffset, alpha);
}

EKVStatus VLK4SimpleKeyerWidget::GetForegroundAlphaOverrideAlpha(unsigned char& alpha)
{
    return ReadByte(cAlphaOverride.word, cAlphaOverride.shift, alpha);
}

EKVStatus VLK4SimpleKeyerWidget::SetKeyOpacity(const unsigned char& opacity)
{
    return cKeyOpacity.Write(mpRegisterCache, mRegisterOffset, opacity);
}

EKVStatus VLK4SimpleKeyerWidget::GetKeyOpacity(unsigned char& opacity)
{
    return ReadByte(cKeyOpacity.word, cKeyOpacity.shift, opacity);
}

EKVStatus VLK4SimpleKeyerWidget::SetForegroundInputSelect(const VLK4VideoSource& source)
{
    return SelectInput(cForegroundInput.shift, source);
}

EKVStatus VLK4SimpleKeyerWidget::GetForegroundInputSelect(VLK4VideoSource& source)
{
    return SelectedInput(cForegroundInput.shift, source);
}

EKVStatus VLK4SimpleKeyerWidget::SetBackgroundInputSelect(const VLK4VideoSource& source)
{
    return SelectInput(cBackgroundInput.shift, source);
}

EKVStatus VLK4SimpleKeyerWidget::GetBackgroundInputSelect(VLK4VideoSource& source)
{
    return SelectedInput(cBackgroundInput.shift, source);
}

// Reads through an unsigned because the field's Read fills one; the cast loses nothing, as the
// field is 8 bits wide.
EKVStatus VLK4SimpleKeyerWidget::ReadByte(unsigned word, unsigned shift, unsigned char& value)
{
    unsigned read = 0;
    const EKVStatus status = VLK4RegisterField{word, shift, 8}.Read(mpRegisterCache, mRegisterOffset, read);
    if (status > 0)
    {
        value = static_cast<unsigned char>(read);
    }
    return status;
}

// Only the shift tells the two inputs apart. The word is taken from cForegroundInput for both,
// which holds as long as both fields stay in word 63.
EKVStatus VLK4SimpleKeyerWidget::SelectInput(unsigned shift, VLK4VideoSource source)
{
    uint32_t code = 0;
    // The code depends on mBus as well as on the source. When the map has no success to report,
    // its status is returned and the register keeps the old input.
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return VLK4RegisterField{cForegroundInput.word, shift, 8}.Write(mpRegisterCache, mRegisterOffset, code);
}

EKVStatus VLK4SimpleKeyerWidget::SelectedInput(unsigned shift, VLK4VideoSource& source)
{
    unsigned code = 0;
    EKVStatus status = VLK4RegisterField{cForegroundInput.word, shift, 8}.Read(mpRegisterCache, mRegisterOffset, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // Mapped into a local first, so a code the map can't translate leaves the caller's source as
    // it was.
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    source = mapped;
    return EKV_STATUS_SUCCESS;
}
