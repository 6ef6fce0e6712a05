#pragma once

#include "ekvstuff/system/EKVLock.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/widgets/VLK4CTLFrameRateConverterEnums.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// An outside frame-rate converter module. A few FPGA registers control it directly (bypass, scan,
// offsets, output format, lock and green-frame status); everything else lives in the module's own 16-bit
// registers, reached through an SPI bridge: the block writes a sub-address and a data word, waits for the
// bridge and reads results back. The lock serialises the bridge between threads.
class VLK4CTLFrameRateConverterWidget : public VLK4FeatureWidget
{
public:
    VLK4CTLFrameRateConverterWidget();

    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // A module register: with a mask other than 0xFFFF its other bits are read first and kept.
    virtual EKVStatus WriteSPIRegister(unsigned char sub, unsigned short value, unsigned short mask,
                                       unsigned short shift);
    virtual EKVStatus ReadSPIRegister(unsigned char sub, unsigned short& value, unsigned short mask,
                                      unsigned short shift);
    virtual EKVStatus SPIReset();
    // Ten reads of the busy bit at most: -2 when all ten were made.
    virtual EKVStatus SPIWaitForWriteNotBusy();
    virtual EKVStatus SPIWaitForBusNotBusy();
    virtual EKVStatus SetSPIReadEnable(bool enable, bool* previous);
    virtual EKVStatus GetSPIReadEnable(bool& enabled);
    virtual EKVStatus SetSPISubaddress(unsigned char sub);
    virtual EKVStatus GetSPISubaddress(unsigned char& sub);
    // The input scan and the module's PsF mode; the first failure, else 2.
    virtual EKVStatus SetInputVideoFormat(VLK4VideoFormat format);
    virtual EKVStatus GetInputVideoFormat(VLK4VideoFormat& format);
    // -2 for a format the module cannot send, nothing written.
    virtual EKVStatus SetOutputVideoFormat(VLK4VideoFormat format);
    virtual EKVStatus GetOutputVideoFormat(VLK4VideoFormat& format);
    virtual EKVStatus BypassConverter(bool bypass);
    virtual EKVStatus GetBypassConverter(bool& bypass);
    virtual EKVStatus SetInputInterlacedScan(bool interlaced);
    virtual EKVStatus GetInputInterlacedScan(bool& interlaced);
    virtual EKVStatus PsFModeEnable(bool enable);
    virtual EKVStatus FreeRunEnable(bool enable);
    virtual EKVStatus TPGEnable(bool enable);
    virtual EKVStatus GetTPGEnable(bool& enabled);
    virtual EKVStatus SetVerticalOffset(unsigned lines);
    virtual EKVStatus SetHorizontalOffset(unsigned clocks);
    virtual EKVStatus GetStatus(unsigned& status);
    virtual bool IsPresentFRC();
    virtual EKVStatus GetInputVideoStatus(VLK4VideoFormat& format,
                                          VLK4CTLFrameRateConverterSdiTransport& transport, bool& present);
    virtual EKVStatus GetOutputVideoStatus(bool& first, bool& second);
    virtual EKVStatus GetRevisionCode(unsigned short& revision);
    virtual EKVStatus ResetVCP(bool wait);
    virtual EKVStatus ResetVcpSdiRcvr();
    virtual EKVStatus GetVideoUnlockedStatus(bool& unlocked);
    // -4 above 255.
    virtual EKVStatus SetUnlockStretchCount(unsigned count);
    virtual EKVStatus GetUnlockStretchCount(unsigned& count);
    virtual EKVStatus SetGreenFrameDetectEnable(bool enable);
    virtual EKVStatus GetGreenFrameDetectEnable(bool& enabled);
    virtual EKVStatus IsGreenFrameOutput(bool& green);
    virtual EKVStatus InitializeDetailEnhancement();

    // The module's settings for an output format (false when it has none) and the format of a module
    // format code (Unknown for an unmapped code): constant tables shared by every block.
    static bool FindOutputSettings(VLK4VideoFormat format, frcOutput_t& settings);
    static VLK4VideoFormat FormatForModuleCode(uint16_t code);

private:
    EKVStatus WaitNotBusy(unsigned shift);
    EKVStatus ReadFlag(unsigned word, unsigned shift, bool& flag);

    EKVLock mBridgeLock;
};
