/*
 * Tests a 3 x 3 colour matrix with an offset triple before and after it. Presets are loaded and
 * compared with literal rows, then the editing calls are checked for what they change, what they
 * leave alone and the switch of the recorded preset to custom. The matrix products and the
 * comparisons come last, with small numbers that can be followed by hand. Coefficients are mostly
 * compared exactly; tolerances appear where a rotation is computed or the tolerance itself is
 * under test.
 */
#include "vlk4/common/VLK4CSCMatrix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{

// The preset is a plain number so that the table can also hold 13 and 999, which load the identity
// without offsets.
struct Row
{
    unsigned preset;
    double m[3][3];
    short pre[3];
    short post[3];
};

// The presets as the converter's documentation lists them.
const Row kPresets[] = {
    {0, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}, {0, 0, 0}},
    {1, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}, {0, 0, 0}},
    {2, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {2048, 16384, 16384}, {2048, 16384, 16384}},
    {3,
     {{0.612427, 0.061829, 0.182068}, {-0.337585, 0.437927, -0.100342}, {-0.397766, -0.040161, 0.437927}},
     {0, 0, 0},
     {2048, 16384, 16384}},
    {4,
     {{0.502655, 0.097626, 0.256042}, {-0.290131, 0.437927, -0.147797}, {-0.366699, -0.071228, 0.437927}},
     {0, 0, 0},
     {2048, 16384, 16384}},
    {5,
     {{0.71521, 0.072205, 0.212585}, {-0.394226, 0.511414, -0.117188}, {-0.464508, -0.046906, 0.511414}},
     {2048, 2048, 2048},
     {2048, 16384, 16384}},
    {6,
     {{0.587006, 0.113983, 0.299011}, {-0.338837, 0.511414, -0.172577}, {-0.428253, -0.08316, 0.511414}},
     {2048, 2048, 2048},
     {2048, 16384, 16384}},
    {7,
     {{1.167786, -0.213898, -0.534515}, {1.167786, 2.118591, 0}, {1.167786, 0, 1.797974}},
     {2048, 16384, 16384},
     {0, 0, 0}},
    {8,
     {{1.167786, -0.392944, -0.815399}, {1.167786, 2.023163, 0}, {1.167786, 0, 1.600708}},
     {2048, 16384, 16384},
     {0, 0, 0}},
    {9,
     {{1, -0.183167, -0.457642}, {1, 1.814148, 0}, {1, 0, 1.539673}},
     {2048, 16384, 16384},
     {2048, 2048, 2048}},
    {10,
     {{1, -0.336426, -0.698181}, {1, 1.732483, 0}, {1, 0, 1.370728}},
     {2048, 16384, 16384},
     {2048, 2048, 2048}},
    {11,
     {{1, -0.11554975, -0.20793764}, {0, 1.01863972, 0.11461795}, {0, 0.07504945, 1.02532707}},
     {0, 0, 0},
     {0, 0, 0}},
    {12,
     {{1, 0.09931166, 0.19169955}, {0, 0.98985381, -0.11065251}, {0, -0.07245296, 0.98339782}},
     {0, 0, 0},
     {0, 0, 0}},
    {13, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}, {0, 0, 0}},
    {999, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {0, 0, 0}, {0, 0, 0}},
};

TEST(VLK4CSCMatrixTest, EveryPresetLoadsItsRowExactlyAndRecordsItsNumber)
{
    for (const Row& row : kPresets)
    {
        SCOPED_TRACE(row.preset);
        const VLK4CSCMatrix matrix(static_cast<VLK4CSCMatrix_Preset>(row.preset));
        for (int r = 0; r < 3; r++)
        {
            for (int c = 0; c < 3; c++)
            {
                // Exact comparison works because the coefficients are loaded as stored, without
                // arithmetic.
                EXPECT_EQ(row.m[r][c], matrix.mCoef[r][c]) << r << "," << c;
            }
            EXPECT_EQ(row.pre[r], matrix.mPreOffset[r]) << r;
            EXPECT_EQ(row.post[r], matrix.mPostOffset[r]) << r;
        }
        // The number is recorded as given, even for 13 and 999, where the identity is loaded in
        // place of a known preset.
        EXPECT_EQ(row.preset, matrix.mPreset);
        // Preset 2 counts as unity although its offsets are not 0, so this question looks at the
        // coefficients alone.
        EXPECT_EQ(row.preset <= 2 || row.preset >= 13, matrix.IsUnityMatrix());
    }
}

TEST(VLK4CSCMatrixTest, HueRotationByNinetyDegreesTurnsTheChromaPlane)
{
    VLK4CSCMatrix matrix(VLK4_CSCMatrix_Preset_UnityWithOffsets);
    // A quarter turn moves the second and third rows into each other and leaves the first row and
    // the offsets as they were. The diagonal should be the cosine of 90 degrees, the other two
    // places plus and minus its sine.
    matrix.SetHueRotate(90);
    EXPECT_NEAR(0.0, matrix.mCoef[1][1], 1e-9);
    EXPECT_NEAR(0.0, matrix.mCoef[2][2], 1e-9);
    EXPECT_NEAR(1.0, matrix.mCoef[1][2], 1e-12);
    EXPECT_NEAR(-1.0, matrix.mCoef[2][1], 1e-12);
    // The rotation's pi is 3.1415926536, a little above pi: the cosine is a little below 0.
    EXPECT_LT(matrix.mCoef[1][1], 0.0);
    EXPECT_EQ(1.0, matrix.mCoef[0][0]);
    EXPECT_EQ(0.0, matrix.mCoef[0][1]);
    EXPECT_EQ(2048, matrix.mPreOffset[0]);
    EXPECT_FALSE(matrix.IsUnityMatrix());
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, matrix.mPreset);
}

TEST(VLK4CSCMatrixTest, GainOffsetsAndProductsChangeWhatTheySayAndMakeTheMatrixCustom)
{
    VLK4CSCMatrix matrix(VLK4_CSCMatrix_Preset_YCbCr709ToRGBSMPTE);
    // The gains replace the diagonal and do not scale it: the old value 1.814148 in the middle
    // would otherwise become about 5.44 instead of 3. The other coefficients stay.
    matrix.SetGain(2, 3, 4);
    EXPECT_EQ(2.0, matrix.mCoef[0][0]);
    EXPECT_EQ(3.0, matrix.mCoef[1][1]);
    EXPECT_EQ(4.0, matrix.mCoef[2][2]);
    EXPECT_EQ(-0.183167, matrix.mCoef[0][1]);
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, matrix.mPreset);

    // Loading a preset into a used matrix discards the gains set above and the custom mark, so the
    // offsets below start from 2048, 16384, 16384.
    matrix.InitMatrix(VLK4_CSCMatrix_Preset_UnityWithOffsets);
    matrix.AddPreOffsets(32767, -1, 100);
    // The offsets are 16 bits wide: 34815 - 65536 = -30721. The sum is not clamped.
    EXPECT_EQ(-30721, matrix.mPreOffset[0]); // 2048 + 32767 wraps
    EXPECT_EQ(16383, matrix.mPreOffset[1]);
    EXPECT_EQ(16484, matrix.mPreOffset[2]);
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Custom, matrix.mPreset);
    matrix.SetPostOffsets(1, 2, 3);
    matrix.AddPostOffsets(-2, -2, -2);
    EXPECT_EQ(-1, matrix.mPostOffset[0]);
    EXPECT_EQ(0, matrix.mPostOffset[1]);
    EXPECT_EQ(1, matrix.mPostOffset[2]);

    // A new matrix starts as the identity, so only the upper left 2 x 2 corner needs values and
    // the third row and column stay out of the products.
    VLK4CSCMatrix a;
    a.mCoef[0][0] = 1;
    a.mCoef[0][1] = 2;
    a.mCoef[1][0] = 3;
    a.mCoef[1][1] = 4;
    VLK4CSCMatrix b;
    b.mCoef[0][0] = 0;
    b.mCoef[0][1] = 1;
    b.mCoef[1][0] = 1;
    b.mCoef[1][1] = 0;
    // This offset has to stay behind: the products combine coefficients only, as the check for 0
    // below shows.
    b.mPreOffset[0] = 7;
    VLK4CSCMatrix pre(a);
    // The argument goes on the right here and on the left in PostMultiply. With a = (1 2; 3 4),
    // swapping columns gives (2 1; 4 3) and swapping rows gives (3 4; 1 2), so a mixed-up order
    // cannot pass.
    pre.PreMultiply(b); // a x b swaps the columns
    EXPECT_EQ(2.0, pre.mCoef[0][0]);
    EXPECT_EQ(1.0, pre.mCoef[0][1]);
    EXPECT_EQ(4.0, pre.mCoef[1][0]);
    EXPECT_EQ(3.0, pre.mCoef[1][1]);
    EXPECT_EQ(1.0, pre.mCoef[2][2]);
    EXPECT_EQ(0, pre.mPreOffset[0]);
    VLK4CSCMatrix post(&a);
    post.PostMultiply(b); // b x a swaps the rows
    EXPECT_EQ(3.0, post.mCoef[0][0]);
    EXPECT_EQ(4.0, post.mCoef[0][1]);
    EXPECT_EQ(1.0, post.mCoef[1][0]);
    EXPECT_EQ(2.0, post.mCoef[1][1]);
}

TEST(VLK4CSCMatrixTest, ComparisonsLookAtCoefficientsAndOffsetsButNotThePreset)
{
    VLK4CSCMatrix unity(VLK4_CSCMatrix_Preset_Unity);
    VLK4CSCMatrix custom;
    EXPECT_TRUE(unity == custom);
    custom.mPostOffset[2] = 1;
    EXPECT_TRUE(unity != custom);
    // The operators see the changed offset, but IsEqual compares coefficients only.
    EXPECT_TRUE(unity.IsEqual(custom, 1e-9));
    custom.mCoef[2][0] = 0.001;
    // The difference has to be smaller than the tolerance; one that equals it counts as unequal.
    // The last two checks show the same with 0.5, which binary floating point holds exactly.
    EXPECT_FALSE(unity.IsEqual(custom, 0.001));
    EXPECT_TRUE(unity.IsEqual(custom, 0.0011));
    EXPECT_TRUE(unity.CoefEqual(1.0, 1.5, 0.6));
    EXPECT_FALSE(unity.CoefEqual(1.0, 1.5, 0.5));
}

} // namespace
