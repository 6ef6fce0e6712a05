#pragma once

#include "vlk4/device/VLK4UFCFilterTypes.h"

#include <cstddef>

// The converter's fixed coefficient sets and window tables. The integer tables are data; the ones given
// by a formula are computed on first use, once for every thread, and rounded as the hardware's own tables
// are so that designs made from them match coefficient for coefficient.
class VLK4UFCFilterTables
{
public:
    static constexpr unsigned cFilterTaps = 19;
    static constexpr unsigned cStoredFilterTaps = 10;
    static constexpr unsigned cPhases = 16;
    static constexpr unsigned cInterpolatorWindowTaps = 14;
    static constexpr unsigned cInterpolatorWindowPoints = cInterpolatorWindowTaps * cPhases;

    // Coefficients 0 to 9 (the centre last) of a fixed decimation filter; null for an unknown type.
    static const double* DownscaleFilter(VLK4UFCDownscaleFilterType type);
    // The 16 phases of a fixed interpolator, phase-major, with its tap count; null for an unknown type.
    static const double* Interpolator(VLK4UFCInterpolatorType type, unsigned& taps);
    // The 19 points of a filter window; null for an unknown type. The parameter picks the Kaiser table.
    static const double* FilterWindow(VLK4_UFC_DownscaleFilterWindowType type, double parameter);
    // The 224 points of an interpolator window; null for an unknown type.
    static const double* InterpolatorWindow(VLK4_UFC_InterpolatorWindowType type, double parameter);
    // The β of the Kaiser table a window parameter selects.
    static double KaiserBeta(double parameter);
    static double Sinc(double x);
};
