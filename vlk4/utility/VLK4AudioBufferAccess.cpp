/*
 * Turns requests about the audio buffer block into masked register writes. The on/off setters go
 * through WriteBit to WriteWord, which looks up the register cache anew on each call, so no cache
 * pointer is kept. SetAudioSource maps its source to a code before writing, and SetConfiguration
 * turns a ring description into register values and then passes it to the block. A status below 1
 * counts as a failure.
 */
#include "vlk4/utility/VLK4AudioBufferAccess.h"

#include "vlk4/common/VLK4RingBufferConfiguration.h"
#include "vlk4/device/VLK4AudioSourceMap.h"
#include "vlk4/device/VLK4AudioStreamMap.h"
#include "vlk4/device/VLK4Device.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/widgets/VLK4AudioBufferWidget.h"

namespace
{
// The hardware has read-offset registers for seven playback streams.
constexpr unsigned cStreamRegisters = 7;
} // namespace

VLK4AudioBufferAccess::VLK4AudioBufferAccess(VLK4Device* device, VLK4AudioBufferWidget* block)
    : mpDevice(device), mpBlock(block)
{
}

// A missing device, control, cache or block gives EKV_STATUS_MISSING before anything is written.
// The word counts from the block's own offset: word 63 of a block at offset 100 is register 163.
EKVStatus VLK4AudioBufferAccess::WriteWord(unsigned word, unsigned value, unsigned mask)
{
    VLK4DeviceControl* control = mpDevice != nullptr ? mpDevice->GetDeviceControl() : nullptr;
    VLK4RegisterCache* cache = control != nullptr ? control->GetRegisterCache() : nullptr;
    if (cache == nullptr || mpBlock == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return cache->RegisterWrite(static_cast<unsigned>(mpBlock->GetRegisterOffset()) + word, value, mask,
                                0xFFFFFFFF);
}

// The mask carries the bit's position, 1 << 7 or 0x80 for the output mute.
EKVStatus VLK4AudioBufferAccess::WriteBit(unsigned bit, bool value)
{
    return WriteWord(cControlWord, value ? 1u : 0u, 1u << bit);
}

EKVStatus VLK4AudioBufferAccess::SetCaptureEnable(bool enable)
{
    return WriteBit(cCaptureEnableBit, enable);
}

EKVStatus VLK4AudioBufferAccess::SetPlaybackEnable(bool enable)
{
    return WriteBit(cPlaybackEnableBit, enable);
}

EKVStatus VLK4AudioBufferAccess::SetEraseEnable(bool enable)
{
    return WriteBit(cEraseEnableBit, enable);
}

EKVStatus VLK4AudioBufferAccess::SetCaptureTone(bool enable)
{
    return WriteBit(cCaptureToneBit, enable);
}

EKVStatus VLK4AudioBufferAccess::SetPassThroughEnable(bool enable)
{
    return WriteBit(cPassThroughBit, enable);
}

EKVStatus VLK4AudioBufferAccess::SetOutputMute(bool mute)
{
    return WriteBit(cOutputMuteBit, mute);
}

EKVStatus VLK4AudioBufferAccess::SetAudioSource(VLK4AudioSource source)
{
    VLK4DeviceControl* control = mpDevice != nullptr ? mpDevice->GetDeviceControl() : nullptr;
    VLK4AudioSourceMap* map = control != nullptr ? control->GetAudioSourceMap() : nullptr;
    if (map == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    uint32_t code = 0;
    const EKVStatus status = map->MapAudioSource(source, code);
    if (status < 1)
    {
        return status;
    }
    // A failed mapping has returned by now, so the input is not changed for a source without a
    // code.
    return WriteWord(cInputSelectWord, code, 0xFF);
}

EKVStatus VLK4AudioBufferAccess::SetConfiguration(VLK4RingBufferConfiguration* configuration)
{
    VLK4DeviceControl* control = mpDevice != nullptr ? mpDevice->GetDeviceControl() : nullptr;
    VLK4DeviceFeatures* features = control != nullptr ? control->GetDeviceFeatures() : nullptr;
    if (configuration == nullptr || features == nullptr || mpBlock == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned burst = 0;
    EKVStatus status = configuration->GetAudioBurstSize(burst);
    if (status < 1)
    {
        return status;
    }
    // A zero burst is refused even if the feature also reads 0, since the sizes below are divided
    // by it.
    if (burst == 0 || burst != features->QueryInteger(VLK4_Feature_AudioBufferWidget_BurstSize, 0))
    {
        return EKV_STATUS_FAILED;
    }
    unsigned ring = 0;
    status = configuration->GetRingAlignSize(ring);
    if (status < 1)
    {
        return status;
    }
    if (ring == 0)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // The count is stored less one: a ring of 4096 with bursts of 64 gives 63. A zero ring would
    // wrap to 0xFFFFFFFF, hence the check above.
    status = WriteWord(cBurstWrapCountWord, ring / burst - 1);
    if (status < 1)
    {
        return status;
    }
    uint32_t address = 0;
    configuration->GetCaptureBufferAddress(address);
    status = WriteWord(cCaptureBaseWord, address);
    if (status < 1)
    {
        return status;
    }
    unsigned offset = 0;
    status = configuration->GetCaptureAlignOffset(offset);
    if (status < 1)
    {
        return status;
    }
    // The offset is written in whole bursts: 1024 with bursts of 64 becomes 16.
    status = WriteWord(cCaptureWriteOffsetWord, offset / burst);
    if (status < 1)
    {
        return status;
    }
    configuration->GetPlaybackBufferAddress(address);
    status = WriteWord(cPlaybackBaseWord, address);
    if (status < 1)
    {
        return status;
    }
    // control needs no new null check, because features was obtained through it. With no stream
    // map the loop is skipped and the call goes on to the virtual state.
    VLK4AudioStreamMap* streams = control->GetAudioStreamMap();
    const auto playStreams =
        static_cast<unsigned>(features->QueryInteger(VLK4_Feature_AudioBufferWidget_NumPlayStreams, 0));
    for (unsigned stream = VLK4_AudioStream_AESOut;
         streams != nullptr && stream <= VLK4_AudioStream_CameraSDIOut2; stream++)
    {
        uint32_t index = 0;
        // Unmapped streams and indexes at or past either limit are skipped, not reported as
        // errors. The seven registers are words 5 to 11, so index 7 would write word 12.
        if (streams->MapAudioStream(static_cast<VLK4AudioStream>(stream), index) < 1 ||
            index >= playStreams || index >= cStreamRegisters)
        {
            continue;
        }
        status = configuration->GetStreamAlignOffset(static_cast<VLK4AudioStream>(stream), offset);
        if (status < 1)
        {
            return status;
        }
        status = WriteWord(cStreamReadOffsetWord + index, offset / burst);
        if (status < 1)
        {
            return status;
        }
    }
    const unsigned long virtualBase = static_cast<unsigned long>(
        features->QueryInteger(VLK4_Feature_VirtualRegisterBase, 0) +
        features->QueryInteger(VLK4_Feature_AudioBufferVirtual, static_cast<uint32_t>(mpBlock->GetIndex())));
    // Runs last, so a failed register write returns before the layout is saved. Registers written
    // up to then keep their new values; nothing is rolled back.
    return mpBlock->WriteVirtualState(configuration, static_cast<unsigned>(virtualBase));
}
