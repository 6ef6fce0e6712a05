/*
 * Drives the power, start-up and flash programming of a co-processor through a handful of
 * registers. Control words step it through its start sequence, while flash work goes through an
 * address pair, a command register and a byte FIFO. VCPWritePage ties these together: it sets the
 * address, fills the FIFO with exactly one page, issues write enable and program, then polls until
 * the FIFO has drained. The fixed sleeps between these stages are part of the protocol, so the
 * order and the delays have to be kept. Erasing is a separate call that VCPWritePage does not
 * make.
 */
#include "vlk4/widgets/VLK4RQ7BootWidget.h"

#include "ekvstuff/system/EKVTime.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <cstdio>
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{
// Four bits starting at bit 1: a register value of 0x1A yields the id 13.
constexpr VLK4RegisterField cProductID = {0, 1, 4};
// Word 16 has two roles: written, it takes the power and start-up words below; read, it supplies
// the absence bit and the two FIFO flags.
constexpr VLK4RegisterField cControl = VLK4WholeRegister(16);
constexpr VLK4RegisterField cAbsent = {16, 3, 1};
constexpr unsigned cFIFOFullBit = 14;
constexpr unsigned cFIFOEmptyBit = 15;
constexpr VLK4RegisterField cAddressHigh = VLK4WholeRegister(17);
constexpr VLK4RegisterField cAddressLow = VLK4WholeRegister(18);
constexpr VLK4RegisterField cCommand = VLK4WholeRegister(19);
constexpr VLK4RegisterField cFIFOData = VLK4WholeRegister(20);

// Bit 4 is the only difference between power off and power on, and it stays set in both start
// words. The hold word drops bit 1, and the run word then adds bit 0.
constexpr unsigned cPowerOff = 0x8002;
constexpr unsigned cPowerOn = 0x8012;
constexpr unsigned cStartHold = 0x8010;
constexpr unsigned cStartRun = 0x8011;

constexpr unsigned cPageProgram = 2;
constexpr unsigned cWriteDisable = 4;
constexpr unsigned cWriteEnable = 6;
constexpr unsigned cBulkErase = 0xC7;

// Erased flash reads as 0xFF, so programming this value leaves the padded bytes in their erased
// state.
constexpr unsigned char cPadByte = 0xFF;
// The co-processor needs this long after the last FIFO write before it takes a command.
constexpr int32_t cSettleMicroseconds = 1050;
// Twenty polls of 3000 microseconds bound the wait to about 60 ms. cPollMilliseconds repeats the
// interval for the log message only and must be changed along with it.
constexpr int32_t cPollMicroseconds = 3000;
constexpr int cPolls = 20;
constexpr int cPollMilliseconds = 3;
} // namespace

VLK4RQ7BootWidget::VLK4RQ7BootWidget()
    : VLK4FeatureWidget(VLK4_Feature_RQ7BootWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature)
{
}

EKVStatus VLK4RQ7BootWidget::WriteControl(unsigned word)
{
    return cControl.Write(mpRegisterCache, mRegisterOffset, word);
}

EKVStatus VLK4RQ7BootWidget::WriteCommand(unsigned command)
{
    return cCommand.Write(mpRegisterCache, mRegisterOffset, command);
}

EKVStatus VLK4RQ7BootWidget::GetProductID(unsigned& id)
{
    return cProductID.Read(mpRegisterCache, mRegisterOffset, id);
}

// The hardware bit reports absence, so it is inverted here. Unlike the FIFO flag readers, a failed
// read leaves the caller's flag as it was.
EKVStatus VLK4RQ7BootWidget::isVCPPresent(bool& present)
{
    unsigned absent = 0;
    const EKVStatus status = cAbsent.Read(mpRegisterCache, mRegisterOffset, absent);
    if (status > 0)
    {
        present = absent == 0;
    }
    return status;
}

EKVStatus VLK4RQ7BootWidget::VCPPower(bool on)
{
    return WriteControl(on ? cPowerOn : cPowerOff);
}

EKVStatus VLK4RQ7BootWidget::Begin()
{
    for (const unsigned word : {cPowerOn, cStartHold, cStartRun})
    {
        const EKVStatus status = WriteControl(word);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Returns to the power-on word, which clears the run bit but does not cut the power;
// VCPPower(false) does that.
EKVStatus VLK4RQ7BootWidget::End()
{
    return WriteControl(cPowerOn);
}

EKVStatus VLK4RQ7BootWidget::VCPWriteEnable(bool enable)
{
    return WriteCommand(enable ? cWriteEnable : cWriteDisable);
}

// Success means only that both commands were written. There is no wait for the erase to finish, so
// the caller has to allow for it before programming pages.
EKVStatus VLK4RQ7BootWidget::VCPBulkEraseFlash()
{
    const EKVStatus status = WriteCommand(cWriteEnable);
    if (status <= 0)
    {
        return status;
    }
    return WriteCommand(cBulkErase);
}

EKVStatus VLK4RQ7BootWidget::VCPWriteByte(unsigned char byte)
{
    return cFIFOData.Write(mpRegisterCache, mRegisterOffset, byte);
}

EKVStatus VLK4RQ7BootWidget::VCPCommitPage()
{
    return WriteCommand(cPageProgram);
}

// Builds a one-bit field on the control word from the given bit number, so both flags share one
// read path. The operation name serves only the error message.
EKVStatus VLK4RQ7BootWidget::ReadFIFOFlag(const char* operation, unsigned shift, bool& flag)
{
    flag = false;
    unsigned value = 0;
    const EKVStatus status =
        VLK4RegisterField{cControl.word, shift, 1}.Read(mpRegisterCache, mRegisterOffset, value);
    if (status > 0)
    {
        flag = value != 0;
    }
    else
    {
        fprintf(stderr, "%s failed with status: %d\n", operation, static_cast<int>(status));
    }
    return status;
}

EKVStatus VLK4RQ7BootWidget::isVCPWriteFIFOFull(bool& full)
{
    return ReadFIFOFlag("isVCPWriteFIFOFull", cFIFOFullBit, full);
}

EKVStatus VLK4RQ7BootWidget::isVCPWriteFIFOEmpty(bool& empty)
{
    return ReadFIFOFlag("isVCPWriteFIFOEmpty", cFIFOEmptyBit, empty);
}

// Sleeps before each read, so even a FIFO that is already empty costs one 3 ms interval. A failed
// flag read ends the wait at once with EKV_STATUS_FAILED in place of the register's own status.
EKVStatus VLK4RQ7BootWidget::WaitForFIFOEmpty(unsigned short page)
{
    int polls = 0;
    bool empty = false;
    while (polls < cPolls)
    {
        EKVTime::SleepInMicroseconds(cPollMicroseconds);
        polls++;
        if (isVCPWriteFIFOEmpty(empty) <= 0)
        {
            fprintf(stderr, "Failure reading register for VCP FIFO empty for page %d\n", page);
            return EKV_STATUS_FAILED;
        }
        if (empty)
        {
            break;
        }
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    if (!empty)
    {
        EKVTime::SleepInMicroseconds(cPollMicroseconds);
        polls++;
        fprintf(stderr, "Timeout waiting for VCP FIFO empty for page %d\n", page);
        status = EKV_STATUS_FAILED;
    }
    if (polls > 1)
    {
        fprintf(stderr, "FIFO empty after %d tries (%d msec)\n", polls, polls * cPollMilliseconds);
    }
    return status;
}

// A length of 0 is valid, even with null data, and programs a page made entirely of padding.
EKVStatus VLK4RQ7BootWidget::VCPWritePage(unsigned char* data, unsigned short length, unsigned short page)
{
    static const char* const cName = "VCPWritePage";
    if (length > cPageSize)
    {
        fprintf(stderr, "%s: Cannot write %d, please write in blocks <= %d\n", cName, length,
                static_cast<int>(cPageSize));
        return EKV_STATUS_FAILED;
    }
    if (length > 0 && data == nullptr)
    {
        return EKV_STATUS_MISSING;
    }

    // The byte address is page * 256, split over two 16-bit halves: page 0x1234 is address
    // 0x123400, so the high register gets 0x12 and the low one 0x3400.
    EKVStatus status = cAddressHigh.Write(mpRegisterCache, mRegisterOffset, page >> 8);
    if (status > 0)
    {
        status =
            cAddressLow.Write(mpRegisterCache, mRegisterOffset, (static_cast<unsigned>(page) << 8) & 0xFFFF);
    }
    // Both loops test status first, so one failed write stops the data and the padding alike.
    for (unsigned i = 0; status > 0 && i < length; i++)
    {
        status = VCPWriteByte(data[i]);
        if (status <= 0)
        {
            fprintf(stderr, "%s: Failed to write 0x%02X to byte %d\n", cName, data[i], static_cast<int>(i));
        }
    }
    // Carries on where the data ended so that the FIFO always receives 256 bytes; 200 data bytes
    // are followed by 56 of padding.
    for (unsigned i = length; status > 0 && i < cPageSize; i++)
    {
        status = VCPWriteByte(cPadByte);
        if (status <= 0)
        {
            fprintf(stderr, "%s: Failed to write 0xFF padding to byte %d\n", cName, static_cast<int>(i));
        }
    }
    if (status <= 0)
    {
        EKVTime::SleepInMicroseconds(cSettleMicroseconds);
        return status;
    }

    bool full = false;
    if (isVCPWriteFIFOFull(full) <= 0)
    {
        return EKV_STATUS_FAILED;
    }
    // A FIFO that is not full is only logged, and the page is still programmed.
    if (!full)
    {
        fprintf(stderr, "Fifo is not full after writing page %d\n", page);
    }

    EKVTime::SleepInMicroseconds(cSettleMicroseconds);
    // Write enable has to come directly before the program command, and this is repeated for every
    // page.
    status = VCPWriteEnable(true);
    if (status > 0)
    {
        status = VCPCommitPage();
    }
    if (status <= 0)
    {
        return status;
    }

    status = WaitForFIFOEmpty(page);
    if (status <= 0)
    {
        return status;
    }
    EKVTime::SleepInMicroseconds(cPollMicroseconds);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4RQ7BootWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4RQ7BootRegisterIndex);
}
