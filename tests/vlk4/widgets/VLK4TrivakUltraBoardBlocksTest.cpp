// The Trivak Ultra's expansion slots and its view of the DMA back end through the program's transport and
// the driver on the simulated board.

#include "vlk4/widgets/VLK4DmaIO.h"
#include "vlk4/widgets/VLK4ExpansionSlotWidget.h"
#include "vlk4/widgets/VLK4NwlControlWidget.h"

#include "platform/sim/SimPCIFunction.h"
#include "platform/sim/SimRegisterSpace.h"
#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "vlk4/device/VLK4RegisterCache.h"
#include "vlk4/device/VLK4TrivakUltraDevice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace
{

// The table places the slots at registers 1280 and 1344 and the back end's view at register 0x1000000.
constexpr uint32_t kSlot[] = {1280, 1344};
constexpr uint32_t kBackEnd = 0x1000000;

// GoogleTest builds a new fixture for every test, so mBoard is constructed again each time. A test
// drives a widget through the driver and uses Poke and Peek on the board to set up and check the
// registers by another path than the one being tested.
class VLK4TrivakUltraBoardBlocksTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running, so no test goes on to ask an
    // unopened board for widgets.
    void SetUp() override { ASSERT_TRUE(mBoard.opened); }

    VLK4ProductOnBoard<VLK4TrivakUltraDevice> mBoard{"TrivakUltra", VLK4_DeviceType_TrivakUltra};
};

// Status 2 is what these tests expect from a call that succeeds; the negative values are distinct
// refusals, so they are compared exactly and not just for being negative.
TEST_F(VLK4TrivakUltraBoardBlocksTest, EachBusOfASlotSelectsItsSourceInItsOwnRegister)
{
    for (unsigned instance = 0; instance < 2; instance++)
    {
        SCOPED_TRACE(instance);
        auto* slot = mBoard.Get<VLK4ExpansionSlotWidget>(VLK4_WidgetType_ExpansionSlot, instance);
        ASSERT_NE(nullptr, slot);
        const uint32_t base = kSlot[instance];
        using Setter = EKVStatus (VLK4ExpansionSlotWidget::*)(VLK4VideoSource);
        using Getter = EKVStatus (VLK4ExpansionSlotWidget::*)(VLK4VideoSource&);
        // Pairs a bus's setter and getter with its register offset from the slot's base, so that
        // one loop body checks all four buses of both slots.
        struct Bus
        {
            Setter set;
            Getter get;
            uint32_t reg;
        };
        // Bus C is register 1 and bus B register 2.
        const Bus buses[] = {
            {&VLK4ExpansionSlotWidget::SetBusAVideoSource, &VLK4ExpansionSlotWidget::GetBusAVideoSource, 0},
            {&VLK4ExpansionSlotWidget::SetBusBVideoSource, &VLK4ExpansionSlotWidget::GetBusBVideoSource, 2},
            {&VLK4ExpansionSlotWidget::SetBusCVideoSource, &VLK4ExpansionSlotWidget::GetBusCVideoSource, 1},
            {&VLK4ExpansionSlotWidget::SetBusDVideoSource, &VLK4ExpansionSlotWidget::GetBusDVideoSource, 3},
        };
        for (const Bus& bus : buses)
        {
            SCOPED_TRACE(bus.reg);
            // All four registers start with a marked upper part and an empty low byte. This shows
            // two things at once: the setter replaces the low byte alone, and it leaves the other
            // three registers as they were.
            for (uint32_t reg = 0; reg < 4; reg++)
            {
                mBoard.Poke(base + reg, 0xAB00);
            }
            // Colour LUT 1 is code 0x05 on the main bus, DL In 1 code 0x01.
            ASSERT_EQ(2, (slot->*bus.set)(static_cast<VLK4VideoSource>(13)));
            for (uint32_t reg = 0; reg < 4; reg++)
            {
                // For bus B of slot 0, register 1282 must become 0xAB05 while 1280, 1281 and 1283
                // stay 0xAB00.
                EXPECT_EQ(reg == bus.reg ? 0xAB05u : 0xAB00u, mBoard.Peek(base + reg));
            }
            VLK4VideoSource source{};
            ASSERT_EQ(2, (slot->*bus.get)(source));
            EXPECT_EQ(13u, static_cast<unsigned>(source));
            // The bits above the code are all set here, so the getter must mask down to the low
            // byte, 0x01, before it looks up source 33.
            mBoard.Poke(base + bus.reg, 0xFF01);
            ASSERT_EQ(2, (slot->*bus.get)(source));
            EXPECT_EQ(33u, static_cast<unsigned>(source));

            // A source of another bus, and one the board lacks, write nothing.
            EXPECT_EQ(-2, (slot->*bus.set)(static_cast<VLK4VideoSource>(37)));
            EXPECT_EQ(-6, (slot->*bus.set)(static_cast<VLK4VideoSource>(1)));
            // The value poked before the two refused calls is still there, so both were turned
            // down before any write. The two refusals have their own codes, -2 and -6.
            EXPECT_EQ(0xFF01u, mBoard.Peek(base + bus.reg));
            // A code that names no source.
            mBoard.Poke(base + bus.reg, 0xFE);
            // Preset to a valid source, so the check below shows that a failed read leaves the
            // caller's variable alone.
            source = static_cast<VLK4VideoSource>(13);
            EXPECT_EQ(-2, (slot->*bus.get)(source));
            EXPECT_EQ(13u, static_cast<unsigned>(source));
        }

        // Presence is bit 28 of register 5. This value sets that bit alone and the next one sets
        // every bit but that one, so no other bit can decide the answer.
        mBoard.Poke(base + 5, 0x10000000);
        bool present = false;
        ASSERT_EQ(2, slot->isBoardPresent(present));
        EXPECT_TRUE(present);
        mBoard.Poke(base + 5, 0xEFFFFFFF);
        ASSERT_EQ(2, slot->isBoardPresent(present));
        EXPECT_FALSE(present);
        unsigned status = 0;
        // The Aurora status comes from the same register as the presence bit and is returned
        // whole, without a mask.
        ASSERT_EQ(2, slot->GetAuroraStatus(status));
        EXPECT_EQ(0xEFFFFFFFu, status);
        ASSERT_EQ(2, slot->SetAuroraReset(true));
        // Asserting the reset sets bits 4 and 8 together; releasing it must clear both.
        EXPECT_EQ(0x110u, mBoard.Peek(base + 4));
        ASSERT_EQ(2, slot->SetAuroraReset(false));
        EXPECT_EQ(0u, mBoard.Peek(base + 4));
    }
}

// Instances count from zero. With two slots in the table, instance 2 is the first one refused and
// instance 1 is the last that initializes, at register 1344. The widgets are built here directly
// because the refused one has to be seen failing in Initialize.
TEST_F(VLK4TrivakUltraBoardBlocksTest, ASlotBeyondTheTablesCountIsAbsent)
{
    VLK4ExpansionSlotWidget slot;
    EXPECT_EQ(-12, slot.Initialize(mBoard.Control(), 2));
    VLK4ExpansionSlotWidget last;
    EXPECT_EQ(2, last.Initialize(mBoard.Control(), 1));
    EXPECT_EQ(kSlot[1], last.GetRegisterOffset());
}

// The view is a flat list: six registers for each of eight engines, then the four common ones from
// index 48. Offsets in the list are relative to the view's base, not to the board.
TEST_F(VLK4TrivakUltraBoardBlocksTest, TheBackEndsViewListsEveryEngineAndTheCommonRegisters)
{
    auto* view = mBoard.Get<VLK4NwlControlWidget>(VLK4_WidgetType_NwlControl);
    ASSERT_NE(nullptr, view);
    EXPECT_EQ(kBackEnd, view->GetRegisterOffset());
    // This must stop the test on a mismatch, because the loops below index the list up to 51.
    ASSERT_EQ(8u * 6u + 4u, view->GetNumberOfRegisters());

    // The engines form two banks of four, 64 registers apart within a bank, with the second bank
    // starting at 2048. Engine 5's third register is therefore index 5 x 6 + 2 = 32 in the list,
    // at offset 2112 + 2 = 2114.
    const uint32_t engines[] = {0, 64, 128, 192, 2048, 2112, 2176, 2240};
    const char* names[] = {"Capabilities",          "ControlStatus", "ChainStartAddressLow",
                           "ChainStartAddressHigh", "HardwareTime",  "ChainCompleteByteCount"};
    for (unsigned engine = 0; engine < 8; engine++)
    {
        for (unsigned reg = 0; reg < 6; reg++)
        {
            const VLK4RegisterInfo& info = view->GetRegister(engine * 6 + reg);
            EXPECT_EQ(names[reg], info.GetRegisterName());
            EXPECT_EQ(engines[engine] + reg, info.GetRegisterOffset());
            EXPECT_TRUE(info.IsRegisterHardware());
        }
    }
    // Indexes 6 and 7 are the first two registers of engine 1, so the field layout is checked on
    // an engine other than the first.
    const VLK4RegisterInfo& capabilities = view->GetRegister(6);
    ASSERT_EQ(5u, capabilities.GetNumberOfFields());
    EXPECT_EQ("EngineType", capabilities.GetFieldName(2));
    EXPECT_EQ(4u, capabilities.GetFieldOffset(2));
    EXPECT_EQ(2u, capabilities.GetFieldSize(2));
    EXPECT_EQ("PacketDma", capabilities.GetEnumName(2, 1));
    const VLK4RegisterInfo& control = view->GetRegister(7);
    ASSERT_EQ(11u, control.GetNumberOfFields());
    EXPECT_EQ("ChainRunning", control.GetFieldName(4));
    EXPECT_EQ(10u, control.GetFieldOffset(4));
    EXPECT_EQ("DmaReset", control.GetFieldName(10));
    EXPECT_EQ(23u, control.GetFieldOffset(10));

    const char* common[] = {"CommonStatus", "BackEndCoreVersion", "PCIExpressCoreVersion", "UserVersion"};
    for (unsigned reg = 0; reg < 4; reg++)
    {
        const VLK4RegisterInfo& info = view->GetRegister(48 + reg);
        EXPECT_EQ(common[reg], info.GetRegisterName());
        EXPECT_EQ(4096u + reg, info.GetRegisterOffset());
    }
    const VLK4RegisterInfo& status = view->GetRegister(48);
    ASSERT_EQ(24u, status.GetNumberOfFields());
    EXPECT_EQ("MaxReadRequestSize", status.GetFieldName(7));
    EXPECT_EQ(12u, status.GetFieldOffset(7));
    EXPECT_EQ(3u, status.GetFieldSize(7));
    // The second argument is the position in the field's list of values.
    EXPECT_EQ("512Bytes", status.GetEnumName(7, 2));
    EXPECT_EQ("S2CInterruptStatus 7", status.GetFieldName(15));
    EXPECT_EQ(23u, status.GetFieldOffset(15));
    EXPECT_EQ("CC2SInterruptStatus 1", status.GetFieldName(17));
    EXPECT_EQ(25u, status.GetFieldOffset(17));
}

TEST_F(VLK4TrivakUltraBoardBlocksTest, ReadingTheViewsRegistersShowsTheEnginesAfterATransfer)
{
    auto* view = mBoard.Get<VLK4NwlControlWidget>(VLK4_WidgetType_NwlControl);
    auto* dma = mBoard.Get<VLK4DmaIO>(VLK4_WidgetType_DmaIO);
    ASSERT_NE(nullptr, view);
    ASSERT_NE(nullptr, dma);
    ASSERT_EQ(52u, view->GetNumberOfRegisters());

    // The size doubles as a marker: the engine that did the transfer is found below by looking for
    // a count of 3000.
    std::vector<uint8_t> bytes(3000, 0x5C);
    ASSERT_EQ(2,
              dma->DoDma(true, bytes.data(), 0x200000, static_cast<unsigned>(bytes.size()), 1, 0, 0, false));

    VLK4RegisterCache* cache = mBoard.Control()->GetRegisterCache();
    SimRegisterSpace& backEnd = mBoard.Board().Hardware().DmaRegisters();
    std::vector<uint32_t> read;
    for (const VLK4RegisterInfo& info : view->GetRegisters())
    {
        SCOPED_TRACE(info.GetRegisterOffset());
        unsigned value = 0;
        // The driver's side needs the back end's base added to each offset, while the simulated
        // register space is addressed by the relative offset alone. Equal values show that both
        // reach the same register.
        ASSERT_EQ(2, cache->RegisterRead(static_cast<unsigned>(kBackEnd + info.GetRegisterOffset()), &value,
                                         0xFFFFFFFF, 0));
        EXPECT_EQ(backEnd.Read(static_cast<uint32_t>(info.GetRegisterOffset())), value);
        // Values are kept in the view's order, so index engine x 6 + register finds them again
        // below.
        read.push_back(value);
    }
    // Each engine is present with its number; the first bank moves system memory to the card. One engine
    // of that bank moved the 3000 bytes (the model keeps the count in the fifth register).
    unsigned moved = 0;
    for (unsigned engine = 0; engine < 8; engine++)
    {
        SCOPED_TRACE(engine);
        // Bit 0 is presence, bit 1 the direction and bits 8 to 15 the engine's number. For engine
        // 5 these fields read 1, 1 and 5.
        const uint32_t capabilities = read[engine * 6];
        EXPECT_EQ(1u, capabilities & 1);
        EXPECT_EQ(engine < 4 ? 0u : 1u, (capabilities >> 1) & 1);
        EXPECT_EQ(engine, (capabilities >> 8) & 0xFF);
        if (read[engine * 6 + 4] == 3000)
        {
            EXPECT_LT(engine, 4u);
            moved++;
        }
    }
    // Exactly one engine may show the count; a second would mean the transfer was recorded twice
    // or the view repeats an engine.
    EXPECT_EQ(1u, moved);
}

} // namespace
