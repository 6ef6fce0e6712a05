#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

#include <cstdint>

// The JPEG 2000 decoder core of the Kelpo's FPGA. Its input processor (PRP) takes compressed frames and
// its post-processor (POP) delivers decoded pictures; their registers are reached only through a bridge
// of four FPGA registers, one access at a time under a lock. Around the core the FPGA keeps a 32-slot
// input queue (address, length and a go bit per slot, which the core clears when it takes the frame);
// decoded frames go to an address the host gives, and the frame-done interrupt says when one is out.
// Queueing and output are driven from one thread, or serialised by the caller.
class VLK4IntopixJP2KDecWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cInputSlots = 32;
    // The core's two units, as bridge addresses.
    static constexpr unsigned cPRP = 0x000;
    static constexpr unsigned cPOP = 0x100;

    VLK4IntopixJP2KDecWidget();

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    EKVStatus RegisterWrite(unsigned word, unsigned value, unsigned mask, unsigned shift);
    EKVStatus RegisterRead(unsigned word, unsigned* value, unsigned mask, unsigned shift);
    // Polls the field until it holds value: -3 after timeout milliseconds (0: no limit).
    EKVStatus RegisterWait(unsigned timeout, unsigned word, unsigned value, unsigned mask, unsigned shift);
    EKVStatus OpbRead(unsigned address, unsigned* data);
    EKVStatus OpbWrite(unsigned address, unsigned data);
    EKVStatus OpbBusyWait();

    EKVStatus SetMode(unsigned unit, unsigned mode);
    EKVStatus WaitForMode(unsigned unit, unsigned mode);
    EKVStatus StopPRP();
    EKVStatus StartPRP();
    EKVStatus StopPOP();
    EKVStatus PlayOncePOP();

    // Up to max words of the unit's status FIFO (words may be null).
    EKVStatus ReadStatus(unsigned unit, unsigned max, unsigned* words, unsigned* count);
    EKVStatus ReadPRPStatus(unsigned max, unsigned* words, unsigned* count);
    EKVStatus ReadPOPStatus(unsigned max, unsigned* words, unsigned* count);
    // True when the FIFO held a word; last gets the last one.
    bool LastStatus(unsigned unit, unsigned* last);
    void WaitForEmptyCmdFifo(unsigned unit);

    EKVStatus ClearInputBuffer();
    // -11 for a rate the core does not know, without a command.
    EKVStatus SetFrameRate(int fps);
    EKVStatus SetOptions(unsigned short options);

    EKVStatus ResetIntopix();
    EKVStatus ResetInputStateMachine(bool reset);
    EKVStatus ResetOutputStateMachine();
    EKVStatus ClearInputGoBits();
    // The core, the input queue and the counters back to their start; the height is not used.
    EKVStatus ResetDecoder(int width, int height, int fps);

    EKVStatus SetOutputEnable(bool enable);
    EKVStatus StartDecoder();
    EKVStatus StopDecoder();
    EKVStatus SetOutputGoBit();
    EKVStatus WaitForOutputIdle(unsigned timeout);
    EKVStatus DecodeNextFrame();
    EKVStatus ReadDecodedFrameInfo(unsigned* timecode, unsigned* userBits);
    // Writes the next decoded frame to address and waits for it: 2, -2 when the core says the frame
    // failed, -3 when it is not out within timeout milliseconds.
    EKVStatus WriteDecodedFrame(unsigned address, unsigned timeout);

    int AvailableInputQueueSlots();
    EKVStatus SetChecksumCheckEnabled(bool enabled);
    // Hands the compressed frame of size bytes at address to the next slot: -17 for a size that is not
    // a multiple of 4, -3 when a wait runs out.
    EKVStatus QueueFrame(unsigned address, unsigned size, unsigned timeout, unsigned checksum);

    void dump();

private:
    void Report(int line, const EKVStatus* status, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
    EKVStatus SetBit(unsigned word, unsigned bit, unsigned value);
    // After a command written to the input processor: polls its status until a word arrives (-3 when none
    // does within timeout milliseconds); 2 when the last word's top byte is the acknowledge, else -2.
    EKVStatus AwaitAcknowledge(unsigned acknowledge, unsigned timeout, unsigned* last);
    // Writes a command to the input processor and awaits its acknowledge for up to timeout milliseconds.
    // A failed write is reported with writeFailed and its status; a wrong acknowledge with ackFailed, the
    // arguments followed by the acknowledge's top byte; a time-out is the -3 alone.
    template <typename... Arguments>
    EKVStatus SendCommand(unsigned command, unsigned acknowledge, unsigned timeout, const char* writeFailed,
                          const char* ackFailed, Arguments... arguments);
    void CheckSlot(unsigned slot);

    unsigned long long mInterruptMask;
    unsigned mNextInputSlot;
    int mInputCount;
    int mOutputCount;
    EKVLock mOpbLock;
    unsigned mExpectedLength[cInputSlots];
    unsigned mExpectedChecksum[cInputSlots];
    bool mChecksumCheck;
};
