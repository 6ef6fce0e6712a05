#pragma once

#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4DualLinkMappingType.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/widgets/VLK4SDIIO3GLevel.h"

// The dual-link output: splits one video stream into link A and link B of dual-link HD or 3G-SDI
// level A or B, or passes it through on one link when bypassed. It saves the video format it was set up
// for in its first virtual register. Found through its block feature; see the list in
// VLK4FeatureWidget.h.
//
// Enumerated setters refuse values outside their type with -11 before writing; enumerated getters give
// -2 for a field value outside their table. Getters store only when the read succeeds.
class VLK4DualLinkOutWidget : public VLK4FeatureWidget
{
public:
    VLK4DualLinkOutWidget();

    // -12 unless the device places both the block and its virtual registers for the instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    // The YCbCr blanking levels: luma 0x1000, then chroma 0x8000.
    EKVStatus InitializeHardware() override;
    EKVStatus BuildRegisterIndex() override;

    // Bypass, mapping, raster, 3G level and blanking for the configuration on the transport (the
    // configuration's own when null), then the format into the virtual register. -13 for a transport map
    // the block cannot carry, with nothing written; -6 for a null configuration.
    virtual EKVStatus SetConfiguration(VLK4VideoConfiguration* config, VLK4SDITransport* transport);
    // A failed read gives format 0 and the read's status.
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format);
    virtual EKVStatus Set3GLevelSelect(VLK4SDIIO3GLevel level);
    virtual EKVStatus Get3GLevelSelect(VLK4SDIIO3GLevel& level);
    virtual EKVStatus SetMappingType(VLK4DualLinkMappingType mapping);
    virtual EKVStatus GetMappingType(VLK4DualLinkMappingType& mapping);
    virtual EKVStatus SetLimitEnable(bool enable);
    virtual EKVStatus GetLimitEnable(bool& enable);
    // Through the device's video source map on the block's bus; a source the map refuses gives the
    // map's status and nothing is written.
    virtual EKVStatus SetVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);
    virtual EKVStatus SetBypass(bool bypass);
    virtual EKVStatus GetBypass(bool& bypass);
    virtual EKVStatus SetTotalLines(unsigned lines);
    virtual EKVStatus GetTotalLines(unsigned& lines);
    virtual EKVStatus SetF1ActiveStart(unsigned line);
    virtual EKVStatus GetF1ActiveStart(unsigned& line);
    virtual EKVStatus SetRGBDelay(unsigned delay);
    virtual EKVStatus GetRGBDelay(unsigned& delay);
    virtual EKVStatus SetActivePortionLength(unsigned length);
    virtual EKVStatus GetActivePortionLength(unsigned& length);
    virtual EKVStatus SetBlankingChromaValue(unsigned short value);
    virtual EKVStatus GetBlankingChromaValue(unsigned short& value);
    virtual EKVStatus SetBlankingLumaValue(unsigned short value);
    virtual EKVStatus GetBlankingLumaValue(unsigned short& value);

private:
    EKVStatus WriteField(const VLK4RegisterField& field, unsigned value);
    EKVStatus ReadField(const VLK4RegisterField& field, unsigned& value);
    EKVStatus ReadShort(const VLK4RegisterField& field, unsigned short& value);
};
