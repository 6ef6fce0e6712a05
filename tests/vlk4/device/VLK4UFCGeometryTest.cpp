// The converters' points, rectangles and transforms: sizes of unordered corners, clipping, composition,
// inversion and the presets.

#include "vlk4/device/VLK4UFCPoint2D.h"
#include "vlk4/device/VLK4UFCRect2D.h"
#include "vlk4/device/VLK4UFCTransform2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// A rectangle's two corner points in stored order, first point then second. Nothing sorts them, so
// x0 may be greater than x1; being an aggregate lets a check write its corners as {0, 0, 1, 1}.
struct Corners
{
    double x0, y0, x1, y1;
};

Corners Of(VLK4UFCRect2D& rect)
{
    Corners c{};
    rect.Get(c.x0, c.y0, c.x1, c.y1);
    return c;
}

// Compares corner by corner in stored order, so a rectangle with swapped corners does not match.
// The checks are non-fatal: one failure still lets the other coordinates be reported.
void ExpectCorners(const Corners& expected, VLK4UFCRect2D& rect)
{
    const Corners got = Of(rect);
    EXPECT_DOUBLE_EQ(expected.x0, got.x0);
    EXPECT_DOUBLE_EQ(expected.y0, got.y0);
    EXPECT_DOUBLE_EQ(expected.x1, got.x1);
    EXPECT_DOUBLE_EQ(expected.y1, got.y1);
}

TEST(VLK4UFCRect2DTest, DefaultIsTheUnitSquare)
{
    VLK4UFCRect2D rect;
    ExpectCorners({0, 0, 1, 1}, rect);
    EXPECT_EQ(1.0, rect.width());
    EXPECT_EQ(1.0, rect.height());
    double x = 0;
    double y = 0;
    EXPECT_EQ(2, rect.GetCenter(x, y));
    EXPECT_EQ(0.5, x);
    EXPECT_EQ(0.5, y);
}

// Sizes are absolute differences, |10 - 30| = 20 and |25 - 5| = 20, while the stored points keep
// their order. AddOffset therefore moves the points as given: 30 + 1 = 31 and 5 + 2 = 7 for the
// first, 10 - 3 = 7 and 25 - 4 = 21 for the second.
TEST(VLK4UFCRect2DTest, CornersInAnyOrderGiveAbsoluteSizesAndPerAxisExtremes)
{
    VLK4UFCRect2D rect(30.0, 5.0, 10.0, 25.0);
    EXPECT_EQ(20.0, rect.width());
    EXPECT_EQ(20.0, rect.height());
    EXPECT_EQ(10.0, rect.minX());
    EXPECT_EQ(30.0, rect.maxX());
    EXPECT_EQ(5.0, rect.minY());
    EXPECT_EQ(25.0, rect.maxY());
    rect.AddOffset(1.0, 2.0, -3.0, -4.0);
    ExpectCorners({31, 7, 7, 21}, rect);
}

TEST(VLK4UFCRect2DTest, ClipClampsEachCoordinate)
{
    struct Case
    {
        Corners rect;
        Corners clip;
        Corners expected;
    };
    const Case cases[] = {
        {{-5, 3, 50, 200}, {0, 0, 40, 100}, {0, 3, 40, 100}},
        {{10, 10, 20, 20}, {0, 0, 40, 100}, {10, 10, 20, 20}},
        // An inverted clip: below pt0 takes pt0, anything else the smaller of itself and pt1.
        {{-5, 50, 50, 5}, {40, 100, 0, 0}, {40, 100, 0, 100}},
    };
    // The inverted row traced: x0 -5 is below 40 and becomes 40, y0 50 is below 100 and becomes
    // 100, x1 50 is not below 40 and becomes min(50, 0) = 0, y1 5 is below 100 and becomes 100.
    for (const Case& c : cases)
    {
        VLK4UFCRect2D rect(c.rect.x0, c.rect.y0, c.rect.x1, c.rect.y1);
        VLK4UFCRect2D clip(c.clip.x0, c.clip.y0, c.clip.x1, c.clip.y1);
        EXPECT_EQ(2, rect.ClipRect(clip));
        ExpectCorners(c.expected, rect);
    }
}

TEST(VLK4UFCRect2DTest, NullArgumentsGiveMissingAndChangeNothing)
{
    VLK4UFCRect2D rect(1, 2, 3, 4);
    EXPECT_EQ(-6, rect.ClipRect(nullptr));
    // The cast picks the overload that takes a rectangle pointer.
    EXPECT_EQ(-6, rect.Set(static_cast<VLK4UFCRect2D*>(nullptr)));
    EXPECT_EQ(-6, rect.Set(nullptr, nullptr));
    VLK4UFCPoint2D point;
    EXPECT_EQ(-6, rect.Get(&point, nullptr));
    ExpectCorners({1, 2, 3, 4}, rect);
    EXPECT_EQ(-6, point.Set(static_cast<VLK4UFCPoint2D*>(nullptr)));
}

// Append applies the argument after the transform: scale 3 x 2 = 6, position 1 x 2 + 10 = 12.
// Prepend applies it before: the scale is again 6, but the position is 10 x 3 + 1 = 31.
TEST(VLK4UFCTransform2DTest, AppendAndPrependCompose)
{
    VLK4UFCTransform2D first;
    first.SetScale(3.0, 3.0);
    first.SetPosition(1.0, 1.0);
    VLK4UFCTransform2D second;
    second.SetScale(2.0, 2.0);
    second.SetPosition(10.0, 10.0);

    VLK4UFCTransform2D appended = first;
    EXPECT_EQ(2, appended.Append(&second));
    EXPECT_EQ(6.0, appended.GetHScale());
    EXPECT_EQ(12.0, appended.GetHPosition());
    EXPECT_EQ(12.0, appended.GetVPosition());

    VLK4UFCTransform2D prepended = first;
    EXPECT_EQ(2, prepended.Prepend(&second));
    EXPECT_EQ(6.0, prepended.GetVScale());
    EXPECT_EQ(31.0, prepended.GetHPosition());
    EXPECT_EQ(-6, prepended.Append(nullptr));
}

TEST(VLK4UFCTransform2DTest, InverseUndoesAndAZeroScaleRefuses)
{
    VLK4UFCTransform2D t;
    t.SetScale(4.0, 0.5);
    t.SetPosition(8.0, -2.0);
    double x = 0;
    double y = 0;
    // The position comes off before the division: (16 - 8) / 4 = 2 and (3 + 2) / 0.5 = 10. Invert
    // yields the same mapping as a transform, with scale 1 / 4 and positions -8 / 4 = -2 and 2 /
    // 0.5 = 4.
    ASSERT_EQ(2, t.InverseTransform(16.0, 3.0, x, y));
    EXPECT_EQ(2.0, x);
    EXPECT_EQ(10.0, y);
    ASSERT_EQ(2, t.Invert());
    EXPECT_EQ(0.25, t.GetHScale());
    EXPECT_EQ(-2.0, t.GetHPosition());
    EXPECT_EQ(4.0, t.GetVPosition());

    // One zero scale is enough to refuse the whole inversion, although the vertical scale of 1
    // could be inverted. Outputs are seeded with distinct values to show that a refusal writes
    // none of them.
    VLK4UFCTransform2D flat;
    flat.SetScale(0.0, 1.0);
    flat.SetPosition(3.0, 4.0);
    const VLK4UFCTransform2D before = flat;
    EXPECT_EQ(-2, flat.Invert());
    EXPECT_EQ(before, flat);
    x = 7.0;
    y = 9.0;
    EXPECT_EQ(-2, flat.InverseTransform(1.0, 1.0, x, y));
    EXPECT_EQ(7.0, x);
    EXPECT_EQ(9.0, y);
    VLK4UFCRect2D in(0, 0, 1, 1);
    VLK4UFCRect2D out(5, 6, 7, 8);
    EXPECT_EQ(-2, flat.InverseTransform(in, out));
    ExpectCorners({5, 6, 7, 8}, out);
}

TEST(VLK4UFCTransform2DTest, PresetsSetScalesAndZeroPositions)
{
    struct Case
    {
        VLK4UFCTransformPreset preset;
        double h;
        double v;
    };
    const Case cases[] = {
        {1, 1.0, 1.0},
        {3, 1.33333333, 1.0},
        {17, 1.333333333, 1.0},
        {23, 1.4222222222, 1.0},
        {28, 1.0, 1.4222222},
        {31, 1.0, 0.9374694675134343},
        {34, 1.0333506674830641, 0.9687347},
        {40, 0.99999999999999, 0.99999999999999},
    };
    for (const Case& c : cases)
    {
        VLK4UFCTransform2D t;
        // Non-zero positions first, so that the zeros below prove the preset overwrote them.
        t.SetPosition(5.0, 6.0);
        EXPECT_EQ(2, t.SetTransform(c.preset));
        // The comparison is exact, so each table literal must keep its number of digits:
        // 1.33333333 and 1.333333333 are different doubles.
        EXPECT_EQ(c.h, t.GetHScale()) << c.preset;
        EXPECT_EQ(c.v, t.GetVScale()) << c.preset;
        EXPECT_EQ(0.0, t.GetHPosition()) << c.preset;
        EXPECT_EQ(0.0, t.GetVPosition()) << c.preset;
    }
    EXPECT_NE(1.0, VLK4UFCTransform2D(40).GetHScale());
    // Numbers outside the presets still return 2, but leave scales and positions as they were.
    for (VLK4UFCTransformPreset none : {0u, 41u})
    {
        VLK4UFCTransform2D t;
        t.SetScale(2.0, 3.0);
        t.SetPosition(5.0, 6.0);
        const VLK4UFCTransform2D before = t;
        EXPECT_EQ(2, t.SetTransform(none));
        EXPECT_EQ(before, t);
    }
}

TEST(VLK4UFCTransform2DTest, NaNNeverComparesEqual)
{
    VLK4UFCTransform2D a;
    a.SetHScale(std::numeric_limits<double>::quiet_NaN());
    VLK4UFCTransform2D b = a;
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);
    EXPECT_TRUE(VLK4UFCTransform2D() == VLK4UFCTransform2D(1));
}

// Each point maps on its own: x gives 0 x 2 + 1 = 1 and 4 x 2 + 1 = 9, y gives 0 x -1 + 10 = 10
// and 3 x -1 + 10 = 7. The negative scale leaves y0 above y1, and the result is not sorted again.
TEST(VLK4UFCTransform2DTest, RectanglesTransformCornerByCorner)
{
    VLK4UFCTransform2D t;
    t.SetScale(2.0, -1.0);
    t.SetPosition(1.0, 10.0);
    VLK4UFCRect2D in(0, 0, 4, 3);
    VLK4UFCRect2D out;
    ASSERT_EQ(2, t.Transform(in, out));
    ExpectCorners({1, 10, 9, 7}, out);
    EXPECT_EQ(-6, t.Transform(static_cast<VLK4UFCRect2D*>(nullptr), &out));
}

} // namespace
