/*
 * Turns an output, channel and source index into one masked field access through the register
 * cache. A table keyed by output and channel gives the word, mask and shift of the field, and both
 * accessors consult it before touching a register. Sources go through a code table when written
 * but are not translated back when read, so the two methods are not mirror images.
 */
#include "vlk4/widgets/VLK4AudioCrosspointOskelWidget.h"

#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4OskelAudioTables.h"

#include <cstdio>

namespace
{

// The channel's place, or null for one outside the output's channels.
const VLK4OskelAudioPlace* Place(unsigned output, int channel)
{
    // Both numbers index the table directly, so every bound is tested before the lookup.
    if (output >= cVLK4OskelXptOutputs || channel < 0 ||
        static_cast<unsigned>(channel) >= cVLK4OskelAudioChannels)
    {
        return nullptr;
    }
    const VLK4OskelAudioPlace& place = cVLK4OskelXptPlaces[output][static_cast<unsigned>(channel)];
    // A zero mask marks a channel the output does not have, and callers then treat it like an
    // index out of range.
    return place.mask == 0 ? nullptr : &place;
}

} // namespace

VLK4AudioCrosspointOskelWidget::VLK4AudioCrosspointOskelWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioCrosspointOskelWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AudioCrosspointOskelWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AudioCrosspointOskelRegisterIndex);
}

EKVStatus VLK4AudioCrosspointOskelWidget::SetCrosspoint(unsigned audio_output, int channel, unsigned source)
{
    const VLK4OskelAudioPlace* place = Place(audio_output, channel);
    if (place == nullptr || source >= cVLK4OskelXptSources)
    {
        std::fprintf(
            stderr,
            "VLK4AudioCrosspointOskelWidget::SetCrosspoint ERROR - Out of Range audio_output %d, ch %d, "
            "sourceCh %d\n",
            static_cast<int>(audio_output), channel, static_cast<int>(source));
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The mask confines the write to this channel's field, since the word also holds other
    // channels' codes.
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + place->word,
                                          cVLK4OskelXptCodeOfSource[source], place->mask, place->shift);
}

EKVStatus VLK4AudioCrosspointOskelWidget::GetCrosspoint(unsigned audio_output, int channel, unsigned& code)
{
    const VLK4OskelAudioPlace* place = Place(audio_output, channel);
    if (place == nullptr)
    {
        std::fprintf(
            stderr,
            "VLK4AudioCrosspointOskelWidget::GetCrosspoint ERROR - Out of Range audio_output %d, ch %d, "
            "sourceCh %d\n",
            static_cast<int>(audio_output), channel, static_cast<int>(code));
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // No 8-bit field can yield all ones here, so a read that leaves code unwritten stays
    // recognisable. The range failure above returns with code unchanged.
    code = 0xFFFFFFFF;
    return mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + place->word, &code,
                                         place->mask, place->shift);
}
