/*
 * Walks the driver's register maps into index records and gives raw access to device registers.
 * Initialize must succeed first: it runs the base setup, then builds a private register cache on
 * the device's transport, and reads and writes go through that cache. The index is built from the
 * message object instead, so it needs no cache. The cache belongs to this object and is freed with
 * it.
 */
#include "vlk4/widgets/VLK4RegisterIO.h"

#include "vlk4/device/VLK4BaseMessage.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <cstdio>

namespace
{
// Register-map flags as the driver gives them.
constexpr unsigned long long cMapHardware = 0x1;
constexpr unsigned long long cMapVirtual = 0x2;
} // namespace

VLK4RegisterIO::VLK4RegisterIO() : mpOwnRegisterCache(nullptr) {}

VLK4RegisterIO::~VLK4RegisterIO()
{
    delete mpOwnRegisterCache;
}

EKVStatus VLK4RegisterIO::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    EKVStatus status = VLK4Widget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // The cache is created once and kept, so a second Initialize sets up the same object again
    // instead of leaking the first.
    if (mpOwnRegisterCache == nullptr)
    {
        mpOwnRegisterCache = new VLK4RegisterCache;
    }
    status = mpOwnRegisterCache->Initialize(control->GetBaseIO());
    if (status < 1)
    {
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RegisterIO::BuildRegisterIndex()
{
    if (mpMessage == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    for (unsigned int map = 0;; map++)
    {
        unsigned int first = 0;
        unsigned int count = 0;
        unsigned long long flags = 0;
        const EKVStatus status = mpMessage->RegisterInfo(map, &first, &count, &flags);
        if (status != EKV_STATUS_SUCCESS)
        {
            // A refusal after the first map is how the walk normally ends, and its status goes to
            // the caller. A positive status other than success also ends the walk, but is reported
            // as success.
            if (status <= 0 && map > 0)
            {
                return status;
            }
            return EKV_STATUS_SUCCESS;
        }
        char name[64];
        char description[96];
        // The name holds the first and last register, both inclusive: first 16 with count 8 gives
        // reg16:23.
        std::snprintf(name, sizeof(name), "reg%u:%u", first, first + count - 1);
        std::snprintf(description, sizeof(description), "Register range offset %u  size %u", first, count);
        AddRegister(name, description, first, count, false, false, (flags & cMapHardware) != 0,
                    (flags & cMapVirtual) != 0);
    }
}

EKVStatus VLK4RegisterIO::RegisterRead(unsigned int reg, unsigned int* value, unsigned int mask,
                                       unsigned int shift)
{
    if (mpOwnRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnRegisterCache->RegisterRead(reg, value, mask, shift);
}

EKVStatus VLK4RegisterIO::RegisterWrite(unsigned int reg, unsigned int value, unsigned int mask,
                                        unsigned int shift)
{
    if (mpOwnRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpOwnRegisterCache->RegisterWrite(reg, value, mask, shift);
}
