#pragma once

// The HDMI input block's receiver chip and the block's own measurement words, as a board's register model
// sees them: the chip answers on the block's two I2C masters (port A at words 0 and 1, device address
// 0x30; port B at words 16 and 17, device address 0x34), and words 9 to 11 hold what the FPGA measures of
// the incoming signal. A test chooses a raster: the peer fills the chip's timing-detect registers
// (0x70-0x7D) as the chip reports them, its status registers (0x14 clock, 0x15 link, 0x8B pixel-clock
// measure) and the FPGA's words; the InfoFrame registers of port B are set apart. Both ports log every
// cycle.

#include "platform/sim/peers/SimLoggingI2cChipPeer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class SimI2cMasterPeer;
class SimRegisterSpace;

class SimHDMIReceiverPeer
{
public:
    static constexpr uint8_t cPortAAddress = 0x30;
    static constexpr uint8_t cPortBAddress = 0x34;
    static constexpr uint32_t cPortBWord = 16;
    static constexpr uint32_t cMeasurementWord = 9;
    static constexpr uint32_t cPixelCountWord = 10;
    static constexpr uint32_t cFramePeriodWord = 11;

    // The raster as the chip measures it: vertical counts per field (of the first field on an interlaced
    // raster), horizontal ones after pixel repetition.
    struct Raster
    {
        uint16_t hTotal;
        uint16_t hActive;
        uint16_t hFrontPorch;
        uint16_t hSync;
        uint16_t vTotal;
        uint16_t vActive;
        uint8_t vSyncPlusBackPorch;
        uint8_t vFrontPorch;
        bool interlaced;
        bool hSyncPositive;
        bool vSyncPositive;
        uint8_t depthCode; // the deep-colour code of register 0x70 bits 4-7
    };

    // What the FPGA measures: its rate and standard codes, and the counts behind the frequencies.
    struct Measurement
    {
        uint32_t rateCode;
        uint32_t standardCode;
        bool valid;
        bool locked;
        bool clock74;
        uint32_t pixelCount;  // 51.4984131 Hz steps
        uint32_t framePeriod; // 27 MHz ticks
    };

    // Claims the block's two masters with the chip's two ports attached; the peer lives as long as the
    // hooks do.
    static std::shared_ptr<SimHDMIReceiverPeer> Install(SimRegisterSpace& registers, uint32_t blockBase);

    SimHDMIReceiverPeer(SimRegisterSpace& registers, uint32_t blockBase);

    // The chip's detect registers and link status for a source, and the FPGA's words.
    void SetRaster(const Raster& raster);
    void SetLink(bool hdmi, bool clockPresent, uint8_t pixelClockMeasure);
    void SetMeasurement(const Measurement& measurement);
    // No source: every detect and status register 0, the measurement not valid.
    void SetNoSignal();
    // The AVI InfoFrame: the header at 0xA0-0xA2 and the data bytes from 0xA4.
    void SetAVIInfoFrame(const std::vector<uint8_t>& header, const std::vector<uint8_t>& data);
    // The SPD InfoFrame: header at 0x40-0x42, vendor at 0x44 (8 bytes), product at 0x4C (16), source at 0x5C.
    void SetSPDInfoFrame(const std::vector<uint8_t>& header, const std::string& vendor,
                         const std::string& product, uint8_t source);

    SimLoggingI2cChipPeer& PortA();
    SimLoggingI2cChipPeer& PortB();
    std::shared_ptr<SimI2cMasterPeer> MasterA() const;
    std::shared_ptr<SimI2cMasterPeer> MasterB() const;

private:
    SimRegisterSpace& mRegisters;
    uint32_t mBase;
    std::shared_ptr<SimLoggingI2cChipPeer> mpPortA;
    std::shared_ptr<SimLoggingI2cChipPeer> mpPortB;
    std::weak_ptr<SimI2cMasterPeer> mpMasterA;
    std::weak_ptr<SimI2cMasterPeer> mpMasterB;
};
