#pragma once

#include "vlk4/widgets/VLK4AudioEnums.h"
#include "vlk4/widgets/VLK4Widget.h"

class VLK4AudioInExpansionWidget;
class VLK4AudioInMainWidget;

// The audio input as one block over its two parts, the expansion board's and the main board's: sources
// in one numbering for both FPGAs, both crosspoint tables written so that only the FPGA owning the source
// marks its entry valid, and the valid entry read back. It has no registers of its own; the device owns
// the parts, which the facade only refers to.
class VLK4AudioInWidget : public VLK4Widget
{
public:
    VLK4AudioInWidget();

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    // Keep the part (null for none); 2.
    EKVStatus SetExpansionWidget(VLK4AudioInExpansionWidget* part);
    EKVStatus SetMainWidget(VLK4AudioInMainWidget* part);
    VLK4AudioInExpansionWidget* GetExpansionWidget() const;
    VLK4AudioInMainWidget* GetMainWidget() const;

    // The FPGA that owns the source (set before any check: main for SDI and fibre) and its flat code there
    // (channel counted from 1). -11 for a source above 8, channel 0 or a channel above the source's count.
    EKVStatus GetFPGASelectorAndSourceID(const VLK4_AudioInSourceID& id, const unsigned& channel,
                                         VLK4_AudioInSubWidgetSelector& selector, unsigned& flat);

    // Routes the source's channel (from 1) to the destination's input. -2 unless both parts are set.
    virtual EKVStatus SetCrosspoint(VLK4_AudioInProcID proc, unsigned input, VLK4_AudioInSourceID id,
                                    unsigned channel);
    // Writes the other FPGA's entry invalid first, then the owner's valid (selector 1 the main FPGA, 0 the
    // expansion FPGA; any other selector leaves both invalid). The first failure ends it.
    virtual EKVStatus SetCrosspoint(VLK4_AudioInProcID proc, unsigned input,
                                    VLK4_AudioInSubWidgetSelector selector, unsigned flat);
    // The source of the valid entry, the expansion FPGA asked first; the channel counts from 1.
    virtual EKVStatus GetCrosspoint(VLK4_AudioInProcID proc, unsigned input, VLK4_AudioInSourceID& id,
                                    unsigned& channel);
    virtual EKVStatus GetPCMStatus(VLK4_AudioInProcID proc, unsigned channel, bool& pcm);

protected:
    VLK4AudioInExpansionWidget* mpExpansion;
    VLK4AudioInMainWidget* mpMain;
};
