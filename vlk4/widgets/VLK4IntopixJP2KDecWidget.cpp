/*
 * Drives a JPEG 2000 decoder core through FPGA registers and, behind them, an address and data
 * bridge (OPB) to the core's own registers. ResetDecoder brings the hardware and the software
 * counters to zero together, and StartDecoder then lets output be written. QueueFrame puts a
 * codestream into the next slot of a ring and sends a decode command to the PRP unit.
 * DecodeNextFrame asks the POP unit for the next picture, and WriteDecodedFrame sends it to a
 * memory address, waits for it and advances the output count. The input and output counts supply
 * the frame numbers in the commands, so they must stay in step with the core.
 */
#include "vlk4/widgets/VLK4IntopixJP2KDecWidget.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4InterruptLink.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace
{

// FPGA words of the block.
constexpr unsigned cOpbControl = 0;
// One bridge access uses several of these words in turn, which is why OpbRead and OpbWrite hold a
// lock over the whole sequence.
constexpr unsigned cOpbAddress = 1;
constexpr unsigned cOpbWriteData = 2;
constexpr unsigned cOpbReadData = 3;
constexpr unsigned cOpbStatus = 4;
constexpr unsigned cCurrentInputFrame = 19;
constexpr unsigned cCurrentOutputFrame = 20;
// Word 32 is the 0x20 named in the error messages. It carries reset bits at the bottom and the
// player state in its top four bits.
constexpr unsigned cVideoOutputControl = 32;
constexpr unsigned cVideoOutputMode = 33;
constexpr unsigned cOutputPitch = 39;
constexpr unsigned cOutputAddress = 40;
constexpr unsigned cOutputHandshake = 43;
// The four slot banks lie 32 words apart and are indexed by the same slot number: slot 5 has its
// length at word 53, address at 85, checksum at 117 and consumed count at 149.
constexpr unsigned cSlotLength = 48;
constexpr unsigned cSlotAddress = 80;
constexpr unsigned cSlotChecksum = 112;
constexpr unsigned cSlotConsumed = 144;

constexpr unsigned cOpbStartRead = 1;
constexpr unsigned cOpbStartWrite = 2;
// Covers both start bits, so starting a read also clears the write bit and the other way round,
// while bits 2 and 31 of the control word stay outside the mask.
constexpr unsigned cOpbStartMask = 0x3;
constexpr unsigned cOpbNoContinuousReadBit = 2;
constexpr unsigned cOpbResetBit = 31;
constexpr unsigned cOpbWaitMs = 50;
constexpr unsigned cOutputEnableBit = 12;
constexpr unsigned cHandshakeFailedBit = 0;
constexpr unsigned cHandshakeBusyBit = 1;
constexpr unsigned cHandshakeResetBit = 4;
// Shares the slot's length word with the byte count, so a length with this bit set does not
// compare equal to the plain size.
constexpr unsigned cGoBit = 0x80000000;
constexpr unsigned cLengthMask = 0x7FFFFFFF;
constexpr unsigned cSlotMask = 0x1F;
constexpr unsigned cPlayerStateMask = 0xF0000000;
constexpr unsigned cPlayerStateShift = 28;
constexpr unsigned cPlayerWaiting = 3;
// Register sync "Immediate" with StartPlay.
constexpr unsigned cStartPlayImmediate = 0x22000;

// Core registers behind the bridge, from a unit's base.
constexpr unsigned cUnitMain = 0x00;
// FIFO flags and the two FIFOs sit at the same offsets in the PRP and POP units, which lets
// ReadStatus serve both.
constexpr unsigned cUnitFifoStatus = 0x04;
constexpr unsigned cUnitCommand = 0x10;
constexpr unsigned cUnitStatusFifo = 0x18;
constexpr unsigned cFifoCommandWait = 0x40;
constexpr unsigned cFifoCommandEmpty = 0x80;
constexpr unsigned cFifoStatusEmpty = 0x800;
// This address and the next two are used on the bridge as they stand, without adding a unit's
// base.
constexpr unsigned cCoreResetDone = 0x14C;
constexpr unsigned cBufferStatus = 0x200;
constexpr unsigned cOutputDescriptors = 0x280;
constexpr unsigned cPRPRunning = 0x10;
constexpr unsigned cPOPPlayOnce = 0x12;

// The top byte of a command selects the operation, and the acknowledge is that byte with its high
// bit set: 0x71 is answered by 0xF1, 0x73 by 0xF3 and 0x74 by 0xF4.
constexpr unsigned cCommandClearInput = 0x71000000;
constexpr unsigned cCommandSetOptions = 0x73000000;
constexpr unsigned cCommandSetFrameRate = 0x74000000;
// The frame number is put into bits 16 to 23 of this command and the next one.
constexpr unsigned cCommandDecode = 0x10000001;
constexpr unsigned cCommandOutput = 0x12000001;
constexpr unsigned cAckClearInput = 0xF1;
constexpr unsigned cAckSetOptions = 0xF3;
constexpr unsigned cAckSetFrameRate = 0xF4;
constexpr unsigned cClearInputTimeoutMs = 500;
constexpr unsigned cCommandTimeoutMs = 50;
// The core numbers frames modulo 254.
constexpr int cFrameNumbers = 254;
// The bytes FF D9 that end every codestream, read as a little-endian 16-bit word.
constexpr unsigned cEndOfCodestream = 0xD9FF;
// QueueFrame wants this many free slots before it takes one, so at least three others are free at
// that moment.
constexpr int cMinimumFreeSlots = 4;

struct FrameRateCode
{
    int fps;
    unsigned code;
};

// SetFrameRate accepts exactly these rates and puts the code into the low byte of its command.
constexpr FrameRateCode intopixFrameRate[] = {
    {24, 0x80}, {25, 0x91}, {30, 0x92},  {48, 0x81},  {50, 0xA1},
    {60, 0xA2}, {96, 0xB0}, {100, 0xB1}, {120, 0xB2},
};

// Whole milliseconds, rounded down: 1999 microseconds count as 1. Timeout tests therefore fire
// only once the full number of milliseconds has passed.
uint64_t ElapsedMs(uint64_t startUs)
{
    return (EKVTime::GetSystemMicroseconds() - startUs) / 1000;
}

const char* BaseName(const char* path)
{
    const char* slash = std::strrchr(path, '/');
    return slash != nullptr ? slash + 1 : path;
}

} // namespace

// The counters start at 0 and checksum comparison is off until SetChecksumCheckEnabled turns it
// on. ResetDecoder clears the counters again but leaves the checksum setting alone.
VLK4IntopixJP2KDecWidget::VLK4IntopixJP2KDecWidget()
    : VLK4FeatureWidget(VLK4_Feature_IntopixJP2KDecWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mInterruptMask(0), mNextInputSlot(0), mInputCount(0),
      mOutputCount(0), mExpectedLength{}, mExpectedChecksum{}, mChecksumCheck(false)
{
}

EKVStatus VLK4IntopixJP2KDecWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4Widget::Initialize(control, instance);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Initialize failed\n");
        return status;
    }
    unsigned long base = 0;
    // Without a register base no register access could be addressed, so the instance is refused as
    // absent instead of falling back to base 0.
    if (FindRegisterBase(VLK4_Feature_IntopixJP2KDecWidget, base) <= 0)
    {
        Report(__LINE__, nullptr, "mWidgetIndex > values\n");
        return EKV_STATUS_ABSENT;
    }
    mRegisterOffset = base;
    // The default of 0 means no known interrupt bit. WriteDecodedFrame also watches the output
    // frame counter, so it does not depend on the interrupt alone.
    mInterruptMask = static_cast<unsigned long long>(
        mpDeviceFeatures->QueryInteger(VLK4_Feature_InterruptSource_IpxFrameDone, 0));
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4IntopixJP2KDecWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4IntopixJP2KDecRegisterIndex);
}

// Formats the caller's text first, then puts the file name, line and, if status is not null, its
// number in front. Longer text is cut at the buffer sizes, and the outer buffer is larger to leave
// room for the prefix. The result goes to stderr and to the debug log.
void VLK4IntopixJP2KDecWidget::Report(int line, const EKVStatus* status, const char* format, ...)
{
    char message[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof(message), format, arguments);
    va_end(arguments);
    char text[640];
    if (status != nullptr)
    {
        std::snprintf(text, sizeof(text), "%s:%d Error %d %s", BaseName(__FILE__), line, *status, message);
    }
    else
    {
        std::snprintf(text, sizeof(text), "%s:%d %s", BaseName(__FILE__), line, message);
    }
    std::fputs(text, stderr);
    // The finished text goes in as an argument of "%s", so a percent sign inside it is not taken
    // as a format again.
    EKVDebug::Report(56, 3, __FILE__, line, "%s", text);
}

// Words are counted from this instance's register base, so callers use the constants above for
// whichever instance they belong to.
EKVStatus VLK4IntopixJP2KDecWidget::RegisterWrite(unsigned word, unsigned value, unsigned mask,
                                                  unsigned shift)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + word, value, mask, shift);
}

EKVStatus VLK4IntopixJP2KDecWidget::RegisterRead(unsigned word, unsigned* value, unsigned mask,
                                                 unsigned shift)
{
    return mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + word, value, mask, shift);
}

// Polls until the masked and shifted field equals value. A timeout of 0 means no time limit. The
// register is read before the clock is checked, so even a very short timeout gets one look, and a
// failed read ends the wait at once with its own status.
EKVStatus VLK4IntopixJP2KDecWidget::RegisterWait(unsigned timeout, unsigned word, unsigned value,
                                                 unsigned mask, unsigned shift)
{
    const uint64_t start = EKVTime::GetSystemMicroseconds();
    for (unsigned poll = 0;; poll++)
    {
        unsigned read = 0;
        const EKVStatus status = RegisterRead(word, &read, mask, shift);
        if (status <= 0)
        {
            Report(__LINE__, &status, "Failed to read register 0x%08X\n", word);
            return status;
        }
        if (read == value)
        {
            return EKV_STATUS_SUCCESS;
        }
        if (timeout != 0 && ElapsedMs(start) >= timeout)
        {
            return EKV_STATUS_TIMEOUT;
        }
        // Most waits end within a few polls: only every tenth one yields the processor.
        if (poll % 10 == 0)
        {
            EKVTime::Sleep(1);
        }
    }
}

// Writes the address, starts the read, waits until the bridge is idle and only then fetches the
// data word. The lock spans all four steps, because another access in between would replace the
// address or the data. The caller's data is written only on success, and data may be null.
EKVStatus VLK4IntopixJP2KDecWidget::OpbRead(unsigned address, unsigned* data)
{
    EKVAutoLock hold(&mOpbLock);
    EKVStatus status = RegisterWrite(cOpbAddress, address, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write address 0x%08X\n", address);
        return status;
    }
    status = RegisterWrite(cOpbControl, cOpbStartRead, cOpbStartMask, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write opb ctl\n");
        return status;
    }
    status = OpbBusyWait();
    if (status <= 0)
    {
        Report(__LINE__, &status, "OPB Busy wait failed\n");
        return status;
    }
    unsigned value = 0;
    status = RegisterRead(cOpbReadData, &value, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to read data\n");
        return status;
    }
    if (data != nullptr)
    {
        *data = value;
    }
    return EKV_STATUS_SUCCESS;
}

// Address and data must both be in place before the start bit is written, since that bit launches
// the transfer. Waiting for idle before the lock is released means the next access finds the
// bridge free.
EKVStatus VLK4IntopixJP2KDecWidget::OpbWrite(unsigned address, unsigned data)
{
    EKVAutoLock hold(&mOpbLock);
    EKVStatus status = RegisterWrite(cOpbAddress, address, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write address 0x%08X\n", address);
        return status;
    }
    status = RegisterWrite(cOpbWriteData, data, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write data 0x%08X\n", data);
        return status;
    }
    status = RegisterWrite(cOpbControl, cOpbStartWrite, cOpbStartMask, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write opb ctl\n");
        return status;
    }
    status = OpbBusyWait();
    if (status <= 0)
    {
        Report(__LINE__, &status, "OPB Busy wait failed\n");
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

// Bit 0 of the status word is the busy flag. OpbRead and OpbWrite call this with mOpbLock held, so
// a stuck bridge blocks other users for about 50 ms at most per access.
EKVStatus VLK4IntopixJP2KDecWidget::OpbBusyWait()
{
    return RegisterWait(cOpbWaitMs, cOpbStatus, 0, 1, 0);
}

// Succeeds only once the unit reports the requested mode back, so callers may go on to steps that
// rely on it.
EKVStatus VLK4IntopixJP2KDecWidget::SetMode(unsigned unit, unsigned mode)
{
    EKVStatus status = OpbWrite(unit + cUnitMain, mode);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write mode\n");
        return status;
    }
    return WaitForMode(unit, mode);
}

EKVStatus VLK4IntopixJP2KDecWidget::WaitForMode(unsigned unit, unsigned mode)
{
    const uint64_t start = EKVTime::GetSystemMicroseconds();
    EKVStatus status = EKV_STATUS_TIMEOUT;
    for (;;)
    {
        unsigned value = 0;
        status = OpbRead(unit + cUnitMain, &value);
        if (status <= 0)
        {
            Report(__LINE__, &status, "OpbRead of 0x%X failed\n", unit);
            break;
        }
        // Only the low byte is the mode; the bits above carry other state, such as the POP buffer
        // number that ReadDecodedFrameInfo takes from bits 8 to 14. A word of 0x0312 therefore
        // matches mode 0x12.
        if ((value & 0xFF) == mode)
        {
            return EKV_STATUS_SUCCESS;
        }
        if (ElapsedMs(start) >= cOpbWaitMs)
        {
            status = EKV_STATUS_TIMEOUT;
            break;
        }
        EKVTime::SleepInMicroseconds(500);
    }
    Report(__LINE__, &status, "Wait for mode 0x%X at addr 0x%X failed\n", mode, unit);
    return status;
}

EKVStatus VLK4IntopixJP2KDecWidget::StopPRP()
{
    return SetMode(cPRP, 0);
}

EKVStatus VLK4IntopixJP2KDecWidget::StartPRP()
{
    const EKVStatus status = SetMode(cPRP, cPRPRunning);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to set start prp mode\n");
        return status;
    }
    // The mode has already been confirmed here; the extra 50 ms delay the return to the caller.
    EKVTime::Sleep(50);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4IntopixJP2KDecWidget::StopPOP()
{
    return SetMode(cPOP, 0);
}

EKVStatus VLK4IntopixJP2KDecWidget::PlayOncePOP()
{
    return SetMode(cPOP, cPOPPlayOnce);
}

// Takes words from the unit's status FIFO until it is empty or max words were read. The flag is
// checked before each word, so an empty FIFO gives success with a count of 0. With words null the
// entries are still removed and counted; otherwise words must have room for max entries.
EKVStatus VLK4IntopixJP2KDecWidget::ReadStatus(unsigned unit, unsigned max, unsigned* words, unsigned* count)
{
    unsigned read = 0;
    if (count != nullptr)
    {
        *count = 0;
    }
    for (unsigned i = 0; i < max; i++)
    {
        unsigned fifo = 0;
        EKVStatus status = OpbRead(unit + cUnitFifoStatus, &fifo);
        if (status <= 0)
        {
            Report(__LINE__, &status, "Opb Read 0x%X failed\n", unit + cUnitFifoStatus);
            return status;
        }
        if (fifo & cFifoStatusEmpty)
        {
            break;
        }
        unsigned word = 0;
        status = OpbRead(unit + cUnitStatusFifo, &word);
        if (status <= 0)
        {
            Report(__LINE__, &status, "Obp Read 0x%X failed\n", unit + cUnitStatusFifo);
            return status;
        }
        if (words != nullptr)
        {
            words[read] = word;
        }
        read++;
        // The count is updated after each word, so when a later read fails the caller still knows
        // how many entries are valid.
        if (count != nullptr)
        {
            *count = read;
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4IntopixJP2KDecWidget::ReadPRPStatus(unsigned max, unsigned* words, unsigned* count)
{
    return ReadStatus(cPRP, max, words, count);
}

EKVStatus VLK4IntopixJP2KDecWidget::ReadPOPStatus(unsigned max, unsigned* words, unsigned* count)
{
    return ReadStatus(cPOP, max, words, count);
}

// Drains up to 64 status words and keeps the last one read, dropping the older ones for good.
// False covers both an empty FIFO and a failed read, so callers cannot tell them apart and simply
// try again.
bool VLK4IntopixJP2KDecWidget::LastStatus(unsigned unit, unsigned* last)
{
    constexpr unsigned cMaxWords = 64;
    unsigned words[cMaxWords];
    unsigned count = 0;
    if (ReadStatus(unit, cMaxWords, words, &count) <= 0 || count == 0)
    {
        return false;
    }
    if (last != nullptr)
    {
        *last = words[count - 1];
    }
    return true;
}

// Tries ten times with a sleep of 1 ms after each miss, then returns without a result. A failed
// read counts as not empty. Callers cannot learn from this whether the FIFO did drain.
void VLK4IntopixJP2KDecWidget::WaitForEmptyCmdFifo(unsigned unit)
{
    for (unsigned i = 0; i < 10; i++)
    {
        unsigned fifo = 0;
        if (OpbRead(unit + cUnitFifoStatus, &fifo) > 0 && (fifo & cFifoCommandEmpty))
        {
            return;
        }
        EKVTime::Sleep(1);
    }
}

// Polls the PRP status FIFO until a word arrives, then compares its top byte with the expected
// acknowledge. The last pointer must not be null, as it is read after the loop. A different byte
// is EKV_STATUS_FAILED, silence until the timeout is EKV_STATUS_TIMEOUT, and SendCommand relies on
// that difference.
EKVStatus VLK4IntopixJP2KDecWidget::AwaitAcknowledge(unsigned acknowledge, unsigned timeout, unsigned* last)
{
    const uint64_t start = EKVTime::GetSystemMicroseconds();
    while (!LastStatus(cPRP, last))
    {
        if (ElapsedMs(start) >= timeout)
        {
            return EKV_STATUS_TIMEOUT;
        }
        EKVTime::SleepInMicroseconds(500);
    }
    return (*last >> 24) == acknowledge ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

// Each command reports a failed write of its own, whatever the failure, and a wrong acknowledge only once
// the write went through; an acknowledge that never comes is the -3 alone.
template <typename... Arguments>
EKVStatus VLK4IntopixJP2KDecWidget::SendCommand(unsigned command, unsigned acknowledge, unsigned timeout,
                                                const char* writeFailed, const char* ackFailed,
                                                Arguments... arguments)
{
    EKVStatus status = OpbWrite(cPRP + cUnitCommand, command);
    if (status <= 0)
    {
        Report(__LINE__, &status, writeFailed, arguments...);
        return status;
    }
    unsigned last = 0;
    status = AwaitAcknowledge(acknowledge, timeout, &last);
    if (status == EKV_STATUS_FAILED)
    {
        // The status follows the caller's own arguments, so each ackFailed format needs one more
        // conversion at its end than writeFailed has. Only the top byte is kept for printing.
        Report(__LINE__, nullptr, ackFailed, arguments..., last & 0xFF000000);
    }
    return status;
}

EKVStatus VLK4IntopixJP2KDecWidget::ClearInputBuffer()
{
    return SendCommand(cCommandClearInput, cAckClearInput, cClearInputTimeoutMs,
                       "Write PRP CMD to clear input buffer failed\n",
                       "Clear input buffer failed with status of 0x%08X");
}

// Looks the rate up before anything is sent, so an unsupported one leaves the core untouched. For
// 24 the command is 0x74000000 | 0x80, or 0x74000080, and the core must answer with a word whose
// top byte is 0xF4.
EKVStatus VLK4IntopixJP2KDecWidget::SetFrameRate(int fps)
{
    const FrameRateCode* rate = nullptr;
    for (const FrameRateCode& row : intopixFrameRate)
    {
        if (row.fps == fps)
        {
            rate = &row;
        }
    }
    if (rate == nullptr)
    {
        Report(__LINE__, nullptr, "%d is not a supported frame rate\n", fps);
        return EKV_STATUS_BAD_PARAMETER;
    }
    return SendCommand(cCommandSetFrameRate | rate->code, cAckSetFrameRate, cCommandTimeoutMs,
                       "Write PRP CMD to set fps to %d failed\n",
                       "Set frame rate %d failed with status of 0x%08X\n", fps);
}

// The 16-bit type keeps the options in the low half of the command, clear of the operation byte:
// options 0x0003 give 0x73000003.
EKVStatus VLK4IntopixJP2KDecWidget::SetOptions(unsigned short options)
{
    return SendCommand(cCommandSetOptions | options, cAckSetOptions, cCommandTimeoutMs,
                       "Write options 0x%hX failed\n", "Set options 0x%hX failed with status of 0x%08X\n",
                       options);
}

// The value is given unshifted as 0 or 1, with the bit number as the shift: bit 12 uses mask
// 0x1000. The mask names that bit alone, which matters in words shared by several functions.
EKVStatus VLK4IntopixJP2KDecWidget::SetBit(unsigned word, unsigned bit, unsigned value)
{
    return RegisterWrite(word, value, 1u << bit, bit);
}

// Pulses two reset bits one after the other: bit 31 of the bridge control word, held for 5 ms and
// followed by another 5 ms, then bit 1 of the video output word for 5 microseconds. A failure
// between set and clear returns with that bit still set.
EKVStatus VLK4IntopixJP2KDecWidget::ResetIntopix()
{
    EKVStatus status = SetBit(cOpbControl, cOpbResetBit, 1);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write opb ctl\n");
        return status;
    }
    EKVTime::SleepInMicroseconds(5000);
    status = SetBit(cOpbControl, cOpbResetBit, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write opb ctl\n");
        return status;
    }
    EKVTime::SleepInMicroseconds(5000);
    status = SetBit(cVideoOutputControl, 1, 1);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to set bit 1 of 0x20\n");
        return status;
    }
    EKVTime::SleepInMicroseconds(5);
    status = SetBit(cVideoOutputControl, 1, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to clear bit 1 of 0x20\n");
        return status;
    }
    EKVTime::SleepInMicroseconds(100);
    return EKV_STATUS_SUCCESS;
}

// With false this does nothing and reports success. With true it holds the player in reset until
// its state and input frame counter both read 0, then restarts it and waits for state 3, which
// QueueFrame accepts as waiting for input.
EKVStatus VLK4IntopixJP2KDecWidget::ResetInputStateMachine(bool reset)
{
    if (!reset)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVStatus status = SetBit(cVideoOutputControl, 0, 1);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write video out ctl\n");
        return status;
    }
    status = RegisterWait(cOpbWaitMs, cVideoOutputControl, 0, cPlayerStateMask, cPlayerStateShift);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to enter state 0\n");
        return status;
    }
    status = RegisterWait(cOpbWaitMs, cCurrentInputFrame, 0, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Wait for input frame to zero failed\n");
        return status;
    }
    // A write of the whole word, not of single bits: 0x22000 has bit 0 clear, so this also
    // releases the reset set above while it starts the player.
    status = RegisterWrite(cVideoOutputControl, cStartPlayImmediate, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write video out ctl\n");
        return status;
    }
    status =
        RegisterWait(cOpbWaitMs, cVideoOutputControl, cPlayerWaiting, cPlayerStateMask, cPlayerStateShift);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to enter state 3\n");
        return status;
    }
    EKVTime::Sleep(30);
    return EKV_STATUS_SUCCESS;
}

// Pulses the handshake reset, waits until the hardware's output frame counter reads 0, then pulses
// bit 18 of the video output word. ResetDecoder has set mOutputCount to 0 before this runs, so
// both sides count from the same start.
EKVStatus VLK4IntopixJP2KDecWidget::ResetOutputStateMachine()
{
    EKVStatus status = SetBit(cOutputHandshake, cHandshakeResetBit, 1);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to set output state machine reset high\n");
        return status;
    }
    EKVTime::SleepInMicroseconds(500);
    status = SetBit(cOutputHandshake, cHandshakeResetBit, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to set output state machine reset low\n");
        return status;
    }
    EKVTime::SleepInMicroseconds(500);
    status = RegisterWait(cOpbWaitMs, cCurrentOutputFrame, 0, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Wait for output frame to zero failed\n");
        return status;
    }
    status = SetBit(cVideoOutputControl, 18, 1);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to set bit 18 of 0x20\n");
        return status;
    }
    status = SetBit(cVideoOutputControl, 18, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to clear bit 18 of 0x20\n");
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4IntopixJP2KDecWidget::ClearInputGoBits()
{
    for (unsigned slot = 0; slot < cInputSlots; slot++)
    {
        // Writing the whole word removes the stored length together with the go bit, so
        // AvailableInputQueueSlots counts the slot as free.
        const EKVStatus status = RegisterWrite(cSlotLength + slot, 0, 0xFFFFFFFF, 0);
        if (status <= 0)
        {
            Report(__LINE__, &status, "Failed to clear go bit %d\n", slot);
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Stops at the first step that fails, which leaves the hardware partly reset; run it again from
// the start before queueing frames. After success the output enable bit is still off, so
// StartDecoder must follow before output is written.
EKVStatus VLK4IntopixJP2KDecWidget::ResetDecoder(int width, int, int fps)
{
    // Slot, counts and expected values describe frames that the reset discards. With mInputCount
    // back at 0, QueueFrame skips CheckSlot until the ring has been filled once again.
    mNextInputSlot = 0;
    mInputCount = 0;
    mOutputCount = 0;
    std::memset(mExpectedLength, 0, sizeof(mExpectedLength));
    std::memset(mExpectedChecksum, 0, sizeof(mExpectedChecksum));

    EKVStatus status = SetBit(cOpbControl, cOpbNoContinuousReadBit, 1);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to disable continuous OPB read\n");
        return status;
    }
    // Output writes are turned off first, so none are enabled while the units behind them are
    // being reset.
    status = SetBit(cVideoOutputMode, cOutputEnableBit, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to disable output writes\n");
        return status;
    }
    struct Step
    {
        EKVStatus (VLK4IntopixJP2KDecWidget::*run)();
        const char* message;
    };
    // The go bits go before the player restarts, otherwise it would find slots still marked as
    // holding frames.
    status = ClearInputGoBits();
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to clear input go bits\n");
        return status;
    }
    status = ResetInputStateMachine(true);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to reset input state machine\n");
        return status;
    }
    EKVTime::SleepInMicroseconds(100);
    // The order matters: the core leaves reset before its units are told to stop, and PRP has
    // confirmed mode 0 before it is sent the clear command.
    const Step steps[] = {
        {&VLK4IntopixJP2KDecWidget::ResetIntopix, "Failed to reset intopix\n"},
        {&VLK4IntopixJP2KDecWidget::StopPRP, "Failed to stop PRP\n"},
        {&VLK4IntopixJP2KDecWidget::StopPOP, "Failed to stop POP\n"},
        {&VLK4IntopixJP2KDecWidget::ClearInputBuffer, "Failed to clear input buffer\n"},
        {&VLK4IntopixJP2KDecWidget::ResetOutputStateMachine, "Failed to reset output state machine\n"},
    };
    for (const Step& step : steps)
    {
        status = (this->*step.run)();
        if (status <= 0)
        {
            Report(__LINE__, &status, "%s", step.message);
            return status;
        }
    }
    // Eight pixels of 36 bits make 36 bytes of a line.
    const int pitch = (width / 8) * 36;
    // A width of 1920 gives 240 groups and a pitch of 8640 bytes. The division drops a remainder,
    // so a width of 1924 also gives 8640.
    status = RegisterWrite(cOutputPitch, static_cast<unsigned>(pitch), 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Set pitch %d failed\n", pitch);
        return status;
    }
    // Rate and options are PRP commands that need an acknowledge, so they come after the resets
    // and the cleared input buffer.
    status = SetFrameRate(fps);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Set frame rate %d failed\n", fps);
        return status;
    }
    status = SetOptions(0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Set options failed\n");
        return status;
    }
    status = OpbWrite(cCoreResetDone, 2);
    if (status <= 0)
    {
        Report(__LINE__, &status, "OpbWrite failed\n");
        return status;
    }
    return EKV_STATUS_SUCCESS;
}

// Changes only bit 12 of the output mode word. Frames already queued and both counters are
// unaffected, so stopping and starting again needs no reset.
EKVStatus VLK4IntopixJP2KDecWidget::SetOutputEnable(bool enable)
{
    return SetBit(cVideoOutputMode, cOutputEnableBit, enable ? 1u : 0u);
}

EKVStatus VLK4IntopixJP2KDecWidget::StartDecoder()
{
    return SetOutputEnable(true);
}

EKVStatus VLK4IntopixJP2KDecWidget::StopDecoder()
{
    return SetOutputEnable(false);
}

// The same bit is the request and the busy flag: software sets it, and WaitForOutputIdle waits
// until it reads 0.
EKVStatus VLK4IntopixJP2KDecWidget::SetOutputGoBit()
{
    return SetBit(cOutputHandshake, cHandshakeBusyBit, 1);
}

// The result is compared with 0, so the bit can be left unshifted. A timeout of 0 waits without
// limit, as in RegisterWait.
EKVStatus VLK4IntopixJP2KDecWidget::WaitForOutputIdle(unsigned timeout)
{
    return RegisterWait(timeout, cOutputHandshake, 0, 1u << cHandshakeBusyBit, 0);
}

// The frame number comes from mOutputCount, which only WriteDecodedFrame advances, so a second
// call before that asks for the same number. With a count of 300 the number is 300 % 254 = 46, or
// 0x2E, and the command is 0x122E0001.
EKVStatus VLK4IntopixJP2KDecWidget::DecodeNextFrame()
{
    return OpbWrite(cPOP + cUnitCommand,
                    cCommandOutput | (static_cast<unsigned>(mOutputCount % cFrameNumbers) << 16));
}

EKVStatus VLK4IntopixJP2KDecWidget::ReadDecodedFrameInfo(unsigned* timecode, unsigned* userBits)
{
    unsigned main = 0;
    EKVStatus status = OpbRead(cPOP + cUnitMain, &main);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to read POP status\n");
        return status;
    }
    // The POP main register names the current buffer in bits 8 to 14, and each descriptor is 16
    // bytes long. A value of 0x0312 means buffer 3, with its timecode at 0x280 + 48 + 8 = 0x2B8
    // and its user bits at 0x2BC.
    const unsigned buffer = (main >> 8) & 0x7F;
    if (timecode != nullptr)
    {
        status = OpbRead(cOutputDescriptors + 16 * buffer + 8, timecode);
        if (status <= 0)
        {
            Report(__LINE__, &status, "Failed to read buffer %d timecode\n", buffer);
            return status;
        }
    }
    // Either pointer may be null to skip that read. If the second read fails, the timecode has
    // already been written.
    if (userBits != nullptr)
    {
        status = OpbRead(cOutputDescriptors + 16 * buffer + 12, userBits);
        if (status <= 0)
        {
            Report(__LINE__, &status, "Failed to read buffer %d userbits\n", buffer);
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Sets the target address, raises the go bit and waits for the frame by interrupt or by a change
// of the output frame counter. The address has to be written first because the go bit starts the
// transfer. EKV_STATUS_FAILED can also mean the frame finished but the hardware flagged it.
EKVStatus VLK4IntopixJP2KDecWidget::WriteDecodedFrame(unsigned address, unsigned timeout)
{
    const uint64_t begin = EKVTime::GetSystemMicroseconds();
    EKVStatus status = RegisterWrite(cOutputAddress, address, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Write output addres 0x%08X failed\n", address);
        return status;
    }
    status = SetOutputGoBit();
    if (status <= 0)
    {
        Report(__LINE__, &status, "Set busy bit failed\n");
        return status;
    }
    unsigned start = 0;
    status = RegisterRead(cCurrentOutputFrame, &start, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to read current output slot\n");
        return status;
    }
    // Four waits fit the timeout; a short timeout still waits at least a millisecond each time rather
    // than spinning on waits of no length.
    const unsigned waitMs = timeout / 4 > 0 ? timeout / 4 : 1;
    int tries = 0;
    for (;;)
    {
        unsigned long long fired = 0;
        // Anything but success, whether a timeout or an error, falls through to the counter check,
        // so a frame whose interrupt was not seen is still noticed. With a timeout of 100 this
        // happens every 25 ms.
        bool done = mpInterruptLink->WaitForInterrupt(mInterruptMask, waitMs, &fired) == EKV_STATUS_SUCCESS;
        if (!done)
        {
            unsigned current = 0;
            status = RegisterRead(cCurrentOutputFrame, &current, 0xFFFFFFFF, 0);
            if (status <= 0)
            {
                Report(__LINE__, &status, "Failed to read current output slot\n");
                return status;
            }
            done = current != start;
        }
        if (done)
        {
            break;
        }
        // The time runs from entry, so the register writes count too. The limit is tested after a
        // wait, which means a timeout of 0 still gets one wait of 1 ms.
        const uint64_t elapsed = ElapsedMs(begin);
        if (elapsed >= timeout)
        {
            Report(__LINE__, nullptr, "Timed out waiting for interrupt.  Tried %d times.  Elapsed %u\n",
                   tries, static_cast<unsigned>(elapsed));
            dump();
            return EKV_STATUS_TIMEOUT;
        }
        tries++;
    }
    // Counted before the handshake is examined, so a frame flagged as failed still uses up its
    // number and the next DecodeNextFrame asks for the following one. A timeout returns earlier
    // and leaves the count unchanged.
    mOutputCount++;
    unsigned handshake = 0;
    status = RegisterRead(cOutputHandshake, &handshake, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to read output ctl\n");
        return status;
    }
    return (handshake & (1u << cHandshakeFailedBit)) ? EKV_STATUS_FAILED : EKV_STATUS_SUCCESS;
}

// Counts the slots whose go bit is clear, reading every length register on each call. A failed
// read returns 0, which looks like a full queue, so QueueFrame keeps trying until its timeout.
int VLK4IntopixJP2KDecWidget::AvailableInputQueueSlots()
{
    int free = 0;
    for (unsigned slot = 0; slot < cInputSlots; slot++)
    {
        unsigned length = 0;
        const EKVStatus status = RegisterRead(cSlotLength + slot, &length, 0xFFFFFFFF, 0);
        if (status <= 0)
        {
            Report(__LINE__, nullptr, "Failed to read input frame %d len: Error %d\n", slot, status);
            return 0;
        }
        if ((length & cGoBit) == 0)
        {
            free++;
        }
    }
    return free;
}

EKVStatus VLK4IntopixJP2KDecWidget::SetChecksumCheckEnabled(bool enabled)
{
    mChecksumCheck = enabled;
    return EKV_STATUS_SUCCESS;
}

// Checks how the core handled the frame that used this slot one round earlier, just before
// QueueFrame overwrites the registers. Findings are only reported and never stop the new frame.
void VLK4IntopixJP2KDecWidget::CheckSlot(unsigned slot)
{
    // The slot was last used cInputSlots frames ago, so this is the number of the old frame,
    // counted from 0.
    const int frame = mInputCount - static_cast<int>(cInputSlots);
    unsigned length = 0;
    EKVStatus status = RegisterRead(cSlotLength + slot, &length, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to read input frame size\n");
        return;
    }
    unsigned consumedWords = 0;
    status = RegisterRead(cSlotConsumed + slot, &consumedWords, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to read output frame size\n");
        return;
    }
    // The hardware counts 32-bit words while lengths are in bytes: 0x400 words are 0x1000 bytes.
    // The go bit must be clear by now, or the length read above could not match the expected size.
    const unsigned consumed = 4 * consumedWords;
    if (mExpectedLength[slot] != length || consumed != length)
    {
        // The last number is an unsigned difference. If 0x1000 bytes were queued and only 0xFFC
        // consumed, it prints as 0xFFFFFFFC, meaning four bytes short.
        Report(__LINE__, nullptr,
               "Frame %d (inct %d, pos %d): size mismatch: Expected 0x%X, Reg 0x%X, got 0x%X - 0x%X\n", frame,
               mInputCount, slot, mExpectedLength[slot], length, consumed, consumed - length);
    }
    if (mChecksumCheck)
    {
        unsigned sum = 0;
        status = RegisterRead(cSlotChecksum + slot, &sum, 0xFFFFFFFF, 0);
        if (status <= 0)
        {
            Report(__LINE__, &status, "Failed to read frame checksum\n");
            return;
        }
        // The end marker is added to the hardware's sum before comparing, so the checksum handed
        // to QueueFrame must include it. The addition wraps at 32 bits.
        sum += cEndOfCodestream;
        if (sum != mExpectedChecksum[slot])
        {
            Report(__LINE__, nullptr,
                   "Frame %d (inct %d, pos %d, size 0x%X): checksum mismatch: Expected 0x%08X, got 0x%08X\n",
                   frame, mInputCount, slot, consumed, mExpectedChecksum[slot], sum);
        }
    }
}

// Waits for room, fills the next slot, marks it ready and sends the decode command for it. The
// timeout is measured from entry in most of the waits, but the wait for the slot's go bit starts
// its own clock, so the total can exceed it.
EKVStatus VLK4IntopixJP2KDecWidget::QueueFrame(unsigned address, unsigned size, unsigned timeout,
                                               unsigned checksum)
{
    const uint64_t start = EKVTime::GetSystemMicroseconds();
    const unsigned slot = mNextInputSlot;
    // The core consumes whole 32-bit words, and CheckSlot could never match a length that is not a
    // multiple of 4. A size of 0x1002 is refused before any register is touched.
    if (size % 4 != 0)
    {
        Report(__LINE__, nullptr, "Size 0x%X is not dword aligned\n", size);
        return EKV_STATUS_NOT_PAGE_ALIGNED;
    }
    while (AvailableInputQueueSlots() < cMinimumFreeSlots)
    {
        if (ElapsedMs(start) >= timeout)
        {
            Report(__LINE__, nullptr, "Timed out waiting for enough slots\n");
            return EKV_STATUS_TIMEOUT;
        }
        EKVTime::Sleep(1);
    }
    // Enough free slots overall does not prove that this one is free, and the ring is filled
    // strictly in order, so the slot's own go bit is awaited too.
    EKVStatus status = RegisterWait(timeout, cSlotLength + slot, 0, cGoBit, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Wait for slot %d go bit failed\n", slot);
        return status;
    }
    for (;;)
    {
        unsigned current = 0;
        status = RegisterRead(cCurrentInputFrame, &current, 0xFFFFFFFF, 0);
        if (status <= 0)
        {
            Report(__LINE__, &status, "Failed to read current input slot\n");
            return status;
        }
        // A clear go bit is not enough: the player may still be on this slot. It may be refilled
        // once the player has moved to another slot or sits in its waiting state. Right after a
        // reset the current slot is 0, but the state is 3, so the first frame passes.
        if ((current & cSlotMask) != slot)
        {
            break;
        }
        unsigned state = 0;
        status = RegisterRead(cVideoOutputControl, &state, cPlayerStateMask, cPlayerStateShift);
        if (status <= 0)
        {
            Report(__LINE__, &status, "Failed to read video out ctl\n");
            return status;
        }
        if (state == cPlayerWaiting)
        {
            break;
        }
        if (ElapsedMs(start) >= timeout)
        {
            Report(__LINE__, nullptr, "Timed out waiting for intopix to wait.  In %u, State %X\n", current,
                   state);
            return EKV_STATUS_TIMEOUT;
        }
        EKVTime::SleepInMicroseconds(500);
    }
    // In the first round the slot has no earlier frame, and there is nothing to compare with.
    if (mInputCount >= static_cast<int>(cInputSlots))
    {
        CheckSlot(slot);
    }
    status = RegisterWrite(cSlotAddress + slot, address, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write address 0x%08X to slot %d\n", address, slot);
        return status;
    }
    mExpectedChecksum[slot] = checksum;
    mExpectedLength[slot] = size;
    // The length goes in without the go bit, so it can be read back and compared while the slot is
    // not yet marked ready.
    status = RegisterWrite(cSlotLength + slot, size, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write size 0x%08X to slot %d\n", size, slot);
        return status;
    }
    unsigned readBack = 0;
    status = RegisterRead(cSlotLength + slot, &readBack, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to read input frame len\n");
        return status;
    }
    if (readBack != size)
    {
        // A mismatch is only reported; the full length is written once more below together with
        // the go bit.
        Report(__LINE__, nullptr, "Read size mismatch: Expected 0x%X, Got 0x%X\n", size, readBack);
    }
    // From here the slot is handed to the hardware, so address and expected values had to be
    // stored before this write.
    status = RegisterWrite(cSlotLength + slot, size | cGoBit, 0xFFFFFFFF, 0);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Failed to write size 0x%08X to slot %d\n", size, slot);
        return status;
    }
    // The command must not be written while the FIFO asks for a wait. A timeout here returns with
    // the go bit set but no decode command sent.
    for (;;)
    {
        unsigned fifo = 0;
        status = OpbRead(cPRP + cUnitFifoStatus, &fifo);
        if (status <= 0)
        {
            return status;
        }
        if ((fifo & cFifoCommandWait) == 0)
        {
            break;
        }
        if (ElapsedMs(start) >= timeout)
        {
            Report(__LINE__, nullptr, "Timed out waiting for cmd fifo to empty\n");
            return EKV_STATUS_TIMEOUT;
        }
        EKVTime::Sleep(5);
    }
    // Frame numbers wrap at 254, independently of the slot number. Frame 300 gets number 46, or
    // 0x2E, and the command 0x102E0001.
    const unsigned command = cCommandDecode | (static_cast<unsigned>(mInputCount % cFrameNumbers) << 16);
    status = OpbWrite(cPRP + cUnitCommand, command);
    if (status <= 0)
    {
        Report(__LINE__, &status, "Opb write 0x%X to 0x%X failed\n", cPRP + cUnitCommand, command);
        return status;
    }
    // Slot and count move together, and only after the command went out. Every earlier return
    // leaves both unchanged, so the next call uses the same slot and frame number again.
    mNextInputSlot = (slot + 1) % cInputSlots;
    mInputCount++;
    return EKV_STATUS_SUCCESS;
}

// Prints the software counters, unit states, buffer state and slot flags to stdout. Reading the
// status FIFOs empties them, so an acknowledge still waiting there is lost to a later
// AwaitAcknowledge.
void VLK4IntopixJP2KDecWidget::dump()
{
    std::printf("\n --- DUMP BEGIN ---\n");
    std::printf("INCT %d, INPOS %d, OUTCT %d\n", mInputCount, mNextInputSlot, mOutputCount);
    constexpr unsigned cMaxWords = 64;
    unsigned words[cMaxWords];
    unsigned count = 0;
    if (ReadPRPStatus(cMaxWords, words, &count) > 0)
    {
        for (unsigned i = 0; i < count; i++)
        {
            std::printf("%d: PRP STATUS %08X\n", i, words[i]);
        }
    }
    count = 0;
    if (ReadPOPStatus(cMaxWords, words, &count) > 0)
    {
        for (unsigned i = 0; i < count; i++)
        {
            std::printf("%d: POP STATUS %08X\n", i, words[i]);
        }
    }
    // The reads below are not checked. OpbRead leaves its output alone on failure, so a bridge
    // value that could not be read shows as 0.
    unsigned buffer = 0;
    unsigned control = 0;
    unsigned prpMain = 0;
    unsigned popMain = 0;
    unsigned input = 0;
    unsigned output = 0;
    unsigned opbControl = 0;
    OpbRead(cBufferStatus, &buffer);
    RegisterRead(cVideoOutputControl, &control, 0xFFFFFFFF, 0);
    OpbRead(cPRP + cUnitMain, &prpMain);
    OpbRead(cPOP + cUnitMain, &popMain);
    RegisterRead(cCurrentInputFrame, &input, 0xFFFFFFFF, 0);
    RegisterRead(cCurrentOutputFrame, &output, 0xFFFFFFFF, 0);
    RegisterRead(cOpbControl, &opbControl, 0xFFFFFFFF, 0);
    // The low byte of the buffer word is a count, with 0x100 as the empty flag and 0x200 as the
    // full flag: 0x203 prints as FULL with a count of 3.
    std::printf("BUF%s%s, CT %d | VOC %08X | PRP MAIN CSR %08X | POP MAIN CSR %08X\n",
                (buffer & 0x200) ? " FULL" : "", (buffer & 0x100) ? " EMPT" : "", buffer & 0xFF, control,
                prpMain, popMain);
    std::printf("NEXT %d / IN %u (%u)/ OUT %u (%u)/ BUF %08X / OPB CTL %08X\n", mNextInputSlot, input,
                input & cSlotMask, output, output & cSlotMask, buffer, opbControl);
    // Shows the first four output descriptors, four words each. The third word is the timecode and
    // the fourth the user bits, as in ReadDecodedFrameInfo.
    for (unsigned b = 0; b < 4; b++)
    {
        unsigned descriptor[4] = {};
        for (unsigned w = 0; w < 4; w++)
        {
            OpbRead(cOutputDescriptors + 16 * b + 4 * w, &descriptor[w]);
        }
        std::printf("%08X %08X %u %08X | ", descriptor[0], descriptor[1], descriptor[2], descriptor[3]);
    }
    std::printf("\n");
    for (unsigned slot = 0; slot < cInputSlots; slot++)
    {
        unsigned length = 0;
        RegisterRead(cSlotLength + slot, &length, 0xFFFFFFFF, 0);
        // A star marks a slot whose go bit is still set, meaning its frame has not been released
        // by the hardware.
        std::printf("%d%c ", slot, (length & cGoBit) ? '*' : ' ');
    }
    std::printf("\n\n");
}
