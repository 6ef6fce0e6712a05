#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/device/VLK4Scaler4kFilterType.h"
#include "vlk4/device/VLK4Scaler4kWindowFunction.h"
#include "vlk4/device/coeffTable.h"
#include "vlk4/device/tblElement.h"

#include <memory>

class VLK4DeviceControl;
class VLK4FIRCoeffGenDvr;
class VLK4RegisterCache;

// Binds the FIR coefficient maths to a 4K scaler: finds its two coefficient tables and writes one
// coefficient set identically into the vertical and the horizontal table. The owning block serialises
// the calls.
class VLK4FIRCoeffGen
{
public:
    VLK4FIRCoeffGen();
    virtual ~VLK4FIRCoeffGen();

    VLK4FIRCoeffGen(const VLK4FIRCoeffGen&) = delete;
    VLK4FIRCoeffGen& operator=(const VLK4FIRCoeffGen&) = delete;

    // -6 without a control, features or register cache; -12 without the processor or coefficient-table
    // offsets; -11 for no taps or more than 10 sub-pixel bits. Replaces any earlier generator.
    virtual EKVStatus initialize(VLK4DeviceControl* control, unsigned base, unsigned taps,
                                 unsigned subpixelBits);
    // The kernels take effect at the next generateCoefficients; the window is rebuilt at once.
    virtual EKVStatus setupFilters(VLK4Scaler4kFilterType filter, VLK4Scaler4kWindowFunction window,
                                   VLK4Scaler4kFilterType interpolator);

    EKVStatus generateCoefficients(double a, double b);
    EKVStatus writeVCoefficients();
    EKVStatus writeHCoefficients();
    // Stops at the first failed write and returns its status; the words before it stay written.
    EKVStatus writeCoefficients(tblElement* table, unsigned count, coeffTable which);
    EKVStatus getVCoefficients(tblElement*& table, unsigned& count);
    EKVStatus getHCoefficients(tblElement*& table, unsigned& count);

    VLK4FIRCoeffGenDvr* generator() { return mpGenerator.get(); }
    unsigned verticalBase() const { return mVerticalBase; }
    unsigned horizontalBase() const { return mHorizontalBase; }

private:
    std::unique_ptr<VLK4FIRCoeffGenDvr> mpGenerator;
    VLK4RegisterCache* mpRegisterCache;
    unsigned mVerticalBase;
    unsigned mHorizontalBase;
};
