// The Dravine product class. The simulator has no Dravine: its blocks are made over a simulated device's
// transport with the Dravine's type, which creating blocks never sends to. The expected blocks are the
// Dravine's table of names, descriptions and register numbers, one row per instance.

#include "vlk4/device/VLK4DravineDevice.h"

#include "tests/vlk4/device/VLK4ProductBlockChecks.h"
#include "tests/vlk4/device/VLK4ProductClassChecks.h"
#include "tests/vlk4/device/VLK4ProductFeatures.h"
#include "tests/vlk4/device/VLK4ProductPlacementChecks.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "vlk4/widgets/VLK4AudioInExpansionWidget.h"
#include "vlk4/widgets/VLK4AudioInMainWidget.h"
#include "vlk4/widgets/VLK4AudioInWidget.h"
#include "vlk4/widgets/VLK4AudioOutExpansionWidget.h"
#include "vlk4/widgets/VLK4AudioOutMainWidget.h"
#include "vlk4/widgets/VLK4AudioOutWidget.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

namespace
{

// Each row holds the type number, the instance, the name, the description and the register
// numbers. The type and instance are what GetWidget takes: the Anc Inserter 4 looked up further
// down is the row {45, 4}, "VP2 Link A". Register numbers are not unique, as SDI In and SDI Out of
// the same instance share theirs, from 320 for instance 0 to 640 for instance 3. "Int IO" and "Reg
// IO" have no row, because they exist even when no block of the product is made.
const std::vector<VLK4ExpectedBlocks> kDravineBlocks = {
    {53, 0, "ADAV801", "Widget provides interface to the ADAV801 hardware block.", {1408}},
    {35, 0, "Component In", "Widget provides interface to the Analog Video In 2 hardware block.", {960}},
    {37, 0, "Component Out", "Widget provides interface to the Analog Video Out 2 hardware block.", {1024}},
    {34, 0, "Composite In", "Widget provides interface to the Analog Video In 1 hardware block.", {832}},
    {36, 0, "Composite Out", "Widget provides interface to the Analog Video Out 1 hardware block.", {896}},
    {45,
     0,
     "ANC Inserter",
     "Widget provides interface to the Anc Inserter - VP1 pass through hardware block.",
     {3392}},
    {45,
     1,
     "ANC Inserter",
     "Widget provides interface to the Anc Inserter - VP1 Link A hardware block.",
     {3456}},
    {45,
     2,
     "ANC Inserter",
     "Widget provides interface to the Anc Inserter - VP1 Link B hardware block.",
     {3520}},
    {45,
     3,
     "ANC Inserter",
     "Widget provides interface to the Anc Inserter - VP2 Pass Through hardware block.",
     {3584}},
    {45,
     4,
     "ANC Inserter",
     "Widget provides interface to the Anc Inserter - VP2 Link A hardware block.",
     {3648}},
    {45,
     5,
     "ANC Inserter",
     "Widget provides interface to the Anc Inserter - VP2 Link B hardware block.",
     {3712}},
    {44, 0, "ANC Extractor", "Widget provides interface to the ANC Extractor - VP1 hardware block.", {3264}},
    {44, 1, "ANC Extractor", "Widget provides interface to the Anc Extractor - VP2 hardware block.", {3328}},
    {13,
     0,
     "Audio In",
     "Widget provides interface to both the Audio In Expansion and Main hardware blocks.",
     {0}},
    {11,
     0,
     "Audio In Expansion",
     "Widget provides interface to the Audio In Expansion hardware block.",
     {2752}},
    {12, 0, "Audio In Main", "Widget provides interface to the Audio In Main hardware block.", {2816}},
    {19, 0, "Audio Out", "Widget provides interface to the Audio Out hardware block.", {0}},
    {17,
     0,
     "Audio Out Expansion",
     "Widget provides interface to the Audio Out Expansion hardware block.",
     {2880}},
    {18, 0, "Audio Out Main", "Widget provides interface to the Audio Out Main hardware block.", {2944}},
    {47, 0, "Audio Proc", "Widget provides interface to the Audio Proc 1 hardware block.", {2624}},
    {47, 1, "Audio Proc", "Widget provides interface to the Audio Proc 2 hardware block.", {2688}},
    {52, 0, "Audio Memory", "Widget provides interface to the Audio Memory for Audio Procs 1 and 2.", {3008}},
    {27,
     0,
     "C763 Interface",
     "Widget provides interface to the C763 Interface - VP1 hardware block.",
     {1472}},
    {27,
     1,
     "C763 Interface",
     "Widget provides interface to the C763 Interface - VP2 hardware block.",
     {2048}},
    {28, 0, "C763", "Widget provides interface to the C763 Deinterlacer - VP1 hardware block.", {4096}},
    {28, 1, "C763", "Widget provides interface to the C763 Deinterlacer - VP2 hardware block.", {4224}},
    {9,
     0,
     "Color Converter",
     "Widget provides interface to the Color Space Converter - VP1 hardware block.",
     {1728}},
    {9,
     1,
     "Color Converter",
     "Widget provides interface to the Color Space Converter - VP2 hardware block.",
     {2304}},
    {38, 0, "Dual Link In", "Widget provides interface to the Dual Link Input 1+2 hardware block.", {448}},
    {38, 1, "Dual Link In", "Widget provides interface to the Dual Link Input 3+4 hardware block.", {704}},
    {39, 0, "Dual Link Out", "Widget provides interface to the Dual Link Output 1+2 hardware block.", {512}},
    {39, 1, "Dual Link Out", "Widget provides interface to the Dual Link Output 3+4 hardware block.", {768}},
    {32, 0, "Dual Sync Generator", "Widget provides interface to the Sync Generator hardware block.", {1280}},
    {14, 0, "Embedded Audio In", "Widget provides interface to the Audio In hardware block.", {3136}},
    {31, 0, "Genlock", "Widget provides interface to the Genlock hardware block.", {1216}},
    {46, 0, "Global Audio", "Widget provides interface to the Global Audio hardware block.", {192}},
    {29,
     0,
     "Hardware Registers",
     "Widget provides interface to the 'Hardware Registers' hardware block.",
     {64}},
    {40, 0, "HDMI In", "Widget provides interface to the HDMI In hardware block.", {1088}},
    {41, 0, "HDMI Out", "Widget provides interface to the HDMI Out hardware block.", {1152}},
    {8, 0, "Mixer-Keyer", "Widget provides interface to the mixer/keyer - VP1 hardware block.", {1792}},
    {8, 1, "Mixer-Keyer", "Widget provides interface to the mixer/keyer - VP2 hardware block.", {2368}},
    {64, 0, "Dolby", "Widget provides interface to the dolby module spi bus.", {4368}},
    {25, 0, "RGB ProcAmp", "Widget provides interface to the RGB Proc Amp - VP1 hardware block.", {1600}},
    {25, 1, "RGB ProcAmp", "Widget provides interface to the RGB Proc Amp - VP2 hardware block.", {2176}},
    {2, 0, "SDI In", "Widget provides interface to the SDI Input 1 hardware block.", {320}},
    {2, 1, "SDI In", "Widget provides interface to the SDI Input 2 hardware block.", {384}},
    {2, 2, "SDI In", "Widget provides interface to the Fiber SDI Input 1 hardware block.", {576}},
    {2, 3, "SDI In", "Widget provides interface to the SDI Fiber Input 2 hardware block.", {640}},
    {3, 0, "SDI Out", "Widget provides interface to the SDI Output 1 hardware block.", {320}},
    {3, 1, "SDI Out", "Widget provides interface to the SDI Output 2 hardware block.", {384}},
    {3, 2, "SDI Out", "Widget provides interface to the Fiber SDI Output 1 hardware block.", {576}},
    {3, 3, "SDI Out", "Widget provides interface to the Fiber SDI Output 2 hardware block.", {640}},
    {33, 0, "SDRAM", "Widget provides interface to the SDRAM hardware block.", {128}},
    {48, 0, "System Monitor", "Widget provides interface to the System Monitor hardware block.", {256}},
    {50, 0, "Video Interrupt", "Widget provides interface to the Video Interrupt hardware block.", {0}},
    {4, 0, "Frame Buffer", "Widget provides interface to the Frame Buffer hardware block.", {1664}},
    {4, 1, "Frame Buffer", "Widget provides interface to the Frame Buffer hardware block.", {2240}},
    {26, 0, "UFC", "Widget provides interface to the UFC - VP1 hardware block.", {1536}},
    {26, 1, "UFC", "Widget provides interface to the UFC - VP2 hardware block.", {2112}},
    {26, 2, "UFC", "Widget provides interface to the UFC - Downconvert hardware block.", {1344}},
    {61,
     0,
     "ROI Gen",
     "Widget provides interface to the Region of Interest Cursor Generator 1 hardware block.",
     {1856}},
    {61,
     1,
     "ROI Gen",
     "Widget provides interface to the Region of Interest Cursor Generator 2 hardware block.",
     {2432}},
    {51, 0, "DMA IO", "Widget provides interface to PCIe 1 DMA.", {65536}},
};

// Each test gets a fresh machine and initializes its own device over it, so settings and renamed
// blocks do not carry over from one test to the next.
class VLK4DravineDeviceTest : public ::testing::Test
{
protected:
    // Gives a fresh copy on each call. A test that shapes the product passes one to the
    // constructor and another to Initialize, both taken from the same first device.
    DeviceInformationType Dravine()
    {
        // The type must be replaced before the information reaches a device, as it is the one
        // thing here that says Dravine to the classes under test.
        DeviceInformationType info = mMachine.FirstDevice("Dravine");
        info.deviceType = VLK4_DeviceType_Dravine;
        return info;
    }

    // As a fixture member it outlives the devices, which are locals of the test bodies and so are
    // destroyed before the transport they were initialized over.
    VLK4SimulatedDevices mMachine{"Pemto"};
};

// Compares a fully initialized device with the expected rows, then checks two things that the
// product has to leave out: the boot block and a memory mapper.
TEST_F(VLK4DravineDeviceTest, EveryBlockOfItsTableIsNamedDescribedAndPlaced)
{
    VLK4DravineDevice device;
    // 2 is the success status. The assertion ends the test here on any other value, since the
    // checks below need the blocks that Initialize makes.
    ASSERT_EQ(2, device.Initialize(Dravine()));
    EXPECT_EQ(0x10301200u, device.GetBoardID());
    VLK4CheckBlocks(device, kDravineBlocks);
    // The companion processor's boot block is the Oskel's: the Dravine's table names it with one value,
    // but the Dravine makes none.
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_RQ7Boot, 0));
    EXPECT_EQ(nullptr, device.GetMemoryMapper());
}

// The facades must point at the very block objects that the device hands out, not at second
// instances of the same type, so the pointers themselves are compared.
TEST_F(VLK4DravineDeviceTest, TheAudioFacadesHoldTheirExpansionAndMainParts)
{
    VLK4DravineDevice device;
    ASSERT_EQ(2, device.Initialize(Dravine()));
    // The cast gives null both for a block that is absent and for one of another class, so the
    // assertions below cover the two cases together.
    auto* in = dynamic_cast<VLK4AudioInWidget*>(device.GetWidget(VLK4_WidgetType_AudioIn, 0));
    auto* out = dynamic_cast<VLK4AudioOutWidget*>(device.GetWidget(VLK4_WidgetType_AudioOut, 0));
    ASSERT_NE(nullptr, in);
    ASSERT_NE(nullptr, out);
    // Without this check the comparison on the next line would also hold if the facade and the
    // device both gave null.
    ASSERT_NE(nullptr, in->GetExpansionWidget());
    EXPECT_EQ(device.GetWidget(VLK4_WidgetType_AudioInExpansion, 0), in->GetExpansionWidget());
    EXPECT_EQ(device.GetWidget(VLK4_WidgetType_AudioInMain, 0), in->GetMainWidget());
    EXPECT_EQ(device.GetWidget(VLK4_WidgetType_AudioOutExpansion, 0), out->GetExpansionWidget());
    EXPECT_EQ(device.GetWidget(VLK4_WidgetType_AudioOutMain, 0), out->GetMainWidget());
    // A non-null result shows that the part exists and has the class meant for it, which equal
    // pointers alone would not show.
    EXPECT_NE(nullptr, dynamic_cast<VLK4AudioOutMainWidget*>(out->GetMainWidget()));
}

// The load status set in the features has to come back unchanged from Initialize, and the product
// must stop before making its first block. What remains is the pair that does not depend on the
// table.
TEST_F(VLK4DravineDeviceTest, ATableThatDoesNotLoadIsReturnedWithNoBlockOfTheProduct)
{
    VLK4ShapedProduct<VLK4DravineDevice> device(Dravine());
    // Must be set before Initialize, which is where the load result takes effect.
    device.Features().loadResult = -4;
    EXPECT_EQ(-4, device.Initialize(Dravine()));
    std::list<WidgetInstancesType> blocks;
    device.GetWidgets(blocks);
    // By name: "Int IO", then "Reg IO".
    ASSERT_EQ(2u, blocks.size());
    // The size check above has to be an assertion, because front and back of an empty list are
    // undefined. With exactly two entries, these two lines cover the whole list.
    EXPECT_EQ(VLK4_WidgetType_InterruptIO, blocks.front().type);
    EXPECT_EQ(VLK4_WidgetType_RegisterIO, blocks.back().type);
}

// Blocks are made one after another, so a failure splits them in two groups. The test looks at the
// block just before the failing one, the failing one itself, the one just after it and the last
// row of the table.
TEST_F(VLK4DravineDeviceTest, TheFirstBlockThatFailsToMapEndsInitializeWithItsStatus)
{
    // Without the boot FPGA's place the Dolby block cannot find its registers.
    VLK4ShapedProduct<VLK4DravineDevice> device(Dravine());
    // Hiding this one feature leaves the earlier blocks untouched, so Initialize gets as far as
    // Dolby, whose expected register 4368 is counted from the boot FPGA's place, 4352.
    device.Features().hidden = VLK4_Feature_BootFPGAWidget;
    EXPECT_EQ(-12, device.Initialize(Dravine()));
    // The blocks made before it stay; none is made after it.
    EXPECT_NE(nullptr, device.GetWidget(VLK4_WidgetType_MixerKeyer, 1));
    // The failing block is not left behind half made: looking it up gives null, just as for the
    // blocks that come after it.
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_Dolby, 0));
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_RGBProcAmp, 0));
    // DMA IO is the last row of the expected table, so its absence shows that the work was given
    // up and not resumed after the failing block.
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_DmaIO, 0));
}

// The facade is made before its parts, and so survives when one of them fails. It must then hold
// the part that was placed and null for the other, not a pointer to the failed block.
TEST_F(VLK4DravineDeviceTest, AFacadesPartThatFailsToMapIsNotKeptByTheFacade)
{
    VLK4ShapedProduct<VLK4DravineDevice> device(Dravine());
    // Audio In Main comes after Audio In and Audio In Expansion, so both of those are already in
    // place when it fails.
    device.Features().hidden = VLK4_Feature_AudioInMainWidget;
    EXPECT_EQ(-12, device.Initialize(Dravine()));
    auto* in = dynamic_cast<VLK4AudioInWidget*>(device.GetWidget(VLK4_WidgetType_AudioIn, 0));
    ASSERT_NE(nullptr, in);
    EXPECT_EQ(device.GetWidget(VLK4_WidgetType_AudioInExpansion, 0), in->GetExpansionWidget());
    EXPECT_EQ(nullptr, in->GetMainWidget());
    // Audio Out follows the failing part in the order of making, so not even its facade exists.
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_AudioOut, 0));
}

// Spoils a name, a register offset and a description, then expects one call to restore them in the
// existing blocks. The pointers taken before the call are used after it, so the blocks must be
// updated in place and not made anew.
TEST_F(VLK4DravineDeviceTest, BuildWidgetIndexNamesAndPlacesTheBlocksAgain)
{
    VLK4DravineDevice device;
    ASSERT_EQ(2, device.Initialize(Dravine()));
    // Two blocks of different kinds are used: Dolby is a single instance, while the inserter is
    // number 4 of six, so its description also shows that the right instance's row is applied.
    VLK4Widget* dolby = device.GetWidget(VLK4_WidgetType_Dolby, 0);
    VLK4Widget* inserter = device.GetWidget(VLK4_WidgetType_AncInserter, 4);
    ASSERT_NE(nullptr, dolby);
    ASSERT_NE(nullptr, inserter);
    dolby->SetName("renamed");
    dolby->SetRegisterOffset(1);
    inserter->SetDescription("redescribed");
    EXPECT_EQ(2, device.BuildWidgetIndex());
    EXPECT_EQ("Dolby", dolby->GetWidgetName());
    // 4352 is the boot FPGA's place and 16 the distance of the Dolby registers from it, which
    // together give the 4368 of the expected row.
    EXPECT_EQ(4352u + 16u, dolby->GetRegisterOffset());
    EXPECT_EQ("Widget provides interface to the Anc Inserter - VP2 Link A hardware block.",
              inserter->GetDescription());
    // Checks all rows again, so that restoring the two changed blocks has not disturbed the
    // others.
    VLK4CheckBlocks(device, kDravineBlocks);
}

// The other tests look at the offsets the device has given its blocks. This one hands over the
// product's own table as well, so that a block's own search can be held against the expected rows.
TEST_F(VLK4DravineDeviceTest, EachBlockFindsItsOwnRegistersWhereTheTablePlacesIt)
{
    VLK4DravineDevice device;
    ASSERT_EQ(2, device.Initialize(Dravine()));
    // The facades have no registers and the DMA block is placed by the device.
    VLK4CheckSelfPlacement(device, VLK4DravineDevice::Table(), kDravineBlocks,
                           {VLK4_WidgetType_AudioIn, VLK4_WidgetType_AudioOut, VLK4_WidgetType_DmaIO});
}

// Needs no device and so does without the fixture: registration belongs to the class, not to an
// initialized object.
TEST(VLK4DravineDeviceRegistrationTest, RegistersItsName)
{
    VLK4ExpectRegistersNames<VLK4DravineDevice>({"Dravine"});
}

} // namespace
