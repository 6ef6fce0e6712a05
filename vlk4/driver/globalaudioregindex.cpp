/*
 * Names the control words of two audio processors, the MADI word between them and the FPGA
 * version, as one constant table. Each processor has a control word and a delay-tracking word, and
 * the second processor's pair sits sixteen words above the first's, at 16 and 17 against 0 and 1.
 * The P1 and P2 prefixes keep the field names of the two apart, though many value names such as
 * "Disabled" are shared and mean something only together with their field. Both compile-time
 * checks run over the same rows that the table is built from.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The global control of the two audio processors. The processors' words differ: only the first names
// its mute bit, and the second adds its manual delay sync before its add/drop sync.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Proc1Control"),
        Field(0, 1, "P1Reset"), Value(0, "Idle"), Value(1, "Active"),
        Field(1, 1, "P1SWPhaseSync"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(4, 1, "P1Loopback"), Value(0, "Normal"), Value(1, "Active"),
        Field(7, 1, "P1MuteAll"), Value(0, "P1Mute"), Value(1, "P1UnMute"),
        Field(8, 1, "P1ToneEnable"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(12, 1, "P1ToneFrequency"), Value(0, "400Hz"), Value(1, "1KHz"),
        Field(14, 1, "P1PhaseSyncEnable"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(15, 1, "P1MeasureEnable"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(16, 6, "P1AESAddedDelay"),
    Register(1, "Proc1DelayTrackingControl"),
        Field(0, 2, "P1DelayMode"), Value(0, "TrackOutput"), Value(1, "TrackVP1"), Value(2, "TrackVP2"),
        Field(3, 1, "P1TrackEnable"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(4, 3, "P1TrackingChPair"), Value(0, "1 2"), Value(1, "3 4"), Value(2, "5 6"), Value(3, "7 8"),
            Value(4, "9 10"), Value(5, "11 12"), Value(6, "13 14"), Value(7, "15 16"),
        Field(8, 1, "P1AddDropSyncEnable"),
        Field(10, 1, "P1ManualDelaySync"),
        Field(16, 2, "P1UFCTrackingMode"), Value(0, "Off"), Value(1, "Dolby"), Value(2, "PCM"),
            Value(3, "Invalid"),
        Field(20, 4, "P1FrameRateOut"), Value(0, "Uninitialized"), Value(1, "6000"), Value(2, "5994"),
            Value(3, "3000"), Value(4, "2997"), Value(5, "2500"), Value(6, "2400"), Value(7, "2398"),
            Value(8, "5000"),
        Field(27, 1, "P1DolbyFramerLock"),
        Field(28, 3, "P1OutVidStd"), Value(0, "P1VidStd1080i"), Value(1, "P1VidStd720p"),
            Value(2, "P1VidStd480i"), Value(3, "P1VidStd576i"), Value(4, "P1VidStd1080p"),
            Value(5, "P1VidStd1556i"), Value(6, "P1VidStd2Kx1080p"), Value(7, "P1VidStd2Kx1080i"),
        Field(31, 1, "P1StereoDelayMode"),
    Register(2, "MADIControl"),
        Field(0, 8, "in sel disable"),
        Field(9, 1, "bnc madi in 56ch"), Value(0, "MADI64CHANNEL"), Value(1, "MADI56CHANNEL"),
        Field(10, 1, "bnc madi active"),
        Field(11, 1, "bnc madi kill rdy"),
        Field(12, 1, "bnc madi out 56ch"),
        Field(15, 1, "bnc madi los reset"),
        Field(16, 4, "madi fs window"),
        Field(25, 1, "fiber madi in 56ch"),
        Field(26, 1, "fiber madi active"),
        Field(27, 1, "fiber madi kill rdy"),
        Field(28, 1, "fiber madi out 56ch"),
        Field(31, 1, "fiber madi los reset"),
    Register(16, "Proc2Control"),
        Field(0, 1, "P2Reset"), Value(0, "Idle"), Value(1, "Active"),
        Field(1, 1, "P2SWPhaseSync"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(4, 1, "P2Loopback"), Value(0, "Normal"), Value(1, "Active"),
        Field(8, 1, "P2ToneEnable"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(12, 1, "P2ToneFrequency"), Value(0, "400Hz"), Value(1, "1KHz"),
        Field(14, 1, "P2PhaseSyncEnable"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(15, 1, "P2MeasureEnable"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(16, 6, "P2AESAddedDelay"),
    Register(17, "Proc2DelayTrackingControl"),
        Field(0, 2, "P2DelayMode"), Value(0, "TrackOutput"), Value(1, "TrackVP1"), Value(2, "TrackVP2"),
        Field(3, 1, "P2TrackEnable"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(4, 3, "P2TrackingChPair"), Value(0, "1 2"), Value(1, "3 4"), Value(2, "5 6"), Value(3, "7 8"),
            Value(4, "9 10"), Value(5, "11 12"), Value(6, "13 14"), Value(7, "15 16"),
        Field(10, 1, "P2ManualDelaySync"),
        Field(8, 1, "P2AddDropSyncEnable"),
        Field(16, 2, "P2UFCTrackingMode"),
        Field(20, 4, "P2FrameRateOut"), Value(0, "Uninitialized"), Value(1, "6000"), Value(2, "5994"),
            Value(3, "3000"), Value(4, "2997"), Value(5, "2500"), Value(6, "2400"), Value(7, "2398"),
            Value(8, "5000"),
        Field(27, 1, "P2DolbyFramerLock"),
        Field(28, 3, "P2OutVidStd"), Value(0, "P2VidStd1080i"), Value(1, "P2VidStd720p"),
            Value(2, "P2VidStd480i"), Value(3, "P2VidStd576i"), Value(4, "P2VidStd1080p"),
            Value(5, "P2VidStd1556i"), Value(6, "P2VidStd2Kx1080p"), Value(7, "P2VidStd2Kx1080i"),
        Field(31, 1, "P2StereoDelayMode"),
    Register(63, "FPGAVersion"),
        Field(0, 8, "FPGA Revision"),
        Field(8, 8, "FPGA MinorRev"),
        Field(16, 8, "FPGA MajorRev"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 6, .fields = 52, .values = 96, .inputSelectFields = 0, .virtualRegisters = 0}));
// The processors do not contribute equal counts, so one cannot be checked by doubling the other.
// The first has 19 fields and 50 values, the second 18 and 44: the mute bit accounts for one field
// and two values, and P2UFCTrackingMode, which lists no value names, for the other four values.
// MADI adds 12 fields and 2 values and the version word 3 fields, which gives 52 and 96. A row
// added to one processor must be matched by new expected numbers, or the build stops here or at
// the check above.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4GlobalAudioRegisterIndexTally);

} // namespace

// The bits of P1MuteAll read in reverse of its name: 0 is "P1Mute" and 1 is "P1UnMute", so a
// zeroed word 0 reads as muted. In the tracking words a channel-pair value n names channels 2n + 1
// and 2n + 2, so 5 is "11 12". Fields need not rise by bit position, as P2ManualDelaySync at bit
// 10 stands before P2AddDropSyncEnable at bit 8, so code that walks the rows should go by the
// stated bit and not by the order.
constexpr VLK4RegisterIndexTable cVLK4GlobalAudioRegisterIndex{cRows};
