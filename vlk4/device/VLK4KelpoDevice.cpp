/*
 * Describes one device as constant data: a table of block rows, a list with a single variant and
 * the board ID, joined into one VLK4DeviceProduct that Table hands out. No block is created here;
 * each row carries the factory for its widget class, and BuildWidgetIndex passes the same table on
 * to IndexProduct. The frame buffer row also goes through PixelAccurate, which attaches a hook to
 * it. All of it is built at compile time, so it is ready before any static constructor runs.
 */
#include "vlk4/device/VLK4KelpoDevice.h"

#include "vlk4/device/VLK4DeviceBlockRow.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/widgets/VLK4AudioBufferWidget.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4DualLinkInWidget.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4FrameBufferBaseWidget.h"
#include "vlk4/widgets/VLK4FrameBufferWidget.h"
#include "vlk4/widgets/VLK4GhostbusterWidget.h"
#include "vlk4/widgets/VLK4HDMIInWidget.h"
#include "vlk4/widgets/VLK4IMBLVDSOutWidget.h"
#include "vlk4/widgets/VLK4IntopixJP2KDecWidget.h"
#include "vlk4/widgets/VLK4KelpoControlWidget.h"
#include "vlk4/widgets/VLK4KelpoSyncGenWidget.h"
#include "vlk4/widgets/VLK4SDIInputWidget.h"
#include "vlk4/widgets/VLK4SDIOutputWidget.h"
#include "vlk4/widgets/VLK4SimpleKeyerWidget.h"
#include "vlk4/widgets/VLK4UFCWidget.h"

#include <iterator>

namespace
{
constexpr uint32_t cBoardID = 0x10363700;

// Takes the general VLK4Widget because a row's mapped hook has one signature for all widget
// classes. As a plain function its address can be stored in a constexpr row.
void SetPixelAccurateROI(VLK4Widget* block)
{
    // The cast is not checked at run time, so the hook belongs only on rows whose factory makes a
    // class derived from VLK4FrameBufferBaseWidget; with a block of another kind the call would be
    // undefined.
    static_cast<VLK4FrameBufferBaseWidget*>(block)->SetEnablePixelAccurateROI(true);
}

// The Kelpo's frame buffers keep their regions of interest to the pixel from the start.
constexpr VLK4DeviceBlockRow PixelAccurate(VLK4DeviceBlockRow row)
{
    // Works on a copy, as the row is passed by value. A hook already in the row would be replaced,
    // not chained; the other fields stay as the caller built them.
    row.mapped = &SetPixelAccurateROI;
    return row;
}

// The board's control, its sync generator and its audio buffer whatever the table says; then each row
// makes as many blocks as its feature has values; then the DMA block, which is not named.
constexpr VLK4DeviceBlockRow cBlocks[] = {
    {VLK4_WidgetType_KelpoControl,
     &VLK4CreateBlock<VLK4KelpoControlWidget>,
     0,
     1,
     "Kelpo Control",
     "Widget provides interface to the Kelpo control hardware block.",
     false,
     VLK4_Feature_KelpoControlWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_SyncGenerator,
     &VLK4CreateBlock<VLK4KelpoSyncGenWidget>,
     0,
     1,
     "Sync Generator",
     "Widget provides interface to the Sync Generator hardware block.",
     false,
     VLK4_Feature_SyncGeneratorWidget,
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
    PixelAccurate(VLK4CountedRow(
        VLK4_WidgetType_FrameBuffer, &VLK4CreateBlock<VLK4FrameBufferWidget>, "Frame Buffer",
        "Frame buffer widget controls frame buffer <=> video formatting.", VLK4_Feature_FrameBufferWidget)),
    VLK4CountedRow(VLK4_WidgetType_SDIInput, &VLK4CreateBlock<VLK4SDIInputWidget>, "SDI In",
                   "Widget provides interface to the SDI Input 0 hardware block.",
                   VLK4_Feature_SDIInputWidget),
    VLK4CountedRow(VLK4_WidgetType_SDIOutput, &VLK4CreateBlock<VLK4SDIOutputWidget>, "SDI Out",
                   "Widget provides interface to the SDI Output 0 hardware block.",
                   VLK4_Feature_SDIOutputWidget),
    VLK4CountedRow(VLK4_WidgetType_CSC, &VLK4CreateBlock<VLK4CSCWidget>, "Color Converter",
                   "Widget provides interface to the Color Space Converter.", VLK4_Feature_CSCWidget),
    VLK4CountedRow(VLK4_WidgetType_DualLinkOut, &VLK4CreateBlock<VLK4DualLinkOutWidget>, "Dual Link Out",
                   "Widget provides interface to the Dual Link Output hardware block.",
                   VLK4_Feature_DualLinkOutWidget),
    VLK4CountedRow(VLK4_WidgetType_DualLinkIn, &VLK4CreateBlock<VLK4DualLinkInWidget>, "Dual Link In",
                   "Widget provides interface to the Dual Link Input hardware block.",
                   VLK4_Feature_DualLinkInWidget),
    VLK4CountedRow(VLK4_WidgetType_HDMIIn, &VLK4CreateBlock<VLK4HDMIInWidget>, "HDMI In",
                   "Widget provides interface to the HDMI In hardware block.", VLK4_Feature_HDMIInWidget),
    VLK4CountedRow(VLK4_WidgetType_IMBLVDSOut, &VLK4CreateBlock<VLK4IMBLVDSOutWidget>, "DCI IMB LVDS Out",
                   "Widget provides interface to the DCI IMB LVDS Out hardware block.",
                   VLK4_Feature_IMBLVDSOutWidget),
    VLK4CountedRow(VLK4_WidgetType_IntopixJP2KDec, &VLK4CreateBlock<VLK4IntopixJP2KDecWidget>,
                   "Intopix JP2K Decoder", "Widget provides interface to the Intopix JP2K Decoder",
                   VLK4_Feature_IntopixJP2KDecWidget),
    VLK4CountedRow(VLK4_WidgetType_Ghostbuster, &VLK4CreateBlock<VLK4GhostbusterWidget>, "Ghostbuster",
                   "Widget provides interface to the 3D Ghostbuster", VLK4_Feature_GhostbusterWidget),
    VLK4CountedRow(VLK4_WidgetType_SimpleKeyer, &VLK4CreateBlock<VLK4SimpleKeyerWidget>, "Simple Keyer",
                   "Widget provides interface to the simple keyer.", VLK4_Feature_SimpleKeyerWidget),
    VLK4CountedRow(VLK4_WidgetType_UFC, &VLK4CreateBlock<VLK4UFCWidget>, "UFC",
                   "Widget provides interface to the UFC - VP1 hardware block.", VLK4_Feature_UFCWidget),
    {VLK4_WidgetType_DmaIO,
     &VLK4CreateBlock<VLK4DmaIO>,
     0,
     1,
     nullptr,
     nullptr,
     false,
     VLK4_Feature_VideoRegisterBase,
     VLK4BlockBase::None,
     {}},
};

// MakeProduct takes the length with std::size, so an added variant is counted without another
// edit.
constexpr VLK4DeviceProduct::Variant cVariants[] = {
    {"Kelpo", VLK4_DeviceType_Kelpo, VLK4_FeatureTable_Kelpo, false},
};

// Being consteval, this can only run at compile time: a row or variant that is not a constant
// expression stops the build instead of turning into start-up work.
consteval VLK4DeviceProduct MakeProduct()
{
    // The braces fill the members by position, so their order has to follow the declaration of
    // VLK4DeviceProduct. The nested pairs are a pointer and a length; the block list comes first,
    // and the three null pairs with length 0 are empty lists.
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
    // Set by name rather than by position, and before the return, because cProduct is constexpr
    // and cannot be changed afterwards.
    product.indexed = true;
    return product;
}

// Holds pointers to cVariants and cBlocks, not copies. Those arrays therefore have to stay at
// namespace scope, where they live as long as the program.
constexpr VLK4DeviceProduct cProduct = MakeProduct();

} // namespace

// Hands out the same object on each call, so a caller may keep the reference. Being static, it can
// be called with only the class known and no device made yet.
const VLK4DeviceProduct& VLK4KelpoDevice::Table()
{
    return cProduct;
}
