/*
 * Stores gain codes and inversion bits in packed register words, finding each channel's bits
 * through a table indexed by output and channel. Calls that read or write a channel resolve it
 * with Place first, then go to the register cache at the widget's offset plus the table's word.
 * Gains cross the interface as steps and are turned into register codes, and back, by the shared
 * gain helpers.
 */
#include "vlk4/widgets/VLK4AudioProcOskelWidget.h"

#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4AudioGainTable.h"
#include "vlk4/widgets/VLK4OskelAudioTables.h"

#include <cstdio>

namespace
{

// The channel's gain place, or null (after the range message of the operation) for one outside the
// output's channels.
const VLK4OskelAudioPlace* Place(const char* operation, unsigned output, unsigned channel)
{
    // The bounds come first so that the table is not indexed outside its size; a zero mask then
    // marks a channel that this output does not have.
    if (output < cVLK4OskelGainOutputs && channel < cVLK4OskelAudioChannels &&
        cVLK4OskelGainPlaces[output][channel].mask != 0)
    {
        return &cVLK4OskelGainPlaces[output][channel];
    }
    // The prefix is printed directly before ERROR, so it has to bring its own trailing space.
    std::fprintf(stderr, "%sERROR - Out of Range audio_output %d, ch %d\n", operation,
                 static_cast<int>(output), static_cast<int>(channel));
    return nullptr;
}

} // namespace

VLK4AudioProcOskelWidget::VLK4AudioProcOskelWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioProcOskelWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AudioProcOskelWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AudioProcOskelRegisterIndex);
}

EKVStatus VLK4AudioProcOskelWidget::SetGain(unsigned audio_output, unsigned ch, int g)
{
    unsigned code = 0;
    // Tested before the channel, so a bad gain returns without a message even when the channel is
    // bad as well.
    if (!VLK4AudioGainCode(g, code))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const VLK4OskelAudioPlace* place = Place("VLK4AudioProcOskelWidget::SetGain ", audio_output, ch);
    if (place == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Channels share a word, so the mask and shift confine the write to this channel's gain bits.
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + place->word, code,
                                          place->mask, place->shift);
}

EKVStatus VLK4AudioProcOskelWidget::GetGain(unsigned audio_output, unsigned ch, int& g)
{
    const VLK4OskelAudioPlace* place = Place("", audio_output, ch);
    if (place == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned code = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + place->word, &code, place->mask, place->shift);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // A failed lookup means that the read itself worked but the code matches no step.
    return VLK4AudioGainStep(code, g) ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

EKVStatus VLK4AudioProcOskelWidget::GetGainMin(unsigned, unsigned, int& g)
{
    // Output and channel are ignored, so the limit is returned even for a channel that does not
    // exist.
    g = cVLK4AudioGainMin;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioProcOskelWidget::GetGainMax(unsigned, unsigned, int& g)
{
    g = cVLK4AudioGainMax;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioProcOskelWidget::SetPhaseInversion(unsigned audio_output, unsigned ch, bool invert)
{
    const VLK4OskelAudioPlace* place = Place("", audio_output, ch);
    if (place == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The inversion bit is derived from the gain place, so one table decides which channels exist
    // for both settings.
    const VLK4OskelAudioPlace phase = VLK4OskelPhasePlace(*place);
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + phase.word,
                                          invert ? 1u : 0u, phase.mask, phase.shift);
}

EKVStatus VLK4AudioProcOskelWidget::GetPhaseInversion(unsigned audio_output, unsigned ch, bool& invert)
{
    const VLK4OskelAudioPlace* place = Place("", audio_output, ch);
    if (place == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const VLK4OskelAudioPlace phase = VLK4OskelPhasePlace(*place);
    unsigned bit = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + phase.word, &bit, phase.mask, phase.shift);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    invert = bit != 0;
    return EKV_STATUS_SUCCESS;
}

int VLK4AudioProcOskelWidget::ConvertGainFloatToInt(float dB)
{
    return VLK4AudioGainFloatToInt(dB);
}

float VLK4AudioProcOskelWidget::ConvertGainIntToFloat(int g)
{
    return VLK4AudioGainIntToFloat(g);
}
