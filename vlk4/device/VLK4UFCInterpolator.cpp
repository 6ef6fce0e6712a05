/*
 * Fills an array of filter coefficients, either by copying a fixed table or by sampling a sinc,
 * multiplying it by a window and scaling the result. Both routes go through AllocCoefMemory, which
 * replaces the old array and keeps the tap and phase counts in step with it. The sinc route first
 * holds one long sequence in sample order, which is then regrouped by phase. Loading and windowing
 * work on the long order and normalizing on the grouped one, so the steps cannot be swapped.
 */
#include "vlk4/device/VLK4UFCInterpolator.h"

#include "vlk4/device/VLK4UFCFilterTables.h"

#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

VLK4UFCInterpolator::VLK4UFCInterpolator() : mTaps(0), mPhases(0) {}

VLK4UFCInterpolator::VLK4UFCInterpolator(VLK4UFCInterpolatorType type, unsigned taps, unsigned phases)
    : mTaps(0), mPhases(0)
{
    // The status is dropped here; after a refused Init the object is empty, with counts of 0 and a
    // null array.
    Init(type, taps, phases);
}

VLK4UFCInterpolator::~VLK4UFCInterpolator() = default;

EKVStatus VLK4UFCInterpolator::AllocCoefMemory(unsigned taps, unsigned phases)
{
    // The old array goes first, so a failure below leaves an empty interpolator and not counts
    // that describe a freed array.
    mCoefficients.reset();
    mTaps = 0;
    mPhases = 0;
    if (taps == 0 || phases == 0)
    {
        return EKV_STATUS_FAILED;
    }
    // The product of two 32-bit counts must not wrap into a smaller array than the counts describe.
    const uint64_t count = static_cast<uint64_t>(taps) * phases;
    if (count > SIZE_MAX / sizeof(double))
    {
        return EKV_STATUS_FAILED;
    }
    // The trailing parentheses zero the array, which Init relies on for its padding taps; nothrow
    // turns exhausted memory into the null tested next.
    mCoefficients.reset(new (std::nothrow) double[static_cast<size_t>(count)]());
    if (!mCoefficients)
    {
        return EKV_STATUS_FAILED;
    }
    mTaps = taps;
    mPhases = phases;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCInterpolator::FreeCoefMemory()
{
    mCoefficients.reset();
    mTaps = 0;
    mPhases = 0;
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCInterpolator::Sinc(double x)
{
    return VLK4UFCFilterTables::Sinc(x);
}

EKVStatus VLK4UFCInterpolator::Init(VLK4UFCInterpolatorType type, unsigned taps, unsigned phases)
{
    unsigned tableTaps = 0;
    const double* table = VLK4UFCFilterTables::Interpolator(type, tableTaps);
    if (table == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Checked before the allocation, so a refused request keeps the previous coefficients. It also
    // keeps taps - tableTaps from wrapping below 0.
    if (taps < tableTaps || phases != VLK4UFCFilterTables::cPhases)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = AllocCoefMemory(taps, VLK4UFCFilterTables::cPhases);
    if (EKVFailed(status))
    {
        return status;
    }
    // With 8 taps and a 5-tap table, lead is 3 / 2 = 1: one zero tap before the table's values and
    // two after.
    const unsigned lead = (taps - tableTaps) / 2;
    for (unsigned p = 0; p < VLK4UFCFilterTables::cPhases; ++p)
    {
        for (unsigned k = 0; k < tableTaps; ++k)
        {
            mCoefficients[static_cast<size_t>(p) * taps + lead + k] = table[p * tableTaps + k];
        }
    }
    return EKV_STATUS_SUCCESS;
}

// An empty interpolator also reports success, with zero counts and a null pointer. The pointer is
// valid until the next allocation, FreeCoefMemory or destruction.
EKVStatus VLK4UFCInterpolator::GetCoefficients(unsigned& taps, unsigned& phases, double*& coefficients)
{
    taps = mTaps;
    phases = mPhases;
    coefficients = mCoefficients.get();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCInterpolator::CreateWindowedSincInterpolator(double cutoff, unsigned taps, unsigned phases,
                                                              VLK4_UFC_InterpolatorWindowType window,
                                                              double windowParameter)
{
    if (taps == 0 || phases == 0 || cutoff > 1.0 || cutoff < 0.0)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const EKVStatus status = AllocCoefMemory(taps, phases);
    if (EKVFailed(status))
    {
        return status;
    }
    LoadSincFunction(cutoff);
    // A window the tables cannot serve leaves the plain sinc.
    ApplyWindow(window, windowParameter);
    TransformBigInterpolatorToSeparateFilters();
    // A phase that sums to 0 gives the failure here, with the regrouped but unscaled coefficients
    // left in place.
    return NormalizeSubFilters();
}

EKVStatus VLK4UFCInterpolator::LoadSincFunction(double cutoff)
{
    if (!mCoefficients)
    {
        return EKV_STATUS_MISSING;
    }
    const size_t count = static_cast<size_t>(mTaps) * mPhases;
    const double middle = static_cast<double>(mTaps / 2);
    for (size_t i = 0; i < count; ++i)
    {
        // With 14 taps and 16 phases, i = 0 lies at -7 and i = 112 at 0, the peak; cutoff
        // stretches the sinc around that point.
        mCoefficients[i] = Sinc((static_cast<double>(i) / mPhases - middle) * cutoff);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCInterpolator::ApplyWindow(VLK4_UFC_InterpolatorWindowType window, double windowParameter)
{
    if (!mCoefficients)
    {
        return EKV_STATUS_MISSING;
    }
    // The windows span 14 taps of at most 16 phases; past that there are no window values to apply.
    if (mTaps != VLK4UFCFilterTables::cInterpolatorWindowTaps || mPhases > VLK4UFCFilterTables::cPhases)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const double* points = VLK4UFCFilterTables::InterpolatorWindow(window, windowParameter);
    if (points == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const unsigned count = mPhases * mTaps;
    for (unsigned i = 0; i < count; ++i)
    {
        mCoefficients[i] *= points[i];
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCInterpolator::TransformBigInterpolatorToSeparateFilters()
{
    if (!mCoefficients)
    {
        return EKV_STATUS_SUCCESS;
    }
    const size_t count = static_cast<size_t>(mTaps) * mPhases;
    // The copy is needed because regrouping in place would overwrite values not yet moved. With 14
    // taps and 16 phases, sequence[113] is tap 7 of phase 1 and goes to index 1 * 14 + 7 = 21.
    std::vector<double> sequence(mCoefficients.get(), mCoefficients.get() + count);
    for (size_t j = 0; j < mTaps; ++j)
    {
        for (size_t p = 0; p < mPhases; ++p)
        {
            mCoefficients[p * mTaps + j] = sequence[j * mPhases + p];
        }
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCInterpolator::NormalizeSubFilters()
{
    if (!mCoefficients)
    {
        return EKV_STATUS_MISSING;
    }
    std::vector<double> sums(mPhases, 0.0);
    for (size_t p = 0; p < mPhases; ++p)
    {
        for (size_t j = 0; j < mTaps; ++j)
        {
            sums[p] += mCoefficients[p * mTaps + j];
        }
        // The sums are checked in a pass of their own, so a zero sum is found before a coefficient
        // has been divided.
        if (sums[p] == 0.0)
        {
            return EKV_STATUS_FAILED;
        }
    }
    for (size_t p = 0; p < mPhases; ++p)
    {
        for (size_t j = 0; j < mTaps; ++j)
        {
            mCoefficients[p * mTaps + j] /= sums[p];
        }
    }
    return EKV_STATUS_SUCCESS;
}
