/*
 * Drives the second-generation inserter and keeps its state in virtual registers. Source
 * configuration settles a transport, programs the raster and payload identifier from it, then
 * stores the video and transport records. Buffer configuration turns a buffer number into
 * per-field sizes and addresses, using the scan of that same transport, so the source has to be
 * configured first. For sequences, the class touches no registers itself but fills in tasks that
 * carry the same address and size words for a given slot. Statuses of zero or below are failures
 * and end an operation at once, leaving earlier writes in place.
 */
#include "vlk4/widgets/VLK4AncInserterV2Widget.h"

#include "vlk4/common/VLK4SDIPayload.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4AncInserterRegisters.h"

using namespace VLK4AncInserterRegisters;

namespace
{

constexpr uint32_t cAllBits = 0xFFFFFFFF;
constexpr uint32_t cTaskWrite = 1;
constexpr unsigned cHalfWord = 0xFFFF;

// Builds a full-word register write for the given stage. Only readBack survives from the old task,
// so the caller's array must hold a meaningful value there before it is passed in.
_VLK4RegSequenceTask WriteTask(const _VLK4RegSequenceTask& old, int32_t stage, uint32_t reg, uint32_t value)
{
    return {cTaskWrite, cAllBits, cAllBits, stage, reg, value, cAllBits, old.readBack};
}

// The block reads whole 32-bit words of packet data.
unsigned WholeWords(unsigned bytes)
{
    // Adding 3 and clearing the two low bits rounds up: 5 becomes 8, while 8 and 0 stay as they
    // are. The mask keeps the result within 16 bits, so the field 1 count cannot spill into the
    // field 2 half of the shared word.
    return ((bytes + 3u) & ~3u) & cHalfWord;
}

} // namespace

VLK4AncInserterV2Widget::VLK4AncInserterV2Widget()
    : VLK4AncInserterBaseWidget(VLK4_Feature_AncInserterVirtual)
{
}

EKVStatus VLK4AncInserterV2Widget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4AncInserterBaseWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // Virtual registers are required because the configuration records live there. Instances count
    // from 0, so a device reporting two inserters accepts 0 and 1 and answers absent for 2.
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase) ||
        instance >= mpDeviceFeatures->QueryNumValues(VLK4_Feature_AncInserterVirtual))
    {
        return EKV_STATUS_ABSENT;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncInserterV2Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AncInserterRegisterIndex);
}

EKVStatus VLK4AncInserterV2Widget::SetConfiguration(VLK4AncBufferConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The copy has to come first: UpdateBufferNumber reads base, size and offsets from the member,
    // not from the argument. The number starts at 0, so buffer 0 is chosen if the getter leaves it
    // unwritten.
    mBufferConfiguration = *configuration;
    uint32_t number = 0;
    mBufferConfiguration.GetBufferNumber(number);
    return UpdateBufferNumber(number);
}

EKVStatus VLK4AncInserterV2Widget::GetConfiguration(VLK4AncBufferConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Refreshes the member from the stored record; the caller's object is written only once that
    // read has succeeded.
    const EKVStatus status = ReadVirtualState(
        &mBufferConfiguration, static_cast<unsigned>(mVirtualRegisterOffset) + cBufferRecordWord);
    if (status <= 0)
    {
        return status;
    }
    *configuration = mBufferConfiguration;
    return EKV_STATUS_SUCCESS;
}

// Points the block at one buffer. With base 0x100000, size 0x8000, number 2 and field offsets 0
// and 0x4000, the frame starts at 0x110000; an interlaced raster then gets 0x4000 bytes at
// 0x110000 and 0x4000 bytes at 0x114000. The split follows mTransport at the time of the call, and
// SetSourceConfiguration does not redo it, so a change of scan calls for another update.
EKVStatus VLK4AncInserterV2Widget::UpdateBufferNumber(unsigned number)
{
    uint32_t base = 0;
    uint32_t size = 0;
    uint32_t offset1 = 0;
    uint32_t offset2 = 0;
    const EKVStatus statuses[] = {
        mBufferConfiguration.GetBufferBaseAddress(base),
        mBufferConfiguration.GetBufferSize(size),
        mBufferConfiguration.GetField1Offset(offset1),
        mBufferConfiguration.GetField2Offset(offset2),
    };
    for (EKVStatus status : statuses)
    {
        if (status <= 0)
        {
            return status;
        }
    }
    const bool progressive = mTransport.IsProgressive();
    const unsigned fieldSize = progressive ? size : size / 2;
    const unsigned frameAddress = number * size + base;
    EKVStatus status = SetField1MemInsertion(fieldSize, frameAddress + offset1);
    if (status <= 0)
    {
        return status;
    }
    // A progressive frame has no second field; writing zeros removes a size and address left by an
    // earlier interlaced set-up.
    status =
        progressive ? SetField2MemInsertion(0, 0) : SetField2MemInsertion(fieldSize, frameAddress + offset2);
    if (status <= 0)
    {
        return status;
    }
    // The record is stored last, so a failed register write leaves the previous virtual record as
    // it was.
    mBufferConfiguration.SetBufferNumber(number);
    status = WriteVirtualState(&mBufferConfiguration,
                               static_cast<unsigned>(mVirtualRegisterOffset) + cBufferRecordWord);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncInserterV2Widget::SetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                                          VLK4SDITransport* transport)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mVideoConfiguration = *configuration;
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    // A given transport wins; without one, the default for the video format is used. If the format
    // cannot be obtained either, mTransport keeps its earlier value and the raster is programmed
    // from that.
    if (transport != nullptr)
    {
        VLK4VideoStandard standard = static_cast<VLK4VideoStandard>(0);
        VLK4VideoRate rate = static_cast<VLK4VideoRate>(0);
        VLK4PixelRate pixelRate = static_cast<VLK4PixelRate>(0);
        VLK4TransportMap map = VLK4_TransportMap_Automatic;
        VLK4TransportLink link = VLK4_TransportLink_Unknown;
        transport->GetVideoStandard(standard);
        transport->GetVideoFrameRate(rate);
        transport->GetVideoPixelRate(pixelRate);
        transport->GetTransportMap(map);
        transport->GetTransportLink(link);
        // Only these five properties are carried over. The getters' results are not checked, which
        // is why the locals start with defined values.
        mTransport = VLK4SDITransport(standard, rate, pixelRate, map, link);
    }
    else if (mVideoConfiguration.GetVideoFormat(format) > 0)
    {
        mTransport.SetDefaultFormat(format, VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
    }
    // Passing false makes only a failure stop the raster writes, the second generation's rule.
    EKVStatus status = WriteRasterTiming(mTransport, false);
    if (status <= 0)
    {
        return status;
    }
    // The identifier's bytes are written before WriteRasterLines sets its lines and streams, so
    // the streams are not switched on with the bytes of the previous format.
    status = SetPayloadIDConfiguration(&mVideoConfiguration, &mTransport);
    if (status <= 0)
    {
        return status;
    }
    status = WriteRasterLines(mTransport, false);
    if (status <= 0)
    {
        return status;
    }
    // Both records follow the hardware writes, so a failure above leaves them unchanged. They are
    // stored separately: if the second write fails, the video record is already new.
    status = WriteVirtualState(&mVideoConfiguration,
                               static_cast<unsigned>(mVirtualRegisterOffset) + cVideoRecordWord);
    if (status <= 0)
    {
        return status;
    }
    status =
        WriteVirtualState(&mTransport, static_cast<unsigned>(mVirtualRegisterOffset) + cTransportRecordWord);
    return status <= 0 ? status : EKV_STATUS_SUCCESS;
}

// Either argument may be null. Both members are refreshed regardless, and nothing is copied out
// until both reads have succeeded.
EKVStatus VLK4AncInserterV2Widget::GetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                                          VLK4SDITransport* transport)
{
    EKVStatus status = ReadVirtualState(&mVideoConfiguration,
                                        static_cast<unsigned>(mVirtualRegisterOffset) + cVideoRecordWord);
    if (status <= 0)
    {
        return status;
    }
    status =
        ReadVirtualState(&mTransport, static_cast<unsigned>(mVirtualRegisterOffset) + cTransportRecordWord);
    if (status <= 0)
    {
        return status;
    }
    if (configuration != nullptr)
    {
        *configuration = mVideoConfiguration;
    }
    if (transport != nullptr)
    {
        *transport = mTransport;
    }
    return EKV_STATUS_SUCCESS;
}

// Opens the insertion spaces before memory reads begin, then turns on the identifier. cMemRead is
// inverted, so its 0 starts the reads. The chroma choice comes from mTransport, so the source must
// be configured or read back beforehand.
EKVStatus VLK4AncInserterV2Widget::EnableInsertion()
{
    // The chroma stream carries the identifier only on a 3G level A raster, as the raster set-up left it:
    // a disable in between cleared it.
    const struct
    {
        VLK4AncRegisterField field;
        unsigned value;
    } steps[] = {
        {cVancY, 1},
        {cVancC, 1},
        {cHancY, 1},
        {cHancC, 1},
        {cMemRead, 0},
        {cPayloadIDY, 1},
        {cPayloadIDC, mTransport.IsTransport3Ga() ? 1u : 0u},
        {cPayloadIDf1, 1},
        {cPayloadIDf2, 1},
    };
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (const auto& step : steps)
    {
        status = WriteField(step.field, step.value);
        if (status <= 0)
        {
            return status;
        }
    }
    return status;
}

// Stops memory reads first, by writing 1 to the inverted flag, and only then closes the spaces and
// the identifier. Addresses, sizes and raster timing stay programmed, so EnableInsertion can
// resume with them.
EKVStatus VLK4AncInserterV2Widget::DisableInsertion()
{
    const struct
    {
        VLK4AncRegisterField field;
        unsigned value;
    } steps[] = {
        {cMemRead, 1},    {cVancY, 0},      {cVancC, 0},       {cHancY, 0},       {cHancC, 0},
        {cPayloadIDY, 0}, {cPayloadIDC, 0}, {cPayloadIDf1, 0}, {cPayloadIDf2, 0},
    };
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (const auto& step : steps)
    {
        status = WriteField(step.field, step.value);
        if (status <= 0)
        {
            return status;
        }
    }
    return status;
}

EKVStatus VLK4AncInserterV2Widget::SetPayloadIDConfiguration(VLK4VideoConfiguration* configuration,
                                                             VLK4SDITransport* transport)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4SDIPayload payload;
    // The identifier is worked out completely before any register is written, so a format that
    // cannot be expressed leaves the old bytes in place.
    const EKVStatus status = payload.ConfigurePayload(configuration, transport, false);
    if (status <= 0)
    {
        return status;
    }
    uint32_t id = 0;
    payload.GetPayloadID(id);
    return WritePayloadBytes(id);
}

EKVStatus VLK4AncInserterV2Widget::GetPayloadIDConfiguration(VLK4VideoConfiguration* configuration,
                                                             VLK4SDITransport* transport)
{
    if (configuration == nullptr || transport == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned id = 0;
    const EKVStatus status = ReadField(cPyldIDBytes, id);
    if (status <= 0)
    {
        return status;
    }
    VLK4SDIPayload payload;
    payload.SetPayloadID(id);
    // One decode may have succeeded before the other failed, so both outputs are reset to unknown
    // rather than left as a mismatched pair. A failed register read above returns earlier and
    // leaves them untouched.
    if (payload.GetVideoConfiguration(configuration) <= 0 || payload.GetSDITransport(transport) <= 0)
    {
        configuration->SetDefaultFormat(VLK4_VideoFormat_Unknown);
        transport->SetDefaultFormat(VLK4_VideoFormat_Unknown, VLK4_TransportMap_Automatic,
                                    VLK4_TransportLink_Unknown);
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

// The inserter only feeds an outgoing raster, so capture is refused. Nothing is reserved for
// playback, which is why the set-up flag and slot count have no effect here or in ReleaseSequence.
EKVStatus VLK4AncInserterV2Widget::PrepareSequence(bool capture, bool setup, unsigned numSlots)
{
    return capture ? EKV_STATUS_FAILED : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncInserterV2Widget::ReleaseSequence(bool capture, bool setup, unsigned numSlots)
{
    return capture ? EKV_STATUS_FAILED : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncInserterV2Widget::GetSequenceNumTasks(unsigned& count)
{
    // WriteSequenceTasks fills entries 0 to 2; a change to that number has to go together with
    // this constant.
    count = cSequenceTasks;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncInserterV2Widget::GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth)
{
    // The same sum gives the stage in WriteSequenceTasks, so the two must change together; a track
    // advance of 1 gives 2 in both.
    depth = trackAdvance + 1;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncInserterV2Widget::GetSequenceFrameBuffer(unsigned slot, unsigned index, unsigned& address,
                                                          unsigned& size)
{
    // A slot has a single buffer holding both fields, so 0 is the only index.
    if (index != 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    uint32_t base = 0;
    uint32_t bytes = 0;
    EKVStatus status = mBufferConfiguration.GetBufferBaseAddress(base);
    if (status > 0)
    {
        status = mBufferConfiguration.GetBufferSize(bytes);
    }
    if (status <= 0)
    {
        return status;
    }
    size = bytes;
    // Slots lie end to end: slot 3 with size 0x8000 and base 0x100000 starts at 0x118000. The size
    // returned is that of the whole buffer, not halved per field.
    address = slot * bytes + base;
    return EKV_STATUS_SUCCESS;
}

// Prepares the flip to one slot as register tasks. Offsets and sizes come from the caller, not
// from the stored field offsets, and the scan is not consulted, so a progressive frame needs a
// dataSize2 of 0 to leave field 2 empty.
EKVStatus VLK4AncInserterV2Widget::WriteSequenceTasks(unsigned slot, unsigned trackAdvance,
                                                      unsigned dataOffset1, unsigned dataOffset2,
                                                      unsigned dataSize1, unsigned dataSize2,
                                                      _VLK4RegSequenceTask* tasks)
{
    if (tasks == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned address = 0;
    unsigned size = 0;
    const EKVStatus status = GetSequenceFrameBuffer(slot, 0, address, size);
    if (status <= 0)
    {
        return status;
    }
    const int32_t stage = static_cast<int32_t>(trackAdvance) + 1;
    const unsigned base = static_cast<unsigned>(mRegisterOffset);
    tasks[0] = WriteTask(tasks[0], stage, base + cF1StartAddress.word, dataOffset1 + address);
    tasks[1] = WriteTask(tasks[1], stage, base + cF2StartAddress.word, dataOffset2 + address);
    // Both counts share a register and so go out in one task: sizes of 10 and 5 bytes round to 12
    // and 8 and give 0x0008000C.
    tasks[2] = WriteTask(tasks[2], stage, base + cAncBytesF1.word,
                         (WholeWords(dataSize2) << cAncBytesF2.shift) | WholeWords(dataSize1));
    return EKV_STATUS_SUCCESS;
}
