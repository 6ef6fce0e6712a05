/*
 * Programs the ProRes decoder block from a codec configuration and reports the picture it puts
 * out. Configuring resolves the standard and transport first, then sets slice layout, mode flags,
 * raster size and blanking lines in the control and timing words, and ends by choosing a frame
 * buffer and saving the configuration in the virtual registers, where the output query later finds
 * it. A status above zero means success, and the first failure stops the remaining steps. The line
 * accessors share the field-1 blank start and the height held in the object, so those two must be
 * set before the others. In playback, one task per slot moves the frame address.
 */
#include "vlk4/widgets/VLK4ProResDecoderWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/common/VLK4ProResStandardInfo.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4ProResCodecRegisters.h"
#include "vlk4/widgets/VLK4RelativeLine.h"

#include <cstdint>

using namespace VLK4ProResCodecRegisters;

namespace
{

// These fields read as word, lowest bit and width in bits: this one is bit 0 of the control word,
// and a 16-bit field at bit 16 fills the upper half of its word.
constexpr VLK4RegisterField cParseError = {cControlWord, 0, 1};
constexpr VLK4RegisterField c444Mode = {cControlWord, 16, 1};
constexpr VLK4RegisterField cHighRate = {cControlWord, 20, 1};
constexpr VLK4RegisterField cYUV608 = {cControlWord, 24, 1};
constexpr VLK4RegisterField cHPhase = {11, 0, 16};
constexpr VLK4RegisterField cVPhase = {11, 16, 16};
// Three bits from bit 12 hold values 0 to 7.
constexpr VLK4RegisterField cHCadence = {12, 12, 3};
constexpr VLK4RegisterField cTotalWidth = {13, 0, 16};
constexpr VLK4RegisterField cActiveWidth = {13, 16, 16};
constexpr VLK4RegisterField cTotalHeight = {14, 0, 16};
constexpr VLK4RegisterField cField2BlankStart = {15, 0, 16};
constexpr VLK4RegisterField cField2BlankEnd = {16, 0, 16};
// Shares word 16 with the field-2 end: field 1 sits in the upper half, field 2 in the lower.
constexpr VLK4RegisterField cField1BlankEnd = {16, 16, 16};
// High and low here are not bit positions: the high transition line sits in the lower half of word
// 17 and the low one in the upper half.
constexpr VLK4RegisterField cFIDHigh = {17, 0, 16};
constexpr VLK4RegisterField cFIDLow = {17, 16, 16};

// The raster's timing the decoder runs with.
constexpr unsigned cHCadenceValue = 0;
constexpr unsigned cVPhaseValue = 3;
constexpr unsigned cHPhaseValue = 1;

} // namespace

// The line origin and height start at zero and are not loaded from the hardware, so a new object
// over an already configured decoder cannot convert line numbers until both are set again.
VLK4ProResDecoderWidget::VLK4ProResDecoderWidget()
    : VLK4ProResCodecWidget(VLK4_Feature_ProResDecoderWidget, VLK4_Feature_ProResDecoderVirtual),
      mField1BlankLineStart(0), mVideoHeight(0)
{
}

EKVStatus VLK4ProResDecoderWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4ProResDecoderRegisterIndex);
}

// Applies a whole configuration, each step running only if the one before succeeded. Nothing is
// rolled back: a failure midway leaves the earlier registers written and the new configuration in
// this object, while the final save to the virtual registers has not happened.
EKVStatus VLK4ProResDecoderWidget::SetConfiguration(VLK4ProResCodecConfiguration* configuration)
{
    VLK4ProResStandard standard = VLK4_ProResStandard_Unknown;
    VLK4InternalTransport transport;
    unsigned channels = 0;
    EKVStatus status = FindStandard(configuration, standard, transport, channels);
    if (status <= 0)
    {
        return status;
    }

    // Copied only after FindStandard has accepted the pointer and the format, so a null or
    // unsupported configuration leaves the previous one in place.
    mCodecConfiguration = *configuration;
    // The result of the quality query is not checked; if it leaves this initial value, 4:4:4 mode
    // is turned off below.
    VLK4ProResQuality quality = VLK4_ProResQuality_Unknown;
    mCodecConfiguration.GetCodecQuality(quality);
    status = WriteDCTLayout(standard);
    if (status > 0)
    {
        status = Set444Mode(quality == VLK4_ProResQuality_444);
    }
    if (status > 0)
    {
        status = SetProgressiveVideoOutput(transport.IsProgressive());
    }
    if (status > 0)
    {
        // The transport's pixel rate selects two separate flags: an SD rate turns on YUV608 here,
        // a 3G rate turns on high-rate mode next, and a rate that is neither clears both.
        status = SetYUV608ColorSpace(transport.IsVideoPixelRateSD());
    }
    if (status > 0)
    {
        status = SetHighRateMode(transport.IsVideoPixelRate3G());
    }
    // All three sizes are fetched before any is written, so a transport that lacks one leaves the
    // size registers as they were.
    uint32_t height = 0;
    uint32_t width = 0;
    uint32_t activeWidth = 0;
    if (status > 0)
    {
        status = transport.GetVideoHeight(height);
    }
    if (status > 0)
    {
        status = transport.GetInternalWidth(width);
    }
    if (status > 0)
    {
        status = transport.GetActiveWidth(activeWidth);
    }
    if (status > 0)
    {
        status = SetVideoHeight(height);
    }
    if (status > 0)
    {
        status = SetVideoWidth(width);
    }
    if (status > 0)
    {
        status = SetActiveWidth(activeWidth);
    }
    // The height and the field-1 blank start come first: the other lines count from them.
    struct LineStep
    {
        EKVStatus (VLK4VideoTransport::*get)(uint32_t&) const;
        EKVStatus (VLK4ProResDecoderWidget::*set)(unsigned);
    };
    // The first entry writes no register, it only stores the origin that the five setters after it
    // subtract. Moving it down would encode the lines above it against a stale origin.
    const LineStep lines[] = {
        {&VLK4VideoTransport::GetField1BlankLineStart, &VLK4ProResDecoderWidget::SetField1BlankLineStart},
        {&VLK4VideoTransport::GetField2BlankLineStart, &VLK4ProResDecoderWidget::SetField2BlankLineStart},
        {&VLK4VideoTransport::GetField1BlankLineEnd, &VLK4ProResDecoderWidget::SetField1BlankLineEnd},
        {&VLK4VideoTransport::GetField2BlankLineEnd, &VLK4ProResDecoderWidget::SetField2BlankLineEnd},
        {&VLK4VideoTransport::GetFIDTransitionLineLow, &VLK4ProResDecoderWidget::SetFIDTransitionLineLow},
        {&VLK4VideoTransport::GetFIDTransitionLineHigh, &VLK4ProResDecoderWidget::SetFIDTransitionLineHigh},
    };
    // After a failure the loop still runs to its end, but the status checks turn the remaining
    // passes into no-ops and keep the first error.
    for (const LineStep& step : lines)
    {
        uint32_t line = 0;
        if (status > 0)
        {
            status = (transport.*step.get)(line);
        }
        if (status > 0)
        {
            // The setters are virtual, so calling through the member pointer still reaches an
            // override in a derived class.
            status = (this->*step.set)(line);
        }
    }
    if (status > 0)
    {
        status = SetVideoHCadence(cHCadenceValue);
    }
    if (status > 0)
    {
        status = SetVideoTimingVPhase(cVPhaseValue);
    }
    if (status > 0)
    {
        status = SetVideoTimingHPhase(cHPhaseValue);
    }
    if (status > 0)
    {
        status = SetBitstreamMemoryEnable(true);
    }
    if (status > 0)
    {
        status = SetDecodeEngineMemoryEnable(true);
    }
    if (status <= 0)
    {
        return status;
    }
    uint32_t number = 0;
    mCodecConfiguration.GetFrameBufferNumber(number);
    // Comes last because it also saves the configuration in the virtual registers:
    // GetOutputVideoConfiguration then sees a new configuration only once the steps before it have
    // succeeded.
    return UpdateFrameBufferNumber(number);
}

// Combines two sources: the video format comes from the configuration saved in the virtual
// registers, while 4:4:4 or 4:2:2 comes from the decoder's own mode bit. A later Set444Mode call
// therefore changes the answer without a new SetConfiguration.
EKVStatus VLK4ProResDecoderWidget::GetOutputVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Reloads this object's copy from the virtual registers, replacing what it held, so the answer
    // also follows a configuration saved through another object.
    EKVStatus status = ReadVirtualState(&mCodecConfiguration, static_cast<unsigned>(mVirtualRegisterOffset) +
                                                                  cCodecConfigurationWord);
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    mCodecConfiguration.GetVideoFormat(format);
    bool mode444 = false;
    // Read before the caller's configuration is touched, so a failed register read leaves it
    // unchanged. A failure in the setters further down can leave it partly filled.
    status = Get444Mode(mode444);
    if (status <= 0)
    {
        return status;
    }
    // The format's defaults go in first, and the explicit color, range, aspect and sampling
    // choices follow so that they have the last word.
    configuration->SetDefaultFormat(format);
    status =
        configuration->SetVideoColorSpace(mode444 ? VLK4_VideoColorSpace_RGB : VLK4_VideoColorSpace_YUV709);
    if (status > 0)
    {
        status = configuration->SetVideoColorRange(VLK4_VideoColorRange_SMPTE);
    }
    if (status > 0)
    {
        status = configuration->SetVideoAspectRatio(VLK4_VideoAspectRatio_16x9);
    }
    if (status > 0)
    {
        status = configuration->SetVideoSampling(mode444 ? VLK4_VideoSampling_444 : VLK4_VideoSampling_422);
    }
    if (status <= 0)
    {
        return status;
    }
    configuration->SetVideoChannel(VLK4_VideoChannel_1);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResDecoderWidget::SetDecodeEnable(bool enable)
{
    // Switches both memory enables together, whereas SetDecodeEngineMemoryEnable changes just the
    // engine one.
    return SetMemoriesEnable(enable);
}

EKVStatus VLK4ProResDecoderWidget::GetDecodeEnable(bool& enable)
{
    return GetMemoriesEnable(enable);
}

bool VLK4ProResDecoderWidget::BitStreamParseError()
{
    // A decoder that cannot be asked is not trusted to be parsing.
    bool error = true;
    return ReadFlag(cParseError, error) <= 0 || error;
}

EKVStatus VLK4ProResDecoderWidget::SetDecodeEngineMemoryEnable(bool enable)
{
    return WriteFlag(cEngineMemoryEnable, enable);
}

EKVStatus VLK4ProResDecoderWidget::GetDecodeEngineMemoryEnable(bool& enable)
{
    return ReadFlag(cEngineMemoryEnable, enable);
}

EKVStatus VLK4ProResDecoderWidget::SetProgressiveVideoOutput(bool progressive)
{
    return WriteFlag(cProgressive, progressive);
}

EKVStatus VLK4ProResDecoderWidget::GetProgressiveVideoOutput(bool& progressive)
{
    return ReadFlag(cProgressive, progressive);
}

EKVStatus VLK4ProResDecoderWidget::Set444Mode(bool mode444)
{
    return WriteFlag(c444Mode, mode444);
}

EKVStatus VLK4ProResDecoderWidget::Get444Mode(bool& mode444)
{
    return ReadFlag(c444Mode, mode444);
}

EKVStatus VLK4ProResDecoderWidget::SetHighRateMode(bool highRate)
{
    return WriteFlag(cHighRate, highRate);
}

EKVStatus VLK4ProResDecoderWidget::GetHighRateMode(bool& highRate)
{
    return ReadFlag(cHighRate, highRate);
}

EKVStatus VLK4ProResDecoderWidget::SetYUV608ColorSpace(bool yuv608)
{
    return WriteFlag(cYUV608, yuv608);
}

EKVStatus VLK4ProResDecoderWidget::GetYUV608ColorSpace(bool& yuv608)
{
    return ReadFlag(cYUV608, yuv608);
}

EKVStatus VLK4ProResDecoderWidget::SetVideoHeight(unsigned height)
{
    // Kept even when the register write fails, because line conversion uses this copy and not the
    // register. Changing the height does not re-encode line registers already written, so they
    // must be set again afterwards.
    mVideoHeight = height;
    return cTotalHeight.Write(mpRegisterCache, mRegisterOffset, height);
}

EKVStatus VLK4ProResDecoderWidget::GetVideoHeight(unsigned& height)
{
    // Returns the register's value, which can differ from the copy used for line conversion if
    // another object wrote it.
    return cTotalHeight.Read(mpRegisterCache, mRegisterOffset, height);
}

EKVStatus VLK4ProResDecoderWidget::SetVideoWidth(unsigned width)
{
    return cTotalWidth.Write(mpRegisterCache, mRegisterOffset, width);
}

EKVStatus VLK4ProResDecoderWidget::GetVideoWidth(unsigned& width)
{
    return cTotalWidth.Read(mpRegisterCache, mRegisterOffset, width);
}

EKVStatus VLK4ProResDecoderWidget::SetActiveWidth(unsigned width)
{
    return cActiveWidth.Write(mpRegisterCache, mRegisterOffset, width);
}

EKVStatus VLK4ProResDecoderWidget::GetActiveWidth(unsigned& width)
{
    return cActiveWidth.Read(mpRegisterCache, mRegisterOffset, width);
}

EKVStatus VLK4ProResDecoderWidget::SetField1BlankLineStart(unsigned line)
{
    // No register holds this line, so the call cannot fail and the value is lost with the object.
    // Lines already written keep their old offsets and need setting again after a change.
    mField1BlankLineStart = line;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResDecoderWidget::GetField1BlankLineStart(unsigned& line)
{
    line = mField1BlankLineStart;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResDecoderWidget::WriteLine(const VLK4RegisterField& field, unsigned line)
{
    return field.Write(mpRegisterCache, mRegisterOffset,
                       VLK4RelativeLine::ToRegister(line, mField1BlankLineStart, mVideoHeight));
}

// Undoes WriteLine with the current origin and height, so it returns the original line only if
// neither has changed since the write. On a failed read the caller's value is left alone.
EKVStatus VLK4ProResDecoderWidget::ReadLine(const VLK4RegisterField& field, unsigned& line)
{
    unsigned stored = 0;
    const EKVStatus status = field.Read(mpRegisterCache, mRegisterOffset, stored);
    if (status > 0)
    {
        line = VLK4RelativeLine::FromRegister(stored, mField1BlankLineStart, mVideoHeight);
    }
    return status;
}

EKVStatus VLK4ProResDecoderWidget::SetField2BlankLineStart(unsigned line)
{
    return WriteLine(cField2BlankStart, line);
}

EKVStatus VLK4ProResDecoderWidget::GetField2BlankLineStart(unsigned& line)
{
    return ReadLine(cField2BlankStart, line);
}

EKVStatus VLK4ProResDecoderWidget::SetField1BlankLineEnd(unsigned line)
{
    return WriteLine(cField1BlankEnd, line);
}

EKVStatus VLK4ProResDecoderWidget::GetField1BlankLineEnd(unsigned& line)
{
    return ReadLine(cField1BlankEnd, line);
}

EKVStatus VLK4ProResDecoderWidget::SetField2BlankLineEnd(unsigned line)
{
    return WriteLine(cField2BlankEnd, line);
}

EKVStatus VLK4ProResDecoderWidget::GetField2BlankLineEnd(unsigned& line)
{
    return ReadLine(cField2BlankEnd, line);
}

EKVStatus VLK4ProResDecoderWidget::SetFIDTransitionLineLow(unsigned line)
{
    return WriteLine(cFIDLow, line);
}

EKVStatus VLK4ProResDecoderWidget::GetFIDTransitionLineLow(unsigned& line)
{
    return ReadLine(cFIDLow, line);
}

EKVStatus VLK4ProResDecoderWidget::SetFIDTransitionLineHigh(unsigned line)
{
    return WriteLine(cFIDHigh, line);
}

EKVStatus VLK4ProResDecoderWidget::GetFIDTransitionLineHigh(unsigned& line)
{
    return ReadLine(cFIDHigh, line);
}

EKVStatus VLK4ProResDecoderWidget::SetVideoHCadence(unsigned cadence)
{
    return cHCadence.Write(mpRegisterCache, mRegisterOffset, cadence);
}

EKVStatus VLK4ProResDecoderWidget::GetVideoHCadence(unsigned& cadence)
{
    return cHCadence.Read(mpRegisterCache, mRegisterOffset, cadence);
}

EKVStatus VLK4ProResDecoderWidget::SetVideoTimingVPhase(unsigned phase)
{
    return cVPhase.Write(mpRegisterCache, mRegisterOffset, phase);
}

EKVStatus VLK4ProResDecoderWidget::GetVideoTimingVPhase(unsigned& phase)
{
    return cVPhase.Read(mpRegisterCache, mRegisterOffset, phase);
}

EKVStatus VLK4ProResDecoderWidget::SetVideoTimingHPhase(unsigned phase)
{
    return cHPhase.Write(mpRegisterCache, mRegisterOffset, phase);
}

EKVStatus VLK4ProResDecoderWidget::GetVideoTimingHPhase(unsigned& phase)
{
    return cHPhase.Read(mpRegisterCache, mRegisterOffset, phase);
}

// Refuses capture, since the decoder only plays back. There is nothing to set up for playback, so
// the setup flag and slot count are ignored; ReleaseSequence answers the same way.
EKVStatus VLK4ProResDecoderWidget::PrepareSequence(bool capture, bool setup, unsigned numSlots)
{
    return capture ? EKV_STATUS_FAILED : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResDecoderWidget::ReleaseSequence(bool capture, bool setup, unsigned numSlots)
{
    return capture ? EKV_STATUS_FAILED : EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResDecoderWidget::GetSequenceNumTasks(unsigned& count)
{
    // Must match InitializeSequenceTasks, which fills just the first element of the task array.
    count = 1;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4ProResDecoderWidget::InitializeSequenceTasks(unsigned slot, unsigned trackAdvance,
                                                           _VLK4RegSequenceTask* tasks)
{
    if (tasks == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // The base class builds the task from the slot's ring buffer, so playback changes frames by
    // rewriting the frame address alone and leaves the rest of the configuration as it is.
    return FrameAddressTask(slot, trackAdvance, tasks[0]);
}
