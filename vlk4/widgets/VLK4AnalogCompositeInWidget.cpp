/*
 * Sets up the shared analog input logic for the composite block and starts it on the composite
 * connector.
 */
#include "vlk4/widgets/VLK4AnalogCompositeInWidget.h"

VLK4AnalogCompositeInWidget::VLK4AnalogCompositeInWidget()
    : VLK4AnalogVideoInWidget(VLK4_Feature_AnalogCompositeInWidget)
{
}

EKVStatus VLK4AnalogCompositeInWidget::InitializeHardware()
{
    return SetInputSelect(VLK4_AnalogVideoInCompositeSelect_Composite);
}
