/*
 * Runs PMBus transactions by loading data registers, writing one control word that holds the
 * address, command, direction and byte count, and waiting for the busy bit to clear. The named
 * readings and settings narrow down to Send or Receive, which build the control word and hand it
 * to Transact, and the Linear11 and Linear16 converters turn two-byte words into doubles and back.
 * A status above 0 is success throughout, and zero or below is passed up to the caller. All
 * transactions on an instance share the same data and control registers, so one has to finish,
 * including the copying out of its bytes, before the next begins. Initialize has to succeed first,
 * since every register access is relative to mRegisterOffset.
 */
#include "vlk4/widgets/VLK4PMBusWidget.h"

#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <cmath>
#include <cstdint>

namespace
{

constexpr unsigned cAllBits = 0xFFFFFFFF;

// Registers, from the block's base: the data registers 0 to 254 and the control register.
constexpr unsigned cControl = 255;
constexpr unsigned cLastDataRegister = 255;
// The two directions use different parts of a data register: a byte to send goes into bits 0 to 7,
// while a received byte is taken from bits 8 to 15.
constexpr unsigned cWriteByteMask = 0xFF;
constexpr unsigned cReadByteShift = 8;

// The control register's fields.
constexpr unsigned cAddressShift = 8;
constexpr unsigned cAddressMask = 0x7F;
constexpr unsigned cPMBusRead = 0x20000;
constexpr unsigned cPMBusWrite = 0x40000;
constexpr unsigned cI2CReset = 0x80000;
// Has to stay in step with cI2CReset: 1 << 19 is 0x80000. Reset passes both, the mask for the
// field and the shift for its value.
constexpr unsigned cI2CResetShift = 19;
constexpr unsigned cI2CBusy = 0x400000;
// The count fills bits 24 to 31, the top of the word, so 255 is the largest it can hold.
constexpr unsigned cByteCountShift = 24;

constexpr unsigned cWaitTimeout = 500;
constexpr unsigned cWaitPoll = 1;

// The PMBus commands.
constexpr unsigned char cPage = 0x00;
constexpr unsigned char cPhase = 0x04;
constexpr unsigned char cFanCommand1 = 0x3B;
constexpr unsigned char cReadVin = 0x88;
constexpr unsigned char cReadVout = 0x8B;
constexpr unsigned char cReadIout = 0x8C;
constexpr unsigned char cReadFanSpeed1 = 0x90;
constexpr unsigned char cMfrId = 0x99;
constexpr unsigned char cMfrModel = 0x9A;
constexpr unsigned char cMfrRevision = 0x9B;
constexpr unsigned char cMfrLocation = 0x9C;
constexpr unsigned char cMfrDate = 0x9D;
constexpr unsigned char cMfrSerial = 0x9E;
constexpr unsigned char cDeviceId = 0xFD;

// The texts' lengths as the converters give them.
constexpr unsigned cMfrIdLength = 18;
constexpr unsigned cMfrTextLength = 12;
constexpr unsigned cMfrDateLength = 6;
constexpr unsigned cDeviceIdLength = 32;

// Linear11: a signed 5-bit exponent over a signed 11-bit mantissa.
constexpr int cMantissaBits = 11;
constexpr int cMantissaMax = 1023;
constexpr int cMantissaMin = -1024;
constexpr int cExponentMax = 15;
constexpr int cExponentMin = -16;
constexpr int cMantissaScaleBits = 9; // keeps |mantissa| under 1024
// Linear16: the exponent -12.
constexpr double cLinear16Scale = 4096.0;

// Builds the part shared by reads and writes; the callers add the direction bit and the byte
// count. Reading two bytes of command 0x8B from address 0x40 gives 0x408B here and 0x0202408B once
// the count and cPMBusRead are added. The masks keep an oversized address or command from spilling
// into neighbouring fields.
unsigned ControlWord(unsigned address, unsigned command)
{
    return ((address & cAddressMask) << cAddressShift) | (command & 0xFF);
}

// Flipping the sign bit and then subtracting its weight maps the upper half of the field to
// negative numbers. For the 5-bit value 26, 26 ^ 16 is 10, and 10 - 16 is -6; for 5, 5 ^ 16 is 21,
// and 21 - 16 is 5. Bits above the width are dropped first, so callers may pass a whole word.
int SignExtend(unsigned value, unsigned width)
{
    const unsigned sign = 1u << (width - 1);
    const unsigned field = value & ((1u << width) - 1);
    return static_cast<int>(field ^ sign) - static_cast<int>(sign);
}

} // namespace

VLK4PMBusWidget::VLK4PMBusWidget()
    : VLK4FeatureWidget(VLK4_Feature_PMBusWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4PMBusWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // Asked only after the base class has succeeded, because the query goes through the inherited
    // mpDeviceFeatures.
    return mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase) ? EKV_STATUS_SUCCESS
                                                                          : EKV_STATUS_ABSENT;
}

EKVStatus VLK4PMBusWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4PMBusRegisterIndex);
}

EKVStatus VLK4PMBusWidget::WriteControl(unsigned value)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cControl, value, cAllBits,
                                          0);
}

// Reads into a local so that the caller's value stays unchanged when the register read fails.
EKVStatus VLK4PMBusWidget::ReadControl(unsigned& value)
{
    unsigned read = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + cControl, &read, cAllBits, 0);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

EKVStatus VLK4PMBusWidget::WriteData(unsigned index, unsigned value)
{
    if (index > cLastDataRegister)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + index, value, cAllBits, 0);
}

// Gives the register word unshifted; picking the received byte out of bits 8 to 15 is left to
// Receive.
EKVStatus VLK4PMBusWidget::ReadData(unsigned index, unsigned& value)
{
    if (index > cLastDataRegister)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned read = 0;
    const EKVStatus status =
        mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + index, &read, cAllBits, 0);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

// Raises the reset bit and then lowers it, using the field's mask and shift where WriteControl
// replaces the whole word. If raising it fails, the second write is not attempted.
EKVStatus VLK4PMBusWidget::Reset()
{
    const unsigned reg = static_cast<unsigned>(mRegisterOffset) + cControl;
    const EKVStatus status = mpRegisterCache->RegisterWrite(reg, 1, cI2CReset, cI2CResetShift);
    if (status <= 0)
    {
        return status;
    }
    return mpRegisterCache->RegisterWrite(reg, 0, cI2CReset, cI2CResetShift);
}

EKVStatus VLK4PMBusWidget::WaitForDone(unsigned timeout, unsigned poll)
{
    unsigned control = 0;
    EKVStatus status = ReadControl(control);
    if (status <= 0)
    {
        return status;
    }
    // Checked once before the timer starts, so a transaction that has already finished costs no
    // sleep.
    if ((control & cI2CBusy) == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVTimer timer;
    timer.Start();
    for (;;)
    {
        EKVTime::Sleep(static_cast<int32_t>(poll));
        status = ReadControl(control);
        // A failed register read ends the wait at once with that status, without using up the rest
        // of the timeout.
        if (status <= 0)
        {
            return status;
        }
        // A clear bit is done even when it was read after the deadline: the transaction did finish.
        if ((control & cI2CBusy) == 0)
        {
            return EKV_STATUS_SUCCESS;
        }
        if (timer.ElapsedTime() > timeout)
        {
            return EKV_STATUS_TIMEOUT;
        }
    }
}

// Both waits can run to their full timeout, so a device that does not answer holds the caller for
// about twice cWaitTimeout plus the reset.
EKVStatus VLK4PMBusWidget::Transact(unsigned control)
{
    EKVStatus status = WriteControl(control);
    if (status <= 0)
    {
        return status;
    }
    // The status of the first wait is dropped, so a failed read of the control register leads to
    // the reset and retry just as a timeout does.
    if (WaitForDone(cWaitTimeout, cWaitPoll) > 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    status = Reset();
    if (status <= 0)
    {
        return status;
    }
    // The retry repeats only the control word; the data bytes that Send loaded are not written
    // again. A device that had already acted on the first attempt may receive the same command
    // twice.
    status = WriteControl(control);
    if (status <= 0)
    {
        return status;
    }
    return WaitForDone(cWaitTimeout, cWaitPoll);
}

// Leaves the byte count field at 0, which the overload with data refuses, so this is the way to
// send a command that carries no data.
EKVStatus VLK4PMBusWidget::Send(unsigned char address, unsigned char command)
{
    return Transact(ControlWord(address, command) | cPMBusWrite);
}

EKVStatus VLK4PMBusWidget::Send(unsigned char address, unsigned char command, unsigned char count,
                                unsigned char* data)
{
    if (count == 0)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (data == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The bytes have to be in place before Transact, because writing the control word starts the
    // transfer. The count is at most 255, so the last index is 254 and the loop stays below the
    // control register at 255.
    for (unsigned i = 0; i < count; i++)
    {
        const EKVStatus status = mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + i,
                                                                data[i], cWriteByteMask, 0);
        if (status <= 0)
        {
            return status;
        }
    }
    return Transact(ControlWord(address, command) | (unsigned{count} << cByteCountShift) | cPMBusWrite);
}

EKVStatus VLK4PMBusWidget::Receive(unsigned char address, unsigned char command, unsigned char& byte)
{
    unsigned char data = 0;
    const EKVStatus status = Receive(address, command, 1, &data);
    if (status > 0)
    {
        byte = data;
    }
    return status;
}

EKVStatus VLK4PMBusWidget::Receive(unsigned char address, unsigned char command, unsigned char count,
                                   unsigned char* data)
{
    if (count == 0)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (data == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    EKVStatus status =
        Transact(ControlWord(address, command) | (unsigned{count} << cByteCountShift) | cPMBusRead);
    if (status <= 0)
    {
        return status;
    }
    // The data registers are read only after the wait has succeeded, since until then they need
    // not hold this transaction's bytes.
    for (unsigned i = 0; i < count; i++)
    {
        unsigned word = 0;
        status = ReadData(i, word);
        if (status <= 0)
        {
            return status;
        }
        // Bytes are stored as they arrive, so if a later register read fails, the earlier part of
        // data has already been overwritten. The single-byte overload and ReadWord read into
        // locals to keep their outputs unchanged on failure.
        data[i] = static_cast<unsigned char>(word >> cReadByteShift);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4PMBusWidget::ReceiveText(unsigned address, unsigned command, unsigned count, char* text)
{
    if (text == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Done before the count is checked, so a refused count also leaves an empty string.
    text[0] = '\0';
    // Receive takes the count as an unsigned char, so without this check 256 would become 0 and
    // 257 would become 1.
    if (count > 0xFF)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    unsigned char* bytes = reinterpret_cast<unsigned char*>(text);
    const EKVStatus status = Receive(static_cast<unsigned char>(address), static_cast<unsigned char>(command),
                                     static_cast<unsigned char>(count), bytes);
    // On failure the terminator goes to the front, which hides any bytes already received. On
    // success it goes at index count, which is why text needs count + 1 bytes; a zero byte within
    // the received data ends the string sooner.
    text[status > 0 ? count : 0] = '\0';
    return status;
}

// Only the low 8 bits of value are sent, so 0x101 goes out as 1.
EKVStatus VLK4PMBusWidget::WriteByte(unsigned address, unsigned command, unsigned value)
{
    unsigned char byte = static_cast<unsigned char>(value);
    return Send(static_cast<unsigned char>(address), static_cast<unsigned char>(command), 1, &byte);
}

EKVStatus VLK4PMBusWidget::ReceiveByte(unsigned address, unsigned command, unsigned& value)
{
    unsigned char byte = 0;
    const EKVStatus status =
        Receive(static_cast<unsigned char>(address), static_cast<unsigned char>(command), byte);
    if (status > 0)
    {
        value = byte;
    }
    return status;
}

EKVStatus VLK4PMBusWidget::ReadWord(unsigned address, unsigned command, unsigned short& word)
{
    unsigned char bytes[2] = {0, 0};
    const EKVStatus status =
        Receive(static_cast<unsigned char>(address), static_cast<unsigned char>(command), 2, bytes);
    if (status > 0)
    {
        // The low byte comes first: bytes 0x00 and 0xD3 make 0xD300.
        word = static_cast<unsigned short>(bytes[0] | (bytes[1] << 8));
    }
    return status;
}

// In PMBus the page selects which output later paged commands refer to. The readings below do not
// set it themselves, so a caller after a particular output sets the page first.
EKVStatus VLK4PMBusWidget::SetPage(unsigned address, unsigned page)
{
    return WriteByte(address, cPage, page);
}

EKVStatus VLK4PMBusWidget::GetPage(unsigned address, unsigned& page)
{
    return ReceiveByte(address, cPage, page);
}

EKVStatus VLK4PMBusWidget::SetPhase(unsigned address, unsigned phase)
{
    return WriteByte(address, cPhase, phase);
}

EKVStatus VLK4PMBusWidget::GetPhase(unsigned address, unsigned& phase)
{
    return ReceiveByte(address, cPhase, phase);
}

EKVStatus VLK4PMBusWidget::ReadVin(unsigned address, double& volts)
{
    unsigned short word = 0;
    const EKVStatus status = ReadWord(address, cReadVin, word);
    if (status > 0)
    {
        volts = ConvertFromLinear11(word);
    }
    return status;
}

EKVStatus VLK4PMBusWidget::ReadVout(unsigned address, double& volts)
{
    unsigned short word = 0;
    const EKVStatus status = ReadWord(address, cReadVout, word);
    if (status > 0)
    {
        // The output voltage is the one reading in the Linear16 format; decoding it as Linear11
        // would take its top five bits for an exponent.
        volts = ConvertFromLinear16(word);
    }
    return status;
}

EKVStatus VLK4PMBusWidget::ReadIout(unsigned address, double& amps)
{
    unsigned short word = 0;
    const EKVStatus status = ReadWord(address, cReadIout, word);
    if (status > 0)
    {
        amps = ConvertFromLinear11(word);
    }
    return status;
}

EKVStatus VLK4PMBusWidget::WriteFanSpeed(unsigned address, double value)
{
    const unsigned short word = ConvertToLinear11(value);
    unsigned char bytes[2] = {static_cast<unsigned char>(word & 0xFF), static_cast<unsigned char>(word >> 8)};
    return Send(static_cast<unsigned char>(address), cFanCommand1, 2, bytes);
}

// Reads back the command register that WriteFanSpeed writes, so this is the commanded setting; the
// measured speed comes from ReadFanRpm.
EKVStatus VLK4PMBusWidget::ReadFanSpeed(unsigned address, double& value)
{
    unsigned short word = 0;
    const EKVStatus status = ReadWord(address, cFanCommand1, word);
    if (status > 0)
    {
        value = ConvertFromLinear11(word);
    }
    return status;
}

EKVStatus VLK4PMBusWidget::ReadFanRpm(unsigned address, double& rpm)
{
    unsigned short word = 0;
    const EKVStatus status = ReadWord(address, cReadFanSpeed1, word);
    if (status > 0)
    {
        rpm = ConvertFromLinear11(word);
    }
    return status;
}

EKVStatus VLK4PMBusWidget::ReadMfrID(unsigned address, char* text)
{
    return ReceiveText(address, cMfrId, cMfrIdLength, text);
}

EKVStatus VLK4PMBusWidget::ReadMfrModel(unsigned address, char* text)
{
    return ReceiveText(address, cMfrModel, cMfrTextLength, text);
}

EKVStatus VLK4PMBusWidget::ReadMfrRevision(unsigned address, char* text)
{
    return ReceiveText(address, cMfrRevision, cMfrTextLength, text);
}

EKVStatus VLK4PMBusWidget::ReadMfrLocation(unsigned address, char* text)
{
    return ReceiveText(address, cMfrLocation, cMfrTextLength, text);
}

EKVStatus VLK4PMBusWidget::ReadMfrDate(unsigned address, char* text)
{
    return ReceiveText(address, cMfrDate, cMfrDateLength, text);
}

EKVStatus VLK4PMBusWidget::ReadMfrSerialNumber(unsigned address, char* text)
{
    return ReceiveText(address, cMfrSerial, cMfrTextLength, text);
}

EKVStatus VLK4PMBusWidget::ReadDeviceID(unsigned address, char* text)
{
    return ReceiveText(address, cDeviceId, cDeviceIdLength, text);
}

// Bits 11 to 15 are the exponent and bits 0 to 10 the mantissa. For 0xD300 the exponent field is
// 26, meaning -6, and the mantissa is 768, so the result is 768 / 64 = 12.
double VLK4PMBusWidget::ConvertFromLinear11(unsigned short word)
{
    const int exponent = SignExtend(word >> cMantissaBits, 16 - cMantissaBits);
    const int mantissa = SignExtend(word, cMantissaBits);
    return std::ldexp(static_cast<double>(mantissa), exponent);
}

unsigned short VLK4PMBusWidget::ConvertToLinear11(double value)
{
    // Zero has to leave here because log2(0) is minus infinity, which cannot be converted to an
    // int; NaN has the same problem.
    if (value == 0.0 || std::isnan(value))
    {
        return 0;
    }
    // Starts one above the largest exponent so that an infinity, which skips the calculation
    // below, ends up in the saturation branch.
    int exponent = cExponentMax + 1;
    int mantissa = 0;
    if (std::isfinite(value))
    {
        // Picks the exponent that leaves the mantissa as many bits as fit. For 12, log2 is about
        // 3.58, so the exponent is 3 - 9 = -6 and the mantissa 12 * 64 = 768, which pack into
        // 0xD300. Truncation goes toward zero, so magnitudes below 1 use a smaller mantissa: 0.3
        // gives exponent -10 and mantissa 307.
        exponent = static_cast<int>(std::trunc(std::log2(std::fabs(value)))) - cMantissaScaleBits;
        if (exponent < cExponentMax + 1)
        {
            mantissa = static_cast<int>(std::trunc(std::ldexp(value, -exponent)));
        }
    }
    // Reached from a magnitude of 2^25 upward. The results are 1023 * 32768 = 33521664 for
    // positive values and -1024 * 32768 = -33554432 for negative ones.
    if (exponent > cExponentMax)
    {
        exponent = cExponentMax;
        mantissa = value > 0 ? cMantissaMax : cMantissaMin;
    }
    // With the exponent chosen as above, magnitudes of 1/256 or less end here: log2 of 1/256 is
    // -8, which gives -17.
    if (exponent < cExponentMin)
    {
        return 0;
    }
    // The casts to unsigned make shifting a negative exponent well defined, and narrowing to 16
    // bits keeps just its low five bits. The mask stops the sign bits of a negative mantissa from
    // overwriting the exponent.
    return static_cast<unsigned short>((static_cast<unsigned>(exponent) << cMantissaBits) |
                                       (static_cast<unsigned>(mantissa) & 0x7FF));
}

// The word is taken as signed, so 0x8000 and above read as negative and the range is -8 to just
// under 8. For example, 0x1333 is 4915, giving about 1.19995.
double VLK4PMBusWidget::ConvertFromLinear16(unsigned short word)
{
    return static_cast<int16_t>(word) / cLinear16Scale;
}

unsigned short VLK4PMBusWidget::ConvertToLinear16(double value)
{
    // NaN fails both range comparisons below and would reach the integer cast, whose result is
    // undefined for it.
    if (std::isnan(value))
    {
        return 0;
    }
    const double scaled = std::trunc(value * cLinear16Scale);
    // The limits are tested on the double, before the cast, because converting an out-of-range
    // double to int16_t is undefined. A value of 1.2 scales to 4915.2 and is stored as 4915, while
    // 8 scales to 32768 and is held at 0x7FFF.
    if (scaled >= 32767.0)
    {
        return 0x7FFF;
    }
    if (scaled <= -32768.0)
    {
        return 0x8000;
    }
    return static_cast<unsigned short>(static_cast<int16_t>(scaled));
}
