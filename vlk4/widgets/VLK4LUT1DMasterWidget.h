#pragma once

#include "vlk4/common/VLK4LUTConfiguration.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

class VLK4VideoLut;
struct VLK4LUTData;

// The LUT master kept in software: two banks of three-channel curves and the bank the host writes, held
// in the driver's virtual registers. Placed through its block feature among the virtual registers; a
// device without it is refused, so the write bank never lands at virtual word 48 of another block.
class VLK4LUT1DMasterWidget : public VLK4FeatureWidget
{
public:
    static constexpr unsigned cBankCount = 2;

    VLK4LUT1DMasterWidget();

    // Starts on bank 0.
    EKVStatus InitializeHardware() override;

    // -4 above bank 1, nothing written.
    virtual EKVStatus SetWriteBank(unsigned bank);
    virtual EKVStatus GetWriteBank(unsigned& bank);
    // Each -4 above bank 1 or channel 2.
    virtual EKVStatus WriteLUTData(unsigned bank, unsigned channel, VLK4LUTData& data);
    virtual EKVStatus ReadLUTData(unsigned bank, unsigned channel, VLK4LUTData& data);
    // Rebuilds all three tables of the bank.
    virtual EKVStatus GenerateLUTS(unsigned bank, unsigned channel);
    virtual EKVStatus GetLUTPtr(unsigned bank, unsigned channel, VLK4VideoLut& lut);

private:
    static bool inRange(unsigned bank, unsigned channel);

    VLK4LUTConfiguration mBanks[cBankCount];
};
