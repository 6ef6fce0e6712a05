/*
 * Supplies what the ProRes encoder and decoder blocks have in common: capability bits, memory
 * enables, the frame address, the DCT engines' slice layout and a configuration saved in virtual
 * registers. Initialize sets the engine count that bounds all per-engine access, so it has to come
 * first. mCodecConfiguration is the shared state: GetConfiguration reloads it,
 * UpdateFrameBufferNumber changes and saves it, and GetSequenceFrameBuffer takes the base and size
 * of the frame slots from it. Both the direct address write and the sequence task get their
 * address from that one calculation.
 */
#include "vlk4/widgets/VLK4ProResCodecWidget.h"

#include "vlk4/common/VLK4ProResStandardInfo.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/widgets/VLK4ProResCodecRegisters.h"

#include <cstdint>

using namespace VLK4ProResCodecRegisters;

namespace
{

constexpr uint32_t cAllBits = 0xFFFFFFFF;
constexpr uint32_t cTaskWrite = 1;

} // namespace

// The engine count stays 0 until Initialize succeeds, so per-engine calls made earlier return
// EKV_STATUS_OUT_OF_RANGE.
VLK4ProResCodecWidget::VLK4ProResCodecWidget(_VLK4Feature blockFeature, _VLK4Feature virtualFeature)
    : VLK4FeatureWidget(blockFeature, VLK4FeatureWidget::Placement::Video, virtualFeature), mNumDCTEngines(0)
{
}

EKVStatus VLK4ProResCodecWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // The block cannot keep its configuration without virtual registers, so the device must have a
    // virtual base and an entry for this instance. With two entries, instances 0 and 1 pass and
    // instance 2 is absent.
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase) ||
        instance >= mpDeviceFeatures->QueryNumValues(mVirtualFeature))
    {
        return EKV_STATUS_ABSENT;
    }
    mNumDCTEngines = VLK4ProResStandardInfo::GetNumDCTEngines();
    return EKV_STATUS_SUCCESS;
}

// Derives the ProRes standard, the internal transport and the channel count from the
// configuration's video format. On an unknown standard, transport and channels are left as they
// were, but standard has already been overwritten with Unknown.
EKVStatus VLK4ProResCodecWidget::FindStandard(const VLK4ProResCodecConfiguration* configuration,
                                              VLK4ProResStandard& standard, VLK4InternalTransport& transport,
                                              unsigned& channels)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Starting from Unknown gives the lookup below a defined value to work on.
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration->GetVideoFormat(format);
    standard = VLK4ProResStandardInfo::GetProResStandard(format);
    if (standard == VLK4_ProResStandard_Unknown)
    {
        return EKV_STATUS_FAILED;
    }
    // A temporary configuration set to the format's defaults, used just to get the channel count.
    VLK4VideoConfiguration video;
    video.SetDefaultFormat(format);
    transport.SetDefaultFormat(format);
    return video.GetNumberOfVideoChannels(channels);
}

// Besides filling the caller's copy, this reloads mCodecConfiguration, so later address
// calculations use the base and size that were read back.
EKVStatus VLK4ProResCodecWidget::GetConfiguration(VLK4ProResCodecConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const EKVStatus status = ReadVirtualState(
        &mCodecConfiguration, static_cast<unsigned>(mVirtualRegisterOffset) + cCodecConfigurationWord);
    if (status <= 0)
    {
        return status;
    }
    *configuration = mCodecConfiguration;
    return EKV_STATUS_SUCCESS;
}

// Moves the block to another frame buffer: the number goes into the member, the address into the
// register, and the configuration into the virtual registers. A failure stops the sequence there,
// with the member already holding the new number.
EKVStatus VLK4ProResCodecWidget::UpdateFrameBufferNumber(unsigned number)
{
    mCodecConfiguration.SetFrameBufferNumber(number);
    unsigned address = 0;
    unsigned size = 0;
    EKVStatus status = GetSequenceFrameBuffer(number, 0, address, size);
    if (status <= 0)
    {
        return status;
    }
    status = SetFrameBufferAddress(address);
    if (status <= 0)
    {
        return status;
    }
    // Saved last, so the virtual copy takes the new number only after the address register has
    // accepted the matching address.
    status = WriteVirtualState(&mCodecConfiguration,
                               static_cast<unsigned>(mVirtualRegisterOffset) + cCodecConfigurationWord);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

bool VLK4ProResCodecWidget::CanDoSD()
{
    // Fixed answer, as for HD; there is no capability bit to read, unlike high frame rate and quad
    // HD.
    return true;
}

bool VLK4ProResCodecWidget::CanDoHD()
{
    return true;
}

bool VLK4ProResCodecWidget::CanDoHighFrameRate()
{
    // Goes through Capability, so a failed read counts as not supported.
    return Capability(cCanDoHighFrameRate);
}

bool VLK4ProResCodecWidget::CanDoQuadHD()
{
    return Capability(cCanDoQuadHD);
}

EKVStatus VLK4ProResCodecWidget::GetWidgetRevision(unsigned& revision)
{
    return cWidgetRevision.Read(mpRegisterCache, mRegisterOffset, revision);
}

EKVStatus VLK4ProResCodecWidget::GetAPIRevision(unsigned& revision)
{
    return cAPIRevision.Read(mpRegisterCache, mRegisterOffset, revision);
}

EKVStatus VLK4ProResCodecWidget::SetBitstreamMemoryEnable(bool enable)
{
    return WriteFlag(cBitstreamMemoryEnable, enable);
}

EKVStatus VLK4ProResCodecWidget::GetBitstreamMemoryEnable(bool& enable)
{
    return ReadFlag(cBitstreamMemoryEnable, enable);
}

EKVStatus VLK4ProResCodecWidget::SetFrameBufferAddress(unsigned address)
{
    // The same register that FrameAddressTask targets, so a running sequence and a direct call
    // overwrite each other's address.
    return cFrameAddress.Write(mpRegisterCache, mRegisterOffset, address);
}

EKVStatus VLK4ProResCodecWidget::GetFrameBufferAddress(unsigned& address)
{
    return cFrameAddress.Read(mpRegisterCache, mRegisterOffset, address);
}

unsigned VLK4ProResCodecWidget::GetNumDCTEngines()
{
    return mNumDCTEngines;
}

// Shifts a field of engine 0 to the given engine's pair of words. For engine 3 the start slice
// moves from word 3 to 3 + 2 * 3 = 9, and its memory enable from word 4 to 10.
EKVStatus VLK4ProResCodecWidget::WriteEngineField(unsigned engine, const VLK4RegisterField& field,
                                                  unsigned value)
{
    // Without this check, a larger engine number would address words beyond the engines' own.
    if (engine >= mNumDCTEngines)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const VLK4RegisterField engineField = {field.word + cDCTWordStride * engine, field.shift, field.width};
    return engineField.Write(mpRegisterCache, mRegisterOffset, value);
}

EKVStatus VLK4ProResCodecWidget::ReadEngineField(unsigned engine, const VLK4RegisterField& field,
                                                 unsigned& value)
{
    // The same bound as for writing; value is not touched when the engine is out of range.
    if (engine >= mNumDCTEngines)
    {
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const VLK4RegisterField engineField = {field.word + cDCTWordStride * engine, field.shift, field.width};
    return engineField.Read(mpRegisterCache, mRegisterOffset, value);
}

// The flag changes only on a positive status, so neither a bad engine number nor a failed read
// alters it.
EKVStatus VLK4ProResCodecWidget::ReadEngineFlag(unsigned engine, const VLK4RegisterField& field, bool& value)
{
    unsigned bit = 0;
    const EKVStatus status = ReadEngineField(engine, field, bit);
    if (status > 0)
    {
        value = bit != 0;
    }
    return status;
}

EKVStatus VLK4ProResCodecWidget::SetDCTStartSlice(unsigned engine, unsigned slice)
{
    // The field is 13 bits wide, so slice numbers must stay within 0 to 8191.
    return WriteEngineField(engine, cDCTStartSlice, slice);
}

EKVStatus VLK4ProResCodecWidget::GetDCTStartSlice(unsigned engine, unsigned& slice)
{
    return ReadEngineField(engine, cDCTStartSlice, slice);
}

EKVStatus VLK4ProResCodecWidget::SetDCTEndSlice(unsigned engine, unsigned slice)
{
    // Shares a word with the start slice, in bits 16 to 28.
    return WriteEngineField(engine, cDCTEndSlice, slice);
}

EKVStatus VLK4ProResCodecWidget::GetDCTEndSlice(unsigned engine, unsigned& slice)
{
    return ReadEngineField(engine, cDCTEndSlice, slice);
}

EKVStatus VLK4ProResCodecWidget::SetDCTSliceLineIncrement(unsigned engine, unsigned increment)
{
    // Six bits, so the increment must not exceed 63.
    return WriteEngineField(engine, cDCTSliceLineIncrement, increment);
}

EKVStatus VLK4ProResCodecWidget::GetDCTSliceLineIncrement(unsigned engine, unsigned& increment)
{
    return ReadEngineField(engine, cDCTSliceLineIncrement, increment);
}

EKVStatus VLK4ProResCodecWidget::SetDCTSliceLinePitch(unsigned engine, unsigned pitch)
{
    // Five bits, so the pitch must not exceed 31.
    return WriteEngineField(engine, cDCTSliceLinePitch, pitch);
}

EKVStatus VLK4ProResCodecWidget::GetDCTSliceLinePitch(unsigned engine, unsigned& pitch)
{
    return ReadEngineField(engine, cDCTSliceLinePitch, pitch);
}

EKVStatus VLK4ProResCodecWidget::SetDCTField1Repeats(unsigned engine, unsigned repeats)
{
    // Four bits, so the repeat count must not exceed 15.
    return WriteEngineField(engine, cDCTField1Repeats, repeats);
}

EKVStatus VLK4ProResCodecWidget::GetDCTField1Repeats(unsigned engine, unsigned& repeats)
{
    return ReadEngineField(engine, cDCTField1Repeats, repeats);
}

EKVStatus VLK4ProResCodecWidget::SetDCTStartHalfSlice(unsigned engine, bool half)
{
    return WriteEngineField(engine, cDCTStartHalfSlice, half ? 1u : 0u);
}

EKVStatus VLK4ProResCodecWidget::GetDCTStartHalfSlice(unsigned engine, bool& half)
{
    return ReadEngineFlag(engine, cDCTStartHalfSlice, half);
}

EKVStatus VLK4ProResCodecWidget::SetDCTEndHalfSlice(unsigned engine, bool half)
{
    return WriteEngineField(engine, cDCTEndHalfSlice, half ? 1u : 0u);
}

EKVStatus VLK4ProResCodecWidget::GetDCTEndHalfSlice(unsigned engine, bool& half)
{
    return ReadEngineFlag(engine, cDCTEndHalfSlice, half);
}

EKVStatus VLK4ProResCodecWidget::SetDCTMemoryEnable(unsigned engine, bool enable)
{
    return WriteEngineField(engine, cDCTMemoryEnable, enable ? 1u : 0u);
}

EKVStatus VLK4ProResCodecWidget::GetDCTMemoryEnable(unsigned engine, bool& enable)
{
    return ReadEngineFlag(engine, cDCTMemoryEnable, enable);
}

EKVStatus VLK4ProResCodecWidget::GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth)
{
    // The extra one matches the + 1 that FrameAddressTask adds to the same advance: an advance of
    // 2 gives a depth of 3.
    depth = trackAdvance + 1;
    return EKV_STATUS_SUCCESS;
}

// Finds where a slot's frame lies in memory. There is one buffer per slot, so any index but 0 is
// refused and the outputs are left alone.
EKVStatus VLK4ProResCodecWidget::GetSequenceFrameBuffer(unsigned slot, unsigned index, unsigned& address,
                                                        unsigned& size)
{
    if (index != 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Both start at 0, and a size of 0 selects the default below, so the spacing between slots is
    // taken from the default when none is configured.
    uint32_t base = 0;
    uint32_t bytes = 0;
    mCodecConfiguration.GetFrameBufferBaseAddress(base);
    mCodecConfiguration.GetFrameBufferSize(bytes);
    // The frame address and the sequence's slots must agree, or frames overwrite each other.
    size = bytes == 0 ? cDefaultFrameBufferSize : bytes;
    // With a base of 0x1000000 and a size of 0x800000, slot 3 starts at 0x2800000. The arithmetic
    // is 32-bit unsigned and wraps, so the highest slot must fit below 2^32.
    address = slot * size + base;
    return EKV_STATUS_SUCCESS;
}

// Programs all engines for a standard from the tables in VLK4ProResStandardInfo. The first failure
// ends the loop, and whatever was written before it stays in the registers.
EKVStatus VLK4ProResCodecWidget::WriteDCTLayout(VLK4ProResStandard standard)
{
    using Info = VLK4ProResStandardInfo;
    // Must start positive, since the loop runs only while status is above 0; with no engines it is
    // also the result.
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (unsigned e = 0; e < mNumDCTEngines && status > 0; e++)
    {
        status = SetDCTStartSlice(e, Info::GetStartSliceNumber(e, standard));
        if (status > 0)
        {
            status = SetDCTEndSlice(e, Info::GetEndSliceNumber(e, standard));
        }
        if (status > 0)
        {
            status = SetDCTSliceLineIncrement(e, Info::GetSliceLineIncrement(e, standard));
        }
        if (status > 0)
        {
            status = SetDCTSliceLinePitch(e, Info::GetSliceLinePitch(e, standard));
        }
        if (status > 0)
        {
            status = SetDCTField1Repeats(e, Info::GetField1Repeats(e, standard));
        }
        if (status > 0)
        {
            status = SetDCTStartHalfSlice(e, Info::GetStartOnHalfSlice(e, standard));
        }
        if (status > 0)
        {
            status = SetDCTEndHalfSlice(e, Info::GetEndOnHalfSlice(e, standard));
        }
        // The memory enable comes last for each engine, after its seven slice fields have been
        // accepted.
        if (status > 0)
        {
            status = SetDCTMemoryEnable(e, Info::GetMemoryEnable(e, standard));
        }
    }
    return status;
}

// Sets or clears both memory enables in one write. The mask is bits 4 and 8, 0x110, which leaves
// the progressive bit in the same word out of it.
EKVStatus VLK4ProResCodecWidget::SetMemoriesEnable(bool enable)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + cControlWord,
                                          enable ? cMemoriesMask : 0u, cMemoriesMask, 0);
}

EKVStatus VLK4ProResCodecWidget::GetMemoriesEnable(bool& enable)
{
    unsigned word = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + cControlWord, &word, cMemoriesMask, 0);
    if (status > 0)
    {
        // Both bits must be set: with just the bitstream memory on, the word is 0x010 and the
        // answer is false.
        enable = word == cMemoriesMask;
    }
    return status;
}

EKVStatus VLK4ProResCodecWidget::WriteFlag(const VLK4RegisterField& field, bool value)
{
    return field.Write(mpRegisterCache, mRegisterOffset, value ? 1u : 0u);
}

EKVStatus VLK4ProResCodecWidget::ReadFlag(const VLK4RegisterField& field, bool& value)
{
    unsigned bit = 0;
    const EKVStatus status = field.Read(mpRegisterCache, mRegisterOffset, bit);
    // value stays as the caller left it unless the read succeeded; Capability relies on this
    // together with its own initial false.
    if (status > 0)
    {
        value = bit != 0;
    }
    return status;
}

bool VLK4ProResCodecWidget::Capability(const VLK4RegisterField& field)
{
    bool value = false;
    // A read error and a clear bit both give false, so callers cannot tell them apart here.
    return ReadFlag(field, value) > 0 && value;
}

// word counts from the block's virtual base, where word 0 is the start of the saved codec
// configuration; writing there changes what GetConfiguration reads.
EKVStatus VLK4ProResCodecWidget::WriteVirtualWord(unsigned word, unsigned value)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mVirtualRegisterOffset) + word, value,
                                          cAllBits, 0);
}

EKVStatus VLK4ProResCodecWidget::ReadVirtualWord(unsigned word, unsigned& value)
{
    // A local receives the read, so value changes only on success.
    unsigned read = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mVirtualRegisterOffset) + word, &read, cAllBits, 0);
    if (status > 0)
    {
        value = read;
    }
    return status;
}

// Fills in a sequence task that will write a slot's frame address, without touching the register
// itself. The task is left unchanged if the slot's address cannot be found.
EKVStatus VLK4ProResCodecWidget::FrameAddressTask(unsigned slot, unsigned trackAdvance,
                                                  _VLK4RegSequenceTask& task)
{
    unsigned address = 0;
    unsigned size = 0;
    const EKVStatus status = GetSequenceFrameBuffer(slot, 0, address, size);
    if (status <= 0)
    {
        return status;
    }
    // The assignment below replaces the whole task, so the caller's readBack is taken out first
    // and put back as the last member.
    const uint32_t readBack = task.readBack;
    // The members are given by position, so this list must follow their order in
    // _VLK4RegSequenceTask. The register number is absolute: the block's offset plus word 2.
    task = {cTaskWrite,
            cAllBits,
            cAllBits,
            static_cast<int32_t>(trackAdvance) + 1,
            static_cast<uint32_t>(mRegisterOffset) + cFrameAddress.word,
            address,
            cAllBits,
            readBack};
    return EKV_STATUS_SUCCESS;
}
