/*
 * Names the words of the second 4K HDMI transmitter in a constant table: I2C access, video setup,
 * seven words of per-line delays, one input select and ten virtual words. The I2C words match
 * those of the first transmitter bit for bit, but VideoSetup does not, so a setup value cannot be
 * carried from one to the other. The rows are counted and tallied at compile time, and the table
 * is then built from the same array.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The second-generation 4K HDMI transmitter. Hardware word 48 ("Delay3") and virtual word 48
// ("AudioFormat") are different words.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "I2CWrite"),
        Field(0, 8, "I2CWrite WriteData"),
        Field(8, 8, "I2CWrite SubAddr"),
        Field(16, 7, "I2CWrite DevAddr"), Value(57, "DevAddr HDMI4kChip"), Value(80, "DevAddr HDMI4kEDID"),
        Field(23, 1, "I2CWrite EDIDRequest"),
        Field(24, 8, "I2CWrite FIFODepth"),
    Register(1, "I2CRead"),
        Field(0, 8, "I2CRead SubAddr"),
        Field(8, 8, "I2CRead EDIDData"),
        Field(16, 8, "I2CRead I2CData"),
        Field(24, 1, "I2CRead FIFOFull"),
        Field(25, 1, "I2CRead EDIDActive"),
        Field(27, 1, "I2CRead HDMIDetect"),
        Field(28, 4, "I2CRead HotPlugCount"),
    Register(2, "VideoSetup"),
        Field(0, 2, "VideoSetup VideoMode"), Value(0, "VideoMode SD"), Value(1, "VideoMode HD"),
            Value(2, "VideoMode 3G"), Value(3, "VideoMode 4K"),
        Field(2, 1, "VideoSetup ChipReset"), Value(0, "ChipReset Normal"), Value(1, "ChipReset Active"),
        Field(8, 4, "VideoSetup VideoStandard"), Value(0, "VideoStandard 1080i"),
            Value(1, "VideoStandard 720p"), Value(2, "VideoStandard 525i"), Value(3, "VideoStandard 625i"),
            Value(4, "VideoStandard 1080p"), Value(5, "VideoStandard 1556i"),
            Value(6, "VideoStandard 2k1080p"), Value(7, "VideoStandard 2k1080i"),
            Value(8, "VideoStandard 2160p"), Value(9, "VideoStandard 4k2160p"),
        Field(12, 1, "VideoSetup PllReset"), Value(0, "PllReset Normal"), Value(1, "PllReset Active"),
        Field(16, 4, "VideoSetup FramesRate"), Value(0, "FrameRate Invalid"), Value(1, "FrameRate 6000"),
            Value(2, "FrameRate 5994"), Value(3, "FrameRate 3000"), Value(4, "FrameRate 2997"),
            Value(5, "FrameRate 2500"), Value(6, "FrameRate 2400"), Value(7, "FrameRate 2398"),
            Value(8, "FrameRate 5000"), Value(9, "FrameRate 4800"), Value(10, "FrameRate 4795"),
        Field(23, 1, "VideoSetup 2kCenterCut"), Value(0, "2kCenterCut Disable"),
            Value(1, "2kCenterCut Enable"),
        Field(24, 1, "VideoSetup ClockInvert"), Value(0, "ClockInvert Disable"),
            Value(1, "ClockInvert Enable"),
        Field(28, 2, "VideoSetup VideoMap"), Value(0, "VideoMap 422 10Bit"), Value(1, "VideoMap 444 10Bit"),
            Value(2, "VideoMap 444 12Bit"), Value(3, "VideoMap 422 12Bit"),
        Field(30, 2, "VideoSetup VideoSrc"), Value(0, "VideoSrc CrossPoint"),
            Value(2, "VideoSrc FrameBuffer"), Value(3, "VideoSrc ColorBars"),
    Register(45, "Delay0"),
        Field(0, 5, "Delay0 Clock"),
        Field(8, 5, "Delay0 Data0"),
        Field(16, 5, "Delay0 Data1"),
        Field(24, 5, "Delay0 Data2"),
        Field(31, 1, "Delay0 Load"),
    Register(46, "Delay1"),
        Field(0, 5, "Delay1 Data3"),
        Field(8, 5, "Delay1 Data4"),
        Field(16, 5, "Delay1 Data5"),
        Field(24, 5, "Delay1 Data6"),
    Register(47, "Delay2"),
        Field(0, 5, "Delay2 Data7"),
        Field(8, 5, "Delay2 Data8"),
        Field(16, 5, "Delay2 Data9"),
        Field(24, 5, "Delay2 Data10"),
    Register(48, "Delay3"),
        Field(0, 5, "Delay3 Data11"),
        Field(8, 5, "Delay3 Data12"),
        Field(16, 5, "Delay3 Data13"),
        Field(24, 5, "Delay3 Data14"),
    Register(49, "Delay4"),
        Field(0, 5, "Delay4 Data15"),
        Field(8, 5, "Delay4 Data16"),
        Field(16, 5, "Delay4 Data17"),
        Field(24, 5, "Delay4 SDR0"),
    Register(50, "Delay5"),
        Field(0, 5, "Delay5 SDR1"),
        Field(8, 5, "Delay5 SDR2"),
        Field(16, 5, "Delay5 SDR3"),
        Field(24, 5, "Delay5 SDR4"),
    Register(51, "Delay6"),
        Field(0, 5, "Delay6 SDR5"),
        Field(8, 5, "Delay6 DE"),
        Field(16, 5, "Delay6 VS"),
        Field(24, 5, "Delay6 HS"),
    Register(63, "HDMI4kOutV2 InputSelect"),
        InputSelectField(0, "InputSelect Source"), InputSelectValues(),
    VirtualRegister(0, "VideoConfiguration"),
    VirtualRegister(16, "HDMIConfiguration"),
    VirtualRegister(32, "DisplayID"),
    VirtualRegister(48, "AudioFormat"),
    VirtualRegister(49, "HDMIMode"),
    VirtualRegister(50, "AudioMute"),
    VirtualRegister(51, "VideoCropMode"),
    VirtualRegister(52, "HDMIConfigFixed"),
    VirtualRegister(53, "HDMIModeFixed"),
    VirtualRegister(54, "HotPlugCount"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 21, .fields = 51, .values = 42, .inputSelectFields = 1, .virtualRegisters = 10}));
// The five-bit delays fill four byte lanes per word and run on from word to word: Clock, Data0 to
// Data17, SDR0 to SDR5, DE, VS, HS. Counting Clock as 0, DataN is entry N + 1, so Data10 is entry
// 11, which falls in word 45 + 11 / 4 = 47 at lane 3, bit 24. Word 45 has a fifth field, Load at
// bit 31, which the other six lack, so the seven words hold 29 fields and not 28.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4HDMI4kOutV2RegisterIndexTally);

} // namespace

// VideoMode numbers SD as 0 and HD as 1, the reverse of the first transmitter, and bit 24 is
// ClockInvert here where that one has SMPTELimit. VideoStandard grows to four bits to make room
// for 8 and 9, the 2160-line formats. The virtual words move too: AudioFormat is 48 here and 40
// there, HotPlugCount 54 and 44, so code serving both chips has to choose the number by table.
// VideoSrc leaves 1 without a name.
constexpr VLK4RegisterIndexTable cVLK4HDMI4kOutV2RegisterIndex{cRows};
