#pragma once

// The records the 4K HDMI output tests hand the blocks: a 16:9 source picture and a sink of the given
// form, the format given by its number.

#include "vlk4/common/VLK4HDMIConfiguration.h"
#include "vlk4/common/VLK4VideoConfiguration.h"

namespace hdmioutrecords
{

inline VLK4VideoConfiguration Source(int format, VLK4VideoColorSpace space, VLK4VideoSampling sampling,
                                     VLK4VideoBitDepth depth)
{
    VLK4VideoConfiguration c;
    c.SetVideoFormat(static_cast<VLK4VideoFormat>(format));
    c.SetVideoColorSpace(space);
    c.SetVideoSampling(sampling);
    c.SetVideoBitDepth(depth);
    c.SetVideoAspectRatio(VLK4_VideoAspectRatio_16x9);
    return c;
}

inline VLK4HDMIConfiguration Sink(int format, VLK4VideoColorSpace space, VLK4VideoSampling sampling,
                                  VLK4VideoBitDepth depth, bool dvi = false)
{
    VLK4HDMIConfiguration c;
    c.SetVideoFormat(static_cast<VLK4VideoFormat>(format));
    c.SetVideoColorSpace(space);
    c.SetVideoSampling(sampling);
    c.SetVideoBitDepth(depth);
    c.SetDVIMode(dvi);
    return c;
}

} // namespace hdmioutrecords
