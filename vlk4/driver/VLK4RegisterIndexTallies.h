/*
 * Keeps the expected counts for each block's register index as compile-time constants and proves
 * that they add up. A table's source includes this header and compares the tally counted from its
 * rows with its block's constant, so neither can change alone. A list of pointers then names the
 * constants once per block, and a compile-time function adds them up for comparison with the
 * stated totals. A change therefore runs through rows, tally, list entry and totals, and stops the
 * build until all agree. The two Nwl tables declared in VLK4RegisterIndexTables.h have no tally
 * here and stay outside the totals.
 */
#pragma once

#include "vlk4/driver/VLK4RegisterIndexRow.h"

#include <cstddef>

// What each block's register index table adds, kind by kind, stated once: each table checks its own
// tally while compiling, and the totals over every block that shows an index are checked below. The
// members in order: hardware, virtual and write-only registers; unsigned, signed and fixed-point fields;
// fields shown in hexadecimal; named values; input-select fields.

// clang-format off
inline constexpr VLK4RegisterIndexTally cVLK4UFCRegisterIndexTally{54, 0, 0, 100, 23, 0, 2, 91, 1};
// The counts go by position: three hardware registers, one virtual, none write-only, twelve
// unsigned fields, none signed or fixed-point, four hexadecimal, eighteen named values and four
// input selects. Swapping two counts in a row still makes a valid initializer, but if they differ,
// two column sums shift and the totals check fails.
inline constexpr VLK4RegisterIndexTally cVLK4Scaler4k2kRegisterIndexTally{3, 1, 0, 12, 0, 0, 4, 18, 4};
inline constexpr VLK4RegisterIndexTally cVLK4C763IfRegisterIndexTally{7, 0, 0, 18, 0, 0, 1, 13, 1};
inline constexpr VLK4RegisterIndexTally cVLK4CVTDeinterlacerRegisterIndexTally{18, 0, 0, 43, 0, 0, 6, 78, 0};
inline constexpr VLK4RegisterIndexTally cVLK4CTLFrameRateConverterRegisterIndexTally{9, 0, 0, 18, 0, 0, 2, 24, 0};
// The block list enters this tally twice, once per generation, so it puts 58 hardware registers,
// 360 unsigned fields and 554 named values into the totals. One more field in the extractor's
// table raises the stated total by two, not one.
inline constexpr VLK4RegisterIndexTally cVLK4AncExtractorRegisterIndexTally{29, 3, 0, 180, 0, 0, 4, 277, 1};
// This one is entered twice as well: 15 hardware registers count as 30 and 71 named values as 142.
inline constexpr VLK4RegisterIndexTally cVLK4AncInserterRegisterIndexTally{15, 3, 0, 40, 0, 0, 5, 71, 1};
inline constexpr VLK4RegisterIndexTally cVLK4ProResEncoderRegisterIndexTally{36, 2, 0, 62, 6, 9, 7, 23, 4};
inline constexpr VLK4RegisterIndexTally cVLK4ProResDecoderRegisterIndexTally{18, 1, 0, 54, 0, 0, 10, 12, 0};
inline constexpr VLK4RegisterIndexTally cVLK4IntopixJP2KDecRegisterIndexTally{18, 0, 0, 25, 0, 0, 0, 9, 0};
inline constexpr VLK4RegisterIndexTally cVLK4SDIInputRegisterIndexTally{13, 1, 0, 31, 0, 0, 10, 64, 0};
inline constexpr VLK4RegisterIndexTally cVLK4SDIInputV3RegisterIndexTally{14, 0, 0, 28, 0, 0, 6, 36, 0};
inline constexpr VLK4RegisterIndexTally cVLK4SDIOutputRegisterIndexTally{18, 3, 0, 50, 0, 0, 12, 63, 2};
inline constexpr VLK4RegisterIndexTally cVLK4SDIOutputV3RegisterIndexTally{19, 2, 0, 60, 0, 0, 12, 67, 2};
inline constexpr VLK4RegisterIndexTally cVLK4HDMIInRegisterIndexTally{15, 0, 0, 38, 0, 0, 8, 69, 0};
inline constexpr VLK4RegisterIndexTally cVLK4HDMIInAdv7619RegisterIndexTally{17, 0, 0, 49, 0, 0, 16, 90, 0};
inline constexpr VLK4RegisterIndexTally cVLK4HDMIOutRegisterIndexTally{20, 0, 0, 39, 0, 0, 16, 49, 1};
inline constexpr VLK4RegisterIndexTally cVLK4HDMI4kOutRegisterIndexTally{41, 8, 0, 38, 0, 0, 19, 34, 4};
inline constexpr VLK4RegisterIndexTally cVLK4HDMI4kOutV2RegisterIndexTally{11, 10, 0, 51, 0, 0, 1, 42, 1};
inline constexpr VLK4RegisterIndexTally cVLK4HDMI4kOutExpRegisterIndexTally{1, 0, 0, 2, 0, 0, 0, 5, 0};
inline constexpr VLK4RegisterIndexTally cVLK4FrameBufferBaseRegisterIndexTally{20, 1, 0, 37, 0, 0, 26, 50, 1};
inline constexpr VLK4RegisterIndexTally cVLK4CSCRegisterIndexTally{18, 3, 0, 7, 9, 9, 1, 15, 1};
inline constexpr VLK4RegisterIndexTally cVLK4DualLinkInRegisterIndexTally{5, 1, 0, 13, 0, 0, 6, 12, 2};
inline constexpr VLK4RegisterIndexTally cVLK4DualLinkOutRegisterIndexTally{5, 1, 0, 12, 0, 0, 3, 14, 1};
inline constexpr VLK4RegisterIndexTally cVLK4DualSyncGeneratorRegisterIndexTally{6, 0, 0, 20, 0, 0, 2, 72, 0};
inline constexpr VLK4RegisterIndexTally cVLK4GenlockRegisterIndexTally{2, 0, 0, 9, 0, 0, 0, 16, 0};
inline constexpr VLK4RegisterIndexTally cVLK4Si5338RegisterIndexTally{2, 0, 0, 12, 0, 0, 0, 17, 0};
inline constexpr VLK4RegisterIndexTally cVLK4ReferenceInputRegisterIndexTally{1, 0, 0, 3, 0, 0, 0, 14, 0};
inline constexpr VLK4RegisterIndexTally cVLK4LTCControlRegisterIndexTally{6, 0, 0, 3, 0, 0, 0, 9, 0};
inline constexpr VLK4RegisterIndexTally cVLK4LTCIORegisterIndexTally{6, 1, 0, 6, 0, 0, 0, 15, 0};
inline constexpr VLK4RegisterIndexTally cVLK4TimeCodeBurnRegisterIndexTally{4, 1, 0, 7, 0, 0, 1, 24, 1};
inline constexpr VLK4RegisterIndexTally cVLK4AnalogVideoInRegisterIndexTally{2, 0, 0, 13, 0, 0, 0, 39, 0};
inline constexpr VLK4RegisterIndexTally cVLK4AnalogVideoOutRegisterIndexTally{2, 0, 0, 7, 0, 0, 0, 39, 0};
inline constexpr VLK4RegisterIndexTally cVLK4IMBLVDSOutRegisterIndexTally{11, 0, 0, 8, 0, 0, 0, 21, 0};
inline constexpr VLK4RegisterIndexTally cVLK4PanelDisplayRegisterIndexTally{6, 2, 0, 18, 0, 0, 3, 36, 1};
inline constexpr VLK4RegisterIndexTally cVLK4PtoIConverterRegisterIndexTally{8, 0, 0, 13, 0, 0, 0, 0, 0};
// The 224 fields on 56 registers average four per register, and the next two rows keep that ratio
// with 468 on 117 and 64 on 16. Another register of four unsigned fields would raise the first
// count by one and the fourth by four.
inline constexpr VLK4RegisterIndexTally cVLK4AudioCrosspointOskelRegisterIndexTally{56, 0, 0, 224, 0, 0, 0, 232, 0};
inline constexpr VLK4RegisterIndexTally cVLK4AudioProcOskelRegisterIndexTally{117, 0, 0, 468, 0, 0, 0, 0, 0};
inline constexpr VLK4RegisterIndexTally cVLK4AudioMixDownOskelRegisterIndexTally{16, 0, 0, 64, 0, 0, 0, 232, 0};
inline constexpr VLK4RegisterIndexTally cVLK4AudioMemoryOskelRegisterIndexTally{57, 0, 0, 113, 0, 0, 113, 0, 0};
inline constexpr VLK4RegisterIndexTally cVLK4ADAV801RegisterIndexTally{2, 0, 0, 43, 0, 0, 0, 88, 0};
inline constexpr VLK4RegisterIndexTally cVLK4AESControlRegisterIndexTally{3, 0, 0, 27, 0, 0, 0, 33, 0};
inline constexpr VLK4RegisterIndexTally cVLK4DolbyRegisterIndexTally{5, 1, 0, 9, 0, 0, 1, 4, 0};
inline constexpr VLK4RegisterIndexTally cVLK4EmbeddedAudioInRegisterIndexTally{8, 0, 0, 22, 0, 0, 0, 44, 0};
inline constexpr VLK4RegisterIndexTally cVLK4AudioBufferRegisterIndexTally{38, 1, 0, 52, 0, 0, 16, 44, 0};
inline constexpr VLK4RegisterIndexTally cVLK4AudioMemoryRegisterIndexTally{21, 0, 0, 39, 0, 0, 1, 4, 0};
inline constexpr VLK4RegisterIndexTally cVLK4AudioOutExpansionRegisterIndexTally{7, 0, 0, 15, 0, 0, 0, 30, 0};
inline constexpr VLK4RegisterIndexTally cVLK4AudioOutMainRegisterIndexTally{2, 0, 0, 16, 0, 0, 0, 32, 0};
inline constexpr VLK4RegisterIndexTally cVLK4GlobalAudioRegisterIndexTally{6, 0, 0, 52, 0, 0, 0, 96, 0};
inline constexpr VLK4RegisterIndexTally cVLK4RQ7BootRegisterIndexTally{6, 0, 0, 14, 0, 0, 0, 12, 0};
inline constexpr VLK4RegisterIndexTally cVLK4ZefraQuadBootRegisterIndexTally{24, 0, 0, 71, 0, 0, 0, 3, 0};
inline constexpr VLK4RegisterIndexTally cVLK4ZefraRackBootRegisterIndexTally{24, 0, 0, 80, 0, 0, 0, 5, 0};
inline constexpr VLK4RegisterIndexTally cVLK4PemtoBootRegisterIndexTally{28, 0, 0, 73, 0, 0, 0, 20, 0};
// A register may stand in an index without any field. These eleven reach the hardware total and
// leave every other column unchanged.
inline constexpr VLK4RegisterIndexTally cVLK4ConfigFPGARegisterIndexTally{11, 0, 0, 0, 0, 0, 0, 0, 0};
inline constexpr VLK4RegisterIndexTally cVLK4KelpoControlRegisterIndexTally{14, 0, 0, 41, 0, 0, 4, 4, 0};
inline constexpr VLK4RegisterIndexTally cVLK4ZefraQuadControlRegisterIndexTally{11, 0, 0, 46, 0, 0, 1, 4, 0};
inline constexpr VLK4RegisterIndexTally cVLK4ZefraRackControlRegisterIndexTally{9, 0, 0, 14, 0, 0, 4, 0, 0};
inline constexpr VLK4RegisterIndexTally cVLK4PemtoControlRegisterIndexTally{13, 2, 0, 46, 0, 0, 2, 4, 0};
inline constexpr VLK4RegisterIndexTally cVLK4HardwareRegistersRegisterIndexTally{5, 0, 0, 12, 0, 0, 0, 11, 0};
inline constexpr VLK4RegisterIndexTally cVLK4SystemMonitorRegisterIndexTally{3, 0, 0, 4, 4, 0, 0, 8, 0};
inline constexpr VLK4RegisterIndexTally cVLK4ExpansionSlotRegisterIndexTally{6, 0, 0, 14, 0, 0, 0, 0, 0};
// This row alone supplies the one write-only register in the totals; the third count is zero in
// all the others.
inline constexpr VLK4RegisterIndexTally cVLK4SDRAMRegisterIndexTally{7, 0, 1, 12, 0, 0, 2, 20, 0};
inline constexpr VLK4RegisterIndexTally cVLK4P2PCommRegisterIndexTally{4, 0, 0, 6, 0, 0, 2, 8, 0};
inline constexpr VLK4RegisterIndexTally cVLK4HistogramRegisterIndexTally{18, 4, 0, 12, 6, 9, 2, 23, 1};
inline constexpr VLK4RegisterIndexTally cVLK4RGBProcAmpRegisterIndexTally{31, 0, 0, 14, 12, 18, 5, 18, 0};
// Three virtual registers stand beside two hardware ones, so the virtual count is not a part of
// the hardware count; the two add up separately.
inline constexpr VLK4RegisterIndexTally cVLK4LUT1DRegisterIndexTally{2, 3, 0, 3, 0, 0, 1, 0, 1};
// One fixed-point field with no signed field shows that neither column implies the other. The
// fixed-point total of 46 is made of 9 each from the ProRes encoder, CSC and histogram, 18 from
// the RGB proc amp and this one.
inline constexpr VLK4RegisterIndexTally cVLK4GhostbusterRegisterIndexTally{22, 0, 0, 12, 0, 1, 0, 16, 0};
inline constexpr VLK4RegisterIndexTally cVLK4TestSignalRegisterIndexTally{15, 1, 0, 37, 0, 0, 10, 8, 0};
inline constexpr VLK4RegisterIndexTally cVLK4ROICursorGenRegisterIndexTally{3, 0, 0, 10, 0, 0, 4, 10, 0};
inline constexpr VLK4RegisterIndexTally cVLK4SimpleKeyerRegisterIndexTally{3, 0, 0, 5, 0, 0, 0, 0, 0};
inline constexpr VLK4RegisterIndexTally cVLK4MixerKeyerRegisterIndexTally{4, 0, 0, 13, 0, 0, 3, 28, 0};
inline constexpr VLK4RegisterIndexTally cVLK4BayerFramerRegisterIndexTally{3, 0, 0, 6, 0, 0, 0, 2, 0};
inline constexpr VLK4RegisterIndexTally cVLK4DeBayerRegisterIndexTally{5, 0, 0, 12, 0, 0, 1, 4, 1};
// Differs from the row above only in two more unsigned fields, yet it has its own table, tally and
// list entry, unlike the second-generation ancillary-data blocks.
inline constexpr VLK4RegisterIndexTally cVLK4DeBayerV2RegisterIndexTally{5, 0, 0, 14, 0, 0, 1, 4, 1};
inline constexpr VLK4RegisterIndexTally cVLK4FastPreviewRegisterIndexTally{2, 1, 0, 4, 0, 0, 2, 6, 2};
inline constexpr VLK4RegisterIndexTally cVLK4RawCalibrationRegisterIndexTally{8, 0, 0, 6, 0, 0, 0, 0, 0};
inline constexpr VLK4RegisterIndexTally cVLK4SensorReceiverRegisterIndexTally{6, 0, 0, 18, 0, 0, 3, 10, 0};
inline constexpr VLK4RegisterIndexTally cVLK4SyncGeneratorRegisterIndexTally{5, 0, 0, 16, 0, 0, 0, 95, 0};
// A tally added after this one counts only once its address is also entered in the list below.
// Without that entry the totals still match, and the new block is left out of them unnoticed.
inline constexpr VLK4RegisterIndexTally cVLK4TimeCodeGenRegisterIndexTally{27, 0, 0, 51, 0, 0, 0, 82, 0};
// clang-format on

// Every block with a table, once each, counting those whose class does not show its table yet; the
// second-generation ancillary-data blocks show the first generation's and count with its tally.
inline constexpr const VLK4RegisterIndexTally* cVLK4RegisterIndexBlockTallies[] = {
    &cVLK4UFCRegisterIndexTally,
    &cVLK4Scaler4k2kRegisterIndexTally,
    &cVLK4C763IfRegisterIndexTally,
    &cVLK4CVTDeinterlacerRegisterIndexTally,
    &cVLK4CTLFrameRateConverterRegisterIndexTally,
    &cVLK4AncExtractorRegisterIndexTally,
    &cVLK4AncExtractorRegisterIndexTally,
    &cVLK4AncInserterRegisterIndexTally,
    &cVLK4AncInserterRegisterIndexTally,
    &cVLK4ProResEncoderRegisterIndexTally,
    &cVLK4ProResDecoderRegisterIndexTally,
    &cVLK4IntopixJP2KDecRegisterIndexTally,
    &cVLK4SDIInputRegisterIndexTally,
    &cVLK4SDIInputV3RegisterIndexTally,
    &cVLK4SDIOutputRegisterIndexTally,
    &cVLK4SDIOutputV3RegisterIndexTally,
    &cVLK4HDMIInRegisterIndexTally,
    &cVLK4HDMIInAdv7619RegisterIndexTally,
    &cVLK4HDMIOutRegisterIndexTally,
    &cVLK4HDMI4kOutRegisterIndexTally,
    &cVLK4HDMI4kOutV2RegisterIndexTally,
    &cVLK4HDMI4kOutExpRegisterIndexTally,
    &cVLK4FrameBufferBaseRegisterIndexTally,
    &cVLK4CSCRegisterIndexTally,
    &cVLK4DualLinkInRegisterIndexTally,
    &cVLK4DualLinkOutRegisterIndexTally,
    &cVLK4DualSyncGeneratorRegisterIndexTally,
    &cVLK4GenlockRegisterIndexTally,
    &cVLK4Si5338RegisterIndexTally,
    &cVLK4ReferenceInputRegisterIndexTally,
    &cVLK4LTCControlRegisterIndexTally,
    &cVLK4LTCIORegisterIndexTally,
    &cVLK4TimeCodeBurnRegisterIndexTally,
    &cVLK4AnalogVideoInRegisterIndexTally,
    &cVLK4AnalogVideoOutRegisterIndexTally,
    &cVLK4IMBLVDSOutRegisterIndexTally,
    &cVLK4PanelDisplayRegisterIndexTally,
    &cVLK4PtoIConverterRegisterIndexTally,
    &cVLK4AudioCrosspointOskelRegisterIndexTally,
    &cVLK4AudioProcOskelRegisterIndexTally,
    &cVLK4AudioMixDownOskelRegisterIndexTally,
    &cVLK4AudioMemoryOskelRegisterIndexTally,
    &cVLK4ADAV801RegisterIndexTally,
    &cVLK4AESControlRegisterIndexTally,
    &cVLK4DolbyRegisterIndexTally,
    &cVLK4EmbeddedAudioInRegisterIndexTally,
    &cVLK4AudioBufferRegisterIndexTally,
    &cVLK4AudioMemoryRegisterIndexTally,
    &cVLK4AudioOutExpansionRegisterIndexTally,
    &cVLK4AudioOutMainRegisterIndexTally,
    &cVLK4GlobalAudioRegisterIndexTally,
    &cVLK4RQ7BootRegisterIndexTally,
    &cVLK4ZefraQuadBootRegisterIndexTally,
    &cVLK4ZefraRackBootRegisterIndexTally,
    &cVLK4PemtoBootRegisterIndexTally,
    &cVLK4ConfigFPGARegisterIndexTally,
    &cVLK4KelpoControlRegisterIndexTally,
    &cVLK4ZefraQuadControlRegisterIndexTally,
    &cVLK4ZefraRackControlRegisterIndexTally,
    &cVLK4PemtoControlRegisterIndexTally,
    &cVLK4HardwareRegistersRegisterIndexTally,
    &cVLK4SystemMonitorRegisterIndexTally,
    &cVLK4ExpansionSlotRegisterIndexTally,
    &cVLK4SDRAMRegisterIndexTally,
    &cVLK4P2PCommRegisterIndexTally,
    &cVLK4HistogramRegisterIndexTally,
    &cVLK4RGBProcAmpRegisterIndexTally,
    &cVLK4LUT1DRegisterIndexTally,
    &cVLK4GhostbusterRegisterIndexTally,
    &cVLK4TestSignalRegisterIndexTally,
    &cVLK4ROICursorGenRegisterIndexTally,
    &cVLK4SimpleKeyerRegisterIndexTally,
    &cVLK4MixerKeyerRegisterIndexTally,
    &cVLK4BayerFramerRegisterIndexTally,
    &cVLK4DeBayerRegisterIndexTally,
    &cVLK4DeBayerV2RegisterIndexTally,
    &cVLK4FastPreviewRegisterIndexTally,
    &cVLK4RawCalibrationRegisterIndexTally,
    &cVLK4SensorReceiverRegisterIndexTally,
    &cVLK4SyncGeneratorRegisterIndexTally,
    &cVLK4TimeCodeGenRegisterIndexTally,
};

// Being consteval, this can be called only during compilation and leaves no work for run time. It
// adds whatever the list points to, without looking for repeats, which is what lets one tally
// count for two blocks.
consteval VLK4RegisterIndexTally VLK4RegisterIndexTotals()
{
    // The first addition reads these members, and reading an uninitialized one is not allowed in a
    // constant expression. The sum thus depends on the tally type giving its members default
    // values, and the totals below hold only if those are zero.
    VLK4RegisterIndexTally total;
    for (const VLK4RegisterIndexTally* tally : cVLK4RegisterIndexBlockTallies)
    {
        // Adds column by column. For hardware registers the first three entries take the sum from
        // 0 to 54, 57 and 64. The order of the list does not affect the result, and a null entry
        // would stop the compilation here.
        total += *tally;
    }
    return total;
}

// Unlike the rows above, the totals name their members, so a failed check can be traced to a
// column. An unsigned field with two named values, added to a block listed once, moves
// unsignedFields from 3156 to 3157 and values from 3120 to 3122; in an ancillary-data table the
// same edit gives 3158 and 3124. The check is compiled in every source that includes this header,
// so a wrong total breaks all the table sources and not just the one that was edited.
static_assert(VLK4RegisterIndexTotals() == VLK4RegisterIndexTally{.hardwareRegisters = 1186,
                                                                  .virtualRegisters = 63,
                                                                  .writeOnlyRegisters = 1,
                                                                  .unsignedFields = 3156,
                                                                  .signedFields = 60,
                                                                  .fixedPointFields = 46,
                                                                  .hexadecimalFields = 370,
                                                                  .values = 3120,
                                                                  .inputSelectFields = 37},
              "the register indexes of all blocks add up to other totals than those stated");
