#pragma once

#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4IMBLVDSOutHwCfg.h"

class VLK4VideoConfiguration;

// The LVDS output that feeds an image media block: its display raster from a fixed table keyed by video
// format, 3D 4:4:4 and 4K operation, and the sources of its two links.
class VLK4IMBLVDSOutWidget : public VLK4FeatureWidget
{
public:
    VLK4IMBLVDSOutWidget();

    EKVStatus BuildRegisterIndex() override;

    EKVStatus RegisterWrite(unsigned reg, unsigned value, unsigned mask, unsigned shift);
    EKVStatus RegisterRead(unsigned reg, unsigned* value, unsigned mask, unsigned shift);
    // 4K when the row is wider than 2048, then the nine raster words; the first failure ends it.
    EKVStatus SetupHardwareConfig(const VLK4IMBLVDSOutHwCfg* row);
    // The raster of the configuration's format: -6 for null, -13 for a format without a row.
    EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration);
    // The raster cannot be read back as a configuration: -12.
    EKVStatus GetSourceConfiguration(VLK4VideoConfiguration* configuration);
    EKVStatus Set3DEnabled(bool enabled);
    EKVStatus Get3DEnabled(bool& enabled);
    EKVStatus Set4KEnabled(bool enabled);
    EKVStatus Get4KEnabled(bool& enabled);
    EKVStatus SetVideoSourceLinkA(VLK4VideoSource source);
    EKVStatus GetVideoSourceLinkA(VLK4VideoSource& source);
    EKVStatus SetVideoSourceLinkB(VLK4VideoSource source);
    EKVStatus GetVideoSourceLinkB(VLK4VideoSource& source);

    // The rows, in table order.
    static const VLK4IMBLVDSOutHwCfg* HardwareConfigs(unsigned& count);

private:
    EKVStatus ReadBit(unsigned shift, bool& enabled);
    EKVStatus SelectLink(unsigned shift, VLK4VideoSource source);
    EKVStatus SelectedLink(unsigned shift, VLK4VideoSource& source);
};
