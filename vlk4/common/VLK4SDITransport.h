#pragma once

#include "vlk4/common/VLK4TransportLink.h"
#include "vlk4/common/VLK4TransportMap.h"
#include "vlk4/common/VLK4VideoTransport.h"

// A transport and how it is mapped onto one or two SDI links. Saved as 12 words: the 8 of the transport,
// the map, the link, then two words that save as 0.
class VLK4SDITransport : public VLK4VideoTransport
{
public:
    // Map and link 0.
    VLK4SDITransport();
    VLK4SDITransport(VLK4VideoFormat format, VLK4TransportMap map, VLK4TransportLink link);
    // Stored without a check.
    VLK4SDITransport(VLK4VideoStandard standard, VLK4VideoRate rate, VLK4PixelRate pixelRate,
                     VLK4TransportMap map, VLK4TransportLink link);
    // All 0, then the configuration's format on the map and link when it has one.
    VLK4SDITransport(const VLK4VideoConfiguration* configuration, VLK4TransportMap map,
                     VLK4TransportLink link);
    ~VLK4SDITransport() override;

    int GetStateSize() const override;
    uint32_t SaveState(unsigned index) const override;
    void RestoreState(unsigned index, uint32_t word) override;

    using VLK4VideoTransport::SetDefaultFormat;

    // Same transport and map, whichever link.
    virtual bool isSameTransport(const VLK4SDITransport& other) const;
    // The format's transport fitted to the map: a 3G format on a single link goes automatic, level A
    // raises an HD clock to 3G, maps 2 and 11 carry a 3G format as its HD field pair (automatic when it
    // has none), and automatic becomes single link or level A by the clock. Link 0 is stored as 1.
    // Always 2.
    virtual EKVStatus SetDefaultFormat(VLK4VideoFormat format, VLK4TransportMap map, VLK4TransportLink link);
    // Stored without a check; always 2.
    virtual EKVStatus SetTransportMap(VLK4TransportMap map);
    virtual EKVStatus GetTransportMap(VLK4TransportMap& map) const;
    virtual EKVStatus SetTransportLink(VLK4TransportLink link);
    virtual EKVStatus GetTransportLink(VLK4TransportLink& link) const;
    // 1 for single link and level A, 2 for dual link and level B; 0 and -2 for any other map.
    virtual EKVStatus GetNumberOfTransportLinks(uint32_t& links) const;
    virtual bool IsTransportSingleLink() const;
    virtual bool IsTransportDualLink() const;
    virtual bool IsTransportSD() const;
    virtual bool IsTransportHD() const;
    virtual bool IsTransport3G() const;
    virtual bool IsTransport3Ga() const;
    virtual bool IsTransport3Gb() const;
    // The HD field-pair counterparts of a 3G transport's standard, rate and clock, and the 3G clock of an
    // HD one; 0 where there is none.
    virtual VLK4VideoStandard Standard3Gb(VLK4VideoStandard standard) const;
    virtual VLK4VideoRate FrameRate3Gb(VLK4VideoRate rate) const;
    virtual VLK4PixelRate PixelRate3Gb(VLK4PixelRate pixelRate) const;
    virtual VLK4PixelRate PixelRate3Ga(VLK4PixelRate pixelRate) const;

    bool operator==(const VLK4SDITransport& other) const;
    bool operator!=(const VLK4SDITransport& other) const;

private:
    VLK4TransportMap mTransportMap;
    VLK4TransportLink mTransportLink;
};
