#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VideoFormat.h"

#include <cstdint>

// The 23 register writes that program one pass of a one-dimensional scaler core: the crop windows and
// buffer pointers of its two window image memories (WIM1, WIM2), its raster machine (RSM), and the
// scaler's ratio, start and stop, computed from raster sizes and from a box mapping of an input interval
// onto an output interval. Registers are relative to the core's WIM1 section (plus the base given at
// construction); the WIM2, RSM and scaler sections lie 8, 16 and 32 words above it. A plain value.
class ScalerElementDvr
{
public:
    static constexpr unsigned cPairCount = 23;

    struct Pair
    {
        uint32_t reg;
        uint32_t value;
    };

    // Full crop windows (end column and row 8191), a unity ratio (0x100000), every other value 0.
    explicit ScalerElementDvr(unsigned base);
    ~ScalerElementDvr();

    // Buffer pointers and raster machine from the sizes of the scaled direction (length) and the other
    // (crossTotal lines or samples, crossActive of them active); total is not used. The blank width is
    // at least 128. -4, nothing changed, for a cross-active size above the total.
    EKVStatus RasterSetup(unsigned total, unsigned length, unsigned crossTotal, unsigned crossActive,
                          unsigned lsBlank);
    // The raster machine's fixed output raster: blank 5360 for 1280x720p 50, else 4040.
    void ModifyRasterOutputs(VLK4VideoFormat format);
    // Maps the input span onto the output span, each end raised to its start when it is smaller: the
    // ratio in 12.20 fixed point, the input start in 1/32 units, the stops and the output start whole.
    // Each result goes through a 64-bit integer and keeps its low 32 bits (a negative value wraps).
    void SetBoxMapping(double inStart, double inEnd, double outStart, double outEnd);

    const Pair* GetPairs() const;
    // The value written to the register (relative to WIM1 plus the base); 0 for one not among the pairs.
    uint32_t GetValue(uint32_t reg) const;
    unsigned GetBase() const;
    unsigned GetMinimumBlankWidth() const;

private:
    void Set(unsigned offset, uint32_t value);

    Pair mPairs[cPairCount];
    unsigned mBase;
    unsigned mMinimumBlankWidth;
};
