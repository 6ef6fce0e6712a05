#pragma once

#include "vlk4/widgets/VLK4AnalogVideoInWidget.h"

// The Oskel's analog input, component or composite.
class VLK4AnalogVideoInOskelWidget : public VLK4AnalogVideoInWidget
{
public:
    VLK4AnalogVideoInOskelWidget();

    // Starts on the component input.
    EKVStatus InitializeHardware() override;
};
