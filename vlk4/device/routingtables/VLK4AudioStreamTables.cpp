#include "vlk4/device/routingtables/VLK4AudioStreamTables.h"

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

// One device's cell: the device's own stream number, or X for a stream the device lacks.
struct Cell
{
    bool present;
    uint32_t value;
};

constexpr Cell X{false, 0};

constexpr Cell V(uint32_t value)
{
    return {true, value};
}

struct StreamRow
{
    uint32_t stream;
    const char* text;
    Cell cells[cColumnCount];
};

// clang-format off
constexpr StreamRow cStreams[cVLK4AudioStreamCount] = {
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

constexpr bool RowsInStreamOrder()
{
    for (uint32_t i = 0; i < cVLK4AudioStreamCount; ++i)
    {
        if (cStreams[i].stream != i)
        {
            return false;
        }
    }
    return true;
}

static_assert(RowsInStreamOrder(), "row i of the stream table must describe stream i");

constexpr std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> Expand(Column column)
{
    std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> table{};
    for (uint32_t i = 0; i < cVLK4AudioStreamCount; ++i)
    {
        const Cell& cell = cStreams[i].cells[column];
        if (cell.present)
        {
            table[i] = {static_cast<VLK4AudioStream>(i), cell.value, cStreams[i].text};
        }
        else
        {
            table[i] = {VLK4_AudioStream_Unused, 0, "Unused"};
        }
    }
    return table;
}

// A base table's count is the number of streams the device has; the registry states it, the column
// must agree.
consteval uint32_t Checked(Column column, uint32_t count)
{
    uint32_t present = 0;
    for (const StreamRow& row : cStreams)
    {
        present += row.cells[column].present ? 1 : 0;
    }
    if (present != count)
    {
        throw "the registry count disagrees with the device's column";
    }
    return count;
}

} // namespace

constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> TrivakUltraAudioStreamTable_V1 =
    Expand(cTrivakUltraKelpo);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> KelpoAudioStreamTable_V0 =
    Expand(cTrivakUltraKelpo);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> KelpoPPCAudioStreamTable_V0 =
    Expand(cTrivakUltraKelpo);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> ZefraQuadAudioStreamTable_V0 =
    Expand(cZefraQuad);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> ZefraQuadPPCAudioStreamTable_V0 =
    Expand(cZefraQuad);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> ZefraRackAudioStreamTable_V0 =
    Expand(cZefraRack);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> PemtoAudioStreamTable_V0 = Expand(cPemto);
constinit std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> PemtoPPCAudioStreamTable_V0 =
    Expand(cPemto);

constinit VLK4AudioStreamTableRow SystemStreamTables[cVLK4AudioStreamTableRowCount] = {
    {TrivakUltraAudioStreamTable_V1.data(), 1, Checked(cTrivakUltraKelpo, 7), "TrivakUltra"},
    {KelpoAudioStreamTable_V0.data(), 0, Checked(cTrivakUltraKelpo, 7), "Kelpo"},
    {KelpoPPCAudioStreamTable_V0.data(), 0, Checked(cTrivakUltraKelpo, 7), "KelpoPPC"},
    {ZefraQuadAudioStreamTable_V0.data(), 0, Checked(cZefraQuad, 6), "ZefraQuad"},
    {ZefraQuadPPCAudioStreamTable_V0.data(), 0, Checked(cZefraQuad, 6), "ZefraQuadPPC"},
    {ZefraRackAudioStreamTable_V0.data(), 0, Checked(cZefraRack, 5), "ZefraRack"},
    {PemtoAudioStreamTable_V0.data(), 0, Checked(cPemto, 2), "Pemto"},
    {PemtoPPCAudioStreamTable_V0.data(), 0, Checked(cPemto, 2), "PemtoPPC"},
};
