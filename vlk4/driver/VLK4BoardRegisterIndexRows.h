#pragma once

#include "vlk4/driver/VLK4RegisterIndexRow.h"

// Runs of register index rows that the boot and control blocks of the Kelpo, Zefra and Pemto boards share
// letter for letter; each block's table joins them with its own rows.

namespace VLK4BoardRegisterIndexRows
{

using namespace VLK4RegisterIndexRows;

// clang-format off
// The version word of the Zefra boot blocks.
inline constexpr VLK4RegisterIndexRow cZefraBootVersion[] = {
    Register(0, "Version"),
        Field(0, 3, "Version BoardID"),
        Field(4, 4, "Version FirmwareVersion"),
        Field(8, 4, "Version HardwareOption"), Value(0, "HardwareOption 800MHz 512MB"),
            Value(1, "HardwareOption 1200MHz 1GB"), Value(2, "HardwareOption 800MHz 1GB"),
};

// The front-panel button state and change words of the Zefra boot blocks.
inline constexpr VLK4RegisterIndexRow cZefraPanelButtons[] = {
    Register(2, "PanelButtonState"),
        Field(0, 1, "PanelButtonState Status"),
        Field(1, 1, "PanelButtonState Config"),
        Field(2, 1, "PanelButtonState Media"),
        Field(3, 1, "PanelButtonState Rewind"),
        Field(4, 1, "PanelButtonState Play"),
        Field(5, 1, "PanelButtonState FastForward"),
        Field(6, 1, "PanelButtonState Stop"),
        Field(7, 1, "PanelButtonState Record"),
        Field(8, 1, "PanelButtonState SelectUp"),
        Field(9, 1, "PanelButtonState SelectDown"),
        Field(10, 1, "PanelButtonState DeleteClip"),
        Field(11, 1, "PanelButtonState AdjustUp"),
        Field(12, 1, "PanelButtonState AdjustDown"),
        Field(13, 1, "PanelButtonState Slot"),
        Field(15, 1, "PanelButtonState Power"),
    Register(3, "PanelButtonChange"),
        Field(0, 1, "PanelButtonChange Status"),
        Field(1, 1, "PanelButtonChange Config"),
        Field(2, 1, "PanelButtonChange Media"),
        Field(3, 1, "PanelButtonChange Rewind"),
        Field(4, 1, "PanelButtonChange Play"),
        Field(5, 1, "PanelButtonChange FastForward"),
        Field(6, 1, "PanelButtonChange Stop"),
        Field(7, 1, "PanelButtonChange Record"),
        Field(8, 1, "PanelButtonChange SelectUp"),
        Field(9, 1, "PanelButtonChange SelectDown"),
        Field(10, 1, "PanelButtonChange DeleteClip"),
        Field(11, 1, "PanelButtonChange AdjustUp"),
        Field(12, 1, "PanelButtonChange AdjustDown"),
        Field(13, 1, "PanelButtonChange Slot"),
        Field(15, 1, "PanelButtonChange Power"),
};

// The analog flags and the drive presence state and change words of the Zefra boot blocks.
inline constexpr VLK4RegisterIndexRow cZefraDrives[] = {
    Register(10, "AnalogFlags"),
        Field(3, 1, "AnalogFlags PowerHighVoltage"),
    Register(11, "SATADriveState"),
        Field(0, 1, "SATADriveState Drive1Present"),
        Field(1, 1, "SATADriveState Drive1Present2"),
        Field(2, 1, "SATADriveState Drive2Present"),
        Field(3, 1, "SATADriveState Drive2Present2"),
    Register(12, "SATADriveChange"),
        Field(0, 1, "SATADriveChange Drive1Present"),
        Field(1, 1, "SATADriveChange Drive1Present2"),
        Field(2, 1, "SATADriveChange Drive2Present"),
        Field(3, 1, "SATADriveChange Drive2Present2"),
};

// The general-purpose word, the temperature sensors, the supply rails and the product identifier of
// every Zefra and Pemto boot block.
inline constexpr VLK4RegisterIndexRow cBootSensorsAndRails[] = {
    Register(15, "GeneralPurpose"),
    Register(16, "TempSensor1"),
    Register(17, "TempSensor2"),
    Register(18, "PowerRail 5d0v"),
    Register(19, "PowerRail 2d5v"),
    Register(20, "PowerRail 1d95v"),
    Register(21, "PowerRail 1d8v"),
    Register(22, "PowerRail 1d5v"),
    Register(23, "PowerRail 1d0v"),
    Register(24, "PowerRail 12d0v"),
    Register(25, "PowerRail 3d3v"),
    Register(50, "PoductIDLow"),
    Register(51, "PoductIDHigh"),
};

// The firmware revision and video status words of the Zefra Quad and Pemto control blocks.
inline constexpr VLK4RegisterIndexRow cZefraFirmwareAndVideoStatus[] = {
    Register(2, "FirmwareRevision"),
    Register(3, "VideoStatus"),
        Field(0, 1, "VideoStatus FidSDIInput1"),
        Field(1, 1, "VideoStatus FidSDIInput2"),
        Field(2, 1, "VideoStatus FidSDIInput3"),
        Field(3, 1, "VideoStatus FidSDIInput4"),
        Field(4, 1, "VideoStatus FidSDIOutput"),
        Field(8, 1, "VideoStatus FidHDMIOutput"),
};

// The PCIe link status word of the Kelpo, Zefra Quad and Pemto control blocks.
inline constexpr VLK4RegisterIndexRow cPCIeStatus[] = {
    Register(4, "PCIeStatus"),
        Field(0, 4, "PCIeStatus LinkWidth"), Value(1, "LinkWidth Lane1"), Value(2, "LinkWidth Lane2"),
            Value(4, "LinkWidth Lane4"), Value(8, "LinkWidth Lane8"),
        Field(4, 1, "PCIeStatus LinkGen2"),
};

// The memory status word of the Zefra Quad and Pemto control blocks.
inline constexpr VLK4RegisterIndexRow cZefraMemoryStatus[] = {
    Register(6, "MemoryStatus"),
        Field(0, 1, "MemoryStatus Bank2PhyInit"),
        Field(1, 1, "MemoryStatus Bank1PhyInit"),
};

// The die temperature, its alarm, the firmware build date and time and the frame aperture of the
// Zefra Quad and Pemto control blocks.
inline constexpr VLK4RegisterIndexRow cZefraMonitorAndFirmwareBuild[] = {
    Register(11, "HardwareStatus0"),
        HexField(0, 16, "HardwareStatus0 DieTemp"),
    Register(13, "HardwareStatus2"),
        Field(0, 1, "HardwareStatus2 UserOTAlarm"),
    Register(14, "FirmwareDate"),
        Field(0, 4, "FirmwareDate DayUnit"),
        Field(4, 4, "FirmwareDate DayTen"),
        Field(8, 4, "FirmwareDate MonthUnit"),
        Field(12, 4, "FirmwareDate MonthTen"),
        Field(16, 4, "FirmwareDate YearUnit"),
        Field(20, 4, "FirmwareDate YearTen"),
        Field(24, 4, "FirmwareDate YearHundred"),
        Field(28, 4, "FirmwareDate YearThousand"),
    Register(15, "FirmwareTime"),
        Field(0, 4, "FirmwareTime SecondUnit"),
        Field(4, 4, "FirmwareTime SecondTen"),
        Field(8, 4, "FirmwareTime MinuteUnit"),
        Field(12, 4, "FirmwareTime MinuteTen"),
        Field(16, 4, "FirmwareTime HourUnit"),
        Field(20, 4, "FirmwareTime HourTen"),
    Register(16, "FrameApertureBaseAddress"),
};

// The FPGA identity and monitor words of the Kelpo and Zefra Rack control blocks.
inline constexpr VLK4RegisterIndexRow cFpgaIdentityAndMonitor[] = {
    Register(8, "DeviceDnaLow"),
    Register(9, "DeviceDnaHigh"),
    Register(10, "eFuse"),
    Register(11, "HardwareStatus0"),
        HexField(0, 16, "HardwareStatus0 DieTemp"),
        HexField(16, 16, "HardwareStatus0 VccInt"),
    Register(12, "HardwareStatus1"),
        HexField(0, 16, "HardwareStatus1 VccAux"),
        HexField(16, 16, "HardwareStatus1 VccExt"),
    Register(13, "HardwareStatus2"),
        Field(0, 1, "HardwareStatus2 OTAlarm"),
        Field(1, 1, "HardwareStatus2 VccIntAlarm"),
        Field(2, 1, "HardwareStatus2 VccAuxAlarm"),
        Field(3, 1, "HardwareStatus2 UserOTAlarm"),
};
// clang-format on

} // namespace VLK4BoardRegisterIndexRows
