/*
 * Describes the Zefra Rack entirely as constant data, with no device logic of its own. Block rows,
 * a single variant and the board id are gathered into one product record, and Table() hands out a
 * reference to that record. A block row decides which concrete widget class is built, through its
 * VLK4CreateBlock instantiation, and names the feature id that ties the block to entries of a
 * feature table. Nothing here changes after compile time, so whoever asks for the table sees the
 * same shared record.
 */
#include "vlk4/device/VLK4ZefraRackDevice.h"

#include "vlk4/common/VLK4BufferMemoryMgr.h"
#include "vlk4/device/VLK4DeviceBlockRow.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4DeviceProduct.h"
#include "vlk4/device/VLK4DeviceRegistration.h"
#include "vlk4/widgets/VLK4AnalogComponentInWidget.h"
#include "vlk4/widgets/VLK4AnalogComponentOutWidget.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4HDMIInWidget.h"
#include "vlk4/widgets/VLK4HDMIOutWidget.h"
#include "vlk4/widgets/VLK4HardwareRegistersWidget.h"
#include "vlk4/widgets/VLK4LTCIOWidget.h"
#include "vlk4/widgets/VLK4SDIInputV3Widget.h"
#include "vlk4/widgets/VLK4SDIOutputV3Widget.h"
#include "vlk4/widgets/VLK4SyncGeneratorWidget.h"
#include "vlk4/widgets/VLK4TestSignalWidget.h"
#include "vlk4/widgets/VLK4TimeCodeBurnWidget.h"
#include "vlk4/widgets/VLK4UFCWidget.h"
#include "vlk4/widgets/VLK4VideoInterruptWidget.h"
#include "vlk4/widgets/VLK4ZefraRackBootWidget.h"

#include <iterator>

namespace
{
// Used only as the last field of cProduct.
constexpr uint32_t cBoardID = 0x10355900;

// Fields are matched by position, so two swapped numbers would still compile. The two SDI rows
// differ from the rest: they carry 2 where the others carry 1, and their flag is true where the
// others have false. Most rows sit on the Video base; the boot FPGA row uses CS3 instead, and the
// DMA row uses None and borrows the VideoRegisterBase feature because it has no widget feature of
// its own in this list. Only the test signal and time code burn rows fill the last list, with
// Bus_A. A row added here is counted automatically by std::size in cProduct.
constexpr VLK4DeviceBlockRow cBlocks[] = {
    {VLK4_WidgetType_VideoInterrupt,
     &VLK4CreateBlock<VLK4VideoInterruptWidget>,
     0,
     1,
     "Video Interrupt",
     "Widget provides interface to the Video Interrupt hardware block.",
     false,
     VLK4_Feature_VideoInterruptWidget,
     VLK4BlockBase::Video,
     {}},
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
    {VLK4_WidgetType_UFC,
     &VLK4CreateBlock<VLK4UFCWidget>,
     0,
     1,
     "UFC",
     "Widget provides interface to the UFC hardware block.",
     false,
     VLK4_Feature_UFCWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_SDIInput,
     &VLK4CreateBlock<VLK4SDIInputV3Widget>,
     0,
     2,
     "SDI In",
     "Widget provides interface to the SDI Input 0 hardware block.",
     true,
     VLK4_Feature_SDIInputWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_SDIOutput,
     &VLK4CreateBlock<VLK4SDIOutputV3Widget>,
     0,
     2,
     "SDI Out",
     "Widget provides interface to the SDI Output 0 hardware block.",
     true,
     VLK4_Feature_SDIOutputWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_HDMIIn,
     &VLK4CreateBlock<VLK4HDMIInWidget>,
     0,
     1,
     "HDMI In",
     "Widget provides interface to the HDMI Input hardware block.",
     false,
     VLK4_Feature_HDMIInWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_HDMIOut,
     &VLK4CreateBlock<VLK4HDMIOutWidget>,
     0,
     1,
     "HDMI Out",
     "Widget provides interface to the HDMI Output hardware block.",
     false,
     VLK4_Feature_HDMIOutWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_AnalogComponentIn,
     &VLK4CreateBlock<VLK4AnalogComponentInWidget>,
     0,
     1,
     "Analog Component In",
     "Widget provides interface to the Analog Component Output hardware block.",
     false,
     VLK4_Feature_AnalogComponentInWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_AnalogComponentOut,
     &VLK4CreateBlock<VLK4AnalogComponentOutWidget>,
     0,
     1,
     "Analog Component Out",
     "Widget provides interface to the Analog Component Output hardware block.",
     false,
     VLK4_Feature_AnalogComponentOutWidget,
     VLK4BlockBase::Video,
     {}},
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
     1,
     "Test Signal Generator",
     "Widget provides interface to the test signal generator hardware block.",
     false,
     VLK4_Feature_TestSignalWidget,
     VLK4BlockBase::Video,
     {"Bus_A"}},
    {VLK4_WidgetType_TimeCodeBurn,
     &VLK4CreateBlock<VLK4TimeCodeBurnWidget>,
     0,
     1,
     "Time Code Burn",
     "Widget provides interface to the time code burn hardware block.",
     false,
     VLK4_Feature_TimeCodeBurnWidget,
     VLK4BlockBase::Video,
     {"Bus_A"}},
    {VLK4_WidgetType_HardwareRegisters,
     &VLK4CreateBlock<VLK4HardwareRegistersWidget>,
     0,
     1,
     "Hardware Regisers",
     "Widget provides interface to the hardware registers hardware block.",
     false,
     VLK4_Feature_HardwareRegistersWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_Boot,
     &VLK4CreateBlock<VLK4ZefraRackBootWidget>,
     0,
     1,
     "ZefraRack Boot FPGA",
     "Widget provides interface to the ZefraRack boot FPGA hardware block.",
     false,
     VLK4_Feature_ZefraRackBootWidget,
     VLK4BlockBase::CS3,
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
};

// The third field is a feature table id, not a pointer: cVLK4FeatureTableArray is indexed by it,
// and cVLK4ZefraRackFeatureTable stands in slot 10 there. Reordering that array without the ids
// would give this variant another device's features.
constexpr VLK4DeviceProduct::Variant cVariants[] = {
    {"ZefraRack", VLK4_DeviceType_ZefraRack, VLK4_FeatureTable_ZefraRack, false},
};

// Holds pointers into cVariants and cBlocks, so both must be defined above it and keep static
// storage. An array loses its length once it becomes a pointer, which is why each one travels with
// its std::size. The three null pairs are empty lists: a count of 0 means the pointer must not be
// read.
constexpr VLK4DeviceProduct cProduct = {
    cVariants,
    std::size(cVariants),
    {cBlocks, std::size(cBlocks)},
    {nullptr, 0},
    {nullptr, 0},
    {nullptr, 0},
    false,
    cBoardID,
};

} // namespace

// The reference stays valid for the whole run, because cProduct has static storage. Being static,
// the method needs no device object and can be reached through the class type alone.
const VLK4DeviceProduct& VLK4ZefraRackDevice::Table()
{
    return cProduct;
}
