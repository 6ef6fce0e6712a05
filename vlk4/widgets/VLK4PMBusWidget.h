#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The PMBus master of the board's FPGA, through which the library talks to the board's power converters
// and fan controller. Each transaction is one write of the control register followed by a wait for its
// busy bit to clear; a wait that fails is followed by one reset and one retry. Two-byte values travel
// least significant byte first, in the PMBus Linear11 format (a signed 5-bit exponent over a signed
// 11-bit mantissa) or, for the output voltage, Linear16 with the exponent -12. Found through its block
// feature; see the list in VLK4FeatureWidget.h.
//
// The first argument of the device operations is the 7-bit device address. Readings and texts are
// stored only when the transaction succeeds; a failed text read leaves an empty string.
class VLK4PMBusWidget : public VLK4FeatureWidget
{
public:
    VLK4PMBusWidget();

    // -12 when the device lacks the register bases or the instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetPage(unsigned address, unsigned page);
    virtual EKVStatus GetPage(unsigned address, unsigned& page);
    virtual EKVStatus SetPhase(unsigned address, unsigned phase);
    virtual EKVStatus GetPhase(unsigned address, unsigned& phase);
    virtual EKVStatus ReadVin(unsigned address, double& volts);
    virtual EKVStatus ReadVout(unsigned address, double& volts);
    virtual EKVStatus ReadIout(unsigned address, double& amps);
    virtual EKVStatus WriteFanSpeed(unsigned address, double value);
    virtual EKVStatus ReadFanSpeed(unsigned address, double& value);
    virtual EKVStatus ReadFanRpm(unsigned address, double& rpm);
    // The texts: text needs room for the bytes read and a terminating zero (19, 13, 13, 13, 7, 13 and 33
    // bytes). -6 for a null text.
    virtual EKVStatus ReadMfrID(unsigned address, char* text);
    virtual EKVStatus ReadMfrModel(unsigned address, char* text);
    virtual EKVStatus ReadMfrRevision(unsigned address, char* text);
    virtual EKVStatus ReadMfrLocation(unsigned address, char* text);
    virtual EKVStatus ReadMfrDate(unsigned address, char* text);
    virtual EKVStatus ReadMfrSerialNumber(unsigned address, char* text);
    virtual EKVStatus ReadDeviceID(unsigned address, char* text);

    // The command byte alone.
    virtual EKVStatus Send(unsigned char address, unsigned char command);
    // A write of count bytes (1 to 255; 0 gives -4). -6 for null data.
    virtual EKVStatus Send(unsigned char address, unsigned char command, unsigned char count,
                           unsigned char* data);
    virtual EKVStatus Receive(unsigned char address, unsigned char command, unsigned char& byte);
    // A read of count bytes (1 to 255; 0 gives -4). -6 for null data.
    virtual EKVStatus Receive(unsigned char address, unsigned char command, unsigned char count,
                              unsigned char* data);
    // Pulses the master's reset.
    virtual EKVStatus Reset();
    // Polls the busy bit every poll milliseconds: 2 once it reads clear, -3 when it still reads set after
    // the timeout.
    virtual EKVStatus WaitForDone(unsigned timeout, unsigned poll);
    virtual EKVStatus WriteControl(unsigned value);
    virtual EKVStatus ReadControl(unsigned& value);
    // A data register as a whole word; -4 for an index above 255.
    virtual EKVStatus WriteData(unsigned index, unsigned value);
    virtual EKVStatus ReadData(unsigned index, unsigned& value);

    // A read of count bytes of any command as a text; text needs count + 1 bytes. -6 for a null text.
    EKVStatus ReceiveText(unsigned address, unsigned command, unsigned count, char* text);

    double ConvertFromLinear11(unsigned short word);
    // 0 for 0 and for values too small for the format; values too large saturate the mantissa.
    unsigned short ConvertToLinear11(double value);
    double ConvertFromLinear16(unsigned short word);
    // Clamped to the signed 16-bit range.
    unsigned short ConvertToLinear16(double value);

private:
    // Writes the control word and waits; a failed wait is followed by a reset and one retry.
    EKVStatus Transact(unsigned control);
    EKVStatus ReadWord(unsigned address, unsigned command, unsigned short& word);
    EKVStatus WriteByte(unsigned address, unsigned command, unsigned value);
    EKVStatus ReceiveByte(unsigned address, unsigned command, unsigned& value);
};
