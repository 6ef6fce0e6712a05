// The boot blocks of the Zefra Quad, the Zefra Rack and the Pemto. Their registers lie on the device
// processor's local bus (CS3RegisterBase 0x4000000), which only the processor-side tables place: the
// device classes create them for those types, and their registers are driven here over a transport of
// plain registers with the processor's device type.

#include "vlk4/widgets/VLK4PemtoBootWidget.h"
#include "vlk4/widgets/VLK4ZefraQuadBootWidget.h"
#include "vlk4/widgets/VLK4ZefraRackBootWidget.h"

#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "tests/vlk4/widgets/VLK4SimulatedBoard.h"
#include "vlk4/device/VLK4DeviceControl.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4PemtoDevice.h"
#include "vlk4/device/VLK4ZefraQuadDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace
{

// Runs the three boards' boot blocks over an in-memory register map and checks what they write,
// read and refuse. A BootBoard joins transport, control and block. The two table-driven tests
// build a fresh one for each row, preset one register, call through a type-erased operation or
// reading, and compare the status and the whole value. The last tests cover the product ID, the
// register lookup and the device classes that create the blocks. A status of 2 means success
// throughout, and the register numbers in the rows are offsets from this base.
constexpr uint32_t kBase = 0x4000000;

// The values index kBoardNames and the types and tables arrays in BootBoard, so all four lists
// must keep this order: Rack is 1 and picks the second entry of each.
enum Board
{
    Quad,
    Rack,
    Pemto,
};

// Serves both as the device name given to the control and as the trace label in the product ID
// test.
const char* const kBoardNames[] = {"ZefraQuad", "ZefraRack", "Pemto"};

// A board's boot block over plain registers, as the device processor's transport reaches it.
struct BootBoard
{
    // A constructor cannot use the ASSERT macros, so the outcome is kept in initialized and each
    // test that reads or writes registers asserts it before doing so.
    explicit BootBoard(Board board)
    {
        const _VLK4DeviceType types[] = {VLK4_DeviceType_ZefraQuadPPC, VLK4_DeviceType_ZefraRack,
                                         VLK4_DeviceType_PemtoPPC};
        const _VLK4FeatureTable tables[] = {VLK4_FeatureTable_ZefraQuadPPC, VLK4_FeatureTable_ZefraRack,
                                            VLK4_FeatureTable_PemtoPPC};
        io.SetDeviceType(types[board]);
        switch (board)
        {
        case Quad:
            block = std::make_unique<VLK4ZefraQuadBootWidget>();
            break;
        case Rack:
            block = std::make_unique<VLK4ZefraRackBootWidget>();
            break;
        case Pemto:
            block = std::make_unique<VLK4PemtoBootWidget>();
            break;
        }
        // The steps depend on each other and stop at the first failure: the control needs the
        // transport, and the feature table must be in place before the block looks up its
        // registers as instance 0.
        initialized = control.Initialize(&io, kBoardNames[board], 1) == 2 &&
                      control.GetDeviceFeatures()->AddTable(tables[board], 0) == 2 &&
                      block->Initialize(&control, 0) == 2;
    }

    // Reaches the stored register directly instead of through the transport, so presetting and
    // checking values does not add to io.accesses. Offset 5 is register 0x4000005.
    uint32_t& Reg(uint32_t offset) { return io.registers[kBase + offset]; }

    // Declaration order matters: members are destroyed in reverse, so the block goes before the
    // control and the control before the transport whose address it was given.
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    std::unique_ptr<VLK4ZefraBootWidget> block;
    bool initialized = false;
};

using Operation = std::function<EKVStatus(VLK4ZefraBootWidget&)>;

// Lets a row call a method on the concrete block while the table stores operations on the base
// class. Block has to be named explicitly, since a lambda does not deduce a std::function
// parameter. The cast is to a reference, so pairing a row with the wrong board throws
// std::bad_cast instead of calling through a null pointer.
template <class Block> Operation On(std::function<EKVStatus(Block&)> operation)
{
    return [operation](VLK4ZefraBootWidget& block) { return operation(dynamic_cast<Block&>(block)); };
}

// Both before and after are whole register values, so a row also proves that the neighbouring bits
// survive the write.
struct SetCase
{
    const char* what;
    Board board;
    uint32_t offset;
    uint32_t before;
    Operation operation;
    EKVStatus result;
    uint32_t after;
};

TEST(VLK4ZefraBootWidgetTest, SettersWriteTheirBoardsBitsAndClampTheirValues)
{
    // In register 5 slot 1 has the higher bit of each pair: LEDs are 0x4000 and 0x2000, power is
    // 0x400 and 0x200. In register 4 the LCD takes bits 15-12 and the power LED bits 11-8, each
    // clamped to 15: LCD 20 over 0x0A00 becomes 0xF000 + 0x0A00 = 0xFA00. The Pemto's fan PWM
    // takes bits 4-0 and clamps to 31, so 40 over 0xFFE0 gives 0xFFFF. Slots a board lacks are
    // refused with -2, but the fan override on the Rack and the Pemto succeeds without effect.
    const SetCase cases[] = {
        {"Quad slot 1 LED", Quad, 5, 0, [](auto& b) { return b.SetSlotStatusLED(1, true); }, 2, 0x4000},
        {"Quad slot 2 LED", Quad, 5, 0xFFFF, [](auto& b) { return b.SetSlotStatusLED(2, false); }, 2, 0xDFFF},
        {"Quad slot 3 LED", Quad, 5, 0, [](auto& b) { return b.SetSlotStatusLED(3, true); }, -2, 0},
        {"Quad slot 1 power", Quad, 5, 0, [](auto& b) { return b.SetSlotPower(1, true); }, 2, 0x400},
        {"Quad slot 2 power", Quad, 5, 0, [](auto& b) { return b.SetSlotPower(2, true); }, 2, 0x200},
        {"Quad slot 0 power", Quad, 5, 0, [](auto& b) { return b.SetSlotPower(0, true); }, -2, 0},
        {"Quad fan override", Quad, 5, 0, [](auto& b) { return b.SetFanSafeVoltOverride(true); }, 2, 0x40},
        {"Quad fan PWM", Quad, 8, 0, [](auto& b) { return b.SetFanSpeedControlPWM(10); }, -2, 0},
        {"Quad LCD 20", Quad, 4, 0x0A00,
         On<VLK4ZefraQuadBootWidget>([](auto& b) { return b.SetLCDIntensity(20); }), 2, 0xFA00},
        {"Quad power LED 7", Quad, 4, 0xF000,
         On<VLK4ZefraQuadBootWidget>([](auto& b) { return b.SetPowerLEDIntensity(7); }), 2, 0xF700},
        {"Quad power LED 16", Quad, 4, 0x3000,
         On<VLK4ZefraQuadBootWidget>([](auto& b) { return b.SetPowerLEDIntensity(16); }), 2, 0x3F00},
        {"Rack slot LED", Rack, 5, 0, [](auto& b) { return b.SetSlotStatusLED(1, true); }, -2, 0},
        {"Rack slot power", Rack, 5, 0, [](auto& b) { return b.SetSlotPower(1, true); }, -2, 0},
        {"Rack fan override", Rack, 5, 0, [](auto& b) { return b.SetFanSafeVoltOverride(true); }, 2, 0},
        {"Rack fan PWM", Rack, 8, 0, [](auto& b) { return b.SetFanSpeedControlPWM(3); }, -2, 0},
        {"Pemto slot 1 LED", Pemto, 5, 0, [](auto& b) { return b.SetSlotStatusLED(1, true); }, 2, 0x4000},
        {"Pemto slot 2 LED", Pemto, 5, 0, [](auto& b) { return b.SetSlotStatusLED(2, true); }, -2, 0},
        {"Pemto slot 1 power", Pemto, 5, 0, [](auto& b) { return b.SetSlotPower(1, true); }, 2, 0x400},
        {"Pemto slot 2 power", Pemto, 5, 0, [](auto& b) { return b.SetSlotPower(2, true); }, -2, 0},
        {"Pemto fan override", Pemto, 5, 0, [](auto& b) { return b.SetFanSafeVoltOverride(true); }, 2, 0},
        {"Pemto fan PWM 40", Pemto, 8, 0xFFE0, [](auto& b) { return b.SetFanSpeedControlPWM(40); }, 2,
         0xFFFF},
        {"Pemto fan PWM 17", Pemto, 8, 0, [](auto& b) { return b.SetFanSpeedControlPWM(17); }, 2, 17},
        {"Pemto LCD 20", Pemto, 4, 0x0700,
         On<VLK4PemtoBootWidget>([](auto& b) { return b.SetLCDIntensity(20); }), 2, 0xF700},
        {"Pemto power LED 9", Pemto, 4, 0x5000,
         On<VLK4PemtoBootWidget>([](auto& b) { return b.SetPowerLEDIntensity(9); }), 2, 0x5900},
    };
    for (const SetCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        BootBoard board(test.board);
        ASSERT_TRUE(board.initialized);
        board.Reg(test.offset) = test.before;
        // Taken after Initialize, so that only the accesses of the operation under test are
        // compared.
        const unsigned accesses = board.io.accesses;
        EXPECT_EQ(test.result, test.operation(*board.block));
        EXPECT_EQ(test.after, board.Reg(test.offset));
        // Equal before and after values are taken to mean a board without the bit. A new row for a
        // setter that does write must therefore start from a value that differs from its result,
        // or it is held to zero accesses and fails.
        if (test.result != 2 || test.before == test.after)
        {
            // Refused, or a board without the bit: the device is not touched.
            EXPECT_EQ(accesses, board.io.accesses);
        }
    }
}

using Reading = std::function<std::pair<EKVStatus, uint64_t>(VLK4ZefraBootWidget&)>;

// Turns a getter with a bool output into the pair that the table compares, true becoming 1. The
// flag starts false, so a refused getter that leaves its output alone yields 0, which is what the
// refused rows expect.
Reading Flag(std::function<EKVStatus(VLK4ZefraBootWidget&, bool&)> operation)
{
    return [operation](VLK4ZefraBootWidget& block)
    {
        bool flag = false;
        const EKVStatus status = operation(block, flag);
        return std::make_pair(status, static_cast<uint64_t>(flag));
    };
}

// The reading carries status and value together, so one table can hold flags, counts and 16-bit
// words alike.
struct GetCase
{
    const char* what;
    Board board;
    uint32_t offset;
    uint32_t value;
    Reading reading;
    EKVStatus result;
    uint64_t expected;
};

TEST(VLK4ZefraBootWidgetTest, GettersReadTheirBoardsBits)
{
    // The register holds more than the output can: 0x12345 has bit 16 set, and only the low 16
    // bits, 0x2345, are expected back.
    const Reading keyPadState = [](VLK4ZefraBootWidget& b)
    {
        unsigned short state = 0;
        const EKVStatus status = b.ReadKeyPadState(state);
        return std::make_pair(status, static_cast<uint64_t>(state));
    };
    const Reading keyPadChange = [](VLK4ZefraBootWidget& b)
    {
        unsigned short change = 0;
        const EKVStatus status = b.ReadKeyPadChange(change);
        return std::make_pair(status, static_cast<uint64_t>(change));
    };
    // A slot counts as present only with both of its bits set: bits 1-0 for slot 1, bits 3-2 for
    // slot 2, so 0xE fails slot 1 for want of bit 0. The Quad and the Pemto report a supply active
    // even with register 5 at zero, while the Rack reads bit 5 for supply 1 and bit 6 for supply 2
    // and answers -4 for supply 3. Overvolt (bit 3) and override (bit 6) count on the Quad alone;
    // the others succeed with false although the bit is set.
    const GetCase cases[] = {
        {"Quad keypad", Quad, 2, 0x12345, keyPadState, 2, 0x2345},
        {"Rack keypad change", Rack, 3, 0xF0081, keyPadChange, 2, 0x0081},
        {"Pemto keypad", Pemto, 2, 0xFFFF, keyPadState, 2, 0xFFFF},
        {"Quad slot 2 with one bit", Quad, 11, 0x4,
         Flag([](auto& b, bool& f) { return b.IsSlotPresent(2, f); }), 2, 0},
        {"Quad slot 2 with both", Quad, 11, 0xC, Flag([](auto& b, bool& f) { return b.IsSlotPresent(2, f); }),
         2, 1},
        {"Quad slot 1 with both", Quad, 11, 0x3, Flag([](auto& b, bool& f) { return b.IsSlotPresent(1, f); }),
         2, 1},
        {"Quad slot 1 with one", Quad, 11, 0xE, Flag([](auto& b, bool& f) { return b.IsSlotPresent(1, f); }),
         2, 0},
        {"Quad slot 3", Quad, 11, 0xF, Flag([](auto& b, bool& f) { return b.IsSlotPresent(3, f); }), -2, 0},
        {"Rack slot 1", Rack, 11, 0xF, Flag([](auto& b, bool& f) { return b.IsSlotPresent(1, f); }), -2, 0},
        {"Pemto slot 1", Pemto, 11, 0x3, Flag([](auto& b, bool& f) { return b.IsSlotPresent(1, f); }), 2, 1},
        {"Pemto slot 2", Pemto, 11, 0xF, Flag([](auto& b, bool& f) { return b.IsSlotPresent(2, f); }), -2, 0},
        {"Quad supply", Quad, 5, 0, Flag([](auto& b, bool& f) { return b.GetPSActive(7, f); }), 2, 1},
        {"Pemto supply", Pemto, 5, 0, Flag([](auto& b, bool& f) { return b.GetPSActive(1, f); }), 2, 1},
        {"Rack supply 1", Rack, 5, 0x20, Flag([](auto& b, bool& f) { return b.GetPSActive(1, f); }), 2, 1},
        {"Rack supply 2 off", Rack, 5, 0x20, Flag([](auto& b, bool& f) { return b.GetPSActive(2, f); }), 2,
         0},
        {"Rack supply 2", Rack, 5, 0x40, Flag([](auto& b, bool& f) { return b.GetPSActive(2, f); }), 2, 1},
        {"Rack supply 3", Rack, 5, 0x60, Flag([](auto& b, bool& f) { return b.GetPSActive(3, f); }), -4, 0},
        {"Quad overvolt", Quad, 10, 0x8, Flag([](auto& b, bool& f) { return b.GetPowerOvervoltForFan(f); }),
         2, 1},
        {"Quad no overvolt", Quad, 10, 0x7,
         Flag([](auto& b, bool& f) { return b.GetPowerOvervoltForFan(f); }), 2, 0},
        {"Rack overvolt", Rack, 10, 0x8, Flag([](auto& b, bool& f) { return b.GetPowerOvervoltForFan(f); }),
         2, 0},
        {"Pemto overvolt", Pemto, 10, 0x8, Flag([](auto& b, bool& f) { return b.GetPowerOvervoltForFan(f); }),
         2, 0},
        {"Quad override", Quad, 5, 0x40, Flag([](auto& b, bool& f) { return b.GetFanSafeVoltOverride(f); }),
         2, 1},
        {"Rack override", Rack, 5, 0x40, Flag([](auto& b, bool& f) { return b.GetFanSafeVoltOverride(f); }),
         2, 0},
        {"Pemto override", Pemto, 5, 0x40, Flag([](auto& b, bool& f) { return b.GetFanSafeVoltOverride(f); }),
         2, 0},
        {"Pemto fan active", Pemto, 9, 0x4000,
         Flag([](auto& b, bool& f) { return dynamic_cast<VLK4PemtoBootWidget&>(b).IsFanActive(f); }), 2, 1},
        {"Pemto fan stopped", Pemto, 9, 0x4000,
         Flag([](auto& b, bool& f) { return dynamic_cast<VLK4PemtoBootWidget&>(b).IsFanStopped(f); }), 2, 0},
        {"Pemto fan stopped set", Pemto, 9, 0x8000,
         Flag([](auto& b, bool& f) { return dynamic_cast<VLK4PemtoBootWidget&>(b).IsFanStopped(f); }), 2, 1},
        {"Pemto tachometer", Pemto, 9, 0xC0AB,
         [](VLK4ZefraBootWidget& b)
         {
             // The preset 0xC0AB has the stopped flag (0x8000) and the active flag (0x4000) set
             // above the count, so 0xAB shows that both are masked off.
             unsigned short count = 0;
             const EKVStatus status = dynamic_cast<VLK4PemtoBootWidget&>(b).GetFanTachometerCount(count);
             return std::make_pair(status, static_cast<uint64_t>(count));
         },
         2, 0xAB},
        {"Quad LCD", Quad, 4, 0xA500,
         [](VLK4ZefraBootWidget& b)
         {
             // The two intensities share register 4. From 0xA500 the LCD getter must return the
             // top four bits, 0xA, and not the power LED's 5 beside them.
             unsigned short intensity = 0;
             const EKVStatus status = dynamic_cast<VLK4ZefraQuadBootWidget&>(b).GetLCDIntensity(intensity);
             return std::make_pair(status, static_cast<uint64_t>(intensity));
         },
         2, 0xA},
        {"Pemto power LED", Pemto, 4, 0xA500,
         [](VLK4ZefraBootWidget& b)
         {
             // The same word as the LCD row, read for bits 11-8: 5, without the LCD's 0xA above
             // it.
             unsigned short intensity = 0;
             const EKVStatus status = dynamic_cast<VLK4PemtoBootWidget&>(b).GetPowerLEDIntensity(intensity);
             return std::make_pair(status, static_cast<uint64_t>(intensity));
         },
         2, 0x5},
    };
    for (const GetCase& test : cases)
    {
        SCOPED_TRACE(test.what);
        BootBoard board(test.board);
        ASSERT_TRUE(board.initialized);
        board.Reg(test.offset) = test.value;
        // The reading is called once and its pair kept, so the status and the value checked come
        // from the same call.
        const std::pair<EKVStatus, uint64_t> read = test.reading(*board.block);
        EXPECT_EQ(test.result, read.first);
        EXPECT_EQ(test.expected, read.second);
    }
}

TEST(VLK4ZefraBootWidgetTest, TheProductIdIsTwoHalvesAndIsGivenOnlyWhenBothAreRead)
{
    for (Board which : {Quad, Rack, Pemto})
    {
        SCOPED_TRACE(kBoardNames[which]);
        BootBoard board(which);
        ASSERT_TRUE(board.initialized);
        // Register 50 is the low half and register 51 the high half: 0xABCD << 16 | 0x1234 =
        // 0xABCD1234.
        board.Reg(50) = 0x1234;
        board.Reg(51) = 0xABCD;
        unsigned id = 0;
        ASSERT_EQ(2, board.block->GetProductID(id));
        EXPECT_EQ(0xABCD1234u, id);

        // Only the second half fails, and failing takes the full register number, base included.
        // The low half can still be read, so the 7 put in id shows that no half-built value
        // reaches the caller.
        board.io.failing.insert(kBase + 51);
        id = 7;
        EXPECT_EQ(-2, board.block->GetProductID(id));
        EXPECT_EQ(7u, id);
    }
}

TEST(VLK4ZefraBootWidgetTest, TheBlocksHaveRegistersOnlyOnTheDeviceProcessorsSide)
{
    // The host-side tables place no boot registers.
    const std::pair<_VLK4FeatureTable, std::function<VLK4ZefraBootWidget*()>> hostSides[] = {
        {VLK4_FeatureTable_ZefraQuad, [] { return new VLK4ZefraQuadBootWidget; }},
        {VLK4_FeatureTable_Pemto, [] { return new VLK4PemtoBootWidget; }},
    };
    for (const auto& side : hostSides)
    {
        VLK4RegisterMemoryIO io;
        VLK4DeviceControl control;
        ASSERT_EQ(2, control.Initialize(&io, "host", 1));
        ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(side.first, 0));
        std::unique_ptr<VLK4ZefraBootWidget> block(side.second());
        // The control and the table were both accepted above, so -12 comes from the block finding
        // no register for itself in a host-side table.
        EXPECT_EQ(-12, block->Initialize(&control, 0));
    }
    // Even on the processor's side there is a single boot block: instance 0 was placed by the
    // constructor, and asking for instance 1 gives -12.
    BootBoard quad(Quad);
    EXPECT_EQ(-12, quad.block->Initialize(&quad.control, 1));
}

TEST(VLK4ZefraBootWidgetTest, TheProcessorSideDeviceClassesCreateTheirBoardsBootBlock)
{
    {
        VLK4SimulatedBoard simulated("Pemto");
        // The simulated board's own description is reused, and only its type is changed to the
        // processor-side one. This has to happen before Initialize, which receives the description
        // and after which the boot block is looked up.
        DeviceInformationType info = simulated.Device();
        info.deviceType = VLK4_DeviceType_PemtoPPC;
        VLK4PemtoDevice device;
        ASSERT_EQ(2, device.Initialize(info));
        // GetWidget is asked by widget type and instance, and the cast then proves that the
        // board's own class was created. A missing widget and one of another class both end up
        // null, which the assertion catches before the pointer is used.
        auto* boot = dynamic_cast<VLK4PemtoBootWidget*>(device.GetWidget(VLK4_WidgetType_Boot, 0));
        ASSERT_NE(nullptr, boot);
        EXPECT_EQ(kBase, boot->GetRegisterOffset());
    }
    {
        // The same check for the Quad, in a scope of its own, so the Pemto's device and simulated
        // board are gone before this pair is built.
        VLK4SimulatedBoard simulated("ZefraQuad");
        DeviceInformationType info = simulated.Device();
        info.deviceType = VLK4_DeviceType_ZefraQuadPPC;
        VLK4ZefraQuadDevice device;
        ASSERT_EQ(2, device.Initialize(info));
        auto* boot = dynamic_cast<VLK4ZefraQuadBootWidget*>(device.GetWidget(VLK4_WidgetType_Boot, 0));
        ASSERT_NE(nullptr, boot);
        EXPECT_EQ(kBase, boot->GetRegisterOffset());
    }
}

} // namespace
