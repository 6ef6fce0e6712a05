#pragma once

// Atomic operations of the kernel library. Each is a full barrier; the arithmetic ones return the
// value held before the change.

#include "platform/iokit/kernel/IOKernelTypes.h"

SInt32 OSIncrementAtomic(volatile SInt32* address);
SInt32 OSDecrementAtomic(volatile SInt32* address);
SInt32 OSAddAtomic(SInt32 amount, volatile SInt32* address);
// Stores newValue when the target still holds oldValue; true when it did.
bool OSCompareAndSwap(UInt32 oldValue, UInt32 newValue, volatile UInt32* address);
bool OSCompareAndSwapPtr(void* oldValue, void* newValue, void* volatile* address);
