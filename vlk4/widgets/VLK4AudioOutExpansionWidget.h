#pragma once

#include "vlk4/widgets/VLK4AudioEnums.h"
#include "vlk4/widgets/VLK4AudioModuleWidget.h"
#include "vlk4/widgets/VLK4SDIOutEnums.h"

// The expansion FPGA's audio outputs: which processor feeds each output group (AES, analog, HDMI, the two
// Dolby modules) and whether its upper and lower channels are swapped; and the Dolby encoder module's
// control and status words.
class VLK4AudioOutExpansionWidget : public VLK4AudioModuleWidget
{
public:
    static constexpr unsigned cGroups = 5;

    VLK4AudioOutExpansionWidget();

    EKVStatus BuildRegisterIndex() override;

    // A group above 4 or a processor above 1: -11, nothing written. One write under the mask 0x101.
    virtual EKVStatus SetGroupSource(VLK4_AudioOutExpansionGroup group, VLK4AudioProcessor processor,
                                     bool swap);
    virtual EKVStatus GetGroupSource(VLK4_AudioOutExpansionGroup group, VLK4AudioProcessor& processor,
                                     bool& swap);
};
