#pragma once

#include "vlk4/widgets/VLK4AudioEnums.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// The main FPGA's audio input crosspoint (SDI and fibre inputs) and the per-input PCM status words.
class VLK4AudioInMainWidget : public VLK4FeatureWidget
{
public:
    VLK4AudioInMainWidget();

    EKVStatus BuildRegisterIndex() override;

    // As the expansion block's.
    virtual EKVStatus SetCrosspoint(VLK4_AudioInProcID proc, unsigned input, unsigned source, bool valid);
    // A valid entry decodes in the main numbering, one that is not valid in the expansion numbering.
    virtual EKVStatus GetCrosspoint(VLK4_AudioInProcID proc, unsigned input, VLK4_AudioInSourceID& id,
                                    unsigned& channel, bool& valid);
    // Whether input channel (0-15) of the destination carries PCM; -11 for a destination other than 0-2 or
    // a channel above 15.
    virtual EKVStatus GetPCMStatus(VLK4_AudioInProcID proc, unsigned channel, bool& pcm);
};
