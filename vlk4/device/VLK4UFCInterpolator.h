#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4UFCFilterTypes.h"

#include <memory>

// A polyphase interpolator of the up/down/cross converter, in double precision: taps x phases
// coefficients, phase-major (phase p interpolates at p / phases of the way between two samples), from a
// fixed table or designed as a windowed sinc.
class VLK4UFCInterpolator
{
public:
    VLK4UFCInterpolator();
    VLK4UFCInterpolator(VLK4UFCInterpolatorType type, unsigned taps, unsigned phases);
    virtual ~VLK4UFCInterpolator();

    VLK4UFCInterpolator(const VLK4UFCInterpolator&) = delete;
    VLK4UFCInterpolator& operator=(const VLK4UFCInterpolator&) = delete;

    // -4 for an unknown type; -2 for fewer taps than the table has or other than 16 phases. Extra taps
    // are zeros split around the table's, the odd one after.
    virtual EKVStatus Init(VLK4UFCInterpolatorType type, unsigned taps, unsigned phases);
    // The array stays the interpolator's.
    virtual EKVStatus GetCoefficients(unsigned& taps, unsigned& phases, double*& coefficients);
    virtual EKVStatus CreateWindowedSincInterpolator(double cutoff, unsigned taps, unsigned phases,
                                                     VLK4_UFC_InterpolatorWindowType window,
                                                     double windowParameter);
    // One long sinc sampled every 1/phases of a sample, centred on tap taps / 2.
    virtual EKVStatus LoadSincFunction(double cutoff);
    // -4 unless there are 14 taps, at most 16 phases (the windows' extent) and the window has a table.
    virtual EKVStatus ApplyWindow(VLK4_UFC_InterpolatorWindowType window, double windowParameter);
    virtual EKVStatus TransformBigInterpolatorToSeparateFilters();
    // Scales each phase to sum to 1; when a phase sums to 0 nothing is scaled and the result is -2.
    virtual EKVStatus NormalizeSubFilters();

    EKVStatus AllocCoefMemory(unsigned taps, unsigned phases);
    EKVStatus FreeCoefMemory();
    static double Sinc(double x);

private:
    std::unique_ptr<double[]> mCoefficients;
    unsigned mTaps;
    unsigned mPhases;
};
