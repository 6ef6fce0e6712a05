#pragma once

// Types and result codes of the kernel side that the user side does not share.

#include "platform/iokit/IOReturn.h"
#include "platform/iokit/IOTypes.h"

#include <cstdint>

typedef uint8_t UInt8;
typedef uint16_t UInt16;
typedef uint32_t UInt32;
typedef int32_t SInt32;
typedef uint64_t UInt64;
typedef int64_t SInt64;

typedef uint32_t IOOptionBits;
typedef uint64_t IOByteCount;
typedef uintptr_t IOVirtualAddress;
typedef uint64_t mach_vm_address_t;
typedef uint64_t mach_vm_size_t;
typedef uintptr_t vm_size_t;
typedef uintptr_t vm_offset_t;
// An address as a device reaches it.
typedef uint64_t addr64_t;
typedef uint64_t IOPhysicalAddress;
// A point or span on the uptime clock, in absolute-time units.
typedef uint64_t AbsoluteTime;

// The outcome of a wait.
typedef int wait_result_t;
constexpr wait_result_t THREAD_WAITING = -1;
constexpr wait_result_t THREAD_AWAKENED = 0;
constexpr wait_result_t THREAD_TIMED_OUT = 1;
constexpr wait_result_t THREAD_INTERRUPTED = 2;

// How a wait may be interrupted.
typedef int wait_interrupt_t;
constexpr wait_interrupt_t THREAD_UNINT = 0;
constexpr wait_interrupt_t THREAD_INTERRUPTIBLE = 1;
constexpr wait_interrupt_t THREAD_ABORTSAFE = 2;

constexpr kern_return_t KERN_INVALID_ARGUMENT = 4;
constexpr kern_return_t KERN_FAILURE = 5;
constexpr kern_return_t KERN_RESOURCE_SHORTAGE = 6;
constexpr kern_return_t KERN_ABORTED = 14;
constexpr kern_return_t KERN_OPERATION_TIMED_OUT = 49;

constexpr IOReturn kIOReturnVMError = static_cast<IOReturn>(0xE00002C8u);
constexpr IOReturn kIOReturnNotReady = static_cast<IOReturn>(0xE00002D8u);
constexpr IOReturn kIOReturnNotPermitted = static_cast<IOReturn>(0xE00002E2u);
constexpr IOReturn kIOReturnNoResources = static_cast<IOReturn>(0xE00002BEu);
constexpr IOReturn kIOReturnNoInterrupt = static_cast<IOReturn>(0xE00002E9u);
constexpr IOReturn kIOReturnBusy = static_cast<IOReturn>(0xE00002D5u);
constexpr IOReturn kIOReturnOverrun = static_cast<IOReturn>(0xE00002E8u);

// The direction of a memory transfer, as the device sees it.
enum IODirection : IOOptionBits
{
    kIODirectionNone = 0,
    kIODirectionIn = 1,  // the device writes the memory
    kIODirectionOut = 2, // the device reads the memory
    kIODirectionInOut = 3,
};
