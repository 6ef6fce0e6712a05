/*
 * Translates between video sources and the crosspoint codes held in a register field, with the map
 * consulted before a write and after a read.
 */
#include "vlk4/widgets/VLK4VideoSourceField.h"

#include "vlk4/device/VLK4VideoSourceMap.h"

#include <cstdint>

EKVStatus VLK4VideoSourceField::Write(VLK4RegisterCache* cache, unsigned long base, VLK4VideoSourceMap* map,
                                      const std::string& bus, VLK4VideoSource source) const
{
    uint32_t code = 0;
    // The code depends on the bus as well as the source, so it is looked up before the register is
    // touched.
    const EKVStatus status = map->MapVideoSource(source, bus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return field.Write(cache, base, code);
}

EKVStatus VLK4VideoSourceField::Read(VLK4RegisterCache* cache, unsigned long base, VLK4VideoSourceMap* map,
                                     VLK4VideoSource& source) const
{
    unsigned code = 0;
    EKVStatus status = field.Read(cache, base, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // Mapped into a local first, so the caller's source changes only once both the read and the
    // lookup have succeeded.
    VLK4VideoSource mapped = VLK4_VideoSource_Unused;
    status = map->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    source = mapped;
    return EKV_STATUS_SUCCESS;
}
