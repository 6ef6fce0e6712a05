// The control blocks of the Zefra Quad and the Pemto through the program's transport and the driver against
// the simulated boards (the block at register 0 of each), and the Zefra Rack's, which no simulated board
// carries, over a transport of plain registers.

#include "vlk4/widgets/VLK4PemtoControlWidget.h"
#include "vlk4/widgets/VLK4ZefraQuadControlWidget.h"
#include "vlk4/widgets/VLK4ZefraRackControlWidget.h"

#include "platform/sim/SimPCIFunction.h"
#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/device/VLK4ZefraQuadDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace
{

// Both boards' blocks, created by their device classes on the host side.
template <class Device, class Block> class ControlBoard
{
public:
    // The host-side type replaces the one in the board's description before Initialize. Open runs
    // only if Initialize succeeded. A widget that is absent or of another class leaves block null,
    // so tests must assert both opened and block before using the board.
    ControlBoard(const std::string& name, _VLK4DeviceType type) : mBoard(name)
    {
        DeviceInformationType info = mBoard.Device();
        info.deviceType = type;
        opened = mDevice.Initialize(info) == 2 && mDevice.Open() == 2;
        block = dynamic_cast<Block*>(mDevice.GetWidget(VLK4_WidgetType_Control, 0));
    }
    // The body runs before the members are destroyed, so the device is closed while the simulated
    // board behind it still exists.
    ~ControlBoard() { mDevice.Close(); }

    // Looks at the simulated hardware directly, not through the driver, so a test can check a
    // write independently of the block's own getter. Since the block starts at register 0, its
    // offsets serve as register numbers here.
    uint32_t Peek(uint32_t reg) { return mBoard.Hardware().Registers().Peek(reg); }
    void Poke(uint32_t reg, uint32_t value) { mBoard.Hardware().Registers().Poke(reg, value); }

    bool opened = false;
    // Obtained from the device and not deleted here; it must not be used after the device is gone.
    Block* block = nullptr;

private:
    // Must stay declared before mDevice: destruction runs in reverse, so the device goes first and
    // the board it was opened on last.
    VLK4SimulatedBoard mBoard;
    Device mDevice;
};

// What the Zefra Quad and the Pemto share, through the given board.
template <class Board> void CheckSharedReadings(Board& board)
{
    auto& block = *board.block;
    float degrees = 0;
    // On these two boards register 11 holds whole degrees, so 57 reads as 57.0 without scaling.
    board.Poke(11, 57);
    ASSERT_EQ(2, block.GetDieTemp(degrees));
    EXPECT_FLOAT_EQ(57.0f, degrees);
    // Only bits 15-0 are the temperature.
    board.Poke(11, 0xABCD0030);
    ASSERT_EQ(2, block.GetDieTemp(degrees));
    EXPECT_FLOAT_EQ(48.0f, degrees);

    bool alarm = false;
    // The alarm is bit 0 alone. The second value, 0xE, sets the three bits above it and must read
    // as no alarm.
    board.Poke(13, 0x1);
    ASSERT_EQ(2, block.GetAlarmTemp(alarm));
    EXPECT_TRUE(alarm);
    board.Poke(13, 0xE);
    ASSERT_EQ(2, block.GetAlarmTemp(alarm));
    EXPECT_FALSE(alarm);

    // Both flags start opposite to the expected answer, so a getter that leaves its output alone
    // is caught. Bit 0 of register 6 belongs to C0 and bit 1 to C1.
    bool c0 = false;
    bool c1 = true;
    board.Poke(6, 0x1);
    ASSERT_EQ(2, block.GetC0DDRPhyStatus(c0));
    ASSERT_EQ(2, block.GetC1DDRPhyStatus(c1));
    EXPECT_TRUE(c0);
    EXPECT_FALSE(c1);
    board.Poke(6, 0x2);
    ASSERT_EQ(2, block.GetC0DDRPhyStatus(c0));
    ASSERT_EQ(2, block.GetC1DDRPhyStatus(c1));
    EXPECT_FALSE(c0);
    EXPECT_TRUE(c1);

    // The limits are ordered two degrees apart: lower alarm 81, upper alarm 83, shutdown 85.
    float threshold = 0;
    ASSERT_EQ(2, block.GetZefraOvertempShutdownThreshold(threshold));
    EXPECT_FLOAT_EQ(85.0f, threshold);
    ASSERT_EQ(2, block.GetZefraOvertempAlarmUpperThreshold(threshold));
    EXPECT_FLOAT_EQ(83.0f, threshold);
    ASSERT_EQ(2, block.GetZefraOvertempAlarmLowerThreshold(threshold));
    EXPECT_FLOAT_EQ(81.0f, threshold);

    // The address fills the whole of register 16, unshifted; Peek checks the write before the
    // getter is trusted to read it back.
    ASSERT_EQ(2, block.SetFrameApertureBaseAddress(0x12345678));
    EXPECT_EQ(0x12345678u, board.Peek(16));
    unsigned address = 0;
    ASSERT_EQ(2, block.GetFrameApertureBaseAddress(address));
    EXPECT_EQ(0x12345678u, address);

    // The temperature decoder passes its input through, while the voltage decoder uses the top ten
    // of 16 bits: 0x5555 >> 6 = 341, and 341 x 3 / 1024 = 0.999.
    EXPECT_FLOAT_EQ(33.0f, block.DecodeDieTemp(33));
    // Reading 341 of 1024 at 3 V full scale.
    EXPECT_NEAR(0.999f, block.DecodeVoltage(0x5555), 0.0005f);
}

TEST(VLK4ZefraControlWidgetTest, TheZefraQuadsBlockReadsItsDieTemperatureAlarmAndMemoryPhys)
{
    ControlBoard<VLK4ZefraQuadDevice, VLK4ZefraQuadControlWidget> board("ZefraQuad",
                                                                        VLK4_DeviceType_ZefraQuad);
    // The shared checks dereference block at once, so both conditions have to stop the test here.
    ASSERT_TRUE(board.opened);
    ASSERT_NE(nullptr, board.block);
    CheckSharedReadings(board);
}

TEST(VLK4ZefraControlWidgetTest, ThePemtosBlockReadsAsTheZefraQuadsAndDrivesTheLANCRecordLines)
{
    ControlBoard<VLK4PemtoDevice, VLK4PemtoControlWidget> board("Pemto", VLK4_DeviceType_Pemto);
    ASSERT_TRUE(board.opened);
    ASSERT_NE(nullptr, board.block);
    // A failed ASSERT inside the helper returns from the helper only, so the LANC checks below
    // still run.
    CheckSharedReadings(board);
    VLK4PemtoControlWidget& block = *board.block;

    // The recording lines are bits 1-0 of register 7. Starting from 0xFFFFFFF0 shows that
    // switching on sets just those two (0xFFFFFFF3) and switching off clears just those two.
    board.Poke(7, 0xFFFFFFF0);
    ASSERT_EQ(2, block.SetLANCRecordingState(true));
    EXPECT_EQ(0xFFFFFFF3u, board.Peek(7));
    bool on = false;
    ASSERT_EQ(2, block.GetLANCRecordingState(on));
    EXPECT_TRUE(on);
    ASSERT_EQ(2, block.SetLANCRecordingState(false));
    EXPECT_EQ(0xFFFFFFF0u, board.Peek(7));
    ASSERT_EQ(2, block.GetLANCRecordingState(on));
    EXPECT_FALSE(on);

    // The diagnostic form drives the lines separately, the first argument as bit 0 and the second
    // as bit 1, so false and true give a low digit of 2.
    ASSERT_EQ(2, block.SetLANCRecordingStateDiag(false, true));
    EXPECT_EQ(0xFFFFFFF2u, board.Peek(7));
    bool first = true;
    bool second = false;
    ASSERT_EQ(2, block.GetLANCRecordingStateDiag(first, second));
    EXPECT_FALSE(first);
    EXPECT_TRUE(second);
    ASSERT_EQ(2, block.SetLANCRecordingStateDiag(true, false));
    EXPECT_EQ(0xFFFFFFF1u, board.Peek(7));

    // The reset writes both flags; a device that keeps them set (as this plain register does) reads set.
    board.Poke(5, 0xABCD0000);
    ASSERT_EQ(2, block.ResetLANCStartStopState());
    EXPECT_EQ(0xABCD0101u, board.Peek(5));
    bool set = false;
    ASSERT_EQ(2, block.GetLANCStartStopState(set));
    EXPECT_TRUE(set);
    // The word is 0xFFFFFEFE: every bit is set except the flags at bits 0 and 8, so any other bit
    // mistaken for a flag would turn the result true.
    board.Poke(5, 0xFFFF0000 | 0xFEFE);
    ASSERT_EQ(2, block.GetLANCStartStopState(set));
    EXPECT_FALSE(set);
    // One flag is enough for the combined state. The diagnostic getter below tells them apart:
    // start is bit 0, stop is bit 8, and 0x100 is therefore a stop.
    board.Poke(5, 0x100);
    ASSERT_EQ(2, block.GetLANCStartStopState(set));
    EXPECT_TRUE(set);
    bool start = true;
    bool stop = false;
    ASSERT_EQ(2, block.GetLANCStartStopStateDiag(start, stop));
    EXPECT_FALSE(start);
    EXPECT_TRUE(stop);

    // The persistent register, in the driver's memory.
    bool started = true;
    ASSERT_EQ(2, block.GetLANCLastStartState(started));
    EXPECT_FALSE(started);
    ASSERT_EQ(2, block.SetLANCLastStartState(true));
    ASSERT_EQ(2, block.GetLANCLastStartState(started));
    EXPECT_TRUE(started);
}

// A board's control block over plain registers.
struct MemoryBoard
{
    // Takes ownership of made. The table is added as number 0 whatever the instance, which only
    // selects the block among those the table places.
    MemoryBoard(const char* name, _VLK4FeatureTable table, VLK4ZefraControlWidget* made,
                unsigned long instance = 0)
        : block(made)
    {
        initialized = control.Initialize(&io, name, 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(table, 0) == 2 &&
                      block->Initialize(&control, instance) == 2;
    }

    // The block is destroyed first and the transport last, because each was initialized with the
    // address of the one declared before it.
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    std::unique_ptr<VLK4ZefraControlWidget> block;
    bool initialized = false;
};

TEST(VLK4ZefraControlWidgetTest, BoardsWithoutSupplyReadingsAnswerWithoutTouchingTheDevice)
{
    MemoryBoard quad("ZefraQuad", VLK4_FeatureTable_ZefraQuad, new VLK4ZefraQuadControlWidget);
    MemoryBoard pemto("Pemto", VLK4_FeatureTable_Pemto, new VLK4PemtoControlWidget);
    for (MemoryBoard* board : {&quad, &pemto})
    {
        ASSERT_TRUE(board->initialized);
        VLK4ZefraControlWidget& block = *board->block;
        // The value is preset to 1 before each call, so the 0.0 must be written by the getter and
        // is not just left over.
        float volts = 1.0f;
        EXPECT_EQ(2, block.GetVccInt(volts));
        EXPECT_EQ(0.0f, volts);
        volts = 1.0f;
        EXPECT_EQ(2, block.GetVccAux(volts));
        EXPECT_EQ(0.0f, volts);
        volts = 1.0f;
        EXPECT_EQ(2, block.GetVccExt(volts));
        EXPECT_EQ(0.0f, volts);
        // The three alarm getters share one signature, which lets a list of member pointers drive
        // them all; raised starts true for the same reason as volts.
        for (auto alarm : {&VLK4ZefraControlWidget::GetAlarmVccInt, &VLK4ZefraControlWidget::GetAlarmVccAux,
                           &VLK4ZefraControlWidget::GetAlarmVccExt})
        {
            bool raised = true;
            EXPECT_EQ(2, (block.*alarm)(raised));
            EXPECT_FALSE(raised);
        }
        // The count runs from construction, so this also holds Initialize to no device access. Any
        // check that reads a register belongs after this line.
        EXPECT_EQ(0u, board->io.accesses);
    }

    // A read that fails leaves every LANC flag false.
    auto& lanc = dynamic_cast<VLK4PemtoControlWidget&>(*pemto.block);
    // Both registers hold set flags while their reads fail, so a value that slipped through
    // despite the error would show as true.
    pemto.io.registers[5] = 0x101;
    pemto.io.registers[7] = 0x3;
    pemto.io.failing = {5, 7};
    bool on = true;
    bool first = true;
    bool second = true;
    EXPECT_EQ(-2, lanc.GetLANCRecordingState(on));
    EXPECT_FALSE(on);
    EXPECT_EQ(-2, lanc.GetLANCRecordingStateDiag(first, second));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
    // The earlier calls cleared these, so they are raised again to make the next failures prove
    // their own clearing.
    first = second = on = true;
    EXPECT_EQ(-2, lanc.GetLANCStartStopState(on));
    EXPECT_FALSE(on);
    EXPECT_EQ(-2, lanc.GetLANCStartStopStateDiag(first, second));
    EXPECT_FALSE(first);
    EXPECT_FALSE(second);
}

TEST(VLK4ZefraControlWidgetTest, TheZefraRacksBlockDecodesItsSystemMonitor)
{
    // The rack's blocks lie at 960 and 1280.
    MemoryBoard rack("ZefraRack", VLK4_FeatureTable_ZefraRack, new VLK4ZefraRackControlWidget, 1);
    ASSERT_TRUE(rack.initialized);
    VLK4ZefraControlWidget& block = *rack.block;
    // Each word packs two 16-bit samples whose top ten bits are the reading: 0xA000 >> 6 = 640 and
    // 0x5555 >> 6 = 341.
    rack.io.registers[1280 + 11] = 0x5555A000;
    rack.io.registers[1280 + 12] = 0xA0005555;
    float value = 0;
    // Reading 640: 640 x 503.975 / 1024 - 273.15.
    ASSERT_EQ(2, block.GetDieTemp(value));
    EXPECT_NEAR(41.83f, value, 0.005f);
    ASSERT_EQ(2, block.GetVccInt(value));
    EXPECT_NEAR(0.999f, value, 0.0005f);
    ASSERT_EQ(2, block.GetVccAux(value));
    EXPECT_NEAR(0.999f, value, 0.0005f);
    ASSERT_EQ(2, block.GetVccExt(value));
    // Reading 640 on the 3 V scale: 640 x 3 / 1024 = 1.875.
    EXPECT_FLOAT_EQ(1.875f, value);

    struct AlarmCase
    {
        uint32_t word;
        bool temp;
        bool vccInt;
        bool vccAux;
        bool vccExt;
    };
    // The temperature alarm is bit 3 here, not bit 0 as on the other two boards, and the last row
    // shows that bit 0 raises nothing. Bit 1 raises VccInt and VccExt together, and bit 2 raises
    // VccAux.
    const AlarmCase alarms[] = {
        {0x8, true, false, false, false},
        {0x2, false, true, false, true},
        {0x4, false, false, true, false},
        {0x1, false, false, false, false},
    };
    for (const AlarmCase& test : alarms)
    {
        SCOPED_TRACE(test.word);
        rack.io.registers[1280 + 13] = test.word;
        // Each output starts as the opposite of its expected value, so all four getters must write
        // in every row.
        bool temp = !test.temp;
        bool vccInt = !test.vccInt;
        bool vccAux = !test.vccAux;
        bool vccExt = !test.vccExt;
        ASSERT_EQ(2, block.GetAlarmTemp(temp));
        ASSERT_EQ(2, block.GetAlarmVccInt(vccInt));
        ASSERT_EQ(2, block.GetAlarmVccAux(vccAux));
        ASSERT_EQ(2, block.GetAlarmVccExt(vccExt));
        EXPECT_EQ(test.temp, temp);
        EXPECT_EQ(test.vccInt, vccInt);
        EXPECT_EQ(test.vccAux, vccAux);
        EXPECT_EQ(test.vccExt, vccExt);
    }

    // Again two degrees apart, but five degrees lower than on the Zefra Quad and the Pemto.
    float threshold = 0;
    ASSERT_EQ(2, block.GetZefraOvertempShutdownThreshold(threshold));
    EXPECT_FLOAT_EQ(80.0f, threshold);
    ASSERT_EQ(2, block.GetZefraOvertempAlarmUpperThreshold(threshold));
    EXPECT_FLOAT_EQ(78.0f, threshold);
    ASSERT_EQ(2, block.GetZefraOvertempAlarmLowerThreshold(threshold));
    EXPECT_FLOAT_EQ(76.0f, threshold);

    // The rack's block refuses both memory PHY queries, leaves the output as it was and makes no
    // access.
    const unsigned accesses = rack.io.accesses;
    bool ready = true;
    EXPECT_EQ(-2, block.GetC0DDRPhyStatus(ready));
    EXPECT_EQ(-2, block.GetC1DDRPhyStatus(ready));
    EXPECT_TRUE(ready);
    EXPECT_EQ(accesses, rack.io.accesses);

    // A failed read leaves the reading.
    rack.io.failing.insert(1280 + 11);
    value = 5.0f;
    EXPECT_EQ(-2, block.GetDieTemp(value));
    EXPECT_EQ(5.0f, value);

    // The rack's table places two control blocks, instances 0 and 1, so a third finds no register
    // and gets -12.
    VLK4ZefraRackControlWidget third;
    EXPECT_EQ(-12, third.Initialize(&rack.control, 2));
}

} // namespace
