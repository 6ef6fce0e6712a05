// The Kelpo's JPEG 2000 decoder block through the program's transport and the driver, on the simulated
// Kelpo with its decoder core: the reset sequence, the commands and their acknowledges, the input queue
// with its per-slot checks and frame numbers, and decoded frames ending on the frame-done interrupt.

#include "vlk4/widgets/VLK4IntopixJP2KDecWidget.h"

#include "platform/sim/peers/SimIntopixJP2KPeer.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4KelpoDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

constexpr uint32_t kBase = 0x4000;
constexpr unsigned kTimeoutMs = 20000;

class VLK4IntopixJP2KDecWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(mKelpo.opened);
        mBlock = mKelpo.Get<VLK4IntopixJP2KDecWidget>(VLK4_WidgetType_IntopixJP2KDec);
        ASSERT_NE(nullptr, mBlock);
        mCore = SimIntopixJP2KPeer::Find(mKelpo.Registers());
        ASSERT_NE(nullptr, mCore);
    }

    uint32_t Word(uint32_t word) { return mKelpo.Peek(kBase + word); }

    std::vector<uint32_t> CommandWords(uint32_t unit)
    {
        std::vector<uint32_t> words;
        for (const auto& command : mCore->Commands())
        {
            if (command.unit == unit)
            {
                words.push_back(command.word);
            }
        }
        return words;
    }

    VLK4ProductOnBoard<VLK4KelpoDevice> mKelpo{"Kelpo", VLK4_DeviceType_Kelpo, "Kelpo"};
    VLK4IntopixJP2KDecWidget* mBlock = nullptr;
    std::shared_ptr<SimIntopixJP2KPeer> mCore;
};

TEST_F(VLK4IntopixJP2KDecWidgetTest, TheResetClearsTheCoreAndSetsPitchRateAndOptions)
{
    EXPECT_EQ(2, mBlock->ResetDecoder(2048, 1080, 24));
    // Eight pixels of 36 bits are 36 bytes: 2048 / 8 x 36.
    EXPECT_EQ(9216u, Word(39));
    EXPECT_EQ((std::vector<uint32_t>{0x71000000, 0x74000080, 0x73000000}), CommandWords(0));
    EXPECT_EQ(2u, mCore->CoreRegister(0x14C));
    EXPECT_EQ(0u, mCore->Mode(0));
    EXPECT_EQ(0u, mCore->Mode(0x100));
    EXPECT_EQ(0u, Word(33) & 0x1000);
    EXPECT_EQ(4u, Word(0) & 0x4);
    EXPECT_EQ(32, mBlock->AvailableInputQueueSlots());
    EXPECT_EQ(3u, mKelpo.Registers().Read(kBase + 32) >> 28);
}

TEST_F(VLK4IntopixJP2KDecWidgetTest, FrameRatesOutsideTheTableSendNoCommand)
{
    EXPECT_EQ(-11, mBlock->SetFrameRate(29));
    EXPECT_TRUE(mCore->Commands().empty());
    EXPECT_EQ(2, mBlock->SetFrameRate(120));
    EXPECT_EQ((std::vector<uint32_t>{0x740000B2}), CommandWords(0));
}

TEST_F(VLK4IntopixJP2KDecWidgetTest, AWrongAcknowledgeFailsTheCommand)
{
    mCore->SetWrongAcknowledge(true);
    testing::internal::CaptureStderr();
    EXPECT_EQ(-2, mBlock->SetOptions(0x12));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, errors.find("Set options 0x12 failed with status of 0xFC000000")) << errors;
    EXPECT_EQ(2, mBlock->SetOptions(0x12));
}

TEST_F(VLK4IntopixJP2KDecWidgetTest, ACoreThatNeverAnswersTimesOutWithItsMessage)
{
    mCore->SetAnswering(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(-3, mBlock->ResetDecoder(1920, 1080, 25));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, errors.find("VLK4IntopixJP2KDecWidget.cpp:")) << errors;
    EXPECT_NE(std::string::npos, errors.find("Error -3 Failed to clear input buffer\n")) << errors;
    EXPECT_EQ(0u, Word(39));
}

TEST_F(VLK4IntopixJP2KDecWidgetTest, ABridgeThatStaysBusyEndsTheAccessAfterItsWait)
{
    mCore->SetBridgeStuck(true);
    testing::internal::CaptureStderr();
    unsigned data = 7;
    EXPECT_EQ(-3, mBlock->OpbRead(0x200, &data));
    EXPECT_EQ(7u, data);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, errors.find("Error -3 OPB Busy wait failed\n")) << errors;
}

TEST_F(VLK4IntopixJP2KDecWidgetTest, ACommandWriteThatFailsSaysSoWithItsStatus)
{
    // Each command's write fails: with -3 on a bridge that stays busy, with -2 on a board that answers no
    // call. The command's own write message follows the bridge's, with the status, and no acknowledge is
    // looked for.
    struct Command
    {
        const char* name;
        std::function<EKVStatus()> run;
        const char* message;
    };
    VLK4IntopixJP2KDecWidget* block = mBlock;
    const Command commands[] = {
        {"clear", [block] { return block->ClearInputBuffer(); },
         "Write PRP CMD to clear input buffer failed\n"},
        {"rate", [block] { return block->SetFrameRate(24); }, "Write PRP CMD to set fps to 24 failed\n"},
        {"options", [block] { return block->SetOptions(0x12); }, "Write options 0x12 failed\n"},
    };
    struct Failure
    {
        EKVStatus status;
        const char* bridgeMessage;
        std::function<void(bool)> set;
    };
    const Failure failures[] = {
        {-3, "Error -3 OPB Busy wait failed\n", [this](bool on) { mCore->SetBridgeStuck(on); }},
        {-2, "Error -2 Failed to write address 0x00000010\n",
         [this](bool on) { ASSERT_TRUE(on ? mKelpo.Board().PowerDown() : mKelpo.Board().PowerUp()); }},
    };
    for (const Failure& failure : failures)
    {
        for (const Command& command : commands)
        {
            SCOPED_TRACE(std::string(command.name) + " " + std::to_string(failure.status));
            failure.set(true);
            testing::internal::CaptureStderr();
            EXPECT_EQ(failure.status, command.run());
            const std::string errors = testing::internal::GetCapturedStderr();
            failure.set(false);
            EXPECT_NE(std::string::npos, errors.find(failure.bridgeMessage)) << errors;
            EXPECT_NE(std::string::npos,
                      errors.find("Error " + std::to_string(failure.status) + " " + command.message))
                << errors;
            EXPECT_EQ(std::string::npos, errors.find("with status of")) << errors;
        }
    }
}

TEST_F(VLK4IntopixJP2KDecWidgetTest, ASizeThatIsNotWholeWordsIsRefusedWithNothingWritten)
{
    ASSERT_EQ(2, mBlock->ResetDecoder(2048, 1080, 24));
    const size_t commands = mCore->Commands().size();
    testing::internal::CaptureStderr();
    EXPECT_EQ(-17, mBlock->QueueFrame(0x100000, 0x1002, kTimeoutMs, 0));
    EXPECT_NE(std::string::npos,
              testing::internal::GetCapturedStderr().find("Size 0x1002 is not dword aligned\n"));
    EXPECT_EQ(0u, Word(48));
    EXPECT_EQ(0u, Word(80));
    EXPECT_EQ(commands, mCore->Commands().size());
}

TEST_F(VLK4IntopixJP2KDecWidgetTest, TheThirtyThirdFrameChecksWhatTheCoreDidWithTheFirst)
{
    ASSERT_EQ(2, mBlock->ResetDecoder(2048, 1080, 24));
    mCore->SetConsumedWords(0, 0x100);
    testing::internal::CaptureStderr();
    for (uint32_t frame = 0; frame < 32; frame++)
    {
        ASSERT_EQ(2, mBlock->QueueFrame(0x100000 + frame * 0x1000, 0x1000, kTimeoutMs, 0)) << frame;
    }
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(0x100000u, Word(80));
    EXPECT_EQ(0x11F000u, Word(80 + 31));
    EXPECT_EQ(0x400u, Word(144 + 31));

    testing::internal::CaptureStderr();
    ASSERT_EQ(2, mBlock->QueueFrame(0x200000, 0x800, kTimeoutMs, 0));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(
        std::string::npos,
        errors.find(
            "Frame 0 (inct 32, pos 0): size mismatch: Expected 0x1000, Reg 0x1000, got 0x400 - 0xFFFFF400\n"))
        << errors;
    EXPECT_EQ(0x200000u, Word(80));
    EXPECT_EQ(0x800u, Word(48));
    const std::vector<uint32_t> commands = CommandWords(0);
    ASSERT_EQ(3u + 33u, commands.size());
    for (uint32_t frame = 0; frame < 33; frame++)
    {
        EXPECT_EQ(0x10000001u | (frame << 16), commands[3 + frame]) << frame;
    }
}

TEST_F(VLK4IntopixJP2KDecWidgetTest, FrameNumbersWrapAtTwoHundredAndFiftyFour)
{
    ASSERT_EQ(2, mBlock->ResetDecoder(2048, 1080, 24));
    mBlock->SetChecksumCheckEnabled(true);
    // The core reports the checksum less the end-of-codestream marker's two bytes (FF D9, 0xD9FF as a
    // little-endian word).
    mCore->SetChecksum(0x12345678 - 0xD9FF);
    testing::internal::CaptureStderr();
    for (uint32_t frame = 0; frame < 256; frame++)
    {
        ASSERT_EQ(2, mBlock->QueueFrame(0x100000, 0x2000, kTimeoutMs, 0x12345678)) << frame;
    }
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    const std::vector<uint32_t> commands = CommandWords(0);
    ASSERT_EQ(3u + 256u, commands.size());
    EXPECT_EQ(0x10FD0001u, commands[3 + 253]);
    EXPECT_EQ(0x10000001u, commands[3 + 254]);
    EXPECT_EQ(0x10010001u, commands[3 + 255]);
}

TEST_F(VLK4IntopixJP2KDecWidgetTest, AChecksumMismatchIsReportedAndTheFrameStillQueued)
{
    ASSERT_EQ(2, mBlock->ResetDecoder(2048, 1080, 24));
    mBlock->SetChecksumCheckEnabled(true);
    mCore->SetChecksum(5);
    for (uint32_t frame = 0; frame < 32; frame++)
    {
        ASSERT_EQ(2, mBlock->QueueFrame(0x100000, 0x2000, kTimeoutMs, 0xABCD)) << frame;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(2, mBlock->QueueFrame(0x300000, 0x2000, kTimeoutMs, 0xABCD));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, errors.find("Frame 0 (inct 32, pos 0, size 0x2000): checksum mismatch: "
                                             "Expected 0x0000ABCD, got 0x0000DA04\n"))
        << errors;
    EXPECT_EQ(0x300000u, Word(80));
}

TEST_F(VLK4IntopixJP2KDecWidgetTest, ADecodedFrameEndsOnTheFrameDoneInterrupt)
{
    ASSERT_EQ(2, mBlock->ResetDecoder(2048, 1080, 24));
    EKVStatus result = 0;
    std::thread writer([&] { result = mBlock->WriteDecodedFrame(0x800000, kTimeoutMs); });
    // The block sleeps in the driver's interrupt wait; the frame goes out without the output counter
    // moving, so only the interrupt can end the wait before its time.
    ASSERT_TRUE(mKelpo.Board().WaitForSleepersInDriver(1));
    EXPECT_TRUE(mCore->OutputPending());
    mCore->FinishOutput(false, false);
    writer.join();
    EXPECT_EQ(2, result);
    EXPECT_EQ(0x800000u, Word(40));

    std::thread failing([&] { result = mBlock->WriteDecodedFrame(0x900000, kTimeoutMs); });
    ASSERT_TRUE(mKelpo.Board().WaitForSleepersInDriver(1));
    mCore->FinishOutput(true, true);
    failing.join();
    EXPECT_EQ(-2, result);

    // The output command carries the count of frames written out.
    EXPECT_EQ(2, mBlock->DecodeNextFrame());
    EXPECT_EQ((std::vector<uint32_t>{0x12020001}), CommandWords(0x100));
}

TEST_F(VLK4IntopixJP2KDecWidgetTest, AShortTimeoutStillWaitsAMillisecondATry)
{
    ASSERT_EQ(2, mBlock->ResetDecoder(2048, 1080, 24));
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    EXPECT_EQ(-3, mBlock->WriteDecodedFrame(0x800000, 3));
    const std::string dump = testing::internal::GetCapturedStdout();
    const std::string errors = testing::internal::GetCapturedStderr();
    const size_t at = errors.find("Timed out waiting for interrupt.  Tried ");
    ASSERT_NE(std::string::npos, at) << errors;
    int tries = -1;
    ASSERT_EQ(1,
              std::sscanf(errors.c_str() + at, "Timed out waiting for interrupt.  Tried %d times.", &tries));
    // Each try waited at least a millisecond of the three.
    EXPECT_LE(tries, 3);
    EXPECT_NE(std::string::npos, dump.find(" --- DUMP BEGIN ---")) << dump;
}

TEST_F(VLK4IntopixJP2KDecWidgetTest, DecodedFrameInfoComesFromTheCurrentOutputBuffer)
{
    mCore->SetCoreRegister(0x100, 2u << 8);
    mCore->SetCoreRegister(0x280 + 32 + 8, 0x01020304);
    mCore->SetCoreRegister(0x280 + 32 + 12, 0xCAFE);
    unsigned timecode = 0;
    unsigned userBits = 0;
    EXPECT_EQ(2, mBlock->ReadDecodedFrameInfo(&timecode, &userBits));
    EXPECT_EQ(0x01020304u, timecode);
    EXPECT_EQ(0xCAFEu, userBits);
    unsigned last = 7;
    EXPECT_FALSE(mBlock->LastStatus(0, &last));
    EXPECT_EQ(7u, last);
    EXPECT_EQ(2, mBlock->ResetInputStateMachine(false));
}

} // namespace
