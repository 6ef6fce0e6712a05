#include "vlk4/device/routingtables/VLK4AudioStreamTables.h"

#include "vlk4/device/routingtables/VLK4RoutingColumns.h"

#include <array>
#include <cstdint>

// Every device's audio stream table is expanded at compile time from the one stream-by-device table
// below, so the tables are complete before any code runs.

namespace
{

// The columns of the stream-by-device table. Trivak Ultra, Kelpo and Kelpo PPC have the same table, as
// have Zefra Quad and Zefra Quad PPC, and Pemto and Pemto PPC.
enum Column
{
    cTrivakUltraKelpo,
    cZefraQuad,
    cZefraRack,
    cPemto,
    cColumnCount
};

using Columns = VLK4RoutingColumns<VLK4AudioStreamEntry, cVLK4AudioStreamCount, cColumnCount>;

// One device's cell: the device's own stream number, or X for a stream the device lacks.
constexpr Columns::Cell X = Columns::cAbsentValue;
constexpr auto V = Columns::PresentValue;

// clang-format off
constexpr Columns::Row cStreams[cVLK4AudioStreamCount] = {
    //    text            Trivak   ZefraQ   ZefraR   Pemto
    {0,   "Unused",       {X,       X,       X,       X}},
    {1,   "AES Out",      {V(4),    X,       X,       X}},
    {2,   "Expansion",    {V(6),    X,       X,       X}},
    {3,   "HDMI Out",     {V(5),    V(5),    V(5),    X}},
    {4,   "SDI Out 1",    {V(0),    V(0),    V(0),    X}},
    {5,   "SDI Out 2",    {V(1),    V(1),    V(1),    X}},
    {6,   "SDI Out 3",    {V(2),    V(2),    V(2),    X}},
    {7,   "SDI Out 4",    {V(3),    V(3),    V(3),    X}},
    {8,   "SDI Out 5",    {X,       V(4),    X,       X}},
    {9,   "SDI Out 1",    {X,       X,       X,       V(0)}},
    {10,  "SDI Out 2",    {X,       X,       X,       V(1)}},
};
// clang-format on

// A stream the device has: the slot's own stream, the device's stream number and the stream's text.
constexpr VLK4AudioStreamEntry StreamEntry(uint32_t stream, const char* text, const Columns::Cell& cell)
{
    return {static_cast<VLK4AudioStream>(stream), cell.value, text};
}

constexpr Columns cColumns{cStreams, {VLK4_AudioStream_Unused, 0, "Unused"}, StreamEntry};

} // namespace

constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> TrivakUltraAudioStreamTable_V1 =
    cColumns.Expand(cTrivakUltraKelpo);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> KelpoAudioStreamTable_V0 =
    cColumns.Expand(cTrivakUltraKelpo);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> KelpoPPCAudioStreamTable_V0 =
    cColumns.Expand(cTrivakUltraKelpo);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> ZefraQuadAudioStreamTable_V0 =
    cColumns.Expand(cZefraQuad);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> ZefraQuadPPCAudioStreamTable_V0 =
    cColumns.Expand(cZefraQuad);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> ZefraRackAudioStreamTable_V0 =
    cColumns.Expand(cZefraRack);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> PemtoAudioStreamTable_V0 =
    cColumns.Expand(cPemto);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> PemtoPPCAudioStreamTable_V0 =
    cColumns.Expand(cPemto);

constinit VLK4AudioStreamTableRow SystemStreamTables[cVLK4AudioStreamTableRowCount] = {
    {TrivakUltraAudioStreamTable_V1.data(), 1, cColumns.Checked(cTrivakUltraKelpo, 7), "TrivakUltra"},
    {KelpoAudioStreamTable_V0.data(), 0, cColumns.Checked(cTrivakUltraKelpo, 7), "Kelpo"},
    {KelpoPPCAudioStreamTable_V0.data(), 0, cColumns.Checked(cTrivakUltraKelpo, 7), "KelpoPPC"},
    {ZefraQuadAudioStreamTable_V0.data(), 0, cColumns.Checked(cZefraQuad, 6), "ZefraQuad"},
    {ZefraQuadPPCAudioStreamTable_V0.data(), 0, cColumns.Checked(cZefraQuad, 6), "ZefraQuadPPC"},
    {ZefraRackAudioStreamTable_V0.data(), 0, cColumns.Checked(cZefraRack, 5), "ZefraRack"},
    {PemtoAudioStreamTable_V0.data(), 0, cColumns.Checked(cPemto, 2), "Pemto"},
    {PemtoPPCAudioStreamTable_V0.data(), 0, cColumns.Checked(cPemto, 2), "PemtoPPC"},
};
