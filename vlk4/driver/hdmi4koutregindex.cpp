/*
 * Names the words of the first 4K HDMI transmitter in one constant table: the I2C access pair, the
 * video setup, the raster timing, measured timing with its corrections, four input selects and a
 * set of virtual words. Hardware and virtual words are numbered separately, so number 32 is
 * "HActiveCorrect" as a register and "DisplayID" as a virtual register, and a lookup has to know
 * which kind it wants. The rows are checked and tallied at compile time before the table is made
 * from them.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The first-generation 4K HDMI transmitter: the timing status and correction registers carry no
// fields; the virtual words hold the saved configuration records and settings.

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
        Field(0, 2, "VideoSetup VideoMode"), Value(0, "VideoMode HDSDI"), Value(1, "VideoMode SDSDI"),
            Value(2, "VideoMode 3GSDI"),
        Field(8, 3, "VideoSetup VideoStandard"), Value(0, "VideoStandard 1080i"),
            Value(1, "VideoStandard 720p"), Value(2, "VideoStandard 525i"), Value(3, "VideoStandard 625i"),
            Value(4, "VideoStandard 1080p"), Value(5, "VideoStandard 1556i"),
            Value(6, "VideoStandard 2k1080p"), Value(7, "VideoStandard 2k1080i"),
        Field(16, 4, "VideoSetup FramesPerSec"), Value(0, "FrameRate Invalid"), Value(1, "FrameRate 6000"),
            Value(2, "FrameRate 5994"), Value(3, "FrameRate 3000"), Value(4, "FrameRate 2997"),
            Value(5, "FrameRate 2500"), Value(6, "FrameRate 2400"), Value(7, "FrameRate 2398"),
            Value(8, "FrameRate 5000"), Value(9, "FrameRate 4800"), Value(10, "FrameRate 4795"),
        Field(23, 1, "VideoSetup 2kCenterCut"), Value(0, "2kCenterCut Disable"),
            Value(1, "2kCenterCut Enable"),
        Field(24, 1, "VideoSetup SMPTELimit"), Value(0, "SMPTELimit Enable"), Value(1, "SMPTELimit Disable"),
        Field(25, 1, "VideoSetup RGBLimit"), Value(0, "RGBLimit Enable"), Value(1, "RGBLimit Disable"),
        Field(28, 2, "VideoSetup VideoMap"), Value(0, "VideoMap 422 10Bit"), Value(1, "VideoMap 444 10Bit"),
            Value(2, "VideoMap 444 12Bit"), Value(3, "VideoMap 422 12Bit"),
    Register(3, "HorizontalFrontPorch"),
        HexField(0, 16, "HorizontalFrontPorch Offset"),
    Register(4, "HorizontalSync"),
        HexField(0, 16, "HorizontalSync Duration"),
    Register(5, "HorizontalBackPorch"),
        HexField(0, 16, "HorizontalBackPorch Offset"),
    Register(6, "HorizontalActive"),
        HexField(0, 16, "HorizontalActive Duration"),
    Register(7, "HorizontalTotal"),
        HexField(0, 16, "HorizontalTotal Duration"),
    Register(8, "VerticalFrontPorch"),
        HexField(0, 16, "VerticalFrontPorch OffsetField1"),
        HexField(16, 16, "VerticalFrontPorch OffsetField2"),
    Register(9, "VerticalSync"),
        HexField(0, 16, "VerticalSync DurationField1"),
        HexField(16, 16, "VerticalSync DurationField2"),
    Register(10, "VerticalBackPorch"),
        HexField(0, 32, "VerticalBackPorch Offset"),
    Register(11, "VerticalBlankingField1"),
        HexField(0, 32, "VerticalBlankingField1 Offset"),
    Register(12, "VerticalBlankingField2"),
        HexField(0, 32, "VerticalBlankingField2 Offset"),
    Register(13, "VerticalActive"),
        HexField(0, 32, "VerticalActive Duration"),
    Register(14, "VerticalTotal"),
        HexField(0, 32, "VerticalTotal Duration"),
    Register(15, "Field2"),
        HexField(0, 16, "Field2 Offset"),
    Register(16, "HActiveStatus"),
    Register(17, "HBlankingStatus"),
    Register(18, "HEnableLowStatus"),
    Register(19, "HEnableHighStatus"),
    Register(20, "VField1BlankingStatus"),
    Register(21, "VField2BlankingStatus"),
    Register(22, "VActivePixelStatus"),
    Register(23, "VTotalPixelStatus"),
    Register(24, "VField1EnableLowStatus"),
    Register(25, "VField2EnableLowStatus"),
    Register(26, "VField1EnableHighStatus"),
    Register(27, "VField2EnableHighStatus"),
    Register(32, "HActiveCorrect"),
    Register(33, "HBlankingCorrect"),
    Register(34, "HEnableLowCorrect"),
    Register(35, "HEnableHighCorrect"),
    Register(36, "VField1BlankingCorrect"),
    Register(37, "VField2BlankingCorrect"),
    Register(38, "VActivePixelCorrect"),
    Register(39, "VTotalPixelCorrect"),
    Register(40, "VField1EnableLowCorrect"),
    Register(41, "VField2EnableLowCorrect"),
    Register(42, "VField1EnableHighCorrect"),
    Register(43, "VField2EnableHighCorrect"),
    Register(63, "HDMI4kOut InputSelect"),
        InputSelectField(0, "InputSelect SourceA"), InputSelectValues(),
        InputSelectField(8, "InputSelect SourceB"), InputSelectValues(),
        InputSelectField(16, "InputSelect SourceC"), InputSelectValues(),
        InputSelectField(24, "InputSelect SourceD"), InputSelectValues(),
    VirtualRegister(0, "VideoConfiguration"),
    VirtualRegister(16, "HDMIConfiguration"),
    VirtualRegister(32, "DisplayID"),
    VirtualRegister(40, "AudioFormat"),
    VirtualRegister(41, "HDMIMode"),
    VirtualRegister(42, "AudioMute"),
    VirtualRegister(43, "VideoCropMode"),
    VirtualRegister(44, "HotPlugCount"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 49, .fields = 38, .values = 34, .inputSelectFields = 4, .virtualRegisters = 8}));
// The correction words mirror the status words sixteen places higher, in the same order:
// "VActivePixelStatus" is 22 and "VActivePixelCorrect" is 38. An entry added to one group needs
// its twin at the matching distance to keep that rule. Of the 49 registers expected above, 16 are
// setup and timing words, 12 status, 12 correction, one the input select and 8 virtual. The four
// input selects count among the 38 fields, but the names that InputSelectValues() supplies are not
// among the 34 values, which all come from words 0 and 2.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4HDMI4kOutRegisterIndexTally);

} // namespace

// Polarity varies inside VideoSetup: 0 means "Enable" for SMPTELimit and RGBLimit but "Disable"
// for 2kCenterCut, so a zeroed word has both limits on and the centre cut off. In I2CWrite the
// device address fills bits 16 to 22, right below the EDID request at bit 23, so an address above
// 127 would spill into that request. Device 57, subaddress 2 and data 3 make 0x390203. This order
// differs from the genlock and HDMI receiver control words, where the subaddress is lowest and the
// data has a word of its own.
constexpr VLK4RegisterIndexTable cVLK4HDMI4kOutRegisterIndex{cRows};
