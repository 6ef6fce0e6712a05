#pragma once

#include "vlk4/common/VLK4TransportMap.h"
#include "vlk4/common/VLK4VideoChannel.h"
#include "vlk4/common/VLK4VideoFormat.h"
#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/widgets/VLK4AncInserterBaseWidget.h"

class VLK4SDITransport;
class VLK4VideoConfiguration;

// The first generation of the ancillary data inserter (the Dravine's and the Oskel's): its raster and
// payload identifier are read back from the registers themselves, by the first format that fits them.
class VLK4AncInserterWidget : public VLK4AncInserterBaseWidget
{
public:
    VLK4AncInserterWidget();

    EKVStatus BuildRegisterIndex() override;

    // The raster of the configuration's format on its own SDI transport, with the payload identifier for
    // the given transport (the raster's when none is given). -6 for a null configuration.
    virtual EKVStatus SetSourceConfiguration(VLK4VideoConfiguration* configuration,
                                             VLK4SDITransport* transport);
    // The first of formats 1 to 53 whose raster the registers hold; format 0 and -2 when none does, and -2
    // at once when the field-1 payload line differs from the first format that fits so far.
    virtual EKVStatus GetSourceConfiguration(VLK4VideoConfiguration* configuration);
    // The transport (format, link 1 or 2, map 1 to 14) whose payload identifier the registers hold, for
    // the raster read back; format 0 and -2 when none does. -6 for a null transport.
    virtual EKVStatus GetPayloadIDConfiguration(VLK4SDITransport* transport);
    // The map takes no part: the format's own transport carries the raster.
    virtual EKVStatus SetVideoFormat(VLK4VideoFormat format, VLK4VideoChannel channel, VLK4TransportMap map);
    virtual EKVStatus GetVideoFormat(VLK4VideoFormat& format, VLK4TransportMap& map);
    virtual EKVStatus EnableMemInsertion();
    virtual EKVStatus DisableMemInsertion();
    virtual EKVStatus SetVideoSource(VLK4VideoSource source);
    virtual EKVStatus GetVideoSource(VLK4VideoSource& source);
};
