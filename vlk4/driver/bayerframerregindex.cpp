/*
 * Names the framer's three control words at compile time: a Field row gives a first bit and a
 * width, belongs to the Register row above it, and owns the Value rows that follow it.
 */
#include "vlk4/driver/VLK4RegisterIndexTables.h"

#include "vlk4/driver/VLK4RegisterIndexRow.h"
#include "vlk4/driver/VLK4RegisterIndexTallies.h"

// The RAW Bayer framer.

namespace
{

using namespace VLK4RegisterIndexRows;

// clang-format off
constexpr VLK4RegisterIndexRow cRows[] = {
    Register(0, "VideoH"),
        Field(0, 12, "VideoH ActivePixels"),
        Field(16, 12, "VideoH TotalPixels"),
    Register(1, "EdgeOffset"),
        Field(0, 12, "EdgeOffset PixelLeft"),
        Field(16, 12, "EdgeOffset PixelRight"),
    Register(2, "EdgeSize"),
        Field(0, 4, "EdgeSize PixelCount"),
        Field(8, 1, "EdgeSize FramerMode"), Value(0, "FramerMode Canon"), Value(1, "FramerMode EKV"),
};
// clang-format on

static_assert(VLK4CheckRegisterIndex(
    cRows, {.registers = 3, .fields = 6, .values = 2, .inputSelectFields = 0, .virtualRegisters = 0}));
// The expected tally is a named constant outside these rows, so a changed row can break the build
// until that constant agrees.
static_assert(VLK4TallyRegisterIndex(cRows) == cVLK4BayerFramerRegisterIndexTally);

} // namespace

constexpr VLK4RegisterIndexTable cVLK4BayerFramerRegisterIndex{cRows};
