/*
 * Numbers the selectable test patterns as 32-bit values that run without gaps from zero, closed by
 * a value that gives their count.
 */
#pragma once

#include <cstdint>

// The test patterns of EKVTestPatternGen: 0 to 7 are drawn from stored reference lines, 8 to 15 are
// computed.
enum EKVTestPatternSelect : uint32_t
{
    EKVTestPatternSelect_ColorBars100 = 0,
    EKVTestPatternSelect_ColorBars75 = 1,
    EKVTestPatternSelect_Ramp = 2,
    EKVTestPatternSelect_Multiburst = 3,
    EKVTestPatternSelect_LineSweep = 4,
    EKVTestPatternSelect_CheckField = 5,
    EKVTestPatternSelect_FlatField = 6,
    EKVTestPatternSelect_MultiPattern = 7,
    EKVTestPatternSelect_Black = 8,
    EKVTestPatternSelect_White = 9,
    EKVTestPatternSelect_Border = 10,
    EKVTestPatternSelect_LinearRamp = 11,
    EKVTestPatternSelect_SlantRamp = 12,
    EKVTestPatternSelect_ZonePlate = 13,
    EKVTestPatternSelect_ColorQuadrant = 14,
    EKVTestPatternSelect_QuadrantBorder = 15,
    // One past the last pattern, so a value is a selection only when it is below this; adding a
    // pattern means raising it.
    EKVTestPatternSelect_Count = 16,
};
