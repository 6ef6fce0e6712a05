/*
 * Sets up the shared analog input logic for the component block and starts it on the component
 * connector.
 */
#include "vlk4/widgets/VLK4AnalogComponentInWidget.h"

VLK4AnalogComponentInWidget::VLK4AnalogComponentInWidget()
    : VLK4AnalogVideoInWidget(VLK4_Feature_AnalogComponentInWidget)
{
}

EKVStatus VLK4AnalogComponentInWidget::InitializeHardware()
{
    return SetInputSelect(VLK4_AnalogVideoInCompositeSelect_Component);
}
