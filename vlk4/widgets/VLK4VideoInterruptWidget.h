#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"

// The enable, active and clear words of 32 video interrupts: bit i of each belongs to interrupt i.
class VLK4VideoInterruptWidget : public VLK4FeatureWidget
{
public:
    VLK4VideoInterruptWidget();

    // The three words bit by bit and the auxiliary data word, on a device that places the block.
    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetEnableBits(unsigned bits);
    virtual EKVStatus GetEnableBits(unsigned& bits);
    virtual EKVStatus GetActiveBits(unsigned& bits);
    virtual EKVStatus SetClearBits(unsigned bits);
};
