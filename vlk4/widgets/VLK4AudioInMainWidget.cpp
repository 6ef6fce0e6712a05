/*
 * Binds the shared crosspoint table to the main FPGA's register block and adds three status words
 * that tell, per input, whether the audio is PCM. Crosspoint calls go straight to
 * VLK4AudioInCrosspoint with main numbering. The PCM words are laid out by the same destination
 * and input numbers as the table, but are only read here.
 */
#include "vlk4/widgets/VLK4AudioInMainWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/widgets/VLK4AudioInCrosspoint.h"
#include "vlk4/widgets/VLK4RegisterFlag.h"

#include <cstdio>

namespace
{

// Processor 1, processor 2 and the Dolby modules' PCM status words.
constexpr unsigned cPCMStatusWord = 61;

} // namespace

VLK4AudioInMainWidget::VLK4AudioInMainWidget()
    : VLK4FeatureWidget(VLK4_Feature_AudioInMainWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4AudioInMainWidget::BuildRegisterIndex()
{
    // Without a feature list or the feature itself, nothing is added and the result is still
    // success.
    if (mpDeviceFeatures == nullptr || !mpDeviceFeatures->QueryExist(VLK4_Feature_AudioInMainWidget))
    {
        return EKV_STATUS_SUCCESS;
    }
    VLK4AudioInCrosspoint::AddTableIndex(*this, VLK4AudioInCrosspoint::Numbering::Main);
    struct Status
    {
        const char* name;
        const char* description;
    };
    // The order must follow the destination ids 0-2, because GetPCMStatus adds the id to the first
    // word.
    constexpr Status words[] = {{"Proc 1 Status", "Proc 1 PCM Bits"},
                                {"Proc 2 Status", "Proc 2 PCM Bits"},
                                {"Module Status", "Module PCM Bits"}};
    char name[32];
    for (unsigned w = 0; w < 3; ++w)
    {
        // Gives words 61, 62 and 63, one for each destination.
        const unsigned long reg = static_cast<unsigned long>(
            AddRegister(words[w].name, "", cPCMStatusWord + w, 1, false, false, true, false) - 1);
        for (unsigned bit = 0; bit < VLK4AudioInCrosspoint::cInputs; ++bit)
        {
            std::snprintf(name, sizeof name, "In%u PCM", bit + 1);
            AddField(reg, name, words[w].description, bit, 1, VLK4_FieldType_Unsigned,
                     VLK4_FieldDisplayPreference_Hexadecimal, 0);
            // Fields are added from bit 0 upwards, one bit each, so the bit number doubles as the
            // field's position in the register.
            AddEnum(reg, bit, "non-PCM", "", 0);
            AddEnum(reg, bit, "PCM", "", 1);
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioInMainWidget::SetCrosspoint(VLK4_AudioInProcID proc, unsigned input, unsigned source,
                                               bool valid)
{
    return VLK4AudioInCrosspoint::Set(mpRegisterCache, mRegisterOffset, proc, input, source, valid);
}

EKVStatus VLK4AudioInMainWidget::GetCrosspoint(VLK4_AudioInProcID proc, unsigned input,
                                               VLK4_AudioInSourceID& id, unsigned& channel, bool& valid)
{
    return VLK4AudioInCrosspoint::Get(mpRegisterCache, mRegisterOffset,
                                      VLK4AudioInCrosspoint::Numbering::Main, proc, input, id, channel,
                                      valid);
}

EKVStatus VLK4AudioInMainWidget::GetPCMStatus(VLK4_AudioInProcID proc, unsigned channel, bool& pcm)
{
    // A larger destination would address a word past the three status words, and a larger channel
    // a bit that the index does not describe.
    if (proc > VLK4_AudioInProc_DolbyModules || channel >= VLK4AudioInCrosspoint::cInputs)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The channel counts from 0 here while the index names count from 1: processor 2 with channel
    // 3 reads word 62, bit 3, listed as In4 PCM.
    return VLK4ReadFlag({cPCMStatusWord + proc, channel, 1}, mpRegisterCache, mRegisterOffset, pcm);
}
