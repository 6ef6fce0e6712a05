#pragma once

#include "vlk4/widgets/VLK4AnalogVideoInWidget.h"

// The analog component input of the Dravine and the Zefra Rack.
class VLK4AnalogComponentInWidget : public VLK4AnalogVideoInWidget
{
public:
    VLK4AnalogComponentInWidget();

    // Starts on the component input.
    EKVStatus InitializeHardware() override;
};
