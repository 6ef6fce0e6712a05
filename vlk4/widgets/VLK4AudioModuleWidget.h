#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// An audio FPGA block that also controls a Dolby module (the decoder on the input side, the encoder on the
// output side): reset, enable and sync enable in the module's control word, error and frame sync validity in
// the status word after it.
class VLK4AudioModuleWidget : public VLK4FeatureWidget
{
public:
    // Pulses the module's reset.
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

protected:
    VLK4AudioModuleWidget(_VLK4Feature blockFeature, unsigned moduleControlWord);

private:
    const unsigned mModuleControlWord;
};
