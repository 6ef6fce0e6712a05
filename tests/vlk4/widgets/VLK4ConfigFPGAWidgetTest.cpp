// The FPGA configuration block of a simulated Trivak Ultra, through the program's transport and the
// driver: the in-system flash of the first engine (port 0), the main FPGA's SPI flash on the third
// engine (port 1), and slave-serial loading on the first engine's configuration port 0.

#include "vlk4/widgets/VLK4ConfigFPGAWidget.h"

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimTrivakUltraBoard.h"
#include "platform/sim/peers/SimConfigEnginePeer.h"
#include "tests/vlk4/common/VLK4DebugLogWatch.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

// Exercises erasing, programming, reading and verifying of two kinds of flash, and the loading of
// an FPGA, through the driver of a simulated board. The fixture opens one device and keeps two of
// its configuration blocks, one for each flash, along with the simulated flash parts behind them.
// Tests call a block and then ask the simulated part what it saw: pages or sectors erased, pages
// programmed, words read, and whether protection is back on. Failures are also checked through the
// debug log, which a test starts to watch just before the call that should report. Progress is
// read from the block, and in one test while another thread is still programming.
constexpr int32_t kGroup = 38;
constexpr int32_t kSeverity = 3;
constexpr unsigned kInSystemPort = 0;
constexpr unsigned kSpiPort = 1;
// Register address of the first engine. The loading test peeks two registers above it: +1 for the
// last data word sent and +3 for the port's status bits.
constexpr uint32_t kEngine0 = 0x210000;
// An upper bound for waiting on another thread, so that a program that never reaches its hold
// point fails the test instead of hanging it.
constexpr unsigned kLongWaitMs = 10000;

std::vector<uint8_t> Pattern(size_t size, unsigned seed)
{
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; i++)
    {
        // Steps by 7 and wraps at 256, so seed 1 starts 14, 21, 28. The sequence repeats after 256
        // bytes, so successive pages of 264 bytes start at different values, and a mix-up of two
        // such pages shows.
        bytes[i] = static_cast<uint8_t>(i * 7 + seed * 13 + 1);
    }
    return bytes;
}

// The debug log from here on, with the block's group switched on.
class ConfigLog : public VLK4DebugLogWatch
{
public:
    ConfigLog() : VLK4DebugLogWatch(kGroup) {}

    // Matches the start of a message, so a test can leave out a tail it does not want to pin down,
    // such as the data words after an address.
    int Reports(const std::string& prefix) const { return Count(prefix, kGroup, kSeverity); }
};

// Opens a simulated board for each test, with one block and flash for the in-system tests and
// another pair for the SPI tests. mBoard is declared before mDevice, so it is destroyed after it
// and the device never outlives the hardware it runs on.
class VLK4ConfigFPGAWidgetTest : public ::testing::Test
{
protected:
    VLK4ConfigFPGAWidgetTest() : mBoard("TrivakUltra") {}

    void SetUp() override
    {
        DeviceInformationType info = mBoard.Device();
        info.deviceType = VLK4_DeviceType_TrivakUltra;
        ASSERT_EQ(2, mDevice.Initialize(info));
        ASSERT_EQ(2, mDevice.Open());
        // The index is the engine number. The cast gives null both for a missing widget and for
        // one of another type, and the assertions below stop the test in either case.
        mInSystem = dynamic_cast<VLK4ConfigFPGAWidget*>(mDevice.GetWidget(VLK4_WidgetType_ConfigFPGA, 0));
        mMain = dynamic_cast<VLK4ConfigFPGAWidget*>(mDevice.GetWidget(VLK4_WidgetType_ConfigFPGA, 2));
        ASSERT_NE(nullptr, mInSystem);
        ASSERT_NE(nullptr, mMain);
        mEngine0 = SimTrivakUltraBoard::ConfigEngine(mBoard.Hardware().Registers(), 0);
        // This pointer goes away at the end of SetUp while mSpn is used in the tests, so mSpn
        // relies on the board keeping its own hold on the engine.
        std::shared_ptr<SimConfigEnginePeer> engine2 =
            SimTrivakUltraBoard::ConfigEngine(mBoard.Hardware().Registers(), 2);
        ASSERT_NE(nullptr, mEngine0);
        ASSERT_NE(nullptr, engine2);
        mXln = mEngine0->InSystemFlash(kInSystemPort);
        mSpn = engine2->SpiFlash(kSpiPort);
        ASSERT_NE(nullptr, mXln);
        ASSERT_NE(nullptr, mSpn);
    }

    // GoogleTest calls this even when an assertion has stopped SetUp, so Close can also run on a
    // device that was never opened.
    void TearDown() override { mDevice.Close(); }

    // The in-system flash's bytes from a linear address.
    std::vector<uint8_t> XlnBytes(uint32_t linear, size_t count)
    {
        std::vector<uint8_t> bytes(count);
        for (size_t i = 0; i < count; i++)
        {
            // Byte takes the linear address, in which pages of 264 bytes follow each other without
            // gaps. The flash's own page addresses, as in ErasedPages, are 512 apart.
            bytes[i] = mXln->Byte(static_cast<uint32_t>(linear + i));
        }
        return bytes;
    }

    std::vector<uint8_t> SpnBytes(uint32_t address, size_t count)
    {
        std::vector<uint8_t> bytes(count);
        for (size_t i = 0; i < count; i++)
        {
            bytes[i] = mSpn->Byte(static_cast<uint32_t>(address + i));
        }
        return bytes;
    }

    VLK4SimulatedBoard mBoard;
    VLK4TrivakUltraDevice mDevice;
    VLK4ConfigFPGAWidget* mInSystem = nullptr;
    VLK4ConfigFPGAWidget* mMain = nullptr;
    std::shared_ptr<SimConfigEnginePeer> mEngine0;
    SimInSystemFlash* mXln = nullptr;
    SimSpiNorFlash* mSpn = nullptr;
};

TEST_F(VLK4ConfigFPGAWidgetTest, AnInSystemEraseOfTwoPagesErasesFlashPages0x200And0x400Only)
{
    // Four pages, so that the two erased ones have an untouched neighbour on each side.
    const std::vector<uint8_t> before = Pattern(4 * 264, 1);
    mXln->Load(0, before);
    // Protection has to be on at the start, or finding it on at the end would say nothing about
    // the erase restoring it.
    ASSERT_TRUE(mXln->Protected());

    ASSERT_EQ(2, mInSystem->EraseFlash(kInSystemPort, 264, 528));
    // Linear address 264 is page 1 and 528 is page 2. The flash numbers its pages in steps of 512,
    // hence 0x200 and 0x400.
    EXPECT_EQ((std::vector<uint32_t>{0x200, 0x400}), mXln->ErasedPages());
    EXPECT_EQ(std::vector<uint8_t>(before.begin(), before.begin() + 264), XlnBytes(0, 264));
    EXPECT_EQ(std::vector<uint8_t>(528, 0xFF), XlnBytes(264, 528));
    EXPECT_EQ(std::vector<uint8_t>(before.begin() + 792, before.end()), XlnBytes(792, 264));
    // Put back on once done.
    EXPECT_TRUE(mXln->Protected());
}

// One call that must be refused, and the status it must return. When data is false the call gets a
// null pointer; the erase rows ignore that field, as erasing takes no buffer.
struct RefusedCase
{
    const char* what;
    int operation; // 0 erase, 1 program, 2 verify
    unsigned port;
    unsigned address;
    unsigned length;
    bool data;
    EKVStatus result;
};

TEST_F(VLK4ConfigFPGAWidgetTest, RangesTheFlashCannotTakeAreRefusedBeforeTheFlashIsTouched)
{
    const std::vector<uint8_t> before = Pattern(2 * 264, 2);
    mXln->Load(0, before);
    // Much smaller than the length in the wrapping row, so that call must be refused before it
    // reads any data.
    std::vector<uint8_t> data(0x20000, 0x00);
    // The flash ends at 0x21000, which is 512 pages of 264 bytes, so two pages from the last one
    // run past it. The wrapping length 0xFFFFFF78 is a multiple of 264 and passes as aligned, but
    // 264 + 0xFFFFFF78 comes to 0x80 in 32 bits. A limit check on that sum alone would let it
    // through. Misaligned ranges give -17, ranges or ports out of bounds -4, missing data -6 and a
    // port without flash -2.
    const RefusedCase cases[] = {
        {"in-system program of 265 bytes", 1, kInSystemPort, 0, 265, true, -17},
        {"in-system erase off a page", 0, kInSystemPort, 1, 264, true, -17},
        {"in-system verify off a page", 2, kInSystemPort, 0, 100, true, -17},
        {"in-system erase past the end", 0, kInSystemPort, 0x21000 - 264, 528, true, -4},
        {"in-system program of a length that wraps", 1, kInSystemPort, 264, 0xFFFFFF78, true, -4},
        {"in-system program without data", 1, kInSystemPort, 0, 264, false, -6},
        {"in-system verify without data", 2, kInSystemPort, 0, 264, false, -6},
        {"port above 15", 0, 16, 0, 264, true, -4},
        {"port without flash", 1, 1, 0, 264, true, -2},
    };
    for (const RefusedCase& test : cases)
    {
        // Puts the row's description into a failure message, since the comparison after the switch
        // is the same line for every row.
        SCOPED_TRACE(test.what);
        void* bytes = test.data ? data.data() : nullptr;
        // No row expects 0, so a call that did not set the result could not pass.
        EKVStatus result = 0;
        switch (test.operation)
        {
        case 0:
            result = mInSystem->EraseFlash(test.port, test.address, test.length);
            break;
        case 1:
            result = mInSystem->ProgramFlash(test.port, test.address, bytes, test.length);
            break;
        default:
            result = mInSystem->VerifyFlash(test.port, test.address, bytes, test.length);
            break;
        }
        EXPECT_EQ(test.result, result);
    }
    // Checked once after the loop: the records cover all the rows together, so a single row
    // touching the flash is enough to fail here.
    EXPECT_TRUE(mXln->ErasedPages().empty());
    EXPECT_TRUE(mXln->ProgrammedPages().empty());
    EXPECT_TRUE(mXln->Reads().empty());
    EXPECT_TRUE(mXln->Protected());
    EXPECT_EQ(before, XlnBytes(0, before.size()));
}

TEST_F(VLK4ConfigFPGAWidgetTest, AnInSystemImageIsProgrammedAndVerified)
{
    const std::vector<uint8_t> image = Pattern(2 * 264, 3);
    // The calls take a pointer to writable data, and this copy is altered later on, while image
    // keeps what the flash should hold.
    std::vector<uint8_t> bytes = image;
    ASSERT_EQ(2, mInSystem->EraseFlash(kInSystemPort, 5 * 264, 2 * 264));
    ASSERT_EQ(2, mInSystem->ProgramFlash(kInSystemPort, 5 * 264, bytes.data(), 2 * 264));
    // The linear start 5 * 264 turns into flash address 5 * 512: page numbers carry over, but the
    // distance between pages does not.
    EXPECT_EQ((std::vector<uint32_t>{5 * 512, 6 * 512}), mXln->ProgrammedPages());
    EXPECT_EQ(image, XlnBytes(5 * 264, image.size()));
    EXPECT_TRUE(mXln->Protected());
    EXPECT_EQ(2, mInSystem->VerifyFlash(kInSystemPort, 5 * 264, bytes.data(), 2 * 264));

    // Byte 300 of the image (page 6, offset 36) differs: reported by its offset in the data, the word
    // read and the word expected, as they lie in memory.
    ConfigLog log;
    bytes[300] ^= 0xFF;
    EXPECT_EQ(-2, mInSystem->VerifyFlash(kInSystemPort, 5 * 264, bytes.data(), 2 * 264));
    char expected[128];
    // The flash still holds the original bytes 5c 63 6a 71, which make 0x716a635c with the first
    // byte lowest. The caller's altered copy is the expected side, so it differs in the low byte
    // only: 0x716a63a3.
    const uint32_t readWord = static_cast<uint32_t>(image[300]) | static_cast<uint32_t>(image[301]) << 8 |
                              static_cast<uint32_t>(image[302]) << 16 |
                              static_cast<uint32_t>(image[303]) << 24;
    std::snprintf(expected, sizeof(expected),
                  "VerifyInSystemFlash() verify failed  address 0000012c  data %08x  expected %08x", readWord,
                  readWord ^ 0xFFu);
    EXPECT_EQ(1, log.Reports(expected));
}

TEST_F(VLK4ConfigFPGAWidgetTest, AnUnalignedInSystemReadDeliversExactlyTheBytesAskedFor)
{
    const std::vector<uint8_t> flash = Pattern(2 * 264, 4);
    mXln->Load(0, flash);

    // Two bytes longer than the read asks for. The three flash words cover bytes 260 to 271, of
    // which the first two must be dropped, and the fill value shows that nothing is stored past
    // the tenth byte.
    std::vector<uint8_t> read(12, 0xEE);
    ASSERT_EQ(2, mInSystem->ReadFlash(kInSystemPort, 262, read.data(), 10));
    // Offset 260 of page 0, then the first two words of page 1.
    EXPECT_EQ((std::vector<uint32_t>{0x104, 0x200, 0x204}), mXln->Reads());
    EXPECT_EQ(std::vector<uint8_t>(flash.begin() + 262, flash.begin() + 272),
              std::vector<uint8_t>(read.begin(), read.begin() + 10));
    EXPECT_EQ(0xEE, read[10]);
    EXPECT_EQ(0xEE, read[11]);

    // The byte past the word the start lies in comes too.
    std::vector<uint8_t> two(4, 0xEE);
    // Two bytes that need two words: 263 is the last byte of page 0, and 264 the first of page 1,
    // which lies at 0x200 in the flash.
    ASSERT_EQ(2, mInSystem->ReadFlash(kInSystemPort, 263, two.data(), 2));
    EXPECT_EQ(flash[263], two[0]);
    EXPECT_EQ(flash[264], two[1]);
    EXPECT_EQ(0xEE, two[2]);

    // An aligned read still fills whole words.
    std::vector<uint8_t> aligned(12, 0xEE);
    // From an aligned start the length is rounded up to whole words, so asking for 10 bytes stores
    // 12. The buffer must have room for that, which is why it is 12 bytes long.
    ASSERT_EQ(2, mInSystem->ReadFlash(kInSystemPort, 256, aligned.data(), 10));
    EXPECT_EQ(std::vector<uint8_t>(flash.begin() + 256, flash.begin() + 268), aligned);
}

TEST_F(VLK4ConfigFPGAWidgetTest, AnSpiEraseIsBoundedByTheFlashAndErasesWholeSectors)
{
    mSpn->Load(0xFE0000, Pattern(0x100, 5));
    mSpn->Load(0xFF0000, Pattern(0x100, 6));
    mSpn->Load(0xFD0000, Pattern(0x100, 7));
    // The last sector starts at 0xFF0000 and the flash ends at 0x1000000, so a second sector from
    // there would lie outside.
    EXPECT_EQ(-4, mMain->EraseFlash(kSpiPort, 0xFF0000, 0x20000));
    // A length that wraps past the top of 32 bits is no shorter for it.
    EXPECT_EQ(-4, mMain->EraseFlash(kSpiPort, 0x10000, 0xFFFF0000));
    // The address and the length must each be a multiple of the 0x10000 sector. These two calls
    // break one rule at a time.
    EXPECT_EQ(-17, mMain->EraseFlash(kSpiPort, 0xFE0100, 0x10000));
    EXPECT_EQ(-17, mMain->EraseFlash(kSpiPort, 0xFE0000, 0x100));
    EXPECT_TRUE(mSpn->ErasedSectors().empty());

    ASSERT_EQ(2, mMain->EraseFlash(kSpiPort, 0xFE0000, 0x20000));
    EXPECT_EQ((std::vector<uint32_t>{0xFE0000, 0xFF0000}), mSpn->ErasedSectors());
    EXPECT_EQ(std::vector<uint8_t>(0x100, 0xFF), SpnBytes(0xFE0000, 0x100));
    EXPECT_EQ(std::vector<uint8_t>(0x100, 0xFF), SpnBytes(0xFF0000, 0x100));
    // The sector just below the erased range keeps its pattern.
    EXPECT_EQ(Pattern(0x100, 7), SpnBytes(0xFD0000, 0x100));
    // A finished operation sets progress back to 0, so 0 means idle or done, not just begun.
    EXPECT_EQ(0u, mMain->getProgress());
    // Protected again, with the write enable latch spent.
    EXPECT_EQ(0x1C, mSpn->Status());
}

TEST_F(VLK4ConfigFPGAWidgetTest, AnSpiImageIsProgrammedAndVerified)
{
    const std::vector<uint8_t> image = Pattern(3 * 256, 8);
    std::vector<uint8_t> bytes = image;
    // No erase is needed first, because the simulated flash starts out blank. The byte just past
    // the image still reads 0xFF afterwards.
    ASSERT_EQ(2, mMain->ProgramFlash(kSpiPort, 0x20000, bytes.data(), 3 * 256));
    EXPECT_EQ(image, SpnBytes(0x20000, image.size()));
    EXPECT_EQ(0xFF, mSpn->Byte(0x20000 + 3 * 256));
    EXPECT_EQ(0x1C, mSpn->Status());
    EXPECT_EQ(0u, mMain->getProgress());
    EXPECT_EQ(2, mMain->VerifyFlash(kSpiPort, 0x20000, bytes.data(), 3 * 256));
    std::vector<uint8_t> read(8, 0);
    // Offset 0x2FC is 764, four bytes before the end of the 768-byte image, so the read returns
    // the image's last word and then one blank word.
    ASSERT_EQ(2, mMain->ReadFlash(kSpiPort, 0x20000 + 0x2FC, read.data(), 8));
    EXPECT_EQ(std::vector<uint8_t>(image.end() - 4, image.end()),
              std::vector<uint8_t>(read.begin(), read.begin() + 4));
    EXPECT_EQ(std::vector<uint8_t>(4, 0xFF), std::vector<uint8_t>(read.begin() + 4, read.end()));

    ConfigLog log;
    // Byte 0x105 lies in the word at 0x104. The report gives the flash address, 0x20104, whereas
    // the in-system verify reports the offset within the data.
    bytes[0x105] ^= 0x10;
    EXPECT_EQ(-2, mMain->VerifyFlash(kSpiPort, 0x20000, bytes.data(), 3 * 256));
    EXPECT_EQ(1, log.Reports("VerifyExternalFlash() verify failed  address 00020104  data "));
    // The failed verify keeps its progress: 65 of 192 words.
    EXPECT_EQ(33u, mMain->getProgress());

    // 0x20080 is in the middle of a 256-byte page. The next two calls are aligned, but 0x100 +
    // 0xFFFFFF00 wraps to 0 in 32 bits, so the range check has to catch them.
    EXPECT_EQ(-17, mMain->ProgramFlash(kSpiPort, 0x20080, bytes.data(), 256));
    EXPECT_EQ(-4, mMain->ProgramFlash(kSpiPort, 0x100, bytes.data(), 0xFFFFFF00));
    EXPECT_EQ(-4, mMain->VerifyFlash(kSpiPort, 0x100, bytes.data(), 0xFFFFFF00));
    EXPECT_EQ(-6, mMain->ProgramFlash(kSpiPort, 0x20000, nullptr, 256));
}

TEST_F(VLK4ConfigFPGAWidgetTest, ProgressIsHalfWayWhileTheSecondOfTwoPagesIsProgrammed)
{
    std::vector<uint8_t> image = Pattern(0x200, 9);
    // Stops the simulated flash at the second page, so that progress can be read at a known point
    // and not by racing the program.
    mSpn->HoldProgramAt(0x40100);
    EKVStatus result = 0;
    // ProgramFlash does not return while the page is held, so it runs on a thread of its own. That
    // thread writes result, which is read only after the join.
    std::thread program([&] { result = mMain->ProgramFlash(kSpiPort, 0x40000, image.data(), 0x200); });
    const bool held = mSpn->WaitUntilHeld(kLongWaitMs);
    const unsigned progress = mMain->getProgress();
    mSpn->Release();
    program.join();
    // Asserted only after the release and the join. A failed ASSERT returns at once, and
    // destroying a thread that has not been joined would end the whole test program.
    ASSERT_TRUE(held);
    // One page of two is complete while the second is held.
    EXPECT_EQ(50u, progress);
    EXPECT_EQ(2, result);
    EXPECT_EQ(0u, mMain->getProgress());
    EXPECT_EQ(image, SpnBytes(0x40000, image.size()));
}

TEST_F(VLK4ConfigFPGAWidgetTest, AFailingSectorEraseLeavesTheFlashProtected)
{
    ConfigLog log;
    // The range covers sectors 0x20000 and 0x30000. The first is erased and the second fails, so
    // the error path runs after real work has been done.
    mSpn->FailEraseAt(0x30000);
    EXPECT_EQ(-2, mMain->EraseFlash(kSpiPort, 0x20000, 0x20000));
    EXPECT_EQ((std::vector<uint32_t>{0x20000}), mSpn->ErasedSectors());
    // Compares just the protection bits, 2 to 4, and leaves the rest of the status open after a
    // failed erase.
    EXPECT_EQ(0x1C, mSpn->Status() & 0x1C);
    // One failure gives two reports: the wait for the flash names the kind of error, and the erase
    // that called it adds the address.
    EXPECT_EQ(1, log.Reports("SpnFlashReady() erase or write error"));
    EXPECT_EQ(1, log.Reports("EraseExternalFlash() erase flash failed  address 00030000"));
    // One of two sectors done when it failed.
    EXPECT_EQ(50u, mMain->getProgress());
}

TEST_F(VLK4ConfigFPGAWidgetTest, AnFPGALoadsOverItsSlaveSerialPortAndAnOddLastByteIsPadded)
{
    // Data goes out in 16-bit words, so 1001 bytes arrive as 1002. The simulated FPGA is told to
    // expect the padded size.
    mEngine0->SetImageSize(0, 1002);
    std::vector<uint8_t> image = Pattern(1001, 10);
    ASSERT_EQ(2, mInSystem->ConfigureFPGA(0, image.data(), static_cast<unsigned>(image.size())));
    EXPECT_EQ(1002u, mEngine0->BytesLoaded(0));
    // The last word: the last byte in bits 15-8, 0xFF below.
    EXPECT_EQ(static_cast<uint32_t>(image[1000]) << 8 | 0xFF,
              mBoard.Hardware().Registers().Peek(kEngine0 + 1));
    // INIT and DONE of port 0.
    EXPECT_EQ(0x6u, mBoard.Hardware().Registers().Peek(kEngine0 + 3) & 0xFF);
}

TEST_F(VLK4ConfigFPGAWidgetTest, AnFPGAThatDropsInitDuringItsDataFailsWithTheBytesWritten)
{
    ConfigLog log;
    // INIT is checked after each chunk, not after each word. The first check, at 4096 bytes, still
    // finds it up. The drop at 5000 is noticed at 8192, and the last 1808 bytes are never sent.
    mEngine0->DropInitAfter(1, 5000);
    std::vector<uint8_t> image = Pattern(10000, 11);
    EXPECT_EQ(-2, mInSystem->ConfigureFPGA(1, image.data(), static_cast<unsigned>(image.size())));
    // Seen at the end of the second chunk of 4096 bytes.
    EXPECT_EQ(1, log.Reports("XlnConfigWrite() ninit failure, written=8192 out of 10000"));
    // The FPGA took nothing after INIT dropped.
    EXPECT_EQ(5000u, mEngine0->BytesLoaded(1));

    // More data than the engine's count holds, and ports without status bits, are refused untouched.
    EXPECT_EQ(-4, mInSystem->ConfigureFPGA(0, image.data(), 0x10000000));
    EXPECT_EQ(-2, mInSystem->ConfigureFPGA(4, image.data(), 2));
    // Port 0 was named in the call with the oversized length, and not one byte may have reached
    // it.
    EXPECT_EQ(0u, mEngine0->BytesLoaded(0));
}

} // namespace
