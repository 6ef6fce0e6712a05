/*
 * Sets up the shared analog input logic for the Oskel's block and starts it on the component
 * connector.
 */
#include "vlk4/widgets/VLK4AnalogVideoInOskelWidget.h"

VLK4AnalogVideoInOskelWidget::VLK4AnalogVideoInOskelWidget()
    : VLK4AnalogVideoInWidget(VLK4_Feature_AnalogVideoInOskelWidget)
{
}

EKVStatus VLK4AnalogVideoInOskelWidget::InitializeHardware()
{
    return SetInputSelect(VLK4_AnalogVideoInCompositeSelect_Component);
}
