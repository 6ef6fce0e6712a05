/*
 * Boards are built from configuration strings and driven from two ends: as software would, through
 * configuration space and the register windows, and as the device would, by raising events through
 * Interrupts(). Results are read back through Peek or the registers, and a CountingSink records
 * what reaches the interrupt side. A sink is declared after its board and so is destroyed before
 * it, which is why each test that sets one detaches it with SetInterruptSink(nullptr) at the end.
 * Passing true to the board's constructor selects the manual clock, so device time stands still
 * until StepFrame or Advance moves it.
 */
#include "platform/sim/SimPCIFunction.h"

#include "ekvdriver/vlk4/driver/mac/device/VLK4PCIIds.h"
#include "platform/iokit/kernel/IOPCIInterruptSink.h"
#include "platform/sim/SimDeviceList.h"
#include "platform/sim/SimDeviceModel.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{

// Keeps the level line apart from message-signalled interrupts, so a test can show that one was
// used and the other was not. The members are atomic so that a callback may come from a thread
// other than the test's.
class CountingSink : public IOPCIInterruptSink
{
public:
    void LevelChanged(bool asserted) override
    {
        level = asserted;
        changes++;
    }
    void MessageSignalled() override { messages++; }

    std::atomic<bool> level{false};
    std::atomic<int> changes{0};
    std::atomic<int> messages{0};
};

SimDeviceConfig Config(const char* name)
{
    // at() throws when the list is empty, so a failed parse ends the test instead of indexing past
    // the end. The text may carry options after the name, as in "Pemto:rate=29.97".
    return SimDeviceList::Parse(name).at(0);
}

TEST(SimRegisterSpaceTest, StorageHooksAndTheirPrecedence)
{
    SimRegisterSpace space(16);
    space.Write(3, 0x33);
    EXPECT_EQ(0x33u, space.Read(3));
    EXPECT_EQ(0x33u, space.Peek(3));
    // Past the end: nothing stored, zero read.
    space.Write(16, 1);
    EXPECT_EQ(0u, space.Read(16));

    int written = 0;
    // The hooks take a first register and a count: reads are hooked on 4 to 7 but writes only on 4
    // and 5, which leaves register 6 with a read hook over plain storage.
    space.SetReadHook(4, 4, [](uint32_t reg) { return reg * 10; });
    space.SetWriteHook(4, 2, [&](uint32_t reg, uint32_t value) { written += static_cast<int>(value); });
    EXPECT_EQ(50u, space.Read(5));
    space.Write(5, 7);
    EXPECT_EQ(7, written);
    // The write hook took the 7 in place of storage, and Peek goes round the read hook, so the
    // stored value is still 0.
    EXPECT_EQ(0u, space.Peek(5));
    space.Write(6, 9); // no write hook there
    EXPECT_EQ(9u, space.Peek(6));
    EXPECT_EQ(60u, space.Read(6));
    // A later hook replaces an earlier one only where they overlap: register 5 changes while
    // register 4 still gives 4 * 10.
    space.SetReadHook(5, 1, [](uint32_t) { return 0xAAu; });
    EXPECT_EQ(0xAAu, space.Read(5));
    EXPECT_EQ(40u, space.Read(4));
}

TEST(SimPCIFunctionTest, ConfigurationSpaceNamesTheBoard)
{
    for (const SimDeviceModel& model : cSimDeviceModels)
    {
        SimPCIFunction function(Config(model.name), true);
        EXPECT_EQ(cVLK4PCIVendorID, function.ConfigRead(0x00, 2));
        EXPECT_EQ(model.deviceID, function.ConfigRead(0x02, 2));
        EXPECT_EQ(static_cast<uint32_t>(model.deviceID) << 16 | cVLK4PCIVendorID, function.ConfigRead(0, 4));
        EXPECT_EQ(model.window0Length, function.WindowLength(0));
        EXPECT_EQ(model.window1Length, function.WindowLength(1));
        EXPECT_EQ(0u, function.WindowLength(2));
        EXPECT_EQ(model.messageSignalled, function.HasMessageSignalledInterrupts());
        EXPECT_EQ(1u, function.ConfigRead(0x3D, 1));

        // Software sizes a window by writing all ones to its base address register.
        const uint32_t address = function.ConfigRead(0x14, 4);
        EXPECT_EQ(function.WindowBusAddress(1), address);
        function.ConfigWrite(0x14, 4, 0xFFFFFFFF);
        // The address bits below the window's size stay zero, which relies on a power-of-two
        // length: a 0x10000-byte window would read back 0xFFFF0000.
        EXPECT_EQ(static_cast<uint32_t>(~(model.window1Length - 1)), function.ConfigRead(0x14, 4));
        // Sizing overwrote the base address, so it is put back before going on.
        function.ConfigWrite(0x14, 4, address);

        // Memory and bus-master enable, latency timer; identity is read-only.
        function.ConfigWrite(0x04, 2, 0x0006);
        EXPECT_EQ(0x0006u, function.ConfigRead(0x04, 2) & 0x0006);
        function.ConfigWrite(0x0D, 1, 0xF0);
        EXPECT_EQ(0xF0u, function.ConfigRead(0x0D, 1));
        function.ConfigWrite(0x00, 4, 0);
        EXPECT_EQ(cVLK4PCIVendorID, function.ConfigRead(0x00, 2));
    }
}

TEST(SimPCIFunctionTest, WindowsReachTheirRegisters)
{
    SimPCIFunction function(Config("Pemto"), true);
    // Window offsets are in bytes and register numbers in 32-bit words, hence the factor of 4.
    function.WindowWrite(1, 0x400 * 4, 4, 0x11223344);
    EXPECT_EQ(0x11223344u, function.Registers().Peek(0x400));
    EXPECT_EQ(0x11223344u, function.WindowRead(1, 0x400 * 4, 4));
    // Bytes are little-endian: 44 33 22 11 from offset 0, so two bytes from offset 1 give 0x2233.
    // The one-byte write at offset 3 then replaces only the top byte, 0x11.
    EXPECT_EQ(0x2233u, function.WindowRead(1, 0x400 * 4 + 1, 2));
    function.WindowWrite(1, 0x400 * 4 + 3, 1, 0xAB);
    EXPECT_EQ(0xAB223344u, function.Registers().Peek(0x400));
    function.WindowWrite(0, 8, 4, 5);
    EXPECT_EQ(5u, function.DmaRegisters().Peek(2));
}

TEST(SimPCIFunctionTest, AnUnpluggedBoardReadsAllOnesAndSignalsNothing)
{
    SimPCIFunction function(Config("ZefraQuad"), true);
    CountingSink sink;
    function.SetInterruptSink(&sink);
    // A known value planted before unplugging shows that the all-ones reads do not come from
    // storage and that the later window write is dropped.
    function.Registers().Poke(0x400, 1);
    function.Unplug();
    EXPECT_FALSE(function.IsPresent());
    EXPECT_EQ(0xFFFFFFFFu, function.WindowRead(1, 0x400 * 4, 4));
    EXPECT_EQ(0xFFFFu, function.WindowRead(1, 0x400 * 4, 2));
    EXPECT_EQ(0xFFFFFFFFu, function.ConfigRead(0, 4));
    function.WindowWrite(1, 0x400 * 4, 4, 2);
    EXPECT_EQ(1u, function.Registers().Peek(0x400));
    // Enables every interrupt directly in the register space, because a window write no longer
    // arrives; the silent sink is then not just a matter of a closed mask.
    function.Registers().Write(0, 0xFFFFFFFF);
    function.Interrupts().Raise(0x2);
    EXPECT_FALSE(sink.level);
    function.SetInterruptSink(nullptr);
}

TEST(SimPCIFunctionTest, TheLevelLineFollowsEnabledStatusBits)
{
    SimPCIFunction function(Config("ZefraQuad"), true);
    CountingSink sink;
    function.SetInterruptSink(&sink);
    SimRegisterSpace& registers = function.Registers();

    // Register 0 is the enable mask and register 1 the status. Raising sets the status bit even
    // while it is masked, and the line is up while the two share a bit.
    function.Interrupts().Raise(0x400);
    EXPECT_FALSE(sink.level) << "not enabled";
    EXPECT_EQ(0x400u, registers.Read(1));
    registers.Write(0, 0x400);
    EXPECT_TRUE(sink.level) << "enabling uncovers the pending bit";
    registers.Write(1, 0x400); // write one to clear
    EXPECT_FALSE(sink.level);
    EXPECT_EQ(0u, registers.Read(1));
    EXPECT_EQ(0x400u, registers.Read(0));
    EXPECT_EQ(0, sink.messages.load());
    function.SetInterruptSink(nullptr);
}

TEST(SimPCIFunctionTest, TheCameraSendsOneMessagePerEnabledEvent)
{
    SimPCIFunction function(Config("Pemto"), true);
    CountingSink sink;
    function.SetInterruptSink(&sink);
    function.SetMessageSignalled(true);
    EXPECT_EQ(1u, function.ConfigRead(0x52, 2) & 1);
    SimRegisterSpace& registers = function.Registers();
    registers.Write(0, 0x002);
    function.Interrupts().Raise(0x002);
    // The bit is still pending from the first raise, yet a second message goes out: messages count
    // events, not changes of the status.
    function.Interrupts().Raise(0x002);
    function.Interrupts().Raise(0x400); // not enabled
    EXPECT_EQ(2, sink.messages.load());
    // Bit 0x002 is pending too but was already enabled, so only the newly uncovered 0x400 sends a
    // message: three in total, not four.
    registers.Write(0, 0x402);
    EXPECT_EQ(3, sink.messages.load()) << "enabling a pending bit";
    EXPECT_FALSE(sink.level);
    function.SetInterruptSink(nullptr);
}

TEST(SimPCIFunctionTest, DmaEnginesReportAsTheBoardDoes)
{
    // The recorder: interrupt status bit 0, then the engine bits of the common register.
    SimPCIFunction recorder(Config("ZefraQuad"), true);
    CountingSink sink;
    recorder.SetInterruptSink(&sink);
    recorder.Registers().Write(0, 0x1);
    recorder.Interrupts().RaiseDma(5);
    EXPECT_TRUE(sink.level);
    EXPECT_EQ(0x1u, recorder.Registers().Read(1));
    EXPECT_EQ(SimDmaEngineBit(5) | cSimDmaCommonPending, recorder.DmaRegisters().Read(4096));
    // The engine's acknowledge clears its bit; the status bit is the host's to clear.
    recorder.DmaRegisters().Write(2112 + 1, 0x2);
    EXPECT_EQ(0u, recorder.DmaRegisters().Read(4096));
    recorder.Registers().Write(1, 0x1);
    EXPECT_FALSE(sink.level);
    recorder.SetInterruptSink(nullptr);

    // The I/O card: its own line while an engine bit is set and the DMA interrupt is enabled.
    SimPCIFunction card(Config("TrivakUltra"), true);
    CountingSink cardSink;
    card.SetInterruptSink(&cardSink);
    card.Interrupts().RaiseDma(0);
    EXPECT_FALSE(cardSink.level);
    // Only 0x11 of this word reads back. The acknowledge bit and engine 3's bit are not stored, so
    // writing an engine bit here cannot make that engine look pending.
    card.DmaRegisters().Write(4096, 0x11 | cSimDmaCommonAcknowledge | SimDmaEngineBit(3));
    EXPECT_TRUE(cardSink.level);
    EXPECT_EQ(0x11u | SimDmaEngineBit(0) | cSimDmaCommonPending, card.DmaRegisters().Read(4096));
    card.DmaRegisters().Write(0 + 1, 0x2);
    EXPECT_FALSE(cardSink.level);
    card.SetInterruptSink(nullptr);
}

TEST(SimPCIFunctionTest, DeviceTimeMovesOnlyWithTheManualClock)
{
    SimPCIFunction function(Config("Pemto:rate=29.97"), true);
    EXPECT_EQ(0u, function.Registers().Read(3033));
    // 48000 x 1001 / 30000 = 1601.6 counts a frame, carried exactly.
    for (int frame = 0; frame < 5; frame++)
    {
        function.StepFrame();
    }
    EXPECT_EQ(8008u, function.Registers().Read(3033));
    EXPECT_EQ(0x2u, function.Interrupts().Status());
    // Adds exactly 2^32 counts: the high word in register 3034 becomes 1 and the low word in 3033
    // keeps its 8008.
    function.Clock().Advance(0x100000000ull);
    EXPECT_EQ(1u, function.Registers().Read(3034));
    EXPECT_EQ(8008u, function.Registers().Read(3033));

    SimPCIFunction running(Config("ZefraQuad"), false);
    const uint32_t before = running.Registers().Read(217);
    running.Clock().Advance(1000000);
    // Advance has no effect on a running clock. Some real time passes between the two reads, so
    // the test bounds the difference instead of expecting zero, and the unsigned subtraction stays
    // right if the counter wraps.
    EXPECT_LT(running.Registers().Read(217) - before, 1000000u);
}

} // namespace
