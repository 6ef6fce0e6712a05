/*
 * Forwards per-channel requests to one of three curve-and-table objects once the channel index is
 * checked, and moves finished tables into a LUT block. Parameters and table are separate state:
 * after SetChannelData a channel keeps its old table until Construct runs, and only then does
 * GetLUT show the new curve. WriteLUT uses none of the object's channels; it works on the three
 * tables handed to it.
 */
#include "vlk4/common/VLK4LUTConfiguration.h"

#include "vlk4/widgets/VLK4LUT1DWidget.h"

VLK4LUTConfiguration::VLK4LUTConfiguration()
{
    Construct();
}

VLK4LUTConfiguration::~VLK4LUTConfiguration() = default;

EKVStatus VLK4LUTConfiguration::Construct()
{
    for (VLK4LUTChannel& channel : mChannels)
    {
        channel.ConstructTable();
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LUTConfiguration::Construct(unsigned channel)
{
    if (channel >= cChannelCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    return mChannels[channel].ConstructTable();
}

EKVStatus VLK4LUTConfiguration::SetChannelData(unsigned channel, const VLK4LUTData* data)
{
    if (channel >= cChannelCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mChannels[channel].SetData(data);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LUTConfiguration::GetChannelData(unsigned channel, VLK4LUTData& data)
{
    if (channel >= cChannelCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mChannels[channel].GetData(data);
    return EKV_STATUS_SUCCESS;
}

VLK4VideoLut& VLK4LUTConfiguration::GetLUT(unsigned channel)
{
    // A reference cannot be null, so an index past 2 falls back to channel 0, and a write through
    // the result then lands in channel 0's table.
    return mChannels[channel < cChannelCount ? channel : 0].GetTable();
}

uint32_t VLK4LUTConfiguration::GenerateChecksum(unsigned channel)
{
    return channel < cChannelCount ? mChannels[channel].GenerateChecksum() : 0;
}

EKVStatus VLK4LUTConfiguration::SetChecksum(unsigned channel, uint32_t checksum)
{
    if (channel >= cChannelCount)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mChannels[channel].SetChecksum(checksum);
    return EKV_STATUS_SUCCESS;
}

uint32_t VLK4LUTConfiguration::GetChecksum(unsigned channel)
{
    return channel < cChannelCount ? mChannels[channel].GetChecksum() : 0;
}

EKVStatus VLK4LUTConfiguration::WriteLUT(VLK4LUT1DWidget* widget, VLK4VideoLut& lut0, VLK4VideoLut& lut1,
                                         VLK4VideoLut& lut2)
{
    if (widget == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned shown = 0;
    EKVStatus status = widget->GetOutputBank(shown);
    if (status <= 0)
    {
        return status;
    }
    // With bank 0 shown the tables go to bank 1; with any other bank shown they go to bank 0.
    const unsigned bank = shown == 0 ? 1 : 0;
    VLK4VideoLut* tables[cChannelCount] = {&lut0, &lut1, &lut2};
    for (unsigned channel = 0; channel < cChannelCount; channel++)
    {
        status = widget->LoadLUT(bank, channel, tables[channel]);
        if (status <= 0)
        {
            return status;
        }
    }
    // The switch comes last, so a load that fails has already returned above without changing the
    // shown bank.
    status = widget->SetOutputBank(bank);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}
