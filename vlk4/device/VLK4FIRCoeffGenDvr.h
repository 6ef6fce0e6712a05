#pragma once

#include "vlk4/device/VLK4Scaler4kFilterType.h"
#include "vlk4/device/VLK4Scaler4kWindowFunction.h"
#include "vlk4/device/tblElement.h"

#include <cstdint>
#include <vector>

// The kernel maths of a polyphase FIR scaler: an interpolation kernel, a windowed-sinc low-pass kernel
// for reductions, the blend between them and the block-floating-point words the coefficient RAMs take.
// Each phase row holds one coefficient word per tap and a shift word; the coefficients of a row are
// value / 2^(23 + shift) and always sum to exactly unity gain.
class VLK4FIRCoeffGenDvr
{
public:
    // taps must be at least 1 and subpixelBits at most 10; the front checks both.
    VLK4FIRCoeffGenDvr(unsigned taps, unsigned subpixelBits);
    virtual ~VLK4FIRCoeffGenDvr();

    VLK4FIRCoeffGenDvr(const VLK4FIRCoeffGenDvr&) = delete;
    VLK4FIRCoeffGenDvr& operator=(const VLK4FIRCoeffGenDvr&) = delete;

    void set_filter_type(VLK4Scaler4kFilterType type);
    void set_interpolator_type(VLK4Scaler4kFilterType type);
    // An unknown window is kept as -1 and leaves the window array as it was.
    int32_t set_window_type(VLK4Scaler4kWindowFunction type);
    int32_t set_window_type(VLK4Scaler4kWindowFunction type, double beta);
    int32_t get_window_type() const { return mWindowType; }
    int32_t get_filter_type() const { return mFilterType; }
    int32_t get_interpolator_type() const { return mInterpolatorType; }
    unsigned getCoeffTblSize() const { return mCoeffTableSize; }

    // Recomputes both tables for the ratio b / a (a = 0 counts as 0.001).
    void make_coef_set(double a, double b);

    void build_selected_kernel(double* kernel, double x, int32_t type);
    void build_oh4_cubic(double* kernel);
    void build_sinc_lpf_table(double* kernel, double x);
    void build_zero_order_kernel(double* kernel);
    void build_linear_interp(double* kernel);
    void build_rectangle_window(double* window);
    void build_bartlett_window(double* window);
    void build_hanning_window(double* window);
    void build_hamming_window(double* window);
    void build_blackman_window(double* window);
    void build_kaiser_window(double* window, double beta);
    void normalize_kernel(double* kernel);
    void apply_selected_window(double* kernel, double* window);
    void mix_tables(double* filter, double* interpolator, double* out, double weight);
    void setup_fixed_point_data(double* kernel, tblElement* table);

    static double oh4_cubic_function(double t);
    static double sinc_lpf_function(double t, double x);
    static double I0(double z);

    tblElement* horizontalTable() { return mHorizontalTable.data(); }
    tblElement* verticalTable() { return mVerticalTable.data(); }
    const double* window() const { return mWindow.data(); }
    unsigned taps() const { return mTaps; }
    unsigned phases() const { return mPhases; }

private:
    static int32_t kept(unsigned value, unsigned last);
    // The phase fractions, accumulated as the coefficient RAM's phases step.
    std::vector<double> phaseFractions() const;
    template <class F> void fillRows(double* array, F tap);

    std::vector<tblElement> mHorizontalTable;
    std::vector<tblElement> mVerticalTable;
    std::vector<double> mWindow;
    std::vector<double> mFilterKernel;
    std::vector<double> mInterpolatorKernel;
    int32_t mWindowType;
    int32_t mFilterType;
    int32_t mInterpolatorType;
    unsigned mCoeffTableSize;
    unsigned mKernelSize;
    unsigned mTaps;
    unsigned mPhases;
};
