#pragma once

#include "vlk4/common/VLK4AncBufferConfiguration.h"
#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/sequencer/VLK4FrameTrackWidget.h"
#include "vlk4/widgets/VLK4AncInserterBaseWidget.h"

// The second generation of the ancillary data inserter (the Trivak Ultra's). It keeps its buffer layout,
// source configuration and SDI transport as records in its virtual registers, places the field regions
// by buffer number, and serves a frame track: three register tasks per frame slot that place the regions
// and the byte counts of the frame to play.
class VLK4AncInserterV2Widget : public VLK4AncInserterBaseWidget, public VLK4FrameTrackWidget
{
public:
    VLK4AncInserterV2Widget();

    // -12 unless the device also places the block's virtual registers for the instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // -6 for a null record. Setting places the regions of the record's buffer number.
    virtual EKVStatus SetConfiguration(VLK4AncBufferConfiguration* configuration);
    virtual EKVStatus GetConfiguration(VLK4AncBufferConfiguration* configuration);
    // The regions of buffer n: a progressive buffer is field 1 whole, an interlaced one two halves.
    virtual EKVStatus UpdateBufferNumber(unsigned number);
    // -6 for a null configuration. Without a transport the format's own (map and link 0) is used.
    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                             VLK4SDITransport* transport);
    virtual EKVStatus GetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                             VLK4SDITransport* transport);
    // Everything on, the payload identifier's chroma stream as the stored transport carries it.
    virtual EKVStatus EnableInsertion();
    virtual EKVStatus DisableInsertion();
    // -6 for a null configuration.
    virtual EKVStatus SetPayloadIDConfiguration(VLK4VideoConfiguration* configuration,
                                                VLK4SDITransport* transport);
    // The registers' payload identifier decoded; both set to format 0 and -2 when it does not decode.
    virtual EKVStatus GetPayloadIDConfiguration(VLK4VideoConfiguration* configuration,
                                                VLK4SDITransport* transport);

    // The frame track: playback only.
    EKVStatus PrepareSequence(bool capture, bool setup, unsigned numSlots) override;
    EKVStatus ReleaseSequence(bool capture, bool setup, unsigned numSlots) override;
    EKVStatus GetSequenceNumTasks(unsigned& count) override;
    EKVStatus GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth) override;
    // Three writes a stage after the track's: the field start addresses inside the slot's buffer and the
    // byte counts, each rounded up to whole words. -6 for null tasks.
    EKVStatus WriteSequenceTasks(unsigned slot, unsigned trackAdvance, unsigned dataOffset1,
                                 unsigned dataOffset2, unsigned dataSize1, unsigned dataSize2,
                                 _VLK4RegSequenceTask* tasks) override;
    // -11 for a channel other than 0.
    EKVStatus GetSequenceFrameBuffer(unsigned slot, unsigned index, unsigned& address,
                                     unsigned& size) override;

    static constexpr unsigned cSequenceTasks = 3;
    static constexpr unsigned cBufferRecordWord = 0;
    static constexpr unsigned cVideoRecordWord = 16;
    static constexpr unsigned cTransportRecordWord = 32;

private:
    VLK4AncBufferConfiguration mBufferConfiguration;
    VLK4VideoConfiguration mVideoConfiguration;
    VLK4SDITransport mTransport;
};
