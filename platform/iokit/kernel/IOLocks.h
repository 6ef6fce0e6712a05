#pragma once

// Kernel locks: plain mutexes, recursive mutexes that a holder can sleep on, and spin locks.

#include "platform/iokit/kernel/IOKernelTypes.h"

typedef struct _IOLock IOLock;
typedef struct _IORecursiveLock IORecursiveLock;
typedef struct _IOSimpleLock IOSimpleLock;
typedef int IOInterruptState;

IOLock* IOLockAlloc();
void IOLockFree(IOLock* lock);
void IOLockLock(IOLock* lock);
bool IOLockTryLock(IOLock* lock);
void IOLockUnlock(IOLock* lock);

IORecursiveLock* IORecursiveLockAlloc();
void IORecursiveLockFree(IORecursiveLock* lock);
void IORecursiveLockLock(IORecursiveLock* lock);
bool IORecursiveLockTryLock(IORecursiveLock* lock);
void IORecursiveLockUnlock(IORecursiveLock* lock);
// True when the calling thread holds the lock.
bool IORecursiveLockHaveLock(const IORecursiveLock* lock);
// Releases the lock completely, sleeps until a wakeup for the event (or the deadline, in absolute
// time; 0 is none), and takes the lock back as deeply as it was held. THREAD_AWAKENED or
// THREAD_TIMED_OUT; THREAD_INTERRUPTED when the caller does not hold the lock.
int IORecursiveLockSleep(IORecursiveLock* lock, void* event, UInt32 interruptible);
int IORecursiveLockSleepDeadline(IORecursiveLock* lock, void* event, AbsoluteTime deadline,
                                 UInt32 interruptible);
// Wakes the sleepers of the event: every one, or only the longest-sleeping.
void IORecursiveLockWakeup(IORecursiveLock* lock, void* event, bool oneThread);

IOSimpleLock* IOSimpleLockAlloc();
void IOSimpleLockFree(IOSimpleLock* lock);
void IOSimpleLockLock(IOSimpleLock* lock);
bool IOSimpleLockTryLock(IOSimpleLock* lock);
void IOSimpleLockUnlock(IOSimpleLock* lock);
// For locks that primary interrupt context takes too: the holder cannot be interrupted on its own
// processor while it holds the lock.
IOInterruptState IOSimpleLockLockDisableInterrupt(IOSimpleLock* lock);
void IOSimpleLockUnlockEnableInterrupt(IOSimpleLock* lock, IOInterruptState state);
