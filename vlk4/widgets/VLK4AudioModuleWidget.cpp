/*
 * Gives an audio block control of its module through single-bit flags in two neighbouring
 * registers. The calls combine the word number given at construction with the inherited cache and
 * mRegisterOffset, so they work relative to the block's own base. Reset, enable and sync enable
 * are separate flag writes, and the class enforces no order among them.
 */
#include "vlk4/widgets/VLK4AudioModuleWidget.h"

#include "vlk4/widgets/VLK4RegisterFlag.h"

namespace
{

// Bits of the control word, and of the status word after it.
constexpr unsigned cResetBit = 0;
constexpr unsigned cEnableBit = 4;
constexpr unsigned cSyncEnableBit = 8;
constexpr unsigned cErrorBit = 0;
constexpr unsigned cNotValidBit = 4;

} // namespace

// A subclass fixes the control word, and the status word follows from it: control word 32 puts the
// status in word 33.
VLK4AudioModuleWidget::VLK4AudioModuleWidget(_VLK4Feature blockFeature, unsigned moduleControlWord)
    : VLK4FeatureWidget(blockFeature, VLK4FeatureWidget::Placement::Video, VLK4FeatureWidget::cNoFeature),
      mModuleControlWord(moduleControlWord)
{
}

EKVStatus VLK4AudioModuleWidget::ModuleReset()
{
    return VLK4PulseFlag({mModuleControlWord, cResetBit, 1}, mpRegisterCache, mRegisterOffset);
}

EKVStatus VLK4AudioModuleWidget::SetModuleResetState(bool active)
{
    // Holds the reset bit at the given level until it is written again, where ModuleReset pulses
    // it.
    return VLK4WriteFlag({mModuleControlWord, cResetBit, 1}, mpRegisterCache, mRegisterOffset, active);
}

EKVStatus VLK4AudioModuleWidget::GetModuleResetState(bool& active)
{
    return VLK4ReadFlag({mModuleControlWord, cResetBit, 1}, mpRegisterCache, mRegisterOffset, active);
}

EKVStatus VLK4AudioModuleWidget::SetModuleEnable(bool enable)
{
    return VLK4WriteFlag({mModuleControlWord, cEnableBit, 1}, mpRegisterCache, mRegisterOffset, enable);
}

EKVStatus VLK4AudioModuleWidget::GetModuleEnable(bool& enable)
{
    return VLK4ReadFlag({mModuleControlWord, cEnableBit, 1}, mpRegisterCache, mRegisterOffset, enable);
}

EKVStatus VLK4AudioModuleWidget::SetModuleSyncEnable(bool enable)
{
    return VLK4WriteFlag({mModuleControlWord, cSyncEnableBit, 1}, mpRegisterCache, mRegisterOffset, enable);
}

EKVStatus VLK4AudioModuleWidget::GetModuleSyncEnable(bool& enable)
{
    return VLK4ReadFlag({mModuleControlWord, cSyncEnableBit, 1}, mpRegisterCache, mRegisterOffset, enable);
}

EKVStatus VLK4AudioModuleWidget::GetModuleERRStatus(bool& error)
{
    return VLK4ReadFlag({mModuleControlWord + 1, cErrorBit, 1}, mpRegisterCache, mRegisterOffset, error);
}

EKVStatus VLK4AudioModuleWidget::GetModuleVFSStatus(bool& valid)
{
    // The bit is 1 while frame sync is not valid, hence the inversion below; a failed read leaves
    // valid as the caller had it.
    bool notValid = false;
    const EKVStatus status =
        VLK4ReadFlag({mModuleControlWord + 1, cNotValidBit, 1}, mpRegisterCache, mRegisterOffset, notValid);
    if (status == EKV_STATUS_SUCCESS)
    {
        valid = !notValid;
    }
    return status;
}
