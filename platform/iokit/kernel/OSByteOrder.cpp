/*
 * Each access first offers its address to IOMappedRegisters and falls back to plain memory when
 * that declines. Little-endian calls pass the value through unchanged, which relies on a
 * little-endian host, and big-endian calls swap its bytes.
 */
#include "platform/iokit/kernel/OSByteOrder.h"

#include "platform/iokit/kernel/IOMappedRegisters.h"

namespace
{
template <class T> T Load(const volatile void* base, uintptr_t byteOffset)
{
    // The offset counts bytes whatever the access width, hence the step through uint8_t.
    const volatile void* address = static_cast<const volatile uint8_t*>(base) + byteOffset;
    uint32_t value = 0;
    if (IOMappedRegisters::Read(address, sizeof(T), &value))
    {
        // Register reads arrive in a 32-bit variable and are narrowed to the width asked for.
        return static_cast<T>(value);
    }
    return *static_cast<const volatile T*>(address);
}

template <class T> void Store(volatile void* base, uintptr_t byteOffset, T value)
{
    volatile void* address = static_cast<volatile uint8_t*>(base) + byteOffset;
    if (!IOMappedRegisters::Write(address, sizeof(T), value))
    {
        *static_cast<volatile T*>(address) = value;
    }
}
} // namespace

uint32_t OSReadLittleInt32(const volatile void* base, uintptr_t byteOffset)
{
    return Load<uint32_t>(base, byteOffset);
}

uint16_t OSReadLittleInt16(const volatile void* base, uintptr_t byteOffset)
{
    return Load<uint16_t>(base, byteOffset);
}

uint32_t OSReadBigInt32(const volatile void* base, uintptr_t byteOffset)
{
    // Bytes 12 34 56 78 in memory load as 0x78563412 and swap to 0x12345678.
    return __builtin_bswap32(Load<uint32_t>(base, byteOffset));
}

uint16_t OSReadBigInt16(const volatile void* base, uintptr_t byteOffset)
{
    return __builtin_bswap16(Load<uint16_t>(base, byteOffset));
}

void OSWriteLittleInt32(volatile void* base, uintptr_t byteOffset, uint32_t value)
{
    Store<uint32_t>(base, byteOffset, value);
}

void OSWriteLittleInt16(volatile void* base, uintptr_t byteOffset, uint16_t value)
{
    Store<uint16_t>(base, byteOffset, value);
}

void OSWriteBigInt32(volatile void* base, uintptr_t byteOffset, uint32_t value)
{
    Store<uint32_t>(base, byteOffset, __builtin_bswap32(value));
}

void OSWriteBigInt16(volatile void* base, uintptr_t byteOffset, uint16_t value)
{
    // Swapped before the store: 0x1234 becomes 0x3412, which lands in memory as 12 34.
    Store<uint16_t>(base, byteOffset, __builtin_bswap16(value));
}

uint8_t OSReadInt8(const volatile void* base, uintptr_t byteOffset)
{
    return Load<uint8_t>(base, byteOffset);
}

void OSWriteInt8(volatile void* base, uintptr_t byteOffset, uint8_t value)
{
    Store<uint8_t>(base, byteOffset, value);
}
