/*
 * Turns an audio output and channel pair into a register word, mask and shift through a constant
 * table, then reads or writes the delay there through the register cache. SetDelay and GetDelay
 * both go through Place first, and a null from it ends the call before the cache is touched. The
 * table's words count from mRegisterOffset, so that base must be right before either call.
 */
#include "vlk4/widgets/VLK4AudioMemoryOskelWidget.h"

#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4OskelAudioTables.h"

#include <cstdio>

namespace
{

// The pair's place, or null (after the range message) for one outside the output's pairs.
const VLK4OskelAudioPlace* Place(unsigned output, unsigned pair)
{
    // The two bounds come first because they guard the table index. A zero mask then marks a slot
    // of the table that stands for no pair of this output.
    if (output < cVLK4OskelDelayOutputs && pair < cVLK4OskelAudioChannels &&
        cVLK4OskelDelayPlaces[output][pair].mask != 0)
    {
        return &cVLK4OskelDelayPlaces[output][pair];
    }
    std::fprintf(stderr, "ERROR - Out of Range audio_output %d, pair %d\n", static_cast<int>(output),
                 static_cast<int>(pair));
    return nullptr;
}

} // namespace

VLK4AudioMemoryOskelWidget::VLK4AudioMemoryOskelWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioMemoryOskelWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AudioMemoryOskelWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AudioMemoryOskelRegisterIndex);
}

EKVStatus VLK4AudioMemoryOskelWidget::SetDelay(unsigned audio_output, unsigned pair, unsigned delay)
{
    const VLK4OskelAudioPlace* place = Place(audio_output, pair);
    if (place == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + place->word, delay,
                                          place->mask, place->shift);
}

EKVStatus VLK4AudioMemoryOskelWidget::GetDelay(unsigned audio_output, unsigned pair, unsigned& delay)
{
    const VLK4OskelAudioPlace* place = Place(audio_output, pair);
    if (place == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The read goes into a local, so a failed read cannot disturb the caller's delay.
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + place->word, &value, place->mask, place->shift);
    if (status == EKV_STATUS_SUCCESS)
    {
        delay = value;
    }
    return status;
}
