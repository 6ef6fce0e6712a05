/*
 * Drives the mix-down registers, where one word per mixer and location holds the source code, the
 * gain code and the valid bit. Setters check the range, translate the value where needed and write
 * through WriteLocation; getters read a single word found by LocationField. Word numbers come from
 * constant tables and count from mRegisterOffset. The three settings are separate writes, so
 * setting a crosspoint or a gain does not mark the location valid.
 */
#include "vlk4/widgets/VLK4AudioMixDownOskelWidget.h"

#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4AudioGainTable.h"
#include "vlk4/widgets/VLK4OskelAudioTables.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <cstdio>

namespace
{

// The fields of every location's word.
constexpr VLK4RegisterField cXpt{0, 0, 8};
constexpr VLK4RegisterField cGain{0, 16, 10};
constexpr VLK4RegisterField cValid{0, 28, 1};

// Guards the word tables: WriteLocation and LocationField cast the mixer to unsigned and index
// without a check of their own, so callers must pass this test first.
bool InRange(int mixer, unsigned location)
{
    return mixer >= 0 && static_cast<unsigned>(mixer) < cVLK4OskelMixers && location < cVLK4OskelMixLocations;
}

// Moves a field to the location's word, keeping its bit position and width.
VLK4RegisterField At(const VLK4RegisterField& field, uint32_t word)
{
    return {word, field.shift, field.width};
}

} // namespace

VLK4AudioMixDownOskelWidget::VLK4AudioMixDownOskelWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioMixDownOskelWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AudioMixDownOskelWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AudioMixDownOskelRegisterIndex);
}

// Writes one field of the location; the centre goes to the right-centre word first.
static EKVStatus WriteLocation(VLK4RegisterCache* cache, unsigned long base, const VLK4RegisterField& field,
                               int mixer, unsigned location, unsigned value)
{
    const unsigned m = static_cast<unsigned>(mixer);
    if (location == cVLK4OskelMixCentre)
    {
        // If this write succeeds and the left-centre write below fails, the two words can differ,
        // and the getters, which read the left-centre word, will not show it.
        const EKVStatus status = At(field, cVLK4OskelMixRightCentreWords[m]).Write(cache, base, value);
        if (status < 1)
        {
            return status;
        }
    }
    // The table is flat, mixer by mixer: with seven locations, mixer 1 and location 3 give index 1
    // * 7 + 3 = 10.
    return At(field, cVLK4OskelMixWords[m * cVLK4OskelMixLocations + location]).Write(cache, base, value);
}

// Needs no case for the centre, since the main table's entry for it is the left-centre word.
static VLK4RegisterField LocationField(const VLK4RegisterField& field, int mixer, unsigned location)
{
    return At(field, cVLK4OskelMixWords[static_cast<unsigned>(mixer) * cVLK4OskelMixLocations + location]);
}

EKVStatus VLK4AudioMixDownOskelWidget::SetCrosspoint(int mixer, unsigned location, unsigned source)
{
    if (!InRange(mixer, location) || source >= cVLK4OskelXptSources)
    {
        std::fprintf(
            stderr,
            "VLK4AudioMixDownOskelWidget::SetCrosspoint ERROR - Out of Range mixer %d, speakerlocation %d, "
            "sourceCh %d\n",
            mixer, static_cast<int>(location), static_cast<int>(source));
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The register holds a code from the table, not the source number. GetCrosspoint returns that
    // code untranslated, so its result is not a source to pass back here.
    return WriteLocation(mpRegisterCache, mRegisterOffset, cXpt, mixer, location,
                         cVLK4OskelXptCodeOfSource[source]);
}

EKVStatus VLK4AudioMixDownOskelWidget::GetCrosspoint(int mixer, unsigned location, unsigned& code)
{
    if (!InRange(mixer, location))
    {
        std::fprintf(
            stderr,
            "VLK4AudioMixDownOskelWidget::GetCrosspoint ERROR - Out of Range mixer %d,  speakerlocation %d\n",
            mixer, static_cast<int>(location));
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return LocationField(cXpt, mixer, location).Read(mpRegisterCache, mRegisterOffset, code);
}

EKVStatus VLK4AudioMixDownOskelWidget::SetGain(int mixer, unsigned location, int g)
{
    if (!InRange(mixer, location))
    {
        std::fprintf(
            stderr,
            "VLK4AudioMixDownOskelWidget::SetGain ERROR - Out of Range mixer %d,  speakerlocation %d\n",
            mixer, static_cast<int>(location));
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned code = 0;
    // The gain is translated before any write, so a refused step leaves the registers as they
    // were.
    if (!VLK4AudioGainCode(g, code))
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return WriteLocation(mpRegisterCache, mRegisterOffset, cGain, mixer, location, code);
}

EKVStatus VLK4AudioMixDownOskelWidget::GetGain(int mixer, unsigned location, int& g)
{
    if (!InRange(mixer, location))
    {
        std::fprintf(
            stderr,
            "VLK4AudioMixDownOskelWidget::GetGain ERROR - Out of Range mixer %d,  speakerlocation %d\n",
            mixer, static_cast<int>(location));
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned code = 0;
    const EKVStatus status =
        LocationField(cGain, mixer, location).Read(mpRegisterCache, mRegisterOffset, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The raw code goes into g first, so that is what the caller finds when no step matches and
    // the call fails. A failed read has already returned with g untouched.
    g = static_cast<int>(code);
    return VLK4AudioGainStep(code, g) ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

EKVStatus VLK4AudioMixDownOskelWidget::SetValid(int mixer, unsigned location, bool valid)
{
    if (!InRange(mixer, location))
    {
        std::fprintf(
            stderr,
            "VLK4AudioMixDownOskelWidget::SetValid ERROR - Out of Range mixer %d, speakerlocation %d, "
            "sourceCh %d\n",
            mixer, static_cast<int>(location), 0);
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return WriteLocation(mpRegisterCache, mRegisterOffset, cValid, mixer, location, valid ? 1u : 0u);
}
