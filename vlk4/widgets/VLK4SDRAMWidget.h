#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The SDRAM access FIFO with its burst-size limits, which the block reads from the hardware the first
// time they are asked for (until a read gives usable limits, the defaults 64 and 1024 stand). Burst
// transfers themselves are not available: reads and writes check their arguments and then report -2.
class VLK4SDRAMWidget : public VLK4FeatureWidget
{
public:
    EKVStatus BuildRegisterIndex() override;
    VLK4SDRAMWidget();

    // Sets the FIFO's first control bit, and when that succeeds the second.
    virtual EKVStatus InitFIFO();
    // -11 below the minimum, off its multiples or above the maximum.
    virtual EKVStatus SetBurstSize(unsigned size);
    virtual unsigned GetBurstSize();
    virtual unsigned GetMaxBurstSize();
    virtual unsigned GetMinBurstSize();
    // 2 for nothing to move; -11 for an address off the minimum burst; otherwise -2.
    virtual EKVStatus Read(unsigned address, unsigned char* data, unsigned count);
    virtual EKVStatus Read(unsigned address, unsigned* data, unsigned count);
    // The same, and -11 for a count off the minimum burst.
    virtual EKVStatus Write(unsigned address, unsigned char* data, unsigned count);
    virtual EKVStatus Write(unsigned address, unsigned* data, unsigned count);

private:
    void ReadLimits();
    EKVStatus CheckTransfer(unsigned address, unsigned count, bool checkCount);

    bool mLimitsRead;
    unsigned mMaxBurstSize;
    unsigned mMinBurstSize;
    unsigned mBurstSize;
};
