/*
 * Offers two ways to program the progressive-to-interlaced block: SetConfiguration derives and
 * writes the whole raster, while the other setters change one field or a pair of fields each.
 * Switching the block on is a separate call to EnableInterlacer, which SetConfiguration does not
 * make.
 */
#pragma once

#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"

// Turns a 1080-line progressive stream into the interlaced stream of the same frame or field rate: the
// interlaced format follows from the input, and the block's raster from that format's transport.
class VLK4PtoIConverterWidget : public VLK4FeatureWidget
{
public:
    VLK4PtoIConverterWidget();

    EKVStatus BuildRegisterIndex() override;

    // The pointer must not be null, and the format must have an interlaced partner, or the call
    // fails without writing a register.
    virtual EKVStatus SetConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus GetOutputConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetVideoPhase(unsigned horizontal, unsigned vertical);
    virtual EKVStatus GetVideoPhase(unsigned& horizontal, unsigned& vertical);
    virtual EKVStatus SetHorizontalCadence(unsigned cadence);
    virtual EKVStatus GetHorizontalCadence(unsigned& cadence);
    virtual EKVStatus SetHorizontalTotalClocks(unsigned clocks);
    virtual EKVStatus GetHorizontalTotalClocks(unsigned& clocks);
    virtual EKVStatus SetHorizontalActivePixels(unsigned pixels);
    virtual EKVStatus GetHorizontalActivePixels(unsigned& pixels);
    virtual EKVStatus SetLinesPerFrame(unsigned lines);
    virtual EKVStatus GetLinesPerFrame(unsigned& lines);
    virtual EKVStatus SetField2VerticalBlankingStartLine(unsigned line);
    virtual EKVStatus GetField2VerticalBlankingStartLine(unsigned& line);
    virtual EKVStatus SetStartOfLines(unsigned firstField, unsigned secondField);
    virtual EKVStatus GetStartOfLines(unsigned& firstField, unsigned& secondField);
    virtual EKVStatus SetEndOfLines(unsigned firstField, unsigned secondField);
    virtual EKVStatus GetEndOfLines(unsigned& firstField, unsigned& secondField);
    virtual EKVStatus EnableInterlacer(bool enable);
    // Reports the bit EnableInterlacer sets.
    virtual EKVStatus GetInterlacterEnableState(bool& enabled);

private:
    // Both are replaced together at the end of a successful SetConfiguration, so they always
    // describe the same setup; until then they hold their default-constructed values.
    VLK4VideoConfiguration mInputConfiguration;
    VLK4VideoConfiguration mOutputConfiguration;
};
