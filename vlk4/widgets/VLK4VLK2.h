#pragma once

#include "vlk4/widgets/VLK4Widget.h"

// The registers of the older boards, described for register browsers: the block that the VLK2 device
// carries in place of hardware blocks. It has no register access of its own.
class VLK4VLK2 : public VLK4Widget
{
public:
    static constexpr unsigned long cRegisterCount = 256;

    VLK4VLK2();

    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // Registers 0 to 255 by their names (the description is the name), with the fields of registers 0,
    // 119 and 120.
    EKVStatus BuildRegisterIndex() override;

    // -2 always; the value is left alone.
    virtual EKVStatus RegisterWrite(unsigned int reg, unsigned int value, unsigned int mask,
                                    unsigned int shift, unsigned long long flags);
    virtual EKVStatus RegisterRead(unsigned int reg, unsigned int* value, unsigned int mask,
                                   unsigned int shift, unsigned long long flags);
};
