// The PMBus master block on the simulated Trivak Ultra, through the program's transport and the driver,
// against the board's power converters: every device operation, the transaction words, the reset and
// retry of a transaction left busy, and the Linear11 and Linear16 numbers.

#include "vlk4/widgets/VLK4PMBusWidget.h"
#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/SimTrivakUltraBoard.h"
#include "platform/sim/peers/SimPMBusPeer.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// Runs the PMBus block's calls against a simulated converter and checks them from both ends: the
// status and value the widget returns, and the bytes, transaction count or control word left on
// the board. SetUp fetches the widget and the peer that plays the converters, and the tests share
// these two. A test often changes the peer behind the widget's back, by giving it a value or
// making it stay busy, then calls the widget and looks at the outcome. A status of 2 means
// success, and refusals and timeouts are negative.
constexpr uint32_t kBase = 0x200100;
// The control register lies at offset 255 of the block, well apart from the data registers, and
// still holds the last transaction word when a test peeks at it.
constexpr uint32_t kControl = kBase + 255;
// The device address goes into the control word from bit 8 up, so 65 appears there as 0x4100.
constexpr unsigned kConverter = 65;

class VLK4PMBusWidgetTest : public VLK4BlockOnBoardTest<VLK4PMBusWidget>
{
protected:
    VLK4PMBusWidgetTest()
        : VLK4BlockOnBoardTest("TrivakUltra", VLK4_FeatureTable_TrivakUltraMain, VLK4_WidgetType_PMBus, 0)
    {
    }

    // Hides the base SetUp, so it must call it first. A fatal failure in a called function ends
    // just that function, hence the wrapper, which ends this one as well. When SetUp fails
    // fatally, gtest skips the test body, so the tests can use mBus and mPeer without a null
    // check.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mBus = GetBlock(0);
        mPeer = SimTrivakUltraBoard::PMBus(Registers());
        ASSERT_NE(nullptr, mPeer);
    }

    VLK4PMBusWidget* mBus = nullptr;
    std::shared_ptr<SimPMBusPeer> mPeer;
};

TEST_F(VLK4PMBusWidgetTest, Linear11NumbersKeepTenBitsOfMantissaAndSaturateOrVanishAtTheEnds)
{
    struct Case
    {
        double value;
        uint16_t word;
    };
    // Worked by hand: exponent trunc(log2 |x|) - 9, mantissa trunc(x / 2^exponent).
    const Case cases[] = {
        {12.0, 0xD300},      // 768 x 2^-6
        {0.0, 0x0000},       //
        {1.0, 0xBA00},       // 512 x 2^-9
        {-1.0, 0xBE00},      // -512 x 2^-9
        {75.0, 0xEA58},      // 600 x 2^-3
        {1e9, 0x7BFF},       // exponent 20 saturates: 1023 x 2^15
        {-1e9, 0x7C00},      // -1024 x 2^15
        {0.0078125, 0x8200}, // 512 x 2^-16, the smallest exponent
        {1e-9, 0x0000},      // exponent -38
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.word, mBus->ConvertToLinear11(c.value)) << c.value;
    }
    // The way back: the top five bits are a signed exponent and the low eleven a signed mantissa.
    // 0xD300 splits into -6 and 768, and 768 / 64 = 12. 0x12EE has a positive exponent: 750 x 2^2
    // = 3000.
    EXPECT_DOUBLE_EQ(12.0, mBus->ConvertFromLinear11(0xD300));
    EXPECT_DOUBLE_EQ(-1.0, mBus->ConvertFromLinear11(0xBE00));
    EXPECT_DOUBLE_EQ(0.0078125, mBus->ConvertFromLinear11(0x8200));
    EXPECT_DOUBLE_EQ(1023.0 * 32768.0, mBus->ConvertFromLinear11(0x7BFF));
    EXPECT_DOUBLE_EQ(3000.0, mBus->ConvertFromLinear11(0x12EE));
}

TEST_F(VLK4PMBusWidgetTest, Linear16NumbersHaveTheExponentMinus12AndClampToSixteenBits)
{
    // The value is scaled by 4096 and kept as a signed 16-bit number: 1.5 x 4096 = 6144 = 0x1800.
    // 10.0 would need 40960, above 32767, so it stops at 0x7FFF, and -10.0 stops at 0x8000, which
    // reads back as -8.0. 0.0001 comes to about 0.41 and is stored as 0.
    EXPECT_EQ(0x1800, mBus->ConvertToLinear16(1.5));
    EXPECT_EQ(0x7FFF, mBus->ConvertToLinear16(10.0));
    EXPECT_EQ(0x8000, mBus->ConvertToLinear16(-10.0));
    EXPECT_EQ(0xE800, mBus->ConvertToLinear16(-1.5));
    EXPECT_EQ(0x0000, mBus->ConvertToLinear16(0.0001));
    EXPECT_DOUBLE_EQ(1.5, mBus->ConvertFromLinear16(0x1800));
    EXPECT_DOUBLE_EQ(-1.5, mBus->ConvertFromLinear16(0xE800));
    EXPECT_DOUBLE_EQ(-8.0, mBus->ConvertFromLinear16(0x8000));
}

TEST_F(VLK4PMBusWidgetTest, EveryDeviceOperationReachesTheConverter)
{
    const uint8_t address = kConverter;
    EXPECT_EQ(2, mBus->SetPage(address, 3));
    EXPECT_EQ(std::vector<uint8_t>({3}), mPeer->Value(address, 0x00));
    // A send has 0x40000 set, a receive 0x20000. The byte count sits from bit 24 and the command
    // in the low byte, so this word is 0x01044100.
    EXPECT_EQ((kConverter << 8) | 0x00 | (1u << 24) | 0x40000, Registers().Peek(kControl));
    // The converter is given a value other than the 3 just sent, so the 7 read back must come from
    // the device and cannot be an echo of the write.
    mPeer->SetValue(address, 0x00, {7});
    unsigned byte = 0;
    EXPECT_EQ(2, mBus->GetPage(address, byte));
    EXPECT_EQ(7u, byte);
    EXPECT_EQ((kConverter << 8) | 0x00 | 0x1020000, Registers().Peek(kControl));

    EXPECT_EQ(2, mBus->SetPhase(address, 1));
    EXPECT_EQ(std::vector<uint8_t>({1}), mPeer->Value(address, 0x04));
    mPeer->SetValue(address, 0x04, {0x80});
    EXPECT_EQ(2, mBus->GetPhase(address, byte));
    EXPECT_EQ(0x80u, byte);

    double value = 0.0;
    EXPECT_EQ(2, mBus->ReadVin(address, value));
    EXPECT_DOUBLE_EQ(12.0, value);
    // Measurements are two-byte words, so the count is 2 here where the page took 1.
    EXPECT_EQ((kConverter << 8) | 0x88 | (2u << 24) | 0x20000, Registers().Peek(kControl));
    EXPECT_EQ(2, mBus->ReadVout(address, value));
    EXPECT_DOUBLE_EQ(1.0, value);
    EXPECT_EQ(2, mBus->ReadIout(address, value));
    EXPECT_DOUBLE_EQ(5.5, value);
    EXPECT_EQ(2, mBus->ReadFanSpeed(address, value));
    EXPECT_DOUBLE_EQ(50.0, value);
    EXPECT_EQ(2, mBus->WriteFanSpeed(address, 75.0));
    EXPECT_EQ(std::vector<uint8_t>({0x58, 0xEA}), mPeer->Value(address, 0x3B)); // least significant first
    // Reading 75 where 50 stood before shows that the write and the read use the same command on
    // the converter.
    EXPECT_EQ(2, mBus->ReadFanSpeed(address, value));
    EXPECT_DOUBLE_EQ(75.0, value);
    EXPECT_EQ(2, mBus->ReadFanRpm(address, value));
    EXPECT_DOUBLE_EQ(3000.0, value);

    struct Text
    {
        EKVStatus (VLK4PMBusWidget::*read)(unsigned, char*);
        const char* expected;
    };
    // The trailing spaces belong to the expected text: the widget hands over the full fixed length
    // without trimming. The longest entry has 32 characters and needs 33 bytes, which fits the
    // 40-byte buffer below.
    const Text texts[] = {
        {&VLK4PMBusWidget::ReadMfrID, "EKV POWER SYSTEMS "},
        {&VLK4PMBusWidget::ReadMfrModel, "TUPWR-12V-01"},
        {&VLK4PMBusWidget::ReadMfrRevision, "REV-B2      "},
        {&VLK4PMBusWidget::ReadMfrLocation, "SKIRVANDEL  "},
        {&VLK4PMBusWidget::ReadMfrDate, "130521"},
        {&VLK4PMBusWidget::ReadMfrSerialNumber, "SN0000004711"},
        {&VLK4PMBusWidget::ReadDeviceID, "TU-POL-CONVERTER-0001-SIMULATED!"},
    };
    for (const Text& t : texts)
    {
        char buffer[40];
        // The filler makes both ends of the copy visible: the zero must stand right after the
        // text, and the byte behind it must still be 'x'.
        std::memset(buffer, 'x', sizeof(buffer));
        EXPECT_EQ(2, (mBus->*t.read)(address, buffer)) << t.expected;
        const size_t length = std::strlen(t.expected);
        EXPECT_EQ(0, std::memcmp(t.expected, buffer, length)) << t.expected;
        EXPECT_EQ('\0', buffer[length]) << t.expected;
        EXPECT_EQ('x', buffer[length + 1]) << t.expected;
    }
}

TEST_F(VLK4PMBusWidgetTest, ATwelveByteTextFillsThirteenBytesEndingInZero)
{
    // Sixteen characters are on offer, but the read asks for twelve, as the count in the control
    // word shows. The zero then lands in byte 12, and byte 13 keeps its filler.
    mPeer->SetText(kConverter, 0x9A, "ABCDEFGHIJKLMNOP");
    char buffer[16];
    std::memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(2, mBus->ReadMfrModel(kConverter, buffer));
    EXPECT_STREQ("ABCDEFGHIJKL", buffer);
    EXPECT_EQ('x', buffer[13]);
    EXPECT_EQ((kConverter << 8) | 0x9A | (12u << 24) | 0x20000, Registers().Peek(kControl));
    EXPECT_EQ(-6, mBus->ReadMfrModel(kConverter, nullptr));
}

TEST_F(VLK4PMBusWidgetTest, ATransactionLeftBusyIsResetAndRetriedOnce)
{
    // The first transaction never leaves busy, so the widget resets the block and sends it again.
    // That makes one reset and two transactions, and the caller sees plain success.
    mPeer->StayBusy(1);
    unsigned page = 99;
    EXPECT_EQ(2, mBus->GetPage(kConverter, page));
    EXPECT_EQ(0u, page);
    EXPECT_EQ(1u, mPeer->Resets());
    EXPECT_EQ(2u, mPeer->Transactions());
}

TEST_F(VLK4PMBusWidgetTest, ATransactionBusyTwiceTimesOutWithNothingRead)
{
    mPeer->StayBusy(2);
    double volts = -1.0;
    EXPECT_EQ(-3, mBus->ReadVin(kConverter, volts));
    // A number that could not be read leaves the caller's variable alone. The single reset also
    // shows that the second timeout is not followed by another one.
    EXPECT_DOUBLE_EQ(-1.0, volts);
    EXPECT_EQ(1u, mPeer->Resets());
    EXPECT_EQ(2u, mPeer->Transactions());

    char text[8];
    std::memset(text, 'x', sizeof(text));
    mPeer->StayBusy(2);
    EXPECT_EQ(-3, mBus->ReadMfrDate(kConverter, text));
    // Texts differ from numbers on failure: the buffer is made an empty string, so a caller that
    // prints it finds a terminator.
    EXPECT_EQ('\0', text[0]);
}

TEST_F(VLK4PMBusWidgetTest, ABusyBitReadClearAfterTheDeadlineIsDone)
{
    // The first read of the control register finds the bit set, every later one clear: with no time to
    // wait, the one clear read comes after the deadline.
    auto reads = std::make_shared<std::atomic<unsigned>>(0);
    // The hook takes the place of the register's stored value and holds its own share of the
    // counter, so the count lives as long as the hook does.
    Registers().SetReadHook(kControl, 1,
                            [reads](uint32_t) -> uint32_t
                            { return reads->fetch_add(1) == 0 ? SimPMBusPeer::cBusy : 0u; });
    EXPECT_EQ(2, mBus->WaitForDone(0, 1));
    EXPECT_EQ(2u, reads->load());

    Registers().SetReadHook(kControl, 1, [](uint32_t) -> uint32_t { return SimPMBusPeer::cBusy; });
    // With the bit never clearing, the last read after the deadline is still busy and the wait
    // ends in -3.
    EXPECT_EQ(-3, mBus->WaitForDone(2, 1));
}

TEST_F(VLK4PMBusWidgetTest, BadCountsIndexesAndBuffersAreRefusedBeforeTheBus)
{
    // The arguments are checked before anything is started: a count of zero gives -4, a null
    // buffer with a good count gives -6, and the peer has seen no transaction by then.
    unsigned char data[2] = {1, 2};
    EXPECT_EQ(-4, mBus->Send(kConverter, 0x3B, 0, data));
    EXPECT_EQ(-4, mBus->Receive(kConverter, 0x3B, 0, data));
    EXPECT_EQ(-6, mBus->Send(kConverter, 0x3B, 2, nullptr));
    EXPECT_EQ(-6, mBus->Receive(kConverter, 0x3B, 2, nullptr));
    EXPECT_EQ(0u, mPeer->Transactions());
    unsigned word = 0;
    EXPECT_EQ(-4, mBus->WriteData(256, 1));
    EXPECT_EQ(-4, mBus->ReadData(256, word));

    // The command byte alone.
    EXPECT_EQ(2, mBus->Send(kConverter, 0x03));
    EXPECT_EQ(1u, mPeer->Transactions());
    // The count bits stay zero while the send bit is set. A zero count is refused when a buffer
    // comes with it, yet a send given neither goes out.
    EXPECT_EQ((kConverter << 8) | 0x03 | 0x40000, Registers().Peek(kControl));
}

TEST_F(VLK4PMBusWidgetTest, TheRegisterIndexListsSixteenDataRegistersAndTheControlRegister)
{
    ASSERT_EQ(17u, mBus->GetNumberOfRegisters());
    EXPECT_EQ("R/W Data 0", mBus->GetRegister(0).GetRegisterName());
    EXPECT_EQ("R/W Data 15", mBus->GetRegister(15).GetRegisterName());
    EXPECT_EQ("Read Data", mBus->GetRegister(15).GetFieldName(1));
    EXPECT_EQ(8u, mBus->GetRegister(15).GetFieldOffset(1));
    // The index in the list is not the register's offset: entry 16 is the control register at
    // offset 255. Names are compared exactly as the widget spells them, and the offsets match the
    // words above, with the byte count from bit 24.
    const VLK4RegisterInfo& control = mBus->GetRegister(16);
    EXPECT_EQ("Control", control.GetRegisterName());
    EXPECT_EQ(255u, control.GetRegisterOffset());
    ASSERT_EQ(11u, control.GetNumberOfFields());
    EXPECT_EQ("Recieve Byte", control.GetFieldName(2));
    EXPECT_EQ("I2C Busy", control.GetFieldName(9));
    EXPECT_EQ(22u, control.GetFieldOffset(9));
    EXPECT_EQ("PM Bus Byte Count", control.GetFieldName(10));
    EXPECT_EQ(24u, control.GetFieldOffset(10));
}

} // namespace
