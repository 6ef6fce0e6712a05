// The Oskel product class. The simulator has no Oskel: its blocks are made over a simulated device's
// transport with the Oskel's type, which creating blocks never sends to. The expected blocks are the Oskel's
// table of names, descriptions and register numbers, one row per instance.

#include "vlk4/device/VLK4OskelDevice.h"

#include "tests/vlk4/device/VLK4ProductBlockChecks.h"
#include "tests/vlk4/device/VLK4ProductClassChecks.h"
#include "tests/vlk4/device/VLK4ProductFeatures.h"
#include "tests/vlk4/device/VLK4ProductPlacementChecks.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace
{

// Builds an Oskel product device on the transport of a simulated Pemto and compares the blocks it
// makes with the table below. The fixture supplies the device information, retyped as an Oskel; a
// test hands it to Initialize and then looks blocks up by type and instance. Two tests use
// VLK4ShapedProduct instead, whose feature lookup is told to fail or to hide one feature before
// Initialize runs. The table serves both the block comparison and the placement check. Offsets
// need not be unique in it: SDI In 0 and SDI Out 0 both sit at 320.
const std::vector<VLK4ExpectedBlocks> kOskelBlocks = {
    {53, 0, "ADAV801", "Widget provides interface to the ADAV801 hardware block.", {1408}},
    {89,
     0,
     "Analog Video In Oskel",
     "Widget provides interface to the Oskel Analog Video In hardware block.",
     {832}},
    {90,
     0,
     "Analog Video Out Oskel",
     "Widget provides interface to the Oskel Analog Video Out hardware block.",
     {896}},
    {45,
     0,
     "ANC Inserter",
     "Widget provides interface to the VP1 Passthrough Anc Inserter hardware block.",
     {3392}},
    {45,
     1,
     "ANC Inserter",
     "Widget provides interface to the VP1 Link A Anc Inserter hardware block.",
     {3456}},
    {45,
     2,
     "ANC Inserter",
     "Widget provides interface to the VP1 Link B Anc Inserter hardware block.",
     {3520}},
    {45,
     3,
     "ANC Inserter",
     "Widget provides interface to the VP2 Passthrough Anc Inserter hardware block.",
     {3584}},
    {45,
     4,
     "ANC Inserter",
     "Widget provides interface to the VP2 Link A Anc Inserter hardware block.",
     {3648}},
    {45,
     5,
     "ANC Inserter",
     "Widget provides interface to the VP2 Link B Anc Inserter hardware block.",
     {3712}},
    {44, 0, "ANC Extractor", "Widget provides interface to the VP1 ANC Extractor hardware block.", {3264}},
    {44, 1, "ANC Extractor", "Widget provides interface to the VP2 Anc Extractor hardware block.", {3328}},
    {91,
     0,
     "Audio Crosspoint Oskel",
     "Widget provides interface to the Oskel Audio Crosspoint hardware block.",
     {2752}},
    {92,
     0,
     "Audio Proc Oskel",
     "Widget provides interface to the Oskel Audio Processor hardware block.",
     {2624}},
    {93,
     0,
     "Audio Memory Oskel",
     "Widget provides interface to the Oskel Audio Memory hardware block.",
     {3008}},
    {105,
     0,
     "Audio Mix Down Oskel",
     "Widget provides interface to the Oskel Audio MixDown hardware block.",
     {2560}},
    {9,
     0,
     "Color Converter",
     "Widget provides interface to the VP1 Color Space Converter hardware block.",
     {1728}},
    {94,
     0,
     "CTL Frame Rate Converter",
     "Widget provides interface to the CTL Frame Rate Converter hardware block.",
     {2368}},
    {95, 0, "CVT Deinterlacer", "Widget provides interface to the CVT Deinterlacer hardware block.", {2240}},
    {38, 0, "Dual Link In", "Widget provides interface to the VP1 Dual Link Input hardware block.", {448}},
    {38, 1, "Dual Link In", "Widget provides interface to the VP2 Dual Link Input hardware block.", {704}},
    {39, 0, "Dual Link Out", "Widget provides interface to the VP1 Dual Link Output hardware block.", {512}},
    {39, 1, "Dual Link Out", "Widget provides interface to the VP2 Dual Link Output hardware block.", {768}},
    {32,
     0,
     "Dual Sync Generator",
     "Widget provides interface to the Input Side Sync Generator hardware block.",
     {1152}},
    {32,
     1,
     "Dual Sync Generator",
     "Widget provides interface to the Output Side Sync Generator hardware block.",
     {1280}},
    {14,
     0,
     "Embedded Audio In",
     "Widget provides interface to the Embedded Audio In hardware block.",
     {3136}},
    {31, 0, "Genlock", "Widget provides interface to the Input Side Genlock hardware block.", {1088}},
    {31, 1, "Genlock", "Widget provides interface to the Output Side Genlock hardware block.", {1216}},
    {46, 0, "Global Audio", "Widget provides interface to the Global Audio hardware block.", {192}},
    {29,
     0,
     "Hardware Registers",
     "Widget provides interface to the Hardware Registers hardware block.",
     {64}},
    {97, 0, "HDMI In ADV7619", "Widget provides interface to the ADV7619 HDMI In hardware block.", {960}},
    {41, 0, "HDMI Out", "Widget provides interface to the HDMI Out hardware block.", {1024}},
    {8, 0, "Mixer-Keyer", "Widget provides interface to the VP1 Mixer/Keyer hardware block.", {1792}},
    {25, 0, "RGB ProcAmp", "Widget provides interface to the VP1 RGB Proc Amp hardware block.", {1600}},
    {2, 0, "SDI In", "Widget provides interface to the SDI Input 1 hardware block.", {320}},
    {2, 1, "SDI In", "Widget provides interface to the SDI Input 2 hardware block.", {384}},
    {2, 2, "SDI In", "Widget provides interface to the Fiber SDI Input 1 hardware block.", {576}},
    {2, 3, "SDI In", "Widget provides interface to the SDI Fiber Input 2 hardware block.", {640}},
    {2, 4, "SDI In", "Widget provides interface to the VCP SDI Input (VCP Out) hardware block.", {2304}},
    {3, 0, "SDI Out", "Widget provides interface to the SDI Output 1 hardware block.", {320}},
    {3, 1, "SDI Out", "Widget provides interface to the SDI Output 2 hardware block.", {384}},
    {3, 2, "SDI Out", "Widget provides interface to the Fiber SDI Output 1 hardware block.", {576}},
    {3, 3, "SDI Out", "Widget provides interface to the Fiber SDI Output 2 hardware block.", {640}},
    {3, 4, "SDI Out", "Widget provides interface to the VCP SDI Output (VCP In) hardware block.", {2304}},
    {33, 0, "SDRAM", "Widget provides interface to the SDRAM hardware block.", {128}},
    {96, 0, "Si5338", "Widget provides interface to the Si5338 Interface hardware block.", {2432}},
    {48, 0, "System Monitor", "Widget provides interface to the System Monitor hardware block.", {256}},
    {50, 0, "Video Interrupt", "Widget provides interface to the Video Interrupt hardware block.", {0}},
    {4, 0, "Frame Buffer", "Widget provides interface to the VP1 Frame Buffer hardware block.", {1664}},
    {26, 0, "UFC", "Widget provides interface to the VP1 UFC hardware block.", {1536}},
    {26, 1, "UFC", "Widget provides interface to the VP2 UFC hardware block.", {1984}},
    {26, 2, "UFC", "Widget provides interface to the Downconverter UFC hardware block.", {1344}},
    {61,
     0,
     "ROI Gen",
     "Widget provides interface to the VP1 Region of Interest Cursor Generator hardware block.",
     {1856}},
    {51, 0, "DMA IO", "Widget provides interface to PCIe 1 DMA.", {65536}},
    {85, 0, "RQ7 Boot", "Widget provides interface to program VCP", {4352}},
};

// Googletest makes a new fixture, and with it a new simulated machine, for each test, so no test
// sees a device another one left behind.
class VLK4OskelDeviceTest : public ::testing::Test
{
protected:
    // Returns a copy of the machine's device information, so retyping it changes nothing in the
    // machine and each call starts afresh.
    DeviceInformationType Oskel()
    {
        DeviceInformationType info = mMachine.FirstDevice("Oskel");
        // The machine was built as a Pemto, so the type is set here by hand whatever FirstDevice
        // filled in.
        info.deviceType = VLK4_DeviceType_Oskel;
        return info;
    }

    // Outlives the devices of the tests: those are locals of the test body and are destroyed
    // before the fixture and this member.
    VLK4SimulatedDevices mMachine{"Pemto"};
};

// Initialize must return 2, the value these tests take for success, before any block is looked at;
// the ASSERT ends the test otherwise.
TEST_F(VLK4OskelDeviceTest, EveryBlockOfItsTableIsNamedDescribedAndPlaced)
{
    VLK4OskelDevice device;
    ASSERT_EQ(2, device.Initialize(Oskel()));
    EXPECT_EQ(0x10466000u, device.GetBoardID());
    // Checks both ways: each row must be found, and a scan of types 0 to 127 with instances 0 to
    // 31 must find nothing more. The row {2, 3, ..., {640}} gives instance 3 + 0 = 3, which must
    // report index 3 and offset 640. A block added to the product therefore needs a row here as
    // well.
    VLK4CheckBlocks(device, kOskelBlocks);
    // The table gives this type as the number 85; looking it up by enumerator ties that name to
    // the same block.
    VLK4Widget* boot = device.GetWidget(VLK4_WidgetType_RQ7Boot, 0);
    // Needed although the row was checked above: a failed ASSERT inside VLK4CheckBlocks leaves
    // only that function, and the test would go on to use a null pointer.
    ASSERT_NE(nullptr, boot);
    EXPECT_EQ("RQ7 Boot", boot->GetWidgetName());
    EXPECT_EQ(4352u, boot->GetRegisterOffset());
    // An Oskel has no frame memory allocator even after a successful Initialize, unlike the Pemto.
    EXPECT_EQ(nullptr, device.GetMemoryMapper());
}

TEST_F(VLK4OskelDeviceTest, ATableThatDoesNotLoadIsReturnedWithNoBlockOfTheProduct)
{
    // The constructor has already made the transport and the control context with the shaped
    // lookup in it, and Initialize keeps them instead of making its own.
    VLK4ShapedProduct<VLK4OskelDevice> device(Oskel());
    // Has to be set before Initialize, because AddTable reads it when called and then returns it
    // without loading anything. While the constructor ran it still held success.
    device.Features().loadResult = -2;
    // The code must come back unchanged. EXPECT lets the block count below be checked even if it
    // does not.
    EXPECT_EQ(-2, device.Initialize(Oskel()));
    std::list<WidgetInstancesType> blocks;
    device.GetWidgets(blocks);
    // Two blocks are there even though no table was loaded, so the count is not zero.
    EXPECT_EQ(2u, blocks.size());
}

TEST_F(VLK4OskelDeviceTest, TheBootBlockIsMadeLastWhateverTheTableSays)
{
    // A table without the boot block's place: every other block is made, and the boot block is still
    // tried, failing for want of its registers.
    VLK4ShapedProduct<VLK4OskelDevice> device(Oskel());
    // For this one feature the lookup now answers "does not exist", no values and 0; queries for
    // other features still reach the loaded table.
    device.Features().hidden = VLK4_Feature_RQ7BootWidget;
    // The failure of the last block becomes the result of Initialize, but the blocks made before
    // it stay, as the next lines show.
    EXPECT_EQ(-12, device.Initialize(Oskel()));
    // DMA IO and ROI Gen are the two rows just ahead of the boot block in the table above, so
    // finding them shows that the work got that far.
    EXPECT_NE(nullptr, device.GetWidget(VLK4_WidgetType_DmaIO, 0));
    EXPECT_NE(nullptr, device.GetWidget(VLK4_WidgetType_ROICursorGen, 0));
    // A block that failed to initialize must not be left where a lookup would find it.
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_RQ7Boot, 0));
}

// Uses the same rows as the first test, this time together with the product's own feature table,
// so a changed offset has to agree in both places.
TEST_F(VLK4OskelDeviceTest, EachBlockFindsItsOwnRegistersWhereTheTablePlacesIt)
{
    VLK4OskelDevice device;
    ASSERT_EQ(2, device.Initialize(Oskel()));
    // The DMA block is placed by the device.
    VLK4CheckSelfPlacement(device, VLK4OskelDevice::Table(), kOskelBlocks, {VLK4_WidgetType_DmaIO});
}

// A plain TEST without the fixture: registering and creating a device needs no machine, since the
// created device is deleted without being initialized.
TEST(VLK4OskelDeviceRegistrationTest, RegistersItsName)
{
    // Calls RegisterDevice with null first, which must do no harm, then with a real registration,
    // and expects the function found under the name to create a VLK4OskelDevice.
    VLK4ExpectRegistersNames<VLK4OskelDevice>({"Oskel"});
}

} // namespace
