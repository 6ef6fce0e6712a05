/*
 * Turns register, interrupt, DMA and sequencer requests into messages for the local driver. Most
 * operations override VLK4BaseMessage, so code that holds the base type can call them without
 * naming this class. The return value carries only a status and results come back through pointer
 * or reference parameters, so a caller has to check the status before it reads them. The class
 * declares no data members of its own; an operation works from its parameters and the two private
 * helpers.
 */
#pragma once

#include "vlk4/device/VLK4BaseMessage.h"

// Builds the device messages for the local driver. Each operation fills one message on the stack,
// sends it through the transport and returns the transport's failure, or else the status that the
// driver wrote into the message.
class VLK4LocalMessage : public VLK4BaseMessage
{
public:
    VLK4LocalMessage();
    ~VLK4LocalMessage() override;

    EKVStatus RegisterIOWrite(unsigned int reg, unsigned int value, unsigned int mask, unsigned int shift,
                              unsigned long long flags) override;
    // The value comes back through the pointer because the return value is taken by the status.
    // Mask and shift have the same types and order as in RegisterIOWrite, so one pair can describe
    // a field for both.
    EKVStatus RegisterIORead(unsigned int reg, unsigned int* value, unsigned int mask, unsigned int shift,
                             unsigned long long flags) override;
    EKVStatus RegisterInfo(unsigned int index, unsigned int* first, unsigned int* count,
                           unsigned long long* flags) override;
    EKVStatus RegisterCache(_VLK4RegisterCacheData* records, unsigned int count, bool commit,
                            bool update) override;
    EKVStatus InterruptIO(unsigned int* handle, unsigned long long mask, unsigned int timeout,
                          _VLK4InterruptStatus* status, unsigned long long flags) override;
    EKVStatus InterruptHistory(_VLK4InterruptHistory* history) override;
    // One operation serves both directions, with toCard choosing between them. The host side is a
    // pointer, while the card side is a 64-bit number that must not be treated as one.
    EKVStatus DmaTransfer(unsigned long group, unsigned long engine, void* host, unsigned long long card,
                          unsigned long long bytes, unsigned int pitch1, unsigned int pitch2,
                          unsigned int segmentSize, unsigned int segmentCount, bool extra,
                          bool toCard) override;
    EKVStatus DmaInfo(unsigned long group, unsigned long engine, bool* toCard, bool* fromCard,
                      unsigned long long* info1, unsigned long long* info2) override;
    EKVStatus HardwareState(_VLK4HardwareState& first, _VLK4HardwareState& second,
                            unsigned long long flags) override;

    // The register sequencer's messages.
    EKVStatus RegisterSequenceInit(unsigned int* index, unsigned long long mask, unsigned int slots,
                                   unsigned int tasksPerSlot, unsigned int taskSize,
                                   unsigned long long flags);
    EKVStatus RegisterSequenceControl(unsigned int* index, long long start, long long stop, unsigned int slot,
                                      _VLK4RegSequenceTask* tasks, int repeat, unsigned int current,
                                      unsigned int extra, unsigned int depth, unsigned long long flags);
    // Only slot and flags go in by value. Every other parameter is a pointer, index included, so
    // one call can bring back both the overall state and that of the one slot asked for.
    EKVStatus RegisterSequenceStatus(unsigned int* index, unsigned int slot, unsigned int* state,
                                     long long* runStartCount, long long* stopCount, unsigned int* fillSlot,
                                     unsigned int* currentSlot, long long* clockCount, long long* deviceTime,
                                     long long* systemTime, unsigned int* slotState,
                                     long long* slotClockCount, long long* slotDeviceTime,
                                     long long* slotSystemTime, int* slotRepeatCount, int* slotTickCount,
                                     int* slotDone, unsigned long long flags);

private:
    // The identity that the messages of an owner carry until the driver stamps the calling task.
    uint64_t OwnIdentity() const;
    // The transport's result.
    EKVStatus Deliver(_VLK4MessageHeader* message);
};
