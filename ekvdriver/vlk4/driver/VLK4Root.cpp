/*
 * Holds one device's core object and moves messages between the driver and the modules' handler
 * chains. VLK4RootOpen builds the object with its dispatch, register and feature parts. The first
 * change to the running root state creates the modules. From then on, messages the root does not
 * answer itself go through the dispatch, and their outcome comes back in the message's status.
 * State changes and window announcements are built in message buffers inside the root. Nothing
 * here takes a lock, so two such changes of the same kind must not overlap.
 */
#include "ekvdriver/vlk4/driver/VLK4Root.h"

#include "ekvdriver/vlk4/driver/VLK4DeviceFeatures.h"
#include "ekvdriver/vlk4/driver/VLK4DmaIO.h"
#include "ekvdriver/vlk4/driver/VLK4InterruptIO.h"
#include "ekvdriver/vlk4/driver/VLK4KelpoDevice.h"
#include "ekvdriver/vlk4/driver/VLK4OS.h"
#include "ekvdriver/vlk4/driver/VLK4PemtoDevice.h"
#include "ekvdriver/vlk4/driver/VLK4RegSequence.h"
#include "ekvdriver/vlk4/driver/VLK4Register.h"
#include "ekvdriver/vlk4/driver/VLK4RegisterIO.h"
#include "ekvdriver/vlk4/driver/VLK4TrivakUltraDevice.h"
#include "ekvdriver/vlk4/driver/VLK4VLK2Device.h"
#include "ekvdriver/vlk4/driver/VLK4VirtualDevice.h"
#include "ekvdriver/vlk4/driver/VLK4ZefraQuadDevice.h"

#include <bit>
#include <cstring>

namespace
{
// The modules, in the order they are created and therefore act on every message: the device
// personality first, the interrupt fan-out last, so that it sees each interrupt after the others.
constexpr VLK4ClientInitialize spClientArray[] = {
    VLK4VirtualDeviceInitialize,
    VLK4VLK2DeviceInitialize,
    VLK4TrivakUltraDeviceInitialize,
    VLK4ZefraQuadDeviceInitialize,
    VLK4PemtoDeviceInitialize,
    VLK4KelpoDeviceInitialize,
    VLK4RegSequenceInitialize,
    VLK4DmaIOInitialize,
    VLK4RegisterIOInitialize,
    VLK4InterruptIOInitialize,
    nullptr,
};

// A time source as registered by the driver. A null function means that none is set, and ReadTime
// then reports a failure.
struct VLK4TimeProvider
{
    VLK4RootTimeFunction function;
    void* context;
};
} // namespace

// VLK4RootOpen zero-fills this structure, so zero is the start value of its fields: root state
// open, no modules, no time providers, no counts. It is cleared and freed as raw memory, without
// constructors or destructors, so a new field must be of a type that allows this.
struct _VLK4Root
{
    void* driverContext; // copied into owner word 2 of the messages the root builds
    uint32_t deviceType;
    uint32_t deviceSubType;
    uint32_t driverVersion[4];
    // One byte more than the reply carries, so that a full-length text still ends.
    char driverDate[cVLK4DriverTextSize + 1];
    char driverTime[cVLK4DriverTextSize + 1];
    uint32_t driverInfo[2];
    // Not cleared again in the code here: modules are created once in a root's life, however often
    // the root state changes.
    uint8_t modulesInitialized;
    uint32_t rootState;
    uint32_t hardwareState;
    // The root owns this object and the next two. VLK4RootOpen creates them and VLK4RootClose
    // releases them.
    VLK4Dispatch* dispatch;
    VLK4Register* registerObject;
    VLK4DeviceFeatures* deviceFeatures;
    // Reused for each change. PrepareHeader clears the previous content before the new values go
    // in.
    _VLK4StateMessage rootStateMessage;
    _VLK4StateMessage hardwareStateMessage;
    _VLK4RegisterMapMessage registerMapMessage;
    VLK4TimeProvider deviceTime;
    VLK4TimeProvider systemTime;
    // The index is the bit number of the interrupt source, so bit 5 of a source mask belongs to
    // element 5.
    uint64_t interruptCounts[cVLK4InterruptSourceCount];
    // Filled from the front. Only entries below dmaEngineEnumeratorCount are valid.
    VLK4DmaEngineEnumerator dmaEngineEnumerators[cVLK4DmaEngineEnumeratorCount];
    uint32_t dmaEngineEnumeratorCount;
};

namespace
{
// Clears the whole message of the given type, not just its header. The header must therefore lie
// at the start of a buffer of at least VLK4MessageSize(type) bytes, and callers must fill in flags
// and payload after this call. The status starts as not handled.
void PrepareHeader(VLK4Root* root, _VLK4MessageHeader* header, uint32_t type)
{
    std::memset(header, 0, VLK4MessageSize(type));
    header->type = type;
    header->version = cVLK4MessageVersion;
    header->status = cVLK4MessageNotHandled;
    header->size = VLK4MessageSize(type);
    header->owner2 = reinterpret_cast<uint64_t>(root->driverContext);
}

// Stores at most 64 characters in a 65-byte field. A text of 70 characters keeps its first 64 and
// byte 64 stays zero, so the result is terminated. A null source leaves an empty text.
void CopyText(char* destination, const char* source)
{
    std::memset(destination, 0, cVLK4DriverTextSize + 1);
    if (source != nullptr)
    {
        std::strncpy(destination, source, cVLK4DriverTextSize);
    }
}

// A state change in two phases: every module hears of it before (and may still stop it) and after.
EKVStatus ChangeState(VLK4Root* root, _VLK4StateMessage* message, uint32_t type, uint32_t* state,
                      uint32_t newState, bool hardware)
{
    PrepareHeader(root, &message->header, type);
    // Both states are recorded before the stored one is overwritten, so the second phase can still
    // carry the old state next to the new one.
    message->firstState = *state;
    message->secondState = newState;
    message->header.flags = VLK4_StateFlag_Before;

    const EKVStatus status = VLK4DispatchSendMessage(root->dispatch, &message->header);
    // Anything but exactly 2 ends the change, other positive values included. The stored state
    // then stays as it was and no after message is sent.
    if (status != VLK4_STATUS_SUCCESS)
    {
        return status;
    }

    *state = newState;
    if (hardware)
    {
        // Register access switches between the two phases. On power-up the windows are enabled by
        // the time the after message goes out. On power-down the before message is the last point
        // at which handlers can still reach the device.
        VLK4RegisterSetHardwareEnable(root->registerObject, newState == VLK4_HardwareState_Running);
    }

    // Handlers of the first phase may have written a status, so the second phase starts again as
    // not handled. The flag is replaced rather than added, so that a message carries one phase
    // only.
    message->header.status = cVLK4MessageNotHandled;
    message->header.flags = VLK4_StateFlag_After;
    // A failure in this phase reaches the caller, but the new state is already stored and is kept.
    return VLK4DispatchSendMessage(root->dispatch, &message->header);
}

// Both fields get the current state, because a query describes no change. The caller must have
// checked the message's size before it is treated as a state message.
void AnswerStateQuery(_VLK4MessageHeader* message, uint32_t state)
{
    auto* reply = reinterpret_cast<_VLK4StateMessage*>(message);
    reply->firstState = state;
    reply->secondState = state;
    message->status = VLK4_STATUS_SUCCESS;
}

// Writes the complete reply, so the caller must first make sure that the message has the full
// driver-information size.
void AnswerDriverInfo(VLK4Root* root, _VLK4MessageHeader* message)
{
    auto* reply = reinterpret_cast<_VLK4DriverInfoMessage*>(message);
    reply->deviceType = root->deviceType;
    // The reply's version field carries the sub type given to VLK4RootSetDeviceInfo.
    reply->deviceVersion = root->deviceSubType;
    for (uint32_t i = 0; i < 4; i++)
    {
        reply->driverVersion[i] = root->driverVersion[i];
    }
    // The stored texts are zero-padded: the reply carries 64 characters, terminated only when shorter.
    std::memcpy(reply->buildDate, root->driverDate, sizeof(reply->buildDate));
    std::memcpy(reply->buildTime, root->driverTime, sizeof(reply->buildTime));
    reply->driverInfo[0] = root->driverInfo[0];
    reply->driverInfo[1] = root->driverInfo[1];
    // Bit 0 would mark a debug build of the driver; this driver is never one.
    message->flags &= ~uint64_t{1};
    message->status = VLK4_STATUS_SUCCESS;
}

// Turns a source mask into a counter index: 0x28 has bits 3 and 5 set and gives 3. The empty mask
// is refused because countr_zero would return 64 for it, one past the last counter; the index is
// then left untouched.
bool LowestSource(uint64_t sourceMask, uint32_t* index)
{
    if (sourceMask == 0)
    {
        return false;
    }
    *index = static_cast<uint32_t>(std::countr_zero(sourceMask));
    return true;
}
} // namespace

VLK4Root* VLK4RootOpen()
{
    auto* root = static_cast<VLK4Root*>(VLK4Allocate(sizeof(VLK4Root)));
    if (root == nullptr)
    {
        return nullptr;
    }
    // Must come before the three objects are opened: if one of them fails, VLK4RootClose tells by
    // the null pointers what there is to release.
    std::memset(root, 0, sizeof(*root));
    root->dispatch = VLK4DispatchOpen();
    root->registerObject = VLK4RegisterOpen();
    root->deviceFeatures = VLK4DeviceFeaturesOpen();
    if (root->dispatch == nullptr || root->registerObject == nullptr || root->deviceFeatures == nullptr)
    {
        VLK4RootClose(root);
        return nullptr;
    }
    // A start value that driver-information replies carry until VLK4RootSetDriverInfo replaces it.
    root->driverInfo[1] = 5;
    return root;
}

// Releases the parts in the reverse of their opening order and accepts a root that was only partly
// built. It sends no state message, so a caller that wants the modules to hear of the shutdown
// must change the states first. Pointers obtained from the root's getters end here.
EKVStatus VLK4RootClose(VLK4Root* root)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    if (root->deviceFeatures != nullptr)
    {
        VLK4DeviceFeaturesClose(root->deviceFeatures);
    }
    if (root->registerObject != nullptr)
    {
        VLK4RegisterClose(root->registerObject);
    }
    if (root->dispatch != nullptr)
    {
        VLK4DispatchClose(root->dispatch);
    }
    VLK4Free(root);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootSetDriverContext(VLK4Root* root, void* context)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // Read by PrepareHeader each time a message is built, so a new context shows up in later
    // messages only. The root does not free it.
    root->driverContext = context;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootGetDriverContext(VLK4Root* root, void** context)
{
    if (root == nullptr || context == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *context = root->driverContext;
    return VLK4_STATUS_SUCCESS;
}

// Only stores the values, for driver-information replies and VLK4RootGetDeviceInfo. The modules
// are not notified.
EKVStatus VLK4RootSetDeviceInfo(VLK4Root* root, uint32_t type, uint32_t subType)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    root->deviceType = type;
    root->deviceSubType = subType;
    return VLK4_STATUS_SUCCESS;
}

// Either output may be null, so that a caller can ask for just one of the values.
EKVStatus VLK4RootGetDeviceInfo(VLK4Root* root, uint32_t* type, uint32_t* subType)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    if (type != nullptr)
    {
        *type = root->deviceType;
    }
    if (subType != nullptr)
    {
        *subType = root->deviceSubType;
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootSetDriverVersion(VLK4Root* root, uint32_t v0, uint32_t v1, uint32_t v2, uint32_t v3)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    root->driverVersion[0] = v0;
    root->driverVersion[1] = v1;
    root->driverVersion[2] = v2;
    root->driverVersion[3] = v3;
    return VLK4_STATUS_SUCCESS;
}

// All four outputs are required. If one is null, none is written.
EKVStatus VLK4RootGetDriverVersion(VLK4Root* root, uint32_t* v0, uint32_t* v1, uint32_t* v2, uint32_t* v3)
{
    if (root == nullptr || v0 == nullptr || v1 == nullptr || v2 == nullptr || v3 == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *v0 = root->driverVersion[0];
    *v1 = root->driverVersion[1];
    *v2 = root->driverVersion[2];
    *v3 = root->driverVersion[3];
    return VLK4_STATUS_SUCCESS;
}

// The texts are copied, so the caller's strings need not outlive the call. A null date or time
// stores an empty text instead of keeping the old one.
EKVStatus VLK4RootSetDriverDate(VLK4Root* root, const char* date, const char* time)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    CopyText(root->driverDate, date);
    CopyText(root->driverTime, time);
    return VLK4_STATUS_SUCCESS;
}

// Hands out pointers into the root itself. They are valid until the root is closed, and their
// content changes with the next VLK4RootSetDriverDate.
EKVStatus VLK4RootGetDriverDate(VLK4Root* root, const char** date, const char** time)
{
    if (root == nullptr || date == nullptr || time == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *date = root->driverDate;
    *time = root->driverTime;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootSetDriverInfo(VLK4Root* root, uint32_t info0, uint32_t info1)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    root->driverInfo[0] = info0;
    root->driverInfo[1] = info1;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootGetDriverInfo(VLK4Root* root, uint32_t* info0, uint32_t* info1)
{
    if (root == nullptr || info0 == nullptr || info1 == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *info0 = root->driverInfo[0];
    *info1 = root->driverInfo[1];
    return VLK4_STATUS_SUCCESS;
}

// Goes straight to the dispatch instead of through VLK4RootSendMessage, so the root state is not
// checked and the dispatch's result is returned. The modules are created on the first change to
// the running state, and a window announced before that reaches none of them.
EKVStatus VLK4RootAddPCIRegisters(VLK4Root* root, uint32_t index, void* address, uint64_t length)
{
    if (root == nullptr || address == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    _VLK4RegisterMapMessage* message = &root->registerMapMessage;
    PrepareHeader(root, &message->header, VLK4_MessageType_RegisterMap);
    message->header.flags = 1;
    message->address = reinterpret_cast<uint64_t>(address);
    message->index = index;
    message->length = length;
    return VLK4DispatchSendMessage(root->dispatch, &message->header);
}

EKVStatus VLK4RootSetRootState(VLK4Root* root, uint32_t state)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // Setting the current state again succeeds without a message, so modules do not see a start or
    // a stop twice in a row.
    if (state == root->rootState)
    {
        return VLK4_STATUS_SUCCESS;
    }
    // Creation comes before the state change, so that the modules are already connected when the
    // before message of their first start goes out.
    if (!root->modulesInitialized && state == VLK4_RootState_Running)
    {
        // Each module decides for itself whether it belongs to this device; one that fails simply
        // leaves its messages unhandled.
        for (const VLK4ClientInitialize* initialize = spClientArray; *initialize != nullptr; initialize++)
        {
            (*initialize)(root);
        }
        // Set whatever the initialisers returned, and before the change is announced. If a module
        // stops that first start, a second attempt does not create the modules again.
        root->modulesInitialized = 1;
    }
    return ChangeState(root, &root->rootStateMessage, VLK4_MessageType_RootState, &root->rootState, state,
                       false);
}

EKVStatus VLK4RootGetRootState(VLK4Root* root, uint32_t* state)
{
    if (root == nullptr || state == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *state = root->rootState;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootSetHardwareState(VLK4Root* root, uint32_t state)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // A repeated state does nothing, not even to register access. After VLK4RootSendMessage has
    // shut the windows of a lost device, setting running once more does not open them; the state
    // has to leave running and return to it.
    if (state == root->hardwareState)
    {
        return VLK4_STATUS_SUCCESS;
    }
    // The final argument ties register access to this state: running enables it and any other
    // value disables it.
    return ChangeState(root, &root->hardwareStateMessage, VLK4_MessageType_HardwareState,
                       &root->hardwareState, state, true);
}

EKVStatus VLK4RootGetHardwareState(VLK4Root* root, uint32_t* state)
{
    if (root == nullptr || state == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *state = root->hardwareState;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootSendMessage(VLK4Root* root, _VLK4MessageHeader* message)
{
    if (root == nullptr || message == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }

    // Driver information and state queries need no module and are answered in every root state.
    switch (static_cast<uint32_t>(message->type))
    {
    case VLK4_MessageType_HardwareState:
    case VLK4_MessageType_RootState:
        // Both state types share one message layout, so one size serves for both. A message of
        // another size is neither read nor passed on, and keeps the status it came with.
        if (message->size != VLK4MessageSize(VLK4_MessageType_RootState))
        {
            return VLK4_STATUS_SUCCESS;
        }
        if (message->flags & VLK4_StateFlag_Query)
        {
            AnswerStateQuery(message, message->type == VLK4_MessageType_HardwareState ? root->hardwareState
                                                                                      : root->rootState);
            return VLK4_STATUS_SUCCESS;
        }
        // A state message without the query flag continues to the handler chains like an ordinary
        // message. This function does not change the stored state for it.
        break;
    case VLK4_MessageType_DriverInfo:
        if (message->size == VLK4MessageSize(VLK4_MessageType_DriverInfo))
        {
            AnswerDriverInfo(root, message);
        }
        // Driver information ends here in either case. With a wrong size the status simply stays
        // as sent.
        return VLK4_STATUS_SUCCESS;
    default:
        break;
    }

    // Outside the running state the message goes back unchanged. A sender that preset the status
    // to not handled finds that value again, although the call itself returns 2.
    if (root->rootState != VLK4_RootState_Running)
    {
        return VLK4_STATUS_SUCCESS;
    }
    // The caller learns the outcome from the status alone.
    VLK4DispatchSendMessage(root->dispatch, message);

    // A device that stopped answering: refuse every device window until the hardware is brought
    // up again, rather than read all ones from a device that is no longer there.
    if (static_cast<int32_t>(message->status) == VLK4_STATUS_DEVICE_GONE)
    {
        // Only register access changes. The stored hardware state stays as it is, and no state
        // message goes to the modules.
        VLK4RegisterSetHardwareEnable(root->registerObject, false);
    }
    return VLK4_STATUS_SUCCESS;
}

// The object remains the root's property, as do those of the next two getters. Callers must not
// close it or use it after VLK4RootClose.
EKVStatus VLK4RootGetDispatch(VLK4Root* root, VLK4Dispatch** dispatch)
{
    if (root == nullptr || dispatch == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *dispatch = root->dispatch;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootGetRegister(VLK4Root* root, VLK4Register** object)
{
    if (root == nullptr || object == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *object = root->registerObject;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootGetDeviceFeatures(VLK4Root* root, VLK4DeviceFeatures** lookup)
{
    if (root == nullptr || lookup == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *lookup = root->deviceFeatures;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootRegisterDeviceTime(VLK4Root* root, VLK4RootTimeFunction function, void* context)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // Function and context are replaced together. A null function removes the provider.
    root->deviceTime = {function, context};
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootRegisterSystemTime(VLK4Root* root, VLK4RootTimeFunction function, void* context)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    root->systemTime = {function, context};
    return VLK4_STATUS_SUCCESS;
}

namespace
{
// Serves both clocks. Null outputs are pointed at local variables, so a provider can write both
// values without checking, and a caller may ask for only one.
EKVStatus ReadTime(const VLK4TimeProvider& provider, uint64_t* time, uint64_t* frequency)
{
    uint64_t scratchTime = 0;
    uint64_t scratchFrequency = 0;
    time = time != nullptr ? time : &scratchTime;
    frequency = frequency != nullptr ? frequency : &scratchFrequency;
    // The frequency of 1 keeps a caller that divides by it without looking at the status from
    // dividing by zero.
    if (provider.function == nullptr)
    {
        *time = 0;
        *frequency = 1;
        return VLK4_STATUS_FAILED;
    }
    return provider.function(provider.context, time, frequency);
}
} // namespace

EKVStatus VLK4RootGetDeviceTime(VLK4Root* root, uint64_t* time, uint64_t* frequency)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    return ReadTime(root->deviceTime, time, frequency);
}

EKVStatus VLK4RootGetSystemTime(VLK4Root* root, uint64_t* time, uint64_t* frequency)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    return ReadTime(root->systemTime, time, frequency);
}

EKVStatus VLK4RootIncrementInterruptTime(VLK4Root* root, uint64_t sourceMask)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // Counts each set bit once, lowest first. For 0x12, element 1 is raised and the mask becomes
    // 0x10, then element 4 is raised and the mask becomes 0. An empty mask changes nothing and
    // still succeeds.
    while (sourceMask != 0)
    {
        root->interruptCounts[std::countr_zero(sourceMask)]++;
        sourceMask &= sourceMask - 1;
    }
    return VLK4_STATUS_SUCCESS;
}

// The value is a number of interrupts, not a clock time. A missing root gives -6, whereas a null
// value or an empty mask gives -2.
EKVStatus VLK4RootGetInterruptTime(VLK4Root* root, uint64_t sourceMask, uint64_t* value)
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    return VLK4InterruptTimeGetTime(root->interruptCounts, sourceMask, value);
}

EKVStatus VLK4RootGetInterruptTimeVector(VLK4Root* root, uint64_t vector[cVLK4InterruptSourceCount])
{
    if (root == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    return VLK4InterruptTimeCopyVector(vector, root->interruptCounts);
}

// Works on any two vectors, not just the root's. Each must hold 64 counters, 512 bytes, and they
// must not overlap because of memcpy.
EKVStatus VLK4InterruptTimeCopyVector(uint64_t destination[cVLK4InterruptSourceCount],
                                      const uint64_t source[cVLK4InterruptSourceCount])
{
    if (destination == nullptr || source == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    std::memcpy(destination, source, sizeof(uint64_t) * cVLK4InterruptSourceCount);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4InterruptTimeClearVector(uint64_t vector[cVLK4InterruptSourceCount])
{
    if (vector == nullptr)
    {
        return VLK4_STATUS_FAILED;
    }
    std::memset(vector, 0, sizeof(uint64_t) * cVLK4InterruptSourceCount);
    return VLK4_STATUS_SUCCESS;
}

// Reads a single counter even if several bits are set: the mask 0x28 returns element 3 and ignores
// element 5. On failure the value is not written.
EKVStatus VLK4InterruptTimeGetTime(const uint64_t vector[cVLK4InterruptSourceCount], uint64_t sourceMask,
                                   uint64_t* value)
{
    uint32_t index = 0;
    if (vector == nullptr || value == nullptr || !LowestSource(sourceMask, &index))
    {
        return VLK4_STATUS_FAILED;
    }
    *value = vector[index];
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootAddDmaEngineEnumerator(VLK4Root* root, VLK4DmaEngineEnumerator function)
{
    if (root == nullptr || function == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // There is room for four enumerators, so a fifth gets -2. Duplicates are not detected, and
    // entries keep the order in which they were added.
    if (root->dmaEngineEnumeratorCount >= cVLK4DmaEngineEnumeratorCount)
    {
        return VLK4_STATUS_FAILED;
    }
    root->dmaEngineEnumerators[root->dmaEngineEnumeratorCount++] = function;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RootGetDmaEngineEnumerator(VLK4Root* root, uint32_t index, VLK4DmaEngineEnumerator* function)
{
    if (root == nullptr || function == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    // Lets a caller walk the list from index 0 until it receives the out-of-range status, without
    // knowing the count.
    if (index >= root->dmaEngineEnumeratorCount)
    {
        *function = nullptr;
        return VLK4_STATUS_OUT_OF_RANGE;
    }
    *function = root->dmaEngineEnumerators[index];
    return VLK4_STATUS_SUCCESS;
}
