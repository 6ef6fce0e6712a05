// The device base over a simulated Pemto served by the driver: its blocks by type and instance, how it
// opens, closes and initialises them, and what its register and interrupt blocks reach.

#include "vlk4/device/VLK4Device.h"
#include "ekvstuff/system/EKVTime.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "tests/vlk4/device/VLK4TestDevice.h"
#include "vlk4/common/VLK4StateRegisterObject.h"
#include "vlk4/device/VLK4BaseMessage.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4InterruptVector.h"
#include "vlk4/device/VLK4VideoSourceMap.h"
#include "vlk4/device/network/VLK4NetworkMessage.h"
#include "vlk4/widgets/VLK4InterruptIO.h"
#include "vlk4/widgets/VLK4RegisterIO.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <list>
#include <string>
#include <thread>
#include <vector>

namespace
{

// The Pemto's virtual registers start here (feature tables).
constexpr unsigned int kVirtualRegisterBase = 134217728;
// One source has two positions. Masks given to the interrupt blocks use bit 22 for it, while the
// status raised on the simulated device uses bit 10, the 0x400 below.
constexpr uint64_t kP2PComm1 = 0x400000;
constexpr uint32_t kStatusP2PComm1 = 0x400;
constexpr uint32_t kStatusP2PComm2 = 0x800;
// A wait that something ends long before this.
constexpr unsigned int kLongWaitMs = 10000;

// A record of three words, as the configuration records keep them.
class ThreeWords : public VLK4StateRegisterObject
{
public:
    // The number of consecutive registers that one save or restore of this record covers.
    int GetStateSize() const override { return 3; }
    uint32_t SaveState(unsigned index) const override { return index < 3 ? words[index] : 0; }
    void RestoreState(unsigned index, uint32_t word) override
    {
        if (index < 3)
        {
            words[index] = word;
        }
    }

    // Words beyond the third read as 0 and are dropped when restored, so no index can run past
    // this array.
    uint32_t words[3] = {0, 0, 0};
};

// The machine and the journal belong to the fixture, so they outlive the devices that the test
// bodies declare. Blocks can therefore still report to the journal while a device is being
// destroyed, and a test can look at it afterwards.
class VLK4DeviceTest : public ::testing::Test
{
protected:
    VLK4DeviceTest() : mMachine("Pemto") {}

    // The product hook is static and its lambdas capture locals of a test by reference. Clearing
    // it before and after each test keeps one test's hook from running in another with dead
    // references.
    void SetUp() override { VLK4TestDevice::Reset(); }

    void TearDown() override { VLK4TestDevice::Reset(); }

    // A device with the test blocks that the product hook makes.
    EKVStatus Make(VLK4TestDevice& device) { return device.Initialize(mMachine.FirstDevice()); }

    // Returns a bare pointer because MapWidget takes the block over even when it fails. A block
    // that is never mapped has no owner.
    VLK4TestBlock* Block(const std::string& tag) { return new VLK4TestBlock(&mJournal, tag); }

    VLK4SimulatedDevices mMachine;
    VLK4TestJournal mJournal;
};

TEST_F(VLK4DeviceTest, EveryDeviceHasItsRegisterAndInterruptBlocksAndFindsBlocksByTypeAndInstance)
{
    // The hook runs inside Initialize, after the device has made its register and interrupt
    // blocks.
    VLK4TestDevice::sProduct = [&](VLK4TestDevice& device)
    {
        EXPECT_EQ(2, device.LoadTable(VLK4_FeatureTable_Pemto));
        // The two access blocks exist when the product runs.
        EXPECT_NE(nullptr, device.GetWidget(VLK4_WidgetType_RegisterIO, 0));
        EXPECT_NE(nullptr, device.GetWidget(VLK4_WidgetType_InterruptIO, 0));
        EXPECT_EQ(2, device.MapWidget(Block("dma"), VLK4_WidgetType_DmaIO, 0));
        return 2;
    };
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));

    VLK4Widget* dma = device.GetWidget(VLK4_WidgetType_DmaIO, 0);
    ASSERT_NE(nullptr, dma);
    EXPECT_EQ(VLK4_WidgetType_DmaIO, dma->GetType());
    EXPECT_EQ(0u, dma->GetIndex());

    // Only the register and interrupt blocks are made on asking.
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_DmaIO, 3));
    // For other types the lookup gives null instead of making a block, whether the type has other
    // instances, as DmaIO has, or none at all.
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_CSC, 0));
    std::list<WidgetInstancesType> widgets;
    ASSERT_EQ(2, device.GetWidgets(widgets));
    // The DMA block and the two access blocks. The failed lookups above added nothing.
    EXPECT_EQ(3u, widgets.size());

    VLK4Widget* first = device.GetWidget(VLK4_WidgetType_InterruptIO, 0);
    VLK4Widget* second = device.GetWidget(VLK4_WidgetType_InterruptIO, 1);
    ASSERT_NE(nullptr, dynamic_cast<VLK4InterruptIO*>(second));
    EXPECT_NE(first, second);
    // A block made on asking is kept, so a second request gives the same object.
    EXPECT_EQ(second, device.GetWidget(VLK4_WidgetType_InterruptIO, 1));
    EXPECT_EQ("Int IO", second->GetWidgetName());
    EXPECT_EQ("Interrupt I/O widget", second->GetDescription());
    EXPECT_EQ(1u, second->GetIndex());
    EXPECT_EQ(VLK4_WidgetType_InterruptIO, second->GetType());

    // Instance 2 can be asked for without instance 1 having been made first.
    VLK4Widget* registers = device.GetWidget(VLK4_WidgetType_RegisterIO, 2);
    ASSERT_NE(nullptr, dynamic_cast<VLK4RegisterIO*>(registers));
    EXPECT_EQ("Reg IO", registers->GetWidgetName());
    EXPECT_EQ(2u, registers->GetIndex());
}

TEST_F(VLK4DeviceTest, WidgetsListsEachTypeOnceWithItsInstancesSortedByName)
{
    VLK4TestDevice::sProduct = [&](VLK4TestDevice& device)
    {
        for (unsigned long i = 0; i < 3; i++)
        {
            VLK4TestBlock* block = Block("sdi");
            // Only instance 0 gets the name that the list is expected to show, which proves that
            // the type's entry is named after its first instance.
            block->SetName(i == 0 ? "SDI In" : "other");
            EXPECT_EQ(2, device.MapWidget(block, VLK4_WidgetType_SDIInput, i));
        }
        VLK4TestBlock* dma = Block("dma");
        dma->SetName("DMA IO");
        EXPECT_EQ(2, device.MapWidget(dma, VLK4_WidgetType_DmaIO, 0));
        return 2;
    };
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));

    std::list<WidgetInstancesType> widgets;
    ASSERT_EQ(2, device.GetWidgets(widgets));
    std::vector<WidgetInstancesType> list(widgets.begin(), widgets.end());
    // Five test and access block types would be too many: the three SDI inputs share one entry,
    // next to DMA, interrupt and register.
    ASSERT_EQ(4u, list.size());
    // Byte order: capitals before lower case.
    EXPECT_EQ("DMA IO", list[0].name);
    EXPECT_EQ(VLK4_WidgetType_DmaIO, list[0].type);
    EXPECT_EQ(1u, list[0].instances);
    EXPECT_EQ("Int IO", list[1].name);
    EXPECT_EQ("Reg IO", list[2].name);
    EXPECT_EQ("SDI In", list[3].name);
    EXPECT_EQ(VLK4_WidgetType_SDIInput, list[3].type);
    EXPECT_EQ(3u, list[3].instances);
}

TEST_F(VLK4DeviceTest, WidgetsOfADeviceWithoutBlocksIsAFailure)
{
    VLK4Device bare;
    std::list<WidgetInstancesType> widgets;
    // The result depends on whether the list is empty at the end, not on whether this device added
    // to it.
    EXPECT_EQ(-2, bare.GetWidgets(widgets));
    // A list that held entries before counts.
    widgets.push_back(WidgetInstancesType{});
    EXPECT_EQ(2, bare.GetWidgets(widgets));
}

TEST_F(VLK4DeviceTest, MappingTakesTheBlockWhateverTheOutcome)
{
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));
    EXPECT_EQ(-16, device.MapWidget(nullptr, VLK4_WidgetType_DmaIO, 0));

    // A block that fails to initialise is not kept.
    VLK4TestBlock* failing = Block("failing");
    // The device passes on the block's own result. The live count of 0 below shows that it also
    // deleted the block, so the pointer must not be used again.
    failing->initializeResult = -12;
    EXPECT_EQ(-12, device.MapWidget(failing, VLK4_WidgetType_DmaIO, 0));
    EXPECT_EQ(0, mJournal.alive);
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_DmaIO, 0));

    // A block filed where one was replaces and deletes it.
    VLK4TestBlock* first = Block("first");
    ASSERT_EQ(2, device.MapWidget(first, VLK4_WidgetType_DmaIO, 0));
    VLK4TestBlock* second = Block("second");
    ASSERT_EQ(2, device.MapWidget(second, VLK4_WidgetType_DmaIO, 0));
    // One block alive after two were filed: the first was deleted when the second took its place.
    EXPECT_EQ(1, mJournal.alive);
    EXPECT_EQ(second, device.GetWidget(VLK4_WidgetType_DmaIO, 0));
    // Filed again where it is, it stays.
    ASSERT_EQ(2, device.MapWidget(second, VLK4_WidgetType_DmaIO, 0));
    EXPECT_EQ(1, mJournal.alive);
    EXPECT_EQ(second, device.GetWidget(VLK4_WidgetType_DmaIO, 0));
}

TEST_F(VLK4DeviceTest, AddWidgetNamesAndPlacesOnlyBlocksThatExist)
{
    VLK4TestDevice::sProduct = [&](VLK4TestDevice& device)
    { return device.MapWidget(Block("dma"), VLK4_WidgetType_DmaIO, 0); };
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));

    // The block was filed by the hook. This call only sets its name, description and register
    // offset.
    EXPECT_EQ(2, device.AddWidget("DMA IO", "DMA I/O", VLK4_WidgetType_DmaIO, 0, 3392));
    VLK4Widget* dma = device.GetWidget(VLK4_WidgetType_DmaIO, 0);
    EXPECT_EQ("DMA IO", dma->GetWidgetName());
    EXPECT_EQ("DMA I/O", dma->GetDescription());
    EXPECT_EQ(3392u, dma->GetRegisterOffset());

    // A missing block is not an error: the result is still 2 and nothing is created, so a caller
    // cannot tell from the result whether the block exists.
    EXPECT_EQ(2, device.AddWidget("Nothing", "Nothing", VLK4_WidgetType_DmaIO, 1, 1));
    EXPECT_EQ(2, device.AddWidget("Nothing", "Nothing", VLK4_WidgetType_CSC, 0, 1));
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_DmaIO, 1));
    EXPECT_EQ(nullptr, device.GetWidget(VLK4_WidgetType_CSC, 0));
    EXPECT_EQ(1, mJournal.alive);
}

TEST_F(VLK4DeviceTest, OpenGoesOnPastAFailingBlockAndGivesTheLastResult)
{
    VLK4DebugLogWatch log(VLK4DebugLogWatch::cDeviceGroup);
    // Kept outside the hook so that the block can be made to fail after Initialize has filed it.
    VLK4TestBlock* dma0 = nullptr;
    VLK4TestDevice::sProduct = [&](VLK4TestDevice& device)
    {
        // Filed out of order: opening goes by type, then instance.
        EXPECT_EQ(2, device.MapWidget(Block("mailbox0"), VLK4_WidgetType_P2PComm, 0));
        dma0 = Block("dma0");
        // A name used nowhere else, so the log search below counts the message of this block
        // alone.
        dma0->SetName("VLK4DeviceTest-FailingDma");
        EXPECT_EQ(2, device.MapWidget(dma0, VLK4_WidgetType_DmaIO, 0));
        EXPECT_EQ(2, device.MapWidget(Block("dma1"), VLK4_WidgetType_DmaIO, 1));
        EXPECT_EQ(2, device.MapWidget(Block("csc1"), VLK4_WidgetType_CSC, 1));
        EXPECT_EQ(2, device.MapWidget(Block("csc0"), VLK4_WidgetType_CSC, 0));
        return 2;
    };
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));

    dma0->openResult = -9;
    // The failure of dma0 with -9 is overwritten by the later success of mailbox0, so the caller
    // sees 2. Only the log tells of the failed block.
    EXPECT_EQ(2, device.Open());
    // The failing DMA block ends its own type only.
    const std::vector<std::string> opened = {"open csc0", "open csc1", "open dma0", "open mailbox0"};
    // No entry for dma1: once dma0 fails, the remaining instances of that type are skipped and
    // opening moves on to the mailbox.
    EXPECT_EQ(opened, mJournal.events);
    EXPECT_EQ(1u, log.Texts("VLK4Device::Open: Could not open VLK4DeviceTest-FailingDma", 3).size());

    mJournal.events.clear();
    EXPECT_EQ(2, device.Close());
    // Closing covers every block, also dma0, whose open failed, and dma1, which was never opened.
    // A block's Close must cope with both.
    const std::vector<std::string> closed = {"close csc0", "close csc1", "close dma0", "close dma1",
                                             "close mailbox0"};
    EXPECT_EQ(closed, mJournal.events);

    // When the last block fails, so does Open.
    VLK4TestDevice again;
    // The hook is shared by all test devices, so it is replaced before the second one is
    // initialised. The first device has already run the old hook and is not affected.
    VLK4TestDevice::sProduct = [&](VLK4TestDevice& other)
    {
        VLK4TestBlock* failing = Block("failing");
        failing->openResult = -10;
        failing->SetName("VLK4DeviceTest-FailingMailbox");
        EXPECT_EQ(2, other.MapWidget(Block("dma"), VLK4_WidgetType_DmaIO, 0));
        return other.MapWidget(failing, VLK4_WidgetType_P2PComm, 0);
    };
    ASSERT_EQ(2, Make(again));
    // The DMA block opens first and succeeds. The mailbox comes last, so its -10 is the result.
    EXPECT_EQ(-10, again.Open());
    EXPECT_EQ(1u, log.Texts("VLK4Device::Open: Could not open VLK4DeviceTest-FailingMailbox", 3).size());
    // Still open: the transport works for the blocks that did open.
    EXPECT_TRUE(again.IsOpen());
}

TEST_F(VLK4DeviceTest, OpenFailsWhenTheTransportCannotOpen)
{
    VLK4TestDevice device;
    DeviceInformationType info = mMachine.FirstDevice();
    // Without a service the transport can be made but not opened, so Initialize still succeeds and
    // the failure first shows in Open.
    info.service = 0;
    ASSERT_EQ(2, device.Initialize(info));
    EXPECT_EQ(-2, device.Open());
    EXPECT_FALSE(device.IsOpen());
    EXPECT_TRUE(mJournal.events.empty());
}

TEST_F(VLK4DeviceTest, ADeviceWithAPortIsReachedOverTheNetwork)
{
    VLK4TestDevice device;
    DeviceInformationType info;
    info.name = "Pemto";
    info.deviceType = VLK4_DeviceType_Pemto;
    info.address = "192.0.2.1";
    // The port makes Initialize choose the network transport. It does not connect yet, so no host
    // has to answer and IsOpen stays false.
    info.port = 4805;
    ASSERT_EQ(2, device.Initialize(info));
    ASSERT_NE(nullptr, device.GetDeviceControl());
    EXPECT_NE(nullptr, dynamic_cast<VLK4NetworkMessage*>(device.GetDeviceControl()->GetMessageControl()));
    EXPECT_FALSE(device.IsOpen());
}

TEST_F(VLK4DeviceTest, ATransportThatCannotBeMadeLeavesTheDeviceWithoutOne)
{
    VLK4TestDevice device;
    DeviceInformationType info;
    info.name = "Pemto";
    // A networked device without an address.
    info.port = 4805;
    // Initialize passes on the failure to make a transport and leaves the control null. Open then
    // gives -16, the same result as for a device that was never initialised.
    EXPECT_EQ(-11, device.Initialize(info));
    EXPECT_EQ(nullptr, device.GetDeviceControl());
    EXPECT_EQ(-16, device.Open());
    EXPECT_EQ(0, mJournal.alive);
}

TEST_F(VLK4DeviceTest, ADeviceWithoutTransportNeitherOpensNorCloses)
{
    VLK4Device bare;
    EXPECT_FALSE(bare.IsOpen());
    EXPECT_EQ(-16, bare.Open());
    EXPECT_EQ(-16, bare.Close());
    EXPECT_EQ(nullptr, bare.GetDeviceControl());
    EXPECT_EQ(nullptr, bare.GetDeviceFeatures());
    // With no transport to ask, the state comes back as the zero value.
    EXPECT_EQ(static_cast<_VLK4HardwareState>(0), bare.GetDriverHardwareState());
    // The base has no product to make blocks.
    EXPECT_EQ(-2, bare.Initialize());
}

TEST_F(VLK4DeviceTest, TheBaseWithoutAProductFailsToInitializeButKeepsItsParts)
{
    VLK4Device bare;
    // The -2 comes from the missing product step. The transport and the access blocks are made
    // before it and are not undone, so a failed Initialize does not mean an empty device.
    EXPECT_EQ(-2, bare.Initialize(mMachine.FirstDevice()));
    EXPECT_NE(nullptr, bare.GetDeviceControl());
    EXPECT_NE(nullptr, bare.GetWidget(VLK4_WidgetType_RegisterIO, 0));
}

TEST_F(VLK4DeviceTest, InitializeHardwareRunsEveryBlockAndStopsAtTheFirstResultThatIsNotTwo)
{
    VLK4TestBlock* second = nullptr;
    VLK4TestDevice::sProduct = [&](VLK4TestDevice& device)
    {
        EXPECT_EQ(2, device.MapWidget(Block("a"), VLK4_WidgetType_SDIInput, 0));
        second = Block("b");
        second->SetName("VLK4DeviceTest-HardwareBlock");
        EXPECT_EQ(2, device.MapWidget(second, VLK4_WidgetType_SDIInput, 1));
        EXPECT_EQ(2, device.MapWidget(Block("c"), VLK4_WidgetType_DmaIO, 0));
        return 2;
    };
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));
    EXPECT_EQ(2, device.InitializeHardware());
    const std::vector<std::string> all = {"hardware a", "hardware b", "hardware c"};
    EXPECT_EQ(all, mJournal.events);

    VLK4DebugLogWatch log(VLK4DebugLogWatch::cDeviceGroup);
    // The 1 matters as much as the -9: it is not negative, yet it stops the run too, because any
    // result other than 2 counts. Block c is not reached in either round.
    for (EKVStatus result : {1, -9})
    {
        mJournal.events.clear();
        second->hardwareResult = result;
        EXPECT_EQ(result, device.InitializeHardware());
        const std::vector<std::string> some = {"hardware a", "hardware b"};
        EXPECT_EQ(some, mJournal.events);
    }
    // One message for each of the two rounds.
    EXPECT_EQ(2u,
              log.Texts("VLK4Device::InitializeHardware: HW Init failed for VLK4DeviceTest-HardwareBlock", 3)
                  .size());
}

TEST_F(VLK4DeviceTest, DeletingAnOpenDeviceClosesAndDeletesEverything)
{
    VLK4TestDevice::sProduct = [&](VLK4TestDevice& device)
    {
        device.LoadTable(VLK4_FeatureTable_Pemto);
        return device.MapWidget(Block("dma"), VLK4_WidgetType_DmaIO, 0);
    };
    {
        // The inner scope destroys the device while the fixture lives on, so its effects can be
        // read afterwards. Close is never called here; the destructor has to do it.
        VLK4TestDevice device;
        ASSERT_EQ(2, Make(device));
        ASSERT_EQ(2, device.Open());
        // An interrupt block in use, with its own link's target open in the driver.
        auto* interrupts = dynamic_cast<VLK4InterruptIO*>(device.GetWidget(VLK4_WidgetType_InterruptIO, 0));
        ASSERT_NE(nullptr, interrupts);
        // Using the block leaves one client open in the driver. Destroying the device must bring
        // that count back to 0.
        EXPECT_EQ(2, interrupts->InterruptSignal(kP2PComm1));
        EXPECT_EQ(1, mMachine.UserClients());
    }
    const std::vector<std::string> events = {"open dma", "close dma"};
    EXPECT_EQ(events, mJournal.events);
    EXPECT_EQ(0, mJournal.alive);
    EXPECT_EQ(0, mMachine.UserClients());
}

TEST_F(VLK4DeviceTest, TheControlContextIsBoundToTheDevicesNameAndTransport)
{
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));
    VLK4DeviceControl* control = device.GetDeviceControl();
    ASSERT_NE(nullptr, control);
    // The control shares the device's feature object; it does not hold another one.
    EXPECT_EQ(device.GetDeviceFeatures(), control->GetDeviceFeatures());

    // The Pemto's own crosspoint code and interrupt bit, not another device's.
    uint32_t code = 0;
    ASSERT_EQ(2, control->GetVideoSourceMap()->MapVideoSource(VLK4_VideoSource_ColorLUT1, "Main_Bus", code));
    EXPECT_EQ(0x12u, code);
    unsigned long long mask = 0;
    ASSERT_EQ(2, control->GetInterruptVector()->SourceToMask(VLK4_InterruptSource_P2PComm1, mask));
    EXPECT_EQ(kP2PComm1, mask);

    ASSERT_EQ(2, device.Open());
    // With a full mask and no shift the word must arrive unchanged. It is read back from the
    // simulated hardware directly, not through the transport under test.
    EXPECT_EQ(2, control->GetMessageControl()->RegisterIOWrite(0x401, 0x5A5A, 0xFFFFFFFF, 0, 1));
    EXPECT_EQ(0x5A5Au, mMachine.PeekRegister(0x401));
}

TEST_F(VLK4DeviceTest, AStateRecordIsSavedIntoAndRestoredFromTheDriversVirtualRegisters)
{
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));
    ASSERT_EQ(2, device.Open());
    // Saving and restoring state works through the general block interface, so any block will do;
    // the interrupt block is simply at hand.
    VLK4Widget* block = device.GetWidget(VLK4_WidgetType_InterruptIO, 0);
    auto* registers = dynamic_cast<VLK4RegisterIO*>(device.GetWidget(VLK4_WidgetType_RegisterIO, 0));
    ASSERT_NE(nullptr, registers);

    // This gives register 134217768, and the three words go to 134217768, 134217769 and 134217770
    // in the order of their index.
    const unsigned int first = kVirtualRegisterBase + 40;
    ThreeWords saved;
    // The values all differ, so swapped words show. The second has every bit set and the third the
    // top and bottom bits, so a lost bit or a wrong mask shows as well.
    saved.words[0] = 0x11111111;
    saved.words[1] = 0xFFFFFFFF;
    saved.words[2] = 0x80000001;
    ASSERT_EQ(2, block->WriteVirtualState(&saved, first));
    for (unsigned int i = 0; i < 3; i++)
    {
        unsigned int word = 0;
        // Read through the raw register block, so this checks where the words were stored without
        // relying on ReadVirtualState.
        ASSERT_EQ(2, registers->RegisterRead(first + i, &word, 0xFFFFFFFF, 0));
        EXPECT_EQ(saved.words[i], word) << i;
    }

    ThreeWords restored;
    ASSERT_EQ(2, block->ReadVirtualState(&restored, first));
    EXPECT_EQ(0x11111111u, restored.words[0]);
    EXPECT_EQ(0xFFFFFFFFu, restored.words[1]);
    EXPECT_EQ(0x80000001u, restored.words[2]);

    // With the device closed, nothing is read and the record keeps what it had.
    ASSERT_EQ(2, device.Close());
    ThreeWords untouched;
    untouched.words[0] = 7;
    // The result is that of the closed transport. A caller must check it, since the record looks
    // no different from one that was restored.
    EXPECT_EQ(-2, block->ReadVirtualState(&untouched, first));
    EXPECT_EQ(7u, untouched.words[0]);
}

TEST_F(VLK4DeviceTest, TheRawRegisterBlockListsTheDriversRegisterMaps)
{
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));
    ASSERT_EQ(2, device.Open());
    auto* registers = dynamic_cast<VLK4RegisterIO*>(device.GetWidget(VLK4_WidgetType_RegisterIO, 0));
    ASSERT_NE(nullptr, registers);

    // What the driver says of its maps, asked directly.
    struct Map
    {
        unsigned int first;
        unsigned int count;
        unsigned long long flags;
    };
    std::vector<Map> maps;
    VLK4BaseMessage* message = device.GetDeviceControl()->GetMessageControl();
    // Starts at 2 only to enter the loop. Indexes are asked for from 0 upwards until the driver
    // answers something else, which must be -4, its answer past the last map.
    EKVStatus status = 2;
    for (unsigned int index = 0; status == 2; index++)
    {
        Map map = {};
        status = message->RegisterInfo(index, &map.first, &map.count, &map.flags);
        if (status == 2)
        {
            maps.push_back(map);
        }
    }
    EXPECT_EQ(-4, status);
    // An empty list would let the comparisons below pass without checking anything.
    ASSERT_FALSE(maps.empty());

    // The block counts maps, not single registers.
    ASSERT_EQ(maps.size(), registers->GetNumberOfRegisters());
    for (size_t i = 0; i < maps.size(); i++)
    {
        const VLK4RegisterInfo& info = registers->GetRegister(i);
        // The name ends with the last register of the range, hence the minus 1: a map starting at
        // 100 with 16 registers is named reg100:115.
        EXPECT_EQ("reg" + std::to_string(maps[i].first) + ":" +
                      std::to_string(maps[i].first + maps[i].count - 1),
                  info.GetRegisterName());
        EXPECT_EQ("Register range offset " + std::to_string(maps[i].first) + "  size " +
                      std::to_string(maps[i].count),
                  info.GetRegisterDescription());
        EXPECT_EQ(maps[i].first, info.GetRegisterOffset());
        EXPECT_EQ(maps[i].count, info.GetRegisterRange());
        // Bit 0 of the flags marks a hardware range and bit 1 a virtual one. Neither makes the
        // range read-only or write-only.
        EXPECT_EQ((maps[i].flags & 1) != 0, info.IsRegisterHardware());
        EXPECT_EQ((maps[i].flags & 2) != 0, info.IsRegisterVirtual());
        EXPECT_FALSE(info.IsRegisterReadOnly());
        EXPECT_FALSE(info.IsRegisterWriteOnly());
    }
}

TEST_F(VLK4DeviceTest, TheInterruptBlockWaitsForADeviceInterruptBySource)
{
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));
    ASSERT_EQ(2, device.Open());
    auto* interrupts = dynamic_cast<VLK4InterruptIO*>(device.GetWidget(VLK4_WidgetType_InterruptIO, 0));
    ASSERT_NE(nullptr, interrupts);

    unsigned long long mask = 0;
    ASSERT_EQ(2, interrupts->SourceToMask(VLK4_InterruptSource_P2PComm1, mask));
    EXPECT_EQ(kP2PComm1, mask);
    unsigned int index = 0;
    ASSERT_EQ(2, interrupts->SourceToIndex(VLK4_InterruptSource_P2PComm1, index));
    // The index is the position of the mask's bit: 0x400000 is 1 shifted left by 22.
    EXPECT_EQ(22u, index);

    EKVStatus result = 0;
    // The wait blocks, so it runs on its own thread. The result starts at 0, which is not a
    // success, and is read only after the join.
    std::thread waiter(
        [&] { result = interrupts->WaitForInterrupt(VLK4_InterruptSource_P2PComm1, kLongWaitMs); });
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));
    // Another source does not end the wait.
    mMachine.RaiseInterrupt(kStatusP2PComm2);
    // Gives a wrongly woken wait time to return. The next line then shows that its message is
    // still in the driver.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(mMachine.WaitForMessagesInDriver(1));
    // The interrupt is raised only once the waiter sleeps in the driver, so it finds a wait in
    // progress.
    ASSERT_TRUE(mMachine.WaitForSleepersInDriver(1));
    mMachine.RaiseInterrupt(kStatusP2PComm1);
    waiter.join();
    EXPECT_EQ(2, result);

    // The Pemto's device time runs at 48 kHz, though the device made this block before it loaded
    // its feature table.
    long long frequency = 0;
    EXPECT_EQ(2, interrupts->GetDeviceTimeFrequency(frequency));
    EXPECT_EQ(48000, frequency);
    EXPECT_EQ(2, interrupts->GetSystemTimeFrequency(frequency));
    EXPECT_EQ(static_cast<long long>(EKVTime::GetSystemFrequency()), frequency);
}

TEST_F(VLK4DeviceTest, ASourceTheDeviceLacksIsRefusedWithoutAskingTheDriver)
{
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));
    // Not opened: anything sent would fail with -2, not -11.
    auto* interrupts = dynamic_cast<VLK4InterruptIO*>(device.GetWidget(VLK4_WidgetType_InterruptIO, 0));
    ASSERT_NE(nullptr, interrupts);
    // Starts nonzero to show that a refused source clears the mask instead of leaving the old
    // value.
    unsigned long long mask = 1;
    EXPECT_EQ(-11, interrupts->SourceToMask(VLK4_InterruptSource_DriveChange, mask));
    EXPECT_EQ(0u, mask);
    EXPECT_EQ(-11, interrupts->WaitForInterrupt(VLK4_InterruptSource_DriveChange, 10));
    EXPECT_EQ(-11, interrupts->WaitForInterrupt(VLK4_InterruptSource_None, 10));
    unsigned int index = 99;
    // Any negative result will do here; the exact code is left open.
    EXPECT_GT(0, interrupts->SourceToIndex(VLK4_InterruptSource_DriveChange, index));
}

TEST_F(VLK4DeviceTest, WithoutADeviceTimeInTheFeaturesTheFrequencyIsOne)
{
    // This product makes no blocks and loads no feature table, so the features hold no device
    // time.
    VLK4TestDevice::sProduct = [](VLK4TestDevice&) { return 2; };
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));
    // Instance 0 is made during Initialize and instance 1 on asking; both ways must end at the
    // same fallback.
    for (unsigned long instance : {0ul, 1ul})
    {
        auto* interrupts =
            dynamic_cast<VLK4InterruptIO*>(device.GetWidget(VLK4_WidgetType_InterruptIO, instance));
        ASSERT_NE(nullptr, interrupts);
        long long frequency = 0;
        EXPECT_EQ(2, interrupts->GetDeviceTimeFrequency(frequency));
        EXPECT_EQ(1, frequency) << instance;
    }
}

TEST_F(VLK4DeviceTest, TwoInterruptBlocksWaitIndependently)
{
    VLK4TestDevice device;
    ASSERT_EQ(2, Make(device));
    ASSERT_EQ(2, device.Open());
    auto* first = dynamic_cast<VLK4InterruptIO*>(device.GetWidget(VLK4_WidgetType_InterruptIO, 0));
    auto* second = dynamic_cast<VLK4InterruptIO*>(device.GetWidget(VLK4_WidgetType_InterruptIO, 1));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);

    // Atomic because the main thread reads it while the waiter is still running. The result itself
    // needs no such care, as it is read only after the join.
    std::atomic<bool> firstReturned{false};
    EKVStatus firstResult = 0;
    std::thread waiter(
        [&]
        {
            firstResult = first->WaitForInterrupt(kP2PComm1, kLongWaitMs, nullptr);
            firstReturned = true;
        });
    ASSERT_TRUE(mMachine.WaitForMessagesInDriver(1));
    // The second block's wait is not queued behind the first block's.
    unsigned long long fired = 0xFF;
    // The wait must end by its own 20 ms limit with -3. Queued behind the first block it would be
    // held for up to 10 seconds. The 0xFF set before shows that a timeout writes 0 to the fired
    // mask.
    EXPECT_EQ(-3, second->WaitForInterrupt(kP2PComm1, 20, &fired));
    EXPECT_EQ(0u, fired);
    EXPECT_FALSE(firstReturned);

    ASSERT_TRUE(mMachine.WaitForSleepersInDriver(1));
    // The first wait must have survived the second one's timeout, and this interrupt ends it.
    mMachine.RaiseInterrupt(kStatusP2PComm1);
    waiter.join();
    EXPECT_EQ(2, firstResult);
}

} // namespace
