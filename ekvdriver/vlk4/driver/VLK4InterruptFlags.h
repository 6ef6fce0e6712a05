#pragma once

// The interrupt message (type 8) that the provider builds for every interrupt pass, and for switching a
// device's interrupts on and off: its class and pass flags and the result bits the handlers set.

#include <cstdint>

enum : uint64_t
{
    VLK4_InterruptFlag_Enable = 0x001,
    VLK4_InterruptFlag_Disable = 0x002,
    VLK4_InterruptFlag_Primary = 0x004,  // primary interrupt context: read and acknowledge the device
    VLK4_InterruptFlag_Service = 0x008,  // still primary context: modules say whether they need more
    VLK4_InterruptFlag_Deferred = 0x010, // on the work loop
    VLK4_InterruptFlag_Device = 0x100,   // the device's own interrupts
    VLK4_InterruptFlag_Boot = 0x200,     // the boot FPGA's, on the device processor's side only
};

enum : uint64_t
{
    VLK4_InterruptResult_Claimed = 0x1,
    VLK4_InterruptResult_Service = 0x2,
    VLK4_InterruptResult_Deferred = 0x4,
};
