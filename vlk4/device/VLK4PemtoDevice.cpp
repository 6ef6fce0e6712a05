/*
 * Sets up the Pemto device, which comes in two types that share one class: Pemto and PemtoPPC. The
 * block tables list what can be built, and Initialize picks from them by device type: a common
 * list, then either the boot list or the NWL list, then a common tail. RegisterDevice makes both
 * names known with the same Create function, so an object learns its type only through GetType,
 * which must give the right answer before Initialize is called. Initialize loads the feature table
 * first, since the rows refer to its features, and ends by setting up the board memory manager.
 */
#include "vlk4/device/VLK4PemtoDevice.h"

#include "vlk4/common/VLK4BufferMemoryMgr.h"
#include "vlk4/device/VLK4DeviceBlockBuilder.h"
#include "vlk4/device/VLK4DeviceBlockRow.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4DeviceRegistration.h"
#include "vlk4/widgets/VLK4AudioBufferWidget.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4DeBayerV2Widget.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4DualLinkOutWidget.h"
#include "vlk4/widgets/VLK4FastPreviewWidget.h"
#include "vlk4/widgets/VLK4FrameBufferCaptureWidget.h"
#include "vlk4/widgets/VLK4FrameBufferPlayWidget.h"
#include "vlk4/widgets/VLK4HDMI4kOutV2Widget.h"
#include "vlk4/widgets/VLK4HistogramWidget.h"
#include "vlk4/widgets/VLK4InterruptControlWidget.h"
#include "vlk4/widgets/VLK4LTCIOWidget.h"
#include "vlk4/widgets/VLK4LUT1DMasterWidget.h"
#include "vlk4/widgets/VLK4LUT1DWidget.h"
#include "vlk4/widgets/VLK4NwlControlWidget.h"
#include "vlk4/widgets/VLK4P2PCommWidget.h"
#include "vlk4/widgets/VLK4PanelDisplayWidget.h"
#include "vlk4/widgets/VLK4PemtoBootWidget.h"
#include "vlk4/widgets/VLK4PemtoControlWidget.h"
#include "vlk4/widgets/VLK4ProResDecoderWidget.h"
#include "vlk4/widgets/VLK4ProResEncoderWidget.h"
#include "vlk4/widgets/VLK4PtoIConverterWidget.h"
#include "vlk4/widgets/VLK4RawCalibrationWidget.h"
#include "vlk4/widgets/VLK4SDIOutputV2Widget.h"
#include "vlk4/widgets/VLK4Scaler4k2kWidget.h"
#include "vlk4/widgets/VLK4SensorReceiverWidget.h"
#include "vlk4/widgets/VLK4SequencerWidget.h"
#include "vlk4/widgets/VLK4SimpleKeyerWidget.h"
#include "vlk4/widgets/VLK4SyncGeneratorV3Widget.h"
#include "vlk4/widgets/VLK4TimeCodeGenWidget.h"

#include <cstdio>
#include <iterator>

namespace
{
// Shared by both device types; see GetBoardID.
constexpr uint32_t cBoardID = 0x10424900;

// In each row the two numbers after the create function are the first unit and how many units
// follow. Rows of one type continue the numbering: the CSC rows run 0+4, 4+1, 5+1, 6+4, 10+2 and
// 12+1, giving units 0 to 12 without gap or overlap. Raising a count therefore means moving the
// first unit of every later row of that type. The last field names a bus for each unit, so the SDI
// row of four lists four names and the row of two lists two.
constexpr VLK4DeviceBlockRow cBlocks[] = {
    {VLK4_WidgetType_InterruptControl,
     &VLK4CreateBlock<VLK4InterruptControlWidget>,
     0,
     1,
     "Interrupt Control SyncGen",
     "Widget provides interface to the interrupt control hardware block.",
     false,
     VLK4_Feature_InterruptControlWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_InterruptControl,
     &VLK4CreateBlock<VLK4InterruptControlWidget>,
     1,
     1,
     "Interrupt Control Sensor",
     "Widget provides interface to the interrupt control hardware block.",
     false,
     VLK4_Feature_InterruptControlWidget,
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
     "DeBayer Quad",
     "Widget controls bayer to rgb conversion",
     false,
     VLK4_Feature_DeBayerWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_DeBayer,
     &VLK4CreateBlock<VLK4DeBayerV2Widget>,
     4,
     2,
     "DeBayer HDMI",
     "Widget controls bayer to rgb conversion",
     false,
     VLK4_Feature_DeBayerWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_CSC,
     &VLK4CreateBlock<VLK4CSCWidget>,
     0,
     4,
     "CSC Quad",
     "Widget provides interface to the Color Space Converter - VP1 hardware block.",
     true,
     VLK4_Feature_CSCWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_CSC,
     &VLK4CreateBlock<VLK4CSCWidget>,
     4,
     1,
     "CSC Mon",
     "Widget provides interface to the Color Space Converter - VP4 hardware block.",
     false,
     VLK4_Feature_CSCWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_CSC,
     &VLK4CreateBlock<VLK4CSCWidget>,
     5,
     1,
     "CSC Overlay",
     "Widget provides interface to the Color Space Converter - VP4 hardware block.",
     false,
     VLK4_Feature_CSCWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_CSC,
     &VLK4CreateBlock<VLK4CSCWidget>,
     6,
     4,
     "CC Quad",
     "Widget provides interface to the Color Space Converter - VP4 hardware block.",
     false,
     VLK4_Feature_CSCWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_CSC,
     &VLK4CreateBlock<VLK4CSCWidget>,
     10,
     2,
     "CC HDMI",
     "Widget provides interface to the Color Space Converter - VP4 hardware block.",
     false,
     VLK4_Feature_CSCWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_CSC,
     &VLK4CreateBlock<VLK4CSCWidget>,
     12,
     1,
     "CC Preview",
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
    {VLK4_WidgetType_DualLinkOut,
     &VLK4CreateBlock<VLK4DualLinkOutWidget>,
     0,
     4,
     "DL Out Quad",
     "Widget provides interface to the Dual Link Output 1 hardware block.",
     true,
     VLK4_Feature_DualLinkOutWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_DualLinkOut,
     &VLK4CreateBlock<VLK4DualLinkOutWidget>,
     4,
     2,
     "DL Out Mon",
     "Widget provides interface to the Dual Link Output 5 hardware block.",
     true,
     VLK4_Feature_DualLinkOutWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferPlay,
     &VLK4CreateBlock<VLK4FrameBufferPlayWidget>,
     0,
     4,
     "FB Play Quad",
     "Playout frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferPlayWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferPlay,
     &VLK4CreateBlock<VLK4FrameBufferPlayWidget>,
     4,
     2,
     "FB Play HDMI",
     "Playout frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferPlayWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferPlay,
     &VLK4CreateBlock<VLK4FrameBufferPlayWidget>,
     6,
     2,
     "FB Play Preview",
     "Playout frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferPlayWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferPlay,
     &VLK4CreateBlock<VLK4FrameBufferPlayWidget>,
     8,
     1,
     "FB Play PsF",
     "Playout frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferPlayWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferPlay,
     &VLK4CreateBlock<VLK4FrameBufferPlayWidget>,
     9,
     1,
     "FB Play Overlay",
     "Playout frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferPlayWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferPlay,
     &VLK4CreateBlock<VLK4FrameBufferPlayWidget>,
     10,
     4,
     "FB Play Raw",
     "Playout frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferPlayWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferPlay,
     &VLK4CreateBlock<VLK4FrameBufferPlayWidget>,
     14,
     2,
     "FB Play Dark",
     "Playout frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferPlayWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferCapture,
     &VLK4CreateBlock<VLK4FrameBufferCaptureWidget>,
     0,
     1,
     "FB Cap Sensor/HDMI/PsF",
     "Capture frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferCaptureWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FrameBufferCapture,
     &VLK4CreateBlock<VLK4FrameBufferCaptureWidget>,
     1,
     3,
     "FB Cap Sensor/HDMI",
     "Capture frame buffer widget controls frame buffer <=> video formatting.",
     false,
     VLK4_Feature_FrameBufferCaptureWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_HDMI4kOut,
     &VLK4CreateBlock<VLK4HDMI4kOutV2Widget>,
     0,
     2,
     "HDMI 4k Out",
     "Widget provides interface to the HDMI 4k Out hardware block.",
     false,
     VLK4_Feature_HDMI4kOutWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_Control,
     &VLK4CreateBlock<VLK4PemtoControlWidget>,
     0,
     1,
     "Pemto Control",
     "Widget provides interface to the Pemto control hardware block.",
     false,
     VLK4_Feature_PemtoControlWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_LUT1D,
     &VLK4CreateBlock<VLK4LUT1DWidget>,
     0,
     4,
     "LUT Quad",
     "Widget provides interface to the 1D LUT 0 hardware block.",
     true,
     VLK4_Feature_LUT1DWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_LUT1D,
     &VLK4CreateBlock<VLK4LUT1DWidget>,
     4,
     1,
     "LUT Mon",
     "Widget provides interface to the 1D LUT 4 hardware block.",
     false,
     VLK4_Feature_LUT1DWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_LUT1D,
     &VLK4CreateBlock<VLK4LUT1DWidget>,
     5,
     2,
     "LUT HDMI",
     "Widget provides interface to the 1D LUT 4 hardware block.",
     false,
     VLK4_Feature_LUT1DWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_LUT1D,
     &VLK4CreateBlock<VLK4LUT1DWidget>,
     7,
     1,
     "LUT Preview",
     "Widget provides interface to the 1D LUT 4 hardware block.",
     false,
     VLK4_Feature_LUT1DWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_LUT1D,
     &VLK4CreateBlock<VLK4LUT1DWidget>,
     8,
     4,
     "LUT Codec",
     "Widget provides interface to the 1D LUT 4 hardware block.",
     false,
     VLK4_Feature_LUT1DWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_SDIOutput,
     &VLK4CreateBlock<VLK4SDIOutputV2Widget>,
     0,
     4,
     "SDI Quad",
     "Widget provides interface to the SDI Output 1 hardware block.",
     true,
     VLK4_Feature_SDIOutputWidget,
     VLK4BlockBase::Video,
     {"Bus_C", "Bus_C", "Bus_D", "Bus_D"}},
    {VLK4_WidgetType_SDIOutput,
     &VLK4CreateBlock<VLK4SDIOutputV2Widget>,
     4,
     2,
     "SDI Mon",
     "Widget provides interface to the SDI Output 5 hardware block.",
     true,
     VLK4_Feature_SDIOutputWidget,
     VLK4BlockBase::Video,
     {"Bus_E", "Bus_F"}},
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
    {VLK4_WidgetType_PtoIConverter,
     &VLK4CreateBlock<VLK4PtoIConverterWidget>,
     0,
     1,
     "PtoIConverter Scaler",
     "Widget provides interface to the P-to-I Converter hardware block.",
     false,
     VLK4_Feature_PtoIConverterWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_PtoIConverter,
     &VLK4CreateBlock<VLK4PtoIConverterWidget>,
     1,
     1,
     "PtoIConverter Preview",
     "Widget provides interface to the P-to-I Converter hardware block.",
     false,
     VLK4_Feature_PtoIConverterWidget,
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
    {VLK4_WidgetType_FastPreview,
     &VLK4CreateBlock<VLK4FastPreviewWidget>,
     0,
     1,
     "Fast Preview Mon",
     "Widget provides interface to the fast preview hardware block.",
     false,
     VLK4_Feature_FastPreviewWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_FastPreview,
     &VLK4CreateBlock<VLK4FastPreviewWidget>,
     1,
     2,
     "Fast Preview Raw",
     "Widget provides interface to the fast preview hardware block.",
     false,
     VLK4_Feature_FastPreviewWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_SensorReceiver,
     &VLK4CreateBlock<VLK4SensorReceiverWidget>,
     0,
     1,
     "Sensor Receiver",
     "Widget provides interface to the Sensor Receiver.",
     false,
     VLK4_Feature_SensorReceiverWidget,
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
    {VLK4_WidgetType_SimpleKeyer,
     &VLK4CreateBlock<VLK4SimpleKeyerWidget>,
     0,
     1,
     "Mixer Overlay",
     "Widget provides interface to the simple keyer hardware block.",
     false,
     VLK4_Feature_SimpleKeyerWidget,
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

// Built for PemtoPPC only, in the place where Pemto gets cNwlBlocks. Its block is placed relative
// to CS3 and not to the video registers that most of the common rows use.
constexpr VLK4DeviceBlockRow cBootBlocks[] = {
    {VLK4_WidgetType_Boot,
     &VLK4CreateBlock<VLK4PemtoBootWidget>,
     0,
     1,
     "Pemto Boot FPGA",
     "Widget provides interface to the Pemto boot FPGA hardware block.",
     false,
     VLK4_Feature_PemtoBootWidget,
     VLK4BlockBase::CS3,
     {}},
};

// Built for Pemto only; Initialize never builds it together with cBootBlocks. Its row uses the
// Absolute base, so it does not move with the video register base.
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

// Built last, for both types, after the list that depends on the type. A block that both types
// have belongs here or in cBlocks; one that only a single type has belongs in the two lists above.
// The sequencer row alone makes four units, 0 to 3, and the other three rows make one each.
constexpr VLK4DeviceBlockRow cTailBlocks[] = {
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
    {VLK4_WidgetType_Histogram,
     &VLK4CreateBlock<VLK4HistogramWidget>,
     0,
     1,
     "Histogram Generator",
     "Widget provides interface video histogram data generator hardware block.",
     false,
     VLK4_Feature_HistogramWidget,
     VLK4BlockBase::Video,
     {}},
    {VLK4_WidgetType_LUT1DMaster,
     &VLK4CreateBlock<VLK4LUT1DMasterWidget>,
     0,
     1,
     "LUT 1D Master",
     "Widget provides interface to the LUT 1D master hardware block.",
     false,
     VLK4_Feature_LUT1DMasterWidget,
     VLK4BlockBase::Virtual,
     {}},
    {VLK4_WidgetType_RawCalibration,
     &VLK4CreateBlock<VLK4RawCalibrationWidget>,
     0,
     1,
     "Raw Calibration",
     "Widget provides interface video raw calibration hardware block.",
     false,
     VLK4_Feature_RawCalibrationWidget,
     VLK4BlockBase::Video,
     {}},
};

} // namespace

// Does no set-up of its own: the features, the blocks and the memory manager are handled in
// Initialize, where the device type can be read and a failure can be returned as a status.
VLK4PemtoDevice::VLK4PemtoDevice() = default;

VLK4PemtoDevice::~VLK4PemtoDevice() = default;

// Matches the form the registration expects, a function without arguments that returns the base
// type. The caller takes over the new object and must still run Initialize on it, as no blocks
// have been built at this point.
VLK4Device* VLK4PemtoDevice::Create()
{
    return new VLK4PemtoDevice;
}

// Adds the two names under which this class can be created. Create takes no arguments, so the name
// used to find it is not passed to the object, and the choice between the two types is left to
// Initialize.
void VLK4PemtoDevice::RegisterDevice(VLK4DeviceRegistration* registration)
{
    // A null registration is accepted: nothing is registered and the caller gets no sign of it.
    if (registration == nullptr)
    {
        return;
    }
    // Both names lead to the same function, so a new type of this board needs a name here as well
    // as a case in Initialize.
    registration->RegisterDevice("PemtoPPC", &VLK4PemtoDevice::Create);
    registration->RegisterDevice("Pemto", &VLK4PemtoDevice::Create);
}

// Does not look at GetType, so the two device types cannot be told apart by this number.
uint32_t VLK4PemtoDevice::GetBoardID()
{
    return cBoardID;
}

// Brings the device up in a fixed order: choose the table by type, load it, build three lists of
// blocks, then create the memory manager. The first step that fails ends the call with its status,
// and the steps already done are not undone here, so a caller that gets a failure may hold a
// device with only part of its blocks. The device type must be known and mpDeviceFeatures must
// exist beforehand, since both are used without a check.
EKVStatus VLK4PemtoDevice::Initialize()
{
    // Left without a value on purpose of the switch below: each case that goes on assigns it and
    // the default returns, so a new case has to set it too before it breaks out.
    _VLK4FeatureTable table;
    // Remembers the type for the choice between the boot and NWL lists further down; the Pemto
    // case relies on this starting value.
    bool processorSide = false;
    switch (GetType())
    {
    case VLK4_DeviceType_Pemto:
        table = VLK4_FeatureTable_Pemto;
        break;
    case VLK4_DeviceType_PemtoPPC:
        table = VLK4_FeatureTable_PemtoPPC;
        processorSide = true;
        break;
    // An unknown type stops here before anything has been changed: no feature table is added, no
    // block is built and any existing memory manager stays in place.
    default:
        std::fprintf(stderr, "%s: device type not found?\n", "Initialize");
        return EKV_STATUS_FAILED;
    }
    // Has to come before the first Build, because the rows name features that this table supplies,
    // and before the memory size is queried at the end.
    mpDeviceFeatures->AddTable(table, 0);

    EKVStatus status = VLK4DeviceBlockBuilder::Build(*this, cBlocks, std::size(cBlocks));
    // Success is any status of 1 or more. Zero counts as a failure just like a negative value, and
    // it is passed to the caller unchanged, so a test for negative values alone would miss it.
    if (status < 1)
    {
        return status;
    }
    // Exactly one of the two lists is built. Both branches store into the same status, so the
    // single check after them covers whichever one ran.
    if (processorSide)
    {
        status = VLK4DeviceBlockBuilder::Build(*this, cBootBlocks, std::size(cBootBlocks));
    }
    else
    {
        status = VLK4DeviceBlockBuilder::Build(*this, cNwlBlocks, std::size(cNwlBlocks));
    }
    if (status < 1)
    {
        return status;
    }
    // Comes after the list for the type, so a failure there means that none of the tail blocks are
    // built.
    status = VLK4DeviceBlockBuilder::Build(*this, cTailBlocks, std::size(cTailBlocks));
    if (status < 1)
    {
        return status;
    }
    // The board memory is handed out by the allocator; a table without a size fails its initialisation.
    const int64_t memory = mpDeviceFeatures->QueryInteger(VLK4_Feature_FrameBufferMemorySize, 0);
    // The new manager is created before the old one is deleted. If the allocation throws, the
    // member still points to the old, intact manager.
    VLK4BufferMemoryMgr* mapper = new VLK4BufferMemoryMgr;
    // Deleting a null pointer does nothing, so this also works when there is no manager yet. When
    // Initialize runs again, the old manager goes away here, and a pointer to it that was kept
    // elsewhere is no longer valid.
    delete mpMemoryMapper;
    // Stored before it is initialised, so the device holds the manager even if the next step fails
    // and a later run of Initialize can delete it. The member is not read between the delete and
    // this line.
    mpMemoryMapper = mapper;
    // The outcome of the memory set-up becomes the result of the whole call. The size is read as
    // 64 bits but handed over as unsigned, so it has to fit that type: with 32 bits, 0x80000000
    // goes through unchanged and 0xFFFFFFFF is the largest size that can be given.
    return mapper->initialize(static_cast<unsigned>(memory));
}
