// Every block's register index, built as a register browser builds it before the block is initialised
// (no video source map), walked row for row: its counts, the arguments every entry shares, and the
// entries each block is known by. Blocks whose class does not show its index yet are built from their
// table through a test block.

#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "tests/vlk4/driver/VLK4RegisterIndexTestBlock.h"
#include "vlk4/widgets/VLK4SDRAMWidget.h"
#include "vlk4/widgets/VLK4ExpansionSlotWidget.h"
#include "vlk4/widgets/VLK4SystemMonitorWidget.h"
#include "vlk4/widgets/VLK4HardwareRegistersWidget.h"
#include "vlk4/widgets/VLK4KelpoControlWidget.h"
#include "vlk4/widgets/VLK4RQ7BootWidget.h"
#include "vlk4/widgets/VLK4AESControlWidget.h"
#include "vlk4/widgets/VLK4AnalogComponentInWidget.h"
#include "vlk4/widgets/VLK4AnalogComponentOutWidget.h"
#include "vlk4/widgets/VLK4AncExtractorV2Widget.h"
#include "vlk4/widgets/VLK4AncInserterV2Widget.h"
#include "vlk4/widgets/VLK4AudioBufferWidget.h"
#include "vlk4/widgets/VLK4BayerFramerWidget.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4ConfigFPGAWidget.h"
#include "vlk4/widgets/VLK4DeBayerV2Widget.h"
#include "vlk4/widgets/VLK4DeBayerWidget.h"
#include "vlk4/widgets/VLK4DualLinkInWidget.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4FastPreviewWidget.h"
#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"
#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutExpWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutTuWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutV2Widget.h"
#include "vlk4/widgets/VLK4HDMI4kOutWidget.h"
#include "vlk4/widgets/VLK4HDMIInAdv7619Widget.h"
#include "vlk4/widgets/VLK4HDMIInWidget.h"
#include "vlk4/widgets/VLK4HDMIOutWidget.h"
#include "vlk4/widgets/VLK4HistogramWidget.h"
#include "vlk4/widgets/VLK4LTCIOWidget.h"
#include "vlk4/widgets/VLK4LUT1DWidget.h"
#include "vlk4/widgets/VLK4P2PCommWidget.h"
#include "vlk4/widgets/VLK4PanelDisplayWidget.h"
#include "vlk4/widgets/VLK4PemtoBootWidget.h"
#include "vlk4/widgets/VLK4PemtoControlWidget.h"
#include "vlk4/widgets/VLK4ProResDecoderWidget.h"
#include "vlk4/widgets/VLK4ProResEncoderWidget.h"
#include "vlk4/widgets/VLK4PtoIConverterWidget.h"
#include "vlk4/widgets/VLK4RawCalibrationWidget.h"
#include "vlk4/widgets/VLK4SDIInputV2Widget.h"
#include "vlk4/widgets/VLK4SDIInputV3Widget.h"
#include "vlk4/widgets/VLK4SDIOutputV2Widget.h"
#include "vlk4/widgets/VLK4SDIOutputV3Widget.h"
#include "vlk4/widgets/VLK4Scaler4k2kWidget.h"
#include "vlk4/widgets/VLK4Scaler4kWidget.h"
#include "vlk4/widgets/VLK4SensorReceiverWidget.h"
#include "vlk4/widgets/VLK4Si5338Widget.h"
#include "vlk4/widgets/VLK4SimpleKeyerWidget.h"
#include "vlk4/widgets/VLK4TUDeinterlacerWidget.h"
#include "vlk4/widgets/VLK4TestSignalWidget.h"
#include "vlk4/widgets/VLK4TimeCodeBurnWidget.h"
#include "vlk4/widgets/VLK4UFCWidget.h"
#include "vlk4/widgets/VLK4ZefraQuadBootWidget.h"
#include "vlk4/widgets/VLK4ZefraQuadControlWidget.h"
#include "vlk4/widgets/VLK4ZefraRackBootWidget.h"
#include "vlk4/widgets/VLK4ZefraRackControlWidget.h"
#include "vlk4/widgets/VLK4ReferenceInputWidget.h"
#include "vlk4/widgets/VLK4LTCControlWidget.h"
#include "vlk4/widgets/VLK4TimeCodeGenWidget.h"
#include "vlk4/widgets/VLK4AudioCrosspointOskelWidget.h"
#include "vlk4/widgets/VLK4AudioProcOskelWidget.h"
#include "vlk4/widgets/VLK4AudioMixDownOskelWidget.h"
#include "vlk4/widgets/VLK4AudioMemoryOskelWidget.h"
#include "vlk4/widgets/VLK4ADAV801Widget.h"
#include "vlk4/widgets/VLK4DolbyWidget.h"
#include "vlk4/widgets/VLK4EmbeddedAudioInWidget.h"
#include "vlk4/widgets/VLK4AudioMemoryWidget.h"
#include "vlk4/widgets/VLK4AudioOutExpansionWidget.h"
#include "vlk4/widgets/VLK4AudioOutMainWidget.h"
#include "vlk4/widgets/VLK4GlobalAudioWidget.h"
#include "vlk4/widgets/VLK4CVTDeinterlacerWidget.h"
#include "vlk4/widgets/VLK4CTLFrameRateConverterWidget.h"
#include "vlk4/widgets/VLK4IntopixJP2KDecWidget.h"
#include "vlk4/widgets/VLK4IMBLVDSOutWidget.h"
#include "vlk4/widgets/VLK4RGBProcAmpWidget.h"
#include "vlk4/widgets/VLK4GhostbusterWidget.h"
#include "vlk4/widgets/VLK4ROICursorGenWidget.h"
#include "vlk4/widgets/VLK4MixerKeyerWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Maker = std::function<std::unique_ptr<VLK4Widget>()>;

// Gives a maker for a block class, which must derive from VLK4Widget and have a default
// constructor. Nothing is constructed until the maker is called, so the table of blocks below
// costs no widgets while it is initialised.
template <typename Block> Maker Class()
{
    return [] { return std::make_unique<Block>(); };
}

// The maker keeps a reference to the table, not a copy, so the object passed must outlive the
// maker. Its rows are first looked at when the block is made, which happens inside a running test,
// after the namespace-scope objects of the program are initialised.
Maker Table(const VLK4RegisterIndexTable& rows)
{
    return [&rows] { return std::make_unique<VLK4RegisterIndexTestBlock>(rows, nullptr); };
}

// One block of the walk. The label is the key by which the spot tables below find the block, so it
// must be unique and spelt the same in both places.
struct BlockRow
{
    const char* label;
    Maker make;
    // Registers, fields, literal named values, input-select fields, virtual registers.
    VLK4RegisterIndexCounts counts;
};

// The first two counts are inclusive. Scaler4k2k has 4 registers, one of them virtual, and 12
// fields, four of them input selects. The third count holds only names written in the table, since
// a select gets none without a map. A row added, removed or changed here also moves the grand
// totals at the end of the counting test, which have to be brought along.
const BlockRow cBlocks[] = {
    {"UFC", Class<VLK4UFCWidget>(), {54, 123, 91, 1, 0}},
    {"Scaler4k2k", Class<VLK4Scaler4k2kWidget>(), {4, 12, 18, 4, 1}},
    {"C763If", Table(cVLK4C763IfRegisterIndex), {7, 18, 13, 1, 0}},
    {"CVTDeinterlacer", Class<VLK4CVTDeinterlacerWidget>(), {18, 43, 78, 0, 0}},
    {"CTLFrameRateConverter", Class<VLK4CTLFrameRateConverterWidget>(), {9, 18, 24, 0, 0}},
    {"AncExtractor", Table(cVLK4AncExtractorRegisterIndex), {32, 180, 277, 1, 3}},
    {"AncExtractorV2", Class<VLK4AncExtractorV2Widget>(), {32, 180, 277, 1, 3}},
    {"AncInserter", Table(cVLK4AncInserterRegisterIndex), {18, 40, 71, 1, 3}},
    {"AncInserterV2", Class<VLK4AncInserterV2Widget>(), {18, 40, 71, 1, 3}},
    {"ProResEncoder", Class<VLK4ProResEncoderWidget>(), {38, 77, 23, 4, 2}},
    {"ProResDecoder", Class<VLK4ProResDecoderWidget>(), {19, 54, 12, 0, 1}},
    {"IntopixJP2KDec", Class<VLK4IntopixJP2KDecWidget>(), {18, 25, 9, 0, 0}},
    {"SDIInput", Table(cVLK4SDIInputRegisterIndex), {14, 31, 64, 0, 1}},
    {"SDIInputV3", Class<VLK4SDIInputV3Widget>(), {14, 28, 36, 0, 0}},
    {"SDIOutput", Table(cVLK4SDIOutputRegisterIndex), {21, 50, 63, 2, 3}},
    {"SDIOutputV3", Class<VLK4SDIOutputV3Widget>(), {21, 60, 67, 2, 2}},
    {"HDMIIn", Class<VLK4HDMIInWidget>(), {15, 38, 69, 0, 0}},
    {"HDMIInAdv7619", Class<VLK4HDMIInAdv7619Widget>(), {17, 49, 90, 0, 0}},
    {"HDMIOut", Class<VLK4HDMIOutWidget>(), {20, 39, 49, 1, 0}},
    {"HDMI4kOut", Class<VLK4HDMI4kOutWidget>(), {49, 38, 34, 4, 8}},
    {"HDMI4kOutV2", Class<VLK4HDMI4kOutV2Widget>(), {21, 51, 42, 1, 10}},
    {"HDMI4kOutExp", Class<VLK4HDMI4kOutExpWidget>(), {1, 2, 5, 0, 0}},
    {"FrameBufferBase", Table(cVLK4FrameBufferBaseRegisterIndex), {21, 37, 50, 1, 1}},
    {"CSC", Class<VLK4CSCWidget>(), {21, 25, 15, 1, 3}},
    {"DualLinkIn", Class<VLK4DualLinkInWidget>(), {6, 13, 12, 2, 1}},
    {"DualLinkOut", Class<VLK4DualLinkOutWidget>(), {6, 12, 14, 1, 1}},
    {"DualSyncGenerator", Table(cVLK4DualSyncGeneratorRegisterIndex), {6, 20, 72, 0, 0}},
    {"Genlock", Table(cVLK4GenlockRegisterIndex), {2, 9, 16, 0, 0}},
    {"Si5338", Class<VLK4Si5338Widget>(), {2, 12, 17, 0, 0}},
    {"ReferenceInput", Class<VLK4ReferenceInputWidget>(), {1, 3, 14, 0, 0}},
    {"LTCControl", Class<VLK4LTCControlWidget>(), {6, 3, 9, 0, 0}},
    {"LTCIO", Class<VLK4LTCIOWidget>(), {7, 6, 15, 0, 1}},
    {"TimeCodeBurn", Class<VLK4TimeCodeBurnWidget>(), {5, 7, 24, 1, 1}},
    {"AnalogVideoIn", Table(cVLK4AnalogVideoInRegisterIndex), {2, 13, 39, 0, 0}},
    {"AnalogVideoOut", Table(cVLK4AnalogVideoOutRegisterIndex), {2, 7, 39, 0, 0}},
    {"IMBLVDSOut", Class<VLK4IMBLVDSOutWidget>(), {11, 8, 21, 0, 0}},
    {"PanelDisplay", Class<VLK4PanelDisplayWidget>(), {8, 18, 36, 1, 2}},
    {"PtoIConverter", Class<VLK4PtoIConverterWidget>(), {8, 13, 0, 0, 0}},
    {"AudioCrosspointOskel", Class<VLK4AudioCrosspointOskelWidget>(), {56, 224, 232, 0, 0}},
    {"AudioProcOskel", Class<VLK4AudioProcOskelWidget>(), {117, 468, 0, 0, 0}},
    {"AudioMixDownOskel", Class<VLK4AudioMixDownOskelWidget>(), {16, 64, 232, 0, 0}},
    {"AudioMemoryOskel", Class<VLK4AudioMemoryOskelWidget>(), {57, 113, 0, 0, 0}},
    {"ADAV801", Class<VLK4ADAV801Widget>(), {2, 43, 88, 0, 0}},
    {"AESControl", Class<VLK4AESControlWidget>(), {3, 27, 33, 0, 0}},
    {"Dolby", Class<VLK4DolbyWidget>(), {6, 9, 4, 0, 1}},
    {"EmbeddedAudioIn", Class<VLK4EmbeddedAudioInWidget>(), {8, 22, 44, 0, 0}},
    {"AudioBuffer", Class<VLK4AudioBufferWidget>(), {39, 52, 44, 0, 1}},
    {"AudioMemory", Class<VLK4AudioMemoryWidget>(), {21, 39, 4, 0, 0}},
    {"AudioOutExpansion", Class<VLK4AudioOutExpansionWidget>(), {7, 15, 30, 0, 0}},
    {"AudioOutMain", Class<VLK4AudioOutMainWidget>(), {2, 16, 32, 0, 0}},
    {"GlobalAudio", Class<VLK4GlobalAudioWidget>(), {6, 52, 96, 0, 0}},
    {"RQ7Boot", Class<VLK4RQ7BootWidget>(), {6, 14, 12, 0, 0}},
    {"ZefraQuadBoot", Class<VLK4ZefraQuadBootWidget>(), {24, 71, 3, 0, 0}},
    {"ZefraRackBoot", Class<VLK4ZefraRackBootWidget>(), {24, 80, 5, 0, 0}},
    {"PemtoBoot", Class<VLK4PemtoBootWidget>(), {28, 73, 20, 0, 0}},
    {"ConfigFPGA", Class<VLK4ConfigFPGAWidget>(), {11, 0, 0, 0, 0}},
    {"KelpoControl", Class<VLK4KelpoControlWidget>(), {14, 41, 4, 0, 0}},
    {"ZefraQuadControl", Class<VLK4ZefraQuadControlWidget>(), {11, 46, 4, 0, 0}},
    {"ZefraRackControl", Class<VLK4ZefraRackControlWidget>(), {9, 14, 0, 0, 0}},
    {"PemtoControl", Class<VLK4PemtoControlWidget>(), {15, 46, 4, 0, 2}},
    {"HardwareRegisters", Class<VLK4HardwareRegistersWidget>(), {5, 12, 11, 0, 0}},
    {"SystemMonitor", Class<VLK4SystemMonitorWidget>(), {3, 8, 8, 0, 0}},
    {"ExpansionSlot", Class<VLK4ExpansionSlotWidget>(), {6, 14, 0, 0, 0}},
    {"SDRAM", Class<VLK4SDRAMWidget>(), {8, 12, 20, 0, 0}},
    {"P2PComm", Class<VLK4P2PCommWidget>(), {4, 6, 8, 0, 0}},
    {"Histogram", Class<VLK4HistogramWidget>(), {22, 27, 23, 1, 4}},
    {"RGBProcAmp", Class<VLK4RGBProcAmpWidget>(), {31, 44, 18, 0, 0}},
    {"LUT1D", Class<VLK4LUT1DWidget>(), {5, 3, 0, 1, 3}},
    {"Ghostbuster", Class<VLK4GhostbusterWidget>(), {22, 13, 16, 0, 0}},
    {"TestSignal", Class<VLK4TestSignalWidget>(), {16, 37, 8, 0, 1}},
    {"ROICursorGen", Class<VLK4ROICursorGenWidget>(), {3, 10, 10, 0, 0}},
    {"SimpleKeyer", Class<VLK4SimpleKeyerWidget>(), {3, 5, 0, 0, 0}},
    {"MixerKeyer", Class<VLK4MixerKeyerWidget>(), {4, 13, 28, 0, 0}},
    {"BayerFramer", Class<VLK4BayerFramerWidget>(), {3, 6, 2, 0, 0}},
    {"DeBayer", Class<VLK4DeBayerWidget>(), {5, 12, 4, 1, 0}},
    {"DeBayerV2", Class<VLK4DeBayerV2Widget>(), {5, 14, 4, 1, 0}},
    {"FastPreview", Class<VLK4FastPreviewWidget>(), {3, 4, 6, 2, 1}},
    {"RawCalibration", Class<VLK4RawCalibrationWidget>(), {8, 6, 0, 0, 0}},
    {"SensorReceiver", Class<VLK4SensorReceiverWidget>(), {6, 18, 10, 0, 0}},
    {"SyncGenerator", Table(cVLK4SyncGeneratorRegisterIndex), {5, 16, 95, 0, 0}},
    {"TimeCodeGen", Class<VLK4TimeCodeGenWidget>(), {27, 51, 82, 0, 0}},
    // Unplaced, every core's sections stand at relative word 0.
    {"Scaler4k", Class<VLK4Scaler4kWidget>(), {122, 152, 0, 0, 0}},
};

// Each block built once for the whole test program.
VLK4Widget& Built(const std::string& label)
{
    // The tests in this file share these blocks, so a test may read them but must not change them.
    // A block is made at its first use, and the references handed out stay valid because each
    // block is held by its own pointer for the rest of the program.
    static std::map<std::string, std::unique_ptr<VLK4Widget>> built;
    auto found = built.find(label);
    if (found == built.end())
    {
        for (const BlockRow& row : cBlocks)
        {
            if (label == row.label)
            {
                // The position of the new entry replaces the end marker, which is how the check
                // after the loop tells a known label from an unknown one.
                found = built.emplace(label, row.make()).first;
                // The index is built by the first count, not by the constructor, and reading the
                // records does not start it. Without this call every caller would see an empty
                // index, since the tests below go straight to GetRegister and GetRegisters.
                found->second->GetNumberOfRegisters();
            }
        }
    }
    // A label that is not in the table ends up here, for example after a block was renamed in one
    // place only.
    if (found == built.end())
    {
        // The failure is recorded without leaving the function, since a fatal assertion needs a
        // function that returns nothing and this one owes its caller a reference.
        ADD_FAILURE() << "no block " << label;
        static VLK4RegisterIndexTestBlock none({}, nullptr);
        return none;
    }
    return *found->second;
}

// Walks every register, field and named value of every block, counts them afresh and compares the
// result with the block's row. Rules that hold for all entries are checked on the way, and sums
// over all blocks are compared at the end, so a change to a single field of one table shows up
// both under that block's label and in the totals.
TEST(VLK4RegisterIndexWalkTest, EveryBlockAddsItsCountsAndTheArgumentsAllEntriesShare)
{
    VLK4RegisterIndexCounts total;
    // Over all blocks: write-only and read-only registers, fields of each type and fields shown in
    // hexadecimal, and those of them narrower than a byte (only the scaler cores' link fields).
    std::size_t writeOnly = 0;
    std::size_t readOnly = 0;
    std::size_t narrowHexadecimal = 0;
    // A type gets its key only when a field of that type is met. The comparison at the end
    // therefore fails for an unexpected type as well as for a wrong number.
    std::map<VLK4FieldType, std::size_t> types;
    std::size_t hexadecimal = 0;
    for (const BlockRow& row : cBlocks)
    {
        SCOPED_TRACE(row.label);
        const VLK4Widget& block = Built(row.label);
        VLK4RegisterIndexCounts counts;
        for (const VLK4RegisterInfo& reg : block.GetRegisters())
        {
            SCOPED_TRACE(reg.GetRegisterName());
            ++counts.registers;
            EXPECT_EQ(1u, reg.GetRegisterRange());
            EXPECT_EQ("", reg.GetRegisterDescription());
            // Read-only and write-only exclude each other, and both are properties of hardware
            // registers. A virtual register carries neither mark.
            if (reg.IsRegisterReadOnly())
            {
                ++readOnly;
                EXPECT_TRUE(reg.IsRegisterHardware());
                EXPECT_FALSE(reg.IsRegisterWriteOnly());
            }
            // For two truth values, unequal means exactly one is set: a register is either
            // hardware or virtual, never both and never neither.
            EXPECT_NE(reg.IsRegisterHardware(), reg.IsRegisterVirtual());
            if (reg.IsRegisterWriteOnly())
            {
                ++writeOnly;
                EXPECT_TRUE(reg.IsRegisterHardware());
            }
            // A virtual register is also counted in the register total above. It has a word and
            // perhaps a name, but no bit fields, so a field row placed after a virtual register in
            // a table fails here.
            if (reg.IsRegisterVirtual())
            {
                ++counts.virtualRegisters;
                EXPECT_EQ(0u, reg.GetNumberOfFields());
            }
            for (unsigned long f = 0; f < reg.GetNumberOfFields(); ++f)
            {
                SCOPED_TRACE(reg.GetFieldName(f));
                ++counts.fields;
                // Added before it is known whether the field is an input select. That does no harm
                // to the count of literal names, because a select without a map has no values,
                // which is checked further down.
                counts.values += reg.GetNumberOfEnumValues(f);
                ++types[reg.GetFieldType(f)];
                if (reg.GetFieldDisplayPreference(f) == VLK4_FieldDisplayPreference_Hexadecimal)
                {
                    ++hexadecimal;
                    // Narrower than a byte means fewer than 8 bits. The 3-bit "Loopback" and the
                    // 6-bit "Tx Lane Up" of the scaler count, an 8-bit input select does not.
                    narrowHexadecimal += reg.GetFieldSize(f) < 8 ? 1 : 0;
                }
                // Only signed fixed-point fields have fraction bits, and all of them have 24. For
                // the unsigned and signed integer fields the size must be 0.
                EXPECT_EQ(reg.GetFieldType(f) == VLK4_FieldType_SignedFixedPoint ? 24u : 0u,
                          reg.GetSignificandSize(f));
                // A field must end inside its 32-bit word. One at bit 24 with 8 bits reaches
                // exactly 32 and passes, one at bit 25 with 8 bits would not. Overlap with other
                // fields is not checked here, as some registers hold fields that share bits.
                EXPECT_LE(reg.GetFieldOffset(f) + reg.GetFieldSize(f), 32u);
                for (unsigned long v = 0; v < reg.GetNumberOfEnumValues(f); ++v)
                {
                    EXPECT_EQ("", reg.GetEnumDescription(f, v));
                }
                // A description is what marks an input select; ordinary fields have none. The name
                // is no guide: IMBLVDSOut has a register called "InputSelect" at word 63 with two
                // fields, yet its row counts no selects, because those fields are plain ones.
                if (reg.GetFieldDescription(f).empty())
                {
                    continue;
                }
                // An input select: one byte of the block's input-select word, no names without a map.
                ++counts.inputSelectFields;
                EXPECT_EQ("Current input source widget", reg.GetFieldDescription(f));
                // The selects stand at word 63 in blocks such as UFC and at word 32 in
                // ProResEncoder. These are words, not indexes: the UFC's register at word 63 has
                // index 53.
                EXPECT_TRUE(reg.GetRegisterOffset() == 63 || reg.GetRegisterOffset() == 32);
                // Together with the width of 8 this allows the bits 0, 8, 16 and 24, so one
                // register holds at most four selects that do not overlap, as in ProResEncoder.
                EXPECT_EQ(0u, reg.GetFieldOffset(f) % 8);
                EXPECT_EQ(8u, reg.GetFieldSize(f));
                EXPECT_EQ(VLK4_FieldType_Unsigned, reg.GetFieldType(f));
                EXPECT_EQ(VLK4_FieldDisplayPreference_Hexadecimal, reg.GetFieldDisplayPreference(f));
                // These blocks are built with no video source map, and the names of a select come
                // only from that map. A name found here would mean that a table spells out sources
                // that depend on the device.
                EXPECT_EQ(0u, reg.GetNumberOfEnumValues(f));
            }
        }
        // The five counts are compared one by one, so a failure says which of them is off. The
        // trace adds the block's label.
        EXPECT_EQ(row.counts.registers, counts.registers);
        EXPECT_EQ(row.counts.fields, counts.fields);
        EXPECT_EQ(row.counts.values, counts.values);
        EXPECT_EQ(row.counts.inputSelectFields, counts.inputSelectFields);
        EXPECT_EQ(row.counts.virtualRegisters, counts.virtualRegisters);
        // The totals are summed from what was counted, not from the expected rows, so they test
        // the blocks a second time and do not merely repeat the table.
        total.registers += counts.registers;
        total.fields += counts.fields;
        total.values += counts.values;
        total.inputSelectFields += counts.inputSelectFields;
        total.virtualRegisters += counts.virtualRegisters;
    }
    // In the order of the rows' counts: registers, fields, literal names, input selects and
    // virtual registers. If only this line fails while every block passes, the rows were changed
    // and the totals were not.
    EXPECT_EQ((VLK4RegisterIndexCounts{1372, 3414, 3120, 37, 63}), total);
    // Write-only is rare enough to be pinned as a single register; the test of the SDRAM block
    // further down says which one it is.
    EXPECT_EQ(1u, writeOnly);
    // Nine read-outs of each of two control sections, "Crop End Row" of each of eight image memories.
    EXPECT_EQ(26u, readOnly);
    // "Loopback", "Tx Lane Up" and "Rx Lane Up" of LH and TH.
    EXPECT_EQ(6u, narrowHexadecimal);
    // The three numbers add up to the field total above: 3308 + 60 + 46 = 3414. A field that
    // changes its type moves two of them and leaves the total alone.
    EXPECT_EQ((std::map<VLK4FieldType, std::size_t>{{VLK4_FieldType_Unsigned, 3308},
                                                    {VLK4_FieldType_Signed, 60},
                                                    {VLK4_FieldType_SignedFixedPoint, 46}}),
              types);
    // The 37 input selects are among these, since each of them is shown in hexadecimal.
    EXPECT_EQ(380u, hexadecimal);
}

// One register expected at a given index of a block. The tables pick places where an index is easy
// to get wrong: after a gap in the words, at the start of the virtual registers, and at the last
// entry of a block.
struct RegisterSpot
{
    const char* block;
    // The index counts registers in the order they were added, virtual ones included. It equals
    // the word only as long as a table leaves no gap: HDMI4kOut has index 27 at word 27, but index
    // 28 at word 32.
    unsigned long reg;
    // A word alone does not name a register. In Scaler4k2k the hardware register "Control" and the
    // virtual "BufferConfiguration" both stand at word 0, and Scaler4k has several hardware
    // registers there. The type is unsigned, so the topmost word 4294967295 is held as it is and
    // not as -1.
    unsigned long word;
    bool isVirtual;
    // May be empty: two virtual registers of PemtoControl and one of Dolby have no name, and the
    // empty text is compared like any other.
    const char* name;
    // The number of fields, 0 for a virtual register and also for a hardware register that is used
    // as one plain word, such as "FirmwareVersion" of ConfigFPGA.
    unsigned long fields;
};

// clang-format off
const RegisterSpot cRegisterSpots[] = {
    {"UFC", 46, 46, false, "Filter Coefficient Address", 4},
    {"UFC", 53, 63, false, "UFC InputSelect", 1},
    {"Scaler4k2k", 0, 0, false, "Control", 8},
    {"Scaler4k2k", 3, 0, true, "BufferConfiguration", 0},
    {"AncExtractor", 18, 18, false, "AnalogYCaptureEnableF1", 32},
    {"AncExtractor", 19, 19, false, "AnalogYCaptureEnableF2", 32},
    {"AncExtractor", 20, 20, false, "AnalogCCaptureEnableF1", 32},
    {"AncExtractor", 21, 21, false, "AnalogCCaptureEnableF2", 32},
    {"AncExtractor", 27, 62, false, "AncExtractor SoftwareDebug", 1},
    {"AncExtractor", 28, 63, false, "AncExtractor InputSelect", 1},
    {"AncExtractor", 29, 0, true, "AncConfiguration", 0},
    {"AncExtractor", 30, 16, true, "VideoConfiguration", 0},
    {"AncExtractor", 31, 32, true, "SDITransport", 0},
    {"AncInserter", 10, 10, false, "PyldIDBytes", 12},
    {"AncInserter", 14, 63, false, "AncInserter InputSelect", 1},
    {"AncInserter", 17, 32, true, "SDITransport", 0},
    {"ProResEncoder", 32, 32, false, "ProResEncoder InputSelect", 4},
    {"ProResEncoder", 33, 34, false, "SDMFrameAddress", 0},
    {"ProResEncoder", 34, 64, false, "HeaderQuantMatrix", 0},
    {"ProResEncoder", 35, 128, false, "EncodeQuantMatrix", 0},
    {"ProResEncoder", 36, 0, true, "CodecConfiguration", 0},
    {"ProResEncoder", 37, 16, true, "CSCPresetNum", 0},
    {"ProResDecoder", 18, 0, true, "CodecConfiguration", 0},
    {"IntopixJP2KDec", 0, 0, false, "OPBControl", 2},
    {"IntopixJP2KDec", 5, 16, false, "StreamInputControl", 0},
    {"IntopixJP2KDec", 10, 32, false, "VideoOutputControl", 20},
    {"IntopixJP2KDec", 17, 48, false, "FrameLengthBase", 0},
    {"SDIInput", 1, 3, false, "RXStatus1", 13},
    {"SDIInput", 13, 0, true, "VideoCropMode", 0},
    {"SDIInputV3", 6, 22, false, "RXControl1", 2},
    {"SDIOutput", 17, 63, false, "SDIOutput InputSelect", 2},
    {"SDIOutput", 20, 32, true, "VideoCropMode", 0},
    {"SDIOutputV3", 18, 63, false, "SDIOutputV3 InputSelect", 2},
    {"SDIOutputV3", 20, 16, true, "SDITransport", 0},
    {"HDMIIn", 13, 16, false, "i2c2Control", 7},
    {"HDMIInAdv7619", 15, 16, false, "i2c2Control", 7},
    {"HDMIOut", 18, 18, false, "Hot Plug Detect", 2},
    {"HDMIOut", 19, 63, false, "HDMIOut InputSelect", 1},
    {"HDMI4kOut", 27, 27, false, "VField2EnableHighStatus", 0},
    {"HDMI4kOut", 28, 32, false, "HActiveCorrect", 0},
    {"HDMI4kOut", 40, 63, false, "HDMI4kOut InputSelect", 4},
    {"HDMI4kOut", 48, 44, true, "HotPlugCount", 0},
    {"HDMI4kOutV2", 6, 48, false, "Delay3", 4},
    {"HDMI4kOutV2", 10, 63, false, "HDMI4kOutV2 InputSelect", 1},
    {"HDMI4kOutV2", 14, 48, true, "AudioFormat", 0},
    {"FrameBufferBase", 10, 10, false, "Control", 9},
    {"FrameBufferBase", 19, 63, false, "FrameBufferBase InputSelect", 1},
    {"FrameBufferBase", 20, 0, true, "FrameBufferConfiguration", 0},
    {"CSC", 17, 63, false, "CSC InputSelect", 1},
    {"CSC", 20, 32, true, "PresetNum", 0},
    {"DualLinkIn", 5, 0, true, "VideoFormat", 0},
    {"DualSyncGenerator", 0, 0, false, "SourceFrameRate1", 10},
    {"DualSyncGenerator", 1, 1, false, "SourceFrameRate2", 2},
    {"LTCControl", 4, 4, false, "TimeCodeControl", 2},
    {"LTCIO", 6, 0, true, "VideoConfiguration", 0},
    {"TimeCodeBurn", 3, 63, false, "TimeCodeBurn InputSelect", 1},
    {"TimeCodeBurn", 4, 0, true, "VideoConfiguration", 0},
    {"IMBLVDSOut", 1, 2, false, "DispHorizActive", 0},
    {"IMBLVDSOut", 10, 63, false, "InputSelect", 2},
    {"PanelDisplay", 5, 63, false, "PanelDisplay InputSelect", 1},
    {"PanelDisplay", 7, 16, true, "PanelRate", 0},
    {"PtoIConverter", 4, 4, false, "F2StartLine", 1},
    {"AudioCrosspointOskel", 0, 0, false, "Output0 3 AES", 4},
    {"AudioCrosspointOskel", 55, 55, false, "Output60 63 MADIFIB", 4},
    {"AudioProcOskel", 111, 111, false, "Phase Gain62 63 MADIFIB", 4},
    {"AudioProcOskel", 112, 112, false, "Phase Gain0 1 MixDown1", 4},
    {"AudioProcOskel", 114, 114, false, "Phase Gain0 1 MuteInactive", 4},
    {"AudioProcOskel", 116, 116, false, "Phase Gain0 1 MixDownMono", 4},
    {"AudioMixDownOskel", 3, 3, false, "Mix0 LS", 4},
    {"AudioMixDownOskel", 4, 16, false, "Mix1 LF", 4},
    {"AudioMixDownOskel", 9, 33, false, "Mix0 RightCTR", 4},
    {"AudioMixDownOskel", 15, 51, false, "Mix1 RS", 4},
    {"AudioMemoryOskel", 23, 23, false, "Delay12 15 Fiber2", 2},
    {"AudioMemoryOskel", 55, 55, false, "Delay60 63 MADIFIB", 2},
    {"AudioMemoryOskel", 56, 56, false, "Delay0 1 MixDown", 1},
    {"ADAV801", 1, 1, false, "Status", 16},
    {"AESControl", 2, 128, false, "RefIn Status", 3},
    {"Dolby", 3, 3, false, "EncoderRead", 3},
    {"Dolby", 5, 4294967295ul, true, "", 0},
    {"EmbeddedAudioIn", 4, 32, false, "ControlSDI3", 1},
    {"EmbeddedAudioIn", 6, 48, false, "ControlSDI4", 2},
    {"AudioBuffer", 0, 0, false, "Control", 15},
    {"AudioBuffer", 37, 63, false, "InputSelect", 0},
    {"AudioBuffer", 38, 0, true, "AudioBufferConfiguration", 0},
    {"AudioMemory", 17, 17, false, "MemStart", 1},
    {"AudioMemory", 20, 62, false, "MeasuredDelay", 2},
    {"GlobalAudio", 1, 1, false, "Proc1DelayTrackingControl", 10},
    {"GlobalAudio", 4, 17, false, "Proc2DelayTrackingControl", 10},
    {"RQ7Boot", 1, 16, false, "SPI Control", 7},
    {"ZefraQuadBoot", 4, 4, false, "LEDPWMTheshold", 4},
    {"ZefraQuadBoot", 22, 50, false, "PoductIDLow", 0},
    {"ZefraRackBoot", 1, 1, false, "ConfigControl", 6},
    {"PemtoBoot", 27, 128, false, "SpartanConfigData", 0},
    {"ConfigFPGA", 8, 11, false, "DeviceDNA1", 0},
    {"ConfigFPGA", 10, 13, false, "FirmwareVersion", 0},
    {"KelpoControl", 13, 13, false, "HardwareStatus2", 4},
    {"ZefraQuadControl", 10, 16, false, "FrameApertureBaseAddress", 0},
    {"PemtoControl", 13, 4294967295ul, true, "", 0},
    {"PemtoControl", 14, 0, true, "", 0},
    {"ExpansionSlot", 1, 2, false, "BusBSource", 1},
    {"ExpansionSlot", 2, 1, false, "BusCSource", 1},
    {"SDRAM", 5, 5, false, "MemoryDataReadAutoIncrement", 0},
    {"P2PComm", 3, 63, false, "InterruptB", 3},
    {"Histogram", 0, 0, false, "CSC Mode", 4},
    {"Histogram", 17, 63, false, "Histogram InputSelect", 1},
    {"Histogram", 18, 0, true, "HistogramConfig", 0},
    {"Histogram", 21, 33, true, "CSCPresetNum", 0},
    {"LUT1D", 1, 63, false, "LUT1D InputSelect", 1},
    {"LUT1D", 2, 0, true, "Chan1", 0},
    {"Ghostbuster", 19, 20, false, "DolbyCSCCoef B Y Right", 0},
    {"Ghostbuster", 20, 21, false, "DolbyCSCCoef B Z Right", 1},
    {"TestSignal", 11, 14, false, "VideoTimingVParams", 1},
    {"TestSignal", 15, 0, true, "VideoConfiguration", 0},
    {"SimpleKeyer", 0, 1, false, "KeyOpacityControl", 1},
    {"MixerKeyer", 3, 63, false, "InputSelect", 6},
    {"DeBayerV2", 1, 1, false, "VideoControl0", 1},
    {"FastPreview", 1, 63, false, "FastPreview InputSelect", 2},
    {"FastPreview", 2, 0, true, "VideoConfiguration", 0},
    {"RawCalibration", 5, 5, false, "AccumulationHigh", 4},
    {"Scaler4k", 0, 0, false, "Scaler LH / FPGA / Global Control", 6},
    {"Scaler4k", 13, 0, false, "Scaler LH / WIM1 / Crop Start Column", 1},
    {"Scaler4k", 37, 0, false, "Scaler RH / WIM1 / Crop Start Column", 1},
    {"Scaler4k", 61, 0, false, "Scaler TH / FPGA / Global Control", 6},
    {"Scaler4k", 121, 4, false, "Scaler BH / Scaler / Output Stop", 1},
};
// clang-format on

TEST(VLK4RegisterIndexWalkTest, RegistersStandAtTheirIndexWordAndKind)
{
    // The checks in this loop do not stop the test, so one run reports every register that moved.
    // A row inserted early in a table shifts all later indexes of that block, and several failures
    // with one label usually have that single cause.
    for (const RegisterSpot& spot : cRegisterSpots)
    {
        SCOPED_TRACE(testing::Message() << spot.block << " register " << spot.reg);
        const VLK4RegisterInfo& reg = Built(spot.block).GetRegister(spot.reg);
        EXPECT_EQ(spot.name, reg.GetRegisterName());
        EXPECT_EQ(spot.word, reg.GetRegisterOffset());
        // Needed beside the word, because hardware and virtual registers may have the same word.
        // In AudioBuffer, index 0 is the hardware register at word 0 and index 38 the virtual one
        // at word 0.
        EXPECT_EQ(spot.isVirtual, reg.IsRegisterVirtual());
        EXPECT_EQ(spot.fields, reg.GetNumberOfFields());
    }
}

// One field expected at a given index of a register, with everything it was added with except its
// description, which the counting test covers.
struct FieldSpot
{
    const char* block;
    unsigned long reg;
    // The index follows the order of adding, not the bits. In GlobalAudio, fields 3 and 4 of
    // register 1 stand at bits 8 and 10, while fields 3 and 4 of register 4 stand at bits 10 and
    // 8. Sorting the rows of a table by bit would break such spots.
    unsigned long field;
    // The lowest bit of the field. Fields of one register may overlap: in register 46 of UFC,
    // field 0 covers bits 0 to 16 and field 3 covers bits 0 to 3, so each is a separate reading of
    // the same word.
    unsigned long bit;
    unsigned long width;
    VLK4FieldType type;
    VLK4FieldDisplayPreference display;
    // The number of fraction bits: 24 in the rows of type X and 0 in the others.
    unsigned long significand;
    const char* name;
    // The number of named values, counting repeats. It is 0 for an input select here, because the
    // blocks are built without a source map, and it would be larger on an initialised device.
    unsigned long values;
};

// Short names that keep each row of the table below on one line. The first three are the field
// types that occur in the blocks, the last two the ways of showing a value.
constexpr VLK4FieldType U = VLK4_FieldType_Unsigned;
constexpr VLK4FieldType S = VLK4_FieldType_Signed;
// Fixed-point fields in the table are 27 bits wide with 24 fraction bits, which leaves two whole
// bits and the sign. A field can be signed without being fixed-point, as "CSC KeyGain" with 25
// bits is.
constexpr VLK4FieldType X = VLK4_FieldType_SignedFixedPoint;
constexpr VLK4FieldDisplayPreference Dec = VLK4_FieldDisplayPreference_Decimal;
// The display does not follow from the width: "PyldIDByte1" has 8 bits and is decimal, the input
// selects have 8 bits and are hexadecimal. It therefore has a column of its own.
constexpr VLK4FieldDisplayPreference Hex = VLK4_FieldDisplayPreference_Hexadecimal;

// clang-format off
const FieldSpot cFieldSpots[] = {
    {"UFC", 2, 3, 12, 6, U, Dec, 0, "H Filter Select", 9},
    {"UFC", 46, 0, 0, 17, U, Hex, 0, "Filter Coefficient Address", 0},
    {"UFC", 46, 1, 16, 1, U, Dec, 0, "Filter Coefficient Proc", 2},
    {"UFC", 46, 3, 0, 4, U, Dec, 0, "Filter Coefficient Coef", 0},
    {"UFC", 47, 0, 0, 32, S, Dec, 0, "Filter Coefficient Data", 0},
    {"Scaler4k2k", 2, 3, 24, 8, U, Hex, 0, "InputSelect SourceD", 0},
    {"CVTDeinterlacer", 2, 0, 12, 4, U, Dec, 0, "LowAngleRegion0Weight", 0},
    {"CVTDeinterlacer", 2, 3, 0, 4, U, Dec, 0, "LowAngleRegion3Weight", 0},
    {"AncExtractor", 0, 5, 24, 2, U, Dec, 0, "Syncro", 3},
    {"AncExtractor", 6, 1, 28, 1, U, Dec, 0, "ByteCountCurrent Overflow", 0},
    {"AncExtractor", 18, 0, 0, 1, U, Dec, 0, "AnalogYF1Capture0", 2},
    {"AncExtractor", 19, 9, 9, 1, U, Dec, 0, "AnalogYF2Capture9", 2},
    {"AncExtractor", 20, 10, 10, 1, U, Dec, 0, "AnalogCF1Capture10", 2},
    {"AncExtractor", 21, 31, 31, 1, U, Dec, 0, "AnalogCF2Capture31", 2},
    {"AncInserter", 10, 0, 0, 8, U, Dec, 0, "PyldIDByte1", 13},
    {"AncInserter", 10, 7, 29, 3, U, Dec, 0, "PyldIDChannelID 8", 0},
    {"AncInserter", 10, 8, 30, 2, U, Dec, 0, "PyldIDChannelID", 8},
    {"AncInserter", 10, 11, 24, 8, U, Dec, 0, "PyldIDByte4", 0},
    {"AncInserter", 12, 0, 0, 32, U, Hex, 0, "CLinesField1", 0},
    {"ProResEncoder", 15, 0, 0, 27, X, Dec, 24, "CSC CoefficientA0", 0},
    {"ProResEncoder", 26, 0, 0, 23, U, Hex, 0, "TargetFrame Size", 0},
    {"ProResEncoder", 32, 1, 8, 8, U, Hex, 0, "InputSelect SourceB", 0},
    {"ProResDecoder", 12, 0, 12, 3, U, Dec, 0, "VideoTimingMode HCadence", 0},
    {"SDIInput", 1, 2, 12, 4, U, Dec, 0, "RXFormat", 23},
    {"SDIOutputV3", 13, 0, 0, 14, U, Dec, 0, "OutputRetimeVV Count", 0},
    {"HDMIIn", 10, 0, 0, 22, U, Hex, 0, "DviClockCount", 0},
    {"HDMIIn", 11, 0, 0, 21, U, Hex, 0, "FPSClockCount", 0},
    {"HDMIInAdv7619", 2, 1, 8, 3, U, Dec, 0, "VideoStandard", 8},
    {"HDMI4kOutV2", 2, 2, 8, 4, U, Dec, 0, "VideoSetup VideoStandard", 10},
    {"FrameBufferBase", 10, 4, 5, 1, U, Dec, 0, "8b10bConvert", 4},
    {"FrameBufferBase", 10, 6, 8, 8, U, Dec, 0, "PixelFormat", 32},
    {"CSC", 3, 0, 0, 27, X, Dec, 24, "CSC CoefficientA0", 0},
    {"CSC", 11, 0, 0, 27, X, Dec, 24, "CSC CoefficientC2", 0},
    {"CSC", 16, 0, 4, 25, S, Dec, 0, "CSC KeyGain", 0},
    {"DualLinkIn", 4, 1, 16, 8, U, Hex, 0, "InputXPTSelB", 0},
    {"DualLinkOut", 2, 0, 0, 12, U, Dec, 0, "RGBDelay", 2},
    {"DualSyncGenerator", 0, 8, 24, 3, U, Dec, 0, "Ch1 Color fid", 0},
    {"Si5338", 0, 0, 0, 8, U, Dec, 0, "SubAddr", 0},
    {"AnalogVideoOut", 0, 0, 0, 6, U, Dec, 0, "DACMode", 26},
    {"AnalogVideoOut", 1, 1, 8, 8, U, Dec, 0, "CompositeInputXptSel", 0},
    {"IMBLVDSOut", 0, 4, 24, 1, U, Dec, 0, "Config Mode", 4},
    {"IMBLVDSOut", 0, 5, 25, 1, U, Dec, 0, "Config TestMode", 0},
    {"IMBLVDSOut", 10, 1, 16, 8, U, Dec, 0, "InSelLinkB", 0},
    {"PanelDisplay", 0, 0, 0, 16, U, Hex, 0, "PanelControl SPIData", 0},
    {"PanelDisplay", 0, 1, 8, 16, U, Hex, 0, "PanelControl SPIAddress", 0},
    {"PtoIConverter", 6, 0, 0, 11, U, Dec, 0, "F2StartLine", 0},
    {"AudioCrosspointOskel", 0, 0, 0, 8, U, Dec, 0, "Xpt0 AES", 232},
    {"AudioCrosspointOskel", 0, 1, 8, 8, U, Dec, 0, "Xpt1 AES", 0},
    {"AudioCrosspointOskel", 55, 3, 24, 8, U, Dec, 0, "Xpt63 MADIFIB", 0},
    {"AudioProcOskel", 0, 1, 16, 10, U, Dec, 0, "GainCh1 AES", 0},
    {"AudioProcOskel", 0, 2, 15, 1, U, Dec, 0, "PhaseCh0 AES", 0},
    {"AudioProcOskel", 116, 0, 0, 10, U, Dec, 0, "GainCh0 MixDown1Mono", 0},
    {"AudioProcOskel", 116, 1, 16, 10, U, Dec, 0, "GainCh0 MixDown2Mono", 0},
    {"AudioProcOskel", 116, 3, 31, 1, U, Dec, 0, "PhaseCh0 MixDown2Mono", 0},
    {"AudioMixDownOskel", 0, 0, 0, 8, U, Dec, 0, "Mix0 LF Xpt", 232},
    {"AudioMixDownOskel", 0, 2, 28, 1, U, Dec, 0, "Mix0 LF Valid", 0},
    {"AudioMixDownOskel", 2, 2, 28, 1, U, Dec, 0, "Mix0 LR Val", 0},
    {"AudioMixDownOskel", 4, 0, 0, 8, U, Dec, 0, "Mix1 LF Xpt", 0},
    {"AudioMixDownOskel", 12, 2, 28, 1, U, Dec, 0, "Mix1 RF Valid", 0},
    {"AudioMixDownOskel", 15, 1, 16, 10, U, Dec, 0, "Mix1 RS Gain", 0},
    {"AudioMemoryOskel", 0, 1, 16, 16, U, Hex, 0, "DelayCh2 3 AES", 0},
    {"AudioMemoryOskel", 55, 0, 0, 16, U, Hex, 0, "DelayCh60 61 MADIFIB", 0},
    {"AudioMemoryOskel", 56, 0, 0, 16, U, Hex, 0, "DelayCh0 1MixDown", 0},
    {"ADAV801", 1, 0, 0, 1, U, Dec, 0, "DirLockedCh1Ch2", 2},
    {"ADAV801", 1, 8, 0, 1, U, Dec, 0, "NonPCMCh1Ch2", 2},
    {"AESControl", 2, 0, 0, 4, U, Dec, 0, "RefIn FrameRate", 8},
    {"AESControl", 2, 1, 4, 3, U, Dec, 0, "RefIn LnesPerFrame", 5},
    {"Dolby", 3, 1, 0, 16, U, Hex, 0, "SPIRegister", 0},
    {"Dolby", 3, 2, 0, 8, U, Dec, 0, "SPIData", 0},
    {"AudioBuffer", 31, 0, 0, 16, U, Hex, 0, "ChannelLevel5 Channe9", 0},
    {"AudioBuffer", 34, 0, 0, 16, U, Hex, 0, "ChannelLevel8 Channel5", 0},
    {"AudioMemory", 1, 1, 16, 15, U, Dec, 0, "DelayProc1Ch2", 0},
    {"AudioMemory", 17, 0, 0, 32, U, Hex, 0, "MemStart", 0},
    {"GlobalAudio", 1, 3, 8, 1, U, Dec, 0, "P1AddDropSyncEnable", 0},
    {"GlobalAudio", 1, 4, 10, 1, U, Dec, 0, "P1ManualDelaySync", 0},
    {"GlobalAudio", 4, 3, 10, 1, U, Dec, 0, "P2ManualDelaySync", 0},
    {"GlobalAudio", 4, 4, 8, 1, U, Dec, 0, "P2AddDropSyncEnable", 0},
    {"GlobalAudio", 4, 5, 16, 2, U, Dec, 0, "P2UFCTrackingMode", 0},
    {"RQ7Boot", 0, 0, 0, 1, U, Dec, 0, "ActelVersion", 0},
    {"RQ7Boot", 0, 1, 1, 4, U, Dec, 0, "BoardID", 2},
    {"RQ7Boot", 1, 6, 15, 1, U, Dec, 0, "VCP WRITE FIFO EMPTY", 0},
    {"ZefraRackBoot", 1, 3, 0, 1, U, Dec, 0, "ConfigControl VideoConfigProg", 0},
    {"ZefraRackBoot", 1, 5, 2, 1, U, Dec, 0, "ConfigControl VideoConfigDone", 0},
    {"PemtoBoot", 7, 1, 2, 1, U, Dec, 0, "IRQ3nInterruptControl KnobCountAssert", 0},
    {"KelpoControl", 7, 1, 1, 1, U, Dec, 0, "PanelControl VackIdent", 0},
    {"KelpoControl", 11, 1, 16, 16, U, Hex, 0, "HardwareStatus0 VccInt", 0},
    {"ZefraQuadControl", 8, 7, 28, 4, U, Dec, 0, "FirmwareDate YearThousand", 0},
    {"PemtoControl", 7, 1, 8, 8, U, Dec, 0, "LANCRecording Seconds", 0},
    {"SystemMonitor", 0, 0, 0, 16, S, Dec, 0, "Die Temp", 0},
    {"SystemMonitor", 1, 1, 16, 16, S, Dec, 0, "Vcc External", 0},
    {"P2PComm", 1, 0, 0, 16, U, Hex, 0, "MessageLengthA", 0},
    {"Histogram", 9, 0, 0, 27, X, Dec, 24, "Contro CSC CoefficientC0", 0},
    {"Histogram", 15, 0, 0, 4, U, Dec, 0, "log2 Buckets", 12},
    {"RGBProcAmp", 15, 0, 0, 32, U, Hex, 0, "LUTDataWrite", 3},
    {"RGBProcAmp", 26, 0, 0, 27, X, Dec, 24, "CSC2 CoefficientC2", 0},
    {"Ghostbuster", 20, 0, 0, 27, X, Dec, 24, "DolbyCSCCoef", 0},
    {"Ghostbuster", 21, 1, 8, 8, U, Dec, 0, "LeftInputSelect", 0},
    {"MixerKeyer", 0, 0, 8, 3, U, Dec, 0, "TopLayerSelect", 8},
    {"MixerKeyer", 0, 2, 0, 3, U, Dec, 0, "BottomLayerSelect", 8},
    {"MixerKeyer", 3, 1, 7, 1, U, Dec, 0, "BackgroundKeyBus", 0},
    {"MixerKeyer", 3, 4, 23, 1, U, Dec, 0, "ForegroundKeyBus", 2},
    {"DeBayer", 4, 0, 0, 8, U, Hex, 0, "InputSelect Source", 0},
    {"FastPreview", 1, 1, 8, 8, U, Hex, 0, "InputSelect SourceB", 0},
    {"SensorReceiver", 1, 0, 0, 16, U, Hex, 0, "Aligner Status", 0},
    {"Scaler4k", 7, 3, 12, 3, U, Hex, 0, "Loopback", 0},
    {"Scaler4k", 8, 2, 12, 6, U, Hex, 0, "Tx Lane Up", 0},
    {"Scaler4k", 11, 0, 0, 16, U, Hex, 0, "H Output Sync Advance", 0},
    {"Scaler4k", 17, 2, 23, 2, U, Dec, 0, "Image Buffer", 0},
    {"Scaler4k", 33, 1, 5, 12, U, Dec, 0, "Start Integer", 0},
};
// clang-format on

TEST(VLK4RegisterIndexWalkTest, FieldsStandAtTheirIndexWithTheirBitsTypeAndNumberOfValues)
{
    // Each spot is looked up by its own label, so the rows may stand in any order and a block may
    // appear as often as needed.
    for (const FieldSpot& spot : cFieldSpots)
    {
        SCOPED_TRACE(testing::Message() << spot.block << " register " << spot.reg << " field " << spot.field);
        const VLK4RegisterInfo& reg = Built(spot.block).GetRegister(spot.reg);
        // Checked first, because the lines below read the field by this index. It is fatal: when a
        // field is missing, the test ends here and the spots after it are not looked at, so
        // further failures may show only once this one is mended.
        ASSERT_LT(spot.field, reg.GetNumberOfFields());
        EXPECT_EQ(spot.name, reg.GetFieldName(spot.field));
        EXPECT_EQ(spot.bit, reg.GetFieldOffset(spot.field));
        EXPECT_EQ(spot.width, reg.GetFieldSize(spot.field));
        // Type, display and significand are set by the kind of row in the table, so a row of the
        // wrong kind with the right bits and name is caught only by these three checks.
        EXPECT_EQ(spot.type, reg.GetFieldType(spot.field));
        EXPECT_EQ(spot.display, reg.GetFieldDisplayPreference(spot.field));
        EXPECT_EQ(spot.significand, reg.GetSignificandSize(spot.field));
        // Catches a named value that was put after the wrong field: it would be missing from one
        // field and extra in the next.
        EXPECT_EQ(spot.values, reg.GetNumberOfEnumValues(spot.field));
    }
}

// One named value expected at a given entry of a field. Entry and value are separate, because a
// field keeps its names in the order of adding, whatever numbers they stand for.
struct ValueSpot
{
    const char* block;
    unsigned long reg;
    unsigned long field;
    // The place in the list, not the number. In UFC the entry 1 of "H Filter Select" has the value
    // 16, and in ReferenceInput the entries 3 and 4 have the values 8 and 3.
    unsigned long entry;
    // Signed, since a name can stand for a negative number: "MinLUTVideoLevel" is -512. A value
    // may also occur twice in one field. The four entries of "8b10bConvert" in FrameBufferBase
    // have the values 0, 1, 0 and 1 with four different names, and all of them are kept.
    int value;
    const char* name;
};

// clang-format off
const ValueSpot cValueSpots[] = {
    {"UFC", 2, 3, 0, 0, "HFilter Interpolator"},
    {"UFC", 2, 3, 1, 16, "HFilter Unity"},
    {"UFC", 17, 1, 3, 7, "MotionDetectMode On"},
    {"CTLFrameRateConverter", 0, 1, 0, 1, "DisableSPIRead"},
    {"CTLFrameRateConverter", 0, 1, 1, 0, "EnableSPIRead"},
    {"AncExtractor", 0, 6, 0, 0, "Enabled"},
    {"AncExtractor", 0, 6, 1, 1, "Disabled"},
    {"AncExtractor", 21, 31, 0, 0, "Digital"},
    {"AncExtractor", 21, 31, 1, 1, "Analog"},
    {"AncInserter", 1, 9, 0, 0, "Enable"},
    {"AncInserter", 10, 0, 12, 141, "425 2xSD B"},
    {"AncInserter", 10, 8, 7, 7, "Ch8"},
    {"IntopixJP2KDec", 10, 12, 0, 1, "RegSync Frame"},
    {"IntopixJP2KDec", 12, 0, 2, 3, "ClockSelect 148MHz"},
    {"SDIInput", 1, 2, 0, 0, "1035i 3000"},
    {"SDIInput", 1, 2, 14, 14, "1080p 5000"},
    {"SDIInput", 1, 2, 15, 0, "NTSC 422"},
    {"SDIInput", 1, 2, 22, 7, "PAL 444"},
    {"SDIInput", 1, 0, 0, 1, "6000"},
    {"SDIInputV3", 7, 0, 9, 10, "4795"},
    {"SDIOutputV3", 0, 3, 0, 0, "000 3fb"},
    {"HDMIInAdv7619", 0, 1, 0, 76, "IO RegisterBank"},
    {"HDMIInAdv7619", 0, 1, 7, 62, "InfoFrame RegisterBank"},
    {"HDMIInAdv7619", 2, 1, 6, 6, "1470pHDMIFP"},
    {"HDMIInAdv7619", 2, 1, 7, 6, "2205pHDMIFP"},
    {"HDMIInAdv7619", 2, 5, 0, 1, "Progressive"},
    {"HDMIInAdv7619", 2, 7, 0, 1, "3DFP Enable"},
    {"HDMIOut", 2, 2, 0, 0, "FrameRateInvalid"},
    {"HDMI4kOutV2", 2, 4, 10, 10, "FrameRate 4795"},
    {"HDMI4kOutV2", 2, 8, 1, 2, "VideoSrc FrameBuffer"},
    {"HDMI4kOutExp", 0, 0, 2, 3, "422 12Bit"},
    {"FrameBufferBase", 10, 4, 0, 0, "Round"},
    {"FrameBufferBase", 10, 4, 1, 1, "Truncate"},
    {"FrameBufferBase", 10, 4, 2, 0, "MSB"},
    {"FrameBufferBase", 10, 4, 3, 1, "b00"},
    {"FrameBufferBase", 10, 6, 31, 31, "Bayer12 PACK BE"},
    {"DualLinkOut", 2, 0, 1, 2048, "Max"},
    {"DualSyncGenerator", 0, 2, 8, 8, "RefSrcFreeRun"},
    {"Genlock", 0, 1, 0, 102, "LMH1983"},
    {"Si5338", 0, 1, 0, 112, "Si5338"},
    {"ReferenceInput", 0, 0, 3, 8, "FrameRate 5000"},
    {"ReferenceInput", 0, 0, 4, 3, "FrameRate 3000"},
    {"LTCIO", 0, 0, 10, 10, "FrameRate 4795"},
    {"AnalogVideoIn", 1, 4, 2, 4, "NoInput4"},
    {"AnalogVideoOut", 0, 0, 24, 25, "Composite480iPALM"},
    {"AnalogVideoOut", 0, 0, 25, 24, "Composite576i"},
    {"AnalogVideoOut", 1, 0, 6, 6, "Unused6"},
    {"IMBLVDSOut", 0, 4, 3, 3, "Mode422 3D"},
    {"AudioCrosspointOskel", 0, 0, 0, 0, "Xpt0 AES"},
    {"AudioCrosspointOskel", 0, 0, 96, 96, "Xpt0 MADIBNC"},
    {"AudioCrosspointOskel", 0, 0, 160, 160, "Xpt0 MADIFIB"},
    {"AudioCrosspointOskel", 0, 0, 224, 224, "Xpt0 MixDown"},
    {"AudioCrosspointOskel", 0, 0, 229, 229, "Xpt0 Inactive"},
    {"AudioCrosspointOskel", 0, 0, 231, 231, "Xpt1 MixDown2"},
    {"AudioMixDownOskel", 0, 0, 95, 95, "Xpt15 Fiber2"},
    {"AudioMixDownOskel", 0, 0, 224, 224, "Xpt0 MixDown1"},
    {"AudioMixDownOskel", 0, 0, 225, 225, "Xpt1 MixDown1"},
    {"AudioMixDownOskel", 0, 0, 231, 231, "Xpt1 MixDown2"},
    {"ADAV801", 0, 8, 3, 3, "15dBu"},
    {"ADAV801", 1, 8, 0, 0, "PCM"},
    {"ADAV801", 1, 8, 1, 1, "NonPCM"},
    {"AESControl", 2, 0, 0, 1, "RefIn 6000"},
    {"AESControl", 2, 0, 1, 2, "RefIn 5994"},
    {"AESControl", 2, 0, 2, 8, "RefIn 5000"},
    {"AESControl", 2, 0, 3, 3, "RefIn 3000"},
    {"AESControl", 2, 0, 7, 7, "RefIn 2398"},
    {"EmbeddedAudioIn", 2, 1, 1, 1, "LinkPrevB"},
    {"EmbeddedAudioIn", 6, 1, 1, 1, "LinkB"},
    {"GlobalAudio", 0, 5, 0, 0, "400Hz"},
    {"GlobalAudio", 0, 5, 1, 1, "1KHz"},
    {"GlobalAudio", 3, 4, 0, 0, "400Hz"},
    {"GlobalAudio", 3, 4, 1, 1, "1KHz"},
    {"RQ7Boot", 0, 1, 1, 1, "RQ71"},
    {"RQ7Boot", 4, 0, 2, 199, "Bulk Erase"},
    {"ZefraRackBoot", 5, 11, 0, 1, "PowerControl RS422Master"},
    {"ZefraRackBoot", 5, 11, 1, 0, "PowerControl RS422Slave"},
    {"PemtoBoot", 0, 0, 0, 0, "HWRev Sharp LCD"},
    {"KelpoControl", 4, 0, 2, 4, "LinkWidth Lane4"},
    {"HardwareRegisters", 0, 0, 2, 2, "StrobeImmediate"},
    {"SDRAM", 0, 5, 1, 1, "ReadFIFOFull"},
    {"P2PComm", 3, 1, 2, 3, "Transporter"},
    {"Histogram", 15, 0, 0, 1, "2"},
    {"Histogram", 15, 0, 1, 2, "4"},
    {"Histogram", 15, 0, 2, 3, "8"},
    {"Histogram", 15, 0, 3, 4, "16"},
    {"Histogram", 15, 0, 4, 5, "32"},
    {"Histogram", 15, 0, 5, 6, "64"},
    {"Histogram", 15, 0, 6, 7, "128"},
    {"Histogram", 15, 0, 7, 8, "256"},
    {"Histogram", 15, 0, 8, 9, "512"},
    {"Histogram", 15, 0, 9, 10, "1024"},
    {"Histogram", 15, 0, 10, 1, "minBucketLog"},
    {"Histogram", 15, 0, 11, 10, "maxBucketLog"},
    {"RGBProcAmp", 14, 4, 4, 7, "LUTWriteChannelAll"},
    {"RGBProcAmp", 15, 0, 0, 2048, "LUTSize"},
    {"RGBProcAmp", 15, 0, 1, -512, "MinLUTVideoLevel"},
    {"RGBProcAmp", 15, 0, 2, 1535, "MaxLUTVideoLevel"},
    {"Ghostbuster", 0, 0, 2, 2, "RealDGhost"},
    {"TestSignal", 9, 0, 1, 1, "ScanMode Progressive"},
    {"ROICursorGen", 0, 3, 3, 3, "ROICursor Thick"},
    {"MixerKeyer", 0, 1, 7, 7, "StillStoreBlack"},
    {"MixerKeyer", 3, 4, 1, 1, "KeyBus Y G"},
    {"BayerFramer", 2, 1, 1, 1, "FramerMode EKV"},
    {"DeBayer", 0, 0, 0, 0, "Phase RedGreen"},
    {"DeBayer", 0, 0, 1, 1, "Phase GreenRed"},
    {"DeBayer", 0, 0, 2, 2, "Phase BlueGreen"},
    {"DeBayer", 0, 0, 3, 3, "Phase GreenBlue"},
    {"DeBayerV2", 0, 0, 0, 0, "Phase GreenBlue"},
    {"DeBayerV2", 0, 0, 1, 1, "Phase BlueGreen"},
    {"DeBayerV2", 0, 0, 2, 2, "Phase RedGreen"},
    {"DeBayerV2", 0, 0, 3, 3, "Phase GreenRed"},
    {"FastPreview", 0, 0, 0, 0, "BayerPhase GreenBlue"},
    {"FastPreview", 0, 0, 1, 1, "BayerPhase BlueGreen"},
    {"FastPreview", 0, 0, 2, 2, "BayerPhase GreenRed"},
    {"FastPreview", 0, 0, 3, 3, "BayerPhase RedGreen"},
    {"SensorReceiver", 1, 2, 1, 1, "Reset Error Count"},
};
// clang-format on

TEST(VLK4RegisterIndexWalkTest, NamedValuesStandInTheOrderAdded)
{
    // The order matters where a value has two names. In HDMIInAdv7619 the entries 6 and 7 of
    // "VideoStandard" both have the value 6, so only their place tells "1470pHDMIFP" from
    // "2205pHDMIFP".
    for (const ValueSpot& spot : cValueSpots)
    {
        SCOPED_TRACE(testing::Message() << spot.block << " register " << spot.reg << " field " << spot.field
                                        << " entry " << spot.entry);
        const VLK4RegisterInfo& reg = Built(spot.block).GetRegister(spot.reg);
        // Both bounds are tested before the entry is read, first the field and then the entry,
        // since the number of entries can be asked only of a field that exists. Either one ends
        // the test at the first spot that fails it.
        ASSERT_LT(spot.field, reg.GetNumberOfFields());
        ASSERT_LT(spot.entry, reg.GetNumberOfEnumValues(spot.field));
        // Value and name are compared apart, so a swapped pair shows as two failures. DeBayer and
        // DeBayerV2 need this: both use the values 0 to 3, but value 0 is "Phase RedGreen" in the
        // first and "Phase GreenBlue" in the second.
        EXPECT_EQ(spot.value, reg.GetEnumValue(spot.field, spot.entry));
        EXPECT_EQ(spot.name, reg.GetEnumName(spot.field, spot.entry));
    }
}

// The two crosspoint blocks have many source fields, but the 232 source names are added once, to
// the first of them. A reader of the other fields has to take the names from register 0, field 0.
TEST(VLK4RegisterIndexWalkTest, OnlyTheFirstFieldOfTheOskelCrosspointsNamesTheSources)
{
    for (const char* label : {"AudioCrosspointOskel", "AudioMixDownOskel"})
    {
        SCOPED_TRACE(label);
        const VLK4Widget& block = Built(label);
        // Collects the register and field index of each field that has any names, so that a
        // failure lists every place where names turned up and not just their number.
        std::vector<std::pair<unsigned long, unsigned long>> named;
        for (unsigned long r = 0; r < block.GetRegisters().size(); ++r)
        {
            const VLK4RegisterInfo& reg = block.GetRegister(r);
            for (unsigned long f = 0; f < reg.GetNumberOfFields(); ++f)
            {
                if (reg.GetNumberOfEnumValues(f) != 0)
                {
                    named.emplace_back(r, f);
                }
            }
        }
        // Equality with a single pair says two things: the first field has names, and no other
        // field of the block has any. With 56 registers of four fields, AudioCrosspointOskel has
        // 223 others.
        EXPECT_EQ((std::vector<std::pair<unsigned long, unsigned long>>{{0, 0}}), named);
        // The sources in code order: value and entry are the same number.
        const VLK4RegisterInfo& first = block.GetRegister(0);
        // The list has no gap and no repeat, so a source code can be used directly as an entry:
        // entry 231 is code 231, "Xpt1 MixDown2". A source left out of the middle would shift
        // every later entry and fail from there on.
        for (unsigned long v = 0; v < first.GetNumberOfEnumValues(0); ++v)
        {
            EXPECT_EQ(static_cast<int>(v), first.GetEnumValue(0, v));
        }
    }
}

TEST(VLK4RegisterIndexWalkTest, TheSdramsAutoIncrementingReadPortIsTheOneWriteOnlyRegister)
{
    // The counting test finds one write-only register over all blocks, and this one names it by
    // block and index. The two belong together: a second write-only register would fail there and
    // not here.
    const VLK4RegisterInfo& reg = Built("SDRAM").GetRegister(5);
    EXPECT_TRUE(reg.IsRegisterWriteOnly());
    EXPECT_TRUE(reg.IsRegisterHardware());
    EXPECT_FALSE(reg.IsRegisterReadOnly());
    EXPECT_FALSE(reg.IsRegisterVirtual());
}

// Checks the conversion as well as the table: the field's width decides where the sign is and its
// significand where the binary point is, so a wrong entry in either gives wrong numbers here.
TEST(VLK4RegisterIndexWalkTest, ColourMatrixCoefficientsReadAsNumbersWith24FractionBits)
{
    struct Case
    {
        // Worked through: 0x0C00000 is 12582912, and divided by 2 to the 24th that is 0.75.
        // 0x7800000 has bit 26 set, so 2 to the 27th is taken off first, which leaves -8388608 and
        // so -0.5. The smallest value is -4.0, and all bits set is the step just below zero.
        unsigned raw;
        double value;
    };
    // The field's 27 bits, two's complement: bit 26 is the sign, bits 0 to 23 the fraction.
    const Case cases[] = {
        {0x1000000, 1.0}, {0x0C00000, 0.75}, {0x7800000, -0.5}, {0x4000000, -4.0}, {0x7FFFFFF, -0x1p-24},
    };
    // One register from each of three blocks, with the coefficient as its field 0. Only the first
    // entry spells out the pair; the other two are made into the same type, which is why the first
    // must not be shortened like them.
    for (const auto& [block, reg] :
         {std::pair{"Histogram", 3ul}, {"RGBProcAmp", 26ul}, {"Ghostbuster", 20ul}})
    {
        SCOPED_TRACE(block);
        const VLK4RegisterInfo& info = Built(block).GetRegister(reg);
        for (const Case& c : cases)
        {
            // Each expected number is a multiple of 2 to the -24th and fits a double exactly, so a
            // failure is a wrong conversion and not rounding. The raw bits are printed in
            // hexadecimal to match the table.
            EXPECT_DOUBLE_EQ(c.value, info.ConvertFieldValueToFloat(0, c.raw)) << std::hex << c.raw;
        }
    }
}

// Compares whole indexes as text, so every argument of every entry must agree between a block and
// the one it takes its index from. If a class is given an index of its own, its row has to leave
// this test and get counts in the table of blocks.
TEST(VLK4RegisterIndexWalkTest, DerivedBlocksShowTheirBaseIndexAndSecondGenerationsTheFirst)
{
    struct Same
    {
        // Used only for the trace. It need not be a label of the table of blocks, and most of
        // these are not, so those blocks are no part of the grand totals.
        const char* label;
        Maker make;
        // Must be a label of the table of blocks, as it is looked up there.
        const char* as;
    };
    // The last two pairs also have rows with counts in the table of blocks. Equal counts alone
    // would let a renamed or moved field pass, which the comparison of texts does not.
    const Same cases[] = {
        {"FrameBufferCapture", Class<VLK4FrameBufferCaptureWidget>(), "FrameBufferBase"},
        {"FrameBufferPlay", Class<VLK4FrameBufferPlayWidget>(), "FrameBufferBase"},
        {"SDIInputV2", Class<VLK4SDIInputV2Widget>(), "SDIInput"},
        {"SDIOutputV2", Class<VLK4SDIOutputV2Widget>(), "SDIOutput"},
        {"HDMI4kOutTu", Class<VLK4HDMI4kOutTuWidget>(), "HDMI4kOutV2"},
        {"TUDeinterlacer", Class<VLK4TUDeinterlacerWidget>(), "C763If"},
        {"AnalogComponentIn", Class<VLK4AnalogComponentInWidget>(), "AnalogVideoIn"},
        {"AnalogComponentOut", Class<VLK4AnalogComponentOutWidget>(), "AnalogVideoOut"},
        {"AncExtractorV2", Class<VLK4AncExtractorV2Widget>(), "AncExtractor"},
        {"AncInserterV2", Class<VLK4AncInserterV2Widget>(), "AncInserter"},
    };
    for (const Same& same : cases)
    {
        SCOPED_TRACE(same.label);
        // Made afresh for this test and destroyed at the end of the round, unlike the shared block
        // it is compared with.
        std::unique_ptr<VLK4Widget> block = same.make();
        // Besides comparing the sizes, this count is what builds the new block's index. It has to
        // come before the next line, because the text is made from the records alone and would be
        // empty without it.
        EXPECT_EQ(Built(same.as).GetRegisters().size(), block->GetNumberOfRegisters());
        // A failure shows both texts, one line for each register, field and value, so the first
        // differing line leads to the row of the table concerned.
        EXPECT_EQ(VLK4DescribeIndex(Built(same.as)), VLK4DescribeIndex(*block));
    }
}

} // namespace
