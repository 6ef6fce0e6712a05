#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VideoLut_Preset.h"

#include <cstdint>
#include <memory>

// A one-dimensional look-up table over an input range [min, max]: one signed 32-bit entry per input
// level, with black and white levels that the curves scale between. A value: copies own their own
// entries.
class VLK4VideoLut
{
public:
    // No entries, every level 0.
    VLK4VideoLut();
    VLK4VideoLut(const VLK4VideoLut& other);
    VLK4VideoLut& operator=(const VLK4VideoLut& other);
    virtual ~VLK4VideoLut();

    // The range and the black and white levels become [min(a, b), max(a, b)], with a new table of
    // max - min + 1 entries (all 0); the allocation's status.
    virtual EKVStatus Init(int a, int b);
    // Fills every entry with the preset's curve and records the preset; presets without a curve leave
    // the entries alone. -6 without entries.
    virtual EKVStatus GenerateLut(VLK4VideoLut_Preset preset, double a, double b);
    // A table over 0..count - 1 holding the values. -6 without values.
    virtual EKVStatus LoadLut(unsigned count, short* values);
    virtual EKVStatus GetNumEntries(unsigned& count);
    virtual EKVStatus GetMaxMinInputLevel(int& max, int& min);
    virtual EKVStatus SetBlackWhiteInputLevel(int black, int white);
    virtual EKVStatus GetBlackWhiteInputLevel(int& black, int& white);
    // -6 without entries, -4 for an input outside the range.
    virtual EKVStatus SetLUTValueForInputLevel(int input, int value);
    // -6 without entries; the input is clamped into the range.
    virtual EKVStatus GetLUTValueForInputLevel(int input, int& value);
    // This table, then the other: entry i = other(this(i)).
    virtual EKVStatus AppendLUT(VLK4VideoLut& other);
    // The other table, then this: entry i = this(other(i)).
    virtual EKVStatus PrependLUT(VLK4VideoLut& other);
    // An approximate inverse of a rising table, by linear interpolation over this table's range.
    virtual EKVStatus ReverseLUT(VLK4VideoLut& other);
    // No entries, every level and the preset 0.
    virtual EKVStatus Clear();
    // Replaces the table with count entries (none for 0); -2 when there is none afterwards.
    virtual EKVStatus AllocLutMemory(unsigned count);
    virtual EKVStatus FreeLutMemory();
    // black + (x^p x (white - black)) with x = (input - black) / (white - black), the sign kept for
    // negative x; 0 for a power of 0.
    virtual int GetPowerFunction(int input, double power);
    virtual int ConvertLinToRec709(int input);
    virtual int ConvertRec709ToLin(int input);

    VLK4VideoLut_Preset GetPreset() const;

private:
    bool HasEntries() const;
    int& Entry(int input);

    std::unique_ptr<int32_t[]> mpTable;
    unsigned mCount;
    int mMin;
    int mMax;
    int mBlack;
    int mWhite;
    VLK4VideoLut_Preset mPreset;
};
