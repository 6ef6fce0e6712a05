/*
 * Drives an HDMI receiver chip through two I2C ports and keeps the FPGA's video words in step with
 * the signal the chip reports. PeriodicUpdate is the driving path: it reads the chip's detect
 * registers and the FPGA's measurement word, picks a format from the tables below, programs the
 * FPGA, then loads the matching colour conversion. The format, colour conversion, standard and
 * input-detected flag it stores are what later rounds compare against and what several getters
 * answer from. Initialize has to create both ports first, and writes to port A are bracketed by
 * DisablePortBReads and EnablePortBReads.
 */
#include "vlk4/widgets/VLK4HDMIInWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/common/VLK4VideoFormatInfo.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4I2cIo.h"
#include "vlk4/device/VLK4_I2cIoRegisterLoadItem.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"

#include <array>
#include <cstdint>
#include <iterator>

namespace
{

// The FPGA's words.
constexpr VLK4RegisterField cRateClass = {2, 0, 2};
// A field is given as word, lowest bit and width, so this one is bits 8 to 10 of word 2. Four
// fields share word 2, and their bit ranges must not overlap.
constexpr VLK4RegisterField cStandardCode = {2, 8, 3};
constexpr VLK4RegisterField cRateCode = {2, 16, 4};
constexpr VLK4RegisterField cInterlaced = {2, 24, 1};
constexpr VLK4RegisterField cParameterB = {3, 0, 16};
constexpr VLK4RegisterField cParameterC = {4, 0, 16};
constexpr VLK4RegisterField cTiming[] = {VLK4WholeRegister(5), VLK4WholeRegister(6), VLK4WholeRegister(7),
                                         VLK4WholeRegister(8)};
// Read as a whole word so that the valid bit and the code it vouches for come from the same read;
// GetFrameRate and GetVideoStandard both rely on that.
constexpr VLK4RegisterField cMeasurement = VLK4WholeRegister(9);
constexpr VLK4RegisterField cPixelCount = {10, 0, 22};
// At 22 bits and 51.4984131 Hz a step, the count tops out just under 216 MHz; a 148.5 MHz clock
// reads as about 2883584.
constexpr VLK4RegisterField cFramePeriod = {11, 0, 21};
// Cleared when the source already sends YCbCr 4:2:2 and set for the other colour spaces;
// SetInputColorspace writes it after the chip's table has been loaded.
constexpr VLK4RegisterField cConvertsColour = {12, 0, 1};
// The FPGA's half of the pixel repetition setting; the chip's half is register 0x17, and
// SetInputPixelDuplication changes the two together.
constexpr VLK4RegisterField cRepeatsPixels = {12, 4, 1};

// Word 9.
constexpr unsigned cMeasuredRateMask = 0xF;
constexpr unsigned cMeasuredStandardShift = 8;
constexpr unsigned cMeasuredStandardMask = 0x7;
// Guards the rate and standard codes. The readers of the lock and clock bits go through
// DecodeMeasurement, which does not test it.
constexpr unsigned cMeasurementValid = 1u << 16;
constexpr unsigned cLockedBit = 17;
constexpr unsigned cClock74Bit = 18;

// Values of the two-bit rate class in word 2. VideoFormatChanged picks one per format, and
// PeriodicUpdate writes the SD value itself for active timing it cannot name.
constexpr unsigned cRateClassHD = 0;
constexpr unsigned cRateClassSD = 1;
constexpr unsigned cRateClass3G = 2;

// The chip's registers, port A.
constexpr unsigned char cResetControl = 0x12;
constexpr unsigned char cClockStatus = 0x14;
constexpr unsigned char cLinkStatus = 0x15;
constexpr unsigned char cPixelRepetition = 0x17;
constexpr unsigned char cAudioStatus = 0x32;
constexpr unsigned char cDetectStatus = 0x70;
constexpr unsigned char cHTotalLow = 0x71;
constexpr unsigned char cHTotalHigh = 0x72;
constexpr unsigned char cVTotalLow = 0x73;
constexpr unsigned char cVTotalHigh = 0x74;
constexpr unsigned char cHActiveLow = 0x75;
constexpr unsigned char cHActiveHigh = 0x76;
constexpr unsigned char cVActiveLow = 0x77;
constexpr unsigned char cVActiveHigh = 0x78;
constexpr unsigned char cVSyncBackPorch = 0x79;
constexpr unsigned char cVFrontPorch = 0x7A;
constexpr unsigned char cHFrontPorch = 0x7B;
constexpr unsigned char cHSyncLow = 0x7C;
constexpr unsigned char cHSyncHigh = 0x7D;
constexpr unsigned char cConversion0 = 0x80;
constexpr unsigned char cConversion1 = 0x81;
constexpr unsigned char cPixelClockMeasure = 0x8B;
// Same register as cDetectStatus, so index 0 of the detect dump is the status byte and index 1 the
// low byte of the H total.
constexpr unsigned char cDetectFirst = 0x70;

// Port B.
constexpr unsigned char cSPDHeader = 0x40;
constexpr unsigned char cSPDVendor = 0x44;
constexpr unsigned char cSPDProduct = 0x4C;
constexpr unsigned char cSPDSource = 0x5C;
constexpr unsigned char cAVIFirst = 0xA0;
constexpr unsigned char cAVIColorFormat = 0xA4;
constexpr unsigned char cAVIColorimetry = 0xA5;
constexpr unsigned char cAVIQuantization = 0xA6;
constexpr unsigned char cAVIVideoCode = 0xA7;
constexpr unsigned char cAVIRepetition = 0xA8;
// Type, version and length of a Source Product Description InfoFrame. The length 0x19 is 25 bytes:
// 8 of vendor, 16 of product and 1 of source kind, which is how the three port B addresses above
// are spaced.
constexpr unsigned char cSPDExpected[] = {0x83, 0x01, 0x19};
constexpr unsigned cVendorBytes = 8;
constexpr unsigned cProductBytes = 16;

constexpr unsigned char cSpdifError = 0x08;
constexpr unsigned char cClockPresent = 0x02;
// Both reset values contain the release value 0x04 plus the bits to pulse: 0x06 adds bit 1, 0x1E
// adds bits 1, 3 and 4. Writing cResetRelease afterwards therefore drops just the pulsed bits.
constexpr unsigned char cResetSpdif = 0x06;
constexpr unsigned char cResetDetection = 0x1E;
constexpr unsigned char cResetRelease = 0x04;

using Item = VLK4_I2cIoRegisterLoadItem;

// clang-format off
constexpr Item cInitialisation[] = {
    {0x16, 0x00, 0}, {0xE3, 0xE5, 0}, {0x24, 0x00, 0}, {0x25, 0x00, 0}, {0x26, 0x00, 0},
    {0xA0, 0xC0, 0}, {0xB5, 0x07, 0}, {0x20, 0x00, 0}, {0xC4, 0xF8, 0}, {0xC6, 0x05, 0},
    {0xA0, 0x00, 0}, {0xA2, 0x50, 0}, {0xC3, 0x09, 0}, {0x11, 0x04, 0}, {0x11, 0x00, 0},
    {0x11, 0x01, 0}, {0x10, 0x11, 0}, {0x11, 0x04, 0}, {0x12, 0x00, 0}, {0x13, 0x00, 0},
    {0x16, 0x00, 0}, {0x17, 0x07, 0}, {0x18, 0x00, 0}, {0x19, 0x00, 0}, {0x1A, 0x80, 0},
    {0x20, 0x00, 0}, {0x21, 0x00, 0}, {0x22, 0x38, 0}, {0x23, 0x00, 0}, {0x24, 0x00, 0},
    {0x25, 0x00, 0}, {0x26, 0x00, 0}, {0x31, 0x00, 0}, {0x32, 0x00, 0}, {0x33, 0x00, 0},
    {0x34, 0xA0, 0}, {0x35, 0x01, 0}, {0x36, 0x80, 0}, {0x37, 0x00, 0}, {0x3E, 0x10, 0},
    {0x3F, 0x00, 0}, {0x40, 0x03, 0}, {0x41, 0xFF, 0}, {0x42, 0xF3, 0}, {0x43, 0x3F, 0},
    {0x44, 0x17, 0}, {0x45, 0xFF, 0}, {0x46, 0xFF, 0}, {0x47, 0x07, 0}, {0x50, 0xEC, 0},
    {0x51, 0xEC, 0}, {0x52, 0x28, 0}, {0x53, 0x20, 0}, {0x80, 0x00, 0}, {0x81, 0x00, 0},
    {0x82, 0x00, 0}, {0x83, 0x00, 0}, {0x84, 0x00, 0}, {0x85, 0x03, 0}, {0x86, 0x00, 0},
    {0x87, 0x80, 0}, {0x88, 0x10, 0}, {0x89, 0x80, 0}, {0x8A, 0x00, 0}, {0xA0, 0x00, 0},
    {0xA1, 0xDF, 0}, {0xA2, 0x50, 0}, {0xA3, 0x00, 0}, {0xA4, 0x00, 0}, {0xA5, 0x00, 0},
    {0xA9, 0x00, 0}, {0xAA, 0x00, 0}, {0xAB, 0x00, 0}, {0xB3, 0x01, 0}, {0xB4, 0x92, 0},
    {0xBC, 0x00, 0}, {0xC1, 0x55, 0}, {0xC3, 0x09, 0}, {0xC4, 0xF8, 0}, {0xB5, 0x07, 0},
    {0xC6, 0x1D, 0}, {0xCC, 0x20, 0}, {0xCD, 0x00, 0}, {0xCE, 0x00, 0}, {0xE2, 0x0C, 0},
    {0xE5, 0x51, 0}, {0xE6, 0x8C, 0}, {0xE7, 0x44, 0}, {0xEC, 0x00, 0}, {0x17, 0x07, 1},
};
// clang-format on
static_assert(std::size(cInitialisation) == 90);

using Conversion = std::array<Item, 3>;
// In the first byte, bit 0 marks an RGB source and bit 1 full range, as GetInputColorspace reads
// them back; the 709 variants differ from the 601 ones by 0x10. A new conversion has to keep these
// bits meaningful, or the read-back will name the wrong colour space.
constexpr Conversion loadColorspaceRGBLtd_to_YCbCr422_601 = {
    {{0x80, 0x01, 0}, {0x81, 0x09, 0}, {0x83, 0x02, 1}}};
constexpr Conversion loadColorspaceRGBLtd_to_YCbCr422_709 = {
    {{0x80, 0x11, 0}, {0x81, 0x09, 0}, {0x83, 0x02, 1}}};
constexpr Conversion loadColorspaceRGBFull_to_YCbCr422_601 = {
    {{0x80, 0x03, 0}, {0x81, 0x09, 0}, {0x83, 0x02, 1}}};
constexpr Conversion loadColorspaceRGBFull_to_YCbCr422_709 = {
    {{0x80, 0x13, 0}, {0x81, 0x09, 0}, {0x83, 0x02, 1}}};
// Clears all three registers, so a 4:2:2 source passes without conversion. Bit 0 of register 0x81
// is what tells this table from the 4:4:4 one on read-back, since both leave 0x80 at zero.
constexpr Conversion loadColorspaceYCbCr422_to_YCbCr422 = {
    {{0x80, 0x00, 0}, {0x81, 0x00, 0}, {0x83, 0x00, 1}}};
constexpr Conversion loadColorspaceYCbCr444_to_YCbCr422 = {
    {{0x80, 0x00, 0}, {0x81, 0x09, 0}, {0x83, 0x00, 1}}};
using Repetition = std::array<Item, 1>;
// GetDetectedPixelRepetition tests bits 4 and 5 of this register for a DVI source: 0x17 gives 0x10
// and counts as two clocks per pixel, 0x07 gives 0 and counts as one.
constexpr Repetition loadRepeatedPixelMode = {{{0x17, 0x17, 1}}};
constexpr Repetition loadNormalPixelMode = {{{0x17, 0x07, 1}}};

// The detect registers of the standard match and of the format match, in pattern order.
constexpr unsigned char stdRegAddrs[] = {cVTotalLow,  cVTotalHigh,  cHActiveLow,     cHActiveHigh,
                                         cVActiveLow, cVActiveHigh, cVSyncBackPorch, cVFrontPorch,
                                         cHSyncLow,   cHSyncHigh};
// The front porch register holds just the low 8 bits of the count, so patterns carry the truncated
// value: 440 pixels is stored as 0xB8, because 440 - 256 = 184.
constexpr unsigned char formatRegAddrs[] = {cHTotalLow, cHTotalHigh, cHFrontPorch};
constexpr size_t cStdBytes = std::size(stdRegAddrs);
constexpr size_t cFormatBytes = std::size(formatRegAddrs);
// Of the standard bytes, those that tell an input is there: V total high, H active, V active.
constexpr size_t cDetectedFirst = 1;
constexpr size_t cDetectedLast = 5;

using StdPattern = std::array<uint8_t, cStdBytes>;
// Byte k is compared with register stdRegAddrs[k], low bytes before high ones: 0x65, 0x04 is a V
// total of 4 * 256 + 101 = 1125.
constexpr StdPattern stdRegs1080p = {0x65, 0x04, 0x80, 0x07, 0x38, 0x04, 0x29, 0x04, 0x2C, 0x00};
// The interlaced standards have four patterns because the chip may report either field: the V
// total as 562 or 563 and the front porch as 2 or 3, in each combination.
constexpr StdPattern stdRegs1080i = {0x32, 0x02, 0x80, 0x07, 0x1C, 0x02, 0x14, 0x02, 0x2C, 0x00};
constexpr StdPattern stdRegs1080i_a = {0x33, 0x02, 0x80, 0x07, 0x1C, 0x02, 0x14, 0x02, 0x2C, 0x00};
constexpr StdPattern stdRegs1080i_b = {0x32, 0x02, 0x80, 0x07, 0x1C, 0x02, 0x14, 0x03, 0x2C, 0x00};
constexpr StdPattern stdRegs1080i_c = {0x33, 0x02, 0x80, 0x07, 0x1C, 0x02, 0x14, 0x03, 0x2C, 0x00};
constexpr StdPattern stdRegs720p = {0xEE, 0x02, 0x00, 0x05, 0xD0, 0x02, 0x19, 0x05, 0x28, 0x00};
constexpr StdPattern stdRegs625i = {0x38, 0x01, 0xD0, 0x02, 0x20, 0x01, 0x16, 0x02, 0x3F, 0x00};
constexpr StdPattern stdRegs625i_a = {0x39, 0x01, 0xD0, 0x02, 0x20, 0x01, 0x16, 0x02, 0x3F, 0x00};
constexpr StdPattern stdRegs625i_b = {0x38, 0x01, 0xD0, 0x02, 0x20, 0x01, 0x16, 0x03, 0x3F, 0x00};
constexpr StdPattern stdRegs625i_c = {0x39, 0x01, 0xD0, 0x02, 0x20, 0x01, 0x16, 0x03, 0x3F, 0x00};
constexpr StdPattern stdRegs525i = {0x06, 0x01, 0xD0, 0x02, 0xF0, 0x00, 0x12, 0x04, 0x3E, 0x00};
constexpr StdPattern stdRegs525i_a = {0x07, 0x01, 0xD0, 0x02, 0xF0, 0x00, 0x12, 0x04, 0x3E, 0x00};
constexpr StdPattern stdRegs525i_b = {0x06, 0x01, 0xD0, 0x02, 0xF0, 0x00, 0x12, 0x05, 0x3E, 0x00};
constexpr StdPattern stdRegs525i_c = {0x07, 0x01, 0xD0, 0x02, 0xF0, 0x00, 0x12, 0x05, 0x3E, 0x00};

// Up to five patterns per standard, a null ending a list.
constexpr size_t cPatternsPerStandard = 5;
using StdList = std::array<const StdPattern*, cPatternsPerStandard>;

// Standards not filled in here keep a null first pointer, which PollForVideoFormat takes to mean
// that the standard cannot be recognised. A new standard needs an entry here, at least one row in
// cFormatRows and an entry in MakeStandardParams.
constexpr std::array<StdList, cVLK4VideoStandardCount> MakeStdItems()
{
    std::array<StdList, cVLK4VideoStandardCount> items{};
    items[VLK4_VideoStandard_486i] = {&stdRegs525i, &stdRegs525i_a, &stdRegs525i_b, &stdRegs525i_c, nullptr};
    items[VLK4_VideoStandard_576i] = {&stdRegs625i, &stdRegs625i_a, &stdRegs625i_b, &stdRegs625i_c, nullptr};
    items[VLK4_VideoStandard_720p] = {&stdRegs720p, nullptr, nullptr, nullptr, nullptr};
    items[VLK4_VideoStandard_1080i] = {&stdRegs1080i, &stdRegs1080i_a, &stdRegs1080i_b, &stdRegs1080i_c,
                                       nullptr};
    items[VLK4_VideoStandard_1080p] = {&stdRegs1080p, nullptr, nullptr, nullptr, nullptr};
    return items;
}

constexpr std::array<StdList, cVLK4VideoStandardCount> stdItems = MakeStdItems();

using FormatPattern = std::array<uint8_t, cFormatBytes>;
constexpr FormatPattern format525i2997 = {0x5A, 0x03, 0x13};
constexpr FormatPattern format625i2500 = {0x60, 0x03, 0x0C};
constexpr FormatPattern format720p5000 = {0xBC, 0x07, 0xB8};
constexpr FormatPattern format720p5994 = {0x72, 0x06, 0x6E};
constexpr FormatPattern format720p6000 = {0x72, 0x06, 0x6E};
constexpr FormatPattern format1080i2500 = {0x50, 0x0A, 0x10};
constexpr FormatPattern format1080i2997 = {0x98, 0x08, 0x58};
constexpr FormatPattern format1080i3000 = {0x98, 0x08, 0x58};
constexpr FormatPattern format1080p2398 = {0xBE, 0x0A, 0x7E};
constexpr FormatPattern format1080p2400 = {0xBE, 0x0A, 0x7E};
constexpr FormatPattern format1080p2500 = {0x50, 0x0A, 0x10};
constexpr FormatPattern format1080p2997 = {0x98, 0x08, 0x58};
constexpr FormatPattern format1080p3000 = {0x98, 0x08, 0x58};
constexpr FormatPattern format1080p5000 = {0x50, 0x0A, 0x10};
constexpr FormatPattern format1080p5994 = {0x98, 0x08, 0x58};
constexpr FormatPattern format1080p6000 = {0x98, 0x08, 0x58};

// A recognisable format: its detect pattern and the FPGA's four timing values (words 5 to 8).
struct FormatRow
{
    VLK4VideoFormat format;
    const FormatPattern* pattern;
    // Progressive rows leave the second and fourth values at 0; interlaced rows fill all four.
    // VideoFormatChanged writes them to words 5 to 8 in this order.
    std::array<uint32_t, 4> params;
};

#define F(name) VLK4_VideoFormat_##name

// clang-format off
constexpr FormatRow cFormatRows[] = {
    {F(720x486i_2997), &format525i2997, {27419, 28277, 418704, 416988}},
    {F(720x576i_2500), &format625i2500, {37993, 38857, 497664, 497664}},
    {F(1280x720p_5000), &format720p5000, {49061, 0, 1425600, 0}},
    {F(1280x720p_5994), &format720p5994, {41141, 0, 1188000, 0}},
    {F(1280x720p_6000), &format720p6000, {41141, 0, 1188000, 0}},
    {F(1920x1080i_2500), &format1080i2500, {52273, 53593, 1425600, 1425600}},
    {F(1920x1080i_2997), &format1080i2997, {43913, 45013, 1188000, 1188000}},
    {F(1920x1080i_3000), &format1080i3000, {43913, 45013, 1188000, 1188000}},
    {F(1920x1080p_2398), &format1080p2398, {112113, 0, 2970000, 0}},
    {F(1920x1080p_2400), &format1080p2400, {112113, 0, 2970000, 0}},
    {F(1920x1080p_2500), &format1080p2500, {107713, 0, 2851200, 0}},
    {F(1920x1080p_2997), &format1080p2997, {90113, 0, 2376000, 0}},
    {F(1920x1080p_3000), &format1080p3000, {90113, 0, 2376000, 0}},
    {F(1920x1080p_5000), &format1080p5000, {107713, 0, 2851200, 0}},
    {F(1920x1080p_5994), &format1080p5994, {90113, 0, 2376000, 0}},
    {F(1920x1080p_6000), &format1080p6000, {90113, 0, 2376000, 0}},
};
// clang-format on

#undef F

// Negative because 0 is a real row, the 486i one.
constexpr int cNoRow = -1;

// formatItems and videoFormatToParams as one index by format: the row of each format, or none.
constexpr std::array<int, cVLK4VideoFormatCount> MakeFormatIndex()
{
    // The fill has to come before the loop: a value-initialised index would send each format
    // without a row to row 0.
    std::array<int, cVLK4VideoFormatCount> index{};
    index.fill(cNoRow);
    for (size_t row = 0; row < std::size(cFormatRows); row++)
    {
        index[cFormatRows[row].format] = static_cast<int>(row);
    }
    return index;
}

constexpr std::array<int, cVLK4VideoFormatCount> cFormatIndex = MakeFormatIndex();
// Checked at compile time: the second row is found at index 1, and format 0 has no row.
static_assert(cFormatIndex[VLK4_VideoFormat_720x576i_2500] == 1 && cFormatIndex[0] == cNoRow);

// videoStdToParams: the standard's code in word 2 and its parameters b (word 3) and c (word 4).
struct StandardParams
{
    unsigned code;
    unsigned b;
    unsigned c;
};

// The codes here use the same numbering as cMeasuredStandards: 1080i is 0, 720p is 1, 486i is 2,
// 576i is 3 and 1080p is 4. One list cannot be renumbered without the other. Standards left out
// keep zeros in all three values.
constexpr std::array<StandardParams, cVLK4VideoStandardCount> MakeStandardParams()
{
    std::array<StandardParams, cVLK4VideoStandardCount> params{};
    params[VLK4_VideoStandard_486i] = {2, 238, 1440};
    params[VLK4_VideoStandard_576i] = {3, 264, 1440};
    params[VLK4_VideoStandard_720p] = {1, 260, 1280};
    params[VLK4_VideoStandard_1080i] = {0, 192, 1920};
    params[VLK4_VideoStandard_1080p] = {4, 192, 1920};
    return params;
}

constexpr std::array<StandardParams, cVLK4VideoStandardCount> videoStdToParams = MakeStandardParams();

// The standard of each measured code; code 7 is none.
constexpr VLK4VideoStandard cMeasuredStandards[] = {
    VLK4_VideoStandard_1080i, VLK4_VideoStandard_720p, VLK4_VideoStandard_486i, VLK4_VideoStandard_576i,
    VLK4_VideoStandard_1080p, VLK4_VideoStandard_486p, VLK4_VideoStandard_576p, VLK4_VideoStandard_Unknown,
};
// The code is three bits wide, so eight entries let GetVideoStandard index the table without a
// range check.
static_assert(std::size(cMeasuredStandards) == cMeasuredStandardMask + 1);

// The measured rate codes past the shared ones.
constexpr VLK4HardwareRateCode::Extra cMeasuredRateExtras[] = {
    {9, VLK4_VideoRate_1500},
    {10, VLK4_VideoRate_1498},
};

// The FPGA's clocks: the frame period counts a 27 MHz clock; a pixel-count step is 51.4984131 Hz; the
// chip's pixel-clock measure c stands for 1728 / c MHz.
constexpr double cFramePeriodClock = 27000000.0;
// One count is 216 MHz divided by 2 to the power 22, so 1441792 counts stand for 74.25 MHz.
constexpr double cPixelCountStep = 51.4984131;
// The step is coarse at high clocks: a measure of 64 gives 27 MHz, while 12 gives 144 MHz and 11
// about 157 MHz. The FPGA's pixel count is the finer source, and the H and V frequencies are built
// on it.
constexpr double cPixelClockMHz = 1728.0;
// A larger factor in the AVI InfoFrame is treated as no repetition.
constexpr unsigned cMostRepetition = 10;

// The VESA timings an HDMI source's video identification code stands for.
struct CodeRow
{
    unsigned char vic;
    // A VLK4VesaFormat number, cast when GetDetectedStandardizedVFrequency looks up its frequency.
    // Two codes may share a timing, as 2 and 3 do with 50.
    uint32_t format;
};
constexpr CodeRow cHdmiCodes[] = {
    {2, 50},  {3, 50},  {4, 57},  {5, 64},  {6, 49},  {7, 49},  {16, 62}, {17, 52}, {18, 52}, {19, 56},
    {20, 63}, {21, 51}, {22, 51}, {31, 61}, {32, 58}, {33, 59}, {34, 60}, {60, 53}, {61, 54}, {62, 55},
};

// A computer raster's timings by measured frequency: the first step whose bound lies above it, taken only
// above the row's floor. Where a step names two formats, the second is for an H sync polarity of 1.
struct FrequencyStep
{
    // Exclusive upper bound in Hz. Steps must be in rising order, since the first bound above the
    // measured value wins: for 800 x 600, 60 Hz passes 58 and stops at 68, giving format 6.
    double below;
    uint32_t format;
    // Taken when the H sync polarity is not positive. For 1280 x 768 near 60 Hz that is 16 instead
    // of 15; steps that do not depend on polarity repeat the same number.
    uint32_t negativeFormat;
};
constexpr size_t cMostSteps = 5;
struct DviRow
{
    unsigned width;
    unsigned height;
    // Exclusive floor in Hz. The 1152 x 864 row with a floor of 70 ignores a 60 Hz raster, which
    // then keeps its measured frequency.
    double above;
    // How many entries of step are filled; the rest of the fixed-size array is zero and must not
    // be searched.
    size_t steps;
    std::array<FrequencyStep, cMostSteps> step;
};

// clang-format off
constexpr DviRow cDviRows[] = {
    {640, 480, 0, 4, {{{68, 1, 1}, {73.5, 2, 2}, {80, 3, 3}, {90, 4, 4}}}},
    {800, 600, 0, 5, {{{58, 5, 5}, {68, 6, 6}, {73.5, 7, 7}, {80, 8, 8}, {90, 9, 9}}}},
    {1024, 768, 0, 4, {{{65, 10, 10}, {72.5, 11, 11}, {80, 12, 12}, {90, 13, 13}}}},
    {1152, 864, 70, 1, {{{80, 14, 14}}}},
    {1280, 768, 0, 3, {{{68, 15, 16}, {80, 17, 17}, {90, 18, 18}}}},
    {1280, 800, 0, 3, {{{68, 19, 19}, {80, 20, 20}, {90, 21, 21}}}},
    {1280, 960, 0, 2, {{{70, 22, 22}, {95, 23, 23}}}},
    {1280, 1024, 0, 3, {{{68, 24, 24}, {80, 25, 25}, {90, 26, 26}}}},
    {1360, 768, 55, 1, {{{65, 27, 27}}}},
    {1400, 1050, 0, 3, {{{68, 28, 29}, {80, 30, 30}, {90, 31, 31}}}},
    {1440, 900, 0, 3, {{{68, 32, 33}, {80, 34, 34}, {90, 35, 35}}}},
    {1600, 1200, 0, 5, {{{62.5, 36, 36}, {67.5, 37, 37}, {72.5, 38, 38}, {77.5, 39, 39}, {90, 40, 40}}}},
    {1680, 1050, 0, 3, {{{68, 41, 42}, {80, 43, 43}, {90, 44, 44}}}},
    {1920, 1200, 0, 3, {{{68, 45, 46}, {80, 47, 47}, {90, 48, 48}}}},
};
// clang-format on

template <size_t N> EKVStatus Load(VLK4I2cIo& port, const std::array<Item, N>& table)
{
    // MultiRegisterWrite takes a writable list; the tables stay constant.
    std::array<Item, N> items = table;
    // No length goes along with the pointer. The tables here carry 0 as the third member of each
    // row but the last, which carries 1, so an appended row has to take over that 1.
    return port.MultiRegisterWrite(items.data());
}

// Indices 0 to 2 are the header at 0xA0 to 0xA2, and index 3 lands on 0xA4, the first data byte,
// so 0xA3 never appears in the dump.
unsigned char AVIRegister(unsigned index)
{
    // The register after the header is skipped.
    return static_cast<unsigned char>(index <= 2 ? cAVIFirst + index : cAVIFirst + 1 + index);
}

unsigned char DetectRegister(unsigned index)
{
    return static_cast<unsigned char>(cDetectFirst + index);
}

// Rounded down to a multiple of 256, also below 0.
int RoundDown256(int value)
{
    // The negative branch rounds away from zero: -1 becomes -((1 + 255) & ~255) = -256, whereas a
    // cut towards zero would give 0. On the positive side 638 becomes 512.
    return value >= 0 ? value & ~255 : -((-value + 255) & ~255);
}

} // namespace

// With everything unknown, the first standard, format and colour space that are recognised differ
// from the stored ones, so PeriodicUpdate programs each of them once.
VLK4HDMIInWidget::VLK4HDMIInWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMIInWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mCurrentFormat(VLK4_VideoFormat_Unknown), mCurrentColorspace(VLK4_HDMIInColorspace_Unknown),
      mCurrentSD(false), mCurrentStandard(VLK4_VideoStandard_Unknown), mInputDetected(false)
{
}

VLK4HDMIInWidget::~VLK4HDMIInWidget() = default;

EKVStatus VLK4HDMIInWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // The instance counts from zero, so it has to be below the number of these widgets the device
    // reports.
    if (mpDeviceFeatures->QueryNumValues(VLK4_Feature_HDMIInWidget) <= instance)
    {
        return EKV_STATUS_ABSENT;
    }
    const unsigned base = static_cast<unsigned>(mRegisterOffset);
    mpPortA = std::make_unique<VLK4I2cIo>();
    const EKVStatus portA = mpPortA->Initialize(mpRegisterCache, base, cPortAAddress);
    if (portA <= 0)
    {
        return portA;
    }
    // Created after port A has initialised. If port A fails, port B stays null, and
    // DisablePortBReads then turns away the sequences that write to the chip.
    mpPortB = std::make_unique<VLK4I2cIo>();
    return mpPortB->Initialize(mpRegisterCache, base + cPortBWord, cPortBAddress);
}

EKVStatus VLK4HDMIInWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HDMIInRegisterIndex);
}

// Opens the bracket around writes to port A. It checks both ports so that callers may use mpPortA
// and call EnablePortBReads without checks of their own once it has returned a positive status.
EKVStatus VLK4HDMIInWidget::DisablePortBReads()
{
    if (mpPortA == nullptr || mpPortB == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpPortB->DisableReadCycle();
}

// Closes the bracket. It dereferences port B unchecked, so it may be called only after
// DisablePortBReads has succeeded.
EKVStatus VLK4HDMIInWidget::EnablePortBReads()
{
    return mpPortB->EnableReadCycle();
}

EKVStatus VLK4HDMIInWidget::InitializeHardware()
{
    EKVStatus status = DisablePortBReads();
    if (status <= 0)
    {
        return status;
    }
    std::array<Item, std::size(cInitialisation)> items;
    std::copy(std::begin(cInitialisation), std::end(cInitialisation), items.begin());
    status = mpPortA->MultiRegisterWrite(items.data());
    // Port B's reads come back on whether the table went in or not.
    const EKVStatus enabled = EnablePortBReads();
    // A failed table load is reported ahead of the re-enable, whose result counts only when the
    // load went through.
    return status <= 0 ? status : enabled;
}

EKVStatus VLK4HDMIInWidget::ReadA(unsigned char reg, unsigned char& value)
{
    if (mpPortA == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpPortA->RegisterRead(reg, value);
}

EKVStatus VLK4HDMIInWidget::ReadB(unsigned char reg, unsigned char& value)
{
    if (mpPortB == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return mpPortB->RegisterRead(reg, value);
}

// Reads one port A register and hands the byte to decode. On failure result keeps the caller's
// value, so getters built on this do not overwrite their output with a guess.
template <class T, class Decode>
EKVStatus VLK4HDMIInWidget::DecodeA(unsigned char reg, T& result, Decode decode)
{
    unsigned char value = 0;
    const EKVStatus status = ReadA(reg, value);
    if (status > 0)
    {
        result = decode(value);
    }
    return status;
}

// The same pattern for word 9. It does not look at the valid bit; a caller that needs it has to
// test the word itself, as GetFrameRate does.
template <class T, class Decode> EKVStatus VLK4HDMIInWidget::DecodeMeasurement(T& result, Decode decode)
{
    unsigned word = 0;
    const EKVStatus status = ReadField(cMeasurement, word);
    if (status > 0)
    {
        result = decode(word);
    }
    return status;
}

EKVStatus VLK4HDMIInWidget::ReadField(const VLK4RegisterField& field, unsigned& value)
{
    // The port test stands for a completed setup: port A is created only after the base and the
    // instance check have passed, so a field access before that fails instead of using an unset
    // register offset.
    if (mpRegisterCache == nullptr || mpPortA == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return field.Read(mpRegisterCache, mRegisterOffset, value);
}

EKVStatus VLK4HDMIInWidget::WriteField(const VLK4RegisterField& field, unsigned value)
{
    if (mpRegisterCache == nullptr || mpPortA == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    return field.Write(mpRegisterCache, mRegisterOffset, value);
}

EKVStatus VLK4HDMIInWidget::ReadCount(unsigned char low, unsigned char high, unsigned highMask,
                                      unsigned int& count)
{
    unsigned char lowByte = 0;
    EKVStatus status = ReadA(low, lowByte);
    if (status <= 0)
    {
        return status;
    }
    unsigned char highByte = 0;
    status = ReadA(high, highByte);
    if (status <= 0)
    {
        return status;
    }
    // The mask drops bits of the high register that do not belong to the count. Bytes 0x80 and
    // 0x07 with mask 0x0F give 128 + 7 * 256 = 1920. The count is left alone unless both reads
    // succeed.
    count = lowByte + (highByte & highMask) * 256u;
    return status;
}

// One round of monitoring, ordered so that later steps can use what earlier ones stored. A failing
// step ends the round with its status, and whatever has not been stored by then is compared again
// on the next call.
EKVStatus VLK4HDMIInWidget::PeriodicUpdate(bool& changed)
{
    changed = false;
    bool progressive = false;
    EKVStatus status = IsProgressiveTransport(progressive);
    if (status <= 0)
    {
        return status;
    }
    status = SetProgressiveDetected(progressive);
    if (status <= 0)
    {
        return status;
    }
    bool spdifError = false;
    status = GetAudioSpdifError(spdifError);
    if (status <= 0)
    {
        return status;
    }
    if (spdifError)
    {
        // The outcome is not looked at; while the chip keeps showing the error, the next round
        // pulses the reset again.
        ResetAudioSpdifError();
    }
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    // Fails when word 9 has no valid bit, which ends the round here: the stored format and input
    // flag stay as they were until the measurement is valid again.
    status = GetVideoStandard(standard);
    if (status <= 0)
    {
        return status;
    }
    // An unknown standard is passed over without being stored, so a signal that drops out and
    // returns with the same standard does not reload the repetition setting.
    if (standard != VLK4_VideoStandard_Unknown && standard != mCurrentStandard)
    {
        status = SetInputPixelDuplication(standard);
        if (status <= 0)
        {
            // Tried again on the next call.
            return status;
        }
        // Stored only once chip and FPGA have both taken the setting. The round then ends, leaving
        // format detection to the next call, when the measurements can reflect the new repetition.
        // This is the one place where changed becomes true.
        mCurrentStandard = standard;
        changed = true;
        return EKV_STATUS_SUCCESS;
    }

    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    bool detected = false;
    status = PollForVideoFormat(format, detected);
    if (status <= 0)
    {
        return status;
    }
    bool clock = false;
    status = GetInputClockPresent(clock);
    if (status <= 0)
    {
        return status;
    }
    if (detected && format == VLK4_VideoFormat_Unknown)
    {
        // Active timing that no pattern matches: the FPGA is told it is standard definition.
        status = WriteField(cRateClass, cRateClassSD);
        if (status <= 0)
        {
            return status;
        }
    }
    // mCurrentFormat is still the old one here. If programming fails part way, the early return
    // leaves it so, and the next round writes the whole set again.
    if (format != VLK4_VideoFormat_Unknown && format != mCurrentFormat)
    {
        status = VideoFormatChanged(format);
        if (status <= 0)
        {
            return status;
        }
    }
    // A clock without a recognised format pulses the chip's detection reset, and does so again
    // each round until a pattern matches. Without a clock there is nothing to detect, so no pulse
    // is sent.
    if (format == VLK4_VideoFormat_Unknown && clock)
    {
        ResetInputDetection();
    }
    // Unknown is stored too. When the same format comes back after a loss it therefore counts as
    // new, and the FPGA is programmed again.
    mCurrentFormat = format;
    // Must be stored before the colour steps below: GetDVIvsHDMI and GetDetectedVideoFormatType
    // answer from this flag.
    mInputDetected = detected;
    if (!clock)
    {
        return EKV_STATUS_SUCCESS;
    }

    VLK4HDMIInDVIvsHDMI kind = VLK4_HDMIInDVIvsHDMI_NoInput;
    status = GetDVIvsHDMI(kind);
    if (status <= 0)
    {
        return status;
    }
    // Starts from the loaded colour space, so when no input is detected the comparison below sees
    // no colour change.
    VLK4HDMIInColorspace colorspace = mCurrentColorspace;
    if (kind == VLK4_HDMIInDVIvsHDMI_HDMI)
    {
        status = GetDetectedColorspace(colorspace);
        if (status <= 0)
        {
            return status;
        }
    }
    else if (kind == VLK4_HDMIInDVIvsHDMI_DVI)
    {
        VLK4HDMIInVideoFormatType type = VLK4_HDMIInVideoFormatType_Unknown;
        status = GetDetectedVideoFormatType(type);
        if (status <= 0)
        {
            return status;
        }
        // DVI has no InfoFrames to name the colour space, so it follows from the raster:
        // full-range RGB for a computer timing, limited range for a television one.
        colorspace = type == VLK4_HDMIInVideoFormatType_Computer ? VLK4_HDMIInColorspace_RGBFull
                                                                 : VLK4_HDMIInColorspace_RGBLimited;
    }
    unsigned int width = 0;
    status = GetDetectedHActivePixels(width);
    if (status <= 0)
    {
        return status;
    }
    // Standard definition is judged by width alone here and selects the 601 conversions in place
    // of the 709 ones. A width change across this line reloads the table even if the colour space
    // is the same.
    const bool sd = width == 720 || width == 640;
    if (colorspace != mCurrentColorspace || sd != mCurrentSD)
    {
        // An unknown colour space that gets this far is refused as out of range, and that becomes
        // the status of the round; the earlier conversion stays loaded.
        return SetInputColorspace(colorspace, sd);
    }
    return EKV_STATUS_SUCCESS;
}

// Recognises a format by three tests together: the standard's ten detect bytes, the three bytes of
// H total and front porch, and the FPGA's measured rate. No match is not a failure: format stays
// unknown and the status is that of the rate read.
EKVStatus VLK4HDMIInWidget::PollForVideoFormat(VLK4VideoFormat& format, bool& detected)
{
    format = VLK4_VideoFormat_Unknown;
    std::array<uint8_t, cStdBytes> detect{};
    for (size_t k = 0; k < cStdBytes; k++)
    {
        const EKVStatus status = ReadA(stdRegAddrs[k], detect[k]);
        if (status <= 0)
        {
            return status;
        }
    }
    // Settled before the rate is looked at, so an input with active timing counts as detected even
    // while its rate is unknown.
    detected = false;
    for (size_t k = cDetectedFirst; k <= cDetectedLast; k++)
    {
        detected = detected || detect[k] != 0;
    }
    FormatPattern measured{};
    for (size_t k = 0; k < cFormatBytes; k++)
    {
        const EKVStatus status = ReadA(formatRegAddrs[k], measured[k]);
        if (status <= 0)
        {
            return status;
        }
    }
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    const EKVStatus rateStatus = GetFrameRate(rate);
    // An invalid measurement comes back from GetFrameRate as a success with an unknown rate, so
    // this returns a good status with no format.
    if (rateStatus <= 0 || rate == VLK4_VideoRate_Unknown)
    {
        return rateStatus;
    }
    for (uint32_t candidate = 0; candidate < cVLK4VideoFormatCount; candidate++)
    {
        const int row = cFormatIndex[candidate];
        if (row == cNoRow)
        {
            continue;
        }
        const VLK4InternalTransport transport(static_cast<VLK4VideoFormat>(candidate));
        VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
        VLK4VideoRate formatRate = VLK4_VideoRate_Unknown;
        transport.GetVideoStandard(standard);
        transport.GetVideoFrameRate(formatRate);
        // The first null covers standards without patterns. The rate has to be equal, not merely
        // close, because 59.94 and 60 Hz rasters have the same bytes and would otherwise both
        // match.
        if (standard >= stdItems.size() || stdItems[standard][0] == nullptr || formatRate != rate)
        {
            continue;
        }
        // Each byte may match a different pattern of the standard.
        bool matches = true;
        for (size_t k = 0; k < cStdBytes && matches; k++)
        {
            bool byteMatches = false;
            for (const StdPattern* pattern : stdItems[standard])
            {
                // Lists are packed from the front, so the first null ends the search for this
                // byte.
                if (pattern == nullptr)
                {
                    break;
                }
                byteMatches = byteMatches || (*pattern)[k] == detect[k];
            }
            matches = byteMatches;
        }
        // The arrays are compared by content, all three bytes at once. The search stops at the
        // lowest-numbered format that fits.
        if (matches && *cFormatRows[row].pattern == measured)
        {
            format = static_cast<VLK4VideoFormat>(candidate);
            break;
        }
    }
    return rateStatus;
}

// Looks everything up before the first write, then programs words 2 to 8 in turn and stops at the
// first failure, which can leave old and new words mixed. PeriodicUpdate handles that by not
// storing the format, so the whole set is written again.
EKVStatus VLK4HDMIInWidget::VideoFormatChanged(VLK4VideoFormat format)
{
    const VLK4InternalTransport transport(format);
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    transport.GetVideoFrameRate(rate);
    transport.GetVideoStandard(standard);
    // For 1080p this yields code 4, b 192 and c 1920. A standard past the table, such as an
    // unknown one may be, yields zeros instead of an out-of-range read.
    const StandardParams params =
        standard < videoStdToParams.size() ? videoStdToParams[standard] : StandardParams{};
    const unsigned rateClass = transport.IsVideoPixelRateSD()   ? cRateClassSD
                               : transport.IsVideoPixelRate3G() ? cRateClass3G
                                                                : cRateClassHD;
    // Both an index past the table and a format without a row end in four zero timing values; the
    // words are still written, so values of the previous format do not linger.
    const int row = format < cFormatIndex.size() ? cFormatIndex[format] : cNoRow;
    const std::array<uint32_t, 4> timing =
        row == cNoRow ? std::array<uint32_t, 4>{} : cFormatRows[row].params;

    EKVStatus status =
        WriteField(cRateCode, rate < cVLK4VideoRateCount ? VLK4HardwareRateCode::ToCode(rate) : 0);
    if (status <= 0)
    {
        return status;
    }
    const std::pair<const VLK4RegisterField*, unsigned> writes[] = {
        {&cStandardCode, params.code}, {&cParameterB, params.b}, {&cParameterC, params.c},
        {&cRateClass, rateClass},      {&cTiming[0], timing[0]}, {&cTiming[1], timing[1]},
        {&cTiming[2], timing[2]},      {&cTiming[3], timing[3]},
    };
    for (const auto& [field, value] : writes)
    {
        status = WriteField(*field, value);
        if (status <= 0)
        {
            return status;
        }
    }
    return status;
}

EKVStatus VLK4HDMIInWidget::SetProgressiveDetected(bool progressive)
{
    // The field is the opposite of the argument: 1 means interlaced.
    return WriteField(cInterlaced, progressive ? 0 : 1);
}

EKVStatus VLK4HDMIInWidget::GetAudioSpdifError(bool& error)
{
    return DecodeA(cAudioStatus, error, [](unsigned char value) { return (value & cSpdifError) != 0; });
}

// Writes the given value to the reset register and then the release value. If port B's reads
// cannot be switched off nothing is written, and if the first write fails the release is not sent.
// Nothing is reported; the callers rely on the next round to try again.
void VLK4HDMIInWidget::PulseReset(unsigned char value)
{
    if (DisablePortBReads() <= 0)
    {
        return;
    }
    if (mpPortA->RegisterWrite(cResetControl, value) > 0)
    {
        mpPortA->RegisterWrite(cResetControl, cResetRelease);
    }
    // On again also when a write failed: port B's reads must not stay off.
    EnablePortBReads();
}

void VLK4HDMIInWidget::ResetAudioSpdifError()
{
    PulseReset(cResetSpdif);
}

void VLK4HDMIInWidget::ResetInputDetection()
{
    PulseReset(cResetDetection);
}

// Standard-definition interlaced video is too slow for an HDMI link at its own pixel clock, so
// sources send each pixel twice. The chip's register and the FPGA's bit have to agree on that,
// hence one method for both.
EKVStatus VLK4HDMIInWidget::SetInputPixelDuplication(VLK4VideoStandard& standard)
{
    const bool repeated = standard == VLK4_VideoStandard_486i || standard == VLK4_VideoStandard_576i;
    const EKVStatus disabled = DisablePortBReads();
    if (disabled <= 0)
    {
        return disabled;
    }
    const EKVStatus loaded = Load(*mpPortA, repeated ? loadRepeatedPixelMode : loadNormalPixelMode);
    // Attempted even if the chip's table failed, and reads are re-enabled either way. A failure in
    // any of the three is returned, which makes PeriodicUpdate repeat them all.
    const EKVStatus written = WriteField(cRepeatsPixels, repeated ? 1 : 0);
    const EKVStatus enabled = EnablePortBReads();
    if (enabled <= 0)
    {
        return enabled;
    }
    if (written <= 0)
    {
        return written;
    }
    return loaded;
}

EKVStatus VLK4HDMIInWidget::GetInputClockPresent(bool& present)
{
    return DecodeA(cClockStatus, present, [](unsigned char value) { return (value & cClockPresent) != 0; });
}

// Each table produces YCbCr 4:2:2. The sd argument chooses between the 601 and 709 matrices and
// matters only for RGB sources; both YCbCr cases load the same table whatever it says.
EKVStatus VLK4HDMIInWidget::SetInputColorspace(VLK4HDMIInColorspace colorspace, bool sd)
{
    const Conversion* table = nullptr;
    switch (colorspace)
    {
    case VLK4_HDMIInColorspace_RGBLimited:
        table = sd ? &loadColorspaceRGBLtd_to_YCbCr422_601 : &loadColorspaceRGBLtd_to_YCbCr422_709;
        break;
    case VLK4_HDMIInColorspace_YCbCr422:
        table = &loadColorspaceYCbCr422_to_YCbCr422;
        break;
    case VLK4_HDMIInColorspace_YCbCr444:
        table = &loadColorspaceYCbCr444_to_YCbCr422;
        break;
    case VLK4_HDMIInColorspace_RGBFull:
        table = sd ? &loadColorspaceRGBFull_to_YCbCr422_601 : &loadColorspaceRGBFull_to_YCbCr422_709;
        break;
    default:
        // Refused before port B's reads are touched, so neither the hardware nor the stored state
        // changes.
        return EKV_STATUS_OUT_OF_RANGE;
    }
    const EKVStatus disabled = DisablePortBReads();
    if (disabled <= 0)
    {
        return disabled;
    }
    const EKVStatus loaded = Load(*mpPortA, *table);
    const EKVStatus enabled = EnablePortBReads();
    if (loaded <= 0)
    {
        return loaded;
    }
    if (enabled <= 0)
    {
        return enabled;
    }
    const EKVStatus status =
        WriteField(cConvertsColour, colorspace == VLK4_HDMIInColorspace_YCbCr422 ? 0 : 1);
    // The new state is stored only after the table, the re-enable and the FPGA bit have all
    // succeeded. After any failure the stored pair still differs from the detected one, and
    // PeriodicUpdate loads the conversion again.
    if (status > 0)
    {
        mCurrentColorspace = colorspace;
        mCurrentSD = sd;
    }
    return status;
}

// Answers from the format the last complete detection stored and does not touch the hardware. With
// no format the configuration is set to unknown explicitly, so one that is passed in again does
// not keep an older format.
EKVStatus VLK4HDMIInWidget::GetVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (mCurrentFormat != VLK4_VideoFormat_Unknown)
    {
        configuration->SetDefaultFormat(mCurrentFormat);
    }
    else
    {
        configuration->SetVideoFormat(VLK4_VideoFormat_Unknown);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIInWidget::GetVideoFormat(VLK4VideoFormat& format)
{
    VLK4VideoConfiguration configuration;
    const EKVStatus status = GetVideoConfiguration(&configuration);
    if (status != EKV_STATUS_SUCCESS)
    {
        format = VLK4_VideoFormat_Unknown;
        return status;
    }
    return configuration.GetVideoFormat(format);
}

EKVStatus VLK4HDMIInWidget::GetAudioMode(VLK4HDMIInAudioMode& mode)
{
    unsigned char value = 0;
    const EKVStatus status = ReadA(cLinkStatus, value);
    if (status <= 0)
    {
        return status;
    }
    const unsigned code = value >> 4;
    // Codes 0 to 2 become the enumerators 1 to 3, since 0 is kept for unknown. Higher codes set
    // the mode to unknown and also return a failure, so a caller should check the status first.
    if (code > 2)
    {
        mode = VLK4_HDMIInAudioMode_Unknown;
        return EKV_STATUS_OUT_OF_RANGE;
    }
    mode = static_cast<VLK4HDMIInAudioMode>(code + 1);
    return status;
}

EKVStatus VLK4HDMIInWidget::GetAudioLayout(VLK4HDMIInAudioLayout& layout)
{
    return DecodeA(cLinkStatus, layout,
                   [](unsigned char value)
                   { return (value & 0x08) != 0 ? VLK4_HDMIInAudioLayout_1 : VLK4_HDMIInAudioLayout_0; });
}

// Reports what the last PeriodicUpdate stored; it is false until a round has got as far as format
// detection.
EKVStatus VLK4HDMIInWidget::GetInputDetected(bool& detected)
{
    detected = mInputDetected;
    return EKV_STATUS_SUCCESS;
}

// Without a detected input the link bit is not read, and the answer is NoInput with success.
// Callers must therefore handle three kinds, not two.
EKVStatus VLK4HDMIInWidget::GetDVIvsHDMI(VLK4HDMIInDVIvsHDMI& kind)
{
    if (!mInputDetected)
    {
        kind = VLK4_HDMIInDVIvsHDMI_NoInput;
        return EKV_STATUS_SUCCESS;
    }
    return DecodeA(cLinkStatus, kind,
                   [](unsigned char value)
                   { return (value & 0x01) != 0 ? VLK4_HDMIInDVIvsHDMI_HDMI : VLK4_HDMIInDVIvsHDMI_DVI; });
}

EKVStatus VLK4HDMIInWidget::GetDetectedDeepColor(VLK4HDMIInDeepColorStatus& deepColor)
{
    if (!mInputDetected)
    {
        deepColor = VLK4_HDMIInDeepColorStatus_NoInput;
        return EKV_STATUS_SUCCESS;
    }
    return DecodeA(cLinkStatus, deepColor,
                   [](unsigned char value) {
                       return (value & 0x40) != 0 ? VLK4_HDMIInDeepColorStatus_On
                                                  : VLK4_HDMIInDeepColorStatus_Off;
                   });
}

EKVStatus VLK4HDMIInWidget::GetDetectedColorDepth(VLK4HDMIInColorDepth& depth)
{
    depth = VLK4_HDMIInColorDepth_Unknown;
    if (!mInputDetected)
    {
        return EKV_STATUS_SUCCESS;
    }
    VLK4HDMIInColorspace colorspace = VLK4_HDMIInColorspace_Unknown;
    EKVStatus status = GetDetectedColorspace(colorspace);
    if (status <= 0)
    {
        return status;
    }
    if (colorspace == VLK4_HDMIInColorspace_YCbCr422)
    {
        // HDMI's deep colour modes do not apply to 4:2:2, so the depth code is not read for it.
        depth = VLK4_HDMIInColorDepth_8Bit;
        return status;
    }
    if (colorspace == VLK4_HDMIInColorspace_Unknown)
    {
        return status;
    }
    unsigned char value = 0;
    status = ReadA(cDetectStatus, value);
    if (status <= 0)
    {
        return status;
    }
    // The high four bits use HDMI's colour depth codes: 4, 5 and 6 for 8, 10 and 12 bits per
    // component, with 0 meaning that none was given and taken as 8. Other codes leave the depth
    // unknown but still succeed.
    switch (value >> 4)
    {
    case 0:
    case 4:
        depth = VLK4_HDMIInColorDepth_8Bit;
        break;
    case 5:
        depth = VLK4_HDMIInColorDepth_10Bit;
        break;
    case 6:
        depth = VLK4_HDMIInColorDepth_12Bit;
        break;
    default:
        break;
    }
    return status;
}

// Takes the colour space from the top three bits of the AVI InfoFrame's first data byte: 0 RGB, 1
// YCbCr 4:2:2, 2 YCbCr 4:4:4. For RGB it also has to settle the range, because limited and full
// RGB need different conversion tables.
EKVStatus VLK4HDMIInWidget::GetDetectedColorspace(VLK4HDMIInColorspace& colorspace)
{
    unsigned char value = 0;
    EKVStatus status = ReadB(cAVIColorFormat, value);
    if (status <= 0)
    {
        return status;
    }
    switch ((value >> 5) & 0x7)
    {
    case 0:
    {
        VLK4VesaRGBQuantization quantization = VLK4_VesaRGBQuantization_Unknown;
        status = GetDetectedRGBQuantization(quantization, true);
        if (status <= 0)
        {
            return status;
        }
        // Only an explicit or defaulted full range counts as full; any other answer is treated as
        // limited.
        colorspace = quantization == VLK4_VesaRGBQuantization_Full ? VLK4_HDMIInColorspace_RGBFull
                                                                   : VLK4_HDMIInColorspace_RGBLimited;
        break;
    }
    case 1:
        colorspace = VLK4_HDMIInColorspace_YCbCr422;
        break;
    case 2:
        colorspace = VLK4_HDMIInColorspace_YCbCr444;
        break;
    default:
        colorspace = VLK4_HDMIInColorspace_Unknown;
        break;
    }
    return status;
}

EKVStatus VLK4HDMIInWidget::GetDetectedRGBQuantization(VLK4VesaRGBQuantization& quantization, bool useDefault)
{
    VLK4HDMIInDVIvsHDMI kind = VLK4_HDMIInDVIvsHDMI_NoInput;
    EKVStatus status = GetDVIvsHDMI(kind);
    if (status <= 0)
    {
        return status;
    }
    // Answered without reading port B, as a DVI source sends no InfoFrame.
    if (kind == VLK4_HDMIInDVIvsHDMI_DVI)
    {
        quantization = VLK4_VesaRGBQuantization_Full;
        return status;
    }
    unsigned char value = 0;
    status = ReadB(cAVIQuantization, value);
    if (status <= 0)
    {
        return status;
    }
    const unsigned code = (value >> 2) & 0x7;
    if (code == 2)
    {
        quantization = VLK4_VesaRGBQuantization_Full;
    }
    else if (code == 1)
    {
        quantization = VLK4_VesaRGBQuantization_Limited;
    }
    else if (!useDefault)
    {
        // Without useDefault the caller gets the raw value 0, which says that the source named no
        // range.
        quantization = static_cast<VLK4VesaRGBQuantization>(0);
    }
    else
    {
        VLK4HDMIInVideoFormatType type = VLK4_HDMIInVideoFormatType_Unknown;
        status = GetDetectedVideoFormatType(type);
        if (status <= 0)
        {
            return status;
        }
        // Follows the HDMI convention for a source that does not say: limited range for television
        // timings, full range for computer ones.
        quantization = type == VLK4_HDMIInVideoFormatType_CE ? VLK4_VesaRGBQuantization_Limited
                                                             : VLK4_VesaRGBQuantization_Full;
    }
    return status;
}

EKVStatus VLK4HDMIInWidget::GetDetectedColorimetry(VLK4VesaColorimetry& colorimetry, bool useDefault)
{
    unsigned char value = 0;
    EKVStatus status = ReadB(cAVIColorimetry, value);
    if (status <= 0)
    {
        return status;
    }
    // The top two bits give the colorimetry directly for 1 and 2. A 3 points to the extended code
    // in the quantization byte, where code 2, for example, becomes value 3 + 2 = 5. With 0 nothing
    // is signalled, and the default branch decides by width.
    switch (value >> 6)
    {
    case 1:
        colorimetry = VLK4_VesaColorimetry_SMPTE170M;
        break;
    case 2:
        colorimetry = VLK4_VesaColorimetry_ITU709;
        break;
    case 3:
    {
        unsigned char extended = 0;
        status = ReadB(cAVIQuantization, extended);
        if (status <= 0)
        {
            return status;
        }
        const unsigned code = (extended >> 4) & 0x7;
        // The extended colorimetries follow the two plain ones; past the fifth, unknown.
        colorimetry = code <= 4 ? static_cast<VLK4VesaColorimetry>(3 + code) : VLK4_VesaColorimetry_Unknown;
        break;
    }
    default:
        if (!useDefault)
        {
            colorimetry = static_cast<VLK4VesaColorimetry>(0);
            break;
        }
        unsigned int width = 0;
        status = GetDetectedHActivePixels(width);
        if (status <= 0)
        {
            return status;
        }
        // Widths 640 and 720 are the same test PeriodicUpdate uses for standard definition; a
        // change to one belongs in the other too.
        colorimetry =
            width == 640 || width == 720 ? VLK4_VesaColorimetry_SMPTE170M : VLK4_VesaColorimetry_ITU709;
        break;
    }
    return status;
}

EKVStatus VLK4HDMIInWidget::GetDetectedVideoFormatType(VLK4HDMIInVideoFormatType& type)
{
    if (!mInputDetected)
    {
        type = VLK4_HDMIInVideoFormatType_NoInput;
        return EKV_STATUS_SUCCESS;
    }
    unsigned int width = 0;
    EKVStatus status = GetDetectedHActivePixels(width);
    if (status <= 0)
    {
        return status;
    }
    unsigned int height = 0;
    status = GetDetectedVActiveLines(height);
    if (status <= 0)
    {
        return status;
    }
    unsigned int total = 0;
    status = GetDetectedHTotalPixels(total);
    if (status <= 0)
    {
        return status;
    }
    // A width of 720 is television at any height, while 1920 also needs one of three H totals:
    // 1920 x 1080 with a total of 2200 is television, but the reduced-blanking computer timing
    // with 2080 is not. A width of 640 counts as computer.
    const bool television = width == 720 || (width == 1280 && height == 720) ||
                            (width == 1920 && (height == 540 || height == 1080) &&
                             (total == 2200 || total == 2640 || total == 2750));
    type = television ? VLK4_HDMIInVideoFormatType_CE : VLK4_HDMIInVideoFormatType_Computer;
    return status;
}

// Tells which conversion is loaded, by reading the chip's registers back, and not what the source
// sends; GetDetectedColorspace does that.
EKVStatus VLK4HDMIInWidget::GetInputColorspace(VLK4HDMIInColorspace& colorspace)
{
    unsigned char first = 0;
    EKVStatus status = ReadA(cConversion0, first);
    if (status <= 0)
    {
        return status;
    }
    if ((first & 0x01) != 0)
    {
        colorspace = (first & 0x02) != 0 ? VLK4_HDMIInColorspace_RGBFull : VLK4_HDMIInColorspace_RGBLimited;
        return status;
    }
    unsigned char second = 0;
    status = ReadA(cConversion1, second);
    if (status > 0)
    {
        colorspace = (second & 0x01) != 0 ? VLK4_HDMIInColorspace_YCbCr444 : VLK4_HDMIInColorspace_YCbCr422;
    }
    return status;
}

// An unset valid bit gives success with an unknown rate, unlike GetVideoStandard, which fails in
// that case. PollForVideoFormat depends on this to return without an error while the rate settles.
EKVStatus VLK4HDMIInWidget::GetFrameRate(VLK4VideoRate& rate)
{
    rate = VLK4_VideoRate_Unknown;
    unsigned word = 0;
    const EKVStatus status = ReadField(cMeasurement, word);
    if (status <= 0 || (word & cMeasurementValid) == 0)
    {
        return status;
    }
    // Codes 9 and 10 come from cMeasuredRateExtras.
    rate = VLK4HardwareRateCode::ToRate(word & cMeasuredRateMask, cMeasuredRateExtras);
    return status;
}

EKVStatus VLK4HDMIInWidget::GetDetectedFrameRate(VLK4VideoRate& rate)
{
    rate = VLK4_VideoRate_Unknown;
    double hz = 0;
    const EKVStatus status = GetDetectedFrameRate(hz);
    if (status > 0)
    {
        rate = VLK4VideoFormatInfo::ConvertTicksPerSecondToVideoRate(hz);
    }
    return status;
}

EKVStatus VLK4HDMIInWidget::GetDetectedFrameRate(double& rate)
{
    unsigned ticks = 0;
    const EKVStatus status = ReadField(cFramePeriod, ticks);
    if (status <= 0)
    {
        return status;
    }
    // Zero ticks means that no period has been measured, and it would divide by zero below. For
    // example, 450000 ticks give 60 Hz and 450450 give 59.94 Hz.
    if (ticks == 0)
    {
        return EKV_STATUS_FAILED;
    }
    rate = cFramePeriodClock / ticks;
    return status;
}

EKVStatus VLK4HDMIInWidget::GetVideoStandard(VLK4VideoStandard& standard)
{
    standard = VLK4_VideoStandard_Unknown;
    unsigned word = 0;
    const EKVStatus status = ReadField(cMeasurement, word);
    if (status <= 0)
    {
        return status;
    }
    // Fails instead of returning code 0, which would pass for 1080i. A word of 0x00010400 has the
    // valid bit set and code 4, so it reads as 1080p.
    if ((word & cMeasurementValid) == 0)
    {
        return EKV_STATUS_FAILED;
    }
    standard = cMeasuredStandards[(word >> cMeasuredStandardShift) & cMeasuredStandardMask];
    return status;
}

EKVStatus VLK4HDMIInWidget::GetHVLocked(bool& locked)
{
    return DecodeMeasurement(locked, [](unsigned word) { return (word >> cLockedBit & 1) != 0; });
}

EKVStatus VLK4HDMIInWidget::GetHD74vs27Mhz(VLK4HDMIInHD74vs27Mhz& clock)
{
    return DecodeMeasurement(
        clock, [](unsigned word)
        { return (word >> cClock74Bit & 1) != 0 ? VLK4_HDMIInHD74vs27Mhz_74 : VLK4_HDMIInHD74vs27Mhz_27; });
}

EKVStatus VLK4HDMIInWidget::IsProgressiveTransport(bool& progressive)
{
    return DecodeA(cDetectStatus, progressive, [](unsigned char value) { return (value & 0x04) == 0; });
}

// Shared by both register dumps. The checks run in order: a null buffer is refused even for a
// count of 0, and a count of 0 succeeds even with a first index past the bound. After a failed
// read the bytes already stored stay in the buffer.
EKVStatus VLK4HDMIInWidget::ReadDump(VLK4I2cIo* port, unsigned char* buffer, unsigned int first,
                                     unsigned int count, unsigned bound,
                                     unsigned char (*registerOf)(unsigned index))
{
    if (buffer == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (count == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    if (first > bound)
    {
        // A first index past the bound would read a register outside the dump.
        return EKV_STATUS_OUT_OF_RANGE;
    }
    if (port == nullptr)
    {
        return EKV_STATUS_FAILED;
    }
    // The sum is made in 64 bits so that a huge count cannot wrap round to a small last index. The
    // range is cut at the bound without an error: with first 2, count 100 and bound 5, indices 2
    // to 5 fill buffer[0] to buffer[3] and the rest is not written.
    const uint64_t last = std::min<uint64_t>(static_cast<uint64_t>(first) + count - 1, bound);
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (uint64_t index = first; index <= last; index++)
    {
        status = port->RegisterRead(registerOf(static_cast<unsigned>(index)), buffer[index - first]);
        if (status <= 0)
        {
            return status;
        }
    }
    return status;
}

EKVStatus VLK4HDMIInWidget::ReadAVIInfoFrameData(unsigned char* buffer, unsigned int first,
                                                 unsigned int count)
{
    return ReadDump(mpPortB.get(), buffer, first, count, cAVIInfoFrameLast, &AVIRegister);
}

EKVStatus VLK4HDMIInWidget::ReadInputVideoDetectRegisters(unsigned char* buffer, unsigned int first,
                                                          unsigned int count)
{
    return ReadDump(mpPortA.get(), buffer, first, count, cDetectLast, &DetectRegister);
}

EKVStatus VLK4HDMIInWidget::ReadSPDInfoFrameData(unsigned char* vendor, unsigned char* product,
                                                 unsigned char& source)
{
    if (vendor == nullptr || product == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Clears one byte past the text, so the caller's buffers must hold 9 and 17 bytes. That last
    // byte is never written again and ends the string even when all 8 or 16 characters are used.
    std::fill(vendor, vendor + cVendorBytes + 1, 0);
    std::fill(product, product + cProductBytes + 1, 0);
    EKVStatus status = EKV_STATUS_SUCCESS;
    bool expected = true;
    for (unsigned i = 0; i < std::size(cSPDExpected); i++)
    {
        unsigned char header = 0;
        status = ReadB(static_cast<unsigned char>(cSPDHeader + i), header);
        if (status <= 0)
        {
            return status;
        }
        expected = expected && header == cSPDExpected[i];
    }
    // A different packet, or none, is not a failure: both strings stay empty, source is not
    // touched and the status is the good one of the last header read.
    if (!expected)
    {
        return status;
    }
    for (unsigned i = 0; i < cVendorBytes; i++)
    {
        // A failed character read shortens the text and lets the method go on; only the header
        // reads and the final source byte decide the status.
        if (ReadB(static_cast<unsigned char>(cSPDVendor + i), vendor[i]) <= 0)
        {
            vendor[i] = 0;
            break;
        }
    }
    for (unsigned i = 0; i < cProductBytes; i++)
    {
        if (ReadB(static_cast<unsigned char>(cSPDProduct + i), product[i]) <= 0)
        {
            product[i] = 0;
            break;
        }
    }
    return ReadB(cSPDSource, source);
}

EKVStatus VLK4HDMIInWidget::GetDetectedSyncPolarity(VLK4VesaSyncPolarity& h, VLK4VesaSyncPolarity& v)
{
    unsigned char value = 0;
    const EKVStatus status = ReadA(cDetectStatus, value);
    if (status > 0)
    {
        h = (value & 0x01) == 0 ? VLK4_VesaSyncPolarity_Negative : VLK4_VesaSyncPolarity_Positive;
        v = (value & 0x02) == 0 ? VLK4_VesaSyncPolarity_Negative : VLK4_VesaSyncPolarity_Positive;
    }
    return status;
}

EKVStatus VLK4HDMIInWidget::GetDetectedHTotalPixels(unsigned int& pixels)
{
    return ReadCount(cHTotalLow, cHTotalHigh, 0x1F, pixels);
}

EKVStatus VLK4HDMIInWidget::GetDetectedHActivePixels(unsigned int& pixels)
{
    return ReadCount(cHActiveLow, cHActiveHigh, 0x0F, pixels);
}

EKVStatus VLK4HDMIInWidget::GetDetectedHSyncWidthPixels(unsigned int& pixels)
{
    return ReadCount(cHSyncLow, cHSyncHigh, 0x03, pixels);
}

EKVStatus VLK4HDMIInWidget::GetDetectedVActiveLines(unsigned int& lines)
{
    return ReadCount(cVActiveLow, cVActiveHigh, 0x07, lines);
}

EKVStatus VLK4HDMIInWidget::GetDetectedHFrontPorchPixels(unsigned int& pixels)
{
    unsigned char low = 0;
    EKVStatus status = ReadA(cHFrontPorch, low);
    if (status <= 0)
    {
        return status;
    }
    unsigned int active = 0;
    unsigned int lines = 0;
    unsigned int vTotal = 0;
    unsigned int hTotal = 0;
    // Each assignment sits in the condition, so evaluation stops at the first failing getter and
    // status holds that getter's result.
    if ((status = GetDetectedHActivePixels(active)) <= 0 || (status = GetDetectedVActiveLines(lines)) <= 0 ||
        (status = GetDetectedVTotalLines(vTotal, false)) <= 0 ||
        (status = GetDetectedHTotalPixels(hTotal)) <= 0)
    {
        return status;
    }
    // The chip keeps only the low 8 bits; the high ones follow from the known rasters' totals.
    int porch = low;
    const int h = static_cast<int>(hTotal);
    const int a = static_cast<int>(active);
    // 192 is this raster's H sync plus back porch, 44 + 148. At 24 Hz the total of 2750 gives 2750
    // - 192 - 1920 = 638, rounded down to 512; with the chip's low byte 126 the porch is 638
    // again.
    if (active == 1920 && ((lines == 1080 && vTotal == 1125) || lines == 540))
    {
        porch += RoundDown256(h - 192 - a);
    }
    else if (active == 1280 && lines == 720 && vTotal == 750)
    {
        // Here sync and back porch are 40 + 220 = 260. At 50 Hz 1980 - 1280 - 260 = 440 rounds
        // down to 256, and 256 + 184 = 440. From a total of 2001 up the chip's byte is dropped and
        // the difference itself is the porch.
        porch = h < 2001 ? porch + RoundDown256(h - a - 260) : h - a - 260;
    }
    pixels = static_cast<unsigned int>(porch);
    return status;
}

EKVStatus VLK4HDMIInWidget::GetDetectedVTotalLines(unsigned int& lines, bool secondField)
{
    unsigned int total = 0;
    EKVStatus status = ReadCount(cVTotalLow, cVTotalHigh, 0x1F, total);
    if (status <= 0)
    {
        return status;
    }
    bool progressive = true;
    status = IsProgressiveTransport(progressive);
    if (status <= 0)
    {
        return status;
    }
    if (!progressive)
    {
        // The fields of an interlaced raster differ by one line; the chip reports either.
        for (unsigned int first : {562u, 312u, 262u})
        {
            // Whichever field the chip reported, the caller gets the one it asked for: a total of
            // 563 becomes 562 for the first field and stays 563 for the second. Other interlaced
            // totals pass unchanged.
            if (total == first || total == first + 1)
            {
                total = first + (secondField ? 1 : 0);
            }
        }
    }
    lines = total;
    return status;
}

// Shared by the two vertical blanking getters. fieldActive is 0 for a progressive raster, so none
// of their interlaced cases apply and the chip's six-bit count is used as it is.
EKVStatus VLK4HDMIInWidget::ReadVerticalCount(unsigned char reg, unsigned int& count,
                                              unsigned int& fieldActive)
{
    unsigned char value = 0;
    EKVStatus status = ReadA(reg, value);
    if (status <= 0)
    {
        return status;
    }
    bool progressive = true;
    status = IsProgressiveTransport(progressive);
    if (status <= 0)
    {
        return status;
    }
    unsigned int active = 0;
    if (!progressive && (status = GetDetectedVActiveLines(active)) <= 0)
    {
        return status;
    }
    count = value & 0x3Fu;
    fieldActive = active;
    return status;
}

EKVStatus VLK4HDMIInWidget::GetDetectedVFrontPorchLines(unsigned int& lines, bool /*secondField*/)
{
    unsigned int porch = 0;
    unsigned int fieldActive = 0;
    const EKVStatus status = ReadVerticalCount(cVFrontPorch, porch, fieldActive);
    if (status <= 0)
    {
        return status;
    }
    // The chip may report the porch of either field, so known interlaced rasters get fixed counts.
    // The second field's extra line is counted in the sync and back porch, which is why the field
    // argument plays no part here.
    if (fieldActive == 540 || fieldActive == 288)
    {
        porch = 2;
    }
    else if (fieldActive == 240)
    {
        porch = 4;
    }
    lines = porch;
    return status;
}

EKVStatus VLK4HDMIInWidget::GetDetectedVSyncPlusBackPorchLines(unsigned int& lines, bool secondField)
{
    unsigned int count = 0;
    unsigned int fieldActive = 0;
    const EKVStatus status = ReadVerticalCount(cVSyncBackPorch, count, fieldActive);
    if (status <= 0)
    {
        return status;
    }
    const unsigned int extra = secondField ? 1 : 0;
    // These counts complete the field totals: 540 + 2 + 20 = 562, 288 + 2 + 22 = 312 and 240 + 4 +
    // 18 = 262. The second field adds its extra line here, so a change to one of the three getters
    // has to keep the sums.
    if (fieldActive == 540)
    {
        count = 20 + extra;
    }
    else if (fieldActive == 288)
    {
        count = 22 + extra;
    }
    else if (fieldActive == 240)
    {
        count = 18 + extra;
    }
    lines = count;
    return status;
}

EKVStatus VLK4HDMIInWidget::GetDetectedHTiming(unsigned int& total, unsigned int& active,
                                               unsigned int& frontPorch, unsigned int& sync,
                                               unsigned int& backPorch)
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    if ((status = GetDetectedHTotalPixels(total)) <= 0 || (status = GetDetectedHActivePixels(active)) <= 0 ||
        (status = GetDetectedHFrontPorchPixels(frontPorch)) <= 0 ||
        (status = GetDetectedHSyncWidthPixels(sync)) <= 0)
    {
        return status;
    }
    // The chip has no back porch count, so it is what remains: 2200 - 1920 - 88 - 44 = 148. The
    // arithmetic is unsigned and needs parts that do not exceed the total.
    backPorch = total - active - frontPorch - sync;
    return status;
}

// Describes the first field of an interlaced raster, since false is passed throughout.
EKVStatus VLK4HDMIInWidget::GetDetectedVTiming(unsigned int& total, unsigned int& active,
                                               unsigned int& frontPorch, unsigned int& syncPlusBackPorch)
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    if ((status = GetDetectedVTotalLines(total, false)) <= 0 ||
        (status = GetDetectedVActiveLines(active)) <= 0 ||
        (status = GetDetectedVFrontPorchLines(frontPorch, false)) <= 0)
    {
        return status;
    }
    return GetDetectedVSyncPlusBackPorchLines(syncPlusBackPorch, false);
}

EKVStatus VLK4HDMIInWidget::GetDetectedPixelRepetition(unsigned int& repetition)
{
    repetition = 1;
    VLK4HDMIInDVIvsHDMI kind = VLK4_HDMIInDVIvsHDMI_NoInput;
    EKVStatus status = GetDVIvsHDMI(kind);
    if (status <= 0)
    {
        return status;
    }
    unsigned char value = 0;
    if (kind == VLK4_HDMIInDVIvsHDMI_HDMI)
    {
        status = ReadB(cAVIRepetition, value);
        if (status > 0)
        {
            // The InfoFrame holds the number of repeats, so 1 means that each pixel is sent twice
            // and gives 2.
            const unsigned times = (value & 0x0Fu) + 1;
            repetition = times > cMostRepetition ? 1 : times;
        }
    }
    else if (kind == VLK4_HDMIInDVIvsHDMI_DVI)
    {
        status = ReadA(cPixelRepetition, value);
        if (status > 0)
        {
            // For DVI this is the setting SetInputPixelDuplication loaded into the chip, not
            // something the source announces.
            repetition = (value & 0x30) == 0x10 ? 2 : 1;
        }
    }
    return status;
}

double VLK4HDMIInWidget::DividedByRepetition(double frequency)
{
    // Left whole when the repetition cannot be read.
    unsigned int repetition = 1;
    return GetDetectedPixelRepetition(repetition) > 0 ? frequency / repetition : frequency;
}

EKVStatus VLK4HDMIInWidget::GetDetectedPixelFrequency(double& mHz)
{
    unsigned char measure = 0;
    const EKVStatus status = ReadA(cPixelClockMeasure, measure);
    if (status <= 0)
    {
        return status;
    }
    // A measure of 0 is no clock reading and cannot be divided by.
    if (measure == 0)
    {
        return EKV_STATUS_FAILED;
    }
    mHz = DividedByRepetition(cPixelClockMHz / measure);
    return status;
}

// This is the clock on the link, not divided by the pixel repetition, unlike
// GetDetectedPixelFrequency. The H and V frequency getters do that division on their own results.
EKVStatus VLK4HDMIInWidget::GetFPGADetectedPixelFrequency(double& mHz)
{
    unsigned count = 0;
    const EKVStatus status = ReadField(cPixelCount, count);
    if (status > 0)
    {
        mHz = count * cPixelCountStep / 1000000.0;
    }
    return status;
}

EKVStatus VLK4HDMIInWidget::GetDetectedHFrequency(double& kHz)
{
    double pixel = 0;
    EKVStatus status = GetFPGADetectedPixelFrequency(pixel);
    if (status <= 0)
    {
        return status;
    }
    unsigned int total = 0;
    status = GetDetectedHTotalPixels(total);
    if (status <= 0)
    {
        return status;
    }
    if (total == 0)
    {
        return EKV_STATUS_FAILED;
    }
    // MHz times 1000 gives kHz: 148.5 MHz over a total of 2200 is 67.5 kHz.
    kHz = DividedByRepetition(pixel * 1000.0 / total);
    return status;
}

EKVStatus VLK4HDMIInWidget::GetDetectedVFrequency(double& hz)
{
    double pixel = 0;
    EKVStatus status = GetFPGADetectedPixelFrequency(pixel);
    if (status <= 0)
    {
        return status;
    }
    unsigned int lines = 0;
    status = GetDetectedVTotalLines(lines, false);
    if (status <= 0)
    {
        return status;
    }
    unsigned int total = 0;
    status = GetDetectedHTotalPixels(total);
    if (status <= 0)
    {
        return status;
    }
    if (lines == 0 || total == 0)
    {
        return EKV_STATUS_FAILED;
    }
    // 148.5 MHz over 1125 lines of 2200 gives 60 Hz. For an interlaced raster the lines are those
    // of the first field, so the result is a field rate and slightly high: 74.25 MHz over 562 x
    // 2200 is about 60.05 Hz.
    hz = DividedByRepetition(pixel * 1000000.0 / (static_cast<double>(lines) * total));
    return status;
}

// Replaces the measured frequency with the nominal one of a known timing. HDMI sources are looked
// up by video identification code, DVI sources by size, measured frequency and H sync polarity;
// whatever is in neither table keeps its measured value.
EKVStatus VLK4HDMIInWidget::GetDetectedStandardizedVFrequency(double& hz)
{
    VLK4HDMIInDVIvsHDMI kind = VLK4_HDMIInDVIvsHDMI_NoInput;
    double measured = 0;
    unsigned int width = 0;
    unsigned int height = 0;
    VLK4VesaSyncPolarity hPolarity = VLK4_VesaSyncPolarity_Positive;
    VLK4VesaSyncPolarity vPolarity = VLK4_VesaSyncPolarity_Positive;
    bool progressive = true;
    unsigned int total = 0;
    EKVStatus status = EKV_STATUS_SUCCESS;
    if ((status = GetDVIvsHDMI(kind)) <= 0 || (status = GetDetectedVFrequency(measured)) <= 0 ||
        (status = GetDetectedHActivePixels(width)) <= 0 || (status = GetDetectedVActiveLines(height)) <= 0 ||
        (status = GetDetectedSyncPolarity(hPolarity, vPolarity)) <= 0 ||
        (status = IsProgressiveTransport(progressive)) <= 0 || (status = GetDetectedHTotalPixels(total)) <= 0)
    {
        return status;
    }
    uint32_t format = VLK4_VesaFormat_Unknown;
    if (kind == VLK4_HDMIInDVIvsHDMI_HDMI)
    {
        unsigned char vic = 0;
        status = GetDetectedHdmiVICCode(vic);
        if (status <= 0)
        {
            return status;
        }
        for (const CodeRow& row : cHdmiCodes)
        {
            if (row.vic == vic)
            {
                format = row.format;
                break;
            }
        }
    }
    else if (kind == VLK4_HDMIInDVIvsHDMI_DVI)
    {
        for (const DviRow& row : cDviRows)
        {
            if (row.width != width || row.height != height || measured <= row.above)
            {
                continue;
            }
            for (size_t i = 0; i < row.steps; i++)
            {
                if (measured < row.step[i].below)
                {
                    format = hPolarity == VLK4_VesaSyncPolarity_Positive ? row.step[i].format
                                                                         : row.step[i].negativeFormat;
                    break;
                }
            }
            // Each size appears once in the table, so after the matching row there is nothing more
            // to find, even if the frequency lay above its last step.
            break;
        }
    }
    hz = format == VLK4_VesaFormat_Unknown
             ? measured
             : VLK4VesaConfiguration::GetVFrequency(static_cast<VLK4VesaFormat>(format));
    return status;
}

// Gives 0 with a good status when the input is not HDMI; 0 is in no row of cHdmiCodes, so it never
// selects a timing.
EKVStatus VLK4HDMIInWidget::GetDetectedHdmiVICCode(unsigned char& vic)
{
    vic = 0;
    VLK4HDMIInDVIvsHDMI kind = VLK4_HDMIInDVIvsHDMI_NoInput;
    EKVStatus status = GetDVIvsHDMI(kind);
    if (status <= 0 || kind != VLK4_HDMIInDVIvsHDMI_HDMI)
    {
        return status;
    }
    unsigned char value = 0;
    status = ReadB(cAVIVideoCode, value);
    if (status > 0)
    {
        vic = value & 0x7F;
    }
    return status;
}

// Fills the configuration step by step from the getters above and returns at the first failure,
// leaving the fields set so far in place. A caller should use the configuration only when the
// status is positive.
EKVStatus VLK4HDMIInWidget::GetDetectedVesaConfig(VLK4VesaConfiguration& configuration)
{
    unsigned int hTotal = 0;
    unsigned int hActive = 0;
    unsigned int hFrontPorch = 0;
    unsigned int hSync = 0;
    unsigned int hBackPorch = 0;
    EKVStatus status = GetDetectedHTiming(hTotal, hActive, hFrontPorch, hSync, hBackPorch);
    if (status <= 0)
    {
        return status;
    }
    configuration.SetHTotalPixels(hTotal);
    configuration.SetHActivePixels(hActive);
    configuration.SetHFrontPorchPixels(hFrontPorch);
    configuration.SetHSyncPixels(hSync);
    unsigned int vTotal = 0;
    unsigned int vActive = 0;
    unsigned int vFrontPorch = 0;
    unsigned int vSyncBackPorch = 0;
    status = GetDetectedVTiming(vTotal, vActive, vFrontPorch, vSyncBackPorch);
    if (status <= 0)
    {
        return status;
    }
    configuration.SetVTotalLines(vTotal);
    configuration.SetVActiveLines(vActive);
    configuration.SetVFrontPorchLines(vFrontPorch);
    // The chip counts the sync and back porch lines together, not the sync lines alone.
    configuration.SetVSyncLines(vSyncBackPorch != 0 ? 1 : 0);
    double frequency = 0;
    if ((status = GetDetectedHFrequency(frequency)) <= 0)
    {
        return status;
    }
    configuration.SetHFrequency(frequency);
    if ((status = GetDetectedVFrequency(frequency)) <= 0)
    {
        return status;
    }
    configuration.SetVFrequency(frequency);
    if ((status = GetFPGADetectedPixelFrequency(frequency)) <= 0)
    {
        return status;
    }
    // The link clock goes in whole, with the repetition beside it as clocks per pixel.
    configuration.SetPixelFrequency(frequency);
    unsigned int repetition = 1;
    if ((status = GetDetectedPixelRepetition(repetition)) <= 0)
    {
        return status;
    }
    configuration.SetClocksPerPixel(repetition);
    VLK4VesaSyncPolarity hPolarity = VLK4_VesaSyncPolarity_Positive;
    VLK4VesaSyncPolarity vPolarity = VLK4_VesaSyncPolarity_Positive;
    if ((status = GetDetectedSyncPolarity(hPolarity, vPolarity)) <= 0)
    {
        return status;
    }
    configuration.SetHSyncPolarity(hPolarity);
    configuration.SetVSyncPolarity(vPolarity);
    bool progressive = true;
    if ((status = IsProgressiveTransport(progressive)) <= 0)
    {
        return status;
    }
    configuration.SetVideoScan(progressive ? VLK4_VideoScan_Progressive
                                           : VLK4_VideoScan_Interlaced_UpperFirst);
    VLK4HDMIInDVIvsHDMI kind = VLK4_HDMIInDVIvsHDMI_NoInput;
    if ((status = GetDVIvsHDMI(kind)) <= 0)
    {
        return status;
    }
    configuration.SetProtocol(kind == VLK4_HDMIInDVIvsHDMI_HDMI ? VLK4_VesaProtocol_HDMI
                                                                : VLK4_VesaProtocol_DVI);
    if (kind == VLK4_HDMIInDVIvsHDMI_HDMI)
    {
        VLK4VesaColorimetry colorimetry = VLK4_VesaColorimetry_Unknown;
        if ((status = GetDetectedColorimetry(colorimetry, true)) <= 0)
        {
            return status;
        }
        configuration.SetColorimetry(colorimetry);
        VLK4VesaRGBQuantization quantization = VLK4_VesaRGBQuantization_Unknown;
        if ((status = GetDetectedRGBQuantization(quantization, true)) <= 0)
        {
            return status;
        }
        configuration.SetRGBQuantization(quantization);
        uint32_t frameLines = 0;
        configuration.GetFrameActiveLines(frameLines);
        // A 720-wide picture is taken as 4:3: with 576 lines (4/3) / (720/576) is about 1.067. The
        // line count is asked for after the active lines and the scan have been set, and a count
        // of 0 falls back to square pixels.
        configuration.SetPixelAspectRatio(
            hActive == 720 && frameLines != 0 ? (4.0 / 3.0) / (720.0 / frameLines) : 1.0);
    }
    else
    {
        // Also reached when no input is detected, since anything but HDMI is described as DVI.
        configuration.SetPixelAspectRatio(1.0);
        configuration.SetColorimetry(VLK4_VesaColorimetry_ITU709);
        configuration.SetRGBQuantization(VLK4_VesaRGBQuantization_Full);
    }
    VLK4VesaFormat format = VLK4_VesaFormat_Unknown;
    // Last, because the match is made on the configuration as it has been filled in above.
    configuration.GetBestMatchingVesaFormat(format);
    configuration.SetVesaFormat(format);
    return status;
}
