// The sensor receiver on the simulated Pemto, through the program's transport and the driver, against
// the simulated sensor link: re-alignment with and without the reset pulses and a link that never locks,
// the error count, the frame trigger period and the interrupt-control block it owns.

#include "vlk4/widgets/VLK4SensorReceiverWidget.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/peers/SimSensorReceiverPeer.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"
#include "tests/vlk4/widgets/VLK4OwnTableControl.h"
#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/featuretables/VLK4FeatureTableRows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace
{

// Checks how the receiver re-aligns its link, counts errors and derives its frame trigger, by
// calling the widget and then reading back the registers it left. Most tests run on a simulated
// Pemto, where the fixture pairs the widget with a peer that plays the sensor side: a test tells
// the peer how to lock or how many errors to raise, calls the widget, then compares status,
// registers and pulse count. The last test replaces the board with a plain register map and small
// feature tables, so that every register the map holds can be listed. Words are numbered from the
// receiver's first register.
constexpr uint32_t kBase = SimSensorReceiverPeer::cPemtoBase;

class VLK4SensorReceiverWidgetTest : public VLK4BlockOnBoardTest<VLK4SensorReceiverWidget>
{
protected:
    VLK4SensorReceiverWidgetTest()
        : VLK4BlockOnBoardTest("Pemto", VLK4_FeatureTable_Pemto, VLK4_WidgetType_SensorReceiver, kBase)
    {
    }

    void SetUp() override
    {
        // A fatal failure in the base SetUp ends only that function, so without this wrapper the
        // lines below would go on with a board that was not set up.
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mReceiver = GetBlock(0);
        mLink = SimSensorReceiverPeer::Of(Registers());
        // The tests steer the link through this peer without checking it again, so a missing one
        // has to stop them here.
        ASSERT_NE(nullptr, mLink);
    }

    VLK4SensorReceiverWidget* mReceiver = nullptr;
    std::shared_ptr<SimSensorReceiverPeer> mLink;
};

TEST_F(VLK4SensorReceiverWidgetTest, ALinkThatLocksAtOnceNeedsNoResetPulses)
{
    mLink->SetLock(SimSensorReceiverPeer::Lock::AtOnce);
    // Errors raised before the reset show that Reset clears the count too: it reads 0 below, not
    // 3.
    mLink->RaiseErrors(3);
    // All ones make every bit that Reset clears or keeps in word 4 visible.
    SetWord(4, 0xFFFFFFFF);
    testing::internal::CaptureStderr();
    EXPECT_EQ(2, mReceiver->Reset(VLK4_SensorVerticalResolution_2160));
    // Each failed attempt prints a line, so empty output means the first one locked.
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(0u, mLink->Pulses());
    // Start 0 and 2160 lines; the bits outside the two fields kept.
    EXPECT_EQ(0xF870FC00u, Word(4));
    // Alignment mode off again, 2160 lines.
    EXPECT_EQ(0u, Word(0));
    // Starts at a value other than 0, so that the 0 below can only come from the call.
    unsigned errors = 9;
    EXPECT_EQ(2, mReceiver->GetErrorCount(errors));
    EXPECT_EQ(0u, errors);
}

TEST_F(VLK4SensorReceiverWidgetTest, ALinkThatLocksAfterTheResetPulsesKeepsTheResolution)
{
    mLink->SetLock(SimSensorReceiverPeer::Lock::AfterPulses);
    testing::internal::CaptureStderr();
    EXPECT_EQ(2, mReceiver->Reset(VLK4_SensorVerticalResolution_3072));
    // Needing the pulses is not a failed attempt: they belong to the first one, which locks, so
    // nothing is reported.
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ(1u, mLink->Pulses());
    // Bit 4 selects 3072 lines and is clear for 2160. It has to survive the pulses, which are also
    // given during Reset.
    EXPECT_EQ(0x10u, Word(0));
    unsigned aligners = 0;
    EXPECT_EQ(2, mReceiver->GetAlignerStatus(aligners));
    // Locked means all sixteen aligner bits set; the link that never locks reports 0x7FFF, with
    // bit 15 missing.
    EXPECT_EQ(0xFFFFu, aligners);
}

TEST_F(VLK4SensorReceiverWidgetTest, ALinkThatNeverLocksFailsAfterThreeReportedAttempts)
{
    mLink->SetLock(SimSensorReceiverPeer::Lock::Never);
    testing::internal::CaptureStderr();
    // After the third attempt Reset gives up with -5, so a caller can tell an unlocked link from
    // success, which is 2.
    EXPECT_EQ(-5, mReceiver->Reset(VLK4_SensorVerticalResolution_2160));
    const std::string messages = testing::internal::GetCapturedStderr();
    EXPECT_EQ("VLK4SensorReceiverWidget::Reset: The Aligners are not locked:0x7FFF (Retry:1)\n"
              "VLK4SensorReceiverWidget::Reset: The Aligners are not locked:0x7FFF (Retry:2)\n"
              "VLK4SensorReceiverWidget::Reset: The Aligners are not locked:0x7FFF (Retry:3)\n",
              messages);
    // One pulse per attempt.
    EXPECT_EQ(3u, mLink->Pulses());
    // A failed reset also leaves alignment mode off, as a good one does.
    EXPECT_EQ(0u, Word(0));
}

TEST_F(VLK4SensorReceiverWidgetTest, TheErrorCountClearsWithBitThirtyOne)
{
    mLink->RaiseErrors(5);
    unsigned errors = 0;
    EXPECT_EQ(2, mReceiver->GetErrorCount(errors));
    EXPECT_EQ(5u, errors);
    EXPECT_EQ(2, mReceiver->ClearErrorCount());
    // The same variable held 5, so the 0 has to come from this second read.
    EXPECT_EQ(2, mReceiver->GetErrorCount(errors));
    EXPECT_EQ(0u, errors);
    // The bit is released after the clear.
    EXPECT_EQ(0u, Word(1) & 0x80000000u);
}

TEST_F(VLK4SensorReceiverWidgetTest, TheFrameTriggerIsAFramePeriodOfPixelClocks)
{
    // The period is 148.5 MHz divided by the frame rate: at 25 frames 148500000 / 25 = 5940000, at
    // 30 frames 4950000. The 1.001 rates divide clock and rate alike, so they share the whole
    // rate's number.
    struct
    {
        VLK4VideoFormat format;
        uint32_t period;
    } const rows[] = {
        // 148.5 MHz / 24 and (148.5 / 1.001 MHz) / (24 / 1.001) alike.
        {VLK4_VideoFormat_1920x1080p_2400, 6187500},
        {VLK4_VideoFormat_1920x1080p_2398, 6187500},
        {VLK4_VideoFormat_1920x1080p_2500, 5940000},
        {VLK4_VideoFormat_1920x1080p_3000, 4950000},
        {VLK4_VideoFormat_1920x1080p_2997, 4950000},
    };
    for (const auto& row : rows)
    {
        // Cleared for each row, so that the 15 below is written anew by every format.
        SetWord(5, 0);
        ASSERT_EQ(2, mReceiver->SetConfiguration(VLK4VideoConfiguration(row.format))) << row.format;
        EXPECT_EQ(row.period, Word(2)) << row.format;
        EXPECT_EQ(15u, Word(5));
    }
    // 0x20 lies in the dither enable field and leaves the four data enable bits at 0. The word is
    // still left alone, so the default of 15 does not replace settings made earlier.
    SetWord(5, 0x20);
    ASSERT_EQ(2, mReceiver->SetConfiguration(VLK4VideoConfiguration(VLK4_VideoFormat_1920x1080p_2500)));
    EXPECT_EQ(0x20u, Word(5));
    VLK4VideoConfiguration kept;
    EXPECT_EQ(2, mReceiver->GetConfiguration(kept));
    // Starts as unknown, so the format compared below has to come from the configuration the
    // receiver kept.
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    kept.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080p_2500, format);
}

TEST_F(VLK4SensorReceiverWidgetTest, ThePemtoGivesTheReceiverItsInterruptControlBlock)
{
    // Starts at 0 because the expected index is 1; a call that wrote nothing would show.
    unsigned long index = 0;
    EXPECT_EQ(2, mReceiver->GetInterruptControlIndex(index));
    EXPECT_EQ(1u, index);
    EXPECT_EQ(2, mReceiver->InitializeHardware());
    EXPECT_EQ(0u, Word(3));
}

TEST_F(VLK4SensorReceiverWidgetTest, TheDitherFieldsShareWordFive)
{
    SetWord(5, 0);
    EXPECT_EQ(2, mReceiver->SetLSBDataEnable(0x5));
    EXPECT_EQ(2, mReceiver->SetLSBDitherEnable(0xA));
    EXPECT_EQ(2, mReceiver->SetDitherBitShift(3));
    EXPECT_EQ(2, mReceiver->SetColorModeEnable(true));
    EXPECT_EQ(2, mReceiver->SetColorModeData(0xABC));
    EXPECT_EQ(2, mReceiver->SetDataBitShift(0xF));
    // From the low end: data enable 5 in bits 0 to 3, dither enable 0xA in 4 to 7, bit shift 3
    // from bit 8, colour mode in bit 12, its data 0xABC from bit 16, and the data shift from bit
    // 28. Each setter must leave the others' bits as they were.
    EXPECT_EQ(0x7ABC13A5u, Word(5));
    bool enabled = false;
    EXPECT_EQ(2, mReceiver->GetColorModeEnable(enabled));
    EXPECT_TRUE(enabled);
    unsigned shift = 0;
    EXPECT_EQ(2, mReceiver->GetDataBitShift(shift));
    // The data shift has three bits, so 0xF was cut to 7 and bit 31 stayed 0.
    EXPECT_EQ(7u, shift);
}

TEST_F(VLK4SensorReceiverWidgetTest, AFormatWithoutARasterIsRefusedWithNothingWritten)
{
    // A marker in the trigger period and a 0 in word 5, the value that would draw the default of
    // 15, make either write visible.
    SetWord(2, 0x1234);
    SetWord(5, 0);
    // A format number past the table has no standard, rate or height.
    EXPECT_EQ(-11, mReceiver->SetConfiguration(
                       VLK4VideoConfiguration(static_cast<VLK4VideoFormat>(cVLK4VideoFormatCount))));
    EXPECT_EQ(0x1234u, Word(2));
    EXPECT_EQ(0u, Word(5));
}

// The receiver over plain registers, on devices of the test's own that give it no interrupt-control block:
// one without the interrupt features, one with an interrupt index but no line offset.
constinit const VLK4FeatureEntry cNoInterruptFeatures[] = {
    VLK4_INTEGER(VideoRegisterBase, 0),
    VLK4_INTEGER(SensorReceiverWidget, 0x440),
    VLK4_TABLE_END,
};
constinit const VLK4FeatureEntry cNoInterruptOffset[] = {
    VLK4_INTEGER(VideoRegisterBase, 0),
    VLK4_INTEGER(SensorReceiverWidget, 0x440),
    VLK4_INTEGER(SensorReceiverWidgetInterruptIndex, 1),
    VLK4_TABLE_END,
};
// The null entry at index 0 lets the two tables be picked as 1 and 2.
constexpr const VLK4FeatureEntry* cReceiverTables[] = {nullptr, cNoInterruptFeatures, cNoInterruptOffset};

TEST(VLK4SensorReceiverWithoutInterruptTest, TheReceiverWorksWithoutAnInterruptControlBlock)
{
    for (uint32_t table : {1u, 2u})
    {
        SCOPED_TRACE(table);
        VLK4RegisterMemoryIO io;
        VLK4OwnTableControl control(cReceiverTables, table);
        ASSERT_TRUE(control.features.loaded);
        ASSERT_EQ(2, control.Initialize(&io, "Test", 1));
        VLK4SensorReceiverWidget receiver;
        ASSERT_EQ(2, receiver.Initialize(&control, 0));
        // The refused call has to leave the caller's variable alone, so 7 must still be there.
        unsigned long index = 7;
        EXPECT_EQ(-2, receiver.GetInterruptControlIndex(index));
        EXPECT_EQ(7u, index);

        // Only the frame offset is cleared, and a format sets only the trigger period and the data enable.
        io.registers[0x440 + 3] = 0x55;
        ASSERT_EQ(2, receiver.InitializeHardware());
        EXPECT_EQ(0u, io.registers[0x440 + 3]);
        ASSERT_EQ(2, receiver.SetConfiguration(VLK4VideoConfiguration(VLK4_VideoFormat_1920x1080p_2500)));
        EXPECT_EQ(5940000u, io.registers[0x440 + 2]);
        EXPECT_EQ(15u, io.registers[0x440 + 5]);
        // The receiver's window is the 64 words from 0x440. A write meant for an interrupt-control
        // block the device lacks would leave an entry outside it.
        for (const auto& [reg, value] : io.registers)
        {
            EXPECT_TRUE(reg >= 0x440 && reg < 0x480) << "register " << reg;
        }
    }
}

} // namespace
