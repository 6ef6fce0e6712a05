/*
 * Drives an HD HDMI output: a transmitter chip and the sink's EDID, each behind its own I2C
 * master, plus raster words in the same register block. SetSourceConfiguration is the main path:
 * it stores the configuration, programs the raster words and calls I2cUpdate, which turns that
 * configuration and mPixelFormat into register runs. PeriodicUpdate sets the transmitter up again
 * after a power-down and refreshes the cached sink description once the hot-plug count settles.
 * Transmitter runs go out with the EDID master's read cycle off. Initialize must come first, since
 * it makes both ports and gives I2cUpdate a known format.
 */
#include "vlk4/widgets/VLK4HDMIOutWidget.h"

#include "vlk4/common/VLK4InternalTransport.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4I2cIo.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/driver/VLK4RegisterIndexBuilder.h"
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include <array>
#include <cstdint>

namespace
{
// Words of the block.
constexpr unsigned cTransmitterWord = 0;
constexpr unsigned cEdidWord = 16;
// Three separate fields share this word: the mode in bits 0-1, the standard code in bits 8-10 and
// the frame-rate code in bits 16-19. Each is written through its own mask so that setting one
// leaves the other two as they were.
constexpr unsigned cVideoSetupWord = 2;
constexpr unsigned cVideoModeMask = 0x3;
constexpr unsigned cVideoStandardMask = 0x700;
constexpr unsigned cVideoStandardShift = 8;
constexpr unsigned cFramesPerSecMask = 0xF0000;
constexpr unsigned cFramesPerSecShift = 16;
constexpr unsigned cVerticalFrontPorchWord = 8;
constexpr unsigned cVerticalSyncWord = 9;
constexpr unsigned cField2OffsetWord = 15;
// One word carries both hot-plug facts: bits 0-11 count events and bit 15 is the present level.
// The count has 12 bits, so it is compared for being different and not for being greater.
constexpr unsigned cHotPlugWord = 18;
constexpr unsigned cInputSelectWord = 63;
constexpr unsigned cInputSelectMask = 0xFF;
constexpr unsigned cAllBits = 0xFFFFFFFF;
constexpr unsigned cLowHalf = 0xFFFF;
constexpr unsigned cHotPlugCountMask = 0xFFF;
constexpr unsigned cHotPlugDetect = 0x8000;
constexpr unsigned cHotPlugDetectShift = 15;

// The transmitter's registers.
constexpr unsigned char cSinkStatus = 0x42; // bit 6: a sink is connected
constexpr unsigned char cPower = 0x41;      // bit 6: powered down
// One mask serves two registers with opposite senses: set in cSinkStatus it means a sink is there,
// set in cPower it means the output is off. Tests on the two therefore look inverted to each
// other.
constexpr unsigned char cBit6 = 0x40;

// GetOutputPixelFormat tells full from limited range by the exact byte here, so the first
// coefficient written by the RGB tables below doubles as a marker. A full-range table with another
// value in 0x18 would read back as limited.
constexpr unsigned char cColourConversion = 0x18; // bit 7: on; 0xE6 or 0xE7: full-range coefficients
constexpr unsigned char cColourDepth = 0x4C;      // bits 0-3: 4 8-bit, 5 10-bit
constexpr unsigned char cAudioLayout = 0x73;      // bits 0-2
constexpr unsigned char cProtocol = 0xAF;         // bit 1: HDMI
constexpr unsigned char cFrameRateRegister = 0xFB;

// VideoMode.
constexpr unsigned cModeHD = 0;
constexpr unsigned cModeSD = 1;
constexpr unsigned cMode3G = 2;

// The raster generator's codes, by frame rate and by standard; 0 for the others.
constexpr std::array<unsigned, 20> cFrameRateToRegister = {0, 0, 0, 7, 6, 5, 4, 3, 0, 0, 8, 2, 1};
// Indexed by the VLK4VideoStandard value. The non-zero codes reach 7, the most that the three bits
// of cVideoStandardMask can hold. GetSourceConfiguration compares against the same table, so a
// changed entry affects reading back as well as writing.
constexpr std::array<unsigned, 32> cVideoStdToRegister = {0, 2, 0, 3, 0, 1, 0, 4, 7, 6};

// Vertical values are counted in clocks of the row's horizontal total, not in lines. In row 19 the
// horizontal parts 88 + 44 + 148 + 1920 make 2200, the front porch of 4400 is 2 lines, and the
// total of 2475000 is 1125 lines. The field-2 offset of 1100 is half a line.
struct TimingRow
{
    unsigned format;
    // Horizontal front porch, sync, back porch, active, total; vertical front porch of fields 1 and 2,
    // sync of field 1, back porch, blanking of fields 1 and 2, active, total; field-2 offset.
    uint32_t values[14];
};

// Progressive rows hold 0 in the three second-field slots: front porch, blanking and offset. A
// format with no row, and no entry in cSegmentedAsInterlaced, is refused by
// SetSourceConfiguration, so supporting a new format starts with a row here.
constexpr TimingRow cTimingRows[] = {
    {4, {38, 124, 114, 1440, 1716, 5148, 3432, 5148, 25740, 32604, 32604, 823680, 900900, 858}},
    {6, {32, 124, 114, 1440, 1716, 15444, 0, 10296, 51480, 77220, 0, 823680, 900900, 0}},
    {8, {24, 126, 138, 1440, 1728, 3456, 3456, 5184, 32832, 41472, 43200, 995328, 1080000, 864}},
    {9, {24, 128, 138, 1440, 1728, 8640, 0, 8640, 67392, 84672, 0, 995328, 1080000, 0}},
    {10, {110, 40, 220, 1280, 1650, 16500, 0, 16500, 66000, 99000, 0, 2376000, 2475000, 0}},
    {11, {440, 40, 220, 1280, 1980, 16500, 0, 16500, 66000, 99000, 0, 2376000, 2475000, 0}},
    {12, {440, 40, 220, 1280, 1980, 19800, 0, 19800, 79200, 118800, 0, 2851200, 2970000, 0}},
    {13, {110, 40, 220, 1280, 1650, 16500, 0, 16500, 66000, 99000, 0, 2376000, 2475000, 0}},
    {14, {110, 40, 220, 1280, 1650, 16500, 0, 16500, 66000, 99000, 0, 2376000, 2475000, 0}},
    {15, {440, 40, 220, 1280, 1980, 9900, 0, 9900, 39600, 59400, 0, 1425600, 1485000, 0}},
    {16, {110, 40, 220, 1280, 1650, 8250, 0, 8250, 33000, 49500, 0, 1188000, 1237500, 0}},
    {17, {110, 40, 220, 1280, 1650, 8250, 0, 8250, 33000, 49500, 0, 1188000, 1237500, 0}},
    {18, {528, 44, 148, 1920, 2640, 5280, 5280, 13200, 39600, 58080, 60720, 2851200, 2970000, 1320}},
    {19, {88, 44, 148, 1920, 2200, 4400, 4400, 11000, 33000, 48400, 50600, 2376000, 2475000, 1100}},
    {20, {88, 44, 148, 1920, 2200, 4400, 4400, 11000, 33000, 48400, 50600, 2376000, 2475000, 1100}},
    {21, {638, 44, 148, 1920, 2750, 5500, 5500, 13750, 41250, 60500, 63250, 2970000, 3093750, 1375}},
    {22, {638, 44, 148, 1920, 2750, 5500, 5500, 13750, 41250, 60500, 63250, 2970000, 3093750, 1375}},
    {26, {638, 44, 148, 1920, 2750, 11000, 0, 13750, 99000, 123750, 0, 2970000, 3093750, 0}},
    {27, {638, 44, 148, 1920, 2750, 11000, 0, 13750, 99000, 123750, 0, 2970000, 3093750, 0}},
    {28, {528, 44, 148, 1920, 2640, 10560, 0, 13200, 95040, 118800, 0, 2851200, 2970000, 0}},
    {29, {88, 44, 148, 1920, 2200, 8800, 0, 11000, 79200, 99000, 0, 2376000, 2475000, 0}},
    {30, {88, 44, 148, 1920, 2200, 8800, 0, 11000, 79200, 99000, 0, 2376000, 2475000, 0}},
    {33, {528, 44, 148, 1920, 2640, 10560, 0, 13200, 95040, 118800, 0, 2851200, 2970000, 0}},
    {34, {88, 44, 148, 1920, 2200, 8800, 0, 11000, 79200, 99000, 0, 2376000, 2475000, 0}},
    {35, {88, 44, 148, 1920, 2200, 8800, 0, 11000, 79200, 99000, 0, 2376000, 2475000, 0}},
    {36, {54, 44, 54, 2048, 2640, 5280, 5280, 13200, 39600, 58080, 60720, 2851200, 2970000, 1320}},
    {37, {54, 44, 54, 2048, 2200, 4400, 4400, 11000, 33000, 48400, 50600, 2376000, 2475000, 1100}},
    {38, {54, 44, 54, 2048, 2200, 4400, 4400, 11000, 33000, 48400, 50600, 2376000, 2475000, 1100}},
    {39, {54, 44, 54, 2048, 2750, 5500, 5500, 13750, 41250, 60500, 63250, 2970000, 3093750, 1375}},
    {40, {54, 44, 54, 2048, 2750, 5500, 5500, 13750, 41250, 60500, 63250, 2970000, 3093750, 1375}},
    {44, {574, 44, 84, 2048, 2750, 11000, 0, 13750, 99000, 123750, 0, 2970000, 3093750, 0}},
    {45, {574, 44, 84, 2048, 2750, 11000, 0, 13750, 99000, 123750, 0, 2970000, 3093750, 0}},
    {46, {464, 44, 84, 2048, 2640, 10560, 0, 13200, 95040, 118800, 0, 2851200, 2970000, 0}},
    {47, {24, 44, 84, 2048, 2200, 8800, 0, 11000, 79200, 99000, 0, 2376000, 2475000, 0}},
    {48, {54, 44, 54, 2048, 2200, 8800, 0, 11000, 79200, 99000, 0, 2376000, 2475000, 0}},
    {51, {464, 44, 84, 2048, 2640, 10560, 0, 13200, 95040, 118800, 0, 2851200, 2970000, 0}},
    {52, {24, 44, 84, 2048, 2200, 8800, 0, 11000, 79200, 99000, 0, 2376000, 2475000, 0}},
    {53, {54, 44, 54, 2048, 2200, 8800, 0, 11000, 79200, 99000, 0, 2376000, 2475000, 0}},
};

// The last value of an item is 1 on the final entry of every table and 0 before it. SendWithRate
// hands over a bare pointer, so the end has to be marked in the items themselves; keep the 1 on
// the last entry when a table is extended. This run clears bit 6 of 0x41, which powers the output
// up, and resets conversion, depth and audio layout, so the chosen modes must be sent after it.
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 45> cInit = {{
    {0xD6, 0x00, 0}, {0x41, 0x10, 0}, {0x40, 0xC1, 0}, {0x15, 0x21, 0}, {0x16, 0x9D, 0}, {0x17, 0x02, 0},
    {0x18, 0x06, 0}, {0xD0, 0x3C, 0}, {0x48, 0x08, 0}, {0x4C, 0x04, 0}, {0x55, 0x3C, 0}, {0x56, 0x68, 0},
    {0x57, 0x00, 0}, {0x0B, 0x2E, 0}, {0x0C, 0xBE, 0}, {0x12, 0x20, 0}, {0x13, 0x02, 0}, {0x14, 0x0B, 0},
    {0x0C, 0xBE, 0}, {0x73, 0x01, 0}, {0x76, 0x00, 0}, {0x98, 0x03, 0}, {0x99, 0x02, 0}, {0x9A, 0xE0, 0},
    {0x9B, 0x18, 0}, {0x9C, 0x30, 0}, {0x9D, 0x61, 0}, {0x9F, 0x00, 0}, {0xA1, 0x00, 0}, {0xA2, 0xA4, 0},
    {0xA3, 0xA4, 0}, {0xA4, 0x08, 0}, {0xA5, 0x04, 0}, {0xA6, 0x00, 0}, {0xA7, 0x00, 0}, {0xA8, 0x00, 0},
    {0xA9, 0x00, 0}, {0xAA, 0x00, 0}, {0xAB, 0x40, 0}, {0xAC, 0x00, 0}, {0xAD, 0x00, 0}, {0xAE, 0x40, 0},
    {0xDE, 0xD0, 0}, {0xE0, 0xD0, 0}, {0xF9, 0x7C, 1},
}};
// The 0x00 for 0xFB is only a placeholder that SendWithRate replaces with the code of the actual
// rate. Writing 0x06 to 0x18 clears bit 7 and so turns colour conversion off, which makes this run
// alone the YCbCr 4:2:2 setting.
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 14> cSdSelect = {{
    {0xFB, 0x00, 0},
    {0x01, 0x00, 0},
    {0x02, 0x18, 0},
    {0x03, 0x00, 0},
    {0x15, 0x21, 0},
    {0x16, 0x9D, 0},
    {0x17, 0x60, 0},
    {0x18, 0x06, 0},
    {0x4C, 0x04, 0},
    {0x55, 0x3C, 0},
    {0x56, 0x58, 0},
    {0x57, 0x00, 0},
    {0x9D, 0x65, 0},
    {0xA4, 0x48, 1},
}};
// Writes the same registers as cSdSelect and differs in 0x17, 0x56, 0x9D and 0xA4. It serves both
// the HD and the 3G modes; those are told apart only by the mode field of the setup word.
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 14> cHd3GSelect = {{
    {0xFB, 0x00, 0},
    {0x01, 0x00, 0},
    {0x02, 0x18, 0},
    {0x03, 0x00, 0},
    {0x15, 0x21, 0},
    {0x16, 0x9D, 0},
    {0x17, 0x02, 0},
    {0x18, 0x06, 0},
    {0x4C, 0x04, 0},
    {0x55, 0x3C, 0},
    {0x56, 0xA8, 0},
    {0x57, 0x00, 0},
    {0x9D, 0x61, 0},
    {0xA4, 0x08, 1},
}};
// Overrides 0x02 and 0x03, which cHd3GSelect has just set to 0x18 and 0x00. It has to follow that
// run, or the values for the 1/1001 rates would be lost.
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 3> cHd3G1over1001Select = {{
    {0x01, 0x00, 0},
    {0x02, 0x2D, 0},
    {0x03, 0x80, 1},
}};
// Turns conversion on (0xE6 has bit 7 set) and sets the depth register 0x4C back to 4, the 8-bit
// code. A ten-bit output therefore needs its one-item run after this one.
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 32> cSdRGB24FullSelect = {{
    {0x16, 0x1D, 0}, {0x17, 0x60, 0}, {0x18, 0xE6, 0}, {0x19, 0x62, 0}, {0x1A, 0x04, 0}, {0x1B, 0xA8, 0},
    {0x1C, 0x00, 0}, {0x1D, 0x00, 0}, {0x1E, 0x1C, 0}, {0x1F, 0x84, 0}, {0x20, 0x1C, 0}, {0x21, 0xBF, 0},
    {0x22, 0x04, 0}, {0x23, 0xA8, 0}, {0x24, 0x1E, 0}, {0x25, 0x70, 0}, {0x26, 0x02, 0}, {0x27, 0x1E, 0},
    {0x28, 0x00, 0}, {0x29, 0x00, 0}, {0x2A, 0x04, 0}, {0x2B, 0xA8, 0}, {0x2C, 0x08, 0}, {0x2D, 0x12, 0},
    {0x2E, 0x1B, 0}, {0x2F, 0xAC, 0}, {0x4C, 0x04, 0}, {0x55, 0x1E, 0}, {0x56, 0x58, 0}, {0x57, 0x00, 0},
    {0x9D, 0x65, 0}, {0xA4, 0x48, 1},
}};
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 32> cSdRGB24LimitedSelect = {{
    {0x16, 0x1D, 0}, {0x17, 0x60, 0}, {0x18, 0xAA, 0}, {0x19, 0xF7, 0}, {0x1A, 0x08, 0}, {0x1B, 0x00, 0},
    {0x1C, 0x00, 0}, {0x1D, 0x00, 0}, {0x1E, 0x1A, 0}, {0x1F, 0x84, 0}, {0x20, 0x1A, 0}, {0x21, 0x6A, 0},
    {0x22, 0x08, 0}, {0x23, 0x00, 0}, {0x24, 0x1D, 0}, {0x25, 0x50, 0}, {0x26, 0x04, 0}, {0x27, 0x22, 0},
    {0x28, 0x00, 0}, {0x29, 0x00, 0}, {0x2A, 0x08, 0}, {0x2B, 0x00, 0}, {0x2C, 0x0D, 0}, {0x2D, 0xDB, 0},
    {0x2E, 0x19, 0}, {0x2F, 0x12, 0}, {0x4C, 0x04, 0}, {0x55, 0x1E, 0}, {0x56, 0x58, 0}, {0x57, 0x00, 0},
    {0x9D, 0x65, 0}, {0xA4, 0x48, 1},
}};
// Raises only the depth code from 4 to 5 and keeps the coefficients already loaded. The same
// single write follows either SD RGB table, full or limited.
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 1> cSdRGB24toRGB30Select = {{
    {0x4C, 0x05, 1},
}};
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 32> cHdRGB24FullSelect = {{
    {0x16, 0x1D, 0}, {0x17, 0x06, 0}, {0x18, 0xE7, 0}, {0x19, 0x2C, 0}, {0x1A, 0x04, 0}, {0x1B, 0xA7, 0},
    {0x1C, 0x00, 0}, {0x1D, 0x00, 0}, {0x1E, 0x1C, 0}, {0x1F, 0x1F, 0}, {0x20, 0x1D, 0}, {0x21, 0xDD, 0},
    {0x22, 0x04, 0}, {0x23, 0xA7, 0}, {0x24, 0x1F, 0}, {0x25, 0x26, 0}, {0x26, 0x01, 0}, {0x27, 0x34, 0},
    {0x28, 0x00, 0}, {0x29, 0x00, 0}, {0x2A, 0x04, 0}, {0x2B, 0xA7, 0}, {0x2C, 0x08, 0}, {0x2D, 0x75, 0},
    {0x2E, 0x1B, 0}, {0x2F, 0x7A, 0}, {0x4C, 0x04, 0}, {0x55, 0x1E, 0}, {0x56, 0xA8, 0}, {0x57, 0x00, 0},
    {0x9D, 0x61, 0}, {0xA4, 0x08, 1},
}};
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 32> cHdRGB24LimitedSelect = {{
    {0x16, 0x1D, 0}, {0x17, 0x06, 0}, {0x18, 0xAC, 0}, {0x19, 0x51, 0}, {0x1A, 0x08, 0}, {0x1B, 0x00, 0},
    {0x1C, 0x00, 0}, {0x1D, 0x00, 0}, {0x1E, 0x19, 0}, {0x1F, 0xD7, 0}, {0x20, 0x1C, 0}, {0x21, 0x54, 0},
    {0x22, 0x08, 0}, {0x23, 0x00, 0}, {0x24, 0x1E, 0}, {0x25, 0x89, 0}, {0x26, 0x02, 0}, {0x27, 0x91, 0},
    {0x28, 0x00, 0}, {0x29, 0x00, 0}, {0x2A, 0x08, 0}, {0x2B, 0x00, 0}, {0x2C, 0x0E, 0}, {0x2D, 0x87, 0},
    {0x2E, 0x18, 0}, {0x2F, 0xBC, 0}, {0x4C, 0x04, 0}, {0x55, 0x1E, 0}, {0x56, 0xA8, 0}, {0x57, 0x00, 0},
    {0x9D, 0x61, 0}, {0xA4, 0x08, 1},
}};
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 1> cHdRGB24FulltoRGB30FullSelect = {{
    {0x4C, 0x05, 1},
}};
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 1> cHdRGB24LimitedToRGB30LimitedSelect = {{
    {0x4C, 0x05, 1},
}};
// The low three bits of 0x73 are what GetAudioConfiguration looks at: 1 here and 7 in the
// eight-channel table. The other two registers are not read back.
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 3> cAudio2ChannelSelect = {{
    {0x73, 0x01, 0},
    {0x0F, 0x13, 0},
    {0x76, 0x00, 1},
}};
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 3> cAudio8ChannelSelect = {{
    {0x73, 0x07, 0},
    {0x0F, 0x1A, 0},
    {0x76, 0x13, 1},
}};
// 0x14 and 0x16 differ only in bit 1, the bit GetOutputProtocol tests. cInit does not write 0xAF,
// so the protocol has to be sent separately after it.
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 1> cDviProtocolSelect = {{
    {0xAF, 0x14, 1},
}};
constexpr std::array<VLK4_I2cIoRegisterLoadItem, 1> cHdmiProtocolSelect = {{
    {0xAF, 0x16, 1},
}};

// Segmented-frame formats are sent as the interlaced rasters of the same rate.
constexpr std::pair<unsigned, unsigned> cSegmentedAsInterlaced[] = {{23, 18}, {24, 19}, {25, 20},
                                                                    {41, 36}, {42, 37}, {43, 38}};

// The fixed crosspoint codes of devices without a source map.
constexpr std::pair<VLK4VideoSource, unsigned> cFixedSources[] = {{VLK4_VideoSource_VideoProcessor1, 0},
                                                                  {VLK4_VideoSource_VideoProcessor2, 1},
                                                                  {VLK4_VideoSource_TestPatternGen1, 2},
                                                                  {VLK4_VideoSource_SDIIn1, 4}};

// Gives the raster for a format number, or null when the table has none. Segmented formats are
// first swapped for their interlaced partner, so 23 finds row 18. No partner is itself in the
// segmented column, so letting the loop run on cannot remap a number twice.
const TimingRow* FindTiming(unsigned format)
{
    for (const auto& [segmented, interlaced] : cSegmentedAsInterlaced)
    {
        if (format == segmented)
        {
            format = interlaced;
        }
    }
    for (const TimingRow& row : cTimingRows)
    {
        if (row.format == format)
        {
            return &row;
        }
    }
    return nullptr;
}

// A rate past the table's end gives 0, the same as a rate without a code, so 0 alone does not show
// which of the two it was. SetSourceConfiguration rejects unsupported rates beforehand through
// SetFrameRateSelect.
unsigned RateRegister(VLK4VideoRate rate)
{
    return rate < cFrameRateToRegister.size() ? cFrameRateToRegister[rate] : 0;
}

unsigned StandardRegister(VLK4VideoStandard standard)
{
    return standard < cVideoStdToRegister.size() ? cVideoStdToRegister[standard] : 0;
}

// Chooses the mode field from the pixel rate. Anything that is neither SD nor 148.5 MHz, an
// unknown rate included, falls to HD, so callers cannot use the result to detect a bad rate.
unsigned ModeOf(VLK4PixelRate pixelRate)
{
    switch (pixelRate)
    {
    case VLK4_PixelRate_13_5:
    case VLK4_PixelRate_27:
        return cModeSD;
    case VLK4_PixelRate_148_5_1001:
    case VLK4_PixelRate_148_5:
        return cMode3G;
    default:
        return cModeHD;
    }
}

// Each run is sent from a copy of its own: the rate code goes into the copy, never into the table.
template <size_t N> EKVStatus Send(VLK4I2cIo& io, const std::array<VLK4_I2cIoRegisterLoadItem, N>& table)
{
    return io.MultiRegisterWrite(table);
}

// Patches the placeholder of the frame-rate register in a local copy, then sends the whole run. An
// unsupported rate returns before the write, so no part of the table reaches the chip. Tables
// without that register would pass through unchanged.
template <size_t N>
EKVStatus SendWithRate(VLK4I2cIo& io, const std::array<VLK4_I2cIoRegisterLoadItem, N>& table,
                       VLK4VideoRate rate)
{
    std::array<VLK4_I2cIoRegisterLoadItem, N> items = table;
    for (VLK4_I2cIoRegisterLoadItem& item : items)
    {
        if (item.subAddress == cFrameRateRegister)
        {
            const EKVStatus status = VLK4HDMIOutWidget::SetFrameRateSelect(&item, rate);
            if (status <= 0)
            {
                return status;
            }
        }
    }
    return io.MultiRegisterWrite(items.data());
}

// The EDID: two blocks of 128 bytes.
constexpr unsigned cBlockBytes = 128;
// The last address within a block. The checks against it stop a length or offset taken from the
// EDID itself from running out of the 128 bytes.
constexpr unsigned char cLastOffset = 127;
constexpr unsigned char cExtensionCount = 126;
constexpr unsigned char cChecksum = 127;
// Treated like 0 by the CEA-861 readers: no block to read. Block 0 is the base EDID and cannot be
// an extension, which is why 0 can also mean none found or, as an argument, find it yourself.
constexpr unsigned char cNoBlock = 255;
// The CEA-861 block: byte 2 is where the detailed timings begin (0 counts as 126), byte 3 the global
// support flags, the data block collection starts at byte 4.
constexpr unsigned char cTimingsStart = 2;
// Stands in for a 0 in byte 2, so that the walk over data blocks covers bytes 4 to 125 in that
// case.
constexpr unsigned char cNoTimingsStart = 126;
constexpr unsigned char cGlobalSupport = 3;
constexpr unsigned char cCollectionStart = 4;
// The collection starts at byte 4 and its end is exclusive, so an end of 4 is an empty collection
// and 5 is the smallest that holds even one header byte.
constexpr unsigned char cShortestCollectionEnd = 5;
// A header byte: tag in bits 5-7, length in bits 0-4; a failed read is reported with a length no block
// has.
constexpr unsigned char cFailedLength = 128;
// The HDMI vendor-specific data block: the IEEE identifier after the header and, from a length of 6 on,
// the deep-colour flags in its byte 6.
constexpr unsigned char cHdmiIeee[3] = {0x03, 0x0C, 0x00};
constexpr unsigned char cDeepColourByte = 6;
constexpr unsigned cMaxVendorBlocks = 254;
constexpr unsigned char cDescriptorBytes = 3;

bool Bit(unsigned char byte, unsigned bit)
{
    return ((byte >> bit) & 1) != 0;
}
} // namespace

VLK4HDMIOutWidget::VLK4HDMIOutWidget()
    : VLK4FeatureWidget(VLK4_Feature_HDMIOutWidget, VLK4FeatureWidget::Placement::Video,
                        VLK4FeatureWidget::cNoFeature),
      mPixelFormat(VLK4_HDMIOutPixelFormat_None), mAudioConfiguration(VLK4_HDMIOutAudioConfiguration_None),
      mProtocol(VLK4_HDMIOutProtocol_HDMI), mLastReadCount(0), mCandidateCount(0), mDebounceCountdown(0),
      mNoSourceMapping(false)
{
}

VLK4HDMIOutWidget::~VLK4HDMIOutWidget() = default;

// Makes the two ports over the same register cache, at word offsets 0 and 16 from the block's
// base. A failing step returns at once. The operations that write runs test both pointers, so
// before this has succeeded in making them they answer with a failure.
EKVStatus VLK4HDMIOutWidget::Initialize(VLK4DeviceControl* control, unsigned long instance)
{
    EKVStatus status = VLK4FeatureWidget::Initialize(control, instance);
    if (status <= 0)
    {
        return status;
    }
    const auto base = static_cast<unsigned>(mRegisterOffset);
    mpTransmitter = std::make_unique<VLK4I2cIo>();
    status = mpTransmitter->Initialize(mpRegisterCache, base + cTransmitterWord, cTransmitterAddress);
    if (status <= 0)
    {
        return status;
    }
    mpEdid = std::make_unique<VLK4I2cIo>();
    status = mpEdid->Initialize(mpRegisterCache, base + cEdidWord, cEdidAddress);
    if (status <= 0)
    {
        return status;
    }
    // The number of values is asked first, so a device without the feature keeps the normal
    // mapping through the source map. Only a value of exactly 1 selects the fixed crosspoint
    // codes.
    mNoSourceMapping = mpDeviceFeatures->QueryNumValues(VLK4_Feature_HDMIOutWidgetNoSourceMapping) > 0 &&
                       mpDeviceFeatures->QueryInteger(VLK4_Feature_HDMIOutWidgetNoSourceMapping, 0) == 1;
    // I2cUpdate fails on an unknown format. This default lets InitializeHardware program the
    // transmitter before a caller has chosen a source.
    mSourceConfiguration.SetDefaultFormat(VLK4_VideoFormat_1920x1080i_2997);
    mPixelFormat = VLK4_HDMIOutPixelFormat_YCbCr422;
    return EKV_STATUS_SUCCESS;
}

// Puts the remembered modes back to their defaults, programs the transmitter with them, and reads
// the EDID only if a sink is connected and the output is powered. Without a sink this still
// succeeds, and PeriodicUpdate picks the sink up later. A failing EDID read makes the whole
// initialisation fail.
EKVStatus VLK4HDMIOutWidget::InitializeHardware()
{
    if (!mpTransmitter || !mpEdid)
    {
        return EKV_STATUS_FAILED;
    }
    mpTransmitter->EnableReadCycle();
    mpEdid->EnableReadCycle();
    mPixelFormat = VLK4_HDMIOutPixelFormat_YCbCr422;
    mAudioConfiguration = VLK4_HDMIOutAudioConfiguration_TwoChannels;
    mProtocol = VLK4_HDMIOutProtocol_HDMI;
    EKVStatus status = SetupForVanillaSinkDevice();
    if (status <= 0)
    {
        return status;
    }
    unsigned char value = 0;
    if ((status = ReadTransmitter(cSinkStatus, value)) <= 0)
    {
        return status;
    }
    if ((value & cBit6) != 0)
    {
        if ((status = ReadTransmitter(cPower, value)) <= 0)
        {
            return status;
        }
        if ((value & cBit6) == 0 && (status = UpdateSinkEdidInfo()) <= 0)
        {
            return status;
        }
    }
    return mpEdid->EnableReadCycle();
}

EKVStatus VLK4HDMIOutWidget::ReadTransmitter(unsigned char reg, unsigned char& value)
{
    if (!mpTransmitter)
    {
        return EKV_STATUS_FAILED;
    }
    return mpTransmitter->RegisterRead(reg, value);
}

// Addresses a word relative to the block. Both word helpers use the register cache and offset
// directly, so Initialize must have succeeded before anything that reaches them is called.
EKVStatus VLK4HDMIOutWidget::WriteWord(unsigned word, unsigned value, unsigned mask, unsigned shift)
{
    return mpRegisterCache->RegisterWrite(static_cast<unsigned>(mRegisterOffset) + word, value, mask, shift);
}

EKVStatus VLK4HDMIOutWidget::ReadWord(unsigned word, unsigned& value, unsigned mask, unsigned shift)
{
    return mpRegisterCache->RegisterRead(static_cast<unsigned>(mRegisterOffset) + word, &value, mask, shift);
}

// Runs a set of transmitter writes with the EDID master's read cycle off. Reads are turned on
// again even when the run fails, and the run's failure takes precedence over the result of turning
// them on. Do not nest calls: the inner one would turn reads on while the outer run is still
// writing. That is why SetupForVanillaSinkDevice calls the setters one after another and not
// inside its own run.
template <class Run> EKVStatus VLK4HDMIOutWidget::WithEdidReadsPaused(Run run)
{
    EKVStatus status = mpEdid->DisableReadCycle();
    if (status <= 0)
    {
        return status;
    }
    status = run();
    const EKVStatus enabled = mpEdid->EnableReadCycle();
    return status <= 0 ? status : enabled;
}

// Turns a rate into the transmitter's code and stores it in the item: 24 Hz and its 1/1001 variant
// give 2, 25 gives 4, 30 and its variant give 6, and the rates from 50 up give 0. For any other
// rate the item stays untouched. Callers also use it on a throwaway item just to test whether a
// rate is supported.
EKVStatus VLK4HDMIOutWidget::SetFrameRateSelect(VLK4_I2cIoRegisterLoadItem* item, VLK4VideoRate rate)
{
    if (item == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned char code = 0;
    switch (rate)
    {
    case VLK4_VideoRate_2398:
    case VLK4_VideoRate_2400:
        code = 2;
        break;
    case VLK4_VideoRate_2500:
        code = 4;
        break;
    case VLK4_VideoRate_2997:
    case VLK4_VideoRate_3000:
        code = 6;
        break;
    default:
        // Relies on the order of the enumeration: everything from VLK4_VideoRate_5000 to the end
        // counts as a fast rate. A slow rate added after that point would silently receive code 0.
        if (rate < VLK4_VideoRate_5000 || rate >= cVLK4VideoRateCount)
        {
            return EKV_STATUS_BAD_PARAMETER;
        }
        code = 0;
        break;
    }
    item->value = code;
    return EKV_STATUS_SUCCESS;
}

// Loads the base table and then replays the remembered state on top of it. The order matters
// because cInit overwrites the conversion, depth and audio registers. With eight channels
// remembered, for example, cInit leaves 0x73 at 1 and SetAudioConfiguration brings it back to 7.
// The stop at the first failure leaves the earlier runs in the chip.
EKVStatus VLK4HDMIOutWidget::SetupForVanillaSinkDevice()
{
    if (!mpTransmitter || !mpEdid)
    {
        return EKV_STATUS_FAILED;
    }
    EKVStatus status = WithEdidReadsPaused([this] { return Send(*mpTransmitter, cInit); });
    if (status <= 0 || (status = I2cUpdate()) <= 0 ||
        (status = SetAudioConfiguration(mAudioConfiguration)) <= 0)
    {
        return status;
    }
    return SetOutputProtocol(mProtocol);
}

// Rebuilds the transmitter's video setup from mSourceConfiguration and mPixelFormat, so a caller
// stores its change in those members first. Format and rate are checked before the EDID reads are
// paused, so an unsupported one leaves the chip as it was.
EKVStatus VLK4HDMIOutWidget::I2cUpdate()
{
    if (!mpTransmitter || !mpEdid)
    {
        return EKV_STATUS_FAILED;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    mSourceConfiguration.GetVideoFormat(format);
    if (format == VLK4_VideoFormat_Unknown)
    {
        return EKV_STATUS_FAILED;
    }
    const VLK4InternalTransport transport(&mSourceConfiguration);
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    VLK4PixelRate pixelRate = VLK4_PixelRate_Unknown;
    transport.GetVideoFrameRate(rate);
    transport.GetVideoPixelRate(pixelRate);
    VLK4_I2cIoRegisterLoadItem probe{cFrameRateRegister, 0, 1};
    if (SetFrameRateSelect(&probe, rate) <= 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // The SD and HD tables carry different values for the same registers, so exactly one branch of
    // the run below is taken. HD and 3G share a branch.
    const bool sd = ModeOf(pixelRate) == cModeSD;
    const bool limited = mPixelFormat == VLK4_HDMIOutPixelFormat_RGB8Limited ||
                         mPixelFormat == VLK4_HDMIOutPixelFormat_RGB10Limited;
    const bool full =
        mPixelFormat == VLK4_HDMIOutPixelFormat_RGB8Full || mPixelFormat == VLK4_HDMIOutPixelFormat_RGB10Full;
    // Each ten-bit format also sets either full or limited above. The depth write therefore always
    // has an RGB table before it. With YCbCr422 or None all three flags are false and only the
    // base run is sent.
    const bool tenBit = mPixelFormat == VLK4_HDMIOutPixelFormat_RGB10Full ||
                        mPixelFormat == VLK4_HDMIOutPixelFormat_RGB10Limited;
    // A frame duration of 1001 marks the rates such as 30000/1001. The flag is used only in the HD
    // branch.
    const bool oneOver1001 = transport.GetVideoFrameRateDuration() == 1001;
    return WithEdidReadsPaused(
        [&]
        {
            VLK4I2cIo& io = *mpTransmitter;
            EKVStatus status = EKV_STATUS_SUCCESS;
            // Later runs overwrite registers of earlier ones, so their order is fixed. The base
            // run turns conversion off, the RGB run turns it on and sets 0x4C to 4, and the
            // ten-bit run raises 0x4C to 5. For SD RGB10Full, 0x18 goes 0x06 then 0xE6, and 0x4C
            // goes 4, 4, 5.
            if (sd)
            {
                if ((status = SendWithRate(io, cSdSelect, rate)) <= 0)
                {
                    return status;
                }
                if (limited && (status = Send(io, cSdRGB24LimitedSelect)) <= 0)
                {
                    return status;
                }
                if (full && (status = Send(io, cSdRGB24FullSelect)) <= 0)
                {
                    return status;
                }
                if (tenBit && (status = Send(io, cSdRGB24toRGB30Select)) <= 0)
                {
                    return status;
                }
                return status;
            }
            if ((status = SendWithRate(io, cHd3GSelect, rate)) <= 0)
            {
                return status;
            }
            // Comes straight after the base run because it replaces values that run has just
            // written. The RGB tables start at register 0x16, so they leave it alone.
            if (oneOver1001 && (status = Send(io, cHd3G1over1001Select)) <= 0)
            {
                return status;
            }
            if (limited && ((status = Send(io, cHdRGB24LimitedSelect)) <= 0 ||
                            (tenBit && (status = Send(io, cHdRGB24LimitedToRGB30LimitedSelect)) <= 0)))
            {
                return status;
            }
            if (full && ((status = Send(io, cHdRGB24FullSelect)) <= 0 ||
                         (tenBit && (status = Send(io, cHdRGB24FulltoRGB30FullSelect)) <= 0)))
            {
                return status;
            }
            return status;
        });
}

// Programs the block and the transmitter for a new source format. Nothing is touched for a null
// pointer, a format without a raster or an unsupported rate. After the checks the writes are
// sequential, so a failure part-way leaves the earlier ones in place and the new configuration
// stored.
EKVStatus VLK4HDMIOutWidget::SetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    configuration->GetVideoFormat(format);
    const TimingRow* row = FindTiming(format);
    const VLK4InternalTransport transport(configuration);
    VLK4VideoRate rate = VLK4_VideoRate_Unknown;
    VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
    VLK4PixelRate pixelRate = VLK4_PixelRate_Unknown;
    transport.GetVideoFrameRate(rate);
    transport.GetVideoStandard(standard);
    transport.GetVideoPixelRate(pixelRate);
    VLK4_I2cIoRegisterLoadItem probe{cFrameRateRegister, 0, 1};
    // Checked before anything is written: a raster of zeros or a transmitter left on another rate would
    // be sent to the sink.
    if (row == nullptr || SetFrameRateSelect(&probe, rate) <= 0)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    // Must precede I2cUpdate, which takes the format, rate and pixel rate from this member and not
    // from the argument.
    mSourceConfiguration = *configuration;
    EKVStatus status = WriteWord(cVideoSetupWord, RateRegister(rate), cFramesPerSecMask, cFramesPerSecShift);
    if (status <= 0 ||
        (status = WriteWord(cVideoSetupWord, StandardRegister(standard), cVideoStandardMask,
                            cVideoStandardShift)) <= 0 ||
        (status = I2cUpdate()) <= 0 ||
        (status = WriteWord(cVideoSetupWord, ModeOf(pixelRate), cVideoModeMask, 0)) <= 0)
    {
        return status;
    }
    const uint32_t* v = row->values;
    // Words 3 to 7 take the horizontal front porch, sync, back porch, active width and total. For
    // row 19 these are 88, 44, 148, 1920 and 2200.
    const unsigned words[][2] = {{3, v[0]}, {4, v[1]}, {5, v[2]}, {6, v[3]}, {7, v[4]}};
    for (const auto& [word, value] : words)
    {
        if ((status = WriteWord(word, value, cLowHalf, 0)) <= 0)
        {
            return status;
        }
    }
    // Both fields' vertical front porches share one word, field 1 in the low half and field 2 in
    // the high half. Row 21, with 5500 for each, gives 5500 + 5500 * 65536. The values in the
    // table stay below 65536, so the halves do not run into each other.
    if ((status = WriteWord(cVerticalFrontPorchWord, v[5] | v[6] << 16, cAllBits, 0)) <= 0 ||
        (status = WriteWord(cVerticalSyncWord, v[7] & cLowHalf, cAllBits, 0)) <= 0)
    {
        return status;
    }
    // Words 10 to 14 take table values 8 to 12: back porch, the two blankings, active and total.
    // These need the full word, since a total such as 2475000 does not fit in 16 bits.
    for (unsigned i = 0; i < 5; i++)
    {
        if ((status = WriteWord(cVerticalSyncWord + 1 + i, v[8 + i], cAllBits, 0)) <= 0)
        {
            return status;
        }
    }
    return WriteWord(cField2OffsetWord, v[13], cLowHalf, 0);
}

// The block stores codes, not a format number, so the format is found by trying each one and
// comparing the three codes it would produce. Where several formats share the same codes, the
// lowest number is the answer. The caller's configuration serves as the scratch object and ends up
// as Unknown if nothing matches; a failed read leaves it untouched.
EKVStatus VLK4HDMIOutWidget::GetSourceConfiguration(VLK4VideoConfiguration* configuration)
{
    if (configuration == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    unsigned rateCode = 0;
    unsigned standardCode = 0;
    unsigned mode = 0;
    EKVStatus status = ReadWord(cVideoSetupWord, rateCode, cFramesPerSecMask, cFramesPerSecShift);
    if (status <= 0 ||
        (status = ReadWord(cVideoSetupWord, standardCode, cVideoStandardMask, cVideoStandardShift)) <= 0 ||
        (status = ReadWord(cVideoSetupWord, mode, cVideoModeMask, 0)) <= 0)
    {
        return status;
    }
    for (unsigned format = 1; format < cVLK4VideoFormatCount; format++)
    {
        configuration->SetDefaultFormat(static_cast<VLK4VideoFormat>(format));
        const VLK4InternalTransport transport(configuration);
        VLK4VideoRate rate = VLK4_VideoRate_Unknown;
        VLK4VideoStandard standard = VLK4_VideoStandard_Unknown;
        VLK4PixelRate pixelRate = VLK4_PixelRate_Unknown;
        transport.GetVideoFrameRate(rate);
        transport.GetVideoStandard(standard);
        transport.GetVideoPixelRate(pixelRate);
        if (RateRegister(rate) == rateCode && StandardRegister(standard) == standardCode &&
            ModeOf(pixelRate) == mode)
        {
            return EKV_STATUS_SUCCESS;
        }
    }
    configuration->SetDefaultFormat(VLK4_VideoFormat_Unknown);
    return EKV_STATUS_FAILED;
}

EKVStatus VLK4HDMIOutWidget::SetVideoFormat(VLK4VideoFormat format)
{
    VLK4VideoConfiguration configuration(format);
    return SetSourceConfiguration(&configuration);
}

// The configuration is consulted only after an exact success. In all other cases the caller gets
// Unknown together with the status.
EKVStatus VLK4HDMIOutWidget::GetVideoFormat(VLK4VideoFormat& format)
{
    VLK4VideoConfiguration configuration;
    const EKVStatus status = GetSourceConfiguration(&configuration);
    format = VLK4_VideoFormat_Unknown;
    if (status == EKV_STATUS_SUCCESS)
    {
        configuration.GetVideoFormat(format);
    }
    return status;
}

// The member is set before the write because I2cUpdate reads it, so it keeps the new value even if
// the update fails. None selects no RGB run and is therefore sent like YCbCr422, and reads back as
// that.
EKVStatus VLK4HDMIOutWidget::SetOutputPixelFormat(VLK4HDMIOutPixelFormat format)
{
    mPixelFormat = format;
    return I2cUpdate();
}

// Decodes the chip's registers and not the remembered format. Bit 7 of the conversion register
// clear means YCbCr422 whatever the depth. With 0xAC there and 5 in the depth bits, conversion is
// on and the byte is not a full-range marker, so the result is RGB10Limited. An unlisted depth
// code gives None with a successful status.
EKVStatus VLK4HDMIOutWidget::GetOutputPixelFormat(VLK4HDMIOutPixelFormat& format)
{
    format = VLK4_HDMIOutPixelFormat_None;
    unsigned char conversion = 0;
    EKVStatus status = ReadTransmitter(cColourConversion, conversion);
    if (status <= 0)
    {
        return status;
    }
    if ((conversion & 0x80) == 0)
    {
        format = VLK4_HDMIOutPixelFormat_YCbCr422;
        return status;
    }
    unsigned char depth = 0;
    if ((status = ReadTransmitter(cColourDepth, depth)) <= 0)
    {
        return status;
    }
    const bool fullRange = conversion == 0xE6 || conversion == 0xE7;
    switch (depth & 0x0F)
    {
    case 5:
        format = fullRange ? VLK4_HDMIOutPixelFormat_RGB10Full : VLK4_HDMIOutPixelFormat_RGB10Limited;
        break;
    case 4:
        format = fullRange ? VLK4_HDMIOutPixelFormat_RGB8Full : VLK4_HDMIOutPixelFormat_RGB8Limited;
        break;
    default:
        break;
    }
    return status;
}

// Only the two real layouts are accepted; None is refused before the ports are looked at. The
// member changes only when the whole paused run succeeds, and SetupForVanillaSinkDevice later
// replays that value.
EKVStatus VLK4HDMIOutWidget::SetAudioConfiguration(VLK4HDMIOutAudioConfiguration configuration)
{
    if (configuration != VLK4_HDMIOutAudioConfiguration_TwoChannels &&
        configuration != VLK4_HDMIOutAudioConfiguration_EightChannels)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (!mpTransmitter || !mpEdid)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = WithEdidReadsPaused(
        [&]
        {
            return configuration == VLK4_HDMIOutAudioConfiguration_EightChannels
                       ? Send(*mpTransmitter, cAudio8ChannelSelect)
                       : Send(*mpTransmitter, cAudio2ChannelSelect);
        });
    if (status > 0)
    {
        mAudioConfiguration = configuration;
    }
    return status;
}

// Looks at the low three bits alone: 7 is eight channels, 1 is two. Any other pattern, or a failed
// read, gives None, so the status is needed to tell those apart.
EKVStatus VLK4HDMIOutWidget::GetAudioConfiguration(VLK4HDMIOutAudioConfiguration& configuration)
{
    unsigned char layout = 0;
    const EKVStatus status = ReadTransmitter(cAudioLayout, layout);
    configuration = VLK4_HDMIOutAudioConfiguration_None;
    if (status > 0)
    {
        if ((layout & 0x07) == 7)
        {
            configuration = VLK4_HDMIOutAudioConfiguration_EightChannels;
        }
        else if ((layout & 0x07) == 1)
        {
            configuration = VLK4_HDMIOutAudioConfiguration_TwoChannels;
        }
    }
    return status;
}

// Like the audio layout, the protocol is remembered only after a successful send, so a later setup
// of the transmitter replays the last one that went through.
EKVStatus VLK4HDMIOutWidget::SetOutputProtocol(VLK4HDMIOutProtocol protocol)
{
    if (protocol != VLK4_HDMIOutProtocol_DVI && protocol != VLK4_HDMIOutProtocol_HDMI)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (!mpTransmitter || !mpEdid)
    {
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = WithEdidReadsPaused(
        [&]
        {
            return protocol == VLK4_HDMIOutProtocol_HDMI ? Send(*mpTransmitter, cHdmiProtocolSelect)
                                                         : Send(*mpTransmitter, cDviProtocolSelect);
        });
    if (status > 0)
    {
        mProtocol = protocol;
    }
    return status;
}

// A failed read also yields DVI, so the value means something only together with a positive
// status.
EKVStatus VLK4HDMIOutWidget::GetOutputProtocol(VLK4HDMIOutProtocol& protocol)
{
    unsigned char value = 0;
    const EKVStatus status = ReadTransmitter(cProtocol, value);
    protocol = status > 0 && (value & 0x02) != 0 ? VLK4_HDMIOutProtocol_HDMI : VLK4_HDMIOutProtocol_DVI;
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetHorizontalActiveValue(unsigned&)
{
    return EKV_STATUS_ABSENT;
}

EKVStatus VLK4HDMIOutWidget::GetHorizontalBlankingValue(unsigned&)
{
    return EKV_STATUS_ABSENT;
}

// One poll: with a sink connected, sets the transmitter up again if it has powered down, then
// refreshes the EDID information once the hot-plug count has settled. The return value is the
// status of the sink read only. Failures in the later steps are not reported, and the following
// polls try them again.
EKVStatus VLK4HDMIOutWidget::PeriodicUpdate()
{
    unsigned char value = 0;
    const EKVStatus present = ReadTransmitter(cSinkStatus, value);
    if (present <= 0 || (value & cBit6) == 0)
    {
        return present;
    }
    if (ReadTransmitter(cPower, value) <= 0)
    {
        return present;
    }
    if ((value & cBit6) != 0)
    {
        // The setup clears the power-down bit through cInit. The register is read again, so that
        // the EDID step below runs on the chip's actual state and not on the assumption that it
        // came up.
        if (SetupForVanillaSinkDevice() <= 0 || ReadTransmitter(cPower, value) <= 0)
        {
            return present;
        }
    }
    // The power test comes first on purpose: SinkEdidInfoNeedsUpdate counts down its debounce as a
    // side effect, so that counting happens only while the output is powered.
    if ((value & cBit6) == 0 && SinkEdidInfoNeedsUpdate())
    {
        UpdateSinkEdidInfo();
    }
    return present;
}

// Looks up the crosspoint code in the fixed table or in the device's source map, depending on what
// Initialize found. The select word is written only after the lookup succeeds, so an unknown
// source leaves the current one routed.
EKVStatus VLK4HDMIOutWidget::SetVideoSource(VLK4VideoSource source)
{
    uint32_t code = 0;
    if (mNoSourceMapping)
    {
        bool found = false;
        for (const auto& [fixed, fixedCode] : cFixedSources)
        {
            if (fixed == source)
            {
                code = fixedCode;
                found = true;
            }
        }
        if (!found)
        {
            return EKV_STATUS_BAD_PARAMETER;
        }
    }
    else
    {
        if (mpVideoSourceMap == nullptr)
        {
            return EKV_STATUS_MISSING;
        }
        const EKVStatus status = mpVideoSourceMap->MapVideoSource(source, mBus, code);
        if (status <= 0)
        {
            return status;
        }
    }
    return WriteWord(cInputSelectWord, code, cInputSelectMask, 0);
}

// The inverse of SetVideoSource, using the same choice of table. On a device with fixed codes a
// value such as 3, which has no entry, gives EKV_STATUS_OUT_OF_RANGE and leaves the argument as it
// was.
EKVStatus VLK4HDMIOutWidget::GetVideoSource(VLK4VideoSource& source)
{
    unsigned code = 0;
    const EKVStatus status = ReadWord(cInputSelectWord, code, cInputSelectMask, 0);
    if (status <= 0)
    {
        return status;
    }
    if (!mNoSourceMapping)
    {
        if (mpVideoSourceMap == nullptr)
        {
            return EKV_STATUS_MISSING;
        }
        return mpVideoSourceMap->MapVideoSource(code, source);
    }
    for (const auto& [fixed, fixedCode] : cFixedSources)
    {
        if (fixedCode == code)
        {
            source = fixed;
            return status;
        }
    }
    return EKV_STATUS_OUT_OF_RANGE;
}

EKVStatus VLK4HDMIOutWidget::BuildRegisterIndex()
{
    return VLK4RegisterIndexBuilder::Build(*this, mpVideoSourceMap, cVLK4HDMIOutRegisterIndex);
}

EKVStatus VLK4HDMIOutWidget::GetHotPlugStatus(bool& detected)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + cHotPlugWord, &value, cHotPlugDetect, cHotPlugDetectShift);
    if (status > 0)
    {
        detected = value != 0;
    }
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetHotPlugEventCount(unsigned& count)
{
    unsigned value = 0;
    const EKVStatus status = mpRegisterCache->RegisterRead(
        static_cast<unsigned>(mRegisterOffset) + cHotPlugWord, &value, cHotPlugCountMask, 0);
    if (status > 0)
    {
        count = value;
    }
    return status;
}

// Reads the chip live. The argument is written only on success, so a caller has to initialise it
// or check the status; the same goes for GetOutputIsPoweredUp and the hot-plug getters.
EKVStatus VLK4HDMIOutWidget::GetSinkDeviceIsConnected(bool& connected)
{
    if (!mpTransmitter)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned char value = 0;
    const EKVStatus status = mpTransmitter->RegisterRead(cSinkStatus, value);
    if (status > 0)
    {
        connected = (value & cBit6) != 0;
    }
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetOutputIsPoweredUp(bool& poweredUp)
{
    if (!mpTransmitter)
    {
        return EKV_STATUS_FAILED;
    }
    unsigned char value = 0;
    const EKVStatus status = mpTransmitter->RegisterRead(cPower, value);
    if (status > 0)
    {
        poweredUp = (value & cBit6) == 0;
    }
    return status;
}

// Debounces the hot-plug count. The first poll with a new count only arms the countdown, each
// further poll with the same count takes one off, and the one that reaches 0 answers true. With a
// countdown of 3 that is the fourth poll. Another change re-arms it. cDebouncePolls must be at
// least 1, or true is never returned.
bool VLK4HDMIOutWidget::SinkEdidInfoNeedsUpdate()
{
    unsigned count = 0;
    if (GetHotPlugEventCount(count) <= 0 || count == mLastReadCount)
    {
        return false;
    }
    // After a true answer the countdown is 0. If the EDID read then fails, mLastReadCount still
    // differs, so the next poll arms a new countdown and the read is retried after it.
    if (mDebounceCountdown != 0 && count == mCandidateCount)
    {
        mDebounceCountdown--;
        return mDebounceCountdown == 0;
    }
    mCandidateCount = count;
    mDebounceCountdown = cDebouncePolls;
    return false;
}

// Reads both descriptions into locals between two readings of the hot-plug count and stores them
// only if the count stayed the same. On a failure the cached descriptions and mLastReadCount keep
// their old values, so the change still counts as unhandled.
EKVStatus VLK4HDMIOutWidget::UpdateSinkEdidInfo()
{
    unsigned before = 0;
    unsigned after = 0;
    VLK4HDMIOutEDIDSinkVideoStatus video;
    VLK4HDMIOutEDIDSinkAudioStatus audio;
    EKVStatus status = GetHotPlugEventCount(before);
    if (status <= 0 || (status = GetEDIDSinkDeviceVideoInfo(video)) <= 0 ||
        (status = GetEDIDSinkDeviceAudioInfo(audio)) <= 0 || (status = GetHotPlugEventCount(after)) <= 0)
    {
        return status;
    }
    if (before != after)
    {
        // The sink changed while it was read: what was read may mix two sinks.
        return EKV_STATUS_FAILED;
    }
    mSinkVideo = video;
    mSinkAudio = audio;
    // Recording the count is what stops SinkEdidInfoNeedsUpdate from asking again for the same
    // event. It happens only here, after a complete read.
    mLastReadCount = after;
    mCandidateCount = after;
    mDebounceCountdown = 0;
    return EKV_STATUS_SUCCESS;
}

// Answers from the cache without any I2C traffic. The content is that of the last successful
// UpdateSinkEdidInfo, or the defaults before the first.
EKVStatus VLK4HDMIOutWidget::GetLocalEDIDSinkDeviceVideoInfo(VLK4HDMIOutEDIDSinkVideoStatus& status)
{
    status = mSinkVideo;
    return EKV_STATUS_SUCCESS;
}

EKVStatus VLK4HDMIOutWidget::GetLocalEDIDSinkDeviceAudioInfo(VLK4HDMIOutEDIDSinkAudioStatus& status)
{
    status = mSinkAudio;
    return EKV_STATUS_SUCCESS;
}

// Reads the EDID live. A sink without a CEA-861 extension is reported as DVI with every capability
// false, and that is a success. Once the extension is found the protocol becomes HDMI, and a
// failure after that point leaves the record partly filled.
EKVStatus VLK4HDMIOutWidget::GetEDIDSinkDeviceVideoInfo(VLK4HDMIOutEDIDSinkVideoStatus& status)
{
    status = VLK4HDMIOutEDIDSinkVideoStatus{};
    status.protocol = VLK4_HDMIOutProtocol_DVI;
    unsigned char block = 0;
    EKVStatus result = GetBlockNumberForExtension(VLK4_EDID_ExtensionTag_CEA861, block);
    if (result <= 0 || block == 0 || block == cNoBlock)
    {
        return result;
    }
    status.protocol = VLK4_HDMIOutProtocol_HDMI;
    bool basicAudio = false;
    result =
        GetCEA861GlobalSupportStatus(status.underscan, basicAudio, status.ycbcr444, status.ycbcr422, block);
    if (result <= 0)
    {
        return result;
    }
    return GetCEA861DeepColorStatus(status.deepColor48, status.deepColor36, status.deepColor30,
                                    status.deepColorYCbCr444, block);
}

// Takes the channel count from the sink's LPCM descriptors, with 2 as the floor when basic audio
// is declared. Without basic audio the descriptors are not read and the maximum stays 0.
EKVStatus VLK4HDMIOutWidget::GetEDIDSinkDeviceAudioInfo(VLK4HDMIOutEDIDSinkAudioStatus& status)
{
    status = VLK4HDMIOutEDIDSinkAudioStatus{};
    status.protocol = VLK4_HDMIOutProtocol_DVI;
    unsigned char block = 0;
    EKVStatus result = GetBlockNumberForExtension(VLK4_EDID_ExtensionTag_CEA861, block);
    if (result <= 0 || block == 0 || block == cNoBlock)
    {
        return result;
    }
    status.protocol = VLK4_HDMIOutProtocol_HDMI;
    bool underscan = false;
    bool ycbcr444 = false;
    bool ycbcr422 = false;
    result = GetCEA861GlobalSupportStatus(underscan, status.basicAudio, ycbcr444, ycbcr422, block);
    if (result <= 0 || !status.basicAudio)
    {
        return result;
    }
    // Basic audio is two channels of linear PCM; the descriptors may list more.
    status.maxLPCMChannels = 2;
    // Asks for the LPCM descriptors one by one. When there are no more, the lookup succeeds with a
    // blank record whose format code is not LPCM, and that ends the loop. A first descriptor byte
    // of 0x0F means format 1 with 7 + 1 channels, so the maximum rises to 8.
    for (unsigned n = 0; n <= 0xFF; n++)
    {
        VLK4HDMIOutEDIDAudioFormatDescriptor descriptor;
        result = GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat_LPCM, static_cast<unsigned char>(n),
                                               descriptor, block);
        if (result <= 0 || descriptor.formatCode != VLK4_CEA861_AudioFormat_LPCM)
        {
            break;
        }
        if (descriptor.channels > status.maxLPCMChannels)
        {
            status.maxLPCMChannels = descriptor.channels;
        }
    }
    return result;
}

// Says HDMI when a CEA-861 extension exists. The block number starts at 0, so a failed lookup
// gives DVI along with the failing status.
EKVStatus VLK4HDMIOutWidget::GetEdidSinkProtocol(VLK4HDMIOutProtocol& protocol)
{
    unsigned char block = 0;
    const EKVStatus status = GetBlockNumberForExtension(VLK4_EDID_ExtensionTag_CEA861, block);
    protocol = block != 0 && block != cNoBlock ? VLK4_HDMIOutProtocol_HDMI : VLK4_HDMIOutProtocol_DVI;
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetEdidNumExtensions(unsigned char& count)
{
    return GetEdidRegister(0, cExtensionCount, count);
}

// Only block 1 is examined, since GetEdidRegister can reach just two blocks; the answer is
// therefore 1 or 0. An extension count that is zero or cannot be read gives 0 with success. A
// failure to read the tag itself is passed on and leaves the argument unchanged.
EKVStatus VLK4HDMIOutWidget::GetBlockNumberForExtension(VLK4_EDID_ExtensionTag tag, unsigned char& block)
{
    unsigned char count = 0;
    if (GetEdidNumExtensions(count) <= 0 || count == 0)
    {
        block = 0;
        return EKV_STATUS_SUCCESS;
    }
    unsigned char found = 0;
    const EKVStatus status = GetEdidRegister(1, 0, found);
    if (status <= 0)
    {
        return status;
    }
    block = found == tag ? 1 : 0;
    return status;
}

EKVStatus VLK4HDMIOutWidget::GetEdidExtensionTag(unsigned char block, unsigned char& tag)
{
    if (block == 0 || block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return GetEdidRegister(block, 0, tag);
}

EKVStatus VLK4HDMIOutWidget::GetEdidExtensionRevision(unsigned char block, unsigned char& revision)
{
    if (block == 0 || block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return GetEdidRegister(block, 1, revision);
}

// Block 0 is allowed here, unlike in the tag and revision readers, because the base block also
// ends in a checksum byte.
EKVStatus VLK4HDMIOutWidget::GetEdidExtensionChecksumReg(unsigned char block, unsigned char& checksum)
{
    if (block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    return GetEdidRegister(block, cChecksum, checksum);
}

// Lets the CEA-861 readers take 0 as their block and find the extension themselves. Any other
// number passes unchecked, since GetEdidRegister rejects those above 1. Callers must test for 0
// again afterwards, as it then means the sink has no such extension.
EKVStatus VLK4HDMIOutWidget::ResolveBlock(unsigned char& block)
{
    if (block != 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    return GetBlockNumberForExtension(VLK4_EDID_ExtensionTag_CEA861, block);
}

// Unpacks the top four bits of byte 3; the low four are ignored. A byte of 0xC0 means underscan
// and basic audio without either YCbCr format. All flags are cleared first, so a missing extension
// reads as no support, with success.
EKVStatus VLK4HDMIOutWidget::GetCEA861GlobalSupportStatus(bool& underscan, bool& basicAudio, bool& ycbcr444,
                                                          bool& ycbcr422, unsigned char block)
{
    underscan = basicAudio = ycbcr444 = ycbcr422 = false;
    EKVStatus status = ResolveBlock(block);
    if (status <= 0 || block == 0 || block == cNoBlock)
    {
        return status;
    }
    unsigned char flags = 0;
    status = GetEdidRegister(block, cGlobalSupport, flags);
    if (status <= 0)
    {
        return status;
    }
    underscan = Bit(flags, 7);
    basicAudio = Bit(flags, 6);
    ycbcr444 = Bit(flags, 5);
    ycbcr422 = Bit(flags, 4);
    return status;
}

// Finds the HDMI vendor block, reads its header again for the length, which the finder does not
// return, and then unpacks byte 6. A flag byte of 0x38 sets 36-bit, 30-bit and YCbCr 4:4:4 but not
// 48-bit. If the block is absent or too short, all flags stay false with the status of the last
// read.
EKVStatus VLK4HDMIOutWidget::GetCEA861DeepColorStatus(bool& deepColor48, bool& deepColor36, bool& deepColor30,
                                                      bool& deepColorYCbCr444, unsigned char block)
{
    deepColor48 = deepColor36 = deepColor30 = deepColorYCbCr444 = false;
    EKVStatus status = ResolveBlock(block);
    if (status <= 0 || block == 0 || block == cNoBlock)
    {
        return status;
    }
    unsigned char offset = 0;
    status = GetCEA861IndexForHDMIVendorSpecificDataBlock(block, offset);
    if (status <= 0 || offset == 0)
    {
        return status;
    }
    VLK4_CEA861_DataBlockTag tag = VLK4_CEA861_DataBlockTag_Any;
    VLK4_CEA861_DataBlockExtendedTag extended = VLK4_CEA861_DataBlockExtendedTag_None;
    unsigned char length = 0;
    status = GetCEA861DataBlockHeader(block, offset, tag, extended, length);
    // A shorter block has no deep-colour byte: byte 6 would belong to the next block.
    if (status <= 0 || length < cDeepColourByte || offset + cDeepColourByte > cLastOffset)
    {
        return status;
    }
    unsigned char flags = 0;
    status = GetEdidRegister(block, static_cast<unsigned char>(offset + cDeepColourByte), flags);
    if (status <= 0)
    {
        return status;
    }
    deepColor48 = Bit(flags, 6);
    deepColor36 = Bit(flags, 5);
    deepColor30 = Bit(flags, 4);
    deepColorYCbCr444 = Bit(flags, 3);
    return status;
}

// Reads the descriptor numbered n, counted from 0, among those of the given format. Bytes 0x0F,
// 0x7F, 0x07 decode to LPCM, 8 channels, all seven sample rates and all three sample sizes. When
// there is no such descriptor the record stays blank and the status is still a success, so callers
// check the format code.
EKVStatus VLK4HDMIOutWidget::GetCEA861ShortAudioDescriptor(VLK4_CEA861_AudioFormat format, unsigned char n,
                                                           VLK4HDMIOutEDIDAudioFormatDescriptor& descriptor,
                                                           unsigned char block)
{
    descriptor = VLK4HDMIOutEDIDAudioFormatDescriptor{};
    EKVStatus status = ResolveBlock(block);
    if (status <= 0 || block == 0 || block == cNoBlock)
    {
        return status;
    }
    unsigned char offset = 0;
    status = GetCEA861IndexForShortAudioDescriptor(block, format, n, offset);
    if (status <= 0 || offset == 0)
    {
        return status;
    }
    unsigned char bytes[cDescriptorBytes] = {};
    status = ReadEDIDRegisters(block, offset, cDescriptorBytes, bytes);
    if (status <= 0)
    {
        return status;
    }
    descriptor.formatCode = (bytes[0] >> 3) & 0x0F;
    // The field stores the channel count less one, so 0 to 7 stands for 1 to 8 channels.
    descriptor.channels = static_cast<unsigned char>((bytes[0] & 0x07) + 1);
    descriptor.rate192 = Bit(bytes[1], 6);
    descriptor.rate176 = Bit(bytes[1], 5);
    descriptor.rate96 = Bit(bytes[1], 4);
    descriptor.rate88 = Bit(bytes[1], 3);
    descriptor.rate48 = Bit(bytes[1], 2);
    descriptor.rate44 = Bit(bytes[1], 1);
    descriptor.rate32 = Bit(bytes[1], 0);
    // The third byte means sample sizes only for LPCM. For other formats its content depends on
    // the format, so it is handed on raw in byte3 and the size flags are left alone.
    if (descriptor.formatCode == VLK4_CEA861_AudioFormat_LPCM)
    {
        descriptor.size24 = Bit(bytes[2], 2);
        descriptor.size20 = Bit(bytes[2], 1);
        descriptor.size16 = Bit(bytes[2], 0);
    }
    descriptor.byte3 = bytes[2];
    return status;
}

// Gives the offset of the n-th matching descriptor, counting on across all audio blocks of the
// extension. Offset 0 with success means there are fewer than n + 1 of them; it cannot be a real
// position, because the collection begins at byte 4.
EKVStatus VLK4HDMIOutWidget::GetCEA861IndexForShortAudioDescriptor(unsigned char block,
                                                                   VLK4_CEA861_AudioFormat format,
                                                                   unsigned char n, unsigned char& offset)
{
    offset = 0;
    if (block == 0 || block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    unsigned remaining = n;
    EKVStatus status = EKV_STATUS_SUCCESS;
    // Each audio block is found afresh by its number, so the count of blocks bounds the search.
    for (unsigned k = 0; k <= 0xFF; k++)
    {
        unsigned char found = 0;
        unsigned char length = 0;
        status = GetCEA861IndexForDataBlock(block, VLK4_CEA861_DataBlockTag_Audio,
                                            VLK4_CEA861_DataBlockExtendedTag_None,
                                            static_cast<unsigned char>(k), found, length);
        if (status <= 0 || found == 0)
        {
            return status;
        }
        // Descriptors are three bytes each and follow the header. A block found at 4 with length 6
        // has them at 5 and 8. The integer division drops an incomplete one at the end.
        for (unsigned d = 0; d < length / cDescriptorBytes; d++)
        {
            const unsigned at = found + 1u + d * cDescriptorBytes;
            if (at > cLastOffset)
            {
                break;
            }
            // With the Any format each descriptor counts, so its first byte need not be fetched
            // over I2C.
            if (format != VLK4_CEA861_AudioFormat_Any)
            {
                unsigned char first = 0;
                status = GetEdidRegister(block, static_cast<unsigned char>(at), first);
                if (status <= 0)
                {
                    return status;
                }
                if (((first >> 3) & 0x0F) != format)
                {
                    continue;
                }
            }
            // The remaining count carries over from one audio block to the next: with two
            // descriptors in the first block, n = 2 picks the first descriptor of the second.
            if (remaining == 0)
            {
                offset = static_cast<unsigned char>(at);
                return EKV_STATUS_SUCCESS;
            }
            remaining--;
        }
    }
    return status;
}

// Tries the vendor-specific blocks in turn until one carries the HDMI identifier, and returns the
// offset of its header byte. A sink may have other vendor blocks before it, so the first one found
// is not enough.
EKVStatus VLK4HDMIOutWidget::GetCEA861IndexForHDMIVendorSpecificDataBlock(unsigned char block,
                                                                          unsigned char& offset)
{
    offset = 0;
    if (block == 0 || block == cNoBlock)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (unsigned k = 0; k < cMaxVendorBlocks; k++)
    {
        unsigned char found = 0;
        unsigned char length = 0;
        status = GetCEA861IndexForDataBlock(block, VLK4_CEA861_DataBlockTag_VendorSpecific,
                                            VLK4_CEA861_DataBlockExtendedTag_None,
                                            static_cast<unsigned char>(k), found, length);
        if (status <= 0 || found == 0)
        {
            offset = 0;
            return status;
        }
        // ReadEDIDRegisters clips at the block's end and may leave bytes unwritten. The 0xFF
        // preset cannot equal the identifier, so a clipped read does not match by chance.
        unsigned char ieee[3] = {0xFF, 0xFF, 0xFF};
        status = ReadEDIDRegisters(block, static_cast<unsigned char>(found + 1), 3, ieee);
        if (status <= 0)
        {
            return status;
        }
        // The identifier is stored low byte first. The bound insists that all three bytes lie
        // within the block, which also rules out a header at byte 127, where the read would be
        // clipped back onto the header itself.
        if (found + 3u <= cLastOffset && ieee[0] == cHdmiIeee[0] && ieee[1] == cHdmiIeee[1] &&
            ieee[2] == cHdmiIeee[2])
        {
            offset = found;
            return EKV_STATUS_SUCCESS;
        }
    }
    return status;
}

// Walks the data block collection header by header and returns the n-th block, counted from 0,
// that has the wanted tag. The extended tag is compared only when the Extended tag is asked for;
// with Any every block counts. Not found is a success with offset 0, so callers must test the
// offset as well as the status.
EKVStatus VLK4HDMIOutWidget::GetCEA861IndexForDataBlock(unsigned char block, VLK4_CEA861_DataBlockTag tag,
                                                        VLK4_CEA861_DataBlockExtendedTag extended,
                                                        unsigned char n, unsigned char& offset,
                                                        unsigned char& length)
{
    // Written first so that a walk that finds nothing, or fails, reports none.
    offset = 0;
    length = 0;
    unsigned char end = 0;
    EKVStatus status = GetEdidRegister(block, cTimingsStart, end);
    if (status <= 0)
    {
        return status;
    }
    if (end == 0)
    {
        end = cNoTimingsStart;
    }
    if (end < cShortestCollectionEnd)
    {
        return status;
    }
    unsigned matches = 0;
    // Every step moves forward by at least the header byte, and the walk stops at byte 2's value or past
    // the block's last byte, whichever comes first.
    for (unsigned at = cCollectionStart; at < end && at <= cLastOffset;)
    {
        VLK4_CEA861_DataBlockTag foundTag = VLK4_CEA861_DataBlockTag_Any;
        VLK4_CEA861_DataBlockExtendedTag foundExtended = VLK4_CEA861_DataBlockExtendedTag_None;
        unsigned char foundLength = 0;
        status = GetCEA861DataBlockHeader(block, static_cast<unsigned char>(at), foundTag, foundExtended,
                                          foundLength);
        if (status <= 0)
        {
            return status;
        }
        // Ends the walk at an empty header. Without this, a stretch of such bytes would be stepped
        // through one by one and could be counted as blocks when any tag is accepted.
        if (foundTag == VLK4_CEA861_DataBlockTag_Any && foundLength == 0)
        {
            return status;
        }
        const bool match =
            tag == VLK4_CEA861_DataBlockTag_Any ||
            (tag == foundTag && (tag != VLK4_CEA861_DataBlockTag_Extended || extended == foundExtended));
        if (match)
        {
            if (matches == n)
            {
                offset = static_cast<unsigned char>(at);
                length = foundLength;
                return status;
            }
            matches++;
        }
        // The length does not include the header, hence the 1. A header of 0x23 at byte 4 is tag 1
        // with length 3, so the next header is at byte 8.
        at += foundLength + 1u;
    }
    return status;
}

// Splits a header byte: 0x65 is tag 3 with length 5. On a failed read the outputs are still
// written, with the Any tag and a length of 128, so a caller never sees stale values.
EKVStatus VLK4HDMIOutWidget::GetCEA861DataBlockHeader(unsigned char block, unsigned char offset,
                                                      VLK4_CEA861_DataBlockTag& tag,
                                                      VLK4_CEA861_DataBlockExtendedTag& extended,
                                                      unsigned char& length)
{
    unsigned char header = 0;
    EKVStatus status = GetEdidRegister(block, offset, header);
    if (status <= 0)
    {
        tag = VLK4_CEA861_DataBlockTag_Any;
        extended = VLK4_CEA861_DataBlockExtendedTag_None;
        length = cFailedLength;
        return status;
    }
    tag = static_cast<VLK4_CEA861_DataBlockTag>(header >> 5);
    length = header & 0x1F;
    extended = VLK4_CEA861_DataBlockExtendedTag_None;
    // The extended tag sits in the first byte after the header. With a length of 0 there is no
    // such byte, and reading it would pick up the header of the next block.
    if (tag == VLK4_CEA861_DataBlockTag_Extended && length > 0)
    {
        unsigned char next = 0;
        status = GetEdidRegister(block, static_cast<unsigned char>(offset + 1), next);
        if (status <= 0)
        {
            tag = VLK4_CEA861_DataBlockTag_Any;
            length = cFailedLength;
            return status;
        }
        extended = static_cast<VLK4_CEA861_DataBlockExtendedTag>(next);
    }
    return status;
}

// The single gate for EDID reads. Two blocks of 128 bytes fill the one-byte register address
// exactly: block 1, offset 3 is register 131, and block 1, offset 127 is 255. Block 2 would wrap
// round to the base block, so it is refused, as is cNoBlock.
EKVStatus VLK4HDMIOutWidget::GetEdidRegister(unsigned char block, unsigned char offset, unsigned char& byte)
{
    if (block > 1 || offset >= cBlockBytes)
    {
        return EKV_STATUS_BAD_PARAMETER;
    }
    if (!mpEdid)
    {
        return EKV_STATUS_FAILED;
    }
    return mpEdid->RegisterRead(static_cast<unsigned char>(block * cBlockBytes + offset), byte);
}

// Reads a stretch within one block, byte by byte. The range is clipped to the block without an
// error, so bytes of the buffer past the end stay unwritten and the caller has to preset them. A
// failing read stops the loop and leaves the earlier bytes in the buffer.
EKVStatus VLK4HDMIOutWidget::ReadEDIDRegisters(unsigned char block, unsigned char offset, unsigned int count,
                                               unsigned char* buffer)
{
    if (buffer == nullptr)
    {
        return EKV_STATUS_MISSING;
    }
    if (count == 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    const unsigned first = offset > cLastOffset ? cLastOffset : offset;
    // Compares the count with the room left, instead of adding first, so that a huge count cannot
    // overflow. From offset 120 with a count of 20, 19 exceeds the room of 7, so bytes 120 to 127
    // are read.
    const unsigned last = count - 1 > cLastOffset - first ? cLastOffset : first + count - 1;
    for (unsigned at = first; at <= last; at++)
    {
        const EKVStatus status = GetEdidRegister(block, static_cast<unsigned char>(at), buffer[at - first]);
        if (status <= 0)
        {
            return status;
        }
    }
    return EKV_STATUS_SUCCESS;
}
