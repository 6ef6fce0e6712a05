/*
 * Feeds raw bytes to the ancillary packet parsers and traps when a result contradicts itself. A
 * target parses its input and then uses the outcome as a caller would, by printing it, cloning it
 * or generating output from it. The two line decoders also encode what they read and decode it
 * again, so a mismatch shows without any known good data. Input that a parser refuses is a normal
 * end, and a target that finishes returns 0. Targets keep no state between runs, and a constant
 * table ties each one to its name.
 */
#include "VLK4AncillaryFuzzTargets.h"

#include "vlk4/ancillarydata/ancillarydata.h"
#include "vlk4/ancillarydata/ancillarydata_cea608_line21.h"
#include "vlk4/ancillarydata/ancillarydata_cea608_vanc.h"
#include "vlk4/ancillarydata/ancillarydata_cea708.h"
#include "vlk4/ancillarydata/ancillarydata_framestatusinfo524D.h"
#include "vlk4/ancillarydata/ancillarydata_framestatusinfo5251.h"
#include "vlk4/ancillarydata/ancillarydata_smpte2016-3.h"
#include "vlk4/ancillarydata/ancillarydata_smpte2051.h"
#include "vlk4/ancillarydata/ancillarydata_smpte352.h"
#include "vlk4/ancillarydata/ancillarydata_timecode_atc.h"
#include "vlk4/ancillarydata/ancillarydata_timecode_vitc.h"
#include "vlk4/ancillarydata/ancillarylist.h"

#include <array>
#include <cstring>
#include <memory>
#include <sstream>
#include <vector>

namespace
{

// Inputs larger than any field buffer a device fills are cut, so that a run stays quick.
constexpr size_t cMaxInput = 1 << 16;

// A trap stays in builds where assert is compiled out, and it ends the process, so a fuzzer
// records the input as a crash.
void Require(bool condition)
{
    if (!condition)
    {
        __builtin_trap();
    }
}

// Compares before the narrowing cast, so a huge size cannot wrap to a small length: 70000 becomes
// 65536 and 100 stays 100.
uint32_t Clamp(size_t size)
{
    return static_cast<uint32_t>(size < cMaxInput ? size : cMaxInput);
}

// The text is thrown away; the call is there to run the formatting code over whatever the parser
// filled in.
void Describe(const VLK4AncillaryData& packet)
{
    std::ostringstream out;
    packet.AppendDebugString(out, true);
}

int InitWithReceivedData(const uint8_t* data, size_t size)
{
    VLK4AncillaryData packet;
    VLK4AncillaryDataLocation fallback;
    fallback.link = VLK4_AncillaryDataLink_B;
    uint32_t consumed = 0;
    const uint32_t length = Clamp(size);
    const EKVStatus status = packet.InitWithReceivedData(data, length, fallback, consumed);
    Require(consumed <= length);
    if (EKVSucceeded(status))
    {
        // An accepted packet takes seven bytes more than its data count, so a count of 10 must
        // have consumed 17.
        Require(consumed == packet.GetDC() + 7);
        packet.ChecksumOK();
        uint32_t raw = 0;
        packet.GetRawPacketSize(raw);
        std::vector<uint8_t> out(raw);
        uint32_t written = 0;
        if (raw > 0)
        {
            // The size reported beforehand has to be enough for generation and has to be filled
            // exactly.
            Require(EKVSucceeded(packet.GenerateTransmitData(out.data(), raw, written)));
            Require(written == raw);
        }
        Describe(packet);
    }
    return 0;
}

int ParseAllAncillaryData(const uint8_t* data, size_t size)
{
    VLK4AncillaryList list;
    // The line types are set before data is added, so they are in place when the list takes in the
    // packets.
    list.SetAnalogAncillaryDataTypeForLine(21, VLK4_AncillaryDataType_Cea608_Line21);
    list.SetAnalogAncillaryDataTypeForLine(284, VLK4_AncillaryDataType_Cea608_Line21);
    list.SetAnalogAncillaryDataTypeForLine(14, VLK4_AncillaryDataType_Timecode_VITC);
    list.SetAnalogAncillaryDataTypeForLine(277, VLK4_AncillaryDataType_Timecode_VITC);
    list.AddReceivedAncillaryData(data, Clamp(size));
    list.ParseAllAncillaryData();
    list.CountAncillaryDataWithID(0xFF, 0xFF);
    list.SortListByLocation();

    uint32_t field1 = 0;
    uint32_t field2 = 0;
    if (EKVSucceeded(list.GetAncillaryDataTransmitSize(false, 264, field1, field2)))
    {
        // Buffers of the sizes the list asks for take the whole list, unless it holds an analog packet
        // without samples, which has nothing to send.
        bool emptyAnalog = false;
        for (const VLK4AncillaryData* packet : list.GetAncillaryDataList())
        {
            // Starts at zero for each packet, so a size call that leaves it unwritten also counts
            // the packet as empty.
            uint32_t raw = 0;
            packet->GetRawPacketSize(raw);
            emptyAnalog = emptyAnalog || raw == 0;
        }
        // The spare byte keeps data() non-null when a field needs nothing; the sizes passed below
        // remain the exact ones.
        std::vector<uint8_t> out1(field1 + 1);
        std::vector<uint8_t> out2(field2 + 1);
        const EKVStatus status =
            list.GetAncillaryDataTransmitData(false, 264, out1.data(), field1, out2.data(), field2);
        Require(emptyAnalog || EKVSucceeded(status));
    }
    std::ostringstream out;
    list.AppendDebugString(out, true);
    return 0;
}

int Line21DecodeLine(const uint8_t* data, size_t size)
{
    VLK4AncillaryData_Cea608_Line21 line;
    if (size == 0 || EKVFailed(line.SetPayloadData(data, Clamp(size))))
    {
        return 0;
    }
    uint8_t first = 0;
    uint8_t second = 0;
    bool found = false;
    const EKVStatus status = line.DecodeLine(first, second, found);
    // A found code implies success, but success without a found code is allowed.
    Require(!found || EKVSucceeded(status));
    line.ParsePayloadData();
    if (found)
    {
        // What was read encodes into a line that reads back the same.
        VLK4AncillaryData_Cea608_Line21 again;
        again.SetCEA608Bytes(first, second);
        // Generation comes before parsing because the fresh object has no payload to parse until
        // its two bytes are encoded.
        Require(EKVSucceeded(again.GeneratePayloadData()));
        Require(EKVSucceeded(again.ParsePayloadData()));
        uint8_t a = 0;
        uint8_t b = 0;
        bool valid = false;
        again.GetCEA608Bytes(a, b, valid);
        Require(valid && a == first && b == second);
    }
    return 0;
}

int VITCDecodeLine(const uint8_t* data, size_t size)
{
    VLK4AncillaryData_Timecode_VITC vitc;
    // Most arbitrary input ends here; only a line that decodes can be held to the round trip.
    if (!vitc.DecodeLine(data, Clamp(size)))
    {
        return 0;
    }
    // A code that was read encodes into a line that reads back the same.
    std::array<uint8_t, 720> line{};
    Require(vitc.EncodeLine(line.data(), 720));
    VLK4AncillaryData_Timecode_VITC again;
    Require(again.DecodeLine(line.data(), 720));
    Require(again.GetVITCDataType() == vitc.GetVITCDataType());
    for (uint32_t i = 0; i < 8; ++i)
    {
        uint8_t a = 0;
        uint8_t b = 0;
        vitc.GetTimeHexValue(i, a, 0xFF);
        again.GetTimeHexValue(i, b, 0xFF);
        Require(a == b);
        // Both variables are equal again at this point, so an index that leaves its output
        // unwritten cannot cause a false mismatch.
        vitc.GetBinaryGroupHexValue(i, a, 0xFF);
        again.GetBinaryGroupHexValue(i, b, 0xFF);
        Require(a == b);
    }
    return 0;
}

// A payload as a device delivers it, parsed by one packet kind; then what a caller does with the kind.
template <typename Kind> int ParsePayload(const uint8_t* data, size_t size)
{
    Kind packet;
    // Empty input leaves the packet as constructed, so the parser also runs with no payload set.
    if (size > 0)
    {
        packet.SetPayloadData(data, Clamp(size));
    }
    packet.ParsePayloadData();
    std::unique_ptr<VLK4AncillaryData> copy(packet.Clone());
    Require(copy != nullptr && copy->GetDC() == packet.GetDC());
    Describe(*copy);
    if (EKVSucceeded(copy->GeneratePayloadData()) &&
        copy->GetDataCoding() == VLK4_AncillaryDataCoding_Digital &&
        copy->GetAncillaryDataType() != VLK4_AncillaryDataType_Cea608_Line21)
    {
        Require(copy->ChecksumOK());
    }
    return 0;
}

// The names serve as lookup keys and as corpus directory names in the replay test, so renaming an
// entry means renaming its directory. The array size must match the entries: a missing one would
// leave a null name for the lookup to compare.
constexpr std::array<VLK4AncillaryFuzzTarget, 14> cTargets = {{
    {"InitWithReceivedData", &InitWithReceivedData},
    {"ParseAllAncillaryData", &ParseAllAncillaryData},
    {"Line21DecodeLine", &Line21DecodeLine},
    {"VITCDecodeLine", &VITCDecodeLine},
    {"ParsePayloadData_Smpte2016_3", &ParsePayload<VLK4AncillaryData_Smpte2016_3>},
    {"ParsePayloadData_Timecode_ATC", &ParsePayload<VLK4AncillaryData_Timecode_ATC>},
    {"ParsePayloadData_Timecode_VITC", &ParsePayload<VLK4AncillaryData_Timecode_VITC>},
    {"ParsePayloadData_Cea708", &ParsePayload<VLK4AncillaryData_Cea708>},
    {"ParsePayloadData_Cea608_Vanc", &ParsePayload<VLK4AncillaryData_Cea608_Vanc>},
    {"ParsePayloadData_Cea608_Line21", &ParsePayload<VLK4AncillaryData_Cea608_Line21>},
    {"ParsePayloadData_Smpte352", &ParsePayload<VLK4AncillaryData_Smpte352>},
    {"ParsePayloadData_Smpte2051", &ParsePayload<VLK4AncillaryData_Smpte2051>},
    {"ParsePayloadData_FrameStatusInfo524D", &ParsePayload<VLK4AncillaryData_FrameStatusInfo524D>},
    {"ParsePayloadData_FrameStatusInfo5251", &ParsePayload<VLK4AncillaryData_FrameStatusInfo5251>},
}};

} // namespace

// The span views a constant with static lifetime, so callers may keep it and pointers into it.
std::span<const VLK4AncillaryFuzzTarget> VLK4AncillaryFuzzTargets()
{
    return cTargets;
}

// Returns the address of the table's own element, the same one the span yields, so callers can
// compare by pointer. A null name matches nothing and falls through to the null result.
const VLK4AncillaryFuzzTarget* VLK4AncillaryFuzzTargetNamed(const char* name)
{
    for (const VLK4AncillaryFuzzTarget& target : cTargets)
    {
        if (name != nullptr && std::strcmp(target.name, name) == 0)
        {
            return &target;
        }
    }
    return nullptr;
}
