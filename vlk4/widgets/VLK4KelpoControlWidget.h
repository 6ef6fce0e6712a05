#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The Kelpo's control block: register access relative to the block, and the FPGA's die temperature.
class VLK4KelpoControlWidget : public VLK4FeatureWidget
{
public:
    EKVStatus BuildRegisterIndex() override;
    VLK4KelpoControlWidget();

    // The register cache's operations on the block's register base + offset.
    EKVStatus RegisterWrite(unsigned offset, unsigned value, unsigned mask, unsigned shift);
    EKVStatus RegisterRead(unsigned offset, unsigned* value, unsigned mask, unsigned shift);
    // Degrees Celsius from the System Monitor's 16-bit reading (its top ten bits and their fraction); a
    // failed read counts as a reading of 0.
    float FPGADieTemp();
};
