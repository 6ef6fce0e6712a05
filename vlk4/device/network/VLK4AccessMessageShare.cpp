/*
 * Derives the header numbers from the sizes of the message structs: the 136-byte DMA transfer
 * gives 136 / 8 = 17 words, a 96-byte message 96 / 8 = 12.
 */
#include "vlk4/device/network/VLK4AccessMessageShare.h"

#include "vlk4/device/VLK4DeviceMessage.h"
#include "vlk4/device/network/VLK4AccessMessageHeader.h"

namespace
{
constexpr uint64_t cDmaItems = sizeof(_VLK4DmaTransferMessage) / sizeof(uint64_t);
constexpr uint64_t cMessageItems = sizeof(_VLK4RegisterIOMessage) / sizeof(uint64_t);
static_assert(cDmaItems == 17 && cMessageItems == 12);
} // namespace

uint64_t VLK4AccessMessageShare::Nitems(uint64_t type, uint64_t version)
{
    if (version != cVLK4MessageVersion)
    {
        return 0;
    }
    // A type that is not known here also counts as a 96-byte message.
    return type == VLK4_MessageType_DmaTransfer ? cDmaItems : cMessageItems;
}

uint64_t VLK4AccessMessageShare::VLK4MessageHeadersInfill(uint64_t type)
{
    return sizeof(_VLK4AccessMessageHeader);
}
