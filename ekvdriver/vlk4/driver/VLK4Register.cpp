/*
 * Binds ranges of register numbers to memory windows and turns each register read or write into a
 * masked access of the right width. An access finds the map that covers its register number, is
 * refused if the map needs hardware that is switched off, runs the map's presence test if asked
 * to, and then reads or writes. The eight map slots, their failure counts and the hardware switch
 * live in one object that the caller opens first and passes to each call. Results follow one
 * convention: a positive status is success, zero or less is a failure.
 */
#include "ekvdriver/vlk4/driver/VLK4Register.h"

#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include <bit>
#include <cstring>

namespace
{
// A slot is free exactly when its data pointer is null. The test fields sit beside the mapping but
// are set separately, so changing a mapping through VLK4RegisterSetMap leaves them as they were.
struct VLK4RegisterMap
{
    uint8_t* data; // null marks a free map
    uint32_t firstRegister;
    uint32_t registerCount;
    uint64_t flags;
    uint32_t testRegister; // offset from the first register
    uint32_t testValue;
    uint32_t testFailures;
    uint32_t testLimit;
    uint32_t testFlags;
};

// Register width in bytes. If both width flags are set, 8 bit wins because it is tested first.
uint32_t MapWidth(const VLK4RegisterMap* map)
{
    if (map->flags & VLK4_RegisterMap_8Bit)
    {
        return 1;
    }
    if (map->flags & VLK4_RegisterMap_16Bit)
    {
        return 2;
    }
    return 4;
}

// The bits a register of this map can hold. Masks are compared against this, not against all 32
// bits, to tell whether an access takes in the whole register.
uint32_t MapWidthMask(const VLK4RegisterMap* map)
{
    switch (MapWidth(map))
    {
    case 1:
        return 0xFFu;
    case 2:
        return 0xFFFFu;
    default:
        return 0xFFFFFFFFu;
    }
}

// Shifts of 32 and more move every bit out; the program only sends 0 to 31 or the derived marker,
// but the value comes from a message and must not reach an undefined shift.
uint32_t ShiftLeft(uint32_t value, uint32_t shift)
{
    return shift < 32 ? value << shift : 0;
}

uint32_t ShiftRight(uint32_t value, uint32_t shift)
{
    return shift < 32 ? value >> shift : 0;
}

// Register numbers count registers, not bytes, so the offset is scaled by the width: with first
// register 0x100 on a 16-bit map, register 0x104 lies 4 * 2 = 8 bytes in. The cast makes the
// product 64 bits wide, so a large map cannot wrap it. The register must already be known to lie
// in the map, as FindMap ensures, or the subtraction wraps.
uint8_t* MapAddress(VLK4RegisterMap* map, uint32_t reg)
{
    return map->data + static_cast<uint64_t>(reg - map->firstRegister) * MapWidth(map);
}

uint32_t MapDeviceRead(VLK4RegisterMap* map, uint8_t* address)
{
    const bool bigEndian = (map->flags & VLK4_RegisterMap_BigEndian) != 0;
    switch (MapWidth(map))
    {
    case 1:
        return VLK4Hardware8BitRegisterRead(address, bigEndian);
    case 2:
        return VLK4Hardware16BitRegisterRead(address, bigEndian);
    default:
        return VLK4HardwareRegisterRead(address, bigEndian);
    }
}

// The casts drop the bits above the register's width, so a caller may pass a value merged in 32
// bits.
void MapDeviceWrite(VLK4RegisterMap* map, uint8_t* address, uint32_t value)
{
    const bool bigEndian = (map->flags & VLK4_RegisterMap_BigEndian) != 0;
    switch (MapWidth(map))
    {
    case 1:
        VLK4Hardware8BitRegisterWrite(address, static_cast<uint8_t>(value), bigEndian);
        break;
    case 2:
        VLK4Hardware16BitRegisterWrite(address, static_cast<uint16_t>(value), bigEndian);
        break;
    default:
        VLK4HardwareRegisterWrite(address, value, bigEndian);
        break;
    }
}

// Memory registers are read in the processor's own byte order; the big-endian flag has no effect
// on them. The volatile access makes the compiler perform each read at exactly this width.
uint32_t MapMemoryRead(VLK4RegisterMap* map, uint8_t* address)
{
    switch (MapWidth(map))
    {
    case 1:
        return *reinterpret_cast<volatile uint8_t*>(address);
    case 2:
        return *reinterpret_cast<volatile uint16_t*>(address);
    default:
        return *reinterpret_cast<volatile uint32_t*>(address);
    }
}

void MapMemoryWrite(VLK4RegisterMap* map, uint8_t* address, uint32_t value)
{
    switch (MapWidth(map))
    {
    case 1:
        *reinterpret_cast<volatile uint8_t*>(address) = static_cast<uint8_t>(value);
        break;
    case 2:
        *reinterpret_cast<volatile uint16_t*>(address) = static_cast<uint16_t>(value);
        break;
    default:
        *reinterpret_cast<volatile uint32_t*>(address) = value;
        break;
    }
}

// Mask bits above the register's width don't matter: on a 16-bit map both 0xFFFF and 0xFFFFFFFF
// cover the register, while on a 32-bit map 0xFFFF is only a partial mask.
bool MaskCoversWidth(const VLK4RegisterMap* map, uint32_t mask)
{
    const uint32_t widthMask = MapWidthMask(map);
    return (mask & widthMask) == widthMask;
}

// Extracts a field: with mask 0xFF00 and a derived shift of 8, a register holding 0x1234AB78
// yields 0xAB. A mask that covers the register returns the raw value and ignores the shift. A null
// result pointer succeeds without touching the register.
EKVStatus VLK4MapRead(VLK4RegisterMap* map, uint32_t reg, uint32_t* out, uint32_t mask, uint32_t shift)
{
    if (out == nullptr)
    {
        return VLK4_STATUS_SUCCESS;
    }
    VLK4RegisterMaskShift(&mask, &shift);

    uint8_t* address = MapAddress(map, reg);
    uint32_t value = 0;
    // Memory takes precedence when a map carries both kinds of flag. With neither flag the value
    // stays 0.
    if (map->flags & VLK4_RegisterMap_Memory)
    {
        value = MapMemoryRead(map, address);
    }
    else if (map->flags & VLK4_RegisterMap_Device)
    {
        value = MapDeviceRead(map, address);
    }

    *out = MaskCoversWidth(map, mask) ? value : ShiftRight(value & mask, shift);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4MapWrite(VLK4RegisterMap* map, uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift)
{
    VLK4RegisterMaskShift(&mask, &shift);

    uint8_t* address = MapAddress(map, reg);
    uint32_t merged = value;
    // A full write skips the read, which matters for device registers where reading costs a bus
    // access or has side effects. A partial one keeps the bits outside the mask: old 0x12345678,
    // mask 0xFF00, shift 8 and value 0xCD give 0x1234CD78.
    if (!MaskCoversWidth(map, mask))
    {
        uint32_t old = 0;
        if (map->flags & VLK4_RegisterMap_Memory)
        {
            old = MapMemoryRead(map, address);
        }
        else if (map->flags & VLK4_RegisterMap_Device)
        {
            old = MapDeviceRead(map, address);
        }
        merged = (old & ~mask) | (mask & ShiftLeft(value, shift));
    }

    // These are two separate tests, not a choice: a map with both flags writes to the device
    // accessor and then to memory, both at the same address.
    if (map->flags & VLK4_RegisterMap_Device)
    {
        MapDeviceWrite(map, address, merged);
    }
    if (map->flags & VLK4_RegisterMap_Memory)
    {
        MapMemoryWrite(map, address, merged);
    }
    return VLK4_STATUS_SUCCESS;
}

// The presence test: a device pulled from the bus reads all ones, so a register with a known value
// tells whether the device still answers. Once the failures pass the limit the map keeps failing
// until its test is set again.
EKVStatus VLK4MapTest(VLK4RegisterMap* map)
{
    // Past the limit the register is no longer read at all, so a device that comes back isn't
    // noticed here.
    if (map->testFailures > map->testLimit)
    {
        return VLK4_STATUS_DEVICE_GONE;
    }

    uint32_t value = 0;
    const EKVStatus status = VLK4MapRead(map, map->firstRegister + map->testRegister, &value, 0xFFFFFFFFu, 0);
    if (status <= 0)
    {
        return status;
    }

    const bool failed = ((map->testFlags & VLK4_RegisterTest_FailDiffers) && value != map->testValue) ||
                        ((map->testFlags & VLK4_RegisterTest_FailEquals) && value == map->testValue);
    if (failed)
    {
        // Failures add up over the map's life; a good reading in between does not reset them. With
        // a limit of 2 the first two failures still return success and the access goes ahead, and
        // the third reports the device gone.
        map->testFailures++;
        if (map->testFailures > map->testLimit)
        {
            return VLK4_STATUS_DEVICE_GONE;
        }
    }
    return VLK4_STATUS_SUCCESS;
}
} // namespace

// Zeroed memory is a valid empty object: every slot free and hardware access off.
struct _VLK4Register
{
    uint8_t hardwareEnable;
    VLK4RegisterMap maps[cVLK4RegisterMapCount];
};

namespace
{
// The first matching slot wins if ranges overlap. Comparing the distance from the first register,
// rather than computing the end, keeps a range at the top of the number space working: first
// 0xFFFFFFF0 with 16 registers would have an end that wraps to 0.
VLK4RegisterMap* FindMap(VLK4Register* object, uint32_t reg)
{
    for (VLK4RegisterMap& map : object->maps)
    {
        if (map.data != nullptr && reg >= map.firstRegister && reg - map.firstRegister < map.registerCount)
        {
            return &map;
        }
    }
    return nullptr;
}

// The hardware switch guards device maps only. Memory maps without the device flag and maps marked
// always on stay reachable while it is off.
bool IsRefused(const VLK4Register* object, const VLK4RegisterMap* map)
{
    return (map->flags & VLK4_RegisterMap_Device) && !(map->flags & VLK4_RegisterMap_AlwaysOn) &&
           object->hardwareEnable == 0;
}

// A null pointer also clears count and flags, which leaves the slot free and matching no register.
void StoreMap(VLK4RegisterMap* map, void* data, uint32_t count, uint32_t firstRegister, uint64_t flags)
{
    map->data = static_cast<uint8_t*>(data);
    map->firstRegister = firstRegister;
    map->registerCount = data != nullptr ? count : 0;
    map->flags = data != nullptr ? flags : 0;
}
} // namespace

// Until the caller enables hardware access, device maps not marked always on are refused.
VLK4Register* VLK4RegisterOpen()
{
    auto* object = static_cast<VLK4Register*>(VLK4Allocate(sizeof(VLK4Register)));
    if (object != nullptr)
    {
        std::memset(object, 0, sizeof(*object));
    }
    return object;
}

// Frees the object alone. The windows and memory blocks its maps point to are left untouched and
// remain the caller's to release.
EKVStatus VLK4RegisterClose(VLK4Register* object)
{
    if (object == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    VLK4Free(object);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterAddMap(VLK4Register* object, uint32_t* index, void* data, uint32_t count,
                             uint32_t firstRegister, uint64_t flags)
{
    // Null data is accepted only with a count of 0, since FindMap would otherwise have a range
    // with nothing behind it.
    if (object == nullptr || (data == nullptr && count > 0))
    {
        return VLK4_STATUS_MISSING;
    }
    for (uint32_t i = 0; i < cVLK4RegisterMapCount; i++)
    {
        VLK4RegisterMap* map = &object->maps[i];
        if (map->data == nullptr)
        {
            // A new map starts without the presence test a former occupant of the slot may have had.
            std::memset(map, 0, sizeof(*map));
            StoreMap(map, data, count, firstRegister, flags);
            if (index != nullptr)
            {
                *index = i;
            }
            return VLK4_STATUS_SUCCESS;
        }
    }
    // All eight slots are taken; the caller's index is left unwritten.
    return VLK4_STATUS_FAILED;
}

EKVStatus VLK4RegisterSetMap(VLK4Register* object, uint32_t index, void* data, uint32_t count,
                             uint32_t firstRegister, uint64_t flags)
{
    if (object == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    if (index >= cVLK4RegisterMapCount)
    {
        return VLK4_STATUS_OUT_OF_RANGE;
    }
    if (data == nullptr && count > 0)
    {
        return VLK4_STATUS_MISSING;
    }
    // Passing null data with count 0 is the way to free a slot for a later VLK4RegisterAddMap.
    StoreMap(&object->maps[index], data, count, firstRegister, flags);
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterGetMap(VLK4Register* object, uint32_t index, void** data, uint32_t* count,
                             uint32_t* firstRegister, uint64_t* flags)
{
    if (object == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    if (index >= cVLK4RegisterMapCount)
    {
        return VLK4_STATUS_OUT_OF_RANGE;
    }
    // A free slot is not an error: it reports null data and count 0 with success, so callers have
    // to check for that themselves. Null output pointers are skipped.
    const VLK4RegisterMap* map = &object->maps[index];
    if (data != nullptr)
    {
        *data = map->data;
    }
    if (count != nullptr)
    {
        *count = map->registerCount;
    }
    if (firstRegister != nullptr)
    {
        *firstRegister = map->firstRegister;
    }
    if (flags != nullptr)
    {
        *flags = map->flags;
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterSetTest(VLK4Register* object, uint32_t index, uint32_t testRegister, uint32_t testValue,
                              uint32_t limit, uint32_t testFlags)
{
    if (object == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    if (index >= cVLK4RegisterMapCount)
    {
        return VLK4_STATUS_OUT_OF_RANGE;
    }
    VLK4RegisterMap* map = &object->maps[index];
    // The test register is an offset into the map, so it is checked against the count. A free map
    // has count 0 and therefore refuses any test.
    if (testRegister >= map->registerCount)
    {
        return VLK4_STATUS_OUT_OF_RANGE;
    }
    map->testRegister = testRegister;
    map->testValue = testValue;
    map->testLimit = limit;
    map->testFlags = testFlags;
    // Clearing the count revives a map that had already been declared gone.
    map->testFailures = 0;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterGetTest(VLK4Register* object, uint32_t index, uint32_t* testRegister,
                              uint32_t* testValue, uint32_t* limit, uint32_t* testFlags, uint32_t* failures)
{
    if (object == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    if (index >= cVLK4RegisterMapCount)
    {
        return VLK4_STATUS_OUT_OF_RANGE;
    }
    const VLK4RegisterMap* map = &object->maps[index];
    if (testRegister != nullptr)
    {
        *testRegister = map->testRegister;
    }
    if (testValue != nullptr)
    {
        *testValue = map->testValue;
    }
    if (limit != nullptr)
    {
        *limit = map->testLimit;
    }
    if (testFlags != nullptr)
    {
        *testFlags = map->testFlags;
    }
    if (failures != nullptr)
    {
        *failures = map->testFailures;
    }
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterSetHardwareEnable(VLK4Register* object, bool enable)
{
    if (object == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    object->hardwareEnable = enable ? 1 : 0;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterGetHardwareEnable(VLK4Register* object, bool* enable)
{
    if (object == nullptr || enable == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    *enable = object->hardwareEnable != 0;
    return VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterWrite(VLK4Register* object, uint32_t reg, uint32_t value, uint32_t mask, uint32_t shift)
{
    if (object == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    VLK4RegisterMap* map = FindMap(object, reg);
    // An unmapped register and one that is switched off give the same status, so the caller cannot
    // tell them apart.
    if (map == nullptr || IsRefused(object, map))
    {
        return VLK4_STATUS_FAILED;
    }
    // The test precedes the access so that a partial write doesn't read all ones from an absent
    // device and merge them into the new value.
    if (map->testFlags & VLK4_RegisterTest_BeforeWrite)
    {
        const EKVStatus status = VLK4MapTest(map);
        if (status <= 0)
        {
            return status;
        }
    }
    const EKVStatus status = VLK4MapWrite(map, reg, value, mask, shift);
    return status <= 0 ? status : VLK4_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterRead(VLK4Register* object, uint32_t reg, uint32_t* value, uint32_t mask, uint32_t shift)
{
    if (object == nullptr)
    {
        return VLK4_STATUS_MISSING;
    }
    VLK4RegisterMap* map = FindMap(object, reg);
    if (map == nullptr || IsRefused(object, map))
    {
        return VLK4_STATUS_FAILED;
    }
    if (map->testFlags & VLK4_RegisterTest_BeforeRead)
    {
        const EKVStatus status = VLK4MapTest(map);
        if (status <= 0)
        {
            return status;
        }
    }
    const EKVStatus status = VLK4MapRead(map, reg, value, mask, shift);
    return status <= 0 ? status : VLK4_STATUS_SUCCESS;
}

void VLK4RegisterMaskShift(uint32_t* mask, uint32_t* shift)
{
    if (mask == nullptr || shift == nullptr)
    {
        return;
    }
    // Mask 0 must be replaced before the shift is derived. In this order mask 0 gives shift 0; the
    // other way round, counting the trailing zeros of 0 would give 32.
    if (*mask == 0)
    {
        *mask = 0xFFFFFFFFu;
    }
    // For mask 0x00FF0000 the derived shift is 16. An explicit shift is left alone even if it
    // doesn't match the mask.
    if (*shift == 0xFFFFFFFFu)
    {
        *shift = static_cast<uint32_t>(std::countr_zero(*mask));
    }
}
