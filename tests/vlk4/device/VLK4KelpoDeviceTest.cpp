// The Kelpo product class. The simulator has no Kelpo: its blocks are made over a simulated device's
// transport with the Kelpo's type, which creating blocks never sends to. The expected blocks are the Kelpo's
// table of names, descriptions and register numbers, one row per instance; its DMA block is left unnamed.

#include "vlk4/device/VLK4KelpoDevice.h"

#include "tests/vlk4/device/VLK4ProductBlockChecks.h"
#include "tests/vlk4/device/VLK4ProductClassChecks.h"
#include "tests/vlk4/device/VLK4ProductFeatures.h"
#include "tests/vlk4/device/VLK4ProductPlacementChecks.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "vlk4/widgets/VLK4FrameBufferWidget.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

// Each row gives widget type, instance, name, description and register numbers. The four frame
// buffers are 64 apart, from 256 to 448, but the Dual Link Out rows jump from 1344 to 1728, so
// offsets cannot be computed from the instance. SDI In and SDI Out share 512 and 576. The texts
// belong to the type, not the instance, which is why instance 1 of SDI In still says "Input 0".
const std::vector<VLK4ExpectedBlocks> kKelpoBlocks = {
    {65, 0, "Kelpo Control", "Widget provides interface to the Kelpo control hardware block.", {0}},
    {30, 0, "Sync Generator", "Widget provides interface to the Sync Generator hardware block.", {128}},
    {57, 0, "Audio Buffer", "Widget controls audio capture/playback from frame buffer memory", {192}},
    {4, 0, "Frame Buffer", "Frame buffer widget controls frame buffer <=> video formatting.", {256}},
    {4, 1, "Frame Buffer", "Frame buffer widget controls frame buffer <=> video formatting.", {320}},
    {4, 2, "Frame Buffer", "Frame buffer widget controls frame buffer <=> video formatting.", {384}},
    {4, 3, "Frame Buffer", "Frame buffer widget controls frame buffer <=> video formatting.", {448}},
    {2, 0, "SDI In", "Widget provides interface to the SDI Input 0 hardware block.", {512}},
    {2, 1, "SDI In", "Widget provides interface to the SDI Input 0 hardware block.", {576}},
    {3, 0, "SDI Out", "Widget provides interface to the SDI Output 0 hardware block.", {512}},
    {3, 1, "SDI Out", "Widget provides interface to the SDI Output 0 hardware block.", {576}},
    {9, 0, "Color Converter", "Widget provides interface to the Color Space Converter.", {640}},
    {9, 1, "Color Converter", "Widget provides interface to the Color Space Converter.", {704}},
    {9, 2, "Color Converter", "Widget provides interface to the Color Space Converter.", {768}},
    {9, 3, "Color Converter", "Widget provides interface to the Color Space Converter.", {832}},
    {39, 0, "Dual Link Out", "Widget provides interface to the Dual Link Output hardware block.", {1280}},
    {39, 1, "Dual Link Out", "Widget provides interface to the Dual Link Output hardware block.", {1344}},
    {39, 2, "Dual Link Out", "Widget provides interface to the Dual Link Output hardware block.", {1728}},
    {39, 3, "Dual Link Out", "Widget provides interface to the Dual Link Output hardware block.", {1792}},
    {38, 0, "Dual Link In", "Widget provides interface to the Dual Link Input hardware block.", {1408}},
    {38, 1, "Dual Link In", "Widget provides interface to the Dual Link Input hardware block.", {1472}},
    {40, 0, "HDMI In", "Widget provides interface to the HDMI In hardware block.", {1024}},
    {66, 0, "DCI IMB LVDS Out", "Widget provides interface to the DCI IMB LVDS Out hardware block.", {1216}},
    {67, 0, "Intopix JP2K Decoder", "Widget provides interface to the Intopix JP2K Decoder", {16384}},
    {68, 0, "Ghostbuster", "Widget provides interface to the 3D Ghostbuster", {1536}},
    {69, 0, "Simple Keyer", "Widget provides interface to the simple keyer.", {1088}},
    {69, 1, "Simple Keyer", "Widget provides interface to the simple keyer.", {1152}},
    {26, 0, "UFC", "Widget provides interface to the UFC - VP1 hardware block.", {896}},
    {26, 1, "UFC", "Widget provides interface to the UFC - VP1 hardware block.", {960}},
    {51, 0, "Undefined name", "Widget", {0}},
};

// Gives each test a fresh simulated machine and the device information that turns its device into
// a Kelpo.
class VLK4KelpoDeviceTest : public ::testing::Test
{
protected:
    // Takes the simulated device's information and changes only the type, so all the other fields
    // stay as the simulator reported them.
    DeviceInformationType Kelpo()
    {
        DeviceInformationType info = mMachine.FirstDevice("Kelpo");
        info.deviceType = VLK4_DeviceType_Kelpo;
        return info;
    }

    // As a fixture member it outlives the devices, which are locals of the test bodies.
    VLK4SimulatedDevices mMachine{"Pemto"};
};

// The list is compared twice, before and after another BuildWidgetIndex, so that rebuilding the
// index on an initialised device must leave the same blocks in place.
TEST_F(VLK4KelpoDeviceTest, EveryBlockOfItsTableIsNamedDescribedAndPlaced)
{
    VLK4KelpoDevice device;
    ASSERT_EQ(2, device.Initialize(Kelpo()));
    EXPECT_EQ(0x10363700u, device.GetBoardID());
    VLK4CheckBlocks(device, kKelpoBlocks);
    EXPECT_EQ(2, device.BuildWidgetIndex());
    VLK4CheckBlocks(device, kKelpoBlocks);
}

// GetWidget returns the base type, so the cast also proves that each instance really is a frame
// buffer. The check for null is fatal because the next line dereferences the pointer. The final
// check on a default-made widget shows that the setting comes from the product class and is not
// the widget's default.
TEST_F(VLK4KelpoDeviceTest, EveryFrameBufferKeepsItsRegionOfInterestToThePixel)
{
    VLK4KelpoDevice device;
    ASSERT_EQ(2, device.Initialize(Kelpo()));
    for (unsigned long instance = 0; instance < 4; instance++)
    {
        SCOPED_TRACE(instance);
        auto* buffer =
            dynamic_cast<VLK4FrameBufferWidget*>(device.GetWidget(VLK4_WidgetType_FrameBuffer, instance));
        ASSERT_NE(nullptr, buffer);
        EXPECT_TRUE(buffer->GetEnablePixelAccurateROI());
    }
    // Instance 3 sits at 256 + 3 * 64 = 448, the last frame buffer row of the expected table.
    VLK4Widget* last = device.GetWidget(VLK4_WidgetType_FrameBuffer, 3);
    EXPECT_EQ("Frame Buffer", last->GetWidgetName());
    EXPECT_EQ(448u, last->GetRegisterOffset());
    // A frame buffer made by hand keeps the hardware's granularity.
    EXPECT_FALSE(VLK4FrameBufferWidget().GetEnablePixelAccurateROI());
}

TEST_F(VLK4KelpoDeviceTest, ATableThatDoesNotLoadDoesNotStopTheFixedBlocksBeingMade)
{
    // Nothing loaded: the control block, made whatever the table says, finds no registers.
    VLK4ShapedProduct<VLK4KelpoDevice> device(Kelpo());
    // This -4 is not what Initialize returns. It carries on past the failed load and gives the -12
    // of the control block, and the block that failed is not kept.
    device.Features().loadResult = -4;
    EXPECT_EQ(-12, device.Initialize(Kelpo()));
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_KelpoControl, 0));
}

// Hides one feature to show the order of creation. The control block is made first and stays; the
// sync generator is attempted without regard to the count, fails with -12, and ends the work, so
// the audio buffer after it is never made. Code that skipped an uncounted sync generator would go
// on to the audio buffer.
TEST_F(VLK4KelpoDeviceTest, TheSyncGeneratorIsMadeEvenWhenTheTableDoesNotCountIt)
{
    VLK4ShapedProduct<VLK4KelpoDevice> device(Kelpo());
    device.Features().hidden = VLK4_Feature_SyncGeneratorWidget;
    EXPECT_EQ(-12, device.Initialize(Kelpo()));
    EXPECT_NE(nullptr, device.GetWidget(VLK4_WidgetType_KelpoControl, 0));
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_SyncGenerator, 0));
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_AudioBuffer, 0));
}

// Uses the class's own table together with the expected rows, so a change to one without the other
// shows here. The DMA type is passed as the exception.
TEST_F(VLK4KelpoDeviceTest, EachBlockFindsItsOwnRegistersWhereTheTablePlacesIt)
{
    VLK4KelpoDevice device;
    ASSERT_EQ(2, device.Initialize(Kelpo()));
    // The DMA block is placed by the device.
    VLK4CheckSelfPlacement(device, VLK4KelpoDevice::Table(), kKelpoBlocks, {VLK4_WidgetType_DmaIO});
}

// Needs no fixture, as registration concerns the class and not a device on the simulated machine.
TEST(VLK4KelpoDeviceRegistrationTest, RegistersItsName)
{
    VLK4ExpectRegistersNames<VLK4KelpoDevice>({"Kelpo"});
}

} // namespace
