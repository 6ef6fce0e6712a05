#pragma once

#include "vlk4/sequencer/VLK4SlotRingTrack.h"
#include "vlk4/sequencer/VLK4VideoTrackBufferStatus.h"
#include "vlk4/sequencer/VLK4VideoTrackSlotInfo.h"
#include "vlk4/sequencer/VLK4VideoTrackStatus.h"
#include "vlk4/sequencer/VLK4VideoTrackTransfer.h"
#include "vlk4/sequencer/VLK4VideoTrackWidget.h"

#include <cstdint>

class EKVEvent;

// Ties the sequencer's slots to a ring of frame buffers in device memory, one per slot: the frame-buffer
// blocks added to the track make the device capture into, or play out of, a slot's frame buffer when the
// slot becomes current, and the client moves each frame between host memory and the slot's frame buffer
// by DMA, one slot after the other. With transfer mode on a capture slot goes to the host only once the
// sequencer has filled it, and a playback slot to the sequencer only once the host has filled it; with
// it off the sequencer cycles through the frame buffers by itself and the host only watches.
//
// The track's lock guards the slot records; a transfer holds it only to claim and to finish its slot, so
// the DMA runs without it. One client thread transfers at a time. Blocks are added and removed only while
// the track is not prepared, and Prepare and Release must not run while a transfer or a wait is under way.
class VLK4VideoTrack : public VLK4SlotRingTrack<VLK4VideoTrackSlotInfo, VLK4VideoTrackWidget>
{
public:
    using SlotInfo = VLK4VideoTrackSlotInfo;

    VLK4VideoTrack();
    ~VLK4VideoTrack() override;

    // The setters are refused with -2 while prepared.
    virtual EKVStatus SetWidgetSetupMode(bool setup);
    virtual bool GetWidgetSetupMode();
    virtual EKVStatus SetCaptureMode(bool capture);
    virtual bool GetCaptureMode();
    virtual EKVStatus SetTransferMode(bool transfer);
    virtual bool GetTransferMode();
    virtual EKVStatus SetTrackAdvance(unsigned advance);
    // The frame buffer of the next host transfer.
    virtual EKVStatus NextVideoBufferDeviceAddress(unsigned& address);
    // One frame between host memory and the slot of the next transfer. A failed or empty transfer still
    // hands the slot on; its failure is returned and kept in the slot's status.
    virtual EKVStatus TransferVideoBuffer(VLK4VideoTrackTransfer& transfer);
    // 2 once the slot of the next transfer is the host's, -3 when the time runs out first.
    virtual EKVStatus WaitForVideoBuffer(unsigned milliseconds);
    virtual EKVStatus GetVideoBufferStatus(unsigned bufferNumber, VLK4VideoTrackBufferStatus& status);
    virtual EKVStatus GetTrackStatus(VLK4VideoTrackStatus& status);

    unsigned NumTasksRequired() override;
    unsigned PipelineDepthRequired() override;
    bool TaskInitRequired() override;
    EKVStatus Prepare(VLK4SequencerMode mode, unsigned queueSize, int64_t rateNumerator,
                      int64_t rateDenominator, EKVEvent* clockEvent) override;
    EKVStatus Release() override;
    EKVStatus Flush(VLK4SequencerData* data) override;
    EKVStatus TaskInit(unsigned slot, _VLK4RegSequenceTask* tasks) override;
    EKVStatus SlotValid(VLK4SequencerData* data) override;

    // The number of the frame that passes the slot now; numbers only grow, across prepares too.
    unsigned NextBufferNumber(unsigned slot);
    static void LoadSlotStatus(SlotInfo* slot, VLK4VideoTrackBufferStatus& status);
};
