#pragma once

#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4ROICursorGenEnums.h"

class VLK4VideoConfiguration;

// Draws a rectangular region-of-interest cursor over a video stream. The rectangle is its first and last
// pixel and line; the block must also know the raster's scan, field dominance and the vertical blanking
// lines of each field, which it derives from a video configuration.
class VLK4ROICursorGenWidget : public VLK4FeatureWidget
{
public:
    VLK4ROICursorGenWidget();

    EKVStatus BuildRegisterIndex() override;

    virtual EKVStatus SetROIEnable(VLK4ROICursorGen_ROIEnable enable);
    virtual EKVStatus GetROIEnable(VLK4ROICursorGen_ROIEnable& enable);
    virtual EKVStatus SetVideoTransport(VLK4ROICursorGen_VideoTransport transport);
    virtual EKVStatus GetVideoTransport(VLK4ROICursorGen_VideoTransport& transport);
    virtual EKVStatus SetVideoFieldDominance(VLK4ROICursorGen_VideoFieldDominance dominance);
    virtual EKVStatus GetVideoFieldDominance(VLK4ROICursorGen_VideoFieldDominance& dominance);
    virtual EKVStatus SetROICursorMode(VLK4ROICursorGen_CursorMode mode);
    virtual EKVStatus GetROICursorMode(VLK4ROICursorGen_CursorMode& mode);
    // Counts above 63 are written as 63.
    virtual EKVStatus SetNumLinesVBlanking_F1(unsigned short lines);
    virtual EKVStatus GetNumLinesVBlanking_F1(unsigned short& lines);
    virtual EKVStatus SetNumLinesVBlanking_F2(unsigned short lines);
    virtual EKVStatus GetNumLinesVBlanking_F2(unsigned short& lines);
    // Scan, dominance and both fields' blanking counts from the configuration's transport.
    virtual EKVStatus SetVideoConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetROI(unsigned short firstPixel, unsigned short lastPixel, unsigned short firstLine,
                             unsigned short lastLine);
    virtual EKVStatus GetROI(unsigned short& firstPixel, unsigned short& lastPixel, unsigned short& firstLine,
                             unsigned short& lastLine);
    virtual EKVStatus SetROIFirstHPixel(unsigned short pixel);
    virtual EKVStatus GetROIFirstHPixel(unsigned short& pixel);
    virtual EKVStatus SetROILastHPixel(unsigned short pixel);
    virtual EKVStatus GetROILastHPixel(unsigned short& pixel);
    virtual EKVStatus SetROIFirstVLine(unsigned short line);
    virtual EKVStatus GetROIFirstVLine(unsigned short& line);
    virtual EKVStatus SetROILastVLine(unsigned short line);
    virtual EKVStatus GetROILastVLine(unsigned short& line);

private:
    EKVStatus ReadShort(unsigned word, unsigned shift, unsigned width, unsigned short& value);
};
