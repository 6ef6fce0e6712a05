/*
 * Gives each driver operation a default that fails without touching its output arguments, and
 * holds the transport pointer that an overriding class sends its messages through. Initialize has
 * to come before such a send, since the pointer starts as null. UnpackDmaInfo is the one piece of
 * real decoding here; it is static and depends only on the reply it is given.
 */
#include "vlk4/device/VLK4BaseMessage.h"

#include "vlk4/device/VLK4BaseIO.h"

VLK4BaseMessage::VLK4BaseMessage() : mpBaseIO(nullptr) {}

VLK4BaseMessage::~VLK4BaseMessage() = default;

EKVStatus VLK4BaseMessage::Initialize(VLK4BaseIO* baseIO)
{
    // Null is refused before the member is written, so a failed call leaves an earlier transport
    // in place.
    if (baseIO == nullptr)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    mpBaseIO = baseIO;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4BaseMessage::RegisterIOWrite(unsigned int reg, unsigned int value, unsigned int mask,
                                           unsigned int shift, unsigned long long flags)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4BaseMessage::RegisterIORead(unsigned int reg, unsigned int* value, unsigned int mask,
                                          unsigned int shift, unsigned long long flags)
{
    // The target of value is not written, so a caller has to test the status before it uses the
    // number.
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4BaseMessage::RegisterInfo(unsigned int index, unsigned int* first, unsigned int* count,
                                        unsigned long long* flags)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4BaseMessage::RegisterCache(_VLK4RegisterCacheData* records, unsigned int count, bool commit,
                                         bool update)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4BaseMessage::InterruptIO(unsigned int* handle, unsigned long long mask, unsigned int timeout,
                                       _VLK4InterruptStatus* status, unsigned long long flags)
{
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4BaseMessage::InterruptHistory(_VLK4InterruptHistory* history)
{
    return EKV_STATUS_FAILED;
}

// The DMA operations answer "not handled", as a driver without DMA engines would.
EKVStatus VLK4BaseMessage::DmaTransfer(unsigned long group, unsigned long engine, void* host,
                                       unsigned long long card, unsigned long long bytes, unsigned int pitch1,
                                       unsigned int pitch2, unsigned int segmentSize,
                                       unsigned int segmentCount, bool extra, bool toCard)
{
    return -1;
}

EKVStatus VLK4BaseMessage::DmaInfo(unsigned long group, unsigned long engine, bool* toCard, bool* fromCard,
                                   unsigned long long* info1, unsigned long long* info2)
{
    // None of the four results is written on this path; the negative status is the whole answer.
    return -1;
}

EKVStatus VLK4BaseMessage::HardwareState(_VLK4HardwareState& first, _VLK4HardwareState& second,
                                         unsigned long long flags)
{
    return EKV_STATUS_FAILED;
}

void VLK4BaseMessage::UnpackDmaInfo(const _VLK4DmaInfoMessage& reply, bool* toCard, bool* fromCard,
                                    unsigned long long* info1, unsigned long long* info2)
{
    // Each result is optional on its own. Flags of 3 report both directions, and flags of 2 report
    // only the direction from the card.
    if (toCard != nullptr)
    {
        *toCard = (reply.header.flags & 1) != 0;
    }
    if (fromCard != nullptr)
    {
        *fromCard = (reply.header.flags & 2) != 0;
    }
    if (info1 != nullptr)
    {
        *info1 = reply.info1;
    }
    if (info2 != nullptr)
    {
        *info2 = reply.info2;
    }
}
