/*
 * Defines the signed result codes shared by the classes and the two tests that split them by sign,
 * so callers need not compare with one particular code.
 */
#pragma once

#include <cstdint>

// The result of nearly every operation. Any value above 0 counts as success.
typedef int32_t EKVStatus;

enum : EKVStatus
{
    EKV_STATUS_SUCCESS = 2,
    EKV_STATUS_FAILED = -2,
    EKV_STATUS_TIMEOUT = -3,
    EKV_STATUS_OUT_OF_RANGE = -4,
    EKV_STATUS_NOT_OPEN = -5,
    EKV_STATUS_MISSING = -6,
    EKV_STATUS_NOT_OWNER = -7,
    EKV_STATUS_READ_FAILED = -8,
    EKV_STATUS_NOT_READY = -9,
    EKV_STATUS_BUSY = -10,
    EKV_STATUS_BAD_PARAMETER = -11,
    EKV_STATUS_ABSENT = -12,
    EKV_STATUS_UNSUPPORTED = -13,
    EKV_STATUS_COMMIT_REFUSED = -14,
    EKV_STATUS_UPDATE_REFUSED = -15,
    EKV_STATUS_NOTHING_FITS = -16,
    EKV_STATUS_NOT_PAGE_ALIGNED = -17,
    EKV_STATUS_NO_INPUT = -19,
    EKV_STATUS_DEVICE_GONE = -20,
    EKV_STATUS_NOT_INITIALISED = -107,
};

inline bool EKVSucceeded(EKVStatus status)
{
    return status > 0;
}

// Zero falls on the failing side, which makes this the exact opposite of EKVSucceeded: 2 succeeds,
// 0 and -3 fail.
inline bool EKVFailed(EKVStatus status)
{
    return status <= 0;
}
