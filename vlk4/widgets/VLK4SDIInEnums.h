/*
 * Names the states an SDI receiver reports, with the readable ones numbered from 1 so that 0 stays
 * free for a failed read. Compare against a named value: the negative states, such as Invalid or
 * Unlocked, are nonzero too and would pass a plain truth test.
 */
#pragma once

#include <cstdint>

// What the SDI receivers' single-bit getters report. In each of them 0 means that the register could not
// be read.
enum VLK4SDIInClearErrors : uint32_t
{
    VLK4_SDIInClearErrors_Unknown = 0,
    VLK4_SDIInClearErrors_Normal = 1,
    VLK4_SDIInClearErrors_Clearing = 2,
};

// Separates whole frame rates from those divided by 1.001, such as 60 from 59.94.
enum VLK4SDIInRxm : uint32_t
{
    VLK4_SDIInRxm_Unknown = 0,
    VLK4_SDIInRxm_1000 = 1,
    VLK4_SDIInRxm_1001 = 2,
};

enum VLK4SDIInRxValid : uint32_t
{
    VLK4_SDIInRxValid_Unknown = 0,
    VLK4_SDIInRxValid_Invalid = 1,
    VLK4_SDIInRxValid_Valid = 2,
};

enum VLK4SDIInRxModeValid : uint32_t
{
    VLK4_SDIInRxModeValid_Unknown = 0,
    VLK4_SDIInRxModeValid_Invalid = 1,
    VLK4_SDIInRxModeValid_Valid = 2,
};

enum VLK4SDIInRxVPIDValid : uint32_t
{
    VLK4_SDIInRxVPIDValid_Unknown = 0,
    VLK4_SDIInRxVPIDValid_Invalid = 1,
    VLK4_SDIInRxVPIDValid_Valid = 2,
};

enum VLK4SDIInPllLocked : uint32_t
{
    VLK4_SDIInPllLocked_Unknown = 0,
    VLK4_SDIInPllLocked_Unlocked = 1,
    VLK4_SDIInPllLocked_Locked = 2,
};

enum VLK4SDIInRxCRCError : uint32_t
{
    VLK4_SDIInRxCRCError_Unknown = 0,
    VLK4_SDIInRxCRCError_None = 1,
    VLK4_SDIInRxCRCError_Detected = 2,
};

// An invalid input is told apart from a bad field, so testing for not Good takes in both, as well
// as the failed read.
enum VLK4SDIInFieldIntegrity : uint32_t
{
    VLK4_SDIInFieldIntegrity_Unknown = 0,
    VLK4_SDIInFieldIntegrity_InputNotValid = 1,
    VLK4_SDIInFieldIntegrity_Good = 2,
    VLK4_SDIInFieldIntegrity_BadField = 3,
};
