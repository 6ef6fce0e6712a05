#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4VPIDBitDepth.h"
#include "vlk4/common/VLK4VPIDChannel.h"
#include "vlk4/common/VLK4VPIDFrameRate.h"
#include "vlk4/common/VLK4VPIDSampling.h"
#include "vlk4/common/VLK4VPIDStandard.h"

#include <cstdint>

class VLK4SDITransport;
class VLK4VideoConfiguration;

// The four bytes of an SDI video payload identifier (SMPTE ST 352): built from a video configuration and
// an SDI transport for an output, and decoded back into both for an input. Byte 1 is the payload and
// standard code; byte 2 the picture rate with the progressive picture (bit 6) and progressive transport
// (bit 7) flags; byte 3 the sampling structure with the 2048-sample (bit 6) and SD 16:9 (bit 7) flags;
// byte 4 the bit depth with the channel or link assignment in bits 5 to 7. A plain value; the lookup tables
// behind it are constant data, so payloads may be built on any number of threads at once.
class VLK4SDIPayload
{
public:
    // All four bytes 0.
    VLK4SDIPayload();
    virtual ~VLK4SDIPayload();

    // As one number byte 1 is the least significant byte. All four forms return 2.
    virtual EKVStatus SetPayloadID(uint32_t id);
    virtual EKVStatus GetPayloadID(uint32_t& id) const;
    virtual EKVStatus SetPayloadID(uint8_t byte1, uint8_t byte2, uint8_t byte3, uint8_t byte4);
    virtual EKVStatus GetPayloadID(uint8_t& byte1, uint8_t& byte2, uint8_t& byte3, uint8_t& byte4) const;

    // Builds the bytes for the configuration on the transport, or on the format's own transport when none
    // is given. With channelBits the configuration's channel (1 to 4) goes into byte 4, else only the
    // second link of a two-link transport is marked there. -2 without a configuration, for a channel or
    // link count the bytes cannot carry, or the first failing status of a getter it asks; the bytes
    // written before a failure stay.
    virtual EKVStatus ConfigurePayload(const VLK4VideoConfiguration* configuration,
                                       const VLK4SDITransport* transport, bool channelBits);
    // Decode the bytes. -2 for a combination with no counterpart, or the first failing field's status;
    // the target is written only on success.
    virtual EKVStatus GetVideoConfiguration(VLK4VideoConfiguration* configuration) const;
    virtual EKVStatus GetSDITransport(VLK4SDITransport* transport) const;

    // The fields. A code the payload does not define gives -4 and leaves the output alone.
    virtual EKVStatus GetVPIDStandard(VLK4VPIDStandard& standard) const;
    virtual EKVStatus GetVPIDFrameRate(VLK4VPIDFrameRate& rate) const;
    virtual EKVStatus GetVPIDSampling(VLK4VPIDSampling& sampling) const;
    virtual EKVStatus GetVPIDBitDepth(VLK4VPIDBitDepth& bitDepth) const;
    // Cannot fail: bits 5 to 7 of byte 4 for an eight-channel payload, bits 6 and 7 otherwise, plus 1.
    virtual EKVStatus GetVPIDChannel(VLK4VPIDChannel& channel) const;
    virtual EKVStatus GetVPIDProgressivePicture(bool& progressive) const;
    virtual EKVStatus GetVPIDProgressiveTransport(bool& progressive) const;
    virtual EKVStatus GetVPIDHorizontal2048(bool& horizontal2048) const;
    virtual EKVStatus GetVPIDAspect16x9(bool& aspect16x9) const;
    // Channels of the payload code: 1, 2, 4 or 8; -4 for a code without a count.
    virtual EKVStatus GetNumberOfVPIDChannels(unsigned& channels) const;

    bool operator==(const VLK4SDIPayload& other) const;
    bool operator!=(const VLK4SDIPayload& other) const;

private:
    uint8_t mByte1;
    uint8_t mByte2;
    uint8_t mByte3;
    uint8_t mByte4;
};
