#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

#include <memory>

class VLK4I2cIo;

// The LMH1983 video clock generator that locks the device's video clocks to a reference input, reached
// through the I2C bridge at the block's registers (device address 0x66). The block starts the chip with a
// fixed register load, resets it with a read-modify-write of its control register, tests lock, and
// translates the format the chip detects on its reference into a video format. Found through its block
// feature; see the list in VLK4FeatureWidget.h.
//
// All chip accesses go through the I2C object, whose lock serialises them; every operation gives -2 before
// Initialize has made it.
class VLK4GenlockWidget : public VLK4FeatureWidget
{
public:
    // The chip's 7-bit device address.
    static constexpr unsigned char cDeviceAddress = 0x66;
    // The chip's settling time after the reset list, before the three loop-filter writes.
    static constexpr int cResetMilliseconds = 200;

    VLK4GenlockWidget();
    ~VLK4GenlockWidget() override;

    // The base's, -12 for an instance the device lacks, then the I2C object on the block's two words.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // ResetLMH1983, then Start.
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // Writes the start list: the control register, then the output mode twice, last with the device's
    // crosspoint mode (0x00 without one).
    virtual EKVStatus Start();
    // True only when the lock status reads and has its four high bits set.
    virtual bool IsLocked();
    // The detected reference's format with its defaults; an unknown code gives format 0 with 2. -6 without
    // a configuration.
    virtual EKVStatus GetReferenceConfiguration(VLK4VideoConfiguration* configuration);
    // Format 0 with the failure when the chip cannot be read.
    virtual EKVStatus GetReferenceFormat(VLK4VideoFormat& format);
    virtual EKVStatus ResetI2c();
    // The reset list with the control register's reset bit set, the settling pause and the loop-filter
    // writes. A failing read of the control register writes nothing; the loop-filter writes are not
    // checked: the status is the reset list's.
    virtual EKVStatus ResetLMH1983();
    // The value is stored only when the read succeeds.
    virtual EKVStatus PeekLMH1983Register(unsigned char reg, unsigned char& value);
    virtual EKVStatus PokeLMH1983Register(unsigned char reg, unsigned char value);

private:
    // The device's crosspoint mode for this instance, the last byte of both lists.
    unsigned char CrosspointMode() const;

    std::unique_ptr<VLK4I2cIo> mpI2cIo;
};
