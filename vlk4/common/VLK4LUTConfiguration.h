#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4LUTChannel.h"
#include "vlk4/common/VLK4LUTData.h"
#include "vlk4/common/VLK4VideoLut.h"

#include <cstdint>

class VLK4LUT1DWidget;

// The three channels of a LUT block (in the block's channel order), each a curve with its table; and
// the loading of three tables into a banked LUT block without a visible tear.
class VLK4LUTConfiguration
{
public:
    static constexpr unsigned cChannelCount = 3;

    // Every channel in its unity state with its table built.
    VLK4LUTConfiguration();
    virtual ~VLK4LUTConfiguration();

    // Rebuilds the tables of every channel, or of one (-4 above channel 2).
    EKVStatus Construct();
    EKVStatus Construct(unsigned channel);
    // The curve parameters with the checksum; setting does not rebuild the table. -4 above channel 2.
    EKVStatus SetChannelData(unsigned channel, const VLK4LUTData* data);
    EKVStatus GetChannelData(unsigned channel, VLK4LUTData& data);
    // The channel's table; channel 0's for a channel above 2.
    VLK4VideoLut& GetLUT(unsigned channel);
    // Computed from the parameters; 0 above channel 2.
    uint32_t GenerateChecksum(unsigned channel);
    EKVStatus SetChecksum(unsigned channel, uint32_t checksum);
    // As stored; 0 above channel 2.
    uint32_t GetChecksum(unsigned channel);

    // Loads the three tables into channels 0, 1, 2 of the bank the block does not show, then shows that
    // bank. The first failure is returned; -6 without a block.
    static EKVStatus WriteLUT(VLK4LUT1DWidget* widget, VLK4VideoLut& lut0, VLK4VideoLut& lut1,
                              VLK4VideoLut& lut2);

private:
    VLK4LUTChannel mChannels[cChannelCount];
};
