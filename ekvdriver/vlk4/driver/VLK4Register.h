#pragma once

// Register maps: every register access of the driver goes through one register-map object per
// device. A map binds a range of register numbers to a mapped device window or to a block of kernel
// memory (virtual registers), and may carry a presence test that notices a device that stopped
// answering.

#include "ekvdriver/vlk4/driver/VLK4Status.h"

#include <cstdint>

typedef struct _VLK4Register VLK4Register;

inline constexpr uint32_t cVLK4RegisterMapCount = 8;

// Map flags.
enum : uint64_t
{
    VLK4_RegisterMap_Device = 0x01, // device registers, through the provider's accessors
    VLK4_RegisterMap_Memory = 0x02, // plain kernel memory
    VLK4_RegisterMap_8Bit = 0x10,   // neither 8 nor 16 bit: 32-bit registers
    VLK4_RegisterMap_16Bit = 0x20,
    VLK4_RegisterMap_BigEndian = 0x40, // the accessors swap bytes
    VLK4_RegisterMap_AlwaysOn = 0x80,  // stays accessible while hardware access is off
};

// Presence test flags.
enum : uint32_t
{
    VLK4_RegisterTest_FailDiffers = 0x01, // a failure when the test register differs from the value
    VLK4_RegisterTest_FailEquals = 0x02,  // a failure when it equals the value
    VLK4_RegisterTest_BeforeRead = 0x04,
    VLK4_RegisterTest_BeforeWrite = 0x08,
};

VLK4Register* VLK4RegisterOpen();
EKVStatus VLK4RegisterClose(VLK4Register* object);

EKVStatus VLK4RegisterAddMap(VLK4Register* object, uint32_t* index, void* data, uint32_t count,
                             uint32_t firstRegister, uint64_t flags);
EKVStatus VLK4RegisterSetMap(VLK4Register* object, uint32_t index, void* data, uint32_t count,
                             uint32_t firstRegister, uint64_t flags);
EKVStatus VLK4RegisterGetMap(VLK4Register* object, uint32_t index, void** data, uint32_t* count,
                             uint32_t* firstRegister, uint64_t* flags);
EKVStatus VLK4RegisterSetTest(VLK4Register* object, uint32_t index, uint32_t testRegister, uint32_t testValue,
                              uint32_t limit, uint32_t testFlags);
EKVStatus VLK4RegisterGetTest(VLK4Register* object, uint32_t index, uint32_t* testRegister,
                              uint32_t* testValue, uint32_t* limit, uint32_t* testFlags, uint32_t* failures);

EKVStatus VLK4RegisterSetHardwareEnable(VLK4Register* object, bool enable);
EKVStatus VLK4RegisterGetHardwareEnable(VLK4Register* object, bool* enable);

// Mask and shift are the program's pair: mask 0 means all bits, shift 0xFFFFFFFF means the position of
// the mask's lowest set bit.
EKVStatus VLK4RegisterWrite(VLK4Register* object, uint32_t reg, uint32_t value, uint32_t mask,
                            uint32_t shift);
EKVStatus VLK4RegisterRead(VLK4Register* object, uint32_t reg, uint32_t* value, uint32_t mask,
                           uint32_t shift);

// Normalises a (mask, shift) pair in place.
void VLK4RegisterMaskShift(uint32_t* mask, uint32_t* shift);
