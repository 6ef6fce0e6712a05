#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

#include <cstdint>

// The board's configuration engine: loads Xilinx FPGAs over slave-serial ports and reads the
// configuration flashes on its SPI ports (an XC3S50AN in-system flash or an S25FL128P SPI flash). Every
// SPI transaction ends with the device's SPI-master interrupt. The flash erase, program and verify
// operations come with the block's full build-out.
class VLK4ConfigFPGAWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cPortCount = 16;

    VLK4ConfigFPGAWidget();

    // Also takes the SPI interrupt mask and the port kinds from the features.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    // -4 for a port above 15; 2 for a configuration port, else -2.
    virtual EKVStatus ConfigureQuery(unsigned port);
    // Loads the data into the Xilinx FPGA on the port: -4 above 15, -2 for a port of another kind, -6
    // without data.
    virtual EKVStatus ConfigureFPGA(unsigned port, void* data, unsigned size);
    virtual EKVStatus FlashQuery(unsigned port);
    // Sizes in bytes by the port's flash; 0 for a port above 15 or without flash.
    virtual unsigned GetFlashSize(unsigned port);
    virtual unsigned GetFlashSectorSize(unsigned port);
    virtual unsigned GetFlashPageSize(unsigned port);
    // Reads whole words: the buffer must hold the length taken up to the next multiple of 4.
    virtual EKVStatus ReadFlash(unsigned port, unsigned address, void* data, unsigned length);

    virtual EKVStatus WriteConfigControl(unsigned value);
    virtual EKVStatus ReadConfigControl(unsigned& value);
    virtual EKVStatus VerifyWriteConfigControl(unsigned value);
    virtual EKVStatus WriteConfigData(unsigned value);
    virtual EKVStatus ReadConfigData(unsigned& value);
    virtual EKVStatus ReadConfigStatus(unsigned& value);
    virtual EKVStatus WriteFlashByteCount(unsigned value);
    virtual EKVStatus WriteFlashCommand(unsigned value);
    virtual EKVStatus WriteFlashData(unsigned value);
    virtual EKVStatus ReadFlashData(unsigned& value);
    virtual EKVStatus GetDeviceDNA(unsigned long long& dna);
    virtual EKVStatus GetFirmwareVersion(unsigned& version);

private:
    enum FlashKind : uint32_t
    {
        cFlashNone = 0,
        cFlashInSystem = 1, // XC3S50AN
        cFlashSpi = 2,      // S25FL128P
    };

    EKVStatus WriteRegister(unsigned offset, unsigned value);
    EKVStatus ReadRegister(unsigned offset, unsigned& value);
    // Waits until the port's status bit (INIT or DONE) reads as wanted.
    EKVStatus WaitConfigBit(unsigned port, unsigned bit, bool set, const char* which);
    EKVStatus FlashCommand(unsigned port, unsigned code, unsigned address, unsigned count, bool inSystem);
    EKVStatus ReadFlashWord(unsigned port, unsigned address, bool inSystem, uint8_t* bytes);
    EKVStatus ReadFlashWords(unsigned port, unsigned start, unsigned length, unsigned end, bool inSystem,
                             void* data);

    unsigned long long mSpiInterruptMask;
    uint32_t mConfigPorts[cPortCount];
    uint32_t mFlashPorts[cPortCount];
};
