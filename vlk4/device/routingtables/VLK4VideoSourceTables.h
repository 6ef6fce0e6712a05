#pragma once

#include "vlk4/device/VLK4VideoSource.h"
#include "vlk4/device/VLK4VideoSourceEntry.h"
#include "vlk4/device/VLK4VideoSourceTableRow.h"

#include <array>
#include <cstdint>

// The per-device video source tables and their registry. Both are writable: binding a map applies the
// overlay rows of its device name to the base table in place.

inline constexpr uint32_t cVLK4VideoSourceTableRowCount = 10;

extern std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> TrivakUltraVideoSourceTable_V1;
extern std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> DravineVideoSourceTable_V0;
extern std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> KelpoVideoSourceTable_V0;
extern std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> KelpoPPCVideoSourceTable_V0;
extern std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> ZefraQuadVideoSourceTable_V0;
extern std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> ZefraQuadPPCVideoSourceTable_V0;
extern std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> ZefraRackVideoSourceTable_V0;
extern std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> PemtoVideoSourceTable_V0;
extern std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> PemtoPPCVideoSourceTable_V0;
extern std::array<VLK4VideoSourceEntry, cVLK4VideoSourceCount> OskelVideoSourceTable_V0;

extern VLK4VideoSourceTableRow SystemSourceTables[cVLK4VideoSourceTableRowCount];
