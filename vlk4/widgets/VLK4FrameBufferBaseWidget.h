#pragma once

#include "vlk4/common/VLK4FrameBufferConfiguration.h"
#include "vlk4/common/VLK4PixelRate.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoStandard.h"
#include "vlk4/device/VLK4RegisterSync.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/sequencer/VLK4VideoTrackWidget.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4FrameBufferPixelCaptureConvert.h"
#include "vlk4/widgets/VLK4FrameBufferPixelDisplayConvert.h"
#include "vlk4/widgets/VLK4FrameBufferPixelDisplayDither.h"
#include "vlk4/widgets/VLK4FrameBufferPixelDisplayDouble.h"
#include "vlk4/widgets/VLK4FrameBufferVideoMode.h"

#include <array>
#include <cstdint>

// The common register model of the frame-buffer channels: blocks that move video between a video stream
// and a ring of frames in device memory, capturing (stream to memory) or displaying (memory to stream).
// The channel keeps its frame-buffer configuration, writes the geometry, pixel type, transport timing and
// frame addresses derived from it into its registers, saves the configuration into its virtual registers
// and points the channel at a frame of the ring by number. Through the video-track interface a register
// sequence points it at one frame per clock tick.
//
// Line positions and field-ID transition lines are logical: the hardware counts lines with an offset per
// standard that differs between capture and the other modes, and the setters and getters add and remove
// the offset of the mode in force. Found through its channel's block feature (see the list in
// VLK4FeatureWidget.h); only the concrete channels can be initialised.
class VLK4FrameBufferBaseWidget : public VLK4FeatureWidget, public VLK4VideoTrackWidget
{
public:
    VLK4FrameBufferBaseWidget(_VLK4Feature blockFeature, Placement placement, _VLK4Feature virtualFeature);
    ~VLK4FrameBufferBaseWidget() override;

    // -2: the channel classes initialise themselves.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;

    // Takes the configuration's values and writes the preset they give; the preset's first failure is
    // returned. -6 for a null configuration.
    virtual EKVStatus SetFrameBufferConfiguration(VLK4FrameBufferConfiguration* configuration);
    // Restores the configuration from the virtual registers and copies it out; a failed restore is
    // returned and leaves the caller's record alone. -6 for a null configuration.
    virtual EKVStatus GetFrameBufferConfiguration(VLK4FrameBufferConfiguration* configuration);
    // Takes the stream's video format and channel into the configuration and applies it.
    virtual EKVStatus SetInputVideoConfiguration(VLK4VideoConfiguration* configuration);
    // The video that the configuration's formats describe.
    virtual EKVStatus GetVideoConfiguration(VLK4VideoConfiguration* configuration);
    // Device address of the current frame, or of frame n (the current number stays).
    virtual EKVStatus GetFrameBufferAddress(unsigned int& address);
    virtual EKVStatus GetFrameBufferAddress(unsigned int n, unsigned int& address);
    // Points the channel's fields at frame n and saves the number; the first failure is returned.
    virtual EKVStatus UpdateFrameBufferNumber(unsigned int n);
    // Changes the mode keeping the logical line positions, field-ID lines and register sync. -13 for a
    // mode without a code, after the current values were read and with nothing written.
    virtual EKVStatus SetVideoMode(VLK4FrameBufferVideoMode mode);
    virtual EKVStatus GetVideoMode(VLK4FrameBufferVideoMode& mode);
    // The crosspoint code of the source on the block's bus; the map's status when it has none.
    virtual EKVStatus SetVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);
    virtual EKVStatus SetPixelSkipCount(unsigned int count);
    virtual EKVStatus GetPixelSkipCount(unsigned int& count);
    virtual EKVStatus SetPixelCaptureConvert(VLK4FrameBufferPixelCaptureConvert convert);
    virtual EKVStatus GetPixelCaptureConvert(VLK4FrameBufferPixelCaptureConvert& convert);
    virtual EKVStatus SetPixelDisplayConvert(VLK4FrameBufferPixelDisplayConvert convert);
    virtual EKVStatus GetPixelDisplayConvert(VLK4FrameBufferPixelDisplayConvert& convert);
    virtual EKVStatus SetPixelDisplayDither(VLK4FrameBufferPixelDisplayDither dither);
    virtual EKVStatus GetPixelDisplayDither(VLK4FrameBufferPixelDisplayDither& dither);
    virtual EKVStatus SetPixelDisplayDouble(VLK4FrameBufferPixelDisplayDouble pixelDouble);
    virtual EKVStatus GetPixelDisplayDouble(VLK4FrameBufferPixelDisplayDouble& pixelDouble);
    virtual EKVStatus SetVideoFill(unsigned int blue, unsigned int green, unsigned int red,
                                   unsigned int alpha);
    virtual EKVStatus GetVideoFill(unsigned int& blue, unsigned int& green, unsigned int& red,
                                   unsigned int& alpha);
    virtual EKVStatus SetROIAlpha(unsigned int alpha);
    virtual EKVStatus GetROIAlpha(unsigned int& alpha);
    virtual EKVStatus SetPixelCaptureFill(unsigned int fill);
    virtual EKVStatus GetPixelCaptureFill(unsigned int& fill);
    // Every value other than field, immediate and external sets frame.
    virtual EKVStatus SetRegisterSync(VLK4RegisterSync sync);
    virtual EKVStatus GetRegisterSync(VLK4RegisterSync& sync);
    virtual EKVStatus SetTotalLines(unsigned int lines);
    virtual EKVStatus GetTotalLines(unsigned int& lines);
    // -13 for a pixel format without a hardware code.
    virtual EKVStatus SetPixelType(VLK4PixelFormat format);
    virtual EKVStatus GetPixelType(VLK4PixelFormat& format);
    virtual EKVStatus SetProgressive(bool progressive);
    virtual EKVStatus IsProgressive(bool& progressive);
    virtual EKVStatus SetFrameField1Address(unsigned int address);
    virtual EKVStatus GetFrameField1Address(unsigned int& address);
    virtual EKVStatus SetFrameField2Address(unsigned int address);
    virtual EKVStatus GetFrameField2Address(unsigned int& address);
    // The width in pixels and the line length in bytes that the configuration's formats give it.
    virtual EKVStatus SetFrameWidth(unsigned int width);
    virtual EKVStatus SetFrameWidth(unsigned int width, unsigned int bytes);
    virtual EKVStatus GetFrameWidth(unsigned int& width);
    virtual EKVStatus GetFrameWidthSize(unsigned int& bytes);
    virtual EKVStatus SetFrameHeight(unsigned int height);
    virtual EKVStatus GetFrameHeight(unsigned int& height);
    virtual EKVStatus SetFramePitch(int pitch);
    virtual EKVStatus GetFramePitch(int& pitch);
    virtual EKVStatus SetVideoField1Position(unsigned int pixel, unsigned int line);
    virtual EKVStatus GetVideoField1Position(unsigned int& pixel, unsigned int& line);
    virtual EKVStatus SetVideoField2Position(unsigned int pixel, unsigned int line);
    virtual EKVStatus GetVideoField2Position(unsigned int& pixel, unsigned int& line);
    virtual EKVStatus SetTransportWidth(unsigned int active, unsigned int total);
    virtual EKVStatus GetTransportWidth(unsigned int& active, unsigned int& total);
    virtual EKVStatus SetTransportField1Active(unsigned int start, unsigned int end);
    virtual EKVStatus GetTransportField1Active(unsigned int& start, unsigned int& end);
    virtual EKVStatus SetTransportField2Active(unsigned int start, unsigned int end);
    virtual EKVStatus GetTransportField2Active(unsigned int& start, unsigned int& end);
    // A line of 0 means none and stays 0.
    virtual EKVStatus SetTransportFIDTransition(unsigned int high, unsigned int low);
    virtual EKVStatus GetTransportFIDTransition(unsigned int& high, unsigned int& low);
    // -13 for a rate without a clock code.
    virtual EKVStatus SetTransportPixelRate(VLK4PixelRate rate);
    virtual EKVStatus GetTransportPixelRate(VLK4PixelRate& rate);
    virtual EKVStatus SetTimingOffset(unsigned int offset);
    virtual EKVStatus GetTimingOffset(unsigned int& offset);
    virtual EKVStatus SetSMPTEFramePulse(unsigned int line, unsigned int pixel);
    virtual EKVStatus GetSMPTEFramePulse(unsigned int& line, unsigned int& pixel);

    // The configuration's fields, without register access.
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format);
    virtual EKVStatus SetPixelFormat(VLK4PixelFormat format);
    virtual EKVStatus GetPixelFormat(VLK4PixelFormat& format);
    virtual EKVStatus SetFrameFormat(VLK4FrameFormat format);
    virtual EKVStatus GetFrameFormat(VLK4FrameFormat& format);
    virtual EKVStatus SetFieldFormat(VLK4FieldFormat format);
    virtual EKVStatus GetFieldFormat(VLK4FieldFormat& format);
    virtual EKVStatus SetVideoChannel(VLK4VideoChannel channel);
    virtual EKVStatus GetVideoChannel(VLK4VideoChannel& channel);
    virtual EKVStatus SetFrameBufferBaseAddress(unsigned int address);
    virtual EKVStatus GetFrameBufferBaseAddress(unsigned int& address);
    virtual EKVStatus SetFrameBufferSize(unsigned int size);
    virtual EKVStatus GetFrameBufferSize(unsigned int& size);
    virtual EKVStatus SetFrameBufferNumber(unsigned int number);
    virtual EKVStatus GetFrameBufferNumber(unsigned int& number);

    // Saves the configuration and writes everything it gives into the registers; stops at the first
    // failure and returns it.
    virtual EKVStatus WritePreset();
    // Restores the configuration from the virtual registers.
    virtual EKVStatus ReadPreset();

    // Three tasks per frame: the two field addresses of the frame and its number in the saved
    // configuration, at the stage after the one given. The frame's address and size come back.
    EKVStatus WriteSequenceTasks(unsigned int frame, unsigned int stage, unsigned int& address,
                                 unsigned int& size, _VLK4RegSequenceTask* tasks) override;
    EKVStatus GetSequenceNumTasks(unsigned int& count) override;
    EKVStatus GetSequencePipelineDepth(unsigned int depth, unsigned int& channelDepth) override;
    // With take, switches the channel to capture or display on frame syncs.
    EKVStatus PrepareSequence(bool capture, bool take) override;
    // With take, disables a capturing channel.
    EKVStatus ReleaseSequence(bool capture, bool take) override;

    // The default offsets per standard; 2.
    EKVStatus InitOffsets();
    // Whether the region of interest is kept to the pixel rather than to the hardware's granularity; only
    // the flag, no register is touched.
    void SetEnablePixelAccurateROI(bool enable);
    bool GetEnablePixelAccurateROI() const;
    // A YCbCr 10-bit or DPX pixel format on one of the 4096x2160 quad formats.
    bool Is4k10BitMode();

    EKVStatus BuildRegisterIndex() override;

protected:
    // The feature placement, then the virtual registers: -12 without the base features or when the
    // instance is beyond the channel's or the virtual feature's values. Then the default offsets.
    EKVStatus InitializeChannel(VLK4DeviceControl* control, unsigned long instance);

    // Makes n the configuration's number and gives the frame's address and stride: the frame-buffer
    // size, or the picture size when that is 0.
    EKVStatus ComputeFrameBufferAddress(unsigned int n, unsigned int& address, unsigned int& size);
    // Points both fields at addresses and saves the configuration.
    EKVStatus SetFieldAddressesAndSave(unsigned int field1, unsigned int field2);
    // The three tasks of a frame with its field addresses.
    EKVStatus FillSequenceTasks(unsigned int frame, unsigned int stage, unsigned int field1,
                                unsigned int field2, _VLK4RegSequenceTask* tasks);
    EKVStatus SaveConfiguration();

    EKVStatus WriteField(unsigned int word, unsigned int value, unsigned int mask, unsigned int shift);
    EKVStatus ReadField(unsigned int word, unsigned int& value, unsigned int mask, unsigned int shift);

    VLK4FrameBufferConfiguration mConfiguration;
    VLK4VideoStandard mVideoStandard;
    std::array<int32_t, cVLK4VideoStandardCount> mCaptureLineOffsets;
    std::array<int32_t, cVLK4VideoStandardCount> mDisplayLineOffsets;
    std::array<int32_t, cVLK4VideoStandardCount> mCaptureFieldIDOffsets;
    std::array<int32_t, cVLK4VideoStandardCount> mDisplayFieldIDOffsets;
    bool mPixelAccurateROI;

private:
    EKVStatus SetFieldPosition(unsigned int word, unsigned int pixel, unsigned int line);
    EKVStatus GetFieldPosition(unsigned int word, unsigned int& pixel, unsigned int& line);
    EKVStatus SetPair(unsigned int word, unsigned int low, unsigned int high);
    EKVStatus GetPair(unsigned int word, unsigned int& low, unsigned int& high);
    // The line offset and field-ID offset of the current standard in the mode in force.
    EKVStatus GetLineOffset(int32_t& offset);
    EKVStatus GetFieldIDOffset(int32_t& offset);
};
