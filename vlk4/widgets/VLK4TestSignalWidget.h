#pragma once

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// A raster generator that repeats one line buffer on every active line of a video format's raster: the
// host sets the raster and blanking colour from a configuration and writes a black line, a flat matte or
// eight soft-edged colour bars into the line buffer. Line registers count from the field-1 blank start
// line, which only the object keeps.
class VLK4TestSignalWidget : public VLK4FeatureWidget
{
public:
    // Eight bars (white, yellow, cyan, green, magenta, red, blue, black), three components each in the
    // order the line buffer packs them: green, blue, red; or luma, Cb, Cr.
    using BarTable = unsigned[8][3];
    static const BarTable cRGBBarsFull75;
    static const BarTable cRGBBarsFull100;
    static const BarTable cRGBBarsSMPTE75;
    static const BarTable cRGBBarsSMPTE100;
    static const BarTable cYUVBarsSD75;
    static const BarTable cYUVBarsSD100;
    static const BarTable cYUVBarsHD75;
    static const BarTable cYUVBarsHD100;

    VLK4TestSignalWidget();

    EKVStatus BuildRegisterIndex() override;

    // Programs the raster, blanking colour and alpha for the configuration's format and keeps the
    // configuration (in the virtual registers where the device places them). -6 for null.
    virtual EKVStatus SetVideoConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetVideoConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus WriteBlackMatte();
    virtual EKVStatus WriteColorMatte(unsigned c1, unsigned c2, unsigned c3);
    // The columns segment x V to (segment + 1) x V - 1 of the picture's bars, V being the video width
    // of one generator. -11 for a picture narrower than the eight bars' soft edges allow (1 to 7).
    virtual EKVStatus WriteColorBars(unsigned segment, bool seventyFivePercent);
    virtual EKVStatus SetBlankEnable(bool blank);
    virtual EKVStatus GetBlankEnable(bool& blank);
    virtual EKVStatus SetLineBuffer(unsigned buffer);
    virtual EKVStatus GetLineBuffer(unsigned& buffer);
    virtual EKVStatus ResetLineAddress();
    virtual EKVStatus SetLineData(unsigned c1, unsigned c2, unsigned c3);
    virtual EKVStatus SetBlankData(unsigned c1, unsigned c2, unsigned c3);
    virtual EKVStatus SetAlphaData(unsigned blank, unsigned fill);
    virtual EKVStatus SetVideoHeight(unsigned lines);
    virtual EKVStatus GetVideoHeight(unsigned& lines);
    virtual EKVStatus SetVideoWidth(unsigned width);
    virtual EKVStatus GetVideoWidth(unsigned& width);
    virtual EKVStatus SetProgressive(bool progressive);
    virtual EKVStatus GetProgressive(bool& progressive);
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

protected:
    // The picture's width and the width of this generator's share of it, from the configuration; the
    // patterns draw to these, so a test can ask for widths no format has.
    virtual EKVStatus GetPatternWidths(unsigned& picture, unsigned& video);

private:
    struct Field
    {
        unsigned word;
        unsigned mask;
        unsigned shift;
    };
    EKVStatus writeField(const Field& field, unsigned value);
    EKVStatus readField(const Field& field, unsigned& value);
    EKVStatus writeLine(const Field& field, unsigned line);
    EKVStatus readLine(const Field& field, unsigned& line);
    bool hasVirtualRegisters() const;

    VLK4VideoConfiguration mVideoConfiguration;
    unsigned mField1BlankLineStart;
    unsigned mTotalLines;
};
