/*
 * Carries parameter reads and writes to a decoder module over a byte-wide link made of a send word
 * and a receive word. The public get and set calls forward to one transaction each, which builds
 * its frame in SendRequest and pushes it out byte by byte through DolbySendString. Each byte first
 * waits for the busy bit of its word to clear. A read then checks the answer byte, polls until the
 * result is ready, fetches the result frame and acknowledges it, while a write ends with a single
 * answer byte. The failure counters are shared by all instances, so they describe the process and
 * not one link.
 */
#include "vlk4/widgets/VLK4DolbyWidget.h"

#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace
{

// Link words are offsets from the block's register base, and the byte routines refuse to write to
// an offset of this size or more.
constexpr unsigned cLinkWords = 4;
constexpr unsigned cDecoderSendWord = 0;
constexpr unsigned cDecoderReceiveWord = 1;
constexpr unsigned cBusyBit = 0x8000;
// Status and data are read together in one access, so the byte taken belongs to the same reading
// that showed the link idle.
constexpr unsigned cWordMask = 0xFFFF;
constexpr unsigned cByteMask = 0xFF;
// Writing all ones to the receive word clocks one byte in.
constexpr unsigned char cClockIn = 0xFF;

// The frames of the link; a request's fifth byte counts the bytes between it and the checksum.
constexpr unsigned char cRequestHeader[] = {0xFB, 0x82, 0x80, 0x02};
// A write's address, parameter and value.
constexpr unsigned cLongestPayload = 4;
// Sent whole for each poll; the module's one-byte reply is then compared with the awaited code.
constexpr unsigned char cPoll[] = {0xFB, 0x82, 0x81};
constexpr unsigned char cResultRequest[] = {0x82, 0x80, 0x09};
constexpr unsigned char cAcknowledge = 0x04;
// Has the same value as the acknowledgement above but travels the other way: this one is received
// after a request, that one is sent after a result.
constexpr unsigned char cRequestTaken = 0x04;
constexpr unsigned char cResultReady = 0x08;
// The whole frame is clocked in even though the value occupies just the two bytes at the offsets
// below.
constexpr unsigned cResultBytes = 7;
constexpr unsigned cResultHigh = 4;
constexpr unsigned cResultLow = 5;
// Bad acknowledgements of a run that still count as a retry rather than a failure.
constexpr int cTolerated = 4;

// Summing the bytes and this result gives zero in the low eight bits. For 02 60 05 the sum is 0x67
// and the result 0x99; a sum whose low byte is zero gives 0, because the final mask drops the
// 0x100.
constexpr unsigned char Checksum(const unsigned char* bytes, unsigned length)
{
    unsigned sum = 0;
    for (unsigned i = 0; i < length; ++i)
    {
        sum += bytes[i];
    }
    return static_cast<unsigned char>((0x100 - (sum & 0xFF)) & 0xFF);
}

// Adds one to a counter and prints its new value.
void Count(std::atomic<int>& counter, const char* name)
{
    // The incremented value is taken in one atomic step, so two threads failing together print
    // different numbers.
    const int now = ++counter;
    std::printf("%s %d", name, now);
}

} // namespace

// Rows are looked up by position, not by their group column, so row order must follow the group
// numbers. A zero in the last column makes a group unwritable; only groups 0 and 1 have a write
// address.
const VLK4DolbyWidget::ParameterAccess VLK4DolbyWidget::DolbyParameterAccessTable[8] = {
    {0, 0, 19, 0, 0x60, 0x61}, {0, 1, 46, 0, 0x6E, 0x6F}, {0, 2, 3, 1, 0x70, 0},  {0, 3, 15, 1, 0x72, 0},
    {0, 4, 75, 1, 0x7A, 0},    {0, 5, 46, 1, 0x7C, 0},    {0, 6, 46, 1, 0x7E, 0}, {0, 7, 46, 1, 0x80, 0},
};

// The only one of these that returns to zero: ReadDolbyRegisterValue clears it when the module
// takes a request, so the next run of refusals is printed again.
std::atomic<int> VLK4DolbyWidget::errorCount{0};
std::atomic<int> VLK4DolbyWidget::DolbySendStringFailed{0};
std::atomic<int> VLK4DolbyWidget::DolbyPollModuleFailed{0};
std::atomic<int> VLK4DolbyWidget::DolbySPISendOneByteFailed{0};
std::atomic<int> VLK4DolbyWidget::DolbySPIReceiveOneByteFailed{0};
std::atomic<int> VLK4DolbyWidget::DolbySPIWaitForBusFailed{0};

VLK4DolbyWidget::VLK4DolbyWidget()
    : VLK4FeatureWidget(VLK4_Feature_DolbyWidget, VLK4FeatureWidget::Placement::BootFPGA,
                        VLK4FeatureWidget::cNoFeature),
      mSendWord(cDecoderSendWord), mReceiveWord(cDecoderReceiveWord)
{
}

EKVStatus VLK4DolbyWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4DolbyRegisterIndex);
}

EKVStatus VLK4DolbyWidget::GetDolbyRegisterValue(eDolbyParameterAccess_t group, unsigned parameter,
                                                 unsigned short& value)
{
    return ReadDolbyRegisterValue(group, parameter, value);
}

EKVStatus VLK4DolbyWidget::SetDolbyRegisterValue(eDolbyParameterAccess_t group, unsigned parameter,
                                                 unsigned short value)
{
    return WriteDolbyRegisterValue(group, parameter, value);
}

unsigned VLK4DolbyWidget::DolbyCalculateMessageChecksum(unsigned char* bytes, unsigned length)
{
    return bytes == nullptr ? 0 : Checksum(bytes, length);
}

// The outputs are left alone when the word is outside the link.
EKVStatus VLK4DolbyWidget::DolbyGetDataMaskAndShift(unsigned word, unsigned& mask, unsigned& shift)
{
    if (word >= cLinkWords)
    {
        return EKV_STATUS_FAILED;
    }
    mask = cByteMask;
    shift = 0;
    return EKV_STATUS_SUCCESS;
}

// Spins without a pause between reads, so the waiting time depends on how long a register read
// takes. A failed read uses up a try just as a busy word does, and running out of tries gives a
// timeout in both cases. Without a register cache it fails at once. Both failures are counted.
EKVStatus VLK4DolbyWidget::DolbySPIWaitForBus(unsigned word, unsigned* data, int tries)
{
    EKVStatus result = EKV_STATUS_TIMEOUT;
    if (mpRegisterCache == nullptr)
    {
        result = EKV_STATUS_FAILED;
    }
    else
    {
        for (int attempt = 0; attempt < tries; ++attempt)
        {
            unsigned value = 0;
            const EKVStatus status = mpRegisterCache->RegisterRead(
                static_cast<unsigned>(mRegisterOffset) + word, &value, cWordMask, 0);
            if (status == EKV_STATUS_SUCCESS && (value & cBusyBit) == 0)
            {
                // Callers that only need the link idle pass null; the second wait of a receive
                // passes a place for the byte.
                if (data != nullptr)
                {
                    *data = value & cByteMask;
                }
                return EKV_STATUS_SUCCESS;
            }
        }
    }
    Count(DolbySPIWaitForBusFailed, "DolbySPIWaitForBusFailed");
    return result;
}

// Waits before the write and not after it, so success means the byte was handed to the link, not
// that it has left. The wait of the next byte covers the rest.
EKVStatus VLK4DolbyWidget::DolbySPISendOneByte(unsigned char byte)
{
    EKVStatus status = EKV_STATUS_FAILED;
    if (mpRegisterCache != nullptr && mSendWord < cLinkWords)
    {
        status = DolbySPIWaitForBus(mSendWord, nullptr, cBusTries);
        if (status == EKV_STATUS_SUCCESS)
        {
            status = mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + mSendWord,
                                                    byte & cByteMask, cByteMask, 0);
        }
    }
    // A timeout is printed as a warning and other failures as errors, but both raise the counter.
    // A busy link therefore shows up twice, here and in the wait's own counter.
    if (status == EKV_STATUS_SUCCESS)
    {
        return status;
    }
    if (status == EKV_STATUS_TIMEOUT)
    {
        std::printf("WARNING EKV_STATUS_TIMEOUT %s@%d \n", __FILE__, __LINE__);
    }
    else
    {
        std::printf("ERROR %d IN %s@%d \n", status, __FILE__, __LINE__);
    }
    Count(DolbySPISendOneByteFailed, "DolbySPISendOneByteFailed");
    return status;
}

// Receiving takes a write: the link must be idle, the dummy byte starts the clock, and a second
// wait holds until the module's byte has arrived. With the default tries that is up to 200
// register reads for one byte. The output is set only on success.
EKVStatus VLK4DolbyWidget::DolbySPIReceiveOneByte(unsigned char* byte)
{
    EKVStatus status = EKV_STATUS_FAILED;
    if (mpRegisterCache != nullptr)
    {
        status = DolbySPIWaitForBus(mReceiveWord, nullptr, cBusTries);
        if (status == EKV_STATUS_SUCCESS)
        {
            status = mReceiveWord < cLinkWords
                         ? mpRegisterCache->RegisterWrite(
                               static_cast<unsigned>(mRegisterOffset) + mReceiveWord, cClockIn, cByteMask, 0)
                         : EKV_STATUS_FAILED;
        }
        if (status == EKV_STATUS_SUCCESS)
        {
            // Without this second wait the low byte could be picked up while the transfer was
            // still running.
            unsigned data = 0;
            status = DolbySPIWaitForBus(mReceiveWord, &data, cBusTries);
            if (status == EKV_STATUS_SUCCESS)
            {
                if (byte != nullptr)
                {
                    *byte = static_cast<unsigned char>(data);
                }
                return status;
            }
            std::printf("DolbySPIReceiveOneByte status is ERROR 0x%0x\n", static_cast<unsigned>(status));
        }
    }
    if (status == EKV_STATUS_TIMEOUT)
    {
        std::printf("WARNING EKV_STATUS_TIMEOUT %s@%d \n", __FILE__, __LINE__);
    }
    else
    {
        std::printf("DOLBY MODULE ERROR IN %s at LINE %d\n", __FILE__, __LINE__);
    }
    Count(DolbySPIReceiveOneByteFailed, "DolbySPIReceiveOneByteFailed");
    return status;
}

// Stops at the first byte that fails, so the module may have received only the front part of a
// frame. A length of zero succeeds without touching the link.
EKVStatus VLK4DolbyWidget::DolbySendString(unsigned char* bytes, unsigned length)
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (unsigned i = 0; i < length && status == EKV_STATUS_SUCCESS; ++i)
    {
        status = DolbySPISendOneByte(bytes[i]);
    }
    if (status != EKV_STATUS_SUCCESS)
    {
        ++DolbySendStringFailed;
    }
    // Once any send has failed, every later send reports the count.
    const int failed = DolbySendStringFailed;
    if (failed != 0)
    {
        std::printf("DolbySendStringFailed %d", failed);
    }
    return status;
}

// The fixed bytes are copied first because DolbySendString takes a pointer to non-const bytes. The
// caller's byte changes only when both the send and the receive succeed.
EKVStatus VLK4DolbyWidget::DolbyPollModule(unsigned char* byte)
{
    unsigned char poll[std::size(cPoll)];
    std::copy(std::begin(cPoll), std::end(cPoll), poll);
    EKVStatus status = DolbySendString(poll, static_cast<unsigned>(std::size(poll)));
    if (status == EKV_STATUS_SUCCESS)
    {
        status = DolbySPIReceiveOneByte(byte);
    }
    if (status != EKV_STATUS_SUCCESS)
    {
        Count(DolbyPollModuleFailed, "DolbyPollModuleFailed");
    }
    return status;
}

// A failed poll does not end the loop; the next one may still succeed. After the last try the
// final poll decides the result: if it went through but brought another byte, the caller sees a
// timeout, otherwise that poll's own error.
EKVStatus VLK4DolbyWidget::DolbyPollForResponse(unsigned char expected, int tries)
{
    if (tries <= 0 || expected == 0)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned char byte = 0;
    EKVStatus status = EKV_STATUS_FAILED;
    for (int poll = 0; poll < tries; ++poll)
    {
        status = DolbyPollModule(&byte);
        if (status == EKV_STATUS_SUCCESS && byte == expected)
        {
            return status;
        }
    }
    // A module that never said its result is ready has no result to read.
    return status == EKV_STATUS_SUCCESS ? EKV_STATUS_TIMEOUT : status;
}

// Bytes 4 and 5 of 0x12 and 0x34 give 0x1234. A failure part way stops the reading and leaves the
// caller's value as it was.
EKVStatus VLK4DolbyWidget::DolbyReadRegisterResults(unsigned short* value)
{
    unsigned char request[std::size(cResultRequest)];
    std::copy(std::begin(cResultRequest), std::end(cResultRequest), request);
    EKVStatus status = DolbySendString(request, static_cast<unsigned>(std::size(request)));
    unsigned char frame[cResultBytes] = {};
    for (unsigned i = 0; i < cResultBytes && status == EKV_STATUS_SUCCESS; ++i)
    {
        status = DolbySPIReceiveOneByte(&frame[i]);
    }
    if (status == EKV_STATUS_SUCCESS && value != nullptr)
    {
        *value = static_cast<unsigned short>((frame[cResultHigh] << 8) | frame[cResultLow]);
    }
    return status;
}

// The payload must not exceed cLongestPayload, which sizes the buffer. Reading parameter 5 of
// group 0 has the payload 60 05 and sends FB 82 80 02 02 60 05 99, eight bytes in all.
EKVStatus VLK4DolbyWidget::SendRequest(const unsigned char* payload, unsigned length)
{
    // Every parameter transaction talks to the decoder.
    mSendWord = cDecoderSendWord;
    mReceiveWord = cDecoderReceiveWord;
    unsigned char request[std::size(cRequestHeader) + 2 + cLongestPayload] = {};
    std::copy(std::begin(cRequestHeader), std::end(cRequestHeader), request);
    unsigned char* counted = request + std::size(cRequestHeader);
    counted[0] = static_cast<unsigned char>(length);
    std::copy(payload, payload + length, counted + 1);
    // The checksum starts at the length byte; the four header bytes are not part of it.
    counted[1 + length] = Checksum(counted, 1 + length);
    return DolbySendString(request, static_cast<unsigned>(std::size(cRequestHeader)) + length + 2);
}

// The steps must run in this order, each depending on the module having finished the one before,
// and a failure at one of them ends the transaction there. Only the low byte of the parameter
// number is sent.
EKVStatus VLK4DolbyWidget::ReadDolbyRegisterValue(unsigned group, unsigned parameter, unsigned short& value)
{
    if (group >= std::size(DolbyParameterAccessTable))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    const unsigned char payload[] = {static_cast<unsigned char>(DolbyParameterAccessTable[group].readAddress),
                                     static_cast<unsigned char>(parameter & 0xFF)};
    EKVStatus status = SendRequest(payload, static_cast<unsigned>(std::size(payload)));
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    unsigned char answer = 0;
    status = DolbySPIReceiveOneByte(&answer);
    if (status != EKV_STATUS_SUCCESS)
    {
        std::printf("status in %s at %d is %d \n", "ReadDolbyRegisterValue", __LINE__, status);
        return status;
    }
    // A refusal ends the read before polling, since no result will follow a request that was not
    // taken.
    if (answer != cRequestTaken)
    {
        // A run of refusals reports once, at its start.
        if (errorCount++ == 0)
        {
            std::printf("ReadDolbyRegisterValue(mpRegister %p): received 0x%02x from first read message\n",
                        static_cast<void*>(mpRegisterCache), answer);
            std::printf("\t\tExpected a 0x%02x from first read \n", cRequestTaken);
        }
        return EKV_STATUS_FAILED;
    }
    // Cleared as soon as the request is taken, whatever happens in the later steps.
    errorCount = 0;
    status = DolbyPollForResponse(cResultReady, cResultPolls);
    if (status != EKV_STATUS_SUCCESS)
    {
        std::printf("status in %s at %d is %d \n", "ReadDolbyRegisterValue", __LINE__, status);
        return status;
    }
    unsigned short result = 0;
    status = DolbyReadRegisterResults(&result);
    if (status != EKV_STATUS_SUCCESS)
    {
        std::printf("status in %s at %d is %d \n", "ReadDolbyRegisterValue", __LINE__, status);
        return status;
    }
    // The value is stored before the acknowledgement goes out, so the returned status is that of
    // the acknowledgement.
    value = result;
    return DolbySPISendOneByte(cAcknowledge);
}

// Writing 0x0123 to parameter 5 of group 0 makes the payload 61 05 01 23, high byte first, and its
// checksum with the length byte 04 is 0x72.
EKVStatus VLK4DolbyWidget::WriteDolbyRegisterValue(unsigned group, unsigned parameter, unsigned short value)
{
    // Only groups with a write address take writes; the others would send address 0.
    if (group >= std::size(DolbyParameterAccessTable) || DolbyParameterAccessTable[group].writeAddress == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    const unsigned char payload[] = {
        static_cast<unsigned char>(DolbyParameterAccessTable[group].writeAddress),
        static_cast<unsigned char>(parameter & 0xFF), static_cast<unsigned char>(value >> 8),
        static_cast<unsigned char>(value & 0xFF)};
    const EKVStatus status = SendRequest(payload, static_cast<unsigned>(std::size(payload)));
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    unsigned char answer = 0;
    return DolbySPIReceiveOneByte(&answer);
}
