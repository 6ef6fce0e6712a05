#include "vlk4/device/routingtables/VLK4AudioSourceTables.h"

#include "vlk4/device/routingtables/VLK4RoutingColumns.h"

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

using Columns = VLK4RoutingColumns<VLK4AudioSourceEntry, cVLK4AudioSourceCount, cColumnCount>;

// One device's cell: the value of the audio input select, or X for a source the device lacks.
constexpr Columns::Cell X = Columns::cAbsentValue;
constexpr auto V = Columns::PresentValue;

// clang-format off
constexpr Columns::Row cSources[cVLK4AudioSourceCount] = {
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

// A source the device has: the slot's own source, the device's value and the source's text.
constexpr VLK4AudioSourceEntry SourceEntry(uint32_t source, const char* text, const Columns::Cell& cell)
{
    return {static_cast<VLK4AudioSource>(source), cell.value, text};
}

constexpr Columns cColumns{cSources, {VLK4_AudioSource_Unused, 0, "Unused"}, SourceEntry};

} // namespace

constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> TrivakUltraAudioSourceTable_V1 =
    cColumns.Expand(cTrivakUltra);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> KelpoAudioSourceTable_V0 =
    cColumns.Expand(cKelpo);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> KelpoPPCAudioSourceTable_V0 =
    cColumns.Expand(cKelpo);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> ZefraQuadAudioSourceTable_V0 =
    cColumns.Expand(cZefraQuad);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> ZefraQuadPPCAudioSourceTable_V0 =
    cColumns.Expand(cZefraQuad);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> ZefraRackAudioSourceTable_V0 =
    cColumns.Expand(cZefraRack);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> PemtoAudioSourceTable_V0 =
    cColumns.Expand(cPemto);
constinit std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> PemtoPPCAudioSourceTable_V0 =
    cColumns.Expand(cPemto);

constinit VLK4AudioSourceTableRow SystemAudioTables[cVLK4AudioSourceTableRowCount] = {
    {TrivakUltraAudioSourceTable_V1.data(), 1, cColumns.Checked(cTrivakUltra, 15), "TrivakUltra"},
    {KelpoAudioSourceTable_V0.data(), 0, cColumns.Checked(cKelpo, 7), "Kelpo"},
    {KelpoPPCAudioSourceTable_V0.data(), 0, cColumns.Checked(cKelpo, 7), "KelpoPPC"},
    {ZefraQuadAudioSourceTable_V0.data(), 0, cColumns.Checked(cZefraQuad, 13), "ZefraQuad"},
    {ZefraQuadPPCAudioSourceTable_V0.data(), 0, cColumns.Checked(cZefraQuad, 13), "ZefraQuadPPC"},
    {ZefraRackAudioSourceTable_V0.data(), 0, cColumns.Checked(cZefraRack, 3), "ZefraRack"},
    {PemtoAudioSourceTable_V0.data(), 0, cColumns.Checked(cPemto, 1), "Pemto"},
    {PemtoPPCAudioSourceTable_V0.data(), 0, cColumns.Checked(cPemto, 1), "PemtoPPC"},
};
