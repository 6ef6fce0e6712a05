#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4StateRegisterObject.h"
#include "vlk4/common/VLK4VideoBitDepth.h"
#include "vlk4/common/VLK4VideoColorSpace.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoSampling.h"

#include <cstdint>

// What an HDMI output sends: format, colour space, sampling, bit depth and whether it speaks DVI only.
// Saved as 8 words: the five fields in that order, then three words that save as 0.
class VLK4HDMIConfiguration : public VLK4StateRegisterObject
{
public:
    // Every field 0 or false.
    VLK4HDMIConfiguration();
    ~VLK4HDMIConfiguration() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    // Stored and returned without a check; always 2.
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format) const;
    virtual EKVStatus SetVideoColorSpace(VLK4VideoColorSpace colorSpace);
    virtual EKVStatus GetVideoColorSpace(VLK4VideoColorSpace& colorSpace) const;
    virtual EKVStatus SetVideoSampling(VLK4VideoSampling sampling);
    virtual EKVStatus GetVideoSampling(VLK4VideoSampling& sampling) const;
    virtual EKVStatus SetVideoBitDepth(VLK4VideoBitDepth bitDepth);
    virtual EKVStatus GetVideoBitDepth(VLK4VideoBitDepth& bitDepth) const;
    virtual EKVStatus SetDVIMode(bool dvi);
    virtual EKVStatus GetDVIMode(bool& dvi) const;

    bool operator==(const VLK4HDMIConfiguration& other) const;
    bool operator!=(const VLK4HDMIConfiguration& other) const;

private:
    VLK4VideoFormat mVideoFormat;
    VLK4VideoColorSpace mColorSpace;
    VLK4VideoSampling mSampling;
    VLK4VideoBitDepth mBitDepth;
    bool mDVIMode;
};
