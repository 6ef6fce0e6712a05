#pragma once

// The operating-system services of the driver's portable core. Everything the core needs of the
// kernel goes through these plain functions; the platform shell implements them (mac/driver).

#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstddef>
#include <cstdint>

typedef struct _VLK4SpinLock VLK4SpinLock;
typedef struct _VLK4Event VLK4Event;
typedef struct _VLK4Semaphore VLK4Semaphore;
typedef struct _VLK4Lock VLK4Lock;
typedef struct _VLK4Signal VLK4Signal;
typedef struct _VLK4KernThread VLK4KernThread;
typedef struct _VLK4MemoryMap VLK4MemoryMap;

// Memory. Every block comes from a table of 2,048 slots, so a leak shows up as exhaustion rather
// than as silent growth of kernel memory.
inline constexpr uint32_t cVLK4MemorySlotCount = 2048;

void* VLK4Allocate(size_t size);
void* VLK4AllocateAligned(size_t size, size_t alignment);
void VLK4Free(void* address);
void VLK4FreeAligned(void* address);
// The kernel has no shared memory: always null.
void* VLK4AllocateShared(const char* name, size_t size);
void VLK4FreeShared(void* address);
void VLK4ShowMemory();

// Spin locks: may be taken in interrupt context; nothing may sleep while holding one.
VLK4SpinLock* VLK4SpinLockOpen();
void VLK4SpinLockClose(VLK4SpinLock* lock);
void VLK4SpinLockAcquire(VLK4SpinLock* lock, const char* name);
void VLK4SpinLockRelease(VLK4SpinLock* lock);

// Events belong to the command gate: a waiter sleeps on the gate and releases it while asleep.
VLK4Event* VLK4EventOpen();
void VLK4EventClose(VLK4Event* event);
EKVStatus VLK4EventSignal(VLK4Event* event);
EKVStatus VLK4EventClear(VLK4Event* event);
EKVStatus VLK4EventSetState(VLK4Event* event, bool set);
EKVStatus VLK4EventGetState(VLK4Event* event, bool* set);
// 2 when woken, -3 at the deadline, -2 otherwise (also when the caller is not on the gate).
EKVStatus VLK4EventWaitForSignal(VLK4Event* event, uint32_t microseconds);

// Counting semaphores, first in first out.
VLK4Semaphore* VLK4SemaphoreOpen(int32_t count);
void VLK4SemaphoreClose(VLK4Semaphore* semaphore);
EKVStatus VLK4SemaphoreDown(VLK4Semaphore* semaphore, uint32_t microseconds);
EKVStatus VLK4SemaphoreUp(VLK4Semaphore* semaphore);

// Recursive locks, and recursive locks used as a condition.
VLK4Lock* VLK4LockOpen();
void VLK4LockClose(VLK4Lock* lock);
void VLK4LockAcquire(VLK4Lock* lock);
void VLK4LockRelease(VLK4Lock* lock);
VLK4Signal* VLK4SignalOpen();
void VLK4SignalClose(VLK4Signal* signal);
EKVStatus VLK4SignalSignal(VLK4Signal* signal);
EKVStatus VLK4SignalWaitForSignal(VLK4Signal* signal);
EKVStatus VLK4SignalWaitForSignalWithTimeout(VLK4Signal* signal, uint32_t microseconds);

// Kernel threads.
typedef void (*VLK4KernThreadFunction)(void* argument);
VLK4KernThread* VLK4KernThreadOpen(VLK4KernThreadFunction function, void* argument);
void VLK4KernThreadClose(VLK4KernThread* thread);

// Atomics: the increments and decrements return the value before the change; the swaps store the
// new value and return the one they replaced.
int32_t VLK4AtomicIncrementInt32(volatile int32_t* target);
int32_t VLK4AtomicDecrementInt32(volatile int32_t* target);
uint32_t VLK4AtomicIncrementUInt32(volatile uint32_t* target);
uint32_t VLK4AtomicDecrementUInt32(volatile uint32_t* target);
void* VLK4AtomicSwapPointer(void* volatile* target, void* value);
int32_t VLK4AtomicSwapInt32(volatile int32_t* target, int32_t value);
uint32_t VLK4AtomicSwapUInt32(volatile uint32_t* target, uint32_t value);

// Time: the uptime counter in its own units, its frequency in counts per second, the uptime in
// microseconds, and sleeping.
uint64_t VLK4GetSystemCounter();
uint64_t VLK4GetSystemFrequency();
uint64_t VLK4GetSystemTime();
void VLK4Sleep(uint32_t microseconds);
// The kernel sleeps in whole milliseconds: a sleep is never shorter than asked.
inline constexpr uint32_t VLK4SleepMilliseconds(uint32_t microseconds)
{
    return static_cast<uint32_t>((static_cast<uint64_t>(microseconds) + 999) / 1000);
}

// Device register access through the provider's accessors.
void VLK4HardwareRegisterWrite(volatile void* address, uint32_t value, bool bigEndian);
void VLK4Hardware16BitRegisterWrite(volatile void* address, uint16_t value, bool bigEndian);
void VLK4Hardware8BitRegisterWrite(volatile void* address, uint8_t value, bool bigEndian);
uint32_t VLK4HardwareRegisterRead(volatile void* address, bool bigEndian);
uint16_t VLK4Hardware16BitRegisterRead(volatile void* address, bool bigEndian);
uint8_t VLK4Hardware8BitRegisterRead(volatile void* address, bool bigEndian);
// The device processor's own windows are never mapped on the host: always null.
void* VLK4MapHardwareRegisterAddress(uint64_t physicalAddress, uint64_t length);
void VLK4UnMapHardwareRegisterAddress(void* address, uint64_t length);
// Writes the text to the kernel log.
void VLK4DebugConsoleOutput(const char* text);

// Client memory: one mapping at a time per map object. The task is the client's, as stamped into a
// message's owner words.
VLK4MemoryMap* VLK4MemoryMapOpen();
void VLK4MemoryMapClose(VLK4MemoryMap* map);
void* VLK4MemoryMapUserToSystem(VLK4MemoryMap* map, uint64_t userAddress, void* task, uint64_t length);
void* VLK4MemoryMapSystemToUser(VLK4MemoryMap* map, uint64_t userAddress, void* task, uint64_t length);
void VLK4MemoryMapRelease(VLK4MemoryMap* map);

// Driver information: version words and the build's date and time.
struct _VLK4DriverInfo
{
    uint32_t version[4];
    char date[64];
    char time[64];
};

EKVStatus VLK4DriverOpen(_VLK4DriverInfo* info);
EKVStatus VLK4DriverClose(_VLK4DriverInfo* info);
EKVStatus VLK4DriverGetVersion(const _VLK4DriverInfo* info, uint32_t version[4]);
const char* VLK4DriverGetDateString(const _VLK4DriverInfo* info);
const char* VLK4DriverGetTimeString(const _VLK4DriverInfo* info);
