/*
 * Reports the frame rate and video standard found on a reference input by decoding one status
 * word. Initialize must succeed first: it checks that the device has the block and works out the
 * register base that both getters read from. The getters then translate hardware codes, through a
 * shared rate table helper or the local table of standards, and change the caller's value only
 * after a good read.
 */
#include "vlk4/widgets/VLK4ReferenceInputWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <iterator>

namespace
{

// "InputStatus" (word 0).
constexpr VLK4RegisterField cFrameRate = {0, 0, 4};
// The standard is decoded from the whole word, so that line code and scan bit come from the same
// read. A word of 0x142 has rate code 2, line code 4 and bit 8 set, which means 1080p.
constexpr VLK4RegisterField cStatus = VLK4WholeRegister(0);
constexpr unsigned cStandardShift = 4;
constexpr unsigned cStandardMask = 0x7;
constexpr unsigned cProgressiveBit = 1u << 8;

// The standard of each line code, interlaced and progressive; 750 lines has no interlaced standard.
struct StandardRow
{
    VLK4VideoStandard interlaced;
    VLK4VideoStandard progressive;
};

// Indexed by the hardware's line code, so the order of the rows must not change. The three-bit
// code can reach 7 while the table ends at 4, which is why GetInputStandard checks the bound.
constexpr StandardRow cStandards[] = {
    {VLK4_VideoStandard_Unknown, VLK4_VideoStandard_Unknown},
    {VLK4_VideoStandard_486i, VLK4_VideoStandard_486p},
    {VLK4_VideoStandard_576i, VLK4_VideoStandard_576p},
    {VLK4_VideoStandard_Unknown, VLK4_VideoStandard_720p},
    {VLK4_VideoStandard_1080i, VLK4_VideoStandard_1080p},
};
static_assert(std::size(cStandards) == 5);

} // namespace

VLK4ReferenceInputWidget::VLK4ReferenceInputWidget() : mRegisterBase(0) {}

VLK4ReferenceInputWidget::~VLK4ReferenceInputWidget() = default;

// The base class goes first, and its failure is returned before the feature table is used.
// Instances count from 0: with two values listed, instance 2 is refused.
EKVStatus VLK4ReferenceInputWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4Widget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // The virtual registers are not used, but a device without them is not one this block runs on.
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VideoRegisterBase) ||
        !mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase) ||
        mpDeviceFeatures->QueryNumValues(VLK4_Feature_ReferenceInputWidget) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    // The feature value for the instance is an offset from the video register base. The inherited
    // mRegisterOffset gets the same sum and has to stay equal to mRegisterBase.
    mRegisterBase = static_cast<uint32_t>(mpDeviceFeatures->QueryInteger(VLK4_Feature_VideoRegisterBase, 0) +
                                          mpDeviceFeatures->QueryInteger(VLK4_Feature_ReferenceInputWidget, instance));
    mRegisterOffset = mRegisterBase;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ReferenceInputWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ReferenceInputRegisterIndex);
}

EKVStatus VLK4ReferenceInputWidget::GetInputFrameRate(VLK4VideoRate& rate)
{
    // The field read dereferences the cache pointer, so a missing cache has to be caught here.
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned code = 0;
    const EKVStatus status = cFrameRate.Read(mpRegisterCache, mRegisterBase, code);
    if (status < 1)
    {
        return status;
    }
    rate = VLK4HardwareRateCode::ToRate(code);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ReferenceInputWidget::GetInputStandard(VLK4VideoStandard& standard)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned word = 0;
    const EKVStatus status = cStatus.Read(mpRegisterCache, mRegisterBase, word);
    if (status < 1)
    {
        return status;
    }
    const unsigned lines = (word >> cStandardShift) & cStandardMask;
    const bool progressive = (word & cProgressiveBit) != 0;
    // Covers line codes 5 to 7, which have no row in the table.
    standard = VLK4_VideoStandard_Unknown;
    if (lines < std::size(cStandards))
    {
        standard = progressive ? cStandards[lines].progressive : cStandards[lines].interlaced;
    }
    return status;
}
