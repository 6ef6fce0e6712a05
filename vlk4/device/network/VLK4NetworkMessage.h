#pragma once

#include "vlk4/device/VLK4BaseMessage.h"

// Builds the access messages for a networked device, which offers register I/O, register-range
// information, DMA information and DMA transfers; every other operation keeps the base's failure.
// Each result is the transport's failure, or else the status that the device wrote into the message.
class VLK4NetworkMessage : public VLK4BaseMessage
{
public:
    VLK4NetworkMessage();
    ~VLK4NetworkMessage() override;

    EKVStatus RegisterIOWrite(unsigned int reg, unsigned int value, unsigned int mask, unsigned int shift,
                              unsigned long long flags) override;
    EKVStatus RegisterIORead(unsigned int reg, unsigned int* value, unsigned int mask, unsigned int shift,
                             unsigned long long flags) override;
    // Answered from the device type without a message: each range is one register.
    EKVStatus RegisterInfo(unsigned int index, unsigned int* first, unsigned int* count,
                           unsigned long long* flags) override;
    // The data travel in the access message: at most 8 MiB a message, longer contiguous transfers in
    // pieces of 4 MiB. The byte count is rounded down to a multiple of 4.
    EKVStatus DmaTransfer(unsigned long group, unsigned long engine, void* host, unsigned long long card,
                          unsigned long long bytes, unsigned int pitch1, unsigned int pitch2,
                          unsigned int segmentSize, unsigned int segmentCount, bool extra,
                          bool toCard) override;
    EKVStatus DmaInfo(unsigned long group, unsigned long engine, bool* toCard, bool* fromCard,
                      unsigned long long* info1, unsigned long long* info2) override;

private:
    // Sends a device message behind its access header; the transport's result.
    template <class Message> EKVStatus Exchange(Message& message);
};
