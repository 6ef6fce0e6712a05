#pragma once

#include "vlk4/widgets/VLK4AudioEnums.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4SDIOutEnums.h"

// The expansion FPGA's audio outputs: which processor feeds each output group (AES, analog, HDMI, the two
// Dolby modules) and whether its upper and lower channels are swapped; and the Dolby encoder module's
// control and status words.
class VLK4AudioOutExpansionWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cGroups = 5;

    VLK4AudioOutExpansionWidget();

    EKVStatus BuildRegisterIndex() override;

    // A group above 4 or a processor above 1: -11, nothing written. One write under the mask 0x101.
    virtual EKVStatus SetGroupSource(VLK4_AudioOutExpansionGroup group, VLK4AudioProcessor processor, bool swap);
    virtual EKVStatus GetGroupSource(VLK4_AudioOutExpansionGroup group, VLK4AudioProcessor& processor, bool& swap);
    // Pulses the encoder module's reset.
    virtual EKVStatus ModuleReset();
    virtual EKVStatus SetModuleResetState(bool active);
    virtual EKVStatus GetModuleResetState(bool& active);
    virtual EKVStatus SetModuleEnable(bool enable);
    virtual EKVStatus GetModuleEnable(bool& enable);
    virtual EKVStatus SetModuleSyncEnable(bool enable);
    virtual EKVStatus GetModuleSyncEnable(bool& enable);
    virtual EKVStatus GetModuleERRStatus(bool& error);
    // True while the status bit is 0 ("Valid").
    virtual EKVStatus GetModuleVFSStatus(bool& valid);
};
