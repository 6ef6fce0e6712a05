// Writes the seed corpus of the ancillary fuzz targets: packets made by the generators, their transmit
// form, truncations and bit flips. Run by `scripts/fuzz --seeds`; the result is checked in.
#include "vlk4/ancillarydata/ancillarydata_cea608_line21.h"
#include "vlk4/ancillarydata/ancillarydata_cea608_vanc.h"
#include "vlk4/ancillarydata/ancillarydata_cea708.h"
#include "vlk4/ancillarydata/ancillarydata_smpte2016-3.h"
#include "vlk4/ancillarydata/ancillarydata_smpte2051.h"
#include "vlk4/ancillarydata/ancillarydata_smpte352.h"
#include "vlk4/ancillarydata/ancillarydata_timecode_atc.h"
#include "vlk4/ancillarydata/ancillarydata_timecode_vitc.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Set once by main before the first write, then read by Write to place each seed.
fs::path gRoot;

// The target name becomes a subfolder, made on demand. A file of the same name is replaced, so a
// rerun leaves no old bytes behind in a seed it writes again.
void Write(const std::string& target, const std::string& name, const Bytes& bytes)
{
    const fs::path dir = gRoot / target;
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The seed, the seed cut in half and one byte short, and two copies with a flipped bit.
void WriteVariants(const std::string& target, const std::string& name, const Bytes& bytes, size_t flipAt)
{
    Write(target, name, bytes);
    // A one-byte seed is left out here, since its half (1 / 2 = 0) and its shortened copy would
    // both be empty. With 11 bytes the half keeps 5 and the short copy 10.
    if (bytes.size() > 1)
    {
        Write(target, name + "-half",
              Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)));
        Write(target, name + "-short", Bytes(bytes.begin(), bytes.end() - 1));
    }
    if (!bytes.empty())
    {
        Bytes flipped = bytes;
        // The modulo lets a caller pass a position past the end of a short payload.
        flipped[flipAt % bytes.size()] ^= 0x01;
        Write(target, name + "-flip", flipped);
        // Starting again from the seed keeps each flipped copy exactly one bit away from it.
        flipped = bytes;
        flipped[(flipAt * 7 + 3) % bytes.size()] ^= 0x80;
        Write(target, name + "-flip2", flipped);
    }
}

// The length is the packet's own data count. A count of zero gives an empty vector, for which
// WriteVariants writes just the plain file.
Bytes PayloadOf(const VLK4AncillaryData& packet)
{
    Bytes out(packet.GetDC());
    if (!out.empty())
    {
        packet.GetPayloadData(out.data(), packet.GetDC());
    }
    return out;
}

// Asks the packet for its size, allocates that much, then cuts the buffer back to the count
// reported as written, so that unused zero bytes at the end do not become part of a seed.
Bytes TransmitOf(const VLK4AncillaryData& packet)
{
    uint32_t size = 0;
    packet.GetRawPacketSize(size);
    Bytes out(size);
    uint32_t written = 0;
    packet.GenerateTransmitData(out.data(), size, written);
    out.resize(written);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    gRoot = argv[1];

    // Each block from here on sets a packet's values and line first and generates the payload
    // last. The packets live to the end of main, because the table and the payload seeds further
    // down read them again.
    VLK4AncillaryData_Smpte2016_3 afd;
    afd.SetAFDData(1, 8);
    afd.SetBarData(true, 140, true, 140, false, 0, false, 0);
    afd.SetLocationLineNumber(11);
    afd.GeneratePayloadData();

    VLK4AncillaryData_Timecode_ATC atc;
    atc.SetTime(4, 12, 34, 56, 17);
    atc.SetBinaryGroups(8, 7, 6, 5, 4, 3, 2, 1);
    atc.SetDBB(0x01, 0x80);
    atc.SetLocationLineNumber(9);
    atc.GeneratePayloadData();

    VLK4AncillaryData_Smpte352 payloadID;
    payloadID.SetLocationLineNumber(10);
    payloadID.GeneratePayloadData();

    VLK4AncillaryData_Smpte2051 frameID;
    frameID.SetFrameID(2);
    frameID.SetLocationLineNumber(10);
    frameID.GeneratePayloadData();

    VLK4AncillaryData_Cea608_Vanc vanc;
    vanc.SetLine(1, 12);
    vanc.SetCEA608Bytes(0x94, 0x2C);
    vanc.SetLocationLineNumber(12);
    vanc.GeneratePayloadData();

    VLK4AncillaryData_Cea708 cea708;
    const Bytes cdp = {0x96, 0x69, 0x13, 0x4F, 0x77, 0x00, 0x01, 0x72, 0xE2, 0xFC,
                       0x80, 0x80, 0xFD, 0x80, 0x80, 0x74, 0x00, 0x01, 0x4B};
    cea708.SetPayloadData(cdp.data(), static_cast<uint32_t>(cdp.size()));
    cea708.SetLocationLineNumber(13);
    cea708.GeneratePayloadData();

    VLK4AncillaryData_Cea608_Line21 line21;
    line21.SetCEA608Characters('H', 'i');
    line21.SetLocationLineNumber(21);
    line21.GeneratePayloadData();

    VLK4AncillaryData_Timecode_VITC vitc;
    vitc.SetTime(4, 1, 0, 0, 12);
    vitc.SetBinaryGroups(1, 2, 3, 4, 5, 6, 7, 8);
    vitc.SetVITCDataType(3);
    vitc.SetLocationLineNumber(277);
    vitc.GeneratePayloadData();

    // These two payloads are given directly as bytes, with no packet object behind them, so they
    // take no part in the transmit seeds or the joined fields.
    const Bytes status524D = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x02};
    const Bytes status5251 = {0xA0, 0, 0, 0, 0, 0, 0, 0};

    // The table points at the locals above. Its order is the order of the packets in the joined
    // fields, and the name becomes the seed's file name.
    const struct
    {
        const char* name;
        const VLK4AncillaryData* packet;
    } packets[] = {{"afd", &afd},         {"atc", &atc},         {"payloadid", &payloadID},
                   {"frameid", &frameID}, {"cea608vanc", &vanc}, {"cea708", &cea708},
                   {"line21", &line21},   {"vitc", &vitc}};

    Bytes field;
    for (const auto& p : packets)
    {
        const Bytes sent = TransmitOf(*p.packet);
        WriteVariants("InitWithReceivedData", p.name, sent, 5);
        field.insert(field.end(), sent.begin(), sent.end());
    }
    WriteVariants("ParseAllAncillaryData", "field", field, 0);
    // A second joined field, without the packets whose coding is not digital, so that the parser
    // also gets an input free of them.
    Bytes digitalOnly;
    for (const auto& p : packets)
    {
        if (p.packet->GetDataCoding() == VLK4_AncillaryDataCoding_Digital)
        {
            const Bytes sent = TransmitOf(*p.packet);
            digitalOnly.insert(digitalOnly.end(), sent.begin(), sent.end());
        }
    }
    WriteVariants("ParseAllAncillaryData", "digital", digitalOnly, 5);

    // The same two payloads are written again for the ParsePayloadData targets below, with other
    // flip positions (400 and 200).
    WriteVariants("Line21DecodeLine", "line21", PayloadOf(line21), 300);
    WriteVariants("VITCDecodeLine", "vitc", PayloadOf(vitc), 120);

    WriteVariants("ParsePayloadData_Smpte2016_3", "afd", PayloadOf(afd), 3);
    WriteVariants("ParsePayloadData_Timecode_ATC", "atc", PayloadOf(atc), 0);
    WriteVariants("ParsePayloadData_Timecode_VITC", "vitc", PayloadOf(vitc), 200);
    WriteVariants("ParsePayloadData_Cea708", "cea708", PayloadOf(cea708), 2);
    WriteVariants("ParsePayloadData_Cea608_Vanc", "cea608vanc", PayloadOf(vanc), 0);
    WriteVariants("ParsePayloadData_Cea608_Line21", "line21", PayloadOf(line21), 400);
    WriteVariants("ParsePayloadData_Smpte352", "payloadid", PayloadOf(payloadID), 1);
    WriteVariants("ParsePayloadData_Smpte2051", "frameid", PayloadOf(frameID), 0);
    // Position 10 is the last byte and the only one that is not zero: the first flip turns 0x02
    // into 0x03. The second lands on (10 * 7 + 3) % 11 = 7 and turns 0x00 into 0x80.
    WriteVariants("ParsePayloadData_FrameStatusInfo524D", "status", status524D, 10);
    WriteVariants("ParsePayloadData_FrameStatusInfo5251", "status", status5251, 0);
    return 0;
}
