#pragma once

// What the device personalities share: the handler's forward-and-check step, the interrupt source masks
// that the feature tables give, the device-time read, the system-time provider, and the frame divider
// that raises divided sources from a video interrupt.

#include "ekvdriver/vlk4/driver/VLK4Dispatch.h"
#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstddef>
#include <cstdint>

typedef struct _VLK4Register VLK4Register;
typedef struct _VLK4DeviceFeatures VLK4DeviceFeatures;

// Forwards the message down the chain and says whether the handler may act: the rest of the chain
// succeeded and the message is of the type and its size. Otherwise the chain's result, or -2.
EKVStatus VLK4DeviceForward(_VLK4MessageHeader* message, const _VLK4DispatchHandler* previous, uint32_t type);

// A module's handler of one message type: forwards the message down the chain first and, when the rest of
// the chain succeeded for a message of the type and its size, runs the module's step and records the step's
// status in the message. Step is EKVStatus (Module*, _VLK4MessageHeader*); Previous is the member of the
// module that keeps the handler it is connected in front of.
template <typename Member> struct VLK4DeviceModuleOf;
template <typename Module> struct VLK4DeviceModuleOf<_VLK4DispatchHandler Module::*>
{
    using Type = Module;
};

template <uint32_t Type, auto Previous, auto Step>
EKVStatus VLK4DeviceStepHandler(_VLK4MessageHeader* message, void* context)
{
    auto* module = static_cast<typename VLK4DeviceModuleOf<decltype(Previous)>::Type*>(context);
    if (module == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    const EKVStatus forwarded = VLK4DeviceForward(message, &(module->*Previous), Type);
    if (forwarded != VLK4_STATUS_SUCCESS)
    {
        return forwarded;
    }
    VLK4DispatchSetStatus(message, Step(module, message));
    return VLK4_STATUS_SUCCESS;
}

// That handler's connection, for VLK4DispatchConnectAll.
template <uint32_t Type, auto Previous, auto Step>
inline constexpr VLK4DispatchConnection<typename VLK4DeviceModuleOf<decltype(Previous)>::Type>
    VLK4DeviceStepConnection = {Type, VLK4DeviceStepHandler<Type, Previous, Step>, Previous};

// The root-state step of a module that lives as long as the root: frees it once the root has closed.
template <typename Module, void (*Free)(Module*)>
EKVStatus VLK4DeviceFreeWhenClosed(Module* module, _VLK4MessageHeader* message)
{
    const auto* change = reinterpret_cast<const _VLK4StateMessage*>(message);
    if ((message->flags & VLK4_StateFlag_After) && change->secondState == VLK4_RootState_Closing)
    {
        Free(module);
    }
    return VLK4_STATUS_SUCCESS;
}

// The step of a module that only passes the message on.
template <typename Module> EKVStatus VLK4DeviceNoStep(Module*, _VLK4MessageHeader*)
{
    return VLK4_STATUS_SUCCESS;
}

// The mask of interrupt sources whose deferred pass a module wants. Primary interrupt context reads it
// without the module's lock, so every read and change of it is atomic.
inline bool VLK4DeviceWants(const uint64_t* wanted, uint64_t sources)
{
    return (sources & __atomic_load_n(wanted, __ATOMIC_RELAXED)) != 0;
}

inline void VLK4DeviceWantMore(uint64_t* wanted, uint64_t sources)
{
    __atomic_fetch_or(wanted, sources, __ATOMIC_RELAXED);
}

inline void VLK4DeviceWantOnly(uint64_t* wanted, uint64_t sources)
{
    __atomic_store_n(wanted, sources, __ATOMIC_RELAXED);
}

// The interrupt source masks of a device (0 for a source its tables do not name).
struct VLK4DeviceSources
{
    uint64_t videoOutput;
    uint64_t sdiInput[4];
    uint64_t videoOutputFrame;
    uint64_t sdiInputFrame[4];
    uint64_t nwlDma[8];
    uint64_t buttonChange;
    uint64_t driveChange;
    uint64_t powerChange;
    uint64_t audioWrap;
    uint64_t ancExtDone;
    uint64_t p2pComm1;
    uint64_t p2pComm2;
    uint64_t videoOutputFramePulse;
    uint64_t videoOutputFrame2;
    uint64_t videoOutputFrame4;
    uint64_t sensorDone;
    uint64_t spiMaster;
    uint64_t powerDown;
};

void VLK4DeviceReadSources(VLK4DeviceFeatures* features, VLK4DeviceSources* sources);

// The source masks of the DMA engines that the DMA common register's bits 16 to 19 and 24 to 27 name.
uint64_t VLK4DeviceDmaSources(const VLK4DeviceSources* sources, uint32_t common);

// A device's free-running time counter, read from its two registers.
struct VLK4DeviceTime
{
    VLK4Register* registerObject;
    bool known; // both registers named by the tables
    uint32_t low;
    uint32_t high;
    uint64_t frequency; // counts per second, at least 1
};

void VLK4DeviceTimeSetup(VLK4DeviceFeatures* features, VLK4Register* registerObject, VLK4DeviceTime* time);
// Reads low then high; near the wrap of the low word it reads low again and, when it wrapped, high again.
EKVStatus VLK4DeviceTimeRead(void* context, uint64_t* time, uint64_t* frequency);
// The system counter and its frequency.
EKVStatus VLK4DeviceSystemTime(void* context, uint64_t* time, uint64_t* frequency);

// A frame divider: from the video interrupts of one interrupt-control block it raises the divided
// frame source and, optionally, the sources of every second and fourth divided frame and the pulse.
struct VLK4FrameDivider
{
    bool valid;
    uint32_t syncStatus; // device register whose bit 12 marks a pulse
    uint32_t divisor;    // virtual register; the counters follow it
    uint64_t frame;      // divided frame source
    uint64_t frame2;     // every second divided frame (0: none)
    uint64_t frame4;     // every fourth divided frame (0: none)
    uint64_t pulse;      // the pulse itself (0: none)
};

// The divider of the interrupt-control block that indexFeature chooses; invalid when the block or a
// base is missing.
void VLK4FrameDividerSetup(VLK4DeviceFeatures* features, uint32_t indexFeature, VLK4FrameDivider* divider);
// One video interrupt: the divided sources that fire, or the failing register access's status.
EKVStatus VLK4FrameDividerStep(VLK4Register* registerObject, const VLK4FrameDivider* divider,
                               uint64_t* fired);

// The zeroed module of a personality, when the root's device is deviceType. Without a root: missing; for
// another device: success and no module; when the allocation fails: failed.
EKVStatus VLK4DeviceAllocateModule(VLK4Root* root, uint32_t deviceType, size_t size, void** module);

// The root is closing: the times go from the root and the module is freed.
EKVStatus VLK4DeviceClose(_VLK4MessageHeader* message, VLK4Root* root, void* module);

// The two register windows of a device: window 0 holds the DMA block, window 1 the video block.
struct VLK4DeviceWindows
{
    uint32_t map[2];
    uint8_t added[2];
};

// What a device maps into its windows: each window's first register and, when tested, the register whose
// all-ones reading says the board left the bus.
struct VLK4DeviceWindowLayout
{
    uint32_t firstRegister[2];
    uint32_t testRegister[2];
    bool tested;
};

// One register-map message: maps the window it names, once.
EKVStatus VLK4DeviceMapWindow(VLK4Register* registerObject, const _VLK4RegisterMapMessage* map,
                              const VLK4DeviceWindowLayout* layout, VLK4DeviceWindows* windows);
// The hardware stopped: the windows go with it. The last removal's status, or status when none was mapped.
EKVStatus VLK4DeviceUnmapWindows(VLK4Register* registerObject, VLK4DeviceWindows* windows, EKVStatus status);

// Sets enableBits in the interrupt-enable register, then enables the DMA common interrupt.
EKVStatus VLK4DeviceInterruptEnable(VLK4Register* registerObject, uint32_t interruptEnable,
                                    uint32_t enableBits, uint32_t dmaCommon);
// Clears the interrupt-enable register, then disables the DMA common interrupt.
EKVStatus VLK4DeviceInterruptDisable(VLK4Register* registerObject, uint32_t interruptEnable,
                                     uint32_t dmaCommon);

// A personality's own steps for the interrupt message.
struct VLK4DeviceInterruptSteps
{
    EKVStatus (*enable)(void* module);
    EKVStatus (*disable)(void* module);
    EKVStatus (*primary)(void* module, _VLK4InterruptMessage* message);
};

// The interrupt message: forwards it, then runs the step its flags name when it is meant for the device.
EKVStatus VLK4DeviceInterrupt(_VLK4MessageHeader* message, void* module, const _VLK4DispatchHandler* previous,
                              const VLK4DeviceInterruptSteps* steps);
