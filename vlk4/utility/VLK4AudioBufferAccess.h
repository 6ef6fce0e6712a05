#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4AudioSource.h"

class VLK4AudioBufferWidget;
class VLK4Device;
class VLK4RingBufferConfiguration;

// The audio buffer block's run controls, input selection and ring layout, written through the device's
// register cache at the block's own registers: word 0 holds the run bits, word 63 the input, words 1 to 4
// and the stream read offsets the ring, and the block's virtual registers keep the ring layout.
class VLK4AudioBufferAccess
{
public:
    VLK4AudioBufferAccess(VLK4Device* device, VLK4AudioBufferWidget* block);

    EKVStatus SetCaptureEnable(bool enable);
    EKVStatus SetPlaybackEnable(bool enable);
    EKVStatus SetEraseEnable(bool enable);
    EKVStatus SetCaptureTone(bool enable);
    EKVStatus SetPassThroughEnable(bool enable);
    EKVStatus SetOutputMute(bool mute);
    // -6 without a source map, else the map's failure or the write's status.
    EKVStatus SetAudioSource(VLK4AudioSource source);
    // -6 for none; -2 when its burst size is not the block's; -4 for a ring smaller than its alignment
    // unit. Writes the ring registers in order and saves the layout; the first failure is returned.
    EKVStatus SetConfiguration(VLK4RingBufferConfiguration* configuration);

    static constexpr unsigned cControlWord = 0;
    static constexpr unsigned cCaptureBaseWord = 1;
    static constexpr unsigned cCaptureWriteOffsetWord = 2;
    static constexpr unsigned cBurstWrapCountWord = 3;
    static constexpr unsigned cPlaybackBaseWord = 4;
    static constexpr unsigned cStreamReadOffsetWord = 5;
    static constexpr unsigned cInputSelectWord = 63;

    static constexpr unsigned cCaptureEnableBit = 0;
    static constexpr unsigned cPlaybackEnableBit = 1;
    static constexpr unsigned cEraseEnableBit = 2;
    static constexpr unsigned cCaptureToneBit = 4;
    static constexpr unsigned cPassThroughBit = 6;
    static constexpr unsigned cOutputMuteBit = 7;

private:
    EKVStatus WriteBit(unsigned bit, bool value);
    EKVStatus WriteWord(unsigned word, unsigned value, unsigned mask = 0xFFFFFFFF);

    VLK4Device* mpDevice;
    VLK4AudioBufferWidget* mpBlock;
};
