/*
 * Describes the RAW calibration registers, where each colour's accumulation is split over two
 * places. The low part has a register of its own, 1 to 4, and the two high bits share register 5.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The RAW calibration block: black and saturation levels, per-colour accumulations and counts.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "Control"),
        Field(0, 12, "BlackLevel"),
        Field(16, 12, "SaturationLevel"),
    Register(1, "Green1AccumulationLSB"),
    Register(2, "Green2AccumulationLSB"),
    Register(3, "RedAccumulationLSB"),
    Register(4, "BlueAccumulationLSB"),
    Register(5, "AccumulationHigh"),
        Field(0, 2, "AccumulationHigh Green1MSB"),
        Field(8, 2, "AccumulationHigh Green2MSB"),
        Field(16, 2, "AccumulationHigh RedMSB"),
        Field(24, 2, "AccumulationHigh BlueMSB"),
    Register(6, "BlackLevelCount"),
    Register(7, "SaturationLevelCount"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 8, .fields = 6, .values = 0, .inputSelectFields = 0, .virtualRegisters = 0}));
// The four colours keep one order: register 1 + i goes with the high bits at 8 * i, so Red (i = 2)
// uses register 3 and bits 16 to 17.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4RawCalibrationRegisterIndexTally);

} // namespace

// An AccumulationHigh word of 0x03000001 gives 3 for Blue and 1 for Green1.
constexpr VLK4RegisterIndexTable cVLK4RawCalibrationRegisterIndex{cRows};
