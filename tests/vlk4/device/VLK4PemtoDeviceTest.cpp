// The Pemto product class over a simulated Pemto served by the driver.

#include "vlk4/device/VLK4PemtoDevice.h"

#include "tests/vlk4/device/VLK4ProductBlockChecks.h"
#include "tests/vlk4/device/VLK4ProductClassChecks.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "vlk4/common/VLK4BufferMemoryMgr.h"
#include "vlk4/widgets/VLK4CSCWidget.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4P2PCommWidget.h"
#include "vlk4/widgets/VLK4SequencerWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Runs the Pemto product class against a simulated machine and checks the blocks it makes on the
// host side and on the processor side. The rows common to both sides are in one table, and
// WithControl adds the two that differ. One test goes through the device factory, from listing to
// release; the others construct the device directly and call Initialize with information whose
// deviceType selects the side. The remaining tests cover the concrete classes of some blocks, the
// numbered descriptions, a type the class does not handle and the registered names.
constexpr unsigned long kVirtual = 0x8000000;

// Carries no instance number, so the one text serves every playout run in the table; the capture
// text below works the same way.
const char* const kFBPlay = "Playout frame buffer widget controls frame buffer <=> video formatting.";
const char* const kFBCapture = "Capture frame buffer widget controls frame buffer <=> video formatting.";
// The number in this text stops at 4: the runs starting at instances 4, 5, 6, 10 and 12 all expect
// VP4, which is also what instance 3 has by counting up.
const char* const kCSC4 = "Widget provides interface to the Color Space Converter - VP4 hardware block.";
// Stops at 4 too, but counts from 0: instance 0 is LUT 0, instance 4 is LUT 4, and the runs
// starting at 5, 7 and 8 still say 4.
const char* const kLUT4 = "Widget provides interface to the 1D LUT 4 hardware block.";

// The blocks of both sides, in creation order.
const std::vector<VLK4ExpectedBlocks> kPemtoBlocks = {
    {87,
     0,
     "Interrupt Control SyncGen",
     "Widget provides interface to the interrupt control hardware block.",
     {4096}},
    {87,
     1,
     "Interrupt Control Sensor",
     "Widget provides interface to the interrupt control hardware block.",
     {4096}},
    {57, 0, "Audio Buffer", "Widget controls audio capture/playback from frame buffer memory", {3008}},
    {70, 0, "DeBayer Quad", "Widget controls bayer to rgb conversion", {2240, 2304, 2368, 2432}},
    {70, 4, "DeBayer HDMI", "Widget controls bayer to rgb conversion", {6464, 6528}},
    {9,
     0,
     "CSC Quad",
     "Widget provides interface to the Color Space Converter - VP1 hardware block.",
     {1664, 1728, 1792, 1856}},
    {9, 4, "CSC Mon", kCSC4, {1920}},
    {9, 5, "CSC Overlay", kCSC4, {7040}},
    {9, 6, "CC Quad", kCSC4, {5888, 5952, 6016, 6080}},
    {9, 10, "CC HDMI", kCSC4, {6208, 6272}},
    {9, 12, "CC Preview", kCSC4, {6976}},
    {51, 0, "DMA IO", "DMA I/O", {0}},
    {39,
     0,
     "DL Out Quad",
     "Widget provides interface to the Dual Link Output 1 hardware block.",
     {1344, 1408, 1472, 1536}},
    {39,
     4,
     "DL Out Mon",
     "Widget provides interface to the Dual Link Output 5 hardware block.",
     {1600, 3904}},
    {6, 0, "FB Play Quad", kFBPlay, {256, 320, 384, 448}},
    {6, 4, "FB Play HDMI", kFBPlay, {4352, 4416}},
    {6, 6, "FB Play Preview", kFBPlay, {5504, 5568}},
    {6, 8, "FB Play PsF", kFBPlay, {4928}},
    {6, 9, "FB Play Overlay", kFBPlay, {4032}},
    {6, 10, "FB Play Raw", kFBPlay, {4480, 4544, 4608, 4672}},
    {6, 14, "FB Play Dark", kFBPlay, {4800, 4864}},
    {5, 0, "FB Cap Sensor/HDMI/PsF", kFBCapture, {512}},
    {5, 1, "FB Cap Sensor/HDMI", kFBCapture, {576, 640, 704}},
    {80, 0, "HDMI 4k Out", "Widget provides interface to the HDMI 4k Out hardware block.", {2752, 3456}},
    {56,
     0,
     "LUT Quad",
     "Widget provides interface to the 1D LUT 0 hardware block.",
     {1984, 2048, 2112, 2176}},
    {56, 4, "LUT Mon", kLUT4, {3072}},
    {56, 5, "LUT HDMI", kLUT4, {6336, 6400}},
    {56, 7, "LUT Preview", kLUT4, {6912}},
    {56, 8, "LUT Codec", kLUT4, {7104, 7168, 7232, 7296}},
    {3, 0, "SDI Quad", "Widget provides interface to the SDI Output 1 hardware block.", {768, 832, 896, 960}},
    {3, 4, "SDI Mon", "Widget provides interface to the SDI Output 5 hardware block.", {1024, 3840}},
    {30, 0, "Sync Generator", "Widget provides interface to the Sync Generator hardware block.", {192}},
    {102,
     0,
     "PtoIConverter Scaler",
     "Widget provides interface to the P-to-I Converter hardware block.",
     {5632}},
    {102,
     1,
     "PtoIConverter Preview",
     "Widget provides interface to the P-to-I Converter hardware block.",
     {6848}},
    {74, 0, "ProRes Decoder", "Widget provides interface to the ProRes Decoder hardware block.", {2816}},
    {79, 0, "ProRes Encoder", "Widget provides interface to the ProRes Encoder hardware block.", {98304}},
    {75, 0, "Scaler 4K to 2K", "Widget provides interface to the 4K to 2K Scaler hardware block.", {2560}},
    {99, 0, "Fast Preview Mon", "Widget provides interface to the fast preview hardware block.", {5824}},
    {99,
     1,
     "Fast Preview Raw",
     "Widget provides interface to the fast preview hardware block.",
     {6592, 6656}},
    {100, 0, "Sensor Receiver", "Widget provides interface to the Sensor Receiver.", {1088}},
    {78, 0, "Panel Display", "Widget provides interface to the panel display hardware block.", {2688}},
    {81, 0, "LTC IO", "Widget provides interface to the ltc io hardware block.", {3200}},
    {69, 0, "Mixer Overlay", "Widget provides interface to the simple keyer hardware block.", {3968}},
    {84,
     0,
     "Proc to Proc Comm",
     "Widget provides interface to the proc-to-proc comm hardware block.",
     {3392}},
    {86,
     0,
     "Time Code Generator",
     "Widget provides interface to the time code generator virtual hardware.",
     {kVirtual + 3520}},
    {23,
     0,
     "Sequencer",
     "Widget provides interface to the sequencer virtual hardware.",
     {kVirtual + 16384, kVirtual + 16448, kVirtual + 16512, kVirtual + 16576}},
    {101,
     0,
     "Histogram Generator",
     "Widget provides interface video histogram data generator hardware block.",
     {6144}},
    {103,
     0,
     "LUT 1D Master",
     "Widget provides interface to the LUT 1D master hardware block.",
     {kVirtual + 5888}},
    {104, 0, "Raw Calibration", "Widget provides interface video raw calibration hardware block.", {7360}},
};

// Gives the full list for one side. The control block is on both sides but at another offset, 0 on
// the host and 64 on the processor; sideBlock is the row that only that side has.
std::vector<VLK4ExpectedBlocks> WithControl(unsigned long controlOffset, VLK4ExpectedBlocks sideBlock)
{
    // Works on a copy, as the common table is shared by the tests. A row may stand for several
    // instances: {70, 4, "DeBayer HDMI", ..., {6464, 6528}} means instance 4 at 6464 and instance
    // 5 at 6528. A new row is needed where the name changes, because the name is compared for the
    // whole run.
    std::vector<VLK4ExpectedBlocks> rows = kPemtoBlocks;
    rows.push_back({77,
                    0,
                    "Pemto Control",
                    "Widget provides interface to the Pemto control hardware block.",
                    {controlOffset}});
    rows.push_back(std::move(sideBlock));
    return rows;
}

class VLK4PemtoDeviceTest : public ::testing::Test
{
protected:
    // Simulates a single device. The factory test depends on this, as it requires exactly one
    // entry in the factory's list.
    VLK4PemtoDeviceTest() : mMachine("Pemto") {}

    VLK4SimulatedDevices mMachine;
};

// The test never names mMachine, yet needs it: the fixture's simulated device is what the factory
// finds.
TEST_F(VLK4PemtoDeviceTest, TheFactoryListsCreatesOpensAndClosesAPemtoWithEveryBlockOfItsTable)
{
    // Creates the device from the listed entry, checks class, type and board, runs the lambda, and
    // only then opens, closes and releases the device. The blocks and the allocator must therefore
    // be complete before Open.
    VLK4ExpectFactoryMakes<VLK4PemtoDevice>(
        "Pemto", VLK4_DeviceType_Pemto, 0x10424900u,
        [](VLK4Device& device)
        {
            // A failed ASSERT in here or in the lambda returns from that function alone, so the
            // open and close steps still run.
            VLK4CheckBlocks(
                device, WithControl(0, {73,
                                        0,
                                        "NWL Control",
                                        "Widget provides interface to the NWL DMA Control hardware block.",
                                        {16777216}}));

            // The frame memory of the table, 1 GiB, is handed out by the allocator.
            ASSERT_NE(nullptr, device.GetMemoryMapper());
            // Starts at a value other than the expected 0, so the check below shows that
            // acquireBlock really wrote it.
            unsigned start = 1;
            EXPECT_EQ(2, device.GetMemoryMapper()->acquireBlock(0x100000, 1, start));
            // The first request to a fresh allocator is placed at the very start of the memory.
            EXPECT_EQ(0u, start);
        });
}

TEST_F(VLK4PemtoDeviceTest, TheProcessorSideHasTheBootBlockInPlaceOfTheDmaBackEnd)
{
    DeviceInformationType info = mMachine.FirstDevice("PemtoPPC");
    // The same class serves both sides, and this type makes Initialize build the processor side.
    info.deviceType = VLK4_DeviceType_PemtoPPC;
    VLK4PemtoDevice device;
    ASSERT_EQ(2, device.Initialize(info));
    // Two differences from the host side are expected: the control block moves from 0 to 64, and
    // the boot block takes the place of the NWL control block.
    VLK4CheckBlocks(device,
                    WithControl(64, {76,
                                     0,
                                     "Pemto Boot FPGA",
                                     "Widget provides interface to the Pemto boot FPGA hardware block.",
                                     {67108864}}));
    // The comparison above already rejects blocks without a row; this states the important absence
    // by name.
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_NwlControl, 0));
}

// VLK4CheckBlocks compares type, name and offset, which a block of another C++ class could also
// report. The casts here pin down the class itself.
TEST_F(VLK4PemtoDeviceTest, TheMailboxAndDmaBlocksAreThoseOfTheRecordingRoad)
{
    DeviceInformationType info = mMachine.FirstDevice();
    info.deviceType = VLK4_DeviceType_Pemto;
    VLK4PemtoDevice device;
    ASSERT_EQ(2, device.Initialize(info));
    // A dynamic_cast of a null pointer yields null, so a missing block fails this check just as a
    // block of the wrong class does.
    EXPECT_NE(nullptr, dynamic_cast<VLK4P2PCommWidget*>(device.GetWidget(VLK4_WidgetType_P2PComm, 0)));
    EXPECT_NE(nullptr, dynamic_cast<VLK4DmaIO*>(device.GetWidget(VLK4_WidgetType_DmaIO, 0)));
}

// VLK4CheckBlocks compares the description of a run's first instance only, so the numbers further
// into a run are checked here.
TEST_F(VLK4PemtoDeviceTest, NumberedDescriptionsCountUpFromTheFirstInstance)
{
    DeviceInformationType info = mMachine.FirstDevice();
    info.deviceType = VLK4_DeviceType_Pemto;
    VLK4PemtoDevice device;
    ASSERT_EQ(2, device.Initialize(info));

    // Has to be an ASSERT, since the next statement calls through the same lookup.
    ASSERT_NE(nullptr, dynamic_cast<VLK4CSCWidget*>(device.GetWidget(VLK4_WidgetType_CSC, 3)));
    // Counted from 1: instance 3 gives 3 + 1 = VP4.
    EXPECT_EQ("Widget provides interface to the Color Space Converter - VP4 hardware block.",
              device.GetWidget(VLK4_WidgetType_CSC, 3)->GetDescription());
    // Instance 5 is the second of the "DL Out Mon" run, which starts at 4, and the count goes on
    // across runs: 5 + 1 = 6.
    EXPECT_EQ("Widget provides interface to the Dual Link Output 6 hardware block.",
              device.GetWidget(VLK4_WidgetType_DualLinkOut, 5)->GetDescription());
    // Counted from 0, unlike the two above, so instance 3 is LUT 3.
    EXPECT_EQ("Widget provides interface to the 1D LUT 3 hardware block.",
              device.GetWidget(VLK4_WidgetType_LUT1D, 3)->GetDescription());

    // The sequencers keep their registers among the driver's virtual ones.
    auto* sequencer = dynamic_cast<VLK4SequencerWidget*>(device.GetWidget(VLK4_WidgetType_Sequencer, 3));
    ASSERT_NE(nullptr, sequencer);
    // The four sequencers lie 64 apart from 16384, so instance 3 is at 16384 + 3 * 64 = 16576, on
    // top of the virtual base.
    EXPECT_EQ(kVirtual + 16576, sequencer->GetRegisterOffset());
}

// The transport is that of a working Pemto and only the type is foreign, so the refusal comes from
// the product class and not from a missing device.
TEST_F(VLK4PemtoDeviceTest, AnotherDeviceTypeMakesNoBlock)
{
    DeviceInformationType info = mMachine.FirstDevice();
    info.deviceType = VLK4_DeviceType_Dravine;
    VLK4PemtoDevice device;
    // Must start before Initialize, which writes the message while it runs.
    testing::internal::CaptureStderr();
    // EXPECT and not ASSERT: leaving here would skip the call that ends the capture, and
    // googletest allows only one stderr capture at a time.
    EXPECT_EQ(-2, device.Initialize(info));
    // Compares all that was written, line end included, so an additional message would fail the
    // test too. Fetching the text also ends the capture.
    EXPECT_EQ("Initialize: device type not found?\n", testing::internal::GetCapturedStderr());
    // With no rows the scan must find no product block at all, while the register and interrupt
    // blocks are still required.
    VLK4CheckBlocks(device, {});
    EXPECT_EQ(nullptr, device.GetMemoryMapper());
}

TEST(VLK4PemtoDeviceRegistrationTest, RegistersBothNamesAndNothingWithoutARegistration)
{
    // Both names must lead to the same creation function, the one found under "Pemto". A created
    // device thus does not know which name it was made for; its side is settled later, by the
    // deviceType given to Initialize.
    VLK4ExpectRegistersNames<VLK4PemtoDevice>({"Pemto", "PemtoPPC"});
}

} // namespace
