#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/VLK4ProductDevice.h"

#include <cstddef>
#include <cstdint>
#include <string>

class VLK4DeviceRegistration;
class VLK4ExpansionSlotWidget;
class VLK4Scaler4kWidget;

// The Trivak Ultra (device type 3). Besides its blocks it loads the FPGAs of its expansion boards from
// bit files, brings up the Aurora links of its expansion slots and reports firmware versions and dates.
// Its status text tells how far the set-up got.
class VLK4TrivakUltraDevice : public VLK4ProductDevice<VLK4TrivakUltraDevice>
{
public:
    static constexpr size_t cPathSize = 1024;

    VLK4TrivakUltraDevice();
    ~VLK4TrivakUltraDevice() override;

    using VLK4Device::Initialize;
    EKVStatus Initialize() override;
    // -9 when the hardware is disabled, -2 when the status register cannot be read or reads all ones.
    EKVStatus GetHardwareStatus() override;
    // -5 before the device is open.
    EKVStatus IsHardwareInitialized(bool& initialized) override;
    EKVStatus SetHardwareInitialized(bool initialized) override;
    // Loads the FPGAs (unless the board says it is initialised) and brings up the Aurora links.
    EKVStatus InitializeDeviceHardware() override;

    std::string GetFirmwareInfo();
    std::string GetFirmwareVersion();
    std::string GetFirmwareDate();
    std::string GetAEFirmwareInfo();
    std::string GetAEFirmwareVersion();
    std::string GetAEFirmwareDate();
    std::string GetVEFirmwareInfo();
    std::string GetVEFirmwareVersion();
    std::string GetVEFirmwareDate();
    EKVStatus ReadSerialNumber(std::string& serial);

    static const VLK4DeviceProduct& Table();

    // Checks a Xilinx bit-file header within the size given. On success text is " Date: <date> Time:
    // <time>" and date and time are the BCD words (YYYYMMDD, HHMMSS); else they are 0, text is
    // "  unknown" and the result -2.
    static EKVStatus parseBitfileHeader(const uint8_t* bytes, size_t size, std::string& text, unsigned& date,
                                        unsigned& time);

protected:
    EKVStatus loadFPGAs();
    EKVStatus loadFPGA(const char* path, unsigned long block, unsigned port, std::string& text,
                       unsigned& date, unsigned& time);
    void prepFPGAData();
    EKVStatus initAurora();
    EKVStatus initAuroraSlot(unsigned slot);
    EKVStatus initAuroraIF(VLK4ExpansionSlotWidget* slotBlock, VLK4Scaler4kWidget* scaler, unsigned slot);

    // The folder of the bit files, ending in '/'. The product's own; a test may point it elsewhere.
    static std::string sFirmwareFolder;

    char mAudioExpansionPath[cPathSize];
    char mVideoExpansionPath[cPathSize];
    char mScalerPath[cPathSize];

private:
    void FirmwareFailure(const char* operation, const char* message);
};
