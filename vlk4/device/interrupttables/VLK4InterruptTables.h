#pragma once

#include "vlk4/device/VLK4InterruptSource.h"
#include "vlk4/device/VLK4InterruptTableEntry.h"
#include "vlk4/device/VLK4InterruptTableRow.h"

#include <array>
#include <cstdint>

// The per-device interrupt tables and their registry. Both are writable: binding a vector applies the
// overlay rows of its device name to the base table in place, where every device of that name sees
// them.

inline constexpr uint32_t cVLK4InterruptTableCount = 10;

using VLK4InterruptTable = std::array<VLK4InterruptTableEntry, cVLK4InterruptTableRowCount>;

extern VLK4InterruptTable TrivakUltra_InterruptTable_V1;
extern VLK4InterruptTable Dravine_InterruptTable_V0;
extern VLK4InterruptTable Kelpo_InterruptTable_V0;
extern VLK4InterruptTable KelpoPPC_InterruptTable_V0;
extern VLK4InterruptTable ZefraQuad_InterruptTable_V0;
extern VLK4InterruptTable ZefraQuadPPC_InterruptTable_V0;
extern VLK4InterruptTable ZefraRack_InterruptTable_V0;
extern VLK4InterruptTable Pemto_InterruptTable_V0;
extern VLK4InterruptTable PemtoPPC_InterruptTable_V0;
extern VLK4InterruptTable Oskel_InterruptTable_V0;

extern VLK4InterruptTableRow _SystemInterruptTables[cVLK4InterruptTableCount];
