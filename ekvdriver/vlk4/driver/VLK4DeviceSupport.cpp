/*
 * Carries out the register and message work that device modules share. A module is allocated
 * zeroed for its device type, maps its windows, takes its interrupt sources and time counter from
 * the feature lookup, and is freed by VLK4DeviceClose. Interrupt messages go through
 * VLK4DeviceInterrupt, which forwards them before it picks one of the module's steps. Register
 * accesses count as failed when their status is 0 or negative, and the functions then return that
 * status at once. The frame divider keeps its counters in registers, not in its structure, so its
 * progress lasts from one call to the next.
 */
#include "ekvdriver/vlk4/driver/VLK4DeviceSupport.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"
#include "ekvdriver/vlk4/driver/VLK4InterruptFlags.h"
#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "vlk4/device/VLK4FeatureTable.h"

#include <cstring>

namespace
{
// Serves as the mask of whole-register accesses, as the reading of a board that left the bus, and
// as the highest value of the time counter's low word.
constexpr uint32_t kAllBits = 0xFFFFFFFFu;
constexpr uint32_t kPulseBit = 0x1000;
// Used both as value and as mask, so enabling and disabling touch bits 0 and 4 of the DMA common
// register and leave its other bits alone.
constexpr uint32_t kDmaCommonEnable = 0x11;
// Presence test of the windows: a board that left the bus reads all ones.
constexpr uint32_t kPresenceTestFlags =
    VLK4_RegisterTest_FailEquals | VLK4_RegisterTest_BeforeRead | VLK4_RegisterTest_BeforeWrite;

// A source that the tables do not name comes out as 0 and so adds nothing when masks are combined.
uint64_t Source(VLK4DeviceFeatures* features, uint32_t feature, uint32_t index = 0)
{
    return static_cast<uint64_t>(VLK4DeviceFeaturesQueryInteger(features, feature, index));
}
} // namespace

EKVStatus VLK4DeviceForward(_VLK4MessageHeader* message, const _VLK4DispatchHandler* previous, uint32_t type)
{
    const EKVStatus status = VLK4DispatchNextMessage(message, previous);
    if (status != VLK4_STATUS_SUCCESS)
    {
        return status;
    }
    // The check follows the forwarding, so the rest of the chain sees the message even when this
    // handler then refuses it. Callers cast the message to its full type only after success.
    return VLK4DispatchIsMessage(message, type) ? VLK4_STATUS_SUCCESS : VLK4_STATUS_FAILED;
}

void VLK4DeviceReadSources(VLK4DeviceFeatures* features, VLK4DeviceSources* sources)
{
    *sources = VLK4DeviceSources{};
    // These are copies: loading another table later does not change them until this function runs
    // again.
    sources->videoOutput = Source(features, VLK4_Feature_InterruptSource_VideoOutput);
    sources->videoOutputFrame = Source(features, VLK4_Feature_InterruptSource_VideoOutputFrame);
    for (uint32_t i = 0; i < 4; i++)
    {
        sources->sdiInput[i] = Source(features, VLK4_Feature_InterruptSource_SDIInput, i);
        sources->sdiInputFrame[i] = Source(features, VLK4_Feature_InterruptSource_SDIInputFrame, i);
    }
    for (uint32_t i = 0; i < 8; i++)
    {
        sources->nwlDma[i] = Source(features, VLK4_Feature_InterruptSource_NwlDma, i);
    }
    sources->buttonChange = Source(features, VLK4_Feature_InterruptSource_ButtonChange);
    sources->driveChange = Source(features, VLK4_Feature_InterruptSource_DriveChange);
    sources->powerChange = Source(features, VLK4_Feature_InterruptSource_PowerChange);
    sources->audioWrap = Source(features, VLK4_Feature_InterruptSource_AudioWrap);
    sources->ancExtDone = Source(features, VLK4_Feature_InterruptSource_AncExtDone);
    sources->p2pComm1 = Source(features, VLK4_Feature_InterruptSource_P2PComm1);
    sources->p2pComm2 = Source(features, VLK4_Feature_InterruptSource_P2PComm2);
    sources->videoOutputFramePulse = Source(features, VLK4_Feature_InterruptSource_VideoOutputFramePulse);
    sources->videoOutputFrame2 = Source(features, VLK4_Feature_InterruptSource_VideoOutputFrame2);
    sources->videoOutputFrame4 = Source(features, VLK4_Feature_InterruptSource_VideoOutputFrame4);
    sources->sensorDone = Source(features, VLK4_Feature_InterruptSource_SensorDone);
    sources->spiMaster = Source(features, VLK4_Feature_InterruptSource_SPIMaster);
    sources->powerDown = Source(features, VLK4_Feature_InterruptSource_PowerDown);
}

uint64_t VLK4DeviceDmaSources(const VLK4DeviceSources* sources, uint32_t common)
{
    uint64_t mask = 0;
    for (uint32_t engine = 0; engine < 8; engine++)
    {
        // Engines 0 to 3 sit at bits 16 to 19 and engines 4 to 7 at bits 24 to 27. A common value
        // of 0x02010000 therefore names engine 0 (bit 16) and engine 5 (24 + 5 - 4 = bit 25).
        const uint32_t bit = engine < 4 ? (16 + engine) : (24 + engine - 4);
        if (common & (1u << bit))
        {
            mask |= sources->nwlDma[engine];
        }
    }
    return mask;
}

void VLK4DeviceTimeSetup(VLK4DeviceFeatures* features, VLK4Register* registerObject, VLK4DeviceTime* time)
{
    time->registerObject = registerObject;
    // Both halves are needed for a 64-bit reading. With either one missing, VLK4DeviceTimeRead
    // touches no register, so the zero register numbers stored below do no harm.
    time->known = VLK4DeviceFeaturesQueryExist(features, VLK4_Feature_DeviceTimeRegisterLow) &&
                  VLK4DeviceFeaturesQueryExist(features, VLK4_Feature_DeviceTimeRegisterHigh);
    time->low = static_cast<uint32_t>(
        VLK4DeviceFeaturesQueryInteger(features, VLK4_Feature_DeviceTimeRegisterLow, 0));
    time->high = static_cast<uint32_t>(
        VLK4DeviceFeaturesQueryInteger(features, VLK4_Feature_DeviceTimeRegisterHigh, 0));
    const int64_t frequency = VLK4DeviceFeaturesQueryInteger(features, VLK4_Feature_DeviceTimeFrequency, 0);
    // A missing, zero or negative frequency becomes 1, so that users of the counter can divide by
    // it.
    time->frequency = frequency > 0 ? static_cast<uint64_t>(frequency) : 1;
}

EKVStatus VLK4DeviceTimeRead(void* context, uint64_t* time, uint64_t* frequency)
{
    const auto* source = static_cast<const VLK4DeviceTime*>(context);
    if (source == nullptr || time == nullptr || frequency == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *frequency = source->frequency;
    // A device without a counter still succeeds, with time 0 and the frequency already stored.
    if (!source->known)
    {
        *time = 0;
        return VLK4_STATUS_SUCCESS;
    }
    uint32_t low = 0;
    uint32_t high = 0;
    // The low word is read before the high word, and the wrap handling below depends on this
    // order: only a low word near its end can have wrapped by the time the high word is read.
    EKVStatus status = VLK4RegisterRead(source->registerObject, source->low, &low, kAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    status = VLK4RegisterRead(source->registerObject, source->high, &high, kAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    // Within a second of the low word's wrap the high word may belong to either side of it.
    if (low > kAllBits - source->frequency)
    {
        uint32_t again = 0;
        status = VLK4RegisterRead(source->registerObject, source->low, &again, kAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
        // A smaller second reading means that the low word wrapped in between, so the high word is
        // read again to match it. With 0xFFFFFFF0 first and 0x10 second, a high word that has
        // moved from 5 to 6 gives 0x600000010. Without a wrap, the high word read between the two
        // readings fits the second one as well.
        if (again < low)
        {
            status = VLK4RegisterRead(source->registerObject, source->high, &high, kAllBits, 0);
            if (status <= 0)
            {
                return status;
            }
        }
        low = again;
    }
    *time = static_cast<uint64_t>(high) << 32 | low;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceSystemTime(void* context, uint64_t* time, uint64_t* frequency)
{
    // The context goes unused, as the time comes from the operating system and not from the
    // device.
    if (time == nullptr || frequency == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *time = VLK4GetSystemCounter();
    const uint64_t rate = VLK4GetSystemFrequency();
    *frequency = rate < 1 ? 1 : rate;
    return VLK4_STATUS_SUCCESS;
}

void VLK4FrameDividerSetup(VLK4DeviceFeatures* features, uint32_t indexFeature, VLK4FrameDivider* divider)
{
    // Cleared first, so each early return leaves a divider that VLK4FrameDividerStep ignores. The
    // source masks pulse, frame, frame2 and frame4 are not set here and have to come from the
    // caller.
    divider->valid = false;
    if (!VLK4DeviceFeaturesQueryExist(features, indexFeature) ||
        !VLK4DeviceFeaturesQueryExist(features, VLK4_Feature_VideoRegisterBase) ||
        !VLK4DeviceFeaturesQueryExist(features, VLK4_Feature_VirtualRegisterBase))
    {
        return;
    }
    const int64_t block = VLK4DeviceFeaturesQueryInteger(features, indexFeature, 0);
    // The index selects a value in both widget lists, so it has to lie within the shorter one; a
    // negative index is refused before the casts to unsigned.
    if (block < 0 ||
        static_cast<uint64_t>(block) >=
            VLK4DeviceFeaturesQueryNumValues(features, VLK4_Feature_InterruptControlWidget) ||
        static_cast<uint64_t>(block) >=
            VLK4DeviceFeaturesQueryNumValues(features, VLK4_Feature_InterruptControlVirtual))
    {
        return;
    }
    const auto n = static_cast<uint32_t>(block);
    const int64_t video = VLK4DeviceFeaturesQueryInteger(features, VLK4_Feature_VideoRegisterBase, 0);
    const int64_t virtualBase = VLK4DeviceFeaturesQueryInteger(features, VLK4_Feature_VirtualRegisterBase, 0);
    // Adds a stride of three registers per block to the block's own widget offset. For block 1
    // with a video base of 0x1000 and a widget of 0x20, the sync status is 0x1000 + 0x20 + 3 + 2 =
    // 0x1025.
    divider->syncStatus = static_cast<uint32_t>(
        video + VLK4DeviceFeaturesQueryInteger(features, VLK4_Feature_InterruptControlWidget, n) + 3 * n + 2);
    divider->divisor = static_cast<uint32_t>(
        virtualBase + VLK4DeviceFeaturesQueryInteger(features, VLK4_Feature_InterruptControlVirtual, n) +
        3 * n);
    divider->valid = true;
}

EKVStatus VLK4FrameDividerStep(VLK4Register* registerObject, const VLK4FrameDivider* divider, uint64_t* fired)
{
    *fired = 0;
    // An unused divider is no error: it fires nothing and reads no register.
    if (!divider->valid)
    {
        return VLK4_STATUS_SUCCESS;
    }
    uint32_t syncStatus = 0;
    uint32_t divisor = 0;
    EKVStatus status = VLK4RegisterRead(registerObject, divider->syncStatus, &syncStatus, kAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    status = VLK4RegisterRead(registerObject, divider->divisor, &divisor, kAllBits, 0);
    if (status <= 0)
    {
        return status;
    }

    // A pulse restarts every counter and makes each fire.
    const bool pulse = (syncStatus & kPulseBit) != 0;
    uint64_t mask = pulse ? divider->pulse : 0;
    bool frame = false;
    // A divisor of 1 makes each call a frame and needs no counter. A divisor of 0 gives no divided
    // frames at all, and only a pulse can then fire sources.
    if (divisor == 1)
    {
        frame = true;
    }
    else if (divisor >= 2)
    {
        uint32_t count = 0;
        status = VLK4RegisterRead(registerObject, divider->divisor + 1, &count, kAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
        // The counter sits in the register after the divisor. With a divisor of 3 it is stored as
        // 1, then 2, and the third call reaches 3, stores 0 and counts as a frame.
        count++;
        if (pulse || count >= divisor)
        {
            count = 0;
            frame = true;
        }
        status = VLK4RegisterWrite(registerObject, divider->divisor + 1, count, kAllBits, 0);
        if (status <= 0)
        {
            return status;
        }
    }
    if (frame)
    {
        mask |= divider->frame;
    }

    // The counters of every second and fourth frame advance with each divided frame, or on a pulse.
    struct Counter
    {
        uint32_t offset;
        // How many divided frames pass without firing: 1 makes the counter fire on every second
        // frame, 3 on every fourth.
        uint32_t passes;
        uint64_t source;
    };
    const Counter counters[] = {{2, 1, divider->frame2}, {3, 3, divider->frame4}};
    if (frame || pulse)
    {
        for (const Counter& counter : counters)
        {
            // A source of 0 means that nobody waits for this counter, so its register is neither
            // read nor advanced.
            if (counter.source == 0)
            {
                continue;
            }
            uint32_t count = 0;
            status = VLK4RegisterRead(registerObject, divider->divisor + counter.offset, &count, kAllBits, 0);
            if (status <= 0)
            {
                return status;
            }
            count++;
            // For the two-frame counter, a stored 0 becomes 1 and is kept; the next frame makes it
            // 2, which exceeds 1, so the source fires and 0 is stored.
            if (pulse || count > counter.passes)
            {
                count = 0;
                mask |= counter.source;
            }
            status = VLK4RegisterWrite(registerObject, divider->divisor + counter.offset, count, kAllBits, 0);
            if (status <= 0)
            {
                return status;
            }
        }
    }
    *fired = mask;
    // The mask is handed out only after the last register access, so an earlier failure leaves
    // *fired at 0.
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceAllocateModule(VLK4Root* root, uint32_t deviceType, size_t size, void** module)
{
    *module = nullptr;
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    uint32_t type = 0;
    VLK4RootGetDeviceInfo(root, &type, nullptr);
    // Another device's type is an ordinary outcome: success with a null module, which the caller
    // has to tell apart from an allocated one.
    if (type != deviceType)
    {
        return VLK4_STATUS_SUCCESS;
    }
    void* memory = VLK4Allocate(size);
    if (memory == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    // Users of the module rely on the zeros: no window is marked as added and the time counter is
    // not known until setup has run.
    std::memset(memory, 0, size);
    *module = memory;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceClose(_VLK4MessageHeader* message, VLK4Root* root, void* module)
{
    VLK4DispatchSetStatus(message, VLK4_STATUS_SUCCESS);
    // Both times are unregistered before the memory goes, since the device time's context lies
    // inside the module.
    VLK4RootRegisterDeviceTime(root, nullptr, nullptr);
    VLK4RootRegisterSystemTime(root, nullptr, nullptr);
    VLK4Free(module);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4DeviceMapWindow(VLK4Register* registerObject, const _VLK4RegisterMapMessage* map,
                              const VLK4DeviceWindowLayout* layout, VLK4DeviceWindows* windows)
{
    const uint32_t window = map->index;
    // Windows other than 0 and 1, and windows mapped before, succeed without a new map, so a
    // repeated message does no harm.
    if (window > 1 || windows->added[window])
    {
        return VLK4_STATUS_SUCCESS;
    }
    // The message gives the length in bytes while the map counts 32-bit registers: 0x10000 bytes
    // become 0x4000 registers.
    EKVStatus status = VLK4RegisterAddMap(
        registerObject, &windows->map[window], reinterpret_cast<void*>(map->address),
        static_cast<uint32_t>(map->length / 4), layout->firstRegister[window], VLK4_RegisterMap_Device);
    if (status > 0 && layout->tested)
    {
        // The test refers to the map handle that the call above stores, so it can be set only
        // after the mapping.
        status = VLK4RegisterSetTest(registerObject, windows->map[window], layout->testRegister[window],
                                     kAllBits, 0, kPresenceTestFlags);
    }
    windows->added[window] = status > 0;
    return status;
}

EKVStatus VLK4DeviceUnmapWindows(VLK4Register* registerObject, VLK4DeviceWindows* windows, EKVStatus status)
{
    for (uint32_t window = 0; window < 2; window++)
    {
        if (windows->added[window])
        {
            status = VLK4RegisterSetMap(registerObject, windows->map[window], nullptr, 0, 0, 0);
            // Clearing the mark lets VLK4DeviceMapWindow accept this window again.
            windows->added[window] = 0;
        }
    }
    return status;
}

EKVStatus VLK4DeviceInterruptEnable(VLK4Register* registerObject, uint32_t interruptEnable,
                                    uint32_t enableBits, uint32_t dmaCommon)
{
    uint32_t enable = 0;
    EKVStatus status = VLK4RegisterRead(registerObject, interruptEnable, &enable, kAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    // Keeps the enable bits that are already set: with 0x100 in the register and enableBits 0x3,
    // 0x103 is written. The DMA common register follows only when this succeeded.
    status = VLK4RegisterWrite(registerObject, interruptEnable, enable | enableBits, kAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    return VLK4RegisterWrite(registerObject, dmaCommon, kDmaCommonEnable, kDmaCommonEnable, 0);
}

EKVStatus VLK4DeviceInterruptDisable(VLK4Register* registerObject, uint32_t interruptEnable,
                                     uint32_t dmaCommon)
{
    // Unlike the enabling, this clears the whole register, including bits that other code had set.
    const EKVStatus status = VLK4RegisterWrite(registerObject, interruptEnable, 0, kAllBits, 0);
    if (status <= 0)
    {
        return status;
    }
    return VLK4RegisterWrite(registerObject, dmaCommon, 0, kDmaCommonEnable, 0);
}

EKVStatus VLK4DeviceInterrupt(_VLK4MessageHeader* message, void* module, const _VLK4DispatchHandler* previous,
                              const VLK4DeviceInterruptSteps* steps)
{
    const EKVStatus forwarded = VLK4DeviceForward(message, previous, VLK4_MessageType_Interrupt);
    if (forwarded != VLK4_STATUS_SUCCESS)
    {
        return forwarded;
    }
    // Without the device flag the message is left as the chain filled it, its status included.
    if (!(message->flags & VLK4_InterruptFlag_Device))
    {
        return VLK4_STATUS_SUCCESS;
    }
    EKVStatus status = VLK4_STATUS_SUCCESS;
    // One message runs at most one step. Enable wins over disable and disable over primary, and
    // the chosen step is called without a null check, so a module has to supply all three.
    if (message->flags & VLK4_InterruptFlag_Enable)
    {
        status = steps->enable(module);
    }
    else if (message->flags & VLK4_InterruptFlag_Disable)
    {
        status = steps->disable(module);
    }
    else if (message->flags & VLK4_InterruptFlag_Primary)
    {
        status = steps->primary(module, reinterpret_cast<_VLK4InterruptMessage*>(message));
    }
    // The step's failure goes into the message only; the handler still returns success. A device
    // message with none of the three flags carries success as well.
    VLK4DispatchSetStatus(message, status);
    return VLK4_STATUS_SUCCESS;
}
