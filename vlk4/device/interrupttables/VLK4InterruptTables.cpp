/*
 * Builds, for ten device kinds, a table that leads from an interrupt source to the feature value
 * holding its bit, and a registry of those tables. Each device is described by a short list of
 * source numbers. Expand copies the matching rows of the common source table into a table indexed
 * by source number, and Count gives the registry the length of the same list. A new device
 * therefore needs a list, an expanded table with its declaration, a registry row and a higher
 * cVLK4InterruptTableCount.
 */
#include "vlk4/device/interrupttables/VLK4InterruptTables.h"

#include "vlk4/device/VLK4FeatureTable.h"

#include <array>
#include <cstdint>

// Every device's interrupt table is expanded at compile time from the one table of sources below and
// the list of sources the device has, so the tables are complete before any code runs.

namespace
{

// Says where a source's bit is to be found, not what the bit is, which is why one table can serve
// devices whose bits differ.
struct SourceRow
{
    // Equal to the row's own position. 0 stands for no source and marks an empty row in the
    // expanded tables.
    int32_t source;
    uint32_t feature;
    // Picks one of the feature's values, counted from 0: SDIInput4 has index 3, which in the Zefra
    // Quad's list 0x1000, 0x2000, 0x4000, 0x8000 is 0x8000.
    uint32_t valueIndex;
};

// The feature value that carries each source; the same on every device.
constexpr SourceRow cSources[cVLK4InterruptTableRowCount] = {
    {VLK4_InterruptSource_None, 0, 0},
    {VLK4_InterruptSource_AncExtDone, VLK4_Feature_InterruptSource_AncExtDone, 0},
    {VLK4_InterruptSource_AudioWrap, VLK4_Feature_InterruptSource_AudioWrap, 0},
    {VLK4_InterruptSource_ButtonChange, VLK4_Feature_InterruptSource_ButtonChange, 0},
    {VLK4_InterruptSource_DisplayFifoNotFull, VLK4_Feature_InterruptSource_DisplayFifoNotFull, 0},
    {VLK4_InterruptSource_DriveChange, VLK4_Feature_InterruptSource_DriveChange, 0},
    {VLK4_InterruptSource_IpxFrameDone, VLK4_Feature_InterruptSource_IpxFrameDone, 0},
    {VLK4_InterruptSource_P2PComm1, VLK4_Feature_InterruptSource_P2PComm1, 0},
    {VLK4_InterruptSource_P2PComm2, VLK4_Feature_InterruptSource_P2PComm2, 0},
    {VLK4_InterruptSource_PowerChange, VLK4_Feature_InterruptSource_PowerChange, 0},
    {VLK4_InterruptSource_SDIInput1, VLK4_Feature_InterruptSource_SDIInput, 0},
    {VLK4_InterruptSource_SDIInput1Frame, VLK4_Feature_InterruptSource_SDIInputFrame, 0},
    {VLK4_InterruptSource_SDIInput2, VLK4_Feature_InterruptSource_SDIInput, 1},
    {VLK4_InterruptSource_SDIInput2Frame, VLK4_Feature_InterruptSource_SDIInputFrame, 1},
    {VLK4_InterruptSource_SDIInput3, VLK4_Feature_InterruptSource_SDIInput, 2},
    {VLK4_InterruptSource_SDIInput3Frame, VLK4_Feature_InterruptSource_SDIInputFrame, 2},
    {VLK4_InterruptSource_SDIInput4, VLK4_Feature_InterruptSource_SDIInput, 3},
    {VLK4_InterruptSource_SDIInput4Frame, VLK4_Feature_InterruptSource_SDIInputFrame, 3},
    {VLK4_InterruptSource_SensorDone, VLK4_Feature_InterruptSource_SensorDone, 0},
    {VLK4_InterruptSource_Temp1High, VLK4_Feature_InterruptSource_Temp1High, 0},
    {VLK4_InterruptSource_Temp2High, VLK4_Feature_InterruptSource_Temp2High, 0},
    {VLK4_InterruptSource_VP1AncExtractDone_Field0, VLK4_Feature_InterruptSource_VP1AncExtractDone_Field0, 0},
    {VLK4_InterruptSource_VP1AncExtractDone_Field1, VLK4_Feature_InterruptSource_VP1AncExtractDone_Field1, 0},
    {VLK4_InterruptSource_VP1InputVBI_Field0, VLK4_Feature_InterruptSource_VP1InputVBI_Field0, 0},
    {VLK4_InterruptSource_VP1InputVBI_Field1, VLK4_Feature_InterruptSource_VP1InputVBI_Field1, 0},
    {VLK4_InterruptSource_VP1OutputVBI_Field0, VLK4_Feature_InterruptSource_VP1OutputVBI_Field0, 0},
    {VLK4_InterruptSource_VP1OutputVBI_Field1, VLK4_Feature_InterruptSource_VP1OutputVBI_Field1, 0},
    {VLK4_InterruptSource_VP2AncExtractDone_Field0, VLK4_Feature_InterruptSource_VP2AncExtractDone_Field0, 0},
    {VLK4_InterruptSource_VP2AncExtractDone_Field1, VLK4_Feature_InterruptSource_VP2AncExtractDone_Field1, 0},
    {VLK4_InterruptSource_VP2InputVBI_Field0, VLK4_Feature_InterruptSource_VP2InputVBI_Field0, 0},
    {VLK4_InterruptSource_VP2InputVBI_Field1, VLK4_Feature_InterruptSource_VP2InputVBI_Field1, 0},
    {VLK4_InterruptSource_VP2OutputVBI_Field0, VLK4_Feature_InterruptSource_VP2OutputVBI_Field0, 0},
    {VLK4_InterruptSource_VP2OutputVBI_Field1, VLK4_Feature_InterruptSource_VP2OutputVBI_Field1, 0},
    {VLK4_InterruptSource_VideoOutput, VLK4_Feature_InterruptSource_VideoOutput, 0},
    {VLK4_InterruptSource_VideoOutputFrame, VLK4_Feature_InterruptSource_VideoOutputFrame, 0},
    {VLK4_InterruptSource_VideoOutputFrame2, VLK4_Feature_InterruptSource_VideoOutputFrame2, 0},
    {VLK4_InterruptSource_VideoOutputFrame4, VLK4_Feature_InterruptSource_VideoOutputFrame4, 0},
    // The devices' tables carry the frame pulse on the video output interrupt.
    {VLK4_InterruptSource_VideoOutputFramePulse, VLK4_Feature_InterruptSource_VideoOutput, 0},
};

// Expand looks a source up as cSources[source] without searching, so number and position must
// agree. A forgotten row is caught as well: the rows after it shift up, and the place left at the
// end is zero-filled, giving source 0 where 37 is expected.
constexpr bool RowsInSourceOrder()
{
    for (uint32_t i = 0; i < cVLK4InterruptTableRowCount; ++i)
    {
        if (cSources[i].source != static_cast<int32_t>(i))
        {
            return false;
        }
    }
    return true;
}

static_assert(RowsInSourceOrder(), "row i of the source table must describe source i");

// The sources each device has, in ascending order.
// clang-format off
constexpr int32_t cTrivakUltraSources[] = {10, 11, 33, 34, 35, 37};
// Only the per-field sources of VP1 and VP2, twelve in all; Oskel's list is the same.
constexpr int32_t cDravineSources[] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
constexpr int32_t cKelpoSources[] = {6, 10, 11, 12, 13, 14, 15, 16, 17, 33, 34};
// Kelpo's list without 6, IpxFrameDone.
constexpr int32_t cKelpoPPCSources[] = {10, 11, 12, 13, 14, 15, 16, 17, 33, 34};
constexpr int32_t cZefraQuadSources[] = {1, 2, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 33, 34};
constexpr int32_t cZefraQuadPPCSources[] = {1, 2, 3, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 33, 34};
constexpr int32_t cZefraRackSources[] = {3, 4, 5, 9, 10, 11, 12, 13, 19, 20, 33, 34};
constexpr int32_t cPemtoSources[] = {2, 7, 8, 18, 33, 34, 35, 36, 37};
// Pemto's list with 3, 5 and 9 added: button, drive and power change. Sources 33 and 37 both lead
// to value 0 of the VideoOutput feature, so they share one bit.
constexpr int32_t cPemtoPPCSources[] = {2, 3, 5, 7, 8, 9, 18, 33, 34, 35, 36, 37};
constexpr int32_t cOskelSources[] = {21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32};
// clang-format on

// A device's table: the rows of its sources as the source table gives them, every other row zero.
template <size_t N> constexpr VLK4InterruptTable Expand(const int32_t (&sources)[N])
{
    // Rows start at zero, so a source the device lacks reads as source 0.
    VLK4InterruptTable table{};
    for (int32_t source : sources)
    {
        // 0 is refused along with numbers past the end, because it would fill row 0 with a source
        // that reads as empty. The tables are constinit, so reaching a throw here stops the build
        // instead of raising anything at run time.
        if (source <= 0 || source >= static_cast<int32_t>(cVLK4InterruptTableRowCount))
        {
            throw "a device source outside the interrupt table";
        }
        // This test works because a filled row holds its own number, which is at least 1. A
        // repeated source would leave the table itself unchanged but make Count larger than the
        // number of rows filled.
        if (table[source].source != 0)
        {
            throw "a device source listed twice";
        }
        const SourceRow& row = cSources[source];
        // For source 16 this fills row 16 with source 16, the SDIInput feature and value index 3.
        table[source] = {row.source, row.feature, row.valueIndex};
    }
    return table;
}

// The registry counts the rows a device's table fills.
template <size_t N> constexpr uint32_t Count(const int32_t (&)[N])
{
    // The length equals the number of filled rows only because Expand rejects repeats and numbers
    // out of range; TrivakUltra's six sources give 6.
    return static_cast<uint32_t>(N);
}

} // namespace

// constinit without const: the values are set at compile time, yet the table can still be written
// at run time. The list expanded here must be the one passed to Count in the registry.
constinit VLK4InterruptTable TrivakUltra_InterruptTable_V1 = Expand(cTrivakUltraSources);
constinit VLK4InterruptTable Dravine_InterruptTable_V0 = Expand(cDravineSources);
constinit VLK4InterruptTable Kelpo_InterruptTable_V0 = Expand(cKelpoSources);
constinit VLK4InterruptTable KelpoPPC_InterruptTable_V0 = Expand(cKelpoPPCSources);
constinit VLK4InterruptTable ZefraQuad_InterruptTable_V0 = Expand(cZefraQuadSources);
constinit VLK4InterruptTable ZefraQuadPPC_InterruptTable_V0 = Expand(cZefraQuadPPCSources);
constinit VLK4InterruptTable ZefraRack_InterruptTable_V0 = Expand(cZefraRackSources);
constinit VLK4InterruptTable Pemto_InterruptTable_V0 = Expand(cPemtoSources);
constinit VLK4InterruptTable PemtoPPC_InterruptTable_V0 = Expand(cPemtoPPCSources);
constinit VLK4InterruptTable Oskel_InterruptTable_V0 = Expand(cOskelSources);

// Each row points at its device's table instead of copying it, so a later change to the table is
// seen through the registry; the count comes from the list and does not follow such a change by
// itself. The number after the pointer agrees with the V suffix of the table's name. Keep the row
// count and cVLK4InterruptTableCount in step: with a row too few this still compiles and leaves
// the last row unfilled.
constinit VLK4InterruptTableRow _SystemInterruptTables[cVLK4InterruptTableCount] = {
    {TrivakUltra_InterruptTable_V1.data(), 1, Count(cTrivakUltraSources), "TrivakUltra"},
    {Dravine_InterruptTable_V0.data(), 0, Count(cDravineSources), "Dravine"},
    {Kelpo_InterruptTable_V0.data(), 0, Count(cKelpoSources), "Kelpo"},
    {KelpoPPC_InterruptTable_V0.data(), 0, Count(cKelpoPPCSources), "KelpoPPC"},
    {ZefraQuad_InterruptTable_V0.data(), 0, Count(cZefraQuadSources), "ZefraQuad"},
    {ZefraQuadPPC_InterruptTable_V0.data(), 0, Count(cZefraQuadPPCSources), "ZefraQuadPPC"},
    {ZefraRack_InterruptTable_V0.data(), 0, Count(cZefraRackSources), "ZefraRack"},
    {Pemto_InterruptTable_V0.data(), 0, Count(cPemtoSources), "Pemto"},
    {PemtoPPC_InterruptTable_V0.data(), 0, Count(cPemtoPPCSources), "PemtoPPC"},
    {Oskel_InterruptTable_V0.data(), 0, Count(cOskelSources), "Oskel"},
};
