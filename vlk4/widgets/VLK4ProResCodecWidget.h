#pragma once

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/common/VLK4ProResCodecConfiguration.h"
#include "vlk4/common/VLK4ProResStandard.h"
#include "vlk4/sequencer/VLK4FrameTrackWidget.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"

// What the ProRes encoder and decoder have in common: the capability and control words, the address of
// the frame being coded, four DCT engines that share a frame's slices, and a codec configuration kept in
// the block's virtual registers, whose frame-buffer ring places frame n at n buffer sizes past its base.
class VLK4ProResCodecWidget : public VLK4FeatureWidget, public VLK4FrameTrackWidget
{
public:
    // A ring's buffer size of 0 stands for this.
    static constexpr unsigned cDefaultFrameBufferSize = 0x400000;

    VLK4ProResCodecWidget(_VLK4Feature blockFeature, _VLK4Feature virtualFeature);

    // -12 unless the device places both the block and its virtual registers for the instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    virtual EKVStatus GetConfiguration(VLK4ProResCodecConfiguration* configuration);
    // Points the block at frame n of the ring and saves the configuration in the virtual registers.
    virtual EKVStatus UpdateFrameBufferNumber(unsigned number);

    virtual bool CanDoSD();
    virtual bool CanDoHD();
    virtual bool CanDoHighFrameRate();
    virtual bool CanDoQuadHD();
    virtual EKVStatus GetWidgetRevision(unsigned& revision);
    virtual EKVStatus GetAPIRevision(unsigned& revision);
    virtual EKVStatus SetBitstreamMemoryEnable(bool enable);
    virtual EKVStatus GetBitstreamMemoryEnable(bool& enable);
    virtual EKVStatus SetFrameBufferAddress(unsigned address);
    virtual EKVStatus GetFrameBufferAddress(unsigned& address);

    virtual unsigned GetNumDCTEngines();
    // Every engine accessor gives -4 for an engine not below the engine count and touches nothing.
    virtual EKVStatus SetDCTStartSlice(unsigned engine, unsigned slice);
    virtual EKVStatus GetDCTStartSlice(unsigned engine, unsigned& slice);
    virtual EKVStatus SetDCTEndSlice(unsigned engine, unsigned slice);
    virtual EKVStatus GetDCTEndSlice(unsigned engine, unsigned& slice);
    virtual EKVStatus SetDCTSliceLineIncrement(unsigned engine, unsigned increment);
    virtual EKVStatus GetDCTSliceLineIncrement(unsigned engine, unsigned& increment);
    virtual EKVStatus SetDCTSliceLinePitch(unsigned engine, unsigned pitch);
    virtual EKVStatus GetDCTSliceLinePitch(unsigned engine, unsigned& pitch);
    virtual EKVStatus SetDCTField1Repeats(unsigned engine, unsigned repeats);
    virtual EKVStatus GetDCTField1Repeats(unsigned engine, unsigned& repeats);
    virtual EKVStatus SetDCTStartHalfSlice(unsigned engine, bool half);
    virtual EKVStatus GetDCTStartHalfSlice(unsigned engine, bool& half);
    virtual EKVStatus SetDCTEndHalfSlice(unsigned engine, bool half);
    virtual EKVStatus GetDCTEndHalfSlice(unsigned engine, bool& half);
    virtual EKVStatus SetDCTMemoryEnable(unsigned engine, bool enable);
    virtual EKVStatus GetDCTMemoryEnable(unsigned engine, bool& enable);

    EKVStatus GetSequencePipelineDepth(unsigned trackAdvance, unsigned& depth) override;
    // Buffer n of the ring, with the same default size as UpdateFrameBufferNumber; -11 for an index other
    // than 0.
    EKVStatus GetSequenceFrameBuffer(unsigned slot, unsigned index, unsigned& address,
                                     unsigned& size) override;

protected:
    // The ProRes standard of the configuration's format, its transport and its number of channels: -6 for
    // null, -2 for a format without a standard.
    EKVStatus FindStandard(const VLK4ProResCodecConfiguration* configuration, VLK4ProResStandard& standard,
                           VLK4InternalTransport& transport, unsigned& channels);
    // The engines' slice layout of the standard, engine by engine; the first failure ends it.
    EKVStatus WriteDCTLayout(VLK4ProResStandard standard);
    // Bits 4 and 8 of the control word together: both memories on or off.
    EKVStatus SetMemoriesEnable(bool enable);
    EKVStatus GetMemoriesEnable(bool& enable);
    EKVStatus WriteFlag(const VLK4RegisterField& field, bool value);
    EKVStatus ReadFlag(const VLK4RegisterField& field, bool& value);
    // A capability bit; false when the word cannot be read.
    bool Capability(const VLK4RegisterField& field);
    EKVStatus WriteVirtualWord(unsigned word, unsigned value);
    EKVStatus ReadVirtualWord(unsigned word, unsigned& value);
    // The write task that points the block at the slot's buffer a stage after the track's.
    EKVStatus FrameAddressTask(unsigned slot, unsigned trackAdvance, _VLK4RegSequenceTask& task);

    VLK4ProResCodecConfiguration mCodecConfiguration;
    unsigned mNumDCTEngines;

private:
    EKVStatus WriteEngineField(unsigned engine, const VLK4RegisterField& field, unsigned value);
    EKVStatus ReadEngineField(unsigned engine, const VLK4RegisterField& field, unsigned& value);
    EKVStatus ReadEngineFlag(unsigned engine, const VLK4RegisterField& field, bool& value);
};
