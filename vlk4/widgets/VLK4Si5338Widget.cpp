/*
 * Brings a clock generator chip to lock along two paths: the FPGA's control word, reached through
 * the register cache, and the chip's own registers, reached through the I2C object. Initialize
 * creates that object once the base class has succeeded, so it has to run before
 * InitializeHardware. InitializeHardware then combines bank select, masked chip writes, the FPGA's
 * whole-set load and the copying of calibration values. A status above 0 counts as success, and
 * the first step with any other status ends the procedure.
 */
#include "vlk4/widgets/VLK4Si5338Widget.h"

#include "ekvstuff/system/EKVTime.h"
#include "vlk4/device/VLK4I2cIo.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{
// The control word "i2cControl", word 0 of the block.
constexpr unsigned cBankSelect = 0x8000;
constexpr unsigned cBankSelectShift = 15;
// Each mask is one bit and its shift is that bit's number, as in 1 << 25 = 0x2000000. Change the
// two together, because the methods below pass and compare plain 0 and 1.
constexpr unsigned cWriteAllRegs = 0x2000000;
constexpr unsigned cWriteAllRegsShift = 25;
constexpr unsigned cWARPending = 0x4000000;
constexpr unsigned cWARPendingShift = 26;

// The chip's registers the lock procedure touches.
constexpr unsigned char cOutputEnable = 230;
constexpr unsigned char cLossOfLockMask = 241;
constexpr unsigned char cStatus = 218;
constexpr unsigned char cCalibrationOverride = 49;
constexpr unsigned char cSoftReset = 246;
constexpr unsigned char cCalibration45 = 45;
constexpr unsigned char cCalibration46 = 46;
constexpr unsigned char cCalibration47 = 47;
// Registers 235 and 236 are copied whole into 45 and 46, but only the low two bits of 237 go into
// 47, whose upper six bits are then set to 5. If 237 reads 0x02, register 47 ends as 0x14 + 0x02 =
// 0x16.
constexpr unsigned char cReadBack235 = 235;
constexpr unsigned char cReadBack236 = 236;
constexpr unsigned char cReadBack237 = 237;
// Loss-of-lock running again after the soft reset.
constexpr unsigned char cLossOfLockRunning = 0x65;
// Register 218: loss of signal on the inputs and loss of lock.
constexpr unsigned char cLossBits = 0x1C;
} // namespace

VLK4Si5338Widget::VLK4Si5338Widget()
    : VLK4FeatureWidget(VLK4_Feature_Si5338Widget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

// Defined here because the header only forward-declares VLK4I2cIo, and the unique_ptr needs the
// complete type to delete it.
VLK4Si5338Widget::~VLK4Si5338Widget() = default;

EKVStatus VLK4Si5338Widget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // Comes after the base call because the object works at mRegisterOffset. If the first
    // Initialize fails in the base, the pointer stays null, which is what the chip methods test
    // for.
    mpI2cIo = std::make_unique<VLK4I2cIo>();
    return mpI2cIo->Initialize(mpRegisterCache, static_cast<unsigned>(mRegisterOffset), cDeviceAddress);
}

EKVStatus VLK4Si5338Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4Si5338RegisterIndex);
}

EKVStatus VLK4Si5338Widget::SetI2CBankSelect(VLK4Si5338BankSelect bank)
{
    unsigned bit = 0;
    switch (bank)
    {
    case VLK4_Si5338BankSelect_Registers0To254:
        bit = 0;
        break;
    case VLK4_Si5338BankSelect_Registers256To347:
        bit = 1;
        break;
    default:
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset), bit, cBankSelect,
                                          cBankSelectShift);
}

EKVStatus VLK4Si5338Widget::GetI2CBankSelect(VLK4Si5338BankSelect& bank)
{
    unsigned bit = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset), &bit,
                                                           cBankSelect, cBankSelectShift);
    if (status <= 0)
    {
        bank = static_cast<VLK4Si5338BankSelect>(0);
        return status;
    }
    bank = bit == 1 ? VLK4_Si5338BankSelect_Registers256To347 : VLK4_Si5338BankSelect_Registers0To254;
    return status;
}

EKVStatus VLK4Si5338Widget::I2C_ReadModifyWrite(unsigned char reg, unsigned char value, unsigned char mask,
                                                unsigned char shift)
{
    if (!mpI2cIo)
    {
        return EKV_STATUS_FAILED;
    }
    const auto field = static_cast<unsigned char>((value << shift) & mask);
    if (mask == 0xFF)
    {
        return mpI2cIo->RegisterWrite(reg, field);
    }
    unsigned char old = 0;
    const EKVStatus status = mpI2cIo->RegisterRead(reg, old);
    if (status <= 0)
    {
        return status;
    }
    // The kept bits and the field never overlap, so the sum equals an OR. With value 5, mask 0xFC,
    // shift 2 and an old 0x03, the field is 0x14 and the register becomes 0x17.
    return mpI2cIo->RegisterWrite(reg, static_cast<unsigned char>((old & ~mask) + field));
}

EKVStatus VLK4Si5338Widget::ReadPending(unsigned& pending)
{
    return mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset), &pending, cWARPending,
                                         cWARPendingShift);
}

EKVStatus VLK4Si5338Widget::Hardware_WriteAllRegs(bool wait)
{
    const EKVStatus status = mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset), 1,
                                                            cWriteAllRegs, cWriteAllRegsShift);
    if (status <= 0 || !wait)
    {
        return status;
    }
    // Sleeps before each read, so success comes after 20 ms at the earliest and the timeout after
    // at least 20 * 20 = 400 ms.
    for (unsigned poll = 0; poll < cLoadPolls; poll++)
    {
        EKVTime::Sleep(cLoadPollMilliseconds);
        // Reset to 1 on every pass, so only a successful read of 0 can end the wait.
        unsigned pending = 1;
        if (ReadPending(pending) > 0 && pending == 0)
        {
            return EKV_STATUS_SUCCESS;
        }
    }
    return EKV_STATUS_TIMEOUT;
}

bool VLK4Si5338Widget::Hardware_WriteAllRegs_Pending()
{
    unsigned pending = 0;
    if (ReadPending(pending) <= 0)
    {
        pending = 0;
    }
    return pending == 0;
}

// The outputs are switched off near the start and on again by the last write, so a step that fails
// in between returns with them still off. The register bank is selected first because the chip
// registers used here all lie in the 0 to 254 bank.
EKVStatus VLK4Si5338Widget::InitializeHardware()
{
    if (!mpI2cIo)
    {
        return EKV_STATUS_FAILED;
    }
    EKVStatus status = mpI2cIo->Start();
    if (status <= 0)
    {
        return status;
    }
    EKVTime::Sleep(cSettleMilliseconds);

    // Outputs off and loss-of-lock paused while the FPGA loads the whole register set.
    if ((status = SetI2CBankSelect(VLK4_Si5338BankSelect_Registers0To254)) <= 0 ||
        (status = I2C_ReadModifyWrite(cOutputEnable, 1, 0x10, 4)) <= 0 ||
        (status = I2C_ReadModifyWrite(cLossOfLockMask, 1, 0x80, 7)) <= 0 ||
        (status = Hardware_WriteAllRegs(true)) <= 0)
    {
        return status;
    }
    unsigned char value = 0;
    // The input clock's state is read as the chip's sequence asks; it does not decide anything yet.
    if ((status = mpI2cIo->RegisterRead(cStatus, value)) <= 0 ||
        (status = I2C_ReadModifyWrite(cCalibrationOverride, 0, 0x80, 7)) <= 0 ||
        (status = I2C_ReadModifyWrite(cSoftReset, 1, 0x02, 1)) <= 0)
    {
        return status;
    }
    EKVTime::Sleep(cSettleMilliseconds);
    // Replaces the whole register. Bit 7 is clear in 0x65, which undoes the pause set before the
    // load.
    if ((status = mpI2cIo->RegisterWrite(cLossOfLockMask, cLossOfLockRunning)) <= 0 ||
        (status = mpI2cIo->RegisterRead(cStatus, value)) <= 0)
    {
        return status;
    }
    // The PLL's calibration, copied into the registers that the calibration override then uses.
    if ((status = mpI2cIo->RegisterRead(cReadBack237, value)) <= 0 ||
        (status = I2C_ReadModifyWrite(cCalibration47, value, 0x03, 0)) <= 0 ||
        (status = mpI2cIo->RegisterRead(cReadBack236, value)) <= 0 ||
        (status = mpI2cIo->RegisterWrite(cCalibration46, value)) <= 0 ||
        (status = mpI2cIo->RegisterRead(cReadBack235, value)) <= 0 ||
        (status = mpI2cIo->RegisterWrite(cCalibration45, value)) <= 0 ||
        (status = I2C_ReadModifyWrite(cCalibration47, 5, 0xFC, 2)) <= 0 ||
        (status = I2C_ReadModifyWrite(cCalibrationOverride, 1, 0x80, 7)) <= 0 ||
        (status = I2C_ReadModifyWrite(cOutputEnable, 0, 0x10, 4)) <= 0)
    {
        return status;
    }
    status = mpI2cIo->RegisterRead(cStatus, value);
    if (status <= 0)
    {
        return status;
    }
    // 0x1C covers bits 2 to 4, so a status of 0x10 fails while 0x01 passes and returns the read's
    // own status. The outputs are already on at this point, even when the result is a failure.
    return (value & cLossBits) != 0 ? EKV_STATUS_FAILED : status;
}
