#pragma once

// The root of the driver's portable core, one per device. Every device message enters the core
// through VLK4RootSendMessage: the root answers driver information and state queries itself and
// hands every other message to the handler chains that the modules connected. The root also drives
// the modules through start-up, power changes and shutdown with two state machines, the root state
// and the hardware state, each change announced to every module before and after it takes effect.

#include "ekvdriver/vlk4/driver/VLK4Dispatch.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"
#include "vlk4/device/VLK4DeviceMessage.h"

#include <cstdint>

typedef struct _VLK4Root VLK4Root;
typedef struct _VLK4Register VLK4Register;
typedef struct _VLK4DeviceFeatures VLK4DeviceFeatures;
struct _VLK4DmaEngineItem;

// Root states.
enum : uint32_t
{
    VLK4_RootState_Open = 0,
    VLK4_RootState_Running = 1, // modules exist and messages are served
    VLK4_RootState_Closing = 2,
};

// Flags of a state-change message.
enum : uint64_t
{
    VLK4_StateFlag_Before = 1,
    VLK4_StateFlag_After = 2,
    VLK4_StateFlag_Query = 4,
};

// A time source: the current time and its frequency in counts per second.
typedef EKVStatus (*VLK4RootTimeFunction)(void* context, uint64_t* time, uint64_t* frequency);
// Creates the DMA engines of one group into the free items (room > 0) or releases them (room 0).
typedef EKVStatus (*VLK4DmaEngineEnumerator)(VLK4Root* root, _VLK4DmaEngineItem* items, uint32_t room,
                                             uint32_t* count);
// A module initialiser, run once when the root first reaches state 1.
typedef EKVStatus (*VLK4ClientInitialize)(VLK4Root* root);

inline constexpr uint32_t cVLK4InterruptSourceCount = 64;
inline constexpr uint32_t cVLK4DmaEngineEnumeratorCount = 4;
inline constexpr uint32_t cVLK4DriverTextSize = 64;

// Null when memory runs out.
VLK4Root* VLK4RootOpen();
EKVStatus VLK4RootClose(VLK4Root* root);

EKVStatus VLK4RootSetDriverContext(VLK4Root* root, void* context);
EKVStatus VLK4RootGetDriverContext(VLK4Root* root, void** context);
EKVStatus VLK4RootSetDeviceInfo(VLK4Root* root, uint32_t type, uint32_t subType);
EKVStatus VLK4RootGetDeviceInfo(VLK4Root* root, uint32_t* type, uint32_t* subType);
EKVStatus VLK4RootSetDriverVersion(VLK4Root* root, uint32_t v0, uint32_t v1, uint32_t v2, uint32_t v3);
EKVStatus VLK4RootGetDriverVersion(VLK4Root* root, uint32_t* v0, uint32_t* v1, uint32_t* v2, uint32_t* v3);
EKVStatus VLK4RootSetDriverDate(VLK4Root* root, const char* date, const char* time);
EKVStatus VLK4RootGetDriverDate(VLK4Root* root, const char** date, const char** time);
EKVStatus VLK4RootSetDriverInfo(VLK4Root* root, uint32_t info0, uint32_t info1);
EKVStatus VLK4RootGetDriverInfo(VLK4Root* root, uint32_t* info0, uint32_t* info1);

// Announces a mapped device window to the modules (a register-map message).
EKVStatus VLK4RootAddPCIRegisters(VLK4Root* root, uint32_t index, void* address, uint64_t length);

EKVStatus VLK4RootSetRootState(VLK4Root* root, uint32_t state);
EKVStatus VLK4RootGetRootState(VLK4Root* root, uint32_t* state);
EKVStatus VLK4RootSetHardwareState(VLK4Root* root, uint32_t state);
EKVStatus VLK4RootGetHardwareState(VLK4Root* root, uint32_t* state);

// Executes one message. The outcome is in the message's status; the call itself returns 2 whenever
// root and message exist.
EKVStatus VLK4RootSendMessage(VLK4Root* root, _VLK4MessageHeader* message);

EKVStatus VLK4RootGetDispatch(VLK4Root* root, VLK4Dispatch** dispatch);
EKVStatus VLK4RootGetRegister(VLK4Root* root, VLK4Register** object);
EKVStatus VLK4RootGetDeviceFeatures(VLK4Root* root, VLK4DeviceFeatures** lookup);

EKVStatus VLK4RootRegisterDeviceTime(VLK4Root* root, VLK4RootTimeFunction function, void* context);
EKVStatus VLK4RootRegisterSystemTime(VLK4Root* root, VLK4RootTimeFunction function, void* context);
// Without a provider: time 0, frequency 1 and -2.
EKVStatus VLK4RootGetDeviceTime(VLK4Root* root, uint64_t* time, uint64_t* frequency);
EKVStatus VLK4RootGetSystemTime(VLK4Root* root, uint64_t* time, uint64_t* frequency);

// Interrupt counts: one counter per interrupt source bit.
EKVStatus VLK4RootIncrementInterruptTime(VLK4Root* root, uint64_t sourceMask);
EKVStatus VLK4RootGetInterruptTime(VLK4Root* root, uint64_t sourceMask, uint64_t* value);
EKVStatus VLK4RootGetInterruptTimeVector(VLK4Root* root, uint64_t vector[cVLK4InterruptSourceCount]);
EKVStatus VLK4InterruptTimeCopyVector(uint64_t destination[cVLK4InterruptSourceCount],
                                      const uint64_t source[cVLK4InterruptSourceCount]);
EKVStatus VLK4InterruptTimeClearVector(uint64_t vector[cVLK4InterruptSourceCount]);
// The element of the mask's lowest set bit; -2 for an empty mask.
EKVStatus VLK4InterruptTimeGetTime(const uint64_t vector[cVLK4InterruptSourceCount], uint64_t sourceMask,
                                   uint64_t* value);

EKVStatus VLK4RootAddDmaEngineEnumerator(VLK4Root* root, VLK4DmaEngineEnumerator function);
EKVStatus VLK4RootGetDmaEngineEnumerator(VLK4Root* root, uint32_t index, VLK4DmaEngineEnumerator* function);
