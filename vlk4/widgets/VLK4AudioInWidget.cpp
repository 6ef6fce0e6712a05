/*
 * Presents the main and expansion crosspoints as one, so that callers name a source and a channel
 * counted from 1. A set converts these to a flat code and writes it to both FPGAs, marked valid on
 * one at most. A get asks the expansion FPGA first and turns to the main one when that entry is
 * not valid. Both parts must be attached through the setters before a crosspoint can be set; until
 * then the calls return EKV_STATUS_FAILED.
 */
#include "vlk4/widgets/VLK4AudioInWidget.h"

#include "vlk4/widgets/VLK4AudioInExpansionWidget.h"
#include "vlk4/widgets/VLK4AudioInMainWidget.h"

namespace
{

// The source's channel count and the code of its first channel in its own FPGA's numbering. The
// bases must agree with the ranges VLK4AudioInCrosspoint::Get decodes.
struct SourceCodes
{
    unsigned channels;
    unsigned base;
};

// By source id: SDI 1, SDI 2, fibre 1, fibre 2 on the main FPGA; AES, analog, HDMI, Dolby modules 1 and 2
// on the expansion FPGA.
constexpr SourceCodes cSources[] = {
    {16, 0}, {16, 16}, {16, 32}, {16, 48}, {16, 0}, {8, 16}, {8, 24}, {10, 32}, {10, 42},
};

} // namespace

VLK4AudioInWidget::VLK4AudioInWidget() : mpExpansion(nullptr), mpMain(nullptr) {}

EKVStatus VLK4AudioInWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4Widget::Initialize(control, instance);
    // Folds every status of 1 or more into plain success and passes failures on unchanged.
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioInWidget::SetExpansionWidget(VLK4AudioInExpansionWidget* part)
{
    // Only the pointer is stored, so the part must outlive its use here.
    mpExpansion = part;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioInWidget::SetMainWidget(VLK4AudioInMainWidget* part)
{
    mpMain = part;
    return EKV_STATUS_SUCCESS;
}

VLK4AudioInExpansionWidget* VLK4AudioInWidget::GetExpansionWidget() const
{
    return mpExpansion;
}

VLK4AudioInMainWidget* VLK4AudioInWidget::GetMainWidget() const
{
    return mpMain;
}

EKVStatus VLK4AudioInWidget::GetFPGASelectorAndSourceID(const VLK4_AudioInSourceID& id,
                                                        const unsigned& channel,
                                                        VLK4_AudioInSubWidgetSelector& selector,
                                                        unsigned& flat)
{
    // Relies on the four main sources having the lowest ids. The selector is set even when the id
    // or channel is then refused, whereas flat is written only on success.
    selector = id < VLK4_AudioInSource_AES ? VLK4_AudioInSubWidget_Main : VLK4_AudioInSubWidget_Expansion;
    if (id > VLK4_AudioInSource_DolbyModule2)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Channel 0 would name the code below the source's first (for AES an all-ones code).
    const SourceCodes& source = cSources[id];
    if (channel == 0 || channel > source.channels)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // HDMI channel 3 gives 24 + 3 - 1 = 26; fibre 1 channel 5 gives 32 + 5 - 1 = 36.
    flat = source.base + channel - 1;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AudioInWidget::SetCrosspoint(VLK4_AudioInProcID proc, unsigned input, VLK4_AudioInSourceID id,
                                           unsigned channel)
{
    if (mpExpansion == nullptr || mpMain == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    VLK4_AudioInSubWidgetSelector selector = VLK4_AudioInSubWidget_Expansion;
    unsigned flat = 0;
    const EKVStatus status = GetFPGASelectorAndSourceID(id, channel, selector, flat);
    if (status < 1)
    {
        return status;
    }
    return SetCrosspoint(proc, input, selector, flat);
}

EKVStatus VLK4AudioInWidget::SetCrosspoint(VLK4_AudioInProcID proc, unsigned input,
                                           VLK4_AudioInSubWidgetSelector selector, unsigned flat)
{
    if (mpExpansion == nullptr || mpMain == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    if (selector == VLK4_AudioInSubWidget_Main)
    {
        // The losing FPGA is invalidated first, so the two entries are not both valid in between,
        // and a failure here leaves the main entry as it was. It still receives the code: SDI 2
        // channel 5 (20) writes 0x00000014 here and 0x80000014 to the main FPGA.
        status = mpExpansion->SetCrosspoint(proc, input, flat, false);
        return status < 1 ? status : mpMain->SetCrosspoint(proc, input, flat, true);
    }
    status = mpMain->SetCrosspoint(proc, input, flat, false);
    if (status < 1)
    {
        return status;
    }
    // A selector that is neither main nor expansion leaves the entry invalid on both FPGAs.
    return mpExpansion->SetCrosspoint(proc, input, flat, selector == VLK4_AudioInSubWidget_Expansion);
}

EKVStatus VLK4AudioInWidget::GetCrosspoint(VLK4_AudioInProcID proc, unsigned input, VLK4_AudioInSourceID& id,
                                           unsigned& channel)
{
    if (mpExpansion == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Results are gathered in locals, so the caller's id and channel stay unchanged on failure.
    VLK4_AudioInSourceID found = VLK4_AudioInSource_SDI1;
    unsigned index = 0;
    bool valid = false;
    EKVStatus status = mpExpansion->GetCrosspoint(proc, input, found, index, valid);
    if (status < 1)
    {
        return status;
    }
    // The main part is needed only on this path; a valid expansion entry is answered without it.
    if (!valid)
    {
        if (mpMain == nullptr)
        {
            return EKV_STATUS_FAILED;
        }
        status = mpMain->GetCrosspoint(proc, input, found, index, valid);
        if (status < 1)
        {
            return status;
        }
    }
    id = found;
    // Back to counting from 1, so the pair can be passed to SetCrosspoint as it stands.
    channel = index + 1;
    return status;
}

EKVStatus VLK4AudioInWidget::GetPCMStatus(VLK4_AudioInProcID proc, unsigned channel, bool& pcm)
{
    // PCM status exists on the main FPGA alone, so the expansion part need not be attached.
    if (mpMain == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpMain->GetPCMStatus(proc, channel, pcm);
}
