#pragma once

#include "vlk4/sequencer/VLK4FrameTrackBufferStatus.h"
#include "vlk4/sequencer/VLK4FrameTrackSlotInfo.h"
#include "vlk4/sequencer/VLK4FrameTrackStatus.h"
#include "vlk4/sequencer/VLK4FrameTrackTransfer.h"
#include "vlk4/sequencer/VLK4FrameTrackWidget.h"
#include "vlk4/sequencer/VLK4SlotRingTrack.h"

#include <cstdint>
#include <list>

class EKVEvent;
class VLK4DmaTransferBase;

// Ties the sequencer's slots to one data buffer per slot in device memory whose amount of data varies from
// frame to frame (encoded frames, ancillary data). The first block added says where each slot's buffer lies;
// every block may write per-frame tasks for the slot's data layout (two offsets and two sizes inside the
// buffer) when the slot is queued, and read back the layout the hardware produced once the slot has run.
// The client moves each slot's data between host memory and the slot's buffer by lists of DMA transfers,
// one slot after the other, as the video track does with its frames.
//
// The track's lock guards the slot records; a transfer holds it only to claim and to finish its slot, so
// the DMA runs without it. One client thread transfers at a time. Blocks are added and removed only while
// the track is not prepared, and Prepare and Release must not run while a transfer or a wait is under way.
class VLK4FrameTrack : public VLK4SlotRingTrack<VLK4FrameTrackSlotInfo, VLK4FrameTrackWidget>
{
public:
    using SlotInfo = VLK4FrameTrackSlotInfo;

    VLK4FrameTrack();
    ~VLK4FrameTrack() override;

    // The setters are refused with -2 while prepared.
    virtual EKVStatus SetWidgetSetupMode(bool setup);
    virtual bool GetWidgetSetupMode();
    virtual EKVStatus SetCaptureMode(bool capture);
    virtual bool GetCaptureMode();
    virtual EKVStatus SetTransferMode(bool transfer);
    virtual bool GetTransferMode();
    virtual EKVStatus SetTrackAdvance(unsigned advance);
    // The buffer of the slot of the next host transfer, and its data sizes.
    virtual EKVStatus NextTrackBufferDeviceAddress(unsigned& address, unsigned& size);
    virtual EKVStatus NextTrackBufferDataSize(unsigned& dataSize1, unsigned& dataSize2);
    // One host buffer (a VLK4FrameTrackBuffer) between host memory and the slot of the next transfer; null
    // passes the slot on without moving data.
    virtual EKVStatus TransferTrackBuffer(VLK4FrameTrackTransfer* transfer);
    // 2 once the slot of the next transfer is the host's, -3 when the time runs out first.
    virtual EKVStatus WaitForTrackBuffer(unsigned milliseconds);
    virtual EKVStatus GetTrackBufferStatus(unsigned bufferNumber, VLK4FrameTrackBufferStatus& status);
    virtual EKVStatus GetTrackStatus(VLK4FrameTrackStatus& status);
    // Finishes every host transfer: runs the list (null or empty moves nothing) for the slot of the next
    // transfer and hands the slot on. A failed transfer still hands it on; its failure is returned and kept
    // in the slot's status.
    virtual EKVStatus TransferTrackBuffer(std::list<VLK4DmaTransferBase*>* transfers, void* context,
                                          unsigned* bufferNumber, VLK4FrameTrackBufferStatus* status);

    unsigned NumTasksRequired() override;
    unsigned PipelineDepthRequired() override;
    bool TaskInitRequired() override;
    bool TaskWriteRequired() override;
    bool TaskReadRequired() override;
    // Without blocks -2; a block that cannot name a slot's buffer fails it, leaving the track unprepared.
    EKVStatus Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t rateNumerator,
                      int64_t rateDenominator, EKVEvent* clockEvent) override;
    EKVStatus Release() override;
    EKVStatus Flush(VLK4SequencerData* data) override;
    EKVStatus TaskInit(unsigned slot, _VLK4RegSequenceTask* tasks) override;
    EKVStatus TaskWrite(unsigned slot, _VLK4RegSequenceTask* tasks) override;
    EKVStatus TaskRead(unsigned slot, _VLK4RegSequenceTask* tasks) override;
    EKVStatus SlotValid(VLK4SequencerData* data) override;

    static void LoadSlotStatus(SlotInfo* slot, VLK4FrameTrackBufferStatus& status);

protected:
    // The checks before a host transfer of a request: -2 when the track serves no client or transfer mode
    // is off, and -2 with the refusal logged (group 63) when the slot of the next transfer is not the
    // host's. A null request then passes the slot on without moving data and answers that transfer's
    // result; any other has the slot's record copied out.
    EKVStatus TransferSlotForHost(const char* refusal, const void* request, SlotInfo& slot);
    // The data layout of the slot of the next transfer, while it is the host's.
    void SetTransferSlotLayout(unsigned dataOffset1, unsigned dataSize1, unsigned dataOffset2,
                               unsigned dataSize2);
    bool HasWidgets() const { return !mWidgets.empty(); }
};
