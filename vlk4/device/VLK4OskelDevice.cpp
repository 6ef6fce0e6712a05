/*
 * Describes the Oskel board as constant data rather than as code that builds it. Each row pairs a
 * block type with the function that creates it, its name, its text and the feature that stands for
 * it; most rows take their number of blocks from that feature, while the DMA and boot rows fix it
 * at one. MakeProduct joins the rows, the single variant and the board ID into one product during
 * compilation. Table() hands that product out, and the device class passes it on to IndexProduct.
 * Nothing here creates a block: the rows only hold pointers to the functions that do.
 */
#include "vlk4/device/VLK4OskelDevice.h"

#include "vlk4/device/VLK4DeviceBlockRow.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/widgets/VLK4ADAV801Widget.h"
#include "vlk4/widgets/VLK4AnalogVideoInOskelWidget.h"
#include "vlk4/widgets/VLK4AnalogVideoOutOskelWidget.h"
#include "vlk4/widgets/VLK4AncExtractorWidget.h"
#include "vlk4/widgets/VLK4AncInserterWidget.h"
#include "vlk4/widgets/VLK4AudioCrosspointOskelWidget.h"
#include "vlk4/widgets/VLK4AudioMemoryOskelWidget.h"
#include "vlk4/widgets/VLK4AudioMixDownOskelWidget.h"
#include "vlk4/widgets/VLK4AudioProcOskelWidget.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4CTLFrameRateConverterWidget.h"
#include "vlk4/widgets/VLK4CVTDeinterlacerWidget.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4DualLinkInWidget.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4DualSyncGeneratorWidget.h"
#include "vlk4/widgets/VLK4EmbeddedAudioInWidget.h"
#include "vlk4/widgets/VLK4FrameBufferWidget.h"
#include "vlk4/widgets/VLK4GenlockWidget.h"
#include "vlk4/widgets/VLK4GlobalAudioWidget.h"
#include "vlk4/widgets/VLK4HDMIInAdv7619Widget.h"
#include "vlk4/widgets/VLK4HDMIOutWidget.h"
#include "vlk4/widgets/VLK4HardwareRegistersWidget.h"
#include "vlk4/widgets/VLK4MixerKeyerWidget.h"
#include "vlk4/widgets/VLK4RGBProcAmpWidget.h"
#include "vlk4/widgets/VLK4ROICursorGenWidget.h"
#include "vlk4/widgets/VLK4RQ7BootWidget.h"
#include "vlk4/widgets/VLK4SDIInputWidget.h"
#include "vlk4/widgets/VLK4SDIOutputWidget.h"
#include "vlk4/widgets/VLK4SDRAMWidget.h"
#include "vlk4/widgets/VLK4Si5338Widget.h"
#include "vlk4/widgets/VLK4SystemMonitorWidget.h"
#include "vlk4/widgets/VLK4UFCWidget.h"
#include "vlk4/widgets/VLK4VideoInterruptWidget.h"

#include <iterator>

namespace
{
// Reaches the rest of the program only as the last positional value of the product in MakeProduct.
constexpr uint32_t cBoardID = 0x10466000;

// One text for each inserter, handed to the counted row as a whole list. The order is VP1 before
// VP2 and, within each, passthrough, Link A, Link B, so counting from 0, entry 4 is VP2 Link A (3
// for the VP1 group plus 1). The row gives no other key for a text than its position, so a new
// entry must not be put between existing ones unless the units are numbered that way too.
constexpr const char* cAncInserterTexts[] = {
    "Widget provides interface to the VP1 Passthrough Anc Inserter hardware block.",
    "Widget provides interface to the VP1 Link A Anc Inserter hardware block.",
    "Widget provides interface to the VP1 Link B Anc Inserter hardware block.",
    "Widget provides interface to the VP2 Passthrough Anc Inserter hardware block.",
    "Widget provides interface to the VP2 Link A Anc Inserter hardware block.",
    "Widget provides interface to the VP2 Link B Anc Inserter hardware block.",
};

// VP1 comes first and VP2 second, the same order of processors as in the inserter list, though
// here each has one entry instead of three.
constexpr const char* cAncExtractorTexts[] = {
    "Widget provides interface to the VP1 ANC Extractor hardware block.",
    "Widget provides interface to the VP2 Anc Extractor hardware block.",
};

// Entry 0 is VP1 and entry 1 is VP2, here and in the output list below; keep the two lists in step
// so that one number means the same video path in both.
constexpr const char* cDualLinkInTexts[] = {
    "Widget provides interface to the VP1 Dual Link Input hardware block.",
    "Widget provides interface to the VP2 Dual Link Input hardware block.",
};

constexpr const char* cDualLinkOutTexts[] = {
    "Widget provides interface to the VP1 Dual Link Output hardware block.",
    "Widget provides interface to the VP2 Dual Link Output hardware block.",
};

// The input side is entry 0 and the output side entry 1. The genlock list uses the same order, so
// a sync generator and the genlock of its side share a number.
constexpr const char* cDualSyncGeneratorTexts[] = {
    "Widget provides interface to the Input Side Sync Generator hardware block.",
    "Widget provides interface to the Output Side Sync Generator hardware block.",
};

constexpr const char* cGenlockTexts[] = {
    "Widget provides interface to the Input Side Genlock hardware block.",
    "Widget provides interface to the Output Side Genlock hardware block.",
};

// Entries 0 and 1 are the plain inputs, 2 and 3 the fiber ones, and 4 the link from the VCP. The
// last text names both ends: what the VCP sends out arrives here as an input.
constexpr const char* cSDIInputTexts[] = {
    "Widget provides interface to the SDI Input 1 hardware block.",
    "Widget provides interface to the SDI Input 2 hardware block.",
    "Widget provides interface to the Fiber SDI Input 1 hardware block.",
    "Widget provides interface to the SDI Fiber Input 2 hardware block.",
    "Widget provides interface to the VCP SDI Input (VCP Out) hardware block.",
};

// Follows the input list entry by entry, so number 3 is the second fiber connector in both. For
// entry 4 the directions swap, since an output of this side is what the VCP takes in.
constexpr const char* cSDIOutputTexts[] = {
    "Widget provides interface to the SDI Output 1 hardware block.",
    "Widget provides interface to the SDI Output 2 hardware block.",
    "Widget provides interface to the Fiber SDI Output 1 hardware block.",
    "Widget provides interface to the Fiber SDI Output 2 hardware block.",
    "Widget provides interface to the VCP SDI Output (VCP In) hardware block.",
};

// The first two entries follow the VP1, VP2 order of the other lists; entry 2 belongs to the
// downconverter, so a UFC number is not always a video processor number.
constexpr const char* cUFCTexts[] = {
    "Widget provides interface to the VP1 UFC hardware block.",
    "Widget provides interface to the VP2 UFC hardware block.",
    "Widget provides interface to the Downconverter UFC hardware block.",
};

// In the order of the board's feature table; each row makes as many blocks as its feature has values.
// Then the DMA block.
constexpr VLK4DeviceBlockRow cBlocks[] = {
    VLK4CountedRow(VLK4_WidgetType_ADAV801, &VLK4CreateBlock<VLK4ADAV801Widget>, "ADAV801",
                   "Widget provides interface to the ADAV801 hardware block.", VLK4_Feature_ADAV801Widget),
    VLK4CountedRow(VLK4_WidgetType_AnalogVideoInOskel, &VLK4CreateBlock<VLK4AnalogVideoInOskelWidget>,
                   "Analog Video In Oskel",
                   "Widget provides interface to the Oskel Analog Video In hardware block.",
                   VLK4_Feature_AnalogVideoInOskelWidget),
    VLK4CountedRow(VLK4_WidgetType_AnalogVideoOutOskel, &VLK4CreateBlock<VLK4AnalogVideoOutOskelWidget>,
                   "Analog Video Out Oskel",
                   "Widget provides interface to the Oskel Analog Video Out hardware block.",
                   VLK4_Feature_AnalogVideoOutOskelWidget),
    VLK4CountedRow(VLK4_WidgetType_AncInserter, &VLK4CreateBlock<VLK4AncInserterWidget>, "ANC Inserter",
                   cAncInserterTexts, VLK4_Feature_AncInserterWidget),
    VLK4CountedRow(VLK4_WidgetType_AncExtractor, &VLK4CreateBlock<VLK4AncExtractorWidget>, "ANC Extractor",
                   cAncExtractorTexts, VLK4_Feature_AncExtractorWidget),
    VLK4CountedRow(VLK4_WidgetType_AudioCrosspointOskel, &VLK4CreateBlock<VLK4AudioCrosspointOskelWidget>,
                   "Audio Crosspoint Oskel",
                   "Widget provides interface to the Oskel Audio Crosspoint hardware block.",
                   VLK4_Feature_AudioCrosspointOskelWidget),
    VLK4CountedRow(VLK4_WidgetType_AudioProcOskel, &VLK4CreateBlock<VLK4AudioProcOskelWidget>,
                   "Audio Proc Oskel",
                   "Widget provides interface to the Oskel Audio Processor hardware block.",
                   VLK4_Feature_AudioProcOskelWidget),
    VLK4CountedRow(VLK4_WidgetType_AudioMemoryOskel, &VLK4CreateBlock<VLK4AudioMemoryOskelWidget>,
                   "Audio Memory Oskel",
                   "Widget provides interface to the Oskel Audio Memory hardware block.",
                   VLK4_Feature_AudioMemoryOskelWidget),
    VLK4CountedRow(VLK4_WidgetType_AudioMixDownOskel, &VLK4CreateBlock<VLK4AudioMixDownOskelWidget>,
                   "Audio Mix Down Oskel",
                   "Widget provides interface to the Oskel Audio MixDown hardware block.",
                   VLK4_Feature_AudioMixDownOskelWidget),
    VLK4CountedRow(VLK4_WidgetType_CSC, &VLK4CreateBlock<VLK4CSCWidget>, "Color Converter",
                   "Widget provides interface to the VP1 Color Space Converter hardware block.",
                   VLK4_Feature_CSCWidget),
    VLK4CountedRow(VLK4_WidgetType_CTLFrameRateConverter, &VLK4CreateBlock<VLK4CTLFrameRateConverterWidget>,
                   "CTL Frame Rate Converter",
                   "Widget provides interface to the CTL Frame Rate Converter hardware block.",
                   VLK4_Feature_CTLFrameRateConverterWidget),
    VLK4CountedRow(VLK4_WidgetType_CVTDeinterlacer, &VLK4CreateBlock<VLK4CVTDeinterlacerWidget>,
                   "CVT Deinterlacer", "Widget provides interface to the CVT Deinterlacer hardware block.",
                   VLK4_Feature_CVTDeinterlacerWidget),
    VLK4CountedRow(VLK4_WidgetType_DualLinkIn, &VLK4CreateBlock<VLK4DualLinkInWidget>, "Dual Link In",
                   cDualLinkInTexts, VLK4_Feature_DualLinkInWidget),
    VLK4CountedRow(VLK4_WidgetType_DualLinkOut, &VLK4CreateBlock<VLK4DualLinkOutWidget>, "Dual Link Out",
                   cDualLinkOutTexts, VLK4_Feature_DualLinkOutWidget),
    VLK4CountedRow(VLK4_WidgetType_DualSyncGenerator, &VLK4CreateBlock<VLK4DualSyncGeneratorWidget>,
                   "Dual Sync Generator", cDualSyncGeneratorTexts, VLK4_Feature_DualSyncGeneratorWidget),
    VLK4CountedRow(VLK4_WidgetType_EmbeddedAudioIn, &VLK4CreateBlock<VLK4EmbeddedAudioInWidget>,
                   "Embedded Audio In", "Widget provides interface to the Embedded Audio In hardware block.",
                   VLK4_Feature_EmbeddedAudioInWidget),
    VLK4CountedRow(VLK4_WidgetType_Genlock, &VLK4CreateBlock<VLK4GenlockWidget>, "Genlock", cGenlockTexts,
                   VLK4_Feature_GenlockWidget),
    VLK4CountedRow(VLK4_WidgetType_GlobalAudio, &VLK4CreateBlock<VLK4GlobalAudioWidget>, "Global Audio",
                   "Widget provides interface to the Global Audio hardware block.",
                   VLK4_Feature_GlobalAudioWidget),
    VLK4CountedRow(VLK4_WidgetType_HardwareRegisters, &VLK4CreateBlock<VLK4HardwareRegistersWidget>,
                   "Hardware Registers",
                   "Widget provides interface to the Hardware Registers hardware block.",
                   VLK4_Feature_HardwareRegistersWidget),
    VLK4CountedRow(VLK4_WidgetType_HDMIInAdv7619, &VLK4CreateBlock<VLK4HDMIInAdv7619Widget>,
                   "HDMI In ADV7619", "Widget provides interface to the ADV7619 HDMI In hardware block.",
                   VLK4_Feature_HDMIInAdv7619Widget),
    VLK4CountedRow(VLK4_WidgetType_HDMIOut, &VLK4CreateBlock<VLK4HDMIOutWidget>, "HDMI Out",
                   "Widget provides interface to the HDMI Out hardware block.", VLK4_Feature_HDMIOutWidget),
    VLK4CountedRow(VLK4_WidgetType_MixerKeyer, &VLK4CreateBlock<VLK4MixerKeyerWidget>, "Mixer-Keyer",
                   "Widget provides interface to the VP1 Mixer/Keyer hardware block.",
                   VLK4_Feature_MixerKeyerWidget),
    VLK4CountedRow(VLK4_WidgetType_RGBProcAmp, &VLK4CreateBlock<VLK4RGBProcAmpWidget>, "RGB ProcAmp",
                   "Widget provides interface to the VP1 RGB Proc Amp hardware block.",
                   VLK4_Feature_RGBProcAmpWidget),
    VLK4CountedRow(VLK4_WidgetType_SDIInput, &VLK4CreateBlock<VLK4SDIInputWidget>, "SDI In", cSDIInputTexts,
                   VLK4_Feature_SDIInputWidget),
    VLK4CountedRow(VLK4_WidgetType_SDIOutput, &VLK4CreateBlock<VLK4SDIOutputWidget>, "SDI Out",
                   cSDIOutputTexts, VLK4_Feature_SDIOutputWidget),
    VLK4CountedRow(VLK4_WidgetType_SDRAM, &VLK4CreateBlock<VLK4SDRAMWidget>, "SDRAM",
                   "Widget provides interface to the SDRAM hardware block.", VLK4_Feature_SDRAMWidget),
    VLK4CountedRow(VLK4_WidgetType_Si5338, &VLK4CreateBlock<VLK4Si5338Widget>, "Si5338",
                   "Widget provides interface to the Si5338 Interface hardware block.",
                   VLK4_Feature_Si5338Widget),
    VLK4CountedRow(VLK4_WidgetType_SystemMonitor, &VLK4CreateBlock<VLK4SystemMonitorWidget>, "System Monitor",
                   "Widget provides interface to the System Monitor hardware block.",
                   VLK4_Feature_SystemMonitorWidget),
    VLK4CountedRow(VLK4_WidgetType_VideoInterrupt, &VLK4CreateBlock<VLK4VideoInterruptWidget>,
                   "Video Interrupt", "Widget provides interface to the Video Interrupt hardware block.",
                   VLK4_Feature_VideoInterruptWidget),
    VLK4CountedRow(VLK4_WidgetType_FrameBuffer, &VLK4CreateBlock<VLK4FrameBufferWidget>, "Frame Buffer",
                   "Widget provides interface to the VP1 Frame Buffer hardware block.",
                   VLK4_Feature_FrameBufferWidget),
    VLK4CountedRow(VLK4_WidgetType_UFC, &VLK4CreateBlock<VLK4UFCWidget>, "UFC", cUFCTexts,
                   VLK4_Feature_UFCWidget),
    VLK4CountedRow(VLK4_WidgetType_ROICursorGen, &VLK4CreateBlock<VLK4ROICursorGenWidget>, "ROI Gen",
                   "Widget provides interface to the VP1 Region of Interest Cursor Generator hardware block.",
                   VLK4_Feature_ROICursorGenWidget),
    {VLK4_WidgetType_DmaIO,
     &VLK4CreateBlock<VLK4DmaIO>,
     0,
     1,
     "DMA IO",
     "Widget provides interface to PCIe 1 DMA.",
     false,
     VLK4_Feature_IMMRPCIe1Widget,
     VLK4BlockBase::Absolute,
     {}},
};

// The boot block of the board's companion processor, whatever the table says.
constexpr VLK4DeviceBlockRow cTailBlocks[] = {
    {VLK4_WidgetType_RQ7Boot,
     &VLK4CreateBlock<VLK4RQ7BootWidget>,
     0,
     1,
     "RQ7 Boot",
     "Widget provides interface to program VCP",
     false,
     VLK4_Feature_RQ7BootWidget,
     VLK4BlockBase::Video,
     {}},
};

// Ties the name, the device type and the feature table together. There is a single entry, so the
// counted rows above are always sized from this one table; a second variant added here would share
// those same rows and bring its own table.
constexpr VLK4DeviceProduct::Variant cVariants[] = {
    {"Oskel", VLK4_DeviceType_Oskel, VLK4_FeatureTable_Oskel, false},
};

// Being consteval, it can only run during compilation, so everything it puts into the product has
// to be a constant: the strings, the addresses of the create functions and the row counts. A row
// that needs a run-time value will not compile.
consteval VLK4DeviceProduct MakeProduct()
{
    // The values are matched to the members by position, so their order has to follow the
    // declaration of VLK4DeviceProduct. The two middle lists are empty, given as a null pointer
    // with a count of 0, so a loop bounded by the count never touches the pointer. They still have
    // to be written out, because without them cTailBlocks would land in an earlier list. The
    // counts come from std::size, so adding a row to an array needs no change here.
    VLK4DeviceProduct product = {
        cVariants,
        std::size(cVariants),
        {cBlocks, std::size(cBlocks)},
        {nullptr, 0},
        {nullptr, 0},
        {cTailBlocks, std::size(cTailBlocks)},
        false,
        cBoardID,
    };
    // Counted rows get their number of blocks from the feature table, so without one there would
    // be nothing to size them by. This flag and the next are set by name, which keeps them right
    // even if members are added ahead of them in the structure.
    product.tableRequired = true;
    product.indexed = true;
    // Copying the product out is enough: its pointers refer to arrays at namespace scope, which
    // last as long as the program, and not to anything local to this function.
    return product;
}

// The value is fixed during compilation, so the product is complete before any start-up code runs,
// and a static initialiser elsewhere may call Table() without depending on the order of
// initialisation.
constexpr VLK4DeviceProduct cProduct = MakeProduct();

} // namespace

// Static, so it can be asked without a device object. Each call returns the same constant product,
// which callers may keep a reference to for the life of the program but cannot change.
const VLK4DeviceProduct& VLK4OskelDevice::Table()
{
    return cProduct;
}
