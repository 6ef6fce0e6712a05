#pragma once

#include <cstdint>

// Which connector an analog input block decodes.
enum VLK4AnalogVideoInCompositeSelect : uint32_t
{
    VLK4_AnalogVideoInCompositeSelect_Component = 0,
    VLK4_AnalogVideoInCompositeSelect_Composite = 1,
    // The composite signal on the component Y input.
    VLK4_AnalogVideoInCompositeSelect_CompositeOnY = 2,
    // Only read back: the register could not be read or holds no selection.
    VLK4_AnalogVideoInCompositeSelect_NotDetermined = 3,
};
