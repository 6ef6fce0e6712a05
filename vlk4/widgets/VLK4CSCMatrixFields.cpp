/*
 * Moves a whole colour matrix between memory and a converter block's registers through a table of
 * field positions, so the same loops serve any block that can fill in the table. Write and Read go
 * through the same three groups in the same order. One status is carried through all the loop
 * conditions, so the first failure also keeps the later loops from starting.
 */
#include "vlk4/widgets/VLK4CSCMatrixFields.h"

#include "vlk4/widgets/VLK4CSCCoefficient.h"

#include <cstdint>

EKVStatus VLK4CSCMatrixFields::Write(VLK4RegisterCache* cache, unsigned long base,
                                     const VLK4CSCMatrix& matrix) const
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    for (unsigned i = 0; i < 3 && status > 0; i++)
    {
        // Through uint16_t, so that a negative offset does not carry sign bits above its 16: -1 is
        // passed as 0xFFFF.
        status = inputOffsets[i].Write(cache, base, static_cast<uint16_t>(matrix.mPreOffset[i]));
    }
    for (unsigned i = 0; i < 9 && status > 0; i++)
    {
        // Clamped before it becomes an integer: a large coefficient must not wrap round.
        const int value = VLK4CSCCoefficient::ToHardware(matrix.mCoef[i / 3][i % 3]);
        status = VLK4WholeRegister(firstCoefficientWord + i).Write(cache, base, static_cast<unsigned>(value));
    }
    for (unsigned i = 0; i < 3 && status > 0; i++)
    {
        status = outputOffsets[i].Write(cache, base, static_cast<uint16_t>(matrix.mPostOffset[i]));
    }
    return status;
}

EKVStatus VLK4CSCMatrixFields::Read(VLK4RegisterCache* cache, unsigned long base, VLK4CSCMatrix& matrix) const
{
    EKVStatus status = EKV_STATUS_SUCCESS;
    unsigned value = 0;
    for (unsigned i = 0; i < 3 && status > 0; i++)
    {
        status = inputOffsets[i].Read(cache, base, value);
        matrix.mPreOffset[i] = static_cast<short>(static_cast<uint16_t>(value));
    }
    for (unsigned i = 0; i < 9 && status > 0; i++)
    {
        // Row by row: i = 5 is the sixth word and goes to mCoef[1][2].
        status = VLK4WholeRegister(firstCoefficientWord + i).Read(cache, base, value);
        matrix.mCoef[i / 3][i % 3] = VLK4CSCCoefficient::IntToFloat(static_cast<int>(value));
    }
    for (unsigned i = 0; i < 3 && status > 0; i++)
    {
        status = outputOffsets[i].Read(cache, base, value);
        matrix.mPostOffset[i] = static_cast<short>(static_cast<uint16_t>(value));
    }
    return status;
}
