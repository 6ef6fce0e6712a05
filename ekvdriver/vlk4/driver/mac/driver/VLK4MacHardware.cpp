// Device register access and the kernel log for the portable core. Registers are reached through the
// driver object's accessors, which know whether the device's windows are mapped.

#include "ekvdriver/vlk4/driver/VLK4OS.h"

#include "ekvdriver/vlk4/driver/mac/driver/VLK4MacDriverServices.h"
#include "platform/iokit/kernel/IOLib.h"

namespace
{
VLK4MacDriverServices* Driver()
{
    return VLK4MacDriverServices::spMacDriver;
}
} // namespace

// Without a driver object there is no device to reach: writes go nowhere and reads see all ones, as
// they would on a bus with nothing behind the address.
void VLK4HardwareRegisterWrite(volatile void* address, uint32_t value, bool bigEndian)
{
    if (VLK4MacDriverServices* driver = Driver())
    {
        bigEndian ? driver->IOWriteBigInt32(address, value) : driver->IOWriteLittleInt32(address, value);
    }
}

void VLK4Hardware16BitRegisterWrite(volatile void* address, uint16_t value, bool bigEndian)
{
    if (VLK4MacDriverServices* driver = Driver())
    {
        bigEndian ? driver->IOWriteBigInt16(address, value) : driver->IOWriteLittleInt16(address, value);
    }
}

void VLK4Hardware8BitRegisterWrite(volatile void* address, uint8_t value, bool bigEndian)
{
    if (VLK4MacDriverServices* driver = Driver())
    {
        driver->IOWriteInt8(address, value);
    }
}

uint32_t VLK4HardwareRegisterRead(volatile void* address, bool bigEndian)
{
    VLK4MacDriverServices* driver = Driver();
    if (driver == nullptr)
    {
        return 0xFFFFFFFFu;
    }
    return bigEndian ? driver->IOReadBigInt32(address) : driver->IOReadLittleInt32(address);
}

uint16_t VLK4Hardware16BitRegisterRead(volatile void* address, bool bigEndian)
{
    VLK4MacDriverServices* driver = Driver();
    if (driver == nullptr)
    {
        return 0xFFFFu;
    }
    return bigEndian ? driver->IOReadBigInt16(address) : driver->IOReadLittleInt16(address);
}

uint8_t VLK4Hardware8BitRegisterRead(volatile void* address, bool bigEndian)
{
    VLK4MacDriverServices* driver = Driver();
    return driver != nullptr ? driver->IOReadInt8(address) : 0xFFu;
}

void* VLK4MapHardwareRegisterAddress(uint64_t physicalAddress, uint64_t length)
{
    return nullptr;
}

void VLK4UnMapHardwareRegisterAddress(void* address, uint64_t length) {}

void VLK4DebugConsoleOutput(const char* text)
{
    if (text != nullptr)
    {
        IOLog("%s", text);
    }
}
