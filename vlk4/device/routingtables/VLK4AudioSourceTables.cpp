#include "vlk4/device/routingtables/VLK4AudioSourceTables.h"

#include <array>
#include <cstdint>

// Every device's audio source table is expanded at compile time from the one source-by-device table
// below, so the tables are complete before any code runs.

namespace
{

// The columns of the source-by-device table. Kelpo and Kelpo PPC have the same table, as have Zefra
// Quad and Zefra Quad PPC, and Pemto and Pemto PPC.
enum Column
{
    cTrivakUltra,
    cKelpo,
    cZefraQuad,
    cZefraRack,
    cPemto,
    cColumnCount
};

// One device's cell: the value of the audio input select, or X for a source the device lacks.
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

struct SourceRow
{
    uint32_t source;
    const char* text;
    Cell cells[cColumnCount];
};

// clang-format off
constexpr SourceRow cSources[cVLK4AudioSourceCount] = {
    //    text            Trivak   Kelpo    ZefraQ   ZefraR   Pemto
    {0,   "Unused",       {X,       X,       X,       X,       X}},
    {1,   "AES In",       {V(0x00), V(0x00), V(0x00), V(0x00), V(0x00)}},
    {2,   "Expansion 1",  {V(0x20), X,       X,       X,       X}},
    {3,   "Expansion 2",  {V(0x30), X,       X,       X,       X}},
    {4,   "SDI In 1",     {V(0x10), V(0x10), V(0x10), V(0x10), X}},
    {5,   "SDI In 1A",    {V(0x10), V(0x10), V(0x10), X,       X}},
    {6,   "SDI In 1B",    {V(0x14), V(0x14), V(0x14), X,       X}},
    {7,   "SDI In 2",     {V(0x11), V(0x11), V(0x11), V(0x11), X}},
    {8,   "SDI In 2A",    {V(0x11), V(0x11), V(0x11), X,       X}},
    {9,   "SDI In 2B",    {V(0x15), V(0x15), V(0x15), X,       X}},
    {10,  "SDI In 3",     {V(0x12), X,       V(0x12), X,       X}},
    {11,  "SDI In 3A",    {V(0x12), X,       V(0x12), X,       X}},
    {12,  "SDI In 3B",    {V(0x16), X,       V(0x16), X,       X}},
    {13,  "SDI In 4",     {V(0x13), X,       V(0x13), X,       X}},
    {14,  "SDI In 4A",    {V(0x13), X,       V(0x13), X,       X}},
    {15,  "SDI In 4B",    {V(0x17), X,       V(0x17), X,       X}},
};
// clang-format on

constexpr bool RowsInSourceOrder()
{
    for (uint32_t i = 0; i < cVLK4AudioSourceCount; ++i)
    {
        if (cSources[i].source != i)
        {
            return false;
        }
    }
    return true;
}

static_assert(RowsInSourceOrder(), "row i of the source table must describe source i");

constexpr std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> Expand(Column column)
{
    std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> table{};
    for (uint32_t i = 0; i < cVLK4AudioSourceCount; ++i)
    {
        const Cell& cell = cSources[i].cells[column];
        if (cell.present)
        {
            table[i] = {static_cast<VLK4AudioSource>(i), cell.value, cSources[i].text};
        }
        else
        {
            table[i] = {VLK4_AudioSource_Unused, 0, "Unused"};
        }
    }
    return table;
}

// A base table's count is the number of sources the device has; the registry states it, the column
// must agree.
consteval uint32_t Checked(Column column, uint32_t count)
{
    uint32_t present = 0;
    for (const SourceRow& row : cSources)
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

constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> TrivakUltraAudioSourceTable_V1 =
    Expand(cTrivakUltra);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> KelpoAudioSourceTable_V0 = Expand(cKelpo);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> KelpoPPCAudioSourceTable_V0 =
    Expand(cKelpo);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> ZefraQuadAudioSourceTable_V0 =
    Expand(cZefraQuad);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> ZefraQuadPPCAudioSourceTable_V0 =
    Expand(cZefraQuad);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> ZefraRackAudioSourceTable_V0 =
    Expand(cZefraRack);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> PemtoAudioSourceTable_V0 = Expand(cPemto);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> PemtoPPCAudioSourceTable_V0 =
    Expand(cPemto);

constinit VLK4AudioSourceTableRow SystemAudioTables[cVLK4AudioSourceTableRowCount] = {
    {TrivakUltraAudioSourceTable_V1.data(), 1, Checked(cTrivakUltra, 15), "TrivakUltra"},
    {KelpoAudioSourceTable_V0.data(), 0, Checked(cKelpo, 7), "Kelpo"},
    {KelpoPPCAudioSourceTable_V0.data(), 0, Checked(cKelpo, 7), "KelpoPPC"},
    {ZefraQuadAudioSourceTable_V0.data(), 0, Checked(cZefraQuad, 13), "ZefraQuad"},
    {ZefraQuadPPCAudioSourceTable_V0.data(), 0, Checked(cZefraQuad, 13), "ZefraQuadPPC"},
    {ZefraRackAudioSourceTable_V0.data(), 0, Checked(cZefraRack, 3), "ZefraRack"},
    {PemtoAudioSourceTable_V0.data(), 0, Checked(cPemto, 1), "Pemto"},
    {PemtoPPCAudioSourceTable_V0.data(), 0, Checked(cPemto, 1), "PemtoPPC"},
};
