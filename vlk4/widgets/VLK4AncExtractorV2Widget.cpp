/*
 * Programs an ancillary data extractor and keeps three records, for buffer, video source and SDI
 * transport, both as members and in the block's virtual registers. Setting a source writes the
 * raster and an ignore list, then places the two field regions for the current buffer number.
 * FindRegions turns the buffer record and mTransport into addresses, both for UpdateBufferNumber
 * and for the tasks a frame track runs per slot. The getters of the records refresh the members,
 * so a read-back also changes what later region calculations use. A status above zero counts as
 * success, and multi-step sequences stop at the first step that fails.
 */
#include "vlk4/widgets/VLK4AncExtractorV2Widget.h"

#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4AncExtractorRegisters.h"

#include <cstring>

using namespace VLK4AncExtractorRegisters;

namespace
{

constexpr uint32_t cAllBits = 0xFFFFFFFF;
constexpr uint32_t cTaskWrite = 1;
constexpr uint32_t cTaskRead = 2;
// A byte-count register carries the count in its low 16 bits and an overflow flag in bit 28, so
// the word has to be masked before it is used as a size.
constexpr unsigned cByteCountBits = 0xFFFF;
constexpr unsigned cOverflowBit = 1u << 28;

// Builds a task that writes a whole word at one pipeline stage. InitializeSequenceTasks replaces
// the read-back of the result with the one the slot's entry held before.
_VLK4RegSequenceTask WriteTask(int32_t stage, uint32_t reg, uint32_t value)
{
    return {cTaskWrite, cAllBits, cAllBits, stage, reg, value, cAllBits, 0};
}

} // namespace

VLK4AncExtractorV2Widget::VLK4AncExtractorV2Widget()
    : VLK4AncExtractorBaseWidget(VLK4_Feature_AncExtractorVirtual)
{
}

EKVStatus VLK4AncExtractorV2Widget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4AncExtractorBaseWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // The records live in virtual registers, so the widget is of no use on a device without them.
    // The instance counts from 0: with two instances, 0 and 1 pass and 2 is refused.
    if (!mpDeviceFeatures->QueryExist(VLK4_Feature_VirtualRegisterBase) ||
        instance >= mpDeviceFeatures->QueryNumValues(VLK4_Feature_AncExtractorVirtual))
    {
        return EKV_STATUS_ABSENT;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncExtractorV2Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4AncExtractorRegisterIndex);
}

// The record goes into the member first because UpdateBufferNumber works from the member. That
// call also stores the record in the virtual registers, so nothing more is written here. When it
// fails, the member already holds the new record.
EKVStatus VLK4AncExtractorV2Widget::SetConfiguration(VLK4AncBufferConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mBufferConfiguration = *configuration;
    // The getter's status is not checked; number starts at 0 so that buffer 0 is used if the
    // record leaves it untouched.
    uint32_t number = 0;
    mBufferConfiguration.GetBufferNumber(number);
    return UpdateBufferNumber(number);
}

// Reads into the member and copies from there, so that later region calculations agree with what
// the registers hold. The caller's record is not written when the read fails.
EKVStatus VLK4AncExtractorV2Widget::GetConfiguration(VLK4AncBufferConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const EKVStatus status = ReadVirtualState(
        &mBufferConfiguration, static_cast<unsigned>(mVirtualRegisterOffset) + cBufferRecordWord);
    if (status <= 0)
    {
        return status;
    }
    *configuration = mBufferConfiguration;
    return EKV_STATUS_SUCCESS;
}

// Works out where one buffer's fields lie without touching a register. Buffers follow one another
// from the base address, and the field offsets count from the start of the buffer, not from the
// base.
EKVStatus VLK4AncExtractorV2Widget::FindRegions(unsigned number, Regions& regions)
{
    uint32_t base = 0;
    uint32_t size = 0;
    uint32_t offset1 = 0;
    uint32_t size1 = 0;
    uint32_t offset2 = 0;
    uint32_t size2 = 0;
    // The six values are fetched before the first check, and a missing one fails the call even
    // when it would not be used: a progressive source needs the field offsets and sizes in the
    // record too.
    const EKVStatus statuses[] = {
        mBufferConfiguration.GetBufferBaseAddress(base), mBufferConfiguration.GetBufferSize(size),
        mBufferConfiguration.GetField1Offset(offset1),   mBufferConfiguration.GetField1Size(size1),
        mBufferConfiguration.GetField2Offset(offset2),   mBufferConfiguration.GetField2Size(size2),
    };
    for (EKVStatus status : statuses)
    {
        if (status <= 0)
        {
            return status;
        }
    }
    // With base 0x1000, size 0x800 and number 2 the buffer starts at 0x2000; a field 2 offset of
    // 0x400 then puts start2 at 0x2400. The arithmetic is unsigned 32-bit, with no check that the
    // buffer lies inside the memory.
    regions.frameAddress = number * size + base;
    // The layout depends on mTransport as well as on the buffer record, so a change of source
    // calls for the regions to be placed again.
    if (mTransport.IsProgressive())
    {
        regions.start1 = regions.frameAddress;
        regions.size1 = size;
        regions.start2 = 0;
        regions.size2 = 0;
    }
    else
    {
        regions.start1 = regions.frameAddress + offset1;
        regions.size1 = size1;
        regions.start2 = regions.frameAddress + offset2;
        regions.size2 = size2;
    }
    return EKV_STATUS_SUCCESS;
}

// Places both fields in the registers and then records the number. It serves SetConfiguration and
// SetSourceConfiguration as their last step towards the buffer registers.
EKVStatus VLK4AncExtractorV2Widget::UpdateBufferNumber(unsigned number)
{
    Regions regions{};
    EKVStatus status = FindRegions(number, regions);
    if (status <= 0)
    {
        return status;
    }
    status = SetExtractionBufferField1(regions.size1, regions.start1);
    if (status <= 0)
    {
        return status;
    }
    status = SetExtractionBufferField2(regions.size2, regions.start2);
    if (status <= 0)
    {
        return status;
    }
    // The number is stored after both regions have been accepted, so the record does not name a
    // buffer whose placement failed. The virtual copy is written last, with the new number in it.
    mBufferConfiguration.SetBufferNumber(number);
    return WriteVirtualState(&mBufferConfiguration,
                             static_cast<unsigned>(mVirtualRegisterOffset) + cBufferRecordWord);
}

// The order matters: mTransport is settled first, because the raster, the choice of ignore list
// and the regions are taken from it. The video and transport records go to the virtual registers
// at the end, so they are not stored when an earlier step fails.
EKVStatus VLK4AncExtractorV2Widget::SetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                                           VLK4SDITransport* transport)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mVideoConfiguration = *configuration;
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    // A given transport is rebuilt from the five values below, and nothing else of it is carried
    // over. Without one, the configuration's format supplies the transport; if the configuration
    // yields no format either, mTransport stays as it was and the steps below use it.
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
        mTransport = VLK4SDITransport(standard, rate, pixelRate, map, link);
    }
    else if (mVideoConfiguration.GetVideoFormat(format) > 0)
    {
        mTransport.SetDefaultFormat(format, VLK4_TransportMap_Automatic, VLK4_TransportLink_Unknown);
    }

    // This step has to return exactly the success status, while the later ones accept any status
    // above zero.
    EKVStatus status = WriteRaster(mTransport);
    if (status != EKV_STATUS_SUCCESS)
    {
        return status;
    }
    unsigned char dids[cIgnoreListBytes] = {};
    // The pixel rate picks the list here, whereas WriteDefaultIgnoreList asks for the transport's
    // own SD test.
    if (mTransport.IsVideoPixelRateSD())
    {
        GetDefaultPacketIgnoreDIDsSD(dids);
    }
    else
    {
        GetDefaultPacketIgnoreDIDsHD(dids);
    }
    status = SetPacketIgnoreDIDs(dids);
    if (status <= 0)
    {
        return status;
    }
    // Going between interlaced and progressive changes the regions, so the current buffer is
    // placed afresh. This needs a buffer record that FindRegions accepts; otherwise the call ends
    // here with the raster and the ignore list already written.
    uint32_t number = 0;
    mBufferConfiguration.GetBufferNumber(number);
    status = UpdateBufferNumber(number);
    if (status <= 0)
    {
        return status;
    }
    status = WriteVirtualState(&mVideoConfiguration,
                               static_cast<unsigned>(mVirtualRegisterOffset) + cVideoRecordWord);
    if (status <= 0)
    {
        return status;
    }
    return WriteVirtualState(&mTransport,
                             static_cast<unsigned>(mVirtualRegisterOffset) + cTransportRecordWord);
}

// Both records are read before either output is written, so a failure leaves the caller's objects
// alone. With two null pointers the call still refreshes the members, and through mTransport the
// layout that FindRegions will choose.
EKVStatus VLK4AncExtractorV2Widget::GetSourceConfiguration(VLK4VideoConfiguration* configuration,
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

// The list follows mTransport, so the source has to be set or read back first for the choice to
// fit the signal.
EKVStatus VLK4AncExtractorV2Widget::WriteDefaultIgnoreList()
{
    unsigned char dids[cIgnoreListBytes] = {};
    if (mTransport.IsTransportSD())
    {
        GetDefaultPacketIgnoreDIDsSD(dids);
    }
    else
    {
        GetDefaultPacketIgnoreDIDsHD(dids);
    }
    return SetPacketIgnoreDIDs(dids);
}

// Each step runs only if the one before succeeded. The main enable comes last, so the block does
// not start extracting before its filter and its four data spaces are set; a failure on the way
// leaves the main enable as it was.
EKVStatus VLK4AncExtractorV2Widget::EnableExtraction()
{
    // This replaces whatever ignore list was in place. A caller with its own list has to set it
    // after this call.
    EKVStatus status = WriteDefaultIgnoreList();
    if (status > 0)
    {
        status = SetVancYEnable(true);
    }
    if (status > 0)
    {
        status = SetVancCEnable(true);
    }
    if (status > 0)
    {
        status = SetHancYEnable(true);
    }
    if (status > 0)
    {
        status = SetHancCEnable(true);
    }
    if (status > 0)
    {
        status = SetExtractionEnable(true);
    }
    return status;
}

// Runs the other way round from EnableExtraction: the main enable goes off first, so the data
// spaces and the list change while extraction is off. If a later step fails, extraction is already
// off but the remaining enables keep their values.
EKVStatus VLK4AncExtractorV2Widget::DisableExtraction()
{
    EKVStatus status = SetExtractionEnable(false);
    if (status > 0)
    {
        status = SetVancYEnable(false);
    }
    if (status > 0)
    {
        status = SetVancCEnable(false);
    }
    if (status > 0)
    {
        status = SetHancYEnable(false);
    }
    if (status > 0)
    {
        status = SetHancCEnable(false);
    }
    if (status > 0)
    {
        status = ClearPacketIgnoreDIDs();
    }
    return status;
}

EKVStatus VLK4AncExtractorV2Widget::SetTimeCodeSelect(unsigned select)
{
    return WriteField(cTimeCodeExtractSelect, select);
}

EKVStatus VLK4AncExtractorV2Widget::GetTimeCodeSelect(unsigned& select)
{
    return ReadField(cTimeCodeExtractSelect, select);
}

EKVStatus VLK4AncExtractorV2Widget::GetTimeCodeDetect(bool& presentAny, bool& presentSelect)
{
    unsigned word = 0;
    // One read of the whole word supplies both flags, so they belong to the same moment. The
    // outputs are left alone when the read fails.
    const EKVStatus status = ReadField({cTimeCodePresentAny.word, 0, 32}, word);
    if (status > 0)
    {
        presentAny = (word & cTimeCodePresentAny.Mask()) != 0;
        presentSelect = (word & cTimeCodePresentSelect.Mask()) != 0;
    }
    return status;
}

// The two halves come from separate reads, low first, so the pair is complete only when the
// returned status is above zero.
EKVStatus VLK4AncExtractorV2Widget::GetTimeCodeData(unsigned& low, unsigned& high)
{
    EKVStatus status = ReadField(cTimeCodeDataLow, low);
    if (status <= 0)
    {
        return status;
    }
    return ReadField(cTimeCodeDataHigh, high);
}

EKVStatus VLK4AncExtractorV2Widget::GetTimeCodeDBB(unsigned& dbb1, unsigned& dbb2)
{
    unsigned word = 0;
    // Both values share this word; one read fetches them together, and each is then masked and
    // shifted down to bit 0.
    const EKVStatus status = ReadField({cTimeCodeDBB1.word, 0, 32}, word);
    if (status > 0)
    {
        dbb1 = (word & cTimeCodeDBB1.Mask()) >> cTimeCodeDBB1.shift;
        dbb2 = (word & cTimeCodeDBB2.Mask()) >> cTimeCodeDBB2.shift;
    }
    return status;
}

// The register flag has the opposite sense, so asking for the most significant bits writes 0.
EKVStatus VLK4AncExtractorV2Widget::SetAnalogCaptureToMSB(bool msb)
{
    return WriteFlag(cAnalogCaptureByte, !msb);
}

// Clearing means writing a full-length list of zeros by the same path as any other list.
EKVStatus VLK4AncExtractorV2Widget::ClearPacketIgnoreDIDs()
{
    const unsigned char none[cIgnoreListBytes] = {};
    return SetPacketIgnoreDIDs(none);
}

// The caller's array must have room for cIgnoreListBytes, since the whole list is copied and no
// length is passed.
EKVStatus VLK4AncExtractorV2Widget::GetDefaultPacketIgnoreDIDsSD(unsigned char* dids)
{
    if (dids == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    std::memcpy(dids, cIgnoreSDV2, cIgnoreListBytes);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncExtractorV2Widget::GetDefaultPacketIgnoreDIDsHD(unsigned char* dids)
{
    if (dids == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    std::memcpy(dids, cIgnoreHDV2, cIgnoreListBytes);
    return EKV_STATUS_SUCCESS;
}

// Playback is refused because the extractor takes part in capture alone. Nothing is reserved here,
// so neither setup nor numSlots matters and ReleaseSequence has nothing to undo.
EKVStatus VLK4AncExtractorV2Widget::PrepareSequence(bool capture, bool setup, unsigned numSlots)
{
    return capture ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

EKVStatus VLK4AncExtractorV2Widget::ReleaseSequence(bool capture, bool setup, unsigned numSlots)
{
    return capture ? EKV_STATUS_SUCCESS : EKV_STATUS_FAILED;
}

// The count must agree with the entries that InitializeSequenceTasks fills and ReadSequenceTasks
// looks at, 0 to 5.
EKVStatus VLK4AncExtractorV2Widget::GetSequenceNumTasks(unsigned& count)
{
    count = cSequenceTasks;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncExtractorV2Widget::GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth)
{
    // The depth equals the latest stage in use, the one where the regions are placed. A
    // trackAdvance of 2 gives depth 3, with the regions placed at stage 3 and the counts read at
    // stage 1.
    depth = trackAdvance + 1;
    return EKV_STATUS_SUCCESS;
}

// Gives the whole buffer of a slot, without its split into fields. The slot number serves as the
// buffer number, so the address matches the frameAddress that FindRegions finds for the same slot.
EKVStatus VLK4AncExtractorV2Widget::GetSequenceFrameBuffer(unsigned slot, unsigned index, unsigned& address,
                                                           unsigned& size)
{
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
    // With base 0x8000 and 0x1000 bytes per buffer, slot 3 starts at 0xB000.
    address = slot * bytes + base;
    return EKV_STATUS_SUCCESS;
}

// The array needs six entries, and the first four must already hold valid contents, because their
// read-backs are read before the entries are rebuilt. Nothing in it changes when the regions
// cannot be found.
EKVStatus VLK4AncExtractorV2Widget::InitializeSequenceTasks(unsigned slot, unsigned trackAdvance,
                                                            _VLK4RegSequenceTask* tasks)
{
    if (tasks == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    Regions regions{};
    const EKVStatus status = FindRegions(slot, regions);
    if (status <= 0)
    {
        return status;
    }
    // The regions are in place before the slot's frame arrives; its byte counts are read once it has
    // gone by.
    const int32_t placeStage = static_cast<int32_t>(trackAdvance) + 1;
    // The stage is signed because a trackAdvance of 0 gives -1.
    const int32_t readStage = static_cast<int32_t>(trackAdvance) - 1;
    // Tasks carry full register numbers, so this instance's offset is added here and not when the
    // tasks run.
    const unsigned base = static_cast<unsigned>(mRegisterOffset);
    // The assignments below replace whole entries, so the read-backs of the four writes are saved
    // first and put back afterwards.
    const uint32_t readBacks[4] = {tasks[0].readBack, tasks[1].readBack, tasks[2].readBack,
                                   tasks[3].readBack};
    tasks[0] = WriteTask(placeStage, base + cF1StartAddress.word, regions.start1);
    tasks[1] = WriteTask(placeStage, base + cF1EndAddress.word, RegionEnd(regions.start1, regions.size1));
    tasks[2] = WriteTask(placeStage, base + cF2StartAddress.word, regions.start2);
    tasks[3] = WriteTask(placeStage, base + cF2EndAddress.word, RegionEnd(regions.start2, regions.size2));
    for (unsigned i = 0; i < 4; i++)
    {
        tasks[i].readBack = readBacks[i];
    }
    // The two reads start afresh; their read-backs are where ReadSequenceTasks later looks for the
    // byte counts.
    tasks[4] = {cTaskRead, cAllBits, cAllBits, readStage, base + cByteCountF1.word, 0, 0, 0};
    tasks[5] = {cTaskRead, cAllBits, cAllBits, readStage, base + cByteCountF2.word, 0, 0, 0};
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncExtractorV2Widget::ReadSequenceTasks(unsigned slot, unsigned trackAdvance,
                                                      unsigned& dataOffset1, unsigned& dataOffset2,
                                                      unsigned& dataSize1, unsigned& dataSize2,
                                                      _VLK4RegSequenceTask* tasks)
{
    if (tasks == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned address = 0;
    unsigned size = 0;
    // The buffer record must still be the one the tasks were built from, since the offsets below
    // are taken against an address worked out anew.
    const EKVStatus status = GetSequenceFrameBuffer(slot, 0, address, size);
    if (status <= 0)
    {
        return status;
    }
    // The tasks hold absolute addresses and the caller gets offsets into the slot's buffer: a
    // start of 0x2400 in a buffer at 0x2000 gives 0x400.
    dataOffset1 = tasks[0].value - address;
    dataOffset2 = tasks[2].value - address;
    // A read-back of 0x10000240 gives a size of 0x240, and its bit 28 makes the check below report
    // failure.
    dataSize1 = tasks[4].readBack & cByteCountBits;
    dataSize2 = tasks[5].readBack & cByteCountBits;
    if ((tasks[4].readBack & cOverflowBit) != 0 || (tasks[5].readBack & cOverflowBit) != 0)
    {
        return EKV_STATUS_FAILED;
    }
    return status;
}
