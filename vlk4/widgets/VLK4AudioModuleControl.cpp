/*
 * Reads and writes single-bit flags in a module's control word and in the status word that follows
 * it. The object stores just the control word's number; the caller passes the cache and the
 * block's base with each call, so one constant object can serve several blocks.
 */
#include "vlk4/widgets/VLK4AudioModuleControl.h"

#include "vlk4/widgets/VLK4RegisterFlag.h"

EKVStatus VLK4AudioModuleControl::Reset(VLK4RegisterCache* cache, unsigned long base) const
{
    return VLK4PulseFlag({mControlWord, 0, 1}, cache, base);
}

EKVStatus VLK4AudioModuleControl::SetResetState(VLK4RegisterCache* cache, unsigned long base, bool active) const
{
    // Unlike Reset, this leaves the bit at the given level, so a caller that makes the reset
    // active must also clear it.
    return VLK4WriteFlag({mControlWord, 0, 1}, cache, base, active);
}

EKVStatus VLK4AudioModuleControl::GetResetState(VLK4RegisterCache* cache, unsigned long base, bool& active) const
{
    return VLK4ReadFlag({mControlWord, 0, 1}, cache, base, active);
}

EKVStatus VLK4AudioModuleControl::SetEnable(VLK4RegisterCache* cache, unsigned long base, bool enable) const
{
    return VLK4WriteFlag({mControlWord, 4, 1}, cache, base, enable);
}

EKVStatus VLK4AudioModuleControl::GetEnable(VLK4RegisterCache* cache, unsigned long base, bool& enable) const
{
    return VLK4ReadFlag({mControlWord, 4, 1}, cache, base, enable);
}

EKVStatus VLK4AudioModuleControl::SetSyncEnable(VLK4RegisterCache* cache, unsigned long base, bool enable) const
{
    return VLK4WriteFlag({mControlWord, 8, 1}, cache, base, enable);
}

EKVStatus VLK4AudioModuleControl::GetSyncEnable(VLK4RegisterCache* cache, unsigned long base, bool& enable) const
{
    return VLK4ReadFlag({mControlWord, 8, 1}, cache, base, enable);
}

EKVStatus VLK4AudioModuleControl::GetError(VLK4RegisterCache* cache, unsigned long base, bool& error) const
{
    // The status word is found by adding 1 to the control word, so the two registers must stay
    // neighbours.
    return VLK4ReadFlag({mControlWord + 1, 0, 1}, cache, base, error);
}

EKVStatus VLK4AudioModuleControl::GetFrameSyncValid(VLK4RegisterCache* cache, unsigned long base,
                                                    bool& valid) const
{
    // The bit means not valid, so it is read into a local and inverted; valid stays unchanged if
    // the read fails.
    bool notValid = false;
    const EKVStatus status = VLK4ReadFlag({mControlWord + 1, 4, 1}, cache, base, notValid);
    if (status == EKV_STATUS_SUCCESS)
    {
        valid = !notValid;
    }
    return status;
}
