/*
 * Runs a linear timecode port both by direct register calls and as a block in a register sequence.
 * Direct calls go through the register cache at the base that Initialize stores. In a sequence,
 * GetSequenceNumTasks gives the size of the task array, InitializeSequenceTasks fills the reads,
 * WriteSequenceTasks fills the writes with the outgoing timecode, and ReadSequenceTasks picks the
 * incoming one out of the read results. These methods share one array layout, writes first and
 * reads after them, and must be given the same direction flags to agree on it.
 */
#include "vlk4/widgets/VLK4LTCIOWidget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/sequencer/VLK4TimeCodeReadTrackData.h"
#include "vlk4/sequencer/VLK4TimeCodeWriteTrackData.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"
#include "vlk4/widgets/VLK4RegisterField.h"

namespace
{

// "Setup" (0), "Status" (1), the timecode in (2, 3) and out (4, 5).
constexpr VLK4RegisterField cFrameRate = {0, 0, 4};
// Pass-through and mode are single bits in the setup word that also holds the rate code, so each
// is accessed as its own field.
constexpr VLK4RegisterField cEtoE = {0, 8, 1};
constexpr VLK4RegisterField cMode = {0, 9, 1};
constexpr unsigned cStatusWord = 1;
constexpr unsigned cInputPresentShift = 0;
constexpr unsigned cCanDecodeShift = 24;
constexpr unsigned cCanEncodeShift = 28;
constexpr unsigned cTimeCodeInLow = 2;
constexpr unsigned cTimeCodeInHigh = 3;
constexpr unsigned cTimeCodeOutLow = 4;
constexpr unsigned cTimeCodeOutHigh = 5;

// The port takes the same codes past 8 as the SDI blocks: 9 for 48 and 10 for 47.95 frames.
constexpr std::span<const VLK4HardwareRateCode::Extra> cLTCExtras = VLK4HardwareRateCode::cSDIExtras;
// Stops the build if the shared SDI table no longer gives 9 for 48 frames, because the port relies
// on that numbering.
static_assert(VLK4HardwareRateCode::ToCode(VLK4_VideoRate_4800, VLK4HardwareRateCode::cSDIExtras) == 9);

// With both directions on there are 2 + 3 = 5 tasks: writes at indexes 0 and 1, reads at 2 to 4.
constexpr uint32_t cWriteTasks = 2;
constexpr uint32_t cReadTasks = 3;
constexpr uint32_t cTaskWrite = 1;
constexpr uint32_t cTaskRead = 2;

} // namespace

VLK4LTCIOWidget::VLK4LTCIOWidget()
    : VLK4FeatureWidget(VLK4_Feature_LTCIOWidget, VLK4FeatureWidget::Placement::Video, VLK4_Feature_LTCIOVirtual),
      mRegisterBase(0), mVirtualRegisterBase(0), mHasVirtualRegisters(false)
{
}

VLK4LTCIOWidget::~VLK4LTCIOWidget() = default;

EKVStatus VLK4LTCIOWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status < 1)
    {
        return status;
    }
    // Checked before the offsets are stored, so an instance the feature does not list never gets a
    // base.
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_LTCIOWidget) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    mRegisterBase = static_cast<uint32_t>(mRegisterOffset);
    mVirtualRegisterBase = static_cast<uint32_t>(mVirtualRegisterOffset);
    // Each port instance needs its own entry: with one virtual entry, instance 0 has virtual
    // registers and instance 1 has none.
    mHasVirtualRegisters = mpDeviceFeatures->QueryNumValues(VLK4_Feature_LTCIOVirtual) > instance;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LTCIOWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4LTCIORegisterIndex);
}

// The rate goes to the hardware first, so a configuration whose rate has no LTC code is refused
// before the stored copy or the virtual registers change. If the save to the virtual registers
// then fails, the new rate and the stored copy are already in place.
EKVStatus VLK4LTCIOWidget::SetConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    EKVStatus status = configuration->GetVideoFrameRate(rate);
    if (status < 1)
    {
        return status;
    }
    status = SetFrameRate(rate);
    if (status < 1)
    {
        return status;
    }
    mVideoConfiguration = *configuration;
    // Without virtual registers of its own the port would save over whatever sits at the virtual base.
    if (!mHasVirtualRegisters)
    {
        return EKV_STATUS_SUCCESS;
    }
    status = WriteVirtualState(&mVideoConfiguration, mVirtualRegisterBase);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LTCIOWidget::GetConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The virtual registers take precedence and refresh the member copy; without them the answer
    // is whatever SetConfiguration last stored in this object.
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

EKVStatus VLK4LTCIOWidget::SetMode(LTCModeType mode)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // Anything other than LTCDecode sets the bit, so an unexpected mode value selects encoding.
    return cMode.Write(mpRegisterCache, mRegisterBase, mode != LTCDecode ? 1 : 0);
}

EKVStatus VLK4LTCIOWidget::GetMode(LTCModeType& mode)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned value = 0;
    const EKVStatus status = cMode.Read(mpRegisterCache, mRegisterBase, value);
    if (status < 1)
    {
        return status;
    }
    mode = value != 0 ? LTCEncode : LTCDecode;
    return EKV_STATUS_SUCCESS;
}

// Reads one bit of the status word; the callers pass bit 0 for signal presence, 24 for decoding
// and 28 for encoding.
EKVStatus VLK4LTCIOWidget::ReadBit(unsigned shift, unsigned& value)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return VLK4RegisterField{cStatusWord, shift, 1}.Read(mpRegisterCache, mRegisterBase, value);
}

bool VLK4LTCIOWidget::CanDoInput()
{
    unsigned value = 0;
    // The read must succeed before the bit counts, which is how a failed read comes out as false.
    return ReadBit(cCanDecodeShift, value) > 0 && value != 0;
}

bool VLK4LTCIOWidget::CanDoOutput()
{
    unsigned value = 0;
    return ReadBit(cCanEncodeShift, value) > 0 && value != 0;
}

bool VLK4LTCIOWidget::InputPresent()
{
    unsigned value = 0;
    return ReadBit(cInputPresentShift, value) > 0 && value != 0;
}

// Two separate register writes, low word first. If the low write fails the high word is not
// attempted, and if the high write fails the low word has already been replaced.
EKVStatus VLK4LTCIOWidget::SetOutputTimeCode(unsigned low, unsigned high)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = VLK4WholeRegister(cTimeCodeOutLow).Write(mpRegisterCache, mRegisterBase, low);
    if (status < 1)
    {
        return status;
    }
    const EKVStatus second = VLK4WholeRegister(cTimeCodeOutHigh).Write(mpRegisterCache, mRegisterBase, high);
    return second < 1 ? second : EKV_STATUS_SUCCESS;
}

// The low word is read before the high one, so low may already hold a new value when the call
// fails on the high word. Use the pair only on success.
EKVStatus VLK4LTCIOWidget::GetInputTimeCode(unsigned& low, unsigned& high)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = VLK4WholeRegister(cTimeCodeInLow).Read(mpRegisterCache, mRegisterBase, low);
    if (status < 1)
    {
        return status;
    }
    const EKVStatus second = VLK4WholeRegister(cTimeCodeInHigh).Read(mpRegisterCache, mRegisterBase, high);
    return second < 1 ? second : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LTCIOWidget::SetFrameRate(VLK4VideoRate rate)
{
    // The extra codes extend the shared ones, so 48 frames gives 9 and 47.95 gives 10; a result of
    // 0 means there is no code.
    const unsigned code = VLK4HardwareRateCode::ToCode(rate, cLTCExtras);
    if (code == 0)
    {
        return EKV_STATUS_FAILED;
    }
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = cFrameRate.Write(mpRegisterCache, mRegisterBase, code);
    return status < 1 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LTCIOWidget::GetFrameRate(VLK4VideoRate& rate)
{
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
    // The same extras as in SetFrameRate are needed here, or codes 9 and 10 would not decode back
    // to the rates that were written.
    const VLK4VideoRate decoded = VLK4HardwareRateCode::ToRate(code, cLTCExtras);
    if (decoded == VLK4_VideoRate_Unknown)
    {
        return EKV_STATUS_FAILED;
    }
    rate = decoded;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LTCIOWidget::SetEtoE(bool enable)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return cEtoE.Write(mpRegisterCache, mRegisterBase, enable ? 1 : 0);
}

EKVStatus VLK4LTCIOWidget::GetEtoE(bool& enable)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned value = 0;
    const EKVStatus status = cEtoE.Read(mpRegisterCache, mRegisterBase, value);
    if (status < 1)
    {
        return status;
    }
    enable = value != 0;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LTCIOWidget::PrepareSequence(bool syncWrite, bool syncRead, unsigned /*setupMode*/,
                                           bool /*haveSlots*/)
{
    // Only the requested directions are checked, so a port that can only decode still accepts a
    // read-only sequence. Asking for both needs both capabilities.
    if ((syncWrite && !CanDoOutput()) || (syncRead && !CanDoInput()))
    {
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LTCIOWidget::ReleaseSequence(bool /*syncWrite*/, bool /*syncRead*/, unsigned /*setupMode*/,
                                           bool /*haveSlots*/)
{
    return EKV_STATUS_SUCCESS;
}

// Writing decides the depth when both directions are on, since its tasks run at the later stage.
// An advance of 2 gives a depth of 3 with writing and 2 with reading alone; with neither, depth is
// left as the caller set it.
EKVStatus VLK4LTCIOWidget::GetSequencePipelineDepth(bool syncWrite, bool syncRead, unsigned /*queueSize*/,
                                                    unsigned advance, unsigned& depth)
{
    if (syncWrite)
    {
        depth = advance + 1;
    }
    else if (syncRead)
    {
        depth = advance;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LTCIOWidget::GetSequenceNumTasks(bool syncWrite, bool syncRead, unsigned /*queueSize*/,
                                               unsigned& count)
{
    count = (syncWrite ? cWriteTasks : 0) + (syncRead ? cReadTasks : 0);
    return EKV_STATUS_SUCCESS;
}

// Fills only the read tasks, whose registers do not depend on the track data. The write tasks
// carry the timecode itself and are left to WriteSequenceTasks.
EKVStatus VLK4LTCIOWidget::InitializeSequenceTasks(bool syncWrite, bool syncRead, unsigned /*queueSize*/,
                                                   unsigned /*slot*/, unsigned advance,
                                                   _VLK4RegSequenceTask* tasks)
{
    if (!syncRead || tasks == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    // Skips the write tasks when there are any; ReadSequenceTasks has to apply the same skip to
    // find its results.
    _VLK4RegSequenceTask* reads = tasks + (syncWrite ? cWriteTasks : 0);
    // The order here is a contract with ReadSequenceTasks, which takes status from result 0, the
    // low word from 1 and the high word from 2.
    const unsigned words[cReadTasks] = {cStatusWord, cTimeCodeInLow, cTimeCodeInHigh};
    for (unsigned i = 0; i < cReadTasks; i++)
    {
        // The advance is made signed before the subtraction, so an advance of 0 gives stage -1
        // instead of a huge unsigned number.
        reads[i] = {cTaskRead, 0xFFFFFFFF, 0xFFFFFFFF, static_cast<int32_t>(advance) - 1, mRegisterBase + words[i],
                    0, 0, 0};
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LTCIOWidget::WriteSequenceTasks(bool syncWrite, bool /*syncRead*/, unsigned /*queueSize*/,
                                              unsigned /*slot*/, unsigned advance, _VLK4RegSequenceTask* tasks,
                                              VLK4RegisterTrackData* data)
{
    if (!syncWrite || tasks == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    uint32_t low = 0;
    uint32_t high = 0;
    // The cast also gives null for null data, so in that case too the zero words set above are
    // sent.
    if (const auto* timeCode = dynamic_cast<const VLK4TimeCodeWriteTrackData*>(data))
    {
        low = timeCode->mTimeCodeLow;
        high = timeCode->mTimeCodeHigh;
    }
    // One stage past the advance, in step with the depth of advance + 1 reported for writing. Both
    // halves get this same stage, so the two words of one timecode stay together.
    const auto stage = static_cast<int32_t>(advance) + 1;
    tasks[0] = {cTaskWrite, 0xFFFFFFFF, 0xFFFFFFFF, stage, mRegisterBase + cTimeCodeOutLow, low, 0xFFFFFFFF, 0};
    tasks[1] = {cTaskWrite, 0xFFFFFFFF, 0xFFFFFFFF, stage, mRegisterBase + cTimeCodeOutHigh, high, 0xFFFFFFFF, 0};
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4LTCIOWidget::ReadSequenceTasks(bool syncWrite, bool syncRead, unsigned /*queueSize*/,
                                             unsigned /*slot*/, unsigned /*advance*/, _VLK4RegSequenceTask* tasks,
                                             VLK4RegisterTrackData* data)
{
    // Null data or another track data type gives null here, and the call then succeeds without
    // storing anything.
    auto* timeCode = dynamic_cast<VLK4TimeCodeReadTrackData*>(data);
    if (!syncRead || tasks == nullptr || timeCode == nullptr)
    {
        return EKV_STATUS_SUCCESS;
    }
    const _VLK4RegSequenceTask* reads = tasks + (syncWrite ? cWriteTasks : 0);
    // Bit 0 of the status word is the same signal-present bit that InputPresent reads. The two
    // words are stored even when it is clear, so a reader has to check mTimeCodeValid first.
    timeCode->mTimeCodeValid = (reads[0].readBack & 1u) != 0;
    timeCode->mTimeCodeLow = reads[1].readBack;
    timeCode->mTimeCodeHigh = reads[2].readBack;
    return EKV_STATUS_SUCCESS;
}
