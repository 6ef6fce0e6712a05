// The Zefra Quad product class over a simulated Zefra Quad served by the driver.

#include "vlk4/device/VLK4ZefraQuadDevice.h"

#include "tests/vlk4/device/VLK4ProductBlockChecks.h"
#include "tests/vlk4/device/VLK4ProductClassChecks.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4P2PCommWidget.h"
#include "vlk4/widgets/VLK4TimeCodeGenWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Added to an offset to mark a block as virtual. The offsets used with it stay below this bit, so
// the sum keeps both parts: 0x8000000 + 2880 (0xB40) is 0x8000B40.
constexpr unsigned long kVirtual = 0x8000000;

// Builds the rows that the host side and the processor side have in common. The control block is
// the one row whose place differs between them, so the caller passes its offset: 0 on the host, 64
// on the processor. Each test then appends the rows that belong to its side alone.
std::vector<VLK4ExpectedBlocks> ZefraQuadBlocks(unsigned long controlOffset)
{
    // A row holds the widget type, the index of its first instance, the name, the description and
    // one offset per instance. Type 9 needs two rows because its descriptions differ: the first
    // covers indexes 0 to 3 and the second starts at index 4 with the offset 1920. Equal offsets
    // in different rows are expected, as with SDI In and SDI Out, which share 768 to 960 while SDI
    // Out has a fifth instance at 1024.
    return {
        {57, 0, "Audio Buffer", "Widget controls audio capture/playback from frame buffer memory", {3008}},
        {70, 0, "DeBayer", "Widget controls bayer to rgb conversion", {2240, 2304, 2368, 2432}},
        {72, 0, "Bayer Framer", "Widget frames bayer bayer data for capture", {2496}},
        {9,
         0,
         "Color Converter",
         "Widget provides interface to the Color Space Converter - VP1 hardware block.",
         {1664, 1728, 1792, 1856}},
        {9,
         4,
         "Color Converter",
         "Widget provides interface to the Color Space Converter - VP4 hardware block.",
         {1920}},
        {51, 0, "DMA IO", "DMA I/O", {0}},
        {38,
         0,
         "Dual Link In",
         "Widget provides interface to the Dual Link Input 1 hardware block.",
         {1088, 1152, 1216, 1280}},
        {39,
         0,
         "Dual Link Out",
         "Widget provides interface to the Dual Link Output 1 hardware block.",
         {1344, 1408, 1472, 1536, 1600}},
        {6,
         0,
         "Playout Buffer",
         "Playout frame buffer widget controls frame buffer <=> video formatting.",
         {256, 320, 384, 448}},
        {5,
         0,
         "Capture Buffer",
         "Capture frame buffer widget controls frame buffer <=> video formatting.",
         {512, 576, 640, 704}},
        {80, 0, "HDMI 4k Out", "Widget provides interface to the HDMI 4k Out hardware block.", {2752}},
        {77,
         0,
         "ZefraQuad Control",
         "Widget provides interface to the ZefraQuad control hardware block.",
         {controlOffset}},
        {56,
         0,
         "LUT 1D",
         "Widget provides interface to the 1D LUT 0 hardware block.",
         {1984, 2048, 2112, 2176, 3072}},
        {2,
         0,
         "SDI In",
         "Widget provides interface to the SDI Input 0 hardware block.",
         {768, 832, 896, 960}},
        {3,
         0,
         "SDI Out",
         "Widget provides interface to the SDI Output 1 hardware block.",
         {768, 832, 896, 960, 1024}},
        {30, 0, "Sync Generator", "Widget provides interface to the Sync Generator hardware block.", {192}},
        {74, 0, "ProRes Decoder", "Widget provides interface to the ProRes Decoder hardware block.", {2816}},
        {79, 0, "ProRes Encoder", "Widget provides interface to the ProRes Encoder hardware block.", {98304}},
        {75,
         0,
         "Scaler 4K to 2K",
         "Widget provides interface to the 4K to 2K Scaler hardware block.",
         {2560}},
        {78, 0, "Panel Display", "Widget provides interface to the panel display hardware block.", {2688}},
        {44, 0, "Anc Extractor", "Widget provides interface to the anc extractor hardware block.", {2944}},
        {81, 0, "LTC IO", "Widget provides interface to the ltc io hardware block.", {3200}},
        {82,
         0,
         "Test Signal Generator",
         "Widget provides interface to the test signal generator hardware block.",
         {2624, 3264}},
        {83, 0, "Time Code Burn", "Widget provides interface to the time code burn hardware block.", {3328}},
        {84,
         0,
         "Proc to Proc Comm",
         "Widget provides interface to the proc-to-proc comm hardware block.",
         {3392}},
        {86,
         0,
         "Time Code Generator",
         "Widget provides interface to the time code generator virtual hardware.",
         {kVirtual + 2880}},
    };
}

// Gives each test its own simulated machine with one Zefra Quad. The machine is a member, so it
// outlives the devices that the tests create as locals over its transport.
class VLK4ZefraQuadDeviceTest : public ::testing::Test
{
protected:
    VLK4ZefraQuadDeviceTest() : mMachine("ZefraQuad") {}

    VLK4SimulatedDevices mMachine;
};

// Runs the host side through the shared factory check, which is given the name, the device type
// and the board ID, and calls the lambda with the device that it made.
TEST_F(VLK4ZefraQuadDeviceTest, TheFactoryListsCreatesOpensAndClosesAZefraQuadWithEveryBlockOfItsTable)
{
    VLK4ExpectFactoryMakes<VLK4ZefraQuadDevice>(
        "ZefraQuad", VLK4_DeviceType_ZefraQuad, 0x10393100u,
        [](VLK4Device& device)
        {
            // On the host the control block sits at offset 0, the same as DMA IO. The type tells
            // the two apart, not the offset.
            std::vector<VLK4ExpectedBlocks> rows = ZefraQuadBlocks(0);
            // Appended here because the processor side must not have this block; the next test
            // expects null for it.
            rows.push_back({73,
                            0,
                            "NWL Control",
                            "Widget provides interface to the NWL DMA Control hardware block.",
                            {16777216}});
            VLK4CheckBlocks(device, rows);
            // The boot block belongs to the processor side, so asking for it on the host gives
            // null.
            EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_Boot, 0));
            // A dynamic_cast of null is null, so this one check fails both when the widget is
            // absent and when it was made as another class.
            EXPECT_NE(nullptr,
                      dynamic_cast<VLK4P2PCommWidget*>(device.GetWidget(VLK4_WidgetType_P2PComm, 0)));
            EXPECT_NE(nullptr, dynamic_cast<VLK4DmaIO*>(device.GetWidget(VLK4_WidgetType_DmaIO, 0)));
            EXPECT_NE(nullptr, device.GetMemoryMapper());
            // The fifth colour converter describes itself as the fourth does.
            EXPECT_EQ(device.GetWidget(VLK4_WidgetType_CSC, 3)->GetDescription(),
                      device.GetWidget(VLK4_WidgetType_CSC, 4)->GetDescription());
            // Output descriptions count from one here, so index 4 reads "Output 5". The table row
            // carries the text of index 0, "Output 1", which leaves the numbering of later
            // instances to this check.
            EXPECT_EQ("Widget provides interface to the SDI Output 5 hardware block.",
                      device.GetWidget(VLK4_WidgetType_SDIOutput, 4)->GetDescription());
        });
}

// Covers the second variant that the same class serves, chosen by the device type in the
// information passed to Initialize.
TEST_F(VLK4ZefraQuadDeviceTest, TheProcessorSideHasTheBootBlockAndNoDmaBackEnd)
{
    DeviceInformationType info = mMachine.FirstDevice("ZefraQuadPPC");
    // The simulated machine holds the host variant, so the type is replaced by hand before
    // Initialize reads it.
    info.deviceType = VLK4_DeviceType_ZefraQuadPPC;
    VLK4ZefraQuadDevice device;
    // A result of 2 means success. The assertion stops the test here, since the block checks below
    // need an initialized device.
    ASSERT_EQ(2, device.Initialize(info));
    // The control block moves to 64 on this side; the other shared rows keep their offsets.
    std::vector<VLK4ExpectedBlocks> rows = ZefraQuadBlocks(64);
    rows.push_back({76,
                    0,
                    "ZefraQuad Boot FPGA",
                    "Widget provides interface to the ZefraQuad boot FPGA hardware block.",
                    {67108864}});
    VLK4CheckBlocks(device, rows);
    // The counterpart of the host test: the block at 16777216 is not made on the processor side.
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_NwlControl, 0));
}

TEST_F(VLK4ZefraQuadDeviceTest, AnotherDeviceTypeFailsBeforeAnyBlock)
{
    // Everything but the type comes from the simulated Zefra Quad, so the type is the sole reason
    // for the refusal.
    DeviceInformationType info = mMachine.FirstDevice();
    info.deviceType = VLK4_DeviceType_Pemto;
    VLK4ZefraQuadDevice device;
    EXPECT_EQ(-2, device.Initialize(info));
    // An empty list of rows: a refused Initialize must leave no blocks behind.
    VLK4CheckBlocks(device, {});
}

// Needs no simulated machine, so it stands outside the fixture. One class answers to both names.
TEST(VLK4ZefraQuadDeviceRegistrationTest, RegistersTheProcessorNameAndTheHostName)
{
    VLK4ExpectRegistersNames<VLK4ZefraQuadDevice>({"ZefraQuad", "ZefraQuadPPC"});
}

} // namespace
