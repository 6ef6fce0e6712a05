#pragma once

#include "vlk4/device/VLK4AudioSource.h"
#include "vlk4/device/VLK4AudioSourceEntry.h"
#include "vlk4/device/VLK4AudioSourceTableRow.h"

#include <array>
#include <cstdint>

// The per-device audio source tables and their registry. Both are writable: binding a map applies the
// overlay rows of its device name to the base table in place.

inline constexpr uint32_t cVLK4AudioSourceTableRowCount = 8;

extern std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> TrivakUltraAudioSourceTable_V1;
extern std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> KelpoAudioSourceTable_V0;
extern std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> KelpoPPCAudioSourceTable_V0;
extern std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> ZefraQuadAudioSourceTable_V0;
extern std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> ZefraQuadPPCAudioSourceTable_V0;
extern std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> ZefraRackAudioSourceTable_V0;
extern std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> PemtoAudioSourceTable_V0;
extern std::array<VLK4AudioSourceEntry, cVLK4AudioSourceCount> PemtoPPCAudioSourceTable_V0;

extern VLK4AudioSourceTableRow SystemAudioTables[cVLK4AudioSourceTableRowCount];
