#pragma once

#include "ekvstuff/system/EKVStatus.h"
#include "vlk4/common/VLK4CSCMatrix.h"
#include "vlk4/widgets/VLK4RegisterField.h"

// Where a converter block keeps a colour matrix: three input offsets, the nine coefficients as whole words
// from the first (A0, A1, A2, B0 .. C2, each a 27-bit field of 24 fraction bits) and three output offsets.
// The matrix's preset number is the block's own to keep.
struct VLK4CSCMatrixFields
{
    VLK4RegisterField inputOffsets[3];
    unsigned firstCoefficientWord;
    VLK4RegisterField outputOffsets[3];

    // Input offsets, coefficients, output offsets, stopping at the first failure.
    EKVStatus Write(VLK4RegisterCache* cache, unsigned long base, const VLK4CSCMatrix& matrix) const;
    // The same places in the same order; the preset is left as it is.
    EKVStatus Read(VLK4RegisterCache* cache, unsigned long base, VLK4CSCMatrix& matrix) const;
};
