/*
 * Keeps an owning, ordered list of packets and moves it to and from raw buffers. Receiving walks a
 * buffer packet by packet, picks a type for each by its header or, for analog ones, by a table of
 * line numbers, and appends a typed object whose payload is still unparsed. Parsing is a separate
 * pass, to be run once all the pieces of analog lines have been joined. For transmission the
 * packets are split into two fields by line number, first to learn the sizes and then to fill the
 * buffers.
 */
#include "vlk4/ancillarydata/ancillarylist.h"

#include "vlk4/ancillarydata/ancillarydatafactory.h"

#include <algorithm>
#include <memory>

namespace
{

// Where packets whose header carries no location are taken to sit.
constexpr uint16_t cDefaultLine = 9;
// As a search argument this stands for every ID and is not compared as a value, so (0x60, 0xFF)
// finds all packets with DID 0x60 and (0xFF, 0xFF) finds the whole list.
constexpr uint8_t cAnyID = 0xFF;

bool MatchesID(const VLK4AncillaryData* packet, uint8_t did, uint8_t sid)
{
    return (did == cAnyID || packet->GetDID() == did) && (sid == cAnyID || packet->GetSID() == sid);
}

} // namespace

VLK4AncillaryList::VLK4AncillaryList() = default;

VLK4AncillaryList::~VLK4AncillaryList()
{
    Clear();
}

// Deletes the packets, so pointers handed out by the getters become invalid. The table of analog
// line types is kept and applies to the next reception.
EKVStatus VLK4AncillaryList::Clear()
{
    for (VLK4AncillaryData* packet : mPackets)
    {
        delete packet;
    }
    mPackets.clear();
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryData* VLK4AncillaryList::GetAncillaryDataAtIndex(uint32_t index) const
{
    if (index >= mPackets.size())
    {
        return nullptr;
    }
    // The list has no random access, so each call steps from the front; walking
    // GetAncillaryDataList is cheaper than indexing in a loop.
    return *std::next(mPackets.begin(), index);
}

const VLK4AncillaryList::PacketList& VLK4AncillaryList::GetAncillaryDataList() const
{
    return mPackets;
}

// A failure does not stop the pass, so the later packets are still parsed. When several fail, the
// status of the last failing one is returned.
EKVStatus VLK4AncillaryList::ParseAllAncillaryData()
{
    EKVStatus result = EKV_STATUS_SUCCESS;
    for (VLK4AncillaryData* packet : mPackets)
    {
        const EKVStatus status = packet->ParsePayloadData();
        if (EKVFailed(status))
        {
            result = status;
        }
    }
    return result;
}

uint32_t VLK4AncillaryList::CountAncillaryData() const
{
    return static_cast<uint32_t>(mPackets.size());
}

uint32_t VLK4AncillaryList::CountAncillaryDataWithType(VLK4AncillaryDataType type) const
{
    return static_cast<uint32_t>(std::count_if(mPackets.begin(), mPackets.end(),
                                               [type](const VLK4AncillaryData* p)
                                               { return p->GetAncillaryDataType() == type; }));
}

// The index counts matching packets only: for types A, B, A, asking for A with index 1 gives the
// third packet. The list still owns the result.
VLK4AncillaryData* VLK4AncillaryList::GetAncillaryDataWithType(VLK4AncillaryDataType type,
                                                               uint32_t index) const
{
    for (VLK4AncillaryData* packet : mPackets)
    {
        if (packet->GetAncillaryDataType() == type)
        {
            if (index == 0)
            {
                return packet;
            }
            --index;
        }
    }
    return nullptr;
}

uint32_t VLK4AncillaryList::CountAncillaryDataWithID(uint8_t did, uint8_t sid) const
{
    return static_cast<uint32_t>(std::count_if(mPackets.begin(), mPackets.end(),
                                               [did, sid](const VLK4AncillaryData* p)
                                               { return MatchesID(p, did, sid); }));
}

// Counts matches as GetAncillaryDataWithType does, with CountAncillaryDataWithID giving the bound
// for the index.
VLK4AncillaryData* VLK4AncillaryList::GetAncillaryDataWithID(uint8_t did, uint8_t sid, uint32_t index) const
{
    for (VLK4AncillaryData* packet : mPackets)
    {
        if (MatchesID(packet, did, sid))
        {
            if (index == 0)
            {
                return packet;
            }
            --index;
        }
    }
    return nullptr;
}

// The list sort is stable, so packets with equal keys keep their order. Sorting by SID and then by
// DID therefore gives DID order with SID order inside each DID.
EKVStatus VLK4AncillaryList::SortListByDID()
{
    mPackets.sort(SortByDID);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryList::SortListBySID()
{
    mPackets.sort(SortBySID);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryList::SortListByLocation()
{
    mPackets.sort(SortByLocation);
    return EKV_STATUS_SUCCESS;
}

// Appends to what the list already holds. On a malformed packet the walk stops with its status,
// and the packets added before it remain.
EKVStatus VLK4AncillaryList::AddReceivedAncillaryData(const uint8_t* buffer, uint32_t size)
{
    if (buffer == nullptr || size == 0)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4AncillaryData work;
    VLK4AncillaryDataFactory factory;
    VLK4AncillaryDataLocation defaultLocation;
    defaultLocation.link = VLK4_AncillaryDataLink_A;
    defaultLocation.stream = VLK4_AncillaryDataVideoStream_Y;
    defaultLocation.space = VLK4_AncillaryDataSpace_VANC;
    defaultLocation.lineNumber = cDefaultLine;

    uint32_t position = 0;
    EKVStatus status = EKV_STATUS_SUCCESS;
    while (position < size)
    {
        // The same work object serves each round, so it is emptied first to keep one packet's data
        // out of the next.
        work.Clear();
        uint32_t consumed = 0;
        status = work.InitWithReceivedData(buffer + position, size - position, defaultLocation, consumed);
        if (EKVFailed(status))
        {
            return status;
        }
        VLK4AncillaryDataType type = VLK4_AncillaryDataType_Unknown;
        bool create = true;
        if (work.GetDataCoding() == VLK4_AncillaryDataCoding_Digital)
        {
            // Digital packets are recognised by content. Analog ones never reach the recognisers
            // here, so a VITC line gets its type only if its line number was entered in the line
            // type table.
            type = factory.GuessAncillaryDataType(&work);
        }
        else if (!mPackets.empty() && TestForAnalogContinuation(mPackets.back(), &work))
        {
            // A piece of the analog line begun by the last packet; a piece that cannot be joined is lost.
            mPackets.back()->AppendPayload(&work);
            // The samples now belong to the packet at the end of the list. That packet may date
            // from an earlier call, so a line can continue across buffers, provided nothing was
            // appended and no sort moved it in between. A digital packet between two pieces also
            // ends the line.
            create = false;
        }
        else
        {
            // A line without a table entry gives the unknown type and is stored as a plain packet.
            type = GetAnalogAncillaryDataType(&work);
        }
        if (create)
        {
            VLK4AncillaryData* packet = factory.Create(type, &work);
            if (packet != nullptr)
            {
                mPackets.push_back(packet);
            }
        }
        // A packet occupies at least its 7 bytes, so the walk always ends.
        position += consumed;
    }
    return status;
}

// On failure the two sizes hold only the sums up to the failing packet.
EKVStatus VLK4AncillaryList::GetAncillaryDataTransmitSize(bool allInField1, uint16_t field2FirstLine,
                                                          uint32_t& field1Size, uint32_t& field2Size) const
{
    field1Size = 0;
    field2Size = 0;
    for (const VLK4AncillaryData* packet : mPackets)
    {
        uint32_t size = 0;
        const EKVStatus status = packet->GetRawPacketSize(size);
        if (EKVFailed(status))
        {
            return status;
        }
        if (allInField1 || packet->GetLocationLineNumber() < field2FirstLine)
        {
            field1Size += size;
        }
        else
        {
            field2Size += size;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Writes the packets in list order, so sort by location first if they must go out in line order.
// The bytes written are not reported; the sizes come from GetAncillaryDataTransmitSize.
EKVStatus VLK4AncillaryList::GetAncillaryDataTransmitData(bool allInField1, uint16_t field2FirstLine,
                                                          uint8_t* field1Buffer, uint32_t field1Size,
                                                          uint8_t* field2Buffer, uint32_t field2Size) const
{
    uint8_t* positions[2] = {field1Buffer, field2Buffer};
    uint32_t left[2] = {field1Size, field2Size};
    for (const VLK4AncillaryData* packet : mPackets)
    {
        const int field = allInField1 || packet->GetLocationLineNumber() < field2FirstLine ? 0 : 1;
        // A null or full buffer skips the packet without an error, so one field can be fetched
        // alone by passing null for the other.
        if (positions[field] == nullptr || left[field] == 0)
        {
            continue;
        }
        uint32_t written = 0;
        const EKVStatus status = packet->GenerateTransmitData(positions[field], left[field], written);
        if (EKVFailed(status))
        {
            return status;
        }
        positions[field] += written;
        left[field] -= written;
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryList::ClearAnalogAncillaryDataTypeMap()
{
    mAnalogLineTypes.clear();
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryList::SetAnalogAncillaryDataTypeMap(const LineTypeMap& map)
{
    mAnalogLineTypes = map;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryList::GetAnalogAncillaryDataTypeMap(LineTypeMap& map) const
{
    map = mAnalogLineTypes;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryList::SetAnalogAncillaryDataTypeForLine(uint16_t line, VLK4AncillaryDataType type)
{
    // Setting the unknown type thus removes the line's entry; the lookup gives unknown for an
    // absent line anyway.
    mAnalogLineTypes.erase(line);
    if (type != VLK4_AncillaryDataType_Unknown)
    {
        mAnalogLineTypes[line] = type;
    }
    return EKV_STATUS_SUCCESS;
}

VLK4AncillaryDataType VLK4AncillaryList::GetAnalogAncillaryDataTypeForLine(uint16_t line) const
{
    const auto found = mAnalogLineTypes.find(line);
    return found == mAnalogLineTypes.end() ? VLK4_AncillaryDataType_Unknown : found->second;
}

// Two analog packets belong together when link, stream, space and line number all agree. The
// samples and their number play no part.
bool VLK4AncillaryList::TestForAnalogContinuation(const VLK4AncillaryData* earlier,
                                                  const VLK4AncillaryData* later) const
{
    if (earlier == nullptr || later == nullptr)
    {
        return false;
    }
    return earlier->GetDataCoding() == VLK4_AncillaryDataCoding_Analog &&
           later->GetDataCoding() == VLK4_AncillaryDataCoding_Analog &&
           earlier->GetLocationVideoLink() == later->GetLocationVideoLink() &&
           earlier->GetLocationVideoStream() == later->GetLocationVideoStream() &&
           earlier->GetLocationVideoSpace() == later->GetLocationVideoSpace() &&
           earlier->GetLocationLineNumber() == later->GetLocationLineNumber();
}

VLK4AncillaryDataType VLK4AncillaryList::GetAnalogAncillaryDataType(const VLK4AncillaryData* packet) const
{
    if (packet == nullptr)
    {
        return VLK4_AncillaryDataType_Unknown;
    }
    return GetAnalogAncillaryDataTypeForLine(packet->GetLocationLineNumber());
}

void VLK4AncillaryList::AppendDebugString(std::ostringstream& out, bool withPayload) const
{
    out << "Ancillary List: (" << mPackets.size() << ") Packets\n";
    uint32_t number = 1;
    for (const VLK4AncillaryData* packet : mPackets)
    {
        out << "--------------------\n";
        // Numbers start at 1 here, so packet #1 is the one at index 0.
        out << "Packet #" << number++ << ":\n";
        packet->AppendDebugString(out, withPayload);
        out << "\n";
    }
}

// The list owns a clone of the packet's full kind, and the caller keeps the original.
EKVStatus VLK4AncillaryList::AddAncillaryData(const VLK4AncillaryData& packet)
{
    VLK4AncillaryData* copy = packet.Clone();
    if (copy != nullptr)
    {
        mPackets.push_back(copy);
    }
    return EKV_STATUS_SUCCESS;
}

// Takes the packet out without deleting it, so ownership passes to the caller. The pointer itself
// is compared, not the content; one that is not in the list changes nothing and still gives
// success.
EKVStatus VLK4AncillaryList::RemoveAncillaryData(VLK4AncillaryData* packet)
{
    if (packet == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    mPackets.remove(packet);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4AncillaryList::DeleteAncillaryData(VLK4AncillaryData* packet)
{
    if (packet == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    const auto before = mPackets.size();
    mPackets.remove(packet);
    // Only a packet that was really in the list is deleted. The shrunken size proves it, so a
    // foreign pointer is left to its owner.
    if (mPackets.size() != before)
    {
        delete packet;
    }
    return EKV_STATUS_SUCCESS;
}

bool VLK4AncillaryList::SortByDID(const VLK4AncillaryData* first, const VLK4AncillaryData* second)
{
    return first->GetDID() < second->GetDID();
}

bool VLK4AncillaryList::SortBySID(const VLK4AncillaryData* first, const VLK4AncillaryData* second)
{
    return first->GetSID() < second->GetSID();
}

// Orders by line, then HANC before the other space, then the Y stream first. The link is not
// compared, so packets that differ only in link keep their order.
bool VLK4AncillaryList::SortByLocation(const VLK4AncillaryData* first, const VLK4AncillaryData* second)
{
    if (first->GetLocationLineNumber() != second->GetLocationLineNumber())
    {
        return first->GetLocationLineNumber() < second->GetLocationLineNumber();
    }
    if (first->GetLocationVideoSpace() != second->GetLocationVideoSpace())
    {
        return first->GetLocationVideoSpace() == VLK4_AncillaryDataSpace_HANC;
    }
    if (first->GetLocationVideoStream() != second->GetLocationVideoStream())
    {
        return first->GetLocationVideoStream() == VLK4_AncillaryDataVideoStream_Y;
    }
    // Equal locations must give false both ways, since the sort requires a strict ordering.
    return false;
}
