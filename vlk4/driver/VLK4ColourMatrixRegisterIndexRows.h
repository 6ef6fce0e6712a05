#pragma once

#include "vlk4/driver/VLK4RegisterIndexRow.h"

// The colour-matrix runs that the colour-space converter and the histogram's input converter share letter
// for letter: the histogram names the field of coefficient C0 apart, so the runs stop either side of it.

namespace VLK4ColourMatrixRegisterIndexRows
{

using namespace VLK4RegisterIndexRows;

// clang-format off
// The input offsets and the coefficients of the first two rows, words 1 to 8.
inline constexpr VLK4RegisterIndexRow cInputOffsetsAndCoefficientsA0ToB2[] = {
    Register(1, "CSC InputVideoOffset01"),
        SignedField(0, 16, "CSC InputVideoOffset0"),
        SignedField(16, 16, "CSC InputVideoOffset1"),
    Register(2, "CSC InputVideoOffset2"),
        SignedField(0, 16, "CSC InputVideoOffset2"),
    Register(3, "CSC CoefficientA0"),
        FixedField(0, 27, 24, "CSC CoefficientA0"),
    Register(4, "CSC CoefficientA1"),
        FixedField(0, 27, 24, "CSC CoefficientA1"),
    Register(5, "CSC CoefficientA2"),
        FixedField(0, 27, 24, "CSC CoefficientA2"),
    Register(6, "CSC CoefficientB0"),
        FixedField(0, 27, 24, "CSC CoefficientB0"),
    Register(7, "CSC CoefficientB1"),
        FixedField(0, 27, 24, "CSC CoefficientB1"),
    Register(8, "CSC CoefficientB2"),
        FixedField(0, 27, 24, "CSC CoefficientB2"),
};

// The last two coefficients and the output offsets, words 10 to 13.
inline constexpr VLK4RegisterIndexRow cCoefficientsC1C2AndOutputOffsets[] = {
    Register(10, "CSC CoefficientC1"),
        FixedField(0, 27, 24, "CSC CoefficientC1"),
    Register(11, "CSC CoefficientC2"),
        FixedField(0, 27, 24, "CSC CoefficientC2"),
    Register(12, "CSC OutputVideoOffsetAB"),
        SignedField(0, 16, "CSC OutputVideoOffsetA"),
        SignedField(16, 16, "CSC OutputVideoOffsetB"),
    Register(13, "CSC OutputVideoOffsetC"),
        SignedField(0, 16, "CSC OutputVideoOffsetC"),
};
// clang-format on

} // namespace VLK4ColourMatrixRegisterIndexRows
