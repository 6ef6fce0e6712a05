#pragma once

#include "vlk4/ancillarydata/ancillarydata.h"

#include <list>
#include <map>
#include <sstream>

// The packets of one field or frame. Parses a whole received ancillary buffer into typed packets,
// joining the pieces of analog lines; finds, counts and sorts packets; lays the list out again as the
// transmit buffers of field 1 and field 2. The list owns every packet in it.
class VLK4AncillaryList
{
public:
    using PacketList = std::list<VLK4AncillaryData*>;
    using LineTypeMap = std::map<uint16_t, VLK4AncillaryDataType>;

    VLK4AncillaryList();
    virtual ~VLK4AncillaryList();

    VLK4AncillaryList(const VLK4AncillaryList&) = delete;
    VLK4AncillaryList& operator=(const VLK4AncillaryList&) = delete;

    // Deletes every packet; the analog line-type map stays.
    virtual EKVStatus Clear();
    // Null past the end. The packets returned stay the list's.
    virtual VLK4AncillaryData* GetAncillaryDataAtIndex(uint32_t index) const;
    virtual const PacketList& GetAncillaryDataList() const;
    // Every packet's ParsePayloadData: 2, or the last failure.
    virtual EKVStatus ParseAllAncillaryData();
    virtual uint32_t CountAncillaryData() const;
    virtual uint32_t CountAncillaryDataWithType(VLK4AncillaryDataType type) const;
    virtual VLK4AncillaryData* GetAncillaryDataWithType(VLK4AncillaryDataType type, uint32_t index) const;
    // 0xFF in either identifier matches any value.
    virtual uint32_t CountAncillaryDataWithID(uint8_t did, uint8_t sid) const;
    virtual VLK4AncillaryData* GetAncillaryDataWithID(uint8_t did, uint8_t sid, uint32_t index) const;
    // Stable sorts.
    virtual EKVStatus SortListByDID();
    virtual EKVStatus SortListBySID();
    virtual EKVStatus SortListByLocation();
    // Appends the packets of a received buffer, their payloads unparsed. A malformed packet stops the
    // parse with its status; the packets before it stay.
    virtual EKVStatus AddReceivedAncillaryData(const uint8_t* buffer, uint32_t size);
    // A packet goes to field 1 when allInField1 is set (progressive video) or its line is below
    // field2FirstLine, else to field 2.
    virtual EKVStatus GetAncillaryDataTransmitSize(bool allInField1, uint16_t field2FirstLine,
                                                   uint32_t& field1Size, uint32_t& field2Size) const;
    // Packets whose field has no buffer or no space left are skipped; a packet that does not fit stops
    // the writing with its status.
    virtual EKVStatus GetAncillaryDataTransmitData(bool allInField1, uint16_t field2FirstLine,
                                                   uint8_t* field1Buffer, uint32_t field1Size,
                                                   uint8_t* field2Buffer, uint32_t field2Size) const;
    virtual EKVStatus ClearAnalogAncillaryDataTypeMap();
    virtual EKVStatus SetAnalogAncillaryDataTypeMap(const LineTypeMap& map);
    virtual EKVStatus GetAnalogAncillaryDataTypeMap(LineTypeMap& map) const;
    // Type 0 removes the line's entry.
    virtual EKVStatus SetAnalogAncillaryDataTypeForLine(uint16_t line, VLK4AncillaryDataType type);
    virtual VLK4AncillaryDataType GetAnalogAncillaryDataTypeForLine(uint16_t line) const;
    // Both analog, at the same link, stream, space and line.
    virtual bool TestForAnalogContinuation(const VLK4AncillaryData* earlier,
                                           const VLK4AncillaryData* later) const;
    virtual VLK4AncillaryDataType GetAnalogAncillaryDataType(const VLK4AncillaryData* packet) const;
    virtual void AppendDebugString(std::ostringstream& out, bool withPayload) const;

    // Appends a clone; the caller keeps its packet.
    EKVStatus AddAncillaryData(const VLK4AncillaryData& packet);
    // Takes the packet out without deleting it; the caller then owns it.
    EKVStatus RemoveAncillaryData(VLK4AncillaryData* packet);
    EKVStatus DeleteAncillaryData(VLK4AncillaryData* packet);

    static bool SortByDID(const VLK4AncillaryData* first, const VLK4AncillaryData* second);
    static bool SortBySID(const VLK4AncillaryData* first, const VLK4AncillaryData* second);
    // Lower line first; on one line HANC before VANC, then Y before C; the link is not compared.
    static bool SortByLocation(const VLK4AncillaryData* first, const VLK4AncillaryData* second);

private:
    PacketList mPackets;
    LineTypeMap mAnalogLineTypes;
};
