/*
 * Loads a scaler's FIR coefficient sets into device registers. initialize works out one register
 * base for each of the two tables and creates the generator that owns the words.
 * generateCoefficients then recomputes those words in memory, and the write calls send them out
 * through the register cache, so a new ratio reaches the device only after both writeVCoefficients
 * and writeHCoefficients have followed it. Until a generator exists, the calls that need one
 * return EKV_STATUS_MISSING.
 */
#include "vlk4/device/VLK4FIRCoeffGen.h"

#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4FIRCoeffGenDvr.h"
#include "vlk4/device/VLK4RegisterCache.h"

#include <cstdint>

namespace
{
constexpr int32_t cReportGroup = 65;
constexpr int32_t cSeverityInfo = 6;
// The processor offset list must hold at least this many values, though initialize reads just
// entries 0 and 2.
constexpr unsigned cCores = 4;
constexpr unsigned cVerticalCore = 0;
constexpr unsigned cHorizontalCore = 2;
// Beyond this the phase count no longer fits the tables' 32-bit sizes.
constexpr unsigned cMaxSubpixelBits = 10;
constexpr unsigned cAllBits = 0xFFFFFFFF;
} // namespace

VLK4FIRCoeffGen::VLK4FIRCoeffGen() : mpRegisterCache(nullptr), mVerticalBase(0), mHorizontalBase(0) {}

// Defined here, where VLK4FIRCoeffGenDvr is a complete type: the header only forward-declares it,
// and unique_ptr needs the full class to delete it.
VLK4FIRCoeffGen::~VLK4FIRCoeffGen() = default;

EKVStatus VLK4FIRCoeffGen::initialize(VLK4DeviceControl* control, unsigned base, unsigned taps,
                                      unsigned subpixelBits)
{
    if (control == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4DeviceFeatures* features = control->GetDeviceFeatures();
    mpRegisterCache = control->GetRegisterCache();
    if (features == nullptr || mpRegisterCache == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (features->QueryNumValues(VLK4_Feature_Scaler4kWidget_Processor_Offset) < cCores ||
        !features->QueryExist(VLK4_Feature_Scaler1dCt_Coefficient_Table_Offset))
    {
        return EKV_STATUS_ABSENT;
    }
    // No taps leaves no centre tap to correct, and too many sub-pixel bits overflow the phase count.
    if (taps == 0 || subpixelBits > cMaxSubpixelBits)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Each register base adds up the caller's base, the coefficient table offset and one
    // processor's offset. Base 0x1000, table offset 0x400 and processor offset 0x200 would give
    // 0x1600.
    const unsigned tables =
        static_cast<unsigned>(features->QueryInteger(VLK4_Feature_Scaler1dCt_Coefficient_Table_Offset, 0)) +
        base;
    mVerticalBase = tables + static_cast<unsigned>(features->QueryInteger(
                                 VLK4_Feature_Scaler4kWidget_Processor_Offset, cVerticalCore));
    mHorizontalBase = tables + static_cast<unsigned>(features->QueryInteger(
                                   VLK4_Feature_Scaler4kWidget_Processor_Offset, cHorizontalCore));
    mpGenerator = std::make_unique<VLK4FIRCoeffGenDvr>(taps, subpixelBits);
    // setupFilters is virtual, so an override in a derived class runs here, with the generator
    // already in place.
    return setupFilters(VLK4Scaler4kFilter_Sinc, VLK4Scaler4kWindow_Rectangle, VLK4Scaler4kFilter_Cubic);
}

EKVStatus VLK4FIRCoeffGen::setupFilters(VLK4Scaler4kFilterType filter, VLK4Scaler4kWindowFunction window,
                                        VLK4Scaler4kFilterType interpolator)
{
    if (!mpGenerator)
    {
        return EKV_STATUS_MISSING;
    }
    mpGenerator->set_filter_type(filter);
    mpGenerator->set_window_type(window);
    mpGenerator->set_interpolator_type(interpolator);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FIRCoeffGen::generateCoefficients(double a, double b)
{
    if (!mpGenerator)
    {
        return EKV_STATUS_MISSING;
    }
    mpGenerator->make_coef_set(a, b);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FIRCoeffGen::writeVCoefficients()
{
    if (!mpGenerator)
    {
        return EKV_STATUS_MISSING;
    }
    return writeCoefficients(mpGenerator->verticalTable(), mpGenerator->getCoeffTblSize(),
                             coeffTable_Vertical);
}

EKVStatus VLK4FIRCoeffGen::writeHCoefficients()
{
    if (!mpGenerator)
    {
        return EKV_STATUS_MISSING;
    }
    return writeCoefficients(mpGenerator->horizontalTable(), mpGenerator->getCoeffTblSize(),
                             coeffTable_Horizontal);
}

EKVStatus VLK4FIRCoeffGen::writeCoefficients(tblElement* table, unsigned count, coeffTable which)
{
    if (!mpGenerator)
    {
        return EKV_STATUS_MISSING;
    }
    const unsigned base = which == coeffTable_Vertical ? mVerticalBase : mHorizontalBase;
    EKV_REPORT(cReportGroup, cSeverityInfo, "VLK4FIRCoeffGen::writeCoefficients base=0x%x", base);
    // Each element carries its own offset from base, so gaps between phase rows need no handling
    // here. With 8 taps, phase 0 fills offsets 0 to 8 and phase 1 starts at 16.
    for (unsigned e = 0; e < count; e++)
    {
        const EKVStatus status =
            mpRegisterCache->RegisterWrite(base + table[e].reg, table[e].value, cAllBits, 0);
        // Zero counts as a failure too; only a positive status lets the loop go on.
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Hands out the generator's own array, not a copy: generateCoefficients changes it in place, and a
// later successful initialize frees it. On failure both arguments stay untouched.
EKVStatus VLK4FIRCoeffGen::getVCoefficients(tblElement*& table, unsigned& count)
{
    if (!mpGenerator)
    {
        return EKV_STATUS_MISSING;
    }
    table = mpGenerator->verticalTable();
    count = mpGenerator->getCoeffTblSize();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4FIRCoeffGen::getHCoefficients(tblElement*& table, unsigned& count)
{
    if (!mpGenerator)
    {
        return EKV_STATUS_MISSING;
    }
    table = mpGenerator->horizontalTable();
    count = mpGenerator->getCoeffTblSize();
    return EKV_STATUS_SUCCESS;
}
