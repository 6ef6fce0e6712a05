#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceMessage.h"

class VLK4BaseIO;

// Turns each driver operation that the library needs into one device message, sends it through the
// device's transport and hands back the reply's results. The base answers every operation with a
// failure; the local and the network forms build the messages.
class VLK4BaseMessage
{
public:
    VLK4BaseMessage();
    virtual ~VLK4BaseMessage();

    VLK4BaseMessage(const VLK4BaseMessage&) = delete;
    VLK4BaseMessage& operator=(const VLK4BaseMessage&) = delete;

    // The transport is not owned.
    virtual EKVStatus Initialize(VLK4BaseIO* baseIO);
    virtual EKVStatus RegisterIOWrite(unsigned int reg, unsigned int value, unsigned int mask,
                                      unsigned int shift, unsigned long long flags);
    virtual EKVStatus RegisterIORead(unsigned int reg, unsigned int* value, unsigned int mask,
                                     unsigned int shift, unsigned long long flags);
    virtual EKVStatus RegisterInfo(unsigned int index, unsigned int* first, unsigned int* count,
                                   unsigned long long* flags);
    virtual EKVStatus RegisterCache(_VLK4RegisterCacheData* records, unsigned int count, bool commit,
                                    bool update);
    virtual EKVStatus InterruptIO(unsigned int* handle, unsigned long long mask, unsigned int timeout,
                                  _VLK4InterruptStatus* status, unsigned long long flags);
    virtual EKVStatus InterruptHistory(_VLK4InterruptHistory* history);
    virtual EKVStatus DmaTransfer(unsigned long group, unsigned long engine, void* host,
                                  unsigned long long card, unsigned long long bytes, unsigned int pitch1,
                                  unsigned int pitch2, unsigned int segmentSize, unsigned int segmentCount,
                                  bool extra, bool toCard);
    virtual EKVStatus DmaInfo(unsigned long group, unsigned long engine, bool* toCard, bool* fromCard,
                              unsigned long long* info1, unsigned long long* info2);
    virtual EKVStatus HardwareState(_VLK4HardwareState& first, _VLK4HardwareState& second,
                                    unsigned long long flags);

protected:
    // A DmaInfo reply's answers: the directions the engine moves data in (flags bits 0 and 1) and its two
    // information words; a null destination is skipped.
    static void UnpackDmaInfo(const _VLK4DmaInfoMessage& reply, bool* toCard, bool* fromCard,
                              unsigned long long* info1, unsigned long long* info2);

    VLK4BaseIO* mpBaseIO;
};
