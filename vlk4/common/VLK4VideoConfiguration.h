#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4StateRegisterObject.h"
#include "vlk4/common/VLK4VideoAspectRatio.h"
#include "vlk4/common/VLK4VideoBitDepth.h"
#include "vlk4/common/VLK4VideoChannel.h"
#include "vlk4/common/VLK4VideoColorRange.h"
#include "vlk4/common/VLK4VideoColorSpace.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoSampling.h"
#include "vlk4/common/VLK4VideoScan.h"

#include <cstdint>

// The configuration of one video stream: its format, how its samples are coded, and which channel of a
// multi-channel format it is. Saved as 16 words (blocks reserve 16 virtual registers for it) of which
// the first seven carry, in order: format, colour space, colour range, aspect ratio, sampling, bit depth,
// channel.
class VLK4VideoConfiguration : public VLK4StateRegisterObject
{
public:
    // Format 0, every coding field 0, channel 1.
    VLK4VideoConfiguration();
    explicit VLK4VideoConfiguration(VLK4VideoFormat format);
    ~VLK4VideoConfiguration() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    // As constructing with the format: the coding fields 0, channel 1. Always 2.
    virtual EKVStatus SetDefaultFormat(VLK4VideoFormat format);

    // The plain fields: stored and returned without a check; always 2.
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format) const;
    virtual EKVStatus SetVideoColorSpace(VLK4VideoColorSpace colorSpace);
    virtual EKVStatus GetVideoColorSpace(VLK4VideoColorSpace& colorSpace) const;
    virtual EKVStatus SetVideoColorRange(VLK4VideoColorRange colorRange);
    virtual EKVStatus GetVideoColorRange(VLK4VideoColorRange& colorRange) const;
    virtual EKVStatus SetVideoAspectRatio(VLK4VideoAspectRatio aspectRatio);
    virtual EKVStatus GetVideoAspectRatio(VLK4VideoAspectRatio& aspectRatio) const;
    virtual EKVStatus SetVideoSampling(VLK4VideoSampling sampling);
    virtual EKVStatus GetVideoSampling(VLK4VideoSampling& sampling) const;
    virtual EKVStatus SetVideoBitDepth(VLK4VideoBitDepth bitDepth);
    virtual EKVStatus GetVideoBitDepth(VLK4VideoBitDepth& bitDepth) const;
    virtual EKVStatus SetVideoChannel(VLK4VideoChannel channel);
    virtual EKVStatus GetVideoChannel(VLK4VideoChannel& channel) const;

    // Properties of the stored format. Each gives -2 and leaves its output alone when the format is not
    // a valid one.
    virtual EKVStatus GetPictureWidth(unsigned& width) const;
    virtual EKVStatus GetPictureHeight(unsigned& height) const;
    virtual EKVStatus GetNumberOfVideoChannels(unsigned& channels) const;
    // The raster of one channel: a four-channel picture is split in both directions, a two-channel one
    // into an upper and a lower half.
    virtual EKVStatus GetVideoWidth(unsigned& width) const;
    virtual EKVStatus GetVideoHeight(unsigned& height) const;
    virtual EKVStatus GetVideoFrameRate(VLK4VideoRate& rate) const;
    virtual EKVStatus GetVideoScan(VLK4VideoScan& scan) const;

    bool operator==(const VLK4VideoConfiguration& other) const;
    bool operator!=(const VLK4VideoConfiguration& other) const;

    // Of the format's frame rate; 0 for an invalid format.
    uint32_t GetVideoFrameRateScale() const;
    uint32_t GetVideoFrameRateDuration() const;

    // Scan of the stored format; all false for an invalid format.
    bool IsProgressive() const;
    bool IsTopFieldFirst() const;
    bool IsBottomFieldFirst() const;

    bool IsColorSpaceYUV() const;
    bool IsColorSpaceYUV601() const;
    bool IsColorSpaceYUV709() const;
    bool IsColorSpaceRGB() const;
    bool IsColorSpaceXYZ() const;
    bool IsColorRangeSMPTE() const;
    bool IsColorRangeFull() const;
    bool IsAspect4x3() const;
    bool IsAspect16x9() const;
    bool IsSampling422() const;
    bool IsSampling4224() const;
    bool IsSampling444() const;
    bool IsSampling4444() const;
    bool IsDepth8Bit() const;
    bool IsDepth10Bit() const;
    bool IsDepth12Bit() const;

private:
    bool HasValidFormat() const;

    VLK4VideoFormat mVideoFormat;
    VLK4VideoColorSpace mColorSpace;
    VLK4VideoColorRange mColorRange;
    VLK4VideoAspectRatio mAspectRatio;
    VLK4VideoSampling mSampling;
    VLK4VideoBitDepth mBitDepth;
    VLK4VideoChannel mVideoChannel;
};
