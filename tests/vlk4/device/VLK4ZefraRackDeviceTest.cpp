// The Zefra Rack product class. The simulator has no Zefra Rack: its blocks are made over a simulated
// device's transport with the Zefra Rack's type, which creating blocks never sends to.

#include "vlk4/device/VLK4ZefraRackDevice.h"

#include "tests/vlk4/device/VLK4ProductBlockChecks.h"
#include "tests/vlk4/device/VLK4ProductClassChecks.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"

#include <gtest/gtest.h>

namespace
{

// Compares the blocks made for the Zefra Rack type with a literal table. Initialize is enough for
// this; the device is not opened.
TEST(VLK4ZefraRackDeviceTest, MakesEveryBlockOfItsTableAndNoAllocator)
{
    VLK4SimulatedDevices machine("Pemto");
    DeviceInformationType info = machine.FirstDevice("ZefraRack");
    // The transport comes from a simulated Pemto, so the type has to be replaced before
    // Initialize, which selects by type and refuses one that the class does not serve.
    info.deviceType = VLK4_DeviceType_ZefraRack;
    VLK4ZefraRackDevice device;
    ASSERT_EQ(2, device.Initialize(info));
    // The ID expected is the Zefra Rack's, although the transport below belongs to a Pemto.
    EXPECT_EQ(0x10355900u, device.GetBoardID());
    // Rows have the same form as for the Zefra Quad. Offsets repeat across types: the two SDI
    // inputs and the two SDI outputs both sit at 192 and 256, and the interrupt block and DMA IO
    // are both at 0.
    VLK4CheckBlocks(
        device,
        {
            {50,
             0,
             "Video Interrupt",
             "Widget provides interface to the Video Interrupt hardware block.",
             {0}},
            {30,
             0,
             "Sync Generator",
             "Widget provides interface to the Sync Generator hardware block.",
             {64}},
            {26, 0, "UFC", "Widget provides interface to the UFC hardware block.", {128}},
            {2, 0, "SDI In", "Widget provides interface to the SDI Input 0 hardware block.", {192, 256}},
            {3, 0, "SDI Out", "Widget provides interface to the SDI Output 0 hardware block.", {192, 256}},
            {40, 0, "HDMI In", "Widget provides interface to the HDMI Input hardware block.", {320}},
            {41, 0, "HDMI Out", "Widget provides interface to the HDMI Output hardware block.", {384}},
            {35,
             0,
             "Analog Component In",
             "Widget provides interface to the Analog Component Output hardware block.",
             {448}},
            {37,
             0,
             "Analog Component Out",
             "Widget provides interface to the Analog Component Output hardware block.",
             {512}},
            {81, 0, "LTC IO", "Widget provides interface to the ltc io hardware block.", {576}},
            {82,
             0,
             "Test Signal Generator",
             "Widget provides interface to the test signal generator hardware block.",
             {640}},
            {83,
             0,
             "Time Code Burn",
             "Widget provides interface to the time code burn hardware block.",
             {704}},
            {29,
             0,
             "Hardware Regisers",
             "Widget provides interface to the hardware registers hardware block.",
             {1024}},
            {76,
             0,
             "ZefraRack Boot FPGA",
             "Widget provides interface to the ZefraRack boot FPGA hardware block.",
             {67108864}},
            {51, 0, "DMA IO", "DMA I/O", {0}},
        });
    // Outputs count from zero on this product, so index 1 reads "Output 1". On the Zefra Quad
    // index 4 reads "Output 5", so the numbering cannot be shared between the two classes.
    EXPECT_EQ("Widget provides interface to the SDI Output 1 hardware block.",
              device.GetWidget(VLK4_WidgetType_SDIOutput, 1)->GetDescription());
    // The product has no allocator, so callers must expect null here, unlike on the Zefra Quad's
    // host side.
    EXPECT_EQ(nullptr, device.GetMemoryMapper());
}

// A single name is expected, since there is no separate processor variant as with the Zefra Quad.
TEST(VLK4ZefraRackDeviceTest, RegistersItsName)
{
    VLK4ExpectRegistersNames<VLK4ZefraRackDevice>({"ZefraRack"});
}

} // namespace
