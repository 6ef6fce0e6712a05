#pragma once

#include "vlk4/device/VLK4AudioStream.h"
#include "vlk4/device/VLK4AudioStreamEntry.h"
#include "vlk4/device/VLK4AudioStreamTableRow.h"

#include <array>
#include <cstdint>

// The per-device audio stream tables and their registry. Both are writable: binding a map applies the
// overlay rows of its device name to the base table in place.

inline constexpr uint32_t cVLK4AudioStreamTableRowCount = 8;

extern std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> TrivakUltraAudioStreamTable_V1;
extern std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> KelpoAudioStreamTable_V0;
extern std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> KelpoPPCAudioStreamTable_V0;
extern std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> ZefraQuadAudioStreamTable_V0;
extern std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> ZefraQuadPPCAudioStreamTable_V0;
extern std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> ZefraRackAudioStreamTable_V0;
extern std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> PemtoAudioStreamTable_V0;
extern std::array<VLK4AudioStreamEntry, cVLK4AudioStreamCount> PemtoPPCAudioStreamTable_V0;

extern VLK4AudioStreamTableRow SystemStreamTables[cVLK4AudioStreamTableRowCount];
