#pragma once

#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

class VLK4VideoLut;

// A banked, three-channel one-dimensional look-up table in the video path: a control word selecting the
// bank the video reads and the bank the host writes, and a table memory of channels x entries words
// per bank, at its own base. Found through its block feature; see the list in VLK4FeatureWidget.h.
class VLK4LUT1DWidget : public VLK4FeatureWidget
{
public:
    VLK4LUT1DWidget();

    EKVStatus BuildRegisterIndex() override;

    // The placement, then the table: -12 unless the device gives the instance a block, a table, a bank
    // count, a channel count and an entry count.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    virtual EKVStatus GetNumberOfBanks(unsigned& banks);
    virtual EKVStatus GetNumberOfChannels(unsigned& channels);
    virtual EKVStatus GetNumberOfEntries(unsigned& entries);
    // Shows a bank to the video. -4 for a bank the block lacks.
    virtual EKVStatus SetOutputBank(unsigned bank);
    virtual EKVStatus GetOutputBank(unsigned& bank);
    // Entry e = e. -4 for a bank or channel the block lacks.
    virtual EKVStatus LoadUnityLUT(unsigned bank, unsigned channel);
    // One entry, sign-extended to the table word. -4 for a bank, channel or entry the block lacks.
    virtual EKVStatus LoadLUT(unsigned bank, unsigned channel, unsigned index, short value);
    // count entries from first, sign-extended. -6 without values; -4 when the run passes the last entry
    // (nothing written).
    virtual EKVStatus LoadLUT(unsigned bank, unsigned channel, unsigned first, unsigned count, short* values);
    // Loads a table into a channel of a bank, resampled to the block's entry count by a power of two:
    // a larger table is read every 2^s inputs with its values scaled down by 2^s, a smaller one
    // repeated with its values scaled up. -6 without a table; -4 for a bank or channel the block lacks
    // (nothing written), a table that does not start at input 0 or whose size is no power-of-two
    // multiple or fraction of the block's.
    virtual EKVStatus LoadLUT(unsigned bank, unsigned channel, VLK4VideoLut* lut);
    // The crosspoint code on the block's bus; a source the bus lacks is refused with nothing written.
    virtual EKVStatus SetVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);

    // Selects the bank the host's table writes land in. -4 for a bank the block lacks.
    EKVStatus SetWriteBank(unsigned bank);

private:
    // Writes the words from entry first of the channel, in the bank selected for writing.
    EKVStatus writeEntries(unsigned channel, unsigned first, unsigned count, const short* values);

    unsigned mTableBase;
    unsigned mBanks;
    unsigned mChannels;
    unsigned mEntries;
};
