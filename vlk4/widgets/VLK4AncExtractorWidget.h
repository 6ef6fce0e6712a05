#pragma once

#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/common/VLK4VideoStandard.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4AncExtractorBaseWidget.h"

class VLK4VideoConfiguration;

// The first generation of the ancillary data extractor (the Dravine's and the Oskel's): its raster is
// read back from the registers themselves, by the first format whose raster they hold.
class VLK4AncExtractorWidget : public VLK4AncExtractorBaseWidget
{
public:
    VLK4AncExtractorWidget();

    // Starts with extraction off.
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // The raster of the configuration's format (on its own SDI transport). -6 for a null configuration.
    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration);
    // The first of formats 1 to 53 whose raster the registers hold; format 0 and -2 when none does.
    virtual EKVStatus GetSourceConfiguration(VLK4VideoConfiguration* configuration);
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format);
    // The standard of the format that the read-back finds; 0 and the read-back's status otherwise.
    virtual EKVStatus GetVideoStandard(VLK4VideoStandard& standard);
    // The source by its crosspoint code on the block's bus.
    virtual EKVStatus SetVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);
};
