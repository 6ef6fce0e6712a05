#pragma once

#include "vlk4/widgets/VLK4AnalogVideoInWidget.h"

// The analog composite input of the Dravine.
class VLK4AnalogCompositeInWidget : public VLK4AnalogVideoInWidget
{
public:
    VLK4AnalogCompositeInWidget();

    // Starts on the composite input.
    EKVStatus InitializeHardware() override;
};
