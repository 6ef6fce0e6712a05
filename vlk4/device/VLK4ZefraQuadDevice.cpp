/*
 * Describes a video board as constant tables and connects them to the device framework. Three
 * block lists and a list of two variants are gathered into one product record. RegisterDevice
 * announces that record together with the factory function, and Initialize later sets up a created
 * device from the very same record. Because both steps read one table, a change to a block or
 * variant is made in the tables alone and the methods stay as they are.
 */
#include "vlk4/device/VLK4ZefraQuadDevice.h"

#include "vlk4/common/VLK4BufferMemoryMgr.h"
#include "vlk4/device/VLK4DeviceBlockRow.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/VLK4DeviceRegistration.h"
#include "vlk4/widgets/VLK4AncExtractorV2Widget.h"
#include "vlk4/widgets/VLK4AudioBufferWidget.h"
#include "vlk4/widgets/VLK4BayerFramerWidget.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4DeBayerWidget.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4DualLinkInWidget.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"
#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutV2Widget.h"
#include "vlk4/widgets/VLK4LTCIOWidget.h"
#include "vlk4/widgets/VLK4LUT1DWidget.h"
#include "vlk4/widgets/VLK4NwlControlWidget.h"
#include "vlk4/widgets/VLK4P2PCommWidget.h"
#include "vlk4/widgets/VLK4PanelDisplayWidget.h"
#include "vlk4/widgets/VLK4ProResDecoderWidget.h"
#include "vlk4/widgets/VLK4ProResEncoderWidget.h"
#include "vlk4/widgets/VLK4SDIInputV2Widget.h"
#include "vlk4/widgets/VLK4SDIOutputV2Widget.h"
#include "vlk4/widgets/VLK4Scaler4k2kWidget.h"
#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"
#include "vlk4/widgets/VLK4TestSignalWidget.h"
#include "vlk4/widgets/VLK4TimeCodeBurnWidget.h"
#include "vlk4/widgets/VLK4TimeCodeGenWidget.h"
#include "vlk4/widgets/VLK4ZefraQuadBootWidget.h"
#include "vlk4/widgets/VLK4ZefraQuadControlWidget.h"

#include <iterator>

namespace
{
// Kept apart from the variant list, so both variants report the same number through GetBoardID.
constexpr uint32_t cBoardID = 0x10393100;

// Each row covers a run of instances of one widget type: the two numbers after the creator are the
// first instance and the count. The first CSC row thus covers instances 0 to 3 and the second
// instance 4 under its own text; rows of one type must not overlap. A bus list that is filled has
// one name per instance, in order, so Dual Link In has 0 and 1 on Bus_A, 2 and 3 on Bus_B.
// Changing such a count means changing the list as well. The base is Video except for DMA IO
// (None) and the time code generator (Virtual).
constexpr VLK4DeviceBlockRow cBlocks[] = {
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
     &VLK4CreateBlock<VLK4DeBayerWidget>,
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
     1,
     "Bayer Framer",
     "Widget frames bayer bayer data for capture",
     false,
     VLK4_Feature_BayerFramerWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_CSC,
     &VLK4CreateBlock<VLK4CSCWidget>,
     0,
     4,
     "Color Converter",
     "Widget provides interface to the Color Space Converter - VP1 hardware block.",
     true,
     VLK4_Feature_CSCWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_CSC,
     &VLK4CreateBlock<VLK4CSCWidget>,
     4,
     1,
     "Color Converter",
     "Widget provides interface to the Color Space Converter - VP4 hardware block.",
     false,
     VLK4_Feature_CSCWidget,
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
     "Widget provides interface to the Dual Link Input 1 hardware block.",
     true,
     VLK4_Feature_DualLinkInWidget,
     VLK4BlockBase::Video,
     {"Bus_A", "Bus_A", "Bus_B", "Bus_B"}},
    {VLK4_WidgetType_DualLinkOut,
     &VLK4CreateBlock<VLK4DualLinkOutWidget>,
     0,
     5,
     "Dual Link Out",
     "Widget provides interface to the Dual Link Output 1 hardware block.",
     true,
     VLK4_Feature_DualLinkOutWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferPlay,
     &VLK4CreateBlock<VLK4FrameBufferPlayWidget>,
     0,
     4,
     "Playout Buffer",
     "Playout frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferPlayWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferCapture,
     &VLK4CreateBlock<VLK4FrameBufferCaptureWidget>,
     0,
     4,
     "Capture Buffer",
     "Capture frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferCaptureWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_HDMI4kOut,
     &VLK4CreateBlock<VLK4HDMI4kOutV2Widget>,
     0,
     1,
     "HDMI 4k Out",
     "Widget provides interface to the HDMI 4k Out hardware block.",
     false,
     VLK4_Feature_HDMI4kOutWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_Control,
     &VLK4CreateBlock<VLK4ZefraQuadControlWidget>,
     0,
     1,
     "ZefraQuad Control",
     "Widget provides interface to the ZefraQuad control hardware block.",
     false,
     VLK4_Feature_ZefraQuadControlWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_LUT1D,
     &VLK4CreateBlock<VLK4LUT1DWidget>,
     0,
     5,
     "LUT 1D",
     "Widget provides interface to the 1D LUT 0 hardware block.",
     true,
     VLK4_Feature_LUT1DWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_SDIInput,
     &VLK4CreateBlock<VLK4SDIInputV2Widget>,
     0,
     4,
     "SDI In",
     "Widget provides interface to the SDI Input 0 hardware block.",
     true,
     VLK4_Feature_SDIInputWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_SDIOutput,
     &VLK4CreateBlock<VLK4SDIOutputV2Widget>,
     0,
     5,
     "SDI Out",
     "Widget provides interface to the SDI Output 1 hardware block.",
     true,
     VLK4_Feature_SDIOutputWidget,
     VLK4BlockBase::Video,
     {"Bus_C", "Bus_C", "Bus_D", "Bus_D", "Bus_E"}},
    {VLK4_WidgetType_SyncGenerator,
     &VLK4CreateBlock<VLK4SyncGeneratorWidget>,
     0,
     1,
     "Sync Generator",
     "Widget provides interface to the Sync Generator hardware block.",
     false,
     VLK4_Feature_SyncGeneratorWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_ProResDecoder,
     &VLK4CreateBlock<VLK4ProResDecoderWidget>,
     0,
     1,
     "ProRes Decoder",
     "Widget provides interface to the ProRes Decoder hardware block.",
     false,
     VLK4_Feature_ProResDecoderWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_ProResEncoder,
     &VLK4CreateBlock<VLK4ProResEncoderWidget>,
     0,
     1,
     "ProRes Encoder",
     "Widget provides interface to the ProRes Encoder hardware block.",
     false,
     VLK4_Feature_ProResEncoderWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_Scaler4k2k,
     &VLK4CreateBlock<VLK4Scaler4k2kWidget>,
     0,
     1,
     "Scaler 4K to 2K",
     "Widget provides interface to the 4K to 2K Scaler hardware block.",
     false,
     VLK4_Feature_Scaler4k2kWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_PanelDisplay,
     &VLK4CreateBlock<VLK4PanelDisplayWidget>,
     0,
     1,
     "Panel Display",
     "Widget provides interface to the panel display hardware block.",
     false,
     VLK4_Feature_PanelDisplayWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_AncExtractor,
     &VLK4CreateBlock<VLK4AncExtractorV2Widget>,
     0,
     1,
     "Anc Extractor",
     "Widget provides interface to the anc extractor hardware block.",
     false,
     VLK4_Feature_AncExtractorWidget,
     VLK4BlockBase::Video,
     {"Bus_A"}},
    {VLK4_WidgetType_LTCIO,
     &VLK4CreateBlock<VLK4LTCIOWidget>,
     0,
     1,
     "LTC IO",
     "Widget provides interface to the ltc io hardware block.",
     false,
     VLK4_Feature_LTCIOWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_TestSignal,
     &VLK4CreateBlock<VLK4TestSignalWidget>,
     0,
     2,
     "Test Signal Generator",
     "Widget provides interface to the test signal generator hardware block.",
     false,
     VLK4_Feature_TestSignalWidget,
     VLK4BlockBase::Video,
     {"Bus_A", "Bus_A"}},
    {VLK4_WidgetType_TimeCodeBurn,
     &VLK4CreateBlock<VLK4TimeCodeBurnWidget>,
     0,
     1,
     "Time Code Burn",
     "Widget provides interface to the time code burn hardware block.",
     false,
     VLK4_Feature_TimeCodeBurnWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_P2PComm,
     &VLK4CreateBlock<VLK4P2PCommWidget>,
     0,
     1,
     "Proc to Proc Comm",
     "Widget provides interface to the proc-to-proc comm hardware block.",
     false,
     VLK4_Feature_P2PCommWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_TimeCodeGen,
     &VLK4CreateBlock<VLK4TimeCodeGenWidget>,
     0,
     1,
     "Time Code Generator",
     "Widget provides interface to the time code generator virtual hardware.",
     false,
     VLK4_Feature_TimeCodeGenWidget,
     VLK4BlockBase::Virtual,
     {}},
};

// The boot block is located from the CS3 base and not from the Video base that nearly all rows
// above use. It has a list of its own because the product record takes boot blocks in a separate
// place; moving the row into cBlocks would hand it over with the ordinary blocks instead.
constexpr VLK4DeviceBlockRow cBootBlocks[] = {
    {VLK4_WidgetType_Boot,
     &VLK4CreateBlock<VLK4ZefraQuadBootWidget>,
     0,
     1,
     "ZefraQuad Boot FPGA",
     "Widget provides interface to the ZefraQuad boot FPGA hardware block.",
     false,
     VLK4_Feature_ZefraQuadBootWidget,
     VLK4BlockBase::CS3,
     {}},
};

// Uses the Absolute base, unlike the rows of the other two lists, and names a register base as its
// feature where most blocks name a widget feature. It too fills its own place in the product
// record.
constexpr VLK4DeviceBlockRow cNwlBlocks[] = {
    {VLK4_WidgetType_NwlControl,
     &VLK4CreateBlock<VLK4NwlControlWidget>,
     0,
     1,
     "NWL Control",
     "Widget provides interface to the NWL DMA Control hardware block.",
     false,
     VLK4_Feature_NwlRegisterBase,
     VLK4BlockBase::Absolute,
     {}},
};

// Both variants share every block list in this product; they differ in name, device type, feature
// table and the closing flag. A block added to one of the lists is therefore described for both,
// and what sets the two apart has to come from these four values. A new variant needs just a row
// here, as the count is taken from the array.
constexpr VLK4DeviceProduct::Variant cVariants[] = {
    {"ZefraQuadPPC", VLK4_DeviceType_ZefraQuadPPC, VLK4_FeatureTable_ZefraQuadPPC, true},
    {"ZefraQuad", VLK4_DeviceType_ZefraQuad, VLK4_FeatureTable_ZefraQuad, false},
};

// The members are filled by position, and the four block lists have the same form, so two of them
// swapped would still compile. The NWL list comes before the boot list here although the arrays
// are declared the other way round, and the fourth list is empty. Taking the counts with std::size
// keeps them in step when rows are added or removed. Members left off the end take their default
// or zero values. The record refers to the arrays and does not contain them, which works because
// they have static storage and last as long as the program.
constexpr VLK4DeviceProduct cProduct = {
    cVariants,
    std::size(cVariants),
    {cBlocks, std::size(cBlocks)},
    {cNwlBlocks, std::size(cNwlBlocks)},
    {cBootBlocks, std::size(cBootBlocks)},
    {nullptr, 0},
    true,
};

} // namespace

VLK4ZefraQuadDevice::VLK4ZefraQuadDevice() = default;

VLK4ZefraQuadDevice::~VLK4ZefraQuadDevice() = default;

// Has the plain function form that registration needs, so that a device can be made later without
// naming this class. The object comes from new and no pointer to it is kept here, so ownership
// passes to the caller.
VLK4Device* VLK4ZefraQuadDevice::Create()
{
    return new VLK4ZefraQuadDevice;
}

// One call covers both variants, since they travel inside the product record. No device is created
// here; just the address of Create is passed along.
void VLK4ZefraQuadDevice::RegisterDevice(VLK4DeviceRegistration* registration)
{
    VLK4DeviceProduct::Register(registration, cProduct, &VLK4ZefraQuadDevice::Create);
}

uint32_t VLK4ZefraQuadDevice::GetBoardID()
{
    return cBoardID;
}

// Passes the record that RegisterDevice used, so the blocks set up belong to the product that was
// registered. A failure in InitializeProduct reaches the caller unchanged, as its status is
// returned directly.
EKVStatus VLK4ZefraQuadDevice::Initialize()
{
    return InitializeProduct(cProduct);
}
