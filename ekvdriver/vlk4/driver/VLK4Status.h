#pragma once

#include <cstdint>

// The driver answers with the same status values as the program: 2 is success, any value above 0
// counts as success, negative values are failures. The driver does not share the program's base
// services, so it carries its own names for the values it uses.
typedef int32_t EKVStatus;

enum : EKVStatus
{
    VLK4_STATUS_SUCCESS = 2,
    VLK4_STATUS_UNHANDLED = -1, // left as sent: no handler acted on the message
    VLK4_STATUS_FAILED = -2,
    VLK4_STATUS_TIMEOUT = -3,
    VLK4_STATUS_OUT_OF_RANGE = -4,
    VLK4_STATUS_NOT_OPEN = -5,
    VLK4_STATUS_MISSING = -6,
    VLK4_STATUS_NOT_OWNER = -7,
    VLK4_STATUS_NOT_RUNNING = -9,
    VLK4_STATUS_BUSY = -10,
    VLK4_STATUS_BAD_PARAMETER = -11,
    VLK4_STATUS_DEVICE_GONE = -20,
};
