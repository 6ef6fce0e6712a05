#pragma once

#include "ekvstuff/system/EKVStatus.h"

class VLK4RegisterCache;

// The control and status words of a Dolby module behind an audio FPGA (the decoder's on the input side,
// the encoder's on the output side): reset, enable and sync enable in the control word, error and frame
// sync validity in the status word after it.
class VLK4AudioModuleControl
{
public:
    explicit constexpr VLK4AudioModuleControl(unsigned controlWord) : mControlWord(controlWord) {}

    // Pulses the module's reset.
    EKVStatus Reset(VLK4RegisterCache* cache, unsigned long base) const;
    EKVStatus SetResetState(VLK4RegisterCache* cache, unsigned long base, bool active) const;
    EKVStatus GetResetState(VLK4RegisterCache* cache, unsigned long base, bool& active) const;
    EKVStatus SetEnable(VLK4RegisterCache* cache, unsigned long base, bool enable) const;
    EKVStatus GetEnable(VLK4RegisterCache* cache, unsigned long base, bool& enable) const;
    EKVStatus SetSyncEnable(VLK4RegisterCache* cache, unsigned long base, bool enable) const;
    EKVStatus GetSyncEnable(VLK4RegisterCache* cache, unsigned long base, bool& enable) const;
    EKVStatus GetError(VLK4RegisterCache* cache, unsigned long base, bool& error) const;
    // True while the status bit is 0 ("Valid").
    EKVStatus GetFrameSyncValid(VLK4RegisterCache* cache, unsigned long base, bool& valid) const;

private:
    unsigned mControlWord;
};
