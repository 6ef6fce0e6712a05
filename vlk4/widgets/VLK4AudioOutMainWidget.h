#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4SDIOutEnums.h"

// The main FPGA's audio outputs: per processor, the Dolby E overwrite flag of each of its eight channel
// pairs (word 0 for processor 1, word 1 for processor 2).
class VLK4AudioOutMainWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cPairs = 8;

    VLK4AudioOutMainWidget();

    EKVStatus BuildRegisterIndex() override;

    // A processor above 1 or a pair above 7: -11, nothing written.
    virtual EKVStatus SetDolbyEOverwrite(VLK4AudioProcessor processor, unsigned pair, bool overwrite);
    virtual EKVStatus GetDolbyEOverwrite(VLK4AudioProcessor processor, unsigned pair, bool& overwrite);
    // All eight pairs at once (the mask's low 8 bits).
    virtual EKVStatus SetDolbyEOverwrite(VLK4AudioProcessor processor, unsigned mask);
    virtual EKVStatus GetDolbyEOverwrite(VLK4AudioProcessor processor, unsigned& mask);
};
