/*
 * Reads captured data for two fields from device memory into host buffers. TransferTrackBuffer
 * takes a copy of the slot that is due, checks both fields against it, builds up to two DMA
 * transfers and leaves the transfer itself to VLK4FrameTrack. NextTrackBufferDeviceAddress only
 * reports where that data lies.
 */
#include "vlk4/sequencer/VLK4AncExtractorTrack.h"

#include "ekvstuff/system/EKVAutoLock.h"
#include "vlk4/widgets/VLK4DmaTransferBuffer.h"

#include <list>

// The mask rounds transfer sizes up to 4 bytes: 10 becomes (10 + 3) & ~3 = 12. It must stay one
// less than a power of two.
VLK4AncExtractorTrack::VLK4AncExtractorTrack() : mSizeAlignMask(3)
{
    mTrackType = VLK4_SequencerTrackType_AncExtractor;
    mCaptureMode = true;
}

bool VLK4AncExtractorTrack::TaskInitRequired()
{
    return true;
}

bool VLK4AncExtractorTrack::TaskReadRequired()
{
    return true;
}

EKVStatus VLK4AncExtractorTrack::NextTrackBufferDeviceAddress(unsigned& field1Address, unsigned& field1Size,
                                                              unsigned& field2Address, unsigned& field2Size)
{
    if (mpLock == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    EKVAutoLock hold(mpLock);
    // TransferSlot() is used without a null test below, so an unprepared or empty track has to be
    // turned away first, under the lock. The output arguments are then left untouched.
    if (!mPrepared || mSlots.NumSlots() == 0)
    {
        return EKV_STATUS_FAILED;
    }
    const SlotInfo* record = mSlots.TransferSlot();
    field1Address = record->deviceAddress + record->dataOffset1;
    field1Size = record->dataSize1;
    field2Address = record->deviceAddress + record->dataOffset2;
    field2Size = record->dataSize2;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncExtractorTrack::TransferTrackBuffer(VLK4AncTrackBuffer* buffer)
{
    SlotInfo slot{};
    const EKVStatus ready = TransferSlotForHost(
        "VLK4AncExtractorTrack::TransferTrackBuffer() no track buffer ready for transfer", buffer, slot);
    // A zero or negative status goes back unchanged, and so does a positive one when the buffer is
    // null.
    if (ready <= 0 || buffer == nullptr)
    {
        return ready;
    }
    if (!HasWidgets())
    {
        return EKV_STATUS_FAILED;
    }

    struct Field
    {
        void* host;
        uint32_t hostSize;
        uint32_t offset;
        uint32_t size;
        uint32_t* dataSize;
        uint32_t* deviceAddress;
    };
    const Field fields[] = {
        {buffer->field1HostBuffer, buffer->field1HostBufferSize, slot.dataOffset1, slot.dataSize1,
         &buffer->field1DataSize, &buffer->field1DeviceAddress},
        {buffer->field2HostBuffer, buffer->field2HostBufferSize, slot.dataOffset2, slot.dataSize2,
         &buffer->field2DataSize, &buffer->field2DeviceAddress},
    };
    // Every field is checked before anything changes: a refused slot stays the host's as it was.
    for (const Field& field : fields)
    {
        if (field.host == nullptr)
        {
            continue;
        }
        // Done in 64 bits because a size near the 32-bit limit would wrap to a small number and
        // pass the test.
        const uint64_t rounded = (uint64_t{field.size} + mSizeAlignMask) & ~uint64_t{mSizeAlignMask};
        if (rounded > field.hostSize)
        {
            return EKV_STATUS_FAILED;
        }
        // The layout comes from what the hardware read back: a span outside the slot's buffer would read
        // another slot's data.
        if (field.size != 0 && uint64_t{field.offset} + rounded > slot.bufferSize)
        {
            return EKV_STATUS_FAILED;
        }
    }

    // The list holds plain pointers to these objects, so they must stay in scope until the base
    // call returns.
    VLK4DmaTransferBuffer transfers[2];
    std::list<VLK4DmaTransferBase*> list;
    for (unsigned i = 0; i < 2; i++)
    {
        const Field& field = fields[i];
        if (field.host == nullptr)
        {
            continue;
        }
        *field.dataSize = field.size;
        *field.deviceAddress = 0;
        if (field.size != 0)
        {
            transfers[i].direction = VLK4DmaTransferBase::kCardToSystem;
            transfers[i].hostAddress = field.host;
            transfers[i].cardAddress = slot.deviceAddress + field.offset;
            // 32 bits are enough here, as the rounded size was already found to fit the 32-bit
            // host size.
            transfers[i].byteCount = (field.size + mSizeAlignMask) & ~mSizeAlignMask;
            list.push_back(&transfers[i]);
            *field.deviceAddress = transfers[i].cardAddress;
        }
    }
    const EKVStatus result = VLK4FrameTrack::TransferTrackBuffer(
        &list, buffer->context, &buffer->bufferNumber, &buffer->bufferStatus);
    return result > 0 ? EKV_STATUS_SUCCESS : result;
}
