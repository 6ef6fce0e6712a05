// The Trivak Ultra product class over a simulated Trivak Ultra served by the driver: its blocks, its
// FPGA loading from bit files (fixtures written by the tests into a folder of their own), the Aurora
// bring-up of its expansion slots and its firmware reports.

#include "vlk4/device/VLK4TrivakUltraDevice.h"

#include "tests/vlk4/device/VLK4ProductBlockChecks.h"
#include "tests/vlk4/device/VLK4ProductClassChecks.h"
#include "tests/vlk4/device/VLK4SimulatedDevices.h"
#include "vlk4/widgets/VLK4ConfigFPGAWidget.h"
#include "vlk4/widgets/VLK4Scaler4kWidget.h"
#include "vlk4/widgets/VLK4TrivakUltraControlWidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Drives the Trivak Ultra device class end to end against a simulated board, and its bit file
// header parser on byte vectors built in memory. The fixture writes three bit files into a
// temporary folder, points the class at that folder, and Open() then initialises and opens a
// device on the simulated machine. Most register scripts and pokes are placed before Open(), so
// that the driver and the device meet them from their first access. Results are checked three
// ways: the returned status, where 2 is success and negative values are refusals, the text
// collected by GetStatus(), and the registers left in the machine.
constexpr unsigned long kVirtual = 0x8000000;
// Register 5 of the two expansion slot blocks, whose bases 1280 and 1344 are in the block table
// below. With 0 here a slot counts as empty. With 0x10000000 alone its link is still tried, but
// the link check fails.
constexpr uint32_t kSlotStatus[2] = {1280 + 5, 1344 + 5};
// Register 3 of the three configuration engines at 0x210000, 0x220000 and 0x230000. Each port of
// an engine has one byte of it, port 0 in the lowest, and 6 in a byte means that the FPGA on that
// port is configured and done.
constexpr uint32_t kConfigStatus[3] = {0x210003, 0x220003, 0x230003};
// A slot status that passes the link check.
constexpr uint32_t kSlotGood = 0x13F3F111;

// The two patterns differ in their last two bytes only. The parser takes this one for the 3s part
// and the other one for the remaining families of the header cases below.
const uint8_t kSync3s[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x30, 0xA1};
const uint8_t kSyncOther[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xAA, 0x99, 0x55, 0x66};

// A Xilinx bit file: the header fields, then configuration data whose sync pattern lies syncOffset bytes
// after the 'e'.
std::vector<uint8_t> BitFile(const char* part, const char* date, const char* time, size_t syncOffset,
                             const uint8_t* sync, size_t dataBytes = 64)
{
    std::vector<uint8_t> bytes = {0x00, 0x09, 0x0F, 0xF0, 0x0F, 0xF0, 0x0F,
                                  0xF0, 0x0F, 0xF0, 0x00, 0x00, 0x01};
    // Appends one header field: the key letter, a two-byte length with the high byte first, then
    // the text. The length counts the terminating zero, which is written too, so a time of
    // 10:20:30 is stored as 'd', 0, 9 and nine bytes.
    auto field = [&bytes](char key, const char* text)
    {
        const size_t length = std::strlen(text) + 1;
        bytes.push_back(static_cast<uint8_t>(key));
        bytes.push_back(static_cast<uint8_t>(length >> 8));
        bytes.push_back(static_cast<uint8_t>(length));
        bytes.insert(bytes.end(), text, text + length);
    };
    field('a', "design.ncd;UserID=0xFFFFFFFF");
    field('b', part);
    field('c', date);
    field('d', time);
    // Kept as the origin of syncOffset, which counts from the 'e' itself. The letter and its four
    // length bytes take offsets 0 to 4, so 5 puts the pattern right behind the length and anything
    // smaller would overwrite it.
    const size_t e = bytes.size();
    bytes.push_back('e');
    // The length after 'e' has four bytes, high byte first. The upper two stay zero, so dataBytes
    // must be below 65536; the default of 64 is stored as 0, 0, 0, 64.
    bytes.push_back(0);
    bytes.push_back(0);
    bytes.push_back(static_cast<uint8_t>(dataBytes >> 8));
    bytes.push_back(static_cast<uint8_t>(dataBytes));
    // Everything not written yet becomes 0xFF, including the gap before the pattern: with an
    // offset of 17 that is twelve bytes. dataBytes more bytes follow the pattern's eight, so with
    // dataBytes 0 the pattern ends the file.
    bytes.resize(e + syncOffset + 8 + dataBytes, 0xFF);
    std::memcpy(bytes.data() + e + syncOffset, sync, 8);
    return bytes;
}

// The firmware folder of the class, pointed at the test's own for the test's life.
class FirmwareFolder : public VLK4TrivakUltraDevice
{
public:
    // Deriving from the device class is what gives access to sFirmwareFolder; this object is not
    // opened as a device. The old folder is saved in the initialiser list, before the body
    // overwrites it.
    explicit FirmwareFolder(const std::string& folder) : mOld(sFirmwareFolder) { sFirmwareFolder = folder; }
    // The folder is a static shared by the devices of this class, so without this a later test
    // would look for its bit files in a folder that has been removed.
    ~FirmwareFolder() override { sFirmwareFolder = mOld; }

private:
    std::string mOld;
};

// Gives each test its own machine, folder and bit files. A test that needs a missing, empty or odd
// file changes the folder before it calls InitializeHardware(), which is when the files are read.
class VLK4TrivakUltraDeviceTest : public ::testing::Test
{
protected:
    VLK4TrivakUltraDeviceTest() : mMachine("TrivakUltra") {}

    void SetUp() override
    {
        // mkdtemp writes the chosen name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vlk4-trivak-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        // File names are appended to the folder as plain text, so the closing slash has to be part
        // of it.
        mFolder = std::string(pattern) + "/";
        mSeam = std::make_unique<FirmwareFolder>(mFolder);
        // The sync offsets follow the part family: 17 for the two 6slx parts and 49 for the 6vlx
        // part. The three dates differ, so a report that took its date from the wrong file would
        // show.
        WriteFile("tuvi4audioexp.bit", BitFile("6slx45fgg484", "2013/05/21", "10:20:30", 17, kSyncOther));
        WriteFile("tuvi4videoexp.bit", BitFile("6slx75fgg484", "2014/11/02", "23:59:58", 17, kSyncOther));
        WriteFile("tuvi4scaler.bit", BitFile("6vlx130tff784", "2012/01/09", "08:07:06", 49, kSyncOther));
    }

    void TearDown() override
    {
        // Puts the class's folder back before the directory goes. mDevice is still alive here; it
        // is destroyed with the fixture, after this method.
        mSeam.reset();
        std::filesystem::remove_all(mFolder);
    }

    // Writes or replaces a file of the test's folder. An empty vector gives an existing file of
    // zero bytes, which is a different case from a missing one. A failed assertion leaves this
    // helper only, not the test that called it.
    void WriteFile(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        std::FILE* file = std::fopen((mFolder + name).c_str(), "wb");
        ASSERT_NE(nullptr, file);
        if (!bytes.empty())
        {
            ASSERT_EQ(bytes.size(), std::fwrite(bytes.data(), 1, bytes.size(), file));
        }
        std::fclose(file);
    }

    // The simulated board's device, made and opened as the factory makes it.
    VLK4TrivakUltraDevice* Open()
    {
        // The type is set by hand because no factory takes part here; only the name goes to the
        // machine.
        DeviceInformationType info = mMachine.FirstDevice("TrivakUltra");
        info.deviceType = VLK4_DeviceType_TrivakUltra;
        mDevice = std::make_unique<VLK4TrivakUltraDevice>();
        // Either step failing gives a null pointer, so callers assert on it before going on. A
        // test that must know which of the two failed makes its device itself.
        if (mDevice->Initialize(info) != 2 || mDevice->Open() != 2)
        {
            return nullptr;
        }
        return mDevice.get();
    }

    // Declared first and therefore destroyed last: the device below talks to this machine's driver
    // and has to be gone before it.
    VLK4SimulatedDevices mMachine;
    std::string mFolder;
    std::unique_ptr<FirmwareFolder> mSeam;
    std::unique_ptr<VLK4TrivakUltraDevice> mDevice;
};

const char* const kFBPlay = "Playout frame buffer widget controls frame buffer <=> video formatting.";

// A row holds the block type, the instance it starts at, the name, the description of that first
// instance, and one address for each instance. The four players of type 6 use instances 0 to 3, so
// the HDMI row starts at 4. Addresses may repeat: both Bayer Framer instances sit at 3200, and SDI
// In and SDI Out share their four bases.
const std::vector<VLK4ExpectedBlocks> kTrivakUltraBlocks = {
    {58, 0, "AES Control", "Widget controls the AES audio input and output ports", {2097152}},
    {57, 0, "Audio Buffer", "Widget controls audio capture/playback from frame buffer memory", {192}},
    {70, 0, "DeBayer", "Widget controls bayer to rgb conversion", {2688, 2752, 2816, 2880}},
    {72, 0, "Bayer Framer", "Widget frames bayer bayer data for capture", {3200, 3200}},
    {9,
     0,
     "Color Converter",
     "Widget provides interface to the Color Space Converter - VP1 hardware block.",
     {768, 832, 896, 960, 3520, 3584, 3648, 3712}},
    {49,
     0,
     "FPGA Config",
     "Widget provides interface to FPGA flash and configuration block.",
     {2162688, 2228224, 2293760}},
    {51, 0, "DMA IO", "DMA I/O", {0}},
    {38,
     0,
     "Dual Link In",
     "Widget provides interface to the Dual Link Input 1+2 hardware block.",
     {1920, 1984, 2048, 2112}},
    {39,
     0,
     "Dual Link Out",
     "Widget provides interface to the Dual Link Output 1+2 hardware block.",
     {1664, 1728, 1792, 1856}},
    {54,
     0,
     "Expansion Slot",
     "Widget provides interface to the expansion slot hardware block.",
     {1280, 1344}},
    {6, 0, "Frame Buffer Play", kFBPlay, {256, 320, 384, 448}},
    {6, 4, "Frame Buffer Play (HDMI)", kFBPlay, {3840, 3776}},
    {5,
     0,
     "Frame Buffer Capture",
     "Capture frame buffer widget controls frame buffer <=> video formatting.",
     {2944, 3008, 3072, 3136}},
    {55,
     0,
     "Trivak Ultra Control",
     "Widget provides interface to the Trivak Ultra control hardware block.",
     {0}},
    {56, 0, "LUT 1D", "Widget provides interface to the 1D LUT 0 hardware block.", {1408, 1472, 1536, 1600}},
    {63, 0, "PM Bus", "Widget controls the power management bus", {2097408}},
    {62, 0, "Scaler 4k", "Widget controls the 4k scaler", {2179072, 2244608}},
    {2, 0, "SDI In", "Widget provides interface to the SDI Input 0 hardware block.", {512, 576, 640, 704}},
    {3, 0, "SDI Out", "Widget provides interface to the SDI Output 0 hardware block.", {512, 576, 640, 704}},
    {30, 0, "Sync Generator", "Widget provides interface to the Sync Generator hardware block.", {128}},
    {81, 0, "LTC I/O", "Widget provides interface to the LTC I/O hardware block.", {2097216}},
    {45, 0, "ANC Inserter", "Widget provides interface to the v2 ANC Inserter hardware block.", {2560}},
    {44, 0, "ANC Extractor", "Widget provides interface to the v2 ANC Extractor hardware block.", {2624}},
    {87,
     0,
     "Interrupt Control",
     "Widget provides interface to the interrupt control hardware block.",
     {3904, 3904}},
    {80, 0, "HDMI 4k Out", "Widget controls the HDMI 4k output", {1152}},
    {88, 0, "HDMI 4k Out Exp", "Widget controls the HDMI 4k output video expansion", {2359296}},
    {27, 0, "TU De-interlacer Widget", "Widget provides interface to the C763 chip and xpoints.", {2496}},
    {28, 0, "De-interlacer Widget", "Widget provides interface to the C763 de-interlacer", {2359552}},
    {73, 0, "NWL Control Widget", "Widget provides interface to the nwl pci engine", {16777216}},
    {23,
     0,
     "Sequencer",
     "Widget provides interface to the sequencer virtual hardware.",
     {kVirtual + 16384, kVirtual + 16448, kVirtual + 16512, kVirtual + 16576}},
};

// The helper makes the device and hands it to the callback, which compares the whole table. The
// rows carry only the first instance's description, so the eighth colour converter is checked
// separately to show that the number in the text follows the instance. The two hardware flag calls
// give -5 in this callback, while a device from Open() answers them with 2.
TEST_F(VLK4TrivakUltraDeviceTest, TheFactoryListsCreatesOpensAndClosesATrivakUltraWithEveryBlockOfItsTable)
{
    VLK4ExpectFactoryMakes<VLK4TrivakUltraDevice>(
        "TrivakUltra", VLK4_DeviceType_TrivakUltra, 0x10271000u,
        [](VLK4Device& device)
        {
            EXPECT_EQ("Widget instantiation - OK\n", device.GetStatus());
            VLK4CheckBlocks(device, kTrivakUltraBlocks);
            EXPECT_EQ("Widget provides interface to the Color Space Converter - VP8 hardware block.",
                      device.GetWidget(VLK4_WidgetType_CSC, 7)->GetDescription());
            EXPECT_NE(nullptr, device.GetMemoryMapper());

            bool initialized = true;
            EXPECT_EQ(-5, device.IsHardwareInitialized(initialized));
            EXPECT_EQ(-5, device.SetHardwareInitialized(true));
        });
}

TEST_F(VLK4TrivakUltraDeviceTest, AHardwareStatusOfAllOnesKeepsTheDeviceFromOpening)
{
    // The status register is the control block's first, which reads all ones when the board is off the bus.
    mMachine.ScriptRegisterReads(0, {0xFFFFFFFF});
    // Made by hand instead of with Open(), which would hide the point: Initialize still succeeds
    // with such a register, and only opening gives -2.
    DeviceInformationType info = mMachine.FirstDevice("TrivakUltra");
    info.deviceType = VLK4_DeviceType_TrivakUltra;
    VLK4TrivakUltraDevice device;
    ASSERT_EQ(2, device.Initialize(info));
    EXPECT_EQ(-2, device.Open());
}

// The full path on a fresh board: load the FPGAs, bring up slot 0 and then slot 1, and set the
// flag. The flag variable starts as the opposite of the expected answer before the first call, so
// the call has to write it. The status text grows by one line for each step.
TEST_F(VLK4TrivakUltraDeviceTest, HardwareInitializationLoadsEveryFPGAAndBringsUpBothLinks)
{
    VLK4TrivakUltraDevice* device = Open();
    ASSERT_NE(nullptr, device);
    bool initialized = true;
    ASSERT_EQ(2, device->IsHardwareInitialized(initialized));
    EXPECT_FALSE(initialized);

    ASSERT_EQ(2, device->InitializeHardware());
    EXPECT_EQ("Widget instantiation - OK\nFPGAs loaded - OK\nAurora slot 0 retry count=0\n"
              "Aurora slot 1 retry count=0\nHardware initialized - OK",
              device->GetStatus());
    // Configured and done: both expansion FPGAs on the third engine, both scaler FPGAs on each of the others.
    EXPECT_EQ(0x00060600u, mMachine.PeekRegister(kConfigStatus[2]) & 0x00FFFF00u);
    // The scaler FPGAs are on ports 0 and 1 of their engines, hence the low two bytes. The
    // expansion FPGAs are on ports 1 and 2, hence the middle two bytes above.
    EXPECT_EQ(0x0606u, mMachine.PeekRegister(kConfigStatus[0]) & 0xFFFFu);
    EXPECT_EQ(0x0606u, mMachine.PeekRegister(kConfigStatus[1]) & 0xFFFFu);

    ASSERT_EQ(2, device->IsHardwareInitialized(initialized));
    EXPECT_TRUE(initialized);
    // The bit files' build dates, kept for the firmware reports.
    EXPECT_EQ("AE Firmware Version=33 Date: 2013/05/21 Time: 10:20:30", device->GetAEFirmwareInfo());
    EXPECT_EQ("VE Firmware Version=34 Date: 2014/11/02 Time: 23:59:58", device->GetVEFirmwareInfo());
}

// The flag makes InitializeHardware skip the loading but not the links. The deleted file proves
// the skip, because loading would have ended with -8, and so does the third engine's status, which
// stays 0.
TEST_F(VLK4TrivakUltraDeviceTest, AnInitializedBoardKeepsItsFPGAs)
{
    VLK4TrivakUltraDevice* device = Open();
    ASSERT_NE(nullptr, device);
    ASSERT_EQ(2, device->SetHardwareInitialized(true));
    std::filesystem::remove(mFolder + "tuvi4audioexp.bit");
    ASSERT_EQ(2, device->InitializeHardware());
    EXPECT_EQ("Widget instantiation - OK\nAurora slot 0 retry count=0\nAurora slot 1 retry count=0\n"
              "Hardware initialized - OK",
              device->GetStatus());
    EXPECT_EQ(0u, mMachine.PeekRegister(kConfigStatus[2]));
}

TEST_F(VLK4TrivakUltraDeviceTest, WithoutBoardsOnlyTheExpansionFPGAsAreLoaded)
{
    // Zero in both slot registers means no boards. The scaler FPGAs are then left alone and no
    // Aurora line appears, while the two expansion FPGAs are loaded as usual.
    mMachine.PokeRegister(kSlotStatus[0], 0);
    mMachine.PokeRegister(kSlotStatus[1], 0);
    VLK4TrivakUltraDevice* device = Open();
    ASSERT_NE(nullptr, device);
    ASSERT_EQ(2, device->InitializeHardware());
    EXPECT_EQ("Widget instantiation - OK\nFPGAs loaded - OK\nHardware initialized - OK", device->GetStatus());
    EXPECT_EQ(0u, mMachine.PeekRegister(kConfigStatus[0]));
    EXPECT_EQ(0u, mMachine.PeekRegister(kConfigStatus[1]));
}

// The audio expansion FPGA is loaded before the video one, so with the video file gone the first
// has its date and the second ends the run. Nothing after the failure is tried, and the flag stays
// false, so a later call would load again.
TEST_F(VLK4TrivakUltraDeviceTest, AMissingBitFileIsReportedAndStopsTheInitialization)
{
    std::filesystem::remove(mFolder + "tuvi4videoexp.bit");
    VLK4TrivakUltraDevice* device = Open();
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(-8, device->InitializeHardware());
    EXPECT_EQ("Widget instantiation - OK\nVideo expansion FPGA - load FAILED\n", device->GetStatus());
    bool initialized = true;
    ASSERT_EQ(2, device->IsHardwareInitialized(initialized));
    EXPECT_FALSE(initialized);
    // The audio expansion FPGA was loaded before.
    EXPECT_EQ("AE Firmware Version=33 Date: 2013/05/21 Time: 10:20:30", device->GetAEFirmwareInfo());
}

TEST_F(VLK4TrivakUltraDeviceTest, AnEmptyBitFileIsAReadFailure)
{
    // The file exists but holds no bytes; the result is the same -8 as for a missing file.
    WriteFile("tuvi4audioexp.bit", {});
    VLK4TrivakUltraDevice* device = Open();
    ASSERT_NE(nullptr, device);
    EXPECT_EQ(-8, device->InitializeHardware());
    EXPECT_EQ("Widget instantiation - OK\nAudio expansion FPGA - load FAILED\n", device->GetStatus());
}

TEST_F(VLK4TrivakUltraDeviceTest, ABitFileWithABadHeaderLoadsWithoutADate)
{
    // A 6slx part with the 3s pattern: the header parser refuses it, but the load goes on and
    // succeeds. For a refused header the parser gives date and time 0, which agrees with the zero
    // digits reported below. The video file is untouched and keeps its date.
    std::vector<uint8_t> bad = BitFile("6slx45fgg484", "2013/05/21", "10:20:30", 17, kSync3s);
    WriteFile("tuvi4audioexp.bit", bad);
    VLK4TrivakUltraDevice* device = Open();
    ASSERT_NE(nullptr, device);
    ASSERT_EQ(2, device->InitializeHardware());
    EXPECT_EQ(" Date: 0000/00/00 Time: 00:00:00", device->GetAEFirmwareDate());
    EXPECT_EQ(" Date: 2014/11/02 Time: 23:59:58", device->GetVEFirmwareDate());
}

// One run of InitializeHardware: how many configuration attempts fail first, what the call
// returns, and the complete status text afterwards.
struct RetryCase
{
    unsigned failures;
    EKVStatus result;
    const char* status;
};

// Four failures leave the fifth attempt to succeed; five use up all attempts and give -2, unlike
// the -8 of a file that cannot be read. The flag is cleared in each round because the first one
// ends with it set, and the second would then skip the loading and pass through.
TEST_F(VLK4TrivakUltraDeviceTest, AnFPGAThatFailsToConfigureIsTriedFiveTimes)
{
    const RetryCase cases[] = {
        {4, 2, "Widget instantiation - OK\nFPGAs loaded - OK\nHardware initialized - OK"},
        {5, -2, "Widget instantiation - OK\nAudio expansion FPGA - load FAILED\n"},
    };
    for (const RetryCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.failures << " failures");
        // With empty slots there are no scaler FPGAs to load and no links to bring up, so the
        // scripted reads below serve the expansion FPGAs alone.
        mMachine.PokeRegister(kSlotStatus[0], 0);
        mMachine.PokeRegister(kSlotStatus[1], 0);
        // The audio expansion FPGA (port 1) drops INIT during its data that many times; from then on both
        // expansion FPGAs (ports 1 and 2) come up at once.
        std::vector<uint32_t> reads;
        for (unsigned i = 0; i < test.failures; i++)
        {
            // One failed attempt takes two reads: port 1's byte first shows INIT up as 0x02, then
            // 0. Four failures therefore make eight reads, and the ninth is the value pushed after
            // the loop, which repeats from then on.
            reads.push_back(0x200);
            reads.push_back(0);
        }
        reads.push_back(0x060600);
        mMachine.ScriptRegisterReads(kConfigStatus[2], reads);
        VLK4TrivakUltraDevice* device = Open();
        ASSERT_NE(nullptr, device);
        // The driver keeps the flag of the case before.
        ASSERT_EQ(2, device->SetHardwareInitialized(false));
        EXPECT_EQ(test.result, device->InitializeHardware());
        EXPECT_EQ(test.status, device->GetStatus());
        // Destroys this round's device before the next round changes the registers under it.
        mDevice.reset();
    }
}

TEST_F(VLK4TrivakUltraDeviceTest, ALinkThatFailsOnceIsResetAndCountsOneRetry)
{
    // The first value is used up before the link check that fails, and the second is the one
    // reported as main. After the reset the good values let the link pass, so the count is 1. The
    // lh and th values do not come from this script: they are the same when a slot reads
    // 0x10000000 throughout.
    mMachine.ScriptRegisterReads(kSlotStatus[0], {kSlotGood, 0x10000000, kSlotGood, kSlotGood});
    VLK4TrivakUltraDevice* device = Open();
    ASSERT_NE(nullptr, device);
    // Skips the FPGA loading, so the status text holds the link lines only.
    ASSERT_EQ(2, device->SetHardwareInitialized(true));
    ASSERT_EQ(2, device->InitializeHardware());
    EXPECT_EQ("Widget instantiation - OK\n"
              "Aurora slot 0 fail: main=10000000 lh=3f3f111 th=3f3f111\n"
              "Aurora slot 0 retry count=1\nAurora slot 1 retry count=0\nHardware initialized - OK",
              device->GetStatus());
    // The reset ends released.
    EXPECT_EQ(0u, mMachine.PeekRegister(1280 + 4));
}

TEST_F(VLK4TrivakUltraDeviceTest, TheFirmwareReportsReadTheControlBlockAndTheMainFlash)
{
    VLK4TrivakUltraDevice* device = Open();
    ASSERT_NE(nullptr, device);
    // The parts join without separators, since the date text brings its own leading space: the
    // info line is the word Firmware, the version text and the date text in a row.
    EXPECT_EQ("Version=261", device->GetFirmwareVersion());
    EXPECT_EQ(" Date: 2013/05/21 Time: 10:20:30", device->GetFirmwareDate());
    EXPECT_EQ("Firmware Version=261 Date: 2013/05/21 Time: 10:20:30", device->GetFirmwareInfo());
    std::string serial;
    ASSERT_EQ(2, device->ReadSerialNumber(serial));
    EXPECT_EQ("TU4-SIM-0001", serial);

    // Register 2 of the control block, whose base is 0. The open device reports the new value at
    // once, so the version is read at each call and not kept from opening.
    mMachine.PokeRegister(2, 0xB0000007);
    EXPECT_EQ("Version= Safeboot - 7", device->GetFirmwareVersion());
}

TEST_F(VLK4TrivakUltraDeviceTest, TheConfigurationBlockKnowsItsFlashesAndChecksPortsAndArguments)
{
    VLK4TrivakUltraDevice* device = Open();
    ASSERT_NE(nullptr, device);
    // Instance 2 is the third engine, the one at 0x230000.
    auto* config = dynamic_cast<VLK4ConfigFPGAWidget*>(device->GetWidget(VLK4_WidgetType_ConfigFPGA, 2));
    ASSERT_NE(nullptr, config);
    // Port 1's flash has 16 MiB in sectors of 64 KiB, which is 256 sectors of 256 pages. Port 0's
    // flash has pages of 264 bytes. A port that does not exist gives 0 here, because these getters
    // have no status to return.
    EXPECT_EQ(0x1000000u, config->GetFlashSize(1));
    EXPECT_EQ(0x10000u, config->GetFlashSectorSize(1));
    EXPECT_EQ(256u, config->GetFlashPageSize(1));
    EXPECT_EQ(264u, config->GetFlashPageSize(0));
    EXPECT_EQ(0u, config->GetFlashPageSize(16));
    // The first engine's in-system flash reads erased.
    uint8_t word[4] = {};
    // The buffer starts as zeros, so the 0xFF below must come from the flash.
    ASSERT_EQ(2, config->ReadFlash(0, 0, word, 4));
    EXPECT_EQ(0xFF, word[0]);
    // 0x21000 is 135168, or 512 pages of 264 bytes; a read starting there is refused with -4. The
    // calls after it separate the other refusals: -2 for a port that does not offer the operation,
    // -4 for port 16 and -6 for a null buffer.
    EXPECT_EQ(-4, config->ReadFlash(0, 0x21000, word, 4));
    EXPECT_EQ(-2, config->ReadFlash(2, 0, word, 4));
    EXPECT_EQ(-6, config->ReadFlash(0, 0, nullptr, 4));
    EXPECT_EQ(-2, config->ConfigureFPGA(0, word, 4));
    EXPECT_EQ(-4, config->ConfigureFPGA(16, word, 4));
    EXPECT_EQ(-6, config->ConfigureFPGA(1, nullptr, 4));
}

TEST_F(VLK4TrivakUltraDeviceTest, AnErasedSerialNumberIsNotFound)
{
    // Every word of the main flash reads erased.
    mMachine.ScriptRegisterReads(0x230007, {0xFFFFFFFF});
    VLK4TrivakUltraDevice* device = Open();
    ASSERT_NE(nullptr, device);
    std::string serial = "kept";
    // On failure the caller's string is left as it was. The message replaces the status text
    // instead of being added to it: the instantiation line is gone.
    EXPECT_EQ(-2, device->ReadSerialNumber(serial));
    EXPECT_EQ("kept", serial);
    EXPECT_EQ("Serial Number: NOT FOUND", device->GetStatus());
    // An erased header names no build.
    EXPECT_EQ("  unknown", device->GetFirmwareDate());
}

TEST_F(VLK4TrivakUltraDeviceTest, ALinkThatNeverComesUpIsResetTenTimesAndFails)
{
    // A single scripted value repeats without end, so each reset is followed by the same failure.
    // The value still marks the slot as occupied; 0 would have skipped it.
    mMachine.ScriptRegisterReads(kSlotStatus[1], {0x10000000});
    VLK4TrivakUltraDevice* device = Open();
    ASSERT_NE(nullptr, device);
    ASSERT_EQ(2, device->SetHardwareInitialized(true));
    EXPECT_EQ(-2, device->InitializeHardware());
    std::string expected = "Widget instantiation - OK\nAurora slot 0 retry count=0\n";
    // Ten failures are reported, then the final line. Slot 1 gets no retry count line, since that
    // line belongs to a link that came up.
    for (int i = 0; i < 10; i++)
    {
        expected += "Aurora slot 1 fail: main=10000000 lh=3f3f111 th=3f3f111\n";
    }
    expected += "Aurora slot 1 - initialization FAILED\n";
    EXPECT_EQ(expected, device->GetStatus());
}

// One header: the part name that selects the family, where the pattern is put, which pattern it
// is, and what the parser should return.
struct HeaderCase
{
    const char* part;
    size_t syncOffset;
    const uint8_t* sync;
    EKVStatus result;
};

// Position and pattern must both fit the family: 33 for 3s, 17 for 6slx, 49 for 5vlx and 6vlx, and
// 5 for 7k. The refused rows change one of the two and keep the other.
TEST(VLK4TrivakUltraBitfileHeaderTest, TheSyncPatternIsLookedForWhereThePartFamilyPutsIt)
{
    const HeaderCase cases[] = {
        {"3s50an", 33, kSync3s, 2},       {"3s50an", 33, kSyncOther, -2},  {"3s50an", 5, kSync3s, -2},
        {"6slx45", 17, kSyncOther, 2},    {"6vlx130t", 49, kSyncOther, 2}, {"5vlx50", 49, kSyncOther, 2},
        {"6vlx130t", 17, kSyncOther, -2}, {"7k325t", 5, kSyncOther, 2},    {"7k325t", 5, kSync3s, -2},
    };
    for (const HeaderCase& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.part << " at " << test.syncOffset);
        const std::vector<uint8_t> bytes =
            BitFile(test.part, "2013/05/21", "10:20:30", test.syncOffset, test.sync);
        std::string text;
        // Both start non-zero, so a refused header has to clear them.
        unsigned date = 1;
        unsigned time = 1;
        EXPECT_EQ(test.result,
                  VLK4TrivakUltraDevice::parseBitfileHeader(bytes.data(), bytes.size(), text, date, time));
        if (test.result == 2)
        {
            EXPECT_EQ(" Date: 2013/05/21 Time: 10:20:30", text);
            // The words hold one decimal digit in each hexadecimal digit: 2013/05/21 becomes
            // 0x20130521 and 10:20:30 becomes 0x102030.
            EXPECT_EQ(0x20130521u, date);
            EXPECT_EQ(0x102030u, time);
        }
        else
        {
            EXPECT_EQ("  unknown", text);
            EXPECT_EQ(0u, date);
            EXPECT_EQ(0u, time);
        }
    }
}

TEST(VLK4TrivakUltraBitfileHeaderTest, AHeaderCutShortAnywhereIsRefusedWithinItsBytes)
{
    // With no data bytes the file ends with the last byte of the sync pattern, so each shorter
    // length lacks something the parser needs. At length 0 the data pointer may be null as well.
    const std::vector<uint8_t> bytes = BitFile("6slx45", "2013/05/21", "10:20:30", 17, kSyncOther, 0);
    for (size_t size = 0; size < bytes.size(); size++)
    {
        // A copy of exactly that size, so that a read past it is caught.
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
        std::string text;
        unsigned date = 1;
        unsigned time = 1;
        EXPECT_EQ(-2, VLK4TrivakUltraDevice::parseBitfileHeader(cut.data(), cut.size(), text, date, time))
            << size;
        EXPECT_EQ(0u, date);
    }
    std::string text;
    unsigned date = 0;
    unsigned time = 0;
    // The full length is accepted, which shows that the refusals above come from the cut and not
    // from the file itself.
    EXPECT_EQ(2, VLK4TrivakUltraDevice::parseBitfileHeader(bytes.data(), bytes.size(), text, date, time));
}

TEST(VLK4TrivakUltraBitfileHeaderTest, ADateWithoutAllItsDigitsGivesAZeroWord)
{
    // Seven digits instead of eight in the date and four instead of six in the time. The header is
    // still accepted and the text is copied as it stands; only the numeric words become 0.
    const std::vector<uint8_t> bytes = BitFile("6slx45", "2013/5/21", "10:20", 17, kSyncOther);
    std::string text;
    unsigned date = 1;
    unsigned time = 1;
    EXPECT_EQ(2, VLK4TrivakUltraDevice::parseBitfileHeader(bytes.data(), bytes.size(), text, date, time));
    EXPECT_EQ(" Date: 2013/5/21 Time: 10:20", text);
    EXPECT_EQ(0u, date);
    EXPECT_EQ(0u, time);
}

// The check runs on a device that has had no Initialize call; after one, the status begins with
// the instantiation line seen in the other tests.
TEST(VLK4TrivakUltraDeviceRegistrationTest, RegistersItsName)
{
    // Made by its creation function, the device has not been initialised.
    const auto notInitialized = [](VLK4Device& device) { EXPECT_EQ("Not initialized", device.GetStatus()); };
    VLK4ExpectRegistersNames<VLK4TrivakUltraDevice>({"TrivakUltra"}, notInitialized);
}

} // namespace
