#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The boot block of the RQ7 frame synchroniser board: its product id, and the power, start-up and
// configuration flash of the board's co-processor (the VCP). The flash is written a 256-byte page at a
// time through a byte FIFO; the block then watches the FIFO's full and empty flags. Its diagnostics go
// to the standard error stream. Register failures are returned unchanged.
class VLK4RQ7BootWidget : public VLK4FeatureWidget
{
public:
    EKVStatus BuildRegisterIndex() override;
    static constexpr unsigned cPageSize = 256;

    VLK4RQ7BootWidget();

    // Bits 4-1 of the product register.
    EKVStatus GetProductID(unsigned& id);
    // True when the co-processor's absence bit is clear.
    EKVStatus isVCPPresent(bool& present);
    EKVStatus VCPPower(bool on);
    // Power, then the two start-up steps; the first failure is returned.
    EKVStatus Begin();
    EKVStatus End();
    EKVStatus VCPWriteEnable(bool enable);
    // Write enable, then the bulk erase command.
    EKVStatus VCPBulkEraseFlash();
    EKVStatus VCPWriteByte(unsigned char byte);
    EKVStatus VCPCommitPage();
    // The flag is false unless the read succeeds; a failed read is reported.
    EKVStatus isVCPWriteFIFOFull(bool& full);
    EKVStatus isVCPWriteFIFOEmpty(bool& empty);
    // Writes one flash page: the data, padded with 0xFF to the page size, then the program command, and
    // waits for the FIFO to drain. -2 for more than a page, for a failed flag read and when the FIFO does
    // not drain within 20 polls of 3 ms.
    EKVStatus VCPWritePage(unsigned char* data, unsigned short length, unsigned short page);

private:
    EKVStatus WriteControl(unsigned word);
    EKVStatus WriteCommand(unsigned command);
    EKVStatus ReadFIFOFlag(const char* operation, unsigned shift, bool& flag);
    EKVStatus WaitForFIFOEmpty(unsigned short page);
};
