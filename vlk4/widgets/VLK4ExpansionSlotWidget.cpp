/*
 * Routes a video source to each of four buses of the expansion slot block, writes its Aurora reset
 * word and reads its status word. Initialize must succeed before the other calls, because it
 * assigns the word offsets that they add to mRegisterOffset; until then all of them are zero. The
 * bus setters and getters differ only in the offset they pass to SetBusSource and GetBusSource,
 * which translate between sources and crosspoint codes through the video source map.
 */
#include "vlk4/widgets/VLK4ExpansionSlotWidget.h"

#include "ekvstuff/system/EKVDebug.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

namespace
{
constexpr int32_t cReportGroup = 65;
constexpr int32_t cSeverityInfo = 6;
constexpr unsigned cAllBits = 0xFFFFFFFF;
constexpr unsigned cBoardPresentBit = 28;
// Sets bits 4 and 8 together.
constexpr unsigned cAuroraResetOn = 0x110;
// A bus word keeps its source code in the low eight bits.
constexpr unsigned cCrosspointMask = 0xFF;
} // namespace

VLK4ExpansionSlotWidget::VLK4ExpansionSlotWidget()
    : VLK4FeatureWidget(VLK4_Feature_ExpansionSlotWidget, Placement::Video, cNoFeature), mBusASource(0),
      mBusBSource(0), mBusCSource(0), mBusDSource(0), mAuroraReset(0), mBoardStatus(0)
{
}

EKVStatus VLK4ExpansionSlotWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // Without this feature the call fails before any offset is assigned, even though the base
    // class has already initialized.
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase))
    {
        return EKV_STATUS_ABSENT;
    }
    // The words do not follow the bus letters: in register order they are A, C, B, D. A loop over
    // offsets 0 to 3 would therefore not visit the buses alphabetically.
    mBusASource = 0;
    mBusBSource = 2;
    mBusCSource = 1;
    mBusDSource = 3;
    mAuroraReset = 4;
    mBoardStatus = 5;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ExpansionSlotWidget::isBoardPresent(bool& present)
{
    unsigned value = 0;
    // Only bit 28 of the status word is asked for, so the other status bits cannot make the board
    // look present.
    const EKVStatus status =
        mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + mBoardStatus, &value,
                                      1u << cBoardPresentBit, cBoardPresentBit);
    if (status == EKV_STATUS_SUCCESS)
    {
        present = value != 0;
    }
    return status;
}

EKVStatus VLK4ExpansionSlotWidget::GetAuroraStatus(unsigned& auroraStatus)
{
    unsigned value = 0;
    // Reads the same word as isBoardPresent but unmasked, so the result includes the board
    // presence bit as well.
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + mBoardStatus, &value, cAllBits, 0);
    if (status > 0)
    {
        auroraStatus = value;
    }
    return status;
}

EKVStatus VLK4ExpansionSlotWidget::SetAuroraReset(bool reset)
{
    EKVDebug::Report(cReportGroup, cSeverityInfo, __FILE__, __LINE__,
                     "VLK4ExpansionSlotWidget::SetAuroraReset dev=%d", static_cast<int>(mIndex));
    // The full mask replaces the whole word: releasing the reset writes zero to all 32 bits, not
    // just to the two that were set.
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + mAuroraReset,
                                          reset ? cAuroraResetOn : 0u, cAllBits, 0);
}

EKVStatus VLK4ExpansionSlotWidget::SetBusSource(unsigned reg, VLK4VideoSource source)
{
    uint32_t code = 0;
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    // Returning before the write leaves the bus on its current source when the map has no code for
    // the new one.
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    // The mask confines the write to the crosspoint code's eight bits.
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + reg, code, cCrosspointMask,
                                          0);
}

EKVStatus VLK4ExpansionSlotWidget::GetBusSource(unsigned reg, VLK4VideoSource& source)
{
    unsigned code = 0;
    EKVStatus status = mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + reg, &code,
                                                     cCrosspointMask, 0);
    if (status <= 0)
    {
        return status;
    }
    // The lookup goes into a local, so the caller's source keeps its value when the code read back
    // matches no source.
    VLK4VideoSource mapped{};
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status == EKV_STATUS_SUCCESS)
    {
        source = mapped;
    }
    return status;
}

EKVStatus VLK4ExpansionSlotWidget::SetBusAVideoSource(VLK4VideoSource source)
{
    return SetBusSource(mBusASource, source);
}

EKVStatus VLK4ExpansionSlotWidget::GetBusAVideoSource(VLK4VideoSource& source)
{
    return GetBusSource(mBusASource, source);
}

EKVStatus VLK4ExpansionSlotWidget::SetBusBVideoSource(VLK4VideoSource source)
{
    // Bus B is word 2 of the block, after bus C's word 1.
    return SetBusSource(mBusBSource, source);
}

EKVStatus VLK4ExpansionSlotWidget::GetBusBVideoSource(VLK4VideoSource& source)
{
    return GetBusSource(mBusBSource, source);
}

EKVStatus VLK4ExpansionSlotWidget::SetBusCVideoSource(VLK4VideoSource source)
{
    return SetBusSource(mBusCSource, source);
}

EKVStatus VLK4ExpansionSlotWidget::GetBusCVideoSource(VLK4VideoSource& source)
{
    return GetBusSource(mBusCSource, source);
}

EKVStatus VLK4ExpansionSlotWidget::SetBusDVideoSource(VLK4VideoSource source)
{
    return SetBusSource(mBusDSource, source);
}

EKVStatus VLK4ExpansionSlotWidget::GetBusDVideoSource(VLK4VideoSource& source)
{
    return GetBusSource(mBusDSource, source);
}

EKVStatus VLK4ExpansionSlotWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ExpansionSlotRegisterIndex);
}
