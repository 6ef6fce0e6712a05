/*
 * Maps the de-interlacer's two general words, 0 and 1, and its sixteen "DI control" words, 16 to
 * 31, into one compile-time table. The suffix of a DI name is the word number less 16 in
 * hexadecimal, so "DI control A" is word 26. Every field in those sixteen words stays within the
 * low 16 bits. Where fields are listed from the high bits down, the first-bit argument alone fixes
 * the position: in word 16, region 0 is in bits 12 to 15 and region 3 in bits 0 to 3.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The motion-adaptive de-interlacer. Several registers add their fields from the high bits down.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Control"),
        Field(0, 1, "Bypass"), Value(0, "NormalOperation"), Value(1, "Deinterlacer"),
        Field(1, 1, "SDPack"), Value(0, "Normal"), Value(1, "Pack"),
        Field(4, 4, "FrameRate"), Value(3, "3000"), Value(4, "2997"), Value(5, "2500"),
        Field(8, 3, "Standard"), Value(0, "1080i"), Value(2, "525i"), Value(3, "625i"),
        Field(12, 4, "CadenceDetect"), Value(0, "Cadence None"), Value(1, "Cadence 22"),
            Value(2, "Cadence 32"), Value(3, "Cadence 2224"), Value(4, "Cadence 2332"),
            Value(5, "Cadence 32322"), Value(6, "Cadence 55"), Value(7, "Cadence 56"), Value(8, "Cadence 87"),
            Value(9, "Cadence Reserved9"), Value(10, "Cadence 33"), Value(11, "Cadence 44"),
            Value(12, "Cadence 23322"), Value(13, "Cadence Reserved13"), Value(14, "Cadence Reserved14"),
            Value(15, "Cadence Reserved15"),
        Field(16, 4, "InputStandardDetect"), Value(0, "InStd Reserved0"), Value(1, "InStd Reserved1"),
            Value(2, "InStd 1080i60"), Value(3, "InStd 1080i50"), Value(4, "InStd Reserved4"),
            Value(5, "InStd Reserved5"), Value(6, "InStd Reserved6"), Value(7, "InStd Reserved7"),
            Value(8, "InStd 525i60"), Value(9, "InStd 625i50"), Value(10, "InStd 525p60"),
            Value(11, "InStd 625p50"), Value(12, "InStd Reserved12"), Value(13, "InStd Reserved13"),
            Value(14, "InStd 1080p60"), Value(15, "InStd 1080p50"),
    Register(1, "Cadence"),
        Field(0, 1, "PulldownRemovalEnable"), Value(0, "PulldownRemoval Off"), Value(1, "PulldownRemoval On"),
        Field(8, 2, "CadenceDebugMode"), Value(0, "CadenceDebug Off"), Value(1, "CadenceDebug DupFrames"),
            Value(2, "CadenceDebug CadenceDetect"), Value(3, "CadenceDebug FlywheelStatus"),
    Register(16, "DI control 0"),
        Field(12, 4, "LowAngleRegion0Weight"),
        Field(8, 4, "LowAngleRegion1Weight"),
        Field(4, 4, "LowAngleRegion2Weight"),
        Field(0, 4, "LowAngleRegion3Weight"),
    Register(17, "DI control 1"),
        Field(12, 4, "LowAngleRegion4Weight"),
        Field(8, 4, "LowAngleRegion5Weight"),
        Field(4, 4, "LowAngleRegion6Weight"),
        Field(0, 1, "AngleDetectionColorMap"),
    Register(18, "DI control 2"),
        Field(12, 1, "ForceManualLowAngle"),
        Field(8, 4, "ManualLowAngleRegion"),
        Field(0, 8, "FlatRegionThreshold"),
    Register(19, "DI control 3"),
        Field(15, 1, "DebugOutputLineOrder"),
        Field(0, 12, "OutputVerticalInitialValue"),
    Register(20, "DI control 4"),
        Field(15, 1, "FilmDisableMode"),
        Field(12, 3, "OutputMuxCtl"), Value(0, "F0F1Merge"), Value(1, "F1F2Merge"), Value(2, "LowAngleOnly"),
            Value(3, "MADI DisableFilm"), Value(4, "Motion"), Value(5, "FilmMode"),
            Value(6, "LineRepeatProg"), Value(7, "Auto"),
    Register(21, "DI control 5"),
        HexField(0, 16, "FilmModeDebugControl0"),
    Register(22, "DI control 6"),
        Field(8, 8, "FilmModeDebugControl1"),
    Register(23, "DI control 7"),
        HexField(0, 16, "FilmModeEnables"), Value(2, "FilmModeEnable 22"), Value(4, "FilmModeEnable 32"),
            Value(8, "FilmModeEnable 2224"), Value(16, "FilmModeEnable 2332"),
            Value(32, "FilmModeEnable 32322"), Value(64, "FilmModeEnable 55"),
            Value(128, "FilmModeEnable 64"), Value(256, "FilmModeEnable 87"),
            Value(1024, "FilmModeEnable 33"), Value(2048, "FilmModeEnable 44"),
            Value(4096, "FilmModeEnable 23322"),
    Register(24, "DI control 8"),
        Field(11, 1, "DoubleRegisterTransfer"),
        Field(10, 1, "UserRegisterEnable"),
        Field(6, 1, "HBlankSelect"),
        Field(4, 2, "HD DE Mod"), Value(0, "1920"), Value(2, "1280"), Value(3, "1440"),
        Field(0, 3, "DE LineAdvance"),
    Register(25, "DI control 9"),
        HexField(0, 16, "FilmDetectionDebug"),
    Register(26, "DI control A"),
        Field(8, 8, "IP Version"),
        Field(4, 4, "OutputStandard"),
        Field(0, 4, "DetectedInputStandard"), Value(2, "VidStandard 1080i60"),
            Value(3, "VidStandard 1080i50"), Value(8, "VidStandard 480i60"), Value(9, "VidStandard 576i50"),
            Value(10, "VidStandard 480p60"), Value(11, "VidStandard 576p50"),
            Value(14, "VidStandard 1080p60"), Value(15, "VidStandard 1080p50"),
    Register(27, "DI control B"),
        HexField(0, 16, "CVT B"),
    Register(28, "DI control C"),
        HexField(0, 16, "CVT C"),
    Register(29, "DI control D"),
        HexField(0, 16, "CVT D"),
    Register(30, "DI control E"),
        Field(12, 4, "MotionGain"),
        Field(10, 2, "MotionVerticalFilter"),
        Field(8, 2, "MotionVLPFControl"),
        Field(0, 8, "MotionClamp"),
    Register(31, "DI control F"),
        Field(8, 8, "LowAngleMotionDetect"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 18, .fields = 43, .values = 78, .inputSelectFields = 0, .virtualRegisters = 0}));
// FilmModeEnables differs from the other coded fields: its values are single-bit masks and not
// consecutive codes. The bit number lines up with the CadenceDetect code, so cadence 44, code 11,
// is enabled by 1 << 11 = 2048. Bits 0, 9 and 13 to 15 have no name, and the matching cadence
// codes are None or Reserved. Masks can be combined, but a combination has no row of its own: 6
// enables both 22 and 32 and matches neither name, so it has to be split into bits before lookup.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4CVTDeinterlacerRegisterIndexTally);

} // namespace

// The same number can mean different standards in different fields. Code 2 is 525i in Standard but
// 1080i60 in InputStandardDetect and DetectedInputStandard. Those last two agree on their codes
// and differ in naming: code 8 is 525i60 by total lines in one and 480i60 by active lines in the
// other.
constexpr VLK4RegisterIndexTable cVLK4CVTDeinterlacerRegisterIndex{cRows};
