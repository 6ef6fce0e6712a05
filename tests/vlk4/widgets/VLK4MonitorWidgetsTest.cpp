// The System Monitor block of the Oskel and the Kelpo's control block through the program's transport and
// the driver, their registers on a simulated board standing for each; and their failing reads over a
// transport of plain registers.

#include "vlk4/widgets/VLK4KelpoControlWidget.h"
#include "vlk4/widgets/VLK4SystemMonitorWidget.h"

#include "tests/vlk4/widgets/VLK4ProductOnBoard.h"
#include "tests/vlk4/widgets/VLK4RegisterMemoryIO.h"
#include "vlk4/device/VLK4DeviceFeatures.h"
#include "vlk4/device/VLK4KelpoDevice.h"
#include "vlk4/device/VLK4OskelDevice.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// The Oskel's table places the monitor at register 256.
constexpr uint32_t kMonitor = 256;

// Four different halves are poked into the first two words, so a getter that took the wrong word
// or the wrong half would return a visibly different number.
TEST(VLK4SystemMonitorWidgetTest, TheReadingsAreTheRawHalvesAndEachAlarmItsOwnBit)
{
    VLK4ProductOnBoard<VLK4OskelDevice> oskel("Pemto", VLK4_DeviceType_Oskel);
    ASSERT_TRUE(oskel.opened);
    auto* monitor = oskel.Get<VLK4SystemMonitorWidget>(VLK4_WidgetType_SystemMonitor);
    ASSERT_NE(nullptr, monitor);

    // The low half, 0xA020, is the die temperature and the high half, 0x5678, the internal Vcc;
    // the next word holds the auxiliary Vcc below and the external Vcc above.
    oskel.Poke(kMonitor + 0, 0x5678A020);
    oskel.Poke(kMonitor + 1, 0x9ABC1234);
    short raw = 0;
    ASSERT_EQ(2, monitor->GetDieTemp(raw));
    // The reading comes back in a signed short, so 0xA020 is read as -24544; without the cast it
    // would be compared with 40992 and fail.
    EXPECT_EQ(static_cast<short>(0xA020), raw);
    ASSERT_EQ(2, monitor->GetInternalVcc(raw));
    EXPECT_EQ(0x5678, raw);
    ASSERT_EQ(2, monitor->GetAuxVcc(raw));
    EXPECT_EQ(0x1234, raw);
    ASSERT_EQ(2, monitor->GetExternalVcc(raw));
    EXPECT_EQ(static_cast<short>(0x9ABC), raw);

    using Getter = EKVStatus (VLK4SystemMonitorWidget::*)(bool&);
    struct Alarm
    {
        Getter get;
        uint32_t bit;
    };
    const Alarm alarms[] = {
        {&VLK4SystemMonitorWidget::GetOvertempAlarm, 0x1},
        {&VLK4SystemMonitorWidget::GetVccAuxAlarm, 0x2},
        {&VLK4SystemMonitorWidget::GetVccInternalAlarm, 0x4},
        {&VLK4SystemMonitorWidget::GetUserOvertempAlarm, 0x8},
    };
    for (const Alarm& alarm : alarms)
    {
        SCOPED_TRACE(alarm.bit);
        bool on = true;
        // The other three alarms are raised and this one is not (0xB for bit 0x4), so a getter
        // that tested the whole word would answer true. The flag starts true, so false must come
        // from the getter.
        oskel.Poke(kMonitor + 2, 0xFu & ~alarm.bit);
        ASSERT_EQ(2, (monitor->*alarm.get)(on));
        EXPECT_FALSE(on);
        oskel.Poke(kMonitor + 2, alarm.bit);
        ASSERT_EQ(2, (monitor->*alarm.get)(on));
        EXPECT_TRUE(on);
    }
}

TEST(VLK4SystemMonitorWidgetTest, FailedReadsLeaveTheOutputs)
{
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&io, "Oskel", 1));
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Oskel, 0));
    VLK4SystemMonitorWidget monitor;
    ASSERT_EQ(2, monitor.Initialize(&control, 0));
    // The table places a single monitor, so instance 1 is refused where instance 0 was accepted.
    EXPECT_EQ(-12, VLK4SystemMonitorWidget().Initialize(&control, 1));

    io.failing = {kMonitor, kMonitor + 1, kMonitor + 2};
    // One sentinel goes through all four getters, so a write by any of them on its failure path
    // would show at the end.
    short raw = 77;
    EXPECT_EQ(-2, monitor.GetDieTemp(raw));
    EXPECT_EQ(-2, monitor.GetInternalVcc(raw));
    EXPECT_EQ(-2, monitor.GetAuxVcc(raw));
    EXPECT_EQ(-2, monitor.GetExternalVcc(raw));
    EXPECT_EQ(77, raw);
    bool alarm = true;
    EXPECT_EQ(-2, monitor.GetOvertempAlarm(alarm));
    EXPECT_EQ(-2, monitor.GetUserOvertempAlarm(alarm));
    EXPECT_TRUE(alarm);
}

TEST(VLK4KelpoControlWidgetTest, TheDieTemperatureKeepsTheReadingsFractionAndOffsetsCountFromTheBlock)
{
    VLK4ProductOnBoard<VLK4KelpoDevice> kelpo("Pemto", VLK4_DeviceType_Kelpo);
    ASSERT_TRUE(kelpo.opened);
    auto* block = kelpo.Get<VLK4KelpoControlWidget>(VLK4_WidgetType_KelpoControl);
    ASSERT_NE(nullptr, block);
    // The offset is asked of the block instead of being fixed here, so the pokes follow wherever
    // the device's table places it.
    const auto base = static_cast<uint32_t>(block->GetRegisterOffset());

    // 0xA020 / 64 = 640.5; 640.5 x 503.975 / 1024 - 273.15 = 42.0805 (640 would give 41.8344).
    kelpo.Poke(base + 11, 0xFFFFA020);
    EXPECT_NEAR(42.0805f, block->FPGADieTemp(), 0.0002f);

    // The value is shifted before it is masked: 0xAB << 8 gives 0xAB00, stored at five words past
    // the block's start.
    ASSERT_EQ(2, block->RegisterWrite(5, 0xAB, 0xFF00, 8));
    EXPECT_EQ(0xAB00u, kelpo.Peek(base + 5));
    unsigned value = 0;
    // Reading masks first and then shifts down: 0xAB00 & 0xF000 is 0xA000, and >> 12 leaves 0xA.
    ASSERT_EQ(2, block->RegisterRead(5, &value, 0xF000, 12));
    EXPECT_EQ(0xAu, value);
}

TEST(VLK4KelpoControlWidgetTest, AFailedReadCountsAsAReadingOfZero)
{
    VLK4RegisterMemoryIO io;
    VLK4DeviceControl control;
    ASSERT_EQ(2, control.Initialize(&io, "Kelpo", 1));
    ASSERT_EQ(2, control.GetDeviceFeatures()->AddTable(VLK4_FeatureTable_Kelpo, 0));
    VLK4KelpoControlWidget block;
    ASSERT_EQ(2, block.Initialize(&control, 0));
    const auto base = static_cast<uint32_t>(block.GetRegisterOffset());
    // The failing register holds a real reading, so the -273.15 expected below cannot come from a
    // word that was zero anyway.
    io.registers[base + 11] = 0xA020;
    io.failing.insert(base + 11);
    // 0 x 503.975 / 1024 - 273.15.
    EXPECT_FLOAT_EQ(-273.15f, block.FPGADieTemp());
}

} // namespace
