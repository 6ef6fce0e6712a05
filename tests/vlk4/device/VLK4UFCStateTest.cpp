// The converter state: defaults, positions and crops as fractions, freeze selection, equality, and the
// register values worked out by hand for a few conversions.

#include "vlk4/device/VLK4UFCState.h"

#include <gtest/gtest.h>

namespace
{

// Opens the derived register values to the checks; can make the source picture one pixel wide.
class Probe : public VLK4UFCState
{
public:
    using VLK4UFCState::VLK4UFCState;

    using VLK4UFCState::mColorMatrix;
    using VLK4UFCState::mCropBottomPosition;
    using VLK4UFCState::mCropLeftPosition;
    using VLK4UFCState::mCropRightPosition;
    using VLK4UFCState::mCropTopPosition;
    using VLK4UFCState::mDeinterlaceMode;
    using VLK4UFCState::mDestinationTopCrop;
    using VLK4UFCState::mFrameRateConvertMode;
    using VLK4UFCState::mHFilterMode;
    using VLK4UFCState::mHFilterSelectValue;
    using VLK4UFCState::mHFirstWriteC;
    using VLK4UFCState::mHFirstWriteY;
    using VLK4UFCState::mHIncrementC;
    using VLK4UFCState::mHIncrementY;
    using VLK4UFCState::mHOffsetC;
    using VLK4UFCState::mHOffsetY;
    using VLK4UFCState::mHPosition;
    using VLK4UFCState::mHProcessingMode;
    using VLK4UFCState::mMotionDetectMode;
    using VLK4UFCState::mNumReadStreams;
    using VLK4UFCState::mProcessingOrder;
    using VLK4UFCState::mSyncFinalHPhase;
    using VLK4UFCState::mSyncFinalVPhase;
    using VLK4UFCState::mSyncMidHPhase;
    using VLK4UFCState::mSyncMidVPhase;
    using VLK4UFCState::mSyncOutHPhase;
    using VLK4UFCState::mSyncOutVPhase;
    using VLK4UFCState::mVFilterMode;
    using VLK4UFCState::mVFilterSelectValue;
    using VLK4UFCState::mVFirstWriteLimit;
    using VLK4UFCState::mVFirstWriteLowerField;
    using VLK4UFCState::mVFirstWriteUpperField;
    using VLK4UFCState::mVIncrementLowerField;
    using VLK4UFCState::mVIncrementUpperField;
    using VLK4UFCState::mVOffsetLowerField;
    using VLK4UFCState::mVOffsetUpperField;
    using VLK4UFCState::mVPosition;
    using VLK4UFCState::mVProcessingMode;
    using VLK4UFCState::mVRowBytes;

    // Takes effect at the next calculation after it is set. A calculation made while the base
    // class is being constructed cannot see it, as virtual calls then still reach the base
    // version.
    bool onePixelSource = false;

protected:
    // Lets the base class fill in both sizes, then replaces the width for the source alone. Source
    // and destination are told apart by address, so this works only when the caller passes the
    // member itself; a copy of the source configuration would keep its real width.
    void GetPictureSize(const VLK4VideoConfiguration& configuration, unsigned& width,
                        unsigned& height) const override
    {
        VLK4UFCState::GetPictureSize(configuration, width, height);
        if (onePixelSource && &configuration == &mSourceConfiguration)
        {
            width = 1;
        }
    }
};

// Past the formats: no picture size and no raster.
constexpr VLK4VideoFormat cNoFormat = static_cast<VLK4VideoFormat>(5000);

// Builds a state whose derived values can be read at once, as the tests do without calling
// CalculateTransform first. The two configurations are locals that end with this call, while the
// returned state goes on being used.
Probe Make(VLK4VideoFormat source, VLK4VideoFormat destination)
{
    VLK4VideoConfiguration s(source);
    VLK4VideoConfiguration d(destination);
    return Probe(&s, &d);
}

TEST(VLK4UFCStateTest, TheDefaultStateConverts1080iToItself)
{
    Probe state;
    VLK4VideoConfiguration source;
    VLK4VideoConfiguration destination;
    // Starts as true so that the false read back shows the getter wrote it. The outputs below are
    // likewise seeded with values other than the expected ones.
    bool flag = true;
    ASSERT_EQ(2, state.GetSourceVideoConfig(&source, &flag));
    EXPECT_FALSE(flag);
    ASSERT_EQ(2, state.GetDestinationVideoConfig(&destination, &flag));
    EXPECT_FALSE(flag);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    source.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2997, format);
    destination.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1920x1080i_2997, format);

    double value = -1.0;
    state.GetHScale(value);
    EXPECT_EQ(1.0, value);
    state.GetVPosition(value);
    EXPECT_EQ(0.0, value);
    bool autoScale = false;
    state.GetAutoScaleMode(autoScale);
    EXPECT_TRUE(autoScale);
    VLK4UFCFreezeSelect freeze = VLK4_UFC_FreezeSelect_FreezeField;
    state.GetFreeze(freeze);
    EXPECT_EQ(VLK4_UFC_FreezeSelect_NoFreeze, freeze);
    VLK4UFCFreezeLastGoodFrame lastGood = VLK4_UFC_FreezeLastGoodFrame_Off;
    state.GetFreezeLastGoodFrame(lastGood);
    EXPECT_EQ(VLK4_UFC_FreezeLastGoodFrame_On, lastGood);

    // A line of 4400 internal clocks holds a 1920-pixel source line: vertical first, rows of 1920 pixels.
    EXPECT_EQ(VLK4_UFC_ProcessingOrder_VFirst, state.mProcessingOrder);
    // The value is one less than the row's size: floor((1920 + 5) / 6) x 16 = 5120, less 1.
    EXPECT_EQ(5119u, state.mVRowBytes);
    EXPECT_EQ(VLK4_UFC_FrameRateConvertMode_F2Increment, state.mFrameRateConvertMode);
    EXPECT_TRUE(state.mColorMatrix.IsUnityMatrix());

    EXPECT_EQ(VLK4_UFC_ProcessingMode_Upscale, state.mHProcessingMode);
    EXPECT_EQ(VLK4_UFC_HFilterMode_Interpolator, state.mHFilterMode);
    EXPECT_EQ(1.0, state.mHFilterSelectValue);
    EXPECT_EQ(1.0, state.mHIncrementY);
    EXPECT_EQ(1.0, state.mHIncrementC);
    // With the picture at position 0 and unity scale, the offsets are just the fixed lead of the
    // interpolator, 20 for luma and 6 for chroma. A moved picture adds its own share to them.
    EXPECT_EQ(-20.0, state.mHOffsetY);
    EXPECT_EQ(-6.0, state.mHOffsetC);
    EXPECT_EQ(0, state.mHFirstWriteY);
    EXPECT_EQ(0, state.mHFirstWriteC);

    // Interlaced in and out at unity: a four-field de-interlacing upscale, a field's step being two lines.
    EXPECT_EQ(VLK4_UFC_ProcessingMode_Upscale, state.mVProcessingMode);
    EXPECT_EQ(VLK4_UFC_VFilterMode_InterpolateFrame, state.mVFilterMode);
    EXPECT_EQ(VLK4_UFC_DeinterlaceMode_DVerticalAverage, state.mDeinterlaceMode);
    EXPECT_EQ(VLK4_UFC_MotionDetectMode_FourField, state.mMotionDetectMode);
    EXPECT_EQ(4u, state.mNumReadStreams);
    EXPECT_EQ(2.0, state.mVIncrementUpperField);
    EXPECT_EQ(2.0, state.mVIncrementLowerField);
    // The lower field starts half a step after the upper one: the step is 2, so -6 + 1 = -5.
    EXPECT_EQ(-6.0, state.mVOffsetUpperField);
    EXPECT_EQ(-5.0, state.mVOffsetLowerField);

    EXPECT_EQ(0.0, state.mCropLeftPosition);
    // The right and bottom crops are one past the last pixel: 1919 x 1 + 0 + 1 = 1920, and 1079 +
    // 1 = 1080.
    EXPECT_EQ(1920.0, state.mCropRightPosition);
    EXPECT_EQ(0.0, state.mCropTopPosition);
    EXPECT_EQ(1080.0, state.mCropBottomPosition);

    // 4400 clocks a line, line 1 is the block's line 3: 4400 - 100 - 1920 + 2 x 4400 = 11180 is line 2,
    // clock 2380, moved on by the 1920 active pixels; the output 72 clocks later.
    EXPECT_EQ(4301u, state.mSyncFinalHPhase);
    EXPECT_EQ(3u, state.mSyncFinalVPhase);
    EXPECT_EQ(4373u, state.mSyncOutHPhase);
    EXPECT_EQ(3u, state.mSyncOutVPhase);
    EXPECT_EQ(4373u, state.mSyncMidHPhase);
    EXPECT_EQ(4u, state.mSyncMidVPhase);
}

// Clear puts fixed defaults into the derived values as well and does not calculate them for the
// pair it keeps. The right crop shows it: 1919 lies beyond the 1280-pixel destination. The
// configurations survive, as the destination format read back at the end confirms.
TEST(VLK4UFCStateTest, ClearRestoresTheDefaultsAndKeepsTheConfigurations)
{
    Probe state = Make(VLK4_VideoFormat_720x486i_2997, VLK4_VideoFormat_1280x720p_5994);
    state.SetHScale(0.5);
    state.SetFreeze(VLK4_UFC_FreezeSelect_FreezeField);
    state.Clear();
    double scale = 0.0;
    state.GetHScale(scale);
    EXPECT_EQ(1.0, scale);
    VLK4UFCFreezeSelect freeze = VLK4_UFC_FreezeSelect_FreezeField;
    state.GetFreeze(freeze);
    EXPECT_EQ(VLK4_UFC_FreezeSelect_NoFreeze, freeze);
    EXPECT_EQ(-2.0, state.mHOffsetY);
    EXPECT_EQ(-20.0, state.mHOffsetC);
    EXPECT_EQ(1919.0, state.mCropRightPosition);
    EXPECT_EQ(1936u + 72u, state.mSyncOutHPhase);
    EXPECT_EQ(VLK4_UFC_FrameRateConvertMode_F2Hold, state.mFrameRateConvertMode);
    VLK4VideoConfiguration destination;
    state.GetDestinationVideoConfig(&destination, nullptr);
    VLK4VideoFormat format = VLK4_VideoFormat_Unknown;
    destination.GetVideoFormat(format);
    EXPECT_EQ(VLK4_VideoFormat_1280x720p_5994, format);
}

// Setters multiply a fraction by the picture's size and getters divide it out again, so the stored
// values are in pixels or lines. Each setter is checked on the stored value, the getter or both.
TEST(VLK4UFCStateTest, PositionsAndCropsAreFractionsOfTheirPicture)
{
    Probe state = Make(VLK4_VideoFormat_720x486i_2997, VLK4_VideoFormat_1280x720p_5994);
    double fraction = 0.0;
    state.SetHPosition(0.25);
    // 0.25 x 1280.
    EXPECT_EQ(320.0, state.mHPosition);
    state.GetHPosition(fraction);
    EXPECT_EQ(0.25, fraction);

    state = Make(VLK4_VideoFormat_720x486i_2997, VLK4_VideoFormat_1920x1080i_2997);
    state.SetVPosition(0.1);
    // The vertical position is stored with its sign turned: 0.1 x 1080 = 108 is kept as -108. The
    // getter turns it back, so callers see the fraction they set.
    EXPECT_DOUBLE_EQ(-108.0, state.mVPosition);
    state.GetVPosition(fraction);
    EXPECT_DOUBLE_EQ(0.1, fraction);
    state.SetDestinationTopCrop(0.5);
    EXPECT_EQ(540.0, state.mDestinationTopCrop);
    state.GetDestinationTopCrop(fraction);
    EXPECT_EQ(0.5, fraction);
    // Source crops scale by the 720 x 486 source.
    ASSERT_EQ(2, state.SetCrops(0.5, 0.25, 0.5, 0.25));
    state.GetRightCrop(fraction);
    EXPECT_EQ(0.25, fraction);
    state.GetTopCrop(fraction);
    EXPECT_EQ(0.5, fraction);
    state.ClearCrops();
    state.GetLeftCrop(fraction);
    EXPECT_EQ(0.0, fraction);

    // A destination without a picture size has nothing to take a fraction of.
    VLK4VideoConfiguration none(cNoFormat);
    // The configuration is taken over even though -11 is returned, which the following lines
    // depend on. The fraction is then multiplied by a size of 0 and lost, and the getter answers 0
    // instead of dividing by that size.
    EXPECT_EQ(-11, state.SetDestinationVideoConfig(&none, false));
    state.SetHPosition(0.25);
    EXPECT_EQ(0.0, state.mHPosition);
    fraction = 7.0;
    state.GetHPosition(fraction);
    EXPECT_EQ(0.0, fraction);
}

// A new selection replaces the previous one, so FreezeFrame after FreezeField reads back as
// FreezeFrame alone. A value outside the enumeration is refused with -4 and the selection in force
// stays.
TEST(VLK4UFCStateTest, FreezeSelection)
{
    Probe state;
    VLK4UFCFreezeSelect select = VLK4_UFC_FreezeSelect_NoFreeze;
    ASSERT_EQ(2, state.SetFreeze(VLK4_UFC_FreezeSelect_FreezeField));
    state.GetFreeze(select);
    EXPECT_EQ(VLK4_UFC_FreezeSelect_FreezeField, select);
    EXPECT_EQ(-4, state.SetFreeze(static_cast<VLK4UFCFreezeSelect>(4)));
    state.GetFreeze(select);
    EXPECT_EQ(VLK4_UFC_FreezeSelect_FreezeField, select);
    ASSERT_EQ(2, state.SetFreeze(VLK4_UFC_FreezeSelect_FreezeFrame));
    state.GetFreeze(select);
    EXPECT_EQ(VLK4_UFC_FreezeSelect_FreezeFrame, select);
    ASSERT_EQ(2, state.SetFreeze(VLK4_UFC_FreezeSelect_NoFreeze));
    state.GetFreeze(select);
    EXPECT_EQ(VLK4_UFC_FreezeSelect_NoFreeze, select);
}

// Derived values take no part in the comparison, so two states can be equal while their register
// values differ. The last-good-frame setting is left out too, although it has a setter of its own.
TEST(VLK4UFCStateTest, EqualityLooksAtTheUsersParametersOnly)
{
    Probe a;
    Probe b;
    EXPECT_TRUE(a == b);
    b.SetFreezeLastGoodFrame(VLK4_UFC_FreezeLastGoodFrame_Off);
    b.mHIncrementY = 3.0;
    b.mSyncMidHPhase = 7;
    b.mColorMatrix.InitMatrix(VLK4_CSCMatrix_Preset_YCbCr601ToYCbCr709);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);

    b.SetFilmCadenceHack(true);
    EXPECT_TRUE(a != b);
    // Each change is undone before the next, so that every inequality has a single cause. The
    // equality check further down confirms that nothing was left over.
    b.SetFilmCadenceHack(false);
    b.SetHFilterBias(0.125);
    EXPECT_TRUE(a != b);
    b.SetHFilterBias(0.0);
    b.SetDestinationTwoFrameCadenceFlag(true);
    EXPECT_TRUE(a != b);
    b.SetDestinationTwoFrameCadenceFlag(false);
    EXPECT_TRUE(a == b);
    VLK4VideoConfiguration other(VLK4_VideoFormat_1920x1080i_2500);
    b.SetSourceVideoConfig(&other, false);
    EXPECT_TRUE(a != b);
}

// The shrunk picture is centred, and its first write, offset and crops all follow from that one
// position. The offset is the distance from the position to the first written pixel in source
// steps: (479 - 479.75) / 0.5 = -1.5.
TEST(VLK4UFCStateTest, HalfWidthDownscaleWithoutAutoScale)
{
    Probe state;
    state.SetAutoScaleMode(false);
    state.SetHScale(0.5);
    ASSERT_EQ(2, state.CalculateTransform());
    EXPECT_EQ(VLK4_UFC_ProcessingMode_Downscale, state.mHProcessingMode);
    EXPECT_EQ(VLK4_UFC_HFilterMode_Filter, state.mHFilterMode);
    EXPECT_EQ(0.5, state.mHFilterSelectValue);
    EXPECT_EQ(2.0, state.mHIncrementY);
    EXPECT_EQ(2.0, state.mHIncrementC);
    // Centred: 959.5 - 959.5 x 0.5 = 479.75 for luma, half that for chroma; the first writes two filter
    // taps ahead, rounded up.
    EXPECT_EQ(479, state.mHFirstWriteY);
    // Chroma leads by one tap, not two: its position is 479.75 / 2 = 239.875, and ceil(239.875 - 1
    // x 0.5) = 240. The offset follows as (240 - 239.875) / 0.5 = 0.25.
    EXPECT_EQ(240, state.mHFirstWriteC);
    EXPECT_EQ(-1.5, state.mHOffsetY);
    EXPECT_EQ(0.25, state.mHOffsetC);
    EXPECT_EQ(479.75, state.mCropLeftPosition);
    // 1919 x 0.5 + 479.75 + 1.
    EXPECT_EQ(1440.25, state.mCropRightPosition);
    EXPECT_EQ(0.0, state.mCropTopPosition);
    EXPECT_EQ(1080.0, state.mCropBottomPosition);
}

// With both pictures progressive, the two fields carry the same values and the first-write limit
// is that same line. The offset is (269 - 269.75) / 0.5 = -1.5, as in the horizontal direction.
TEST(VLK4UFCStateTest, HalfHeightProgressiveDownscale)
{
    Probe state = Make(VLK4_VideoFormat_1920x1080p_2500, VLK4_VideoFormat_1920x1080p_2500);
    state.SetVScale(0.5);
    ASSERT_EQ(2, state.CalculateTransform());
    EXPECT_EQ(VLK4_UFC_ProcessingMode_Downscale, state.mVProcessingMode);
    EXPECT_EQ(VLK4_UFC_VFilterMode_Filter, state.mVFilterMode);
    EXPECT_EQ(0.5, state.mVFilterSelectValue);
    EXPECT_EQ(VLK4_UFC_DeinterlaceMode_VVerticalAverage, state.mDeinterlaceMode);
    EXPECT_EQ(VLK4_UFC_MotionDetectMode_Off, state.mMotionDetectMode);
    EXPECT_EQ(2u, state.mNumReadStreams);
    // y = 539.5 - 539.5 x 0.5 = 269.75; ceil(269.75 - 2 x 0.5) = 269.
    EXPECT_EQ(269, state.mVFirstWriteUpperField);
    EXPECT_EQ(269, state.mVFirstWriteLowerField);
    EXPECT_EQ(269, state.mVFirstWriteLimit);
    EXPECT_EQ(-1.5, state.mVOffsetUpperField);
    EXPECT_EQ(-1.5, state.mVOffsetLowerField);
    EXPECT_EQ(2.0, state.mVIncrementUpperField);
    EXPECT_EQ(2.0, state.mVIncrementLowerField);
    EXPECT_EQ(269.75, state.mCropTopPosition);
    EXPECT_EQ(810.25, state.mCropBottomPosition); // 1079 x 0.5 + 269.75, plus 1
}

// The direction is chosen from the scale as given, so 0.99999999999999 is a downscale where
// exactly 1.0 is an upscale. The scale is then snapped, which makes the increments exactly 1.0.
// That path differs in its filter leads: two luma taps and one chroma tap before pixel 0 give
// first writes of -2 and -1.
TEST(VLK4UFCStateTest, JustBelowUnitySnapsToUnityAsADownscale)
{
    VLK4VideoConfiguration source(VLK4_VideoFormat_1920x1080i_2997);
    VLK4VideoConfiguration destination(VLK4_VideoFormat_1920x1080i_2997);
    VLK4UFCTransform2D nearlyUnity(40);
    Probe state(&source, &destination, &nearlyUnity);
    ASSERT_EQ(2, state.CalculateTransform());
    EXPECT_EQ(VLK4_UFC_ProcessingMode_Downscale, state.mHProcessingMode);
    EXPECT_EQ(1.0, state.mHIncrementY);
    EXPECT_EQ(1.0, state.mHIncrementC);
    EXPECT_EQ(-2, state.mHFirstWriteY);
    EXPECT_EQ(-1, state.mHFirstWriteC);
    EXPECT_EQ(-2.0, state.mHOffsetY);
    EXPECT_EQ(-1.0, state.mHOffsetC);

    // Interlaced to interlaced: the snap counts vertically too, the filter following 1.5 x the scale,
    // softened by 1.4 for the interlaced destination: 1 + 0.5 x 1.4.
    EXPECT_EQ(VLK4_UFC_ProcessingMode_Downscale, state.mVProcessingMode);
    // 1.5 x 1 = 1.5 lies 0.5 above unity, and only that excess is multiplied by 1.4.
    EXPECT_DOUBLE_EQ(1.7, state.mVFilterSelectValue);
    EXPECT_EQ(VLK4_UFC_MotionDetectMode_On, state.mMotionDetectMode);
    EXPECT_EQ(1u, state.mNumReadStreams);
    EXPECT_EQ(1.0, state.mVIncrementUpperField);
    // Two taps ahead in each field: field line -2 is frame line -4 (upper) and -3 (lower).
    EXPECT_EQ(-2, state.mVFirstWriteUpperField);
    EXPECT_EQ(-2, state.mVFirstWriteLowerField);
    // The limit is in frame lines and is the smaller of the two fields' first lines: min(2 x -2, 2
    // x -2 + 1) = -4.
    EXPECT_EQ(-4, state.mVFirstWriteLimit);
    EXPECT_EQ(-2.0, state.mVOffsetUpperField);
    EXPECT_EQ(-2.0, state.mVOffsetLowerField);
}

// An interlaced source offers half the frame's lines in each field, so the vertical scale has to
// fall below one half before lines are really dropped. 0.6 is therefore still an upscale with four
// read streams, and 0.4 a downscale.
TEST(VLK4UFCStateTest, InterlacedToProgressiveNeedsHalfTheLinesToDownscale)
{
    Probe state = Make(VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoFormat_1920x1080p_2997);
    state.SetVScale(0.6);
    ASSERT_EQ(2, state.CalculateTransform());
    EXPECT_EQ(VLK4_UFC_ProcessingMode_Upscale, state.mVProcessingMode);
    EXPECT_EQ(VLK4_UFC_VFilterMode_InterpolateFrame, state.mVFilterMode);
    EXPECT_EQ(VLK4_UFC_DeinterlaceMode_DVerticalAverage, state.mDeinterlaceMode);
    EXPECT_EQ(VLK4_UFC_MotionDetectMode_FourField, state.mMotionDetectMode);
    EXPECT_EQ(4u, state.mNumReadStreams);
    EXPECT_DOUBLE_EQ(0.6, state.mVFilterSelectValue);
    // y = 539.5 - 539.5 x 0.6 = 215.8; upper -215.8 / 0.6 - 6, lower half a step (1 / 1.2) later.
    EXPECT_NEAR(1.0 / 0.6, state.mVIncrementUpperField, 1e-12);
    // 215.8 / 0.6 = 359.667, and the interpolator's lead of 6 brings it to -365.667. The lower
    // field adds 0.833 to that. Neither quotient is exact in binary, hence the tolerance.
    EXPECT_NEAR(-365.666666666667, state.mVOffsetUpperField, 1e-9);
    EXPECT_NEAR(-364.833333333333, state.mVOffsetLowerField, 1e-9);

    state.SetVScale(0.4);
    ASSERT_EQ(2, state.CalculateTransform());
    EXPECT_EQ(VLK4_UFC_ProcessingMode_Downscale, state.mVProcessingMode);
    // The filter value equals the one checked at scale 0.6 by coincidence: there it is the scale
    // itself, here 1.5 times the scale. It cannot tell the two branches apart, but the processing
    // mode can.
    EXPECT_DOUBLE_EQ(0.6, state.mVFilterSelectValue); // follows 1.5 x 0.4
    EXPECT_EQ(VLK4_UFC_MotionDetectMode_On, state.mMotionDetectMode);
}

// With a frozen field, the lower field loses its half-step shift and starts at -6 like the upper
// one. Freezing a whole frame brings the shift back, since both fields are then available.
TEST(VLK4UFCStateTest, AFrozenFieldReadsBothFieldsFromOneLine)
{
    Probe state;
    EXPECT_EQ(-5.0, state.mVOffsetLowerField);
    state.SetFreeze(VLK4_UFC_FreezeSelect_FreezeField);
    ASSERT_EQ(2, state.CalculateTransform());
    EXPECT_EQ(-6.0, state.mVOffsetUpperField);
    EXPECT_EQ(-6.0, state.mVOffsetLowerField);
    state.SetFreeze(VLK4_UFC_FreezeSelect_FreezeFrame);
    ASSERT_EQ(2, state.CalculateTransform());
    EXPECT_EQ(-5.0, state.mVOffsetLowerField);
}

// The rows are as wide as the picture at the point between the two passes. Vertical first stores
// source lines of 1920 pixels; horizontal first stores lines already scaled to the destination's
// 1280.
TEST(VLK4UFCStateTest, RowBytesFollowTheProcessingOrder)
{
    Probe state = Make(VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoFormat_1280x720p_5994);
    EXPECT_EQ(VLK4_UFC_ProcessingOrder_VFirst, state.mProcessingOrder);
    EXPECT_EQ(5119u, state.mVRowBytes);
    // floor(1285 / 6) x 16 = 3424, up to 3456.
    ASSERT_EQ(2, state.SetProcessingOrder(VLK4_UFC_ProcessingOrder_HFirst));
    EXPECT_EQ(3455u, state.mVRowBytes);
    VLK4UFCProcessingOrder order = VLK4_UFC_ProcessingOrder_VFirst;
    state.GetProcessingOrder(order);
    EXPECT_EQ(VLK4_UFC_ProcessingOrder_HFirst, order);
    // Whether vertical first is possible does not depend on the order now selected.
    EXPECT_TRUE(state.CanDoVFirst());
}

// One conversion and its expected mode. The first flag goes with the source configuration, the
// second with the destination configuration.
struct ModeCase
{
    VLK4VideoFormat source;
    bool progressiveFromInterlace;
    VLK4VideoFormat destination;
    bool cadence;
    VLK4UFCFrameRateConvertMode mode;
};

TEST(VLK4UFCStateTest, FrameRateConvertModeByVideoType)
{
    constexpr VLK4VideoFormat i25 = VLK4_VideoFormat_1920x1080i_2500;
    constexpr VLK4VideoFormat psf25 = VLK4_VideoFormat_1920x1080psf_2500;
    constexpr VLK4VideoFormat p25 = VLK4_VideoFormat_1920x1080p_2500;
    constexpr VLK4VideoFormat p50 = VLK4_VideoFormat_1920x1080p_5000;
    constexpr VLK4VideoFormat p720 = VLK4_VideoFormat_1280x720p_5000;
    // Pairs of rows that differ in a single flag show what it decides. i25 to p720 changes from
    // TrackSource to F2Increment with cadence; p50 to i25 changes from TrackSource to F2_2xTo1x
    // with progressiveFromInterlace.
    const ModeCase cases[] = {
        {i25, false, i25, false, VLK4_UFC_FrameRateConvertMode_F2Increment},
        {i25, false, psf25, false, VLK4_UFC_FrameRateConvertMode_F2Hold},
        {i25, false, p720, false, VLK4_UFC_FrameRateConvertMode_TrackSource},
        {i25, false, p720, true, VLK4_UFC_FrameRateConvertMode_F2Increment},
        {psf25, false, p720, true, VLK4_UFC_FrameRateConvertMode_F2Hold},
        {p25, false, i25, false, VLK4_UFC_FrameRateConvertMode_F2Swap},
        {p25, false, p50, false, VLK4_UFC_FrameRateConvertMode_F2Hold},
        {p50, false, i25, false, VLK4_UFC_FrameRateConvertMode_TrackSource},
        {p50, false, psf25, false, VLK4_UFC_FrameRateConvertMode_F2Swap},
        {p50, true, i25, false, VLK4_UFC_FrameRateConvertMode_F2_2xTo1x},
        {p50, true, psf25, false, VLK4_UFC_FrameRateConvertMode_F2_2xTo1xHold},
        {p50, true, p25, false, VLK4_UFC_FrameRateConvertMode_F2_2xTo1x},
        {p50, true, p720, false, VLK4_UFC_FrameRateConvertMode_TrackSource},
        {p50, true, p720, true, VLK4_UFC_FrameRateConvertMode_F2_2xTo1x},
    };
    for (const ModeCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.source << " " << c.progressiveFromInterlace << " to "
                                        << c.destination << " " << c.cadence);
        VLK4VideoConfiguration source(c.source);
        VLK4VideoConfiguration destination(c.destination);
        Probe state;
        // After this call the source is still paired with the default destination. The mode that
        // counts is the one left by the next call, once both ends are set.
        state.SetSourceVideoConfig(&source, c.progressiveFromInterlace);
        state.SetDestinationVideoConfig(&destination, c.cadence);
        // The setters have already stored the mode; the direct query must come to the same choice
        // from the same configurations.
        EXPECT_EQ(c.mode, state.mFrameRateConvertMode);
        EXPECT_EQ(c.mode, state.FindBestFrameRateConvertMode());
    }
    // The types behind the table: 1 for interlaced, 2 for segmented frames, 3 for progressive at
    // 25 and 4 for progressive at 50. The size plays no part in these four rows, as the 720-line
    // format is told apart by its rate.
    EXPECT_EQ(4u, VLK4UFCState::GetVideoType(VLK4VideoConfiguration(p720)));
    EXPECT_EQ(3u, VLK4UFCState::GetVideoType(VLK4VideoConfiguration(p25)));
    EXPECT_EQ(2u, VLK4UFCState::GetVideoType(VLK4VideoConfiguration(psf25)));
    EXPECT_EQ(1u, VLK4UFCState::GetVideoType(VLK4VideoConfiguration(i25)));
}

// The matrix depends on the pair and not on one end: the same 720 x 486 source needs a conversion
// for a 1080-line destination and none for a 720 x 486 one.
TEST(VLK4UFCStateTest, ColourMatrixBetweenStandardAndHighDefinition)
{
    Probe up = Make(VLK4_VideoFormat_720x486i_2997, VLK4_VideoFormat_1920x1080i_2997);
    EXPECT_EQ(VLK4_CSCMatrix_Preset_YCbCr601ToYCbCr709, up.mColorMatrix.mPreset);
    EXPECT_FALSE(up.mColorMatrix.IsUnityMatrix());
    Probe down = Make(VLK4_VideoFormat_1920x1080i_2997, VLK4_VideoFormat_720x486i_2997);
    EXPECT_EQ(VLK4_CSCMatrix_Preset_YCbCr709ToYCbCr601, down.mColorMatrix.mPreset);
    Probe same = Make(VLK4_VideoFormat_720x486i_2997, VLK4_VideoFormat_720x486i_2997);
    EXPECT_EQ(VLK4_CSCMatrix_Preset_Unity, same.mColorMatrix.mPreset);
}

// A combination of modes and the number of read streams it must lead to.
struct StreamCase
{
    VLK4UFCProcessingMode vertical;
    VLK4UFCDeinterlaceMode deinterlace;
    VLK4UFCMotionDetectMode motion;
    unsigned streams;
};

TEST(VLK4UFCStateTest, ReadStreamsFollowTheDeinterlacer)
{
    constexpr VLK4UFCProcessingMode up = VLK4_UFC_ProcessingMode_Upscale;
    constexpr VLK4UFCProcessingMode down = VLK4_UFC_ProcessingMode_Downscale;
    // With motion detection off, vertical average takes 2 streams and temporal median 3. With it
    // on, average, vertical-temporal and temporal median take 1, 2 and 3. ThreeField and FourField
    // take 3 and 4, even with a vertical average that would otherwise need fewer.
    const StreamCase cases[] = {
        {up, VLK4_UFC_DeinterlaceMode_VTemporalMedian, VLK4_UFC_MotionDetectMode_Off, 3},
        {up, VLK4_UFC_DeinterlaceMode_DTemporalMedian, VLK4_UFC_MotionDetectMode_Off, 3},
        {up, VLK4_UFC_DeinterlaceMode_DVerticalAverage, VLK4_UFC_MotionDetectMode_Off, 2},
        {up, VLK4_UFC_DeinterlaceMode_VVerticalAverage, VLK4_UFC_MotionDetectMode_FourField, 4},
        {up, VLK4_UFC_DeinterlaceMode_VVerticalAverage, VLK4_UFC_MotionDetectMode_On, 1},
        {up, VLK4_UFC_DeinterlaceMode_VVerticalTemporalMedian, VLK4_UFC_MotionDetectMode_On, 2},
        {up, VLK4_UFC_DeinterlaceMode_VTemporalMedian, VLK4_UFC_MotionDetectMode_On, 3},
        {up, VLK4_UFC_DeinterlaceMode_DVerticalAverage, VLK4_UFC_MotionDetectMode_On, 1},
        {up, VLK4_UFC_DeinterlaceMode_DVerticalTemporalMedian, VLK4_UFC_MotionDetectMode_On, 2},
        {up, VLK4_UFC_DeinterlaceMode_DTemporalMedian, VLK4_UFC_MotionDetectMode_On, 3},
        {up, VLK4_UFC_DeinterlaceMode_VVerticalAverage, VLK4_UFC_MotionDetectMode_ThreeField, 3},
        // The default state's source is interlaced: a downscale reads one stream.
        {down, VLK4_UFC_DeinterlaceMode_VVerticalAverage, VLK4_UFC_MotionDetectMode_Off, 1},
    };
    for (const StreamCase& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.vertical << " " << c.deinterlace << " " << c.motion);
        Probe state;
        // The vertical mode is written directly, before the setters that count the streams. A
        // CalculateTransform here would derive it again from the scales and undo the row's choice.
        state.mVProcessingMode = c.vertical;
        state.SetDeinterlaceMode(c.deinterlace);
        ASSERT_EQ(2, state.SetMotionDetectMode(c.motion));
        EXPECT_EQ(c.streams, state.mNumReadStreams);
    }
}

TEST(VLK4UFCStateTest, LineSpacesTransformsAndRates)
{
    Probe state;
    EXPECT_EQ(7.0, state.ConvertNativeSpaceToFrameSpace(VLK4_UFC_NativeSpace_Frame, 7.0));
    EXPECT_EQ(14.0, state.ConvertNativeSpaceToFrameSpace(VLK4_UFC_NativeSpace_UpperField, 7.0));
    EXPECT_EQ(15.0, state.ConvertNativeSpaceToFrameSpace(VLK4_UFC_NativeSpace_LowerField, 7.0));
    EXPECT_EQ(0.0, state.ConvertNativeSpaceToFrameSpace(static_cast<VLK4_UFC_NativeSpaceType>(3), 7.0));
    EXPECT_EQ(3.5, state.ConvertFrameSpaceToNativeSpace(VLK4_UFC_NativeSpace_UpperField, 7.0));
    EXPECT_EQ(3.0, state.ConvertFrameSpaceToNativeSpace(VLK4_UFC_NativeSpace_LowerField, 7.0));
    EXPECT_EQ(0.0, state.ConvertFrameSpaceToNativeSpace(static_cast<VLK4_UFC_NativeSpaceType>(9), 7.0));
    // 4 x 2.5 + 1 = 11, and back (11 - 1) / 2.5 = 4. A scale of 0 cannot be undone and gives 0.
    EXPECT_EQ(11.0, state.ForwardTransform(4.0, 2.5, 1.0));
    EXPECT_EQ(4.0, state.ReverseTransform(11.0, 2.5, 1.0));
    EXPECT_EQ(0.0, state.ReverseTransform(11.0, 0.0, 1.0));
    // Unknown and unsupported rates fall back to 30; fractional rates give the whole number above
    // them, such as 24 for 2398.
    EXPECT_EQ(30u, state.GetFPS(VLK4_VideoRate_Unknown));
    EXPECT_EQ(30u, state.GetFPS(VLK4_VideoRate_9590));
    EXPECT_EQ(15u, state.GetFPS(VLK4_VideoRate_1498));
    EXPECT_EQ(24u, state.GetFPS(VLK4_VideoRate_2398));
    EXPECT_EQ(48u, state.GetFPS(VLK4_VideoRate_4795));
    EXPECT_EQ(60u, state.GetFPS(VLK4_VideoRate_6000));
    // Modulo1 answers in the range 1 to n, so 0 becomes 10 and 11 becomes 1, which suits lines
    // counted from 1. ModuloPos answers 0 to n - 1. Both wrap negative input upwards, and a
    // modulus of 0 gives the lowest value of the range.
    EXPECT_EQ(10u, state.Modulo1(0, 10));
    EXPECT_EQ(1u, state.Modulo1(11, 10));
    EXPECT_EQ(9u, state.Modulo1(-1, 10));
    EXPECT_EQ(1u, state.Modulo1(5, 0));
    EXPECT_EQ(9u, state.ModuloPos(-1, 10));
    EXPECT_EQ(0u, state.ModuloPos(5, 0));

    // Offsets before the raster's start wrap into the previous frame: -1 clock is the last clock of line
    // 1125 of 1080i, moved on by the 1920 active pixels.
    unsigned short h = 0;
    unsigned short v = 0;
    ASSERT_EQ(2, state.ConvertPixelClockOffsetToPresetValues(-1, h, v));
    // Clock 4399 + 1920 = 6319 passes the line's end and leaves 1919, which is 1920 when counted
    // from 1. The line number does not advance.
    EXPECT_EQ(1920u, h);
    EXPECT_EQ(1125u, v);
    // Clock 2500 of line 1, moved on by 1920, passes the line's end: clock 20 (the line stays).
    ASSERT_EQ(2, state.ConvertPixelClockOffsetToPresetValues(4400 + 2500, h, v));
    // 2500 + 1920 - 4400 = 20, counted from 1 as 21.
    EXPECT_EQ(21u, h);
    EXPECT_EQ(2u, v);
}

// Each refusal returns -6. A transform given explicitly as null is refused even when both
// configurations are present, and the scale checked at the end shows the transform in use was not
// replaced.
TEST(VLK4UFCStateTest, NullArgumentsAreRefused)
{
    Probe state;
    VLK4VideoConfiguration any(VLK4_VideoFormat_1920x1080i_2500);
    EXPECT_EQ(-6, state.Init(nullptr, &any));
    EXPECT_EQ(-6, state.Init(&any, &any, nullptr));
    EXPECT_EQ(-6, state.SetSourceVideoConfig(nullptr, false));
    EXPECT_EQ(-6, state.GetDestinationVideoConfig(nullptr, nullptr));
    EXPECT_EQ(-6, state.SetTransform(nullptr));
    double scale = 0.0;
    state.GetHScale(scale);
    EXPECT_EQ(1.0, scale);
}

// The result -11 reports the missing width but does not stop the calculation: both directions are
// still worked out, and the values are usable.
TEST(VLK4UFCStateTest, AOnePixelSourceCountsAsUnityAndIsReported)
{
    Probe state;
    // Has to come before the source is set, as that call already calculates with the reported
    // width.
    state.onePixelSource = true;
    VLK4VideoConfiguration source(VLK4_VideoFormat_1920x1080i_2997);
    EXPECT_EQ(-11, state.SetSourceVideoConfig(&source, false));
    EXPECT_EQ(-11, state.CalculateTransform());
    // The ratio counts as 1.0: unity scale, the single pixel centred in the 1920-pixel line.
    EXPECT_EQ(VLK4_UFC_ProcessingMode_Upscale, state.mHProcessingMode);
    EXPECT_EQ(1.0, state.mHIncrementY);
    // A single pixel has its centre at 0, so centring it puts it at 959.5 - 0 = 959.5. The
    // interpolator's usual lead of 20 is then taken off.
    EXPECT_EQ(-959.5 - 20.0, state.mHOffsetY);
    // The vertical direction still had its lines.
    EXPECT_EQ(2.0, state.mVIncrementUpperField);
    state.onePixelSource = false;
    // Nothing of the failure is remembered: with the real width back, the same call succeeds.
    EXPECT_EQ(2, state.CalculateTransform());
}

// Without a raster there is no line length to wrap a clock offset by, so the phases of the
// previous destination stay in force. The direct conversion likewise returns -11 and leaves its
// outputs at the seeded 5 and 6.
TEST(VLK4UFCStateTest, ADestinationWithoutARasterKeepsItsSyncPhases)
{
    Probe state;
    VLK4VideoConfiguration none(cNoFormat);
    EXPECT_EQ(-11, state.SetDestinationVideoConfig(&none, false));
    EXPECT_EQ(4301u, state.mSyncFinalHPhase);
    EXPECT_EQ(4373u, state.mSyncOutHPhase);
    unsigned short h = 5;
    unsigned short v = 6;
    EXPECT_EQ(-11, state.ConvertPixelClockOffsetToPresetValues(100, h, v));
    EXPECT_EQ(5u, h);
    EXPECT_EQ(6u, v);
    // Rows sized from a picture without a width are empty rather than wrapping below 0.
    ASSERT_EQ(2, state.SetProcessingOrder(VLK4_UFC_ProcessingOrder_HFirst));
    EXPECT_EQ(0u, state.mVRowBytes);
}

} // namespace
