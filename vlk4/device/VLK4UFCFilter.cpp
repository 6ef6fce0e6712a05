/*
 * Builds one filter's coefficient set in a heap array the object owns, by one of two routes. Init
 * copies a stored half table and mirrors it; CreateWindowedSincLowPassFilter samples a sinc,
 * shapes it with a window and scales it to sum to 1. Both routes go through AllocCoefMemory, which
 * replaces the array and its count together, so the count is 0 whenever there is no array. The
 * design steps can also be called singly, but they work in place and need an allocated set first.
 */
#include "vlk4/device/VLK4UFCFilter.h"

#include "vlk4/device/VLK4UFCFilterTables.h"

#include <cmath>
#include <new>

VLK4UFCFilter::VLK4UFCFilter() : mCount(0) {}

// An unknown type leaves the filter empty, so GetCoefficients then gives count 0 and a null
// pointer.
VLK4UFCFilter::VLK4UFCFilter(VLK4UFCDownscaleFilterType type) : mCount(0)
{
    Init(type);
}

VLK4UFCFilter::~VLK4UFCFilter() = default;

// The old set is dropped before the new one is made, so a failure leaves the filter empty. New
// coefficients start at zero.
EKVStatus VLK4UFCFilter::AllocCoefMemory(unsigned count)
{
    mCoefficients.reset();
    mCount = 0;
    if (count == 0)
    {
        return EKV_STATUS_FAILED;
    }
    mCoefficients.reset(new (std::nothrow) double[count]());
    if (!mCoefficients)
    {
        return EKV_STATUS_FAILED;
    }
    mCount = count;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCFilter::FreeCoefMemory()
{
    mCoefficients.reset();
    mCount = 0;
    return EKV_STATUS_SUCCESS;
}

double VLK4UFCFilter::Sinc(double x)
{
    return VLK4UFCFilterTables::Sinc(x);
}

EKVStatus VLK4UFCFilter::Init(VLK4UFCDownscaleFilterType type)
{
    // Looked up before anything is allocated, so an unknown type keeps the present set.
    const double* stored = VLK4UFCFilterTables::DownscaleFilter(type);
    if (stored == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const EKVStatus status = AllocCoefMemory(VLK4UFCFilterTables::cFilterTaps);
    if (EKVFailed(status))
    {
        return status;
    }
    // The centre is index 9: stored value 0 goes to taps 0 and 18, value 8 to taps 8 and 10, and
    // value 9 is written once.
    constexpr unsigned centre = VLK4UFCFilterTables::cStoredFilterTaps - 1;
    for (unsigned j = 0; j < centre; ++j)
    {
        mCoefficients[j] = stored[j];
        mCoefficients[VLK4UFCFilterTables::cFilterTaps - 1 - j] = stored[j];
    }
    mCoefficients[centre] = stored[centre];
    return EKV_STATUS_SUCCESS;
}

// Succeeds on an empty filter too. The pointer is good only until the next allocation or free.
EKVStatus VLK4UFCFilter::GetCoefficients(unsigned& count, double*& coefficients)
{
    count = mCount;
    coefficients = mCoefficients.get();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCFilter::CreateWindowedSincLowPassFilter(double cutoff, unsigned taps,
                                                         VLK4_UFC_DownscaleFilterWindowType window,
                                                         double windowParameter)
{
    if (taps == 0 || cutoff > 1.0)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // 18 taps become 19, the one length ApplyWindow accepts.
    const unsigned count = (taps % 2 == 1) ? taps : taps + 1;
    if (count < taps)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const EKVStatus status = AllocCoefMemory(count);
    if (EKVFailed(status))
    {
        return status;
    }
    LoadSincFunction(cutoff);
    // A window without a table leaves the plain sinc, which still makes a usable low-pass filter.
    ApplyWindow(window, windowParameter);
    return Normalize();
}

EKVStatus VLK4UFCFilter::LoadSincFunction(double cutoff)
{
    if (!mCoefficients)
    {
        return EKV_STATUS_MISSING;
    }
    // With 19 taps the middle is 9, where the sinc is 1. At cutoff 0.5, tap 10 gets Sinc(0.5),
    // about 0.637, and tap 11 gets Sinc(1), practically 0.
    const double middle = static_cast<double>(mCount / 2);
    for (unsigned i = 0; i < mCount; ++i)
    {
        mCoefficients[i] = Sinc((static_cast<double>(i) - middle) * cutoff);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCFilter::ApplyWindow(VLK4_UFC_DownscaleFilterWindowType window, double windowParameter)
{
    if (!mCoefficients)
    {
        return EKV_STATUS_MISSING;
    }
    if (mCount != VLK4UFCFilterTables::cFilterTaps)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    // Fetched before the first multiplication, so a refused window leaves the coefficients
    // untouched.
    const double* points = VLK4UFCFilterTables::FilterWindow(window, windowParameter);
    if (points == nullptr)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    for (unsigned i = 0; i < mCount; ++i)
    {
        mCoefficients[i] *= points[i];
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4UFCFilter::Normalize()
{
    if (!mCoefficients)
    {
        return EKV_STATUS_MISSING;
    }
    double sum = 0.0;
    for (unsigned i = 0; i < mCount; ++i)
    {
        sum += mCoefficients[i];
    }
    // Tested before dividing; a newly allocated set, still all zeros, ends here.
    if (sum == 0.0)
    {
        return EKV_STATUS_FAILED;
    }
    for (unsigned i = 0; i < mCount; ++i)
    {
        mCoefficients[i] /= sum;
    }
    return EKV_STATUS_SUCCESS;
}
