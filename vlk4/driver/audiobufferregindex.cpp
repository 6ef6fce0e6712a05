/*
 * Lays out the audio buffer's register map as constexpr rows: the control switches, ring addresses
 * and offsets, read and write heads, channel levels, source selection and analog input settings.
 * The rows are in ascending word order with gaps where no register is described, and the virtual
 * register comes last with its own numbering from 0. A register without field rows, such as a base
 * address or a head, is named as a whole word only. Two static checks guard the rows before the
 * table at the end is made from them.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The audio capture and playback ring buffer, with the first word of its ring configuration kept in
// virtual registers.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Control"),
        Field(0, 1, "CaptureEnable"), Value(0, "False"), Value(1, "True"),
        Field(1, 1, "PlaybackEnable"), Value(0, "False"), Value(1, "True"),
        Field(2, 1, "EraseEnable"), Value(0, "False"), Value(1, "True"),
        Field(3, 1, "WrapTimer"), Value(0, "False"), Value(1, "True"),
        Field(4, 1, "CaptureTone"), Value(0, "False"), Value(1, "True"),
        Field(5, 1, "PlaybackPause"), Value(0, "False"), Value(1, "True"),
        Field(6, 1, "E2EMode"), Value(0, "False"), Value(1, "True"),
        Field(7, 1, "PlaybackMute"), Value(0, "False"), Value(1, "True"),
        Field(8, 1, "UseSDIClock"), Value(0, "False"), Value(1, "True"),
        Field(9, 1, "HDMIGroup"), Value(0, "Low8Channels"), Value(1, "High8Channels"),
        Field(10, 1, "TimeStamp"), Value(0, "Disable"), Value(1, "Enable"),
        Field(11, 1, "EmbedReset"), Value(0, "Normal"), Value(1, "Reset"),
        Field(12, 1, "SampleEndian"), Value(0, "Little"), Value(1, "Big"),
        Field(13, 1, "Mute3 16"), Value(0, "Disable"), Value(1, "Enable"),
        Field(14, 1, "Mute9 16"), Value(0, "Disable"), Value(1, "Enable"),
    Register(1, "CaptureBaseAddress"),
    Register(2, "CaptureWriteOffset"),
    Register(3, "BurstWrapCount"),
    Register(4, "PlaybackBaseAddress"),
    Register(5, "Stream1ReadOffset"),
    Register(6, "Stream2ReadOffset"),
    Register(7, "Stream3ReadOffset"),
    Register(8, "Stream4ReadOffset"),
    Register(9, "Stream5ReadOffset"),
    Register(10, "Stream6ReadOffset"),
    Register(11, "Stream7ReadOffset"),
    Register(12, "EraseWriteOffset"),
    Register(13, "WrapInterruptCount"),
    Register(16, "CaptureWriteHead"),
    Register(17, "Stream1ReadHead"),
    Register(18, "Stream2ReadHead"),
    Register(19, "Stream3ReadHead"),
    Register(20, "Stream4ReadHead"),
    Register(21, "Stream5ReadHead"),
    Register(22, "Stream6ReadHead"),
    Register(23, "Stream7ReadHead"),
    Register(24, "EraseWriteHead"),
    Register(25, "AudioClockLow"),
    Register(26, "AudioClockHigh"),
    Register(27, "SDIEmbeddedStatus"),
        Field(0, 1, "SDIEmbeddedStatus Channel1 2"),
        Field(1, 1, "SDIEmbeddedStatus Channel3 4"),
        Field(2, 1, "SDIEmbeddedStatus Channel5 6"),
        Field(3, 1, "SDIEmbeddedStatus Channel7 8"),
        Field(4, 1, "SDIEmbeddedStatus Channel9 10"),
        Field(5, 1, "SDIEmbeddedStatus Channel11 12"),
        Field(6, 1, "SDIEmbeddedStatus Channel13 14"),
        Field(7, 1, "SDIEmbeddedStatus Channel15 16"),
    Register(28, "VolumeControl"),
        Field(8, 8, "VolumeControl MicRight"),
        Field(16, 8, "VolumeControl MicLeft"),
        Field(24, 8, "VolumeControl Headphone"),
    Register(29, "ChannelLevel1"),
        HexField(0, 16, "ChannelLevel1 Channel1"),
        HexField(16, 16, "ChannelLevel1 Channel2"),
    Register(30, "ChannelLevel2"),
        HexField(0, 16, "ChannelLevel2 Channel3"),
        HexField(16, 16, "ChannelLevel2 Channel4"),
    Register(31, "ChannelLevel3"),
        HexField(0, 16, "ChannelLevel3 Channel5"),
        HexField(16, 16, "ChannelLevel3 Channel6"),
    Register(32, "ChannelLevel4"),
        HexField(0, 16, "ChannelLevel4 Channel7"),
        HexField(16, 16, "ChannelLevel4 Channel8"),
    Register(33, "ChannelLevel5"),
        HexField(0, 16, "ChannelLevel5 Channe9"),
        HexField(16, 16, "ChannelLevel5 Channel10"),
    Register(34, "ChannelLevel6"),
        HexField(0, 16, "ChannelLevel6 Channel11"),
        HexField(16, 16, "ChannelLevel6 Channel12"),
    Register(35, "ChannelLevel7"),
        HexField(0, 16, "ChannelLevel7 Channel13"),
        HexField(16, 16, "ChannelLevel7 Channel14"),
    Register(36, "ChannelLevel8"),
        HexField(0, 16, "ChannelLevel8 Channel5"),
        HexField(16, 16, "ChannelLevel8 Channel16"),
    Register(48, "CrossPoint"),
        Field(0, 1, "CrossPoint HeadphoneSource"), Value(0, "HeadphoneSource Input"),
            Value(1, "HeadphoneSource Stream2"),
        Field(1, 1, "CrossPoint HDMI1Source"), Value(0, "HDMI1Source Stream1"),
            Value(1, "HDMI1Source Stream2"),
        Field(2, 1, "CrossPoint HDMI2Source"), Value(0, "HDMI2Source Stream1"),
            Value(1, "HDMI2Source Stream2"),
    Register(62, "AnalogControl"),
        Field(0, 6, "AnalogControl HeadphoneGain"),
        Field(8, 6, "AnalogControl InputLeftGain"),
        Field(16, 6, "AnalogControl InputRightGain"),
        Field(24, 1, "AnalogControl MicLineSelectLeft"), Value(0, "MicLineSelectLeft Line"),
            Value(1, "MicLineSelectLeft Mic"),
        Field(25, 1, "AnalogControl MicLineSelectRight"), Value(0, "MicLineSelectRight Line"),
            Value(1, "MicLineSelectRight Mic"),
        Field(26, 1, "AnalogControl PhantomPowerLeft"), Value(0, "PhantomPowerLeft Disable"),
            Value(1, "PhantomPowerLeft Enable"),
        Field(27, 1, "AnalogControl PhantomPowerRight"), Value(0, "PhantomPowerRight Disable"),
            Value(1, "PhantomPowerRight Enable"),
    Register(63, "InputSelect"),
    VirtualRegister(0, "AudioBufferConfiguration"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 39, .fields = 52, .values = 44, .inputSelectFields = 0, .virtualRegisters = 1}));
// The 39 registers above are 38 device words and the one virtual register. Word 63 is an input
// select in name but has no field row, which is why inputSelectFields is 0 here. The 44 values are
// 30 from the fifteen control switches, 6 from the crosspoint and 8 from the analog control; the
// level, volume, gain and embedded-status fields name no codes. Adding or removing a row means
// changing the matching count as well as the tally constant this line compares with.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AudioBufferRegisterIndexTally);

} // namespace

// Some numbering in the rows is regular and should stay so when they are edited. Stream n has its
// read offset in word 4 + n and its read head in word 16 + n, so stream 3 uses words 7 and 19. In
// "SDIEmbeddedStatus", bit b stands for channels 2b + 1 and 2b + 2, so bit 3 covers channels 7 and
// 8. The audio clock is split over two words, the low one first. The switches in "Control" use
// bits 0 to 14 without a gap.
constexpr VLK4RegisterIndexTable cVLK4AudioBufferRegisterIndex{cRows};
