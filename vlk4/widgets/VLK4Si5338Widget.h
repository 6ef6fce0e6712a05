#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4Si5338BankSelect.h"

#include <memory>

class VLK4I2cIo;

// The FPGA block that reaches the board's clock generator over I2C. The FPGA can load the chip's whole
// register set by itself; InitializeHardware wraps that load in the chip's programming sequence (outputs
// off, loss-of-lock paused, load, PLL calibration, calibration values copied, outputs on) and reports
// whether the chip ended up locked. Found through its block feature; see the list in VLK4FeatureWidget.h.
//
// All chip accesses go through the I2C object, whose lock serialises them.
class VLK4Si5338Widget : public VLK4FeatureWidget
{
public:
    // The chip's 7-bit device address.
    static constexpr unsigned char cDeviceAddress = 0x70;
    // The whole-set load is polled this many times, this far apart.
    static constexpr unsigned cLoadPolls = 20;
    static constexpr int cLoadPollMilliseconds = 20;
    // The chip's start-up and its PLL lock.
    static constexpr int cSettleMilliseconds = 275;

    VLK4Si5338Widget();
    ~VLK4Si5338Widget() override;

    // The base's, then the I2C object on the block's two words.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // The lock procedure: the first failing step's status; -3 when the whole-set load never ends; -2 when
    // the chip reports loss of signal or lock at the end.
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // -4 for a bank other than the two.
    virtual EKVStatus SetI2CBankSelect(VLK4Si5338BankSelect bank);
    // 0 when the read fails.
    virtual EKVStatus GetI2CBankSelect(VLK4Si5338BankSelect& bank);

    // Writes (value << shift) & mask into the chip register, keeping the bits outside mask; a mask of
    // 0xFF replaces the register without reading it. -2 before Initialize.
    EKVStatus I2C_ReadModifyWrite(unsigned char reg, unsigned char value, unsigned char mask,
                                  unsigned char shift);
    // Starts the FPGA's load of the whole register set; with wait, polls until it ends: 2, or -3 after
    // the last poll. A failing poll read does not end the wait.
    EKVStatus Hardware_WriteAllRegs(bool wait);
    // True when no load is running (also when the read fails).
    bool Hardware_WriteAllRegs_Pending();

private:
    EKVStatus ReadPending(unsigned& pending);

    std::unique_ptr<VLK4I2cIo> mpI2cIo;
};
