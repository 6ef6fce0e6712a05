/*
 * Describes the three registers of the region-of-interest cursor: one for modes and blanking
 * lines, two for the rectangle. Both position registers put the last pixel or line in the low half
 * and the first in the high half, the reverse of what reading order suggests.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The region-of-interest cursor generator.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "ROI Modes"),
        Field(0, 1, "ROIEnable"), Value(0, "Off"), Value(1, "On"),
        Field(4, 1, "VideoTransport"), Value(0, "VideoProgressive"), Value(1, "VideoInterlace PsF"),
        Field(8, 1, "FieldDominance"), Value(0, "VideoUpperFieldDom"), Value(1, "VideoLowerFieldDom"),
        Field(12, 2, "ROICursorMode"), Value(0, "ROICursor Off"), Value(1, "ROICursor Thin"),
            Value(2, "ROICursor Medium"), Value(3, "ROICursor Thick"),
        Field(16, 6, "F1NumBlkgLines"),
        Field(24, 6, "F2NumBlkgLines"),
    Register(1, "ROI H Position"),
        HexField(0, 16, "LastROIPixel"),
        HexField(16, 16, "FirstROIPixel"),
    Register(2, "ROI V Position"),
        HexField(0, 16, "LastROILine"),
        HexField(16, 16, "FirstROILine"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 3, .fields = 10, .values = 10, .inputSelectFields = 0, .virtualRegisters = 0}));
// The 10 values all belong to ROI Modes, as 2 + 2 + 2 + 4.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4ROICursorGenRegisterIndexTally);

} // namespace

// An ROI H Position covering pixels 100 to 299 is 0x0064012B.
constexpr VLK4RegisterIndexTable cVLK4ROICursorGenRegisterIndex{cRows};
