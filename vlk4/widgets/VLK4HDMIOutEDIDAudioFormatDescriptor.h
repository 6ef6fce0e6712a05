#pragma once

#include "vlk4/common/VLK4DisplayIDAudioFormatDescriptor.h"

// One CEA-861 short audio descriptor as the HD HDMI output reads it: the same record as the 4K outputs'.
using VLK4HDMIOutEDIDAudioFormatDescriptor = VLK4DisplayIDAudioFormatDescriptor;
