/*
 * Drives an ADV7619 HDMI receiver over I2C and passes what it learns of the incoming signal to
 * FPGA registers. Initialize creates the I2C helper that receiver accesses go through, and
 * InitializeADV7619 loads the receiver's register maps and the EDID. PeriodicUpdate then does the
 * ongoing work: it reads the InfoFrames, derives 4K mode, 3D layout, rate and format, programs
 * both chips for what changed and copies the measured timings across. The getters of the format,
 * the 3D layout and the AVI data answer from the members it leaves behind. Receiver accesses go to
 * the map last chosen with Select, so the order of calls matters.
 */
#include "vlk4/widgets/VLK4HDMIInAdv7619Widget.h"

#include "ekvstuff/common/EKVTimer.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/common/VLK4VideoConfiguration.h"
#include "vlk4/common/VLK4VideoStandard.h"
#include "vlk4/device/VLK4I2cIo.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"
#include "vlk4/widgets/VLK4HardwareRateCode.h"
#include "vlk4/widgets/VLK4RegisterField.h"

#include <initializer_list>
#include <utility>

namespace
{
using Item = VLK4_I2cIoRegisterLoadItem;

// The FPGA's words, from the block's register base.
constexpr VLK4RegisterField cRamDataStatus{0, 28, 1};
// Each field is given as word, lowest bit and width: cFrameRate below is bits 16 to 19 of word 2.
constexpr VLK4RegisterField cVideoMode{2, 0, 2};
constexpr VLK4RegisterField cVideoStandard{2, 8, 3};
constexpr VLK4RegisterField cFrameRate{2, 16, 4};
constexpr VLK4RegisterField c3DStructure{2, 20, 4};
constexpr VLK4RegisterField c4KStatus{2, 28, 1};
constexpr VLK4RegisterField cFrameType{2, 29, 1};
constexpr VLK4RegisterField c3DStatus{2, 30, 1};
constexpr VLK4RegisterField c3DFramePackedMode{2, 31, 1};
constexpr VLK4RegisterField cHSyncAndBackPorch{3, 0, 16};
constexpr VLK4RegisterField cHActive{4, 0, 16};
constexpr unsigned cVerticalWords = 5; // words 5 to 8
// The whole of word 9 lets GetFrameRate take the valid bit and the rate code from a single read,
// so the two belong together.
constexpr VLK4RegisterField cVideoStatus = VLK4WholeRegister(9);
constexpr VLK4RegisterField cDetectedFrameRate{9, 0, 4};
constexpr VLK4RegisterField cIdentValid{9, 16, 1};
constexpr VLK4RegisterField cHVLocked{9, 17, 1};
constexpr VLK4RegisterField cProgressive{9, 19, 1};
constexpr VLK4RegisterField cHTotalPixels{10, 0, 16};
constexpr VLK4RegisterField cHActivePixels{10, 16, 16};
constexpr VLK4RegisterField cHFrontPorchPixels{11, 0, 16};
constexpr VLK4RegisterField cHBackPorchPixels{11, 16, 16};
constexpr VLK4RegisterField cHSyncPixels{12, 0, 16};
constexpr VLK4RegisterField cHBlankingPixels{12, 16, 16};
constexpr VLK4RegisterField cVTotalLinesField0{13, 0, 16};
constexpr VLK4RegisterField cVActiveLinesField0{13, 16, 16};
constexpr VLK4RegisterField cVTotalLinesField1{14, 0, 16};
constexpr VLK4RegisterField cVActiveLinesField1{14, 16, 16};

// VideoMode.
constexpr unsigned cModeHD = 0;
constexpr unsigned cModeSD = 1;
constexpr unsigned cMode3G = 2;

// The receiver's registers.
constexpr unsigned char cIOReset = 0xFF;
constexpr unsigned char cIOResetValue = 0x80;
constexpr unsigned char cIOClockSelect = 0x19;
constexpr unsigned char cIOInputClock = 0x6A;
constexpr unsigned char cInputClockPresent = 0x10;
constexpr unsigned char cInfoFrameControl = 0x00;
constexpr unsigned char cAVIPacketType = 0xE0; // then version E1, length E2
constexpr unsigned char cAVIFirstByte = 0x01;  // PB1 to PB13 at 01 to 0D
constexpr unsigned cAVIBytes = 13;
constexpr unsigned char cAVIType = 0x82;
constexpr unsigned char cAVIVersion = 2;
constexpr unsigned char cVSIPacketType = 0xEC; // then version ED, length EE
constexpr unsigned char cVSIPB4 = 0x58;
constexpr unsigned char cVSIPB5 = 0x59;
constexpr unsigned char cVSIType = 0x81;
constexpr unsigned char cVSIVersion = 1;
// This register is shared: the validity bits sit above the five high bits of the active width, so
// a measurement that reads it has to mask them off.
constexpr unsigned char cHValidRegister = 0x07;
constexpr unsigned char cHValid = 0x20;
constexpr unsigned char cVValid = 0x70;
// Shared in the same way: bit 5 tells interlaced input, and the low five bits belong to the active
// line count of the second field.
constexpr unsigned char cInterlacedRegister = 0x0B;
constexpr unsigned char cInterlaced = 0x20;

// The HDMI video formats of a vendor-specific InfoFrame (PB4 bits 5-7).
constexpr unsigned cVSIPlain = 0;
constexpr unsigned cVSIExtendedResolution = 1;
constexpr unsigned cVSI3D = 2;
// 3D structures (PB5 bits 4-7) past the ones the FPGA names.
constexpr unsigned cLast3DStructure = 8;
constexpr unsigned c3DStructureUnnamed = 7;

// Start-up and mode loads, in the order the receiver takes them.
constexpr std::array<Item, 7> cInit0 = {{
    {0xF4, 0x80, 0}, {0xF5, 0x7C, 0}, {0xF8, 0x4C, 0}, {0xF9, 0x64, 0}, {0xFA, 0x6C, 0}, {0xFB, 0x68, 0},
    {0xFD, 0x44, 1},
}};
// The third value of an item is 1 on the last item of a table and 0 on the others, as
// BuildEdidLoad also sets it. Whoever appends an item has to move the mark along.
constexpr std::array<Item, 1> cInit1 = {{{0xC0, 0x03, 1}}};
constexpr std::array<Item, 14> cInit2Non4K = {{
    {0x00, 0x02, 0}, {0x01, 0x06, 0}, {0x02, 0xF4, 0}, {0x03, 0x82, 0}, {0x04, 0x60, 0},
    {0x05, 0x38, 0}, {0x06, 0xA6, 0}, {0x0C, 0x42, 0}, {0x14, 0x3F, 0}, {0x15, 0x80, 0},
    {0x19, 0x80, 0}, {0x20, 0x04, 0}, {0x33, 0x40, 0}, {0xDD, 0x00, 1},
}};
// Against the non-4K load, registers 02, 03, 04 and DD take other values and register 20 is left
// out. A change to a setting common to both modes has to be made in both tables.
constexpr std::array<Item, 13> cInit24K = {{
    {0x00, 0x02, 0}, {0x01, 0x06, 0}, {0x02, 0xF2, 0}, {0x03, 0x54, 0}, {0x04, 0x62, 0},
    {0x05, 0x38, 0}, {0x06, 0xA6, 0}, {0x0C, 0x42, 0}, {0x14, 0x3F, 0}, {0x15, 0x80, 0},
    {0x19, 0x80, 0}, {0x33, 0x40, 0}, {0xDD, 0xA0, 1},
}};
constexpr std::array<Item, 1> cInit3 = {{{0xBA, 0x01, 1}}};
constexpr std::array<Item, 2> cInit4 = {{{0x40, 0x81, 0}, {0x74, 0x03, 1}}};
constexpr std::array<Item, 3> cInit5Non4K = {{{0xB5, 0x01, 0}, {0xC3, 0x00, 0}, {0xCF, 0x00, 1}}};
constexpr std::array<Item, 3> cInit54K = {{{0xB5, 0x01, 0}, {0xC3, 0x80, 0}, {0xCF, 0x03, 1}}};
// The last seven items are the cPixelClock sequence with the SD clock value 0x11, so the receiver
// starts on the SD setting until SetPixelClock chooses again. Registers 85 and 9C recur on purpose
// within the sequence, so the items must not be sorted or merged.
constexpr std::array<Item, 21> cInit6 = {{
    {0x00, 0x00, 0}, {0x01, 0x01, 0}, {0x02, 0x01, 0}, {0x03, 0x58, 0}, {0x6C, 0x01, 0}, {0x3E, 0x69, 0},
    {0x3F, 0x46, 0}, {0x4E, 0x7E, 0}, {0x4F, 0x42, 0}, {0x57, 0xA3, 0}, {0x58, 0x07, 0}, {0x83, 0xFC, 0},
    {0x89, 0x03, 0}, {0x84, 0x03, 0}, {0x85, 0x11, 0}, {0x9C, 0x80, 0}, {0x9C, 0xC0, 0}, {0x9C, 0x00, 0},
    {0x85, 0x11, 0}, {0x86, 0x9B, 0}, {0x9B, 0x03, 1},
}};
constexpr std::array<Item, 1> cInit8 = {{{0x6C, 0x04, 1}}};

// Leaving 4K operation rewrites only these IO registers.
constexpr std::pair<unsigned char, unsigned char> cIONon4K[] = {{0x03, 0x42}, {0x04, 0x00}, {0xDD, 0x00}};

// The pixel-clock writes to the HDMI map; register 85 takes the clock's own value.
constexpr unsigned char cClockRegister = 0x85;
// The 0 beside register 85 is not what gets written: SetPixelClock puts cClockSD or cClockHD in
// its place. Register 9C takes three values in a row, so the order of the table matters.
constexpr std::pair<unsigned char, unsigned char> cPixelClock[] = {
    {0x85, 0}, {0x9C, 0x80}, {0x9C, 0xC0}, {0x9C, 0x00}, {0x85, 0}, {0x86, 0x9B}, {0x9B, 0x03}};
constexpr unsigned char cClockSD = 0x11;
constexpr unsigned char cClockHD = 0x10;
constexpr unsigned char cIOClockSD = 0xC0;
constexpr unsigned char cIOClockHD = 0x80;

// The EDID presented to sources: a base block and a CEA-861 extension, each closed by its checksum.
constexpr std::array<uint8_t, 256> BuildEdid()
{
    // The array starts as zeros, which supplies the padding of the extension between its timing
    // and its checksum, bytes 180 to 254.
    std::array<uint8_t, 256> edid{};
    constexpr uint8_t base[] = {
        0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, // header
        0x6B, 0x5A, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, // manufacturer "ZZZ", product 1, no serial
        0x01, 0x18, 0x01, 0x03,                         // week 1 of 2014; version 1.3
        0x80, 0x46, 0x27, 0x78, 0x0A,                   // digital; 70 x 39 cm; gamma 2.2; features
        0x08, 0x51, 0xA6, 0x56, 0x4F, 0xA0, 0x27, 0x0F, 0x50, 0x54, // chromaticity of a wide panel, D65
        0x00, 0x00, 0x00,                               // no established timings
        0xD1, 0xC0, 0x81, 0xC0, 0x3B, 0x40, 0x01, 0x01, // 1920 16:9, 1280 16:9, 720 4:3, all 60 Hz
        0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01,
        // 1920x1080p at 148.35 MHz: blanking 280 (88, 44) by 45 (4, 5), 708 x 398 mm, separate syncs
        0xF3, 0x39, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58, 0x2C, 0x45, 0x00, 0xC4, 0x8E, 0x21, 0x00,
        0x00, 0x1E,
        // range limits: 24-61 Hz, 15-68 kHz, 150 MHz, default GTF
        0x00, 0x00, 0x00, 0xFD, 0x00, 0x18, 0x3D, 0x0F, 0x44, 0x0F, 0x00, 0x0A, 0x20, 0x20, 0x20, 0x20,
        0x20, 0x20,
        // monitor name
        0x00, 0x00, 0x00, 0xFC, 0x00, 'H', 'D', 'M', 'I', ' ', 'I', 'N', 'P', 'U', 'T', 0x0A, 0x20, 0x20,
        // serial number
        0x00, 0x00, 0x00, 0xFF, 0x00, '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0', '0',
        0x01, // one extension
    };
    static_assert(sizeof(base) == 127, "the base block before its checksum");
    // The first byte of a data block holds its tag in the top three bits and its length in the low
    // five: 0x4D is tag 2, video, with 13 bytes after it. In the video block bit 7 marks a native
    // format, so 0x90 is code 16. In the HDMI block the last byte counts steps of 5 MHz: 0x1E is
    // 30, or 150 MHz.
    constexpr uint8_t extension[] = {
        0x02, 0x03, 0x22, 0x71, // CEA-861 revision 3; timings from byte 34; basic audio, 4:4:4, 4:2:2, 1 native
        // video: 16, 31, 5, 20, 4, 19, 6, 21, 34, 33, 32 native; 2, 17
        0x4D, 0x90, 0x9F, 0x85, 0x94, 0x84, 0x93, 0x86, 0x95, 0xA2, 0xA1, 0xA0, 0x02, 0x11,
        // audio: LPCM, 8 channels, 48 kHz, 16/20/24 bits
        0x23, 0x0F, 0x04, 0x07,
        // speakers: FL/FR, LFE, FC, RL/RR, RLC/RRC
        0x83, 0x4F, 0x00, 0x00,
        // HDMI: physical address 1.0.0.0, deep colour 36 and 30 bits and 4:4:4, 150 MHz
        0x67, 0x03, 0x0C, 0x00, 0x10, 0x00, 0x38, 0x1E,
        // the 1920x1080 timing again, flags 0
        0xF3, 0x39, 0x80, 0x18, 0x71, 0x38, 0x2D, 0x40, 0x58, 0x2C, 0x45, 0x00, 0xC4, 0x8E, 0x21, 0x00,
        0x00, 0x00,
    };
    // The 4 header bytes and data blocks of 14, 4, 4 and 8 bytes make 34, the 0x22 in the third
    // byte, and the timing adds 18. A data block that changes its length has to change that byte
    // too, or a reader looks for the timing in the wrong place.
    static_assert(sizeof(extension) == 52, "data blocks end at byte 34, one timing after them");
    for (unsigned i = 0; i < sizeof(base); i++)
    {
        edid[i] = base[i];
    }
    for (unsigned i = 0; i < sizeof(extension); i++)
    {
        edid[128 + i] = extension[i];
    }
    // Each block's 128 bytes must sum to 0 modulo 256, so this has to run after both copies.
    for (unsigned block = 0; block < 2; block++)
    {
        unsigned sum = 0;
        for (unsigned i = 0; i < 127; i++)
        {
            sum += edid[block * 128 + i];
        }
        // A sum of 0x1234 leaves 52, so the checksum is 204. The outer remainder turns the 256 of
        // an already even sum into 0, which fits the byte.
        edid[block * 128 + 127] = static_cast<uint8_t>((256 - sum % 256) % 256);
    }
    return edid;
}
constexpr std::array<uint8_t, 256> cEdid = BuildEdid();

constexpr std::array<Item, 256> BuildEdidLoad()
{
    std::array<Item, 256> items{};
    for (unsigned i = 0; i < items.size(); i++)
    {
        // Each byte goes to the register of its own number, and the last-item mark falls on item
        // 255.
        items[i] = {static_cast<uint8_t>(i), cEdid[i], static_cast<uint8_t>(i == items.size() - 1)};
    }
    return items;
}
constexpr std::array<Item, 256> cInit7 = BuildEdidLoad();

// The FPGA's standard codes with the horizontal sync plus back porch and active width, by standard.
struct StandardRow
{
    unsigned code;
    // In pixel clocks: for 1080 lines a sync of 44 and a back porch of 148 make the 192 of the
    // table. SD rows count two clocks for each pixel, which is why their active width is 1440
    // rather than 720.
    unsigned syncAndBackPorch;
    unsigned activeWidth;
};
constexpr std::array<StandardRow, 32> BuildStandardRows()
{
    // A standard that gets no row keeps zeros, and its code 0 is then the same as that of 1080i.
    // The table is built at compile time, so a standard of 32 or more used as an index here would
    // stop the build.
    std::array<StandardRow, 32> rows{};
    rows[VLK4_VideoStandard_486i] = {2, 238, 1440};
    rows[VLK4_VideoStandard_486p] = {2, 244, 1440};
    rows[VLK4_VideoStandard_576i] = {3, 264, 1440};
    rows[VLK4_VideoStandard_576p] = {3, 264, 1440};
    rows[VLK4_VideoStandard_720p] = {1, 260, 1280};
    rows[VLK4_VideoStandard_1080i] = {0, 192, 1920};
    rows[VLK4_VideoStandard_1080p] = {4, 192, 1920};
    rows[VLK4_VideoStandard_4096x1080p_Dual] = {5, 0, 0};
    return rows;
}
constexpr std::array<StandardRow, 32> cStandardRows = BuildStandardRows();

// Vertical sync plus back porch of each field and active of each field, in pixel clocks, by format.
using VerticalRow = std::array<uint32_t, 4>;
constexpr std::array<VerticalRow, cVLK4VideoFormatCount> BuildVerticalRows()
{
    // A row holds the first and second field's sync plus back porch, then the first and second
    // field's active length. Progressive formats leave the second-field places at 0. For 1080p at
    // 60 Hz a line is 2200 clocks: 1080 lines give 2376000, and 41 lines of sync and back porch
    // less the front porch of 88 give 90112.
    std::array<VerticalRow, cVLK4VideoFormatCount> rows{};
    rows[VLK4_VideoFormat_720x486i_2997] = {27418, 28276, 418704, 416988};
    rows[VLK4_VideoFormat_720x486p_5994] = {61744, 0, 823680, 0};
    rows[VLK4_VideoFormat_720x576i_2500] = {37992, 38856, 497664, 497664};
    rows[VLK4_VideoFormat_720x576p_5000] = {76008, 0, 995328, 0};
    // These four share one row because they have the same 3300 clocks in a line: 720 times 3300 is
    // 2376000.
    for (VLK4VideoFormat format : {VLK4_VideoFormat_1280x720p_2398, VLK4_VideoFormat_1280x720p_2400,
                                   VLK4_VideoFormat_1280x720p_2997, VLK4_VideoFormat_1280x720p_3000})
    {
        rows[format] = {80740, 0, 2376000, 0};
    }
    rows[VLK4_VideoFormat_1280x720p_2500] = {96580, 0, 2851200, 0};
    rows[VLK4_VideoFormat_1280x720p_5000] = {49060, 0, 1425600, 0};
    rows[VLK4_VideoFormat_1280x720p_5994] = {41140, 0, 1188000, 0};
    rows[VLK4_VideoFormat_1280x720p_6000] = {41140, 0, 1188000, 0};
    // The second field's blanking is half a line longer than the first's: with 2640 clocks in a
    // line, 53592 is 52272 plus 1320.
    rows[VLK4_VideoFormat_1920x1080i_2500] = {52272, 53592, 1425600, 1425600};
    rows[VLK4_VideoFormat_1920x1080i_2997] = {43912, 45012, 1188000, 1188000};
    rows[VLK4_VideoFormat_1920x1080i_3000] = {43912, 45012, 1188000, 1188000};
    rows[VLK4_VideoFormat_1920x1080p_2398] = {112112, 0, 2970000, 0};
    rows[VLK4_VideoFormat_1920x1080p_2400] = {112112, 0, 2970000, 0};
    rows[VLK4_VideoFormat_1920x1080p_2500] = {107712, 0, 2851200, 0};
    rows[VLK4_VideoFormat_1920x1080p_5000] = {107712, 0, 2851200, 0};
    // 30 and 60 Hz differ in the pixel clock but not in the 2200 clocks of a line, so a count in
    // clocks is the same for both.
    for (VLK4VideoFormat format : {VLK4_VideoFormat_1920x1080p_2997, VLK4_VideoFormat_1920x1080p_3000,
                                   VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoFormat_1920x1080p_6000})
    {
        rows[format] = {90112, 0, 2376000, 0};
    }
    return rows;
}
constexpr std::array<VerticalRow, cVLK4VideoFormatCount> cVerticalRows = BuildVerticalRows();

// The HDMI timings of the VESA table by AVI video identification code.
struct CodeRow
{
    uint8_t code;
    uint32_t vesa;
};
// Several codes can name one timing, as codes that differ just in picture shape do: 2 and 3 both
// lead to 50. A timing added here needs a row in cVesaRows too, or PollForVideoFormat finds no
// format for it.
constexpr CodeRow cCodes[] = {{6, 49},  {7, 49},  {2, 50},  {3, 50},  {21, 51}, {22, 51}, {17, 52},
                              {18, 52}, {60, 53}, {61, 54}, {62, 55}, {19, 56}, {4, 57},  {32, 58},
                              {33, 59}, {34, 60}, {31, 61}, {16, 62}, {20, 63}, {5, 64}};

// The format of each HDMI timing: the first when the frame rate is the one named, else the second.
struct VesaRow
{
    uint32_t vesa;
    // The rate that selects the named format. Unknown marks a timing with a single format, which
    // then stands in both columns.
    VLK4VideoRate rate;
    VLK4VideoFormat named;
    VLK4VideoFormat otherwise;
};
constexpr VesaRow cVesaRows[] = {
    {49, VLK4_VideoRate_Unknown, VLK4_VideoFormat_720x486i_2997, VLK4_VideoFormat_720x486i_2997},
    {50, VLK4_VideoRate_Unknown, VLK4_VideoFormat_720x486p_5994, VLK4_VideoFormat_720x486p_5994},
    {51, VLK4_VideoRate_Unknown, VLK4_VideoFormat_720x576i_2500, VLK4_VideoFormat_720x576i_2500},
    {52, VLK4_VideoRate_Unknown, VLK4_VideoFormat_720x576p_5000, VLK4_VideoFormat_720x576p_5000},
    {53, VLK4_VideoRate_2400, VLK4_VideoFormat_1280x720p_2400, VLK4_VideoFormat_1280x720p_2398},
    {54, VLK4_VideoRate_Unknown, VLK4_VideoFormat_1280x720p_2500, VLK4_VideoFormat_1280x720p_2500},
    {55, VLK4_VideoRate_2997, VLK4_VideoFormat_1280x720p_2997, VLK4_VideoFormat_1280x720p_3000},
    {56, VLK4_VideoRate_Unknown, VLK4_VideoFormat_1280x720p_5000, VLK4_VideoFormat_1280x720p_5000},
    {57, VLK4_VideoRate_5994, VLK4_VideoFormat_1280x720p_5994, VLK4_VideoFormat_1280x720p_6000},
    {58, VLK4_VideoRate_2400, VLK4_VideoFormat_1920x1080p_2400, VLK4_VideoFormat_1920x1080p_2398},
    {59, VLK4_VideoRate_Unknown, VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoFormat_1920x1080p_2500},
    {60, VLK4_VideoRate_2997, VLK4_VideoFormat_1920x1080p_2997, VLK4_VideoFormat_1920x1080p_3000},
    {61, VLK4_VideoRate_Unknown, VLK4_VideoFormat_1920x1080p_5000, VLK4_VideoFormat_1920x1080p_5000},
    {62, VLK4_VideoRate_5994, VLK4_VideoFormat_1920x1080p_5994, VLK4_VideoFormat_1920x1080p_6000},
    {63, VLK4_VideoRate_Unknown, VLK4_VideoFormat_1920x1080i_2500, VLK4_VideoFormat_1920x1080i_2500},
    {64, VLK4_VideoRate_2997, VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoFormat_1920x1080i_3000},
};

// The receiver's own detected-rate codes past the shared ones.
constexpr VLK4HardwareRateCode::Extra cRateExtras[] = {{9, VLK4_VideoRate_1500}, {10, VLK4_VideoRate_1498}};

// Decides between the SD and HD clock values in SetPixelClock. A format not listed here, the
// unknown one included, is treated as HD.
bool IsStandardDefinition(VLK4VideoFormat format)
{
    return format == VLK4_VideoFormat_720x486i_2997 || format == VLK4_VideoFormat_720x486p_5994 ||
           format == VLK4_VideoFormat_720x576i_2500 || format == VLK4_VideoFormat_720x576p_5000;
}

unsigned Bits(uint8_t byte, unsigned shift, unsigned width)
{
    // For example, Bits(0x5D, 4, 2) shifts to 0x05 and keeps its low two bits, giving 1.
    return (byte >> shift) & ((1u << width) - 1u);
}

} // namespace

// A measurement of the HDMI map: when valid, the high register's bits above the low byte.
struct VLK4HDMIInAdv7619Widget::Measurement
{
    // Says which test has to pass before the registers are read. SecondField asks for valid
    // vertical parameters and interlaced input together.
    enum class Validity
    {
        Horizontal,
        Vertical,
        SecondField,
    };
    Validity validity;
    unsigned char high;
    // Keeps the count's own bits of the high register, since some of those registers also carry
    // flags.
    unsigned highBits;
    unsigned char low;
    // Set where the receiver counts half lines, so that Measure halves the result: a reading of
    // 2250 is 1125 lines.
    bool halfLines;
    VLK4RegisterField field;
};

const std::array<uint8_t, VLK4HDMIInAdv7619Widget::cEdidSize>& VLK4HDMIInAdv7619Widget::PresentedEdid()
{
    // These are the same bytes that cInit7 loads into the receiver, so a caller sees what a source
    // is shown.
    return cEdid;
}

VLK4HDMIInAdv7619Widget::VLK4HDMIInAdv7619Widget()
    : VLK4FeatureWidget(VLK4_Feature_HDMIInAdv7619Widget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mVideoFormat(VLK4_VideoFormat_Unknown), mVesaFormat(VLK4_VesaFormat_Unknown),
      mFrameRate(VLK4_VideoRate_Unknown), m4KStatus(VLK4_HDMI4KStatus_Non4K),
      m3DFormat(VLK4_HDMI_3D_FORMAT_Unknown)
{
}

VLK4HDMIInAdv7619Widget::~VLK4HDMIInAdv7619Widget() = default;

EKVStatus VLK4HDMIInAdv7619Widget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    const EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    // The helper exists only after the base class has initialised. Until then the receiver helpers
    // below return a failure and PeriodicUpdate does nothing.
    mpI2cIo = std::make_unique<VLK4I2cIo>();
    return Select(cIOMap);
}

EKVStatus VLK4HDMIInAdv7619Widget::InitializeHardware()
{
    return InitializeADV7619();
}

EKVStatus VLK4HDMIInAdv7619Widget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HDMIInAdv7619RegisterIndex);
}

// Points the I2C helper at one of the receiver's register maps. Register numbers repeat from map
// to map (07 and 0B are used in more than one), so a Read or Write after the wrong Select reaches
// an unrelated register without any error.
EKVStatus VLK4HDMIInAdv7619Widget::Select(unsigned char map)
{
    if (!mpI2cIo)
    {
        return EKV_STATUS_FAILED;
    }
    return mpI2cIo->Initialize(mpRegisterCache, static_cast<unsigned>(mRegisterOffset), map);
}

EKVStatus VLK4HDMIInAdv7619Widget::Disable()
{
    return mpI2cIo ? mpI2cIo->DisableReadCycle() : EKV_STATUS_FAILED;
}

// PeriodicUpdate fetches a map with this: it selects the map, enables the cycle, waits in
// MapReady, and disables the cycle again before it reads single registers.
EKVStatus VLK4HDMIInAdv7619Widget::Enable()
{
    return mpI2cIo ? mpI2cIo->EnableReadCycle() : EKV_STATUS_FAILED;
}

EKVStatus VLK4HDMIInAdv7619Widget::Write(unsigned char reg, unsigned char value)
{
    return mpI2cIo ? mpI2cIo->RegisterWrite(reg, value) : EKV_STATUS_FAILED;
}

EKVStatus VLK4HDMIInAdv7619Widget::Read(unsigned char reg, unsigned char& value)
{
    return mpI2cIo ? mpI2cIo->RegisterRead(reg, value) : EKV_STATUS_FAILED;
}

EKVStatus VLK4HDMIInAdv7619Widget::RegisterWrite(unsigned offset, unsigned value, unsigned mask, unsigned shift)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Offsets are relative to this widget's register base, so callers need not know where the
    // block lies.
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + offset, value, mask, shift);
}

EKVStatus VLK4HDMIInAdv7619Widget::RegisterRead(unsigned offset, unsigned* value, unsigned mask, unsigned shift)
{
    if (mpRegisterCache == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    return mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + offset, value, mask, shift);
}

// Resets the receiver and brings it to non-4K operation, the state the constructor records in
// m4KStatus. The tables go out in a fixed sequence, each to its own map.
EKVStatus VLK4HDMIInAdv7619Widget::InitializeADV7619()
{
    if (!mpI2cIo)
    {
        return EKV_STATUS_FAILED;
    }
    // Every step runs whatever an earlier one did, so a receiver that missed one load still gets the
    // others; the first failure is what the caller hears of.
    EKVStatus first = EKV_STATUS_SUCCESS;
    // Records only the first failure but hands every status back, which lets load return its own
    // last result.
    auto step = [&first](EKVStatus status)
    {
        if (status <= 0 && first > 0)
        {
            first = status;
        }
        return status;
    };
    VLK4I2cIo& io = *mpI2cIo;
    step(Select(cIOMap));
    step(Disable());
    step(Write(cIOReset, cIOResetValue));
    // The reset needs this pause before the receiver is given its registers. The IO map is still
    // selected, so cInit0 goes there.
    EKVTime::Sleep(cResetMilliseconds);
    step(Disable());
    step(io.MultiRegisterWrite(cInit0));
    step(Disable());
    // Brackets each table with Disable, so the read cycle is turned off before the writes and is
    // off when the next map is selected.
    auto load = [&](unsigned char map, auto& table)
    {
        step(Select(map));
        step(Disable());
        step(io.MultiRegisterWrite(table));
        return step(Disable());
    };
    load(cHDMIMap, cInit1);
    load(cIOMap, cInit2Non4K);
    load(cCPMap, cInit3);
    load(cRepeaterMap, cInit4);
    load(cDPLLMap, cInit5Non4K);
    load(cHDMIMap, cInit6);
    load(cEDIDMap, cInit7);
    const EKVStatus last = load(cHDMIMap, cInit8);
    // When nothing failed, the caller gets the result of the last load.
    return first <= 0 ? first : last;
}

EKVStatus VLK4HDMIInAdv7619Widget::SetMode_4K_Non4K(VLK4HDMI4KStatus& status)
{
    // Any other status is no request for a change: nothing is written and the call succeeds.
    if (status != VLK4_HDMI4KStatus_4K && status != VLK4_HDMI4KStatus_Non4K)
    {
        return EKV_STATUS_SUCCESS;
    }
    if (!mpI2cIo)
    {
        return EKV_STATUS_FAILED;
    }
    // Both directions go through the same stages: the IO map, then the DPLL map, then the FPGA.
    const bool to4K = status == VLK4_HDMI4KStatus_4K;
    EKVStatus result = EKV_STATUS_SUCCESS;
    Select(cIOMap);
    if ((result = Disable()) <= 0)
    {
        return result;
    }
    if (to4K)
    {
        // Entering 4K takes the complete IO load, while the way back rewrites just the registers
        // in cIONon4K.
        if ((result = mpI2cIo->MultiRegisterWrite(cInit24K)) <= 0)
        {
            return result;
        }
    }
    else
    {
        for (const auto& [reg, value] : cIONon4K)
        {
            Write(reg, value);
        }
    }
    Select(cIOMap);
    if ((result = Disable()) <= 0)
    {
        return result;
    }
    Select(cDPLLMap);
    if ((result = Disable()) <= 0)
    {
        return result;
    }
    result = to4K ? mpI2cIo->MultiRegisterWrite(cInit54K) : mpI2cIo->MultiRegisterWrite(cInit5Non4K);
    if (to4K && result <= 0)
    {
        return result;
    }
    Select(cDPLLMap);
    if ((result = Disable()) <= 0)
    {
        return result;
    }
    // The FPGA is told last, once the receiver has been switched. A return before this point
    // leaves its 4K bit as it was.
    return c4KStatus.Write(mpRegisterCache, mRegisterOffset, to4K ? 1 : 0);
}

EKVStatus VLK4HDMIInAdv7619Widget::SetPixelClock(VLK4VideoFormat& format)
{
    EKVStatus status = Select(cIOMap);
    if (status <= 0 || (status = Disable()) <= 0)
    {
        return status;
    }
    // One decision drives both places: register 85 of the HDMI map gets 0x11 for SD or 0x10
    // otherwise, and the clock select in the IO map gets 0xC0 or 0x80.
    const bool sd = IsStandardDefinition(format);
    Select(cHDMIMap);
    Disable();
    for (const auto& [reg, value] : cPixelClock)
    {
        // The table is replayed in its order, and just the two entries for register 85 depend on
        // the format.
        Write(reg, reg == cClockRegister ? (sd ? cClockSD : cClockHD) : value);
    }
    Select(cIOMap);
    Write(cIOClockSelect, sd ? cIOClockSD : cIOClockHD);
    Disable();
    return EKV_STATUS_SUCCESS;
}

// Describes a format to the FPGA: rate code, standard, horizontal timing and mode first, then the
// vertical timing in words 5 to 8. The first write that fails ends it with the earlier ones in
// place. PeriodicUpdate stores the format only after success, so mVideoFormat does not name a
// format whose writes stopped halfway.
EKVStatus VLK4HDMIInAdv7619Widget::VideoFormatChanged(VLK4VideoFormat format)
{
    // The vertical timing is a table by format: a value past it has no row to read.
    if (format >= cVLK4VideoFormatCount)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    VLK4VideoConfiguration configuration(format);
    const VLK4InternalTransport transport(&configuration);
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    EKVStatus status = transport.GetVideoFrameRate(rate);
    if (status <= 0)
    {
        return status;
    }
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    transport.GetVideoStandard(standard);
    // A standard past the table gets the same zeros as one without a row, instead of a read beyond
    // the array. For 1080p the row gives code 4, 192 and 1920.
    const StandardRow row = standard < cStandardRows.size() ? cStandardRows[standard] : StandardRow{};
    const unsigned mode = transport.IsVideoPixelRateSD() ? cModeSD
                          : transport.IsVideoPixelRate3G() ? cMode3G
                                                           : cModeHD;
    // Gathered in one list so that a single loop can check each write and stop at the first
    // failure.
    const std::pair<VLK4RegisterField, unsigned> writes[] = {
        {cFrameRate, VLK4HardwareRateCode::ToCode(rate)},
        {cVideoStandard, row.code},
        {cHSyncAndBackPorch, row.syncAndBackPorch},
        {cHActive, row.activeWidth},
        {cVideoMode, mode},
    };
    for (const auto& [field, value] : writes)
    {
        if ((status = field.Write(mpRegisterCache, mRegisterOffset, value)) <= 0)
        {
            return status;
        }
    }
    const VerticalRow& vertical = cVerticalRows[format];
    for (unsigned i = 0; i < vertical.size(); i++)
    {
        // The four values follow the layout of VerticalRow: words 5 and 6 take the blanking of the
        // two fields, words 7 and 8 their active lengths.
        status = VLK4WholeRegister(cVerticalWords + i).Write(mpRegisterCache, mRegisterOffset, vertical[i]);
        if (status <= 0)
        {
            return status;
        }
    }
    return status;
}

EKVStatus VLK4HDMIInAdv7619Widget::SetProgressiveDetected(bool& progressive)
{
    return cFrameType.Write(mpRegisterCache, mRegisterOffset, progressive ? 1 : 0);
}

EKVStatus VLK4HDMIInAdv7619Widget::GetInputClockPresent(bool& present)
{
    unsigned char value = 0;
    const EKVStatus status = Read(cIOInputClock, value);
    if (status > 0)
    {
        // The answer is set only after a good read. The caller has to check the status before it
        // trusts the flag.
        present = (value & cInputClockPresent) != 0;
    }
    return status;
}

EKVStatus VLK4HDMIInAdv7619Widget::GetVideoConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    // Answers from the format that PeriodicUpdate stored, without touching the hardware, so the
    // result is as old as the last round.
    if (mVideoFormat != VLK4_VideoFormat_Unknown)
    {
        configuration->SetDefaultFormat(mVideoFormat);
    }
    else
    {
        configuration->SetVideoFormat(VLK4_VideoFormat_Unknown);
    }
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIInAdv7619Widget::GetVideoFormat(VLK4VideoFormat& format)
{
    VLK4VideoConfiguration configuration;
    const EKVStatus status = GetVideoConfiguration(&configuration);
    // Set before the status is looked at, so a caller that ignores the status finds Unknown rather
    // than an old value.
    format = VLK4_VideoFormat_Unknown;
    if (status == EKV_STATUS_SUCCESS)
    {
        configuration.GetVideoFormat(format);
    }
    return status;
}

EKVStatus VLK4HDMIInAdv7619Widget::Get3DFormat(VLK4HDMI_3D_FORMAT& format)
{
    format = m3DFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIInAdv7619Widget::GetVesaFormat(VLK4VesaFormat& vesa)
{
    vesa = mVesaFormat;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIInAdv7619Widget::GetAVIframeData(VLK4_HDMI_AVI_Params& params)
{
    params = mAVIParams;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIInAdv7619Widget::CompareAVIframeData(const VLK4_HDMI_AVI_Params& source,
                                                       VLK4_HDMI_AVI_Params& target)
{
    // Every field that differs takes the source's value: the whole record ends as the source.
    target = source;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIInAdv7619Widget::GetFrameRate(VLK4VideoRate& rate)
{
    rate = VLK4_VideoRate_Unknown;
    unsigned status = 0;
    // A rate whose valid bit is clear is reported like a failed read. PeriodicUpdate then keeps
    // the last known rate instead of taking a change from an unsettled signal.
    if (cVideoStatus.Read(mpRegisterCache, mRegisterOffset, status) <= 0 ||
        ((status & cIdentValid.Mask()) >> cIdentValid.shift) == 0)
    {
        return EKV_STATUS_READ_FAILED;
    }
    // The extra codes extend the shared table for this receiver: code 9 is 15 Hz and code 10 is
    // 14.98 Hz.
    rate = VLK4HardwareRateCode::ToRate((status & cDetectedFrameRate.Mask()) >> cDetectedFrameRate.shift,
                                        cRateExtras);
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIInAdv7619Widget::GetHVLocked(bool& locked)
{
    unsigned value = 0;
    const EKVStatus status = cHVLocked.Read(mpRegisterCache, mRegisterOffset, value);
    locked = value != 0;
    return status;
}

EKVStatus VLK4HDMIInAdv7619Widget::IsProgressiveTransport(bool& progressive)
{
    unsigned value = 0;
    const EKVStatus status = cProgressive.Read(mpRegisterCache, mRegisterOffset, value);
    progressive = value != 0;
    return status;
}

EKVStatus VLK4HDMIInAdv7619Widget::Set3DStatus(unsigned value)
{
    return c3DStatus.Write(mpRegisterCache, mRegisterOffset, value);
}

// Reads the AVI InfoFrame and looks its video code up in cCodes. The InfoFrame map has to be
// selected beforehand, as PeriodicUpdate does. The bytes are collected first and decoded only when
// the header fits, so on failure params and vesa are left as the caller set them.
EKVStatus VLK4HDMIInAdv7619Widget::ReadAVIInfoFrameData(VLK4VesaFormat& vesa, VLK4_HDMI_AVI_Params& params)
{
    unsigned char header[3] = {};
    for (unsigned i = 0; i < 3; i++)
    {
        if (Read(static_cast<unsigned char>(cAVIPacketType + i), header[i]) <= 0)
        {
            return EKV_STATUS_READ_FAILED;
        }
    }
    // pb[n] is data byte n; pb[0] is not read.
    uint8_t pb[cAVIBytes + 1] = {};
    for (unsigned i = 1; i <= cAVIBytes; i++)
    {
        // Data byte 1 is at register 01, hence the minus one. Keeping index and byte number equal
        // lets the decoding below follow the CEA-861 numbering.
        if (Read(static_cast<unsigned char>(cAVIFirstByte + i - 1), pb[i]) <= 0)
        {
            return EKV_STATUS_READ_FAILED;
        }
    }
    if (header[0] != cAVIType || header[1] != cAVIVersion)
    {
        // Without a valid AVI frame the FPGA's 3D flag is cleared. ReadVSIInfoFrameData runs
        // afterwards and may set it again.
        Set3DStatus(0);
        return EKV_STATUS_BAD_PARAMETER;
    }
    params.scanInformation = static_cast<uint8_t>(Bits(pb[1], 0, 2));
    params.barInformation = static_cast<uint8_t>(Bits(pb[1], 2, 2));
    params.activeFormatPresent = static_cast<uint8_t>(Bits(pb[1], 4, 1));
    params.colourSpace = static_cast<uint8_t>(Bits(pb[1], 5, 2));
    params.activeFormatAspectRatio = static_cast<uint8_t>(Bits(pb[2], 0, 4));
    params.pictureAspectRatio = static_cast<uint8_t>(Bits(pb[2], 4, 2));
    params.colorimetry = static_cast<uint8_t>(Bits(pb[2], 6, 2));
    params.nonUniformScaling = static_cast<uint8_t>(Bits(pb[3], 0, 2));
    params.rgbQuantisationRange = static_cast<uint8_t>(Bits(pb[3], 2, 2));
    params.extendedColorimetry = static_cast<uint8_t>(Bits(pb[3], 4, 3));
    params.decoded = 1;
    params.contentType = static_cast<uint8_t>(Bits(pb[5], 4, 2));
    // The field counts the extra repeats, so one is added to get how often each pixel is sent: 0
    // becomes 1, and the 1 of a doubled SD picture becomes 2.
    params.pixelRepetition = static_cast<uint8_t>(Bits(pb[5], 0, 4) + 1);
    params.yccQuantisationRange = static_cast<uint8_t>(Bits(pb[5], 6, 2));
    params.topBarEnd = static_cast<uint16_t>(pb[7] << 8 | pb[6]);
    params.bottomBarStart = static_cast<uint16_t>(pb[9] << 8 | pb[8]);
    params.leftBarEnd = static_cast<uint16_t>(pb[11] << 8 | pb[10]);
    params.rightBarStart = static_cast<uint16_t>(pb[13] << 8 | pb[12]);
    params.videoIdentificationCode = static_cast<uint8_t>(Bits(pb[4], 0, 7));
    // A code that is not in the table leaves this Unknown and the call still succeeds.
    // PeriodicUpdate takes that as no news and keeps the timing it had.
    vesa = VLK4_VesaFormat_Unknown;
    for (const CodeRow& row : cCodes)
    {
        if (row.code == params.videoIdentificationCode)
        {
            vesa = static_cast<VLK4VesaFormat>(row.vesa);
        }
    }
    return EKV_STATUS_SUCCESS;
}

// Reads the vendor-specific InfoFrame for the 3D layout and for 4K. In the results, None means a
// valid frame without 3D, while Unknown means no usable frame or a format value not handled here.
// Both outputs are set at the start, so each return path leaves them defined.
EKVStatus VLK4HDMIInAdv7619Widget::ReadVSIInfoFrameData(VLK4HDMI_3D_FORMAT& format, VLK4HDMI4KStatus& status)
{
    format = VLK4_HDMI_3D_FORMAT_Unknown;
    status = VLK4_HDMI4KStatus_Non4K;
    const unsigned char registers[] = {cVSIPacketType, cVSIPacketType + 1, cVSIPacketType + 2, cVSIPB4,
                                       cVSIPB5};
    unsigned char bytes[5] = {};
    for (unsigned i = 0; i < 5; i++)
    {
        if (Read(registers[i], bytes[i]) <= 0)
        {
            return EKV_STATUS_READ_FAILED;
        }
    }
    if (bytes[0] != cVSIType || bytes[1] != cVSIVersion)
    {
        Set3DStatus(0);
        return EKV_STATUS_BAD_PARAMETER;
    }
    const uint8_t pb4 = bytes[3];
    const uint8_t pb5 = bytes[4];
    EKVStatus result = EKV_STATUS_SUCCESS;
    // The top three bits of PB4 choose how PB5 is read: as a 3D structure in its high four bits,
    // or as an extended-resolution code in the whole byte.
    switch (Bits(pb4, 5, 3))
    {
    case cVSI3D:
    {
        status = VLK4_HDMI4KStatus_Non4K;
        if ((result = Set3DStatus(1)) <= 0)
        {
            return result;
        }
        const unsigned structure = Bits(pb5, 4, 4);
        // These structures are still 3D, so the flag set above stays, but the FPGA's structure
        // field is not written and keeps its last value.
        if (structure > cLast3DStructure || structure == c3DStructureUnnamed)
        {
            format = VLK4_HDMI_3D_FORMAT_Other;
            return EKV_STATUS_SUCCESS;
        }
        switch (structure)
        {
        case 0:
            format = VLK4_HDMI_3D_FORMAT_FramePacking;
            break;
        // Structure 3 carries full-width pictures and 8 half-width ones. Both are reported as side
        // by side, and the exact number still reaches the FPGA below.
        case 3:
        case 8:
            format = VLK4_HDMI_3D_FORMAT_SideBySide;
            break;
        case 6:
            format = VLK4_HDMI_3D_FORMAT_TopAndBottom;
            break;
        default:
            format = VLK4_HDMI_3D_FORMAT_Other;
            break;
        }
        return c3DStructure.Write(mpRegisterCache, mRegisterOffset, structure);
    }
    case cVSIExtendedResolution:
        format = VLK4_HDMI_3D_FORMAT_None;
        // Codes 1 to 4 are the 4K formats of HDMI 1.4. Zero or a larger code counts as non-4K.
        status = pb5 >= 1 && pb5 <= 4 ? VLK4_HDMI4KStatus_4K : VLK4_HDMI4KStatus_Non4K;
        return Set3DStatus(0);
    case cVSIPlain:
        format = VLK4_HDMI_3D_FORMAT_None;
        status = VLK4_HDMI4KStatus_Non4K;
        return Set3DStatus(0);
    default:
        return EKV_STATUS_SUCCESS;
    }
}

EKVStatus VLK4HDMIInAdv7619Widget::TestValidHParameters(bool& valid)
{
    unsigned char value = 0;
    const EKVStatus status = Read(cHValidRegister, value);
    if (status > 0)
    {
        // The active width's high bits share this register, so only the flag bit is tested.
        valid = (value & cHValid) != 0;
    }
    return status;
}

EKVStatus VLK4HDMIInAdv7619Widget::TestValidVParameters(bool& valid)
{
    unsigned char value = 0;
    const EKVStatus status = Read(cHValidRegister, value);
    if (status > 0)
    {
        valid = (value & cVValid) != 0;
    }
    return status;
}

EKVStatus VLK4HDMIInAdv7619Widget::DetermineInterlacedInput(bool& interlaced)
{
    unsigned char value = 0;
    const EKVStatus status = Read(cInterlacedRegister, value);
    if (status > 0)
    {
        interlaced = (value & cInterlaced) != 0;
    }
    return status;
}

// Takes one count from the HDMI map and copies it to its FPGA field. When the signal is not valid,
// zero is written, so an old measurement does not linger there. When a count register cannot be
// read, the function returns before the write and the field keeps its last value.
EKVStatus VLK4HDMIInAdv7619Widget::Measure(const Measurement& measurement, unsigned& value)
{
    value = 0;
    bool valid = false;
    switch (measurement.validity)
    {
    case Measurement::Validity::Horizontal:
        valid = TestValidHParameters(valid) > 0 && valid;
        break;
    case Measurement::Validity::Vertical:
        valid = TestValidVParameters(valid) > 0 && valid;
        break;
    case Measurement::Validity::SecondField:
    {
        bool interlaced = false;
        // The chain stops at the first test that fails. Progressive input therefore measures 0 for
        // both second-field counts, with success.
        valid = TestValidVParameters(valid) > 0 && valid && DetermineInterlacedInput(interlaced) > 0 &&
                interlaced;
        break;
    }
    }
    if (valid)
    {
        unsigned char low = 0;
        unsigned char high = 0;
        EKVStatus status = Read(measurement.low, low);
        if (status <= 0 || (status = Read(measurement.high, high)) <= 0)
        {
            return status;
        }
        // For an active width of 1920, register 07 may read 0x27, with a validity bit set, and
        // register 08 reads 0x80: 0x27 masked with 0x1F is 0x07, and 0x0780 is 1920.
        value = (high & measurement.highBits) << 8 | low;
        if (measurement.halfLines)
        {
            // A reading of 0x08CA is 2250 half lines, which makes 1125 lines. An odd reading, such
            // as that of a field of 562.5 lines, is rounded down.
            value /= 2;
        }
    }
    return measurement.field.Write(mpRegisterCache, mRegisterOffset, value);
}

EKVStatus VLK4HDMIInAdv7619Widget::GetDetectedHTotalPixelsPerLine(unsigned& pixels)
{
    // The order is validity, high register, its mask, low register, halving and FPGA field, as in
    // the calls below. The mask 0x3F allows totals up to 16383, and 0x1F allows the other widths
    // up to 8191.
    return Measure({Measurement::Validity::Horizontal, 0x1E, 0x3F, 0x1F, false, cHTotalPixels}, pixels);
}

EKVStatus VLK4HDMIInAdv7619Widget::GetDetectedHActivePixelsPerLine(unsigned& pixels)
{
    return Measure({Measurement::Validity::Horizontal, 0x07, 0x1F, 0x08, false, cHActivePixels}, pixels);
}

EKVStatus VLK4HDMIInAdv7619Widget::GetDetectedHFrontPorchPixels(unsigned& pixels)
{
    return Measure({Measurement::Validity::Horizontal, 0x20, 0x1F, 0x21, false, cHFrontPorchPixels}, pixels);
}

EKVStatus VLK4HDMIInAdv7619Widget::GetDetectedHSyncPixels(unsigned& pixels)
{
    return Measure({Measurement::Validity::Horizontal, 0x22, 0x1F, 0x23, false, cHSyncPixels}, pixels);
}

EKVStatus VLK4HDMIInAdv7619Widget::GetDetectedHBackPorchPixels(unsigned& pixels)
{
    return Measure({Measurement::Validity::Horizontal, 0x24, 0x1F, 0x25, false, cHBackPorchPixels}, pixels);
}

EKVStatus VLK4HDMIInAdv7619Widget::GetDetectedVTotalLinesField0(unsigned& lines)
{
    // Line totals are counted in half lines and halved. The active line counts below are already
    // in whole lines.
    return Measure({Measurement::Validity::Vertical, 0x26, 0x3F, 0x27, true, cVTotalLinesField0}, lines);
}

EKVStatus VLK4HDMIInAdv7619Widget::GetDetectedVActiveLinesField0(unsigned& lines)
{
    return Measure({Measurement::Validity::Vertical, 0x09, 0x1F, 0x0A, false, cVActiveLinesField0}, lines);
}

EKVStatus VLK4HDMIInAdv7619Widget::GetDetectedVTotalLinesField1(unsigned& lines)
{
    return Measure({Measurement::Validity::SecondField, 0x28, 0x3F, 0x29, true, cVTotalLinesField1}, lines);
}

EKVStatus VLK4HDMIInAdv7619Widget::GetDetectedVActiveLinesField1(unsigned& lines)
{
    return Measure({Measurement::Validity::SecondField, 0x0B, 0x1F, 0x0C, false, cVActiveLinesField1}, lines);
}

EKVStatus VLK4HDMIInAdv7619Widget::SetHBlankingPixels(unsigned& pixels)
{
    return cHBlankingPixels.Write(mpRegisterCache, mRegisterOffset, pixels);
}

// Runs the horizontal measurements for their effect on the FPGA registers. Total and active width
// are not used further here, while the other three are added up for the blanking field. The HDMI
// map has to be selected.
EKVStatus VLK4HDMIInAdv7619Widget::GetDetectedHTiming()
{
    unsigned total = 0;
    unsigned active = 0;
    unsigned frontPorch = 0;
    unsigned sync = 0;
    unsigned backPorch = 0;
    EKVStatus status = GetDetectedHTotalPixelsPerLine(total);
    if (status <= 0 || (status = GetDetectedHActivePixelsPerLine(active)) <= 0)
    {
        return status;
    }
    GetDetectedHFrontPorchPixels(frontPorch);
    if ((status = GetDetectedHSyncPixels(sync)) <= 0)
    {
        return status;
    }
    GetDetectedHBackPorchPixels(backPorch);
    // For 1080p at 60 Hz this is 44 + 88 + 148 = 280, the same as the total of 2200 less the
    // active 1920.
    unsigned blanking = sync + frontPorch + backPorch;
    SetHBlankingPixels(blanking);
    return status;
}

EKVStatus VLK4HDMIInAdv7619Widget::GetDetectedVTiming()
{
    unsigned lines = 0;
    EKVStatus status = GetDetectedVTotalLinesField0(lines);
    // One variable serves all four calls because the counts matter only as the register writes
    // that Measure makes.
    if (status <= 0 || (status = GetDetectedVActiveLinesField0(lines)) <= 0 ||
        (status = GetDetectedVTotalLinesField1(lines)) <= 0)
    {
        return status;
    }
    return GetDetectedVActiveLinesField1(lines);
}

// Waits until the FPGA reports that the receiver's registers have been fetched. The flag is looked
// at once before the timer starts, so data that is already there costs no sleep. Afterwards it is
// read once in each interval, and a failed read ends the wait at once.
EKVStatus VLK4HDMIInAdv7619Widget::ReadRamDataReady(unsigned& timeout, unsigned& interval)
{
    unsigned ready = 0;
    EKVStatus status = cRamDataStatus.Read(mpRegisterCache, mRegisterOffset, ready);
    if (status <= 0)
    {
        return status;
    }
    if (ready != 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVTimer timer;
    timer.Start();
    for (;;)
    {
        EKVTime::Sleep(static_cast<int32_t>(interval));
        if ((status = cRamDataStatus.Read(mpRegisterCache, mRegisterOffset, ready)) <= 0)
        {
            return status;
        }
        if (timer.Timeout(timeout))
        {
            return EKV_STATUS_TIMEOUT;
        }
        if (ready != 0)
        {
            return EKV_STATUS_SUCCESS;
        }
    }
}

bool VLK4HDMIInAdv7619Widget::MapReady()
{
    // Named copies are needed because ReadRamDataReady takes both values by reference.
    unsigned timeout = cRamDataTimeoutMilliseconds;
    unsigned interval = cRamDataIntervalMilliseconds;
    return ReadRamDataReady(timeout, interval) > 0;
}

EKVStatus VLK4HDMIInAdv7619Widget::PollForVideoFormat(VLK4VideoFormat& format, VLK4VideoRate rate,
                                                      VLK4VesaFormat& vesa, VLK4HDMI_3D_FORMAT&,
                                                      VLK4HDMI4KStatus&)
{
    format = VLK4_VideoFormat_Unknown;
    for (const VesaRow& row : cVesaRows)
    {
        if (row.vesa == vesa)
        {
            // Timing 60 at 29.97 Hz gives 1080p 29.97. With any other rate, an unknown one
            // included, it gives 1080p 30. A timing without a row leaves the format Unknown, and
            // the call succeeds all the same.
            format = row.rate != VLK4_VideoRate_Unknown && row.rate == rate ? row.named : row.otherwise;
        }
    }
    return EKV_STATUS_SUCCESS;
}

// One polling round, in a fixed sequence: InfoFrames, changes, measurements, input clock. Each
// stage selects the map it needs and leaves the next one to select its own. The flag changed
// reports that stored state moved, not that a call failed.
EKVStatus VLK4HDMIInAdv7619Widget::PeriodicUpdate(bool& changed)
{
    changed = false;
    if (!mpI2cIo)
    {
        return EKV_STATUS_SUCCESS;
    }
    // The InfoFrames.
    Disable();
    // The map is chosen while the read cycle is off, then the cycle is enabled so that it fetches
    // this map.
    Select(cInfoFrameMap);
    Write(cInfoFrameControl, 0);
    Enable();
    MapReady();
    Disable();
    VLK4_HDMI_AVI_Params avi;
    VLK4VesaFormat vesa = VLK4_VesaFormat_Unknown;
    // The stored AVI data is replaced only by a valid frame, so a bad round leaves the last good
    // record.
    if (ReadAVIInfoFrameData(vesa, avi) > 0)
    {
        CompareAVIframeData(avi, mAVIParams);
    }
    VLK4HDMI_3D_FORMAT format3D = VLK4_HDMI_3D_FORMAT_Unknown;
    VLK4HDMI4KStatus status4K = VLK4_HDMI4KStatus_Non4K;
    if (ReadVSIInfoFrameData(format3D, status4K) <= 0)
    {
        // Losing the vendor frame counts as leaving 3D and 4K. A receiver in 4K mode is therefore
        // switched back further down.
        format3D = VLK4_HDMI_3D_FORMAT_Unknown;
        status4K = VLK4_HDMI4KStatus_Non4K;
    }

    // What moved since the last round.
    bool noted = false;
    if (format3D != m3DFormat)
    {
        m3DFormat = format3D;
        c3DFramePackedMode.Write(mpRegisterCache, mRegisterOffset,
                                 format3D == VLK4_HDMI_3D_FORMAT_FramePacking ? 1 : 0);
        noted = true;
        changed = true;
    }
    if (status4K != VLK4_HDMI4KStatus_Unknown && status4K != m4KStatus)
    {
        // The new mode is stored only when the whole switch succeeded. After a failure m4KStatus
        // still differs, so the next round that sees the same status tries again.
        if (SetMode_4K_Non4K(status4K) == EKV_STATUS_SUCCESS)
        {
            m4KStatus = status4K;
            changed = true;
        }
        noted = true;
    }
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    // An unknown or unreadable rate is no change. The last good rate stays in use for the lookup
    // below.
    if (GetFrameRate(rate) > 0 && rate != VLK4_VideoRate_Unknown && rate != mFrameRate)
    {
        mFrameRate = rate;
        noted = true;
        changed = true;
    }
    if (vesa != VLK4_VesaFormat_Unknown && vesa != mVesaFormat)
    {
        mVesaFormat = vesa;
        noted = true;
        changed = true;
    }
    if (noted)
    {
        VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
        PollForVideoFormat(format, mFrameRate, mVesaFormat, m3DFormat, m4KStatus);
        // The FPGA is programmed before the format is stored. If that fails, the old format stays
        // and the pixel clock is not touched.
        if (format != mVideoFormat && VideoFormatChanged(format) > 0)
        {
            mVideoFormat = format;
            changed = true;
            SetPixelClock(format);
            bool progressive = false;
            // The FPGA's own detection bit in word 9 is copied to its frame-type bit in word 2,
            // now that the timing for the new format is set.
            if (IsProgressiveTransport(progressive) > 0)
            {
                SetProgressiveDetected(progressive);
            }
        }
    }

    // The measurements.
    Disable();
    Select(cHDMIMap);
    Enable();
    // Without ready data the measurement fields keep their previous values for this round.
    if (MapReady())
    {
        Select(cHDMIMap);
        Disable();
        GetDetectedHTiming();
        GetDetectedVTiming();
    }

    // The input clock: without it the source is gone, and the next source starts from nothing.
    Disable();
    Select(cIOMap);
    Enable();
    // No fresh IO map means that nothing is known about the clock. The round ends here and the
    // stored state stays.
    if (!MapReady())
    {
        return EKV_STATUS_SUCCESS;
    }
    Select(cIOMap);
    // Starts as present, and the reset below needs a good read that says otherwise, so an I2C
    // failure does not pass for a removed source.
    bool present = true;
    if (Disable() > 0 && GetInputClockPresent(present) > 0 && !present)
    {
        // Taken before the members are cleared. A round that finds them cleared already adds no
        // change of its own, so an idle input does not report one each time.
        const bool reset = mVideoFormat != VLK4_VideoFormat_Unknown || mFrameRate != VLK4_VideoRate_Unknown ||
                           m4KStatus != VLK4_HDMI4KStatus_Non4K || m3DFormat != VLK4_HDMI_3D_FORMAT_Unknown;
        mVideoFormat = VLK4_VideoFormat_Unknown;
        mFrameRate = VLK4_VideoRate_Unknown;
        m4KStatus = VLK4_HDMI4KStatus_Non4K;
        m3DFormat = VLK4_HDMI_3D_FORMAT_Unknown;
        changed = changed || reset;
    }
    return EKV_STATUS_SUCCESS;
}
