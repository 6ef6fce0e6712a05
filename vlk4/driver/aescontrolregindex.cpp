/*
 * Lists the rows of three registers, the first two adjacent and the third far behind them, each
 * followed by its fields and their named values. In the status word a channel pair has its lock
 * bit in the low byte and its no-detect bit eight places higher, so channels 5 and 6 use bits 2
 * and 10. The reference word packs rate, line count and scan type: 0x141 reads as RefIn 6000,
 * RefIn 1125 and progressive. Its rate codes do not follow the order of the rates, since RefIn
 * 5000 is 8, and codes 0 and 9 to 15 have no name.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The AES audio output control, with the reference input's status at word 128.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "AudioControl"),
        Field(0, 3, "AudioControl MonitorChannelSelect"), Value(0, "MonitorChannelSelect 1 2"),
            Value(1, "MonitorChannelSelect 3 4"), Value(2, "MonitorChannelSelect 5 6"),
            Value(3, "MonitorChannelSelect 7 8"), Value(4, "MonitorChannelSelect 9 10"),
            Value(5, "MonitorChannelSelect 11 12"), Value(6, "MonitorChannelSelect 13 14"),
            Value(7, "MonitorChannelSelect 15 16"),
        Field(3, 1, "AudioControl RateConvertDisable"), Value(0, "RateControlEnable"),
            Value(1, "RateControlDisable"),
        Field(7, 1, "AudioControl OutputReset"), Value(0, "OutputEnable"), Value(1, "OutputReset"),
        Field(8, 2, "AudioControl LevelSelect"), Value(0, "LevelSelect 24dBu"), Value(1, "LevelSelect 18dBu"),
            Value(2, "LevelSelect 12dBu"), Value(3, "LevelSelect 15dBu"),
        Field(16, 1, "AudioControl ToneEnable"), Value(0, "ToneDisable"), Value(1, "ToneEnable"),
        Field(17, 1, "AudioControl LoopbackEnable"), Value(0, "LoopbackDisable"), Value(1, "LoopbackEnable"),
    Register(1, "AudioStatus"),
        Field(0, 1, "AudioStatus ChannelLocked 1 2"),
        Field(1, 1, "AudioStatus ChannelLocked 3 4"),
        Field(2, 1, "AudioStatus ChannelLocked 5 6"),
        Field(3, 1, "AudioStatus ChannelLocked 7 8"),
        Field(4, 1, "AudioStatus ChannelLocked 9 10"),
        Field(5, 1, "AudioStatus ChannelLocked 11 12"),
        Field(6, 1, "AudioStatus ChannelLocked 13 14"),
        Field(7, 1, "AudioStatus ChannelLocked 15 16"),
        Field(8, 1, "AudioStatus ChannelNoDetect 1 2"),
        Field(9, 1, "AudioStatus ChannelNoDetect 3 4"),
        Field(10, 1, "AudioStatus ChannelNoDetect 5 6"),
        Field(11, 1, "AudioStatus ChannelNoDetect 7 8"),
        Field(12, 1, "AudioStatus ChannelNoDetect 9 10"),
        Field(13, 1, "AudioStatus ChannelNoDetect 11 12"),
        Field(14, 1, "AudioStatus ChannelNoDetect 13 14"),
        Field(15, 1, "AudioStatus ChannelNoDetect 15 16"),
        Field(16, 1, "AudioStatus DCM Serial Locked"),
        Field(17, 1, "AudioStatus DCM SPI Locked"),
    Register(128, "RefIn Status"),
        Field(0, 4, "RefIn FrameRate"), Value(1, "RefIn 6000"), Value(2, "RefIn 5994"),
            Value(8, "RefIn 5000"), Value(3, "RefIn 3000"), Value(4, "RefIn 2997"), Value(5, "RefIn 2500"),
            Value(6, "RefIn 2400"), Value(7, "RefIn 2398"),
        Field(4, 3, "RefIn LnesPerFrame"), Value(0, "RefIn Invalid"), Value(1, "RefIn 525"),
            Value(2, "RefIn 625"), Value(3, "RefIn 750"), Value(4, "RefIn 1125"),
        Field(8, 1, "RefIn Status Progressive"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 3, .fields = 27, .values = 33, .inputSelectFields = 0, .virtualRegisters = 0}));
// The three registers contribute 6, 18 and 3 fields, which makes 27, and 20, 0 and 13 named
// values, which makes 33. The status bits have no value rows, so they raise only the field count.
// Naming their two states would add 36 values to the check above, to the tally and to the overall
// total.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4AESControlRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4AESControlRegisterIndex{cRows};
