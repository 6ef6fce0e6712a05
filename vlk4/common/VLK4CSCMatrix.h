#pragma once

#include "vlk4/common/VLK4CSCMatrix_Preset.h"

// A 3x3 colour matrix with offsets, as a colour-space converter applies it: out = m x (in + pre) + post.
// Rows are the output components and columns the input components, both in the order Y or G, Cb or B,
// Cr or R. Offsets are in 1/128 of an 8-bit code (2048 is the black level 16, 16384 the chroma zero
// 128). A plain value, copied member by member; the converter blocks read and write its members
// directly. Every change of coefficients or offsets makes the preset 0 (custom).
class VLK4CSCMatrix
{
public:
    explicit VLK4CSCMatrix(VLK4CSCMatrix_Preset preset = VLK4_CSCMatrix_Preset_Custom);
    VLK4CSCMatrix(const VLK4CSCMatrix& other);
    explicit VLK4CSCMatrix(const VLK4CSCMatrix* other);
    VLK4CSCMatrix& operator=(const VLK4CSCMatrix& other);
    virtual ~VLK4CSCMatrix();

    // Loads the preset's coefficients and offsets and records its number; a number without a preset
    // gives the unity matrix without offsets.
    virtual void InitMatrix(VLK4CSCMatrix_Preset preset);
    // The coefficients become this x other.
    virtual void PreMultiply(const VLK4CSCMatrix& other);
    // The coefficients become other x this.
    virtual void PostMultiply(const VLK4CSCMatrix& other);
    // The diagonal only.
    virtual void SetGain(double a, double b, double c);
    // Rotates the chroma plane: the lower-right 2x2 becomes cos, sin / -sin, cos.
    virtual void SetHueRotate(double degrees);
    virtual void SetPreOffsets(short a, short b, short c);
    // Adds with 16-bit wrap-around.
    virtual void AddPreOffsets(short a, short b, short c);
    virtual void SetPostOffsets(short a, short b, short c);
    virtual void AddPostOffsets(short a, short b, short c);
    // The coefficients are exactly the identity; offsets are not considered.
    virtual bool IsUnityMatrix() const;
    // Every coefficient pair within the tolerance; offsets are not considered.
    virtual bool IsEqual(const VLK4CSCMatrix& other, double tolerance) const;
    virtual bool CoefEqual(double a, double b, double tolerance) const;

    // Coefficients and offsets exactly equal; the preset is not compared.
    bool operator==(const VLK4CSCMatrix& other) const;
    bool operator!=(const VLK4CSCMatrix& other) const;

    double mCoef[3][3];
    short mPreOffset[3];
    short mPostOffset[3];
    VLK4CSCMatrix_Preset mPreset;
};
