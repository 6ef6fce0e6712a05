/*
 * Writes ancillary data for two fields from host buffers into one slot of device memory.
 * TransferTrackBuffer checks the host sizes, packs the fields one after the other from the start
 * of the slot, records the resulting layout and passes the DMA list to VLK4FrameTrack.
 */
#include "vlk4/sequencer/VLK4AncInserterTrack.h"

#include "vlk4/widgets/VLK4DmaTransferBuffer.h"

#include <list>

VLK4AncInserterTrack::VLK4AncInserterTrack() : mSizeAlignMask(3)
{
    mTrackType = VLK4_SequencerTrackType_AncInserter;
    mCaptureMode = false;
}

bool VLK4AncInserterTrack::TaskWriteRequired()
{
    return true;
}

EKVStatus VLK4AncInserterTrack::TransferTrackBuffer(VLK4AncTrackBuffer* buffer)
{
    SlotInfo slot{};
    const EKVStatus ready = TransferSlotForHost(
        "VLK4AncInserterTrack::TransferTrackBuffer() no track buffer ready for transfer", buffer, slot);
    if (ready <= 0 || buffer == nullptr)
    {
        return ready;
    }
    if (!HasWidgets())
    {
        return EKV_STATUS_FAILED;
    }

    void* const hosts[2] = {buffer->field1HostBuffer, buffer->field2HostBuffer};
    const uint32_t hostSizes[2] = {buffer->field1HostBufferSize, buffer->field2HostBufferSize};
    const uint32_t sizes[2] = {buffer->field1DataSize, buffer->field2DataSize};
    uint64_t rounded[2] = {0, 0};
    for (unsigned i = 0; i < 2; i++)
    {
        rounded[i] = (uint64_t{sizes[i]} + mSizeAlignMask) & ~uint64_t{mSizeAlignMask};
        // The rounded size is read from the host buffer: it must all be there.
        if (hosts[i] != nullptr && sizes[i] != 0 && rounded[i] > hostSizes[i])
        {
            return EKV_STATUS_FAILED;
        }
    }

    // Cleared only after the size checks, so a refused call leaves the caller's addresses alone. A
    // field that is not transferred reports 0.
    buffer->field1DeviceAddress = 0;
    buffer->field2DeviceAddress = 0;
    // These start from the slot's present layout, so a field skipped for having no host buffer or
    // no data keeps its old offset and size.
    uint32_t offsets[2] = {slot.dataOffset1, slot.dataOffset2};
    uint32_t layoutSizes[2] = {slot.dataSize1, slot.dataSize2};
    uint32_t* const deviceAddresses[2] = {&buffer->field1DeviceAddress, &buffer->field2DeviceAddress};
    VLK4DmaTransferBuffer transfers[2];
    std::list<VLK4DmaTransferBase*> list;
    uint32_t packing = 0;
    for (unsigned i = 0; i < 2; i++)
    {
        if (hosts[i] == nullptr || sizes[i] == 0)
        {
            continue;
        }
        offsets[i] = packing;
        // The subtraction cannot wrap, because packing grows only by sizes that passed this test.
        if (rounded[i] > slot.bufferSize - packing)
        {
            // Left out: the block is told there is nothing of this field.
            layoutSizes[i] = 0;
            continue;
        }
        // The layout keeps the exact size while packing advances by the rounded one. Fields of 10
        // and 6 bytes are recorded at offsets 0 and 12, and packing ends at 20.
        layoutSizes[i] = sizes[i];
        transfers[i].direction = VLK4DmaTransferBase::kSystemToCard;
        transfers[i].hostAddress = hosts[i];
        transfers[i].cardAddress = slot.deviceAddress + packing;
        transfers[i].byteCount = static_cast<uint32_t>(rounded[i]);
        list.push_back(&transfers[i]);
        *deviceAddresses[i] = transfers[i].cardAddress;
        packing += static_cast<uint32_t>(rounded[i]);
    }
    // Recorded before the transfer starts, so the new layout stays in place even if the base call
    // fails.
    SetTransferSlotLayout(offsets[0], layoutSizes[0], offsets[1], layoutSizes[1]);
    const EKVStatus result = VLK4FrameTrack::TransferTrackBuffer(
        &list, buffer->context, &buffer->bufferNumber, &buffer->bufferStatus);
    return result > 0 ? EKV_STATUS_SUCCESS : result;
}
