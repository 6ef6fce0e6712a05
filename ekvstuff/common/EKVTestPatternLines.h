#pragma once

#include <cstdint>

// The reference lines of the segment test patterns: one line of 10-bit YCbCr 4:2:2, packed three samples
// per 32-bit word at bits 0, 10 and 20 (the packing of EKV_PackTo10BitYCbCrBuffer), for each of four
// line sets. The 1080 lines are 1920 pixels, the 720 lines 1296 pixels of which 1280 are used, the 486
// and 576 lines 720 pixels.
enum EKVTestPatternLineSet : uint32_t
{
    EKVTestPatternLineSet_1080 = 0,
    EKVTestPatternLineSet_720 = 1,
    EKVTestPatternLineSet_486 = 2,
    EKVTestPatternLineSet_576 = 3,
    EKVTestPatternLineSet_Count = 4,
};

enum EKVTestPatternLineKind : uint32_t
{
    EKVTestPatternLine_None = 0,
    EKVTestPatternLine_ColorBars100,
    EKVTestPatternLine_ColorBars75,
    EKVTestPatternLine_Ramp,
    EKVTestPatternLine_Multiburst,
    EKVTestPatternLine_LineSweep0,
    EKVTestPatternLine_LineSweep1,
    EKVTestPatternLine_LineSweep2,
    EKVTestPatternLine_Pathological0,
    EKVTestPatternLine_Pathological1,
    EKVTestPatternLine_Pathological2,
    EKVTestPatternLine_Pathological3,
    EKVTestPatternLine_Pathological4,
    EKVTestPatternLine_FlatField,
    EKVTestPatternLine_FlatFieldPluge,
    EKVTestPatternLine_Count,
};

struct EKVTestPatternLine
{
    EKVTestPatternLineSet set;
    EKVTestPatternLineKind kind;
};

// The lines are made once, on first use, from a table of plateaus, positions and frequencies per line
// set; afterwards they are constant and may be read from any thread.
class EKVTestPatternLines
{
public:
    virtual ~EKVTestPatternLines() = default;

    // The packed words of the line; null for no line.
    static const uint32_t* Get(EKVTestPatternLine line);
    // The pixels of a line that a pattern uses: 1920, 1280 or 720.
    static uint32_t UsedPixels(EKVTestPatternLineSet set);
    // The pixels a line holds: 1920, 1296 or 720.
    static uint32_t StoredPixels(EKVTestPatternLineSet set);
};
