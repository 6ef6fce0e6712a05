#pragma once

#include "vlk4/common/VLK4SDITransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4DualLinkInChromaType.h"
#include "vlk4/widgets/VLK4DualLinkInResetState.h"
#include "vlk4/widgets/VLK4DualLinkMappingType.h"
#include "vlk4/widgets/VLK4FeatureWidget.h"
#include "vlk4/widgets/VLK4RegisterField.h"
#include "vlk4/widgets/VLK4SDIIO3GLevel.h"

// The dual-link input: rebuilds one video stream from link A and link B of dual-link HD or 3G-SDI
// level A or B, or passes link A through when bypassed. It saves the video format it was set up for in
// its first virtual register. Found through its block feature; see the list in VLK4FeatureWidget.h.
//
// Enumerated setters refuse values outside their type with -11 before writing; enumerated getters give
// -2 for a field value outside their table. Getters store only when the read succeeds.
class VLK4DualLinkInWidget : public VLK4FeatureWidget
{
public:
    VLK4DualLinkInWidget();

    // -12 unless the device places both the block and its virtual registers for the instance.
    EKVStatus Initialize(VLK4DeviceControl* control, unsigned long instance) override;
    EKVStatus BuildRegisterIndex() override;

    // Bypass, mapping, chroma, line lengths and 3G level for the configuration on the transport (the
    // configuration's own when null), then the format into the virtual register. -13 for a transport map
    // the block cannot carry, with nothing written; -6 for a null configuration.
    virtual EKVStatus SetConfiguration(VLK4VideoConfiguration* config, VLK4SDITransport* transport);
    // A failed read gives format 0 and the read's status.
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format);
    virtual EKVStatus Set3GLevelSelect(VLK4SDIIO3GLevel level);
    virtual EKVStatus Get3GLevelSelect(VLK4SDIIO3GLevel& level);
    virtual EKVStatus SetMappingType(VLK4DualLinkMappingType mapping);
    virtual EKVStatus GetMappingType(VLK4DualLinkMappingType& mapping);
    virtual EKVStatus SetChromaType(VLK4DualLinkInChromaType chroma);
    virtual EKVStatus GetChromaType(VLK4DualLinkInChromaType& chroma);
    virtual EKVStatus SetBypass(bool bypass);
    virtual EKVStatus GetBypass(bool& bypass);
    // Raises the reset and drops it again.
    virtual EKVStatus Reset();
    virtual EKVStatus GetResetState(VLK4DualLinkInResetState& state);
    virtual EKVStatus SetActivePortionLength(unsigned length);
    virtual EKVStatus GetActivePortionLength(unsigned& length);
    virtual EKVStatus SetOutputLineLength(unsigned length);
    virtual EKVStatus GetOutputLineLength(unsigned& length);
    virtual EKVStatus SetBlankingChromaValue(unsigned short value);
    virtual EKVStatus GetBlankingChromaValue(unsigned short& value);
    virtual EKVStatus SetBlankingLumaValue(unsigned short value);
    virtual EKVStatus GetBlankingLumaValue(unsigned short& value);
    virtual EKVStatus SetBlankingRGBValue(unsigned short value);
    virtual EKVStatus GetBlankingRGBValue(unsigned short& value);
    virtual EKVStatus SetBlankingAlphaValue(unsigned short value);
    virtual EKVStatus GetBlankingAlphaValue(unsigned short& value);
    // Through the device's video source map on the block's bus; a source the map refuses gives the
    // map's status and nothing is written.
    virtual EKVStatus SetVideoSourceLinkA(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceLinkA(VLK4VideoSource& source);
    virtual EKVStatus SetVideoSourceLinkB(VLK4VideoSource source);
    virtual EKVStatus GetVideoSourceLinkB(VLK4VideoSource& source);

private:
    EKVStatus WriteField(const VLK4RegisterField& field, unsigned value);
    EKVStatus ReadField(const VLK4RegisterField& field, unsigned& value);
    EKVStatus ReadShort(const VLK4RegisterField& field, unsigned short& value);
    EKVStatus SetSource(const VLK4RegisterField& field, VLK4VideoSource source);
    EKVStatus GetSource(const VLK4RegisterField& field, VLK4VideoSource& source);
};
