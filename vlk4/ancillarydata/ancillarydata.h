#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/ancillarydata/VLK4AncillaryDataLocation.h"

#include <cstdint>
#include <memory>
#include <sstream>

// One ancillary data packet as the device's ancillary extractor and inserter lay packets out in their
// host buffers, and the base of every packet kind. A packet is either digital (DID, SDID, data count,
// user data, checksum) or analog (the 8-bit luma samples of one blanking line). Packets are plain values:
// each owns its payload and copies never share one.
//
// Buffer layout of one packet, all bytes: 0xFF; flags (bit 7 location present, bit 6 analog, bit 5
// stream Y, bit 4 HANC, bits 3-0 line bits 10-7); line bits 6-0; DID; SDID; DC; DC payload bytes;
// checksum. Analog payloads longer than 255 samples travel as consecutive pieces of at most 255.
class VLK4AncillaryData
{
public:
    VLK4AncillaryData();
    VLK4AncillaryData(const VLK4AncillaryData& other);
    // Null gives a default packet.
    explicit VLK4AncillaryData(const VLK4AncillaryData* other);
    virtual ~VLK4AncillaryData();

    VLK4AncillaryData& operator=(const VLK4AncillaryData& other);

    virtual EKVStatus Clear();
    // A new packet of the object's own class; the caller owns it.
    virtual VLK4AncillaryData* Clone() const;

    virtual EKVStatus SetDID(uint8_t did);
    virtual uint8_t GetDID() const;
    virtual EKVStatus SetSID(uint8_t sid);
    virtual uint8_t GetSID() const;

    virtual uint32_t GetDC() const;

    virtual EKVStatus SetChecksum(uint8_t checksum);
    virtual uint8_t GetChecksum() const;
    // The 8-bit sum of what the transmit form carries: DID, SDID, the count byte and the payload bytes.
    // A digital packet carries at most 255 payload bytes, so only those count.
    virtual uint8_t Calculate8BitChecksum() const;
    virtual bool ChecksumOK() const;

    virtual EKVStatus SetDataLocation(const VLK4AncillaryDataLocation& location);
    virtual EKVStatus GetDataLocation(VLK4AncillaryDataLocation& location) const;
    virtual EKVStatus SetDataLocation(VLK4AncillaryDataLink link, VLK4AncillaryDataVideoStream stream,
                                      VLK4AncillaryDataSpace space, uint16_t line);
    virtual EKVStatus GetDataLocation(VLK4AncillaryDataLink& link, VLK4AncillaryDataVideoStream& stream,
                                      VLK4AncillaryDataSpace& space, uint16_t& line) const;

    // A link, stream or space above 1 gives -4 and changes nothing.
    virtual EKVStatus SetLocationVideoLink(VLK4AncillaryDataLink link);
    virtual VLK4AncillaryDataLink GetLocationVideoLink() const;
    virtual EKVStatus SetLocationVideoStream(VLK4AncillaryDataVideoStream stream);
    virtual VLK4AncillaryDataVideoStream GetLocationVideoStream() const;
    virtual EKVStatus SetLocationVideoSpace(VLK4AncillaryDataSpace space);
    virtual VLK4AncillaryDataSpace GetLocationVideoSpace() const;
    virtual EKVStatus SetLocationLineNumber(uint16_t line);
    virtual uint16_t GetLocationLineNumber() const;

    // A coding above 1 gives -4 and keeps the stored one.
    virtual EKVStatus SetDataCoding(VLK4AncillaryDataCoding coding);
    virtual VLK4AncillaryDataCoding GetDataCoding() const;

    // Null bytes or size 0 give -6.
    virtual EKVStatus SetPayloadData(const uint8_t* data, uint32_t size);
    virtual EKVStatus AppendPayloadData(const uint8_t* data, uint32_t size);
    virtual EKVStatus AppendPayload(const VLK4AncillaryData* other);
    // Copies the first size payload bytes; a size above the data count gives -4.
    virtual EKVStatus GetPayloadData(uint8_t* data, uint32_t size) const;

    virtual VLK4AncillaryDataType GetAncillaryDataType() const;

    // Packet kinds decode their payload into their fields and set the valid-receive flag; the base only
    // clears it.
    virtual EKVStatus ParsePayloadData();
    virtual bool GotValidReceiveData() const;
    // Packet kinds build DID, SDID, payload and checksum from their fields.
    virtual EKVStatus GeneratePayloadData();

    // Reads one packet from the start of a received buffer. Without a location in the packet's header
    // the default one is used; the link always comes from it.
    virtual EKVStatus InitWithReceivedData(const uint8_t* buffer, uint32_t size,
                                           const VLK4AncillaryDataLocation& defaultLocation,
                                           uint32_t& consumed);
    // The number of bytes GenerateTransmitData writes.
    virtual EKVStatus GetRawPacketSize(uint32_t& size) const;
    virtual EKVStatus GenerateTransmitData(uint8_t* buffer, uint32_t size, uint32_t& written) const;

    virtual void AppendDebugString(std::ostringstream& out, bool withPayload) const;
    virtual void AppendDebugStringPayload(std::ostringstream& out) const;

    // Every field back to its default, payload released.
    void Init();
    // Replaces the payload by size bytes of undefined contents; size 0 leaves none and gives -2.
    EKVStatus AllocDataMemory(uint32_t size);
    EKVStatus FreeDataMemory();

    // Bytes 0 to 2 of the transmit form of this packet.
    uint8_t GetHeaderByte1() const;
    uint8_t GetHeaderByte2() const;
    uint8_t GetHeaderByte3() const;

protected:
    uint8_t mDID;
    uint8_t mSID;
    uint32_t mDC;
    uint8_t mChecksum;
    VLK4AncillaryDataLocation mLocation;
    VLK4AncillaryDataCoding mCoding;
    std::unique_ptr<uint8_t[]> mPayload;
    bool mGotValidReceiveData;
    VLK4AncillaryDataType mType;
};
