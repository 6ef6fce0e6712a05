/*
 * Describes the five words that set the output standard and delays and report the external
 * reference and genlock state. A local macro supplies the frame rate names that two registers
 * share, and is undefined again once the rows are written. The finished array is counted and
 * tallied while compiling, then wrapped in the public table.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The sync generator (and the generations built on it).

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
#define SYNC_FPS_VALUES                                                                                      \
    Value(0, "Not Valid"), Value(1, "60.00"), Value(2, "59.94"), Value(3, "30.00"), Value(4, "29.97"),       \
        Value(5, "25.00"), Value(6, "24.00"), Value(7, "23.98"), Value(8, "50.00"), Value(9, "48.00"),       \
        Value(10, "96.00"), Value(11, "120.00"), Value(12, "47.95")

// SYNC_FPS_VALUES expands to 13 value rows and has no comma at its end, so each use supplies one.
// It must directly follow its FPS field, or the names would attach to another. Rate codes are
// labels and not an order: code 8 is 50.00 and code 1 is 60.00, so they cannot be compared as
// speeds. "Ref. Rate" uses the same numbers with other wording, which is why it spells out its own
// rows.
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Standard and Frame Rate"),
        Field(0, 4, "FPS"), SYNC_FPS_VALUES,
        Field(5, 1, "Progressive"), Value(0, "Interlaced"), Value(1, "Progressive"),
        Field(12, 4, "Ref. Source"), Value(0, "ext. ref."), Value(1, "SDI in 1"), Value(2, "SDI in 2"),
            Value(3, "SDI in 3"), Value(4, "SDI in 4"), Value(5, "HDMI in"), Value(6, "Analog in 1"),
            Value(7, "Analog in 2"), Value(8, "Free Run"),
        Field(16, 2, "Strobe Mode"), Value(0, "Sync Field"), Value(1, "Sync Frame"), Value(2, "Immediate"),
        Field(20, 1, "Clock Rate"), Value(0, "148.35"), Value(1, "148.5"),
        Field(28, 1, "I2C Mode"), Value(0, "Enabled"), Value(1, "Disabled"),
    Register(1, "Output Frame Rate"),
        Field(0, 4, "FPS"), SYNC_FPS_VALUES,
        Field(5, 1, "Progressive"), Value(0, "Interlaced"), Value(1, "Progressive"),
    Register(2, "Frame Buffer Output Delay"),
    Register(3, "Video Output Delay"),
    Register(4, "External Reference and Genlock"),
        Field(0, 3, "Ref. Active Lines"), Value(0, "Unknown"), Value(1, "525"), Value(2, "625"),
            Value(3, "750"), Value(4, "1125"),
        Field(4, 4, "Ref. Rate"), Value(0, "Unknown"), Value(1, "60"), Value(2, "59.94"), Value(3, "30"),
            Value(4, "29.97"), Value(5, "25"), Value(6, "24"), Value(7, "23.98"), Value(8, "50"),
            Value(9, "48"), Value(10, "96"), Value(11, "120"), Value(12, "47.95"),
        Field(12, 1, "Ref. Progressive"),
        Field(16, 8, "Genlock Format"), Value(0, "480i/29.97"), Value(1, "576i/25"), Value(2, "480p/59.94"),
            Value(3, "576p/50"), Value(4, "720p/60"), Value(5, "720p/59.94"), Value(6, "720p50"),
            Value(7, "720p/30"), Value(8, "720p/29.97"), Value(9, "720p/25"), Value(10, "720p/24"),
            Value(11, "720p/23.98"), Value(12, "1080p/60"), Value(13, "1080p/59.94"), Value(14, "1080p/50"),
            Value(15, "1080p/30"), Value(16, "1080p/29.97"), Value(17, "1080p/25"), Value(18, "1080p/24"),
            Value(19, "1080p/23.98"), Value(20, "1080i/30"), Value(21, "1080i/29.97"), Value(22, "1080i/25"),
            Value(23, "1080i/24"), Value(24, "1080i/23.98"), Value(25, "48kHz audio"), Value(26, "96kHz audio"),
            Value(27, "44.1kHz audio"), Value(28, "32kHz audio"), Value(29, "28MHz Hsync"),
            Value(30, "10MHz Hsync"),
        Field(24, 1, "27MHz lock"),
        Field(25, 1, "148.35MHz lock"),
        Field(26, 1, "148.5MHz lock"),
        Field(27, 1, "24.576MHz lock"),
};

#undef SYNC_FPS_VALUES
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 5, .fields = 16, .values = 95, .inputSelectFields = 0, .virtualRegisters = 0}));
// Of the 95 values, 26 come from the two uses of the macro and 31 from Genlock Format, so one name
// added to the macro raises the count by two.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4SyncGeneratorRegisterIndexTally);

} // namespace

// Word 4 as an example: 0x040C1014 reads as 1125 active lines, rate "60", progressive, genlock
// format 12 ("1080p/60") and the 148.5MHz lock bit set.
constexpr VLK4RegisterIndexTable cVLK4SyncGeneratorRegisterIndex{cRows};
