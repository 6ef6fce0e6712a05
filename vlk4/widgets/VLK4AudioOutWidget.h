#pragma once

#include "vlk4/widgets/VLK4AudioEnums.h"
#include "vlk4/widgets/VLK4SDIOutEnums.h"
#include "vlk4/widgets/VLK4Widget.h"

class VLK4AudioOutExpansionWidget;
class VLK4AudioOutMainWidget;

// The audio output as one block over its two parts, the expansion board's and the main board's: output
// groups in one numbering for both FPGAs (0-3 the main FPGA's, 4-8 the expansion groups), forwarded to
// the expansion part, which alone has group controls. It has no registers of its own; the device owns the
// parts, which the facade only refers to.
class VLK4AudioOutWidget : public VLK4Widget
{
public:
    VLK4AudioOutWidget();

    // -12 for an instance without an expansion part on the device.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    // Keep the part (null for none); 2.
    virtual EKVStatus SetMainWidget(VLK4AudioOutMainWidget* part);
    virtual EKVStatus SetExpansionWidget(VLK4AudioOutExpansionWidget* part);
    // Groups below 4 or above 8: -11; no expansion part: -2.
    virtual EKVStatus SetGroupSource(VLK4_AudioOutGroup group, VLK4AudioProcessor processor, bool swap);
    virtual EKVStatus GetGroupSource(VLK4_AudioOutGroup group, VLK4AudioProcessor& processor, bool& swap);
    // No group generates packets: -11.
    virtual EKVStatus SetGroupPacketGeneration(VLK4_AudioOutGroup group, bool enable);
    virtual EKVStatus GetGroupPacketGeneration(VLK4_AudioOutGroup group, bool& enable);

    VLK4AudioOutExpansionWidget* GetExpansionWidget() const;
    VLK4AudioOutMainWidget* GetMainWidget() const;

    // The FPGA of the group and its number there; 2.
    EKVStatus GetFPGASelectorAndOffset(VLK4_AudioOutGroup group, VLK4_AudioOutSubWidgetSelector& selector,
                                       unsigned& offset);

protected:
    VLK4AudioOutMainWidget* mpMain;
    VLK4AudioOutExpansionWidget* mpExpansion;

private:
    // The expansion group of a facade group; -11 outside 4-8, -2 without an expansion part.
    EKVStatus ExpansionGroup(VLK4_AudioOutGroup group, VLK4_AudioOutExpansionGroup& expansion) const;
};
