/*
 * Keeps the burst limits of an SDRAM block, checks burst sizes and transfer requests against them,
 * and resets and enables its FIFO. The limits start as defaults and are replaced by the register
 * values once a getter has read a usable pair. The read and write overloads all end in one
 * alignment check and move no data.
 */
#include "vlk4/widgets/VLK4SDRAMWidget.h"

#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{
constexpr VLK4RegisterField cFIFOReset = {1, 16, 1};
constexpr VLK4RegisterField cFIFOEnable = {1, 17, 1};
// Both limits share word 7: the minimum in the low 16 bits, the maximum in the high 16.
constexpr VLK4RegisterField cMinBurst = {7, 0, 16};
constexpr VLK4RegisterField cMaxBurst = {7, 16, 16};

constexpr unsigned cDefaultMaxBurst = 1024;
constexpr unsigned cDefaultMinBurst = 64;
} // namespace

VLK4SDRAMWidget::VLK4SDRAMWidget()
    : VLK4FeatureWidget(VLK4_Feature_SDRAMWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mLimitsRead(false), mMaxBurstSize(cDefaultMaxBurst), mMinBurstSize(cDefaultMinBurst),
      mBurstSize(cDefaultMaxBurst)
{
}

EKVStatus VLK4SDRAMWidget::InitFIFO()
{
    EKVStatus status = cFIFOReset.Write(mpRegisterCache, mRegisterOffset, 1);
    if (status == EKV_STATUS_SUCCESS)
    {
        // Enabled only once the reset write has succeeded; otherwise that write's status is
        // returned.
        status = cFIFOEnable.Write(mpRegisterCache, mRegisterOffset, 1);
    }
    return status;
}

void VLK4SDRAMWidget::ReadLimits()
{
    if (mLimitsRead || mpRegisterCache == nullptr)
    {
        return;
    }
    unsigned minimum = 0;
    unsigned maximum = 0;
    if (cMinBurst.Read(mpRegisterCache, mRegisterOffset, minimum) <= 0 ||
        cMaxBurst.Read(mpRegisterCache, mRegisterOffset, maximum) <= 0)
    {
        return;
    }
    // A block that reports nothing usable keeps the defaults and is asked again next time.
    if (minimum == 0 || maximum <= minimum)
    {
        return;
    }
    // Both members change together, and the minimum stored is never zero, so the remainders taken
    // by it elsewhere stay defined.
    mMinBurstSize = minimum;
    mMaxBurstSize = maximum;
    mLimitsRead = true;
}

EKVStatus VLK4SDRAMWidget::SetBurstSize(unsigned size)
{
    // Uses the limits held at this moment, without reading the registers. With the defaults 64 and
    // 1024, 192 is accepted, while 100 (no multiple of 64) and 1088 (above the maximum) are
    // refused.
    if (size < mMinBurstSize || size % mMinBurstSize != 0 || size > mMaxBurstSize)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    mBurstSize = size;
    return EKV_STATUS_SUCCESS;
}

unsigned VLK4SDRAMWidget::GetBurstSize()
{
    ReadLimits();
    return mBurstSize;
}

unsigned VLK4SDRAMWidget::GetMaxBurstSize()
{
    ReadLimits();
    return mMaxBurstSize;
}

unsigned VLK4SDRAMWidget::GetMinBurstSize()
{
    ReadLimits();
    return mMinBurstSize;
}

EKVStatus VLK4SDRAMWidget::CheckTransfer(unsigned address, unsigned count, bool checkCount)
{
    // An empty transfer succeeds whatever its address, even an unaligned one.
    if (count == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    if (address % mMinBurstSize != 0 || (checkCount && count % mMinBurstSize != 0))
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The block has no burst transfer of its own.
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4SDRAMWidget::Read(unsigned address, unsigned char*, unsigned count)
{
    // Reads need only an aligned address; writes need an aligned count too.
    return CheckTransfer(address, count, false);
}

EKVStatus VLK4SDRAMWidget::Read(unsigned address, unsigned*, unsigned count)
{
    return CheckTransfer(address, count, false);
}

EKVStatus VLK4SDRAMWidget::Write(unsigned address, unsigned char*, unsigned count)
{
    return CheckTransfer(address, count, true);
}

EKVStatus VLK4SDRAMWidget::Write(unsigned address, unsigned*, unsigned count)
{
    return CheckTransfer(address, count, true);
}

EKVStatus VLK4SDRAMWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4SDRAMRegisterIndex);
}
