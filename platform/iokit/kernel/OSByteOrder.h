#pragma once

// Loads and stores of device registers in a given byte order. The base and offset name a byte address:
// inside a mapped device window the access reaches the device (IOMappedRegisters), anywhere else it is
// a plain load or store of memory.

#include <cstdint>

uint32_t OSReadLittleInt32(const volatile void* base, uintptr_t byteOffset);
uint16_t OSReadLittleInt16(const volatile void* base, uintptr_t byteOffset);
uint32_t OSReadBigInt32(const volatile void* base, uintptr_t byteOffset);
uint16_t OSReadBigInt16(const volatile void* base, uintptr_t byteOffset);
void OSWriteLittleInt32(volatile void* base, uintptr_t byteOffset, uint32_t value);
void OSWriteLittleInt16(volatile void* base, uintptr_t byteOffset, uint16_t value);
void OSWriteBigInt32(volatile void* base, uintptr_t byteOffset, uint32_t value);
void OSWriteBigInt16(volatile void* base, uintptr_t byteOffset, uint16_t value);

// Single bytes have no order; the stand-in names their access so that it can reach a device too.
uint8_t OSReadInt8(const volatile void* base, uintptr_t byteOffset);
void OSWriteInt8(volatile void* base, uintptr_t byteOffset, uint8_t value);
