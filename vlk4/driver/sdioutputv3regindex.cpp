/*
 * Describes the transmitter's whole register layout as constant data: format and reset control,
 * video timing, embedded audio, payload identifiers, time code, build information and input
 * selection. Registers, fields and value names lie in one flat array, where a row belongs to the
 * nearest suitable row before it. The two virtual registers close the array and are numbered apart
 * from the hardware words, so virtual word 0 does not clash with TXControl1. Both assertions must
 * hold before the table at the end can be compiled.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The third-generation SDI transmitter.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "TXControl1"),
        Field(0, 4, "FrameRate"), Value(1, "6000"), Value(2, "5994"), Value(3, "3000"), Value(4, "2997"),
            Value(5, "2500"), Value(6, "2400"), Value(7, "2398"), Value(8, "5000"), Value(9, "4800"),
            Value(10, "4795"),
        Field(8, 3, "VidStd"), Value(0, "1080i"), Value(1, "720p"), Value(2, "480i"), Value(3, "576i"),
            Value(4, "1080p"), Value(5, "1556i"), Value(6, "2Kx1080p"), Value(7, "2Kx1080i"),
        Field(16, 1, "Limit"), Value(0, "AllowAll"), Value(1, "NormalSDI"),
        Field(17, 1, "RGBRange"), Value(0, "000 3fb"), Value(1, "040 3ac"),
        Field(18, 1, "RGBBlackLevel"), Value(0, "040"), Value(1, "004"),
        Field(19, 1, "TXDisable"), Value(0, "Normal"), Value(1, "Disable"),
        Field(20, 2, "TXMode"), Value(0, "HD"), Value(1, "SD"), Value(2, "3G"),
        Field(24, 1, "TXRefclkSel"), Value(0, "1485d1001"), Value(1, "1485"),
        Field(25, 1, "3GTXLevel"), Value(0, "A"), Value(1, "B"),
        Field(26, 1, "TXReset"), Value(0, "Normal"), Value(1, "Reset"),
        Field(28, 1, "ForceBlackA"), Value(0, "Normal"), Value(1, "ForceBlack"),
        Field(29, 1, "ForceBlackB"), Value(0, "Normal"), Value(1, "ForceBlack"),
        Field(30, 1, "HBSquelchA"), Value(0, "Normal"), Value(1, "ForceBlack"),
        Field(31, 1, "HBSquelchB"), Value(0, "Normal"), Value(1, "ForceBlack"),
    Register(1, "TXStatus1"),
        Field(0, 1, "PllStatus"), Value(0, "Unlocked"), Value(1, "Locked"),
    Register(2, "VideoTimingPhase"),
        HexField(0, 16, "VideoTimingPhase HPhase"),
        HexField(16, 16, "VideoTimingPhase VPhase"),
    Register(3, "VideoTimingHCadence"),
        Field(12, 3, "VideoTimingHCadence HCadence"),
    Register(4, "VideoTimingHParams"),
        HexField(0, 16, "VideoTimingHParams TotalClocks"),
        HexField(16, 16, "VideoTimingHParams ActivePixels"),
    Register(5, "VideoTimingTotalLines"),
        HexField(0, 16, "VideoTimingTotalLines TotalLines"),
    Register(6, "VideoTimingVBlankStart"),
        HexField(0, 16, "VideoTimingVBlankStart Field2Line"),
    Register(7, "VideoTimingVBlankEnd"),
        HexField(0, 16, "VideoTimingVBlankEnd Field2Line"),
        HexField(16, 16, "VideoTimingVBlankEnd Field1Line"),
    Register(8, "VideoTimingFieldID"),
        HexField(0, 16, "VideoTimingFieldID Field2Line"),
        HexField(16, 16, "VideoTimingFieldID Field1Line"),
    Register(9, "EmbeddedAudioOut"),
        Field(0, 1, "InputSelect A"), Value(0, "AudioProc1"), Value(1, "AudioProc2"),
        Field(4, 1, "InputSelect B"), Value(0, "AudioProc1"), Value(1, "AudioProc2"),
        Field(8, 1, "Embedder Group34"), Value(0, "Off"), Value(1, "On"),
        Field(16, 1, "EmbedderMute A"), Value(0, "Normal"), Value(1, "Mute"),
        Field(20, 1, "EmbedderMute B"), Value(0, "Normal"), Value(1, "Mute"),
        Field(24, 1, "EmbedderSuppress A"), Value(0, "Allow"), Value(1, "Suppress"),
        Field(28, 1, "EmbedderSuppress B"), Value(0, "Allow"), Value(1, "Suppress"),
    Register(10, "TXVPIDControl1"),
        Field(0, 11, "VPIDField1Line"),
        Field(16, 11, "VPIDField2Line"),
    Register(11, "TXVPIDControl2"),
        Field(0, 8, "PyldIDByte1"),
        Field(8, 8, "PyldIDByte2"),
        Field(16, 8, "PyldIDByte3"),
        Field(24, 8, "PyldIDByte4a"),
    Register(12, "TXVPIDControl3"),
        Field(0, 8, "PyldIDByte4b"),
        Field(20, 1, "VPIDOverwrite"), Value(0, "Off"), Value(1, "On"),
        Field(24, 1, "VPIDField2Enable"), Value(0, "Disable"), Value(1, "Enable"),
        Field(28, 1, "VPIDGlobalEnable"), Value(0, "Disable"), Value(1, "Enable"),
    Register(13, "OutputRetimeVV"),
        Field(0, 14, "OutputRetimeVV Count"),
    Register(32, "TimeCodeControl"),
        Field(0, 8, "TimeCodeControl DBB1"),
        Field(8, 8, "TimeCodeControl DBB2"),
        Field(28, 1, "TimeCodeControl Output"), Value(0, "Output Disable"), Value(1, "Output Enable"),
    Register(33, "TimeCodeDataLow"),
    Register(34, "TimeCodeDataHigh"),
    Register(60, "HWBuild"),
        Field(0, 8, "HWBuild API Rev"),
        Field(8, 8, "HWBuild Widget Rev"),
        Field(16, 1, "HWBuild Audio Embed"),
        Field(18, 1, "HWBuild Audio ClkSynth"),
        Field(20, 1, "HWBuild RP188 Insert"),
        Field(21, 1, "HWBuild RP188 Extract"),
        Field(22, 1, "HWBuild Canon Extract"),
        Field(24, 1, "HWBuild EDH Insert"),
        Field(25, 1, "HWBuild EDH Extract"),
        Field(28, 1, "HWBuild Retime AP Width"),
        Field(29, 1, "HWBuild Retime H Width"),
    Register(63, "SDIOutputV3 InputSelect"),
        InputSelectField(0, "SDIOutInSelLinkA"), InputSelectValues(),
        InputSelectField(16, "SDIOutInSelLinkB"), InputSelectValues(),
    VirtualRegister(0, "VideoConfiguration"),
    VirtualRegister(16, "SDITransport"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 21, .fields = 60, .values = 67, .inputSelectFields = 2, .virtualRegisters = 2}));
// The 21 registers are 19 hardware words and 2 virtual ones. The two input selects are counted
// among the 60 fields and again on their own, but their InputSelectValues() rows are left out of
// the 67 values, which are just the Value rows written out. A new input select therefore changes
// two counts, and a new named value only one. A changed row may also need the separate tally
// constant updated.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4SDIOutputV3RegisterIndexTally);

} // namespace

// Payload bytes run from the low end of the word up: bytes 1, 2, 3 and 4a of 0x01, 0x02, 0x03 and
// 0x04 make TXVPIDControl2 0x04030201, and byte 4b stands alone in the next register beside the
// enable bits. Value names are particular to this table: VidStd 5 is "1556i" here and "2Kx1556" in
// cVLK4SDIInputRegisterIndex, so compare such codes by number and not by name.
constexpr VLK4RegisterIndexTable cVLK4SDIOutputV3RegisterIndex{cRows};
