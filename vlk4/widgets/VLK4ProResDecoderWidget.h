#pragma once

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/widgets/VLK4ProResCodecWidget.h"

// The ProRes decoder: reads coded frames from a ring of frame buffers in device memory, decodes them with
// four DCT engines and plays the picture out as a raster of its own timing. In a playback sequence each
// slot points the decoder at its buffer.
//
// The line registers count from the field-1 blank start line, which only this object holds, modulo the
// video height it was last given: both must have been set here (as SetConfiguration does) before a line
// register means anything.
class VLK4ProResDecoderWidget : public VLK4ProResCodecWidget
{
public:
    VLK4ProResDecoderWidget();

    EKVStatus BuildRegisterIndex() override;

    // -6 for null, -2 for a format without a ProRes standard (nothing written then).
    virtual EKVStatus SetConfiguration(VLK4ProResCodecConfiguration* configuration);
    // The picture the decoder puts out for the stored configuration.
    virtual EKVStatus GetOutputVideoConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetDecodeEnable(bool enable);
    virtual EKVStatus GetDecodeEnable(bool& enable);
    // True also when the register cannot be read.
    virtual bool BitStreamParseError();
    virtual EKVStatus SetDecodeEngineMemoryEnable(bool enable);
    virtual EKVStatus GetDecodeEngineMemoryEnable(bool& enable);
    virtual EKVStatus SetProgressiveVideoOutput(bool progressive);
    virtual EKVStatus GetProgressiveVideoOutput(bool& progressive);
    virtual EKVStatus Set444Mode(bool mode444);
    virtual EKVStatus Get444Mode(bool& mode444);
    virtual EKVStatus SetHighRateMode(bool highRate);
    virtual EKVStatus GetHighRateMode(bool& highRate);
    virtual EKVStatus SetYUV608ColorSpace(bool yuv608);
    virtual EKVStatus GetYUV608ColorSpace(bool& yuv608);
    virtual EKVStatus SetVideoHeight(unsigned height);
    virtual EKVStatus GetVideoHeight(unsigned& height);
    virtual EKVStatus SetVideoWidth(unsigned width);
    virtual EKVStatus GetVideoWidth(unsigned& width);
    virtual EKVStatus SetActiveWidth(unsigned width);
    virtual EKVStatus GetActiveWidth(unsigned& width);
    virtual EKVStatus SetField1BlankLineStart(unsigned line);
    virtual EKVStatus GetField1BlankLineStart(unsigned& line);
    virtual EKVStatus SetField2BlankLineStart(unsigned line);
    virtual EKVStatus GetField2BlankLineStart(unsigned& line);
    virtual EKVStatus SetField1BlankLineEnd(unsigned line);
    virtual EKVStatus GetField1BlankLineEnd(unsigned& line);
    virtual EKVStatus SetField2BlankLineEnd(unsigned line);
    virtual EKVStatus GetField2BlankLineEnd(unsigned& line);
    virtual EKVStatus SetFIDTransitionLineLow(unsigned line);
    virtual EKVStatus GetFIDTransitionLineLow(unsigned& line);
    virtual EKVStatus SetFIDTransitionLineHigh(unsigned line);
    virtual EKVStatus GetFIDTransitionLineHigh(unsigned& line);
    virtual EKVStatus SetVideoHCadence(unsigned cadence);
    virtual EKVStatus GetVideoHCadence(unsigned& cadence);
    virtual EKVStatus SetVideoTimingVPhase(unsigned phase);
    virtual EKVStatus GetVideoTimingVPhase(unsigned& phase);
    virtual EKVStatus SetVideoTimingHPhase(unsigned phase);
    virtual EKVStatus GetVideoTimingHPhase(unsigned& phase);

    // The frame track: playback only, one task a slot.
    EKVStatus PrepareSequence(bool capture, bool setup, unsigned numSlots) override;
    EKVStatus ReleaseSequence(bool capture, bool setup, unsigned numSlots) override;
    EKVStatus GetSequenceNumTasks(unsigned& count) override;
    // The slot's buffer address written a stage after the track's.
    EKVStatus InitializeSequenceTasks(unsigned slot, unsigned trackAdvance,
                                      _VLK4RegSequenceTask* tasks) override;

private:
    EKVStatus WriteLine(const VLK4RegisterField& field, unsigned line);
    EKVStatus ReadLine(const VLK4RegisterField& field, unsigned& line);

    unsigned mField1BlankLineStart;
    unsigned mVideoHeight;
};
