#pragma once

#include "vlk4/widgets/VLK4AudioEnums.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

#include <atomic>
#include <cstdint>

// The Dolby E decoder module's parameter link: a serial byte link exposed by the boot FPGA as a send and
// a receive word. A parameter read or write becomes a framed, checksummed request clocked out byte by
// byte; a read then polls the module until its result is ready, reads the result frame and acknowledges
// it. Every transfer is synchronous and busy-waits on the link's busy bit; failures are counted in
// process-wide counters and reported on the standard output.
class VLK4DolbyWidget : public VLK4FeatureWidget
{
public:
    // One row per parameter group: a leading 0, the group, its parameter count, whether it is read-only,
    // and the module addresses of its read and write requests.
    struct ParameterAccess
    {
        uint32_t reserved;
        uint32_t group;
        uint32_t count;
        uint32_t readOnly;
        uint32_t readAddress;
        uint32_t writeAddress;
    };
    static const ParameterAccess DolbyParameterAccessTable[8];

    // Busy-wait tries of one byte transfer, and polls for a result.
    static constexpr int cBusTries = 100;
    static constexpr int cResultPolls = 200;

    // Consecutive read requests answered with a byte other than 04, and the failure counts (which only
    // grow); shared by all blocks of the process.
    static std::atomic<int> errorCount;
    static std::atomic<int> DolbySendStringFailed;
    static std::atomic<int> DolbyPollModuleFailed;
    static std::atomic<int> DolbySPISendOneByteFailed;
    static std::atomic<int> DolbySPIReceiveOneByteFailed;
    static std::atomic<int> DolbySPIWaitForBusFailed;

    VLK4DolbyWidget();

    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus GetDolbyRegisterValue(eDolbyParameterAccess_t group, unsigned parameter,
                                            unsigned short& value);
    virtual EKVStatus SetDolbyRegisterValue(eDolbyParameterAccess_t group, unsigned parameter,
                                            unsigned short value);

    // One parameter transaction. A group without a table row (or, for a write, without a write address):
    // -11 before the link is touched. A read answered with a byte other than 04: -2; a module that never
    // reports its result ready: -3. The value lands only after a whole good transaction.
    EKVStatus ReadDolbyRegisterValue(unsigned group, unsigned parameter, unsigned short& value);
    EKVStatus WriteDolbyRegisterValue(unsigned group, unsigned parameter, unsigned short value);

    // The two's complement of the bytes' 8-bit sum; 0 for a null pointer.
    unsigned DolbyCalculateMessageChecksum(unsigned char* bytes, unsigned length);
    EKVStatus DolbySendString(unsigned char* bytes, unsigned length);
    EKVStatus DolbySPISendOneByte(unsigned char byte);
    // Clocks one byte in from the module (writing 0xFF to the receive word).
    EKVStatus DolbySPIReceiveOneByte(unsigned char* byte);
    // Reads the link word until its busy bit (15) is clear; data gets the word's low byte. -3 when every
    // try finds it busy.
    EKVStatus DolbySPIWaitForBus(unsigned word, unsigned* data, int tries);
    EKVStatus DolbyPollModule(unsigned char* byte);
    // Polls until the module answers the expected byte; -2 for no tries or expected 0, -3 when the byte
    // never came, else the last poll's status.
    EKVStatus DolbyPollForResponse(unsigned char expected, int tries);
    // Asks for the result frame and reads its seven bytes; the value (bytes 4 and 5, high first) lands only
    // when every step succeeded.
    EKVStatus DolbyReadRegisterResults(unsigned short* value);
    // Words 0-3 carry their byte in bits 0-7; -2 for another word.
    EKVStatus DolbyGetDataMaskAndShift(unsigned word, unsigned& mask, unsigned& shift);

private:
    // Sends the request header, the payload's length, the payload and the checksum of those two to the
    // decoder.
    EKVStatus SendRequest(const unsigned char* payload, unsigned length);

    unsigned mSendWord;
    unsigned mReceiveWord;
};
