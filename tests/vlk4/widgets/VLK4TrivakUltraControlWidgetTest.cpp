// The Trivak Ultra's control block on the simulated board, through the program's transport and the
// driver: the PCIe link, the system monitor's readings and alarms, the FIFO flags, the device DNA and the
// register index.

#include "vlk4/widgets/VLK4TrivakUltraControlWidget.h"
#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "platform/sim/SimTrivakUltraBoard.h"
#include "tests/vlk4/widgets/VLK4BlockOnBoardTest.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Register numbers inside the control block, as SetWord takes them. They are the same numbers as
// the positions in the register index checked by the last test.
constexpr uint32_t kPCIeStatus = 4;
constexpr uint32_t kHardwareStatus0 = 11;
constexpr uint32_t kHardwareStatus1 = 12;
constexpr uint32_t kHardwareStatus2 = 13;

// The base fixture brings up the board and the block. Tests then either read the words the
// simulated board starts with or overwrite a status word with SetWord and check how the widget
// decodes it.
class VLK4TrivakUltraControlWidgetTest : public VLK4BlockOnBoardTest<VLK4TrivakUltraControlWidget>
{
protected:
    VLK4TrivakUltraControlWidgetTest()
        : VLK4BlockOnBoardTest("TrivakUltra", VLK4_FeatureTable_TrivakUltraMain,
                               VLK4_WidgetType_TrivakUltraControl, 0)
    {
    }

    void SetUp() override
    {
        // A fatal assertion inside the base SetUp returns from that function only. Without this
        // wrapper the code would carry on and fetch a block from a fixture that had failed.
        ASSERT_NO_FATAL_FAILURE(VLK4BlockOnBoardTest::SetUp());
        mControl = GetBlock(0);
    }

    VLK4TrivakUltraControlWidget* mControl = nullptr;
};

TEST_F(VLK4TrivakUltraControlWidgetTest, TheLinkReportsItsGenerationAndOnlyTheLaneCountsItKnows)
{
    struct Case
    {
        uint32_t status;
        unsigned generation;
        unsigned lanes;
    };
    // The low four bits hold the lane count and bit 4 selects generation 2. In 0x14 that gives
    // generation 2 with 4 lanes. Only 1, 2, 4 and 8 count as lanes, so 0x13 reports 0, and 0x3F4
    // shows that the bits above bit 4 do not disturb either result.
    const Case cases[] = {
        {0x14, 2, 4}, {0x11, 2, 1}, {0x02, 1, 2},  {0x08, 1, 8}, {0x13, 2, 0},
        {0x00, 1, 0}, {0x0F, 1, 0}, {0x3F4, 2, 4}, {0x0C, 1, 0},
    };
    for (const Case& c : cases)
    {
        SetWord(kPCIeStatus, c.status);
        // 99 is never an expected result, so both outputs must be written even when the lane code
        // is unknown and the call still succeeds.
        unsigned generation = 99;
        unsigned lanes = 99;
        EXPECT_EQ(2, mControl->GetPCIInfo(generation, lanes)) << std::hex << c.status;
        EXPECT_EQ(c.generation, generation) << std::hex << c.status;
        EXPECT_EQ(c.lanes, lanes) << std::hex << c.status;
    }
    EXPECT_EQ(2, mControl->InitializeHardware());
}

// No word is set here: the values come from the simulated board's own contents, so this test
// depends on that model's defaults.
TEST_F(VLK4TrivakUltraControlWidgetTest, TheBoardsOwnStatusWordsReadAsItsLinkMonitorAndDna)
{
    unsigned generation = 0;
    unsigned lanes = 0;
    EXPECT_EQ(2, mControl->GetPCIInfo(generation, lanes));
    EXPECT_EQ(2u, generation);
    EXPECT_EQ(4u, lanes);
    bool empty = false;
    EXPECT_EQ(2, mControl->GetSPI1FIFOEmpty(empty));
    EXPECT_TRUE(empty);
    EXPECT_EQ(2, mControl->GetSPI2FIFOEmpty(empty));
    EXPECT_TRUE(empty);

    float value = 0.0f;
    EXPECT_EQ(2, mControl->GetDieTemp(value));
    EXPECT_NEAR(41.83, value, 0.005);
    EXPECT_EQ(2, mControl->GetVccInt(value));
    EXPECT_NEAR(0.999, value, 0.0005);
    EXPECT_EQ(2, mControl->GetVccAux(value));
    EXPECT_NEAR(1.799, value, 0.0005); // 614 / 1024 x 3
    EXPECT_EQ(2, mControl->GetVccExt(value));
    EXPECT_NEAR(2.499, value, 0.0005); // 853 / 1024 x 3

    unsigned high = 0;
    unsigned low = 0;
    // The 64-bit DNA is returned as two words, the upper one first.
    EXPECT_EQ(2, mControl->GetDeviceDNA(high, low));
    EXPECT_EQ(0x01234567u, high);
    EXPECT_EQ(0x89ABCDEFu, low);
    unsigned revision = 0;
    EXPECT_EQ(2, mControl->GetFirmwareVersion(revision));
    EXPECT_EQ(SimTrivakUltraBoard::cFirmwareRevisionValue, revision);
}

TEST_F(VLK4TrivakUltraControlWidgetTest, TheMonitorReadingsFollowTheSystemMonitorsTransferFunctions)
{
    SetWord(kPCIeStatus, 0x14);
    // Starts as the opposite of the expected answer, so the call has to write it. The status word
    // 0x14 has the FIFO flags clear.
    bool empty = true;
    EXPECT_EQ(2, mControl->GetSPI1FIFOEmpty(empty));
    EXPECT_FALSE(empty);

    // Reading 640 in the die temperature's half, 341 in VccInt's.
    SetWord(kHardwareStatus0, 0x5555A000);
    float value = 0.0f;
    EXPECT_EQ(2, mControl->GetDieTemp(value));
    EXPECT_NEAR(41.834, value, 0.001);
    EXPECT_EQ(2, mControl->GetVccInt(value));
    EXPECT_NEAR(0.99902, value, 0.00001);
    // The six bits under the reading are not part of it.
    SetWord(kHardwareStatus1, 0x003F5555);
    EXPECT_EQ(2, mControl->GetVccAux(value));
    EXPECT_NEAR(0.99902, value, 0.00001);
    EXPECT_EQ(2, mControl->GetVccExt(value));
    EXPECT_FLOAT_EQ(0.0f, value);

    // The decoders take the 16-bit half as it stands in the register and do the shift themselves,
    // so 0x3F is reading 0 and 0xFFFF is reading 1023.
    EXPECT_NEAR(-273.15, mControl->DecodeDieTemp(0x3F), 0.001);
    EXPECT_NEAR(230.333, mControl->DecodeDieTemp(0xFFC0), 0.001); // 1023 x 503.975 / 1024 - 273.15
    EXPECT_NEAR(2.99707, mControl->DecodeVoltage(0xFFFF), 0.00001);
}

TEST_F(VLK4TrivakUltraControlWidgetTest, AlarmsReadTheirBits)
{
    struct Case
    {
        uint32_t status;
        bool any;
        bool temp;
        bool vccInt;
        bool vccAux;
    };
    // Bit 1 is VccInt, bit 2 VccAux and bit 3 the temperature. The overall state is a separate
    // answer: 0x40 raises it with no single alarm, and 0x07 raises both supply alarms without it.
    const Case cases[] = {
        {0x08, true, true, false, false},  {0x07, false, false, true, true},
        {0x02, false, false, true, false}, {0x04, false, false, false, true},
        {0x40, true, false, false, false}, {0x00, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        SetWord(kHardwareStatus2, c.status);
        // Starts inverted, so a call that succeeded without writing its result would fail the next
        // check.
        bool alarm = !c.any;
        EXPECT_EQ(2, mControl->GetAlarmState(alarm));
        EXPECT_EQ(c.any, alarm) << std::hex << c.status;
        EXPECT_EQ(2, mControl->GetAlarmTemp(alarm));
        EXPECT_EQ(c.temp, alarm) << std::hex << c.status;
        EXPECT_EQ(2, mControl->GetAlarmVccInt(alarm));
        EXPECT_EQ(c.vccInt, alarm) << std::hex << c.status;
        EXPECT_EQ(2, mControl->GetAlarmVccAux(alarm));
        EXPECT_EQ(c.vccAux, alarm) << std::hex << c.status;
        // The external supply has no alarm bit of its own.
        EXPECT_EQ(2, mControl->GetAlarmVccExt(alarm));
        EXPECT_EQ(c.vccInt, alarm) << std::hex << c.status;
    }
}

TEST_F(VLK4TrivakUltraControlWidgetTest, TheRegisterIndexListsTheSeventeenRegisters)
{
    // The checks below index up to register 16, so a shorter list has to end the test here.
    ASSERT_EQ(17u, mControl->GetNumberOfRegisters());
    const VLK4RegisterInfo& pcie = mControl->GetRegister(4);
    EXPECT_EQ("PCIeStatus", pcie.GetRegisterName());
    EXPECT_EQ(1u, pcie.GetRegisterRange());
    ASSERT_EQ(4u, pcie.GetNumberOfFields());
    EXPECT_EQ("PCIeStatus LinkWidth", pcie.GetFieldName(0));
    ASSERT_EQ(4u, pcie.GetNumberOfEnumValues(0));
    // Position and value differ: the fourth entry, at position 3, stands for the value 8.
    EXPECT_EQ("LinkWidth Lane8", pcie.GetEnumName(0, 3));
    EXPECT_EQ(8, pcie.GetEnumValue(0, 3));
    EXPECT_EQ("Video Expansion FIFO Empty", pcie.GetFieldName(3));
    EXPECT_EQ(9u, pcie.GetFieldOffset(3));

    const VLK4RegisterInfo& monitor = mControl->GetRegister(11);
    EXPECT_EQ("HardwareStatus0", monitor.GetRegisterName());
    ASSERT_EQ(2u, monitor.GetNumberOfFields());
    EXPECT_EQ(4u, static_cast<unsigned>(monitor.GetFieldType(0)));
    EXPECT_EQ(5u, static_cast<unsigned>(monitor.GetFieldType(1)));
    EXPECT_EQ(0u, static_cast<unsigned>(monitor.GetFieldDisplayPreference(1)));
    EXPECT_EQ(16u, monitor.GetFieldOffset(1));
    EXPECT_EQ(1u, static_cast<unsigned>(mControl->GetRegister(13).GetFieldType(3)));

    EXPECT_EQ("FirmwareRevision", mControl->GetRegister(2).GetRegisterName());
    // The revision is one whole word, so it is listed without fields.
    EXPECT_EQ(0u, mControl->GetRegister(2).GetNumberOfFields());
    EXPECT_EQ("PowerSetup", mControl->GetRegister(16).GetRegisterName());
    EXPECT_EQ(8u, mControl->GetRegister(16).GetFieldSize(0));
}

} // namespace
