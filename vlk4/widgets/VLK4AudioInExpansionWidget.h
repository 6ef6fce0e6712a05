#pragma once

#include "vlk4/widgets/VLK4AudioEnums.h"
#include "vlk4/widgets/VLK4AudioModuleWidget.h"

// The expansion FPGA's audio input crosspoint (AES, analog, HDMI and the Dolby decoder modules' outputs)
// and the Dolby decoder module's control and status words.
class VLK4AudioInExpansionWidget : public VLK4AudioModuleWidget
{
public:
    VLK4AudioInExpansionWidget();

    EKVStatus BuildRegisterIndex() override;

    // Writes the source's low 6 bits with the valid bit into the entry; -11 for a destination other than
    // 0-2 or an input above 15.
    virtual EKVStatus SetCrosspoint(VLK4_AudioInProcID proc, unsigned input, unsigned source, bool valid);
    // A valid entry decodes in the expansion numbering, one that is not valid in the main numbering;
    // the channel counts from 0. -2 for an expansion code above 51.
    virtual EKVStatus GetCrosspoint(VLK4_AudioInProcID proc, unsigned input, VLK4_AudioInSourceID& id,
                                    unsigned& channel, bool& valid);
};
