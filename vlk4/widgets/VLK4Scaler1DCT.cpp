/*
 * Places one scaler core in the device's register space and gives access to its Aurora control and
 * status registers. Initialize has to succeed first, because the other methods go through the
 * register cache pointer it stores. An Aurora register's address is the sum of the core's base,
 * the offset of its control group and a fixed register number.
 */
#include "vlk4/widgets/VLK4Scaler1DCT.h"

#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"

namespace
{
constexpr unsigned cAllBits = 0xFFFFFFFF;
constexpr unsigned cAuroraControl = 8;
constexpr unsigned cAuroraStatus = 10;
constexpr unsigned cAuroraResetOn = 0x110;
} // namespace

VLK4Scaler1DCT::VLK4Scaler1DCT()
    : mpDeviceControl(nullptr), mpDeviceFeatures(nullptr), mpRegisterCache(nullptr), mRegisterBase(0),
      mFPGAControlOffset(0), mWIM1Offset(0), mWIM2Offset(0), mRSMOffset(0), mScalerOffset(0),
      mCoefficientOffset(0), mPhases(0), mTaps(0), mCoefficientStride(0), mUseSequencer(false)
{
}

VLK4Scaler1DCT::~VLK4Scaler1DCT() = default;

EKVStatus VLK4Scaler1DCT::Initialize(VLK4DeviceControl* control, unsigned base, unsigned phases,
                                     unsigned taps)
{
    mpDeviceControl = control;
    if (control == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mpDeviceFeatures = control->GetDeviceFeatures();
    mpRegisterCache = control->GetRegisterCache();
    if (mpDeviceFeatures == nullptr || mpRegisterCache == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mRegisterBase = base;
    const struct
    {
        _VLK4Feature feature;
        unsigned* offset;
    } sections[] = {
        {VLK4_Feature_Scaler1dCt_FPGA_Control_Offset, &mFPGAControlOffset},
        {VLK4_Feature_Scaler1dCt_WIM1_Control_Offset, &mWIM1Offset},
        {VLK4_Feature_Scaler1dCt_WIM2_Control_Offset, &mWIM2Offset},
        {VLK4_Feature_Scaler1dCt_RSM_Control_Offset, &mRSMOffset},
        {VLK4_Feature_Scaler1dCt_Scaler_Control_Offset, &mScalerOffset},
        {VLK4_Feature_Scaler1dCt_Coefficient_Table_Offset, &mCoefficientOffset},
    };
    // Looks for every section before storing any offset, so an absent one leaves the earlier
    // offsets as they were.
    for (const auto& section : sections)
    {
        if (!mpDeviceFeatures->QueryExist(section.feature))
        {
            return EKV_STATUS_ABSENT;
        }
    }
    for (const auto& section : sections)
    {
        *section.offset = static_cast<unsigned>(mpDeviceFeatures->QueryInteger(section.feature, 0));
    }
    mPhases = phases;
    mTaps = taps;
    // The base and the section offsets are already stored when this fails, but the stride keeps
    // its earlier value.
    if (phases == 0 || taps == 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The smallest power of two above taps + 1.
    unsigned stride = 1;
    // The result is strictly above taps + 1: 6 taps give 7 and a stride of 8, while 7 taps give 8
    // and so a stride of 16.
    while (stride <= taps + 1)
    {
        stride <<= 1;
    }
    mCoefficientStride = stride;
    mUseSequencer = false;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4Scaler1DCT::SetAuroraReset(bool reset)
{
    // The mask covers all bits, so the write replaces the whole control word and keeps nothing of
    // its earlier value.
    return mpRegisterCache->RegisterWrite(mRegisterBase + mFPGAControlOffset + cAuroraControl,
                                          reset ? cAuroraResetOn : 0u, cAllBits, 0);
}

EKVStatus VLK4Scaler1DCT::GetAuroraStatus(unsigned& auroraStatus)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(mRegisterBase + mFPGAControlOffset + cAuroraStatus,
                                                           &value, cAllBits, 0);
    // The caller's variable is assigned only on a positive status and keeps its value when the
    // read fails.
    if (status > 0)
    {
        auroraStatus = value;
    }
    return status;
}
