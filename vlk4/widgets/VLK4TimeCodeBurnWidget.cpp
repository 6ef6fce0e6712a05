/*
 * Controls a block that burns timecode into a video picture: its format, position, transport
 * symbol, input and the timecode itself. Initialize copies the register bases that the other
 * methods add their word numbers to, and most of them fail early while there is no register cache.
 * The timecode can be written at once through SetTimeCode, or handed to a register sequence as two
 * tasks by WriteSequenceTasks. The sequence methods serve writing only. The last configuration is
 * kept in the object and, where the device has them, in virtual registers.
 */
#include "vlk4/widgets/VLK4TimeCodeBurnWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// "Control" (0), the timecode (1, 2) and the input select (63).
constexpr unsigned cControl = 0;
// Bits 0 to 2 hold the standard, bit 3 the sampling and bit 7 the colour space. Bits 4 to 6 are
// left out because the transport mode lives there.
constexpr uint32_t cFormatMask = 0x8F; // VidStd, Sampling and ColorSpace together
constexpr uint32_t cSampling444 = 1u << 3;
constexpr uint32_t cColorSpaceRGB = 1u << 7;
constexpr VLK4RegisterField cTransportMode = {0, 4, 3};
constexpr VLK4RegisterField cVerticalPosition = {0, 8, 2};
constexpr VLK4RegisterField cOverlay = {0, 12, 1};
constexpr unsigned cTimeCodeLow = 1;
constexpr unsigned cTimeCodeHigh = 2;
constexpr VLK4RegisterField cInputSelect = {63, 0, 8};

constexpr uint32_t cTaskWrite = 1;

// Builds the table indexed by video standard. Entries not listed stay 0, which is also the code
// for 1080i, so a new standard needs its own line here.
constexpr std::array<uint32_t, cVLK4VideoStandardCount> MakeStandardCodes()
{
    std::array<uint32_t, cVLK4VideoStandardCount> codes{};
    codes[VLK4_VideoStandard_486i] = 2;
    codes[VLK4_VideoStandard_576i] = 3;
    codes[VLK4_VideoStandard_720p] = 1;
    codes[VLK4_VideoStandard_1080i] = 0;
    codes[VLK4_VideoStandard_1080p] = 4;
    codes[VLK4_VideoStandard_2k1080i] = 7;
    codes[VLK4_VideoStandard_2k1080p] = 6;
    codes[VLK4_VideoStandard_2k1556i] = 5;
    return codes;
}

} // namespace

// Constant: every block shares it, so filling it again on each Initialize would only race other devices.
const std::array<uint32_t, cVLK4VideoStandardCount> VLK4TimeCodeBurnWidget::videoStandardToRegister =
    MakeStandardCodes();

VLK4TimeCodeBurnWidget::VLK4TimeCodeBurnWidget()
    : VLK4FeatureWidget(VLK4_Feature_TimeCodeBurnWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4_Feature_TimeCodeBurnVirtual),
      mRegisterBase(0), mVirtualRegisterBase(0), mHasVirtualRegisters(false)
{
}

VLK4TimeCodeBurnWidget::~VLK4TimeCodeBurnWidget() = default;

// Adds a check to the base class's placement: the instance must be below the device's count of
// these blocks. With two blocks, instances 0 and 1 pass and instance 2 is absent.
EKVStatus VLK4TimeCodeBurnWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_TimeCodeBurnWidget) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    mRegisterBase = static_cast<uint32_t>(mRegisterOffset);
    mVirtualRegisterBase = static_cast<uint32_t>(mVirtualRegisterOffset);
    // Counted separately from the blocks themselves, because a device may have the block but no
    // virtual registers for it.
    mHasVirtualRegisters = mpDeviceFeatures->QueryNumValues(VLK4_Feature_TimeCodeBurnVirtual) > instance;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4TimeCodeBurnWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4TimeCodeBurnRegisterIndex);
}

// Translates the configuration into the control word's format bits, writes them, and only then
// keeps the configuration. 1080p in 4:2:2 YUV gives 4; 1080p in 4:4:4 RGB gives 4 + 8 + 0x80 =
// 0x8C.
EKVStatus VLK4TimeCodeBurnWidget::SetConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const VLK4InternalTransport transport(configuration);
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    EKVStatus status = transport.GetVideoStandard(standard);
    if (status < 1)
    {
        return status;
    }
    VLK4VideoSampling sampling = VLK4_VideoSampling_Unknown;
    VLK4VideoColorSpace colorSpace = VLK4_VideoColorSpace_Unknown;
    configuration->GetVideoSampling(sampling);
    configuration->GetVideoColorSpace(colorSpace);
    // The bounds test guards the table lookup; a standard beyond its end falls back to code 0.
    uint32_t value = standard < videoStandardToRegister.size() ? (videoStandardToRegister[standard] & 0x7) : 0;
    // Any sampling other than 4:2:2 sets the bit, 4:4:4:4 included.
    if (sampling != VLK4_VideoSampling_422)
    {
        value |= cSampling444;
    }
    if (colorSpace == VLK4_VideoColorSpace_RGB)
    {
        value |= cColorSpaceRGB;
    }
    // One masked write changes all three format fields together and leaves the overlay, position
    // and transport bits out of it.
    status = mpRegisterCache->RegisterWrite(mRegisterBase + cControl, value, cFormatMask, 0);
    if (status < 1)
    {
        return status;
    }
    mVideoConfiguration = *configuration;
    // Without virtual registers of its own the block would save over whatever sits at the virtual base.
    if (!mHasVirtualRegisters)
    {
        return EKV_STATUS_SUCCESS;
    }
    status = WriteVirtualState(&mVideoConfiguration, mVirtualRegisterBase);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

// Virtual registers, where present, refresh the object's copy before it is handed out; otherwise
// the copy from the last successful SetConfiguration is returned. On a failed read the caller's
// object is not assigned.
EKVStatus VLK4TimeCodeBurnWidget::GetConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (mHasVirtualRegisters)
    {
        const EKVStatus status = ReadVirtualState(&mVideoConfiguration, mVirtualRegisterBase);
        if (status < 1)
        {
            return status;
        }
    }
    *configuration = mVideoConfiguration;
    return EKV_STATUS_SUCCESS;
}

// Switches only the overlay bit, so position, transport mode and timecode can be set up before the
// burn is shown.
EKVStatus VLK4TimeCodeBurnWidget::SetBurnEnable(bool enable)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return cOverlay.Write(mpRegisterCache, mRegisterBase, enable ? 1 : 0);
}

EKVStatus VLK4TimeCodeBurnWidget::GetBurnEnable(bool& enable)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned value = 0;
    const EKVStatus status = cOverlay.Read(mpRegisterCache, mRegisterBase, value);
    if (status > 0)
    {
        enable = value == 1;
    }
    return status;
}

// The enum starts at 1 and the register at 0, so Bottom is stored as 0 and Top as 3. The range
// check keeps the subtraction from wrapping below zero and the result within the two-bit field.
EKVStatus VLK4TimeCodeBurnWidget::SetBurnPosition(VLK4TCBurnPosition position)
{
    if (position < VLK4_TCBurnPosition_Bottom || position > VLK4_TCBurnPosition_Top)
    {
        return EKV_STATUS_FAILED;
    }
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return cVerticalPosition.Write(mpRegisterCache, mRegisterBase, position - 1);
}

EKVStatus VLK4TimeCodeBurnWidget::GetBurnPosition(VLK4TCBurnPosition& position)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned value = 0;
    const EKVStatus status = cVerticalPosition.Read(mpRegisterCache, mRegisterBase, value);
    if (status > 0)
    {
        // Two bits can hold only 0 to 3, which map onto the four positions, so no range check is
        // needed here.
        position = static_cast<VLK4TCBurnPosition>(value + 1);
    }
    return status;
}

// Stored one lower than the enum, as with the position: Stop becomes 0 and Record 5.
EKVStatus VLK4TimeCodeBurnWidget::SetTransportMode(VLK4TCBurnTransportMode mode)
{
    if (mode < VLK4_TCBurnTransportMode_Stop || mode > VLK4_TCBurnTransportMode_Record)
    {
        return EKV_STATUS_FAILED;
    }
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return cTransportMode.Write(mpRegisterCache, mRegisterBase, mode - 1);
}

EKVStatus VLK4TimeCodeBurnWidget::GetTransportMode(VLK4TCBurnTransportMode& mode)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned value = 0;
    const EKVStatus status = cTransportMode.Read(mpRegisterCache, mRegisterBase, value);
    if (status < 1)
    {
        return status;
    }
    // The three-bit field can also hold 6 and 7, which match no mode; those are reported as a
    // failure and the caller's mode stays unchanged.
    if (value > VLK4_TCBurnTransportMode_Record - 1)
    {
        return EKV_STATUS_FAILED;
    }
    mode = static_cast<VLK4TCBurnTransportMode>(value + 1);
    return status;
}

// The two halves go out as separate writes, word1 first. If that one fails, word2 is not
// attempted.
EKVStatus VLK4TimeCodeBurnWidget::SetTimeCode(unsigned word1, unsigned word2)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = VLK4WholeRegister(cTimeCodeLow).Write(mpRegisterCache, mRegisterBase, word1);
    if (status < 1)
    {
        return status;
    }
    const EKVStatus second = VLK4WholeRegister(cTimeCodeHigh).Write(mpRegisterCache, mRegisterBase, word2);
    return second < 1 ? second : EKV_STATUS_SUCCESS;
}

// The source is first mapped to a code for this block's bus; a source that can't be mapped returns
// the map's status and the input select keeps its value.
EKVStatus VLK4TimeCodeBurnWidget::SetVideoSource(VLK4VideoSource source)
{
    if (mpVideoSourceMap == nullptr || mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    uint32_t code = 0;
    const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    return cInputSelect.Write(mpRegisterCache, mRegisterBase, code);
}

// Reads the code and maps it back to a source. The caller's source is assigned only when both
// steps succeed.
EKVStatus VLK4TimeCodeBurnWidget::GetVideoSource(VLK4VideoSource& source)
{
    if (mpVideoSourceMap == nullptr || mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned code = 0;
    EKVStatus status = cInputSelect.Read(mpRegisterCache, mRegisterBase, code);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    VLK4VideoSource mapped{};
    status = mpVideoSourceMap->MapVideoSource(static_cast<uint32_t>(code), mapped);
    if (status == EKV_STATUS_SUCCESS)
    {
        source = mapped;
    }
    return status;
}

// Accepts a sequence that writes and does not read; a request for reading, or for neither, fails.
EKVStatus VLK4TimeCodeBurnWidget::PrepareSequence(bool syncWrite, bool syncRead, unsigned, bool)
{
    return syncWrite && !syncRead ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

EKVStatus VLK4TimeCodeBurnWidget::ReleaseSequence(bool, bool, unsigned, bool)
{
    return EKV_STATUS_SUCCESS;
}

// One more than the advance, which equals the stage that WriteSequenceTasks gives its tasks. The
// two must change together.
EKVStatus VLK4TimeCodeBurnWidget::GetSequencePipelineDepth(bool, bool, unsigned, unsigned advance, unsigned& depth)
{
    depth = advance + 1;
    return EKV_STATUS_SUCCESS;
}

// Must match the number of entries WriteSequenceTasks fills in, one for each timecode word.
EKVStatus VLK4TimeCodeBurnWidget::GetSequenceNumTasks(bool, bool, unsigned, unsigned& count)
{
    count = 2;
    return EKV_STATUS_SUCCESS;
}

// Fills two tasks that write the timecode words at the same stage, so the array needs room for
// both. An advance of 0 puts them at stage 1.
EKVStatus VLK4TimeCodeBurnWidget::WriteSequenceTasks(bool, bool, unsigned, unsigned, unsigned advance,
                                                     _VLK4RegSequenceTask* tasks, VLK4RegisterTrackData* data)
{
    if (tasks == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    uint32_t low = 0;
    uint32_t high = 0;
    // Null data, or track data of another type, makes the cast yield null, and the tasks then
    // write zero to both words.
    if (const auto* timeCode = dynamic_cast<const VLK4TimeCodeWriteTrackData*>(data))
    {
        low = timeCode->mTimeCodeLow;
        high = timeCode->mTimeCodeHigh;
    }
    const auto stage = static_cast<int32_t>(advance) + 1;
    tasks[0] = {cTaskWrite, 0xFFFFFFFF, 0xFFFFFFFF, stage, mRegisterBase + cTimeCodeLow, low, 0xFFFFFFFF, 0};
    tasks[1] = {cTaskWrite, 0xFFFFFFFF, 0xFFFFFFFF, stage, mRegisterBase + cTimeCodeHigh, high, 0xFFFFFFFF, 0};
    return EKV_STATUS_SUCCESS;
}
