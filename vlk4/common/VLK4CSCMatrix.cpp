/*
 * Holds a colour conversion as a 3x3 matrix of doubles with three offsets for before it and three
 * for after, plus the preset it was made from. Construction fills all of these through InitMatrix,
 * either from a table row or as unity, and the other methods then edit the values in place. Each
 * edit by multiplication, gain, hue or offset relabels the matrix as custom, while assignment
 * copies the label along with the values. The comparisons look at values and not at the label.
 */
#include "vlk4/common/VLK4CSCMatrix.h"

#include <cmath>
#include <cstdint>

namespace
{

struct PresetRow
{
    VLK4CSCMatrix_Preset preset;
    double coef[3][3];
    short pre[3];
    short post[3];
};

// Offsets carry 128 units per level: 16 * 128 = 2048 and 128 * 128 = 16384.
constexpr short cBlack = 2048;   // the black level 16
constexpr short cChroma = 16384; // the chroma zero 128

// RGB components run green, blue, red: the first row of RGBSMPTEToYCbCr709, 0.71521, 0.072205,
// 0.212585, holds the Rec. 709 luma weights in that order. YCbCr runs Y, Cb, Cr. Custom
// coefficients and offsets combined with these rows must follow the same order.
constexpr PresetRow cPresets[] = {
    {VLK4_CSCMatrix_Preset_UnityWithOffsets,
     {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
     {cBlack, cChroma, cChroma},
     {cBlack, cChroma, cChroma}},
    {VLK4_CSCMatrix_Preset_RGBFullToYCbCr709,
     {{0.612427, 0.061829, 0.182068}, {-0.337585, 0.437927, -0.100342}, {-0.397766, -0.040161, 0.437927}},
     {0, 0, 0},
     {cBlack, cChroma, cChroma}},
    {VLK4_CSCMatrix_Preset_RGBFullToYCbCr601,
     {{0.502655, 0.097626, 0.256042}, {-0.290131, 0.437927, -0.147797}, {-0.366699, -0.071228, 0.437927}},
     {0, 0, 0},
     {cBlack, cChroma, cChroma}},
    {VLK4_CSCMatrix_Preset_RGBSMPTEToYCbCr709,
     {{0.71521, 0.072205, 0.212585}, {-0.394226, 0.511414, -0.117188}, {-0.464508, -0.046906, 0.511414}},
     {cBlack, cBlack, cBlack},
     {cBlack, cChroma, cChroma}},
    {VLK4_CSCMatrix_Preset_RGBSMPTEToYCbCr601,
     {{0.587006, 0.113983, 0.299011}, {-0.338837, 0.511414, -0.172577}, {-0.428253, -0.08316, 0.511414}},
     {cBlack, cBlack, cBlack},
     {cBlack, cChroma, cChroma}},
    {VLK4_CSCMatrix_Preset_YCbCr709ToRGBFull,
     {{1.167786, -0.213898, -0.534515}, {1.167786, 2.118591, 0}, {1.167786, 0, 1.797974}},
     {cBlack, cChroma, cChroma},
     {0, 0, 0}},
    {VLK4_CSCMatrix_Preset_YCbCr601ToRGBFull,
     {{1.167786, -0.392944, -0.815399}, {1.167786, 2.023163, 0}, {1.167786, 0, 1.600708}},
     {cBlack, cChroma, cChroma},
     {0, 0, 0}},
    {VLK4_CSCMatrix_Preset_YCbCr709ToRGBSMPTE,
     {{1, -0.183167, -0.457642}, {1, 1.814148, 0}, {1, 0, 1.539673}},
     {cBlack, cChroma, cChroma},
     {cBlack, cBlack, cBlack}},
    {VLK4_CSCMatrix_Preset_YCbCr601ToRGBSMPTE,
     {{1, -0.336426, -0.698181}, {1, 1.732483, 0}, {1, 0, 1.370728}},
     {cBlack, cChroma, cChroma},
     {cBlack, cBlack, cBlack}},
    {VLK4_CSCMatrix_Preset_YCbCr601ToYCbCr709,
     {{1, -0.11554975, -0.20793764}, {0, 1.01863972, 0.11461795}, {0, 0.07504945, 1.02532707}},
     {0, 0, 0},
     {0, 0, 0}},
    {VLK4_CSCMatrix_Preset_YCbCr709ToYCbCr601,
     {{1, 0.09931166, 0.19169955}, {0, 0.98985381, -0.11065251}, {0, -0.07245296, 0.98339782}},
     {0, 0, 0},
     {0, 0, 0}},
};

// Used for any preset without a row in cPresets, which includes custom.
constexpr PresetRow cUnity = {
    VLK4_CSCMatrix_Preset_Unity, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}, {0, 0, 0}};

// Rows in preset order, every preset from 2 on present once.
constexpr bool PresetsInOrder()
{
    for (unsigned i = 0; i < sizeof(cPresets) / sizeof(cPresets[0]); i++)
    {
        if (cPresets[i].preset != VLK4_CSCMatrix_Preset_UnityWithOffsets + i)
        {
            return false;
        }
    }
    return true;
}
static_assert(PresetsInOrder(), "the preset rows run from 2 to 12 in order");
// The order check walks only the rows that exist, so it would still pass with the last row gone;
// the count catches that.
static_assert(sizeof(cPresets) / sizeof(cPresets[0]) == 11, "eleven presets with a row");

// The pi of the hue rotation, as the hardware's tables were made with it.
constexpr double cHuePi = 3.1415926536;

// Sums are formed in int and cut to 16 bits here, so an offset wraps instead of saturating: 16384
// + 16384 = 32768 becomes -32768.
short Wrap(int value)
{
    return static_cast<short>(static_cast<uint16_t>(value));
}

} // namespace

VLK4CSCMatrix::VLK4CSCMatrix(VLK4CSCMatrix_Preset preset)
{
    InitMatrix(preset);
}

VLK4CSCMatrix::VLK4CSCMatrix(const VLK4CSCMatrix& other) : VLK4CSCMatrix(&other) {}

VLK4CSCMatrix::VLK4CSCMatrix(const VLK4CSCMatrix* other)
{
    // Gives every member a value first, so a null source leaves a unity matrix with zero offsets,
    // labelled custom.
    InitMatrix(VLK4_CSCMatrix_Preset_Custom);
    if (other != nullptr)
    {
        *this = *other;
    }
}

VLK4CSCMatrix& VLK4CSCMatrix::operator=(const VLK4CSCMatrix& other)
{
    for (int row = 0; row < 3; row++)
    {
        for (int column = 0; column < 3; column++)
        {
            mCoef[row][column] = other.mCoef[row][column];
        }
        mPreOffset[row] = other.mPreOffset[row];
        mPostOffset[row] = other.mPostOffset[row];
    }
    mPreset = other.mPreset;
    return *this;
}

VLK4CSCMatrix::~VLK4CSCMatrix() = default;

void VLK4CSCMatrix::InitMatrix(VLK4CSCMatrix_Preset preset)
{
    const PresetRow* row = &cUnity;
    for (const PresetRow& candidate : cPresets)
    {
        if (candidate.preset == preset)
        {
            // No break is needed: each preset has a single row, so at most one candidate matches.
            row = &candidate;
        }
    }
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
        {
            mCoef[r][c] = row->coef[r][c];
        }
        mPreOffset[r] = row->pre[r];
        mPostOffset[r] = row->post[r];
    }
    // Stores the preset asked for even when the unity row stood in for it.
    mPreset = preset;
}

// Computes this * other, so on a column vector other acts first. Only the coefficients combine;
// both sets of offsets stay as they were in this matrix.
void VLK4CSCMatrix::PreMultiply(const VLK4CSCMatrix& other)
{
    // Each result needs a full row of the old coefficients, so writing in place would corrupt
    // later columns. The copy also lets a matrix be multiplied by itself.
    double result[3][3];
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
        {
            result[r][c] = mCoef[r][0] * other.mCoef[0][c] + mCoef[r][1] * other.mCoef[1][c] +
                           mCoef[r][2] * other.mCoef[2][c];
        }
    }
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
        {
            mCoef[r][c] = result[r][c];
        }
    }
    mPreset = VLK4_CSCMatrix_Preset_Custom;
}

// Computes other * this, the reverse order of PreMultiply, so on a column vector other acts last.
// The offsets again stay unchanged.
void VLK4CSCMatrix::PostMultiply(const VLK4CSCMatrix& other)
{
    double result[3][3];
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
        {
            result[r][c] = other.mCoef[r][0] * mCoef[0][c] + other.mCoef[r][1] * mCoef[1][c] +
                           other.mCoef[r][2] * mCoef[2][c];
        }
    }
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
        {
            mCoef[r][c] = result[r][c];
        }
    }
    mPreset = VLK4_CSCMatrix_Preset_Custom;
}

// Replaces the diagonal and leaves the other six coefficients alone, so the result is a pure gain
// only when those are 0, as after a unity preset.
void VLK4CSCMatrix::SetGain(double a, double b, double c)
{
    mCoef[0][0] = a;
    mCoef[1][1] = b;
    mCoef[2][2] = c;
    mPreset = VLK4_CSCMatrix_Preset_Custom;
}

// Overwrites the lower right 2x2 block, the two chroma components in YCbCr order, and leaves the
// first row and column alone. It replaces the second and third gains from SetGain instead of
// scaling them; to combine the two, build separate matrices and multiply. At 90 degrees the sine
// terms become 1 and -1 and the cosines are close to 0.
void VLK4CSCMatrix::SetHueRotate(double degrees)
{
    const double radians = degrees * cHuePi / 180;
    mCoef[1][1] = std::cos(radians);
    mCoef[1][2] = std::sin(radians);
    mCoef[2][1] = -std::sin(radians);
    mCoef[2][2] = std::cos(radians);
    mPreset = VLK4_CSCMatrix_Preset_Custom;
}

void VLK4CSCMatrix::SetPreOffsets(short a, short b, short c)
{
    mPreOffset[0] = a;
    mPreOffset[1] = b;
    mPreOffset[2] = c;
    mPreset = VLK4_CSCMatrix_Preset_Custom;
}

void VLK4CSCMatrix::AddPreOffsets(short a, short b, short c)
{
    mPreOffset[0] = Wrap(mPreOffset[0] + a);
    mPreOffset[1] = Wrap(mPreOffset[1] + b);
    mPreOffset[2] = Wrap(mPreOffset[2] + c);
    mPreset = VLK4_CSCMatrix_Preset_Custom;
}

void VLK4CSCMatrix::SetPostOffsets(short a, short b, short c)
{
    mPostOffset[0] = a;
    mPostOffset[1] = b;
    mPostOffset[2] = c;
    mPreset = VLK4_CSCMatrix_Preset_Custom;
}

void VLK4CSCMatrix::AddPostOffsets(short a, short b, short c)
{
    mPostOffset[0] = Wrap(mPostOffset[0] + a);
    mPostOffset[1] = Wrap(mPostOffset[1] + b);
    mPostOffset[2] = Wrap(mPostOffset[2] + c);
    mPreset = VLK4_CSCMatrix_Preset_Custom;
}

// Looks at the coefficients alone, so UnityWithOffsets also counts as unity. The comparison is
// exact, and a matrix that is only nearly unity after arithmetic fails it.
bool VLK4CSCMatrix::IsUnityMatrix() const
{
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
        {
            if (mCoef[r][c] != (r == c ? 1.0 : 0.0))
            {
                return false;
            }
        }
    }
    return true;
}

// Compares coefficients only; matrices that differ just in their offsets are equal here but not
// under operator==.
bool VLK4CSCMatrix::IsEqual(const VLK4CSCMatrix& other, double tolerance) const
{
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
        {
            if (!CoefEqual(mCoef[r][c], other.mCoef[r][c], tolerance))
            {
                return false;
            }
        }
    }
    return true;
}

bool VLK4CSCMatrix::CoefEqual(double a, double b, double tolerance) const
{
    // Strictly less, so the tolerance must be above 0: with 0 even identical coefficients do not
    // match.
    return std::fabs(a - b) < tolerance;
}

// Exact comparison of coefficients and both sets of offsets. The preset label is left out, so a
// custom matrix set to the values of a preset equals it.
bool VLK4CSCMatrix::operator==(const VLK4CSCMatrix& other) const
{
    for (int r = 0; r < 3; r++)
    {
        for (int c = 0; c < 3; c++)
        {
            if (mCoef[r][c] != other.mCoef[r][c])
            {
                return false;
            }
        }
        if (mPreOffset[r] != other.mPreOffset[r] || mPostOffset[r] != other.mPostOffset[r])
        {
            return false;
        }
    }
    return true;
}

bool VLK4CSCMatrix::operator!=(const VLK4CSCMatrix& other) const
{
    return !(*this == other);
}
