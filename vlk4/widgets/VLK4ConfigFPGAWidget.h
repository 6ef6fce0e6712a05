#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

#include <atomic>
#include <cstdint>
#include <functional>

// The board's configuration engine: loads Xilinx FPGAs over slave-serial ports and erases, programs,
// verifies and reads the configuration flashes on its SPI ports (an XC3S50AN in-system flash with 264-byte
// pages, or an S25FL128P SPI flash with 256-byte pages and 64 KiB sectors). Every SPI transaction ends with
// the device's SPI-master interrupt. Flash writes run with the flash's protection lifted and put it back
// on however they end. One client at a time per instance: the operations share the command registers and
// the interrupt; only getProgress may be called from another thread.
class VLK4ConfigFPGAWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cPortCount = 16;

    VLK4ConfigFPGAWidget();

    EKVStatus BuildRegisterIndex() override;

    // Also takes the SPI interrupt mask and the port kinds from the features.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    // -4 for a port above 15; 2 for a configuration port, else -2.
    virtual EKVStatus ConfigureQuery(unsigned port);
    // Loads the data into the Xilinx FPGA on the port: -4 above 15, -2 for a port of another kind or
    // without status bits (4 and above), -6 without data, -4 for more data than the engine's count holds;
    // an odd last byte goes out padded with 0xFF.
    virtual EKVStatus ConfigureFPGA(unsigned port, void* data, unsigned size);
    virtual EKVStatus FlashQuery(unsigned port);
    // Sizes in bytes by the port's flash; 0 for a port above 15 or without flash.
    virtual unsigned GetFlashSize(unsigned port);
    virtual unsigned GetFlashSectorSize(unsigned port);
    virtual unsigned GetFlashPageSize(unsigned port);
    // Addresses and lengths in bytes of the flash's own pages (in-system: 264, also for erase) or
    // sectors (SPI erase: 0x10000; SPI program and verify: 256): -17 when not a multiple, -4 beyond the
    // flash, -6 without data, -2 for a port without flash, a mismatch, or a protection or write-enable
    // check that failed; -3 when the flash stays busy.
    virtual EKVStatus EraseFlash(unsigned port, unsigned address, unsigned length);
    virtual EKVStatus ProgramFlash(unsigned port, unsigned address, void* data, unsigned length);
    virtual EKVStatus VerifyFlash(unsigned port, unsigned address, void* data, unsigned length);
    // An aligned start fills the buffer with whole words (it must hold the length taken up to the next
    // multiple of 4); an unaligned one delivers exactly the bytes asked for, from the address asked for.
    // Cut at the end of the flash; -2 when nothing is left to read.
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

    // Percent done of the running SPI-flash erase, program or verify; 0 when none runs.
    unsigned getProgress() const;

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
    EKVStatus WaitSpiInterrupt(const char* report);
    EKVStatus ReadFlashWord(unsigned port, unsigned address, bool inSystem, uint8_t* bytes);
    EKVStatus ReadFlashStatus(unsigned port, unsigned code, bool inSystem, unsigned& status);
    // Reads the flash words that cover [address, end) and puts the bytes from address on into data.
    EKVStatus ReadFlashWords(unsigned port, unsigned address, unsigned end, bool aligned, bool inSystem,
                             void* data);

    // The in-system flash.
    EKVStatus XlnFlashReady(unsigned port, unsigned limitMs, unsigned pollMs);
    EKVStatus XlnFlashProtectDisable(unsigned port);
    EKVStatus XlnFlashProtectEnable(unsigned port);
    EKVStatus XlnFlashPageErase(unsigned port, unsigned page);
    EKVStatus XlnFlashWrite(unsigned port, unsigned offset, const uint8_t* data, unsigned length);
    EKVStatus XlnFlashProgram(unsigned port, unsigned page);
    EKVStatus XlnFlashSectorErase(unsigned port, unsigned address);
    EKVStatus XlnFlashSectorProtectErase(unsigned port);
    EKVStatus XlnFlashSectorProtectProgram(unsigned port, unsigned protection);
    EKVStatus XlnFlashSectorProtectRead(unsigned port, unsigned& protection);
    // -17 or -4 for a range the in-system flash cannot take.
    static EKVStatus CheckInSystemRange(unsigned address, unsigned length);
    EKVStatus EraseInSystemFlash(unsigned port, unsigned address, unsigned length);
    EKVStatus ProgramInSystemFlash(unsigned port, unsigned address, const uint8_t* data, unsigned length);
    EKVStatus VerifyInSystemFlash(unsigned port, unsigned address, const uint8_t* data, unsigned length);

    // The SPI flash.
    EKVStatus SpnFlashReady(unsigned port, unsigned limitMs, unsigned pollMs);
    EKVStatus SpnFlashWriteEnable(unsigned port);
    EKVStatus SpnFlashWriteStatus(unsigned port, unsigned value);
    EKVStatus SpnFlashProtectDisable(unsigned port);
    EKVStatus SpnFlashProtectEnable(unsigned port);
    // Identifies the SPI flash, lifts its protection and runs the steps in turn, counting each as progress;
    // the protection is put back whether they end well or not.
    EKVStatus RunUnprotectedSpi(unsigned port, unsigned steps,
                                const std::function<EKVStatus(unsigned step)>& step);
    EKVStatus SpnFlashSectorErase(unsigned port, unsigned address);
    EKVStatus SpnFlashProgram(unsigned port, unsigned address, const uint8_t* data, unsigned length);
    EKVStatus SpnFlashIdentify(unsigned port);
    EKVStatus EraseExternalFlash(unsigned port, unsigned address, unsigned length);
    EKVStatus ProgramExternalFlash(unsigned port, unsigned address, const uint8_t* data, unsigned length);
    EKVStatus VerifyExternalFlash(unsigned port, unsigned address, const uint8_t* data, unsigned length);

    unsigned long long mSpiInterruptMask;
    uint32_t mConfigPorts[cPortCount];
    uint32_t mFlashPorts[cPortCount];
    // 1 when the last identification found the flash with program and erase error bits.
    uint32_t mSpiFlashVariant;
    std::atomic<uint32_t> mProgressCount;
    std::atomic<uint32_t> mProgressTotal;
};
