#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The LVDS output to an image media block. Its link sources hold crosspoint codes but carry no names;
// "Config Mode" is added one bit wide at bit 24 with all four of its names, ahead of the test-mode bit.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Config"),
        Field(0, 4, "Config FrameRate"), Value(1, "FrameRate6000"), Value(2, "FrameRate5994"),
            Value(3, "FrameRate3000"), Value(4, "FrameRate2997"), Value(5, "FrameRate2500"),
            Value(6, "FrameRate2400"), Value(7, "FrameRate2398"), Value(8, "FrameRate5000"),
        Field(4, 4, "Config VideoStandard"), Value(0, "VidStd1080i"), Value(1, "VidStd720p"),
            Value(4, "VidStd1080p"), Value(8, "VidStd2Kx1080i"), Value(12, "VidStd2Kx1080p"),
        Field(9, 1, "Config 3D444"), Value(0, "Not3D444"), Value(1, "3D444"),
        Field(10, 1, "Config 4K"), Value(0, "4KDisable"), Value(1, "4KEnable"),
        Field(24, 1, "Config Mode"), Value(0, "Mode444"), Value(1, "Mode422 1"), Value(2, "Mode422 2"),
            Value(3, "Mode422 3D"),
        Field(25, 1, "Config TestMode"),
    Register(2, "DispHorizActive"),
    Register(3, "DispHorizTotal"),
    Register(4, "DispF1VertTotal"),
    Register(5, "DispF1VertActiveStart"),
    Register(6, "DispF1VertActiveEnd"),
    Register(7, "DispF2VertTotal"),
    Register(8, "DispF2VertActiveStart"),
    Register(9, "DispF2VertActiveEnd"),
    Register(10, "ReadFifoBStartControl"),
    Register(63, "InputSelect"),
        Field(0, 8, "InSelLinkA"),
        Field(16, 8, "InSelLinkB"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 11, .fields = 8, .values = 21, .inputSelectFields = 0, .virtualRegisters = 0}));
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4IMBLVDSOutRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4IMBLVDSOutRegisterIndex{cRows};
