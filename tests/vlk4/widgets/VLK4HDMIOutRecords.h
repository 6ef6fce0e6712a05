#pragma once

// The records the 4K HDMI output tests hand the blocks: a 16:9 source picture and a sink of the given
// form, the format given by its number; and what both versions of the block leave once they configured a
// sink.

#include "platform/sim/peers/SimHDMI4kPeer.h"
#include "vlk4/common/VLK4HDMIConfiguration.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/widgets/VLK4HDMI4kAudioMode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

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

// A block in dynamic mode given 1080p 60 (format 35) RGB 4:4:4 8-bit to show, with a sink of that EDID
// plugged in. Callers wrap it in ASSERT_NO_FATAL_FAILURE.
template <typename Block>
void PlugASinkUnder1080p60RGB(Block& out, SimHDMI4kPeer& peer, const std::vector<uint8_t>& edid)
{
    peer.SetEDID(edid);
    peer.SetSinkAttached(true);
    ASSERT_EQ(2, out.SetDynamicMode(true));
    VLK4VideoConfiguration source =
        Source(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit);
    ASSERT_EQ(2, out.SetSourceConfiguration(&source));
}

// A first plug of an HDMI sink with eight-channel audio, configured: the block tells the sink as HDMI, RGB
// 4:4:4 8-bit in format 35 with eight-channel audio, and the transmitter was given the eight-channel audio
// program and never DVI mode.
template <typename Block> void ExpectTheEightChannelHDMISink(Block& out, const SimHDMI4kPeer& peer)
{
    VLK4HDMIConfiguration sink;
    ASSERT_EQ(2, out.GetSinkConfiguration(&sink));
    EXPECT_EQ(Sink(35, VLK4_VideoColorSpace_RGB, VLK4_VideoSampling_444, VLK4_VideoBitDepth_8Bit), sink);
    VLK4HDMI4kAudioMode mode{};
    ASSERT_EQ(2, out.GetSinkAudioMode(mode));
    EXPECT_EQ(VLK4_HDMI4kAudioMode_8Channel, mode);
    const std::vector<uint16_t> sent = peer.Commands(0x39);
    EXPECT_NE(sent.end(), std::find(sent.begin(), sent.end(), 0x26B0)) << "the eight-channel audio program";
    EXPECT_EQ(sent.end(), std::find(sent.begin(), sent.end(), 0x1A00)) << "no DVI mode";
}

} // namespace hdmioutrecords
