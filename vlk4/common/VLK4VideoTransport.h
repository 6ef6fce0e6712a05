#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4PixelRate.h"
#include "vlk4/common/VLK4StateRegisterObject.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoRate.h"
#include "vlk4/common/VLK4VideoScan.h"
#include "vlk4/common/VLK4VideoStandard.h"

#include <cstdint>

class VLK4VideoConfiguration;

// A transport: a line structure at a frame rate on a pixel clock. Answers the line and width questions of
// the SDI, frame-buffer, timing and interrupt blocks. Saved as 8 words: standard, frame rate, pixel rate,
// then five words that save as 0.
class VLK4VideoTransport : public VLK4StateRegisterObject
{
public:
    // Standard, frame rate and pixel rate 0.
    VLK4VideoTransport();
    explicit VLK4VideoTransport(VLK4VideoFormat format);
    // Stored without a check.
    VLK4VideoTransport(VLK4VideoStandard standard, VLK4VideoRate rate, VLK4PixelRate pixelRate);
    // All 0, then the configuration's format when it has one.
    explicit VLK4VideoTransport(const VLK4VideoConfiguration* configuration);
    explicit VLK4VideoTransport(const VLK4VideoConfiguration& configuration);
    ~VLK4VideoTransport() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    // The standard, frame rate and pixel rate of the format (0 for an invalid format); format 0 is taken
    // as 1920x1080i 29.97. Always 2.
    virtual EKVStatus SetDefaultFormat(VLK4VideoFormat format);
    // Values past their enumeration give -2 and change nothing; 0 is accepted.
    virtual EKVStatus SetVideoStandard(VLK4VideoStandard standard);
    virtual EKVStatus GetVideoStandard(VLK4VideoStandard& standard) const;
    virtual EKVStatus SetVideoFrameRate(VLK4VideoRate rate);
    virtual EKVStatus GetVideoFrameRate(VLK4VideoRate& rate) const;
    virtual EKVStatus SetVideoPixelRate(VLK4PixelRate pixelRate);
    virtual EKVStatus GetVideoPixelRate(VLK4PixelRate& pixelRate) const;
    // Samples per line, blanking included; -2 with the output untouched when the clock, the rate or the
    // standard leaves nothing to divide by.
    virtual EKVStatus GetVideoWidth(uint32_t& width) const;
    // The standard's table, 0 in the output for an invalid standard; always 2.
    virtual EKVStatus GetActiveWidth(uint32_t& width) const;
    virtual EKVStatus GetVideoHeight(uint32_t& height) const;
    virtual EKVStatus GetActiveHeight(uint32_t& height) const;
    virtual EKVStatus GetField1ActiveLineStart(uint32_t& line) const;
    virtual EKVStatus GetField1ActiveLineEnd(uint32_t& line) const;
    virtual EKVStatus GetField2ActiveLineStart(uint32_t& line) const;
    virtual EKVStatus GetField2ActiveLineEnd(uint32_t& line) const;
    // The lines between the active lines of the fields, wrapping at the end of the frame; field 2's are 0
    // on a progressive transport.
    virtual EKVStatus GetField1BlankLineStart(uint32_t& line) const;
    virtual EKVStatus GetField1BlankLineEnd(uint32_t& line) const;
    virtual EKVStatus GetField2BlankLineStart(uint32_t& line) const;
    virtual EKVStatus GetField2BlankLineEnd(uint32_t& line) const;
    virtual EKVStatus GetFIDTransitionLineHigh(uint32_t& line) const;
    virtual EKVStatus GetFIDTransitionLineLow(uint32_t& line) const;
    virtual EKVStatus GetField1PayloadIDLine(uint32_t& line) const;
    virtual EKVStatus GetField2PayloadIDLine(uint32_t& line) const;
    virtual EKVStatus GetAlignmentLine(uint32_t& line) const;
    virtual EKVStatus GetField1SwitchingLine(uint32_t& line) const;
    virtual EKVStatus GetField2SwitchingLine(uint32_t& line) const;
    virtual EKVStatus GetVideoScan(VLK4VideoScan& scan) const;
    // 0 when the rate or clock is invalid.
    virtual uint32_t GetVideoFrameRateScale() const;
    virtual uint32_t GetVideoFrameRateDuration() const;
    virtual uint64_t GetVideoPixelRateScale() const;
    virtual uint64_t GetVideoPixelRateDuration() const;
    virtual bool IsProgressive() const;
    virtual bool IsTopFieldFirst() const;
    virtual bool IsBottomFieldFirst() const;
    virtual bool IsVideoPixelRateSD() const;
    virtual bool IsVideoPixelRateHD() const;
    virtual bool IsVideoPixelRate3G() const;

    bool operator==(const VLK4VideoTransport& other) const;
    bool operator!=(const VLK4VideoTransport& other) const;

    // line modulo total, into 1..total (0 wraps to total); 1 when total is 0.
    static int ModuloLines(int line, unsigned total);
    // position modulo total, into 0..total-1; 0 when total is 0.
    static int ModuloPos(int position, unsigned total);
    // A line moved by offset within this transport's frame; 1 when the standard has no lines.
    uint32_t OffsetLine(unsigned line, int offset) const;

protected:
    // Samples per line on the given clock, as GetVideoWidth.
    EKVStatus WidthOnClock(VLK4PixelRate pixelRate, uint32_t& width) const;

    VLK4VideoStandard mVideoStandard;
    VLK4VideoRate mFrameRate;
    VLK4PixelRate mPixelRate;
};
