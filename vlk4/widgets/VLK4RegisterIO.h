#pragma once

#include "vlk4/widgets/VLK4Widget.h"

class VLK4RegisterCache;

// The raw register block that every device has: any device register, read and written through a
// register cache of the block's own, and a register index with one record per register map of the
// driver.
class VLK4RegisterIO : public VLK4Widget
{
public:
    VLK4RegisterIO();
    ~VLK4RegisterIO() override;

    // The base's Initialize, then the block's own register cache on the device's transport.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // One record per register map, for map 0, 1 and so on until the driver refuses one. The driver's
    // refusal that ends the walk is returned, except when it refuses map 0, which adds nothing and
    // gives 2.
    EKVStatus BuildRegisterIndex() override;

    // Forwarded to the block's own cache; -2 before Initialize.
    virtual EKVStatus RegisterRead(unsigned int reg, unsigned int* value, unsigned int mask,
                                   unsigned int shift);
    virtual EKVStatus RegisterWrite(unsigned int reg, unsigned int value, unsigned int mask,
                                    unsigned int shift);

protected:
    VLK4RegisterCache* mpOwnRegisterCache;
};
