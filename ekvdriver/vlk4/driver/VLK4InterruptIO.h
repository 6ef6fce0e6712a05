#pragma once

// The interrupt fan-out: up to 31 interrupt targets per device, through which programs wait for
// interrupt sources, learn which fired with their counts and times, and signal each other; and the
// interrupt history. It acts last on every interrupt pass, after the personality, the register sequencer
// and the DMA module.

#include "ekvdriver/vlk4/driver/VLK4Root.h"
#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

// Commands of an interrupt I/O message (type 10), tried in this order: open, close, wait (with Clear: clear
// first), the signal commands together, state.
enum : uint64_t
{
    VLK4_InterruptIO_Open = 0x01,
    VLK4_InterruptIO_Close = 0x02,
    VLK4_InterruptIO_Wait = 0x04,
    VLK4_InterruptIO_Wake = 0x08,
    VLK4_InterruptIO_State = 0x10,
    VLK4_InterruptIO_Set = 0x20,
    VLK4_InterruptIO_Clear = 0x40,
    VLK4_InterruptIO_Extra = 0x80,
};

// Targets per device; handle 0 is never handed out.
inline constexpr uint32_t cVLK4InterruptTargetCount = 32;

EKVStatus VLK4InterruptIOInitialize(VLK4Root* root);

// For tests: a function that every interrupt wait calls on its own thread after it has let the module's
// lock go and before it looks again and sleeps, the moment at which a deferred pass may land. Null (none)
// by default.
typedef void (*VLK4InterruptIOWaitHook)(void* context);
void VLK4InterruptIOSetWaitHook(VLK4InterruptIOWaitHook hook, void* context);

// The module that VLK4InterruptIOInitialize connected: the context of its handlers.
typedef struct _VLK4InterruptIO VLK4InterruptIO;

// Set and clear the module's enable flag, which follows the device's interrupt switch; -6 without a
// module.
EKVStatus VLK4InterruptIOEnable(VLK4InterruptIO* module);
EKVStatus VLK4InterruptIODisable(VLK4InterruptIO* module);
EKVStatus VLK4InterruptIOGetEnable(VLK4InterruptIO* module, bool* enabled);
