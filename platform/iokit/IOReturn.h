#pragma once

#include <cstdint>

// Result codes of the platform calls: 0 is success, anything else a failure. The values are the
// platform's own, so that a code seen here means what it means on the real system.
typedef int kern_return_t;
typedef kern_return_t IOReturn;

constexpr kern_return_t KERN_SUCCESS = 0;
// A port name that names nothing in the task.
constexpr kern_return_t KERN_INVALID_NAME = 15;
// A message sent to a name that is not (or no longer) a live destination.
constexpr kern_return_t MACH_SEND_INVALID_DEST = 0x10000003;
// A port right passed in a message (the owning task of an open) that the task does not hold.
constexpr kern_return_t MACH_SEND_INVALID_RIGHT = 0x10000007;

constexpr IOReturn kIOReturnSuccess = KERN_SUCCESS;
constexpr IOReturn kIOReturnError = static_cast<IOReturn>(0xE00002BCu);
constexpr IOReturn kIOReturnNoMemory = static_cast<IOReturn>(0xE00002BDu);
constexpr IOReturn kIOReturnNoDevice = static_cast<IOReturn>(0xE00002C0u);
constexpr IOReturn kIOReturnBadArgument = static_cast<IOReturn>(0xE00002C2u);
constexpr IOReturn kIOReturnUnsupported = static_cast<IOReturn>(0xE00002C7u);
constexpr IOReturn kIOReturnNotOpen = static_cast<IOReturn>(0xE00002CDu);
constexpr IOReturn kIOReturnOffline = static_cast<IOReturn>(0xE00002D7u);
constexpr IOReturn kIOReturnNotAttached = static_cast<IOReturn>(0xE00002D9u);
