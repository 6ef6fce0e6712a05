/*
 * Describes the Trivak Ultra product in constant tables and brings its hardware up. Initialize
 * sets up the product from its table; InitializeDeviceHardware then loads the FPGAs from files,
 * unless the control block says this is done, and starts the Aurora link of each occupied
 * expansion slot. The methods find their blocks by type and index through GetWidget. They share
 * mStatus as a log: Initialize and FirmwareFailure replace it, the bring-up steps append to it.
 * Build dates parsed while loading go into the control block, where the AE and VE queries read
 * them back.
 */
#include "vlk4/device/VLK4TrivakUltraDevice.h"

#include "ekvstuff/system/EKVDebug.h"
#include "ekvstuff/system/EKVTime.h"
#include "vlk4/common/VLK4BufferMemoryMgr.h"
#include "vlk4/device/VLK4DeviceBlockRow.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/VLK4DeviceRegistration.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/widgets/VLK4AESControlWidget.h"
#include "vlk4/widgets/VLK4AncExtractorV2Widget.h"
#include "vlk4/widgets/VLK4AncInserterV2Widget.h"
#include "vlk4/widgets/VLK4AudioBufferWidget.h"
#include "vlk4/widgets/VLK4BayerFramerWidget.h"
#include "vlk4/widgets/VLK4C763Widget.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4ConfigFPGAWidget.h"
#include "vlk4/widgets/VLK4DeBayerV2Widget.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4DualLinkInWidget.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4ExpansionSlotWidget.h"
#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"
#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutExpWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutTuWidget.h"
#include "vlk4/widgets/VLK4InterruptControlWidget.h"
#include "vlk4/widgets/VLK4LTCIOWidget.h"
#include "vlk4/widgets/VLK4LUT1DWidget.h"
#include "vlk4/widgets/VLK4NwlControlWidget.h"
#include "vlk4/widgets/VLK4PMBusWidget.h"
#include "vlk4/widgets/VLK4SDIInputV3Widget.h"
#include "vlk4/widgets/VLK4SDIOutputV3Widget.h"
#include "vlk4/widgets/VLK4Scaler4kWidget.h"
#include "vlk4/widgets/VLK4SequencerWidget.h"
#include "vlk4/widgets/VLK4SyncGeneratorV3Widget.h"
#include "vlk4/widgets/VLK4TUDeinterlacerWidget.h"
#include "vlk4/widgets/VLK4TrivakUltraControlWidget.h"

#include "vlk4/device/VLK4Scaler1DCT.h"

#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t cBoardID = 0x10271000;
// Group and severities handed to EKVDebug::Report by the reports in this file.
constexpr int32_t cReportGroup = 6;
constexpr int32_t cSeverityError = 3;
constexpr int32_t cSeverityInfo = 6;
constexpr unsigned cAllBits = 0xFFFFFFFF;

// Must end with a slash, because prepFPGAData puts the file name directly behind the folder.
constexpr const char* cDefaultFirmwareFolder = "/usr/ekv/firmware/";
constexpr const char* cAudioExpansionFile = "tuvi4audioexp.bit";
constexpr const char* cVideoExpansionFile = "tuvi4videoexp.bit";
constexpr const char* cScalerFile = "tuvi4scaler.bit";

// Configuration block and port of each FPGA.
constexpr unsigned long cExpansionConfigBlock = 2;
// Both expansion ports belong to configuration block 2. The scaler FPGAs use blocks 0 and 1
// instead, with ports 0 and 1 counted by the loop in loadFPGAs.
constexpr unsigned cAudioExpansionPort = 1;
constexpr unsigned cVideoExpansionPort = 2;
// Same number as the audio expansion port, but used for flash reads rather than for configuring.
constexpr unsigned cMainFlashPort = 1;
// Total number of tries for one file, the first included.
constexpr unsigned cLoadAttempts = 5;
// Bytes of 0xFF after the data clock the FPGA through its start-up.
constexpr size_t cLoadPadding = 16;

// A healthy link at each of its three ends.
constexpr unsigned cAuroraMainGood = 0x13F3F111;
// Compared with the status of both scaler cores, while the main value above is compared with the
// expansion slot's. All bits must match.
constexpr unsigned cAuroraScalerGood = 0x03F3F111;
// Good readings needed in a row; one bad reading starts the count again.
constexpr unsigned cAuroraGoodReadings = 2;
// Limits the resets for one slot; reaching it ends the attempt as a failure.
constexpr unsigned cAuroraMaxResets = 10;

// The first 13 bytes of a bit file must equal these before any header field is read; the 'a' field
// starts right behind them.
constexpr uint8_t cBitfileMagic[13] = {0x00, 0x09, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F,
                                       0xF0, 0x0F, 0xF0, 0x00, 0x00, 0x01};
// Both patterns must stay 8 bytes long, since parseBitfileHeader compares exactly 8.
constexpr uint8_t cSyncSpartan3[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x30, 0xA1};
constexpr uint8_t cSyncOther[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x55, 0x66};

// Where the sync pattern lies after the 'e' field, by the first two characters of the part name.
struct SyncRule
{
    // Exactly two characters, because the part name's first two are compared with the whole
    // string.
    const char* family;
    // Counted from the 'e' key byte itself, not from the end of the field's header.
    size_t offset;
    const uint8_t* pattern;
};
// The families differ from one another, so at most one row matches a part name and the order of
// the rows has no effect.
constexpr SyncRule cSyncRules[] = {
    {"3s", 33, cSyncSpartan3},
    {"6s", 17, cSyncOther},
    {"6v", 49, cSyncOther},
    {"5v", 49, cSyncOther},
};
// Used when no family matches. Offset 5 skips the key byte and the four bytes after it.
constexpr SyncRule cSyncDefault = {"", 5, cSyncOther};

// A header field: its key byte and a big-endian length of two bytes, then the NUL-terminated text.
bool ReadTextField(const uint8_t* bytes, size_t size, size_t& position, char key, std::string& text)
{
    // The key and the length need three bytes. This is tested first, so that a file cut short is
    // not read past its end.
    if (position + 3 > size || bytes[position] != static_cast<uint8_t>(key))
    {
        return false;
    }
    // The high byte comes first: 0x00 0x0B is a length of 11, such as ten characters of a date and
    // the closing NUL.
    const size_t length = static_cast<size_t>(bytes[position + 1]) << 8 | bytes[position + 2];
    const size_t start = position + 3;
    // The length counts the NUL, so 0 is malformed and would make the last index point before the
    // text. Requiring a NUL as the last byte is what keeps the assignment below inside the buffer.
    if (length == 0 || start + length > size || bytes[start + length - 1] != 0)
    {
        return false;
    }
    text.assign(reinterpret_cast<const char*>(bytes + start));
    // Moves on past the NUL to the next key byte. On failure the position stays where it was.
    position = start + length;
    return true;
}

// The digits of the text in the pattern as BCD nibbles, most significant first; 0 unless all are there.
unsigned DigitsToBCD(const std::string& text, const char* pattern, int count)
{
    // Eight slots whatever the count, because sscanf below is handed eight pointers; a pattern
    // with six digits leaves the last two unused.
    int digits[8] = {};
    const int read = std::sscanf(text.c_str(), pattern, &digits[0], &digits[1], &digits[2], &digits[3],
                                 &digits[4], &digits[5], &digits[6], &digits[7]);
    // A text that stops matching early gives fewer digits, and the whole result becomes 0 rather
    // than a partial date.
    if (read != count)
    {
        return 0;
    }
    unsigned word = 0;
    for (int i = 0; i < count; i++)
    {
        // Each digit moves the earlier ones up by one nibble: "2015/07/21" gives 0x20150721, and
        // "13:45:02" gives 0x134502.
        word = word << 4 | static_cast<unsigned>(digits[i] & 0xF);
    }
    return word;
}

// The reverse of DigitsToBCD for dates: 0x20150721 prints as 2015/07/21. A date of 0, which the
// parser leaves for an unreadable header, prints as 0000/00/00.
std::string DateText(unsigned date)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%1d%1d%1d%1d/%1d%1d/%1d%1d", (date >> 28) & 0xF, (date >> 24) & 0xF,
                  (date >> 20) & 0xF, (date >> 16) & 0xF, (date >> 12) & 0xF, (date >> 8) & 0xF,
                  (date >> 4) & 0xF, date & 0xF);
    return text;
}

// Takes six nibbles, so 0x134502 prints as 13:45:02; the top eight bits are ignored.
std::string TimeText(unsigned time)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%1d%1d:%1d%1d:%1d%1d", (time >> 20) & 0xF, (time >> 16) & 0xF,
                  (time >> 12) & 0xF, (time >> 8) & 0xF, (time >> 4) & 0xF, time & 0xF);
    return text;
}

// No prefix and no leading zeros, so 0x03F3F111 appears in the log as 3f3f111. Eight digits and
// the NUL fit the buffer for a 32-bit value.
std::string Hex(unsigned value)
{
    char text[16];
    std::snprintf(text, sizeof(text), "%x", value);
    return text;
}

// The blocks of the board, where the two numbers in a row are the first index and the count. The
// two Frame Buffer Play rows share a type and continue its numbering, 0 to 3 and then 4 to 5. The
// code below relies on some rows: three FPGA Config blocks (0 to 2), two Expansion Slots, two 4K
// scalers and one Trivak Ultra Control. It also casts these to the classes named here, so changing
// a class in a row makes its lookups come back null.
constexpr VLK4DeviceBlockRow cBlocks[] = {
    {VLK4_WidgetType_AESControl,
     &VLK4CreateBlock<VLK4AESControlWidget>,
     0,
     1,
     "AES Control",
     "Widget controls the AES audio input and output ports",
     false,
     VLK4_Feature_AESControlWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_AudioBuffer,
     &VLK4CreateBlock<VLK4AudioBufferWidget>,
     0,
     1,
     "Audio Buffer",
     "Widget controls audio capture/playback from frame buffer memory",
     false,
     VLK4_Feature_AudioBufferWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_DeBayer,
     &VLK4CreateBlock<VLK4DeBayerV2Widget>,
     0,
     4,
     "DeBayer",
     "Widget controls bayer to rgb conversion",
     false,
     VLK4_Feature_DeBayerWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_BayerFramer,
     &VLK4CreateBlock<VLK4BayerFramerWidget>,
     0,
     2,
     "Bayer Framer",
     "Widget frames bayer bayer data for capture",
     false,
     VLK4_Feature_BayerFramerWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_CSC,
     &VLK4CreateBlock<VLK4CSCWidget>,
     0,
     8,
     "Color Converter",
     "Widget provides interface to the Color Space Converter - VP1 hardware block.",
     true,
     VLK4_Feature_CSCWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_ConfigFPGA,
     &VLK4CreateBlock<VLK4ConfigFPGAWidget>,
     0,
     3,
     "FPGA Config",
     "Widget provides interface to FPGA flash and configuration block.",
     false,
     VLK4_Feature_ConfigFPGAWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_DmaIO,
     &VLK4CreateBlock<VLK4DmaIO>,
     0,
     1,
     "DMA IO",
     "DMA I/O",
     false,
     VLK4_Feature_VideoRegisterBase,
     VLK4BlockBase::None,
     {}},
    {VLK4_WidgetType_DualLinkIn,
     &VLK4CreateBlock<VLK4DualLinkInWidget>,
     0,
     4,
     "Dual Link In",
     "Widget provides interface to the Dual Link Input 1+2 hardware block.",
     false,
     VLK4_Feature_DualLinkInWidget,
     VLK4BlockBase::Video,
     {"Bus_A", "Bus_A", "Bus_B", "Bus_B"}},
    {VLK4_WidgetType_DualLinkOut,
     &VLK4CreateBlock<VLK4DualLinkOutWidget>,
     0,
     4,
     "Dual Link Out",
     "Widget provides interface to the Dual Link Output 1+2 hardware block.",
     false,
     VLK4_Feature_DualLinkOutWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_ExpansionSlot,
     &VLK4CreateBlock<VLK4ExpansionSlotWidget>,
     0,
     2,
     "Expansion Slot",
     "Widget provides interface to the expansion slot hardware block.",
     false,
     VLK4_Feature_ExpansionSlotWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferPlay,
     &VLK4CreateBlock<VLK4FrameBufferPlayWidget>,
     0,
     4,
     "Frame Buffer Play",
     "Playout frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferPlayWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferPlay,
     &VLK4CreateBlock<VLK4FrameBufferPlayWidget>,
     4,
     2,
     "Frame Buffer Play (HDMI)",
     "Playout frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferPlayWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferCapture,
     &VLK4CreateBlock<VLK4FrameBufferCaptureWidget>,
     0,
     4,
     "Frame Buffer Capture",
     "Capture frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferCaptureWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_TrivakUltraControl,
     &VLK4CreateBlock<VLK4TrivakUltraControlWidget>,
     0,
     1,
     "Trivak Ultra Control",
     "Widget provides interface to the Trivak Ultra control hardware block.",
     false,
     VLK4_Feature_TrivakUltraControlWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_LUT1D,
     &VLK4CreateBlock<VLK4LUT1DWidget>,
     0,
     4,
     "LUT 1D",
     "Widget provides interface to the 1D LUT 0 hardware block.",
     true,
     VLK4_Feature_LUT1DWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_PMBus,
     &VLK4CreateBlock<VLK4PMBusWidget>,
     0,
     1,
     "PM Bus",
     "Widget controls the power management bus",
     false,
     VLK4_Feature_PMBusWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_Scaler4k,
     &VLK4CreateBlock<VLK4Scaler4kWidget>,
     0,
     2,
     "Scaler 4k",
     "Widget controls the 4k scaler",
     false,
     VLK4_Feature_Scaler4kWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_SDIInput,
     &VLK4CreateBlock<VLK4SDIInputV3Widget>,
     0,
     4,
     "SDI In",
     "Widget provides interface to the SDI Input 0 hardware block.",
     true,
     VLK4_Feature_SDIInputWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_SDIOutput,
     &VLK4CreateBlock<VLK4SDIOutputV3Widget>,
     0,
     4,
     "SDI Out",
     "Widget provides interface to the SDI Output 0 hardware block.",
     true,
     VLK4_Feature_SDIOutputWidget,
     VLK4BlockBase::Video,
     {"Bus_C", "Bus_C", "Bus_D", "Bus_D"}},
    {VLK4_WidgetType_SyncGenerator,
     &VLK4CreateBlock<VLK4SyncGeneratorV3Widget>,
     0,
     1,
     "Sync Generator",
     "Widget provides interface to the Sync Generator hardware block.",
     false,
     VLK4_Feature_SyncGeneratorWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_LTCIO,
     &VLK4CreateBlock<VLK4LTCIOWidget>,
     0,
     1,
     "LTC I/O",
     "Widget provides interface to the LTC I/O hardware block.",
     false,
     VLK4_Feature_LTCIOWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_AncInserter,
     &VLK4CreateBlock<VLK4AncInserterV2Widget>,
     0,
     1,
     "ANC Inserter",
     "Widget provides interface to the v2 ANC Inserter hardware block.",
     false,
     VLK4_Feature_AncInserterWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_AncExtractor,
     &VLK4CreateBlock<VLK4AncExtractorV2Widget>,
     0,
     1,
     "ANC Extractor",
     "Widget provides interface to the v2 ANC Extractor hardware block.",
     false,
     VLK4_Feature_AncExtractorWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_InterruptControl,
     &VLK4CreateBlock<VLK4InterruptControlWidget>,
     0,
     2,
     "Interrupt Control",
     "Widget provides interface to the interrupt control hardware block.",
     false,
     VLK4_Feature_InterruptControlWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_HDMI4kOut,
     &VLK4CreateBlock<VLK4HDMI4kOutTuWidget>,
     0,
     1,
     "HDMI 4k Out",
     "Widget controls the HDMI 4k output",
     false,
     VLK4_Feature_HDMI4kOutWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_HDMI4kOutExp,
     &VLK4CreateBlock<VLK4HDMI4kOutExpWidget>,
     0,
     1,
     "HDMI 4k Out Exp",
     "Widget controls the HDMI 4k output video expansion",
     false,
     VLK4_Feature_HDMI4kOutExpWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_C763If,
     &VLK4CreateBlock<VLK4TUDeinterlacerWidget>,
     0,
     1,
     "TU De-interlacer Widget",
     "Widget provides interface to the C763 chip and xpoints.",
     false,
     VLK4_Feature_C763IfWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_C763,
     &VLK4CreateBlock<VLK4C763Widget>,
     0,
     1,
     "De-interlacer Widget",
     "Widget provides interface to the C763 de-interlacer",
     false,
     VLK4_Feature_C763Widget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_NwlControl,
     &VLK4CreateBlock<VLK4NwlControlWidget>,
     0,
     1,
     "NWL Control Widget",
     "Widget provides interface to the nwl pci engine",
     false,
     VLK4_Feature_NwlRegisterBase,
     VLK4BlockBase::Absolute,
     {}},
    {VLK4_WidgetType_Sequencer,
     &VLK4CreateBlock<VLK4SequencerWidget>,
     0,
     4,
     "Sequencer",
     "Widget provides interface to the sequencer virtual hardware.",
     false,
     VLK4_Feature_SequencerWidget,
     VLK4BlockBase::Virtual,
     {}},
};
// One variant: the device name, its type and the feature table that goes with it.
constexpr VLK4DeviceProduct::Variant cVariants[] = {
    {"TrivakUltra", VLK4_DeviceType_TrivakUltra, VLK4_FeatureTable_TrivakUltraMain, false},
};

// Ties the variants and the block rows together; the three lists after the blocks are empty for
// this product. The sizes come from the arrays, so a new row needs no count to be changed.
constexpr VLK4DeviceProduct cProduct = {
    cVariants,
    std::size(cVariants),
    {cBlocks, std::size(cBlocks)},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    true,
    cBoardID,
};

} // namespace

// Static, so it is shared by all devices of this class. It is read each time loadFPGAs runs, so a
// change applies from the next load on.
std::string VLK4TrivakUltraDevice::sFirmwareFolder = cDefaultFirmwareFolder;

// The path buffers stay empty strings until prepFPGAData fills them.
VLK4TrivakUltraDevice::VLK4TrivakUltraDevice() : mAudioExpansionPath{}, mVideoExpansionPath{}, mScalerPath{}
{
    mStatus = "Not initialized";
}

VLK4TrivakUltraDevice::~VLK4TrivakUltraDevice() = default;

// The table is a constant of static lifetime, so the reference stays valid for the whole run.
const VLK4DeviceProduct& VLK4TrivakUltraDevice::Table()
{
    return cProduct;
}

// Sets up the product's blocks. It must succeed before the hardware methods, which look those
// blocks up.
EKVStatus VLK4TrivakUltraDevice::Initialize()
{
    // The failure text is set beforehand, so the early return needs no message of its own.
    mStatus = "Widget instantiation - failed\n";
    const EKVStatus status = InitializeProduct(Table());
    if (status < 1)
    {
        return status;
    }
    // Replaces the failure text and starts the log to which the bring-up steps append.
    mStatus = "Widget instantiation - OK\n";
    return EKV_STATUS_SUCCESS;
}

// Tests whether the board answers by reading one register whose place comes from the device
// features. The value is not interpreted further: anything but all ones counts as an answer.
EKVStatus VLK4TrivakUltraDevice::GetHardwareStatus()
{
    // Folds a missing device control and a missing cache into one test; past it, mpDeviceControl
    // is known to be set.
    VLK4RegisterCache* cache = mpDeviceControl != nullptr ? mpDeviceControl->GetRegisterCache() : nullptr;
    if (cache == nullptr)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: Register cache not found", "GetHardwareStatus");
        return EKV_STATUS_FAILED;
    }
    VLK4DeviceFeatures* features = mpDeviceControl->GetDeviceFeatures();
    if (features == nullptr)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: Device features not found", "GetHardwareStatus");
        return EKV_STATUS_FAILED;
    }
    // Without this test a missing feature would fall back to the default of 0, and register 0
    // would be read instead.
    if (!features->QueryExist(VLK4_Feature_HardwareStatusRegisterOffset))
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: Hardware status register offset not found",
                         "GetHardwareStatus");
        return EKV_STATUS_FAILED;
    }
    const unsigned reg =
        static_cast<unsigned>(features->QueryInteger(VLK4_Feature_HardwareStatusRegisterOffset, 0));
    unsigned value = 0;
    const EKVStatus status = cache->RegisterRead(reg, &value, cAllBits, 0);
    // Kept apart from the other failures, so that a caller can tell disabled hardware from a read
    // that went wrong.
    if (status == EKV_STATUS_NOT_READY)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: Hardware is disabled", "GetHardwareStatus");
        return EKV_STATUS_NOT_READY;
    }
    if (status < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: Failed to read hardware status register",
                         "GetHardwareStatus");
        return EKV_STATUS_FAILED;
    }
    // A PCI read that no device answers comes back as all ones, so this value means failure even
    // though the read itself reported success.
    if (value == cAllBits)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: Hardware PCI register read failed", "GetHardwareStatus");
        return EKV_STATUS_FAILED;
    }
    return EKV_STATUS_SUCCESS;
}

namespace
{
// Null both when the block does not exist and when it is of another class, so callers need a
// single test.
VLK4TrivakUltraControlWidget* ControlBlock(VLK4Device& device)
{
    return dynamic_cast<VLK4TrivakUltraControlWidget*>(
        device.GetWidget(VLK4_WidgetType_TrivakUltraControl, 0));
}
} // namespace

// Fetches the flag by which InitializeDeviceHardware decides whether to load the FPGAs. The
// missing-device and missing-block exits leave the argument untouched, so callers should give it a
// value first.
EKVStatus VLK4TrivakUltraDevice::IsHardwareInitialized(bool& initialized)
{
    // Tested ahead of the lookup, so a closed device has a status of its own and is not reported
    // as a missing block.
    if (!IsOpen())
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: Hardware Init test called before device is opened",
                         "IsHardwareInitialized");
        return EKV_STATUS_NOT_OPEN;
    }
    VLK4TrivakUltraControlWidget* control = ControlBlock(*this);
    if (control == nullptr)
    {
        EKVDebug::Report(cReportGroup, cSeverityInfo, __FILE__, __LINE__,
                         "VLK4Device::%s: Trivak device control widget not found", "IsHardwareInitialized");
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = control->GetHardwareInitialized(initialized);
    // Any positive status is reduced to plain success; zero and negative ones are passed on as
    // they are.
    if (status > 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVDebug::Report(cReportGroup, cSeverityInfo, __FILE__, __LINE__,
                     "VLK4Device::%s: Hardware Init virtual register not found", "IsHardwareInitialized");
    return status;
}

// Stores the flag that IsHardwareInitialized reads, with the same checks and results. A true value
// makes a later InitializeDeviceHardware skip the FPGA loading; that method does not set the flag
// itself.
EKVStatus VLK4TrivakUltraDevice::SetHardwareInitialized(bool initialized)
{
    if (!IsOpen())
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: Hardware Init test called before device is opened",
                         "SetHardwareInitialized");
        return EKV_STATUS_NOT_OPEN;
    }
    VLK4TrivakUltraControlWidget* control = ControlBlock(*this);
    if (control == nullptr)
    {
        EKVDebug::Report(cReportGroup, cSeverityInfo, __FILE__, __LINE__,
                         "VLK4Device::%s: Trivak device control widget not found", "SetHardwareInitialized");
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = control->SetHardwareInitialized(initialized);
    if (status > 0)
    {
        return EKV_STATUS_SUCCESS;
    }
    EKVDebug::Report(cReportGroup, cSeverityInfo, __FILE__, __LINE__,
                     "VLK4Device::%s: Hardware Init virtual register not found", "SetHardwareInitialized");
    return status;
}

// Brings the board up in two steps, FPGAs first and link second. It stops at the first failure and
// returns that status, with the steps so far logged in mStatus.
EKVStatus VLK4TrivakUltraDevice::InitializeDeviceHardware()
{
    // False is the cautious start: loading is skipped only when the control block says that it has
    // been done.
    bool initialized = false;
    EKVStatus status = IsHardwareInitialized(initialized);
    if (status < 1)
    {
        return status;
    }
    if (!initialized)
    {
        status = loadFPGAs();
        if (status < 1)
        {
            return status;
        }
    }
    // Runs even when loading was skipped. It has to follow the loading, because two of the three
    // link ends are checked through the scaler cores, whose FPGAs are loaded above.
    status = initAurora();
    if (status < 1)
    {
        return status;
    }
    mStatus += "Hardware initialized - OK";
    return EKV_STATUS_SUCCESS;
}

// Joins folder and file name, for example /usr/ekv/firmware/tuvi4scaler.bit. A result longer than
// cPathSize is cut off but still terminated, and loadFPGA then tries to open the shortened path.
void VLK4TrivakUltraDevice::prepFPGAData()
{
    std::snprintf(mAudioExpansionPath, cPathSize, "%s%s", sFirmwareFolder.c_str(), cAudioExpansionFile);
    std::snprintf(mVideoExpansionPath, cPathSize, "%s%s", sFirmwareFolder.c_str(), cVideoExpansionFile);
    std::snprintf(mScalerPath, cPathSize, "%s%s", sFirmwareFolder.c_str(), cScalerFile);
}

// Loads the audio expansion, the video expansion and then the scaler FPGAs of each occupied slot.
// The first failure ends the run; FPGAs loaded before it are not undone, and the log names the one
// that failed.
EKVStatus VLK4TrivakUltraDevice::loadFPGAs()
{
    prepFPGAData();
    // May be null. The FPGAs are still loaded then, but their build dates are not recorded.
    VLK4TrivakUltraControlWidget* control = ControlBlock(*this);
    // These three are reused by each load, so a date and time must be stored before the next call
    // overwrites them.
    std::string text;
    unsigned date = 0;
    unsigned time = 0;

    EKVStatus status =
        loadFPGA(mAudioExpansionPath, cExpansionConfigBlock, cAudioExpansionPort, text, date, time);
    if (status < 1)
    {
        mStatus += "Audio expansion FPGA - load FAILED\n";
        return status;
    }
    // Stored for GetAEFirmwareDate. Both values are 0 when the file loaded but its header could
    // not be read.
    if (control != nullptr)
    {
        control->SetAEFirmwareDate(date);
        control->SetAEFirmwareTime(time);
    }
    status = loadFPGA(mVideoExpansionPath, cExpansionConfigBlock, cVideoExpansionPort, text, date, time);
    if (status < 1)
    {
        mStatus += "Video expansion FPGA - load FAILED\n";
        return status;
    }
    if (control != nullptr)
    {
        control->SetVEFirmwareDate(date);
        control->SetVEFirmwareTime(time);
    }

    // Each expansion slot with a board: the two FPGAs of its 4K scaler, from the configuration block of
    // the slot's number.
    for (unsigned slot = 0; slot < 2; slot++)
    {
        auto* slotBlock =
            dynamic_cast<VLK4ExpansionSlotWidget*>(GetWidget(VLK4_WidgetType_ExpansionSlot, slot));
        // A missing block is an error, unlike a missing board, which merely skips the slot.
        if (slotBlock == nullptr)
        {
            EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                             slot == 0 ? "VLK4TrivakUltraDevice::%s: Expansion Slot Widget 0 not found"
                                       : "VLK4TrivakUltraDevice::%s: Expansion Slot Widget 1 not found",
                             "loadFPGAs");
            return EKV_STATUS_FAILED;
        }
        // The call's status is not looked at, so false must be the start value: a slot counts as
        // empty unless the block says otherwise.
        bool present = false;
        slotBlock->isBoardPresent(present);
        if (!present)
        {
            continue;
        }
        for (unsigned port = 0; port < 2; port++)
        {
            // The slot number doubles as the configuration block number, so slot 1 port 0 is block
            // 1 port 0. All four possible loads use the same file, and the date and time they give
            // are not kept.
            status = loadFPGA(mScalerPath, slot, port, text, date, time);
            if (status < 1)
            {
                mStatus +=
                    "Scaler " + std::to_string(slot) + " FPGA " + std::to_string(port) + " - load FAILED\n";
                return status;
            }
        }
    }
    mStatus += "FPGAs loaded - OK\n";
    return EKV_STATUS_SUCCESS;
}

// Reads the whole file into memory, configures one FPGA with it and then fills text, date and time
// from its header. On failure those three arguments keep the values they had.
EKVStatus VLK4TrivakUltraDevice::loadFPGA(const char* path, unsigned long block, unsigned port,
                                          std::string& text, unsigned& date, unsigned& time)
{
    auto* config = dynamic_cast<VLK4ConfigFPGAWidget*>(GetWidget(VLK4_WidgetType_ConfigFPGA, block));
    // Looked up before the file is opened, so this exit has nothing to close.
    if (config == nullptr)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: FPGA Widget %d not found", "loadFPGA",
                         static_cast<int>(block));
        return EKV_STATUS_FAILED;
    }
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: Cannot open bit file %s", "loadFPGA", path);
        return EKV_STATUS_READ_FAILED;
    }
    // Stays -1 if seeking fails, so a failed seek, a failed ftell and an empty file all end in the
    // test below.
    long size = -1;
    if (std::fseek(file, 0, SEEK_END) == 0)
    {
        size = std::ftell(file);
        // Back to the start, or the read below would begin at the end of the file and deliver
        // nothing.
        std::rewind(file);
    }
    if (size <= 0)
    {
        std::fclose(file);
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: bit file %s is empty", "loadFPGA", path);
        return EKV_STATUS_READ_FAILED;
    }
    const size_t fileSize = static_cast<size_t>(size);
    // Filled with 0xFF first; the read overwrites the first fileSize bytes, and the last 16 keep
    // the padding. A file of 1000 bytes is sent as 1016.
    std::vector<uint8_t> buffer(fileSize + cLoadPadding, 0xFF);
    const size_t read = std::fread(buffer.data(), 1, fileSize, file);
    // Closed before the count is tested, so both outcomes release the file.
    std::fclose(file);
    if (read != fileSize)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: Error reading bit stream file %s", "loadFPGA", path);
        return EKV_STATUS_READ_FAILED;
    }
    // Each attempt sends the same buffer again from the start, without a pause and without
    // rereading the file.
    for (unsigned attempt = 0; attempt < cLoadAttempts; attempt++)
    {
        // The size passed includes the padding. The header parser gets fileSize instead, so the
        // padding cannot be taken for part of the header.
        if (config->ConfigureFPGA(port, buffer.data(), static_cast<unsigned>(buffer.size())) > 0)
        {
            // The header only names the build; a loaded file counts whatever it says.
            parseBitfileHeader(buffer.data(), fileSize, text, date, time);
            EKVDebug::Report(cReportGroup, cSeverityInfo, __FILE__, __LINE__,
                             "VLK4TrivakUltraDevice::%s Loaded FPGA file %s", "loadFPGA", path);
            return EKV_STATUS_SUCCESS;
        }
    }
    EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                     "VLK4TrivakUltraDevice::%s: Error loading FPGA %s", "loadFPGA", path);
    return EKV_STATUS_FAILED;
}

// Checks the start of a bit file and takes the build date and time from it. The fields must follow
// one another as 'a' design, 'b' part, 'c' date, 'd' time and 'e' data. Used on whole files by
// loadFPGA and on the first bytes of the flash by GetFirmwareDate.
EKVStatus VLK4TrivakUltraDevice::parseBitfileHeader(const uint8_t* bytes, size_t size, std::string& text,
                                                    unsigned& date, unsigned& time)
{
    // Set before any check, so that every failure leaves zeros and "  unknown". Both callers
    // ignore the status and depend on this.
    date = 0;
    time = 0;
    text = "  unknown";
    // The null and size tests must come first, since memcmp reads 13 bytes without checking.
    if (bytes == nullptr || size < sizeof(cBitfileMagic) ||
        std::memcmp(bytes, cBitfileMagic, sizeof(cBitfileMagic)) != 0)
    {
        return EKV_STATUS_FAILED;
    }
    size_t position = sizeof(cBitfileMagic);
    std::string design;
    std::string part;
    std::string dateText;
    std::string timeText;
    // Evaluated from left to right, each call starting where the one before it ended; the first
    // bad field stops the rest.
    if (!ReadTextField(bytes, size, position, 'a', design) ||
        !ReadTextField(bytes, size, position, 'b', part) ||
        !ReadTextField(bytes, size, position, 'c', dateText) ||
        !ReadTextField(bytes, size, position, 'd', timeText))
    {
        return EKV_STATUS_FAILED;
    }
    const size_t e = position;
    // Five bytes must be there, the key and the four that follow it. Those four are not
    // interpreted.
    if (e + 5 > size || bytes[e] != 'e')
    {
        return EKV_STATUS_FAILED;
    }
    SyncRule rule = cSyncDefault;
    for (const SyncRule& candidate : cSyncRules)
    {
        // Comparing two characters is enough: a part name starting with "6v" picks offset 49. An
        // empty name matches no family and keeps the default.
        if (part.compare(0, 2, candidate.family) == 0)
        {
            rule = candidate;
        }
    }
    // The range is tested before the comparison. With 'e' at byte 100 and offset 49, bytes 149 to
    // 156 are compared, so at least 157 must be present. A buffer holding just the start of a file
    // has to reach that far.
    if (e + rule.offset + 8 > size || std::memcmp(bytes + e + rule.offset, rule.pattern, 8) != 0)
    {
        return EKV_STATUS_FAILED;
    }
    // Keeps the two strings as the file spells them, even if the conversion below cannot read
    // them.
    text = " Date: " + dateText + " Time: " + timeText;
    // A text of another shape gives 0 here while the header still counts as valid.
    date = DigitsToBCD(dateText, "%1d%1d%1d%1d/%1d%1d/%1d%1d", 8);
    time = DigitsToBCD(timeText, "%1d%1d:%1d%1d:%1d%1d", 6);
    return EKV_STATUS_SUCCESS;
}

// Slot 0 comes first, and its failure returns without trying slot 1. An empty slot counts as a
// success and does not hold up the other.
EKVStatus VLK4TrivakUltraDevice::initAurora()
{
    const EKVStatus status = initAuroraSlot(0);
    if (status < 1)
    {
        return status;
    }
    return initAuroraSlot(1);
}

// Finds the two blocks of the slot and lets initAuroraIF do the work. The scaler block has the
// slot's number, so slot 1 uses 4K scaler 1.
EKVStatus VLK4TrivakUltraDevice::initAuroraSlot(unsigned slot)
{
    auto* slotBlock = dynamic_cast<VLK4ExpansionSlotWidget*>(GetWidget(VLK4_WidgetType_ExpansionSlot, slot));
    if (slotBlock == nullptr)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: Expansion Slot Widget not found", "initAuroraSlot");
        return EKV_STATUS_FAILED;
    }
    // As in loadFPGAs, the slot counts as empty unless the block sets this to true.
    bool present = false;
    slotBlock->isBoardPresent(present);
    // Leaves before the scaler is looked up, so an empty slot needs no scaler block.
    if (!present)
    {
        return EKV_STATUS_SUCCESS;
    }
    auto* scaler = dynamic_cast<VLK4Scaler4kWidget*>(GetWidget(VLK4_WidgetType_Scaler4k, slot));
    if (scaler == nullptr)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: Scaler Widget not found", "initAuroraSlot");
        return EKV_STATUS_FAILED;
    }
    const EKVStatus status = initAuroraIF(slotBlock, scaler, slot);
    if (status < 1)
    {
        mStatus += "Aurora slot " + std::to_string(slot) + " - initialization FAILED\n";
    }
    return status;
}

// Reads the link's three ends until two readings in a row are good, and resets the whole link
// after each bad one. Each pass raises either good or resets, so the loop ends. The resets sleep
// between steps, so a bad link blocks the caller for the whole series.
EKVStatus VLK4TrivakUltraDevice::initAuroraIF(VLK4ExpansionSlotWidget* slotBlock, VLK4Scaler4kWidget* scaler,
                                              unsigned slot)
{
    VLK4Scaler1DCT* lh = scaler->GetLHScaler();
    VLK4Scaler1DCT* th = scaler->GetTHScaler();
    unsigned resets = 0;
    unsigned good = 0;
    for (;;)
    {
        // The statuses of the reads are not tested. Starting from 0 makes a read that delivers
        // nothing count as a bad reading, since 0 is neither good value.
        unsigned main = 0;
        unsigned lhStatus = 0;
        unsigned thStatus = 0;
        slotBlock->GetAuroraStatus(main);
        lh->GetAuroraStatus(lhStatus);
        th->GetAuroraStatus(thStatus);
        if (main == cAuroraMainGood && lhStatus == cAuroraScalerGood && thStatus == cAuroraScalerGood)
        {
            good++;
            if (good >= cAuroraGoodReadings)
            {
                break;
            }
            // Reads again at once, without a pause and without a reset.
            continue;
        }
        // Logs all three values, so that the log shows which end was not ready: an end that reads
        // 3f3f111 for a scaler core was good.
        const std::string line = "Aurora slot " + std::to_string(slot) + " fail: main=" + Hex(main) +
                                 " lh=" + Hex(lhStatus) + " th=" + Hex(thStatus) + "\n";
        mStatus += line;
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__, "VLK4TrivakUltraDevice::%s: %s",
                         "initAuroraIF", line.c_str());
        // Reset the link from the scaler's far end inwards and release it in the same order.
        th->SetAuroraReset(true);
        EKVTime::Sleep(100);
        lh->SetAuroraReset(true);
        EKVTime::Sleep(100);
        slotBlock->SetAuroraReset(true);
        EKVTime::Sleep(100);
        th->SetAuroraReset(false);
        EKVTime::Sleep(100);
        lh->SetAuroraReset(false);
        EKVTime::Sleep(100);
        slotBlock->SetAuroraReset(false);
        // Longer than the pauses between the steps, to let the released link settle before it is
        // read again.
        EKVTime::Sleep(1000);
        resets++;
        // Good readings must be consecutive, so one from before the reset no longer counts.
        good = 0;
        // The link may recover after up to nine resets; the tenth ends the loop with good at 0,
        // which is a failure below.
        if (resets >= cAuroraMaxResets)
        {
            break;
        }
    }
    // Tells the two ways out of the loop apart: the limit on resets leaves good at 0.
    if (good >= cAuroraGoodReadings)
    {
        // A link that was good from the start logs a retry count of 0.
        mStatus += "Aurora slot " + std::to_string(slot) + " retry count=" + std::to_string(resets) + "\n";
        return EKV_STATUS_SUCCESS;
    }
    EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                     "VLK4TrivakUltraDevice::%s: Aurora interface (%d) init FAILURE", "initAuroraIF",
                     static_cast<int>(slot));
    return EKV_STATUS_FAILED;
}

// Replaces mStatus instead of appending, so the log of earlier steps is gone after a failed query.
// The operation's name goes into the report but not into the status text.
void VLK4TrivakUltraDevice::FirmwareFailure(const char* operation, const char* message)
{
    mStatus = message;
    EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__, "VLK4TrivakUltraDevice::%s: %s",
                     operation, message);
}

// Joins two sources: the version comes from the control block and the date from the flash. The
// result reads like "Firmware Version=35 Date: 2015/07/21 Time: 13:45:02", with the spaces
// supplied by the parts.
std::string VLK4TrivakUltraDevice::GetFirmwareInfo()
{
    return "Firmware " + GetFirmwareVersion() + GetFirmwareDate();
}

// Failures come back as text for display, not as a status; the reason is left in mStatus.
std::string VLK4TrivakUltraDevice::GetFirmwareVersion()
{
    VLK4TrivakUltraControlWidget* control = ControlBlock(*this);
    if (control == nullptr)
    {
        FirmwareFailure("GetFirmwareVersion", "ERROR:  VLK4TrivakUltraControlWidget not found");
        return "  unknown";
    }
    unsigned version = 0;
    if (control->GetFirmwareVersion(version) < 1)
    {
        FirmwareFailure("GetFirmwareVersion", "ERROR:  Could not read firmware version");
        return "  unknown";
    }
    // Bits 28, 29 and 31 together mark the safe-boot image.
    constexpr unsigned cSafeboot = 0xB0000000;
    std::string text = "Version=";
    // Compared with the whole mask, because a non-zero result alone would accept one or two of the
    // three bits.
    if ((version & cSafeboot) == cSafeboot)
    {
        text += " Safeboot - ";
    }
    // The low 12 bits in decimal: 0xB0000023 gives "Version= Safeboot - 35" and 0x00000023 gives
    // "Version=35".
    return text + std::to_string(version & 0xFFF);
}

// Takes the date from the bit file header stored at the start of the main flash, through the same
// parser that loadFPGA uses for files.
std::string VLK4TrivakUltraDevice::GetFirmwareDate()
{
    auto* config =
        dynamic_cast<VLK4ConfigFPGAWidget*>(GetWidget(VLK4_WidgetType_ConfigFPGA, cExpansionConfigBlock));
    if (config == nullptr)
    {
        FirmwareFailure("GetFirmwareDate", "ERROR:  VLK4ConfigFPGAWidget not found");
        return "  unknown";
    }
    // Must be large enough for the whole header up to and including the sync pattern, or the
    // parser rejects it and the date reads as unknown.
    uint8_t header[256] = {};
    if (config->ReadFlash(cMainFlashPort, 0, header, sizeof(header)) < 1)
    {
        FirmwareFailure("GetFirmwareDate", "Read Flash - FAILED");
        return "  unknown";
    }
    std::string text;
    unsigned date = 0;
    unsigned time = 0;
    // The status can be ignored, since the parser has already put "  unknown" in the text if it
    // fails.
    parseBitfileHeader(header, sizeof(header), text, date, time);
    return text;
}

// Version and date both come from the control block. The date is the one loadFPGAs stored from the
// audio expansion file.
std::string VLK4TrivakUltraDevice::GetAEFirmwareInfo()
{
    return "AE Firmware " + GetAEFirmwareVersion() + GetAEFirmwareDate();
}

// The same for the video expansion FPGA, whose date is stored right after its own load.
std::string VLK4TrivakUltraDevice::GetVEFirmwareInfo()
{
    return "VE Firmware " + GetVEFirmwareVersion() + GetVEFirmwareDate();
}

// Like GetFirmwareVersion, but without the safe-boot test and with "Version=" in the error texts
// too, as the caller adds just a prefix.
std::string VLK4TrivakUltraDevice::GetAEFirmwareVersion()
{
    VLK4TrivakUltraControlWidget* control = ControlBlock(*this);
    if (control == nullptr)
    {
        FirmwareFailure("GetAEFirmwareVersion", "ERROR:  VLK4TrivakUltraControlWidget not found");
        return "Version=Unknown";
    }
    unsigned version = 0;
    // Reports without touching mStatus, so the log survives a failed read; a missing control
    // block, by contrast, replaces it.
    if (control->GetAEFirmwareVersion(version) < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: failed to read ae firmware version number",
                         "GetAEFirmwareVersion");
        return "Version=Unknown";
    }
    // Low 12 bits in decimal, so 0x1023 gives 35.
    return "Version=" + std::to_string(version & 0xFFF);
}

// The video expansion counterpart of GetAEFirmwareVersion, with the same mask and the same
// handling of failures.
std::string VLK4TrivakUltraDevice::GetVEFirmwareVersion()
{
    VLK4TrivakUltraControlWidget* control = ControlBlock(*this);
    if (control == nullptr)
    {
        FirmwareFailure("GetVEFirmwareVersion", "ERROR:  VLK4TrivakUltraControlWidget not found");
        return "Version=Unknown";
    }
    unsigned version = 0;
    if (control->GetVEFirmwareVersion(version) < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: failed to read ve firmware version number",
                         "GetVEFirmwareVersion");
        return "Version=Unknown";
    }
    return "Version=" + std::to_string(version & 0xFFF);
}

// Turns the stored BCD date and time back into text. The results start with a space because they
// are placed directly behind the version.
std::string VLK4TrivakUltraDevice::GetAEFirmwareDate()
{
    VLK4TrivakUltraControlWidget* control = ControlBlock(*this);
    if (control == nullptr)
    {
        FirmwareFailure("GetAEFirmwareDate", "ERROR:  VLK4TrivakUltraControlWidget not found");
        return " Unknown";
    }
    unsigned date = 0;
    if (control->GetAEFirmwareDate(date) < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: failed to read ae firmware date", "GetAEFirmwareDate");
        return " Unknown";
    }
    unsigned time = 0;
    // A date without its time is not shown; either failure makes the whole text " Unknown".
    if (control->GetAEFirmwareTime(time) < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: failed to read ae firmware time", "GetAEFirmwareDate");
        return " Unknown";
    }
    return " Date: " + DateText(date) + " Time: " + TimeText(time);
}

// Reads the video expansion's pair in the same way. If that file's header could not be parsed, the
// stored zeros show as 0000/00/00 and 00:00:00.
std::string VLK4TrivakUltraDevice::GetVEFirmwareDate()
{
    VLK4TrivakUltraControlWidget* control = ControlBlock(*this);
    if (control == nullptr)
    {
        FirmwareFailure("GetVEFirmwareDate", "ERROR:  VLK4TrivakUltraControlWidget not found");
        return " Unknown";
    }
    unsigned date = 0;
    if (control->GetVEFirmwareDate(date) < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: failed to read ve firmware date", "GetVEFirmwareDate");
        return " Unknown";
    }
    unsigned time = 0;
    if (control->GetVEFirmwareTime(time) < 1)
    {
        EKVDebug::Report(cReportGroup, cSeverityError, __FILE__, __LINE__,
                         "VLK4TrivakUltraDevice::%s: failed to read ve firmware time", "GetVEFirmwareDate");
        return " Unknown";
    }
    return " Date: " + DateText(date) + " Time: " + TimeText(time);
}

// Reads one page of the main flash and takes the text at its start as the serial number. The
// argument is changed only on success.
EKVStatus VLK4TrivakUltraDevice::ReadSerialNumber(std::string& serial)
{
    auto* config =
        dynamic_cast<VLK4ConfigFPGAWidget*>(GetWidget(VLK4_WidgetType_ConfigFPGA, cExpansionConfigBlock));
    if (config == nullptr)
    {
        FirmwareFailure("ReadSerialNumber", "ERROR:  config fpga widget not found");
        return EKV_STATUS_FAILED;
    }
    // The serial number starts the flash's last sector.
    const unsigned pageSize = config->GetFlashPageSize(cMainFlashPort);
    // Total size less one sector is where the last sector begins: a flash of 0x1000000 bytes with
    // sectors of 0x20000 gives 0xFE0000.
    const unsigned address =
        config->GetFlashSize(cMainFlashPort) - config->GetFlashSectorSize(cMainFlashPort);
    // Rounded up to a multiple of 4, so 254 becomes 256 and 256 stays. The buffer thus holds whole
    // 32-bit words even for an odd page size.
    std::vector<uint8_t> page((pageSize + 3) & ~3u, 0);
    // A page size of 0 is tested first, because the buffer is then empty and neither the read nor
    // page[0] below may use it.
    if (pageSize == 0 || config->ReadFlash(cMainFlashPort, address, page.data(), pageSize) < 1)
    {
        FirmwareFailure("ReadSerialNumber", "Read Flash - FAILED");
        return EKV_STATUS_FAILED;
    }
    // Erased flash reads as 0xFF, so this first byte means that no serial number has been written.
    if (page[0] == 0xFF)
    {
        FirmwareFailure("ReadSerialNumber", "Serial Number: NOT FOUND");
        return EKV_STATUS_FAILED;
    }
    const auto* text = reinterpret_cast<const char*>(page.data());
    // The text may fill the page without a NUL, so the search stops at pageSize. A page that
    // starts with a NUL gives an empty serial number and still succeeds.
    serial.assign(text, strnlen(text, pageSize));
    return EKV_STATUS_SUCCESS;
}
