#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4FieldFormat.h"
#include "vlk4/common/VLK4FrameFormat.h"
#include "vlk4/common/VLK4PixelFormat.h"
#include "vlk4/common/VLK4StateRegisterObject.h"
#include "vlk4/common/VLK4VideoBitDepth.h"
#include "vlk4/common/VLK4VideoChannel.h"
#include "vlk4/common/VLK4VideoColorSpace.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoSampling.h"

#include <cstdint>

// How a video frame of a video format and a pixel format lies in a device buffer: the line pitch, where
// each field starts, the fill pixels at the line ends, and for rasters carried as two or four channels or
// as a sensor image, where each channel's part starts and how it is strided. The frame-buffer blocks ask
// it for these numbers instead of computing them. Sizes, pitches and offsets are in bytes, widths and fills
// in pixels.
//
// Saved as 8 words: video format, pixel format, frame format, field format, channel, then three words
// that save as 0.
//
// The derived getters reach the others through the virtual table, so a record that overrides one changes
// every number built on it. A derived getter passes the first failing status up and leaves its result
// unwritten.
class VLK4VideoBufferConfiguration : public VLK4StateRegisterObject
{
public:
    // Video and pixel format 0; frame format, field format and channel 1.
    VLK4VideoBufferConfiguration();
    VLK4VideoBufferConfiguration(VLK4VideoFormat videoFormat, VLK4PixelFormat pixelFormat);
    ~VLK4VideoBufferConfiguration() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    // As constructing with the pair, without a check. Always 2.
    virtual EKVStatus SetDefaultFormat(VLK4VideoFormat videoFormat, VLK4PixelFormat pixelFormat);

    // A value past its enumeration gives -2 and changes nothing; 0 is accepted. The getters give 2.
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format) const;
    virtual EKVStatus SetPixelFormat(VLK4PixelFormat format);
    virtual EKVStatus GetPixelFormat(VLK4PixelFormat& format) const;
    virtual EKVStatus SetFrameFormat(VLK4FrameFormat format);
    virtual EKVStatus GetFrameFormat(VLK4FrameFormat& format) const;
    virtual EKVStatus SetFieldFormat(VLK4FieldFormat format);
    virtual EKVStatus GetFieldFormat(VLK4FieldFormat& format) const;
    virtual EKVStatus SetVideoChannel(VLK4VideoChannel channel);
    virtual EKVStatus GetVideoChannel(VLK4VideoChannel& channel) const;

    // The whole frame. The picture getters give -2 for an invalid video format; the pitch also for a
    // pixel format without a pitch cadence.
    virtual EKVStatus GetPictureWidth(unsigned& width) const;
    virtual EKVStatus GetPictureHeight(unsigned& height) const;
    virtual EKVStatus GetPicturePitch(int& pitch) const;
    virtual EKVStatus GetPictureField1Offset(unsigned& offset) const;
    virtual EKVStatus GetPictureField2Offset(unsigned& offset) const;
    virtual EKVStatus GetPictureSize(unsigned& size) const;
    virtual EKVStatus GetPictureLeftFill(unsigned& fill) const;
    virtual EKVStatus GetPictureRightFill(unsigned& fill) const;
    virtual EKVStatus GetPictureTotalWidth(unsigned& width) const;

    // The part of the frame that the configured channel addresses.
    virtual EKVStatus GetChannelWidth(unsigned& width) const;
    virtual EKVStatus GetChannelHeight(unsigned& height) const;
    virtual EKVStatus GetChannelPitch(int& pitch) const;
    virtual EKVStatus GetChannelField1Offset(unsigned& offset) const;
    virtual EKVStatus GetChannelField2Offset(unsigned& offset) const;
    // Pixels before the channel's first column that keep it on a whole pitch cadence; always 2.
    virtual EKVStatus GetChannelLeftFill(unsigned& fill) const;
    // Pixels after the channel's last column up to the next whole pitch cadence; -2 for a pixel format
    // without one.
    virtual EKVStatus GetChannelRightFill(unsigned& fill) const;
    virtual EKVStatus GetChannelTotalWidth(unsigned& width) const;

    // What the pixel format implies; an SD video format turns a YUV709 pixel format into YUV601. Always 2.
    virtual EKVStatus GetVideoColorSpace(VLK4VideoColorSpace& colorSpace) const;
    virtual EKVStatus GetVideoSampling(VLK4VideoSampling& sampling) const;
    virtual EKVStatus GetVideoBitDepth(VLK4VideoBitDepth& bitDepth) const;

private:
    VLK4VideoFormat mVideoFormat;
    VLK4PixelFormat mPixelFormat;
    VLK4FrameFormat mFrameFormat;
    VLK4FieldFormat mFieldFormat;
    VLK4VideoChannel mVideoChannel;
};
