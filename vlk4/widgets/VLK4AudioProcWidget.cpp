/*
 * Gives each audio channel one register word that holds both its gain code and its inversion bit,
 * so the channel number is also the word number. The setters and getters of these two check the
 * channel, then reach the register cache through the two field helpers. The register index is
 * built in a loop over the channels, with an entry for each gain step and its code.
 */
#include "vlk4/widgets/VLK4AudioProcWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/widgets/VLK4AudioGainTable.h"
#include "vlk4/widgets/VLK4RegisterFlag.h"

#include <cassert>
#include <cstdio>

namespace
{

constexpr VLK4RegisterField Gain(unsigned channel)
{
    return {channel, 0, 10};
}

// Bit 16 lies clear of the gain, which takes bits 0 to 9 of the same word.
constexpr VLK4RegisterField Phase(unsigned channel)
{
    return {channel, 16, 1};
}

// The index names its registers from the block's base, which must leave room for the 16 words.
constexpr int64_t cLastIndexedBase = 0xFFFFFFEF;

} // namespace

VLK4AudioProcWidget::VLK4AudioProcWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioProcWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AudioProcWidget::BuildRegisterIndex()
{
    // Having nothing to describe counts as success: without features, without this block on the
    // device or with too high a base, no entries are added.
    if (mpDeviceFeatures == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    int64_t base = mpDeviceFeatures->QueryInteger(VLK4_Feature_VideoRegisterBase, 0);
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_AudioProcWidget))
    {
        return EKV_STATUS_SUCCESS;
    }
    base += mpDeviceFeatures->QueryInteger(VLK4_Feature_AudioProcWidget, static_cast<uint32_t>(mIndex));
    // The sum is held in 64 bits so that it can pass the 32-bit range and still be compared. At
    // the limit itself the last channel's word is 0xFFFFFFFE.
    if (base > cLastIndexedBase)
    {
        return EKV_STATUS_SUCCESS;
    }
    char text[64];
    for (unsigned channel = 0; channel < cChannels; ++channel)
    {
        std::snprintf(text, sizeof text, "Channel %u Control", channel + 1);
        char description[64];
        std::snprintf(description, sizeof description, "Control register for audio channel %u", channel + 1);
        // AddRegister's result less one is the index that AddField and AddEnum take for this
        // register.
        const unsigned long reg = static_cast<unsigned long>(
            AddRegister(text, description, channel, 1, false, false, true, false) - 1);
        AddField(reg, "Gain", "", 0, 10, VLK4_FieldType_Unsigned, VLK4_FieldDisplayPreference_Hexadecimal, 0);
        for (size_t k = 0; k < cVLK4AudioGainCount; ++k)
        {
            // Steps count up from -36, so k = 0 is -18.0 dB, k = 36 is 0.0 and k = 37 is 0.5.
            const float floatValue = static_cast<float>(static_cast<int>(k) + cVLK4AudioGainMin) * 0.5f;
            // Exact comparison works because multiples of 0.5 have exact float values. In builds
            // with assertions it holds gainTable to ascending step order.
            assert(gainTable[k].gainValue == floatValue);
            std::snprintf(text, sizeof text, "%2.1f", static_cast<double>(floatValue));
            // The second argument numbers the fields in the order they were added: 0 for Gain, 1
            // for Phase.
            AddEnum(reg, 0, text, "", gainTable[k].code);
        }
        AddField(reg, "Phase", "", 16, 1, VLK4_FieldType_Unsigned, VLK4_FieldDisplayPreference_Hexadecimal,
                 0);
        AddEnum(reg, 1, "Normal", "", 0);
        AddEnum(reg, 1, "Invert", "", 1);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioProcWidget::SetGain(unsigned channel, int g)
{
    unsigned code = 0;
    // Gain and channel are both checked before the write, so a refused call leaves the register as
    // it was.
    if (!VLK4AudioGainCode(g, code) || channel >= cChannels)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return Gain(channel).Write(mpRegisterCache, mRegisterOffset, code);
}

EKVStatus VLK4AudioProcWidget::GetGain(unsigned channel, int& g)
{
    if (channel >= cChannels)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned code = 0;
    const EKVStatus status = Gain(channel).Read(mpRegisterCache, mRegisterOffset, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return VLK4AudioGainStep(code, g) ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

EKVStatus VLK4AudioProcWidget::GetGainMin(unsigned, int& g)
{
    g = cVLK4AudioGainMin;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioProcWidget::GetGainMax(unsigned, int& g)
{
    g = cVLK4AudioGainMax;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioProcWidget::SetPhaseInversion(unsigned channel, bool invert)
{
    if (channel >= cChannels)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return VLK4WriteFlag(Phase(channel), mpRegisterCache, mRegisterOffset, invert);
}

EKVStatus VLK4AudioProcWidget::GetPhaseInversion(unsigned channel, bool& invert)
{
    if (channel >= cChannels)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return VLK4ReadFlag(Phase(channel), mpRegisterCache, mRegisterOffset, invert);
}

int VLK4AudioProcWidget::ConvertGainFloatToInt(float dB)
{
    return VLK4AudioGainFloatToInt(dB);
}

float VLK4AudioProcWidget::ConvertGainIntToFloat(int g)
{
    return VLK4AudioGainIntToFloat(g);
}
