#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4UFCFilterTypes.h"

#include <memory>

// One low-pass decimation filter of the up/down/cross converter, in double precision: a fixed 19-tap
// table or a windowed sinc designed for a cutoff (a fraction of the band, 1.0 the full band).
class VLK4UFCFilter
{
public:
    VLK4UFCFilter();
    explicit VLK4UFCFilter(VLK4UFCDownscaleFilterType type);
    virtual ~VLK4UFCFilter();

    VLK4UFCFilter(const VLK4UFCFilter&) = delete;
    VLK4UFCFilter& operator=(const VLK4UFCFilter&) = delete;

    // -4 for an unknown type, nothing changed.
    virtual EKVStatus Init(VLK4UFCDownscaleFilterType type);
    // The array stays the filter's.
    virtual EKVStatus GetCoefficients(unsigned& count, double*& coefficients);
    // An even tap count designs one tap more, so the filter keeps a centre.
    virtual EKVStatus CreateWindowedSincLowPassFilter(double cutoff, unsigned taps,
                                                      VLK4_UFC_DownscaleFilterWindowType window,
                                                      double windowParameter);
    virtual EKVStatus LoadSincFunction(double cutoff);
    // -4 unless there are 19 coefficients and the window has a table.
    virtual EKVStatus ApplyWindow(VLK4_UFC_DownscaleFilterWindowType window, double windowParameter);
    // Scales the coefficients to sum to 1; a set summing to 0 cannot be, and stays as it is with -2.
    virtual EKVStatus Normalize();

    EKVStatus AllocCoefMemory(unsigned count);
    EKVStatus FreeCoefMemory();
    static double Sinc(double x);

private:
    std::unique_ptr<double[]> mCoefficients;
    unsigned mCount;
};
