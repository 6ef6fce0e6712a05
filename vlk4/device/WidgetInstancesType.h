#pragma once

#include "vlk4/device/VLK4WidgetType.h"

#include <cstdint>
#include <string>

// One kind of block on a device: its type, how many instances the device has, and the name of the
// lowest instance.
struct WidgetInstancesType
{
    VLK4WidgetType type = VLK4_WidgetType_None;
    uint16_t instances = 0;
    std::string name;
};
