/*
 * Describes the front-panel display registers as one flat compile-time list of rows and hands that
 * list to a table object. A Field row carries no register number and a Value row no field, so
 * ownership comes from position: a row that is moved belongs to whatever then precedes it. Fields
 * give a start bit and a width, so a DisplayControl word of 0x2001 reads as VidStd 1 (720p) and
 * FrameRate 2 (5994). A PanelControl word of 0x123456 gives SPIData 0x3456 and SPIAddress 0x1234,
 * both containing the shared byte 0x34.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The front-panel display. The two fields of "PanelControl" overlap in bits 8 to 15.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "PanelControl"),
        HexField(0, 16, "PanelControl SPIData"),
        HexField(8, 16, "PanelControl SPIAddress"),
    Register(1, "DisplayControl"),
        Field(0, 3, "DisplayControl VidStd"), Value(0, "VidStd 1080i"), Value(1, "VidStd 720p"),
            Value(2, "VidStd 480i"), Value(3, "VidStd 576i"), Value(4, "VidStd 1080p"),
            Value(6, "VidStd 2Kx1080p"), Value(7, "VidStd 2Kx1080i"),
        Field(3, 1, "DisplayControl InputBlack"), Value(0, "InputBlack Disable"),
            Value(1, "InputBlack Enable"),
        Field(4, 1, "DisplayControl Sampling"), Value(0, "Sampling 422"), Value(1, "Sampling 444"),
        Field(5, 1, "DisplayControl ColorSpace"), Value(0, "ColorSpace YCbCr"), Value(1, "ColorSpace RGB"),
        Field(6, 1, "DisplayControl ScalerEnable"), Value(0, "ScalerEnable False"),
            Value(1, "ScalerEnable True"),
        Field(7, 1, "DisplayControl PanelEnable"), Value(0, "PanelEnable False"),
            Value(1, "PanelEnable True"),
        Field(8, 1, "DisplayControl ColorBarEnable"), Value(0, "ColorBarEnable False"),
            Value(1, "ColorBarEnable True"),
        Field(9, 1, "DisplayControl GraphicDisable"), Value(0, "GraphicDisable False"),
            Value(1, "GraphicDisable True"),
        Field(10, 1, "DisplayControl ScalerPage"), Value(0, "ScalerPage Page0"), Value(1, "ScalerPage Page1"),
        Field(11, 1, "DisplayControl GraphicPage"), Value(0, "GraphicPage Page0"),
            Value(1, "GraphicPage Page1"),
        Field(12, 4, "DisplayControl FrameRate"), Value(0, "FrameRate FreeRun"), Value(1, "FrameRate 6000"),
            Value(2, "FrameRate 5994"), Value(3, "FrameRate 3000"), Value(4, "FrameRate 2997"),
            Value(5, "FrameRate 2500"), Value(6, "FrameRate 2400"), Value(7, "FrameRate 2398"),
            Value(8, "FrameRate 5000"),
        Field(16, 1, "DisplayControl FreeRun"), Value(0, "FreeRun Disable"), Value(1, "FreeRun Enable"),
    Register(2, "BaseAddress"),
    Register(3, "PanelStatus"),
        Field(0, 1, "PanelStatus SPIDone"),
    Register(4, "DisplayStatus"),
        Field(0, 1, "DisplayStatus GraphicPage"),
        Field(1, 1, "DisplayStatus ScalerPage"),
    Register(63, "PanelDisplay InputSelect"),
        InputSelectField(0, "InputSelect Source"), InputSelectValues(),
    VirtualRegister(0, "VideoConfiguration"),
    VirtualRegister(16, "PanelRate"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 8, .fields = 18, .values = 36, .inputSelectFields = 1, .virtualRegisters = 2}));
// The counts checked just before this overlap: the 8 registers are 6 plain ones plus the 2 virtual
// ones, and the 18 fields include the input select field. InputSelectValues() adds nothing to the
// 36 values.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4PanelDisplayRegisterIndexTally);

} // namespace

// Number 0 names both PanelControl and the virtual VideoConfiguration, so code that searches this
// table needs the kind of a row as well as its number.
constexpr VLK4RegisterIndexTable cVLK4PanelDisplayRegisterIndex{cRows};
