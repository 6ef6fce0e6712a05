/*
 * Describes two registers as one flat run of rows, in which order carries the structure: a field
 * belongs to the register row above it, and a named value to the field above it. Moving a row
 * therefore changes what it describes. A field gives its lowest bit, its width and its name, so
 * AnalogLevelSelect at bit 8 with width 2 covers bits 8 and 9 and has names for all four values, 0
 * to 3. Polarity differs within the control word: Reset at bit 15 is active at 1, while the resets
 * of the channel pairs at bits 24 to 31 are active at 0.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The ADAV801 audio codec and sample-rate converter: its control word and its status word, whose low
// byte is named twice, once as the receivers' lock bits and once as their non-PCM flags.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Control"),
        Field(0, 1, "SRCBypassCh1Ch2"), Value(0, "Normal"), Value(1, "Bypass"),
        Field(1, 1, "SRCBypassCh3Ch4"), Value(0, "Normal"), Value(1, "Bypass"),
        Field(2, 1, "SRCBypassCh5Ch6"), Value(0, "Normal"), Value(1, "Bypass"),
        Field(3, 1, "SRCBypassCh7Ch8"), Value(0, "Normal"), Value(1, "Bypass"),
        Field(4, 1, "SRCBypassCh9Ch10"), Value(0, "Normal"), Value(1, "Bypass"),
        Field(5, 1, "SRCBypassCh11Ch12"), Value(0, "Normal"), Value(1, "Bypass"),
        Field(6, 1, "SRCBypassCh13Ch14"), Value(0, "Normal"), Value(1, "Bypass"),
        Field(7, 1, "SRCBypassCh15Ch16"), Value(0, "Normal"), Value(1, "Bypass"),
        Field(8, 2, "AnalogLevelSelect"), Value(0, "24dBu"), Value(1, "18dBu"), Value(2, "12dBu"),
            Value(3, "15dBu"),
        Field(12, 1, "SRCAuto"), Value(0, "Manual"), Value(1, "Auto"),
        Field(15, 1, "Reset"), Value(0, "Idle"), Value(1, "Active"),
        Field(16, 1, "LockupResetAllowCh1Ch2"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(17, 1, "LockupResetAllowCh3Ch4"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(18, 1, "LockupResetAllowCh5Ch6"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(19, 1, "LockupResetAllowCh7Ch8"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(20, 1, "LockupResetAllowCh9Ch10"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(21, 1, "LockupResetAllowCh11Ch12"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(22, 1, "LockupResetAllowCh13Ch14"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(23, 1, "LockupResetAllowCh15Ch16"), Value(0, "Disabled"), Value(1, "Enabled"),
        Field(24, 1, "ResetCh1Ch2"), Value(0, "Active"), Value(1, "Idle"),
        Field(25, 1, "ResetCh3Ch4"), Value(0, "Active"), Value(1, "Idle"),
        Field(26, 1, "ResetCh5Ch6"), Value(0, "Active"), Value(1, "Idle"),
        Field(27, 1, "ResetCh7Ch8"), Value(0, "Active"), Value(1, "Idle"),
        Field(28, 1, "ResetCh9Ch10"), Value(0, "Active"), Value(1, "Idle"),
        Field(29, 1, "ResetCh11Ch12"), Value(0, "Active"), Value(1, "Idle"),
        Field(30, 1, "ResetCh13Ch14"), Value(0, "Active"), Value(1, "Idle"),
        Field(31, 1, "ResetCh15Ch16"), Value(0, "Active"), Value(1, "Idle"),
    Register(1, "Status"),
        Field(0, 1, "DirLockedCh1Ch2"), Value(0, "Unlocked"), Value(1, "Locked"),
        Field(1, 1, "DirLockedCh3Ch4"), Value(0, "Unlocked"), Value(1, "Locked"),
        Field(2, 1, "DirLockedCh5Ch6"), Value(0, "Unlocked"), Value(1, "Locked"),
        Field(3, 1, "DirLockedCh7Ch8"), Value(0, "Unlocked"), Value(1, "Locked"),
        Field(4, 1, "DirLockedCh9Ch10"), Value(0, "Unlocked"), Value(1, "Locked"),
        Field(5, 1, "DirLockedCh11Ch12"), Value(0, "Unlocked"), Value(1, "Locked"),
        Field(6, 1, "DirLockedCh13Ch14"), Value(0, "Unlocked"), Value(1, "Locked"),
        Field(7, 1, "DirLockedCh15Ch16"), Value(0, "Unlocked"), Value(1, "Locked"),
        Field(0, 1, "NonPCMCh1Ch2"), Value(0, "PCM"), Value(1, "NonPCM"),
        Field(1, 1, "NonPCMCh3Ch4"), Value(0, "PCM"), Value(1, "NonPCM"),
        Field(2, 1, "NonPCMCh5Ch6"), Value(0, "PCM"), Value(1, "NonPCM"),
        Field(3, 1, "NonPCMCh7Ch8"), Value(0, "PCM"), Value(1, "NonPCM"),
        Field(4, 1, "NonPCMCh9Ch10"), Value(0, "PCM"), Value(1, "NonPCM"),
        Field(5, 1, "NonPCMCh11Ch12"), Value(0, "PCM"), Value(1, "NonPCM"),
        Field(6, 1, "NonPCMCh13Ch14"), Value(0, "PCM"), Value(1, "NonPCM"),
        Field(7, 1, "NonPCMCh15Ch16"), Value(0, "PCM"), Value(1, "NonPCM"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 2, .fields = 43, .values = 88, .inputSelectFields = 0, .virtualRegisters = 0}));
// The control word gives 27 fields and 56 values, the status word 16 fields and 32 values, which
// makes the 43 and 88. The twice-named low status byte counts twice, as sixteen fields on eight
// bits: with bit 0 set, DirLockedCh1Ch2 reads Locked and NonPCMCh1Ch2 reads NonPCM. This second
// check ties the rows to the shared tally and so to the totals over all blocks; a new field needs
// both checks' numbers changed.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ADAV801RegisterIndexTally);

} // namespace

// The unnamed namespace keeps cRows local to this source, so the other index sources can use the
// same name. Both objects are constant-initialized and so are ready before any dynamic
// initialization runs.
constexpr VLK4RegisterIndexTable cVLK4ADAV801RegisterIndex{cRows};
