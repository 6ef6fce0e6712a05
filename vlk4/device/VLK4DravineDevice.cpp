/*
 * Describes the Dravine board as constant data: which blocks it has, how each is created, named
 * and described, and which feature governs it. Small helpers build the rows for the audio facades
 * and their parts; the other rows come from VLK4CountedRow or are written out. The rows form one
 * block table, which MakeProduct joins with the single variant and the board's settings into a
 * product record at compile time. Table() is the way out of the unnamed namespace for that record,
 * and nothing here creates a block or touches hardware itself.
 */
#include "vlk4/device/VLK4DravineDevice.h"

#include "vlk4/device/VLK4DeviceBlockRow.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/widgets/VLK4ADAV801Widget.h"
#include "vlk4/widgets/VLK4AnalogComponentInWidget.h"
#include "vlk4/widgets/VLK4AnalogComponentOutWidget.h"
#include "vlk4/widgets/VLK4AnalogCompositeInWidget.h"
#include "vlk4/widgets/VLK4AnalogCompositeOutWidget.h"
#include "vlk4/widgets/VLK4AncExtractorWidget.h"
#include "vlk4/widgets/VLK4AncInserterWidget.h"
#include "vlk4/widgets/VLK4AudioInExpansionWidget.h"
#include "vlk4/widgets/VLK4AudioInMainWidget.h"
#include "vlk4/widgets/VLK4AudioInWidget.h"
#include "vlk4/widgets/VLK4AudioMemoryWidget.h"
#include "vlk4/widgets/VLK4AudioOutExpansionWidget.h"
#include "vlk4/widgets/VLK4AudioOutMainWidget.h"
#include "vlk4/widgets/VLK4AudioOutWidget.h"
#include "vlk4/widgets/VLK4AudioProcWidget.h"
#include "vlk4/widgets/VLK4C763IfWidget.h"
#include "vlk4/widgets/VLK4C763Widget.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4DolbyWidget.h"
#include "vlk4/widgets/VLK4DualLinkInWidget.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4DualSyncGeneratorWidget.h"
#include "vlk4/widgets/VLK4EmbeddedAudioInWidget.h"
#include "vlk4/widgets/VLK4FrameBufferWidget.h"
#include "vlk4/widgets/VLK4GenlockWidget.h"
#include "vlk4/widgets/VLK4GlobalAudioWidget.h"
#include "vlk4/widgets/VLK4HDMIInWidget.h"
#include "vlk4/widgets/VLK4HDMIOutWidget.h"
#include "vlk4/widgets/VLK4HardwareRegistersWidget.h"
#include "vlk4/widgets/VLK4MixerKeyerWidget.h"
#include "vlk4/widgets/VLK4RGBProcAmpWidget.h"
#include "vlk4/widgets/VLK4ROICursorGenWidget.h"
#include "vlk4/widgets/VLK4SDIInputWidget.h"
#include "vlk4/widgets/VLK4SDIOutputWidget.h"
#include "vlk4/widgets/VLK4SDRAMWidget.h"
#include "vlk4/widgets/VLK4SystemMonitorWidget.h"
#include "vlk4/widgets/VLK4UFCWidget.h"
#include "vlk4/widgets/VLK4VideoInterruptWidget.h"

#include <iterator>

namespace
{
// Reaches the device through the boardID member of cProduct.
constexpr uint32_t cBoardID = 0x10301200;

// Each part of an audio facade goes to the facade by its own setter.
void HandOverInExpansion(VLK4Widget* whole, VLK4Widget* part)
{
    // Both casts are unchecked downcasts from VLK4Widget. They hold only while this function
    // stands in a part row that creates a VLK4AudioInExpansionWidget, below a facade row that
    // creates a VLK4AudioInWidget. A wrong pairing in the tables still compiles, because every
    // hand-over function has the same signature.
    static_cast<VLK4AudioInWidget*>(whole)->SetExpansionWidget(
        static_cast<VLK4AudioInExpansionWidget*>(part));
}

// Listed second in cAudioInParts, after the expansion part. The facade keeps its two parts apart
// by type, so each needs a setter call of its own instead of a common one.
void HandOverInMain(VLK4Widget* whole, VLK4Widget* part)
{
    static_cast<VLK4AudioInWidget*>(whole)->SetMainWidget(static_cast<VLK4AudioInMainWidget*>(part));
}

// The output counterpart of HandOverInExpansion, for cAudioOutParts only: used in an input part
// row it would cast a VLK4AudioInWidget to the unrelated VLK4AudioOutWidget, which is undefined
// behaviour.
void HandOverOutExpansion(VLK4Widget* whole, VLK4Widget* part)
{
    static_cast<VLK4AudioOutWidget*>(whole)->SetExpansionWidget(
        static_cast<VLK4AudioOutExpansionWidget*>(part));
}

void HandOverOutMain(VLK4Widget* whole, VLK4Widget* part)
{
    // As with the other three, the facade comes first and the part second. Both parameters have
    // the same type, so the compiler does not notice if a caller swaps them.
    static_cast<VLK4AudioOutWidget*>(whole)->SetMainWidget(static_cast<VLK4AudioOutMainWidget*>(part));
}

// Makes the row of one half of an audio facade. Such a row stands in a facade's parts array and
// not in cBlocks, so that the half is made together with the facade it belongs to and is handed
// over to it. A part carries its own feature, for example VLK4_Feature_AudioInMainWidget, while
// the facade row is counted by the expansion feature.
constexpr VLK4DeviceBlockRow Part(VLK4WidgetType type, VLK4Widget* (*create)(), const char* name,
                                  const char* description, _VLK4Feature feature,
                                  void (*handOver)(VLK4Widget*, VLK4Widget*))
{
    // The values are positional and must follow the member order of VLK4DeviceBlockRow. The base
    // is VLK4BlockBase::Video because a part, unlike its facade, does have registers.
    VLK4DeviceBlockRow row{type, create, 0, 1, name, description, false, feature, VLK4BlockBase::Video, {}};
    // Set by name, so the positional list above does not depend on where handOver stands among the
    // members.
    row.handOver = handOver;
    return row;
}

// A facade has no registers of its own (it stays at 0); there are as many as its expansion part has
// values.
template <size_t N>
constexpr VLK4DeviceBlockRow Facade(VLK4WidgetType type, VLK4Widget* (*create)(), const char* name,
                                    const char* description, _VLK4Feature expansion,
                                    const VLK4DeviceBlockRow (&parts)[N])
{
    // Uses the same helper as the ordinary rows, so a facade is counted like any other block. The
    // feature passed is that of the expansion part; the main part's feature does not enter the
    // count. VLK4BlockBase::None goes with the missing registers.
    VLK4DeviceBlockRow row = VLK4CountedRow(type, create, name, description, expansion, VLK4BlockBase::None);
    // The row keeps a pointer and not a copy, so the parts array must outlive it. cAudioInParts
    // and cAudioOutParts do, being constants at namespace scope. N is deduced from the array
    // reference, 2 for both of them, so adding a part needs no change to a count.
    row.parts = parts;
    row.partCount = N;
    return row;
}

// Grouped by video path, three texts each: pass through, link A, link B. Counting from 0, path p
// and kind k stand at 3 * p + k, so VP2 Link A is at 3 * 1 + 1 = 4. An added text has to keep this
// grouping.
constexpr const char* cAncInserterTexts[] = {
    "Widget provides interface to the Anc Inserter - VP1 pass through hardware block.",
    "Widget provides interface to the Anc Inserter - VP1 Link A hardware block.",
    "Widget provides interface to the Anc Inserter - VP1 Link B hardware block.",
    "Widget provides interface to the Anc Inserter - VP2 Pass Through hardware block.",
    "Widget provides interface to the Anc Inserter - VP2 Link A hardware block.",
    "Widget provides interface to the Anc Inserter - VP2 Link B hardware block.",
};

// One text for each video path, VP1 first, whereas the inserters have three for each path.
constexpr const char* cAncExtractorTexts[] = {
    "Widget provides interface to the ANC Extractor - VP1 hardware block.",
    "Widget provides interface to the Anc Extractor - VP2 hardware block.",
};

// The audio input facade's parts, handed to it before each is mapped.
constexpr VLK4DeviceBlockRow cAudioInParts[] = {
    Part(VLK4_WidgetType_AudioInExpansion, &VLK4CreateBlock<VLK4AudioInExpansionWidget>, "Audio In Expansion",
         "Widget provides interface to the Audio In Expansion hardware block.",
         VLK4_Feature_AudioInExpansionWidget, &HandOverInExpansion),
    Part(VLK4_WidgetType_AudioInMain, &VLK4CreateBlock<VLK4AudioInMainWidget>, "Audio In Main",
         "Widget provides interface to the Audio In Main hardware block.", VLK4_Feature_AudioInMainWidget,
         &HandOverInMain),
};

// The audio output facade's parts, handed to it before each is mapped.
constexpr VLK4DeviceBlockRow cAudioOutParts[] = {
    Part(VLK4_WidgetType_AudioOutExpansion, &VLK4CreateBlock<VLK4AudioOutExpansionWidget>,
         "Audio Out Expansion", "Widget provides interface to the Audio Out Expansion hardware block.",
         VLK4_Feature_AudioOutExpansionWidget, &HandOverOutExpansion),
    Part(VLK4_WidgetType_AudioOutMain, &VLK4CreateBlock<VLK4AudioOutMainWidget>, "Audio Out Main",
         "Widget provides interface to the Audio Out Main hardware block.", VLK4_Feature_AudioOutMainWidget,
         &HandOverOutMain),
};

// Position i describes processor i + 1. The audio memory row has a single text instead, since one
// memory serves both processors.
constexpr const char* cAudioProcTexts[] = {
    "Widget provides interface to the Audio Proc 1 hardware block.",
    "Widget provides interface to the Audio Proc 2 hardware block.",
};

// The interface blocks and the C763 deinterlacers have separate rows, with the interface row first
// in cBlocks. Both text arrays run VP1, VP2, so equal positions speak of the same video path.
constexpr const char* cC763IfTexts[] = {
    "Widget provides interface to the C763 Interface - VP1 hardware block.",
    "Widget provides interface to the C763 Interface - VP2 hardware block.",
};

// Position 0 is the deinterlacer of VP1 and position 1 that of VP2, matching cC763IfTexts entry by
// entry.
constexpr const char* cC763Texts[] = {
    "Widget provides interface to the C763 Deinterlacer - VP1 hardware block.",
    "Widget provides interface to the C763 Deinterlacer - VP2 hardware block.",
};

// VP1 then VP2, the order shared by the other arrays with one text for each video path.
constexpr const char* cCSCTexts[] = {
    "Widget provides interface to the Color Space Converter - VP1 hardware block.",
    "Widget provides interface to the Color Space Converter - VP2 hardware block.",
};

// Each entry covers a pair of inputs: position i stands for inputs 2 * i + 1 and 2 * i + 2, so
// position 1 is 3+4.
constexpr const char* cDualLinkInTexts[] = {
    "Widget provides interface to the Dual Link Input 1+2 hardware block.",
    "Widget provides interface to the Dual Link Input 3+4 hardware block.",
};

// Pairs the outputs in the same way as cDualLinkInTexts pairs the inputs: position 0 is 1+2 and
// position 1 is 3+4.
constexpr const char* cDualLinkOutTexts[] = {
    "Widget provides interface to the Dual Link Output 1+2 hardware block.",
    "Widget provides interface to the Dual Link Output 3+4 hardware block.",
};

// The texts carry the video path; the row's name, "Mixer-Keyer", is one string for both blocks.
constexpr const char* cMixerKeyerTexts[] = {
    "Widget provides interface to the mixer/keyer - VP1 hardware block.",
    "Widget provides interface to the mixer/keyer - VP2 hardware block.",
};

// VP1 at position 0, VP2 at position 1, in step with the mixer/keyer and color converter texts.
constexpr const char* cRGBProcAmpTexts[] = {
    "Widget provides interface to the RGB Proc Amp - VP1 hardware block.",
    "Widget provides interface to the RGB Proc Amp - VP2 hardware block.",
};

// The two plain inputs come first, then the two fiber inputs, so fiber input n stands at position
// n + 1: fiber input 2 is at 3. Inserting a further plain input before them would shift the fiber
// positions.
constexpr const char* cSDIInputTexts[] = {
    "Widget provides interface to the SDI Input 1 hardware block.",
    "Widget provides interface to the SDI Input 2 hardware block.",
    "Widget provides interface to the Fiber SDI Input 1 hardware block.",
    "Widget provides interface to the SDI Fiber Input 2 hardware block.",
};

// Same layout as cSDIInputTexts, so an input and the output of the same kind and number share a
// position.
constexpr const char* cSDIOutputTexts[] = {
    "Widget provides interface to the SDI Output 1 hardware block.",
    "Widget provides interface to the SDI Output 2 hardware block.",
    "Widget provides interface to the Fiber SDI Output 1 hardware block.",
    "Widget provides interface to the Fiber SDI Output 2 hardware block.",
};

// Positions 0 and 1 follow the video paths as in the other arrays, but position 2 is the
// downconverter, which belongs to neither VP1 nor VP2 by its text. Code that takes a UFC's
// position for a video path number has to treat 2 separately.
constexpr const char* cUFCTexts[] = {
    "Widget provides interface to the UFC - VP1 hardware block.",
    "Widget provides interface to the UFC - VP2 hardware block.",
    "Widget provides interface to the UFC - Downconvert hardware block.",
};

// Numbered by generator and not by video path: position 0 is generator 1 and position 1 is
// generator 2.
constexpr const char* cROICursorGenTexts[] = {
    "Widget provides interface to the Region of Interest Cursor Generator 1 hardware block.",
    "Widget provides interface to the Region of Interest Cursor Generator 2 hardware block.",
};

// In the order of the board's feature table; each row makes as many blocks as its feature has values.
constexpr VLK4DeviceBlockRow cBlocks[] = {
    VLK4CountedRow(VLK4_WidgetType_ADAV801, &VLK4CreateBlock<VLK4ADAV801Widget>, "ADAV801",
                   "Widget provides interface to the ADAV801 hardware block.", VLK4_Feature_ADAV801Widget),
    VLK4CountedRow(VLK4_WidgetType_AnalogComponentIn, &VLK4CreateBlock<VLK4AnalogComponentInWidget>,
                   "Component In", "Widget provides interface to the Analog Video In 2 hardware block.",
                   VLK4_Feature_AnalogComponentInWidget),
    VLK4CountedRow(VLK4_WidgetType_AnalogComponentOut, &VLK4CreateBlock<VLK4AnalogComponentOutWidget>,
                   "Component Out", "Widget provides interface to the Analog Video Out 2 hardware block.",
                   VLK4_Feature_AnalogComponentOutWidget),
    VLK4CountedRow(VLK4_WidgetType_AnalogCompositeIn, &VLK4CreateBlock<VLK4AnalogCompositeInWidget>,
                   "Composite In", "Widget provides interface to the Analog Video In 1 hardware block.",
                   VLK4_Feature_AnalogCompositeInWidget),
    VLK4CountedRow(VLK4_WidgetType_AnalogCompositeOut, &VLK4CreateBlock<VLK4AnalogCompositeOutWidget>,
                   "Composite Out", "Widget provides interface to the Analog Video Out 1 hardware block.",
                   VLK4_Feature_AnalogCompositeOutWidget),
    VLK4CountedRow(VLK4_WidgetType_AncInserter, &VLK4CreateBlock<VLK4AncInserterWidget>, "ANC Inserter",
                   cAncInserterTexts, VLK4_Feature_AncInserterWidget),
    VLK4CountedRow(VLK4_WidgetType_AncExtractor, &VLK4CreateBlock<VLK4AncExtractorWidget>, "ANC Extractor",
                   cAncExtractorTexts, VLK4_Feature_AncExtractorWidget),
    Facade(VLK4_WidgetType_AudioIn, &VLK4CreateBlock<VLK4AudioInWidget>, "Audio In",
           "Widget provides interface to both the Audio In Expansion and Main hardware blocks.",
           VLK4_Feature_AudioInExpansionWidget, cAudioInParts),
    Facade(VLK4_WidgetType_AudioOut, &VLK4CreateBlock<VLK4AudioOutWidget>, "Audio Out",
           "Widget provides interface to the Audio Out hardware block.", VLK4_Feature_AudioOutExpansionWidget,
           cAudioOutParts),
    VLK4CountedRow(VLK4_WidgetType_AudioProc, &VLK4CreateBlock<VLK4AudioProcWidget>, "Audio Proc",
                   cAudioProcTexts, VLK4_Feature_AudioProcWidget),
    VLK4CountedRow(VLK4_WidgetType_AudioMemory, &VLK4CreateBlock<VLK4AudioMemoryWidget>, "Audio Memory",
                   "Widget provides interface to the Audio Memory for Audio Procs 1 and 2.",
                   VLK4_Feature_AudioMemoryWidget),
    VLK4CountedRow(VLK4_WidgetType_C763If, &VLK4CreateBlock<VLK4C763IfWidget>, "C763 Interface", cC763IfTexts,
                   VLK4_Feature_C763IfWidget),
    VLK4CountedRow(VLK4_WidgetType_C763, &VLK4CreateBlock<VLK4C763Widget>, "C763", cC763Texts,
                   VLK4_Feature_C763Widget),
    VLK4CountedRow(VLK4_WidgetType_CSC, &VLK4CreateBlock<VLK4CSCWidget>, "Color Converter", cCSCTexts,
                   VLK4_Feature_CSCWidget),
    VLK4CountedRow(VLK4_WidgetType_DualLinkIn, &VLK4CreateBlock<VLK4DualLinkInWidget>, "Dual Link In",
                   cDualLinkInTexts, VLK4_Feature_DualLinkInWidget),
    VLK4CountedRow(VLK4_WidgetType_DualLinkOut, &VLK4CreateBlock<VLK4DualLinkOutWidget>, "Dual Link Out",
                   cDualLinkOutTexts, VLK4_Feature_DualLinkOutWidget),
    VLK4CountedRow(VLK4_WidgetType_DualSyncGenerator, &VLK4CreateBlock<VLK4DualSyncGeneratorWidget>,
                   "Dual Sync Generator", "Widget provides interface to the Sync Generator hardware block.",
                   VLK4_Feature_DualSyncGeneratorWidget),
    VLK4CountedRow(VLK4_WidgetType_EmbeddedAudioIn, &VLK4CreateBlock<VLK4EmbeddedAudioInWidget>,
                   "Embedded Audio In", "Widget provides interface to the Audio In hardware block.",
                   VLK4_Feature_EmbeddedAudioInWidget),
    VLK4CountedRow(VLK4_WidgetType_Genlock, &VLK4CreateBlock<VLK4GenlockWidget>, "Genlock",
                   "Widget provides interface to the Genlock hardware block.", VLK4_Feature_GenlockWidget),
    VLK4CountedRow(VLK4_WidgetType_GlobalAudio, &VLK4CreateBlock<VLK4GlobalAudioWidget>, "Global Audio",
                   "Widget provides interface to the Global Audio hardware block.",
                   VLK4_Feature_GlobalAudioWidget),
    VLK4CountedRow(VLK4_WidgetType_HardwareRegisters, &VLK4CreateBlock<VLK4HardwareRegistersWidget>,
                   "Hardware Registers",
                   "Widget provides interface to the 'Hardware Registers' hardware block.",
                   VLK4_Feature_HardwareRegistersWidget),
    VLK4CountedRow(VLK4_WidgetType_HDMIIn, &VLK4CreateBlock<VLK4HDMIInWidget>, "HDMI In",
                   "Widget provides interface to the HDMI In hardware block.", VLK4_Feature_HDMIInWidget),
    VLK4CountedRow(VLK4_WidgetType_HDMIOut, &VLK4CreateBlock<VLK4HDMIOutWidget>, "HDMI Out",
                   "Widget provides interface to the HDMI Out hardware block.", VLK4_Feature_HDMIOutWidget),
    VLK4CountedRow(VLK4_WidgetType_MixerKeyer, &VLK4CreateBlock<VLK4MixerKeyerWidget>, "Mixer-Keyer",
                   cMixerKeyerTexts, VLK4_Feature_MixerKeyerWidget),
    VLK4CountedRow(VLK4_WidgetType_Dolby, &VLK4CreateBlock<VLK4DolbyWidget>, "Dolby",
                   "Widget provides interface to the dolby module spi bus.", VLK4_Feature_DolbyWidget,
                   VLK4BlockBase::BootFPGA),
    VLK4CountedRow(VLK4_WidgetType_RGBProcAmp, &VLK4CreateBlock<VLK4RGBProcAmpWidget>, "RGB ProcAmp",
                   cRGBProcAmpTexts, VLK4_Feature_RGBProcAmpWidget),
    VLK4CountedRow(VLK4_WidgetType_SDIInput, &VLK4CreateBlock<VLK4SDIInputWidget>, "SDI In", cSDIInputTexts,
                   VLK4_Feature_SDIInputWidget),
    VLK4CountedRow(VLK4_WidgetType_SDIOutput, &VLK4CreateBlock<VLK4SDIOutputWidget>, "SDI Out",
                   cSDIOutputTexts, VLK4_Feature_SDIOutputWidget),
    VLK4CountedRow(VLK4_WidgetType_SDRAM, &VLK4CreateBlock<VLK4SDRAMWidget>, "SDRAM",
                   "Widget provides interface to the SDRAM hardware block.", VLK4_Feature_SDRAMWidget),
    VLK4CountedRow(VLK4_WidgetType_SystemMonitor, &VLK4CreateBlock<VLK4SystemMonitorWidget>, "System Monitor",
                   "Widget provides interface to the System Monitor hardware block.",
                   VLK4_Feature_SystemMonitorWidget),
    VLK4CountedRow(VLK4_WidgetType_VideoInterrupt, &VLK4CreateBlock<VLK4VideoInterruptWidget>,
                   "Video Interrupt", "Widget provides interface to the Video Interrupt hardware block.",
                   VLK4_Feature_VideoInterruptWidget),
    VLK4CountedRow(VLK4_WidgetType_FrameBuffer, &VLK4CreateBlock<VLK4FrameBufferWidget>, "Frame Buffer",
                   "Widget provides interface to the Frame Buffer hardware block.",
                   VLK4_Feature_FrameBufferWidget),
    VLK4CountedRow(VLK4_WidgetType_UFC, &VLK4CreateBlock<VLK4UFCWidget>, "UFC", cUFCTexts,
                   VLK4_Feature_UFCWidget),
    VLK4CountedRow(VLK4_WidgetType_ROICursorGen, &VLK4CreateBlock<VLK4ROICursorGenWidget>, "ROI Gen",
                   cROICursorGenTexts, VLK4_Feature_ROICursorGenWidget),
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

// One variant only, so registration enters the single name "Dravine". The last value,
// processorSide, is false, which makes this a host-side device. The type listed here is what
// initialisation accepts; a device that reports any other type is refused.
constexpr VLK4DeviceProduct::Variant cVariants[] = {
    {"Dravine", VLK4_DeviceType_Dravine, VLK4_FeatureTable_Dravine, false},
};

// consteval makes the compiler run this, so a value that is not a constant stops the build instead
// of turning into work at program start. A function is used so that the trailing flags can be set
// by name.
consteval VLK4DeviceProduct MakeProduct()
{
    // Positional, in the member order of VLK4DeviceProduct. The three empty tables are hostBlocks,
    // processorBlocks and tailBlocks: with a single variant there is nothing to split by side, and
    // cBlocks holds the whole board in build order. The false after them is boardMemory, so no
    // allocator hands out the board memory. std::size takes the counts from the arrays, so a new
    // row in cBlocks is counted without an edit here.
    VLK4DeviceProduct product = {
        cVariants,
        std::size(cVariants),
        {cBlocks, std::size(cBlocks)},
        {nullptr, 0},
        {nullptr, 0},
        {nullptr, 0},
        false,
        cBoardID,
    };
    // The counted rows take their number of blocks from feature values, so without a loaded table
    // there would be no sound basis for building them. With this set, a failed load ends the
    // initialisation with its status first.
    product.tableRequired = true;
    // Asks for the second pass over the finished blocks, in which the names and texts of the
    // tables above are applied again. A row's strings are therefore used after creation too.
    product.indexed = true;
    return product;
}

// As a constexpr object it may point only at objects with static storage, which cVariants and
// cBlocks have. It is complete before any dynamic initialisation runs, so code that registers
// devices during static initialisation can already read it.
constexpr VLK4DeviceProduct cProduct = MakeProduct();

} // namespace

// Gives the shared registration and initialisation code its view of this board. Each call returns
// the same object.
const VLK4DeviceProduct& VLK4DravineDevice::Table()
{
    // The reference stays valid for the whole run of the program, and the record is const, so
    // callers can keep it without a copy.
    return cProduct;
}
