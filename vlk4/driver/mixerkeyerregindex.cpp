/*
 * Gives names to the layer order, matte colour and source selection of the mixer, and checks the
 * rows before building the table. The layer fields are listed by priority, not by bit position:
 * top starts at bit 8, middle at bit 4 and bottom at bit 0. All three use the same eight codes, so
 * a code added or renamed in one list belongs in the others as well. ThisChannel over
 * AlternateChannel over Black, in 444, reads 0x1124.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The mixer/keyer: three layers by priority, top layer first, a background matte and the key and video
// sources.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "SourcePrioritySelect"),
        Field(8, 3, "TopLayerSelect"), Value(0, "LayerOff"), Value(1, "ThisChannel"),
            Value(2, "AlternateChannel"), Value(3, "StillStore"), Value(4, "Black"),
            Value(5, "ThisChannelBlack"), Value(6, "AlternateChannelBlack"), Value(7, "StillStoreBlack"),
        Field(4, 3, "MiddleLayerSelect"), Value(0, "LayerOff"), Value(1, "ThisChannel"),
            Value(2, "AlternateChannel"), Value(3, "StillStore"), Value(4, "Black"),
            Value(5, "ThisChannelBlack"), Value(6, "AlternateChannelBlack"), Value(7, "StillStoreBlack"),
        Field(0, 3, "BottomLayerSelect"), Value(0, "LayerOff"), Value(1, "ThisChannel"),
            Value(2, "AlternateChannel"), Value(3, "StillStore"), Value(4, "Black"),
            Value(5, "ThisChannelBlack"), Value(6, "AlternateChannelBlack"), Value(7, "StillStoreBlack"),
        Field(12, 1, "PixelFormat"), Value(0, "422"), Value(1, "444"),
    Register(1, "BackgroundMatteGeneratorLuma"),
        HexField(0, 16, "BkgdMatteGenY"),
    Register(2, "BackgroundMatteGeneratorChroma"),
        HexField(0, 16, "BkgdMatteGenCb"),
        HexField(16, 16, "BkgdMatteGenCr"),
    Register(63, "InputSelect"),
        Field(0, 7, "InputSelect BackgroundKey"),
        Field(7, 1, "BackgroundKeyBus"),
        Field(8, 8, "InputSelect BackgroundVideo"),
        Field(16, 7, "InputSelect ForegroundKey"),
        Field(23, 1, "ForegroundKeyBus"), Value(0, "KeyBus K A"), Value(1, "KeyBus Y G"),
        Field(24, 8, "InputSelect ForegroundVideo"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 4, .fields = 13, .values = 28, .inputSelectFields = 0, .virtualRegisters = 0}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4MixerKeyerRegisterIndexTally);

} // namespace

// InputSelect holds four sources in one word, and each key source gives up its top bit to choose
// the bus, leaving codes 0 to 127. Foreground key code 5 on bus Y G is 0x85 at bit 16, or
// 0x00850000.
constexpr VLK4RegisterIndexTable cVLK4MixerKeyerRegisterIndex{cRows};
